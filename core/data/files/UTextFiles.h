// What the text formats' readers and writers share: a line reader over a file
// or a text in memory, a file writer that gathers its output and renames a
// temporary file over the target when complete, the code-page conversions at
// the file boundary and the strict number reading of a field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/data/files/UStreams.h"
#include "core/data/model/UListeVariable.h"
#include "platform/System.h"

namespace varnel {

// Lines of a file or of a text: a line ends at CR LF, LF or a lone CR (the
// break is not part of it); the text after the last break, when there is any,
// is the last line. A UTF-8 byte order mark at the start is not part of the
// first line. A file is read in blocks of BlockSize bytes.
class TTextLineReader {
 public:
  static constexpr int64_t BlockSize = 1 << 16;
  // Opens the file; EFOpenError "Cannot open file "<path>". <reason>" when it
  // cannot be or is no regular file (a folder, a pipe, a device).
  explicit TTextLineReader(const std::string& path);
  // Reads the text (not copied: it must outlive the reader).
  explicit TTextLineReader(std::string_view text);
  ~TTextLineReader();
  TTextLineReader(const TTextLineReader&) = delete;
  TTextLineReader& operator=(const TTextLineReader&) = delete;

  // The next line, valid until the next call; false at the end.
  bool NextLine(std::string_view& line);
  int64_t Size() const { return TotalSize; }
  // Bytes consumed so far, line breaks included.
  int64_t Position() const { return Consumed; }
  int64_t LineNumber() const { return Lines; }
  // The first line began with a UTF-8 byte order mark.
  bool HasByteOrderMark() const { return ByteOrderMark; }
  // The CRC-32 (zlib's) of the file's bytes read so far: of the whole file
  // once NextLine has returned false.
  uint32_t Checksum() const { return Crc; }

  // A line of a single-byte text (delimited text) as UTF-8: a text in memory
  // is UTF-8 already; a file holds Windows-1252, read as such even where its
  // bytes would form UTF-8 ("Â°C" stays "Â°C"), unless it begins with a UTF-8
  // byte order mark. scratch holds a converted line.
  std::string_view LineToUtf8(std::string_view line, std::string& scratch) const;

 private:
  void DropByteOrderMark(std::string_view& line);  // counts the line too
  bool Refill();  // keeps the unconsumed part, appends a block; false at the end of the file
  std::unique_ptr<TFileStream> File;
  std::vector<char> Buffer;
  std::string_view Text;  // the text being read: the whole text, or Buffer's held part
  size_t At = 0;          // next byte of Text
  bool FileDone = true;
  bool ByteOrderMark = false;
  int64_t TotalSize = 0;
  int64_t Consumed = 0;
  int64_t Lines = 0;
  uint32_t Crc = 0;
};

// A file written through a memory buffer, to a temporary file beside the
// target that Commit renames over it. Destroyed without Commit, the target is
// left as it was. Creation errors raise EFCreateError, write errors EWriteError.
class TTextFileWriter {
 public:
  explicit TTextFileWriter(const std::string& path, size_t flushAbove = 5000000);
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  void Put(std::string_view text) {
    Pending.append(text);
    if (Pending.size() > FlushAbove) Flush();
  }
  void Put(char c) { Pending.push_back(c); }
  // Appends a UTF-8 text in Windows-1252.
  void PutCp1252(std::string_view utf8);
  void Flush();
  // Writes what is pending and closes the temporary file; the target is not
  // touched yet.
  void Close();
  // Closes the file and replaces the target with it (synced first).
  void Commit();
  // Replaces the targets of writers that belong together (a data file and its
  // description) only once every one of them is complete: a failure leaves
  // every target as it was.
  static void CommitAll(std::initializer_list<TTextFileWriter*> writers);

 private:
  std::string Path;
  size_t FlushAbove;
  std::string Pending;
  std::unique_ptr<platform::AtomicFile> Atomic;
  std::unique_ptr<TFileStream> File;
};

// A file's text as UTF-8: itself when it is valid UTF-8 (ASCII included),
// else read as Windows-1252. scratch holds a converted text.
std::string_view TextToUtf8(std::string_view bytes, std::string& scratch);
// A Windows-1252 file's text as UTF-8: itself when it is ASCII, else
// converted into scratch, also when its bytes would happen to form UTF-8 (the
// two bytes of "Â°" stay two characters).
std::string_view Cp1252TextToUtf8(std::string_view bytes, std::string& scratch);
// UTF-8 in Windows-1252 (characters it lacks become '?'), appended to out.
void AppendCp1252(std::string& out, std::string_view utf8);

// A field read strictly as a number: blanks around it allowed, an optional
// sign, "." as decimal point, an optional exponent, nothing else; a value
// beyond the range of a 32-bit float is not a number.
bool ReadFloatField(std::string_view text, float& value);

// The first maxChars characters of a UTF-8 text, without copying.
std::string_view CutChars(std::string_view text, size_t maxChars);

// A reader's error about one line of a file: EReadError with the text
// path + ", line " + line + ": " + what.
[[noreturn]] void FailAtLine(const std::string& path, int64_t line, const std::string& what);
// A token of a file as an error message quotes it: between double quotes, cut
// to its first 80 characters ("..." after a cut one), so that a hostile line
// never makes a message of megabytes.
std::string QuotedToken(std::string_view token);

struct TStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// The categories a reader finds in a discrete attribute's values.
struct TBuildCategories {
  std::vector<std::string> Labels;  // the category of code k at [k - 1]
  std::unordered_map<std::string, int32_t, TStringHash, std::equal_to<>> Codes;
};

// The number of characters a dataset keeps of an attribute's name and of a
// category's label.
inline constexpr size_t kMaxNameChars = 25;

// Cuts every text of the list longer than maxChars characters to maxChars,
// keeping the list's texts apart: a cut text that would be the same as
// another text of the list (one that was not cut, or one cut to the same
// characters) gets its last characters replaced by "~" and a number, the
// first such "~1", the next "~2" (the texts that were not cut stay as they
// are). Returns the texts cut, in order: their positions and whole texts.
std::vector<std::pair<size_t, std::string>> CutApart(std::vector<std::string>& texts,
                                                     size_t maxChars = kMaxNameChars);

// A name or label of a file that the dataset holds cut: as the file gave it
// and as it is kept.
struct TCutText {
  std::string Attribute;  // the attribute's name as kept
  bool Category = false;  // one of its category labels; else its name
  std::string Original, Kept;
};

// Cuts a dataset's attribute names apart (CutApart), adding to cut each name
// that was cut.
void CutNamesApart(std::vector<std::string>& names, std::vector<TCutText>& cut);
// Cuts the category labels of one attribute (its name as kept) apart
// (CutApart), adding to cut each label that was cut.
void CutLabelsApart(const std::string& attribute, std::vector<std::string>& labels, std::vector<TCutText>& cut);

// The warning that tells the user which names and labels of a file were
// cut (at most a screenful of them, then how many more); source names the
// file (quoted) or "the clipboard".
std::string CutTextsWarning(const std::string& source, const std::vector<TCutText>& cut);
// The source of the warning for a file: its path between double quotes.
inline std::string FileSource(const std::string& path) { return "\"" + path + "\""; }

// One attribute as a reader builds it before the dataset is made. It is kept
// small (a wide file holds a million of them): the categories come with the
// first label. Name and labels are kept whole until the dataset is made.
struct TBuildColumn {
  std::string Name;
  bool Named = false;     // Name is set
  bool KindSet = false;
  bool Discrete = false;
  int32_t Decimals = 2;
  std::vector<float> Values;  // example i at [i - 1]
  std::unique_ptr<TBuildCategories> Categories;

  // The code of a category label; a new label becomes the next code.
  int32_t CodeOf(std::string_view label);
};

// Makes room for a line of needed columns: exactly that for the first line,
// at least twice the room held for a wider line after it (so that lines
// widening one column at a time do not copy the columns at each line).
void ReserveColumns(std::vector<TBuildColumn>& columns, size_t needed);

// Replaces the dataset's contents (its column classes kept) with n examples
// labelled 1..n and the built columns, in order: a column without a name is
// "Var_" + its position from 1; missing values fill a column shorter than n.
// Names longer than 25 characters are cut apart from the other names, and
// labels apart from the other labels of their attribute (CutApart); what was
// cut is returned, names first, in dataset order. The dataset's column list
// is sized once for all the columns; the columns' value arrays are released
// on the way.
std::vector<TCutText> BuildDataset(TListeVariable& dataset, int32_t n, std::vector<TBuildColumn>& columns);

// The path's extension in lower case, with its dot ("" when none).
std::string LowerExtension(const std::string& path);
// The path with its extension replaced by ext (with its dot).
std::string ChangeExtension(const std::string& path, const std::string& ext);

}  // namespace varnel
