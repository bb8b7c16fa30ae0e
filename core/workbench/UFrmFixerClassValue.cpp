/*
 * Runs the positive class dialog and, once a label is chosen, writes its index to both the
 * caller's variable and the parameter store.
 */
#include "core/workbench/UFrmFixerClassValue.h"

#include "core/data/model/UListeVariable.h"
#include "core/workbench/UCalcParameters.h"

namespace varnel {

void TFrmFixerClassePositive::FormShow(const TDataVar& classAttribute, int32_t positiveClass) {
  ClassAttribute = classAttribute.Name;
  CmbPositiveValue = CategoryLabels(classAttribute);
  const int32_t count = int32_t(CmbPositiveValue.size());
  // With three labels, 1 stays 1, while -1 or 3 selects 0. Without labels the index is -1, which
  // SetPositiveClass refuses.
  ItemIndex = positiveClass >= 0 && positiveClass < count ? positiveClass : (count > 0 ? 0 : -1);
}

bool SetPositiveClass(const TDataVar& classAttribute, int32_t& positiveClass) {
  TFrmFixerClassePositive dialog;
  dialog.FormShow(classAttribute, positiveClass);
  if (!platform::Port().RunDialog(dialog)) return false;
  if (dialog.ItemIndex < 0 || dialog.ItemIndex >= int32_t(dialog.CmbPositiveValue.size())) return false;
  positiveClass = dialog.ItemIndex;
  AlgoParameters().Store.WriteInteger(SectionParameters, KeyPosValue, positiveClass);
  return true;
}

}  // namespace varnel
