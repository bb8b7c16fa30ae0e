// The regression program's help window: the README's section on the program,
// which the program carries in its resources, shown in a browser window of its
// own. "&Index" opens it at the section's start; F1 in a form with a help
// context opens it at that form's topic.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QTextBrowser;

namespace varnel::regression {

// The README's section on the program as Markdown ("" when the program was
// built without it).
QString DrovaskHelpText();

class TFrmHelpDrovask : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmHelpDrovask(QWidget* parent = nullptr);
  QTextBrowser* Browser() const { return Text; }
  // Shows the window at the topic of the help context (0: the start).
  void ShowTopic(int32_t context);

 private:
  QTextBrowser* Text;
};

// The help window of the run (created on first use), shown at the context's
// topic.
TFrmHelpDrovask* ShowDrovaskHelp(int32_t context);
// The help window of the run while it is open.
QPointer<TFrmHelpDrovask>& DrovaskHelpWindow();

}  // namespace varnel::regression
