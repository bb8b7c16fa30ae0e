#include "platform/qt/MdiChildren.h"

#include "platform/qt/ContentSize.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace varnel::platform::qt {

namespace {

const char* const OpensMaximisedProperty = "varnelOpensMaximised";
// The frame's size as placed or grown here; another size means someone else
// resized it.
const char* const PlacedSizeProperty = "varnelPlacedSize";
const char* const FitPendingProperty = "varnelFitPending";

// A layout request of the window (its content changed) grows the frame once
// the request has been handled.
class TGrowWithContent : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::LayoutRequest) return false;
    // The window's own size hint changed (a request to its frame), or that of
    // its content (a request to the window).
    auto* frame = qobject_cast<QMdiSubWindow*>(watched);
    auto* window = frame ? frame->widget() : qobject_cast<QWidget*>(watched);
    if (!window || window->property(FitPendingProperty).toBool()) return false;
    window->setProperty(FitPendingProperty, true);
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, window, [guarded] {
      if (!guarded) return;
      guarded->setProperty(FitPendingProperty, false);
      FitMdiChildToContents(guarded);
    });
    return false;
  }
};

// A close request minimises the child, unless its window frees itself when
// closed.
class TMinimiseOnClose : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close) return false;
    auto* child = qobject_cast<QMdiSubWindow*>(watched);
    if (!child || !child->widget() || child->widget()->testAttribute(Qt::WA_DeleteOnClose)) return false;
    event->ignore();
    if (!child->isMinimized()) child->showMinimized();
    return true;
  }
};

bool HasMaximisedChild(const QMdiArea& area) {
  const QList<QMdiSubWindow*> children = area.subWindowList();
  return std::any_of(children.begin(), children.end(),
                     [](const QMdiSubWindow* c) { return c->isVisible() && c->isMaximized(); });
}

// The child a new one cascades from: the current one when it is shown in its
// normal state.
const QMdiSubWindow* CascadeBase(const QMdiArea& area, const QMdiSubWindow* added) {
  const QMdiSubWindow* current = area.currentSubWindow();
  if (!current || current == added || !current->isVisible() || current->isMinimized() || current->isMaximized())
    return nullptr;
  return current;
}

}  // namespace

void SetOpensMaximised(QWidget* window) { window->setProperty(OpensMaximisedProperty, true); }

bool OpensMaximised(const QWidget* window) { return window && window->property(OpensMaximisedProperty).toBool(); }

QMdiSubWindow* AddMdiChild(QMdiArea& area, QWidget* window) {
  const bool maximise = OpensMaximised(window) || HasMaximisedChild(area);
  const QSize preferred = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
  QMdiSubWindow* child = area.addSubWindow(window);
  child->installEventFilter(new TMinimiseOnClose(child));

  // The normal geometry, which a maximised child is restored to.
  child->ensurePolished();
  const QMargins frame = child->contentsMargins();
  QSize size = preferred.expandedTo(QSize(0, 0)).grownBy(frame).expandedTo(child->minimumSizeHint());
  size.setWidth(std::max(size.width(), CaptionWidth(*child)));
  QPoint position(0, 0);
  if (area.isVisible()) {
    const QRect bounds = area.viewport()->rect();
    size = size.boundedTo(bounds.size());
    if (const QMdiSubWindow* base = CascadeBase(area, child)) {
      const int step = base->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, base);
      position = base->geometry().topLeft() + QPoint(step, step);
      // Back to the corner when the cascade leaves the area.
      if (!bounds.contains(QRect(position, size))) position = bounds.topLeft();
    }
  }
  child->setGeometry(QRect(position, size));
  child->setProperty(PlacedSizeProperty, child->size());
  auto* grow = new TGrowWithContent(child);
  window->installEventFilter(grow);
  child->installEventFilter(grow);
  if (maximise) child->showMaximized();
  else child->show();
  return child;
}

void FitMdiChildToContents(QWidget* window) {
  auto* child = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
  QMdiArea* area = child ? child->mdiArea() : nullptr;
  if (!area || !child->isVisible() || child->isMaximized() || child->isMinimized() || child->isShaded()) return;
  if (child->property(PlacedSizeProperty).toSize() != child->size()) return;
  const QRect bounds = area->viewport()->rect();
  QSize wanted = window->sizeHint().expandedTo(window->minimumSizeHint()).grownBy(child->contentsMargins());
  wanted.setWidth(std::max(wanted.width(), CaptionWidth(*child)));
  const QSize size = child->size().expandedTo(wanted).boundedTo(bounds.size());
  if (size != child->size()) {
    QPoint position = child->pos();
    position.setX(std::max(bounds.left(), std::min(position.x(), bounds.right() + 1 - size.width())));
    position.setY(std::max(bounds.top(), std::min(position.y(), bounds.bottom() + 1 - size.height())));
    child->setGeometry(QRect(position, size));
  }
  child->setProperty(PlacedSizeProperty, child->size());
}

namespace {

// The children an arrangement places, in the order they were created with the
// active one last: the shown ones that are not minimised, brought back from
// the maximised state.
QList<QMdiSubWindow*> ArrangedChildren(QMdiArea& area) {
  QList<QMdiSubWindow*> children;
  QMdiSubWindow* active = area.activeSubWindow();
  for (QMdiSubWindow* child : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!child->isVisible() || child->isMinimized()) continue;
    if (child->isMaximized() || child->isShaded()) child->showNormal();
    if (child != active) children << child;
  }
  if (active && active->isVisible() && !active->isMinimized()) children << active;
  return children;
}

}  // namespace

void TileMdiChildren(QMdiArea& area) {
  const QList<QMdiSubWindow*> children = ArrangedChildren(area);
  const int n = int(children.size());
  if (n == 0) return;
  const QRect bounds = area.viewport()->rect();
  const int columns = int(std::ceil(std::sqrt(double(n))));
  const int rows = (n + columns - 1) / columns;
  int i = 0;
  for (int r = 0; r < rows; ++r) {
    // The last row's tiles share its whole width.
    const int inRow = std::min(columns, n - r * columns);
    const int top = bounds.top() + bounds.height() * r / rows;
    const int bottom = bounds.top() + bounds.height() * (r + 1) / rows;
    for (int c = 0; c < inRow; ++c, ++i) {
      const int left = bounds.left() + bounds.width() * c / inRow;
      const int right = bounds.left() + bounds.width() * (c + 1) / inRow;
      children[i]->setGeometry(QRect(left, top, right - left, bottom - top));
    }
  }
}

void CascadeMdiChildren(QMdiArea& area) {
  const QList<QMdiSubWindow*> children = ArrangedChildren(area);
  const QRect bounds = area.viewport()->rect();
  QPoint position = bounds.topLeft();
  for (QMdiSubWindow* child : children) {
    // The size the child was opened or grown at, or the larger one it was
    // given since, within the area.
    const QSize size = child->size().expandedTo(child->property(PlacedSizeProperty).toSize()).boundedTo(bounds.size());
    // Back to the corner when the cascade leaves the area.
    if (!bounds.contains(QRect(position, size))) position = bounds.topLeft();
    child->setGeometry(QRect(position, size));
    child->raise();
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    position += QPoint(step, step);
  }
}

void RestoreMdiChild(QMdiArea& area, QMdiSubWindow* child) {
  if (!child) return;
  const QMdiSubWindow* current = area.currentSubWindow();
  const bool maximise = current && current != child && current->isVisible() && current->isMaximized();
  if (maximise) child->showMaximized();
  else if (child->isMinimized()) child->showNormal();
  area.setActiveSubWindow(child);
}

void ReleaseMdiChildren(QMdiArea& area, const std::function<bool(const QWidget*)>& keep) {
  QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
  std::reverse(windows.begin(), windows.end());
  for (QMdiSubWindow* sub : windows) {
    if (keep && keep(sub->widget())) continue;
    area.removeSubWindow(sub);
    sub->hide();
    sub->deleteLater();
  }
}

void FillWindowList(QMenu& menu, QMdiArea& area, QList<QAction*>& listed) {
  for (QAction* a : listed) {
    menu.removeAction(a);
    a->deleteLater();
  }
  listed.clear();
  int n = 0;
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isVisible()) continue;
    if (n == 0) listed << menu.addSeparator();
    ++n;
    QAction* a = menu.addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()));
    a->setCheckable(true);
    a->setChecked(sub == area.activeSubWindow());
    QPointer<QMdiSubWindow> target(sub);
    QPointer<QMdiArea> owner(&area);
    QObject::connect(a, &QAction::triggered, &menu, [owner, target] {
      if (owner && target) RestoreMdiChild(*owner, target);
    });
    listed << a;
  }
}

void PlaceOverMdiArea(QWidget* window, const QWidget* owner) {
  if (!window || !owner) return;
  const QWidget* over = owner->window();
  for (const QWidget* w = owner; w; w = w->parentWidget())
    if (const auto* area = qobject_cast<const QMdiArea*>(w)) {
      over = area->viewport();
      break;
    }
  const QRect bounds(over->mapToGlobal(QPoint(0, 0)), over->size());
  // The window's frame, where the window system draws one, is kept inside too.
  const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  const QSize size = window->size().boundedTo(bounds.size() - QSize(title, 2 * title)).expandedTo(QSize(1, 1));
  window->resize(size);
  window->move(std::max(bounds.left(), bounds.right() + 1 - size.width() - title), bounds.top());
}

}  // namespace varnel::platform::qt
