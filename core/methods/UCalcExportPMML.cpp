/*
 * Turns a learned decision tree into PMML text and saves it. PMMLDocument builds the document in
 * one string, in the order header, data dictionary, mining schema, nodes, and the helpers append
 * their markup to that same string. The dialect changes the version, the namespace and a few
 * attributes, while the markup of fields and nodes is common to all dialects. WritePMMLFile gets
 * the complete text before it touches the file, so an exception during building leaves the file as
 * it was.
 */
#include "UCalcExportPMML.h"

#include <cmath>

#include "System.h"
#include "UCalcDescriptionNode.h"
#include "UListeVariable.h"
#include "UMissingValue.h"
#include "UNumberFormat.h"
#include "UXmlText.h"

namespace varnel {

namespace {

constexpr const char* kEol = "\r\n";

// The result already carries its surrounding quotes, so callers must not add their own.
std::string Quoted(const std::string& text) { return "\"" + XmlEscaped(text) + "\""; }

// Appends one dictionary entry: the category labels in their list order for a discrete attribute,
// the observed range for a continuous one.
void DataField(const TDataVar& attribute, std::string& out) {
  const std::string name = Quoted(attribute.Name);
  if (attribute.IsDiscrete()) {
    out += "<DataField name=" + name + " optype=\"categorical\" dataType=\"string\">" + kEol;
    const TListeModalite& categories = *attribute.Categories;
    for (int32_t i = 0; i < categories.Count(); ++i)
      out += "<Value value=" + Quoted(categories.GetModalite(i)->Label) + "/>" + kEol;
    // One operand has to be a std::string, since two character pointers cannot be added.
    out += std::string("</DataField>") + kEol;
    return;
  }
  // The range of the known values; a column without any has no interval.
  bool any = false;
  float low = 0, high = 0;
  // Examples are numbered from 1, whereas the categories above are indexed from 0.
  for (int32_t e = 1; e <= attribute.Count(); ++e) {
    const float v = attribute.GetValue(e);
    // A NaN taken as the first value would stay as both bounds, because every comparison with it
    // is false.
    if (IsMissing(v) || std::isnan(v)) continue;
    // The first known value seeds both bounds, so the initial zeros never count: 5 and 7 give 5 to
    // 7, not 0 to 7.
    if (!any || v < low) low = v;
    if (!any || v > high) high = v;
    any = true;
  }
  out += "<DataField name=" + name + " optype=\"continuous\" dataType=\"double\">" + kEol;
  if (any)
    out += "<Interval closure=\"closedClosed\" leftMargin=\"" + FormatFloatScientific(low) + "\" rightMargin=\"" +
           FormatFloatScientific(high) + "\"/>" + kEol;
  out += std::string("</DataField>") + kEol;
}

// Writes the node, then its subtree depth first. The counter is shared by reference through the
// recursion, so ids are unique and follow document order: the root is 0, its first child 1, that
// child's first child 2.
void NodeElement(const TNode& node, int32_t& counter, std::string& out) {
  const TDataVar& classAttribute = *node.ClassAttribute;
  out += "<Node id=\"" + std::to_string(counter++) + "\" score=" +
         Quoted(node.Conclusion ? node.Conclusion->Label : std::string("none")) + " recordCount=\"" +
         FormatFloatFixed(node.Total(), 1) + "\">" + kEol;
  // The premise of the root is not read. The root, like a node whose predicate is empty, gets a
  // condition that holds for every record.
  const std::string predicate = node.IsRoot() ? std::string() : node.SplitPremise->GetPMMLPredicate();
  out += (predicate.empty() ? std::string("<True/>") : predicate) + kEol;
  // Classes run from 1 to K in the distribution but from 0 in the category list, hence c - 1.
  for (int32_t c = 1; c <= node.Distribution.K; ++c)
    out += "<ScoreDistribution value=" + Quoted(classAttribute.Categories->GetModalite(c - 1)->Label) +
           " recordCount=\"" + FormatFloatFixed(node.Distribution.GetValue(c), 1) + "\"/>" + kEol;
  for (int32_t i = 0; i < node.Children.Count(); ++i) NodeElement(*node.GetChild(i), counter, out);
  out += std::string("</Node>") + kEol;
}

}  // namespace

std::string PMMLDocument(const TListeNode& nodes, TPMMLDialect dialect) {
  const bool v42 = dialect == TPMMLDialect::Workbench42;
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kEol; };
  line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  line(v42 ? "<PMML version=\"4.2\" xmlns=\"http://www.dmg.org/PMML-4_2\">"
           : "<PMML version=\"3.1\" xmlns=\"http://www.dmg.org/PMML-3_1\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
  line("<Header copyright=\"P.Q.\">");
  line(std::string("<Application name=\"VARNEL\" version=\"") +
       (v42 ? "3.13" : dialect == TPMMLDialect::AssociationRules31 ? "3.6" : "3.12") + "\"/>");
  line("</Header>");

  // The field count must match the entries written below, one per input and one for the class:
  // four inputs give 5. A null attribute list counts as no inputs.
  const int32_t inputs = nodes.Attributes ? nodes.Attributes->Count() : 0;
  line("<DataDictionary numberOfFields=\"" + std::to_string(inputs + 1) + "\">");
  for (int32_t i = 0; i < inputs; ++i) DataField(*nodes.Attributes->GetAs<TDataVar>(i), out);
  DataField(*nodes.ClassAttribute, out);
  line("</DataDictionary>");

  line(std::string("<TreeModel modelName=\"DecisionTree\" functionName=\"classification\" "
                   "splitCharacteristic=\"multiSplit\" missingValueStrategy=\"lastPrediction\"") +
       (v42 ? " noTrueChildStrategy=\"returnNullPrediction\">" : ">"));
  line("<MiningSchema>");
  for (int32_t i = 0; i < inputs; ++i)
    line("<MiningField name=" + Quoted(nodes.Attributes->GetAs<TDataVar>(i)->Name) +
         (v42 ? " invalidValueTreatment=\"asIs\"/>" : "/>"));
  line("<MiningField name=" + Quoted(nodes.ClassAttribute->Name) +
       (v42 ? " invalidValueTreatment=\"asIs\" usageType=\"target\"/>" : " usageType=\"predicted\"/>"));
  line("</MiningSchema>");

  // Without a root the model element holds the mining schema alone.
  if (const TNode* root = nodes.Root()) {
    int32_t counter = 0;
    NodeElement(*root, counter, out);
  }
  line("</TreeModel>");
  line("</PMML>");
  return out;
}

void WritePMMLFile(const TListeNode& nodes, const std::string& fileName, TPMMLDialect dialect) {
  platform::WriteFileAtomic(fileName, PMMLDocument(nodes, dialect));
}

}  // namespace varnel
