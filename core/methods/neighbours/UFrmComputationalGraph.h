// The model window of the relative-neighbourhood-graph classifier,
// "Geometrical graph", without widgets: the edge statistics in three panels
// and two lists of the dataset's attributes for the chart's axes (which have
// no action yet; the chart stays empty).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/counting/UVecteur.h"
#include "core/workbench/UFrmBaseLearning.h"

namespace varnel {

inline constexpr const char* SGeometricalGraphCaption = "Geometrical graph";
inline constexpr const char* SGeometricalChartTitle = "TChart";

class TFrmGeometricalGraph : public TFrmLearning {
 public:
  std::string WindowClass() const override { return "TFrmGeometricalGraph"; }
  std::string Caption() const override { return SGeometricalGraphCaption; }

  // model: a TVecteur of 3 entries (1 edges, 2 cut, 3 ratio), which the window
  // takes over. The lists get the names of every attribute of the grid's
  // dataset (of the attributes given when there is no grid), the first
  // selected.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;

  // "Edges : 12", "Cutted : 3", "Ratio : 0.2500"; the ratio is "-" when there
  // is no edge.
  std::string EdgesText() const;
  std::string CutText() const;
  std::string RatioText() const;

  std::unique_ptr<TVecteur> Statistics;
  std::vector<std::string> AttributeNames;  // CmbAbcisse and CmbOrdonnee
  int32_t Abscissa = -1, Ordinate = -1;
};

}  // namespace varnel
