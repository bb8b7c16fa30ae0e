/*
 * Writes a dataset or the grid's learning examples as text files for association tools. The three
 * writers send their lines to a platform::AtomicWriter and end with Commit, so an exception before
 * that point leaves the target as it was. ItemLabel turns a value into the category label that the
 * SAS and transaction writers put after the attribute name; the SPAD writer tests the raw values
 * instead. ExportSAS and ExportSPAD wrap their writers as commands: they ask for a file name, run
 * the writer and show what it throws in an error box.
 */
#include "apps/assoc/files/UAssocExports.h"

#include <filesystem>
#include <stdexcept>

#include "apps/assoc/files/UMSRuleFile.h"
#include "apps/assoc/UPalvornGrid.h"
#include "core/data/counting/UListeIndividus.h"
#include "core/data/model/UCategoryCode.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// The exports are written beside their target and renamed over it once
// complete: a full disk or a folder that cannot be written leaves the
// previous file as it was, and the error says which file and why.
std::filesystem::path ExportTarget(const std::string& path) {
  if (path.empty()) throw std::runtime_error(CannotCreateFileMessage(path) + ". No file name");
  return path;
}

}  // namespace

std::string ItemLabel(const TDataVar& attribute, int32_t example) {
  int32_t code;
  // The order of the tests matters: Categories is read only for a discrete attribute, and code
  // starts uninitialised, so it is read only after CategoryCodeOf has returned true.
  if (!attribute.IsDiscrete() || !CategoryCodeOf(attribute.GetValue(example), code)) return {};
  if (!attribute.Categories->HasCode(code)) return {};
  return attribute.Categories->LabelOfCode(code);
}

void WriteSAS(const std::string& path, const std::vector<const TDataVar*>& attributes,
              const TListeIndividus& examples) {
  platform::AtomicWriter file(ExportTarget(path));
  file.Line("id\ttarget");
  std::string line;
  for (int32_t i = 1; i <= examples.Size(); ++i) {
    // Positions in the list run from 1 to Size(); the number written is the example's own, not its
    // position i.
    const int32_t example = examples.Get(i);
    for (const TDataVar* attribute : attributes) {
      line = std::to_string(example);
      line += '\t';
      line += attribute->Name;
      line += '_';
      line += ItemLabel(*attribute, example);
      file.Line(line);
    }
  }
  file.Commit();
}

void WriteSPAD(const std::string& path, const TListeVariable& dataset) {
  platform::AtomicWriter file(ExportTarget(path));
  const int32_t p = dataset.Count();
  const int32_t n = dataset.ExampleCount;
  file.Line("[DESCRIPTION]");
  file.Line("NOMBRE_ITEMS\t" + std::to_string(p));
  file.Line("NOMBRE_TRANSACTIONS\t" + std::to_string(n));
  file.Line("[ITEMS]");
  // Items are numbered from 1 in the file while GetVariable counts from 0. The transaction lines
  // below must use the same numbers.
  for (int32_t c = 1; c <= p; ++c) file.Line(std::to_string(c) + "\t" + dataset.GetVariable(c - 1)->Name);
  file.Line("[TRANSACTIONS]");
  std::string line;
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = 1; c <= p; ++c) {
      const float v = dataset.GetVariable(c - 1)->GetValue(r);
      // Only presence is exported: if example 5 has the values 1, 0 and 3, it gets one line for
      // item 1 and one for item 3. An example with no item present gets no line but still counts
      // in NOMBRE_TRANSACTIONS.
      if (v == 0.0f || IsUnknownValue(v)) continue;
      line = std::to_string(r);
      line += '\t';
      line += std::to_string(c);
      file.Line(line);
    }
  }
  file.Commit();
}

std::string WriteTransactions(const std::string& path, const std::vector<const TDataVar*>& attributes,
                              const TListeIndividus& examples) {
  platform::AtomicWriter file(ExportTarget(path));
  std::string line;
  for (int32_t i = 1; i <= examples.Size(); ++i) {
    const int32_t example = examples.Get(i);
    line.clear();
    for (size_t a = 0; a < attributes.size(); ++a) {
      if (a > 0) line += ' ';
      line += attributes[a]->Name;
      line += '=';
      line += ItemLabel(*attributes[a], example);
    }
    file.Line(line);
  }
  file.Commit();
  return path;
}

std::vector<const TDataVar*> PredictiveAttributesOf(const TPalvornGrid& grid) {
  std::vector<const TDataVar*> attributes;
  for (int32_t i = 0; i < grid.PredictiveAttributes.Count(); ++i)
    attributes.push_back(grid.PredictiveAttributes.GetAs<TDataVar>(i));
  return attributes;
}

namespace {

std::optional<std::string> AskExportFile() {
  platform::FileRequest request;
  request.Filter = SExportTextFilter;
  request.DefaultExt = "txt";
  return platform::Port().SaveFile(request);
}

}  // namespace

bool ExportSAS(TPalvornGrid& grid) {
  if (grid.PredictiveAttributes.Count() == 0 || grid.GetLearningExamples().Size() == 0) return false;
  const std::optional<std::string> path = AskExportFile();
  // A cancelled dialog returns true as well, since false is kept for a grid with nothing to
  // export.
  if (!path || path->empty()) return true;
  try {
    // The cursor is scoped to the try block, so it is destroyed before the handler opens the error
    // box.
    platform::BusyCursor busy;
    WriteSAS(*path, PredictiveAttributesOf(grid), grid.GetLearningExamples());
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
  }
  return true;
}

bool ExportSPAD(TPalvornGrid& grid) {
  const std::optional<std::string> path = AskExportFile();
  if (!path || path->empty()) return false;
  try {
    platform::BusyCursor busy;
    WriteSPAD(*path, grid.GetDataset());
  } catch (const std::exception& e) {
    platform::ShowError(e.what());
    return false;
  }
  return true;
}

}  // namespace varnel
