// ARFF, the attribute-relation file format of the WEKA tool: read and write.
//
// Reading: lines before the first "@attribute" line are skipped; empty lines
// and lines beginning with "%" are comments. Each "@attribute" line (any
// letter case) declares one attribute: its name is the text between quotes
// (single or double) when it is quoted ('' is the empty name), else up to
// the first blank ("VAR_<position>" when there is none); it is
// discrete when its type is a category list in braces (or "string" or
// "date"), continuous otherwise. Categories are made from the data, coded 1,
// 2, ... in order of first appearance. Each line after "@data" is one example:
// values separated by "," (outside quotes), blanks around a value ignored,
// quotes around it removed, a "%" outside quotes beginning a comment; an
// unquoted "?" is missing for both kinds; a continuous value that does not
// read as a number ("." as decimal point) is missing. Names and labels are
// cut to 25 characters, each apart from the others (two long names or two
// long labels of an attribute never become the same); the reader returns
// what it cut. Files are UTF-8 (Windows-1252 when not valid UTF-8).
// Reading writes the report lines ">> begin post traitement import de " +
// path, "%s importation, %d missing data" per attribute with missing values,
// "<< end post traitement import" and "durée importation = %d ms.", and
// "Exec.Time : %d ms." in the main window's status bar.
//
// Writing (UTF-8, CR LF): "@relation" with the file's name, one "@attribute"
// line per attribute (" REAL", or the category labels in braces), "@data",
// one line per example; a missing value of either kind is "?", a continuous
// value the shortest text that reads back as the same 32-bit float. Spaces in
// the relation name, the names and the labels become "_"; a name or label
// holding a character that the format gives a meaning to is quoted.
#pragma once

#include <string>
#include <vector>

#include "core/data/files/UTextFiles.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"

namespace varnel {

// Replaces the dataset's contents with the file's. An unreadable file
// (EFOpenError), a data line with more values than attributes ("PATH, line 12:
// 3 values, 2 attributes declared"), a file with neither attributes nor
// "@data" or without "@data", or a sparse data line raise an error (EReadError
// naming the line and the reason); the dataset is then left as it was. A
// "@data" line before any attribute gives a dataset without attributes nor
// examples. An abort keeps the examples read so far. Returns the names and
// labels cut (BuildDataset).
std::vector<TCutText> ReadArff(const std::string& path, TListeVariable& dataset,
                               platform::ProgressSink& progress = platform::SilentProgress());
// Writes the dataset as ARFF (temporary name, renamed over the target when
// complete). A dataset without attributes is written as its "@relation" and
// "@data" lines only, which read back as a dataset without attributes nor
// examples (an example without values has no line in the format).
void WriteArff(const std::string& path, const TListeVariable& dataset);

}  // namespace varnel
