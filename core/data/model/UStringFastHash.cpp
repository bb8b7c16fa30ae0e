#include "core/data/model/UStringFastHash.h"

#include "core/data/model/UExceptions.h"

namespace varnel {

// The index starts without buckets: it allocates them with its first entry.
// Every discrete condition of a tree keeps a category list of its own, most
// of them a handful of labels, and hundreds of thousands of them may live at
// once.
TFastHashedStrings::TFastHashedStrings() = default;

const TFastHashedStrings::Entry& TFastHashedStrings::At(int32_t index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return Items[index];
}

void TFastHashedStrings::SetString(int32_t index, std::string text) {
  At(index);
  Items[index].Text = std::move(text);
  Changed();
}

void TFastHashedStrings::SetObject(int32_t index, TObject* object) {
  At(index);
  Items[index].Object = object;
}

int32_t TFastHashedStrings::AddObject(std::string text, TObject* object) {
  Items.push_back(Entry{std::move(text), object});
  int32_t index = Count() - 1;
  // An append only adds the new entry, which shadows any earlier equal text:
  // the same index a rebuild would give.
  if (UpdateCount == 0) Index.insert_or_assign(Items.back().Text, index);
  return index;
}

void TFastHashedStrings::Insert(int32_t index, std::string text, TObject* object) {
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  Items.insert(Items.begin() + index, Entry{std::move(text), object});
  Changed();
}

void TFastHashedStrings::Delete(int32_t index) {
  At(index);
  Items.erase(Items.begin() + index);
  Changed();
}

void TFastHashedStrings::Clear() {
  Items.clear();
  Changed();
}

int32_t TFastHashedStrings::IndexOf(std::string_view text) const {
  auto it = Index.find(text);
  return it == Index.end() ? -1 : it->second;
}

void TFastHashedStrings::EndUpdate() {
  if (UpdateCount > 0 && --UpdateCount == 0) Changed();
}

void TFastHashedStrings::Changed() {
  if (UpdateCount > 0) return;
  Index.clear();
  for (int32_t i = 0; i < Count(); ++i) Index.insert_or_assign(Items[i].Text, i);
}

}  // namespace varnel
