// The report preview "Preview report": made at start-up, shown by no command.
// A page (Letter, portrait, millimetres) with the header "Varnel Report", one
// detail record holding the analysis report's text, and the footer "Ordel
// Lab Product" on the right.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace varnel::assoc {

class TFrmPreviewReport : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmPreviewReport(QWidget* parent = nullptr);

  // FormCreate's tie: the detail's rich text comes from this editor.
  void SetReportEditor(QTextEdit* editor);
  // A printing starts: one detail record is owed.
  void BeforePrint() { MoreData = true; }
  // Whether a detail record follows; true once per printing.
  bool NeedData();
  // The detail record's text: the report editor's, as rich text.
  QString DetailText() const;

  QLabel& PageHeader() const { return *Header; }
  QLabel& PageFooter() const { return *Footer; }

 private:
  QPointer<QTextEdit> Source;
  QTextEdit* Detail;
  QLabel* Header;
  QLabel* Footer;
  bool MoreData = false;
};

}  // namespace varnel::assoc
