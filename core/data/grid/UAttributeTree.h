// The tree that shows the analysis definition: a "Class attribute" node
// holding the class attribute and a "Predictive attributes" node holding the
// predictive attributes. The project explorer's tree view shows it and follows
// it through its change handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

inline constexpr const char* SClassAttributeNode = "Class attribute";
inline constexpr const char* SPredictiveAttributesNode = "Predictive attributes";

// Images of the tree's nodes.
inline constexpr int32_t kTreeImageRoot = 0;
inline constexpr int32_t kTreeImageContinuous = 1;
inline constexpr int32_t kTreeImageDiscrete = 2;

struct TAttributeTreeNode {
  std::string Text;
  int32_t ImageIndex = 0;
  int32_t SelectedIndex = 0;
  std::vector<TAttributeTreeNode> Children;
};

class TAttributeTree {
 public:
  const std::vector<TAttributeTreeNode>& Roots() const { return FRoots; }
  bool Expanded() const { return FExpanded; }

  // Changes between BeginUpdate and EndUpdate are shown once, at EndUpdate.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();
  void Clear();
  // A new root node; returns its index.
  int32_t AddRoot(const std::string& text, int32_t image);
  void AddChild(int32_t root, const std::string& text, int32_t image);
  void FullExpand();

  // The view's side: called after each change outside an update.
  std::function<void()> OnChange;

 private:
  void Changed();
  std::vector<TAttributeTreeNode> FRoots;
  bool FExpanded = false;
  int32_t FUpdating = 0;
  bool FPending = false;
};

}  // namespace varnel
