// An induction graph drawn by the Qt tree window's renderer: a joined node
// gets a connector from each of its parents.
#include <gtest/gtest.h>

#include <QImage>

#include "core/methods/tests/TreeFixtures.h"
#include "core/methods/trees/UCalcGrapheInductionVarnel.h"
#include "core/methods/trees/UTreeCanvas.h"
#include "core/methods/ui/UFrmDecisionGraphForm.h"
#include "platform/ScriptedPort.h"

using namespace varnel;
using namespace varnel::treetest;

TEST(GrapheVarnelForm, AJoinedNodeIsDrawnWithAConnectorFromEachParent) {
  platform::ScopedScriptedPort port;
  // a = 1 and a = 3 hold yes only and are joined; a = 2 holds no only.
  TreeCase c("yyyyynnnnnyyyyy");
  c.Add(Discrete("a", {"1", "2", "3"}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));
  auto graph = c.Learned<TGrapheVARNEL>();
  TListeNode& nodes = *graph->Nodes;
  ASSERT_EQ(nodes.Count(), 5);
  const TNode& first = *nodes.Root()->GetChild(0);
  const TNode& third = *nodes.Root()->GetChild(2);
  const TNode& joined = *nodes.GetNode(4);
  ASSERT_EQ(joined.Parents.Count(), 2);

  const QImage picture = methods::RenderTree(nodes);
  const QColor grey(ColourConnector & 0xFF, (ColourConnector >> 8) & 0xFF, (ColourConnector >> 16) & 0xFF);
  auto centre = [](const TNode& n) { return (n.Left + n.Right) / 2 + 10; };
  // The connectors' horizontal runs, half-way between the parents' bottom and
  // the joined node's top: one from the left parent, one from the right.
  const int y = (first.Bottom + joined.Top) / 2 + 10;
  ASSERT_LT(centre(first), centre(joined));
  ASSERT_GT(centre(third), centre(joined));
  EXPECT_EQ(picture.pixelColor((centre(first) + centre(joined)) / 2, y), grey);
  EXPECT_EQ(picture.pixelColor((centre(third) + centre(joined)) / 2, y), grey);
  // And down into the joined node's top.
  EXPECT_EQ(picture.pixelColor(centre(joined), joined.Top + 10 - 3), grey);
}
