// The program started on the test port with its main window shown, for the
// tests that drive it through its own forms.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>
#include <vector>

#include "apps/assoc/ui/tests/PalvornTestPort.h"
#include "apps/assoc/ui/UFrmPalvorn.h"
#include "apps/assoc/ui/UPalvornStartup.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "core/workbench/ui/UFrmEditor.h"

namespace palvorntest {

class PalvornMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto port = std::make_unique<TTestPort>();
    Port = port.get();
    Startup = std::make_unique<varnel::assoc::TPalvornStartup>(*qApp, QStringList{QStringLiteral("Palvorn")},
                                                               std::move(port));
    Main().resize(1200, 800);
    Main().show();
    QApplication::processEvents();
  }
  void TearDown() override { Startup.reset(); }

  varnel::assoc::TFrmMainForm& Main() { return Startup->Main(); }
  varnel::workbench::TFrmLSEditor& Editor() { return *Startup->Editor(); }
  varnel::TApprentissageGrid& Grid() { return Editor().Grid(); }
  // The main window's sub-windows whose widget is a T, in the area's order.
  template <class T>
  std::vector<T*> Children() {
    std::vector<T*> found;
    for (QMdiSubWindow* sub : Main().MdiArea()->subWindowList())
      if (auto* w = qobject_cast<T*>(sub->widget())) found.push_back(w);
    return found;
  }

  TTestPort* Port = nullptr;  // the startup's
  std::unique_ptr<varnel::assoc::TPalvornStartup> Startup;
};

}  // namespace palvorntest
