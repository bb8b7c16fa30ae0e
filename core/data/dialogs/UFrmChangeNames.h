// "Modify labels": the example labels in a label grid, and the width of the
// data grid's label column.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/data/files/UNumberFormat.h"
#include "core/data/grid/labelGrid.h"
#include "platform/UiPort.h"

namespace varnel {

struct TFrmChangeNames : platform::DialogRequest {
  static constexpr int32_t HelpContext = 54;
  static constexpr int32_t MaxWidth = 250;
  static constexpr int32_t DefaultWidth = 100;

  explicit TFrmChangeNames(TListeVariable& dataset) : Grid(std::make_unique<TLabelGrid>(dataset)) {}
  std::string ClassName() const override { return "TFrmChangeNames"; }

  std::unique_ptr<TLabelGrid> Grid;
  std::string Width = "100";  // "Width :"

  // The label column's width the "Width :" box gives: at most 250, 100 when
  // the box is not a whole number (and 0 at least).
  int32_t LabelColumnWidth() const {
    int32_t width = 0;
    if (!TryReadInteger(Width, width)) return DefaultWidth;
    return width < 0 ? 0 : (width > MaxWidth ? MaxWidth : width);
  }
};

}  // namespace varnel
