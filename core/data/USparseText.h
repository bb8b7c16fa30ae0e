// Sparse text (read only): one example per line, the class value (a number)
// first, then pairs "index:value" separated by single spaces. Attribute i
// (from 1) is "V" + i and the dataset's column i + 1; the class is the first
// column, "classe" (continuous). Values absent from a line are 0, and so is
// every attribute of a line holding only a class value. An attribute's
// Decimals is the largest number of digits after "." in its values (at least
// 2).
#pragma once

#include <string>

#include "Progress.h"
#include "UListeVariable.h"

namespace varnel {

// Replaces the dataset's contents with the file's. An unreadable file, a
// class value or an index that is not a number, or an index or example that
// makes the table larger than the file's size justifies (about 256 values a
// byte, and at least 16 million), raises an error before the table grows
// (EReadError naming the line and the value); the dataset is then left as it
// was. Progress once per line, window messages every 500 lines.
void ReadSparseText(const std::string& path, TListeVariable& dataset,
                    platform::ProgressSink& progress = platform::SilentProgress());

}  // namespace varnel
