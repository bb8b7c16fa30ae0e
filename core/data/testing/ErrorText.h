// Test helper: the text of the system error that f raises, "no error" when it
// raises none.
#pragma once

#include <string>

#include "core/data/model/UExceptions.h"

namespace varnel::test_support {

template <class F>
std::string ErrorText(F&& f) {
  try {
    f();
  } catch (const EVarnelError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace varnel::test_support
