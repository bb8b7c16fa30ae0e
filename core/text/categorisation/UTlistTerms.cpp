/*
 * Turns labelled texts into a table of term counts, and chooses which terms are worth a column.
 * ReadTexts must come first: it fills Documents with one entry per assignment, so text d,
 * assignment d - 1 and example d always belong together. LearnTerms and CodeTexts then send those
 * texts through the same tokenising code, the first counting texts per class to score candidates,
 * the second counting occurrences into columns. They are linked by the "terms" section of
 * Settings, which learning writes and coding reads. TermTable serves both, but its entries point
 * at TTerm objects in one and at TTermColumn objects in the other.
 */
#include "core/text/categorisation/UTlistTerms.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/data/grid/OtherGrid.h"
#include "core/text/stemming/UStemmer.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel::text {

const TCClass TTerm::ClassInfo{"TTerm", &TCObject::ClassInfo, [] { return static_cast<TCObject*>(new TTerm); }};

int CompareTermScores(const TCObject* a, const TCObject* b) {
  const float x = static_cast<const TTerm*>(a)->Score;
  const float y = static_cast<const TTerm*>(b)->Score;
  if (x == y) return kCompareEqual;
  return x > y ? kCompareLess : kCompareGreater;
}

// ---- scores ------------------------------------------------------------------------

namespace {

// A class's part: nothing when it would divide by zero or take the
// logarithm of zero (or of a negative number).
struct TGuard {
  bool Ok = true;
  double Div(double a, double b) {
    if (b == 0) Ok = false;
    return Ok ? a / b : 0;
  }
  double Log2(double x) {
    if (!(x > 0)) Ok = false;
    return Ok ? std::log2(x) : 0;
  }
};

// Stands in for x / y when a zero would make the ratio zero or infinite and spoil the logarithm
// taken of it. With N = 100, a zero y gives 0.9 and a zero x gives 0.1.
double Odds(double x, double y, double N) {
  if (x != 0 && y != 0) return x / y;
  if (x != 0) return 1 - 1 / std::sqrt(N);  // only y is zero
  return 1 / std::sqrt(N);
}

}  // namespace

// Worked example, used below: 10 texts, two classes of 5, and a term held by 4 texts of the first
// and 1 of the second, so a = {4, 1}, n = {5, 5} and s = 5.
double ScoreTerm(const std::vector<int32_t>& a, const std::vector<int32_t>& n, int32_t textCount, int32_t criterion,
                 int32_t minDocumentFrequency, int32_t oddsClass) {
  const double N = textCount;
  double s = 0;
  for (int32_t v : a) s += v;
  // A term held by exactly the minimum number of texts is still scored: with a minimum of 5, s = 5
  // passes.
  if (minDocumentFrequency > s) return 0;
  double score = 0;
  // A term found in every text cannot tell classes apart. Leaving here also keeps N - s, a divisor
  // below, from being zero, and it applies to all criteria, document frequency included.
  if (s == N) return 0;
  for (std::size_t c = 0; c < a.size(); ++c) {
    const double A = a[c], nc = n[c];
    // The four cells for this class: A texts in the class with the term, B outside it with the
    // term, C in the class without it, D outside it without it. The example's first class gives A
    // = 4, B = 1, C = 1, D = 4.
    const double B = s - A, C = nc - A, D = N - (B + nc);
    TGuard g;
    double part = 0;
    switch (criterion) {
      case 0:
        // A class without the term adds nothing, which also avoids the logarithm of zero. In the
        // example the parts are 0.4 * log2(1.6) = 0.271 and 0.1 * log2(0.4) = -0.132, together
        // about 0.139.
        if (A * N > 0) {
          part = (A / N) * g.Log2(g.Div(A * N, (A + C) * (A + B)));
          if (g.Ok) score += part;
        }
        break;
      case 1:
        if (A * N > 0) {
          part = g.Log2(g.Div(A * N, (A + C) * (A + B)));
          // The maximum starts from 0, so a term that is negatively linked to all classes scores 0
          // and is not selected.
          if (g.Ok && part > score) score = part;
        }
        break;
      case 2:
      case 3:
        // In the example both classes give 10 * 15 * 15 / 625 = 3.6, so criterion 2 sums to 7.2
        // while criterion 3 keeps the larger part, 3.6.
        part = g.Div(N * (A * D - C * B) * (A * D - C * B), nc * (N - nc) * s * (N - s));
        if (g.Ok) {
          if (criterion == 2)
            score += part;
          else if (part > score)
            score = part;
        }
        break;
      case 4: {
        // The class's share of the entropy before the split, less what remains among the texts
        // with and without the term. Each class of the example adds about 0.139, or 0.278 in all.
        // When A or C is zero a logarithm fails and the class's entire part is skipped.
        const double pc = g.Div(nc, N);
        const double t1 = -pc * g.Log2(pc);
        const double pa = g.Div(A, s);
        const double t2 = pa * g.Log2(pa) * (s / N);
        const double pcn = g.Div(C, N - s);
        const double t3 = pcn * g.Log2(pcn) * ((N - s) / N);
        if (g.Ok) score += t1 + t2 + t3;
        break;
      }
      case 5: {
        const double pa = g.Div(A, s);
        if (g.Ok) score += pa * pa;
        break;
      }
      case 6: {
        const double pa = g.Div(A, s);
        part = g.Log2(g.Div(pa, g.Div(nc, N))) * pa * (s / N);
        if (g.Ok) score += part;
        break;
      }
      case 7:
      case 8:
        // Just the class labelled "Class_E" is scored; with oddsClass at -1 no class matches and
        // the score stays 0. In the example, class 0 gives log2(4 / 0.25) = 4 for criterion 7, and
        // half of that for criterion 8, as half the texts hold the term.
        if (static_cast<int32_t>(c) == oddsClass) {
          part = g.Log2(g.Div(Odds(A, C, N), Odds(B, D, N)));
          if (g.Ok) score = criterion == 7 ? part : part * (s / N);
        }
        break;
      case 9:
        score = s;
        break;
      default:
        return 0;
    }
  }
  return score;
}

// ---- the term list ---------------------------------------------------------------------

std::string AssignmentPath(const std::string& line) {
  // The last "=" divides the line, so a path may hold one itself: "a=b/t.tlf=Sport" gives the path
  // "a=b/t.tlf". AssignmentClass must split at the same place.
  const std::size_t eq = line.rfind('=');
  return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string AssignmentClass(const std::string& line) {
  const std::size_t eq = line.rfind('=');
  return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

TListTerms::TListTerms(std::string folder) : TListeVariable(DataVarClass), FFolder(std::move(folder)) {
  // Characters outside this set, such as digits, hyphens and apostrophes, stay inside a token. "="
  // and control characters do too, which is why CountDocumentTerm has to filter them.
  for (unsigned char c : std::string_view(" !\"#&(),.:;<>?@[]_{}~")) Separators.set(c);
  Settings.Rename(SettingsPath());
  Settings.LoadFromFile(SettingsPath());
}

TListTerms::TListTerms(std::string folder, platform::TMemIniFile settings)
    : TListeVariable(DataVarClass), Settings(std::move(settings)), StoreSettings(false), FFolder(std::move(folder)) {
  for (unsigned char c : std::string_view(" !\"#&(),.:;<>?@[]_{}~")) Separators.set(c);
  Settings.Rename(SettingsPath());
}

TListTerms::~TListTerms() {
  // The table goes before the terms because its entries point at them after learning.
  TermTable.reset();
  Terms.reset();
}

std::string TListTerms::SettingsPath() const { return (std::filesystem::path(FFolder) / kTextSettingsFile).string(); }

// Overwrites these five fields from Settings, with defaults for absent keys. LearnTerms and
// CodeTexts both call it, so a value a caller assigns to one of the fields beforehand does not
// last; it has to be put into Settings.
void TListTerms::ReadParameters() {
  const auto read = [&](const char* key, int32_t def) {
    return Settings.ReadInteger("parameters", key, def);
  };
  Criterion = read("selection criterion", 3);
  CodingType = static_cast<int16_t>(read("coding type", 0));
  NgramSize = read("ngram size", 3);
  MinDocumentFrequency = read("min document frequency", 5);
  NumberOfTerms = read("number of terms", 50);
}

void TListTerms::LoadStopWords() { LoadStopWords((std::filesystem::path(FFolder) / kStopWordsFile).string()); }

bool TListTerms::LoadStopWords(const std::string& path) {
  // A folder opens as a stream that reads nothing: the list must be a file
  // read whole.
  std::string contents;
  // The old list is cleared further down, after the read has succeeded, so a failed load leaves it
  // in use.
  if (!platform::ReadWholeFile(path, contents)) {
    platform::ShowInformation(SStopwordsListMissing);
    return false;
  }
  if (StopWords)
    StopWords->Clear();
  else
    StopWords = std::make_unique<TStringTable>(150);
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    StopWords->AddKey(std::string(line), nullptr);
    start = end + 1;
  }
  return true;
}

void TListTerms::ReadTexts() {
  Documents.clear();
  UnreadTexts.clear();
  ReadErrors.clear();
  Documents.reserve(Assignments.size());
  // Each assignment adds a document, even one that cannot be read, because later steps find a
  // text's class by its position. A path assigned to two classes is read twice and gives two
  // examples.
  for (const std::string& line : Assignments) {
    const std::string path = AssignmentPath(line);
    std::string text, raw, error;
    if (!platform::ReadWholeFile(path, raw, &error)) {
      UnreadTexts.push_back(path);
      ReadErrors.push_back(error);
      platform::Port().AppendReport("Text file could not be read: " + path + " (" + error + ")");
    } else {
      text.reserve(raw.size() + raw.size() / 32 + 1);
      std::size_t start = 0;
      while (start < raw.size()) {
        std::size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        std::size_t stop = end;
        if (stop > start && raw[stop - 1] == '\r') --stop;
        // A line break becomes a blank, so the last word of a line does not run into the first
        // word of the next.
        text.append(raw, start, stop - start).push_back(' ');
        start = end + 1;
      }
    }
    // The category tags name the answer; left in, they would be learned as terms. They are removed
    // before the lower-casing because the search is for upper-case tags, and 9 is the length of
    // "</TOPICS>". An unclosed group is left in place.
    const std::size_t open = text.find("<TOPICS>");
    if (open != std::string::npos) {
      const std::size_t close = text.find("</TOPICS>", open);
      if (close != std::string::npos) text.erase(open, close + 9 - open);
    }
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    Documents.push_back(std::move(text));
  }
}

// Codes start at 1, in step with the position of the name in names plus one: Sport, News, Sport
// become 1, 2, 1 and the result is 2. The counting code relies on this when it uses code - 1 as an
// index.
int32_t TListTerms::MakeClassAttribute() {
  const auto n = static_cast<int32_t>(Assignments.size());
  std::unique_ptr<TDataVar> column = NewColumn(SClassColumnName, n, 1);
  column->ShowLabels = 1;
  std::vector<std::string> names;
  for (int32_t i = 1; i <= n; ++i) {
    const std::string name = AssignmentClass(Assignments[static_cast<std::size_t>(i - 1)]);
    auto it = std::find(names.begin(), names.end(), name);
    int32_t code;
    if (it == names.end()) {
      names.push_back(name);
      code = static_cast<int32_t>(names.size());
      column->Categories->AddCategory(code, name);
    } else {
      code = static_cast<int32_t>(it - names.begin()) + 1;
    }
    column->SetValue(i, static_cast<float>(code));
  }
  // The list takes ownership of the column; ClassColumn is a plain pointer to it and is valid only
  // while the column stays in the list.
  ClassColumn = column.get();
  Insert(0, column.release());
  return static_cast<int32_t>(names.size());
}

template <class F>
void TListTerms::ForEachToken(const std::string& text, F&& f) const {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    while (i < n && Separators.test(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t b = i;
    while (i < n && !Separators.test(static_cast<unsigned char>(text[i]))) ++i;
    if (i > b) f(std::string_view(text).substr(b, i - b));
  }
}

void TListTerms::Use(int32_t d, std::string_view term, TMode mode) {
  if (mode == TMode::Learning)
    CountDocumentTerm(d, term);
  else
    CountTermOccurrence(d, term);
}

void TListTerms::ExtractWords(int32_t d, TMode mode) {
  ForEachToken(Documents[static_cast<std::size_t>(d - 1)], [&](std::string_view token) {
    // A stop word is dropped as written and as stemmed.
    if (StopWords && StopWords->FindKey(token)) return;
    if (Stemming) {
      const std::string stem = StemWord(token);
      // A stem can itself be a stop word although the written form is not, hence the second
      // search. An empty stem must not get through, since CountDocumentTerm looks at the first and
      // last character.
      if (stem.empty() || (StopWords && StopWords->FindKey(stem))) return;
      Use(d, stem, mode);
    } else {
      Use(d, token, mode);
    }
  });
}

void TListTerms::ExtractNgrams(int32_t d, TMode mode) {
  const auto n = static_cast<std::size_t>(NgramSize);
  if (NgramSize <= 0) return;
  ForEachToken(Documents[static_cast<std::size_t>(d - 1)], [&](std::string_view token) {
    if (token.size() < n) return;
    // Slides a window by one character within a single token, so no n-gram spans two words:
    // "texts" with size 3 gives "tex", "ext" and "xts". Stop words and stemming play no part here.
    for (std::size_t p = 0; p + n <= token.size(); ++p) Use(d, token.substr(p, n), mode);
  });
}

void TListTerms::CountDocumentTerm(int32_t d, std::string_view term) {
  // A settings key cannot hold "=", nor begin or end with a blank or a tab.
  if (term.find('=') != std::string_view::npos || static_cast<unsigned char>(term.front()) <= ' ' ||
      static_cast<unsigned char>(term.back()) <= ' ')
    return;
  const auto cls = static_cast<int32_t>(ClassColumn->GetValue(d));
  if (TStringCombo* e = TermTable->FindKey(term)) {
    auto* t = static_cast<TTerm*>(e->Object);
    // Counts texts, not occurrences: LastDocument remembers the last text counted, so further hits
    // in the same text change nothing. This works because the texts are handled one after another.
    if (t->LastDocument != d) {
      t->ClassCounts[static_cast<std::size_t>(cls - 1)] += 1;
      t->LastDocument = d;
    }
    return;
  }
  auto term_ = std::make_unique<TTerm>(std::string(term), static_cast<int32_t>(ClassColumn->Categories->Count()));
  term_->LastDocument = d;
  term_->ClassCounts[static_cast<std::size_t>(cls - 1)] += 1;
  TTerm* t = term_.get();
  // Terms becomes the owner here, and the table entry is a second way to reach the same object by
  // name.
  Terms->Append(term_.release());
  TermTable->AddKey(t->Name, t);
}

void TListTerms::CountTermOccurrence(int32_t, std::string_view term) {
  if (TStringCombo* e = TermTable->FindKey(term)) {
    auto* t = static_cast<TTermColumn*>(e->Object);
    // The first hit in a text enters the column in Counted, so that StoreOccurrences visits just
    // the terms that were met. Words that are not among the learned terms are ignored.
    if (t->Count++ == 0) Counted.push_back(t);
  }
}

void TListTerms::StoreOccurrences(int32_t d) {
  // the dataset holds single-precision values: a count beyond 2^24 is
  // stored as the nearest value it can hold, never cut at 2^24
  for (TTermColumn* t : Counted) {
    t->Column->SetValue(d, static_cast<float>(t->Count));
    // Back to zero for the next text; otherwise counts would carry over and the column would not
    // be entered in Counted again.
    t->Count = 0;
  }
  Counted.clear();
}

void TListTerms::ScoreTerms(int32_t classCount) {
  const auto N = static_cast<int32_t>(Documents.size());
  std::vector<int32_t> n(static_cast<std::size_t>(classCount), 0);
  // n holds the class sizes in texts, indexed by code - 1 like the ClassCounts of the terms.
  for (int32_t d = 1; d <= N; ++d) ++n[static_cast<std::size_t>(ClassColumn->GetValue(d)) - 1];
  const int32_t odds = ClassColumn->Categories->CodeOfLabel(SOddsRatioClass);
  const int32_t oddsIndex = odds == MissingCode ? -1 : odds - 1;
  for (int32_t i = 1; i <= Terms->Count(); ++i) {
    auto* t = static_cast<TTerm*>(Terms->GetItem(i));
    t->Score = static_cast<float>(ScoreTerm(t->ClassCounts, n, N, Criterion, MinDocumentFrequency, oddsIndex));
  }
}

void TListTerms::SortAndSaveTerms() {
  // Has to come before the cut at NumberOfTerms, which simply takes the first ones. A term's
  // position after sorting is the number written beside it.
  Terms->Sort();
  // Every term can be kept: "number of terms" is capped at the count.
  if (Terms->Count() < NumberOfTerms) NumberOfTerms = Terms->Count();
  Settings.EraseSection("terms");
  SelectedCount = 0;
  for (int32_t i = 1; i <= NumberOfTerms; ++i) {
    const auto* t = static_cast<const TTerm*>(Terms->GetItem(i));
    // A place within the limit is not enough: a score of zero or less keeps a term out, so
    // SelectedCount may be lower than NumberOfTerms.
    if (t->Score > 0) {
      Settings.WriteInteger("terms", t->Name, i);
      ++SelectedCount;
    }
  }
  if (StoreSettings) Settings.UpdateFile();
}

void TListTerms::LearnTerms() {
  ReadParameters();
  const auto texts = static_cast<int32_t>(Documents.size());
  TermTable = std::make_unique<TGSTringTable>(std::max(1, texts * 100));
  Terms = std::make_unique<TArray>(TTerm::ClassInfo, 10, std::max(1, texts), CompareTermScores);
  Init(static_cast<int32_t>(Assignments.size()), 0);
  const int32_t k = MakeClassAttribute();
  for (int32_t d = 1; d <= texts; ++d) {
    if (CodingType == 0)
      ExtractNgrams(d, TMode::Learning);
    else
      ExtractWords(d, TMode::Learning);
    platform::Port().ProcessMessages();
  }
  // With a single class there is nothing to tell apart: all scores stay 0, and the "terms" section
  // ends up empty.
  if (k > 1) ScoreTerms(k);
  SortAndSaveTerms();
  // Removes the class column, so that CodeTexts can build its table from the start. ClassColumn is
  // reset because it pointed at that column.
  Clear();
  ClassColumn = nullptr;
  TermTable.reset();
  if (!KeepTerms) Terms.reset();
}

void TListTerms::LoadTermColumns() {
  const std::vector<std::string> keys = Settings.ReadSection("terms");
  TermTable = std::make_unique<TGSTringTable>(std::max<int32_t>(1, static_cast<int32_t>(keys.size())));
  TermColumns.clear();
  Counted.clear();
  const auto n = static_cast<int32_t>(Assignments.size());
  // Just the keys matter for coding; the numbers stored beside them are not read.
  for (const std::string& key : keys) {
    std::unique_ptr<TDataVar> column = NewColumn(key, n, 0);
    // Zeros are written up front because StoreOccurrences sets cells only for terms that occur in
    // a text.
    for (int32_t i = 1; i <= n; ++i) column->SetValue(i, 0);
    auto entry = std::make_unique<TTermColumn>();
    entry->Column = AddVariable(std::move(column));
    TermTable->AddKey(key, entry.get());
    // The entry is held by pointer, so the address given to the table stays good when the vector
    // grows.
    TermColumns.push_back(std::move(entry));
  }
}

// The parameters are read again so that tokens are cut as the settings describe. The class column
// has to be made before the term columns, since callers expect it at position 0.
void TListTerms::CodeTexts() {
  ReadParameters();
  Init(static_cast<int32_t>(Assignments.size()), 0);
  MakeClassAttribute();
  LoadTermColumns();
  for (int32_t d = 1; d <= static_cast<int32_t>(Documents.size()); ++d) {
    if (CodingType == 0)
      ExtractNgrams(d, TMode::Coding);
    else
      ExtractWords(d, TMode::Coding);
    StoreOccurrences(d);
    platform::Port().ProcessMessages();
  }
}

std::unique_ptr<TListeVariable> TakeTermColumns(TListTerms& terms) {
  auto dataset = std::make_unique<TListeVariable>(DataVarClass);
  dataset->Init(static_cast<int32_t>(terms.Assignments.size()), 0);
  // The columns are handed over by pointer, without copying values, and this has to happen before
  // the old list is emptied.
  for (int32_t i = 0; i < terms.Count(); ++i) dataset->Add(terms.GetVariable(i));
  terms.TObjectList::Clear();  // the columns now belong to the new dataset
  terms.Clear();
  return dataset;
}

void InstallTermColumns(TListTerms& terms, TOtherGrid& grid) {
  std::unique_ptr<TListeVariable> dataset = TakeTermColumns(terms);
  grid.New(1, 1);
  grid.ReplaceDataset(std::move(dataset));
}

}  // namespace varnel::text
