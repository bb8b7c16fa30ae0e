// Text exports of a dataset for association-rule tools outside the program,
// every line ending with CR LF and numbers in plain decimal:
//
// - the SAS association data: "id<TAB>target", then for each learning
//   example and each predictive attribute "<example number><TAB>NAME_LABEL"
//   (a line is never cut, however long the label);
// - the SPAD association file: every attribute of the dataset is an item and
//   every example a transaction; an item is present where the value is
//   neither 0 nor unknown (the missing value -99999 counts as absent);
// - the item transaction file: one line per learning example, its items
//   "NAME=LABEL" separated by one blank.
//
// The label is the one of the category whose code is the value's whole part;
// a continuous attribute, an unknown value or a code of no category gives an
// empty label. Each file is written beside its target and renamed over it
// once complete (the safe save): a writer that fails leaves the previous
// file as it was and throws std::runtime_error "Cannot create file "<path>".
// <reason>" or "Cannot write file "<path>". <reason>", the system's reason.
#pragma once

#include <string>
#include <vector>

namespace varnel {

class TDataVar;
class TListeIndividus;
class TListeVariable;
class TPalvornGrid;

inline constexpr const char* SSetAttributesAndExamples = "Set attributes and examples parameters";
inline constexpr const char* SExportTextFilter = "Text file|*.txt";
inline constexpr const char* STransactionExtension = ".dat";

// The label of the category of the example's value ("" when none).
std::string ItemLabel(const TDataVar& attribute, int32_t example);

void WriteSAS(const std::string& path, const std::vector<const TDataVar*>& attributes,
              const TListeIndividus& examples);
void WriteSPAD(const std::string& path, const TListeVariable& dataset);
// Returns the path it wrote.
std::string WriteTransactions(const std::string& path, const std::vector<const TDataVar*>& attributes,
                              const TListeIndividus& examples);

// The grid's commands. ExportSAS: false (nothing done) when the grid has no
// predictive attribute or no learning example; else the save dialog, and the
// file written under the busy cursor when a name is given, a file that
// cannot be written told by an error box; true. ExportSPAD: the save dialog,
// then the file; a file that cannot be written is told by an error box; true
// when a file was written.
bool ExportSAS(TPalvornGrid& grid);
bool ExportSPAD(TPalvornGrid& grid);

// The grid's predictive attributes, in order.
std::vector<const TDataVar*> PredictiveAttributesOf(const TPalvornGrid& grid);

}  // namespace varnel
