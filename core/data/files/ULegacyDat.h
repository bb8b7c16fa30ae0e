// The older pair of files: a data file ".dat" and a description file ".par"
// beside it (offered as "VARNEL v2.5 Files").
//
// Data file (Windows-1252): one example per line (CR LF when written; CR, LF
// or CR LF when read); fields separated by a single tab or a single space,
// each one ending a field (two in a row give an empty, missing field); the
// example's label, then the values of attributes 1, 2, ... as numbers
// (discrete attributes hold their codes). No names row.
//
// Description file: "TITRE : " title ";", "VARIABLE", one entry per attribute
// (name " : " then "label=code" pairs separated by "," for a discrete
// attribute, "MINI=0,MAXI=2" for a continuous one), the class attribute's
// position ("ENDOGENE"), the other exported attributes' positions
// ("EXOGENE"), then "SEGMENTATION ;" and "LAMBDA = 51 ;       TAILLE = 2 ;".
// Positions count among all the dataset's attributes, from 1.
// Both files hold Windows-1252 text, read as such even where its bytes would
// form UTF-8. The two are written to temporary files and replace the old pair
// only once both are complete, the description first. The description this
// system writes ends with a line that the older programs do not read: the
// size and CRC-32 of the data file written with it ("DONNEES = 4512 octets,
// CRC32 1A2B3C4D ;"), so that a pair mixed by a save cut short between the two
// renames is refused rather than read.
// Written texts keep the files readable: blanks and line breaks in labels,
// names and categories, ":" and ";" in names, "," and ";" in category labels
// become "_". A category label may hold "=": the last "=" of a pair comes
// before the code.
#pragma once

#include <string>
#include <vector>

#include "core/data/files/UTextFiles.h"
#include "core/data/model/UListeVariable.h"
#include "platform/Progress.h"

namespace varnel {

// Reads the data file, then the description beside it (path with ".par").
// The dataset's contents are replaced. A data file that cannot be opened
// raises EFOpenError (the dataset is then left as it was); a description that
// cannot be read or used (a code that is not an integer, a code given to two
// categories of an attribute, more entries than the data has attributes)
// keeps the data and names the attributes "Var_0", "Var_1", ...; the report
// then gets the description's path, the line at fault and the reason. A value
// of a described discrete attribute that is not the code of one of its
// categories (5.1, or a code the description does not list) is read as
// missing, with the report line "NAME importation, N missing data (no
// category code)" for each attribute that had some. A data file without an
// example line takes its attributes from the description: a dataset of no
// example keeps its attributes through a save. A description whose last line
// gives the data file it was written with (size and CRC-32) refuses a data
// file that is not that one: EReadError naming both files. Names and category labels
// longer than 25 characters are cut apart (BuildDataset, CutLabelsApart);
// returns what was cut, names first.
std::vector<TCutText> ReadLegacyDat(const std::string& path, TListeVariable& dataset,
                                    platform::ProgressSink& progress = platform::SilentProgress());

// The answers of "Varnel file format options".
struct TLegacyDatOptions {
  std::string Title;           // "Sans titre" when empty
  std::string ClassAttribute;  // the class attribute's name, "" for none
};

// Shows "Varnel file format options" for the chosen attributes (their
// discrete ones with no category coded 0 as class choices, the first
// selected). False when it is cancelled.
bool AskLegacyDatOptions(const TListeVariable& dataset, const std::string& chosen, TLegacyDatOptions& options);

// Writes the two files for the chosen attributes (one "0" or "1" per
// attribute). A bad chosen string shows the warning "TIOGrid.Export~ : Bad
// entry for WhichVars" and writes nothing (false). Continuous values are
// written as the shortest text that reads back as the same 32-bit float.
bool WriteLegacyDat(const std::string& path, const TListeVariable& dataset, const std::string& chosen,
                    const TLegacyDatOptions& options);

// The older-format export command's part after the file name: "Variables to
// export" (label box hidden), "Varnel file format options", then the writer.
// False, writing nothing, when a dialog is cancelled.
bool ExportLegacyDat(const std::string& path, const TListeVariable& dataset);

}  // namespace varnel
