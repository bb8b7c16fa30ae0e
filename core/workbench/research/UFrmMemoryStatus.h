// "Evaluation mémoire": the memory monitor. Created hidden at start-up with
// its timer off; each tick shows the system's memory load and the physical
// memory available.
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

struct TMemoryStatus {
  uint32_t MemoryLoad = 0;      // percent of the physical memory in use
  uint64_t AvailablePhysical = 0;  // bytes
};

// From the text of /proc/meminfo ("MemTotal:", "MemAvailable:", in kB);
// zeros when the fields are missing.
TMemoryStatus ParseMemInfo(const std::string& text);
// The system's figures now.
TMemoryStatus ReadMemoryStatus();

}  // namespace varnel
