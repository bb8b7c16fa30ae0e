/*
 * Loads and saves datasets in the format that the extension of the path selects. A table pairs
 * each extension with a load and a save function, and small adapters give the readers and writers
 * one common signature. Loading, saving and the check for writability look the path up in that
 * table, where a null function marks a direction that is not supported. Unknown or unsupported
 * formats end in an exception, while shortened or unrepresentable texts only give a warning on
 * standard error.
 */
#include "bench/driver/DataFormats.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/data/files/UArffFile.h"
#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UHtmlTable.h"
#include "core/data/files/ULegacyDat.h"
#include "core/data/files/UNativeFile.h"
#include "core/data/files/USparseText.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/model/UExceptions.h"
#include "platform/System.h"

namespace varnel::bench {

namespace {

// The tab is also the separator that SaveText writes, so the two must change together.
const TTextReadOptions TextRead{true, '\t', true};

// The names and labels a reader cut, on standard error.
void WarnCut(const std::string& path, const std::vector<TCutText>& cut) {
  // An empty list prints nothing. Standard error keeps the warning out of the results on standard
  // output, and loading goes on.
  if (!cut.empty()) std::fprintf(stderr, "varnel-bench: warning: %s\n", CutTextsWarning(FileSource(path), cut).c_str());
}

void LoadText(TListeVariable& dataset, const std::string& path) {
  WarnCut(path, ReadTextTyped(path, dataset, TextRead));
}

void SaveText(const TListeVariable& dataset, const std::string& path) {
  WriteText(path, dataset, {true, true, '\t', AllAttributesChosen(dataset)});
}

void LoadArff(TListeVariable& dataset, const std::string& path) { WarnCut(path, ReadArff(path, dataset)); }

void SaveArff(const TListeVariable& dataset, const std::string& path) { WriteArff(path, dataset); }

void SaveHtml(const TListeVariable& dataset, const std::string& path) { WriteHtml(path, dataset); }

void LoadDat(TListeVariable& dataset, const std::string& path) { WarnCut(path, ReadLegacyDat(path, dataset)); }

void SaveDat(const TListeVariable& dataset, const std::string& path) {
  WriteLegacyDat(path, dataset, AllAttributesChosen(dataset), {});
}

void LoadSparse(TListeVariable& dataset, const std::string& path) { ReadSparseText(path, dataset); }

// Extensions are written in lower case with their dot, as FormatOf compares them with the lowered
// extension of the path. The last field, where true, makes SaveDataset look for texts outside the
// code page. The three native extensions share one pair of functions, which receive the path.
const DataFormat Formats[] = {
    {".fvm", "native data file, plain", LoadNativeFile, SaveNativeFile, true},
    {".fvz", "native data file, block-compressed", LoadNativeFile, SaveNativeFile, true},
    {".zvm", "native data file, zlib-compressed", LoadNativeFile, SaveNativeFile, true},
    {".txt", "delimited text, tab-separated with names and labels", LoadText, SaveText, true},
    {".arff", "ARFF", LoadArff, SaveArff},
    {".dat", "older data file and its .par description", LoadDat, SaveDat, true},
    {".data", "sparse text (read only)", LoadSparse, nullptr},
    {".html", "HTML table (write only)", nullptr, SaveHtml},
};

}  // namespace

// The list for error messages, in table order: it ends with ".data (read only), .html (write
// only)".
std::string KnownFormats() {
  std::string known;
  for (const DataFormat& f : Formats) {
    known += std::string(known.empty() ? "" : ", ") + f.Extension;
    if (f.Load == nullptr) known += " (write only)";
    if (f.Save == nullptr) known += " (read only)";
  }
  return known;
}

// Throws when nothing matches, so callers need no check. The reference points into the constant
// table and stays valid throughout the run.
const DataFormat& FormatOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  for (const DataFormat& f : Formats)
    if (ext == f.Extension) return f;
  throw std::runtime_error("unknown data format \"" + ext + "\" of " + path + " (known: " + KnownFormats() + ")");
}

void LoadDataset(TListeVariable& dataset, const std::string& path) {
  const DataFormat& format = FormatOf(path);
  // Tested before the call below, which would otherwise go through a null pointer.
  if (format.Load == nullptr) throw std::runtime_error(std::string(format.Description) + ": " + path + " is not read");
  try {
    format.Load(dataset, path);
  } catch (const std::bad_alloc&) {
    // the native files say what they need; a text file's values take about
    // twice its size in memory
    throw EOutOfMemory(path, 2 * platform::FileSize(path));
  }
}

// Needs only the path, so a caller can refuse an output file before doing the work that fills it.
void CheckWritable(const std::string& path) {
  const DataFormat& format = FormatOf(path);
  if (format.Save == nullptr)
    throw std::runtime_error(std::string(format.Description) + ": " + path + " is not written");
}

void SaveDataset(const TListeVariable& dataset, const std::string& path) {
  // Comes first so that an unsupported format throws before any warning or writing, and
  // format.Save is not null below.
  CheckWritable(path);
  const DataFormat& format = FormatOf(path);
  if (format.Windows1252) {
    // The lost texts are only reported; the file is still written.
    const std::vector<std::string> lost = TextsOutsideCodePage(dataset);
    if (!lost.empty()) std::fprintf(stderr, "varnel-bench: warning: %s\n", CodePageWarning(path, lost).c_str());
  }
  format.Save(dataset, path);
}

// The caller owns the result. If loading throws, the partly filled dataset is freed on the way
// out.
std::unique_ptr<TListeVariable> LoadDatasetFile(const std::string& path) {
  auto dataset = std::make_unique<TListeVariable>();
  LoadDataset(*dataset, path);
  return dataset;
}

}  // namespace varnel::bench
