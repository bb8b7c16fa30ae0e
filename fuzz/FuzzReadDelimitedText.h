// The delimited text targets: each input is read with and without a names row
// and a label column, its separator the first of tab, ";", "," and space that
// it holds (tab when none).
#pragma once

#include "core/data/files/UDelimitedText.h"
#include "fuzz/FuzzInput.h"

namespace varnel::fuzz {

template <class Read>
int ReadDelimitedTextFile(const uint8_t* data, size_t size, Read&& read) {
  const std::string_view input = Bytes(data, size);
  const TInputFile file(".txt", input);
  const std::string& path = file.Path;
  TTextReadOptions options;
  for (const char separator : {'\t', ';', ',', ' '})
    if (input.find(separator) != std::string_view::npos) {
      options.Separator = separator;
      break;
    }
  for (const bool names : {false, true})
    for (const bool labels : {false, true}) {
      options.NamesRow = names;
      options.LabelColumn = labels;
      ReadDataset([&](TListeVariable& dataset) { read(path, dataset, options); });
    }
  return 0;
}

}  // namespace varnel::fuzz
