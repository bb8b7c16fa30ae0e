// What the method forms' tests share: a fixture that registers the methods
// and their forms behind the Qt port, a runner for a method's parameter
// dialog, a reader of the key it stored, and a finder of a named control.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <type_traits>

#include "core/methods/UAllMethods.h"
#include "core/methods/ui/UAllMethodForms.h"
#include "core/workbench/UCalcParameters.h"
#include "platform/qt/QtPort.h"

namespace varnel::formtest {

// Runs the parameter dialog of the class; once its form is up, `answer` sees
// it and closes it (accept, reject or a click on a button). Returns what the
// dialog's Execute returned.
template <class Form = QDialog>
bool RunParameterDialog(const char* dialogClass, const std::type_identity_t<std::function<void(Form&)>>& answer) {
  auto dialog = ParameterDialogClasses().Create(dialogClass, SectionParameters);
  EXPECT_NE(dialog, nullptr) << dialogClass;
  if (!dialog) return false;
  dialog->Parameters = &AlgoParameters();
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr) << dialogClass;
    answer(*form);
  });
  return dialog->Execute();
}

// The value the last dialog stored under the key, "?" where it stored none.
inline std::string Stored(const char* key) {
  return AlgoParameters().Store.ReadString(SectionParameters, key, "?");
}

// The child control of that class and name; a failure where there is none.
template <class W>
W* Child(QWidget& parent, const char* name) {
  auto* child = parent.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}
template <class W>
W* Child(QWidget* parent, const char* name) {
  return Child<W>(*parent, name);
}

// The methods, their dialogs and the parameters' store in place, and the Qt
// port standing for the user.
class MethodFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCalcParameters();
    RegisterAllMethods();
    methods::RegisterAllMethodForms();
    Previous = platform::SetPort(&Port);
  }
  void TearDown() override {
    platform::SetPort(Previous);
    FinalizeCalcParameters();
  }
  platform::qt::QtPort Port;
  platform::UiPort* Previous = nullptr;
};

}  // namespace varnel::formtest
