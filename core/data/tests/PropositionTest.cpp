/*
 * Checks by exact expected values how conditions on one column evaluate and print, how a premise
 * joins conditions with "and", and how a list of premises is searched for one that covers an
 * example. Small helpers build conditions over a five-example dataset and hand them on, condition
 * to premise to list. A condition refers to the column it was built on but reads examples through
 * an index into the list in use. That index is found by column name on first use or by an explicit
 * resolution, so several tests turn on when resolution happens. Texts are compared character by
 * character, spacing and line breaks included.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UProposition.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UListeVariable.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/testing/ErrorText.h"

using namespace varnel;
using varnel::test_support::ErrorText;

namespace {

constexpr float kMissing = MissingValue;

// Examples 1..5: Age 10, 12.5, 30, missing, 12.5; Color red(1), blue(3),
// green(2), blue(3), missing; Size 1, 2, 3, 4, 5.
struct Dataset {
  // The three pointers only borrow columns held by this list, so they are valid as long as the
  // Dataset lives. Tests declare the Dataset before their conditions, so it is destroyed after
  // them.
  TListeVariable Columns;
  TDataVar* Age;
  TDataVar* Color;
  TDataVar* Size;
  Dataset() {
    Age = Columns.AddVariable(test::ContinuousColumn("Age", {10, 12.5f, 30, kMissing, 12.5f}));
    // The categories are given as 3, 1, 2 on purpose for the tests: texts expected in code order
    // then cannot come out right by insertion order alone.
    Color = Columns.AddVariable(
        test::DiscreteColumn("Color", {{3, "blue"}, {1, "red"}, {2, "green"}}, {1, 3, 2, 3, kMissing}));
    Size = Columns.AddVariable(test::ContinuousColumn("Size", {1, 2, 3, 4, 5}));
  }
};

std::unique_ptr<TProposition> Continuous(TDataVar* column, float threshold, uint8_t op) {
  return std::make_unique<TContinuousProposition>(*column, threshold, op);
}

std::unique_ptr<TProposition> Discrete(TDataVar* column, std::vector<float> codes,
                                       uint8_t op = TProposition::opIn) {
  return std::make_unique<TDiscreteProposition>(*column, codes, op);
}

// The comma fold runs left to right, so conditions enter the premise in argument order, which the
// expected texts and GetProposition indices depend on. The arguments are unique pointers taken by
// value and moved on, so the premise ends up owning them.
template <class... Conditions>
std::unique_ptr<TPremisse> Premise(Conditions... conditions) {
  auto premise = std::make_unique<TPremisse>();
  (premise->AddProposition(std::move(conditions)), ...);
  return premise;
}

}  // namespace

TEST(Proposition, ContinuousConditionsEvaluateAndPrintEachOperator) {
  Dataset d;
  // The three flags are the results expected for 12.4, 12.5 and 12.6 against the threshold 12.5,
  // so each operator is tried just under, at and just over its limit.
  struct Case {
    uint8_t op;
    const char* text;
    const char* pmml;
    bool below, equal, above;
  } cases[] = {
      {1, "Age < 12.50", "lessThan", true, false, false},
      {2, "Age <=12.50", "lessOrEqual", true, true, false},
      {3, "Age = 12.50", "equal", false, true, false},
      {4, "Age >=12.50", "greaterOrEqual", false, true, true},
      {5, "Age > 12.50", "greaterThan", false, false, true},
      {6, "Age <>12.50", "notEqual", true, false, true},
  };
  for (const auto& c : cases) {
    auto condition = Continuous(d.Age, 12.5f, c.op);
    // The operator fills two characters: "<" is followed by a space, "<=" directly by the number.
    EXPECT_EQ(condition->GetText(), c.text);
    EXPECT_EQ(condition->Evaluate(12.4f), c.below) << c.text;
    EXPECT_EQ(condition->Evaluate(12.5f), c.equal) << c.text;
    EXPECT_EQ(condition->Evaluate(12.6f), c.above) << c.text;
    // An unknown value satisfies no condition, "<>" included.
    EXPECT_FALSE(condition->Evaluate(kMissing)) << c.text;
    // The model text carries the threshold in scientific form with 14 decimals and a three-digit
    // exponent, so 12.5 becomes 1.25000000000000E+001 and does not lose digits to the two-decimal
    // display.
    EXPECT_EQ(condition->GetPMMLPredicate(), std::string("<SimplePredicate field=\"Age\" operator=\"") +
                                                 c.pmml + "\" value=\"1.25000000000000E+001\"/>");
  }
  auto less = Continuous(d.Age, 12.5f, TProposition::opLess);
  EXPECT_EQ(less->GetConditionTextDecimals(3), "< 12.500");
  // 12.5 lies exactly halfway and must give 13, so halves round away from zero; rounding to even
  // would give 12.
  EXPECT_EQ(less->GetConditionTextDecimals(0), "< 13");
  EXPECT_EQ(less->GetAttributeName(), "Age");
  EXPECT_EQ(Continuous(d.Age, 1.5f, 3)->GetPMMLPredicate(),
            "<SimplePredicate field=\"Age\" operator=\"equal\" value=\"1.50000000000000E+000\"/>");
  // -0.125 is exact in binary, hence a true half at two decimals. It goes to -0.13, away from zero
  // on the negative side too.
  EXPECT_EQ(Continuous(d.Age, -0.125f, 5)->GetConditionText(), "> -0.13");
}

TEST(Proposition, DiscreteConditionsListTheirCategoriesInCodeOrder) {
  Dataset d;
  auto in = Discrete(d.Color, {3, 1});
  EXPECT_EQ(in->GetText(), "Color in [red,blue]");
  // For a discrete condition this text ignores the number of decimals and leaves out the operator,
  // so "in" and "not in" over the same categories give the same string.
  EXPECT_EQ(in->GetConditionTextDecimals(4), "[red,blue]");
  auto notIn = Discrete(d.Color, {3, 1}, TProposition::opNotIn);
  EXPECT_EQ(notIn->GetText(), "Color not in [red,blue]");
  EXPECT_EQ(notIn->GetConditionTextDecimals(2), "[red,blue]");
  EXPECT_EQ(Discrete(d.Color, {})->GetText(), "Color in []");

  // Codes that are no category are ignored; a value counts by its integer part.
  auto odd = Discrete(d.Color, {7, kMissing, 2.9f});
  EXPECT_EQ(odd->GetConditionText(), "in [green]");
  auto& discrete = static_cast<TDiscreteProposition&>(*in);
  EXPECT_TRUE(discrete.HasValue(3));
  EXPECT_FALSE(discrete.HasValue(2));

  // 3.6 counts as code 3 and is inside. 9 is no category of Color, yet it is a usable code, so
  // "not in" accepts it.
  for (auto [value, inside] : std::vector<std::pair<float, bool>>{{1, true}, {3.6f, true}, {2, false}, {9, false}}) {
    EXPECT_EQ(in->Evaluate(value), inside) << value;
    EXPECT_EQ(notIn->Evaluate(value), !inside) << value;
  }
  EXPECT_FALSE(in->Evaluate(kMissing));
  EXPECT_FALSE(notIn->Evaluate(kMissing));
  // 3e10 does not fit a 32-bit code. Unlike 9 above, it is treated as an unknown value and fails
  // even "not in".
  EXPECT_FALSE(notIn->Evaluate(3e10f));

  // Code 1 appears twice; a repeated category raises an error at construction and is not merged.
  EXPECT_EQ(ErrorText([&] { Discrete(d.Color, {1, 3, 1}); }), "Duplicate Object index");
}

TEST(Proposition, AConditionOfTheWrongKindIsRefused) {
  Dataset d;
  const std::vector<float> codes = {1};
  // The check is made in the constructor, so no condition object exists after a mismatch. Both
  // kinds give the same message.
  EXPECT_EQ(ErrorText([&] { TContinuousProposition c(*d.Color, 1, 1); }), "Type de variable incorrect");
  EXPECT_EQ(ErrorText([&] { TDiscreteProposition c(*d.Age, codes, 1); }), "Type de variable incorrect");
  EXPECT_THROW(TContinuousProposition(*d.Color, 1, 1), EInvalidArgument);
}

TEST(Proposition, DestroyingADiscreteConditionLeavesTheCategoriesToTheirAttribute) {
  Dataset d;
  { auto condition = Discrete(d.Color, {1, 2, 3}); }
  // The condition is already destroyed here, at the end of its own block. Had it owned the
  // categories, this count and the label lookup below would read freed data.
  ASSERT_EQ(d.Color->Categories->Count(), 3);
  EXPECT_EQ(d.Color->Categories->LabelOfCode(2), "green");
  EXPECT_EQ(Discrete(d.Color, {2})->GetConditionText(), "in [green]");
}

TEST(Premisse, TextsOfPremisesAndPremiseLists) {
  Dataset d;
  auto a = Premise(Continuous(d.Age, 12.5f, 2), Discrete(d.Color, {3, 1}));
  EXPECT_EQ(a->GetText(), "Age <=12.50 and Color in [red,blue]");
  EXPECT_EQ(a->GetStrings(), (std::vector<std::string>{"Age <=12.50", "Color in [red,blue]"}));
  EXPECT_TRUE(a->Active);

  TListePremisse list;
  EXPECT_EQ(list.GetText(), "");
  list.AddPremisse(Premise(Continuous(d.Size, 3, 1)));
  list.AddPremisse(Premise(Discrete(d.Color, {2})));
  // Each premise is followed by " - ", the last one included, so the text of a non-empty list ends
  // with the separator.
  EXPECT_EQ(list.GetText(), "Size < 3.00 - Color in [green] - ");
  // The list holds two premises at this point, yet GetStrings gives nothing; only a single premise
  // returns its conditions as strings.
  EXPECT_TRUE(list.GetStrings().empty());
}

TEST(Premisse, CoversBindsConditionsToAnotherListByName) {
  Dataset built;
  auto premise = Premise(Continuous(built.Age, 12.5f, 2), Discrete(built.Color, {3}));

  // The same attributes in another dataset, in another order, with other values.
  TListeVariable other;
  other.AddVariable(test::DiscreteColumn("Color", {{1, "red"}, {3, "blue"}}, {3, 3, 1}));
  other.AddVariable(test::ContinuousColumn("Size", {0, 0, 0}));
  other.AddVariable(test::ContinuousColumn("Age", {11, 13, 5}));
  EXPECT_TRUE(premise->Covers(other, 1));
  // Covers has set the index during the call above. It is the zero-based position in the list
  // passed in: Age comes third in the other list, though it was first where the condition was
  // built.
  EXPECT_EQ(premise->GetProposition(0)->AttributeIndex, 2);
  EXPECT_EQ(premise->GetProposition(1)->AttributeIndex, 0);
  EXPECT_FALSE(premise->Covers(other, 2));  // Age 13
  EXPECT_FALSE(premise->Covers(other, 3));  // Color red

  // Resolved once: switching lists needs a new resolution.
  EXPECT_EQ(premise->ResolveAttributes(built.Columns), 0);
  // With the indices left from the other list, Age would be read from column 2 (Size) and Color
  // from column 0 (Age). Example 2 would then compare 12 with blue's code 3 and fail.
  EXPECT_TRUE(premise->Covers(built.Columns, 2));   // Age 12.5, blue
  EXPECT_FALSE(premise->Covers(built.Columns, 4));  // Age missing

  TPremisse empty;
  // A premise without conditions has nothing to fail, so it covers every example.
  EXPECT_TRUE(empty.Covers(built.Columns, 1));
  EXPECT_EQ(empty.ResolveAttributes(built.Columns), 0);
}

TEST(Premisse, AnAttributeMissingFromTheListMakesThePremiseInactive) {
  Dataset built;
  TListeVariable withoutSize;
  withoutSize.AddVariable(test::ContinuousColumn("Age", {10, 50}));
  withoutSize.AddVariable(test::DiscreteColumn("Color", {{1, "red"}}, {1, 1}));

  // Example 1 has Age 10, which meets "< 20", so Covers goes on to the Size condition, the one
  // that cannot be found.
  auto premise = Premise(Continuous(built.Age, 20, 1), Continuous(built.Size, 3, 1));
  EXPECT_EQ(premise->ResolveAttributes(withoutSize), 1);
  EXPECT_FALSE(premise->Active);
  EXPECT_EQ(premise->GetProposition(1)->AttributeIndex, -1);
  // Covers on an unresolved condition reaches the list's index error.
  EXPECT_THROW(premise->Covers(withoutSize, 1), EListError);
  // Resolving successfully later does not make it active again.
  EXPECT_EQ(premise->ResolveAttributes(built.Columns), 0);
  EXPECT_FALSE(premise->Active);
}

TEST(ListePremisse, FirstCoveringAndAnyPremisseCovers) {
  Dataset d;
  TListePremisse list;
  list.AddPremisse(Premise(Continuous(d.Size, 2, 1)));                              // example 1
  list.AddPremisse(Premise(Discrete(d.Color, {2})));                                // example 3
  list.AddPremisse(Premise(Continuous(d.Age, 30, 4), Discrete(d.Color, {1, 2})));  // 3 as well
  list.AddPremisse(Premise(Continuous(d.Size, 4, 4)));                              // 4 and 5

  // The result is the one-based rank of the premise, while GetPremisse counts from zero; -1 means
  // that no premise covers the example.
  EXPECT_EQ(list.FirstCovering(d.Columns, 1), 1);
  EXPECT_EQ(list.FirstCovering(d.Columns, 2), -1);
  EXPECT_EQ(list.FirstCovering(d.Columns, 3), 2);
  EXPECT_EQ(list.FirstCovering(d.Columns, 5), 4);
  EXPECT_TRUE(AnyPremisseCovers(list, d.Columns, 4));
  EXPECT_FALSE(AnyPremisseCovers(list, d.Columns, 2));

  // Example 3 covered only by the third premise.
  list.GetPremisse(1)->GetProposition(0)->Operator = TProposition::opNotIn;
  // Example 3 is green, so "not in [green]" now rejects it and the third premise answers. The
  // changed operator stays for the rest of the test, which is why red example 1 is later covered
  // by premise 2.
  EXPECT_EQ(list.FirstCovering(d.Columns, 3), 3);

  // FirstCovering counts an inactive premise that covers, AnyPremisseCovers does not.
  list.GetPremisse(2)->Active = false;
  EXPECT_EQ(list.FirstCovering(d.Columns, 3), 3);
  // Size 3 fails both "< 2" and ">= 4", and green fails premise 2, so the inactive third premise
  // was the only one left.
  EXPECT_FALSE(AnyPremisseCovers(list, d.Columns, 3));

  // Against a list without Size: the premises on Size are skipped by both.
  TListeVariable noSize;
  noSize.AddVariable(test::ContinuousColumn("Age", {10, 12.5f, 30, kMissing, 12.5f}));
  noSize.AddVariable(test::DiscreteColumn("Color", {{1, "red"}, {2, "green"}, {3, "blue"}},
                                          {1, 3, 2, 3, kMissing}));
  list.ResolveAttributes(noSize);
  EXPECT_EQ(list.FirstCovering(noSize, 1), 2);  // not 1: Size is not there; red is not green
  // Premise 3 is inactive but its columns are found, so FirstCovering still counts it. What it
  // skips is an unresolved condition, not an inactive flag.
  EXPECT_EQ(list.FirstCovering(noSize, 3), 3);
  EXPECT_FALSE(list.GetPremisse(0)->Active);
  // Example 5 would meet "Size >= 4" if Size were present. Its Color is missing, which fails
  // premise 2, and premise 3 is inactive.
  EXPECT_FALSE(AnyPremisseCovers(list, noSize, 5));

  // An unresolved premise is resolved by AnyPremisseCovers, then skipped.
  TListePremisse fresh;
  fresh.AddPremisse(Premise(Continuous(d.Size, 10, 1)));
  fresh.AddPremisse(Premise(Continuous(d.Age, 11, 1)));
  // Nothing has resolved this list before the call. Age 10 meets "< 11", so the second premise
  // covers even though the first cannot be tested.
  EXPECT_TRUE(AnyPremisseCovers(fresh, noSize, 1));
  EXPECT_FALSE(fresh.GetPremisse(0)->Active);
}

TEST(Premisse, CopiesAreNewConditionsWithTheSameTest) {
  Dataset d;
  auto source = Premise(Continuous(d.Age, 12.5f, 5), Discrete(d.Color, {2, 3}, TProposition::opNotIn));
  // Resolving the source first gives it real indices, so the -1 expected in the copies shows that
  // a copy starts unresolved.
  source->ResolveAttributes(d.Columns);

  TPremisse copy;
  copy.AddCopies(*source);
  copy.AddCopy(*source->GetProposition(0));
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetText(), source->GetText() + " and Age > 12.50");
  for (int32_t i = 0; i < copy.Count(); ++i) {
    // The copies 0, 1, 2 come from source conditions 0, 1, 0, hence the remainder by 2. Condition
    // objects are new but share the column, which must outlive them.
    EXPECT_NE(copy.GetProposition(i), source->GetProposition(i % 2));
    EXPECT_EQ(copy.GetProposition(i)->Attribute, source->GetProposition(i % 2)->Attribute);
    EXPECT_EQ(copy.GetProposition(i)->AttributeIndex, -1);
  }
  source.reset();  // the copies stand alone
  EXPECT_EQ(copy.GetProposition(1)->GetText(), "Color not in [green,blue]");
  EXPECT_TRUE(copy.GetProposition(1)->Evaluate(1));
  EXPECT_FALSE(copy.GetProposition(1)->Evaluate(3));
}

TEST(Premisse, PMMLPredicateOfTheConditionOrOfTheirConjunction) {
  Dataset d;
  auto premise = Premise(Discrete(d.Color, {3, 1}), Continuous(d.Age, 1, 1));
  EXPECT_EQ(premise->GetPMMLPredicate(),
            "<CompoundPredicate booleanOperator=\"and\">\r\n"
            "<SimpleSetPredicate field=\"Color\" booleanOperator=\"isIn\">\r\n"
            "<Array n=\"2\" type=\"string\">\"red\" \"blue\" </Array>\r\n"
            "</SimpleSetPredicate>\r\n"
            "<SimplePredicate field=\"Age\" operator=\"lessThan\" value=\"1.00000000000000E+000\"/>\r\n"
            "</CompoundPredicate>");
  // A single condition is written bare, without the compound element around it.
  auto single = Premise(Discrete(d.Color, {3, 1}));
  EXPECT_EQ(single->GetPMMLPredicate(),
            "<SimpleSetPredicate field=\"Color\" booleanOperator=\"isIn\">\r\n"
            "<Array n=\"2\" type=\"string\">\"red\" \"blue\" </Array>\r\n"
            "</SimpleSetPredicate>");
  EXPECT_EQ(TPremisse().GetPMMLPredicate(), "");
  EXPECT_EQ(Discrete(d.Color, {})->GetPMMLPredicate(),
            "<SimpleSetPredicate field=\"Color\" booleanOperator=\"isIn\">\r\n"
            "<Array n=\"0\" type=\"string\"></Array>\r\n</SimpleSetPredicate>");
  // A "not in" condition keeps its meaning in the model.
  EXPECT_EQ(Discrete(d.Color, {2}, TProposition::opNotIn)->GetPMMLPredicate(),
            "<SimpleSetPredicate field=\"Color\" booleanOperator=\"isNotIn\">\r\n"
            "<Array n=\"1\" type=\"string\">\"green\" </Array>\r\n</SimpleSetPredicate>");

  // Names and labels that are not plain text stay well-formed XML.
  auto odd = test::DiscreteColumn("R&D <x>", {{1, "say \"hi\""}, {2, "a&b"}}, {1});
  // A quote in a label is escaped with a backslash because array strings are themselves quoted,
  // whereas a quote in a field name becomes an XML entity, as the next check shows.
  EXPECT_EQ(Discrete(odd.get(), {1, 2})->GetPMMLPredicate(),
            "<SimpleSetPredicate field=\"R&amp;D &lt;x&gt;\" booleanOperator=\"isIn\">\r\n"
            "<Array n=\"2\" type=\"string\">\"say \\\"hi\\\"\" \"a&amp;b\" </Array>\r\n"
            "</SimpleSetPredicate>");
  auto oddContinuous = test::ContinuousColumn("a\"b", {1});
  EXPECT_EQ(Continuous(oddContinuous.get(), 2, 1)->GetPMMLPredicate(),
            "<SimplePredicate field=\"a&quot;b\" operator=\"lessThan\" value=\"2.00000000000000E+000\"/>");
}

TEST(Premisse, PremisseAllowsValueFoldsOverAPath) {
  Dataset d;
  auto onColor13 = Premise(Discrete(d.Color, {1, 3}));
  auto onColor3 = Premise(Discrete(d.Color, {3}, TProposition::opNotIn));  // operator not read
  // If this premise counted despite its Age condition, code 2 would come out allowed in the first
  // check below and code 1 refused in the last.
  auto mixed = Premise(Discrete(d.Color, {2}), Continuous(d.Age, 3, 1));
  auto onAge = Premise(Continuous(d.Age, 3, 1));
  TPremisse empty;

  // Both flags carry over from premise to premise. The first premise purely on Color sets the
  // answer and later ones can only narrow it: code 1 is in {1, 3} but not in {3}, so it ends
  // refused. The second flag tells "refused" from "no premise on this attribute".
  auto fold = [&](std::vector<const TPremisse*> path, int32_t code) {
    bool allowed = false, started = false;
    for (const TPremisse* p : path) PremisseAllowsValue(*p, *d.Color, code, allowed, started);
    return std::make_pair(allowed, started);
  };
  // Premises on other attributes, mixed premises and empty ones change nothing.
  EXPECT_EQ(fold({onAge.get(), mixed.get(), &empty}, 2), std::make_pair(false, false));
  EXPECT_EQ(fold({onColor13.get()}, 1), std::make_pair(true, true));
  EXPECT_EQ(fold({onColor13.get()}, 2), std::make_pair(false, true));
  EXPECT_EQ(fold({onAge.get(), onColor13.get(), onColor3.get()}, 3), std::make_pair(true, true));
  EXPECT_EQ(fold({onColor13.get(), onColor3.get()}, 1), std::make_pair(false, true));
  EXPECT_EQ(fold({onColor13.get(), &empty, mixed.get()}, 1), std::make_pair(true, true));
}
