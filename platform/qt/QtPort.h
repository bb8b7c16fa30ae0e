// The port implemented with Qt Widgets.
//
// Parameter dialogs and result windows are found by class name in two
// registries that the ui/ folders fill at start-up: a form edits the plain
// request struct; a window factory shows a result object as an MDI child. A
// class found in neither is reported in an error box ("Dialog class <...>
// not registered", "Window class <...> not registered").
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <string>

#include "platform/UiPort.h"

class QMdiArea;
class QStatusBar;
class QWidget;

namespace varnel::platform::qt {

QString ToQ(const std::string& s);
std::string FromQ(const QString& s);
// "Caption|*.a;*.b|Caption2|*.c" to Qt's "Caption (*.a *.b);;Caption2 (*.c)".
QString ToQtFilter(const std::string& filter);

using DialogFactory = std::function<bool(QWidget* parent, DialogRequest& request)>;
using ResultFactory = std::function<QWidget*(QWidget* parent, std::shared_ptr<ResultObject> result)>;

void RegisterDialog(const std::string& className, DialogFactory factory);
void RegisterResultWindow(const std::string& windowClass, ResultFactory factory);
bool HasDialog(const std::string& className);

// Registers a modal form that edits its request struct: Form(Request&,
// QWidget* parent) is shown with exec(), and OK answers true.
template <class Form, class Request>
void RegisterForm(const std::string& className) {
  RegisterDialog(className, [](QWidget* parent, DialogRequest& request) {
    Form form(static_cast<Request&>(request), parent);
    return form.exec() == 1;  // QDialog::Accepted
  });
}

class QtPort : public UiPort {
 public:
  // The main window (parent of dialogs), its MDI area (parent of result
  // windows) and its status bar; any may be null.
  void SetMainWindow(QWidget* main, QMdiArea* mdi, QStatusBar* status);
  // Where report lines go until the report window exists.
  void SetReportSink(std::function<void(const std::string&)> sink) { ReportSink = std::move(sink); }
  // Status panels: the main window supplies a setter for its two panels.
  void SetStatusSink(std::function<void(int, const std::string&)> sink) { StatusSink = std::move(sink); }

  Answer Message(MessageKind kind, const std::string& title, const std::string& text,
                 Buttons buttons) override;
  std::optional<std::string> OpenFile(FileRequest& request) override;
  std::optional<std::string> SaveFile(FileRequest& request) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;
  bool RunDialog(DialogRequest& request) override;
  void ShowResult(std::shared_ptr<ResultObject> result) override;
  void SetStatusText(int panel, const std::string& text) override;
  void AppendReport(const std::string& line) override;
  void SetCursor(Cursor cursor) override;
  void ProcessMessages() override;
  bool HasClipboardText() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void ClearClipboard() override;
  bool StartProcess(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workingDir) override;
  // A queued call on the application object: the event loop runs it.
  void PostToGuiThread(std::function<void()> task) override;

 private:
  std::optional<std::string> FileDialog(FileRequest& request, bool save);

  QPointer<QWidget> Main;
  QPointer<QMdiArea> Mdi;
  QPointer<QStatusBar> Status;
  std::function<void(const std::string&)> ReportSink;
  std::function<void(int, const std::string&)> StatusSink;
  bool CursorOverridden = false;
};

}  // namespace varnel::platform::qt
