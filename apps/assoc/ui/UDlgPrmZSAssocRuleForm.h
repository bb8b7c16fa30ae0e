// The dialog "Association Rule Parameters": two tabs, "Learning" (support,
// confidence, maximum rule and consequent lengths) and "Measures" (the beta
// of the F-measure), "Ok" and "Cancel". Made once at start-up and reused: the
// values typed last stay. "Ok" is refused, with a message naming the field,
// while a text is not a number or the support is not above 0.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/assoc/UDlgPrmZSAssocRule.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace varnel::assoc {

class TdlgPrmZSAssocForm : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgPrmZSAssocForm(QWidget* parent = nullptr);

  // Shows the fields modally; on OK (and on Cancel, as a dialog that is
  // kept would) the request gets what was typed. True on OK.
  bool Execute(TdlgPrmZSAssoc& request);

  QLineEdit& EdSupport() const { return *Support; }
  QLineEdit& EdConfidence() const { return *Confidence; }
  QSpinBox& SpinRuleLength() const { return *RuleLength; }
  QSpinBox& SpinConsLength() const { return *ConsLength; }
  QLineEdit& EdBeta() const { return *Beta; }
  QTabWidget& Pages() const { return *Tabs; }
  QPushButton& OkButton() const { return *Ok; }

  void accept() override;

  // The form made at start-up.
  static QPointer<TdlgPrmZSAssocForm>& Instance();

 private:
  void Store(TdlgPrmZSAssoc& request) const;

  QLineEdit* Support;
  QLineEdit* Confidence;
  QSpinBox* RuleLength;
  QSpinBox* ConsLength;
  QLineEdit* Beta;
  QTabWidget* Tabs;
  QPushButton* Ok;
};

// Registers the dialog with the Qt port under "TdlgPrmZSAssoc".
void RegisterPrmZSAssocForm();

}  // namespace varnel::assoc
