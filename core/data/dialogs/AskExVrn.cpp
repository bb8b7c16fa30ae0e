/*
 * Turns the chosen index into a class name cut to length; an index outside the list gives an empty
 * string.
 */
#include "core/data/dialogs/AskExVrn.h"

#include "platform/CodePage.h"

namespace varnel {

std::string TFrmAskExVrn::ChosenClass() const {
  if (ClassIndex < 0 || static_cast<size_t>(ClassIndex) >= ClassChoices.size()) return {};
  return platform::Utf8Cut(ClassChoices[static_cast<size_t>(ClassIndex)], kMaxChars);
}

}  // namespace varnel
