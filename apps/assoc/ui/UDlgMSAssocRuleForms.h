// The forms of the memory-safe extractors and of the A PRIORI run:
// "Paramétrage assoc. memory safe" (support, confidence, depth, the rule
// file's name with its save button, "Visualize rules"), "A Priori
// Parameters" (two percentages) and "Contrôle exécution", shown on top while
// an extractor runs: the rules made so far every 300 ms and "Abort". The
// two dialogs are made once at start-up and keep what was typed.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/assoc/UDlgMSAssocRule.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace varnel::assoc {

class TfrmMSAssocRuleParameterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMSAssocRuleParameterForm(QWidget* parent = nullptr);
  // Shows the request's values modally; on OK the request gets what was
  // typed. True on OK.
  bool Execute(TfrmMSAssocRuleParameter& request);
  void accept() override;

  QSpinBox& SpinSupport() const { return *Support; }
  QSpinBox& SpinConfiance() const { return *Confidence; }
  QSpinBox& SpinDepth() const { return *Depth; }
  QLineEdit& FileSave() const { return *FileName; }
  QPushButton& FileSaveButton() const { return *Browse; }
  QCheckBox& ChkLoad() const { return *Load; }

  static QPointer<TfrmMSAssocRuleParameterForm>& Instance();

 private:
  void Store(TfrmMSAssocRuleParameter& request) const;
  void ChooseFile();

  QSpinBox* Support;
  QSpinBox* Confidence;
  QSpinBox* Depth;
  QLineEdit* FileName;
  QPushButton* Browse;
  QCheckBox* Load;
  bool AskBeforeReplacing = false;
  bool ReplaceConfirmed = false;
};

class TdlgPrmAPrioriForm : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgPrmAPrioriForm(QWidget* parent = nullptr);
  bool Execute(TdlgPrmAPriori& request);
  void accept() override;

  QSpinBox& SpinSupport() const { return *Support; }
  QSpinBox& SpinConfiance() const { return *Confidence; }

  static QPointer<TdlgPrmAPrioriForm>& Instance();

 private:
  QSpinBox* Support;
  QSpinBox* Confidence;
};

class TdlgControlExecution : public QDialog {
  Q_OBJECT
 public:
  // Watches the commands' extractor runs.
  explicit TdlgControlExecution(TExecutionControl& control, QWidget* parent = nullptr);
  ~TdlgControlExecution() override;

  QLabel& LblNbRules() const { return *Rules; }
  QPushButton& AbortButton() const { return *Abort; }
  QTimer& Timer() const { return *FTimer; }
  // The timer's tick: "[%d] règles en %d ms.".
  void TimerTick();

 private:
  TExecutionControl& Control;
  QLabel* Rules;
  QPushButton* Abort;
  QTimer* FTimer;
};

// Registers the two dialogs with the Qt port under their class names.
void RegisterMSAssocForms();

}  // namespace varnel::assoc
