// Term extraction over 10,000 texts of about 2 KB (words of a 20,000-word
// vocabulary drawn with Zipf-like frequencies, three classes), reported as
// bytes of text per second: learning the best words (stemmed), coding the
// texts with them, and learning character 3-grams.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/data/model/UListeVariable.h"
#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/containers/UContainerLibrary.h"
#include "platform/UiPort.h"

namespace {

using varnel::text::TListTerms;

// The two lists run in parallel: entry i of Assignments carries the name and class of text i in
// Documents. Bytes is the summed length of the texts, the basis of the reported throughput.
struct TCorpus {
  std::vector<std::string> Documents;
  std::vector<std::string> Assignments;
  std::size_t Bytes = 0;
};

const TCorpus& Corpus() {
  // Built once, on the first call, and shared by the three benchmarks. The fixed seed gives
  // repeated runs of one build the same texts, so their timings can be compared.
  static const TCorpus corpus = [] {
    TCorpus c;
    std::mt19937 rng(5);
    std::vector<std::string> vocabulary;
    const char* suffixes[] = {"", "s", "ing", "ed", "ation", "ness", "ly", "er"};
    for (int i = 0; i < 20000; ++i) {
      std::string w;
      // Stems have 3 to 8 letters; the suffix drawn below adds up to five more, giving the stemmer
      // endings to work on.
      const int len = 3 + static_cast<int>(rng() % 6);
      for (int k = 0; k < len; ++k) w += static_cast<char>('a' + rng() % 26);
      vocabulary.push_back(w + suffixes[rng() % 8]);
    }
    std::vector<double> weights(vocabulary.size());
    // The weight falls with the rank: index 0 gets 1, index 1 about 0.48, index 9 about 0.09.
    for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / std::pow(static_cast<double>(i + 1), 1.05);
    std::discrete_distribution<std::size_t> zipf(weights.begin(), weights.end());
    for (int d = 0; d < 10000; ++d) {
      std::string text;
      const int cls = d % 3;
      // Stops at the first word that reaches 2048 bytes, so a text runs over by a few bytes at
      // most.
      while (text.size() < 2048) {
        std::size_t w = zipf(rng);
        // Rounds the index down to a multiple of 3 and adds the class: 1000 becomes 999, then 1001
        // for class 2. Ranks up to 200 stay common to the classes.
        if (w > 200 && rng() % 4 == 0) w = (w / 3) * 3 + static_cast<std::size_t>(cls);  // class-leaning words
        // The shift above can pass the end: 19999 in class 2 gives 20000, which is brought back to
        // 19999.
        text += vocabulary[std::min(w, vocabulary.size() - 1)];
        text += (rng() % 12 == 0) ? ". " : " ";
      }
      // Counted before the move below, which leaves the length of text unspecified.
      c.Bytes += text.size();
      c.Documents.push_back(std::move(text));
      // Text 4, for instance, gets "text4.tlf=c1".
      c.Assignments.push_back("text" + std::to_string(d) + ".tlf=c" + std::to_string(cls));
    }
    return c;
  }();
  return corpus;
}

// A folder of its own for the settings file.
std::string Folder() {
  static const std::string folder = [] {
    const auto dir = std::filesystem::temp_directory_path() / "varnel-text-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

// Gives t its own copies of the corpus and writes the settings into the shared folder, replacing
// those of the benchmark before. Callers run it with the clock paused, since copying about 20 MB
// would distort the timing.
void Prepare(TListTerms& t, int codingType, bool stem) {
  t.Assignments = Corpus().Assignments;
  t.Documents = Corpus().Documents;
  t.Stemming = stem;
  t.Settings.WriteInteger("parameters", "coding type", codingType);
  t.Settings.WriteInteger("parameters", "number of terms", 500);
  t.Settings.WriteInteger("parameters", "selection criterion", 3);
  t.Settings.UpdateFile();
}

void Start() {
  varnel::InitDataModule();
  varnel::text::RegisterContainerLibrary();
  Corpus();  // made before the clock runs
}

void BM_LearnWordTerms(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    state.PauseTiming();
    TListTerms t(Folder());
    Prepare(t, 1, true);
    state.ResumeTiming();
    t.LearnTerms();
    benchmark::DoNotOptimize(t.SelectedCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().Bytes));
}
BENCHMARK(BM_LearnWordTerms)->Unit(benchmark::kMillisecond);

void BM_CodeWordTerms(benchmark::State& state) {
  Start();
  {
    // Learns once, untimed, in an object that is gone before the loop. The objects timed below
    // neither call Prepare nor learn; the folder is what links them to this run.
    TListTerms t(Folder());
    Prepare(t, 1, true);
    t.LearnTerms();
  }
  for (auto _ : state) {
    state.PauseTiming();
    TListTerms t(Folder());
    t.Assignments = Corpus().Assignments;
    t.Documents = Corpus().Documents;
    // Must match the value given to Prepare above, which sets the flag on the object and does not
    // write it among the settings.
    t.Stemming = true;
    state.ResumeTiming();
    t.CodeTexts();
    benchmark::DoNotOptimize(t.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().Bytes));
}
BENCHMARK(BM_CodeWordTerms)->Unit(benchmark::kMillisecond);

void BM_LearnTrigramTerms(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    state.PauseTiming();
    TListTerms t(Folder());
    // Coding type 0 without stemming, against type 1 with stemming in the word benchmarks; the
    // number of terms and the criterion stay the same.
    Prepare(t, 0, false);
    state.ResumeTiming();
    t.LearnTerms();
    benchmark::DoNotOptimize(t.SelectedCount);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Corpus().Bytes));
}
BENCHMARK(BM_LearnTrigramTerms)->Unit(benchmark::kMillisecond);

}  // namespace
