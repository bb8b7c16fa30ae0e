#include "core/methods/trees/UCalcExportPMML.h"

#include <cmath>
#include <unordered_map>

#include "core/data/files/UNumberFormat.h"
#include "core/data/files/UXmlText.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/model/UMissingValue.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "platform/System.h"

namespace varnel {

namespace {

constexpr const char* kEol = "\r\n";

std::string Quoted(const std::string& text) { return "\"" + XmlEscaped(text) + "\""; }

void DataField(const TDataVar& attribute, std::string& out) {
  const std::string name = Quoted(attribute.Name);
  if (attribute.IsDiscrete()) {
    out += "<DataField name=" + name + " optype=\"categorical\" dataType=\"string\">" + kEol;
    const TListeModalite& categories = *attribute.Categories;
    for (int32_t i = 0; i < categories.Count(); ++i)
      out += "<Value value=" + Quoted(categories.GetModalite(i)->Label) + "/>" + kEol;
    out += std::string("</DataField>") + kEol;
    return;
  }
  // The range of the known values; a column without any has no interval.
  bool any = false;
  float low = 0, high = 0;
  for (int32_t e = 1; e <= attribute.Count(); ++e) {
    const float v = attribute.GetValue(e);
    if (IsMissing(v) || std::isnan(v)) continue;
    if (!any || v < low) low = v;
    if (!any || v > high) high = v;
    any = true;
  }
  out += "<DataField name=" + name + " optype=\"continuous\" dataType=\"double\">" + kEol;
  if (any)
    out += "<Interval closure=\"closedClosed\" leftMargin=\"" + FormatSingleScientific(low) + "\" rightMargin=\"" +
           FormatSingleScientific(high) + "\"/>" + kEol;
  out += std::string("</DataField>") + kEol;
}

// The child that the tree sends an example to when the value its split reads
// is missing: the split's FallbackChild; for a node whose child has an empty
// premise (the merged node of an induction graph, which takes every example)
// that child; -1 when the walk stops at the node.
int32_t DefaultChild(const TNode& node) {
  if (node.FallbackChild >= 0 && node.FallbackChild < node.Children.Count()) return node.FallbackChild;
  for (int32_t i = 0; i < node.Children.Count(); ++i)
    if (node.GetChild(i)->SplitPremise->Count() == 0) return i;
  return -1;
}

// Whether every inner node of the tree has a default child: the document then
// declares the strategy "defaultChild" and names each one; a tree whose walks
// stop at the inner nodes (the very fast C4.5's) declares "lastPrediction".
bool EveryInnerNodeHasADefaultChild(const TListeNode& nodes) {
  for (int32_t i = 0; i < nodes.Count(); ++i)
    if (!nodes.GetNode(i)->IsLeaf() && DefaultChild(*nodes.GetNode(i)) < 0) return false;
  return true;
}

class TNodeWriter {
 public:
  TNodeWriter(std::string& out, bool defaultChildren) : Out(out), DefaultChildren(defaultChildren) {}

  void Write(const TNode& node) {
    const TDataVar& classAttribute = *node.ClassAttribute;
    const int32_t id = Counter++;
    Out += "<Node id=\"" + std::to_string(id) + "\" score=" +
           Quoted(node.Conclusion ? node.Conclusion->Label : std::string("none")) + " recordCount=\"" +
           FormatFloatFixed(node.Total(), 1) + "\"";
    if (const int32_t d = DefaultChildren ? DefaultChild(node) : -1; d >= 0) {
      // The children are numbered after the node, each after the whole
      // subtree of the one before it.
      int32_t childId = id + 1;
      for (int32_t i = 0; i < d; ++i) childId += ElementCount(*node.GetChild(i));
      Out += " defaultChild=\"" + std::to_string(childId) + "\"";
    }
    Out += std::string(">") + kEol;
    const std::string predicate = node.IsRoot() ? std::string() : node.SplitPremise->GetPMMLPredicate();
    Out += (predicate.empty() ? std::string("<True/>") : predicate) + kEol;
    for (int32_t c = 1; c <= node.Distribution.K; ++c)
      Out += "<ScoreDistribution value=" + Quoted(classAttribute.Categories->GetModalite(c - 1)->Label) +
             " recordCount=\"" + FormatFloatFixed(node.Distribution.GetValue(c), 1) + "\"/>" + kEol;
    for (int32_t i = 0; i < node.Children.Count(); ++i) Write(*node.GetChild(i));
    Out += std::string("</Node>") + kEol;
  }

 private:
  // The number of node elements written for the node: itself and its
  // descendants, a node of several parents once under each.
  int32_t ElementCount(const TNode& node) {
    if (auto it = Counts.find(&node); it != Counts.end()) return it->second;
    int32_t count = 1;
    for (int32_t i = 0; i < node.Children.Count(); ++i) count += ElementCount(*node.GetChild(i));
    return Counts[&node] = count;
  }

  std::string& Out;
  const bool DefaultChildren;
  int32_t Counter = 0;
  std::unordered_map<const TNode*, int32_t> Counts;
};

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

  const int32_t inputs = nodes.Attributes ? nodes.Attributes->Count() : 0;
  line("<DataDictionary numberOfFields=\"" + std::to_string(inputs + 1) + "\">");
  for (int32_t i = 0; i < inputs; ++i) DataField(*nodes.Attributes->GetAs<TDataVar>(i), out);
  DataField(*nodes.ClassAttribute, out);
  line("</DataDictionary>");

  // A missing value takes the way the learning took (the default child); a
  // value that no child's predicate holds stops at the node, which answers.
  const bool defaultChildren = EveryInnerNodeHasADefaultChild(nodes);
  line(std::string("<TreeModel modelName=\"DecisionTree\" functionName=\"classification\" "
                   "splitCharacteristic=\"multiSplit\" missingValueStrategy=\"") +
       (defaultChildren ? "defaultChild" : "lastPrediction") + "\"" +
       (v42 ? " noTrueChildStrategy=\"returnLastPrediction\">" : ">"));
  line("<MiningSchema>");
  for (int32_t i = 0; i < inputs; ++i)
    line("<MiningField name=" + Quoted(nodes.Attributes->GetAs<TDataVar>(i)->Name) +
         (v42 ? " invalidValueTreatment=\"asIs\"/>" : "/>"));
  line("<MiningField name=" + Quoted(nodes.ClassAttribute->Name) +
       (v42 ? " invalidValueTreatment=\"asIs\" usageType=\"target\"/>" : " usageType=\"predicted\"/>"));
  line("</MiningSchema>");

  if (const TNode* root = nodes.Root()) TNodeWriter(out, defaultChildren).Write(*root);
  line("</TreeModel>");
  line("</PMML>");
  return out;
}

void WritePMMLFile(const TListeNode& nodes, const std::string& fileName, TPMMLDialect dialect) {
  platform::WriteFileAtomic(fileName, PMMLDocument(nodes, dialect));
}

}  // namespace varnel
