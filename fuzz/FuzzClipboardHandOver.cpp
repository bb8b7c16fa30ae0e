// libFuzzer target: the clipboard hand-over at start-up ("spreadsheet_speaking"):
// the grid reads a dataset from whatever text the clipboard holds.
#include "FuzzInput.h"
#include "IOGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varnel::fuzz::StartOnce();
  varnel::platform::ScopedScriptedPort port;
  port.SetClipboardText(std::string(varnel::fuzz::Bytes(data, size)));
  varnel::TIOGrid grid;
  grid.ClipboardHandOver = varnel::TClipboardHandOver::Immediate;
  try {
    grid.ReadClipboard(varnel::SSpreadsheetSpeaking);
  } catch (const varnel::EVarnelError&) {
  }
  return 0;
}
