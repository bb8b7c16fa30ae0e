/*
 * Gives Qt tests three tools: running a program as a child process, searching a window for content
 * that the user cannot see, and saving its picture. HiddenContent first measures the room the
 * window could grow into, then sends each visible table, tree, label and chart below it to its own
 * check. The checks append readable lines to one shared list, so an empty list means that nothing
 * was found. Tables and trees use the room to tell a fault from scrolling that cannot be avoided.
 */
#include "platform/qt/QtTestSupport.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QRegularExpression>
#include <QScreen>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace varnel::platform::qt {

ProgramRun RunProgramBriefly(const QString& program, const QStringList& args, int quitAfterMs, int timeoutMs,
                             const QString& workingDir) {
  ProgramRun run;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // insert replaces an inherited value, so the child runs offscreen whatever the caller's
  // environment says.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("VARNEL_QUIT_AFTER_MS"), QString::number(quitAfterMs));
  p.setProcessEnvironment(env);
  // Merged so that Output also holds what the program writes to its standard error.
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
  p.start(program, args);
  run.Started = p.waitForStarted(10000);
  // A program that did not start keeps the defaults: ExitCode -1, with Finished and Crashed false.
  if (!run.Started) return run;
  run.Finished = p.waitForFinished(timeoutMs);
  // Out of time: the program is killed, then given up to two seconds to end so that its status and
  // output can be read. A killed process counts as a crash exit too, so look at Finished before
  // Crashed.
  if (!run.Finished) {
    p.kill();
    p.waitForFinished(2000);
  }
  run.Crashed = p.exitStatus() == QProcess::CrashExit;
  run.ExitCode = p.exitCode();
  run.Output = QString::fromLocal8Bit(p.readAll());
  return run;
}

namespace {

std::string Named(const QWidget& w) {
  // A widget without an object name is reported by its class name, so that each fault line still
  // says where to look.
  const QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  return name.toStdString();
}

// The room of the MDI area that holds the window (else of its screen): a
// table larger than that may scroll.
QSize Room(QWidget& window) {
  // Only a direct MDI child is measured against its area. The fixed size is for a window that has
  // no screen.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()); frame && frame->mdiArea())
    return frame->mdiArea()->viewport()->size();
  return window.screen() ? window.screen()->availableSize() : QSize(1600, 1000);
}

// The width that the column's widest text needs (the first 1000 rows).
int ContentWidth(const QTableView& table, int column) {
  const QAbstractItemModel& model = *table.model();
  // The space a cell keeps around its text: a style margin of 2 gives 2 * (2 + 1) + 1 = 7 pixels.
  const int margin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) + 1;
  int widest = 0;
  for (int r = 0; r < std::min(model.rowCount(), 1000); ++r) {
    const QModelIndex index = model.index(r, column);
    // A cell may have its own font, bold for example, which needs more width than the table's
    // font.
    const QVariant font = model.data(index, Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table.font());
    const QString text = model.data(index, Qt::DisplayRole).toString();
    if (!text.isEmpty()) widest = std::max(widest, metrics.horizontalAdvance(text) + margin);
  }
  // Stays 0 when the cells hold no text, so such a column is judged by its title alone.
  return widest;
}

void CheckTable(QTableView& table, const QSize& room, std::vector<std::string>& faults) {
  const QAbstractItemModel* model = table.model();
  // An empty table has nothing that could be cut, and the code below relies on there being a last
  // row.
  if (!model || model->columnCount() == 0 || model->rowCount() == 0) return;
  const std::string name = Named(table);
  const int columns = model->columnCount();
  // A table without a header row is titled by its first row.
  const bool firstRowTitles = table.horizontalHeader()->isHidden();
  // A table none of whose cells holds a text (a panel that nothing fills)
  // has nothing to title.
  bool holdsText = !firstRowTitles;
  // Scans only when the header is hidden, and stops at the first text found. A table with a header
  // starts as true, so its blank titles are always faults.
  for (int r = 0; r < std::min(model->rowCount(), 1000) && !holdsText; ++r)
    for (int c = 0; c < columns && !holdsText; ++c)
      holdsText = !model->index(r, c).data(Qt::DisplayRole).toString().isEmpty();
  // Without a header the first row serves as titles, so at least one more row is needed for the
  // data.
  if (firstRowTitles && holdsText && model->rowCount() < 2) faults.push_back(name + ": its columns have no titles");
  const int viewWidth = table.viewport()->width(), viewHeight = table.viewport()->height();
  const int frame = 2 * table.frameWidth();
  const int contentWidth = frame + (table.verticalHeader()->isHidden() ? 0 : table.verticalHeader()->width()) +
                           table.horizontalHeader()->length();
  const int contentHeight = frame + (table.horizontalHeader()->isHidden() ? 0 : table.horizontalHeader()->height()) +
                            table.verticalHeader()->length();
  // Frame and headers are counted, as they take up room too. A table 700 wide in a view of 600 is
  // a fault when the room is 800, since the window could be wider; at a room of 650 it may scroll.
  const bool mayScrollAcross = contentWidth > room.width(), mayScrollDown = contentHeight > room.height();
  for (int c = 0; c < columns; ++c) {
    if (table.isColumnHidden(c) || table.columnWidth(c) == 0) continue;
    const QString title = firstRowTitles ? model->index(0, c).data(Qt::DisplayRole).toString()
                                         : model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const std::string column = name + " column " + std::to_string(c + 1) + " \"" + title.toStdString() + "\"";
    if (holdsText && title.trimmed().isEmpty())
      faults.push_back(name + " column " + std::to_string(c + 1) + ": no title");
    const int right = table.columnViewportPosition(c) + table.columnWidth(c);
    if (right > viewWidth && !mayScrollAcross)
      faults.push_back(column + ": cut by the view (" + std::to_string(right) + " > " + std::to_string(viewWidth) + ")");
    // A hidden header needs no width. When the first row holds the titles, ContentWidth measures
    // them with the other cells.
    const int titleWidth = table.horizontalHeader()->isHidden() ? 0 : table.horizontalHeader()->sectionSizeHint(c);
    const int need = std::max(titleWidth, ContentWidth(table, c));
    // For example, a title needing 80 and a widest cell needing 95 make a column of 90 a fault,
    // reported as 90 < 95.
    if (table.columnWidth(c) < need)
      faults.push_back(column + ": narrower than its content (" + std::to_string(table.columnWidth(c)) + " < " +
                       std::to_string(need) + ")");
  }
  const int lastRow = model->rowCount() - 1;
  // The rows lie one below the other, so checking the bottom of the last one covers those above
  // it.
  const int bottom = table.rowViewportPosition(lastRow) + table.rowHeight(lastRow);
  if (bottom > viewHeight && !mayScrollDown)
    faults.push_back(name + ": rows cut by the view (" + std::to_string(bottom) + " > " +
                     std::to_string(viewHeight) + ")");
}

void CheckChart(QChartView& view, std::vector<std::string>& faults) {
  const std::string name = Named(view);
  QChart* chart = view.chart();
  if (!chart) return;
  // A title that is set but switched off counts as missing, because the user sees neither.
  for (QAbstractAxis* axis : chart->axes())
    if (axis->isVisible() && (axis->titleText().trimmed().isEmpty() || !axis->isTitleVisible()))
      faults.push_back(name + ": an axis (" +
                       std::string(axis->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
                       ") has no title");
  if (!view.scene()) return;
  const QRect inside = view.viewport()->rect();
  for (QGraphicsItem* item : view.scene()->items()) {
    if (!item->isVisible()) continue;
    QString text;
    // The chart's texts are found as items of its scene, in either of two unrelated text classes;
    // lines, bars and other items are skipped.
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) text = t->toPlainText();
    else if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(item)) text = s->text();
    else continue;
    if (text.isEmpty()) continue;
    // Dots, as three characters or as the single ellipsis, are taken as the sign of a shortened
    // text, so a text that has them of its own is reported too.
    if (text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026)))
      faults.push_back(name + ": text cut short \"" + text.toStdString() + "\"");
    // The item's place is mapped from the scene to the view's pixels, the coordinates of inside; a
    // text that is only partly outside is a fault as well.
    const QRect at = view.mapFromScene(item->sceneBoundingRect()).boundingRect();
    if (!inside.contains(at))
      faults.push_back(name + ": text outside the view \"" + text.toStdString() + "\"");
  }
}

void CheckTree(QTreeView& tree, const QSize& room, std::vector<std::string>& faults) {
  const int content = tree.header()->length() + 2 * tree.frameWidth();
  // With columns totalling 500 and a frame of 1, the content is 502 wide. In a viewport of 400
  // that is a fault if the room is 800, but not if it is 450, where the tree has to scroll.
  if (tree.header()->length() > tree.viewport()->width() && content <= room.width())
    faults.push_back(Named(tree) + ": items cut by the view (" + std::to_string(tree.header()->length()) + " > " +
                     std::to_string(tree.viewport()->width()) + ")");
}

void CheckLabel(QLabel& label, std::vector<std::string>& faults) {
  // Wrapped text has no single line width to compare, and the markup of rich text would be
  // measured as if it were shown.
  if (label.wordWrap() || label.text().isEmpty() || label.textFormat() == Qt::RichText) return;
  QString text = label.text();
  // Drops each ampersand that no other follows, so the shortcut marks are not measured: "&File"
  // becomes "File" and "A && B" becomes "A & B".
  text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  int widest = 0;
  // Line breaks split the text, so the widest line decides and not the sum of them.
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, label.fontMetrics().horizontalAdvance(line));
  if (label.contentsRect().width() - 2 * label.margin() < widest)
    faults.push_back(Named(label) + ": text cut \"" + text.toStdString() + "\" (" +
                     std::to_string(label.contentsRect().width()) + " < " + std::to_string(widest) + ")");
}

}  // namespace

// Searches at any depth below the window, but does not check the window itself. Visibility is
// asked relative to it, so the checks also work on a window that is not shown, while pages hidden
// inside it are left out.
std::vector<std::string> HiddenContent(QWidget& window) {
  std::vector<std::string> faults;
  const QSize room = Room(window);
  for (QTableView* table : window.findChildren<QTableView*>())
    if (table->isVisibleTo(&window)) CheckTable(*table, room, faults);
  for (QTreeView* tree : window.findChildren<QTreeView*>())
    if (tree->isVisibleTo(&window)) CheckTree(*tree, room, faults);
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window)) CheckLabel(*label, faults);
  for (QChartView* chart : window.findChildren<QChartView*>())
    if (chart->isVisibleTo(&window)) CheckChart(*chart, faults);
  return faults;
}

void SaveShot(QWidget& window, const QString& name) {
  const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_SHOTS"));
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // For an MDI child the surrounding subwindow is taken, so the picture includes its frame and
  // caption.
  QWidget* shown = window.parentWidget() && qobject_cast<QMdiSubWindow*>(window.parentWidget())
                       ? window.parentWidget()
                       : &window;
  shown->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace varnel::platform::qt
