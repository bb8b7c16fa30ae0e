// The ARFF header cleaner: every ARFF file of a folder loses what precedes
// its "@RELATION" line and every empty, "%"-led or space-led line, and is
// saved beside itself with the extension ".arb" (the converter's input).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varnel {

inline constexpr const char* SCleanArffCaption = "frmCleanARFF";
inline constexpr const char* SCleanArffMask = "*.arff";
inline constexpr const char* SCleanArffButton = "Button1";

// The cleaning of a file's lines: the first line goes as long as it does not
// contain "@RELATION" in any letter case; then every line that is empty or
// begins with "%" or a space goes.
void CleanArffLines(std::vector<std::string>& lines);

// The ".arb" path of a file: its extension replaced.
std::string ArbPath(const std::string& path);

// Cleans one file into its ".arb" file (written under a temporary name and
// renamed when complete). show receives the lines as loaded, before the
// cleaning (the window's memo), and pending messages run. A file that cannot
// be read or written raises the error.
void CleanArffFile(const std::string& path,
                   const std::function<void(const std::vector<std::string>&)>& show = nullptr);

// The button: every file listed, in list order. An error ends the run; the
// files cleaned before it stay.
void CleanArffFiles(const std::vector<std::string>& paths,
                    const std::function<void(const std::vector<std::string>&)>& show = nullptr);

}  // namespace varnel
