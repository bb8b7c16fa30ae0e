// The perceptrons' model window, as the learner holds it: live while the
// learner trains on the GUI thread, then the network learned.
//
// The window follows the learner's monitor (UCalcFastSimpleMLP.h): every
// TimerTimer tick (500 ms) refills the confusion table, writes the error rate
// and the epoch number, and adds to the chart one point per epoch ended since
// the last point, at that epoch with the error rate the monitor recorded for
// it (at most 30 points kept; nothing before the first epoch); a tick that
// sees the stop flag negative stops the timer and switches the LED off. The chart's axes are the
// epoch and the error rate. BtnStopClick asks the learner to stop after the
// current epoch.
//
// The network is drawn on a grid of cells (DrawGridNN): 4 columns per layer
// and 2 rows per unit of the largest layer; unit v (from 1) of layer i, which
// has n units, sits in column 4 (i - 1) and row M + 2 v - n - 1 (M the size of
// the largest layer; columns and rows from 0), and every unit of a layer i > 1
// is joined to each unit of layer i - 1. Selecting a unit of a layer after the
// first lists its weights in SvGridCoef: one row per unit of the previous
// layer (the unit's number and its weight), then the bias under an empty
// label.
//
// TFrmMLP_TERC draws a second curve: the error rate of the held-out part.
//
// The window keeps references to the learner's holders and network (none
// owned); the learner releases the window before they go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/grid/U_SaveCopyGrid.h"
#include "core/workbench/UFrmBaseLearning.h"
#include "core/workbench/UPixelImage.h"

namespace varnel {

class TFastSimpleMLP;
struct TEpochErrors;
class TReelError;
class TTableauCroise;

inline constexpr const char* SStopProcess = " Stop process";
inline constexpr const char* SErrorRatePrefix = "E.Rate: ";
inline constexpr const char* SCoefHeader = "Coef.";
// The titles of the error chart's axes.
inline constexpr const char* SEpochAxisTitle = "Epoch";
inline constexpr const char* SErrorRateAxisTitle = "Error rate";
// The chart keeps this many points.
inline constexpr int32_t ErrorChartPoints = 30;
// The timer's period, ms.
inline constexpr int32_t MLPTimerInterval = 500;

inline constexpr TColor ColorRed = MakeColor(255, 0, 0);
inline constexpr TColor ColorBlue = MakeColor(0, 0, 255);
inline constexpr TColor ColorGreen = MakeColor(0, 128, 0);

class TFrmSimpleMLP : public TFrmLearning {
 public:
  struct TPoint {
    double X;  // the epoch
    double Y;  // its error rate
  };
  // One curve of the error chart.
  struct TSeries {
    TColor Color;
    std::vector<TPoint> Points;
  };
  // A unit of the drawing: its layer (from 1) and number (from 1).
  struct TUnitRef {
    int32_t Layer = 0;
    int32_t Unit = 0;
    bool Valid() const { return Layer > 0; }
  };

  // FormCreate: SvGridCoef headed "Coef." with 4 decimals.
  TFrmSimpleMLP();
  std::string WindowClass() const override { return "TFrmSimpleMLP"; }
  std::string Caption() const override;

  // model: the learner's monitor list (Confusion, ErrorRate, StopFlag,
  // Iterations, [TestErrorRate,] the learner). Fills SvGridMC, starts the
  // chart (with the last epoch's error rate once there is one), starts the
  // timer, switches the LED on and lays out the network drawing.
  void ShowModel(TObject* model, TDataVar* classAttribute, TAnalysisGrid* grid, TObjectList* attributes) override;
  // One tick of the 500 ms timer.
  void TimerTimer();
  // " Stop process": the learner stops after the current epoch.
  void BtnStopClick();

  // ---- the network drawing -------------------------------------------------
  int32_t DrawColCount() const { return NetworkColCount; }
  int32_t DrawRowCount() const { return NetworkRowCount; }
  // The cell (column, row) of a unit.
  void UnitCell(int32_t layer, int32_t unit, int32_t& col, int32_t& row) const;
  // The unit drawn in a cell, or none.
  TUnitRef UnitAt(int32_t col, int32_t row) const;
  // Sizes of the layers drawn (empty before ShowModel).
  const std::vector<int32_t>& LayerSizes() const { return Sizes; }
  // DrawGridNNSelectCell: false for a cell without a unit. A unit of layer 1
  // hides SvGridCoef; a later one fills it with its weights and shows it.
  bool DrawGridNNSelectCell(int32_t col, int32_t row);
  // SpeedButton1Click / SpeedButton2Click: the cells' size x 125 / 100 or
  // x 100 / 125 (integer division).
  void SpeedButton1Click();
  void SpeedButton2Click();

  // ---- what the widgets show -----------------------------------------------
  std::shared_ptr<TSaveCopyGrid> SvGridMC;    // K x K, the category labels as headers
  std::shared_ptr<TSaveCopyGrid> SvGridCoef;  // the weights of the unit selected
  bool CoefVisible = false;
  std::vector<TSeries> Series;  // the learning error, then (TFrmMLP_TERC) the test error
  std::string PnlError;         // "E.Rate: 0.000"
  std::string CounterValue = "0";
  bool LedOn = false;
  bool TimerEnabled = false;
  int32_t DefaultColWidth = 64;
  int32_t DefaultRowHeight = 24;
  TUnitRef Selected;

  TDataVar* ClassAttribute = nullptr;
  TObjectList* Attributes = nullptr;
  TAnalysisGrid* Grid = nullptr;
  const TTableauCroise* Confusion = nullptr;
  const TReelError* ErrorRate = nullptr;
  TReelError* StopFlag = nullptr;
  const TReelError* Iterations = nullptr;
  const TReelError* TestErrorRate = nullptr;
  const TFastSimpleMLP* Learner = nullptr;

 protected:
  // The error rates the curves take for an epoch, in series order.
  virtual std::vector<double> CurveValues(const TEpochErrors& epoch) const;
  // The colours of the curves, in series order.
  virtual std::vector<TColor> CurveColors() const { return {ColorRed}; }

 private:
  void FillConfusion();
  // Each curve's points at the epochs the monitor recorded after its last one.
  void AddEpochPoints();
  std::vector<int32_t> Sizes;
  int32_t NetworkColCount = 0;
  int32_t NetworkRowCount = 0;
  int32_t LargestLayer = 0;
};

// The window of the perceptron with a held-out part: two curves, the learning
// error in blue and the test error in green; the confusion table counts the
// held-out part.
class TFrmMLP_TERC : public TFrmSimpleMLP {
 public:
  std::string WindowClass() const override { return "TFrmMLP_TERC"; }

 protected:
  std::vector<double> CurveValues(const TEpochErrors& epoch) const override;
  std::vector<TColor> CurveColors() const override { return {ColorBlue, ColorGreen}; }
};

}  // namespace varnel
