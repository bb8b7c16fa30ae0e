// The Qt forms of the statistics commands' dialogs: each edits its request
// struct (UStatDialogs.h) and is registered with the Qt port under the
// request's class name.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace varnel {
struct TExampleSetChoice;
struct TFrmDescriptiveStatistic;
struct TFrmSelectVarChi2;
struct TFrmStatCond;
struct TFrmSelectScatter;
struct TFrmShowStat;
}  // namespace varnel

namespace varnel::data {

// " Examples ": the four radio buttons (ids TExampleSetChoice::Set), enabled
// and checked as the choice says; a click checks the choice.
QButtonGroup* ExamplesGroup(QWidget* parent, QBoxLayout* layout, TExampleSetChoice& choice,
                            const char* idleCaption);

// "Descriptive statistics options".
class TFrmDescriptiveStatisticForm : public QDialog {
  Q_OBJECT
 public:
  TFrmDescriptiveStatisticForm(TFrmDescriptiveStatistic& request, QWidget* parent = nullptr);
  void accept() override;

  QTabWidget* Pages;
  QListWidget* LstBoxCont;
  QListWidget* LstBoxCat;
  QCheckBox* Median;
  QButtonGroup* Examples;

 private:
  TFrmDescriptiveStatistic& Request;
};

// "Select variables".
class TFrmSelectVarChi2Form : public QDialog {
  Q_OBJECT
 public:
  TFrmSelectVarChi2Form(TFrmSelectVarChi2& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* LstBox1;
  QListWidget* LstBox2;
  QButtonGroup* Examples;

 private:
  TFrmSelectVarChi2& Request;
};

// "Conditionnal descriptive statistics".
class TFrmStatCondForm : public QDialog {
  Q_OBJECT
 public:
  TFrmStatCondForm(TFrmStatCond& request, QWidget* parent = nullptr);
  void accept() override;

  QListWidget* LstBoxCont;
  QComboBox* CmbCategorical;
  QCheckBox* Median;
  QButtonGroup* Examples;

 private:
  TFrmStatCond& Request;
};

// An edit that takes an attribute name dragged from the attribute list.
class TAttributeDropEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  // Returns true when the dropped name was taken.
  std::function<bool(const std::string&)> OnDrop;
  bool DropName(const QString& name);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// "Select attributes for scatterplot".
class TFrmSelectScatterForm : public QDialog {
  Q_OBJECT
 public:
  TFrmSelectScatterForm(TFrmSelectScatter& request, QWidget* parent = nullptr);

  QListWidget* LstBAttributes;
  TAttributeDropEdit* EdX;
  TAttributeDropEdit* EdY;
  QGroupBox* Markers;
  QComboBox* CmbMarkers;
  QButtonGroup* Examples;
  QPushButton* BtnOK;

 private:
  void UpdateOk();
  TFrmSelectScatter& Request;
};

// "Consulter les statistiques...".
class TFrmShowStatForm : public QDialog {
  Q_OBJECT
 public:
  TFrmShowStatForm(TFrmShowStat& request, QWidget* parent = nullptr);

  QComboBox* Attributes;
  std::vector<QLineEdit*> Fields;

 private:
  void ShowFields();
  TFrmShowStat& Request;
};

// Registers the five forms with the Qt port.
void RegisterStatForms();

}  // namespace varnel::data
