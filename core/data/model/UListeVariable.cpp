/*
 * Holds a dataset in memory and moves it to and from streams: value columns with their category
 * lists, and one label per example. Values and labels are numbered from 1; a column keeps slot 0
 * unused, while label i lies in record i - 1. Category lists are sorted by code, which
 * PositionOfCode relies on, and find labels by a scan until a list grows long or repeats a label,
 * then through an index. Label records hold Windows-1252 bytes, and a label that does not fit the
 * code page also has its full text in Whole, so code that writes a record must keep Whole in step.
 */
#include "core/data/model/UListeVariable.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <locale>
#include <mutex>

#include "core/data/model/UCategoryCode.h"
#include "platform/CodePage.h"
#include "platform/System.h"

namespace varnel {

// ---- module state ---------------------------------------------------------------

namespace {

// SetColumnClass stores the address of its argument, so the class object must outlive its use
// here.
const TDataVarClass* TheColumnClass = &DataVarClass;
TColumnBuffer TheColumnBuffer1;
TColumnBuffer TheColumnBuffer2;

void ReleaseBuffer(TColumnBuffer& buffer) {
  // An empty buffer is only read: analysis objects freed on worker threads
  // (the folds of a cross-validation, which use no paged column) release
  // the buffers together.
  if (!buffer.Holder && buffer.Count == 0 && buffer.Values.capacity() == 0) return;
  // The holder is unlocked while the buffer still names it. The swap with an empty vector gives
  // the memory back, which clear() would not do.
  if (buffer.Holder) buffer.Holder->Unlock();
  buffer.Holder = nullptr;
  buffer.Count = 0;
  std::vector<float>().swap(buffer.Values);
}

}  // namespace

// The body runs once per process, however many threads call it; later calls change nothing, so a
// column class set after the first call stays in force.
void InitDataModule() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Numbers are always written and read with "." (the system never formats
    // with the user's locale); keep the C library and the default C++ locale
    // on the same footing in case a front end changed them.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric));
    SetColumnClass(DataVarClass);
    FreeColumnBuffers();
    RegisterStreamClass<TModalite>(
        [](TObject& o, TStream& s) { static_cast<TModalite&>(o).LoadFromStream(s); },
        [](const TObject& o, TStream& s) { static_cast<const TModalite&>(o).SaveToStream(s); });
    RegisterStreamClass<TListeModalite>(
        [](TObject& o, TStream& s) { static_cast<TListeModalite&>(o).LoadFromStream(s); },
        [](const TObject& o, TStream& s) { static_cast<const TListeModalite&>(o).SaveToStream(s); });
    // A column on its own is stored with as many values as it has; one the
    // registry creates has none, so it reads a record of no values.
    RegisterStreamClass<TDataVar>(
        [](TObject& o, TStream& s) {
          auto& column = static_cast<TDataVar&>(o);
          column.LoadFromStream(s, column.Count());
        },
        [](const TObject& o, TStream& s) {
          auto& column = static_cast<const TDataVar&>(o);
          column.SaveToStream(s, column.Count());
        });
    RegisterStreamClass<TListeVariable>(
        [](TObject& o, TStream& s) { static_cast<TListeVariable&>(o).LoadFromStream(s); },
        [](const TObject& o, TStream& s) { static_cast<const TListeVariable&>(o).SaveToStream(s); });
  });
}

const TDataVarClass& GetColumnClass() { return *TheColumnClass; }
void SetColumnClass(const TDataVarClass& columnClass) { TheColumnClass = &columnClass; }

TColumnBuffer& ColumnBuffer1() { return TheColumnBuffer1; }
TColumnBuffer& ColumnBuffer2() { return TheColumnBuffer2; }

void FreeColumnBuffers() {
  ReleaseBuffer(TheColumnBuffer1);
  ReleaseBuffer(TheColumnBuffer2);
}

// ---- TModalite --------------------------------------------------------------------

TModalite::TModalite(int32_t code, std::string_view label)
    : Code(code), Label(platform::Utf8Cut(label, kNameMaxChars)) {}

void TModalite::LoadFromStream(TStream& stream) {
  Code = ReadInt32(stream);
  Label = ReadFixedShortText(stream, kNameFieldWidth);
}

void TModalite::SaveToStream(TStream& stream) const {
  WriteInt32(stream, Code);
  WriteFixedShortText(stream, Label, kNameFieldWidth);
}

// ---- TListeModalite ---------------------------------------------------------------

TListeModalite::TListeModalite() : TSortedObjectList(dupError) {}

// Compares instead of subtracting, because the difference of two codes far apart can overflow
// int32_t.
int32_t TListeModalite::Compare(const void* key1, const void* key2) const {
  int32_t a = static_cast<const TModalite*>(key1)->Code;
  int32_t b = static_cast<const TModalite*>(key2)->Code;
  return a < b ? -1 : a > b ? 1 : 0;
}

bool TListeModalite::AcceptsItem(const TObject& item) const { return dynamic_cast<const TModalite*>(&item); }

// Returns the first match in list order, which is code order. The scan is used while labels are
// known to be distinct, so there is one match at most.
const TModalite* TListeModalite::ScanForLabel(std::string_view label) const {
  for (TObject* item : *this)
    if (item && static_cast<const TModalite*>(item)->Label == label) return static_cast<const TModalite*>(item);
  return nullptr;
}

void TListeModalite::IndexLabels() {
  if (LabelsIndexed) return;
  // The flag is set first because RebuildLabelIndex returns at once while it is false. It is not
  // cleared again here: an indexed list stays indexed.
  LabelsIndexed = true;
  RebuildLabelIndex();
}

// A short list of distinct labels goes without an index. The first item that finds kScannedLabels
// categories present, or repeats a label, builds the index from the existing items and is then
// entered like the later ones.
int32_t TListeModalite::Add(TObject* item) {
  auto* category = static_cast<TModalite*>(item);
  if (!LabelsIndexed) {
    if (Count() < kScannedLabels && !ScanForLabel(category->Label)) return TSortedObjectList::Add(item);
    IndexLabels();
  }
  int32_t before = Count();
  // The label goes into the index first; a category the list refuses takes
  // its label out again.
  LabelIndex.AddObject(category->Label, category);
  int32_t position;
  try {
    position = TSortedObjectList::Add(item);
  } catch (...) {
    LabelIndex.Delete(LabelIndex.Count() - 1);
    throw;
  }
  // An unchanged count means the list refused the category without throwing, so the index must not
  // keep a pointer to it.
  if (Count() == before) LabelIndex.Delete(LabelIndex.Count() - 1);
  return position;
}

// The list is changed before the index here, so an exception from the insertion leaves the index
// as it was and needs no undo.
void TListeModalite::Insert(int32_t index, TObject* item) {
  if (!LabelsIndexed) {
    if (Count() < kScannedLabels && !ScanForLabel(static_cast<TModalite*>(item)->Label))
      return TSortedObjectList::Insert(index, item);
    IndexLabels();
  }
  int32_t before = Count();
  TSortedObjectList::Insert(index, item);
  if (Count() > before) LabelIndex.AddObject(static_cast<TModalite*>(item)->Label, item);
}

TModalite* TListeModalite::AddCategory(int32_t code, std::string_view label) {
  return AddNew(std::make_unique<TModalite>(code, label));
}

// The index holds its own copy of the label beside a pointer to the category, so a renamed
// category needs its entry renewed. Entries are added in list order.
void TListeModalite::RebuildLabelIndex() {
  if (!LabelsIndexed) return;
  LabelIndex.BeginUpdate();
  LabelIndex.Clear();
  for (TObject* item : *this)
    if (item) LabelIndex.AddObject(static_cast<TModalite*>(item)->Label, item);
  LabelIndex.EndUpdate();
}

// Rename categories through here: writing Label directly would leave an existing index with the
// old text. The label is cut before the comparison, since two long labels may become equal only
// after the cut.
void TListeModalite::SetLabelOf(TModalite& category, std::string_view label) {
  category.Label = platform::Utf8Cut(label, kNameMaxChars);
  // A label now worn twice needs the index to say which category it names.
  if (!LabelsIndexed &&
      std::any_of(begin(), end(), [&category](TObject* item) {
        return item && item != &category && static_cast<const TModalite*>(item)->Label == category.Label;
      }))
    IndexLabels();
  RebuildLabelIndex();
}

// Yields MissingCode for an unknown label, so callers must test for it before using the result as
// a code.
int32_t TListeModalite::CodeOfLabel(std::string_view label) const {
  if (!LabelsIndexed) {
    const TModalite* category = ScanForLabel(label);
    return category ? category->Code : MissingCode;
  }
  int32_t i = LabelIndex.IndexOf(label);
  return i < 0 ? MissingCode : static_cast<const TModalite*>(LabelIndex.Objects(i))->Code;
}

std::string TListeModalite::LabelOfCode(int32_t code) const {
  for (TObject* item : *this) {
    auto* category = static_cast<const TModalite*>(item);
    if (category && category->Code == code) return category->Label;
  }
  return std::string();
}

// An exact match is reported by the return value and left out of strings. With labels "a", "ab"
// and "b", the prefix "a" gives {"ab"} and true.
bool TListeModalite::LabelsStartingWith(std::string_view prefix, std::vector<std::string>& strings) const {
  strings.clear();
  bool exact = false;
  for (TObject* item : *this) {
    const std::string& label = static_cast<const TModalite*>(item)->Label;
    if (label == prefix)
      exact = true;
    else if (label.starts_with(prefix))
      strings.push_back(label);
  }
  return exact;
}

// Binary search over the codes. With codes 1, 3, 7, code 3 gives position 2; code 4 stops at 7,
// which differs, and gives -1. Positions count from 1, while GetModalite counts from 0.
int32_t TListeModalite::PositionOfCode(int32_t code) const {
  auto first = begin(), last = end();
  auto it = std::lower_bound(first, last, code,
                             [](TObject* item, int32_t c) { return static_cast<const TModalite*>(item)->Code < c; });
  if (it == last || static_cast<const TModalite*>(*it)->Code != code) return -1;
  return static_cast<int32_t>(it - first) + 1;
}

// ---- TDataVar -------------------------------------------------------------------

TDataVar::TDataVar() : TDataVar(std::string_view(), nullptr, 0, 0) {}

// The store has one element more than the count so that values are indexed 1..count. A negative
// count is taken as 0, and the values start at 0, not at MissingValue.
TDataVar::TDataVar(std::string_view name, const TDataVar*, int32_t count, uint8_t kind)
    : Name(platform::Utf8Cut(name, kNameMaxChars)),
      Kind(kind),
      Categories(std::make_unique<TListeModalite>()),
      FStore(static_cast<size_t>(std::max(count, 0)) + 1, 0.0f),
      FCount(std::max(count, 0)) {
  UseStore();
}

// No store is allocated for a paged column, so values have to be reached through GetValue and not
// through a pointer into FStore.
TDataVar::TDataVar(std::string_view name, const TDataVar*, int32_t count, uint8_t kind, PagedTag)
    : Name(platform::Utf8Cut(name, kNameMaxChars)),
      Kind(kind),
      Categories(std::make_unique<TListeModalite>()),
      FCount(std::max(count, 0)),
      FPaged(true) {}

TDataVar::~TDataVar() = default;

// Values up to the smaller count are kept and new ones are 0. The resize may move the store, so
// UseStore must follow it, and pointers taken from Values() before the call are no longer valid.
void TDataVar::SetCount(int32_t n) {
  n = std::max(n, 0);
  FStore.resize(static_cast<size_t>(n) + 1, 0.0f);
  UseStore();
  FCount = n;
}

// Fields are read in the order SaveHeader writes them. The new category list replaces the old one
// only after a complete read, but Name, Kind and the other fields before it are overwritten even
// if the read then fails.
void TDataVar::LoadHeader(TStream& stream) {
  Name = ReadFixedShortText(stream, kNameFieldWidth);
  Kind = ReadUInt8(stream);
  Description = ReadFixedShortText(stream, kDescriptionFieldWidth);
  Decimals = ReadUInt8(stream);
  ShowLabels = ReadUInt8(stream);
  // A column's categories are its own whatever the stored OwnsItems byte says:
  // a list read with 0 would never free them, also after a failed read.
  auto categories = std::make_unique<TListeModalite>();
  try {
    categories->LoadFromStream(stream);
  } catch (...) {
    categories->OwnsItems = true;
    throw;
  }
  categories->OwnsItems = true;
  Categories = std::move(categories);
}

void TDataVar::SaveHeader(TStream& stream) const {
  WriteFixedShortText(stream, Name, kNameFieldWidth);
  WriteUInt8(stream, Kind);
  WriteFixedShortText(stream, Description, kDescriptionFieldWidth);
  WriteUInt8(stream, Decimals);
  WriteUInt8(stream, ShowLabels);
  Categories->SaveToStream(stream);
}

// The stream does not carry the number of values, so n must be the count the column was saved
// with. The store and FCount change only after all values are read; a failure before that leaves
// the old values in place.
void TDataVar::LoadFromStream(TStream& stream, int32_t n) {
  if (n < 0) throw EReadError();
  LoadHeader(stream);
  // The values are read straight into the store: all at once when the
  // stream knows its size (checked first, so that a short file allocates
  // nothing), else in chunks.
  decltype(FStore) values;
  if (stream.Remaining() >= 0) {
    // The product is formed in 64 bits because n * 4 overflows int32_t from 536,870,912 values on.
    CheckAvailable(stream, int64_t{n} * 4);
    values.resize(size_t(n) + 1);
    ReadFloat32Array(stream, values.data() + 1, n);
  } else {
    // a compressed stream: the count is checked against what the rest of
    // the file can expand to, then the values come in chunks
    CheckAvailable(stream, int64_t{n} * 4);
    constexpr int32_t kChunk = 1 << 18;
    values.resize(1);
    for (int32_t done = 0; done < n;) {
      // A chunk is 262,144 values, or 1 MiB. For n = 600,000 the steps are 262,144, 262,144 and
      // 75,712, so a stream that ends early has caused only part of the full allocation.
      const int32_t step = std::min(kChunk, n - done);
      values.resize(values.size() + size_t(step));
      ReadFloat32Array(stream, values.data() + 1 + done, step);
      done += step;
    }
  }
  values[0] = 0.0f;
  FStore = std::move(values);
  UseStore();
  FCount = n;
}

// Leaves the stream at the first value and returns the address of value 1. The caller has to fill
// n values there before the column is used, and before SetCount or another load moves the store.
float* TDataVar::LoadHeaderBeforeValues(TStream& stream, int32_t n) {
  if (n < 0) throw EReadError();
  LoadHeader(stream);
  CheckAvailable(stream, int64_t{n} * 4);
  decltype(FStore) values;
  values.resize(size_t(n) + 1);
  values[0] = 0.0f;
  FStore = std::move(values);
  UseStore();
  FCount = n;
  return FValues + 1;
}

// Writes the first n values, which may be fewer than the column has. A column without a values
// pointer is read through GetValue in blocks of 4096, giving the same byte sequence.
void TDataVar::SaveToStream(TStream& stream, int32_t n) const {
  if (n < 0 || n > FCount) throw EWriteError();
  SaveHeader(stream);
  if (FValues) {
    WriteFloat32Array(stream, FValues + 1, n);
    return;
  }
  float chunk[4096];
  for (int32_t i = 1; i <= n;) {
    int32_t k = 0;
    for (; k < 4096 && i <= n; ++k, ++i) chunk[k] = GetValue(i);
    WriteFloat32Array(stream, chunk, k);
  }
}

// The values of this class stay in memory, so locking just sets a flag and the buffer argument is
// not used.
void TDataVar::Lock(TColumnBuffer&) { FLocked = true; }
void TDataVar::Unlock() { FLocked = false; }

// Applies to columns of Kind 0; others keep their Min and Max. An empty column ends with Min
// 3.4e38 above Max -3.4e38.
void UpdateMinMax(TDataVar& column) {
  if (column.Kind != 0) return;
  float lo = 3.4e38f, hi = -3.4e38f;
  for (int32_t i = 1, n = column.Count(); i <= n; ++i) {
    float v = column.GetValue(i);
    if (!(v >= lo)) lo = v;
    if (v > hi) hi = v;
  }
  column.Min = lo;
  column.Max = hi;
}

// The label at index i belongs to the category at position i + 1, in ascending order of code.
std::vector<std::string> CategoryLabels(const TDataVar& column) {
  std::vector<std::string> labels;
  labels.reserve(column.Categories->Count());
  for (int32_t i = 0; i < column.Categories->Count(); ++i) labels.push_back(column.Categories->GetModalite(i)->Label);
  return labels;
}

// Gives equal labels equal codes in both columns. Example: target 1 = red, 2 = blue and reference
// 1 = blue, 2 = green. The target's new list is 1 = blue, 2 = green, 3 = red; its values 1 become
// 3, its values 2 become 1, and the result is 1 appended category.
int32_t RemapCategoriesByLabel(TDataVar& target, const TDataVar& reference) {
  if (!target.IsDiscrete() || !reference.IsDiscrete() || &target == &reference) return 0;
  const TListeModalite& from = *target.Categories;
  const TListeModalite& to = *reference.Categories;
  // Appended codes start above the highest code of the reference, and at 1 at the lowest, so they
  // cannot meet a code already taken.
  int32_t next = 1;
  for (int32_t i = 0; i < to.Count(); ++i) next = std::max(next, to.GetModalite(i)->Code + 1);
  // The new code of each category of the target, by its position in the list.
  std::vector<int32_t> newCode(static_cast<size_t>(from.Count()) + 1, MissingCode);
  auto categories = std::make_unique<TListeModalite>();
  for (int32_t i = 0; i < to.Count(); ++i) categories->AddCategory(to.GetModalite(i)->Code, to.GetModalite(i)->Label);
  int32_t appended = 0;
  for (int32_t i = 0; i < from.Count(); ++i) {
    const TModalite& category = *from.GetModalite(i);
    int32_t code = to.CodeOfLabel(category.Label);
    if (code == MissingCode) {
      code = next++;
      categories->AddCategory(code, category.Label);
      ++appended;
    }
    newCode[static_cast<size_t>(i) + 1] = code;
  }
  for (int32_t row = 1; row <= target.Count(); ++row) {
    const float value = target.GetValue(row);
    int32_t code = 0;
    // A missing value or one that is not a number stays as it is. A value whose code is not in the
    // target's old list becomes missing below.
    if (!CategoryCodeOf(value, code)) continue;
    const int32_t position = from.PositionOfCode(code);
    target.SetValue(row, position > 0 ? static_cast<float>(newCode[static_cast<size_t>(position)]) : MissingValue);
  }
  target.Premisses.reset();
  // The old list is released here and not earlier, because from refers to it and the loop above
  // looks up each code in it.
  target.Categories = std::move(categories);
  return appended;
}

const TDataVarClass DataVarClass{
    "TDataVar",
    [](std::string_view name, const TDataVar* source, int32_t count, uint8_t kind) {
      return std::make_unique<TDataVar>(name, source, count, kind);
    },
    &MemExLabelClass};

// ---- labels ---------------------------------------------------------------------

const TExLabelClass MemExLabelClass{"TMemExLabel",
                                    [](int32_t count) { return std::unique_ptr<TExLabel>(new TMemExLabel(count)); }};

TMemExLabel::TMemExLabel(int32_t count) { SetCount(count); }

// A zero length byte means an empty label, so zero-filled records are ready for use. When
// shrinking, the full texts past n must go as well: otherwise they would show up again in place of
// empty labels if the store grew later.
void TMemExLabel::SetCount(int32_t n) {
  n = std::max(n, 0);
  if (n == FCount) return;
  const size_t bytes = static_cast<size_t>(n) * RecordSize;
  if (Block.capacity() == 0 && decltype(Block)::allocator_type::ZeroFilled(bytes)) {
    // a new store in a large block, which comes zero-filled: every label ""
    Block.reserve(bytes);
    Block.resize(bytes);
  } else {
    Block.resize(bytes, 0);
  }
  if (n < FCount) ForgetWholeLabelsFrom(n);
  FCount = n;
}

// The full text has priority over the record, whose bytes cannot represent it exactly. The length
// byte can hold up to 255, so it is limited to MaxLabelChars to keep the read inside the record.
std::string TExLabel::DecodeRecord(int32_t i, const uint8_t* record) const {
  if (!Whole.empty())
    if (const auto it = Whole.find(i); it != Whole.end()) return it->second;
  size_t len = std::min<size_t>(record[0], MaxLabelChars);
  return platform::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(record + 1), len));
}

// The cut to MaxLabelChars characters comes before the conversion, which the copy relies on to
// stay within the record. A label in Cyrillic letters is entered in Whole; a later one that fits
// the code page removes that entry, which would otherwise hide it.
void TExLabel::EncodeRecord(int32_t i, uint8_t* record, std::string_view text) {
  const std::string cut = platform::Utf8Cut(text, MaxLabelChars);
  const std::string bytes = platform::Utf8ToCp1252(cut);
  std::memset(record, 0, RecordSize);
  record[0] = static_cast<uint8_t>(bytes.size());
  std::memcpy(record + 1, bytes.data(), bytes.size());
  if (platform::FitsCp1252(cut))
    ForgetWholeLabel(i);
  else
    Whole[i] = cut;
}

// Removes entries above n; label n itself stays, as SetCount needs.
void TExLabel::ForgetWholeLabelsFrom(int32_t n) {
  std::erase_if(Whole, [n](const auto& entry) { return entry.first > n; });
}

void TExLabel::AppendRawLabel(int32_t i, std::string& out) {
  const std::string bytes = EncodeShortText(GetLabel(i), MaxLabelChars);
  out.push_back(static_cast<char>(bytes.size()));
  out.append(bytes);
}

void TExLabel::SetRawLabel(int32_t i, std::string_view bytes) { SetLabel(i, platform::Cp1252ToUtf8(bytes)); }

// Reads labels stored as a length byte and that many bytes. The result is the first label not set,
// and used stops before an incomplete label, so the caller can supply the rest and go on. The
// bytes 2 a b 5 c from label 1 set label 1 to "ab" and give used = 3 and result 2.
int32_t TExLabel::SetRawLabels(int32_t first, int32_t last, std::string_view bytes, std::size_t& used) {
  used = 0;
  int32_t i = first;
  for (; i <= last && used < bytes.size(); ++i) {
    const size_t length = static_cast<uint8_t>(bytes[used]);
    if (length > bytes.size() - used - 1) break;
    SetRawLabel(i, bytes.substr(used + 1, length));
    used += 1 + length;
  }
  return i;
}

void TExLabel::ForgetWholeLabels(int32_t first, int32_t last) {
  if (!Whole.empty()) std::erase_if(Whole, [&](const auto& entry) { return entry.first >= first && entry.first <= last; });
}

std::vector<std::pair<int32_t, std::string>> TExLabel::LabelsOutsideCodePage() const {
  std::vector<std::pair<int32_t, std::string>> labels(Whole.begin(), Whole.end());
  std::sort(labels.begin(), labels.end());
  return labels;
}

// A label without a full text is passed on as raw bytes, with no conversion to UTF-8 in this
// method. substr(1) drops the length byte, which SetRawLabel does not expect.
void TExLabel::CopyLabelTo(int32_t i, TExLabel& target, int32_t at) {
  if (!Whole.empty())
    if (const auto it = Whole.find(i); it != Whole.end()) {
      const std::string text = it->second;  // target may be this store
      target.SetLabel(at, text);
      return;
    }
  std::string raw;
  AppendRawLabel(i, raw);
  target.SetRawLabel(at, std::string_view(raw).substr(1));
}

// Moves the block middle..last in front of first..middle-1. With first = 2, middle = 4 and last =
// 6, labels 4, 5, 6 go to 2, 3, 4 and labels 2, 3 go to 5, 6. Adding length keeps the left side of
// % positive for labels before middle.
void TExLabel::RotateLabels(int32_t first, int32_t middle, int32_t last) {
  first = std::max(first, 1);
  last = std::min(last, FCount);
  if (first >= middle || middle > last) return;
  const int32_t length = last - first + 1;
  // label i goes to first + (i - middle) mod length
  const auto destination = [&](int32_t i) { return first + (i - middle + length) % length; };
  // Full texts are set aside first, since writing the records below replaces the entries in Whole;
  // the last loop puts them back at their new numbers.
  std::vector<std::pair<int32_t, std::string>> whole;
  for (const auto& [i, text] : Whole)
    if (i >= first && i <= last) whole.emplace_back(destination(i), text);
  // the records in their stored form, one fixed-size record each
  constexpr size_t R = RecordSize;
  // All records are copied out before the first is written back, because the destinations lie in
  // the same range as the sources. Padding to R bytes puts label i at offset (i - first) * R.
  std::string records;
  records.reserve(static_cast<size_t>(length) * R);
  for (int32_t i = first; i <= last; ++i) {
    const size_t at = records.size();
    AppendRawLabel(i, records);
    records.resize(at + R, '\0');
  }
  for (int32_t i = first; i <= last; ++i) {
    const char* record = records.data() + static_cast<size_t>(i - first) * R;
    SetRawLabel(destination(i), std::string_view(record + 1, static_cast<uint8_t>(record[0])));
  }
  for (const auto& [i, text] : whole) SetLabel(i, text);
}

// drop is indexed by label number, with entry 0 unused, and needs FCount + 1 entries: labels
// beyond its end are not kept. Since w <= i, a copy lands on a label already handled. Dropping 2
// out of 4 moves 3 to 2 and 4 to 3, then sets the count to 3.
void TExLabel::KeepLabels(const std::vector<uint8_t>& drop) {
  int32_t w = 0;
  for (int32_t i = 1; i <= FCount && static_cast<size_t>(i) < drop.size(); ++i) {
    if (drop[static_cast<size_t>(i)]) continue;
    if (++w != i) CopyLabelTo(i, *this, w);
  }
  SetCount(w);
}

void TMemExLabel::AppendRawLabel(int32_t i, std::string& out) {
  // A number outside the store still appends an empty label, so the output keeps one entry per
  // call.
  if (i < 1 || i > FCount) {
    out.push_back('\0');
    return;
  }
  const uint8_t* record = &Block[static_cast<size_t>(i - 1) * RecordSize];
  const size_t length = std::min<size_t>(record[0], MaxLabelChars);
  out.append(reinterpret_cast<const char*>(record), length + 1);
  // This position is the length byte just appended; it is rewritten with the limited length so
  // that it agrees with the characters that follow.
  out[out.size() - length - 1] = static_cast<char>(length);
}

// The rest of the record is zeroed so that nothing of a longer former label remains, and the full
// text is forgotten because DecodeRecord would return it instead of the new bytes.
void TMemExLabel::SetRawLabel(int32_t i, std::string_view bytes) {
  if (i < 1 || i > FCount) return;
  uint8_t* record = &Block[static_cast<size_t>(i - 1) * RecordSize];
  const size_t length = std::min<size_t>(bytes.size(), MaxLabelChars);
  record[0] = static_cast<uint8_t>(length);
  std::memcpy(record + 1, bytes.data(), length);
  std::memset(record + 1 + length, 0, MaxLabelChars - length);
  ForgetWholeLabel(i);
}

// Keeps the contract of the base method but writes the records directly. Numbers below 1 go to the
// base, as they have no record here; last is limited to FCount, so bytes of labels past the store
// are left unread.
int32_t TMemExLabel::SetRawLabels(int32_t first, int32_t last, std::string_view bytes, std::size_t& used) {
  if (first < 1) return TExLabel::SetRawLabels(first, last, bytes, used);
  last = std::min(last, FCount);
  used = 0;
  if (first > last) return first;
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t size = bytes.size();
  size_t at = 0;
  int32_t i = first;
  // The record of a label of k characters is the first k + 1 bytes of its
  // file form, then zeros: where the file holds a whole record's width after
  // the label, the record is those bytes masked, all of fixed size.
  static constexpr auto kMasks = [] {
    std::array<std::array<uint8_t, RecordSize>, MaxLabelChars + 1> masks{};
    for (size_t k = 0; k <= MaxLabelChars; ++k)
      for (size_t b = 0; b <= k; ++b) masks[k][b] = 0xFF;
    return masks;
  }();
  for (uint8_t* record = Block.data() + static_cast<size_t>(i - 1) * RecordSize; i <= last && at < size;
       ++i, record += RecordSize) {
    const size_t length = in[at];
    if (length > size - at - 1) break;
    const size_t kept = std::min<size_t>(length, MaxLabelChars);
    // Both loads together read RecordSize bytes whatever the label's length, so that many must
    // remain in the input. They may include the start of the next label, which the mask clears:
    // with 2 characters kept, bytes 0 to 2 survive and the others become 0.
    if (size - at >= RecordSize) {
      // two overlapping halves of 16 bytes, each loaded, masked and stored
      // at once
      uint8_t head[16], tail[16];
      std::memcpy(head, in + at, 16);
      std::memcpy(tail, in + at + RecordSize - 16, 16);
      for (size_t b = 0; b < 16; ++b) {
        head[b] &= kMasks[kept][b];
        tail[b] &= kMasks[kept][RecordSize - 16 + b];
      }
      std::memcpy(record, head, 16);
      std::memcpy(record + RecordSize - 16, tail, 16);
      record[0] = static_cast<uint8_t>(kept);  // a longer label is cut
    } else {
      record[0] = static_cast<uint8_t>(kept);
      std::memcpy(record + 1, in + at + 1, kept);
      std::memset(record + 1 + kept, 0, MaxLabelChars - kept);
    }
    // Advances by the stored length, not the kept one, so that the next label is found even after
    // a cut.
    at += 1 + length;
  }
  // Done once for the labels written, i - 1 being the last of them; if none was, the range is
  // empty.
  ForgetWholeLabels(first, i - 1);
  used = at;
  return i;
}

std::string TMemExLabel::GetLabel(int32_t i) {
  if (i < 1 || i > FCount) return std::string();
  return DecodeRecord(i, &Block[static_cast<size_t>(i - 1) * RecordSize]);
}

void TMemExLabel::SetLabel(int32_t i, std::string_view text) {
  if (i < 1 || i > FCount) return;
  EncodeRecord(i, &Block[static_cast<size_t>(i - 1) * RecordSize], text);
}

// ---- TListeVariable ---------------------------------------------------------------

TListeVariable::TListeVariable(const TDataVarClass& columnClass)
    : ColumnClass(&columnClass), LabelClass(columnClass.LabelClass) {}

TListeVariable::~TListeVariable() {
  Labels.reset();
  FreeAll();
}

bool TListeVariable::AcceptsItem(const TObject& item) const { return dynamic_cast<const TDataVar*>(&item); }

std::unique_ptr<TDataVar> TListeVariable::NewColumn(std::string_view name, int32_t count, uint8_t kind) const {
  return ColumnClass->Create(name, nullptr, count, kind);
}

std::string TListeVariable::GetLabel(int32_t i) const { return Labels ? Labels->GetLabel(i) : std::string(); }

// Without a label store the text is dropped silently, and GetLabel then returns an empty string.
void TListeVariable::SetLabel(int32_t i, std::string_view text) {
  if (Labels) Labels->SetLabel(i, text);
}

void TListeVariable::Clear() {
  Labels.reset();
  FreeAll();
  ExampleCount = 0;
}

// Discards the former contents, then makes n examples labelled "1" to "n" and p columns of Kind 0
// named "Var_1" to "Var_p". Filling starts at Values() + 1, since slot 0 is not an example.
void TListeVariable::Init(int32_t n, int32_t p) {
  Clear();
  n = std::max(n, 0);
  ExampleCount = n;
  Labels = LabelClass->Create(n);
  for (int32_t i = 1; i <= n; ++i) Labels->SetLabel(i, std::to_string(i));
  for (int32_t j = 1; j <= p; ++j) {
    auto column = std::make_unique<TDataVar>("Var_" + std::to_string(j), nullptr, n, 0);
    std::fill_n(column->Values() + 1, n, MissingValue);
    AddVariable(std::move(column));
  }
}

// Names must match exactly, including case; with duplicates the first column in the list is
// returned.
TDataVar* TListeVariable::FindVariable(std::string_view name) const {
  for (TObject* item : *this) {
    auto* column = static_cast<TDataVar*>(item);
    if (column && column->Name == name) return column;
  }
  return nullptr;
}

// A count of zero or less is ignored; Clear is the way to empty the dataset. Going from 3 to 5
// adds labels "4" and "5"; when shrinking, the loops over new examples do not run and the tail is
// cut off.
void TListeVariable::SetExampleCount(int32_t n) {
  if (n <= 0 || n == ExampleCount) return;
  int32_t old = ExampleCount;
  if (Labels)
    Labels->SetCount(n);
  else
    Labels = LabelClass->Create(n);
  for (int32_t i = old + 1; i <= n; ++i) Labels->SetLabel(i, std::to_string(i));
  for (TObject* item : *this) {
    auto* column = static_cast<TDataVar*>(item);
    column->SetCount(n);
    // SetCount fills new values with 0, which would count as data, so they are overwritten with
    // MissingValue.
    for (int32_t i = old + 1; i <= n; ++i) column->SetValue(i, MissingValue);
  }
  ExampleCount = n;
}

}  // namespace varnel
