/*
 * Hands a node's examples to another program as a data file. TNode::ExportAndLaunch looks the
 * program up first with FindProgram and stops with a message when there is none, so no file is
 * written for a missing program. After that it writes the subset and starts the program with the
 * file's path as its one argument.
 */
#include "core/methods/trees/UCalcTreeHandOver.h"

#include <cctype>
#include <filesystem>

#include "core/data/grid/TransformGrid.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

std::string RunningProgramFile() { return std::filesystem::path(platform::ExecutablePath()).filename().string(); }

std::string FindProgram(const std::string& folder, const std::string& programFile) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exact = fs::path(folder) / programFile;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string stem = lower(programFile);
  // A bare ".exe" keeps its name, so the stem to look for doesn't become empty.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".exe") == 0) stem.resize(stem.size() - 4);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && lower(it->path().filename().string()) == stem) return it->path().string();
  return std::string();
}

std::string TNode::ExportAndLaunch(const std::string& programFile, TTransformGrid& grid,
                                   const std::string& programFolder) {
  std::string folder = programFolder.empty() ? platform::ExecutableDir() : programFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string program = FindProgram(folder, programFile);
  if (program.empty()) {
    platform::ShowError(SExeFileNotFound);
    return std::string();
  }
  // An empty list is filled again before writing, since WriteSubset takes the rows from it.
  if (Examples.Size() == 0) RebuildExamples();
  const std::string path =
      grid.WriteSubset(Examples, "Node_" + std::to_string(Level) + "_" + std::to_string(Position));
  if (path.empty()) return path;  // the user chose not to lose characters: nothing to hand over
  // Without an "Examples" folder the program starts in its own.
  std::error_code ec;
  const bool examples = std::filesystem::is_directory(folder + "Examples", ec);
  if (!platform::Port().StartProcess(program, {path}, examples ? folder + "Examples" : folder))
    platform::ShowError(SCannotStartProgram + program);
  // The path is returned even when the start failed: the data file has been written by then.
  return path;
}

}  // namespace varnel
