/*
 * Supplies the association tests with data, a way to run the miner and an independent answer to
 * compare with. A SourceTable is the plain form of the data: MakeDataset turns it into a dataset
 * for Mine, while EnumerateAll works out the expected rules from the same table by brute force,
 * with none of the miner's bit vectors or pruning. Both take the same parameters, so their rules
 * can be matched by label text and figures.
 */
#include "apps/assoc/tests/AssocFixtures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace assoctest {

using namespace varnel;

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

SourceTable FromDataset(const TListeVariable& dataset) {
  SourceTable table;
  for (int32_t k = 0; k < dataset.Count(); ++k) {
    const TDataVar& column = *dataset.GetVariable(k);
    SourceAttribute a{column.Name, column.IsDiscrete(), {}, {}};
    for (int32_t c = 0; c < column.Categories->Count(); ++c)
      a.Categories.emplace_back(column.Categories->GetModalite(c)->Code, column.Categories->GetModalite(c)->Label);
    // Examples are numbered from 1 in the dataset and from 0 in the table, so example i lands in
    // Values[i - 1].
    for (int32_t i = 1; i <= dataset.ExampleCount; ++i) a.Values.push_back(column.GetValue(i));
    table.Attributes.push_back(std::move(a));
  }
  return table;
}

// The seed fixes the generator's stream, but the standard does not fix how std::shuffle uses it,
// so a seed may give different tables under different standard libraries.
SourceTable RandomTable(uint32_t seed, int32_t rows, int32_t attributes) {
  std::mt19937 gen(seed);
  auto uniform = [&](int32_t bound) { return static_cast<int32_t>(gen() % static_cast<uint32_t>(bound)); };
  static const char* const kLabels[] = {"a", "B", "c", "Dd", "e", "F", "g"};
  static const float kContinuous[] = {-1.0f, 0.0f, 0.99f, 1.0f, 2.5f, MissingValue};
  SourceTable table;
  for (int32_t k = 0; k < attributes; ++k) {
    SourceAttribute a;
    // Names alternate in case, A, b, C, d, so byte order and case-insensitive order disagree: "C"
    // sorts before "b" by bytes only.
    a.Name = std::string(1, static_cast<char>((k % 2 == 0 ? 'A' : 'a') + k));
    a.Discrete = uniform(4) != 0;
    if (a.Discrete) {
      const int32_t cats = 2 + uniform(3);
      int32_t code = uniform(3);  // codes are scattered and added in a shuffled order
      std::vector<int32_t> labelIndex = {0, 1, 2, 3, 4, 5, 6};
      std::shuffle(labelIndex.begin(), labelIndex.end(), gen);
      for (int32_t c = 0; c < cats; ++c) {
        // The step is at least 1, so the codes are distinct. A start of 2 with steps 1 and 3 gives
        // codes 3 and 6.
        code += 1 + uniform(3);
        a.Categories.emplace_back(code, kLabels[labelIndex[static_cast<size_t>(c)]]);
      }
      std::shuffle(a.Categories.begin(), a.Categories.end(), gen);
    }
    // This pointer into the vector stays valid for the row loop because the new attribute is
    // pushed only after it.
    const SourceAttribute* previous = table.Attributes.empty() ? nullptr : &table.Attributes.back();
    for (int32_t r = 0; r < rows; ++r) {
      float v;
      if (!a.Discrete) {
        v = kContinuous[uniform(6)];
      } else if (uniform(12) == 0) {
        v = MissingValue;
      } else if (previous != nullptr && uniform(3) != 0) {
        // lean on the previous attribute so that confident rules exist
        const float p = previous->Values[static_cast<size_t>(r)];
        // fabs keeps the index from going negative, as -1 % 3 is -1 in C++. A previous value of 5
        // with three categories picks index 2, and 2.5 is cut to 2 first.
        const int32_t pick = p == MissingValue ? 0 : static_cast<int32_t>(std::fabs(p)) % static_cast<int32_t>(a.Categories.size());
        v = static_cast<float>(a.Categories[static_cast<size_t>(pick)].first);
      } else {
        v = static_cast<float>(a.Categories[static_cast<size_t>(uniform(static_cast<int32_t>(a.Categories.size())))].first);
      }
      a.Values.push_back(v);
    }
    table.Attributes.push_back(std::move(a));
  }
  return table;
}

std::unique_ptr<TListeVariable> MakeDataset(const SourceTable& table) {
  auto dataset = std::make_unique<TListeVariable>();
  const int32_t n = table.Rows();
  dataset->Init(n, 0);
  for (const SourceAttribute& a : table.Attributes) {
    auto column = dataset->NewColumn(a.Name, n, a.Discrete ? 1 : 0);
    // Categories go in as the table lists them, so a shuffled table gives a dataset whose codes
    // are out of order.
    for (const auto& [code, label] : a.Categories) column->Categories->AddCategory(code, label);
    for (int32_t r = 0; r < n; ++r) column->SetValue(r + 1, a.Values[static_cast<size_t>(r)]);
    dataset->AddVariable(std::move(column));
  }
  return dataset;
}

// The pointers are borrowed, so the dataset must outlive the list and any miner built on it.
std::vector<const TDataVar*> AllAttributes(const TListeVariable& dataset) {
  std::vector<const TDataVar*> out;
  for (int32_t k = 0; k < dataset.Count(); ++k) out.push_back(dataset.GetVariable(k));
  return out;
}

TZSAssocParameters Params(double support, double confidence, int32_t length, int32_t consequent, double beta) {
  TZSAssocParameters p;
  p.MinSupport = support;
  p.MinConfidence = confidence;
  p.MaxRuleLength = length;
  p.MaxConsequentLength = consequent;
  p.Beta = beta;
  return p;
}

MinedRun Mine(const TListeVariable& dataset, const TZSAssocParameters& parameters) {
  TListeIndividus examples(dataset.ExampleCount);
  examples.FillAll();
  TZSAssocLearning miner(AllAttributes(dataset), dataset.ExampleCount,
                         std::make_unique<TZSAssocParameters>(parameters));
  miner.Run(examples);
  MinedRun run;
  run.FrequentItemsets = miner.FrequentItemsetCount;
  run.RuleCount = miner.RulesSoFar();
  // Labels are copied as text because the items belong to the miner, which is gone when this
  // function returns.
  for (int32_t i = 0; i < miner.Items.Count(); ++i) run.ItemLabels.push_back(miner.Items.Items(i)->Label);
  run.Rules = miner.TakeRuleBase();
  return run;
}

// ---------------------------------------------------------------- enumeration

namespace {

struct PlainItem {
  std::string Label;
  std::vector<bool> Holds;
};

bool CaseInsensitiveLess(const std::string& a, const std::string& b) {
  // Labels that differ only in case fall back to byte order, so "B" comes before "b" and the
  // sorted text does not depend on the input order.
  const std::string la = Lower(a), lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

std::string JoinSorted(std::vector<std::string> labels) {
  std::sort(labels.begin(), labels.end(), CaseInsensitiveLess);
  std::string out;
  for (size_t i = 0; i < labels.size(); ++i) out += (i ? " & " : "") + labels[i];
  return out;
}

}  // namespace

// Tries each set of up to MaxRuleLength frequent items and each split of it. The cost grows
// quickly: 10 items and a length of 4 already give 385 non-empty sets, so tables must stay small.
Enumeration EnumerateAll(const SourceTable& table, const TZSAssocParameters& prm) {
  const int32_t n = table.Rows();
  std::vector<PlainItem> items;
  for (const SourceAttribute& a : table.Attributes) {
    auto add = [&](std::string label, auto holds) {
      PlainItem item{std::move(label), std::vector<bool>(static_cast<size_t>(n))};
      int32_t count = 0;
      for (int32_t r = 0; r < n; ++r) {
        const float v = a.Values[static_cast<size_t>(r)];
        // The finite test comes first because converting an infinity or NaN to an integer is
        // undefined. Truncation makes 0.99 count as 0, so a continuous attribute holds only from
        // 1.0 upwards.
        const bool h = std::isfinite(v) && holds(static_cast<long long>(std::trunc(v)));
        item.Holds[static_cast<size_t>(r)] = h;
        count += h;
      }
      // Dropping an infrequent item loses no rule, as no set containing it can be frequent. With
      // no rows the ratio is NaN, the test fails and no item is made.
      if (static_cast<double>(count) / n >= prm.MinSupport) items.push_back(std::move(item));
    };
    if (!a.Discrete) {
      add(a.Name, [](long long whole) { return whole > 0; });
      continue;
    }
    auto categories = a.Categories;
    std::sort(categories.begin(), categories.end());
    for (const auto& [code, label] : categories)
      add(a.Name + "=" + label, [code = code](long long whole) { return whole == code; });
  }

  auto countOf = [&](const std::vector<int32_t>& members) {
    int32_t c = 0;
    for (int32_t r = 0; r < n; ++r) {
      bool all = true;
      for (int32_t m : members) all = all && items[static_cast<size_t>(m)].Holds[static_cast<size_t>(r)];
      c += all;
    }
    return c;
  };

  Enumeration out;
  out.Items = static_cast<int32_t>(items.size());
  std::vector<int32_t> set;
  // The set holds increasing item indices, since a member is followed only by later ones, so each
  // combination is visited once. An infrequent set is still extended.
  std::function<void(int32_t)> visit = [&](int32_t next) {
    const int32_t k = static_cast<int32_t>(set.size());
    if (k >= 2) {
      const int32_t cXY = countOf(set);
      if (static_cast<double>(cXY) / n >= prm.MinSupport) {
        ++out.FrequentItemsets;
        // every split into a non-empty antecedent and consequent
        for (uint32_t mask = 1; mask + 1 < (1u << k); ++mask) {
          // Bit b of the mask sends member b to the consequent. For k = 3 the masks run from 1 to
          // 6, and mask 5 puts members 0 and 2 in y and member 1 in x.
          std::vector<int32_t> x, y;
          std::vector<std::string> xl, yl;
          for (int32_t b = 0; b < k; ++b) {
            const int32_t m = set[static_cast<size_t>(b)];
            ((mask >> b) & 1u ? y : x).push_back(m);
            ((mask >> b) & 1u ? yl : xl).push_back(items[static_cast<size_t>(m)].Label);
          }
          if (static_cast<int32_t>(y.size()) > prm.MaxConsequentLength) continue;
          const int32_t cX = countOf(x), cY = countOf(y);
          const double confidence = static_cast<double>(cXY) / cX;
          // The negated test also drops NaN, which 0 / 0 gives when a minimum support of 0 lets an
          // empty count through.
          if (!(confidence >= prm.MinConfidence)) continue;
          ExpectedRule r;
          r.Antecedent = JoinSorted(xl);
          r.Consequent = JoinSorted(yl);
          r.AntecedentLength = static_cast<int32_t>(x.size());
          r.ConsequentLength = static_cast<int32_t>(y.size());
          r.Support = static_cast<double>(cXY) / n;
          r.Confidence = confidence;
          r.Recall = static_cast<double>(cXY) / cY;
          r.Lift = confidence * n / cY;
          // The added 1 and 2 keep the divisor above zero even at full confidence. With n = 8, cY
          // = 5 and cXY = cX = 4 this is 0.4 / (1/6) = 2.4.
          r.Conviction = (1.0 - (cY + 1.0) / (n + 2.0)) / (1.0 - (cXY + 1.0) / (cX + 2.0));
          out.Rules.push_back(std::move(r));
        }
      }
    }
    if (k >= prm.MaxRuleLength) return;
    for (int32_t i = next; i < out.Items; ++i) {
      set.push_back(i);
      visit(i + 1);
      set.pop_back();
    }
  };
  visit(0);
  return out;
}

// Binary mode keeps "\r\n" as written, for byte comparisons. A file that cannot be opened reads as
// an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Builds a path without creating anything. The process id keeps parallel test processes apart, and
// "none" stands in when no test is running.
std::string TestFile(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + (test ? test->name() : "none") + "-" + std::to_string(getpid()) + "-" + name;
}

}  // namespace assoctest
