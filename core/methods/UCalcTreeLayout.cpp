/*
 * Computes where the boxes of a tree go and paints them on a canvas. Layout places the nodes
 * recursively, using LevelRight to remember how far right each level is already filled, and then
 * moves the whole tree so that its leftmost box starts at 10. Vertical positions come from
 * PlaceBox. Draw scales the stored coordinates by the zoom, and DrawAll paints nothing until
 * Layout has run. Layout and drawing both read TreeDrawing, which a ScopedTreeDrawing can replace
 * for its own thread.
 */
#include "core/methods/UCalcTreeLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/UCalcDescriptionNode.h"
#include "core/methods/UTreeCanvas.h"

namespace varnel {

namespace {
// The calling thread's own settings, when it has some.
thread_local TTreeDrawingSettings* ThreadDrawing = nullptr;
}  // namespace

// Threads without a scope share one object, so a change made through the returned reference shows
// in all of them.
TTreeDrawingSettings& TreeDrawing() {
  if (ThreadDrawing) return *ThreadDrawing;
  static TTreeDrawingSettings settings;
  return settings;
}

// The thread's pointer refers to the copy inside this object, so the scope must end on the thread
// that opened it, and nested scopes in reverse order; each one then restores its predecessor.
ScopedTreeDrawing::ScopedTreeDrawing(const TTreeDrawingSettings& settings)
    : Own(settings), Previous(ThreadDrawing) {
  ThreadDrawing = &Own;
}

ScopedTreeDrawing::~ScopedTreeDrawing() { ThreadDrawing = Previous; }

// ------------------------------------------------------------------------- TNode

void TNode::PlaceBox() {
  const int32_t k = ClassAttribute->Categories->Count();
  const int32_t w = TreeDrawing().BoxWidth;
  // Levels count from 1, which puts the root at 10. The height depends on the number of classes
  // alone, so boxes of one level line up.
  Top = (Level - 1) * (k * TTreeDrawingSettings::LineHeight + TTreeDrawingSettings::VerticalGap) + 10;
  Bottom = Top + k * TTreeDrawingSettings::LineHeight + 4;
  // A starting place that Layout revises later: position 3 with a box width of 140 starts at 2 *
  // 150 = 300.
  Left = IsRoot() ? 0 : (Position - 1) * (w + 10);
  Right = Left + w;
}

// Moves the node with all its descendants. When levelRight is given, the edge of each level
// touched is raised where needed but never lowered.
void TNode::ShiftSubtree(int32_t dx, std::vector<double>* levelRight) {
  Left += dx;
  Right += dx;
  if (levelRight && size_t(Level) < levelRight->size() && Right > (*levelRight)[size_t(Level)])
    (*levelRight)[size_t(Level)] = Right;
  for (int32_t i = 0; i < Children.Count(); ++i) GetChild(i)->ShiftSubtree(dx, levelRight);
}

void TNode::Draw(const TDataVar& classAttribute, int32_t x, TTreeCanvas& canvas, int32_t zoom, int32_t y) const {
  const double z = zoom / 100.0;
  // Offsets are added before scaling, and the result is cut toward zero: 33 at zoom 50 becomes 16.
  auto at = [z](double c) { return int32_t(std::trunc(c * z)); };
  const TTreeDrawingSettings& settings = TreeDrawing();
  const int32_t line = TTreeDrawingSettings::LineHeight, d = settings.Digits;
  const int32_t fontHeight = at(TTreeDrawingSettings::FontHeight);
  // The text width is subtracted unscaled because the font is already set at its zoomed height, so
  // SetFont must come before this call.
  auto centred = [&](double cx, double top, const std::string& text, std::optional<uint32_t> background) {
    canvas.Text(at(cx) - canvas.TextWidth(text) / 2, at(top), text, background);
  };

  canvas.Rectangle(at(Left + x), at(Top + y), at(Right + x), at(Bottom + y), PenColour, BrushColour);
  const double centre = (Left + Right) / 2.0 + x;
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const TNode& child = *GetChild(i);
    const double middle = (Bottom + child.Top) / 2.0 + y;
    const double childCentre = (child.Left + child.Right) / 2.0 + x;
    // An elbow line: down to halfway between the two levels, across to the child's centre, then
    // down to its top.
    canvas.Polyline({{at(centre), at(Bottom + y)},
                     {at(centre), at(middle)},
                     {at(childCentre), at(middle)},
                     {at(childCentre), at(child.Top + y)}},
                    ColourConnector);
  }
  // Nodes with several parents get no split text. Each child writes the attribute name under its
  // parent, so siblings split on the same attribute write it in the same place.
  if (Parents.Count() == 1 && SplitPremise->Count() > 0) {
    const TNode& parent = *GetParent();
    const TProposition& condition = *SplitPremise->GetProposition(0);
    canvas.SetFont(fontHeight, true, ColourNavy);
    centred((parent.Left + parent.Right) / 2.0 + x, parent.Bottom + y + 8, condition.GetAttributeName(),
            parent.BrushColour);
    // An interval ("x >= a and x < b") shows both of its bounds.
    std::string text = condition.GetConditionTextDecimals(settings.Decimals);
    for (int32_t i = 1; i < SplitPremise->Count(); ++i)
      text += " and " + SplitPremise->GetProposition(i)->GetConditionTextDecimals(settings.Decimals);
    canvas.SetFont(fontHeight, false, ColourNavy);
    centred(centre, Top + y - TTreeDrawingSettings::FontHeight - 4, text, std::nullopt);
  }
  const int32_t k = Distribution.K;
  const double total = Total();
  for (int32_t i = 1; i <= k; ++i) {
    const double rowTop = Top + y + (i - 1) * line + 3;
    const double share = total > 0 ? Distribution.GetValue(i) / total : 0;
    const double barLeft = Left + x + (d + 5) * 8 + 20;
    // A full share is 50 units long, so 0.3 gives 15 and a share below 0.02 gives no bar. The
    // palette serves the first ten classes; later ones get a black outline on white, drawn even at
    // length 0.
    const int32_t length = int32_t(std::trunc(50 * share));
    if (length > 0 || i > 10)
      canvas.Rectangle(at(barLeft), at(rowTop), at(barLeft + length), at(rowTop + 13),
                       i <= 10 ? TreeClassColours[i - 1] : ColourBlack,
                       i <= 10 ? TreeClassColours[i - 1] : ColourWhite);
    canvas.SetFont(fontHeight, false, ColourBlack);
    std::string percent = FormatFloatFixed(share * 100, 0);
    // Pads to two digits, so 7 percent reads "07".
    if (percent.size() < 2) percent.insert(0, 2 - percent.size(), '0');
    canvas.Text(at(Left + x + 8 * d + 16), at(rowTop + 2), " (" + percent + "%)", std::nullopt);
    const std::string count = FormatFloatFixed(Distribution.GetValue(i), 0);
    // Right-aligned, so the units of all rows stand under each other just before the percentage.
    canvas.Text(at(Left + x + 8 * d + 12) - canvas.TextWidth(count), at(rowTop + 2), count, std::nullopt);
    // The rows have the same class order in every box, so the labels appear once, beside the root.
    if (IsRoot()) {
      canvas.SetFont(fontHeight, true, ColourBlack);
      canvas.Text(at(Right + x + 2), at(rowTop + 2), classAttribute.Categories->GetModalite(i - 1)->Label,
                  std::nullopt);
    }
  }
}

// -------------------------------------------------------------------- TListeNode

void TListeNode::Layout() {
  if (!Root()) return;
  int32_t levels = 0;
  for (int32_t i = 0; i < Count(); ++i) levels = std::max(levels, GetNode(i)->Level);
  // Levels start at 1 and index this array directly, hence the extra entry. The huge negative
  // value marks a level with no box yet, which pushes nothing to the right.
  LevelRight.assign(size_t(levels) + 1, -1e38);
  LayoutSubtree(*Root());
  int32_t least = GetNode(0)->Left;
  for (int32_t i = 1; i < Count(); ++i) least = std::min(least, GetNode(i)->Left);
  const int32_t w = TreeDrawing().BoxWidth;
  ExtentX = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    TNode& node = *GetNode(i);
    // With a least left edge of -120, the box at -120 moves to 10 and one at 0 moves to 130.
    node.Left = node.Left - least + 10;
    node.Right = node.Left + w;
    ExtentX = std::max(ExtentX, node.Right);
  }
  LevelRight.clear();
  LaidOut = 1;
}

// Moves a box only to the right, and only if it would come closer than g to the last box on its
// level: with an edge at 140 and a gap of 10, a left of 120 becomes 150.
void TListeNode::FitToLevel(TNode& node, int32_t g) {
  const double right = LevelRight[size_t(node.Level)];
  if (node.Left < right + g) node.Left = int32_t(std::trunc(right)) + g;
  node.Right = node.Left + TreeDrawing().BoxWidth;
}

// Needs at least one child. With width 100, gap 10 and two leaf children on an empty level, a node
// at 0 puts them at -60 and 50, then recentres itself above them at (-60 + 150) / 2 - 50 = -5.
void TListeNode::SpreadChildren(TNode& node, int32_t g) {
  const int32_t w = TreeDrawing().BoxWidth, n = node.Children.Count();
  for (int32_t i = 0; i < n; ++i) {
    TNode& child = *node.GetChild(i);
    child.Left = i == 0 ? w / 2 + node.Left - n * (w + g) / 2 : node.GetChild(i - 1)->Right + g;
    child.Right = child.Left + w;
    FitToLevel(child, g);
    LayoutSubtree(child);
    // Recorded after the child's own layout: done earlier, the child would find its own edge on
    // the level and be pushed away from itself.
    LevelRight[size_t(child.Level)] = child.Right;
  }
  node.Left = (node.GetChild(0)->Left + node.GetChild(n - 1)->Right) / 2 - w / 2;
  node.Right = node.Left + w;
}

void TListeNode::LayoutSubtree(TNode& node) {
  const int32_t g = TreeDrawing().HorizontalGap;
  FitToLevel(node, g);
  if (node.Children.Count() == 0) return;
  SpreadChildren(node, g);
  const double right = LevelRight[size_t(node.Level)];
  // Recentring over the children can bring the node back over its left neighbour. The whole
  // subtree then moves, so the node stays centred, and the edges of the lower levels move along
  // with it.
  if (node.Left < right + g) node.ShiftSubtree(int32_t(std::trunc(right)) + g - node.Left, &LevelRight);
  LevelRight[size_t(node.Level)] = std::max(LevelRight[size_t(node.Level)], double(node.Right));
}

void TListeNode::DrawAll(int32_t x, int32_t y, TTreeCanvas& canvas, int32_t zoom) const {
  if (!LaidOut) return;
  for (int32_t i = 0; i < Count(); ++i) GetNode(i)->Draw(*ClassAttribute, x, canvas, zoom, y);
}

}  // namespace varnel
