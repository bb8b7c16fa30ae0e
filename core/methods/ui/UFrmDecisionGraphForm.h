// The Qt tree window: the drawing in a scrolled area, the "Tree management"
// menu, the node pop-up menu, the node information window, the covered
// examples window and the decimal-places dialog. Each forwards to its window
// object (UFrmDecisionGraph.h, UFrmDecisionGraphNodeInformation.h,
// UFrmGridCoveredExamples.h).
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <memory>

#include "core/methods/trees/UCalcTreeLayout.h"
#include "core/methods/trees/UFrmDecisionGraph.h"
#include "core/methods/trees/UFrmGridCoveredExamples.h"
#include "core/workbench/ui/pointerform.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QTextBrowser;

namespace varnel::methods {

// The boxes of the tree measured from the font the window draws with.
void MeasureTree(TListeNode& nodes);
// The tree drawn on a white bitmap of (extent + 10) x (vertical extent + 10)
// units at zoom 100, offsets 10, 10, its boxes measured first: the picture
// that "Copy" puts on the clipboard.
QImage RenderTree(TListeNode& nodes);

class TTreeDrawingArea;
class TFrmNodeInformationForm;

class TFrmShowDecisionGraphForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmShowDecisionGraphForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  ~TFrmShowDecisionGraphForm() override;
  void ModelChanged() override;
  void Released() override;

  TFrmShowDecisionGraph& Graph() const { return WindowAs<TFrmShowDecisionGraph>(); }
  TTreeDrawingArea* Drawing() const { return Area; }
  QMenu* TreeMenu() const { return MenuTree; }
  QMenu* PopupMenu() const { return Popup; }
  TFrmNodeInformationForm* NodeInformationForm() const { return Information; }
  // "Copy": the drawing as a bitmap on the clipboard.
  void CopyDrawing();
  // Opens the pop-up menu at a point of the drawing (the caption updated).
  void OpenPopup(const QPoint& global);

 protected:
  // The wheel zooms: up in, down out.
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QAction* Add(QMenu* menu, const char* caption, void (TFrmShowDecisionGraph::*command)(),
               const QKeySequence& shortcut = {});
  TTreeDrawingArea* Area = nullptr;
  QScrollArea* Scroll = nullptr;
  QMenu* MenuTree = nullptr;
  QMenu* MenuGrowing = nullptr;
  QMenu* Popup = nullptr;
  QAction* PopupTitle = nullptr;
  TFrmNodeInformationForm* Information = nullptr;
};

// The drawing surface: paints the tree and forwards the mouse.
class TTreeDrawingArea : public QWidget {
  Q_OBJECT
 public:
  explicit TTreeDrawingArea(TFrmShowDecisionGraphForm& form);
  void UpdateSize();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TFrmShowDecisionGraphForm& Form;
};

// "Node information": a tool window that stays on top.
class TFrmNodeInformationForm : public QWidget {
  Q_OBJECT
 public:
  TFrmNodeInformationForm(TFrmNodeInformation& model, QWidget* owner);
  ~TFrmNodeInformationForm() override;
  void Refresh();

  QTableWidget* CandidateGrid = nullptr;
  QTableWidget* SplitGrid = nullptr;
  QLabel* SplitPanel = nullptr;
  QLabel* ExamplesPanel = nullptr;
  QPlainTextEdit* RuleMemo = nullptr;
  QTextBrowser* ContinuousPane = nullptr;
  QTextBrowser* DiscretePane = nullptr;

 private:
  void RefreshSplitGrid();
  TFrmNodeInformation& Model;
  bool Placed = false;
};

// "Subsample on Level l, Node p": modal, freed when closed.
class TFrmCoveredExamplesForm : public QDialog {
  Q_OBJECT
 public:
  TFrmCoveredExamplesForm(std::shared_ptr<TFrmCoveredExamples> model, QWidget* parent = nullptr);

  QTableWidget* Grid = nullptr;
  QListWidget* Attributes = nullptr;
  QPlainTextEdit* RuleMemo = nullptr;
  QLabel* AttributesStatus = nullptr;
  QLabel* ExamplesStatus = nullptr;
  QMenu* Popup = nullptr;

 private:
  std::shared_ptr<TFrmCoveredExamples> Model;
};

// "Select an attribute for splitting": created at start-up, opened by no
// command; owns its form object.
class TFrmChooseSplitForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmChooseSplitForm(QWidget* parent = nullptr);
  // Shows the node's candidates (nullptr: none).
  void SetNode(TNode* node);

  TFrmChooseSplit Model;
  QListWidget* AttributeList = nullptr;
  QTableWidget* SplitGrid = nullptr;
  QPushButton* OkButton = nullptr;

 private:
  void RefreshSplitGrid();
};

// "Decimal places for tree representation".
class TDlgDecimalPlacesForm : public QDialog {
  Q_OBJECT
 public:
  TDlgDecimalPlacesForm(TDlgDecimalPlaces& request, QWidget* parent = nullptr);
  void accept() override;
  QSpinBox* Spin = nullptr;

 private:
  TDlgDecimalPlaces& Request;
};

// Registers the tree window, the covered-examples window and the dialog.
void RegisterTreeWindows();

}  // namespace varnel::methods
