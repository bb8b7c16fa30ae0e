// The regression charts' pictures ("Sauver", SVG or PNG) on a full disk and
// in a folder that cannot be written: rows of the writers' check
// (platform/testing/WriteFaults.h, the table of every writer in
// apps/assoc/tests/WriteFaultTest.cpp).
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>

#include "apps/regression/ui/UxyGraph.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
using namespace varnel::regression;
namespace fs = std::filesystem;

TEST(xyGraphWriteFaults, ItsPicturesKeepThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  platform::ScopedScriptedPort port;
  QWidget panel;
  panel.resize(300, 200);
  TxyGraph graph(&panel);
  TxyGraphSeries& s = graph.Series(1);
  for (int x = 0; x < 10; ++x) s.AddPoint(x, x * x);
  const fs::path root = fs::path(::testing::TempDir()) / ("graph-faults-" + std::to_string(::getpid()));
  const auto save = [&](const fs::path& target) {
    port.Files.push_back(target.string());
    port.Messages.clear();
    graph.SavePictureAs();
    std::string told;
    for (const std::string& m : port.MessageTexts()) told += m;
    return told;
  };
  for (const char* name : {"chart.svg", "chart.png"}) writefaults::CheckWriteFaults({name, name, save}, root);
  fs::remove_all(root);
}
