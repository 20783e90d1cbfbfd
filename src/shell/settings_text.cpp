#include "shell/settings_text.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// One character of UTF-8: its code point and its width in bytes, a width of 0 when the bytes
// at that place are not UTF-8 (overlong, a surrogate, past U+10FFFF, cut short).
struct utf8_char {
    char32_t code;
    std::size_t width;
};

utf8_char decode(std::string_view text, std::size_t at)
{
    constexpr utf8_char NOT_UTF8{0, 0};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t width = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        width = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        width = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        width = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return NOT_UTF8;
    }
    if (text.size() - at < width)
        return NOT_UTF8;
    for (std::size_t i = 1; i < width; i++) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return NOT_UTF8;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return NOT_UTF8;
    return {code, width};
}

bool line_end(char c)
{
    return c == '\n' || c == '\r';
}

// The characters the library's configuration routines take for spaces.
bool library_space(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x202F || c == 0x3000;
}

// Why the line cannot be taken, or "" when it can.
std::string line_fault(std::string_view line)
{
    if (line.size() > LONGEST_SETTINGS_LINE)
        return "is longer than " + std::to_string(LONGEST_SETTINGS_LINE) + " bytes";
    for (std::size_t at = 0; at < line.size();) {
        const utf8_char c = decode(line, at);
        if (c.width == 0)
            return "is not UTF-8 text";
        if ((c.code < 0x20 && c.code != '\t') || c.code == 0x7F)
            return "holds NUL or another control character";
        at += c.width;
    }
    return "";
}

// A line as the library's routines read it: a name up to a space, '=' or '#', then, after
// spaces and '=', the value without the spaces after it. No name: a blank line or a comment.
struct line_parts {
    std::string_view name;
    std::string_view value;
};

line_parts split_line(std::string_view line)
{
    std::size_t at = 0;
    const auto skip_while = [&](auto wanted) {
        while (at < line.size() && wanted(decode(line, at).code))
            at += decode(line, at).width;
    };
    skip_while(library_space);
    const std::size_t name_start = at;
    skip_while([](char32_t c) { return !library_space(c) && c != '=' && c != '#'; });
    const std::string_view name = line.substr(name_start, at - name_start);
    skip_while([](char32_t c) { return library_space(c) || c == '='; });
    const std::size_t value_start = at;
    std::size_t value_end = at;
    while (at < line.size()) {
        const utf8_char c = decode(line, at);
        at += c.width;
        if (!library_space(c.code))
            value_end = at;
    }
    return {name, line.substr(value_start, value_end - value_start)};
}

// Places each line's name in the outline, the way the library's routines would find it.
class outliner {
public:
    explicit outliner(checked_settings_text& checked) : checked(checked) {}

    void take(std::string_view line, std::size_t number)
    {
        const line_parts parts = split_line(line);
        const std::string_view name = parts.name;
        if (name.empty())
            return;
        const bool bracketed = name.front() == '[';
        if (bracketed && name.size() >= 2 && name.back() == ']') {
            checked.sections.push_back({std::string(name.substr(1, name.size() - 2)), {}});
        } else if (bracketed) {
            warn(number, std::string(name) + ": a section header without its closing ]; ignored");
        } else if (checked.sections.empty()) {
            const std::string value = parts.value.empty() ? "" : " = " + std::string(parts.value);
            warn(number, std::string(name) + value + ": a setting outside any section; ignored");
        } else {
            checked.sections.back().settings.push_back(
                {std::string(name), std::string(parts.value)});
        }
    }

private:
    void warn(std::size_t number, const std::string& what)
    {
        checked.warnings.push_back("line " + std::to_string(number) + ": " + what);
    }

    checked_settings_text& checked;
};

}  // namespace

checked_settings_text check_settings_text(std::string_view text)
{
    checked_settings_text checked;
    if (text.size() > LARGEST_SETTINGS_TEXT) {
        checked.refusal = "larger than " + std::to_string(LARGEST_SETTINGS_TEXT) + " bytes";
        return checked;
    }
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    checked.body = text;
    outliner outline(checked);
    std::size_t number = 1;
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !line_end(text[end]))
            end++;
        const std::string_view line = text.substr(0, end);
        const std::string fault = line_fault(line);
        if (!fault.empty()) {
            checked = {"line " + std::to_string(number) + " " + fault, {}, {}, {}};
            return checked;
        }
        outline.take(line, number);
        // Like the library, take CR LF and LF CR each as one line's end.
        std::size_t ending = end < text.size() ? 1 : 0;
        if (end + 1 < text.size() && line_end(text[end + 1]) && text[end + 1] != text[end])
            ending = 2;
        text.remove_prefix(end + ending);
        number++;
    }
    return checked;
}
