// Loading of plug-in libraries: shared objects opened with dlopen, exported
// functions found with dlsym.
#pragma once

#include <string>

namespace varnel::platform {

// The library's handle, or nullptr when it cannot be loaded (the loader's
// reason in *error when given). A path is absolute, or a bare name that the
// system's library search finds; a relative path with a folder is refused,
// as the loader would take it from the current folder.
void* LoadSharedLibrary(const std::string& path, std::string* error = nullptr);
// The address of an exported symbol, or nullptr when the library lacks it
// (the loader's reason in *error when given).
void* FindLibrarySymbol(void* library, const std::string& name, std::string* error = nullptr);
void ReleaseSharedLibrary(void* library);

}  // namespace varnel::platform
