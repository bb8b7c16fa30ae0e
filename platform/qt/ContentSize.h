// Windows that open at the size of what they hold.
//
// A table shows its columns as wide as their titles and values (never
// narrower than the width they were given, at most `widest` pixels), again
// after each change of its model, and asks its layout for the room of its
// whole content. A window's caption is shown whole: a dialog opens at least
// as wide as its title bar needs.
#pragma once

class QApplication;
class QTableView;
class QWidget;

namespace varnel::platform::qt {

// The table widens its columns to their titles and values after each change
// of its model (once the change is over), and its size hint covers all its
// columns and rows.
void FitColumnsToContents(QTableView& table, int widest = 400);

// The width a window's title bar needs to show its whole caption (the
// program's name that the window system adds to top-level captions
// included), with the title bar's buttons.
int CaptionWidth(const QWidget& window);

// Every dialog of the application opens at least as wide as its caption
// needs (within its screen).
void FitDialogsToCaptions(QApplication& app);

}  // namespace varnel::platform::qt
