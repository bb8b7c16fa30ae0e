/*
 * Learns classification rules by growing a decision tree, turning its leaves into rules and
 * discarding those that do not pay for themselves. Learning copies the leaves' rules and has their
 * conclusions chosen from the classes they cover. SelectRules then generalizes them, groups them
 * by concluded class and lets SelectClassRules drop rules from a group while that lowers a cost in
 * bits. The survivors return to the base in class order. These steps share one coverage object and
 * the class positions, both of which Learning sets up beforehand.
 */
#include "core/methods/rules/UCalcRuleInductionC45.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "core/data/model/UListeVariable.h"
#include "core/data/stats/dlgama_u.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// log2 of x! for the counts 0..n, looked up rather than computed at every
// cost of the selection.
class TLog2Factorials {
 public:
  explicit TLog2Factorials(size_t n) : Table(n + 1) {
    for (size_t x = 0; x <= n; ++x) Table[x] = double(dlgama(double(x) + 1)) / std::numbers::ln2;
  }
  // Whole numbers within the table are looked up, and others are computed. Binomial(4, 2) is log2
  // 24 - 1 - 1, about 2.585, which is log2 6.
  double operator()(double x) const {
    const auto i = size_t(x);
    return double(i) == x && i < Table.size() ? Table[i] : double(dlgama(x + 1)) / std::numbers::ln2;
  }
  // log2 binom(x, y).
  double Binomial(double x, double y) const { return (*this)(x) - (*this)(y) - (*this)(x - y); }

 private:
  std::vector<double> Table;
};

// The sum, over the attributes, of the number of categories of a discrete
// attribute and 2.5 for a continuous one.
double AttributeValueBits(const TObjectList* attributes) {
  double b = 0;
  if (attributes)
    for (TObject* item : *attributes) {
      const auto& attribute = *static_cast<const TDataVar*>(item);
      b += attribute.IsDiscrete() ? attribute.Categories->Count() : 2.5;
    }
  return b;
}

}  // namespace

TC45Rules::TC45Rules(const TLearningArgs& args) : TRuleInductionCN2(args) {
  MeasureParams.fill(0);
  RuleBase = std::make_unique<TBaseRegleC45>(*ClassAttribute);
  TLearningArgs treeArgs = args;
  treeArgs.ShowForm = false;
  Tree = NewLearning<TArbreDecisionC45>(treeArgs);
}

TC45Rules::~TC45Rules() = default;

void TC45Rules::Learning(const TListeIndividus& examples, TAnalysisGrid* grid) {
  platform::BusyCursor cursor;
  const TListeIndividus known = KnownClassExamples(examples, *ClassAttribute);
  Classes = TClassPositions(known, *ClassAttribute);
  if (auto* window = dynamic_cast<TFrmKBSInducted*>(ResultForm.get())) window->ForgetRules();
  RuleBase->FreeAll();
  RuleBase->DefaultRule->Distribution.Clear();

  Tree->Learning(known, grid);
  TListeNode& nodes = *Tree->Nodes;
  for (TObject* item : nodes) {
    const auto* node = static_cast<const TNode*>(item);
    if (node->IsLeaf()) RuleBase->AddCopies(*node->BuildRules(), NewRegleC45);
  }
  Coverage = std::make_unique<TCoverageBits>(known, *ClassAttribute);
  if (TNode* root = nodes.Root()) {
    const TVecteur reference = root->Distribution;
    Coverage->Evaluate(*RuleBase, &reference, true);
  }
  // The nodes can go only now: the rules have been copied out of the leaves and the root's
  // distribution has served as reference.
  nodes.ClearNodes();

  SelectRules(known);
  // The coverage refers to the local list `known`, so it must be released before this method
  // returns.
  Coverage.reset();
  if (Attributes) RuleBase->ResolveAttributes(*Attributes);
  ShowModel(grid);
}

TCoverageBits& TC45Rules::CoverageOf(const TListeIndividus& examples) {
  // A list is recognised by its length alone, so the calls of one run must all pass the same list.
  if (!Coverage || Coverage->ExampleCount() != size_t(examples.Size()))
    Coverage = std::make_unique<TCoverageBits>(examples, *ClassAttribute);
  return *Coverage;
}

void TC45Rules::GeneralizeRules(const TListeIndividus& examples) {
  const double cf = Tree->Parameters[ParamConfidenceFactor];
  TCoverageBits& coverage = CoverageOf(examples);
  for (int32_t r = 0; r < RuleBase->Count();) {
    auto* rule = static_cast<TRegleC45*>(RuleBase->GetRegle(r));
    // A rule left without conditions would cover every example, so it is removed. The next rule
    // then moves to index r, which is why r advances only when the rule stays.
    rule->Generalize(coverage, cf);
    if (rule->Count() == 0)
      RuleBase->FreeAt(r);
    else
      ++r;
  }
  coverage.Evaluate(*RuleBase, ClassCounts.get(), false);
}

void TC45Rules::SelectRules(const TListeIndividus& examples) {
  const int32_t k = ClassCount();
  // Set before GeneralizeRules, which passes these counts on as the reference for the default
  // rule's conclusion.
  ClassCounts = std::make_unique<TVecteur>(k);
  CountClasses(examples, Classes, *ClassCounts);
  GeneralizeRules(examples);

  const double b = AttributeValueBits(Attributes);
  // The base lets go of the rules; the buckets hold them until they go back.
  std::vector<TObject*> rules(RuleBase->begin(), RuleBase->end());
  const bool owns = RuleBase->OwnsItems;
  // With ownership off, Clear forgets the rules without destroying them. The flag is restored
  // before the survivors are added back.
  RuleBase->OwnsItems = false;
  RuleBase->Clear();
  RuleBase->OwnsItems = owns;
  std::vector<std::vector<std::unique_ptr<TRegleC45>>> buckets(size_t(k) + 1);
  for (TObject* item : rules) {
    std::unique_ptr<TRegleC45> rule(static_cast<TRegleC45*>(item));
    rule->TheoryBits = RuleTheoryBits(rule->Count(), b);
    const TModalite* concluded = rule->ConcludedCategory();
    const int32_t a = concluded ? ClassAttribute->Categories->PositionOfCode(concluded->Code) : 0;
    // Bucket 0 takes the rules without a usable conclusion. It is neither selected from nor
    // returned to the base, so its rules are destroyed with the buckets.
    buckets[size_t(a >= 1 && a <= k ? a : 0)].push_back(std::move(rule));
  }
  for (int32_t a = 1; a <= k; ++a) SelectClassRules(a, buckets[size_t(a)], examples);
  for (int32_t a = 1; a <= k; ++a)
    for (auto& rule : buckets[size_t(a)]) RuleBase->AddRegle(std::move(rule));

  CoverageOf(examples).Evaluate(*RuleBase, ClassCounts.get(), false);
  ClassCounts.reset();
}

void TC45Rules::SelectClassRules(int32_t a, std::vector<std::unique_ptr<TRegleC45>>& bucket,
                                 const TListeIndividus& examples) {
  if (bucket.empty()) return;
  const int32_t k = ClassCount();
  const size_t width = size_t(k) + 1;
  const size_t n = size_t(examples.Size());
  const size_t words = (n + 63) / 64;
  const size_t rules = bucket.size();

  // Each rule's covered examples (positions in the list) as bits.
  TCoverageBits& coverage = CoverageOf(examples);
  std::vector<uint64_t> cover(rules * words, 0);
  TCoverageBits::TBits covered;
  for (size_t r = 0; r < rules; ++r) {
    coverage.Cover(*bucket[r], covered);
    std::copy(covered.begin(), covered.end(), cover.begin() + std::ptrdiff_t(r * words));
  }
  // How many rules cover each example, and which one when one does.
  std::vector<int32_t> coverCount(n, 0);
  // The XOR of the indices of the rules covering an example. Rules 1, 4 and 6 give 3; dropping 4
  // gives 7 and dropping 1 then gives 6. Once the count is down to one, the XOR is the index of
  // the rule that remains, with no search.
  std::vector<uint32_t> coverXor(n, 0);
  // Visits the set bits in rising order, as word & (word - 1) clears the lowest one. Bits past n
  // must be clear, or the visit would index beyond the per-example arrays.
  auto forEach = [&](size_t r, auto&& visit) {
    const uint64_t* bits = cover.data() + r * words;
    for (size_t w = 0; w < words; ++w)
      for (uint64_t word = bits[w]; word; word &= word - 1) visit(w * 64 + size_t(std::countr_zero(word)));
  };
  for (size_t r = 0; r < rules; ++r)
    forEach(r, [&](size_t i) {
      ++coverCount[i];
      coverXor[i] ^= uint32_t(r);
    });
  // The uncovered counts, and the counts of the examples each rule alone covers.
  std::vector<double> uncovered(width, 0), alone(rules * width, 0);
  auto classOf = [&](size_t i) { return Classes[examples.begin()[i]]; };
  for (size_t i = 0; i < n; ++i) {
    const int32_t c = classOf(i);
    if (c <= 0 || c > k) continue;
    double* row = coverCount[i] == 0 ? uncovered.data() : coverCount[i] == 1 ? &alone[coverXor[i] * width] : nullptr;
    if (!row) continue;
    row[size_t(c)] += 1;
    row[0] += 1;
  }

  const double total = double(n);
  const double others = ClassCounts->GetValue(0) - ClassCounts->GetValue(a);
  double bits = 0;
  for (const auto& rule : bucket) bits += rule->TheoryBits;
  size_t size = rules;
  const TLog2Factorials log2Factorial(n);
  // Half the theory bits, less log2(count + 1), plus the bits to point out the wrong examples on
  // both sides. d0 is the number of uncovered examples and da those of class a among them. With
  // 100 examples, 60 of other classes, d0 = 65 and da = 10, there are 35 covered and 60 - 55 = 5
  // of them wrong, so the exceptions cost log2 binom(35, 5) + log2 binom(65, 10).
  auto cost = [&](double sumBits, size_t count, double d0, double da) {
    const double covered = total - d0;
    const double fp = others - (d0 - da);
    return 0.5 * (sumBits - std::log2(double(count) + 1)) + log2Factorial.Binomial(covered, fp) +
           log2Factorial.Binomial(total - covered, da);
  };

  std::vector<uint8_t> kept(rules, 1);
  double current = cost(bits, size, uncovered[0], uncovered[size_t(a)]);
  // Each pass tries dropping every kept rule and carries out the cheapest removal, the first among
  // equals, as long as it is strictly below the current cost. A trial needs no pass over the
  // examples: the ones a rule alone covers are exactly those its removal would uncover. The bucket
  // may end up empty.
  while (size > 0) {
    size_t chosen = rules;
    double best = 0;
    for (size_t r = 0; r < rules; ++r) {
      if (!kept[r]) continue;
      const double* row = &alone[r * width];
      const double d = cost(bits - bucket[r]->TheoryBits, size - 1, uncovered[0] + row[0], uncovered[size_t(a)] + row[a]);
      if (chosen == rules || d < best) {
        chosen = r;
        best = d;
      }
    }
    if (chosen == rules || !(best < current)) break;
    kept[chosen] = 0;
    bits -= bucket[chosen]->TheoryBits;
    --size;
    current = best;
    // Each example of the dropped rule loses one cover. At zero it joins the uncovered counts, and
    // at one it joins the row of its last rule. The dropped rule's own row is left as it is,
    // because rules no longer kept are skipped.
    forEach(chosen, [&](size_t i) {
      --coverCount[i];
      coverXor[i] ^= uint32_t(chosen);
      const int32_t c = classOf(i);
      if (c <= 0 || c > k) return;
      double* row = coverCount[i] == 0 ? uncovered.data() : coverCount[i] == 1 ? &alone[coverXor[i] * width] : nullptr;
      if (!row) return;
      row[size_t(c)] += 1;
      row[0] += 1;
    });
  }
  std::vector<std::unique_ptr<TRegleC45>> remaining;
  for (size_t r = 0; r < rules; ++r)
    if (kept[r]) remaining.push_back(std::move(bucket[r]));
  bucket = std::move(remaining);
}

}  // namespace varnel
