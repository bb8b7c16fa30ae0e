// The association-rule program's start-up, as its main block runs it: the
// modules' initialisation, then the twelve forms that live for the whole run,
// created in their fixed order with the main window first and no splash
// window.
#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/QtPort.h"

class QApplication;
class QWidget;

namespace varnel::workbench {
class TFrmLSEditor;
}

namespace varnel::assoc {

class TFrmMainForm;
class TdlgZSAssoc;

class TPalvornStartup {
 public:
  // Runs the start-up up to the message loop; the port is installed for the
  // lifetime of the object. The arguments are the program's (its name first):
  // the learning-set editor handles the one after the name. A port of the
  // caller's may stand in for the Qt port (tests answer its questions).
  explicit TPalvornStartup(QApplication& app, const QStringList& arguments = QStringList(),
                           std::unique_ptr<platform::qt::QtPort> port = nullptr);
  // A run still going is stopped and joined, then the forms are freed (the
  // last created first) and the port uninstalled.
  ~TPalvornStartup();
  TPalvornStartup(const TPalvornStartup&) = delete;
  TPalvornStartup& operator=(const TPalvornStartup&) = delete;

  // Shows the main window maximised and runs the message loop.
  int Run();

  TFrmMainForm& Main() const { return *MainForm; }
  platform::qt::QtPort& Port() const { return *UiPort; }
  workbench::TFrmLSEditor* Editor() const;
  TdlgZSAssoc* ProgressDialog() const;
  // The forms in their order of creation, and one by class name (nullptr when
  // none or freed).
  std::vector<QWidget*> Forms() const;
  QWidget* Form(const std::string& className) const;

 private:
  QApplication& App;
  std::unique_ptr<platform::qt::QtPort> UiPort;
  TFrmMainForm* MainForm = nullptr;
  std::vector<std::pair<std::string, QPointer<QWidget>>> Created;
};

}  // namespace varnel::assoc
