// The workbench's start-up, as the program body runs it: module
// initialisation, the application's title, the splash window, then the forms
// that live for the whole run, created in their fixed order with the main
// window first. A form class whose window is not registered is created as an
// empty placeholder that keeps the class name, until its window exists.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/workbench/ui/UFrmDepart.h"

class QApplication;
class QWidget;

namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::workbench {

class TFrmMain;

// Creates the window of a form class; the main window is given so that the
// form can reach it (the windows are placed by the main window, not here).
using TStartupFormFactory = std::function<QWidget*(TFrmMain& main)>;
// Registers the window of a form class created at start-up (a later
// registration of the same class replaces the earlier one).
void RegisterStartupForm(const std::string& className, TStartupFormFactory factory);
bool HasStartupForm(const std::string& className);

class TWorkbenchStartup {
 public:
  // Runs the start-up up to the message loop. The port is installed for the
  // lifetime of the object. The arguments are the program's (its name first):
  // the learning-set editor loads the data file given after the name.
  explicit TWorkbenchStartup(QApplication& app, const QStringList& arguments = QStringList());
  // Frees the forms (the last created first), uninstalls the port and ends the
  // modules.
  ~TWorkbenchStartup();
  TWorkbenchStartup(const TWorkbenchStartup&) = delete;
  TWorkbenchStartup& operator=(const TWorkbenchStartup&) = delete;

  // Shows the main window maximised and runs the message loop.
  int Run();

  TFrmMain& Main() const { return *MainForm; }
  platform::qt::QtPort& Port() const { return *UiPort; }
  // The splash window while it exists.
  TFrmDepart* Splash() const { return SplashForm.data(); }
  // The forms in their order of creation, and one by class name (nullptr when
  // none or freed).
  std::vector<QWidget*> Forms() const;
  QWidget* Form(const std::string& className) const;

 private:
  QApplication& App;
  std::unique_ptr<platform::qt::QtPort> UiPort;
  QPointer<TFrmDepart> SplashForm;
  TFrmMain* MainForm = nullptr;
  std::vector<std::pair<std::string, QPointer<QWidget>>> Created;
};

}  // namespace varnel::workbench
