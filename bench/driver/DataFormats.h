// The data file formats varnel-bench reads and writes, chosen by the file's
// extension (compared in lower case), through the programs' own readers and
// writers. Later formats add a line to the table in DataFormats.cpp.
#pragma once

#include <memory>
#include <string>

#include "UListeVariable.h"

namespace varnel::bench {

struct DataFormat {
  const char* Extension;  // lower case, with the dot
  const char* Description;
  void (*Load)(TListeVariable& dataset, const std::string& path);
  void (*Save)(const TListeVariable& dataset, const std::string& path);
};

// The format for a path; throws std::runtime_error naming the known
// extensions when there is none.
const DataFormat& FormatOf(const std::string& path);

void LoadDataset(TListeVariable& dataset, const std::string& path);
void SaveDataset(const TListeVariable& dataset, const std::string& path);

// A new dataset read through the programs' readers; an ARFF file through the
// small stand-in reader as long as the table of formats has no reader for it.
std::unique_ptr<TListeVariable> LoadDatasetFile(const std::string& path);

}  // namespace varnel::bench
