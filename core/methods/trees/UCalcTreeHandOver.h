// The hand-over of a node's examples to another program.
//
// A node of a learned tree can give its examples to one of the suite's other
// programs (regression, clustering, factorial analysis): the examples are
// written as a data file (TTransformGrid::WriteSubset) and the program, found
// in the running program's folder, is started on it (TNode::ExportAndLaunch,
// declared with the node in UCalcDescriptionNode.h).
#pragma once

#include <string>

namespace varnel {

// Messages of the hand-over.
inline constexpr const char* SExeFileNotFound = "Exe file not found";
inline constexpr const char* SCannotStartProgram = "Cannot start the program ";
// Program file names of the hand-over commands.
inline constexpr const char* SRegressionProgram = "DROVASK32.EXE";
inline constexpr const char* SClusteringProgram = "TESSMOR32.EXE";
inline constexpr const char* SFactorialProgram = "TAMSEL32.EXE";
// The file name (without folder) of the running program.
std::string RunningProgramFile();
// The program of that file name in the folder: the name itself, else, without
// a ".exe" extension and ignoring case, a file of the folder ("DROVASK32.EXE"
// finds "Drovask32"); "" when there is none.
std::string FindProgram(const std::string& folder, const std::string& programFile);

}  // namespace varnel
