/*
 * Reads the kernel's memory text and reduces it to a load percentage and a byte count, with zeros
 * standing for figures that can't be had.
 */
#include "core/workbench/research/UFrmMemoryStatus.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/System.h"

namespace varnel {

namespace {

// The number of kB after a field's name; false when the field is missing.
bool Field(std::string_view text, std::string_view name, uint64_t& kb) {
  const size_t at = text.find(name);
  // The name must start a line, so a longer field name that merely ends with it doesn't match.
  if (at == std::string_view::npos || (at > 0 && text[at - 1] != '\n')) return false;
  size_t p = at + name.size();
  while (p < text.size() && text[p] == ' ') ++p;
  return std::from_chars(text.data() + p, text.data() + text.size(), kb).ec == std::errc();
}

}  // namespace

TMemoryStatus ParseMemInfo(const std::string& text) {
  TMemoryStatus status;
  uint64_t total = 0, available = 0;
  if (!Field(text, "MemTotal:", total) || !Field(text, "MemAvailable:", available) || total == 0) return status;
  // Keeps the unsigned subtraction below from wrapping around.
  available = std::min(available, total);
  status.AvailablePhysical = available * 1024;
  // With 16000 kB in total and 4000 available the load is 12000 * 100 / 16000 = 75; fractions are
  // dropped.
  status.MemoryLoad = static_cast<uint32_t>((total - available) * 100 / total);
  return status;
}

TMemoryStatus ReadMemoryStatus() {
  std::string text;
  if (!platform::ReadWholeFile("/proc/meminfo", text)) return {};
  return ParseMemInfo(text);
}

}  // namespace varnel
