// Disk-paged columns and labels: the buffered data management of datasets
// larger than memory. Each paged column (TBufferedDataVar) and each paged label
// store (TBufExLabel) keeps its records in a temporary page file ("vrn..." in
// the temporary folder, deleted with its owner) and caches one page of 16384
// records. Both keep the interfaces of TDataVar and TExLabel.
//
// Example i (from 1) lies in page (i - 1) / 16384 at slot (i - 1) % 16384.
//
// Bulk readers lock a paged column into a column buffer (ColumnBuffer1 or
// ColumnBuffer2) and read Values() directly; while locked, GetValue reads the
// buffer and SetValue still writes the pages (the buffer is not updated).
// Locking another column into the same buffer unlocks the first one.
//
// A paged column changes its cache when read: it is not to be read from
// several threads at once unless locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UListeVariable.h"

namespace varnel {

inline constexpr int32_t kPageRecords = 16384;
// Raised (as a write error) when a page file cannot be written.
inline constexpr const char* STempWriteError = "Erreur écriture disque temporaire";

// A temporary page file of fixed-size records, deleted on destruction.
class TPageFile {
 public:
  explicit TPageFile(int32_t recordSize);
  ~TPageFile();
  TPageFile(const TPageFile&) = delete;
  TPageFile& operator=(const TPageFile&) = delete;

  const std::string& FileName() const { return Path; }
  int64_t SizeInBytes() { return File->Size(); }
  // Writes count records from record first; any failure raises EWriteError
  // STempWriteError.
  void Write(int64_t first, const void* records, int64_t count);
  // Reads up to count records from record first; returns how many there were
  // (fewer at the end of the file) and zero-fills the rest.
  int64_t Read(int64_t first, void* records, int64_t count);
  // Cuts the file after count records.
  void Truncate(int64_t count);

 private:
  int32_t RecordSize;
  std::string Path;
  std::unique_ptr<TFileStream> File;
};

class TBufferedDataVar : public TDataVar {
 public:
  static constexpr std::string_view StaticClassName = "TBufferedDataVar";
  TBufferedDataVar(std::string_view name, const TDataVar* source, int32_t count, uint8_t kind);
  ~TBufferedDataVar() override;
  std::string_view ClassName() const override { return StaticClassName; }

  // Only sets Count (the file grows as pages are written); unlocks first.
  void SetCount(int32_t n) override;
  // The column record; the values go straight to the page file.
  void LoadFromStream(TStream& stream, int32_t n) override;
  // Locks into ColumnBuffer2, writes the record, unlocks.
  void SaveToStream(TStream& stream, int32_t n) const override;
  void Lock(TColumnBuffer& buffer) override;
  void Unlock() override;

  const std::string& FileName() const { return Pages.FileName(); }
  int32_t CurrentPage() const { return FCurrentPage; }

 protected:
  float PagedGetValue(int32_t i) const override;
  void PagedSetValue(int32_t i, float value) override;

 private:
  void BringIn(int32_t page) const;
  void WriteBack() const;

  mutable TPageFile Pages;
  mutable std::vector<float> PageBuffer;
  mutable int32_t FCurrentPage = -1;
  mutable bool Dirty = false;
  TColumnBuffer* LockedIn = nullptr;
};

class TBufExLabel : public TExLabel {
 public:
  // A page file of count records holding the labels 1..count.
  explicit TBufExLabel(int32_t count);
  std::string_view ClassName() const override { return "TBufExLabel"; }

  // Only sets Count (the records beyond stay in the page file).
  void SetCount(int32_t n) override;
  // "" outside 1..Count.
  std::string GetLabel(int32_t i) override;
  // Cut to 25 characters; nothing outside 1..Count.
  void SetLabel(int32_t i, std::string_view text) override;

  const std::string& FileName() const { return Pages.FileName(); }
  int32_t CurrentPage() const { return FCurrentPage; }

 private:
  void BringIn(int32_t page);

  TPageFile Pages;
  std::vector<uint8_t> PageBuffer;
  int32_t FCurrentPage = -1;
  bool Dirty = false;
};

extern const TExLabelClass BufExLabelClass;
// The column class of the buffered data management (labels in a TBufExLabel).
extern const TDataVarClass BufferedDataVarClass;

}  // namespace varnel
