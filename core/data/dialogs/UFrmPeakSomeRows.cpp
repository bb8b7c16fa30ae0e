/*
 * Builds the source and target paths of a row-sampling command and reads its typed numbers, with a
 * default for text that does not parse.
 */
#include "core/data/dialogs/UFrmPeakSomeRows.h"

#include <filesystem>

#include "core/data/dialogs/UFrmPickRowsRandom.h"
#include "core/data/files/UNumberFormat.h"

namespace varnel {

namespace fs = std::filesystem;

std::string TRowSamplingFiles::SourcePath() const { return (fs::path(Folder) / SourceFile).string(); }

std::string TRowSamplingFiles::TargetPath() const {
  // A subfolder inside SourceFile counts: "a/b.txt" puts the target in "a" under Folder.
  return (fs::path(SourcePath()).parent_path() / NewFileName).string();
}

double TFrmPickRows::RatioValue() const {
  double ratio = 0;
  return TryReadNumber(Ratio, ratio) ? ratio : 0.001;
}

int32_t TFrmPrmPickSample::ExampleCount() const {
  int32_t n = 0;
  return TryReadInteger(Examples, n) && n > 0 ? n : 10000;
}

}  // namespace varnel
