/*
 * Runs the text menu's commands with one shared selector dialog and, for coding and learning, a
 * term list that lives for a single command. RunSelector leaves the chosen texts in
 * Selector().Assignments and the settings in a file of the selector's folder; a command then
 * builds a TListTerms on both, reads the texts and learns or codes. The dialog must finish first,
 * because the term list loads the settings when it is built. Coded columns end in the learning-set
 * grid or go to the learner, whose answers travel back through Assignments. Saving and loading
 * terms just copy the settings file.
 */
#include "core/text/categorisation/UTextCommands.h"

#include <filesystem>
#include <stdexcept>

#include "core/data/counting/UVecteur.h"
#include "core/data/grid/OtherGrid.h"
#include "core/text/categorisation/UTlistTerms.h"
#include "core/text/categorisation/UmainSelector.h"
#include "core/workbench/UBaseClasseApprentissage.h"
#include "core/workbench/UCalcComiteLearning.h"
#include "core/workbench/ULearningSetAccess.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel::text {

namespace fs = std::filesystem;

namespace {

TOtherGrid* GridOf(TMainCommands& commands) {
  // Null when the learning set is not held by a TLearningSetGrid; the menu entries then do
  // nothing.
  auto* access = dynamic_cast<TLearningSetGrid*>(commands.LearningSet());
  return access ? &access->LearningGrid() : nullptr;
}

// A term list on the selector's texts and settings.
std::unique_ptr<TListTerms> NewTermList(const TClassSelector& sel) {
  // The constructor reads the settings file of this folder. Stemming is not kept in that file, so
  // it has to be carried over from the dialog here.
  auto terms = std::make_unique<TListTerms>(sel.Folder);
  terms->Assignments = sel.Assignments;
  terms->Stemming = sel.Stemming;
  return terms;
}

platform::FileRequest DescriptionFile(const char* title) {
  platform::FileRequest r;
  r.Title = title;
  r.DefaultExt = "TGM";
  r.Filter = "Description file|*.TGM";
  return r;
}

}  // namespace

bool RunSelector(const std::string& mode) {
  TClassSelector& sel = Selector();
  sel.Mode = mode;
  // FormShow prepares the dialog according to Mode, so Mode is set before it. It can also refuse
  // to go on, through CloseAtShow, and the dialog is then not run at all.
  sel.FormShow();
  if (sel.CloseAtShow) return false;
  if (!platform::Port().RunDialog(sel)) return false;
  // The form runs "Start  Coding" before closing; an answer that came another
  // way runs it here.
  return sel.Started || sel.ButtonClick();
}

// Learning and coding share one term list: LearnTerms leaves the chosen terms in Settings and the
// texts in Documents, and CodeTexts picks both up without reading the files again. The grid is not
// touched until the columns are ready.
void FindBestTerms(TOtherGrid& grid) {
  if (!RunSelector(SModeFindNewTerms)) return;
  const TClassSelector& sel = Selector();
  std::unique_ptr<TListTerms> terms = NewTermList(sel);
  if (sel.UseStopWords) terms->LoadStopWords();
  terms->ReadTexts();
  terms->LearnTerms();
  // Terms with a score of zero or less are not selected, so this also happens when the texts fall
  // into a single class, where nothing is scored.
  if (terms->SelectedCount == 0) {
    platform::ShowInformation(SNoTermMeetsRequirements);
    return;
  }
  terms->CodeTexts();
  InstallTermColumns(*terms, grid);
}

void CodeWithCurrentTerms(TOtherGrid& grid) {
  if (!RunSelector(SModeCodeWithCurrentTerms) || Selector().CodingReady != 1) return;
  std::unique_ptr<TListTerms> terms = NewTermList(Selector());
  terms->ReadTexts();
  terms->CodeTexts();
  InstallTermColumns(*terms, grid);
}

void ClassifyNewTexts(TLearning& learner) {
  if (!RunSelector(SModeCodeWithCurrentTerms) || Selector().CodingReady != 1) return;
  TClassSelector& sel = Selector();
  std::unique_ptr<TListTerms> terms = NewTermList(sel);
  terms->ReadTexts();
  terms->CodeTexts();

  // The learner's attributes among the term columns, by name.
  TObjectList attributes;
  // The columns stay owned by the term list; this list just presents them in the order of the
  // learner's attributes.
  attributes.OwnsItems = false;
  if (learner.Attributes) {
    for (int32_t i = 0; i < learner.Attributes->Count(); ++i) {
      const auto* a = learner.Attributes->GetAs<TDataVar>(i);
      TDataVar* found = nullptr;
      // The search starts at 1 because CodeTexts puts the "Class" column at position 0, which is
      // not a term.
      for (int32_t j = 1; j < terms->Count() && !found; ++j)
        if (terms->GetVariable(j)->Name == a->Name) found = terms->GetVariable(j);
      if (!found) {
        platform::ShowError("The texts are not coded with the classifier's terms: \"" + a->Name +
                            "\" is missing. Code them with the terms the classifier was learned on.");
        return;
      }
      attributes.Add(found);
    }
  }
  const int32_t k = learner.ClassAttribute ? learner.ClassAttribute->Categories->Count() : 0;
  TVecteur distribution(k);
  for (std::size_t i = 0; i < sel.Assignments.size(); ++i) {
    TModalite* prediction = nullptr;
    double confidence = 0;
    // Examples count from 1 and assignments from 0, so assignment 0 is example 1.
    learner.Classify(attributes, static_cast<int32_t>(i) + 1, prediction, distribution, confidence);
    const std::string path = AssignmentPath(sel.Assignments[i]);
    // The predicted class replaces the one the dialog had assigned, and an absent prediction
    // leaves the class empty. "a.tlf=Sport" predicted as News becomes "a.tlf=News".
    sel.Assignments[i] = path + "=" + (prediction ? prediction->Label : std::string());
  }
  // The columns are no longer needed once the answers are in Assignments, so they are freed before
  // the results dialog opens.
  terms.reset();
  sel.Mode = SModeShowClassificationResults;
  sel.FormShow();
  platform::Port().RunDialog(sel);
}

namespace {

// A copy of a whole file through the safe save: the target is replaced only
// once the copy is complete and synced. Throws std::runtime_error naming the
// file that could not be read or written and the system's reason.
void CopyFileSafely(const std::string& from, const std::string& to) {
  std::string contents, error;
  if (!platform::ReadWholeFile(from, contents, &error)) throw std::runtime_error(error);
  platform::WriteFileAtomic(to, contents);
}

}  // namespace

void SaveCurrentTerms() {
  platform::FileRequest r = DescriptionFile("Save List of Attributes");
  const auto path = platform::Port().SaveFile(r);
  if (!path) {
    platform::ShowInformation(SNoDescriptionLoaded);
    return;
  }
  try {
    // Copies the settings as they are on disk, with their parameters, classes and terms alike.
    CopyFileSafely(Selector().SettingsPath(), *path);
  } catch (const std::exception& e) {
    platform::ShowError("The description file could not be written: " + *path + "\n" + e.what());
  }
}

void LoadTerms() {
  platform::FileRequest r = DescriptionFile("Load List of Attributes");
  const auto path = platform::Port().OpenFile(r);
  if (!path) return;
  try {
    // Nothing has to be refreshed in memory: the next command loads the settings file again.
    CopyFileSafely(*path, Selector().SettingsPath());
  } catch (const std::exception& e) {
    platform::ShowInformation(std::string(SAttributesListNotLoaded) + "\n" + e.what());
  }
}

std::vector<TTextMenuCommand> BuildTextMenu() {
  return {
      {"&Find best terms",
       [](TMainCommands& c) {
         if (TOtherGrid* g = GridOf(c)) FindBestTerms(*g);
       }},
      {"&Save current terms", [](TMainCommands&) { SaveCurrentTerms(); }},
      {"&Load terms", [](TMainCommands&) { LoadTerms(); }},
      {"&Code new texts with current terms",
       [](TMainCommands& c) {
         if (TOtherGrid* g = GridOf(c)) CodeWithCurrentTerms(*g);
       }},
      {"Cl&assify new texts",
       [](TMainCommands&) {
         TComiteLearning* analysis = AnalysisObject();
         if (!analysis || analysis->Count() == 0) {
           platform::ShowError(SNoClassifierAvailable);
           return;
         }
         // Just the first member of the analysis classifies, even when it holds several.
         ClassifyNewTexts(*analysis->GetMember(0));
       }},
  };
}

void RegisterTextMenu() { SetTextMenuCommands(BuildTextMenu()); }

}  // namespace varnel::text
