// The dialogs the program makes once at start-up and reuses for the whole
// run: the port runs the form made at start-up (Form::Instance()), or one
// made for this use when there is none (a test on its own).
#pragma once

#include <string>

#include "platform/qt/QtPort.h"

namespace varnel::assoc {

template <class Form, class Request>
void RegisterKeptForm(const std::string& className) {
  platform::qt::RegisterDialog(className, [](QWidget* parent, platform::DialogRequest& r) {
    auto& request = static_cast<Request&>(r);
    if (Form* form = Form::Instance()) return form->Execute(request);
    Form form(parent);
    return form.Execute(request);
  });
}

}  // namespace varnel::assoc
