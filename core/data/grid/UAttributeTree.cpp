/*
 * Builds the node tree and reports each edit through Changed, which calls OnChange at once or,
 * during an update, only records that a call is due.
 */
#include "core/data/grid/UAttributeTree.h"

namespace varnel {

void TAttributeTree::EndUpdate() {
  // With nested updates only the outermost end reports, and an unmatched call does nothing.
  if (FUpdating > 0 && --FUpdating == 0 && FPending) Changed();
}

void TAttributeTree::Clear() {
  FRoots.clear();
  FExpanded = false;
  Changed();
}

int32_t TAttributeTree::AddRoot(const std::string& text, int32_t image) {
  FRoots.push_back({text, image, image, {}});
  Changed();
  return static_cast<int32_t>(FRoots.size()) - 1;
}

void TAttributeTree::AddChild(int32_t root, const std::string& text, int32_t image) {
  if (root < 0 || root >= static_cast<int32_t>(FRoots.size())) return;
  FRoots[root].Children.push_back({text, image, image, {}});
  Changed();
}

void TAttributeTree::FullExpand() {
  FExpanded = true;
  Changed();
}

void TAttributeTree::Changed() {
  if (FUpdating > 0) {
    FPending = true;
    return;
  }
  FPending = false;
  if (OnChange) OnChange();
}

}  // namespace varnel
