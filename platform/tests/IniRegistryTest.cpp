/*
 * Checks settings kept in text files and the loading of shared libraries. TMemIniFile holds
 * sections and keys in memory, filled by LoadFromFile and the Write calls, and UpdateFile puts
 * them on disk under the current name. TRegistry reads a file of similar shape whose section names
 * are full keys with their root, and a key must be open before its values can be read. Failures
 * differ: an ini read returns the caller's default, a registry read throws, and a library call
 * returns null.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/DynamicLibrary.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedPort.h"
#include "platform/System.h"

using namespace varnel::platform;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps line ends and a leading byte order mark exactly as given. The unnamed stream
// is closed at the end of its statement, so the text is on file before the path is returned. The
// caller removes the file.
std::string WriteTextFile(const std::string& text) {
  std::string path = CreateTempFile("vrnini");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}
}  // namespace

TEST(MemIniFile, ReadsWritesAndErasesCaseInsensitively) {
  TMemIniFile ini;
  ini.WriteString("Parameters", "MethodName", "C4.5");
  ini.WriteInteger("Parameters", "Hdl", 5);
  ini.WriteString("parameters", "methodname", "ID3");  // same key, other case
  ini.WriteString("Global", "Empty", "");
  EXPECT_EQ(ini.ReadString("PARAMETERS", "MethodName", "x"), "ID3");
  // The rewrite changed the value only: the key keeps its first spelling and its place before Hdl.
  EXPECT_EQ(ini.ReadSectionValues("Parameters"), (std::vector<std::string>{"MethodName=ID3", "Hdl=5"}));
  EXPECT_EQ(ini.ReadString("Global", "Empty", "default"), "");  // present but empty is not absent
  EXPECT_EQ(ini.ReadString("Global", "Absent", "default"), "default");
  EXPECT_TRUE(ini.ValueExists("global", "EMPTY"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Parameters", "Global"}));

  ini.EraseSection("PARAMETERS");
  EXPECT_FALSE(ini.SectionExists("Parameters"));
  // The default 8 differs from the 5 stored earlier, so a value that outlived its section would
  // show.
  EXPECT_EQ(ini.ReadInteger("Parameters", "Hdl", 8), 8);
  ini.DeleteKey("Global", "empty");
  EXPECT_TRUE(ini.ReadSection("Global").empty());
}

TEST(MemIniFile, NumbersFallBackToTheDefaultWhenTheTextIsNotOne) {
  struct Case {
    const char* Text;
    int Integer;    // read with default -7
    double Float;   // read with default -1.5
  };
  // Hexadecimal is taken for integers only: $1F gives 1 * 16 + 15 = 31, but as a float it falls
  // back to -1.5. 2147483648 is one past the largest int, so the integer read gives -7 while the
  // float read still holds it. Negating 18446744073709551615 in 64 unsigned bits would wrap to 1,
  // a plausible but wrong integer, hence the row with that magnitude.
  const Case cases[] = {
      {"12", 12, 12},          {"-3", -3, -3},     {" 4", 4, 4},
      {"$1F", 31, -1.5},       {"0x10", 16, -1.5}, {"0.05", -7, 0.05},
      {"1e-3", -7, 0.001},     {"abc", -7, -1.5},  {"", -7, -1.5},
      {"12abc", -7, -1.5},     {"2147483647", 2147483647, 2147483647.0},
      {"2147483648", -7, 2147483648.0},           {"-2147483648", -2147483647 - 1, -2147483648.0},
      // magnitudes beyond every 64-bit integer, never negated
      {"-9223372036854775808", -7, -9223372036854775808.0},
      {"-18446744073709551615", -7, -18446744073709551615.0},
      {"-0x8000000000000000", -7, -1.5},
      {"-2147483649", -7, -2147483649.0},
  };
  TMemIniFile ini;
  for (const auto& c : cases) {
    ini.WriteString("S", "K", c.Text);
    EXPECT_EQ(ini.ReadInteger("S", "K", -7), c.Integer) << c.Text;
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", -1.5), c.Float) << c.Text;
  }
  ini.WriteFloat("S", "F", 0.1);
  // The text is the short form that reads back as the same double, not its full binary expansion.
  EXPECT_EQ(ini.ReadString("S", "F", ""), "0.1");
  ini.WriteBool("S", "B", true);
  EXPECT_TRUE(ini.ReadBool("S", "B", false));
  EXPECT_TRUE(ini.ReadBool("S", "Absent", true));
}

TEST(MemIniFile, ParsesLinesAndRoundTripsThroughAFile) {
  // The text combines a byte order mark, CRLF ends, blanks around key and value, and a value
  // holding "=", which must be split at the first one only.
  std::string path = WriteTextFile(
      "\xEF\xBB\xBF; comment\r\n"
      "[DATA MANAGEMENT]\r\n"
      "  buffered = 1 \r\n"
      "\r\n"
      "[Other]\r\n"
      "Name=a=b\r\n"
      "Name=second ignored\r\n");
  TMemIniFile ini(path);
  EXPECT_FALSE(ini.SectionExists("DATA MANAGEMENT"));  // nothing is read unless asked
  ASSERT_TRUE(ini.LoadFromFile(path));
  EXPECT_EQ(ini.ReadInteger("data management", "BUFFERED", 0), 1);
  EXPECT_EQ(ini.ReadString("Other", "Name", ""), "a=b");

  std::string copy = path + ".copy";
  // Rename keeps the entries and changes where UpdateFile writes, so the copy must load back equal
  // to the store.
  ini.Rename(copy);
  ini.UpdateFile();
  TMemIniFile back;
  ASSERT_TRUE(back.LoadFromFile(copy));
  EXPECT_EQ(back.GetStrings(), ini.GetStrings());
  EXPECT_FALSE(back.LoadFromFile(path + ".absent"));
  // what is no regular file is not read: a folder, a pipe (which would wait
  // for a writer), a device (which would never end)
  const std::string pipe = path + ".pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& other : {fs::path(path).parent_path().string(), pipe, std::string("/dev/zero")})
    EXPECT_FALSE(back.LoadFromFile(other)) << other;
  fs::remove(pipe);
  EXPECT_TRUE(back.SectionExists("Other"));  // a failed load leaves the store as it was
  fs::remove(path);
  fs::remove(copy);
}

// A key given again in its section, with or without "=", keeps its first
// value and place and is reported once with the line that repeats it.
TEST(MemIniFile, RepeatedKeysKeepTheFirstAndAreReported) {
  const std::string path = WriteTextFile(
      "[terms]\ngoal=0\nwin=1\nGOAL\nlose\nlose=7\nwin = 9\n[parameters]\ngoal=3\n[Terms]\ngoal=4\n");
  // Must be in place before the load, which reports the repeats through the current port.
  ScopedScriptedPort port;
  TMemIniFile ini;
  ASSERT_TRUE(ini.LoadFromFile(path));
  EXPECT_EQ(ini.ReadSectionValues("terms"), (std::vector<std::string>{"goal=0", "win=1", "lose="}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"terms", "parameters"}));
  EXPECT_EQ(ini.RepeatedKeys(), (std::vector<std::string>{"line 4: [terms] GOAL", "line 6: [terms] lose",
                                                          "line 7: [terms] win", "line 11: [terms] goal"}));
  // Four repeats make one message, not one each.
  ASSERT_EQ(port.Messages.size(), 1u);
  const std::string shown = port.MessageTexts()[0];
  EXPECT_NE(shown.find(path + ": keys repeated in their section"), std::string::npos) << shown;
  EXPECT_NE(shown.find("line 11: [terms] goal"), std::string::npos) << shown;

  // A file without repeats says nothing.
  ini.Rename(path);
  // Writes the store, which holds each key once, over the original text; the reload then finds no
  // repeats and must also empty the earlier list.
  ini.UpdateFile();
  ASSERT_TRUE(ini.LoadFromFile(path));
  EXPECT_TRUE(ini.RepeatedKeys().empty());
  EXPECT_EQ(port.Messages.size(), 1u);
  fs::remove(path);
}

// Keys found, rewritten, deleted and erased by section keep every other key's
// place and value (each section's index follows its entries).
TEST(MemIniFile, DeletionsKeepTheOtherKeysFound) {
  TMemIniFile ini;
  for (int i = 0; i < 6; ++i) ini.WriteInteger("A", "k" + std::to_string(i), i);
  ini.WriteString("B", "x", "1");
  ini.WriteString("C", "y", "2");
  // Removing k2 moves k3 to k5 one place forward, so a stale index would make the later write to
  // k4 hit the wrong entry or add a second one.
  ini.DeleteKey("a", "K2");
  ini.DeleteKey("A", "absent");
  ini.EraseSection("b");
  ini.WriteInteger("A", "k4", 40);
  // k2 is new again after its deletion and goes to the end, while k4 above is still present and
  // changes in place.
  ini.WriteInteger("A", "k2", 20);
  EXPECT_EQ(ini.ReadSectionValues("A"),
            (std::vector<std::string>{"k0=0", "k1=1", "k3=3", "k4=40", "k5=5", "k2=20"}));
  // C moved up when B was erased and must still be found.
  EXPECT_EQ(ini.ReadString("c", "Y", ""), "2");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "C"}));
  ini.WriteString("B", "z", "3");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "C", "B"}));
  ini.Clear();
  EXPECT_FALSE(ini.ValueExists("A", "k0"));
  ini.WriteString("a", "k0", "again");
  // After Clear the old spelling "A" is forgotten, so the section takes the one of this write.
  EXPECT_EQ(ini.GetStrings(), (std::vector<std::string>{"[a]", "k0=again"}));
}

TEST(Registry, ReadsKeysAndValuesOfTheStandInFile) {
  std::string path = WriteTextFile(
      "[HKEY_LOCAL_MACHINE\\Software\\Varnel for Windows\\DLL Algorithm]\n"
      "DLL Count=1\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Varnel for Windows\\DLL Algorithm\\Method_1]\n"
      "Method name=Majority\n"
      "Attributes=word\n");
  TRegistry reg(path);
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Varnel for Windows\\Missing"));
  // A failed open leaves no key to read from, even though the value exists elsewhere in the file.
  EXPECT_THROW(reg.ReadInteger("DLL Count"), ERegistryException);  // no key open
  // A leading backslash and the case of the path do not matter. No root was set, so the search is
  // under HKEY_LOCAL_MACHINE.
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\varnel for windows\\dll algorithm"));
  EXPECT_EQ(reg.ReadInteger("dll count"), 1);
  // The path counts from the root, not from the key opened before it.
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Varnel for Windows\\DLL Algorithm\\Method_1"));
  EXPECT_EQ(reg.ReadString("Method name"), "Majority");
  // Caught by hand because the text of the message is checked too.
  try {
    reg.ReadInteger("Attributes");
    FAIL() << "no exception";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'Attributes'");
  }
  // A missing value throws, unlike an ini read with its default.
  EXPECT_THROW(reg.ReadString("DLL Method"), ERegistryException);
  reg.SetRootKey("HKEY_CURRENT_USER");
  EXPECT_FALSE(reg.KeyExists("Software\\Varnel for Windows\\DLL Algorithm"));
  fs::remove(path);

  setenv("VARNEL_REGISTRY", "/somewhere/reg.ini", 1);
  EXPECT_EQ(RegistryFileName(), "/somewhere/reg.ini");
  unsetenv("VARNEL_REGISTRY");
  // The name follows the environment at each call, so it must not be kept from the first one.
  EXPECT_EQ(RegistryFileName(), ExecutableDir() + "registry.ini");
}

TEST(DynamicLibrary, LoadsALibraryAndFindsItsFunctions) {
  std::string error;
  EXPECT_EQ(LoadSharedLibrary("/nonexistent/libnothing.so", &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LoadSharedLibrary("", &error), nullptr);  // never the program itself
  void* lib = LoadSharedLibrary("libm.so.6");
  ASSERT_NE(lib, nullptr);
  // A symbol carries no type, so the cast must match the function's real signature.
  auto cosine = reinterpret_cast<double (*)(double)>(FindLibrarySymbol(lib, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(FindLibrarySymbol(lib, "GetLearningClassInstance"), nullptr);
  // Comes last, since cosine points into the library and must not be called after the release.
  ReleaseSharedLibrary(lib);
}
