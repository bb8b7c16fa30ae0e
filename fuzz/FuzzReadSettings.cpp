// libFuzzer target: the settings files (Varnel.ini, TextParameters.ini, the
// registry stand-in) through the INI store and the registry. Every key found
// is read as text, whole number, number and flag; the store written out and
// read again holds the same lines, and repeats no key.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnel::platform;
  varnel::fuzz::StartOnce();
  ScopedScriptedPort port;
  const varnel::fuzz::TInputFile file(".ini", varnel::fuzz::Bytes(data, size));
  TMemIniFile ini(file.Path);
  if (!ini.LoadFromFile(file.Path)) return 0;
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section)) {
      if (!ini.ValueExists(section, key)) std::abort();
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadFloat(section, key, 0.0);
      (void)ini.ReadBool(section, key, false);
    }
  const std::vector<std::string> lines = ini.GetStrings();
  TMemIniFile again;
  again.SetStrings(lines);
  if (again.GetStrings() != lines || !again.RepeatedKeys().empty()) std::abort();

  TRegistry registry(file.Path);
  for (const std::string& section : ini.ReadSections()) {
    registry.SetRootKey(section.substr(0, section.find('\\')));
    const size_t slash = section.find('\\');
    if (slash == std::string::npos || !registry.OpenKeyReadOnly(section.substr(slash + 1))) continue;
    // The key opened may be another section than this one (the registry
    // trims the path's backslashes): a value it lacks is refused.
    for (const std::string& key : ini.ReadSection(section)) {
      try {
        (void)registry.ReadInteger(key);
      } catch (const ERegistryException&) {
      }
      try {
        (void)registry.ReadPath(key);
      } catch (const ERegistryException&) {
      }
    }
  }
  return 0;
}
