// The Qt side of the rule learners and decision lists: the five parameter
// forms, the rule-base window and the decision-list window.
//
// Controls carry the object names the tests look for (EdSignif, edSupport,
// CmbRuleEvaluation, SpinCF, CmbFunction, ChkPruning, SpinPruningSet, BitBtn1;
// LstRules, PnlTop, PnlBottom, DecisionList). The windows draw what their
// window object holds and forward clicks and menus to it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "core/methods/rules/UFrmDecisionList.h"
#include "core/methods/rules/UFrmDlgRuleInduction.h"
#include "core/methods/rules/UFrmKBSInducted.h"
#include "core/workbench/ui/pointerform.h"
#include "core/workbench/ui/UFicheParametreBaseForm.h"

class QLabel;
class QMenu;
class QTreeWidget;

namespace varnel::methods {

class TFrmDlgPrmCN2Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgPrmCN2Form(TFrmDlgPrmCN2& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgPrmCN2& Request;
  QLineEdit* EdSignif;
};

class TFrmDlgPrmCN2ImprovedForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgPrmCN2ImprovedForm(TFrmDlgPrmCN2Improved& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgPrmCN2Improved& Request;
  QLineEdit* EdSignif;
  QLineEdit* EdSupport;
  QComboBox* CmbRuleEvaluation;
};

class TFrmDlgC45RulesForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgC45RulesForm(TFrmDlgC45Rules& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgC45Rules& Request;
  QSpinBox* SpinCF;
};

class TFrmDlgDLCN2Form : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgDLCN2Form(TFrmDlgDLCN2& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgDLCN2& Request;
  QLineEdit* EdSignif;
  QComboBox* CmbFunction;
};

class TFrmDlgDLIREPForm : public workbench::TFormParametersForm {
  Q_OBJECT
 public:
  TFrmDlgDLIREPForm(TFrmDlgDLIREP& request, QWidget* parent = nullptr);
  void accept() override;

 private:
  TFrmDlgDLIREP& Request;
  QComboBox* CmbFunction;
  QCheckBox* ChkPruning;
  QSpinBox* SpinPruningSet;
};

// "Rule base": the list view of the rules under " Number of rules : ", the
// default rule's counts below; the menu "&Rule base management" ("Create
// &KBS...") and the pop-up menu ("Prune rules here", "Font...").
class TFrmKBSInductedForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmKBSInductedForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  QTreeWidget* LstRules;
  QLabel* PnlTop;
  QLabel* PnlBottom;
  QMenu* Popup;

 private:
  TFrmKBSInducted& Model() const { return WindowAs<TFrmKBSInducted>(); }
  void ChooseFont();
};

// "Decision List": the tree view of the rules; the menu "&Decision list
// management", its tool bar and the pop-up menu.
class TFrmDecisionListForm : public workbench::TPointerform {
  Q_OBJECT
 public:
  explicit TFrmDecisionListForm(std::shared_ptr<TFrmLearning> window, QWidget* parent = nullptr);
  void ModelChanged() override;

  QTreeWidget* DecisionList;
  QMenu* Popup;

 private:
  TFrmDecisionList& Model() const { return WindowAs<TFrmDecisionList>(); }
  void ChooseFont();
};

// Registers the two windows with the Qt port.
void RegisterRuleInductionWindows();

}  // namespace varnel::methods
