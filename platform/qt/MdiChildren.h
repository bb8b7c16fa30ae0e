// MDI child windows as the desktop platform of these programs handles them.
//
// Closing: a child whose close handler frees it (Qt::WA_DeleteOnClose on the
// window) is freed; any other child is only minimised, so that a window the
// program keeps for the whole run (the learning-set editor, the report, a
// model window) can always be brought back from the "Window" menu.
//
// Opening: a child opens maximised when the current child is maximised or when
// the window asks for it; otherwise it opens at its own size (the size it was
// given, else its size hint), bounded by the area, cascaded below and to the
// right of the current child and inside the area.
//
// Growing: while a child is in its normal state and keeps the size it was
// given, it grows to its window's size hint whenever its content asks for more
// room (a model shown after the window opened, a table filled), within the
// area, moving left and up to stay inside it. A child resized by the user, or
// by the program, keeps its size.
#pragma once

#include <QList>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace varnel::platform::qt {

// Makes the window a child of the area and shows it as above.
QMdiSubWindow* AddMdiChild(QMdiArea& area, QWidget* window);

// Grows the window's MDI frame to the window's size hint as above; nothing
// for a window that is not a normal MDI child of its size.
void FitMdiChildToContents(QWidget* window);

// The window opens maximised when it becomes an MDI child.
void SetOpensMaximised(QWidget* window);
bool OpensMaximised(const QWidget* window);

// "Tile" and "Cascade": the shown children that are not minimised (the
// maximised ones brought back to their normal state) are placed inside the
// area, which never grows and never resizes the window that holds it.
// Tiling shares the area out in a grid of rows as even as can be, without
// overlaps; cascading keeps each child at the size it opened or was grown at
// (or the larger one it was given since), within the area, each a title bar
// below and right of the one before and back in the corner when the next
// would leave the area, the active child last, in front.
void TileMdiChildren(QMdiArea& area);
void CascadeMdiChildren(QMdiArea& area);

// Brings a child back and activates it: a minimised child is restored (to the
// maximised state when the current child is maximised).
void RestoreMdiChild(QMdiArea& area, QMdiSubWindow* child);

// Releases, from the last created to the first, every child whose window
// `keep` does not keep: released, not closed (a child whose close only
// minimises it goes all the same); each is freed once the event in progress
// is over.
void ReleaseMdiChildren(QMdiArea& area, const std::function<bool(const QWidget*)>& keep);

// The "Window" menu's list of the visible children: removes the actions of
// the previous list (listed), then appends a separator and one ticked-when-
// active action "&n caption" per child, which brings that child back.
void FillWindowList(QMenu& menu, QMdiArea& area, QList<QAction*>& listed);

// Places a window of its own (a tool window that stays on top) in the top
// right corner of the MDI area that holds `owner` (else of owner's window),
// bounded by it.
void PlaceOverMdiArea(QWidget* window, const QWidget* owner);

}  // namespace varnel::platform::qt
