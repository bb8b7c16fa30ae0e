// The data grid's recoding level: transforms of continuous attributes
// (centring, scaling, standardising, a formula, ranks, discretization), of
// discrete attributes (0/1 indicator columns, combination of two attributes),
// deletion and replacement of missing values, flagging of outliers; and the
// writers of samples and subsets as native data files beside the dataset's.
//
// Every command changes the dataset in place and writes its timing lines into
// the analysis report. A column a command creates is appended at the end and
// named "T_" followed by the source attribute's name (cut to 25 characters).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ManipGrid.h"
#include "TransformDialogs.h"

namespace varnel {

class TListeIndividus;

// The grid's pop-up menu entries of this level, in order: {caption, parent
// caption ("" at top level), command}. They are hidden: the learning-set
// editor's menu reaches the commands.
struct TTransformMenuItem {
  const char* Caption;
  const char* Parent;
  const char* Command;
  bool Enabled = true;
};
extern const TTransformMenuItem TransformPopupItems[12];

class TTransformGrid : public TManipGrid {
 public:
  ~TTransformGrid() override = default;

  // ---- recoding ---------------------------------------------------------------
  // "Transform continuous variable" on the continuous attributes, then the
  // operation chosen (discretization through "Discretization options").
  void TransformContinuous();
  // "Transform discrete variables": 0/1 decomposition or combination.
  void TransformDiscrete();
  // Cuts the known values of source into intervals (method 0 manual cut
  // points typed in parameter, 1 equal width and 2 equal frequency with the
  // number of intervals in parameter, 3 supervised by the discrete attribute
  // named parameter) and recodes them into destination, which becomes
  // discrete with one category per interval. Errors of the cut-point search
  // reach the caller.
  bool DiscretizeAttribute(TDataVar& source, TDataVar& destination, const std::string& parameter,
                           int32_t method);
  // Deletes every example that has a missing value, reporting each.
  void DeleteMissingExamples();
  // "Replace missing data", then one "Replace missing data with..." per attribute.
  void ReplaceMissingValues();
  // "Detect outliers": flags the examples outside mean +- 2.5 sd.
  void FlagOutliers();

  // The operations of TransformContinuous on one attribute, into destination
  // (the attribute itself or a new column). Formula returns the number of
  // examples whose formula did not evaluate.
  void RemoveMean(const TDataVar& source, TDataVar& destination) const;
  void Normalize(const TDataVar& source, TDataVar& destination, bool removeMean) const;
  int32_t ApplyFormula(const std::string& formula, TDataVar& destination) const;
  void Ranks(const TDataVar& source, TDataVar& destination) const;
  // The 0/1 columns of an attribute in its place; the combination of two.
  void Decompose(int32_t column);
  TDataVar& Combine(const TDataVar& a, const TDataVar& b);

  // ---- samples and subsets -------------------------------------------------------
  // An empty dataset of the column class in force with the dataset's
  // structure (names, kinds, categories, decimals, display), sized for n
  // examples.
  std::unique_ptr<TListeVariable> CopyStructure(int32_t n) const;
  // Writes the listed examples, in list order, as a plain native data file
  // <dataset's name>_<suffix>.fvm beside the dataset's file; returns its path.
  // When some of their names or labels are outside the file's code page the
  // user is asked first; "" when the answer is No (nothing is written).
  std::string WriteSubset(const TListeIndividus& examples, const std::string& suffix);
  // "Create samples", then the samples chosen.
  void CreateSamples();
  // Draws one random permutation of the examples and writes the samples the
  // dialog describes as <dataset's name>_Ech<i>.FVM; returns their paths.
  // When some of the dataset's names or labels are outside the files' code
  // page the user is asked once first; none is written when the answer is No.
  std::vector<std::string> WriteSamples(const TFrmSamples& samples);
  // The file names of a subset and of sample i.
  std::string SubsetFileName(const std::string& suffix) const;
  std::string SampleFileName(int32_t i) const;

  // A new column at the end of the dataset (the grid widens by one column).
  TDataVar& AppendColumn(const std::string& name, uint8_t kind);

 protected:
  // The destination of a transform of source: itself, or a new "T_" column.
  TDataVar& Destination(TDataVar& source, bool createNew);
  // Removes the examples whose flag is set (drop[1..N]) in one pass.
  void RemoveExamples(const std::vector<uint8_t>& drop);
  // The attributes the grid's selection preselects among candidates (column
  // indexes of the dataset, in list order): every candidate inside a header
  // selection from column 1, else the first candidate.
  std::vector<bool> Preselection(const std::vector<int32_t>& candidates) const;

 private:
  void DiscretizeSelected(const TFrmQuanti& dialog, const std::vector<int32_t>& columns);
  // Writes one dataset holding the examples[first .. first + count - 1]; with
  // ask, asks first about the names and labels the file cannot hold (false,
  // nothing written, when the user says No).
  bool WriteExamples(const std::vector<int32_t>& examples, size_t first, size_t count, const std::string& path,
                     bool ask);
};

}  // namespace varnel
