// The regression program's start-up, as the program body runs it: the
// application's title, the splash window shown and painted, the eight forms
// that live for the whole run created in their fixed order with the main
// window first and the data editor last (which handles the start-up argument),
// then the splash window closed and freed before the message loop.
#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QWidget;

namespace varnel::platform {
class UiPort;
}
namespace varnel::platform::qt {
class QtPort;
}

namespace varnel::regression {

class TFrmMainDrovask;
class TFrmZoo;

// Registers the program's dialogs and result windows with the Qt port.
void RegisterDrovaskForms();

class TDrovaskStartup {
 public:
  // The arguments are the program's (its name first). The port is installed
  // for the lifetime of the object.
  TDrovaskStartup(QApplication& app, const QStringList& arguments);
  // Frees the forms and uninstalls the port.
  ~TDrovaskStartup();
  TDrovaskStartup(const TDrovaskStartup&) = delete;
  TDrovaskStartup& operator=(const TDrovaskStartup&) = delete;

  // Shows the main window maximised and runs the message loop.
  int Run();

  TFrmMainDrovask& Main() const { return *MainForm; }
  platform::qt::QtPort& Port() const { return *UiPort; }
  // The splash window while it exists (it does not, once the start-up is over).
  TFrmZoo* Splash() const;
  bool SplashWasShown() const { return SplashShown; }
  // The class names of the forms, in their order of creation, and a form by
  // its class name (nullptr when none).
  std::vector<std::string> FormClasses() const;
  QWidget* Form(const std::string& className) const;

 private:
  QApplication& App;
  std::unique_ptr<platform::qt::QtPort> UiPort;
  platform::UiPort* PreviousPort = nullptr;
  std::unique_ptr<TFrmMainDrovask> MainForm;
  QPointer<TFrmZoo> SplashForm;
  bool SplashShown = false;
  std::vector<std::pair<std::string, QPointer<QWidget>>> Created;
};

}  // namespace varnel::regression
