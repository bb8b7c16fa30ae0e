// The data file formats varnel-bench reads and writes, chosen by the file's
// extension (compared in lower case), through the programs' own readers and
// writers:
//   .fvm .fvz .zvm  native data file (plain, block-compressed, zlib)
//   .txt            delimited text: tab-separated, a names row and a label column
//   .arff           ARFF
//   .dat            the older data file with its ".par" description beside it
//   .data           sparse text (read only)
//   .html           HTML table (write only)
#pragma once

#include <memory>
#include <string>

#include "core/data/model/UListeVariable.h"

namespace varnel::bench {

struct DataFormat {
  const char* Extension;  // lower case, with the dot
  const char* Description;
  void (*Load)(TListeVariable& dataset, const std::string& path);        // null: not read
  void (*Save)(const TListeVariable& dataset, const std::string& path);  // null: not written
  bool Windows1252 = false;  // written in Windows-1252: names and labels outside it are lost
};

// The format for a path; throws std::runtime_error naming the known
// extensions when there is none.
const DataFormat& FormatOf(const std::string& path);

// The extensions, for the help text.
std::string KnownFormats();

// Throw std::runtime_error when the path's format cannot be read (written).
// A save to a Windows-1252 format that cannot hold some names or labels
// prints a warning naming them on standard error and goes on; so does a read
// that cuts names or labels longer than 25 characters.
void LoadDataset(TListeVariable& dataset, const std::string& path);
void SaveDataset(const TListeVariable& dataset, const std::string& path);
// Fails before anything is read when the output cannot be written.
void CheckWritable(const std::string& path);

// A new dataset read through the programs' readers.
std::unique_ptr<TListeVariable> LoadDatasetFile(const std::string& path);

}  // namespace varnel::bench
