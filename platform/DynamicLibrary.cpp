/*
 * Wraps dlopen, dlsym and dlclose so that a failed load or lookup comes back as nullptr with a
 * text. The handle passes from LoadSharedLibrary to FindLibrarySymbol and last to
 * ReleaseSharedLibrary.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace varnel::platform {

void* LoadSharedLibrary(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "empty path";
    return nullptr;
  }
  // "libx.so" and "/opt/libx.so" pass; "plugins/libx.so" is refused.
  if (path.front() != '/' && path.find('/') != std::string::npos) {
    if (error) *error = path + ": a relative path is not looked for in the current folder";
    return nullptr;
  }
  // RTLD_NOW makes an unresolved function fail here, not at its first call.
  void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib && error) {
    const char* e = ::dlerror();
    *error = e ? e : "cannot load";
  }
  return lib;
}

void* FindLibrarySymbol(void* library, const std::string& name, std::string* error) {
  if (!library) {
    if (error) *error = "no library";
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(library, name.c_str());
  if (!symbol && error) {
    const char* e = ::dlerror();
    *error = e ? e : name + " is not exported";
  }
  return symbol;
}

void ReleaseSharedLibrary(void* library) {
  if (library) ::dlclose(library);
}

}  // namespace varnel::platform
