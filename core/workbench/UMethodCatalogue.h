// The method catalogue "Select an induction method" that "&Standard
// algorithm..." shows, and the about box: the dialogs' fields and fixed texts,
// and what a click in the catalogue does. The Qt forms are
// ui/UFrmSelectSingleInductionMethod and ui/UFrmAboutBox.
#pragma once

#include <string>
#include <vector>

#include "UiPort.h"

namespace varnel {

inline constexpr const char* SCatalogueCaption = "Select an induction method";

// What a method of the catalogue, or a command, that this version does not
// have says when chosen: the information box "\"<caption>\" is not available
// in this version", the caption without its accelerator marks ("&").
void ShowNotAvailable(const std::string& caption);

// One page of the catalogue: its tab, the name of its list and the captions of
// the method registry it lists, in order.
struct TCataloguePage {
  std::string Caption;
  std::string ListName;
  std::vector<std::string> Methods;
};
// The six pages, in order.
const std::vector<TCataloguePage>& MethodCatalogue();

// "Select an induction method": Selected is what the panel PnlSelected shows;
// on OK the caller applies it.
struct TFrmSelectStandardAlgorithm : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmSelectStandardAlgorithm"; }
  // A click on item of a page's list puts that item's caption into the panel;
  // a page or item that does not exist changes nothing.
  void ItemClicked(size_t page, size_t item);

  std::string Selected;
};

inline constexpr const char* SAboutCaption = "About";
inline constexpr const char* SAboutAuthor = "Pello Quessander";
// The product panel's text at design, replaced by the version text on showing.
inline constexpr const char* SAboutDesignProduct = "Varnel for Windows - Research version";
// The product's web address: the product has none.
inline constexpr const char* SAboutWebAddress = "";

// The about box, shown modally by "&About...".
struct TFrmAboutBox : platform::DialogRequest {
  std::string ClassName() const override { return "TFrmAboutBox"; }
  // The texts of the product, author and web panels.
  std::string Product;
  std::string Author = SAboutAuthor;
  std::string WebAddress = SAboutWebAddress;
};

}  // namespace varnel
