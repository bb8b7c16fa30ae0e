/*
 * Keeps column values and example labels in temporary page files, with one page of each held in
 * memory. Both classes go through BringIn, which saves a changed page before another takes its
 * place, so a change usually reaches the disk when its page is left, not when it is made. Lock
 * gathers the whole column into a shared buffer and links column and buffer to each other; Unlock
 * cuts that link. Changing the count or loading new contents unlocks first, as the buffer would no
 * longer match.
 */
#include "UBufferedDataVar.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "System.h"

namespace varnel {

// ---- TPageFile ------------------------------------------------------------------

TPageFile::TPageFile(int32_t recordSize) : RecordSize(recordSize) {
  try {
    Path = platform::CreateTempFile("vrn");
  } catch (const std::runtime_error& e) {
    throw EInOutError(e.what());
  }
  try {
    File = std::make_unique<TFileStream>(Path, TFileMode::fmOpenReadWrite);
  } catch (...) {
    // An exception here leaves the constructor unfinished, so the destructor will not run and the
    // file just created has to be removed by hand.
    std::error_code ec;
    std::filesystem::remove(Path, ec);
    throw;
  }
}

TPageFile::~TPageFile() {
  // The stream is closed before the removal, since Windows normally refuses to delete an open
  // file. The error_code overload keeps a failed removal from throwing out of the destructor.
  File.reset();
  std::error_code ec;
  std::filesystem::remove(Path, ec);
}

void TPageFile::Write(int64_t first, const void* records, int64_t count) {
  try {
    File->SetPosition(first * RecordSize);
    File->WriteBuffer(records, count * RecordSize);
  } catch (const EVarnelError&) {
    throw EWriteError(STempWriteError);
  }
}

int64_t TPageFile::Read(int64_t first, void* records, int64_t count) {
  int64_t want = count * RecordSize, got = 0;
  auto* p = static_cast<uint8_t*>(records);
  File->SetPosition(first * RecordSize);
  // One Read may return less than asked, so the loop goes on until it has everything or gets
  // nothing. A record cut off by the end of the file is not counted in the result.
  for (int64_t n; got < want && (n = File->Read(p + got, want - got)) > 0;) got += n;
  std::memset(p + got, 0, static_cast<size_t>(want - got));
  return got / RecordSize;
}

void TPageFile::Truncate(int64_t count) {
  try {
    File->SetSize(count * RecordSize);
  } catch (const EVarnelError&) {
    throw EWriteError(STempWriteError);
  }
}

// ---- TBufferedDataVar -------------------------------------------------------------

TBufferedDataVar::TBufferedDataVar(std::string_view name, const TDataVar* source, int32_t count, uint8_t kind)
    : TDataVar(name, source, count, kind, PagedTag{}), Pages(sizeof(float)), PageBuffer(kPageRecords, 0.0f) {
  // Zeros are written for the whole column, a page at a time: 40000 examples give 16384, 16384 and
  // 7232 records.
  for (int64_t first = 0; first < FCount; first += kPageRecords)
    Pages.Write(first, PageBuffer.data(), std::min<int64_t>(kPageRecords, FCount - first));
}

// Without this the shared buffer would keep Holder pointing at a destroyed column.
TBufferedDataVar::~TBufferedDataVar() { Unlock(); }

void TBufferedDataVar::WriteBack() const {
  // The full page goes out even when the column ends inside it, so the file can be longer than
  // FCount records.
  Pages.Write(int64_t(FCurrentPage) * kPageRecords, PageBuffer.data(), kPageRecords);
  Dirty = false;
}

void TBufferedDataVar::BringIn(int32_t page) const {
  if (page == FCurrentPage) return;
  // If this write throws, the old page stays current and Dirty, so its changes are kept. The cache
  // is then marked empty before the read, so that a failed read cannot leave half-filled data
  // passing for a page.
  if (Dirty) WriteBack();
  FPageLength = 0;
  FCurrentPage = -1;
  Pages.Read(int64_t(page) * kPageRecords, PageBuffer.data(), kPageRecords);
  FCurrentPage = page;
  FPage = PageBuffer.data();
  FPageFirst = page * kPageRecords + 1;
  FPageLength = kPageRecords;
}

float TBufferedDataVar::PagedGetValue(int32_t i) const {
  if (i < 1) throw EListError(SListIndexError);
  // Example 16384 is the last slot of page 0, and 16385 the first of page 1.
  BringIn((i - 1) / kPageRecords);
  return PageBuffer[(i - 1) % kPageRecords];
}

void TBufferedDataVar::PagedSetValue(int32_t i, float value) {
  if (i < 1) throw EListError(SListIndexError);
  BringIn((i - 1) / kPageRecords);
  PageBuffer[(i - 1) % kPageRecords] = value;
  Dirty = true;
}

void TBufferedDataVar::SetCount(int32_t n) {
  Unlock();  // the buffer holds the old count
  FCount = std::max(n, 0);
}

void TBufferedDataVar::LoadFromStream(TStream& stream, int32_t n) {
  if (n < 0) throw EReadError();
  Unlock();
  LoadHeader(stream);
  // Comes before the cache is dropped and the pages are overwritten, so an exception here leaves
  // the stored values in place.
  CheckAvailable(stream, int64_t(n) * 4);
  // The file is rewritten: the cached page no longer matches it.
  FPageLength = 0;
  FCurrentPage = -1;
  Dirty = false;
  for (int64_t first = 0; first < n; first += kPageRecords) {
    int64_t count = std::min<int64_t>(kPageRecords, n - first);
    ReadFloat32Array(stream, PageBuffer.data(), count);
    Pages.Write(first, PageBuffer.data(), count);
  }
  // A longer earlier column may leave records past n, which would show up again if the count were
  // raised later.
  if (Pages.SizeInBytes() > int64_t(n) * 4) Pages.Truncate(n);
  FCount = n;
}

void TBufferedDataVar::SaveToStream(TStream& stream, int32_t n) const {
  auto* self = const_cast<TBufferedDataVar*>(this);
  const TColumnLock lock(*self, ColumnBuffer2());
  TDataVar::SaveToStream(stream, n);
}

void TBufferedDataVar::Lock(TColumnBuffer& buffer) {
  // A column sits in at most one buffer and a buffer has at most one holder, so both old links are
  // cut before the new one is made.
  if (LockedIn && LockedIn != &buffer) Unlock();
  if (buffer.Holder && buffer.Holder != this) buffer.Holder->Unlock();
  if (buffer.Values.size() != size_t(FCount) + 1 || buffer.Count != FCount) {
    // One extra element, because the values start at index 1 like the examples.
    buffer.Values.resize(size_t(FCount) + 1);
    buffer.Count = FCount;
  }
  float* values = buffer.Values.data();
  // A column that fits in page 0 is copied from memory, unsaved changes included. Otherwise a
  // changed page must be written first, or the file would supply its old values.
  if (FCount <= kPageRecords && FCurrentPage == 0) {
    std::copy_n(PageBuffer.data(), FCount, values + 1);
  } else {
    if (Dirty) WriteBack();
    Pages.Read(0, values + 1, FCount);
  }
  FValues = values;
  FLocked = true;
  buffer.Holder = this;
  LockedIn = &buffer;
}

void TBufferedDataVar::Unlock() {
  if (LockedIn && LockedIn->Holder == this) LockedIn->Holder = nullptr;
  LockedIn = nullptr;
  FValues = nullptr;
  FLocked = false;
}

// ---- TBufExLabel ------------------------------------------------------------------

TBufExLabel::TBufExLabel(int32_t count) : Pages(RecordSize), PageBuffer(size_t(kPageRecords) * RecordSize, 0) {
  FCount = std::max(count, 0);
  for (int64_t first = 0; first < FCount; first += kPageRecords) {
    int64_t n = std::min<int64_t>(kPageRecords, FCount - first);
    for (int64_t k = 0; k < n; ++k) {
      // Labels start as the example numbers: the first slot of the second page receives "16385".
      const auto i = static_cast<int32_t>(first + k + 1);
      EncodeRecord(i, &PageBuffer[k * RecordSize], std::to_string(i));
    }
    Pages.Write(first, PageBuffer.data(), n);
  }
  std::fill(PageBuffer.begin(), PageBuffer.end(), 0);
}

void TBufExLabel::SetCount(int32_t n) {
  n = std::max(n, 0);
  if (n < FCount) ForgetWholeLabelsFrom(n);
  FCount = n;
}

void TBufExLabel::BringIn(int32_t page) {
  if (page == FCurrentPage) return;
  if (Dirty) {
    Pages.Write(int64_t(FCurrentPage) * kPageRecords, PageBuffer.data(), kPageRecords);
    Dirty = false;
  }
  FCurrentPage = -1;
  Pages.Read(int64_t(page) * kPageRecords, PageBuffer.data(), kPageRecords);
  FCurrentPage = page;
}

std::string TBufExLabel::GetLabel(int32_t i) {
  if (i < 1 || i > FCount) return std::string();
  BringIn((i - 1) / kPageRecords);
  return DecodeRecord(i, &PageBuffer[size_t((i - 1) % kPageRecords) * RecordSize]);
}

void TBufExLabel::SetLabel(int32_t i, std::string_view text) {
  if (i < 1 || i > FCount) return;
  BringIn((i - 1) / kPageRecords);
  EncodeRecord(i, &PageBuffer[size_t((i - 1) % kPageRecords) * RecordSize], text);
  Dirty = true;
}

const TExLabelClass BufExLabelClass{"TBufExLabel",
                                    [](int32_t count) { return std::unique_ptr<TExLabel>(new TBufExLabel(count)); }};

const TDataVarClass BufferedDataVarClass{
    "TBufferedDataVar",
    [](std::string_view name, const TDataVar* source, int32_t count, uint8_t kind) {
      return std::unique_ptr<TDataVar>(new TBufferedDataVar(name, source, count, kind));
    },
    &BufExLabelClass};

}  // namespace varnel
