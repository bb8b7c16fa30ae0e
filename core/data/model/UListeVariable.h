// The in-memory dataset: attribute columns (TDataVar) held by the dataset
// (TListeVariable), the categories of a discrete attribute (TModalite in a
// TListeModalite) and the example labels (TExLabel, in memory TMemExLabel).
//
// Example numbers run from 1 to ExampleCount: a column's values are indexed
// 1..Count (element 0 of its array is unused) and so are the labels. Columns
// within the dataset are list entries indexed from 0.
//
// Names, labels and descriptions are UTF-8 in memory and are cut to their
// limits counted in characters (25 for a name or a label, 255 for a
// description). Files store them in Windows-1252.
//
// Numbers: the system formats and parses numbers with "." as the decimal
// separator whatever the user's locale (std::to_chars / std::from_chars, or the
// "C" locale); InitDataModule also sets the C library's numeric locale to "C".
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/data/files/UStreams.h"
#include "core/data/model/UMissingValue.h"
#include "core/data/model/UObjectList.h"
#include "core/data/model/UStringFastHash.h"
#include "platform/System.h"

namespace varnel {

// Registers the dataset's stream classes (TModalite, TListeModalite, TDataVar,
// TListeVariable), sets the column class to TDataVar, empties both column
// buffers and forces "." as the C library's decimal separator. Start-up calls
// it once before anything reads or writes a dataset; calling it again does
// nothing.
void InitDataModule();

// ---- categories ---------------------------------------------------------------

// One category of a discrete attribute: the code stored in the column and its
// label (at most 25 characters). Stream form: int32 Code, then the label as a
// 26-byte field (length byte and 25 characters).
class TModalite : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TModalite";
  TModalite() = default;
  TModalite(int32_t code, std::string_view label);
  std::string_view ClassName() const override { return StaticClassName; }

  int32_t Code = 0;
  // Change the label of a category that is in a list through the list's
  // SetLabelOf, so that the label index follows.
  std::string Label;

  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
};

// The categories of one attribute, sorted by Code ascending, with a label
// index answering label-to-code lookups in constant time. A second category
// with an existing code raises "Duplicate Object index" and leaves the list
// (and its index) unchanged. A short list of distinct labels (every condition
// of a tree keeps one, most of them one to a few categories) finds a label
// by scanning its categories and builds no index.
class TListeModalite : public TSortedObjectList {
 public:
  static constexpr std::string_view StaticClassName = "TListeModalite";
  TListeModalite();
  std::string_view ClassName() const override { return StaticClassName; }

  // Adds the category (a TModalite) at its code's position; returns it.
  int32_t Add(TObject* item) override;
  void Insert(int32_t index, TObject* item) override;
  // Creates and adds a category the list owns; returns it (nullptr when an
  // ignoring list already has the code).
  TModalite* AddCategory(int32_t code, std::string_view label);
  TModalite* GetModalite(int32_t index) const { return GetAs<TModalite>(index); }

  int32_t Compare(const void* key1, const void* key2) const override;

  // Code of the category whose label equals text exactly; MissingCode (-99999)
  // when none.
  int32_t CodeOfLabel(std::string_view label) const;
  // Label of the first category with that code; "" when none.
  std::string LabelOfCode(int32_t code) const;
  // Fills strings with every label that begins with prefix and differs from
  // it, in list order; true when some label equals prefix.
  bool LabelsStartingWith(std::string_view prefix, std::vector<std::string>& strings) const;
  // 1-based position of the category with that code in list (code) order;
  // -1 when none. Count vectors and contingency tables are indexed by it.
  int32_t PositionOfCode(int32_t code) const;
  bool HasCode(int32_t code) const { return PositionOfCode(code) > 0; }
  // Renames a category of this list (cut to 25 characters).
  void SetLabelOf(TModalite& category, std::string_view label);

 protected:
  bool AcceptsItem(const TObject& item) const override;
  void Dropped(const TObject* item) override { RebuildLabelIndex(); }

 private:
  void RebuildLabelIndex();
  // The first category with that label, found by scanning; nullptr when none.
  const TModalite* ScanForLabel(std::string_view label) const;
  // Leaves the scanned form for the index: before the list grows past
  // kScannedLabels, or takes a label it already has.
  void IndexLabels();
  static constexpr int32_t kScannedLabels = 8;
  TFastHashedStrings LabelIndex;
  bool LabelsIndexed = false;
};

// ---- column buffers -----------------------------------------------------------

// Where a paged column is locked for direct access: Values[1..Count] (element
// 0 unused). The dataset module owns two: ColumnBuffer1 (the class attribute
// locked by the tree learners) and ColumnBuffer2 (the attribute under
// exploration, and every column being written to a data file). A column locked
// into a buffer stays valid only until the next Lock into that buffer.
class TDataVar;
struct TColumnBuffer {
  int32_t Count = 0;
  std::vector<float> Values;
  // The column whose values the buffer holds; locking another column into the
  // buffer, or freeing the buffers, unlocks it (it then reads its own pages).
  TDataVar* Holder = nullptr;
};
TColumnBuffer& ColumnBuffer1();
TColumnBuffer& ColumnBuffer2();
// Releases the arrays of both column buffers.
void FreeColumnBuffers();

// ---- columns ------------------------------------------------------------------

// The allocator of a dataset's big arrays. It leaves the elements a resize
// adds without a value (a column read from a file is written once, by the
// read itself), and takes its arrays from the platform's array allocation:
// from a megabyte on, large blocks straight from the system (fresh,
// zero-filled, backed by huge pages), so that a million-example column costs
// a few page faults instead of a thousand.
template <class T>
struct TUnfilledAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = TUnfilledAllocator<U>;
  };
  TUnfilledAllocator() = default;
  template <class U>
  TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}

  // Whether a new array of n elements comes zero-filled.
  static bool ZeroFilled(std::size_t n) { return platform::ArrayComesZeroFilled(n * sizeof(T)); }

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(platform::AllocateArray(n * sizeof(T)));
  }
  void deallocate(T* at, std::size_t n) noexcept { platform::FreeArray(at, n * sizeof(T)); }
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... A>
  void construct(U* at, A&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<A>(args)...);
  }
  friend bool operator==(const TUnfilledAllocator&, const TUnfilledAllocator&) noexcept { return true; }
};
template <class T>
using TLargeArray = std::vector<T, TUnfilledAllocator<T>>;

class TExLabel;

// Class references for the column class chosen at run time: the class name,
// its virtual constructor and the label store that goes with it.
struct TExLabelClass {
  std::string_view Name;
  std::unique_ptr<TExLabel> (*Create)(int32_t count);
};
struct TDataVarClass {
  std::string_view Name;
  std::unique_ptr<TDataVar> (*Create)(std::string_view name, const TDataVar* source, int32_t count, uint8_t kind);
  const TExLabelClass* LabelClass;
};
extern const TExLabelClass MemExLabelClass;
extern const TDataVarClass DataVarClass;

// The process-wide column class of new datasets (DataVarClass at start; the
// workbench sets the paged class when its settings ask for buffered data).
const TDataVarClass& GetColumnClass();
void SetColumnClass(const TDataVarClass& columnClass);

// One attribute column: Count float32 values indexed 1..Count, in one
// contiguous array. A discrete attribute (Kind != 0) stores category codes.
//
// GetValue and SetValue are inline for in-memory columns and unchecked:
// callers keep to 1..Count. Hot loops may take Values() once and index it
// directly: it is never null for an in-memory column; a paged column gives it
// only while locked (Lock(ColumnBuffer1()) ...).
//
// Column record (the native data file's form, n values): Name (26 bytes:
// length byte and 25 characters), Kind (1 byte), Description (256 bytes: length
// byte and 255 characters), Decimals (1 byte), ShowLabels (1 byte), the
// category list in sorted-list stream form, then n float32 values.
class TDataVar : public TObject {
 public:
  static constexpr std::string_view StaticClassName = "TDataVar";
  // An empty continuous column without a name (what the stream class registry
  // creates; the load operation sets every field).
  TDataVar();
  // name is cut to 25 characters; count zeros; source is not used.
  TDataVar(std::string_view name, const TDataVar* source, int32_t count, uint8_t kind);
  ~TDataVar() override;
  std::string_view ClassName() const override { return StaticClassName; }

  int32_t Tag = -1;                         // free marker of algorithms walking columns
  std::string Name;                         // at most 25 characters
  uint8_t Kind = 0;                         // 0 continuous, otherwise discrete (1, sometimes 2)
  std::unique_ptr<TListeModalite> Categories;  // never null; empty for a continuous attribute
  std::string Description;                  // at most 255 characters
  uint8_t Decimals = 2;
  uint8_t ShowLabels = 1;                   // 1: the grid shows labels, 0: codes
  std::unique_ptr<TObject> Premisses;       // the column's candidate conditions (a TListePremisse), or null
  float Min = 0, Max = 0;                   // set by UpdateMinMax

  int32_t Count() const { return FCount; }
  bool Locked() const { return FLocked.load(std::memory_order_relaxed); }
  // A paged column keeps its values in a page file and caches one page: it is
  // not to be read from several threads at once.
  bool Paged() const { return FPaged; }
  bool IsContinuous() const { return Kind == 0; }
  bool IsDiscrete() const { return Kind != 0; }

  float GetValue(int32_t i) const {
    if (FValues) return FValues[i];
    auto slot = static_cast<uint32_t>(i - FPageFirst);  // a paged column's cached page
    return slot < FPageLength ? FPage[slot] : PagedGetValue(i);
  }
  void SetValue(int32_t i, float value) {
    if (!FPaged)
      FValues[i] = value;
    else
      PagedSetValue(i, value);
  }
  // Values[1..Count]; null for an unlocked paged column.
  float* Values() { return FValues; }
  const float* Values() const { return FValues; }

  // Resizes to n values (new values 0 in memory; undefined on pages until set).
  virtual void SetCount(int32_t n);
  virtual void LoadFromStream(TStream& stream, int32_t n);
  virtual void SaveToStream(TStream& stream, int32_t n) const;
  // LoadFromStream of an in-memory column of this class whose values its
  // reader fills afterwards (the plain native file, several columns at
  // once): the record's fields before the values, the stream checked to
  // hold the n values, and the store sized for them, unfilled. Returns where
  // value 1 goes; the stream is left at the first value.
  float* LoadHeaderBeforeValues(TStream& stream, int32_t n);
  // Direct-access mode. An in-memory column ignores the buffer.
  virtual void Lock(TColumnBuffer& buffer);
  virtual void Unlock();
  // Derived columns that keep parameters of their values compute them here.
  virtual void ComputeParameters() {}

 protected:
  struct PagedTag {};
  // For paged descendants: no value array in memory.
  TDataVar(std::string_view name, const TDataVar* source, int32_t count, uint8_t kind, PagedTag);
  virtual float PagedGetValue(int32_t i) const { return FValues[i]; }
  virtual void PagedSetValue(int32_t i, float value) { FValues[i] = value; }
  // Reads the record's fields before the values.
  void LoadHeader(TStream& stream);
  void SaveHeader(TStream& stream) const;
  // Points Values at the array of the in-memory store.
  void UseStore() { FValues = FStore.data(); }

  float* FValues = nullptr;
  TLargeArray<float> FStore;  // in-memory values, element 0 unused
  // A paged column's cached page: examples FPageFirst .. FPageFirst +
  // FPageLength - 1 at FPage[0..]; FPageLength 0 when no page is cached.
  mutable const float* FPage = nullptr;
  mutable int32_t FPageFirst = 1;
  mutable uint32_t FPageLength = 0;
  int32_t FCount = 0;
  // Atomic: threads may lock the same in-memory column at once. On a cache
  // line of its own, so that those writes do not take from the other threads
  // the line of the value pointer every read goes through.
  alignas(64) std::atomic<bool> FLocked{false};
  const bool FPaged = false;
};

// Holds a paged column locked into a buffer for the scope: locks on
// construction, unlocks on leaving the scope, by return or by an exception.
// An in-memory column, whose values are always addressable, is left as it
// is: the tree learners hold one at every node they explore, from as many
// threads as there are folds running, and each lock would take the flag's
// cache line from the others.
class TColumnLock {
 public:
  TColumnLock(TDataVar& column, TColumnBuffer& buffer) : Column(column) {
    if (Column.Paged()) Column.Lock(buffer);
  }
  ~TColumnLock() {
    if (Column.Paged()) Column.Unlock();
  }
  TColumnLock(const TColumnLock&) = delete;
  TColumnLock& operator=(const TColumnLock&) = delete;

 private:
  TDataVar& Column;
};

// Min and Max of a continuous column over all its values, missing values
// included; nothing for a discrete column.
void UpdateMinMax(TDataVar& column);
// The labels of a column's categories, in list order (none for a continuous one).
std::vector<std::string> CategoryLabels(const TDataVar& column);
// Gives a discrete column the category codes of a reference column by label,
// so that the codes of two files read apart (whose readers code categories in
// order of first appearance) mean the same categories. Afterwards the target's
// category list holds the reference's categories (same codes and labels, so
// the same positions), then the target's labels that the reference lacks,
// coded from the reference's highest code + 1 on, in the target's code order;
// those stay distinct categories that the reference never saw, neither merged
// nor lost. Every value is recoded; missing values stay missing, and a value
// whose code has no category in the target becomes missing. The column's
// candidate conditions are dropped (they named the old codes). Nothing when
// either column is continuous. Returns the number of labels appended.
int32_t RemapCategoriesByLabel(TDataVar& target, const TDataVar& reference);

// ---- example labels -------------------------------------------------------------

// Abstract store of example labels, indexed 1..Count, each at most 25
// characters, in UTF-8 like every text in memory. A label is stored as a
// record of the data files' form (Windows-1252, a character the code page
// lacks as '?'); a label that the code page cannot hold is also kept whole
// beside the records, so that nothing is lost before a file is written (and
// the save can say what it would lose).
class TExLabel : public TObject {
 public:
  static constexpr int MaxLabelChars = 25;
  static constexpr int RecordSize = 26;  // length byte and 25 characters
  std::string_view ClassName() const override { return "TExLabel"; }

  int32_t Count() const { return FCount; }
  virtual void SetCount(int32_t n) = 0;
  virtual std::string GetLabel(int32_t i) = 0;
  virtual void SetLabel(int32_t i, std::string_view text) = 0;
  // The label in the data files' form, without converting it: AppendRawLabel
  // appends its length byte and Windows-1252 characters to out ("" outside
  // 1..Count); SetRawLabel stores Windows-1252 bytes, cut to 25. The same as
  // GetLabel and SetLabel with the conversion, which is what the defaults do;
  // the in-memory store copies its records. A label outside the code page
  // reads as its file form here (with '?').
  virtual void AppendRawLabel(int32_t i, std::string& out);
  virtual void SetRawLabel(int32_t i, std::string_view bytes);
  // Labels first, first + 1, ... up to last (within 1..Count) from a run of
  // labels in the files' form (each a length byte and its characters), as
  // SetRawLabel stores them, as long as the next label lies whole within
  // bytes. Returns the number of the first label not stored and sets used to
  // the bytes taken. The in-memory store writes its records directly.
  virtual int32_t SetRawLabels(int32_t first, int32_t last, std::string_view bytes, std::size_t& used);

  // The labels Windows-1252 cannot hold, by example number in increasing
  // order, whole.
  std::vector<std::pair<int32_t, std::string>> LabelsOutsideCodePage() const;
  // Label i, whole, as label `at` of target (target may be this store).
  void CopyLabelTo(int32_t i, TExLabel& target, int32_t at);
  // Moves the labels first..last so that label middle comes first and the
  // order is kept otherwise (std::rotate's move), each one whole.
  void RotateLabels(int32_t first, int32_t middle, int32_t last);
  // Keeps, in order, the labels whose drop[i] is 0 (drop indexed 1..Count)
  // and leaves the store with that many.
  void KeepLabels(const std::vector<uint8_t>& drop);

 protected:
  // A 26-byte label record of label i: length byte and 25 single-byte
  // characters; EncodeRecord keeps a label the code page cannot hold whole
  // beside it, DecodeRecord gives that one back.
  std::string DecodeRecord(int32_t i, const uint8_t* record) const;
  void EncodeRecord(int32_t i, uint8_t* record, std::string_view text);
  // Label i was given in the files' form: nothing is kept beside it.
  void ForgetWholeLabel(int32_t i) {
    if (!Whole.empty()) Whole.erase(i);
  }
  void ForgetWholeLabels(int32_t first, int32_t last);
  // The store keeps n labels: the whole labels beyond go.
  void ForgetWholeLabelsFrom(int32_t n);

  int32_t FCount = 0;

 private:
  // The labels the code page cannot hold, by example number (few, if any).
  std::unordered_map<int32_t, std::string> Whole;
};

// Every label in one block of Count records of 26 bytes.
class TMemExLabel : public TExLabel {
 public:
  explicit TMemExLabel(int32_t count);
  std::string_view ClassName() const override { return "TMemExLabel"; }

  void SetCount(int32_t n) override;
  // "" outside 1..Count.
  std::string GetLabel(int32_t i) override;
  // Cut to 25 characters; nothing outside 1..Count.
  void SetLabel(int32_t i, std::string_view text) override;
  void AppendRawLabel(int32_t i, std::string& out) override;
  void SetRawLabel(int32_t i, std::string_view bytes) override;
  int32_t SetRawLabels(int32_t first, int32_t last, std::string_view bytes, std::size_t& used) override;

 private:
  TLargeArray<uint8_t> Block;
};

// ---- the dataset ----------------------------------------------------------------

// The dataset: an owning list of columns, every one with ExampleCount values,
// and the store of the example labels.
//
// The dataset's own stream form and its file operations belong to the native
// data file module.
class TListeVariable : public TObjectList {
 public:
  static constexpr std::string_view StaticClassName = "TListeVariable";
  explicit TListeVariable(const TDataVarClass& columnClass = GetColumnClass());
  ~TListeVariable() override;
  std::string_view ClassName() const override { return StaticClassName; }

  int32_t ExampleCount = 0;
  const TDataVarClass* ColumnClass;
  const TExLabelClass* LabelClass;
  std::unique_ptr<TExLabel> Labels;  // null until created

  TDataVar* GetVariable(int32_t index) const { return GetAs<TDataVar>(index); }
  // Adds a column the dataset owns; returns it.
  TDataVar* AddVariable(std::unique_ptr<TDataVar> column) { return AddNew(std::move(column)); }
  // A new column of the dataset's column class.
  std::unique_ptr<TDataVar> NewColumn(std::string_view name, int32_t count, uint8_t kind) const;

  // Label of example i ("" when there is no label store).
  std::string GetLabel(int32_t i) const;
  void SetLabel(int32_t i, std::string_view text);
  // Clear, then n examples labelled 1..n and p continuous in-memory columns
  // "Var_1".."Var_p" of missing values.
  void Init(int32_t n, int32_t p);
  // Frees the label store and every column; ExampleCount 0.
  void Clear() override;
  // The first column whose Name equals name exactly, or null.
  TDataVar* FindVariable(std::string_view name) const;
  // Grows or shrinks every column and the labels to n examples; new examples
  // get their number as label and missing values. Nothing when n <= 0 or n is
  // the current count.
  void SetExampleCount(int32_t n);

  // The native data file (UNativeFile.cpp): the dataset's own stream form (not
  // the list form), and the plain, block-compressed and zlib-compressed files.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;
  virtual void LoadFromFile(const std::string& path);
  virtual void SaveToFile(const std::string& path) const;
  virtual void LoadFromCompressedFile(const std::string& path);
  virtual void SaveToCompressedFile(const std::string& path) const;
  virtual void LoadFromZlibFile(const std::string& path);
  virtual void SaveToZlibFile(const std::string& path) const;

 protected:
  bool AcceptsItem(const TObject& item) const override;
};

}  // namespace varnel
