// Every learning method of the programs, registered in one place.
//
// RegisterAllMethods registers each built method's learner class and
// parameter dialog under its names and declares every method to the
// workbench (its caption, dialog, learner, "Hdl" and settings), in the order
// the method registry lists them; the methods not built in this version are
// declared with their caption and dialog class only, so that choosing one says
// it is not available. It also declares the start-up method. The programs, the
// bench driver and the test fixtures call it (any number of times) instead of
// registering methods of their own; the Qt forms and windows of the methods
// are registered by RegisterAllMethodForms (ui/UAllMethodForms.h).
//
// A new method: its learner module with its settings rows and TMethodUnit, its
// dialog struct and form, and one line here and in RegisterAllMethodForms.
#pragma once

namespace varnel {

void RegisterAllMethods();

}  // namespace varnel
