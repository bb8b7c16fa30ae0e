// The attribute picker "Select attributes for analysis": the dataset's
// attributes on the left (several may be selected), the chosen ones on the
// right, ">>", "Clear selection", "Ok", "Cancel" and a message line. Made
// once at start-up; each run fills it from the grid.
#pragma once

#include <QDialog>
#include <QPointer>

#include "apps/assoc/UDlgSelectAttributes.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace varnel::assoc {

class TDlgSelectAttributesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgSelectAttributesForm(QWidget* parent = nullptr);

  // Shows the request's lists modally, editing it; true on OK.
  bool Execute(TDlgSelectAttributes& request);

  QListWidget& LstSource() const { return *Source; }
  QListWidget& LstDest() const { return *Dest; }
  QPushButton& BtnAdd() const { return *Add; }
  QPushButton& BtnClear() const { return *Clear; }
  QPushButton& BtnOk() const { return *Ok; }
  QPushButton& BtnCancel() const { return *Cancel; }
  QLabel& StMsg() const { return *Msg; }

  // Closing with OK while nothing is chosen is refused.
  void accept() override;

  static QPointer<TDlgSelectAttributesForm>& Instance();

 private:
  void ShowRequest();

  TDlgSelectAttributes* Request = nullptr;
  QListWidget* Source;
  QListWidget* Dest;
  QPushButton* Add;
  QPushButton* Clear;
  QPushButton* Ok;
  QPushButton* Cancel;
  QLabel* Msg;
};

// Registers the picker with the Qt port under "TDlgSelectAttributes".
void RegisterSelectAttributesForm();

}  // namespace varnel::assoc
