// load, dump and convert: reading and writing data files through the
// programs' readers and writers.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/driver/Commands.h"
#include "bench/driver/DataFormats.h"
#include "bench/driver/Output.h"
#include "core/data/model/UListeVariable.h"

namespace varnel::bench {

namespace {

// Standard output through one large buffer: values are formatted straight
// into it and handed on a megabyte at a time (Flush() hands on the rest).
class Output {
 public:
  void Put(std::string_view s) {
    Buffer.append(s);
    if (Buffer.size() >= (1 << 20)) Flush();
  }
  void Put(char c) { Buffer.push_back(c); }
  // The shortest text that reads back as the same 32-bit float.
  void PutFloat(float v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    Buffer.append(text, r.ptr);
  }
  void Flush() {
    bench::Print(Buffer);
    Buffer.clear();
  }

 private:
  std::string Buffer;
};

// The category code a discrete value holds, when it is a whole number in the
// range of codes.
bool AsCode(float v, int32_t& code) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return false;
  code = static_cast<int32_t>(v);
  return static_cast<float>(code) == v;
}

}  // namespace

int LoadCommand(const TOptions& options) {
  TListeVariable dataset;
  const auto start = std::chrono::steady_clock::now();
  LoadDataset(dataset, options.Files[0]);
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  Printf("examples %d\nattributes %d\n", dataset.ExampleCount, dataset.Count());
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    const TDataVar& column = *dataset.GetVariable(j);
    int64_t missing = 0;
    if (const float* v = column.Values()) {
      for (int32_t i = 1; i <= column.Count(); ++i) missing += IsMissing(v[i]);
    } else {
      for (int32_t i = 1; i <= column.Count(); ++i) missing += IsMissing(column.GetValue(i));
    }
    Printf("attribute %d %s %s %d %lld\n", j + 1, column.Name.c_str(),
                column.IsContinuous() ? "continuous" : "discrete", column.Categories->Count(),
                static_cast<long long>(missing));
  }
  Printf("load_ms %.3f\n", elapsed);
  return 0;
}

int DumpCommand(const TOptions& options) {
  TListeVariable dataset;
  LoadDataset(dataset, options.Files[0]);
  Output out;
  for (int32_t j = 0; j < dataset.Count(); ++j) {
    out.Put('\t');
    out.Put(dataset.GetVariable(j)->Name);
  }
  out.Put('\n');
  for (int32_t i = 1; i <= dataset.ExampleCount; ++i) {
    out.Put(dataset.GetLabel(i));
    for (int32_t j = 0; j < dataset.Count(); ++j) {
      const TDataVar& column = *dataset.GetVariable(j);
      const float v = column.GetValue(i);
      int32_t code = 0;
      int32_t position = -1;
      out.Put('\t');
      if (IsMissing(v)) {
        out.Put('?');
      } else if (column.IsDiscrete() && AsCode(v, code) && (position = column.Categories->PositionOfCode(code)) > 0) {
        out.Put(column.Categories->GetModalite(position - 1)->Label);
      } else {
        out.PutFloat(v);  // a continuous value, or a code without a category
      }
    }
    out.Put('\n');
  }
  out.Flush();
  return 0;
}

int ConvertCommand(const TOptions& options) {
  CheckWritable(options.Files[1]);  // an unknown or read-only output format fails before reading
  TListeVariable dataset;
  LoadDataset(dataset, options.Files[0]);
  SaveDataset(dataset, options.Files[1]);
  return 0;
}

}  // namespace varnel::bench
