// The Qt side of naive Bayes: the parameter dialog's form and the model
// window.
//
// Controls carry object names (RgPriors, SvPriors, TreeNaive, Probas,
// ToolButton1, ToolButton2) so that tests find them.
#pragma once

#include <QAbstractTableModel>
#include <QButtonGroup>

#include "core/methods/UFrmDlgNaiveBayes.h"
#include "core/methods/UFrmNaiveBayes.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnel::data {
class TSaveCopyGridView;
}

class QBoxLayout;

namespace varnel::methods {

// The radio group " Priors " (RgPriors) of the learners that choose their
// priors: 0 "&User defined", 1 "&Same of all classes", 2 "Unconditional
// &Class Distribtion", the item `checked` selected; added to the layout.
QButtonGroup* AddPriorsGroup(QWidget* parent, QBoxLayout* layout, int checked);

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
// cell as the window object writes them.
class TProbasModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TProbasModel(TFrmNaiveBayes& window, QObject* parent) : QAbstractTableModel(parent), Window(window) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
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
  TFrmNaiveBayes& Model() const { return static_cast<TFrmNaiveBayes&>(Window()); }
  // TreeNaiveChanging, then TreeNaiveChange.
  void CurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  TProbasModel* ProbasModel;
};

// Registers the model window with the Qt port.
void RegisterNaiveBayesWindow();

}  // namespace varnel::methods
