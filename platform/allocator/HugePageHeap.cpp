// A program that allocates through tcmalloc takes its heap from the system in
// blocks of whole huge pages, each marked for transparent huge pages (where
// the system gives them only to memory that asks for them). A tree's nodes and
// candidates then cost a page fault per 2 MB of heap instead of one per 4 KB,
// and the threads of a cross-validation, whose folds each grow a tree at the
// same time, no longer hold up each other's faults every few nodes.
//
// Built into the programs (not the libraries or the tests) when tcmalloc and
// its extension header are installed (CMakeLists.txt, VARNEL_TCMALLOC).
#include <sys/mman.h>

#include <gperftools/malloc_extension.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class THugePageSysAllocator : public SysAllocator {
 public:
  explicit THugePageSysAllocator(SysAllocator* system) : System(system) {}

  void* Alloc(size_t size, size_t* actualSize, size_t alignment) override {
    constexpr size_t kHugePage = size_t(2) << 20;
    constexpr size_t kBlock = 4 * kHugePage;
    if (size > SIZE_MAX - kBlock) return System->Alloc(size, actualSize, alignment);
    const size_t whole = (size + kBlock - 1) / kBlock * kBlock;
    size_t got = whole;
    void* block = System->Alloc(whole, &got, std::max(alignment, kHugePage));
    // Short of memory for a whole block: what was asked for, as it comes.
    if (!block) return System->Alloc(size, actualSize, alignment);
    ::madvise(block, got, MADV_HUGEPAGE);
    if (actualSize) *actualSize = got;
    return block;
  }

 private:
  SysAllocator* System;
};

// Set before main, while the program has one thread.
const bool kInstalled = [] {
  MallocExtension* extension = MallocExtension::instance();
  SysAllocator* system = extension ? extension->GetSystemAllocator() : nullptr;
  if (!system) return false;
  static THugePageSysAllocator huge(system);
  extension->SetSystemAllocator(&huge);
  return true;
}();

}  // namespace
