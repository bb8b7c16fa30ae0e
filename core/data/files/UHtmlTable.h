// The HTML table (write only): one document without line breaks, a header row
// ("ID" and the attribute names) and one row per example (its label, then its
// values: a discrete value as its category's label, "" when missing; a
// continuous value with the attribute's Decimals as fixed decimals, -99999
// when missing). "&", "<" and ">" in names and labels are escaped.
// Windows-1252, as the native file holds names and labels.
#pragma once

#include <string>

#include "core/data/model/UListeVariable.h"

namespace varnel {

// Writes the table (temporary name, renamed over the target when complete).
void WriteHtml(const std::string& path, const TListeVariable& dataset);

}  // namespace varnel
