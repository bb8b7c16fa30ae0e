// "Sampling parameters" of the reservoir sampling: a uniform sample of a fixed
// number of a text file's lines.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/dialogs/UFrmPeakSomeRows.h"

namespace varnel {

struct TFrmPrmPickSample : platform::DialogRequest, TRowSamplingFiles {
  std::string ClassName() const override { return "TFrmPrmPickSample"; }

  std::string Examples = "10000";  // "Examples :"

  // The "Examples :" box read as a whole number, 10000 when it is not a
  // positive one.
  int32_t ExampleCount() const;
};

}  // namespace varnel
