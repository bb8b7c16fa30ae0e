// The Qt side of naive Bayes: the parameter dialog's form and the model
// window.
//
// Controls carry object names (RgPriors, SvPriors, TreeNaive, Probas,
// ToolButton1, ToolButton2) so that tests find them.
#pragma once

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QDialog>
#include <initializer_list>

#include "core/methods/bayes/UFrmDlgNaiveBayes.h"
#include "core/methods/bayes/UFrmNaiveBayes.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QSplitter;
class QTableView;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnel::data {
class TSaveCopyGridView;
}

class QBoxLayout;

namespace varnel::methods {

class TFrmDlgNaiveBayesForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgNaiveBayesForm(TFrmDlgNaiveBayes& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgNaiveBayes& Request;
  QButtonGroup* RgPriors;
};

// The conditional probabilities of the table chosen in the tree, cell by
// cell as the window object writes them, its first row as the column titles.
class TProbasModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TProbasModel(TFrmNaiveBayes& window, QObject* parent) : QAbstractTableModel(parent), Window(window) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Refresh() {
    beginResetModel();
    endResetModel();
  }

 private:
  TFrmNaiveBayes& Window;
};

class TFrmNaiveBayesForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmNaiveBayesForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  data::TSaveCopyGridView* SvPriors;
  QTreeWidget* TreeNaive;
  QTableView* Probas;

 private:
  TFrmNaiveBayes& Model() const { return WindowAs<TFrmNaiveBayes>(); }
  // TreeNaiveChanging, then TreeNaiveChange.
  void CurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  // The splitter's panes at the size the left one asks for.
  void FitPanes();
  TProbasModel* ProbasModel;
  QWidget* Left;
  QSplitter* Splitter;
};

// Registers the model window with the Qt port.
void RegisterNaiveBayesWindow();

// A group box of radio buttons (the group box named `name`) added to the
// layout, the item at `checked` checked; the buttons' ids count from 0.
QButtonGroup* AddRadioGroup(QWidget* form, QVBoxLayout* layout, const char* caption, const char* name,
                           std::initializer_list<const char*> items, int checked);
// The radio group " Priors " (RgPriors) of the Bayesian methods' dialogs,
// added to the layout with the choice checked; the buttons' ids are the
// choices.
QButtonGroup* AddPriorsGroup(QWidget* form, QVBoxLayout* layout, int priors);
// The OK (named okName) and Cancel buttons of a method dialog.
void AddOkCancel(QDialog* form, QVBoxLayout* layout, const char* okName);

}  // namespace varnel::methods
