// Round trips through every writer and its reader, over generated datasets:
// what a format writes reads back to the same dataset, as far as the format
// stores it (each format's own conventions are applied to the expected side:
// ARFF's "_" for spaces, a field's separator becoming "_", categories coded by
// first appearance in the text formats, ...). A save that warns instead is
// accepted: the user was told.
//
// A case that fails because of a fault known and not yet mended is listed in
// KnownFaults with the reason; it is skipped while it still fails.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "core/data/files/UArffFile.h"
#include "core/data/files/UDelimitedText.h"
#include "core/data/files/ULegacyDat.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/testing/ColumnFixtures.h"
#include "core/data/tests/TextFormatFixtures.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::test;

namespace {

// ---------------------------------------------------------------- generated datasets

// What the texts of a generated dataset (attribute names, example labels,
// category labels) are drawn from, and its shape.
enum class Trait { Plain, Punctuation, Empty, Cp1252, BeyondCp1252, Missing, NoExample, NoAttribute };

const char* TraitName(Trait t) {
  switch (t) {
    case Trait::Plain: return "Plain";
    case Trait::Punctuation: return "TabsQuotesCommas";
    case Trait::Empty: return "EmptyTexts";
    case Trait::Cp1252: return "Windows1252";
    case Trait::BeyondCp1252: return "OutsideWindows1252";
    case Trait::Missing: return "MissingValues";
    case Trait::NoExample: return "NoExample";
    case Trait::NoAttribute: return "NoAttribute";
  }
  return "";
}

// Texts of at most 25 characters; none reads as a number, and no two of a pool
// become the same under a format's conventions.
const std::vector<std::string> PlainTexts = {"alpha", "Beta", "gamma_3", "delta", "x", "long_name_of_25_characters"};
const std::vector<std::string> PunctuationTexts = {
    "with space", "tab\there", "quote\"d", "it's", "comma,in", "semi;colon", "colon:x", "eq=ual",
    "%percent",   "{brace}",   "back\\slash", "?",    " lead",    "trail "};
const std::vector<std::string> Cp1252Texts = {"café", "€uro", "naïve", "Â°C", "Ærø", "ß", "“quoted”"};
const std::vector<std::string> BeyondCp1252Texts = {"αβ", "γδ", "日本", "Ωmega", "ĉapelo", "😀"};

struct GeneratedDataset {
  std::unique_ptr<TListeVariable> Data;
  std::string Description;  // for the failure messages
};

GeneratedDataset Generate(Trait trait, uint32_t seed) {
  std::mt19937 rng(seed * 7919 + static_cast<uint32_t>(trait));
  auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  auto pick = [&](const std::vector<std::string>& special) -> std::string {
    switch (trait) {
      case Trait::Punctuation:
      case Trait::Cp1252:
      case Trait::BeyondCp1252:
        return below(3) ? special[below(special.size())] : PlainTexts[below(PlainTexts.size())];
      case Trait::Empty:
        return below(2) ? std::string() : PlainTexts[below(PlainTexts.size())];
      default:
        return PlainTexts[below(PlainTexts.size())];
    }
  };
  const std::vector<std::string>& special = trait == Trait::Cp1252         ? Cp1252Texts
                                            : trait == Trait::BeyondCp1252 ? BeyondCp1252Texts
                                                                           : PunctuationTexts;
  const int32_t n = trait == Trait::NoExample ? 0 : 1 + static_cast<int32_t>(below(6));
  const int32_t p = trait == Trait::NoAttribute ? 0 : 1 + static_cast<int32_t>(below(4));
  const int missingPercent = trait == Trait::Missing ? 40 : 0;

  GeneratedDataset g;
  g.Data = std::make_unique<TListeVariable>();
  g.Data->Init(n, 0);
  for (int32_t i = 1; i <= n; ++i) g.Data->SetLabel(i, pick(special));
  for (int32_t j = 0; j < p; ++j) {
    const std::string name = pick(special);
    std::vector<float> values(static_cast<size_t>(n));
    if (below(2)) {
      for (float& v : values) {
        static const float numbers[] = {0.0f, 1.5f, -2.25f, 150.7f, 1e20f, 3.14159274f, -0.001f, 42.0f};
        v = static_cast<int>(below(100)) < missingPercent ? MissingValue : numbers[below(std::size(numbers))];
      }
      g.Data->AddVariable(ContinuousColumn(name, values));
    } else {
      // one to four categories with distinct labels and scattered codes
      std::vector<std::pair<int32_t, std::string>> categories;
      std::set<std::string> used;
      const size_t k = 1 + below(4);
      for (size_t m = 0; m < k * 3 && categories.size() < k; ++m) {
        std::string label = pick(special);
        if (used.insert(label).second) categories.emplace_back(static_cast<int32_t>(1 + m * 3 + below(3)), label);
      }
      for (float& v : values)
        v = static_cast<int>(below(100)) < missingPercent
                ? MissingValue
                : static_cast<float>(categories[below(categories.size())].first);
      g.Data->AddVariable(DiscreteColumn(name, categories, values));
    }
  }
  g.Description = std::string(TraitName(trait)) + " seed " + std::to_string(seed) + ": " + std::to_string(n) +
                  " examples, " + std::to_string(p) + " attributes";
  return g;
}

// ---------------------------------------------------------------- comparable form

// A dataset as texts. Values are labels (discrete) or shortest texts
// (continuous), a missing value "<missing>" (a category may be labelled "?").
struct Canonical {
  std::vector<std::string> Attributes;  // "name|kind"
  std::vector<std::vector<std::string>> Categories;  // "code=label" in list order, when the format keeps codes
  std::vector<std::string> Labels;      // example labels, when the format keeps them
  std::vector<std::vector<std::string>> Rows;
  bool operator==(const Canonical&) const = default;
};

void PrintTo(const Canonical& c, std::ostream* os) {
  *os << "attributes:";
  for (const auto& a : c.Attributes) *os << " [" << a << "]";
  for (const auto& cats : c.Categories) {
    *os << "\n  categories:";
    for (const auto& k : cats) *os << " [" << k << "]";
  }
  *os << "\n  labels:";
  for (const auto& l : c.Labels) *os << " [" << l << "]";
  for (const auto& r : c.Rows) {
    *os << "\n  row:";
    for (const auto& v : r) *os << " [" << v << "]";
  }
}

constexpr const char* kMissing = "<missing>";

// How a format stores a dataset: what it keeps and how it changes texts.
struct Conventions {
  std::function<std::string(const std::string&)> Name = [](const std::string& s) { return s; };
  std::function<std::string(const std::string&)> Label = [](const std::string& s) { return s; };
  std::function<std::string(const std::string&)> Category = [](const std::string& s) { return s; };
  bool KeepsLabels = true;
  bool KeepsCodes = true;  // else categories are compared through the values only
  // A category label read back as a missing value.
  std::function<bool(const std::string&)> ReadsAsMissing = [](const std::string&) { return false; };
  // Without an example the format cannot tell an attribute's kind: it reads continuous.
  bool KindFromData = false;
  // An example is a line of values: without attributes the format holds none.
  bool ExamplesNeedValues = false;
};

Canonical Canonize(const TListeVariable& d, const Conventions& f, bool expected) {
  Canonical c;
  for (int32_t j = 0; j < d.Count(); ++j) {
    const TDataVar& col = *d.GetVariable(j);
    const bool discrete = col.IsDiscrete() && !(expected && f.KindFromData && d.ExampleCount == 0);
    c.Attributes.push_back((expected ? f.Name(col.Name) : col.Name) + (discrete ? "|discrete" : "|continuous"));
    if (f.KeepsCodes) {
      std::vector<std::string> cats;
      for (int32_t m = 0; m < col.Categories->Count(); ++m) {
        const TModalite& k = *col.Categories->GetModalite(m);
        cats.push_back(std::to_string(k.Code) + "=" + (expected ? f.Category(k.Label) : k.Label));
      }
      c.Categories.push_back(std::move(cats));
    }
  }
  const int32_t n = expected && f.ExamplesNeedValues && d.Count() == 0 ? 0 : d.ExampleCount;
  for (int32_t i = 1; i <= n; ++i) {
    if (f.KeepsLabels) c.Labels.push_back(expected ? f.Label(d.GetLabel(i)) : d.GetLabel(i));
    std::vector<std::string> row;
    for (int32_t j = 0; j < d.Count(); ++j) {
      const TDataVar& col = *d.GetVariable(j);
      const float v = col.GetValue(i);
      int32_t code = 0;
      if (IsMissing(v)) {
        row.push_back(kMissing);
      } else if (!col.IsDiscrete()) {
        row.push_back(ShortestFloatText(v));
      } else if (!CategoryCodeOf(v, code)) {
        row.push_back("<no category>");
      } else {
        const std::string label = col.Categories->LabelOfCode(code);
        row.push_back(!expected ? label : f.ReadsAsMissing(f.Category(label)) ? kMissing : f.Category(label));
      }
    }
    c.Rows.push_back(std::move(row));
  }
  return c;
}

std::function<std::string(const std::string&)> Replacing(std::string chars) {
  return [chars](const std::string& s) {
    std::string out = s;
    for (char& ch : out)
      if (chars.find(ch) != std::string::npos) ch = '_';
    return out;
  };
}

// ---------------------------------------------------------------- formats

struct Format {
  const char* Name;
  const char* File;  // the file name written (its extension chooses the writer)
  std::function<void(const std::string&, const TListeVariable&)> Write;
  std::function<void(const std::string&, TListeVariable&)> Read;
  Conventions Stores;
};

std::vector<Format> Formats() {
  std::vector<Format> formats;
  // The Windows-1252 formats are saved as the save and export commands save
  // them: after the question about what the code page cannot hold (answered
  // Yes), which the property then accepts.
  auto native = [](const std::string& path, const TListeVariable& d) {
    if (ConfirmCodePageSave(d, path)) SaveNativeFile(d, path);
  };
  auto loadNative = [](const std::string& path, TListeVariable& d) { LoadNativeFile(d, path); };
  formats.push_back({"NativePlain", "d.fvm", native, loadNative, {}});
  formats.push_back({"NativeBlock", "d.fvz", native, loadNative, {}});
  formats.push_back({"NativeZlib", "d.zvm", native, loadNative, {}});

  // tab-separated, a names row and a label column: the separator and line
  // breaks in a text become "_"; an empty field and "?" are missing; the kind
  // comes from the first data line
  Format text{"DelimitedText", "d.txt",
              [](const std::string& path, const TListeVariable& d) {
                TTextWriteOptions o;
                o.NamesRow = o.LabelColumn = true;
                o.Chosen = AllAttributesChosen(d);
                if (ConfirmCodePageSave(d, path, o.Chosen, o.LabelColumn)) ASSERT_TRUE(WriteText(path, d, o));
              },
              [](const std::string& path, TListeVariable& d) {
                TTextReadOptions o;
                o.NamesRow = o.LabelColumn = true;
                ReadTextTyped(path, d, o);
              },
              {}};
  text.Stores.Name = text.Stores.Label = text.Stores.Category = Replacing("\t\r\n");
  text.Stores.KeepsCodes = false;
  text.Stores.ReadsAsMissing = [](const std::string& s) { return s.empty() || s == "?"; };
  text.Stores.KindFromData = true;
  formats.push_back(text);

  // ARFF: spaces become "_"; no example label; categories from the data; no
  // example without values
  Format arff{"Arff", "d.arff", [](const std::string& path, const TListeVariable& d) { WriteArff(path, d); },
              [](const std::string& path, TListeVariable& d) { ReadArff(path, d); }, {}};
  arff.Stores.Name = arff.Stores.Category = Replacing(" ");
  arff.Stores.KeepsLabels = false;
  arff.Stores.KeepsCodes = false;
  arff.Stores.ExamplesNeedValues = true;
  formats.push_back(arff);

  // the older ".dat" and ".par": blanks and line breaks become "_", and so do
  // ":" and ";" in names, "," and ";" in category labels
  Format dat{"LegacyDat", "d.dat",
             [](const std::string& path, const TListeVariable& d) {
               if (ConfirmCodePageSave(d, path, AllAttributesChosen(d)))
                 ASSERT_TRUE(WriteLegacyDat(path, d, AllAttributesChosen(d), TLegacyDatOptions{}));
             },
             [](const std::string& path, TListeVariable& d) { ReadLegacyDat(path, d); }, {}};
  dat.Stores.Label = Replacing(" \t\r\n");
  dat.Stores.Name = Replacing(" \t\r\n:;");
  dat.Stores.Category = Replacing(" \t\r\n,;");
  formats.push_back(dat);
  return formats;
}

// ---------------------------------------------------------------- known faults

// Cases that fail today for a fault known and not yet mended, by format and
// trait. Remove a line when its fault is mended: the case then runs again.
struct KnownFault {
  const char* Format;
  Trait On;
  const char* Reason;
};
const std::vector<KnownFault> KnownFaults = {};

const KnownFault* FindKnownFault(const std::string& format, Trait trait) {
  for (const KnownFault& k : KnownFaults)
    if (format == k.Format && trait == k.On) return &k;
  return nullptr;
}

// ---------------------------------------------------------------- the property

constexpr uint32_t kSeeds = 25;

class RoundTrip : public ::testing::TestWithParam<std::tuple<size_t, Trait>> {
 protected:
  void SetUp() override { InitDataModule(); }
};

// The first seed whose dataset does not come back, with the difference; "" when all do.
std::string FirstFailure(const Format& format, Trait trait) {
  ScratchFolder dir(std::string("roundtrip_") + format.Name);
  const std::string path = dir.Path(format.File);
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const GeneratedDataset g = Generate(trait, seed);
    platform::ScopedScriptedPort port;
    std::string failure;
    try {
      format.Write(path, *g.Data);
      if (::testing::Test::HasFatalFailure()) return g.Description + ": the save failed";
      // a save that told the user what it cannot store is not a silent loss
      if (!port.Messages.empty()) continue;
      TListeVariable back;
      format.Read(path, back);
      const Canonical expected = Canonize(*g.Data, format.Stores, true);
      const Canonical read = Canonize(back, format.Stores, false);
      if (!(read == expected))
        failure = g.Description + "\nexpected " + ::testing::PrintToString(expected) + "\nread     " +
                  ::testing::PrintToString(read);
    } catch (const std::exception& e) {
      failure = g.Description + ": " + e.what();
    }
    if (!failure.empty()) return failure;
  }
  return "";
}

TEST_P(RoundTrip, EveryGeneratedDatasetReadsBackOrTheSaveWarns) {
  const Format format = Formats()[std::get<0>(GetParam())];
  const Trait trait = std::get<1>(GetParam());
  const std::string failure = FirstFailure(format, trait);
  if (!failure.empty())
    if (const KnownFault* known = FindKnownFault(format.Name, trait))
      GTEST_SKIP() << "known fault, expected until it is mended: " << known->Reason << "\n" << failure;
  EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    AllWritersAndTraits, RoundTrip,
    ::testing::Combine(::testing::Range<size_t>(0, 6),
                       ::testing::Values(Trait::Plain, Trait::Punctuation, Trait::Empty, Trait::Cp1252,
                                         Trait::BeyondCp1252, Trait::Missing, Trait::NoExample,
                                         Trait::NoAttribute)),
    [](const auto& info) {
      return std::string(Formats()[std::get<0>(info.param)].Name) + "_" + TraitName(std::get<1>(info.param));
    });

}  // namespace
