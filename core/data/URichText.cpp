/*
 * Converts rich text documents to RTF and back. WriteRtf gathers the fonts, then writes the font
 * table, the paragraphs with one group per run, and the themes in a group of their own. RtfReader
 * goes through the input once: braces save and restore the group state, control words change it,
 * and characters pass through Emit, which files them by the current destination. Paragraph
 * settings live outside the group state, and EndParagraph copies them to each finished paragraph.
 */
#include "URichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "CodePage.h"

namespace varnel {

namespace {

constexpr const char* BulletFontName = "Symbol";
constexpr int TwipsPerPoint = 20;
constexpr size_t MaxGroupDepth = 1000;
// 1440 twips make an inch, so the limit is 31680 twips either way.
constexpr long MaxPageTwips = 22 * 1440;

// ------------------------------------------------------------------- writing

void AppendEscaped(std::string& out, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    bool ok = true;
    size_t len = platform::DecodeUtf8(utf8, i, c, ok);
    std::string_view one = utf8.substr(i, len);
    i += len;
    if (!ok) c = static_cast<unsigned char>(one[0]);  // a stray byte: taken as code page 1252
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c < 0x20) {
      // other control characters have no place in a paragraph
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::string b = ok ? platform::Utf8ToCp1252(one) : std::string(one);
      char hex[8];
      // A result of "?" means code page 1252 lacks the character; a real question mark is ASCII
      // and was handled above. So U+00E9 is written as \'e9, while the rest go out as Unicode
      // escapes.
      if (b.size() == 1 && b != "?") {
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(b[0]));
        out += hex;
      } else {
        // Unicode escapes as signed 16-bit units, with "?" for older readers.
        auto unit = [&](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
        if (c > 0xFFFF) {
          unit(0xD800 + ((c - 0x10000) >> 10));
          unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          unit(c);
        }
      }
    }
  }
}

// The position in the list is the font's number in the file. WriteRtf registers every run's font
// before it writes the table, so the lookups made later for the runs add nothing.
size_t FontIndex(std::vector<std::string>& fonts, const std::string& name) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == name) return i;
  fonts.push_back(name);
  return fonts.size() - 1;
}

}  // namespace

std::string TRichParagraph::Text() const {
  std::string t;
  for (const auto& r : Runs) t += r.Text;
  return t;
}

TRichDocument TRichDocument::FromLines(const std::vector<std::string>& lines) {
  TRichDocument doc;
  for (const auto& l : lines) {
    TRichParagraph p;
    // An empty line becomes a paragraph without runs, which Lines() gives back as an empty string,
    // so the line count is kept.
    if (!l.empty()) p.Runs.push_back(TRichRun{l});
    doc.Paragraphs.push_back(std::move(p));
  }
  return doc;
}

std::vector<std::string> TRichDocument::Lines() const {
  std::vector<std::string> lines;
  for (const auto& p : Paragraphs) lines.push_back(p.Text());
  return lines;
}

std::string WriteRtf(const TRichDocument& doc, const std::vector<TReportTheme>& themes) {
  // The report font goes in first so that it gets number 0, the one \deff0 names as the default.
  std::vector<std::string> fonts{ReportFontName};
  for (const auto& p : doc.Paragraphs)
    for (const auto& r : p.Runs) FontIndex(fonts, r.Font);
  const size_t symbol = FontIndex(fonts, BulletFontName);

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + (i == symbol ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
    AppendEscaped(out, fonts[i]);
    out += ";}";
  }
  out += "}\r\n{\\*\\generator Varnel;}\\viewkind4\\uc1\r\n";

  const std::string sym = std::to_string(symbol);
  for (const auto& p : doc.Paragraphs) {
    out += "\\pard";
    switch (p.Alignment) {
      case TParaAlignment::Left: out += "\\ql"; break;
      case TParaAlignment::Center: out += "\\qc"; break;
      case TParaAlignment::Right: out += "\\qr"; break;
      case TParaAlignment::Justify: out += "\\qj"; break;
    }
    // RTF counts the first line from the left indent of the other lines.
    out += "\\li" + std::to_string((p.FirstIndent + p.LeftIndent) * TwipsPerPoint);
    // With FirstIndent 10 and LeftIndent 5 this gives \li300\fi-100: the first line starts at 200
    // twips (10 points), the others at 300 (15 points). UpdateIndents reverses the sum.
    out += "\\fi" + std::to_string(-p.LeftIndent * TwipsPerPoint);
    out += "\\ri" + std::to_string(p.RightIndent * TwipsPerPoint);
    // The bullet is written twice: as ready text for readers that show \pntext, and as a \pn
    // description for those that build it themselves. RtfReader drops the text of both and only
    // sets the paragraph's Bullet flag.
    if (p.Bullet)
      out += "{\\pntext\\f" + sym + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym + "\\pnindent0{\\pntxtb\\'b7}}";
    for (const auto& r : p.Runs) {
      out += "{\\f" + std::to_string(FontIndex(fonts, r.Font));
      // \fs counts half points, so 10.5 points is written as 21 and finer sizes are rounded.
      out += "\\fs" + std::to_string(static_cast<long>(std::lround(r.Size * 2)));
      if (r.Bold) out += "\\b";
      if (r.Italic) out += "\\i";
      if (r.Underline) out += "\\ul";
      out += ' ';
      AppendEscaped(out, r.Text);
      out += '}';
    }
    out += "\\par\r\n";
  }

  if (!themes.empty()) {
    // The "\*" lets other RTF programs skip the whole group; RtfReader requires it before it
    // accepts \varnelthemes.
    out += "{\\*\\varnelthemes";
    for (const auto& t : themes) {
      out += "{\\varneltheme{\\varnelcaption ";
      AppendEscaped(out, t.Caption);
      out += '}';
      for (const auto& l : t.Lines) {
        out += "{\\varnelline ";
        AppendEscaped(out, l);
        out += '}';
      }
      out += "}\r\n";
    }
    out += "}";
  }
  out += "}\r\n";
  return out;
}

bool IsRtf(std::string_view text) { return text.substr(0, 5) == "{\\rtf"; }

// ------------------------------------------------------------------- reading

namespace {

// Tells Emit where a character belongs. Skip, Bullet, Themes and Theme discard it; the last two
// only hold nested groups.
enum class Dest { Text, Skip, FontTable, Bullet, Themes, Theme, ThemeCaption, ThemeLine };

// Copied at each "{" and restored at the matching "}", so a change made inside a group ends with
// it. A setting that must outlive its group does not belong here.
struct GroupState {
  Dest Where = Dest::Text;
  bool Bold = false, Italic = false, Underline = false;
  int Font = -1;  // -1: the default font
  double Size = 12;  // RTF's default is 12 points
  int UnicodeSkip = 1;
  bool Ignorable = false;  // the group began with "\*"
};

// Good for one reading, since Read moves the document out. It keeps a view of the input, which
// must outlive it.
class RtfReader {
 public:
  RtfReader(std::string_view rtf, std::vector<TReportTheme>* themes) : In(rtf), Themes(themes) {}

  TRichDocument Read() {
    while (Pos < In.size()) {
      char c = In[Pos++];
      if (c == '{') {
        if (Stack.size() >= MaxGroupDepth) throw std::runtime_error("Invalid RTF");
        Stack.push_back(State);
        State.Ignorable = false;
      } else if (c == '}') {
        EndGroup();
        // Only an unmatched "}" finds the stack empty and ends the reading; the one closing the
        // outermost group still has the entry its "{" pushed.
        if (Stack.empty()) break;
        State = Stack.back();
        Stack.pop_back();
      } else if (c == '\\') {
        Control();
      } else if (c != '\r' && c != '\n') {
        Byte(static_cast<unsigned char>(c));
      }
    }
    // Text after the last \par still becomes a paragraph, but a \par at the very end adds no empty
    // one.
    if (!Current.Runs.empty()) EndParagraph();
    return std::move(Doc);
  }

 private:
  // Must run before Read restores the outer state, because it looks at the destination of the
  // group being closed. It stores a font name that had no closing ";".
  void EndGroup() {
    if (State.Where == Dest::FontTable && !FontName.empty()) DefineFont();
  }

  void DefineFont() {
    std::string name = FontName;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (DefiningFont >= 0) {
      // The table grows only for numbers below 4096, so a huge \f number cannot claim memory; such
      // a font is not stored and FontOf falls back for it.
      if (Fonts.size() <= static_cast<size_t>(DefiningFont) && DefiningFont < 4096)
        Fonts.resize(static_cast<size_t>(DefiningFont) + 1);
      if (static_cast<size_t>(DefiningFont) < Fonts.size()) Fonts[static_cast<size_t>(DefiningFont)] = name;
    }
    FontName.clear();
  }

  // A character of the text, already in UTF-8. Control characters other than
  // the tab have no place in a paragraph (the writer leaves them out too).
  void Emit(std::string_view utf8) {
    // After a Unicode escape, the substitutes meant for older readers are dropped here. Each call
    // counts as one character, whether it came from a plain byte, a \'hh escape or a word such as
    // \emdash.
    if (PendingSkip > 0) {
      --PendingSkip;
      return;
    }
    if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x20 && utf8[0] != '\t') return;
    switch (State.Where) {
      case Dest::Text: {
        const std::string& font = FontOf(State.Font);
        // A new run starts only when the format differs from the last run's, so neighbouring
        // groups with equal formatting merge into one run.
        if (Current.Runs.empty() || !SameFormat(Current.Runs.back(), font)) {
          TRichRun run;
          run.Bold = State.Bold;
          run.Italic = State.Italic;
          run.Underline = State.Underline;
          run.Size = State.Size;
          run.Font = font;
          Current.Runs.push_back(std::move(run));
        }
        Current.Runs.back().Text += utf8;
        break;
      }
      case Dest::FontTable:
        if (utf8 == ";") DefineFont();
        else if (utf8 != "\t") FontName += utf8;  // a font's name holds no tab
        break;
      case Dest::ThemeCaption:
        if (Themes && !Themes->empty()) Themes->back().Caption += utf8;
        break;
      case Dest::ThemeLine:
        if (Themes && !Themes->empty() && !Themes->back().Lines.empty()) Themes->back().Lines.back() += utf8;
        break;
      default:
        break;
    }
  }

  void Byte(unsigned char b) {
    if (b < 0x80) {
      char c = static_cast<char>(b);
      Emit(std::string_view(&c, 1));
    } else {
      char c = static_cast<char>(b);
      Emit(platform::Cp1252ToUtf8(std::string_view(&c, 1)));
    }
  }

  // Tries the given font, or the \deff one when the index is negative, and falls back to the
  // report font if that number has no name. The static string lets a reference be returned in each
  // case.
  const std::string& FontOf(int index) const {
    static const std::string fallback = ReportFontName;
    int i = index >= 0 ? index : DefaultFont;
    if (i >= 0 && static_cast<size_t>(i) < Fonts.size() && !Fonts[static_cast<size_t>(i)].empty())
      return Fonts[static_cast<size_t>(i)];
    return fallback;
  }

  bool SameFormat(const TRichRun& r, const std::string& font) const {
    return r.Bold == State.Bold && r.Italic == State.Italic && r.Underline == State.Underline &&
           r.Size == State.Size && r.Font == font;
  }

  // Para is copied, not reset, so the next paragraph inherits alignment, indents and bullet until
  // \pard clears them.
  void EndParagraph() {
    Current.Alignment = Para.Alignment;
    Current.FirstIndent = Para.FirstIndent;
    Current.LeftIndent = Para.LeftIndent;
    Current.RightIndent = Para.RightIndent;
    Current.Bullet = Para.Bullet;
    Doc.Paragraphs.push_back(std::move(Current));
    Current = TRichParagraph();
  }

  void Unicode(long n) {
    // The parameter is a signed 16-bit unit: -10179 becomes 55357, which is D83D.
    uint32_t u = static_cast<uint32_t>(n < 0 ? n + 65536 : n) & 0xFFFF;
    char32_t c = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // The first half of a pair is held until the second arrives. Its own substitute must be
      // skipped too, or a "?" would land in the text.
      HighSurrogate = u;
      PendingSkip = State.UnicodeSkip;
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (!HighSurrogate) {
        PendingSkip = State.UnicodeSkip;
        return;
      }
      c = 0x10000 + ((HighSurrogate - 0xD800) << 10) + (u - 0xDC00);
    }
    HighSurrogate = 0;
    // Cleared so that Emit does not swallow this very character as a substitute of the previous
    // escape; the count for its own substitutes is set afterwards.
    PendingSkip = 0;
    std::string utf8;
    platform::AppendUtf8(utf8, c == 0 ? U'?' : c);
    Emit(utf8);
    PendingSkip = State.UnicodeSkip;
  }

  void Control() {
    if (Pos >= In.size()) return;
    char c = In[Pos];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++Pos;
      switch (c) {
        case '\\': case '{': case '}': Emit(std::string_view(&In[Pos - 1], 1)); break;
        case '~': Emit("\xC2\xA0"); break;
        case '_': Emit("-"); break;
        // Only a flag: the control word that follows decides in Word whether the group is known or
        // skipped.
        case '*': State.Ignorable = true; break;
        case '\r': case '\n': if (State.Where == Dest::Text) EndParagraph(); break;
        case '\'': {
          if (Pos + 2 > In.size() || !std::isxdigit(static_cast<unsigned char>(In[Pos])) ||
              !std::isxdigit(static_cast<unsigned char>(In[Pos + 1]))) {
            // A cut escape: its digits are dropped.
            while (Pos < In.size() && std::isxdigit(static_cast<unsigned char>(In[Pos]))) ++Pos;
          } else {
            auto hex = [](char h) { return std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10; };
            const int b = hex(In[Pos]) * 16 + hex(In[Pos + 1]);
            Pos += 2;
            Byte(static_cast<unsigned char>(b));
          }
          break;
        }
        default: break;
      }
      return;
    }
    size_t start = Pos;
    while (Pos < In.size() && Pos - start < 32 && std::isalpha(static_cast<unsigned char>(In[Pos]))) ++Pos;
    std::string word(In.substr(start, Pos - start));
    while (Pos < In.size() && std::isalpha(static_cast<unsigned char>(In[Pos]))) ++Pos;  // overlong word
    bool hasParam = false, negative = false;
    long param = 0;
    if (Pos < In.size() && In[Pos] == '-' && Pos + 1 < In.size() && std::isdigit(static_cast<unsigned char>(In[Pos + 1]))) {
      negative = true;
      ++Pos;
    }
    size_t digits = 0;
    while (Pos < In.size() && std::isdigit(static_cast<unsigned char>(In[Pos]))) {
      // Only the first nine digits count, which keeps the value within a 32-bit long; the others
      // are still consumed so they do not turn into text.
      if (digits++ < 9) param = param * 10 + (In[Pos] - '0');
      hasParam = true;
      ++Pos;
    }
    if (negative) param = -param;
    // One space after a control word is its delimiter and not text; a second one would be.
    if (Pos < In.size() && In[Pos] == ' ') ++Pos;
    Word(word, hasParam, param);
  }

  bool InText() const { return State.Where == Dest::Text; }

  // The order of the tests matters. Destinations come first, then the "\*" rule for unknown
  // groups, then words that work in any destination, and last the formatting, which counts only in
  // the document's text.
  void Word(const std::string& w, bool hasParam, long param) {
    const bool on = !hasParam || param != 0;
    // Destinations.
    if (w == "fonttbl") { State.Where = Dest::FontTable; return; }
    if (w == "varnelthemes" && State.Ignorable) { State.Where = Themes ? Dest::Themes : Dest::Skip; return; }
    if (w == "varneltheme" && State.Where == Dest::Themes) {
      // Emit appends to the last theme and its last line, so each must be added before its text
      // arrives.
      Themes->push_back({});
      State.Where = Dest::Theme;
      return;
    }
    if (w == "varnelcaption" && State.Where == Dest::Theme) { State.Where = Dest::ThemeCaption; return; }
    if (w == "varnelline" && State.Where == Dest::Theme) {
      Themes->back().Lines.emplace_back();
      State.Where = Dest::ThemeLine;
      return;
    }
    if (w == "pntext" || w == "listtext") {
      if (InText()) Para.Bullet = true;
      State.Where = Dest::Bullet;
      return;
    }
    if (w == "pnlvlblt" || (w == "ls" && param > 0)) { Para.Bullet = true; return; }
    // These groups can come without "\*", and their content would otherwise be read as document
    // text.
    static const char* const skipped[] = {"colortbl", "stylesheet", "info", "header", "footer", "headerl",
                                          "headerr", "headerf", "footerl", "footerr", "footerf", "pict",
                                          "object", "fldinst", "listtable", "listoverridetable", "revtbl",
                                          "rsidtbl", "xmlnstbl", "latentstyles", "datastore", "themedata",
                                          "colorschememapping", "generator", "footnote", "annotation"};
    for (const char* s : skipped)
      if (w == s) {
        State.Where = Dest::Skip;
        return;
      }
    if (State.Ignorable) {
      // An unknown destination marked ignorable; the bullet description of
      // a paragraph ("\*\pn") is read for its bullet level only.
      State.Ignorable = false;
      if (w != "pn") State.Where = Dest::Skip;
      else State.Where = Dest::Bullet;
      return;
    }

    if (w == "bin") {
      // Binary data: skipped, within what the input holds.
      size_t n = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
      // Compared with what remains rather than added to Pos first, so a large count cannot
      // overflow.
      Pos = n > In.size() - Pos ? In.size() : Pos + n;
      return;
    }
    if (w == "u") { if (hasParam) Unicode(param); return; }
    if (w == "uc") { State.UnicodeSkip = hasParam && param >= 0 && param < 16 ? static_cast<int>(param) : 1; return; }
    if (w == "f") {
      // In the font table \f starts a definition, so a name still waiting is stored under the
      // previous number first; elsewhere it selects the font.
      if (State.Where == Dest::FontTable) {
        if (!FontName.empty()) DefineFont();
        DefiningFont = static_cast<int>(param);
      } else {
        State.Font = static_cast<int>(param);
      }
      return;
    }
    if (w == "deff") { DefaultFont = static_cast<int>(param); return; }

    const bool themeText = State.Where == Dest::ThemeCaption || State.Where == Dest::ThemeLine;
    // Theme texts go on to the character words at the end, since AppendEscaped writes their tabs
    // as \tab.
    if (!InText() && !themeText) return;
    if (InText()) {
      // Character formatting.
      if (w == "plain") {
        State.Bold = State.Italic = State.Underline = false;
        State.Font = -1;
        State.Size = 12;
        return;
      }
      if (w == "b") { State.Bold = on; return; }
      if (w == "i") { State.Italic = on; return; }
      if (w == "ulnone") { State.Underline = false; return; }
      if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
        State.Underline = on;
        return;
      }
      if (w == "fs") {
        if (hasParam && param > 0 && param <= 3276) State.Size = param / 2.0;
        return;
      }
      // Paragraph formatting.
      if (w == "pard") { Para = ParaState(); return; }
      if (w == "ql") { Para.Alignment = TParaAlignment::Left; return; }
      if (w == "qc") { Para.Alignment = TParaAlignment::Center; return; }
      if (w == "qr") { Para.Alignment = TParaAlignment::Right; return; }
      if (w == "qj") { Para.Alignment = TParaAlignment::Justify; return; }
      if (w == "fi") { Para.FiTwips = PageTwips(param); UpdateIndents(); return; }
      if (w == "li") { Para.LiTwips = PageTwips(param); UpdateIndents(); return; }
      if (w == "ri") { Para.RightIndent = static_cast<int>(PageTwips(param) / TwipsPerPoint); return; }
      // A table row ends like a paragraph, and \cell below gives a tab, so a row reads as one line
      // with its cells separated by tabs.
      if (w == "par" || w == "line" || w == "row") { EndParagraph(); return; }
    }

    // Characters written as control words.
    if (w == "tab" || w == "cell") { Emit("\t"); return; }
    if (w == "emdash") { Emit("\xE2\x80\x94"); return; }
    if (w == "endash") { Emit("\xE2\x80\x93"); return; }
    if (w == "bullet") { Emit("\xE2\x80\xA2"); return; }
    if (w == "lquote") { Emit("\xE2\x80\x98"); return; }
    if (w == "rquote") { Emit("\xE2\x80\x99"); return; }
    if (w == "ldblquote") { Emit("\xE2\x80\x9C"); return; }
    if (w == "rdblquote") { Emit("\xE2\x80\x9D"); return; }
    if (w == "emspace" || w == "enspace" || w == "qmspace") { Emit(" "); return; }
  }

  // An indent within the widest page (22 inches): a larger one is no layout
  // and would overflow once written back.
  static long PageTwips(long twips) { return std::clamp(twips, -MaxPageTwips, MaxPageTwips); }

  // \fi and \li can come in either order, so both are kept in twips and the indents worked out
  // again after each. \li300 and \fi-100 give FirstIndent 10 and LeftIndent 5.
  void UpdateIndents() {
    Para.FirstIndent = static_cast<int>((Para.LiTwips + Para.FiTwips) / TwipsPerPoint);
    Para.LeftIndent = static_cast<int>(-Para.FiTwips / TwipsPerPoint);
  }

  struct ParaState {
    TParaAlignment Alignment = TParaAlignment::Left;
    long FiTwips = 0, LiTwips = 0;
    int FirstIndent = 0, LeftIndent = 0, RightIndent = 0;
    bool Bullet = false;
  };

  std::string_view In;
  size_t Pos = 0;
  std::vector<TReportTheme>* Themes;
  GroupState State;
  std::vector<GroupState> Stack;
  ParaState Para;
  TRichParagraph Current;
  TRichDocument Doc;
  std::vector<std::string> Fonts;
  std::string FontName;
  int DefiningFont = -1;
  int DefaultFont = 0;
  int PendingSkip = 0;
  // The first half of a surrogate pair waiting for its second; 0 when there is none.
  uint32_t HighSurrogate = 0;
};

}  // namespace

TRichDocument ReadRtf(std::string_view rtf, std::vector<TReportTheme>* themes) {
  // Cleared even if the text has no themes group, so the caller never keeps themes from an earlier
  // document.
  if (themes) themes->clear();
  return RtfReader(rtf, themes).Read();
}

}  // namespace varnel
