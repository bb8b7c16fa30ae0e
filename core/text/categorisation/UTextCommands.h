// The workbench's "&Text" menu: find the best terms of a folder of tagged
// texts, save and load the terms and classes (".TGM" description files),
// code new texts with the current terms, classify new texts with the model.
#pragma once

#include <string>
#include <vector>

#include "core/workbench/UFrmMainCommands.h"

namespace varnel {
class TOtherGrid;
class TLearning;
}  // namespace varnel

namespace varnel::text {

inline constexpr const char* SNoTermMeetsRequirements = "no term meets your requirements";
inline constexpr const char* SNoClassifierAvailable = "No classifier available";
inline constexpr const char* SNoDescriptionLoaded = "no description loaded";
inline constexpr const char* SAttributesListNotLoaded = "Attributes List could not be loaded";

// The five commands, in menu order.
std::vector<TTextMenuCommand> BuildTextMenu();
// Installs them for the main window's "&Text" menu (program start-up).
void RegisterTextMenu();

// The selector dialog in a mode: FormShow, the dialog, "Start  Coding". True
// when it ended with OK on what "Start  Coding" accepted.
bool RunSelector(const std::string& mode);

void FindBestTerms(TOtherGrid& grid);
// "&Save current terms": the settings file copied to a ".TGM" file chosen in
// the save dialog; "&Load terms": a chosen ".TGM" file copied over the
// settings file. Both copies go through the safe save: a copy that fails
// (a full disk, a folder that cannot be written, a file that cannot be read)
// leaves the target as it was and says which file and why.
void SaveCurrentTerms();
void LoadTerms();
void CodeWithCurrentTerms(TOtherGrid& grid);
// The model's classes of the selected texts, shown in the dialog's results.
// The learner's attributes are found among the coded term columns by name: a
// missing one refuses the classification with a message.
void ClassifyNewTexts(TLearning& learner);

}  // namespace varnel::text
