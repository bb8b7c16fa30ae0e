// The Qt side of every learning method, registered in one place: each
// method's parameter form under its dialog's class name, and the model windows
// of the trees and of naive Bayes. The programs and the test fixtures call it
// after RegisterAllMethods (UAllMethods.h).
#pragma once

namespace varnel::methods {

void RegisterAllMethodForms();

}  // namespace varnel::methods
