#include "DataFormats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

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

}  // namespace varnel::bench
