// TFastHashedStrings: a list of strings, each with an associated object (not
// owned), whose lookup by text goes through a hash index instead of a scan.
// The index maps each string to its position; when a text is present several
// times the last of them answers. Every change rebuilds the index, except an
// append, which extends it in place (the result is the same).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/model/UObject.h"

namespace varnel {

class TFastHashedStrings {
 public:
  TFastHashedStrings();
  virtual ~TFastHashedStrings() = default;

  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  const std::string& Strings(int32_t index) const { return At(index).Text; }
  TObject* Objects(int32_t index) const { return At(index).Object; }
  void SetString(int32_t index, std::string text);
  void SetObject(int32_t index, TObject* object);

  int32_t Add(std::string text) { return AddObject(std::move(text), nullptr); }
  int32_t AddObject(std::string text, TObject* object);
  void Insert(int32_t index, std::string text, TObject* object = nullptr);
  void Delete(int32_t index);
  void Clear();

  // Exact, case-sensitive match through the index; -1 when absent.
  int32_t IndexOf(std::string_view text) const;

  // Between BeginUpdate and the matching EndUpdate, changes rebuild nothing;
  // EndUpdate rebuilds once.
  void BeginUpdate() { ++UpdateCount; }
  void EndUpdate();

 protected:
  // The change notification: rebuilds the whole index.
  virtual void Changed();

 private:
  struct Entry {
    std::string Text;
    TObject* Object;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Entry& At(int32_t index) const;

  std::vector<Entry> Items;
  std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> Index;
  int UpdateCount = 0;
};

}  // namespace varnel
