// Decides whether a settings file's bytes are text the game reads at all, before the library's
// configuration routines see them, and outlines that text the way those routines read it: its
// sections, the names set in each, and the lines that belong nowhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Beyond these the text is refused whole: a real settings file is a few hundred bytes.
constexpr std::size_t LARGEST_SETTINGS_TEXT = 64 * 1024;
constexpr std::size_t LONGEST_SETTINGS_LINE = 255;  // bytes, without the line's end

struct written_setting {
    std::string name;   // as written
    std::string value;  // without the spaces around it; may be empty
};

struct written_section {
    std::string name;  // as written, without its brackets
    std::vector<written_setting> settings;
};

struct checked_settings_text {
    std::string refusal;    // empty when the text is taken; else why not, in a few words
    std::string_view body;  // the text after a UTF-8 byte-order mark, which is skipped
    std::vector<written_section> sections;  // in the order written; a name may come twice
    std::vector<std::string> warnings;      // "line N: ..." for each line that belongs nowhere
};

// Takes text in UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) without NUL or
// other control characters but the tab, with lines ending in LF, CR or CR LF, each at most
// LONGEST_SETTINGS_LINE bytes long, LARGEST_SETTINGS_TEXT bytes in all. A section header
// without its closing bracket and a setting before the first section each give a warning.
checked_settings_text check_settings_text(std::string_view text);
