/*
 * Carries out the port's requests with Qt widgets, converting between UTF-8 std::string and
 * QString at the border. Dialogs and result windows are made by factories held in two maps, so
 * registration has to come before the first request for a class. A dialog factory edits the
 * request in place and returns whether it was accepted; a result factory returns a widget, which
 * goes into the MDI area or, without one, stands alone. Status texts and report lines go to the
 * sinks when these are set.
 */
#include "platform/qt/QtPort.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QStringList>

#include "platform/qt/MdiChildren.h"

namespace varnel::platform::qt {

// The length is passed along, so a zero byte inside the text does not end it.
QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toStdString(); }

QString ToQtFilter(const std::string& filter) {
  const QStringList parts = ToQ(filter).split('|');
  QStringList out;
  // Takes the parts in pairs, caption then patterns; a last caption without patterns is dropped.
  // An empty filter splits into one empty part, so the loop does not run and the result is empty.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Both values go into one arg call, so a "%2" inside a caption is not taken for a placeholder.
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return out.join(QStringLiteral(";;"));
}

namespace {
std::map<std::string, DialogFactory>& Dialogs() {
  // Built at the first call, so a registration made during static initialisation finds the map
  // ready, whatever the order of the source files.
  static std::map<std::string, DialogFactory> m;
  return m;
}
std::map<std::string, ResultFactory>& Results() {
  static std::map<std::string, ResultFactory> m;
  return m;
}
}  // namespace

void RegisterDialog(const std::string& className, DialogFactory factory) {
  // Registering a name again replaces its earlier factory.
  Dialogs()[className] = std::move(factory);
}
void RegisterResultWindow(const std::string& windowClass, ResultFactory factory) {
  Results()[windowClass] = std::move(factory);
}
bool HasDialog(const std::string& className) { return Dialogs().count(className) != 0; }

void QtPort::SetMainWindow(QWidget* main, QMdiArea* mdi, QStatusBar* status) {
  Main = main;
  Mdi = mdi;
  Status = status;
}

Answer QtPort::Message(MessageKind kind, const std::string& title, const std::string& text,
                       Buttons buttons) {
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  switch (buttons) {
    case Buttons::Ok: b = QMessageBox::Ok; break;
    case Buttons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  QMessageBox::Icon icon = QMessageBox::Information;
  switch (kind) {
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Confirmation: icon = QMessageBox::Question; break;
  }
  QMessageBox box(icon, ToQ(title), ToQ(text), b, Main);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
  }
}

std::optional<std::string> QtPort::FileDialog(FileRequest& request, bool save) {
  QFileDialog dlg(Main, ToQ(request.Title), ToQ(request.InitialDir));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !request.OverwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  // Splits the joined filters into the list that the index below refers to. Skipping empty parts
  // makes an empty filter an empty list instead of one blank entry.
  const QStringList filters = ToQtFilter(request.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  dlg.setNameFilters(filters);
  // FilterIndex counts from 1: with two filters, 2 selects filters[1], while 0 or 3 leaves the
  // dialog's own choice.
  if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
    dlg.selectNameFilter(filters[request.FilterIndex - 1]);
  if (!request.DefaultExt.empty()) dlg.setDefaultSuffix(ToQ(request.DefaultExt));
  if (!request.FileName.empty()) dlg.selectFile(ToQ(request.FileName));
  // Cancelling returns before the request is written to, so its FilterIndex stays as it was.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // Back to counting from 1: the second filter is found at 1 and stored as 2. A filter not in the
  // list gives -1 and is stored as 0.
  request.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
  return FromQ(dlg.selectedFiles().first());
}

std::optional<std::string> QtPort::OpenFile(FileRequest& request) { return FileDialog(request, false); }
std::optional<std::string> QtPort::SaveFile(FileRequest& request) { return FileDialog(request, true); }

std::optional<std::string> QtPort::InputText(const std::string& caption, const std::string& prompt,
                                             const std::string& initial) {
  bool ok = false;
  QString text = QInputDialog::getText(Main, ToQ(caption), ToQ(prompt), QLineEdit::Normal, ToQ(initial), &ok);
  // The flag tells cancelling from accepting an empty text: the first gives nullopt, the second an
  // empty string.
  if (!ok) return std::nullopt;
  return FromQ(text);
}

bool QtPort::RunDialog(DialogRequest& request) {
  auto it = Dialogs().find(request.ClassName());
  if (it == Dialogs().end()) {
    Message(MessageKind::Error, "Error", "Dialog class <" + request.ClassName() + "> not registered", Buttons::Ok);
    return false;
  }
  return it->second(Main, request);
}

void QtPort::ShowResult(std::shared_ptr<ResultObject> result) {
  if (!result) return;
  auto it = Results().find(result->WindowClass());
  if (it == Results().end()) {
    Message(MessageKind::Error, "Error", "Window class <" + result->WindowClass() + "> not registered", Buttons::Ok);
    return;
  }
  // Made without a parent, because the branches below decide where the window belongs. A factory
  // may return null, and then nothing is shown.
  QWidget* w = it->second(nullptr, result);
  if (!w) return;
  if (Mdi) {
    AddMdiChild(*Mdi, w)->setWindowTitle(ToQ(result->Caption()));
  } else {
    // No parent will free a window that stands alone, so it deletes itself when closed.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(ToQ(result->Caption()));
    w->show();
  }
}

void QtPort::SetStatusText(int panel, const std::string& text) {
  // The sink comes first. Without it the panel number is lost and the text goes to the status bar;
  // with neither, the text is dropped.
  if (StatusSink) StatusSink(panel, text);
  else if (Status) Status->showMessage(ToQ(text));
}

void QtPort::AppendReport(const std::string& line) {
  if (ReportSink) ReportSink(line);
}

void QtPort::SetCursor(Cursor cursor) {
  // Qt keeps override cursors on a stack. Removing this port's entry before pushing another keeps
  // it at one at most, so Busy set twice is still undone by a single Default.
  if (CursorOverridden) {
    QApplication::restoreOverrideCursor();
    CursorOverridden = false;
  }
  if (cursor == Cursor::Default) return;
  QApplication::setOverrideCursor(QCursor(cursor == Cursor::Busy ? Qt::WaitCursor : Qt::BusyCursor));
  CursorOverridden = true;
}

void QtPort::ProcessMessages() { QCoreApplication::processEvents(); }

bool QtPort::HasClipboardText() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  return m && m->hasText();
}

std::string QtPort::ClipboardText() { return FromQ(QGuiApplication::clipboard()->text()); }
void QtPort::SetClipboardText(const std::string& text) {
  // Held as the UTF-8 bytes that a paste sends, once: text held in two bytes
  // a character is converted again for each program that pastes it (a paste
  // of 90 MB of rules took 0.7 GB more).
  auto* mime = new QMimeData;
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  mime->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
  mime->setData(QStringLiteral("text/plain"), bytes);
  // The clipboard takes ownership of mime, so it is not deleted here. Both formats share the one
  // byte array, which QByteArray does not copy until it is changed.
  QGuiApplication::clipboard()->setMimeData(mime);
}
void QtPort::ClearClipboard() { QGuiApplication::clipboard()->clear(); }

bool QtPort::StartProcess(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingDir) {
  QStringList list;
  for (const auto& a : args) list << ToQ(a);
  // The started program is detached and lives on after this one ends; the result tells only
  // whether it started, not how it ended.
  return QProcess::startDetached(ToQ(program), list, ToQ(workingDir));
}

void QtPort::PostToGuiThread(std::function<void()> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    UiPort::PostToGuiThread(std::move(task));
    return;
  }
  // Queued even when called from the GUI thread, so the task does not run before this call
  // returns. With app as the context it runs in the application object's thread. Without an
  // application there is no object to queue on, hence the base class's version above.
  QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

}  // namespace varnel::platform::qt
