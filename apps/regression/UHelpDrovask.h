// The regression program's help: the section of the project's README on the
// program, and the part of it that each help context of its forms opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// The heading of the README's section on the regression program.
inline constexpr const char* SHelpSectionHeading = "## The regression program, Drovask32";
inline constexpr const char* SHelpCaption = "Aide de Drovask";

// The section of a Markdown document that starts with the heading line
// (exactly) and ends before the next heading of the same or a higher level;
// fenced code blocks are not searched for headings. "" when there is none.
std::string MarkdownSection(std::string_view document, std::string_view heading);

// Marks around a developer's note in the README's section (a build path, a
// test, a hidden command only the tests reach), which the program's help
// leaves out; a Markdown viewer shows neither mark.
inline constexpr const char* SDeveloperNoteStart = "<!-- developer -->";
inline constexpr const char* SDeveloperNoteEnd = "<!-- /developer -->";

// The help as the user reads it: the section without its developer's notes,
// and every caption as the menus show it, without its accelerator mark
// ("&Fichier" is "Fichier", "&&" is "&").
std::string UserHelp(std::string_view section);

// The heading, within the help section, of the topic of a help context (the
// data editor 102, the parameters dialog 107, the result window 108, the
// normality tests 110, the autocorrelation window and dialog 111 and 114, the
// heteroscedasticity dialogs 113 and 115, the influence windows 121); "" for
// the index (0) and for a context without topic.
std::string HelpTopicHeading(int32_t context);

}  // namespace varnel
