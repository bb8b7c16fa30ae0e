/*
 * Places the boxes of a tree and paints them. TListeNode::Layout walks the tree from the root:
 * children are placed first, their parent is centred over them, and a subtree that would run into
 * its left neighbour is pushed right as a whole. LevelRight, the right edge reached so far on each
 * level, is shared by the recursive steps and lives only during that pass. Drawing reads the
 * stored coordinates and changes none of them, so Layout has to run before DrawAll. Spacing and
 * decimals come from TreeDrawing(), box measures from TTreeBoxMetrics, either fixed or measured
 * from a canvas.
 */
#include "core/methods/trees/UCalcTreeLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UListeVariable.h"
#include "core/methods/trees/UCalcDescriptionNode.h"
#include "core/methods/trees/UTreeCanvas.h"

namespace varnel {

namespace {
// The calling thread's own settings, when it has some.
thread_local TTreeDrawingSettings* ThreadDrawing = nullptr;
}  // namespace

// The reference leads to the settings in use, so a caller that writes through it changes them for
// later layouts and drawings. Threads without their own copy share the one static object.
TTreeDrawingSettings& TreeDrawing() {
  if (ThreadDrawing) return *ThreadDrawing;
  static TTreeDrawingSettings settings;
  return settings;
}

// Copies the settings, then makes the copy current. Scopes may nest: each one remembers the
// pointer it replaced and puts it back, so they must end in reverse order and on the thread that
// made them.
ScopedTreeDrawing::ScopedTreeDrawing(const TTreeDrawingSettings& settings)
    : Own(settings), Previous(ThreadDrawing) {
  ThreadDrawing = &Own;
}

ScopedTreeDrawing::~ScopedTreeDrawing() { ThreadDrawing = Previous; }

// ----------------------------------------------------------------- box measures

TTreeBoxMetrics TTreeBoxMetrics::Fixed(const TTreeDrawingSettings& settings) {
  // With 3 digits the count ends at 36, the share starts at 40 and the bar at 84. A full bar of 50
  // then ends at 134.
  TTreeBoxMetrics box;
  const int32_t d = settings.Digits;
  box.Width = settings.BoxWidth;
  box.CountRight = 8 * d + 12;
  box.PercentLeft = 8 * d + 16;
  box.BarLeft = (d + 5) * 8 + 20;
  return box;
}

TTreeBoxMetrics TTreeBoxMetrics::Measured(const TTreeDrawingSettings& settings, TTreeCanvas& canvas) {
  // bar must equal the 50 that TNode::Draw multiplies a share by, otherwise a full bar would no
  // longer fit the measured width.
  constexpr int32_t bar = 50, gap = 6;
  TTreeBoxMetrics box;
  // The font is set at its unzoomed height, because the metrics are in drawing units and Draw
  // applies the zoom to them later.
  canvas.SetFont(TTreeDrawingSettings::FontHeight, false, ColourBlack);
  const int32_t line = canvas.TextHeight();
  // Rows a line of text high and a pixel more on each side, the texts centred
  // in them, the bars a pixel inside them; the first row two pixels below
  // the top, the last as far above the bottom.
  box.Row = std::max(TTreeDrawingSettings::LineHeight, line + 2);
  // For a text height of 18 a row is 20 high, its text drops by 1 and its bar is 18 high. The
  // padding of 4 is the 2 above the first row plus the 2 below the last.
  box.FirstRow = 2;
  box.TextDrop = (box.Row - line) / 2;
  box.BarDrop = 1;
  box.BarHeight = box.Row - 2;
  box.Padding = 4;
  // The widest count has the learning set's digits; "100%" is the widest
  // share.
  box.CountRight = 12 + canvas.TextWidth(std::string(size_t(std::max(1, settings.Digits)), '0'));
  box.PercentLeft = box.CountRight + 4;
  box.BarLeft = box.PercentLeft + canvas.TextWidth(" (100%)") + gap;
  box.Width = box.BarLeft + bar + gap;
  return box;
}

// ------------------------------------------------------------------------- TNode

namespace {

struct TTextBox {
  int32_t Left, Top, Right, Bottom;  // Right and Bottom excluded
};

using TPoints = std::vector<std::pair<int32_t, int32_t>>;

// The pieces of an upright or level line from a to b that lie outside the
// boxes, each from its first pixel to its last.
std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> Outside(
    std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b, const std::vector<TTextBox>& boxes) {
  // Works on one axis: across is the fixed coordinate, from and to run along the line. The ends
  // are swapped into ascending order so that the cuts below need only one case.
  const bool upright = a.first == b.first;
  const int32_t across = upright ? a.first : a.second;
  int32_t from = upright ? a.second : a.first, to = upright ? b.second : b.first;
  const bool reversed = from > to;
  if (reversed) std::swap(from, to);
  // The stretches [from, to] the boxes leave, in order.
  std::vector<std::pair<int32_t, int32_t>> kept{{from, to}};
  for (const TTextBox& box : boxes) {
    const int32_t lo = upright ? box.Left : box.Top, hi = upright ? box.Right : box.Bottom;
    if (across < lo || across >= hi) continue;
    // Stretches include their last pixel while boxes exclude theirs, hence the - 1. A box from 8
    // to 15 cuts the stretch 0 to 20 into 0 to 7 and 15 to 20.
    const int32_t start = upright ? box.Top : box.Left, end = (upright ? box.Bottom : box.Right) - 1;
    std::vector<std::pair<int32_t, int32_t>> next;
    for (const auto& [f, t] : kept) {
      if (end < f || start > t) {
        next.push_back({f, t});
        continue;
      }
      // Both tests can hold, which splits the stretch in two; when neither does, the box covers it
      // whole and it is dropped.
      if (f < start) next.push_back({f, start - 1});
      if (end < t) next.push_back({end + 1, t});
    }
    kept.swap(next);
  }
  // Gives the pieces back in the direction from a to b. PolylineAround relies on it: it joins a
  // piece to the stroke only where the piece starts at the stroke's last point.
  if (reversed) {
    std::reverse(kept.begin(), kept.end());
    for (auto& [f, t] : kept) std::swap(f, t);
  }
  std::vector<std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>> pieces;
  for (const auto& [f, t] : kept)
    pieces.push_back(upright ? std::pair{std::pair{across, f}, std::pair{across, t}}
                             : std::pair{std::pair{f, across}, std::pair{t, across}});
  return pieces;
}

// Draws the connected line, less what the boxes cover: a piece that goes on
// where the one before ended stays in the same stroke.
void PolylineAround(TTreeCanvas& canvas, const TPoints& points, const std::vector<TTextBox>& boxes, uint32_t pen) {
  TPoints stroke;
  auto flush = [&] {
    if (stroke.size() >= 2) canvas.Polyline(stroke, pen);
    stroke.clear();
  };
  for (size_t i = 1; i < points.size(); ++i)
    for (const auto& [a, b] : Outside(points[i - 1], points[i], boxes)) {
      // At an uncovered corner the next piece starts where the last one ended, so the line bends
      // within one stroke. After a gap the points differ and a new stroke begins.
      if (stroke.empty() || stroke.back() != a) {
        flush();
        stroke.push_back(a);
      }
      stroke.push_back(b);
    }
  flush();
}

// The condition a node is reached by, as drawn over it.
std::string ConditionText(const TPremisse& premise, int32_t decimals) {
  // The premise must hold at least one proposition; Draw tests Count() before it calls this.
  std::string text = premise.GetProposition(0)->GetConditionTextDecimals(decimals);
  // An interval ("x >= a and x < b") shows both of its bounds.
  for (int32_t i = 1; i < premise.Count(); ++i)
    text += " and " + premise.GetProposition(i)->GetConditionTextDecimals(decimals);
  return text;
}

}  // namespace


// Gives the box its first coordinates, from its level and position alone. With 3 classes and a box
// width of 120, the second node of level 2 gets Top 112, Bottom 158 and Left 130. Layout replaces
// Left and Right, but it replaces Top and Bottom only once boxes have been measured.
void TNode::PlaceBox() {
  const int32_t k = ClassAttribute->Categories->Count();
  const int32_t w = TreeDrawing().BoxWidth;
  Top = (Level - 1) * (k * TTreeDrawingSettings::LineHeight + TTreeDrawingSettings::VerticalGap) + 10;
  Bottom = Top + k * TTreeDrawingSettings::LineHeight + 4;
  Left = IsRoot() ? 0 : (Position - 1) * (w + 10);
  Right = Left + w;
}

// Moves a node with all its descendants, so that parents stay centred over their children. When
// levelRight is given, a level's edge is raised where a moved box passes it and is never lowered,
// which suits the shifts to the right that LayoutSubtree makes.
void TNode::ShiftSubtree(int32_t dx, std::vector<double>* levelRight) {
  Left += dx;
  Right += dx;
  if (levelRight && size_t(Level) < levelRight->size() && Right > (*levelRight)[size_t(Level)])
    (*levelRight)[size_t(Level)] = Right;
  for (int32_t i = 0; i < Children.Count(); ++i) GetChild(i)->ShiftSubtree(dx, levelRight);
}

void TNode::Draw(const TDataVar& classAttribute, int32_t x, TTreeCanvas& canvas, int32_t zoom, int32_t y) const {
  Draw(classAttribute, x, canvas, zoom, y, TTreeBoxMetrics::Fixed(TreeDrawing()));
}

void TNode::Draw(const TDataVar& classAttribute, int32_t x, TTreeCanvas& canvas, int32_t zoom, int32_t y,
                 const TTreeBoxMetrics& box) const {
  const double z = zoom / 100.0;
  // Positions are summed in drawing units and scaled once at the end, so roundings don't add up.
  // At zoom 50 a coordinate of 85 becomes 42.
  auto at = [z](double c) { return int32_t(std::trunc(c * z)); };
  const TTreeDrawingSettings& settings = TreeDrawing();
  const int32_t line = box.Row;
  const int32_t fontHeight = at(TTreeDrawingSettings::FontHeight);
  auto centred = [&](double cx, double top, const std::string& text, std::optional<uint32_t> background) {
    // The text width is subtracted after scaling because it is measured in the zoomed font. The
    // font must therefore be set before this is called.
    canvas.Text(at(cx) - canvas.TextWidth(text) / 2, at(top), text, background);
  };

  // Where a child's labels go: the split attribute's name under this box, the
  // child's condition over the child's box.
  const int32_t nameTop = at(Bottom + y + 8);
  auto conditionTop = [&](const TNode& node) { return at(node.Top + y - TTreeDrawingSettings::FontHeight - 4); };
  // Uses the font currently set on the canvas, so each label's own font, bold for the name and
  // plain for the condition, has to be chosen before its box is computed.
  auto labelBox = [&](double cx, int32_t top, const std::string& text) {
    const int32_t left = at(cx) - canvas.TextWidth(text) / 2;
    return TTextBox{left, top, left + canvas.TextWidth(text) + 1, top + canvas.TextHeight()};
  };

  canvas.Rectangle(at(Left + x), at(Top + y), at(Right + x), at(Bottom + y), PenColour, BrushColour);
  const double centre = (Left + Right) / 2.0 + x;
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const TNode& child = *GetChild(i);
    const double middle = (Bottom + child.Top) / 2.0 + y;
    const double childCentre = (child.Left + child.Right) / 2.0 + x;
    // The connector stops at the labels' boxes and goes on past them.
    std::vector<TTextBox> labels;
    // The labels themselves are painted when the child is drawn. This test and these positions
    // must match the ones used there, or the connector would be cut in the wrong place. A child
    // with several parents gets no labels and its connector stays whole.
    if (child.Parents.Count() == 1 && child.SplitPremise->Count() > 0) {
      canvas.SetFont(fontHeight, true, ColourNavy);
      labels.push_back(labelBox(centre, nameTop, child.SplitPremise->GetProposition(0)->GetAttributeName()));
      canvas.SetFont(fontHeight, false, ColourNavy);
      labels.push_back(labelBox(childCentre, conditionTop(child), ConditionText(*child.SplitPremise, settings.Decimals)));
    }
    PolylineAround(canvas,
                   {{at(centre), at(Bottom + y)},
                    {at(centre), at(middle)},
                    {at(childCentre), at(middle)},
                    {at(childCentre), at(child.Top + y)}},
                   labels, ColourConnector);
  }
  if (Parents.Count() == 1 && SplitPremise->Count() > 0) {
    const TNode& parent = *GetParent();
    canvas.SetFont(fontHeight, true, ColourNavy);
    // Each child writes the attribute's name under its parent, at the same spot as its siblings
    // do.
    centred((parent.Left + parent.Right) / 2.0 + x, parent.Bottom + y + 8,
            SplitPremise->GetProposition(0)->GetAttributeName(), parent.BrushColour);
    canvas.SetFont(fontHeight, false, ColourNavy);
    const std::string text = ConditionText(*SplitPremise, settings.Decimals);
    canvas.Text(at(centre) - canvas.TextWidth(text) / 2, conditionTop(*this), text, std::nullopt);
  }
  const int32_t k = Distribution.K;
  const double total = Total();
  // Classes count from 1 in the distribution and from 0 in the category list and the colour table,
  // hence the i - 1 below.
  for (int32_t i = 1; i <= k; ++i) {
    const double rowTop = Top + y + (i - 1) * line + box.FirstRow;
    const double textTop = rowTop + box.TextDrop;
    // A node without any weight shows 0 for each share instead of dividing by zero.
    const double share = total > 0 ? Distribution.GetValue(i) / total : 0;
    const double barLeft = Left + x + box.BarLeft;
    // A share of 0.375 gives a bar of 18 units. Below 0.02 the length is 0 and the first ten
    // classes draw no bar.
    const int32_t length = int32_t(std::trunc(50 * share));
    // The colour table has ten entries, so later classes get a black outline filled with white,
    // drawn even at length 0.
    if (length > 0 || i > 10)
      canvas.Rectangle(at(barLeft), at(rowTop + box.BarDrop), at(barLeft + length),
                       at(rowTop + box.BarDrop + box.BarHeight), i <= 10 ? TreeClassColours[i - 1] : ColourBlack,
                       i <= 10 ? TreeClassColours[i - 1] : ColourWhite);
    canvas.SetFont(fontHeight, false, ColourBlack);
    std::string percent = FormatFloatFixed(share * 100, 0);
    // Pads a single digit, so 5 is shown as "05%".
    if (percent.size() < 2) percent.insert(0, 2 - percent.size(), '0');
    canvas.Text(at(Left + x + box.PercentLeft), at(textTop), " (" + percent + "%)", std::nullopt);
    const std::string count = FormatFloatFixed(Distribution.GetValue(i), 0);
    // Subtracting the width aligns the counts on their right edge.
    canvas.Text(at(Left + x + box.CountRight) - canvas.TextWidth(count), at(textTop), count, std::nullopt);
    // The class labels stand beside the root only; the rows of the other boxes follow the same
    // class order.
    if (IsRoot()) {
      canvas.SetFont(fontHeight, true, ColourBlack);
      canvas.Text(at(Right + x + 2), at(textTop), classAttribute.Categories->GetModalite(i - 1)->Label,
                  std::nullopt);
    }
  }
}

// -------------------------------------------------------------------- TListeNode

TTreeBoxMetrics TListeNode::Box() const { return MeasuredBox ? *MeasuredBox : TTreeBoxMetrics::Fixed(TreeDrawing()); }

// Returns true when the measures changed. A tree already laid out is then laid out again at once,
// since its coordinates were computed for the old box size; equal measures leave the positions
// alone.
bool TListeNode::Measure(TTreeCanvas& canvas) {
  const TTreeBoxMetrics box = TTreeBoxMetrics::Measured(TreeDrawing(), canvas);
  if (MeasuredBox && *MeasuredBox == box) return false;
  MeasuredBox = box;
  if (LaidOut) Layout();
  return true;
}

// Recomputes the horizontal positions of the whole tree, which also undoes boxes moved by hand.
void TListeNode::Layout() {
  if (!Root()) return;
  if (MeasuredBox) {
    // Each level as high as its measured boxes.
    const int32_t k = ClassAttribute->Categories->Count();
    const int32_t height = MeasuredBox->Height(k);
    ExtentY = 0;
    for (int32_t i = 0; i < Count(); ++i) {
      TNode& node = *GetNode(i);
      node.Top = (node.Level - 1) * (height + TTreeDrawingSettings::VerticalGap) + 10;
      node.Bottom = node.Top + height;
      ExtentY = std::max(ExtentY, node.Bottom);
    }
  }
  int32_t levels = 0;
  for (int32_t i = 0; i < Count(); ++i) levels = std::max(levels, GetNode(i)->Level);
  // Levels are used directly as indices, hence the extra element. The start value is so low that
  // the first box of a level never has to move, and FitToLevel never converts it to an integer.
  LevelRight.assign(size_t(levels) + 1, -1e38);
  LayoutSubtree(*Root());
  // Children are spread to both sides of their parent, so positions may be negative here. The
  // leftmost box is brought to 10 and the others move by the same amount.
  int32_t least = GetNode(0)->Left;
  for (int32_t i = 1; i < Count(); ++i) least = std::min(least, GetNode(i)->Left);
  const int32_t w = Box().Width;
  ExtentX = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    TNode& node = *GetNode(i);
    node.Left = node.Left - least + 10;
    node.Right = node.Left + w;
    ExtentX = std::max(ExtentX, node.Right);
  }
  LevelRight.clear();
  LaidOut = 1;
}

// Moves the box right only if it would come closer than g to the last box placed on its level.
// LevelRight is left as it is; the callers record the new edge.
void TListeNode::FitToLevel(TNode& node, int32_t g) {
  const double right = LevelRight[size_t(node.Level)];
  if (node.Left < right + g) node.Left = int32_t(std::trunc(right)) + g;
  node.Right = node.Left + Box().Width;
}

// Needs at least one child. For two children of width 120, a gap of 10 and a parent at 0, the
// first child goes to -70 and the second to 60; the parent is then centred over them at -5.
void TListeNode::SpreadChildren(TNode& node, int32_t g) {
  const int32_t w = Box().Width, n = node.Children.Count();
  for (int32_t i = 0; i < n; ++i) {
    TNode& child = *node.GetChild(i);
    child.Left = i == 0 ? w / 2 + node.Left - n * (w + g) / 2 : node.GetChild(i - 1)->Right + g;
    child.Right = child.Left + w;
    FitToLevel(child, g);
    // The child's own subtree is settled before the next sibling is placed, because this can move
    // the child, and the sibling starts from its final Right.
    LayoutSubtree(child);
    // A leaf leaves LayoutSubtree before its edge is recorded, so it is recorded here.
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
  // Centring over the children can pull the node back over its left neighbour. The whole subtree
  // is shifted rather than the node alone, which keeps the node centred.
  if (node.Left < right + g) node.ShiftSubtree(int32_t(std::trunc(right)) + g - node.Left, &LevelRight);
  LevelRight[size_t(node.Level)] = std::max(LevelRight[size_t(node.Level)], double(node.Right));
}

void TListeNode::DrawAll(int32_t x, int32_t y, TTreeCanvas& canvas, int32_t zoom) const {
  if (!LaidOut) return;
  // The measures are taken once, so that all boxes of a drawing share them.
  const TTreeBoxMetrics box = Box();
  for (int32_t i = 0; i < Count(); ++i) GetNode(i)->Draw(*ClassAttribute, x, canvas, zoom, y, box);
}

}  // namespace varnel
