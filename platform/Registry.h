// The stand-in for the operating system's registry.
//
// Linux has no registry: the keys the programs read live in an INI file with
// one section per key, named by the key's full path under its root
// ("HKEY_LOCAL_MACHINE\Software\..."), and one "name=value" line per value
// with the registry's value names. Key paths and value names are compared
// without regard to letter case, as the registry does. The programs only read it.
//
// The file is the one named by the environment variable VARNEL_REGISTRY when
// it is set, otherwise "registry.ini" in the programs' folder.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/IniFile.h"

namespace varnel::platform {

// Raised when a value is missing or is not of the type read.
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string RegistryFileName();

class TRegistry {
 public:
  // Reads the stand-in file (an absent file is an empty registry).
  explicit TRegistry(const std::string& fileName = RegistryFileName());

  // Root key: "HKEY_LOCAL_MACHINE" (the default) or "HKEY_CURRENT_USER".
  void SetRootKey(std::string root) { Root = std::move(root); }
  // Opens an existing key (the stand-in is never written, so nothing is
  // created); false when the key does not exist.
  bool OpenKeyReadOnly(const std::string& key);
  bool KeyExists(const std::string& key) const;
  void CloseKey() { Current.clear(); }

  bool ValueExists(const std::string& name) const;
  // Raise ERegistryException "Invalid data type for '<name>'" when the value
  // is missing, or for ReadInteger not an integer.
  int ReadInteger(const std::string& name) const;
  std::string ReadString(const std::string& name) const;
  // A string naming a file: a relative path is taken from the registry file's
  // folder (a bare name too when that folder holds such a file; otherwise a
  // bare name is left to the system's library search), never from the
  // current folder.
  std::string ReadPath(const std::string& name) const;

 private:
  std::string FullPath(const std::string& key) const;

  TMemIniFile File;
  std::string Folder;  // the registry file's, absolute
  std::string Root = "HKEY_LOCAL_MACHINE";
  std::string Current;
};

}  // namespace varnel::platform
