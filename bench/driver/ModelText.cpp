/*
 * Turns a learned model into plain text that can be compared between runs. ModelText picks the
 * layout from the learner's run-time type: a decision tree is walked from its root by NodeText,
 * while a naive Bayes learner gives its priors and then its probability tables. Both write
 * conditions through PremiseText and numbers through Exact. A learner of another type, or a tree
 * without a root, gives an empty string.
 */
#include "bench/driver/ModelText.h"

#include <charconv>

#include "core/data/counting/UProposition.h"
#include "core/methods/bayes/UCalcNaiveBayes.h"
#include "core/methods/oblivious/UCalcObliviousTree.h"
#include "core/methods/trees/UCalcArbreDecision.h"

namespace varnel::bench {

namespace {

// Without a precision argument, to_chars gives the shortest text that reads back to the same value
// of type T, so a float 0.1f prints as 0.1, where widening it to double first would print
// 0.10000000149011612.
template <class T>
std::string Exact(T v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  // to_chars writes no terminating zero, so r.ptr marks the end.
  return std::string(text, r.ptr);
}

const char* ContinuousOperator(uint8_t op) {
  switch (op) {
    case TProposition::opLess: return "<";
    case TProposition::opLessOrEqual: return "<=";
    case TProposition::opEqual: return "=";
    case TProposition::opGreaterOrEqual: return ">=";
    case TProposition::opGreater: return ">";
    default: return "<>";
  }
}

// The conditions joined by " and "; a threshold in full precision.
std::string PremiseText(const TPremisse& premise) {
  std::string text;
  for (int32_t i = 0; i < premise.Count(); ++i) {
    const TProposition& p = *premise.GetProposition(i);
    if (i) text += " and ";
    if (const auto* c = dynamic_cast<const TContinuousProposition*>(&p))
      text += p.Attribute->Name + " " + ContinuousOperator(c->Operator) + " " + Exact(c->Threshold);
    else
      text += p.GetText();
  }
  return text;
}

// Writes the node before its children, indented two spaces per level: depth 2 starts with four
// spaces.
void NodeText(const TNode& node, int depth, std::string& out) {
  out.append(size_t(depth) * 2, ' ');
  out += node.SplitPremise && node.SplitPremise->Count() ? PremiseText(*node.SplitPremise) : std::string("root");
  out += " [";
  // Index 0 and K are both included, so K = 2 prints three numbers.
  for (int32_t c = 0; c <= node.Distribution.K; ++c) out += (c ? " " : "") + Exact(node.Distribution.GetValue(c));
  out += "] -> ";
  out += node.Conclusion ? node.Conclusion->Label : std::string("-");
  out += "\n";
  for (int32_t i = 0; i < node.Children.Count(); ++i) NodeText(*node.GetChild(i), depth + 1, out);
}

}  // namespace

std::string ModelText(const TLearning& learner) {
  std::string out;
  if (const auto* tree = dynamic_cast<const TArbreDecision*>(&learner)) {
    if (const TNode* root = tree->Nodes->Root()) NodeText(*root, 0, out);
  } else if (const auto* bayes = dynamic_cast<const TNaiveBayes*>(&learner)) {
    out += "priors";
    for (int32_t c = 0; c <= bayes->Priors.K; ++c) out += " " + Exact(bayes->Priors.GetValue(c));
    out += "\n";
    // An oblivious tree also passes the naive Bayes cast, so its tests go between the priors and
    // the tables.
    if (const auto* oblivious = dynamic_cast<const TODTree*>(bayes))
      for (int32_t t = 0; t < oblivious->TestCount(); ++t) {
        out += PremiseText(oblivious->Test(t)) + "\n";
        const TTableauCroise& p = oblivious->TestTable(t);
        for (int32_t j = 1; j <= p.C; ++j) {
          out += j == 1 ? "  covered" : "  not covered";
          for (int32_t k = 0; k <= p.R; ++k) out += " " + Exact(p.GetValue(k, j));
          out += "\n";
        }
      }
    for (int32_t t = 0; t < bayes->Tables.Count(); ++t) {
      const TTableProba& table = *bayes->GetTable(t);
      out += table.AttributeName + "\n";
      const TTableauCroise& p = *table.Probabilities;
      for (int32_t j = 1; j <= p.C; ++j) {
        // Table columns count from 1 but premises from 0: column 1 takes premise 0.
        out += "  " + PremiseText(*table.Premisses->GetPremisse(j - 1));
        for (int32_t k = 0; k <= p.R; ++k) out += " " + Exact(p.GetValue(k, j));
        out += "\n";
      }
    }
  }
  return out;
}

}  // namespace varnel::bench
