// libFuzzer target: the ".arb" converter, which reads a cleaned ARFF file
// its own way and writes the native file and the text file beside it.
#include "core/data/files/UCleanSecond.h"
#include "core/data/grid/ApprentissageGrid.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::fuzz::StartOnce();
  varnel::platform::ScopedScriptedPort port;
  const varnel::fuzz::TInputFile folder(".d");
  const std::string path = folder.Path + "/input.arb";
  varnel::fuzz::WriteInput(path, varnel::fuzz::Bytes(data, size));
  try {
    varnel::TApprentissageGrid grid;
    varnel::ConvertArbFile(path, grid);
  } catch (const varnel::EVarnelError&) {
  }
  return 0;
}
