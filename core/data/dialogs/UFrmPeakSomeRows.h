// "Sampling parameters" of the two row-sampling commands, which cut a large
// text file down to a sample of its lines written beside it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/UiPort.h"

namespace varnel {

inline constexpr const char* SSamplingCaption = "Sampling parameters";
inline constexpr const char* SDefaultFileMask = "*.txt";
// The right click on the file list asks for a new mask.
inline constexpr const char* SFileMaskTitle = "File mask";
inline constexpr const char* SFileMaskPrompt = "Put the file mask :";
inline constexpr const char* SFileMaskInitial = "*.*";

// What both sampling dialogs share: the folder and file boxes, the new name
// and the names row.
struct TRowSamplingFiles {
  std::string Folder;          // the folder list's folder
  std::string Mask = SDefaultFileMask;
  std::string SourceFile;      // the file list's selected file (name in Folder)
  std::string NewFileName;     // "New file name :"; the target, in the source's folder
  bool FirstRowNames = false;  // "First row is attribute name"

  // OK is enabled only while the new name is not empty.
  bool OkEnabled() const { return !NewFileName.empty(); }
  std::string SourcePath() const;
  std::string TargetPath() const;
};

// Sampling by ratio.
struct TFrmPickRows : platform::DialogRequest, TRowSamplingFiles {
  std::string ClassName() const override { return "TFrmPickRows"; }
  static constexpr int32_t kMaxExamplesMin = 1, kMaxExamplesMax = 32767;

  std::string Ratio = "0.1";    // "Reduction ratio :"
  int32_t MaxExamples = 10000;  // "Max. examples :"

  // The ratio box read as a number, 0.001 when it is not one.
  double RatioValue() const;
};

}  // namespace varnel
