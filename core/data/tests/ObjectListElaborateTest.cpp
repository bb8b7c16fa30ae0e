/*
 * These tests check a cross table that counts examples by value class and by group. Each one
 * builds a column, adds groups of example numbers and calls EqualWidthCrossTable, which returns
 * the counts and hands back the lower bound of each class through its last argument. Rows are
 * classes and columns are groups, both numbered from 1.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/model/UTObjectListElaborate.h"
#include "core/data/testing/ColumnFixtures.h"

using namespace varnel;
using varnel::test::ContinuousColumn;

namespace {

constexpr float M = MissingValue;

// Groups of example numbers, in order.
void AddGroup(TObjectListElaborate& groups, const std::vector<int32_t>& examples) {
  auto list = std::make_unique<TListeIndividus>(0);
  for (int32_t e : examples) list->Add(e);
  list->EndAdd();
  groups.AddNew(std::move(list));
}

}  // namespace

TEST(ObjectListElaborate, CrossesEqualWidthClassesWithTheGroups) {
  // examples:                       1    2    3   4  5  6  7
  auto column = ContinuousColumn("x", {0, 4.9f, 10, 5, 7, M, std::numeric_limits<float>::quiet_NaN()});
  TObjectListElaborate groups;
  AddGroup(groups, {1, 2, 3});
  AddGroup(groups, {4, 5, 6, 7});  // the missing values neither widen the range nor count
  std::unique_ptr<TVecteur> bounds;
  const auto table = groups.EqualWidthCrossTable(2, *column, bounds);
  ASSERT_EQ(bounds->K, 2);
  EXPECT_EQ(bounds->GetValue(1), 0);
  EXPECT_EQ(bounds->GetValue(2), 5);
  ASSERT_EQ(table->R, 2);
  ASSERT_EQ(table->C, 2);
  // 4.9 in row 1, 5 in row 2, the maximum 10 in row k; margins stay 0
  EXPECT_EQ(table->Cells, (std::vector<float>{0, 0, 0,  //
                                               0, 2, 0,  //
                                               0, 1, 2}));
}

TEST(ObjectListElaborate, BoundsAccumulateByRepeatedAddition) {
  auto column = ContinuousColumn("x", {0.1f, 1, 0.5f});
  TObjectListElaborate groups;
  AddGroup(groups, {1, 2, 3});
  std::unique_ptr<TVecteur> bounds;
  const auto table = groups.EqualWidthCrossTable(3, *column, bounds);
  const float width = (1.0f - 0.1f) / 3;
  float b = 0.1f;
  // The comparison is exact, so b must grow by the same float additions; 0.1f + i * width could
  // differ in the last bit.
  for (int i = 1; i <= 3; ++i, b += width) EXPECT_EQ(bounds->GetValue(i), b) << i;
  EXPECT_EQ(table->Cells, (std::vector<float>{0, 0, 0, 1, 0, 1, 0, 1}));
}

TEST(ObjectListElaborate, NoKnownValueOrNoClassGivesAnEmptyTable) {
  auto column = ContinuousColumn("x", {M, M, 3});
  TObjectListElaborate groups;
  AddGroup(groups, {1, 2});
  AddGroup(groups, {});
  std::unique_ptr<TVecteur> bounds;
  auto table = groups.EqualWidthCrossTable(4, *column, bounds);
  EXPECT_EQ(bounds->K, 4);
  // Sizes still follow the request: 4 + 1 bounds, and 5 rows by 3 columns of cells. The known
  // value 3 belongs to example 3, which is in no group, so it gives no range.
  EXPECT_EQ(bounds->Data, std::vector<float>(5, 0));
  EXPECT_EQ(table->Cells, std::vector<float>(5 * 3, 0));

  table = groups.EqualWidthCrossTable(0, *column, bounds);
  EXPECT_EQ(table->R, 0);
  EXPECT_EQ(bounds->K, 0);
}
