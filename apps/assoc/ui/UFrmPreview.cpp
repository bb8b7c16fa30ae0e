/*
 * Builds a report page window and supplies one detail record per printing: BeforePrint sets a
 * flag, and NeedData clears it while copying the source editor's HTML into the read-only view.
 */
#include "apps/assoc/ui/UFrmPreview.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace varnel::assoc {

TFrmPreviewReport::TFrmPreviewReport(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FrmPreviewReport"));
  setWindowTitle(QStringLiteral("Preview report"));
  Header = new QLabel(QStringLiteral("Varnel Report"), this);
  Header->setObjectName(QStringLiteral("PageHeader"));
  QFont headerFont = Header->font();
  headerFont.setPointSize(12);
  Header->setFont(headerFont);
  Detail = new QTextEdit(this);
  Detail->setObjectName(QStringLiteral("Detail"));
  Detail->setReadOnly(true);
  Footer = new QLabel(QStringLiteral("Ordel Lab Product"), this);
  Footer->setObjectName(QStringLiteral("PageFooter"));
  QFont footerFont = Footer->font();
  footerFont.setPointSize(8);
  Footer->setFont(footerFont);
  Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Header);
  layout->addWidget(Detail, 1);
  layout->addWidget(Footer);
  // A Letter page in portrait, at a millimetre a pixel.
  resize(216, 279);
  hide();
}

void TFrmPreviewReport::SetReportEditor(QTextEdit* editor) { Source = editor; }

// The flag is read and then cleared: after one BeforePrint the first call returns true and the
// second false, and the second leaves the detail text alone.
bool TFrmPreviewReport::NeedData() {
  const bool more = MoreData;
  MoreData = false;
  if (more) Detail->setHtml(DetailText());
  return more;
}

// An editor that was not set, or has been destroyed since, gives an empty text.
QString TFrmPreviewReport::DetailText() const { return Source ? Source->toHtml() : QString(); }

}  // namespace varnel::assoc
