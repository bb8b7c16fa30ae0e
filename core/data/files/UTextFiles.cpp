/*
 * Turns files or in-memory text into lines, UTF-8 strings and floats, and moves the columns built
 * from them into a dataset; for output, it buffers text and replaces the target only at commit.
 * TTextLineReader hands out views into its own buffer, and the code page helpers copy into a
 * caller's scratch string only when bytes need converting. TBuildColumn numbers its labels from 1,
 * and BuildDataset relies on that order when it cuts long texts, fills the dataset and empties the
 * columns. On the writing side, Flush moves Pending to the temporary file, and CommitAll closes
 * every writer before asking for any target to be replaced.
 */
#include "core/data/files/UTextFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "core/data/files/UNumberFormat.h"
#include "core/data/model/UExceptions.h"
#include "platform/CodePage.h"

namespace varnel {

// ---- line reader -------------------------------------------------------------------

TTextLineReader::TTextLineReader(const std::string& path) {
  File = std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);  // EFOpenError with the reason
  TotalSize = File->Size();
  FileDone = false;
  Buffer.reserve(BlockSize * 2);
}

// FileDone keeps its default of true and File stays null, so Refill returns at once and NextLine
// works on Text alone. The checksum stays 0.
TTextLineReader::TTextLineReader(std::string_view text) : Text(text), TotalSize(static_cast<int64_t>(text.size())) {}

TTextLineReader::~TTextLineReader() = default;

// Moves the unconsumed bytes to the front of Buffer and resets At to 0, so offsets into Text must
// be kept relative to the old At. Views into the buffer, including the line last returned, are
// invalid afterwards.
bool TTextLineReader::Refill() {
  if (FileDone) return false;
  // keep the part of the buffer not yet consumed, then append one block
  const size_t keep = Text.size() - At;
  // The move must come before the resize, which can shrink the buffer and would then drop the tail
  // still needed.
  if (keep > 0 && At > 0) std::memmove(Buffer.data(), Buffer.data() + At, keep);
  Buffer.resize(keep + BlockSize);
  const int64_t got = File->Read(Buffer.data() + keep, BlockSize);
  Buffer.resize(keep + static_cast<size_t>(got));
  // Only the new bytes enter the checksum; the kept ones were counted when they were first read.
  if (got > 0) Crc = static_cast<uint32_t>(crc32(Crc, reinterpret_cast<const Bytef*>(Buffer.data() + keep), static_cast<uInt>(got)));
  if (got <= 0) FileDone = true;
  Text = std::string_view(Buffer.data(), Buffer.size());
  At = 0;
  return got > 0;
}

bool TTextLineReader::NextLine(std::string_view& line) {
  size_t searchFrom = At;
  for (;;) {
    const char* base = Text.data();
    const size_t size = Text.size();
    size_t end = searchFrom;
    // the first CR or LF from searchFrom
    while (end < size && base[end] != '\n' && base[end] != '\r') ++end;
    if (end < size) {
      size_t next = end + 1;
      if (base[end] == '\r') {
        if (next == size && !FileDone) {  // a CR at the block's end: its LF may follow
          // The offset is held relative to At because Refill shifts the data. The next pass finds
          // the same CR again, now with the following byte in view or FileDone set, so a CR LF
          // split across two blocks counts as one break.
          searchFrom = end - At;
          if (!Refill()) { /* end of file: the CR ends the line */ }
          searchFrom += At;
          continue;
        }
        if (next < size && base[next] == '\n') ++next;
      }
      line = std::string_view(base + At, end - At);
      // Counted before the byte order mark is stripped, so Position includes its three bytes.
      Consumed += static_cast<int64_t>(next - At);
      At = next;
      DropByteOrderMark(line);
      return true;
    }
    // no break in what is held
    const size_t held = size - At;
    if (!FileDone) {
      Refill();
      // The held bytes contain no break and now start at 0, so the search resumes just behind
      // them. A line spanning several blocks is scanned once while the buffer grows to hold it.
      searchFrom = held;
      continue;
    }
    // A text ending in a break gives no extra empty line: "a\n" yields "a" and then false.
    if (held == 0) return false;
    line = std::string_view(base + At, held);
    Consumed += static_cast<int64_t>(held);
    At = size;
    DropByteOrderMark(line);
    return true;
  }
}

void TTextLineReader::DropByteOrderMark(std::string_view& line) {
  // The increment stands first in the condition so that every line is counted, not just the first.
  if (Lines++ == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") {
    line.remove_prefix(3);
    ByteOrderMark = true;
  }
}

// For a file the choice depends on ByteOrderMark, which is known only after the first NextLine.
// The result points into either line or scratch, so both must stay unchanged while it is used.
std::string_view TTextLineReader::LineToUtf8(std::string_view line, std::string& scratch) const {
  return !File || ByteOrderMark ? TextToUtf8(line, scratch) : Cp1252TextToUtf8(line, scratch);
}

// ---- file writer ---------------------------------------------------------------------

TTextFileWriter::TTextFileWriter(const std::string& path, size_t flushAbove) : Path(path), FlushAbove(flushAbove) {
  try {
    Atomic = std::make_unique<platform::AtomicFile>(path);
  } catch (const std::exception& e) {
    throw EFCreateError(e.what());  // names the file and the reason
  }
  // The stream writes to the temporary name, while its error messages name the target the user
  // knows.
  File = std::make_unique<TFileStream>(Atomic->TempName().string(), TFileMode::fmCreate);
  File->NameInMessages(path);
  Pending.reserve(std::min<size_t>(flushAbove + (1 << 16), 1 << 23));
}

// Pending text is not flushed here. Members are destroyed in reverse order, so File closes the
// temporary file before Atomic goes away.
TTextFileWriter::~TTextFileWriter() = default;

// Does not check FlushAbove; Pending grows until the next Put of a string or an explicit Flush.
void TTextFileWriter::PutCp1252(std::string_view utf8) { AppendCp1252(Pending, utf8); }

void TTextFileWriter::Flush() {
  if (Pending.empty()) return;
  // a short write (a disk that fills) goes on to the write that says why
  File->WriteBuffer(Pending.data(), static_cast<int64_t>(Pending.size()));
  Pending.clear();
}

// A second call does nothing, which lets CommitAll close writers that are closed already. Nothing
// may be put after it, since Flush needs the open File.
void TTextFileWriter::Close() {
  if (!File) return;
  Flush();
  File.reset();
}

void TTextFileWriter::Commit() { CommitAll({this}); }

// Closing all writers first means a failed write in any of them leaves by exception before a
// target is replaced. Such write errors keep their own type, as the loop is outside the try; only
// failures of the replacement become EFCreateError.
void TTextFileWriter::CommitAll(std::initializer_list<TTextFileWriter*> writers) {
  std::vector<platform::AtomicFile*> files;
  for (TTextFileWriter* w : writers) {
    w->Close();
    files.push_back(w->Atomic.get());
  }
  try {
    platform::AtomicFile::CommitAll(files);
  } catch (const std::exception& e) {
    throw EFCreateError(e.what());
  }
}

// ---- code page -----------------------------------------------------------------------

namespace {

bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    bool ok;
    i += platform::DecodeUtf8(bytes, i, c, ok);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// A lone byte E9 is not valid UTF-8 and is converted to "é", while the pair C2 B0 is valid and
// comes back untouched as "°". One malformed sequence makes the whole text count as Windows-1252.
std::string_view TextToUtf8(std::string_view bytes, std::string& scratch) {
  if (IsAscii(bytes) || IsValidUtf8(bytes)) return bytes;
  scratch = platform::Cp1252ToUtf8(bytes);
  return scratch;
}

std::string_view Cp1252TextToUtf8(std::string_view bytes, std::string& scratch) {
  if (IsAscii(bytes)) return bytes;
  scratch = platform::Cp1252ToUtf8(bytes);
  return scratch;
}

void AppendCp1252(std::string& out, std::string_view utf8) {
  if (IsAscii(utf8))
    out.append(utf8);
  else
    out += platform::Utf8ToCp1252(utf8);
}

// ---- numbers -------------------------------------------------------------------------

bool ReadFloatField(std::string_view text, float& value) {
  // value is assigned only when the field is accepted, so a caller's default survives a false
  // result.
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  // std::from_chars takes a leading minus but no plus, so the plus is skipped here.
  if (first < last && *first == '+') ++first;
  const char* digits = first < last && *first == '-' ? first + 1 : first;
  // Requiring a digit or point first keeps out "inf" and "nan", which std::from_chars would
  // accept.
  if (digits >= last || !(*digits == '.' || (*digits >= '0' && *digits <= '9'))) return false;
  // The common short decimal: at most 7 digits (a mantissa up to 2^24) and 10
  // decimals, both exact floats, so one float division rounds exactly.
  {
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const char* p = digits;
    uint32_t mantissa = 0;
    int count = 0, decimals = -1;
    // Stops after nine digits, so mantissa is at most 999,999,999 and cannot overflow 32 bits. An
    // exponent also ends the loop early, which leaves p short of last and sends the field to the
    // general path.
    for (; p < last && count <= 8; ++p) {
      if (*p >= '0' && *p <= '9') {
        mantissa = mantissa * 10 + static_cast<uint32_t>(*p - '0');
        ++count;
        if (decimals >= 0) ++decimals;
      } else if (*p == '.' && decimals < 0) {
        decimals = 0;
      } else {
        break;
      }
    }
    if (p == last && count > 0 && mantissa <= (1u << 24) && decimals <= 10) {
      // "-12.50" gives mantissa 1250 and decimals 2, so 1250 / 100 = 12.5, negated because digits
      // lies past the sign.
      const float magnitude = static_cast<float>(mantissa) / kPowers[decimals < 0 ? 0 : decimals];
      value = digits != first ? -magnitude : magnitude;
      return true;
    }
  }
  float v = 0;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  if (ptr != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // an underflow reads as the nearest float; an overflow is no number
    double d = 0;
    // std::from_chars leaves v unchanged when the value is out of range, so the text is read again
    // as a double, which can hold 1e-50, and then narrowed.
    if (!TryReadNumber(text, d)) return false;
    v = static_cast<float>(d);
  } else if (ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

// ---- building a dataset ------------------------------------------------------------

std::string_view CutChars(std::string_view text, size_t maxChars) {
  // A character takes at least one byte, so a text of no more than maxChars bytes needs no
  // decoding.
  if (text.size() <= maxChars) return text;
  size_t i = 0;
  for (size_t n = 0; n < maxChars && i < text.size(); ++n) {
    char32_t c;
    bool ok;
    i += platform::DecodeUtf8(text, i, c, ok);
  }
  return text.substr(0, i);
}

void FailAtLine(const std::string& path, int64_t line, const std::string& what) {
  throw EReadError(path + ", line " + std::to_string(line) + ": " + what);
}

std::string QuotedToken(std::string_view token) {
  constexpr size_t kMaxQuotedChars = 80;
  // 80 characters take at most 320 bytes; a UTF-8 character is not split
  // (a character takes at most 4 bytes, so at most 3 are dropped)
  std::string_view head = token.substr(0, 4 * kMaxQuotedChars);
  const auto continues = [&] { return (static_cast<unsigned char>(token[head.size()]) & 0xC0) == 0x80; };
  // A continuation byte just after head means the cut fell inside a character. Left split, it
  // would make head invalid UTF-8, and TextToUtf8 would convert all of it as Windows-1252.
  for (int k = 0; k < 3 && head.size() < token.size() && continues(); ++k) head.remove_suffix(1);
  std::string scratch;
  const std::string_view text = TextToUtf8(head, scratch);
  const std::string_view kept = CutChars(text, kMaxQuotedChars);
  const bool cut = kept.size() < text.size() || head.size() < token.size();
  return "\"" + std::string(kept) + (cut ? "...\"" : "\"");
}

// Codes follow first appearance: "red", "blue", "red" gives 1, 2, 1. Discrete is not set here;
// BuildDataset reads it separately.
int32_t TBuildColumn::CodeOf(std::string_view label) {
  if (!Categories) Categories = std::make_unique<TBuildCategories>();
  auto& [labels, codes] = *Categories;
  if (auto it = codes.find(label); it != codes.end()) return it->second;
  const auto code = static_cast<int32_t>(labels.size() + 1);
  labels.emplace_back(label);
  codes.emplace(labels.back(), code);
  return code;
}

void ReserveColumns(std::vector<TBuildColumn>& columns, size_t needed) {
  // With room for 100 columns, a line of 101 reserves 200. Only capacity changes; no columns are
  // added.
  if (needed > columns.capacity()) columns.reserve(std::max(needed, 2 * columns.capacity()));
}

std::vector<std::pair<size_t, std::string>> CutApart(std::vector<std::string>& texts, size_t maxChars) {
  std::vector<std::pair<size_t, std::string>> cut;
  for (size_t i = 0; i < texts.size(); ++i)
    if (CutChars(texts[i], maxChars).size() < texts[i].size()) cut.emplace_back(i, texts[i]);
  if (cut.empty()) return cut;
  // The texts kept as they are, and how many cut texts give each cut form.
  std::unordered_set<std::string, TStringHash, std::equal_to<>> taken;
  std::unordered_map<std::string, int32_t, TStringHash, std::equal_to<>> cutTo;
  // cut is in ascending position, so c advances in step with i and tells cut texts from kept ones
  // without a search.
  for (size_t i = 0, c = 0; i < texts.size(); ++i) {
    if (c < cut.size() && cut[c].first == i)
      ++cutTo[std::string(CutChars(cut[c++].second, maxChars))];
    else
      taken.insert(texts[i]);
  }
  // The cut texts that meet none of the others keep their cut form; the
  // others take a number each, counted per cut form.
  std::vector<size_t> numbered;
  // Texts that can keep their plain cut form are settled before any number is given, so a numbered
  // form is checked against all of them. Two identical long texts share a cut form and are both
  // numbered.
  for (const auto& [i, whole] : cut) {
    std::string head(CutChars(whole, maxChars));
    if (cutTo[head] == 1 && !taken.count(head)) {
      taken.insert(head);
      texts[i] = std::move(head);
    } else {
      numbered.push_back(i);
    }
  }
  std::unordered_map<std::string, int32_t, TStringHash, std::equal_to<>> numbers;  // the last one given
  for (size_t i : numbered) {
    const std::string& whole = texts[i];
    int32_t& number = numbers[std::string(CutChars(whole, maxChars))];
    std::string kept;
    // With maxChars 5, "alpha1" and "alpha2" become "alp~1" and "alp~2"; if "alp~1" is already in
    // the list, they take "~2" and "~3". The suffix counts towards maxChars, and the test against
    // its size keeps the unsigned subtraction from wrapping.
    do {
      const std::string suffix = "~" + std::to_string(++number);
      kept = std::string(CutChars(whole, maxChars > suffix.size() ? maxChars - suffix.size() : 0)) + suffix;
    } while (taken.count(kept));
    taken.insert(kept);
    texts[i] = std::move(kept);
  }
  return cut;
}

namespace {

// A cut text as the warning quotes it: whole up to 60 characters, else its
// first 60 characters, "..." and its length, so that a name of a megabyte
// makes no warning of a megabyte.
std::string QuotedCutText(std::string_view text) {
  constexpr size_t kQuotedChars = 60;
  const std::string_view head = CutChars(text, kQuotedChars);
  if (head.size() == text.size()) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(head) + "...\" (" + std::to_string(platform::Utf8Length(text)) + " characters)";
}

}  // namespace

std::string CutTextsWarning(const std::string& source, const std::vector<TCutText>& cut) {
  constexpr size_t kShown = 10;
  std::string text = "Some names or labels of " + source + " are longer than " + std::to_string(kMaxNameChars) +
                     " characters and were cut (a cut one that became the same as another ends with \"~\" and a "
                     "number):";
  for (size_t k = 0; k < cut.size() && k < kShown; ++k) {
    const TCutText& c = cut[k];
    text += "\n  " + std::string(c.Category ? "category " : "attribute name ") + QuotedCutText(c.Original) +
            " kept as \"" + c.Kept + "\"";
    if (c.Category) text += " in attribute \"" + c.Attribute + "\"";
  }
  if (cut.size() > kShown) text += "\n  ... and " + std::to_string(cut.size() - kShown) + " more";
  return text;
}

void CutNamesApart(std::vector<std::string>& names, std::vector<TCutText>& cut) {
  // CutApart has finished before the loop body runs, so names[j] is already the kept form while
  // whole holds the original.
  for (auto& [j, whole] : CutApart(names)) cut.push_back({names[j], false, std::move(whole), names[j]});
}

void CutLabelsApart(const std::string& attribute, std::vector<std::string>& labels, std::vector<TCutText>& cut) {
  for (auto& [k, whole] : CutApart(labels)) cut.push_back({attribute, true, std::move(whole), labels[k]});
}

// Consumes columns: names are moved out, values and categories released, so the same columns
// cannot be built from twice.
std::vector<TCutText> BuildDataset(TListeVariable& dataset, int32_t n, std::vector<TBuildColumn>& columns) {
  std::vector<TCutText> cutTexts;
  std::vector<std::string> names(columns.size());
  for (size_t j = 0; j < columns.size(); ++j)
    names[j] = columns[j].Named ? std::move(columns[j].Name) : "Var_" + std::to_string(j + 1);
  CutNamesApart(names, cutTexts);
  dataset.Init(n, 0);
  dataset.SetCapacity(static_cast<int32_t>(std::min<size_t>(columns.size(), TObjectList::MaxListSize)));
  for (size_t j = 0; j < columns.size(); ++j) {
    TBuildColumn& b = columns[j];
    auto column = dataset.NewColumn(names[j], n, b.Discrete ? 1 : 0);
    // Clamped before narrowing to a byte; 300 becomes 255 instead of wrapping to 44.
    column->Decimals = static_cast<uint8_t>(std::clamp(b.Decimals, 0, 255));
    if (b.Categories) {
      std::vector<std::string>& labels = b.Categories->Labels;
      CutLabelsApart(names[j], labels, cutTexts);
      // Cutting changes labels but not their order, so label k still belongs to code k + 1, the
      // code CodeOf gave and Values holds.
      for (size_t k = 0; k < labels.size(); ++k)
        column->Categories->AddCategory(static_cast<int32_t>(k + 1), labels[k]);
    }
    // Pads a short column with MissingValue and drops values beyond n, so both copies below can
    // read exactly n floats.
    b.Values.resize(static_cast<size_t>(n), MissingValue);
    if (float* values = column->Values()) {
      // The column's array is indexed from 1 and b.Values from 0, hence the shift by one.
      if (n > 0) std::memcpy(values + 1, b.Values.data(), sizeof(float) * static_cast<size_t>(n));
    } else {
      for (int32_t i = 1; i <= n; ++i) column->SetValue(i, b.Values[static_cast<size_t>(i - 1)]);
    }
    // Swapping with an empty vector frees the memory, where clear() would keep the capacity; each
    // column's source is released before the next is copied.
    std::vector<float>().swap(b.Values);
    b.Categories.reset();
    dataset.AddVariable(std::move(column));
  }
  return cutTexts;
}

// ---- paths ---------------------------------------------------------------------------

std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
  // "data.TXT" gives ".txt".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// A path without an extension gets ext appended, and an empty ext removes the existing one.
std::string ChangeExtension(const std::string& path, const std::string& ext) {
  return std::filesystem::path(path).replace_extension(ext).string();
}

}  // namespace varnel
