// The ARFF converter: every cleaned ARFF file (".arb", see UCleanFirst) of a
// folder becomes a native data file (".FVM") and a tab-separated text file
// with a names row (".TXT") beside it, through a work grid of its own.
//
// The reading is the converter's own, simpler than the ARFF reader: an
// attribute is discrete when its declaration holds "{", and a discrete
// attribute's categories are the values met in the data, coded 0, 1, 2 ... in
// order of first appearance; a numeric label gets "_" in front; a missing
// continuous value becomes the attribute's mean. Names and labels longer than
// 25 characters are cut apart as an import cuts them (CutNamesApart,
// CutLabelsApart), and the log lists them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varnel {

class TApprentissageGrid;

inline constexpr const char* SCleanArbCaption = "frmCleanARB";
inline constexpr const char* SCleanArbMask = "*.arb";
inline constexpr const char* SCleanArbButton = "Scan and export";
inline constexpr const char* SCleanArbSeparator = " ---- ------ ----";

// Converts one file with the work grid (emptied first); log receives the
// lines of the log memo. A file that cannot be read or written raises the
// error.
void ConvertArbFile(const std::string& path, TApprentissageGrid& grid,
                    const std::function<void(const std::string&)>& log = nullptr);

// "Scan and export": every file listed, in list order. An error ends the run;
// the files converted before it stay.
void ConvertArbFiles(const std::vector<std::string>& paths, TApprentissageGrid& grid,
                     const std::function<void(const std::string&)>& log = nullptr);

}  // namespace varnel
