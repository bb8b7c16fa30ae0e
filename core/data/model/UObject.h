// The root of the system's polymorphic objects: what lists hold, what the
// stream class registry creates, what a class reference names.
#pragma once

#include <string_view>

namespace varnel {

class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // The class's own name ("TModalite"); the stream class registry files
  // objects under it.
  virtual std::string_view ClassName() const { return "TObject"; }
};

}  // namespace varnel
