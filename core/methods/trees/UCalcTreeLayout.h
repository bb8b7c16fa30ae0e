// The layout and the drawing of a tree.
//
// Each node is a box of the window's box width and one class row per class;
// levels stand one under the other. The boxes' measures are fixed until a
// window measures them from its font (TListeNode::Measure): then the boxes
// are as wide and as high as their texts need. The layout (TListeNode::Layout) places
// the root's subtree with every child under its parent, siblings the
// horizontal gap apart and no two boxes of a level overlapping, then moves the
// whole tree right of the left margin. Drawing (TListeNode::DrawAll,
// TNode::Draw) paints the laid-out boxes, their connectors and conditions on
// a TTreeCanvas (UTreeCanvas.h), at a zoom in percent. The node module
// (UCalcDescriptionNode.h) declares these members; their computations live
// here, apart from the growth and the routing.
#pragma once

#include <cstdint>

namespace varnel {

// The drawing settings of every tree window (process-wide).
struct TTreeDrawingSettings {
  static constexpr int32_t LineHeight = 14;   // per class row
  static constexpr int32_t FontHeight = 14;
  static constexpr int32_t VerticalGap = 60;  // between levels
  static constexpr int32_t MinHorizontalGap = 10, MaxHorizontalGap = 200;
  int32_t HorizontalGap = 10;  // between sibling boxes
  int32_t Digits = 1;          // D: digits of the number of learning examples
  int32_t BoxWidth = 120;      // W = (D + 5) x 10 + 60, set when a root is created
  int32_t Decimals = 2;        // of the conditions' thresholds
};
TTreeDrawingSettings& TreeDrawing();
// While it lives, TreeDrawing() on the calling thread (and on it alone) is a
// copy of the given settings: a tree learned on a worker thread (a fold of a
// cross-validation) sets its box width in its own copy.
class ScopedTreeDrawing {
 public:
  explicit ScopedTreeDrawing(const TTreeDrawingSettings& settings);
  ~ScopedTreeDrawing();
  ScopedTreeDrawing(const ScopedTreeDrawing&) = delete;
  ScopedTreeDrawing& operator=(const ScopedTreeDrawing&) = delete;

 private:
  TTreeDrawingSettings Own;
  TTreeDrawingSettings* Previous;
};
class TTreeCanvas;

// Where a box's texts and bars go, from its top-left corner, and the box's
// size. Fixed: the settings' own measures (rows of 14, 8 pixels a digit);
// Measured: from the font in use on a canvas, so that every text of a box
// stays inside it and no bar covers a text.
struct TTreeBoxMetrics {
  int32_t Width = 0;        // of every box
  int32_t Row = 14;         // the height of a class row
  int32_t FirstRow = 3;     // the first row's top below the box's top
  int32_t TextDrop = 2;     // a row's texts below the row's top
  int32_t BarDrop = 0;      // a row's bar below the row's top
  int32_t BarHeight = 13;
  int32_t CountRight = 0;   // the count ends there (from the box's left)
  int32_t PercentLeft = 0;  // " (nn%)" starts there
  int32_t BarLeft = 0;      // the bar starts there
  int32_t Padding = 4;      // the box's height: the rows plus this

  static TTreeBoxMetrics Fixed(const TTreeDrawingSettings& settings);
  static TTreeBoxMetrics Measured(const TTreeDrawingSettings& settings, TTreeCanvas& canvas);
  // The height of a box of k class rows.
  int32_t Height(int32_t k) const { return k * Row + Padding; }
  bool operator==(const TTreeBoxMetrics&) const = default;
};

// The class colours, by class position 1..10 (as stored, 0x00BBGGRR).
inline constexpr uint32_t TreeClassColours[10] = {0xF0CD70, 0x99FF66, 0x90C0FA, 0xBFBFBF, 0x00FFFF,
                                                  0xE8DDB6, 0x50D092, 0x0A6DE4, 0xFFC0C0, 0xD58E53};
inline constexpr const char* STreeFont = "Arial Unicode MS";

}  // namespace varnel
