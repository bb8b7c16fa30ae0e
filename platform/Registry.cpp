/*
 * Serves registry-style lookups from an INI file that is loaded once, in the constructor.
 * OpenKeyReadOnly turns a key into a section name and keeps it in Current, and the value readers
 * look only in that section, so reading without an open key throws.
 */
#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>

#include "platform/System.h"

namespace varnel::platform {

std::string RegistryFileName() {
  if (const char* env = std::getenv("VARNEL_REGISTRY"); env && *env) return env;
  return ExecutableDir() + "registry.ini";
}

TRegistry::TRegistry(const std::string& fileName)
    : File(fileName), Folder(std::filesystem::absolute(fileName).parent_path().string()) {
  File.LoadFromFile(fileName);
}

// Outer backslashes are trimmed so that differently written keys meet in one section name. Root is
// read here, so changing it later does not move a key already open.
std::string TRegistry::FullPath(const std::string& key) const {
  std::string k = key;
  while (!k.empty() && k.front() == '\\') k.erase(0, 1);
  while (!k.empty() && k.back() == '\\') k.pop_back();
  return Root + "\\" + k;
}

bool TRegistry::KeyExists(const std::string& key) const { return File.SectionExists(FullPath(key)); }

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  // A failed open leaves the previously opened key current.
  if (!KeyExists(key)) return false;
  Current = FullPath(key);
  return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
  return !Current.empty() && File.ValueExists(Current, name);
}

int TRegistry::ReadInteger(const std::string& name) const {
  int v = 0;
  if (!ValueExists(name) || !ParseInteger(File.ReadString(Current, name, ""), v))
    throw ERegistryException("Invalid data type for '" + name + "'");
  return v;
}

std::string TRegistry::ReadString(const std::string& name) const {
  if (!ValueExists(name)) throw ERegistryException("Invalid data type for '" + name + "'");
  return File.ReadString(Current, name, "");
}

std::string TRegistry::ReadPath(const std::string& name) const {
  namespace fs = std::filesystem;
  const fs::path path = ReadString(name);
  if (path.empty() || path.is_absolute()) return path.string();
  const fs::path beside = fs::path(Folder) / path;
  std::error_code ec;
  // With the registry in /opt/v, "data/x" gives /opt/v/data/x whether or not it exists.
  if (path.has_parent_path() || fs::exists(beside, ec)) return beside.lexically_normal().string();
  return path.string();
}

}  // namespace varnel::platform
