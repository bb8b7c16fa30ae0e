// The layout and drawing of a tree: boxes placed side by side under their
// parent, parents centred over their children, the box contents drawn at the
// zoom asked for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/methods/tests/LearnerDataFixtures.h"
#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::datatest;
using namespace varnel::treetest;

namespace {

// Records what is drawn; a text is 7 pixels a character wide (CharWidth) and
// as high as its font (unless Line says otherwise).
struct RecordingCanvas : TTreeCanvas {
  struct Box {
    int32_t L, T, R, B;
    uint32_t Pen;
    std::optional<uint32_t> Brush;
  };
  struct Label {
    int32_t X, Y;
    std::string Text;
    bool Bold;
    uint32_t Colour;
    int32_t Height;
  };
  void SetFont(int32_t height, bool bold, uint32_t colour) override { Font = {0, 0, "", bold, colour, height}; }
  void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t pen, std::optional<uint32_t> brush) override {
    Boxes.push_back({l, t, r, b, pen, brush});
  }
  void Polyline(const std::vector<std::pair<int32_t, int32_t>>& points, uint32_t pen) override {
    Lines.push_back(points);
    EXPECT_EQ(pen, ColourConnector);
  }
  int32_t TextWidth(const std::string& text) override { return CharWidth * int32_t(text.size()); }
  int32_t TextHeight() override { return Line > 0 ? Line : Font.Height; }
  void Text(int32_t x, int32_t y, const std::string& text, std::optional<uint32_t>) override {
    Label l = Font;
    l.X = x, l.Y = y, l.Text = text;
    Texts.push_back(l);
  }
  const Label* Find(const std::string& text) const {
    for (const auto& t : Texts)
      if (t.Text == text) return &t;
    return nullptr;
  }
  int32_t CharWidth = 7, Line = 0;
  Label Font{};
  std::vector<Box> Boxes;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> Lines;
  std::vector<Label> Texts;
};

// The pixels of the lines drawn (each segment upright or level).
std::set<std::pair<int32_t, int32_t>> LinePixels(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& lines) {
  std::set<std::pair<int32_t, int32_t>> pixels;
  for (const auto& line : lines)
    for (size_t i = 1; i < line.size(); ++i) {
      const auto [x0, y0] = line[i - 1];
      const auto [x1, y1] = line[i];
      EXPECT_TRUE(x0 == x1 || y0 == y1);
      for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
        for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y) pixels.insert({x, y});
    }
  return pixels;
}

// The layout's promises, checked on a laid-out tree.
void CheckLayout(const TListeNode& nodes) {
  const int32_t w = nodes.Box().Width, g = TreeDrawing().HorizontalGap;
  std::map<int32_t, std::vector<const TNode*>> levels;
  int32_t least = 1 << 30, most = 0;
  for (int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode& n = *nodes.GetNode(i);
    EXPECT_EQ(n.Right - n.Left, w);
    least = std::min(least, n.Left);
    most = std::max(most, n.Right);
    levels[n.Level].push_back(&n);
    if (n.IsLeaf()) continue;
    // Children left to right in their order, the parent centred over them or
    // moved right of that place.
    for (int32_t c = 1; c < n.Children.Count(); ++c)
      EXPECT_GE(n.GetChild(c)->Left, n.GetChild(c - 1)->Right + g);
    const int32_t centred = (n.GetChild(0)->Left + n.GetChild(n.Children.Count() - 1)->Right) / 2 - w / 2;
    EXPECT_GE(n.Left, centred) << "node " << n.Level << "," << n.Position;
  }
  EXPECT_EQ(least, 10);
  EXPECT_EQ(nodes.ExtentX, most);
  EXPECT_TRUE(nodes.LaidOut);
  for (auto& [level, list] : levels) {
    std::sort(list.begin(), list.end(), [](const TNode* a, const TNode* b) { return a->Left < b->Left; });
    for (size_t i = 1; i < list.size(); ++i)
      EXPECT_GE(list[i]->Left, list[i - 1]->Right + g) << "level " << level << " overlaps";
  }
}

}  // namespace

TEST(TreeLayout, TwoLeavesSideBySideUnderTheirCentredRoot) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyyyynnnnnn");  // 12 examples: D = 2, W = 130
  c.Add(Discrete("a", {"p", "q"}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}));
  c.Set("Depth", "1");
  auto tree = c.Learned<TArbreDecision>();
  const TListeNode& nodes = *tree->Nodes;
  ASSERT_EQ(nodes.Count(), 3);
  EXPECT_EQ(TreeDrawing().BoxWidth, 130);
  // Before the layout, boxes are placed by level and position.
  const TNode& root = *nodes.Root();
  const TNode& p = *root.GetChild(0);
  const TNode& q = *root.GetChild(1);
  // Two classes: rows of 14, levels 88 apart.
  EXPECT_EQ(root.Top, 10);
  EXPECT_EQ(root.Bottom, 42);
  EXPECT_EQ(p.Top, 98);
  EXPECT_EQ(q.Bottom, 130);
  EXPECT_EQ(nodes.ExtentY, 130);
  // First child at 130/2 + 0 - 2 x 140 / 2 = -75, the second 10 after it,
  // the root over them at (-75 + 195) / 2 - 65 = -5; all moved 85 right.
  EXPECT_EQ(std::make_pair(p.Left, p.Right), std::make_pair(10, 140));
  EXPECT_EQ(std::make_pair(q.Left, q.Right), std::make_pair(150, 280));
  EXPECT_EQ(std::make_pair(root.Left, root.Right), std::make_pair(80, 210));
  EXPECT_EQ(nodes.ExtentX, 280);
}

TEST_F(TreeLearnersOnData, LayoutsOfLearnedTreesKeepBoxesApartAndParentsOverChildren) {
  for (const char* name : {"vote.arff", "breast-cancer.arff", "iris.arff"}) {
    SCOPED_TRACE(name);
    Dataset d(name);
    ChooseMethod("TFrmDlgID3");
    TArbreDecision* tree = nullptr;
    LearnAndTest(d, d.All(), d.All(), &tree);
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->Nodes->Count(), 4);
    CheckLayout(*tree->Nodes);
    const int32_t narrow = tree->Nodes->ExtentX;
    TreeDrawing().HorizontalGap = 200;
    tree->Nodes->Layout();
    CheckLayout(*tree->Nodes);
    EXPECT_GT(tree->Nodes->ExtentX, narrow);
    TreeDrawing().HorizontalGap = 10;
  }
}

TEST(TreeDrawing, BoxesConnectorsConditionsAndClassRowsAtTheZoomAsked) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyyyynnnnnn");
  c.Add(Continuous("x", {1, 2, 3, 4, 5, 6.25f, 7, 8, 9, 10, 11, 12}));
  c.Set("Depth", "1");
  auto tree = c.Learned<TArbreDecision>();
  TListeNode& nodes = *tree->Nodes;
  ASSERT_EQ(nodes.Count(), 3);
  const TNode& root = *nodes.Root();
  const TNode& low = *root.GetChild(0);

  RecordingCanvas canvas;
  nodes.DrawAll(10, 10, canvas, 100);
  // Three boxes, black on white, two connectors from the root's bottom
  // centre to each child's top centre.
  std::vector<RecordingCanvas::Box> boxes;
  for (const auto& b : canvas.Boxes)
    if (b.Brush == ColourWhite) boxes.push_back(b);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].L, root.Left + 10);
  EXPECT_EQ(boxes[0].B, root.Bottom + 10);
  EXPECT_EQ(boxes[0].Pen, ColourBlack);
  const int32_t middle = (root.Bottom + low.Top) / 2 + 10;
  const int32_t rootCentre = (root.Left + root.Right) / 2 + 10, lowCentre = (low.Left + low.Right) / 2 + 10;
  const std::set<std::pair<int32_t, int32_t>> drawn = LinePixels(canvas.Lines);
  EXPECT_TRUE(drawn.count({rootCentre, root.Bottom + 10}));
  EXPECT_TRUE(drawn.count({lowCentre, low.Top + 10}));
  EXPECT_TRUE(drawn.count({(rootCentre + lowCentre) / 2, middle}));
  // No connector runs through a label: it stops at the label's box.
  for (const auto& t : canvas.Texts) {
    if (t.Colour != ColourNavy) continue;
    const int32_t right = t.X + canvas.CharWidth * int32_t(t.Text.size()), bottom = t.Y + t.Height;
    const auto inside = std::count_if(drawn.begin(), drawn.end(), [&](const auto& p) {
      return p.first >= t.X && p.first < right && p.second >= t.Y && p.second < bottom;
    });
    EXPECT_EQ(inside, 0) << "line pixels in \"" << t.Text << "\"";
  }
  // The attribute's name in bold navy under the root, the condition with two
  // decimals over the child.
  const auto* attribute = canvas.Find("x");
  ASSERT_NE(attribute, nullptr);
  EXPECT_TRUE(attribute->Bold);
  EXPECT_EQ(attribute->Colour, ColourNavy);
  EXPECT_EQ(attribute->Y, root.Bottom + 10 + 8);
  const std::string condition = low.SplitPremise->GetProposition(0)->GetConditionTextDecimals(2);
  const auto* text = canvas.Find(condition);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Y, low.Top + 10 - 18);
  EXPECT_EQ(text->X, (low.Left + low.Right) / 2 + 10 - 7 * int32_t(condition.size()) / 2);
  // The line to the child comes down to the condition's box, and on from
  // under it to the child's box.
  EXPECT_TRUE(drawn.count({lowCentre, text->Y - 1}));
  EXPECT_TRUE(drawn.count({lowCentre, middle}));
  // The root's rows: 6 and 6, 50 % each, bars of 25 in the class colours,
  // the class labels in bold right of the box.
  const auto* yes = canvas.Find("yes");
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(yes->Bold);
  EXPECT_EQ(yes->X, root.Right + 10 + 2);
  EXPECT_NE(canvas.Find(" (50%)"), nullptr);
  const int32_t d = TreeDrawing().Digits;
  const auto* count = canvas.Find("6");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->X + 7, root.Left + 10 + 8 * d + 12);
  const auto bar = std::find_if(canvas.Boxes.begin(), canvas.Boxes.end(),
                                [](const auto& b) { return b.Brush == TreeClassColours[1]; });
  ASSERT_NE(bar, canvas.Boxes.end());
  EXPECT_EQ(bar->L, root.Left + 10 + (d + 5) * 8 + 20);
  EXPECT_EQ(bar->R - bar->L, 25);
  EXPECT_EQ(bar->T, root.Top + 10 + 14 + 3);

  // At 50 %: every coordinate halved and truncated, the font too.
  RecordingCanvas half;
  nodes.DrawAll(11, 11, half, 50);
  EXPECT_EQ(half.Boxes[0].L, (root.Left + 11) / 2);
  EXPECT_EQ(half.Boxes[0].B, (root.Bottom + 11) / 2);
  EXPECT_EQ(half.Find("x")->Height, 7);
  // Nothing is drawn before the first layout.
  nodes.LaidOut = 0;
  RecordingCanvas none;
  nodes.DrawAll(10, 10, none, 100);
  EXPECT_TRUE(none.Boxes.empty());
}

TEST(TreeDrawing, ClassesBeyondTheTenthAreWhiteWithABlackOutline) {
  platform::ScopedScriptedPort port;
  std::vector<std::string> labels;
  std::vector<float> classes;
  for (int32_t i = 1; i <= 12; ++i) labels.push_back("c" + std::to_string(i)), classes.push_back(float(i));
  TreeCase c("y");
  c.Data.FreeAll();
  c.Class = c.Data.AddVariable(Discrete("class", labels, classes));
  TTreeParameters parameters;
  TListeNode nodes(*c.Class, parameters, NodeClassOf<TNode>(), &c.Attributes);
  nodes.CreateRoot(Range(1, 12));
  nodes.Layout();
  RecordingCanvas canvas;
  nodes.DrawAll(10, 10, canvas, 100);
  int32_t white = 0;
  for (const auto& b : canvas.Boxes)
    if (b.Brush == ColourWhite && b.Pen == ColourBlack && b.B - b.T == 13) ++white;
  EXPECT_EQ(white, 2);
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_TRUE(std::any_of(canvas.Boxes.begin(), canvas.Boxes.end(),
                            [&](const auto& b) { return b.Brush == TreeClassColours[i]; }));
}

// A font wider and higher than the fixed measures assume: measured from it,
// every count and share stays inside its box, clear of its border, and no bar
// covers a text; the layout keeps its promises with the wider boxes.
TEST(TreeDrawing, BoxesMeasuredFromTheFontHoldTheirTextsBesideTheirBars) {
  platform::ScopedScriptedPort port;
  TreeCase c("yyyyyyyyyynnnnnnnnnnyn");
  std::vector<float> x;
  for (int32_t i = 1; i <= 22; ++i) x.push_back(float(i));
  c.Add(Continuous("x", x));
  c.Set("Depth", "2");
  auto tree = c.Learned<TArbreDecision>();
  TListeNode& nodes = *tree->Nodes;
  ASSERT_GE(nodes.Count(), 3);
  RecordingCanvas canvas;
  canvas.CharWidth = 11;
  canvas.Line = 21;
  EXPECT_TRUE(nodes.Measure(canvas));
  EXPECT_FALSE(nodes.Measure(canvas));  // the same font: nothing to do again
  CheckLayout(nodes);
  canvas.Boxes.clear();
  canvas.Texts.clear();
  canvas.Lines.clear();
  nodes.DrawAll(10, 10, canvas, 100);

  struct Rect {
    int32_t L, T, R, B;
    bool Meets(const Rect& o) const { return L < o.R && o.L < R && T < o.B && o.T < B; }
  };
  int32_t rowTexts = 0;
  for (const auto& t : canvas.Texts) {
    if (t.Bold || t.Colour != ColourBlack) continue;  // the names, conditions and class labels
    const Rect text{t.X, t.Y, t.X + canvas.CharWidth * int32_t(t.Text.size()), t.Y + canvas.Line};
    const TNode* owner = nullptr;
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const TNode& n = *nodes.GetNode(i);
      if (t.X >= n.Left + 10 && t.X < n.Right + 10 && t.Y >= n.Top + 10 && t.Y < n.Bottom + 10) owner = &n;
    }
    ASSERT_NE(owner, nullptr) << t.Text;
    ++rowTexts;
    // Inside the box, a pixel clear of the border drawn on its last line.
    EXPECT_GE(text.L, owner->Left + 10 + 1) << t.Text;
    EXPECT_LE(text.R, owner->Right + 10 - 1) << t.Text;
    EXPECT_GE(text.T, owner->Top + 10 + 1) << t.Text;
    EXPECT_LE(text.B, owner->Bottom + 10 - 2) << t.Text;
    for (const auto& b : canvas.Boxes)
      if (b.Brush && *b.Brush != ColourWhite) EXPECT_FALSE(text.Meets({b.L, b.T, b.R, b.B})) << "a bar covers " << t.Text;
  }
  EXPECT_EQ(rowTexts, 2 * 2 * nodes.Count());  // a count and a share per class row
  // The connectors keep clear of the names and conditions in the larger font.
  const std::set<std::pair<int32_t, int32_t>> drawn = LinePixels(canvas.Lines);
  int32_t labels = 0;
  for (const auto& t : canvas.Texts) {
    if (t.Colour != ColourNavy) continue;
    ++labels;
    const Rect text{t.X, t.Y, t.X + canvas.CharWidth * int32_t(t.Text.size()), t.Y + canvas.Line};
    const auto inside = std::count_if(drawn.begin(), drawn.end(),
                                      [&](const auto& p) { return text.Meets({p.first, p.second, p.first + 1, p.second + 1}); });
    EXPECT_EQ(inside, 0) << "line pixels in " << t.Text;
  }
  EXPECT_EQ(labels, 2 * (nodes.Count() - 1));
  // The boxes are as high as their rows, the levels apart by the gap.
  const TNode& root = *nodes.Root();
  EXPECT_EQ(root.Bottom - root.Top, nodes.Box().Height(2));
  EXPECT_GE(nodes.Box().Row, canvas.Line);
  EXPECT_EQ(root.GetChild(0)->Top - root.Bottom, TTreeDrawingSettings::VerticalGap);
}
