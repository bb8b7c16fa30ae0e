/*
 * Checks the conversion of Windows-1252 bytes to UTF-8 and back, and the counting and cutting of
 * UTF-8 by characters. The way to UTF-8 loses nothing, while the way back puts question marks for
 * what the code page lacks, and FitsCp1252 tells the two outcomes apart.
 */
#include <gtest/gtest.h>

#include "CodePage.h"

using namespace varnel::platform;

TEST(CodePage, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  // Bytes from 0x80 up take two or three bytes in UTF-8, so 256 shows that characters are counted.
  EXPECT_EQ(Utf8Length(Cp1252ToUtf8(all)), 256u);
}

TEST(CodePage, ConvertsTheCharactersOfTheCodePage) {
  struct Case {
    std::string bytes, utf8;
  } cases[] = {
      {"abc", "abc"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},         // été
      {"\x80", "\xE2\x82\xAC"},                     // euro sign
      {"\x9C", "\xC5\x93"},                         // oe ligature
      {"\x81", "\xC2\x81"},                         // undefined byte: its own control character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
  }
}

TEST(CodePage, CharactersOutsideTheCodePageAndInvalidBytesBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\xE6\x97\xA5" "b"), "a?b");  // a CJK character
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a?b");          // not UTF-8
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");               // cut inside a character
  // Each of the two bytes gets its own mark, whereas the valid three-byte character above gives a
  // single one.
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");            // overlong form
  // exactly the texts that lose nothing are said to fit
  for (const char* lossy : {"a\xE6\x97\xA5" "b", "a\xFF" "b", "a\xC3", "\xCE\xB1\xCE\xB2"})
    EXPECT_FALSE(FitsCp1252(lossy)) << lossy;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_TRUE(FitsCp1252(Cp1252ToUtf8(all)));
  EXPECT_TRUE(FitsCp1252(""));
}

TEST(CodePage, LengthAndCutCountCharactersNotBytes) {
  std::string eee = "\xC3\xA9\xC3\xA9\xC3\xA9";  // three é
  EXPECT_EQ(Utf8Length(eee), 3u);
  EXPECT_EQ(Utf8Cut(eee, 2), "\xC3\xA9\xC3\xA9");
  // A count past the end returns the whole text.
  EXPECT_EQ(Utf8Cut(eee, 5), eee);
  EXPECT_EQ(Utf8Cut("abcdef", 0), "");
  EXPECT_EQ(Utf8Cut(std::string(30, 'x'), 25), std::string(25, 'x'));
}
