// The learning-set grid as the analysis object, the learners and their model
// windows see it: the dataset, the definition of the analysis (class
// attribute, predictive attributes, priors, cost matrix) and the one change
// the analysis makes to the grid, a new column at the end.
//
// The workbench hands its learning-set grid through an adapter of this
// interface. TDatasetAnalysisGrid serves a dataset held elsewhere: the other
// data file of the classification commands, a batch driver, the tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/data/model/UObjectList.h"

namespace varnel {

class TDataVar;
class TListeVariable;
class TStatGrid;
class TTableauCroise;
class TVecteur;

class TAnalysisGrid {
 public:
  virtual ~TAnalysisGrid() = default;

  virtual TListeVariable& GetDataset() = 0;
  // The dataset's name (its file name) as captions and the analysis object show it.
  virtual std::string GetDatasetName() const = 0;
  virtual int32_t GetExampleCount() const = 0;
  // The class attribute (one of the dataset's columns), or nullptr.
  virtual TDataVar* GetClassAttribute() const = 0;
  // The predictive attributes, in the order chosen; the list refers to the
  // dataset's columns and never owns them.
  virtual TObjectList& GetPredictiveAttributes() = 0;
  // The prior class distribution and the cost matrix of the class attribute
  // (actual class in rows, predicted class in columns), or nullptr.
  virtual TVecteur* GetPriors() const = 0;
  virtual TTableauCroise* GetCosts() const = 0;
  // Raises the attribute count by one: the grid appends a column of its
  // dataset's column class, every value missing, and returns it.
  virtual TDataVar& AppendAttribute() = 0;
  // Appends a column the caller built, under a name no other column has
  // (AppendUniqueColumn), and widens the grid by one column.
  virtual TDataVar& AddColumn(std::unique_ptr<TDataVar> column);
  // The learning-set grid itself, for the commands that run its statistics
  // views or write its examples (a model window's node commands); nullptr
  // when the dataset is not shown in a grid.
  virtual TStatGrid* GetStatGrid() const { return nullptr; }
};

// Appends a column to a dataset under a name no other column has: the name
// itself, else the name followed by "_2", "_3", ... (cut to 25 characters).
TDataVar& AppendUniqueColumn(TListeVariable& dataset, std::unique_ptr<TDataVar> column);

// An analysis grid over a dataset the caller owns.
class TDatasetAnalysisGrid : public TAnalysisGrid {
 public:
  explicit TDatasetAnalysisGrid(TListeVariable& dataset, std::string name = std::string());
  ~TDatasetAnalysisGrid() override;

  TListeVariable& GetDataset() override { return Dataset; }
  std::string GetDatasetName() const override { return Name; }
  int32_t GetExampleCount() const override;
  TDataVar* GetClassAttribute() const override { return ClassAttribute; }
  TObjectList& GetPredictiveAttributes() override { return Predictive; }
  TVecteur* GetPriors() const override { return Priors.get(); }
  TTableauCroise* GetCosts() const override { return Costs.get(); }
  // A continuous column "Var_<p>" (p the new column count) of missing values.
  TDataVar& AppendAttribute() override;

  // As the learning-set grid does: for a non-nil attribute, new priors (all 0)
  // and a new K x K cost matrix, 1 in every cell and margin but 0 on the
  // diagonal; nil keeps the priors and costs.
  void SetClassAttribute(TDataVar* attribute);
  // The predictive attributes := the dataset's columns of these names, in order
  // (a name that is not there is skipped).
  void SetPredictiveAttributes(std::initializer_list<std::string> names);
  // The grid that shows the dataset, when there is one (not owned).
  TStatGrid* GetStatGrid() const override { return StatGrid; }
  TStatGrid* StatGrid = nullptr;

 private:
  TListeVariable& Dataset;
  std::string Name;
  TDataVar* ClassAttribute = nullptr;
  TObjectList Predictive;
  std::unique_ptr<TVecteur> Priors;
  std::unique_ptr<TTableauCroise> Costs;
};

}  // namespace varnel
