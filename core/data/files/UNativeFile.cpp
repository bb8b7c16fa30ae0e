#include "core/data/files/UNativeFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "core/data/files/UCompressedStream.h"
#include "core/data/files/UZlibStream.h"
#include "core/data/model/UExceptions.h"
#include "core/data/model/UMissingValue.h"
#include "platform/CodePage.h"
#include "platform/System.h"
#include "platform/UiPort.h"

namespace varnel {

namespace {

// ---- checks of the counts a file announces ------------------------------------

[[noreturn]] void Invalid(const std::string& why) { throw EReadError("Not a valid data file: " + why); }

void CheckNotNegative(int32_t value, const char* what) {
  if (value < 0) Invalid(std::string("negative ") + what + " (" + std::to_string(value) + ")");
}

// What the rest of the stream holds, when it can tell: exactly (a plain
// file), or at most (a compressed file, by the codec's largest expansion of
// the bytes left).
struct TLeft {
  int64_t Bytes;
  bool Exact;
  // "N bytes" or "at most N bytes once decompressed"
  std::string Text(const char* unit) const {
    return Exact ? std::to_string(Bytes) + unit : "at most " + std::to_string(Bytes) + " bytes once decompressed";
  }
};
std::optional<TLeft> Left(TStream& stream) {
  const int64_t remaining = stream.Remaining();
  if (remaining >= 0) return TLeft{remaining, true};
  const int64_t most = stream.LeftAtMost();
  return most >= 0 ? std::optional<TLeft>(TLeft{most, false}) : std::nullopt;
}

// ---- labels ----------------------------------------------------------------------

// The label block: n texts, each a length byte and its characters.
std::string EncodeLabels(TExLabel* labels, int32_t n) {
  std::string block;
  block.reserve(static_cast<size_t>(n) * 8);
  for (int32_t i = 1; i <= n; ++i) {
    if (labels) {
      labels->AppendRawLabel(i, block);
    } else {
      block.push_back('\0');
    }
  }
  return block;
}

// Reads the label block of blockSize bytes into labels 1..n a slice at a
// time, so that the block itself is never held whole; bytes after the last
// label are skipped. read(buffer, count) gives the block's next bytes.
template <class ReadNext>
void ReadLabels(ReadNext read, int32_t blockSize, TExLabel& labels, int32_t n) {
  constexpr int64_t kSlice = int64_t{1} << 16;
  // a slice after the start of a label that the previous slice cut
  std::vector<char> buffer;
  size_t held = 0;
  int32_t next = 1;
  for (int64_t left = blockSize; left > 0;) {
    const int64_t take = std::min(left, kSlice);
    buffer.resize(held + static_cast<size_t>(take));
    read(buffer.data() + held, take);
    held += static_cast<size_t>(take);
    left -= take;
    size_t used = 0;
    if (next <= n) next = labels.SetRawLabels(next, n, std::string_view(buffer.data(), held), used);
    // what is left: the start of the next label, or bytes after the last one
    held = next <= n ? held - used : 0;
    std::memmove(buffer.data(), buffer.data() + used, held);
  }
  if (next > n) return;
  if (held == 0) Invalid("the label block ends before label " + std::to_string(next));
  Invalid("label " + std::to_string(next) + " runs past the label block");
}

// ---- values that are not numbers -----------------------------------------------

// A NaN or an infinity has every exponent bit set.
inline bool IsNonFinite(float value) { return (std::bit_cast<uint32_t>(value) & 0x7F800000u) == 0x7F800000u; }

// Makes the NaN and infinite values of values[0..count-1] missing; returns
// how many there were. The first pass only looks (the compiler vectorises
// it), so that sound data is read once more from the cache and never written.
int64_t MissingForNonFinite(float* values, int64_t count) {
  uint32_t any = 0;
  for (int64_t i = 0; i < count; ++i) any |= IsNonFinite(values[i]) ? 1u : 0u;
  if (!any) return 0;
  int64_t made = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (IsNonFinite(values[i])) {
      values[i] = MissingValue;
      ++made;
    }
  }
  return made;
}

// The same for a column whatever its store (a paged column has no array).
int64_t MissingForNonFinite(TDataVar& column) {
  if (float* values = column.Values()) return MissingForNonFinite(values + 1, column.Count());
  int64_t made = 0;
  for (int32_t i = 1; i <= column.Count(); ++i) {
    if (IsNonFinite(column.GetValue(i))) {
      column.SetValue(i, MissingValue);
      ++made;
    }
  }
  return made;
}

// The warning for the non-finite values read as missing: each attribute
// with its count. source names the file ("" for a stream).
std::string NonFiniteWarning(const TListeVariable& dataset, const std::vector<int64_t>& made,
                             const std::string& source) {
  constexpr size_t kShown = 10;
  std::string text = "Values that are not numbers (NaN) or are infinite" +
                     (source.empty() ? std::string() : " in \"" + source + "\"") +
                     " were read as missing values (-99999):";
  size_t shown = 0, more = 0;
  for (size_t j = 0; j < made.size(); ++j) {
    if (made[j] == 0) continue;
    if (shown++ == kShown) {
      ++more;
      continue;
    }
    text += "\n  attribute \"" + dataset.GetVariable(static_cast<int32_t>(j))->Name + "\": " +
            std::to_string(made[j]) + (made[j] == 1 ? " value" : " values");
  }
  if (more > 0) text += "\n  ... and " + std::to_string(more) + " more attributes";
  return text;
}

// ---- the plain file's values, read after the records ---------------------------

// A column's values: where they go, how many, and where the file holds them;
// Made, once read, the number of its values that were not finite.
struct TValueRead {
  float* At = nullptr;
  int32_t Count = 0;
  int64_t Offset = 0;
  int64_t Made = 0;
  int32_t Column = 0;
};

// Values read at a time, each piece checked while it is in the cache.
constexpr int64_t kValuePiece = int64_t{1} << 18;

// Below this many bytes of values, one thread reads them.
constexpr int64_t kThreadedValueBytes = int64_t{8} << 20;
// At most this many threads read (the calling thread among them): the reads
// go as fast as the memory takes fresh pages and copies, which a few
// threads reach.
constexpr unsigned kValueReaders = 4;

// The labels, then every column's values, from the plain file: the calling
// thread reads the labels while threads read the columns, each taking the
// next column left, and then helps them. Fresh memory is zeroed by the
// system as it is first written; spread over threads, that and the copies
// take a fraction of the time. The failure raised is the one a reading in
// file order would meet first.
void ReadLabelsAndValues(const TFileStream& file, int64_t labelsAt, int32_t blockSize, TExLabel* labels, int32_t n,
                         std::vector<TValueRead>& reads) {
  int64_t bytes = 0;
  for (const TValueRead& r : reads) bytes += int64_t{r.Count} * 4;
  std::atomic<size_t> next{0};
  std::vector<std::exception_ptr> errors(reads.size());
  const auto work = [&] {
    for (size_t r; (r = next.fetch_add(1)) < reads.size();) {
      try {
        TValueRead& read = reads[r];
        for (int64_t done = 0; done < read.Count;) {
          const int64_t step = std::min(kValuePiece, read.Count - done);
          file.ReadFloat32ArrayAt(read.At + done, step, read.Offset + 4 * done);
          read.Made += MissingForNonFinite(read.At + done, step);
          done += step;
        }
      } catch (...) {
        errors[r] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(kValueReaders);
  if (bytes >= kThreadedValueBytes && reads.size() > 1) {
    const unsigned wanted = std::min({std::max(std::thread::hardware_concurrency(), 1u), kValueReaders,
                                      static_cast<unsigned>(reads.size())});
    try {
      while (threads.size() + 1 < wanted) threads.emplace_back(work);
    } catch (...) {
      // a thread that cannot start leaves its share to the others
    }
  }
  std::exception_ptr labelError;
  if (labels) {
    try {
      int64_t at = labelsAt;
      ReadLabels(
          [&](char* buffer, int64_t count) {
            file.ReadBufferAt(buffer, count, at);
            at += count;
          },
          blockSize, *labels, n);
    } catch (...) {
      labelError = std::current_exception();
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
  if (labelError) std::rethrow_exception(labelError);
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

// ---- cursors while a file is written ---------------------------------------------

class ProgressCursor {
 public:
  void Step() {
    Phase = Phase % 10 + 1;
    platform::Port().SetCursor(static_cast<platform::Cursor>(static_cast<int>(platform::Cursor::Progress1) + Phase - 1));
  }
  ~ProgressCursor() {
    if (Phase) platform::Port().SetCursor(platform::Cursor::Default);
  }

 private:
  int Phase = 0;
};

// ---- files -----------------------------------------------------------------------

// A file written under a temporary name beside the target and renamed over it
// once the writer is done; any failure leaves the target untouched.
template <typename WriteProc>
void WriteAtomically(const std::string& path, WriteProc write) {
  std::unique_ptr<platform::AtomicFile> file;
  try {
    file = std::make_unique<platform::AtomicFile>(path);
  } catch (const std::exception& e) {
    throw EFCreateError(e.what());  // names the file and the reason
  }
  {
    TFileStream stream(file->TempName().string(), TFileMode::fmCreate);
    stream.NameInMessages(path);
    write(stream);
  }
  try {
    file->Commit();
  } catch (const std::exception& e) {
    throw EFCreateError(e.what());
  }
}

// A read of the file at path; memory running out is said of that file.
template <typename ReadProc>
void ReadNamed(const std::string& path, ReadProc read) {
  try {
    read();
  } catch (const EOutOfMemory& e) {
    throw EOutOfMemory(path, e.BytesNeeded);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(path, platform::FileSize(path));  // outside the dataset: its file's size at least
  }
}

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// ---- the stream form -------------------------------------------------------------

void TListeVariable::SaveToStream(TStream& stream) const {
  const int32_t n = ExampleCount;
  WriteInt32(stream, n);
  const std::string block = EncodeLabels(Labels.get(), n);
  WriteInt32(stream, static_cast<int32_t>(block.size()));
  stream.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
  WriteInt32(stream, Count());
  ProgressCursor cursor;
  for (TObject* item : *this) {
    static_cast<const TDataVar*>(item)->SaveToStream(stream, n);
    cursor.Step();
    platform::Port().ProcessMessages();
  }
}

namespace {

// Reads the dataset stream into dataset (the body of LoadFromStream); a NaN
// or infinite value is made missing. Returns how many values each attribute
// had made so.
std::vector<int64_t> ReadDatasetStream(TListeVariable& dataset, TStream& stream) {
  // A load fills a fresh dataset: whatever it held is dropped first, so that
  // the labels and every column have the file's example count.
  dataset.Clear();

  // A file is read record by record, its values after them all, several
  // columns at once (ReadLabelsAndValues); any other stream in one pass.
  auto* file = dynamic_cast<TFileStream*>(&stream);
  int32_t n = 0, blockSize = 0, p = 0;
  std::vector<int64_t> made;
  try {
    n = ReadInt32(stream);
    CheckNotNegative(n, "example count");
    blockSize = ReadInt32(stream);
    CheckNotNegative(blockSize, "label block size");
    // every label takes its length byte at least
    if (blockSize < n) {
      Invalid(std::to_string(n) + " labels cannot fit in a label block of " + std::to_string(blockSize) + " bytes");
    }
    if (auto left = Left(stream); left && blockSize > left->Bytes - 4) {
      Invalid("the label block of " + std::to_string(blockSize) + " bytes is longer than the rest of the file (" +
              left->Text(" bytes") + ")");
    }
    dataset.ExampleCount = n;
    dataset.Labels = dataset.LabelClass->Create(n);
    int64_t labelsAt = 0;
    if (file) {
      file->AdviseSequential();
      labelsAt = file->Position();
      file->Seek(blockSize, TSeekOrigin::soCurrent);
    } else {
      ReadLabels([&](char* buffer, int64_t count) { stream.ReadBuffer(buffer, count); }, blockSize, *dataset.Labels, n);
    }

    p = ReadInt32(stream);
    CheckNotNegative(p, "attribute count");
    const int64_t record = kMinColumnRecord + 4 * int64_t{n};
    if (auto left = Left(stream); left && p > left->Bytes / record) {
      Invalid(std::to_string(p) + " attributes of " + std::to_string(n) + " examples need at least " +
              std::to_string(p * record) + " bytes, the rest of the file holds " + left->Text(""));
    }
    std::vector<TValueRead> reads;
    made.assign(static_cast<size_t>(p), 0);
    for (int32_t j = 0; j < p; ++j) {
      // the record overwrites the provisional name, kind and every other field
      std::unique_ptr<TDataVar> column = dataset.ColumnClass->Create("", nullptr, 0, 0);
      platform::Port().ProcessMessages();
      if (file && typeid(*column) == typeid(TDataVar)) {
        float* at = column->LoadHeaderBeforeValues(stream, n);
        reads.push_back({at, n, file->Position(), 0, j});
        file->Seek(int64_t{n} * 4, TSeekOrigin::soCurrent);
      } else {
        column->LoadFromStream(stream, n);
        made[static_cast<size_t>(j)] = MissingForNonFinite(*column);
      }
      dataset.AddVariable(std::move(column));
    }
    if (file) {
      ReadLabelsAndValues(*file, labelsAt, blockSize, dataset.Labels.get(), n, reads);
      for (const TValueRead& read : reads) made[static_cast<size_t>(read.Column)] = read.Made;
    }
  } catch (const std::bad_alloc&) {
    // what the whole dataset takes: the label store and every column's values
    dataset.Clear();
    const int64_t examples = std::max(n, 0);
    throw EOutOfMemory("the data", examples * TExLabel::RecordSize +
                                       std::max(p, 0) * (4 * (examples + 1) + int64_t{sizeof(TDataVar)}));
  }
  return made;
}

// Shows the warning for the values that ReadDatasetStream made missing, when
// there were any.
void WarnNonFinite(const TListeVariable& dataset, const std::vector<int64_t>& made, const std::string& source) {
  for (int64_t count : made) {
    if (count > 0) {
      platform::ShowWarning(NonFiniteWarning(dataset, made, source));
      return;
    }
  }
}

// Reads a decompression stream to its end: the final block of the framing, or
// the end of the zlib stream with its checksum, so that a file cut short or
// corrupt after the last byte the dataset needed is still an error. Returns
// the number of bytes read.
int64_t ReadToEnd(TStream& stream) {
  uint8_t sink[4096];
  int64_t read = 0;
  for (int64_t n; (n = stream.Read(sink, sizeof sink)) > 0;) read += n;
  return read;
}

// Where a read stopped, for its error message: the file (when named) and its
// byte; for a compressed file also the byte of its data once decompressed.
std::string Where(const std::string& path, int64_t fileByte, int64_t dataByte = -1) {
  std::string text = " (\"" + path + "\", at byte " + std::to_string(fileByte);
  if (dataByte >= 0) text += " of the file, byte " + std::to_string(dataByte) + " of its decompressed data";
  return text + ")";
}

// Raises the read error being handled again, of the same class, its message
// followed by where: a message such as "Stream read error" then says which
// file and where in it. Errors that name their file already (it cannot be
// opened, a device fails) and memory running out go on as they are; so does
// every error when where is empty (a stream that is no named file).
[[noreturn]] void RethrowWith(const std::string& where) {
  if (where.empty()) throw;
  try {
    throw;
  } catch (const EFOpenError&) {
    throw;
  } catch (const EFCreateError&) {
    throw;
  } catch (const ECompressedData& e) {
    throw ECompressedData(e.what() + where);
  } catch (const EReadError& e) {
    throw EReadError(e.what() + where);
  } catch (const EStreamError& e) {
    throw EStreamError(e.what() + where);
  } catch (const EClassNotFound& e) {
    throw EClassNotFound(e.what() + where);
  } catch (const EListError& e) {
    throw EListError(e.what() + where);
  }
}

// What a decompression stream took from its source but did not use.
int64_t UnusedInput(const TBlockDecompressionStream&) { return 0; }  // it takes each block exactly
int64_t UnusedInput(const TZDecompressionStream& zlib) { return zlib.UnusedInput(); }

// A compressed variant read from file (named path in error messages, which
// then say where the read stopped; "" for a stream that is no named file):
// the dataset, then the rest of the compressed data, which must hold nothing
// more, and nothing may follow the compressed data in the file.
template <class Decompression>
void LoadCompressed(TListeVariable& dataset, TStream& file, const std::string& path) {
  Decompression data(file);
  std::vector<int64_t> made;
  try {
    made = ReadDatasetStream(dataset, data);
    if (const int64_t extra = ReadToEnd(data); extra > 0)
      Invalid(std::to_string(extra) + " bytes of its decompressed data are left over after its last record");
    if (const int64_t extra = file.Remaining() + UnusedInput(data); extra > 0)
      Invalid(std::to_string(extra) + " bytes are left over after its compressed data");
  } catch (...) {
    dataset.Clear();
    RethrowWith(path.empty() ? std::string() : Where(path, file.Position(), data.Position()));
  }
  WarnNonFinite(dataset, made, path);
}

// The plain variant read from file: its records must end at its end.
void LoadPlain(TListeVariable& dataset, TFileStream& file, const std::string& path) {
  std::vector<int64_t> made;
  try {
    made = ReadDatasetStream(dataset, file);
    if (const int64_t extra = file.Remaining(); extra > 0)
      Invalid(std::to_string(extra) + " bytes are left over after its last record");
  } catch (...) {
    dataset.Clear();
    RethrowWith(Where(path, file.Position()));
  }
  WarnNonFinite(dataset, made, path);
}

}  // namespace

void TListeVariable::LoadFromStream(TStream& stream) { WarnNonFinite(*this, ReadDatasetStream(*this, stream), ""); }

// ---- the six file operations ------------------------------------------------------

void TListeVariable::SaveToFile(const std::string& path) const {
  WriteAtomically(path, [this](TStream& file) { SaveToStream(file); });
}

void TListeVariable::LoadFromFile(const std::string& path) {
  ReadNamed(path, [&] {
    TFileStream file(path, TFileMode::fmOpenRead);
    LoadPlain(*this, file, path);
  });
}

void TListeVariable::SaveToCompressedFile(const std::string& path) const {
  WriteAtomically(path, [this](TStream& file) { SaveBlockCompressed(*this, file); });
}

void TListeVariable::LoadFromCompressedFile(const std::string& path) {
  ReadNamed(path, [&] {
    TFileStream file(path, TFileMode::fmOpenRead);
    LoadCompressed<TBlockDecompressionStream>(*this, file, path);
  });
}

void TListeVariable::SaveToZlibFile(const std::string& path) const {
  WriteAtomically(path, [this](TStream& file) { SaveZlibCompressed(*this, file); });
}

void TListeVariable::LoadFromZlibFile(const std::string& path) {
  ReadNamed(path, [&] {
    TFileStream file(path, TFileMode::fmOpenRead);
    LoadCompressed<TZDecompressionStream>(*this, file, path);
  });
}

void LoadBlockCompressed(TListeVariable& dataset, TStream& file) {
  LoadCompressed<TBlockDecompressionStream>(dataset, file, "");
}

void SaveBlockCompressed(const TListeVariable& dataset, TStream& file) {
  TBlockCompressionStream blocks(file);
  dataset.SaveToStream(blocks);
  blocks.Finish();
}

void LoadZlibCompressed(TListeVariable& dataset, TStream& file) {
  LoadCompressed<TZDecompressionStream>(dataset, file, "");
}

void SaveZlibCompressed(const TListeVariable& dataset, TStream& file) {
  TZCompressionStream zlib(file, 1);  // the fastest level: files are written while the user waits
  dataset.SaveToStream(zlib);
  zlib.Finish();
}

// ---- by extension ------------------------------------------------------------------

TNativeVariant NativeVariantOf(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == ".fvz") return TNativeVariant::BlockCompressed;
  if (ext == ".zvm") return TNativeVariant::Zlib;
  return TNativeVariant::Plain;
}

void LoadNativeFile(TListeVariable& dataset, const std::string& path) {
  switch (NativeVariantOf(path)) {
    case TNativeVariant::BlockCompressed:
      dataset.LoadFromCompressedFile(path);
      break;
    case TNativeVariant::Zlib:
      dataset.LoadFromZlibFile(path);
      break;
    case TNativeVariant::Plain:
      dataset.LoadFromFile(path);
      break;
  }
}

void SaveNativeFile(const TListeVariable& dataset, const std::string& path) {
  switch (NativeVariantOf(path)) {
    case TNativeVariant::BlockCompressed:
      dataset.SaveToCompressedFile(path);
      break;
    case TNativeVariant::Zlib:
      dataset.SaveToZlibFile(path);
      break;
    case TNativeVariant::Plain:
      dataset.SaveToFile(path);
      break;
  }
}

// ---- texts the code page cannot hold --------------------------------------------

std::vector<std::string> TextsOutsideCodePage(const TListeVariable& dataset, const std::string& chosen,
                                              bool labels) {
  std::vector<std::string> texts;
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    if (!chosen.empty() && (static_cast<size_t>(j) >= chosen.size() || chosen[static_cast<size_t>(j)] != '1')) continue;
    const TDataVar& column = *dataset.GetVariable(j);
    if (!platform::FitsCp1252(column.Name)) texts.push_back("attribute name " + quoted(column.Name));
    if (!platform::FitsCp1252(column.Description)) texts.push_back("description of attribute " + quoted(column.Name));
    for (int32_t m = 0; m < column.Categories->Count(); ++m) {
      const std::string& label = column.Categories->GetModalite(m)->Label;
      if (!platform::FitsCp1252(label))
        texts.push_back("category " + quoted(label) + " of attribute " + quoted(column.Name));
    }
  }
  if (labels && dataset.Labels)
    for (const auto& [i, label] : dataset.Labels->LabelsOutsideCodePage())
      if (i <= dataset.ExampleCount) texts.push_back("label " + quoted(label) + " of example " + std::to_string(i));
  return texts;
}

std::string CodePageWarning(const std::string& path, const std::vector<std::string>& texts) {
  constexpr size_t kShown = 10;
  std::string text = "Some names or labels cannot be stored in \"" + path +
                     "\": the file holds the Windows-1252 characters only, and each other character would be "
                     "written as \"?\" (two names or labels may then become the same):";
  for (size_t k = 0; k < texts.size() && k < kShown; ++k) text += "\n  " + texts[k];
  if (texts.size() > kShown) text += "\n  ... and " + std::to_string(texts.size() - kShown) + " more";
  return text;
}

bool ConfirmCodePageSave(const TListeVariable& dataset, const std::string& path, const std::string& chosen,
                         bool labels) {
  const std::vector<std::string> texts = TextsOutsideCodePage(dataset, chosen, labels);
  if (texts.empty()) return true;
  return platform::Port().Message(platform::MessageKind::Warning, "Warning",
                                  CodePageWarning(path, texts) + "\n\n" + SSaveAnyway,
                                  platform::Buttons::YesNo) == platform::Answer::Yes;
}

}  // namespace varnel
