// "Filter active examples": the form over TFrmSelectActiveSample.
#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QTreeWidget;
class QPushButton;

namespace varnel {
struct TFrmSelectActiveSample;
}

namespace varnel::data {

class TFrmSelectActiveSampleForm : public QDialog {
  Q_OBJECT
 public:
  // Keeps a reference to the request, which must outlive the form.
  TFrmSelectActiveSampleForm(TFrmSelectActiveSample& request, QWidget* parent = nullptr);
  // Refuses to close while the strata do not sum to 100.
  void accept() override;

  // The widgets are created in the constructor and belong to their Qt parents, so they must not be
  // deleted through these pointers.
  QButtonGroup* RgFMethod;
  QTabWidget* PgControl;
  QLabel* PanelFond;
  QSpinBox* SpinDebut;
  QSpinBox* SpinFin;
  QSpinBox* SpinPercent;
  QLabel* LblSelect;
  QRadioButton* RbSimple;
  QRadioButton* RbStratified;
  QGroupBox* GBParameters;
  QListWidget* LstAttribute;
  QTableWidget* StgValues;
  QListWidget* LstBoxVar;
  QListWidget* LstOpCont;
  QListWidget* LstOpDis;
  QGroupBox* GrpBoxOneValue;
  QLineEdit* EdValue;
  QGroupBox* GrpBoxSeveralValues;
  QListWidget* LstVarValues;
  QRadioButton* RbAnd;
  QRadioButton* RbOr;
  QPushButton* BtnValidate;
  QTreeWidget* LView;
  QMenu* PopMusic;

 private:
  // The Show methods copy from the request to the widgets, ReadStrata the other way.
  void ShowMethod();
  void ShowRuleControls();
  void ShowTree();
  void ReadStrata();
  void ShowStrata();
  TFrmSelectActiveSample& Request;
  // True while the form changes its own widgets, so that guarded handlers do not take the
  // resulting signals for user input.
  bool Updating = false;
};

void RegisterSelectActiveSampleForm();

}  // namespace varnel::data
