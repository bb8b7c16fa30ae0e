// Placeholders of the format readers and writers until their module lands;
// each reports that the format is not available.
#include <stdexcept>

#include "IOGrid.h"

namespace varnel {

namespace {
// The message joins the caller's own name to a fixed ending, so WriteArff gives "WriteArff: format
// not available". Control does not come back from this call.
[[noreturn]] void NotAvailable(const char* what) { throw std::runtime_error(std::string(what) + ": format not available"); }
}  // namespace

// The parameters stay unnamed because nothing reads them: the throw comes before a file is opened
// or a member of the grid changes, so a caller that catches it finds its dataset as it was.
void TIOGrid::ImportTextFile(const std::string&) { NotAvailable("ImportTextFile"); }
void TIOGrid::ReadTextTyped(const std::string&, bool, char, bool) { NotAvailable("ReadTextTyped"); }
void TIOGrid::ReadTextNumeric(const std::string&, bool, char, bool) { NotAvailable("ReadTextNumeric"); }
void TIOGrid::WriteText(const std::string&, bool, int32_t, const std::string&, char, bool) { NotAvailable("WriteText"); }
void TIOGrid::ReadArff(const std::string&) { NotAvailable("ReadArff"); }
void TIOGrid::WriteArff(const std::string&) { NotAvailable("WriteArff"); }
void TIOGrid::ReadSparseText(const std::string&) { NotAvailable("ReadSparseText"); }
void TIOGrid::ReadLegacyDat(const std::string&) { NotAvailable("ReadLegacyDat"); }
void TIOGrid::WriteLegacyDat(const std::string&, int32_t, const std::string&) { NotAvailable("WriteLegacyDat"); }
void TIOGrid::WriteHtml(const std::string&) { NotAvailable("WriteHtml"); }

}  // namespace varnel
