#include "apps/regression/ui/UFrmHelpDrovask.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "apps/regression/UHelpDrovask.h"
#include "platform/qt/QtPort.h"

namespace varnel::regression {

using platform::qt::ToQ;

QString DrovaskHelpText() {
  QFile readme(QStringLiteral(":/help/README.md"));
  if (!readme.open(QIODevice::ReadOnly)) return QString();
  const QByteArray text = readme.readAll();
  return ToQ(UserHelp(MarkdownSection(std::string_view(text.constData(), std::size_t(text.size())), SHelpSectionHeading)));
}

TFrmHelpDrovask::TFrmHelpDrovask(QWidget* parent) : QWidget(parent, Qt::Window), Text(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("FrmHelpDrovask"));
  setWindowTitle(QString::fromUtf8(SHelpCaption));
  Text->setObjectName(QStringLiteral("HelpText"));
  Text->setOpenExternalLinks(true);
  Text->setMarkdown(DrovaskHelpText());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Text);
  resize(720, 640);
}

void TFrmHelpDrovask::ShowTopic(int32_t context) {
  show();
  raise();
  activateWindow();
  // The topic's heading, as the browser shows it (without the "#" marks).
  QString heading = ToQ(HelpTopicHeading(context));
  heading.remove(QRegularExpression(QStringLiteral("^#+ ")));
  QTextBlock topic;
  for (QTextBlock b = Text->document()->begin(); b.isValid() && !heading.isEmpty(); b = b.next())
    if (b.blockFormat().headingLevel() > 0 && b.text() == heading) {
      topic = b;
      break;
    }
  if (!topic.isValid()) {
    Text->moveCursor(QTextCursor::Start);
    Text->verticalScrollBar()->setValue(0);
    return;
  }
  // The topic at the top of the window: to the end first, then back to it.
  QTextCursor cursor(topic);
  cursor.select(QTextCursor::BlockUnderCursor);
  Text->moveCursor(QTextCursor::End);
  Text->setTextCursor(cursor);
  Text->ensureCursorVisible();
}

QPointer<TFrmHelpDrovask>& DrovaskHelpWindow() {
  static QPointer<TFrmHelpDrovask> window;
  return window;
}

namespace {

// While a modal dialog is up, the help belongs to it: a window of the dialog
// is not blocked by it and stays in front of it. The help is its own window
// again once the dialog has gone.
class THelpOverDialog : public QObject {
 public:
  static constexpr const char* Name = "HelpOverDialog";
  THelpOverDialog(QWidget* help, QWidget* dialog) : QObject(help), Help(help), Dialog(dialog) {
    setObjectName(QLatin1String(Name));
    dialog->installEventFilter(this);
    Help->windowHandle()->setTransientParent(dialog->windowHandle());
  }
  ~THelpOverDialog() override {
    if (Dialog) Dialog->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      if (Help && Help->windowHandle()) Help->windowHandle()->setTransientParent(nullptr);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> Help;
  QPointer<QWidget> Dialog;
};

void PutOverModalDialog(TFrmHelpDrovask& help) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog || dialog == &help || !dialog->windowHandle()) return;
  for (QObject* previous : help.findChildren<QObject*>(QLatin1String(THelpOverDialog::Name), Qt::FindDirectChildrenOnly))
    delete previous;
  help.winId();  // its window, to be the dialog's
  new THelpOverDialog(&help, dialog);
}

}  // namespace

TFrmHelpDrovask* ShowDrovaskHelp(int32_t context) {
  QPointer<TFrmHelpDrovask>& window = DrovaskHelpWindow();
  if (!window) {
    window = new TFrmHelpDrovask;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  PutOverModalDialog(*window);
  window->ShowTopic(context);
  return window;
}

}  // namespace varnel::regression
