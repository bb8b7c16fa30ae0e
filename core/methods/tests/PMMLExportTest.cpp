// The PMML export of a tree: the document's lines, the fields, the node ids,
// default children and predicates, the thresholds' texts, and, on trees
// learned from public datasets, a document that an XML parser accepts and
// that classifies every learning example as the learner does when its
// predicates and strategies are followed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <algorithm>
#include <charconv>

#include "core/data/files/UNumberFormat.h"
#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcExportPMML.h"
#include "platform/System.h"

using namespace varnel;
using namespace varnel::datatest;
using namespace varnel::treetest;

namespace {

// ---- a small XML reader: elements, attributes, text; throws on what is not well-formed

struct XmlElement {
  std::string Name;
  std::map<std::string, std::string> Attributes;
  // Character data directly inside this element, decoded and joined across its children:
  // "<a>x<b>y</b>z</a>" gives "xz" for a, and "y" stays with b.
  std::string Text;
  std::vector<XmlElement> Children;
  // Looks at direct children only and keeps document order. The pointers lead into Children, so
  // they hold only while this element lives and its children are not changed.
  std::vector<const XmlElement*> All(const std::string& name) const {
    std::vector<const XmlElement*> found;
    for (const auto& c : Children)
      if (c.Name == name) found.push_back(&c);
    return found;
  }
  // Null when no direct child has the name; otherwise a pointer into Children with the same
  // lifetime as those from All.
  const XmlElement* First(const std::string& name) const {
    for (const auto& c : Children)
      if (c.Name == name) return &c;
    return nullptr;
  }
};

// A recursive descent over one cursor, P: each method starts reading at P and leaves it just past
// what it took. Document is called once per reader, because the cursor is not rewound. Comments,
// CDATA sections and numeric character references are refused: after '<' a name must follow, and
// only the five named entities are known.
class XmlReader {
 public:
  explicit XmlReader(std::string text) : S(std::move(text)) {}
  XmlElement Document() {
    Skip();
    // P never exceeds S.size() here, which compare requires; at the very end it compares an empty
    // piece and simply finds no match.
    if (S.compare(P, 5, "<?xml") == 0) {
      P = S.find("?>", P);
      if (P == std::string::npos) Fail("unterminated declaration");
      P += 2;
    }
    Skip();
    XmlElement root = Element();
    Skip();
    // Blanks may follow the root element, but a second root or stray text is an error.
    if (P != S.size()) Fail("text after the root element");
    return root;
  }

 private:
  // Being noreturn, it lets callers go on without an else branch: after a failed check nothing
  // below it runs.
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at offset " + std::to_string(P));
  }
  // The cast matters for UTF-8 bytes above 127: isspace is undefined for negative values, which a
  // signed char would give.
  void Skip() {
    while (P < S.size() && std::isspace(static_cast<unsigned char>(S[P]))) ++P;
  }
  std::string Name() {
    const size_t start = P;
    while (P < S.size() && (std::isalnum(static_cast<unsigned char>(S[P])) || S[P] == '_' || S[P] == ':' ||
                            S[P] == '-' || S[P] == '.'))
      ++P;
    if (P == start) Fail("name expected");
    return S.substr(start, P - start);
  }
  // Used for attribute values and for text. Element cuts text at the next '<', so the check for
  // '<' can only fire on an attribute. Traced on "p&amp;q": at i = 1 the ';' is found at 5, the
  // entity is the three characters "amp", '&' is appended, and i moves to 5.
  std::string Decode(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '<') Fail("'<' in text or attribute");
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const size_t end = raw.find(';', i);
      if (end == std::string::npos) Fail("bare '&'");
      const std::string entity = raw.substr(i + 1, end - i - 1);
      static const std::map<std::string, char> known = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      const auto it = known.find(entity);
      if (it == known.end()) Fail("unknown entity &" + entity + ";");
      out += it->second;
      // Lands on the ';', and the loop's own increment then steps past it.
      i = end;
    }
    return out;
  }
  // Expects P on the '<' of a start tag and returns with P just after the matching end tag, or
  // after "/>". Nesting is handled by the recursive call, so the call stack holds the open
  // elements.
  XmlElement Element() {
    if (P >= S.size() || S[P] != '<') Fail("'<' expected");
    ++P;
    XmlElement e;
    e.Name = Name();
    for (;;) {
      Skip();
      // An empty element ends here with no text and no children, so it must be recognised before
      // an attribute name is looked for.
      if (S.compare(P, 2, "/>") == 0) {
        P += 2;
        return e;
      }
      if (P < S.size() && S[P] == '>') {
        ++P;
        break;
      }
      const std::string name = Name();
      Skip();
      if (P >= S.size() || S[P] != '=') Fail("'=' expected");
      ++P;
      Skip();
      if (P >= S.size() || (S[P] != '"' && S[P] != '\'')) Fail("quote expected");
      // The value ends at the same kind of quote that opened it, so the other kind may occur
      // inside.
      const char quote = S[P++];
      const size_t end = S.find(quote, P);
      if (end == std::string::npos) Fail("unterminated attribute");
      // A repeated attribute is not well-formed XML; without this check the map would silently
      // keep the last value.
      if (e.Attributes.count(name)) Fail("repeated attribute " + name);
      e.Attributes[name] = Decode(S.substr(P, end - P));
      P = end + 1;
    }
    for (;;) {
      // Each round takes the text up to the next tag, then either closes this element or reads one
      // child. Text after a child is picked up by the following round.
      const size_t lt = S.find('<', P);
      if (lt == std::string::npos) Fail("unterminated element " + e.Name);
      e.Text += Decode(S.substr(P, lt - P));
      P = lt;
      if (S.compare(P, 2, "</") == 0) {
        P += 2;
        if (Name() != e.Name) Fail("mismatched end of " + e.Name);
        Skip();
        if (P >= S.size() || S[P] != '>') Fail("'>' expected");
        ++P;
        return e;
      }
      // P is on the child's '<' at this point, and the recursive call leaves it after the child's
      // end, where this element's text resumes.
      e.Children.push_back(Element());
    }
  }
  std::string S;
  size_t P = 0;
};

// ---- scoring by the PMML predicates, as a PMML consumer does

enum class Truth { False, True, Unknown };

// The values of a string array: blank-separated, in double quotes when quoted.
std::vector<std::string> ArrayValues(const std::string& text) {
  // For example, the text "a b" "c\"d" e, with its quotes, gives three values: a b, then c"d, then
  // e. A quoted empty string is kept as an empty value, so the count still matches the array's n.
  std::vector<std::string> values;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::string v;
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        v += text[i];
      }
      // Steps over the closing quote. If the text ended without one, i passes the end and the
      // outer loop stops.
      ++i;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) v += text[i++];
    }
    values.push_back(v);
  }
  return values;
}

// A record: the field's text value ("" for missing).
using Record = std::map<std::string, std::string>;

Truth Evaluate(const XmlElement& predicate, const Record& record) {
  // The constant and compound predicates are settled first because they carry no "field" attribute
  // for the lookup further down.
  if (predicate.Name == "True") return Truth::True;
  if (predicate.Name == "False") return Truth::False;
  if (predicate.Name == "CompoundPredicate") {
    EXPECT_EQ(predicate.Attributes.at("booleanOperator"), "and");
    // Three-valued "and": False outweighs Unknown, and Unknown outweighs True. Parts that give
    // Unknown, False yield False, while True, Unknown yields Unknown, so an Unknown must not end
    // the loop early.
    Truth all = Truth::True;
    for (const auto& part : predicate.Children) {
      const Truth t = Evaluate(part, record);
      if (t == Truth::False) return Truth::False;
      if (t == Truth::Unknown) all = Truth::Unknown;
    }
    return all;
  }
  // Throws when the predicate names a field the record lacks, so a wrongly written field name
  // cannot pass for a missing value.
  const std::string& value = record.at(predicate.Attributes.at("field"));
  // Must come before the numeric branch, as std::stod throws on an empty string.
  if (value.empty()) return Truth::Unknown;
  if (predicate.Name == "SimplePredicate") {
    // Both sides are compared as doubles read from text, not as the program's 32-bit values, so
    // the digits written for a threshold decide on which side an equal value falls.
    const double x = std::stod(value), t = std::stod(predicate.Attributes.at("value"));
    const std::string& op = predicate.Attributes.at("operator");
    // Any operator not named in the chain is taken as "not equal".
    const bool r = op == "lessThan" ? x < t : op == "lessOrEqual" ? x <= t : op == "greaterOrEqual" ? x >= t
                 : op == "greaterThan" ? x > t : op == "equal" ? x == t : x != t;
    return r ? Truth::True : Truth::False;
  }
  if (predicate.Name == "SimpleSetPredicate") {
    const XmlElement* array = predicate.First("Array");
    const auto values = ArrayValues(array->Text);
    EXPECT_EQ(std::to_string(values.size()), array->Attributes.at("n"));
    const bool in = std::find(values.begin(), values.end(), value) != values.end();
    // True when the operator and the membership agree: "isIn" with a member, or the other operator
    // with a non-member. The two mixed cases give False.
    return (predicate.Attributes.at("booleanOperator") == "isIn") == in ? Truth::True : Truth::False;
  }
  ADD_FAILURE() << "unexpected predicate " << predicate.Name;
  return Truth::Unknown;
}

const XmlElement& PredicateOf(const XmlElement& node) {
  // Takes the first child that is not one of the other kinds a node may hold, so the predicate is
  // found whether it stands before or after the score distributions.
  for (const auto& c : node.Children)
    if (c.Name != "ScoreDistribution" && c.Name != "Node" && c.Name != "Extension") return c;
  throw std::runtime_error("node without predicate");
}

// The score of a record as a PMML consumer gives it under the strategies the
// model declares: on an unknown predicate the node's default child
// ("defaultChild") or the node's score ("lastPrediction"); when no child's
// predicate is true the node's score ("returnLastPrediction") or none
// ("returnNullPrediction", the default); "" for a null prediction.
std::string Score(const XmlElement& model, const Record& record) {
  // A model that declares no missingValueStrategy makes this throw; noTrueChildStrategy may be
  // absent and then means a null prediction.
  const std::string missing = model.Attributes.at("missingValueStrategy");
  const auto noTrue = model.Attributes.find("noTrueChildStrategy");
  const bool lastWhenNoTrue = noTrue != model.Attributes.end() && noTrue->second == "returnLastPrediction";
  const XmlElement* node = model.First("Node");
  for (;;) {
    const auto children = node->All("Node");
    if (children.empty()) return node->Attributes.at("score");
    const XmlElement* next = nullptr;
    // Children are tried in document order and the first True one is taken. An Unknown ends the
    // search at once: if the first child is Unknown and the second would be True, the second is
    // not looked at and the missing-value strategy decides.
    for (const XmlElement* child : children) {
      const Truth t = Evaluate(PredicateOf(*child), record);
      if (t == Truth::Unknown) {
        if (missing == "lastPrediction") return node->Attributes.at("score");
        EXPECT_EQ(missing, "defaultChild");
        const auto id = node->Attributes.find("defaultChild");
        if (id == node->Attributes.end()) {
          ADD_FAILURE() << "node " << node->Attributes.at("id") << " has no default child";
          return "";
        }
        // The default child is matched by id among the direct children only; an id from elsewhere
        // in the tree is reported as a failure.
        for (const XmlElement* c : children)
          if (c->Attributes.at("id") == id->second) next = c;
        if (!next) ADD_FAILURE() << "the default child " << id->second << " is not a child";
        break;
      }
      if (t == Truth::True) {
        next = child;
        break;
      }
    }
    if (!next) return lastWhenNoTrue ? node->Attributes.at("score") : "";
    node = next;
  }
}

// The record of an example: each field's label or number as a data file
// holds it (the shortest decimal of the stored value).
Record RecordOf(const TObjectList& attributes, int32_t example) {
  Record r;
  for (const TObject* item : attributes) {
    const auto& a = static_cast<const TDataVar&>(*item);
    // The stored value is a float; for a discrete attribute it holds the category's code. The
    // code's position counts from 1 and GetModalite from 0, hence the subtraction. An attribute
    // missing for this example still gets an entry, so that Evaluate answers Unknown instead of
    // throwing.
    const float v = a.GetValue(example);
    if (IsMissing(v))
      r[a.Name] = "";
    else if (a.IsDiscrete())
      r[a.Name] = a.Categories->GetModalite(a.Categories->PositionOfCode(int32_t(v)) - 1)->Label;
    else
      r[a.Name] = FormatSingleScientific(v);
  }
  return r;
}

// Collects the nodes in document order, parent before children, so with depth-first ids the
// position in the list equals the id. The pointers lead into the parsed document, which must
// outlive the list.
void CountNodes(const XmlElement& node, std::vector<const XmlElement*>& nodes) {
  nodes.push_back(&node);
  for (const XmlElement* c : node.All("Node")) CountNodes(*c, nodes);
}

// A last piece without CR LF is not returned but fails the expectation: "a\r\nb" gives only "a",
// with start at 3 and the size at 4.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// A snapshot of the conclusions in list order, "-" standing for none. Comparing two snapshots
// shows whether the export changed the tree.
std::string Conclusions(const TListeNode& nodes) {
  std::string s;
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    const TModalite* c = nodes.GetNode(i)->Conclusion;
    s += (c ? c->Label : std::string("-")) + ",";
  }
  return s;
}

}  // namespace

// The limited search's three-level tree on a small case written out by hand.
TEST(PMMLExport, WritesTheDocumentLineByLineWithIdsDepthFirst) {
  platform::ScopedScriptedPort port;
  auto c = ThreeLevelCase(true);
  c->Data.GetVariable(1)->Name = "a<&\"b";  // a name that needs escaping
  c->Data.GetVariable(1)->Categories->GetModalite(0)->Label = "p&q";
  auto tree = c->Learned<TArbreDecision>();
  const TListeNode& nodes = *tree->Nodes;
  ASSERT_GE(nodes.Count(), 5);
  const std::string before = Conclusions(nodes);
  const std::string document = PMMLDocument(nodes);
  EXPECT_EQ(Conclusions(nodes), before) << "the export reassigns no conclusion";

  const auto lines = Lines(document);
  const std::vector<std::string> head = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<PMML version=\"4.2\" xmlns=\"http://www.dmg.org/PMML-4_2\">",
      "<Header copyright=\"P.Q.\">",
      "<Application name=\"VARNEL\" version=\"3.13\"/>",
      "</Header>",
      "<DataDictionary numberOfFields=\"3\">",
      "<DataField name=\"a&lt;&amp;&quot;b\" optype=\"categorical\" dataType=\"string\">",
      "<Value value=\"p&amp;q\"/>",
      "<Value value=\"q\"/>",
      "</DataField>",
      "<DataField name=\"x\" optype=\"continuous\" dataType=\"double\">",
      "<Interval closure=\"closedClosed\" leftMargin=\"1.00000000000000E+000\" rightMargin=\"9.00000000000000E+000\"/>",
      "</DataField>",
      "<DataField name=\"class\" optype=\"categorical\" dataType=\"string\">",
      "<Value value=\"yes\"/>",
      "<Value value=\"no\"/>",
      "</DataField>",
      "</DataDictionary>",
      "<TreeModel modelName=\"DecisionTree\" functionName=\"classification\" splitCharacteristic=\"multiSplit\" "
      "missingValueStrategy=\"defaultChild\" noTrueChildStrategy=\"returnLastPrediction\">",
      "<MiningSchema>",
      "<MiningField name=\"a&lt;&amp;&quot;b\" invalidValueTreatment=\"asIs\"/>",
      "<MiningField name=\"x\" invalidValueTreatment=\"asIs\"/>",
      "<MiningField name=\"class\" invalidValueTreatment=\"asIs\" usageType=\"target\"/>",
      "</MiningSchema>",
      "<Node id=\"0\" score=\"" + nodes.Root()->Conclusion->Label + "\" recordCount=\"16.0\" defaultChild=\"1\">",
      "<True/>",
      "<ScoreDistribution value=\"yes\" recordCount=\"8.0\"/>",
      "<ScoreDistribution value=\"no\" recordCount=\"8.0\"/>",
  };
  // Ends the test before the indexing below could run past the lines; it also makes lines.size() -
  // 2 valid.
  ASSERT_GT(lines.size(), head.size());
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  EXPECT_EQ(lines[lines.size() - 2], "</TreeModel>");
  EXPECT_EQ(lines.back(), "</PMML>");

  // Ids: depth first, parent before children; each node's predicate is its
  // split premise's; each inner node names the child that the learning sent
  // the missing values to.
  const XmlElement pmml = XmlReader(document).Document();
  std::vector<const XmlElement*> written;
  CountNodes(*pmml.First("TreeModel")->First("Node"), written);
  // Without equal counts the pairing of written[i] with expected[i] below would be meaningless or
  // out of range.
  ASSERT_EQ(int32_t(written.size()), nodes.Count());
  std::vector<const TNode*> expected;
  // Visits in the same order as CountNodes, so an index serves as id on both sides. If the root's
  // first child has two leaves, they take ids 2 and 3 and the root's second child takes 4.
  std::function<void(const TNode&)> walk = [&](const TNode& n) {
    expected.push_back(&n);
    for (int32_t i = 0; i < n.Children.Count(); ++i) walk(*n.GetChild(i));
  };
  walk(*nodes.Root());
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i]->Attributes.at("id"), std::to_string(i));
    EXPECT_EQ(written[i]->Attributes.at("recordCount"), FormatFloatFixed(expected[i]->Total(), 1));
    EXPECT_EQ(written[i]->All("ScoreDistribution").size(), 2u);
    const auto defaultChild = written[i]->Attributes.find("defaultChild");
    if (expected[i]->IsLeaf()) {
      EXPECT_EQ(defaultChild, written[i]->Attributes.end());
    } else {
      // FallbackChild is an index among the node's children, while the document needs an id; the
      // id is the child's position in the depth-first list.
      const TNode* fallback = expected[i]->GetChild(expected[i]->FallbackChild);
      // Must hold before the iterator is dereferenced on the next line.
      ASSERT_NE(defaultChild, written[i]->Attributes.end());
      EXPECT_EQ(defaultChild->second,
                std::to_string(std::find(expected.begin(), expected.end(), fallback) - expected.begin()));
    }
    const XmlElement& predicate = PredicateOf(*written[i]);
    if (i == 0) {
      EXPECT_EQ(predicate.Name, "True");
    } else {
      // The first proposition decides the form: a discrete one is written as a set predicate,
      // another as a simple comparison. The root is left out because it has no condition to write.
      EXPECT_EQ(predicate.Name, dynamic_cast<const TDiscreteProposition*>(
                                    expected[i]->SplitPremise->GetProposition(0)) ? "SimpleSetPredicate"
                                                                                  : "SimplePredicate");
      EXPECT_EQ(predicate.Attributes.at("field"), expected[i]->SplitPremise->GetProposition(0)->Attribute->Name);
    }
  }
}

TEST(PMMLExport, TheOtherProgramsWritePMML31) {
  platform::ScopedScriptedPort port;
  auto c = ThreeLevelCase(false);
  auto tree = c->Learned<TArbreDecision>();
  for (const auto& [dialect, version] : {std::pair{TPMMLDialect::AssociationRules31, "3.6"},
                                         std::pair{TPMMLDialect::Regression31, "3.12"}}) {
    const std::string text = PMMLDocument(*tree->Nodes, dialect);
    const auto lines = Lines(text);
    EXPECT_EQ(lines[1], "<PMML version=\"3.1\" xmlns=\"http://www.dmg.org/PMML-3_1\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    EXPECT_EQ(lines[3], std::string("<Application name=\"VARNEL\" version=\"") + version + "\"/>");
    // Matching whole consecutive lines also shows what this dialect leaves out:
    // noTrueChildStrategy and invalidValueTreatment are absent, and the class is "predicted"
    // rather than "target".
    EXPECT_NE(text.find("\r\n<TreeModel modelName=\"DecisionTree\" functionName=\"classification\" "
                        "splitCharacteristic=\"multiSplit\" missingValueStrategy=\"defaultChild\">\r\n"
                        "<MiningSchema>\r\n<MiningField name=\"a\"/>\r\n<MiningField name=\"x\"/>\r\n"
                        "<MiningField name=\"class\" usageType=\"predicted\"/>\r\n</MiningSchema>\r\n"),
              std::string::npos);
    // The nodes are the same as in PMML 4.2.
    const std::string v42 = PMMLDocument(*tree->Nodes);
    // Compares from the first node to the end of the document, so the differing headers and mining
    // schemas do not count.
    EXPECT_EQ(text.substr(text.find("<Node ")), v42.substr(v42.find("<Node ")));
    EXPECT_NO_THROW(XmlReader(text).Document());
  }
}

TEST(PMMLExport, OneNodeTreeAndContinuousFieldsWithMissingOrNoValues) {
  platform::ScopedScriptedPort port;
  TreeCase c("yynn");
  c.Add(Continuous("x", {M, 2.5f, -1.5f, M}));
  c.Add(Continuous("empty", {M, M, M, M}));
  // With a depth of 0 the root is not split, which gives the one-node tree.
  c.Set("Depth", "0");
  auto tree = c.Learned<TArbreDecision>();
  const auto lines = Lines(PMMLDocument(*tree->Nodes));
  const std::string text = PMMLDocument(*tree->Nodes);
  // Missing values stay out of the range; a column of missing values has none.
  EXPECT_NE(text.find("<DataField name=\"x\" optype=\"continuous\" dataType=\"double\">\r\n"
                      "<Interval closure=\"closedClosed\" leftMargin=\"-1.50000000000000E+000\" "
                      "rightMargin=\"2.50000000000000E+000\"/>\r\n</DataField>"),
            std::string::npos);
  EXPECT_NE(text.find("<DataField name=\"empty\" optype=\"continuous\" dataType=\"double\">\r\n</DataField>"),
            std::string::npos);
  EXPECT_EQ(text.find("-9.99990000000000E+004"), std::string::npos);
  // One node: id 0, <True/>, one score distribution per class.
  const XmlElement pmml = XmlReader(text).Document();
  const XmlElement* root = pmml.First("TreeModel")->First("Node");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Attributes.at("id"), "0");
  EXPECT_TRUE(root->All("Node").empty());
  EXPECT_EQ(PredicateOf(*root).Name, "True");
  EXPECT_EQ(root->All("ScoreDistribution").size(), 2u);
}

TEST(PMMLExport, ANonRootNodeWithAnEmptyPremiseGetsTrueAndTheFileIsReplacedWhole) {
  platform::ScopedScriptedPort port;
  auto c = ThreeLevelCase(false);
  auto tree = c->Learned<TArbreDecision>();
  TNode* child = tree->Nodes->Root()->GetChild(0);
  // Empties the premise of a tree already learned; the node stays in place, so it is still the
  // first child in the document.
  child->SplitPremise->FreeAll();
  const XmlElement pmml = XmlReader(PMMLDocument(*tree->Nodes)).Document();
  EXPECT_EQ(PredicateOf(*pmml.First("TreeModel")->First("Node")->All("Node")[0]).Name, "True");

  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("pmml_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "tree.xml").string();
  WritePMMLFile(*tree->Nodes, file);
  std::string written;
  ASSERT_TRUE(platform::ReadWholeFile(file, written));
  EXPECT_EQ(written, PMMLDocument(*tree->Nodes));
  // Counts the folder's entries up to the default-constructed end iterator; the single one is
  // tree.xml.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left";
  // The parent folder "missing" was not created, so the file cannot be opened and the writer has
  // to throw.
  EXPECT_THROW(WritePMMLFile(*tree->Nodes, (folder / "missing" / "tree.xml").string()), std::runtime_error);
  std::filesystem::remove_all(folder);
}

// A threshold is written with the digits of the shortest decimal that reads
// back as its 32-bit value: a consumer that reads the data's text puts a value
// equal to the threshold on the side the program puts it.
TEST(PMMLExport, AThresholdIsTheShortestDecimalOfItsStoredValue) {
  TreeCase c("yn");
  TDataVar& x = c.Add(Continuous("x", {2.65f, 2.7f}));
  const TContinuousProposition below(x, 2.65f, TProposition::opLess);
  const std::string predicate = below.GetPMMLPredicate();
  // The float nearest to 2.65 is about 2.6500000954. Written from its widened value, the threshold
  // would be 2.65000009536743E+000, and a consumer reading 2.65 would find it less than that,
  // while the program finds the two equal.
  EXPECT_EQ(predicate, "<SimplePredicate field=\"x\" operator=\"lessThan\" value=\"2.65000000000000E+000\"/>");
  EXPECT_FALSE(below.Evaluate(x.GetValue(1)));
  EXPECT_EQ(Evaluate(XmlReader(predicate).Document(), {{"x", "2.65"}}), Truth::False);
}

TEST_F(TreeLearnersOnData, PMMLThresholdsOfATreeOnIrisReadBackAsTheStoredValues) {
  Dataset d("iris.arff");
  ChooseMethod("TFrmDlgC45");
  TArbreDecision* tree = nullptr;
  const TListeIndividus all = d.All();
  LearnAndTest(d, all, all, &tree);
  ASSERT_NE(tree, nullptr);
  int32_t thresholds = 0;
  for (int32_t i = 1; i < tree->Nodes->Count(); ++i) {
    const TPremisse& premise = *tree->Nodes->GetNode(i)->SplitPremise;
    for (int32_t j = 0; j < premise.Count(); ++j) {
      // Discrete propositions give a null pointer here and are passed over, since they have no
      // threshold.
      const auto* condition = dynamic_cast<const TContinuousProposition*>(premise.GetProposition(j));
      if (!condition) continue;
      const std::string text = XmlReader(condition->GetPMMLPredicate()).Document().Attributes.at("value");
      SCOPED_TRACE(condition->GetText() + " written " + text);
      // 15 significant digits and a signed exponent of three digits.
      EXPECT_EQ(text.size(), 21u);
      EXPECT_EQ(text.substr(1, 1) + text.substr(16, 1), ".E");
      EXPECT_EQ(std::strtof(text.c_str(), nullptr), condition->Threshold);
      // The same number as the shortest decimal of the stored value.
      char shortest[32];
      // The float overload yields the shortest digits for the 32-bit value. It writes no
      // terminator, so one byte is held back for it.
      const auto r = std::to_chars(shortest, shortest + sizeof shortest - 1, condition->Threshold);
      *r.ptr = 0;
      // Stricter than the strtof check: 2.65000009536743E+000 reads back as the same float as 2.65
      // but is a different double.
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(shortest, nullptr)) << shortest;
      ++thresholds;
    }
  }
  // Guards against passing with no threshold checked, as a tree without continuous splits would.
  EXPECT_GE(thresholds, 3);
}

// Trees learned on public datasets: the document is well-formed (our reader
// and xmllint when installed), has every node, and following its predicates
// gives every learning example the learner's prediction.
TEST_F(TreeLearnersOnData, PMMLOfLearnedTreesClassifiesAsTheLearner) {
  const bool haveXmllint = std::system("xmllint --version >/dev/null 2>&1") == 0;
  if (!haveXmllint) std::printf("xmllint not installed: the documents are checked by the test's reader only\n");
  const auto folder = std::filesystem::temp_directory_path() / ("pmml_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* File;
    const char* Dialog;
  };
  for (const Case& k : {Case{"vote.arff", "TFrmDlgID3"}, Case{"vote.arff", "TFrmDlgChAID"},
                        Case{"breast-cancer.arff", "TFrmDlgChAID"}, Case{"iris.arff", "TFrmDlgID3"},
                        Case{"diabetes.arff", "TFrmDlgID3"}, Case{"diabetes.arff", "TFrmDlgFastC45"},
                        Case{"iris.arff", "TFrmDlgFastC45"}, Case{"soybean.arff", "TFrmDlgC45"},
                        Case{"vote.arff", "TFrmDlgFastC45"}, Case{"vote.arff", "TFrmDlgVARNEL"}}) {
    SCOPED_TRACE(std::string(k.File) + " " + k.Dialog);
    Dataset d(k.File);
    ChooseMethod(k.Dialog);
    TArbreDecision* tree = nullptr;
    const TListeIndividus all = d.All();
    LearnAndTest(d, all, all, &tree);
    ASSERT_NE(tree, nullptr);
    const TListeNode& nodes = *tree->Nodes;
    const std::string before = Conclusions(nodes);
    const std::string file = (folder / (std::string(k.Dialog) + "_" + k.File + ".xml")).string();
    WritePMMLFile(nodes, file);
    EXPECT_EQ(Conclusions(nodes), before);
    if (haveXmllint) {
      EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0) << file;
    }
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(file, text));
    // Declared outside the assertion so that the parsed document stays alive for the model and
    // node pointers taken from it below.
    XmlElement pmml;
    ASSERT_NO_THROW(pmml = XmlReader(text).Document());
    EXPECT_EQ(pmml.Name, "PMML");
    const XmlElement* model = pmml.First("TreeModel");
    ASSERT_NE(model, nullptr);
    // The very fast C4.5 stops a missing value at the node, as it counted it.
    EXPECT_EQ(model->Attributes.at("missingValueStrategy"),
              std::string(k.Dialog) == "TFrmDlgFastC45" ? "lastPrediction" : "defaultChild");
    EXPECT_EQ(model->Attributes.at("noTrueChildStrategy"), "returnLastPrediction");
    // One field for each predictive attribute, plus the class.
    EXPECT_EQ(pmml.First("DataDictionary")->All("DataField").size(),
              size_t(d.Grid.GetPredictiveAttributes().Count() + 1));
    std::vector<const XmlElement*> written;
    CountNodes(*model->First("Node"), written);
    // Every node is written, a joined node of a graph under each of its
    // parents; every node but the root and the joined nodes (of an empty
    // premise) carries the predicate of its split premise.
    size_t expectedNodes = 0, expectedPredicates = 0;
    // A node joined under two parents is reached once through each, together with its subtree, so
    // the count can exceed nodes.Count() and equals it when nothing is joined.
    std::function<void(const TNode&)> walk = [&](const TNode& n) {
      ++expectedNodes;
      // The root is tested first, so its split premise is not read.
      if (!n.IsRoot() && n.SplitPremise->Count() > 0) ++expectedPredicates;
      for (int32_t i = 0; i < n.Children.Count(); ++i) walk(*n.GetChild(i));
    };
    walk(*nodes.Root());
    EXPECT_EQ(written.size(), expectedNodes);
    EXPECT_GE(expectedNodes, size_t(nodes.Count()));
    // At least three nodes, so the tree was split and the comparison below exercises predicates.
    EXPECT_GT(written.size(), 2u);
    size_t predicates = 0;
    for (const XmlElement* n : written)
      if (PredicateOf(*n).Name != "True") ++predicates;
    EXPECT_EQ(predicates, expectedPredicates);

    TObjectList fields;
    // The attributes belong to the grid; the list only borrows them and must not free them.
    fields.OwnsItems = false;
    for (TObject* a : d.Grid.GetPredictiveAttributes()) fields.Add(a);
    int32_t agree = 0;
    // Examples are numbered from 1, and RecordOf takes the same number as the learner's Classify.
    for (int32_t e = 1; e <= d.Count(); ++e) {
      TModalite* prediction = nullptr;
      TVecteur distribution(d.Class().Categories->Count());
      double confidence = 0;
      tree->Classify(d.Grid.GetPredictiveAttributes(), e, prediction, distribution, confidence);
      const std::string scored = Score(*model, RecordOf(fields, e));
      // A learner without a prediction counts as a disagreement even when the PMML score is empty
      // too.
      if (prediction && scored == prediction->Label) ++agree;
      else ADD_FAILURE() << "example " << e << ": PMML " << scored << ", learner "
                         << (prediction ? prediction->Label : "none");
      // e - agree is the number of disagreements so far, so the loop stops at the sixth: at e = 10
      // with 4 agreeing, 9 < 10 breaks, while with 5 it goes on. This keeps a badly wrong tree
      // from flooding the output.
      if (agree + 5 < e) break;
    }
    EXPECT_EQ(agree, d.Count());
  }
  std::filesystem::remove_all(folder);
}
