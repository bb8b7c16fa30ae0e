// The pictures of the charts and statistics views ("Save chart", "&Save to
// file") on a full disk and in a folder that cannot be written: rows of the
// writers' check (platform/testing/WriteFaults.h, the table of every writer in
// apps/assoc/tests/WriteFaultTest.cpp).
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <string>

#include "core/data/ui/UStatWindows.h"
#include "platform/ScriptedPort.h"
#include "platform/testing/WriteFaults.h"

using namespace varnel;
namespace fs = std::filesystem;

TEST(PictureWriteFaults, APictureKeepsThePreviousFileOnAFullDiskAndInAReadOnlyFolder) {
  platform::ScopedScriptedPort port;
  QLabel chart(QStringLiteral("a chart of some size"));
  chart.resize(160, 90);
  const fs::path root = fs::path(::testing::TempDir()) / ("picture-faults-" + std::to_string(::getpid()));
  writefaults::CheckWriteFaults({"chart picture", "chart.png",
                                 [&](const fs::path& target) {
                                   port.Files.push_back(target.string());
                                   port.Messages.clear();
                                   data::SavePicture(&chart, "Save chart");
                                   std::string told;
                                   for (const std::string& m : port.MessageTexts()) told += m;
                                   return told;
                                 }},
                                root);
  fs::remove_all(root);
}
