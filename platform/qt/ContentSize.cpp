#include "platform/qt/ContentSize.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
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

class TCaptionFit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow()) {
        int width = CaptionWidth(*dialog);
        if (const QScreen* screen = dialog->screen()) width = std::min(width, screen->availableGeometry().width());
        if (dialog->width() < width) dialog->resize(width, dialog->height());
      }
    }
    return false;
  }
};

}  // namespace

void FitDialogsToCaptions(QApplication& app) {
  static QPointer<TCaptionFit> installed;
  if (installed) return;
  installed = new TCaptionFit(&app);
  app.installEventFilter(installed);
}

}  // namespace varnel::platform::qt
