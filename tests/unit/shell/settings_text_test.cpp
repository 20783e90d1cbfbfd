/*
 * Feeds check_settings_text whole settings texts and compares what it returns: the refusal, ""
 * when the text is taken, the numbered warnings, the body left after a byte-order mark, and the
 * sections with their settings. The tests cover refused bytes, the limits on each line and on the
 * whole text, how line ends are counted, and how section and setting lines are split.
 */
#include "shell/settings_text.h"

#include <gtest/gtest.h>

#include <string>

// Tab, CR and LF pass, while NUL, bell, form feed and DEL are refused. A multi-byte sequence cut
// short by the end of the text or by a line end is refused on the line where it began.
TEST(SettingsText, TakesUtf8TextAndRefusesEveryOtherByte)
{
    const struct {
        std::string text;
        const char* refusal;  // "" when taken
    } cases[] = {
        {"# caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE \xF4\x8F\xBF\xBF\t\n", ""},
        {"# \xC0\xAF (an overlong /)\n", "line 1 is not UTF-8 text"},
        {"# \xE0\x80\xAF\n", "line 1 is not UTF-8 text"},
        {"# \xED\xA0\x80 (a surrogate)\n", "line 1 is not UTF-8 text"},
        {"# \xF4\x90\x80\x80 (past U+10FFFF)\n", "line 1 is not UTF-8 text"},
        {"# \xF8\x88\x80\x80\x80\n", "line 1 is not UTF-8 text"},
        {"# \xFD\x80\x80\x80\x80\x80\n", "line 1 is not UTF-8 text"},
        {"# \xFE\xFF\n", "line 1 is not UTF-8 text"},
        {"# \x80 (a lone continuation)\n", "line 1 is not UTF-8 text"},
        {"\n\n# cut short \xE2\x82", "line 3 is not UTF-8 text"},
        {"# \xE2\x82\n\xAC", "line 1 is not UTF-8 text"},
        {std::string("a\0b", 3), "line 1 holds NUL or another control character"},
        {"# bell\a\n", "line 1 holds NUL or another control character"},
        {"\f\n", "line 1 holds NUL or another control character"},
        {"# \x7F\n", "line 1 holds NUL or another control character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_settings_text(c.text).refusal, c.refusal) << c.text;
}

// The library's line reader writes past its 256-byte buffer when a long line has a
// multi-byte character at its edge: no line reaches it.
TEST(SettingsText, BoundsTheLineAndTheWholeText)
{
    const std::string euro = "\xE2\x82\xAC";
    std::string largest;  // 64 KB in lines of 64 bytes
    // Each step adds 64 bytes, so 1024 lines make exactly 65536, the largest size still taken.
    while (largest.size() < LARGEST_SETTINGS_TEXT)
        largest += std::string(63, '#') + "\n";
    // Line ends don't count toward the 255 bytes: 252 hashes plus the three-byte euro sign pass
    // before CR LF, while 253 plus the euro make 256.
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {std::string(255, '#'), ""},
        {std::string(252, '#') + euro + "\r\n", ""},
        {std::string(256, '#'), "line 1 is longer than 255 bytes"},
        {"#\n" + std::string(253, '#') + euro, "line 2 is longer than 255 bytes"},
        {largest, ""},
        {std::string(LARGEST_SETTINGS_TEXT + 1, '\n'), "larger than 65536 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_settings_text(c.text).refusal, c.refusal) << c.text.size();
}

TEST(SettingsText, NumbersLinesAsTheLibraryEndsThem)
{
    // LF, CR, CR LF and LF CR each end one line; LF LF ends two.
    const checked_settings_text checked =
        check_settings_text("a = 1\nb = 2\rc = 3\r\nd = 4\n\re = 5\n\nf = 6");
    ASSERT_EQ(checked.warnings.size(), 6u);
    EXPECT_EQ(checked.warnings[4], "line 5: e = 5: a setting outside any section; ignored");
    EXPECT_EQ(checked.warnings[5], "line 7: f = 6: a setting outside any section; ignored");
}

TEST(SettingsText, OutlinesSectionsAndTheirSettings)
{
    // A doubled = still gives Z, a bare name gets an empty value, [] opens a section named "", and
    // [keys] is a section apart from [Keys].
    const checked_settings_text checked = check_settings_text(
        "\xEF\xBB\xBF# comment\n  [Keys] trailing words\n\tjump\t= X  SPACE \t\n"
        "run==Z\nstart\n[]\n[keys]\nup = W # not a comment\n");
    EXPECT_EQ(checked.refusal, "");
    EXPECT_EQ(checked.body.substr(0, 9), "# comment");
    EXPECT_TRUE(checked.warnings.empty());
    ASSERT_EQ(checked.sections.size(), 3u);
    EXPECT_EQ(checked.sections[0].name, "Keys");
    const struct {
        const char* name;
        const char* value;
    } settings[] = {{"jump", "X  SPACE"}, {"run", "Z"}, {"start", ""}};
    ASSERT_EQ(checked.sections[0].settings.size(), 3u);
    for (std::size_t i = 0; i < 3; i++) {
        EXPECT_EQ(checked.sections[0].settings[i].name, settings[i].name);
        EXPECT_EQ(checked.sections[0].settings[i].value, settings[i].value);
    }
    EXPECT_EQ(checked.sections[1].name, "");
    EXPECT_EQ(checked.sections[2].settings[0].value, "W # not a comment");
}
