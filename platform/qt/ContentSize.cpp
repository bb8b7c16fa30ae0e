#include "platform/qt/ContentSize.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace varnel::platform::qt {

namespace {

const char* const FitPendingProperty = "varnelFitColumnsPending";

// The width the column's titles and values need, as the view's delegate
// draws them (the first 1000 rows).
int ContentWidth(const QTableView& table, int column) {
  const QAbstractItemModel& model = *table.model();
  QStyleOptionViewItem option;
  option.initFrom(table.viewport());
  option.font = table.font();
  option.fontMetrics = QFontMetrics(table.font());
  option.features = QStyleOptionViewItem::HasDisplay;
  option.state |= QStyle::State_Enabled;
  int widest = 0;
  for (int r = 0; r < std::min(model.rowCount(), 1000); ++r) {
    const QModelIndex index = model.index(r, column);
    if (QAbstractItemDelegate* delegate = table.itemDelegateForIndex(index))
      widest = std::max(widest, delegate->sizeHint(option, index).width());
  }
  return widest + (table.showGrid() ? 1 : 0);
}

void WidenColumns(QTableView& table, int widest) {
  table.setProperty(FitPendingProperty, false);
  const QAbstractItemModel* model = table.model();
  if (!model) return;
  QHeaderView& header = *table.horizontalHeader();
  for (int c = 0; c < model->columnCount(); ++c) {
    if (table.isColumnHidden(c)) continue;
    const int title = header.isHidden() ? 0 : header.sectionSizeHint(c);
    const int need = std::min(widest, std::max(title, ContentWidth(table, c)));
    if (table.columnWidth(c) < need) table.setColumnWidth(c, need);
  }
  table.updateGeometry();
}

}  // namespace

void FitColumnsToContents(QTableView& table, int widest) {
  table.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // The table is held as a QObject and asked whether it still is a table: its
  // model, one of its children, also signals while the table is destroyed,
  // when it is a table no more.
  QPointer<QObject> guarded(&table);
  auto schedule = [guarded, widest] {
    QTableView* live = qobject_cast<QTableView*>(guarded.data());
    if (!live || live->property(FitPendingProperty).toBool()) return;
    live->setProperty(FitPendingProperty, true);
    QTimer::singleShot(0, live, [guarded, widest] {
      if (QTableView* later = qobject_cast<QTableView*>(guarded.data())) WidenColumns(*later, widest);
    });
  };
  auto connectModel = [&table, schedule] {
    QAbstractItemModel* model = table.model();
    if (!model) return;
    QObject::connect(model, &QAbstractItemModel::modelReset, &table, schedule);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &table, schedule);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &table, schedule);
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, &table, schedule);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, &table, schedule);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &table, schedule);
  };
  connectModel();
  WidenColumns(table, widest);
}

int CaptionWidth(const QWidget& window) {
  QString caption = window.windowTitle();
  const QString program = QGuiApplication::applicationDisplayName();
  if (window.isWindow() && !program.isEmpty() && caption != program)
    caption += QStringLiteral(" \u2014 ") + program;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  // The icon and three buttons, then the text with a margin on each side.
  return QFontMetrics(font).horizontalAdvance(caption) + 4 * title + 2 * title;
}

namespace {

const char* const CaptionRowProperty = "varnelCaptionRow";

// Widens the dialog to its caption; a dialog of fixed width (a layout of
// fixed size, a message box) stays fixed, at the wider width.
void FitCaption(QDialog& dialog) {
  int width = CaptionWidth(dialog);
  if (const QScreen* screen = dialog.screen()) width = std::min(width, screen->availableGeometry().width());
  if (dialog.width() >= width) return;
  // A message box sets its own fixed size from its layout's least width, as
  // it shows and after each change: a row as wide as the caption, under the
  // rest, widens that.
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid && !box->property(CaptionRowProperty).toBool()) {
      box->setProperty(CaptionRowProperty, true);
      const QMargins margins = grid->contentsMargins();
      grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum),
                    grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    }
    return;
  }
  if (dialog.minimumWidth() == dialog.maximumWidth()) dialog.setFixedWidth(width);
  else if (dialog.maximumWidth() < width) dialog.setMaximumWidth(width);
  dialog.resize(width, dialog.height());
}

// The dialog is fitted as it shows and again once its own show handler has
// set its size (a message box sets the width its text needs as it shows);
// then after each activation of its layout (a layout of fixed size sets the
// width its content needs whenever the content changes). The application's
// filter sees an event before the dialog's layout; the dialog's own filter,
// after.
class TCaptionFit : public QObject {
 public:
  explicit TCaptionFit(QObject* parent, bool everyDialog) : QObject(parent), EveryDialog(everyDialog) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != (EveryDialog ? QEvent::Show : QEvent::LayoutRequest)) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    FitCaption(*dialog);
    if (EveryDialog) {
      if (!dialog->property(FittedProperty).toBool()) {
        dialog->setProperty(FittedProperty, true);
        dialog->installEventFilter(new TCaptionFit(dialog, false));
      }
      QPointer<QDialog> guarded(dialog);
      QTimer::singleShot(0, dialog, [guarded] {
        if (guarded && guarded->isVisible()) FitCaption(*guarded);
      });
    }
    return false;
  }

 private:
  static constexpr const char* FittedProperty = "varnelCaptionFitted";
  bool EveryDialog;
};

}  // namespace

void FitDialogsToCaptions(QApplication& app) {
  static QPointer<TCaptionFit> installed;
  if (installed) return;
  installed = new TCaptionFit(&app, true);
  app.installEventFilter(installed);
}

}  // namespace varnel::platform::qt
