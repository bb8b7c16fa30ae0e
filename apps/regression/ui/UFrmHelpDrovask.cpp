#include "apps/regression/ui/UFrmHelpDrovask.h"

#include <QFile>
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

TFrmHelpDrovask* ShowDrovaskHelp(int32_t context) {
  QPointer<TFrmHelpDrovask>& window = DrovaskHelpWindow();
  if (!window) {
    window = new TFrmHelpDrovask;
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->ShowTopic(context);
  return window;
}

}  // namespace varnel::regression
