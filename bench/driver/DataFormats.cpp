#include "DataFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "../../apps/assoc/tests/MiniArff.h"
#include "UNativeFile.h"

namespace varnel::bench {

namespace {

const DataFormat Formats[] = {
    {".fvm", "native data file, plain", LoadNativeFile, SaveNativeFile},
    {".fvz", "native data file, block-compressed", LoadNativeFile, SaveNativeFile},
    {".zvm", "native data file, zlib-compressed", LoadNativeFile, SaveNativeFile},
};

}  // namespace

const DataFormat& FormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const DataFormat& f : Formats)
    if (ext == f.Extension) return f;
  std::string known;
  for (const DataFormat& f : Formats) known += std::string(known.empty() ? "" : ", ") + f.Extension;
  throw std::runtime_error("unknown data format \"" + ext + "\" of " + path + " (known: " + known + ")");
}

void LoadDataset(TListeVariable& dataset, const std::string& path) { FormatOf(path).Load(dataset, path); }

void SaveDataset(const TListeVariable& dataset, const std::string& path) { FormatOf(path).Save(dataset, path); }

std::unique_ptr<TListeVariable> LoadDatasetFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  const DataFormat* format = nullptr;
  try {
    format = &FormatOf(path);
  } catch (const std::runtime_error&) {
    if (ext != ".arff") throw;
  }
  if (format == nullptr) return miniarff::ReadArff(path);
  auto dataset = std::make_unique<TListeVariable>();
  format->Load(*dataset, path);
  return dataset;
}

}  // namespace varnel::bench
