// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/settings.h"
#include "support/menu_lines.h"
#include "support/temp_dir.h"
#include "ui/fit_text.h"
#include "ui/help_text.h"

namespace {

// Each text is fitted in place and compared as a C string. The width counts columns, not bytes: a
// euro sign and an emoji at width 2 keep all seven of their bytes.
TEST(FitText, PadsWithSpacesOrCutsToExactlyTheWidth) {
    struct fit_case {
        const char *text;
        int width;
        const char *expected;
    };
    const fit_case cases[] = {
        {"", 4, "    "},
        {"7", 4, "7   "},
        {"1234", 4, "1234"},
        {"12345", 4, "1234"},
        {"Awari", 8, "Awari   "},
        {"Human vs Human", 15, "Human vs Human "},
        {"abc", 0, ""},
        // Counted in characters as they are drawn: a character of several bytes is one column
        // and is never cut apart.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        {"\xC3\xA9", 3, "\xC3\xA9  "},
        {"a\xE2\x82\xAC", 2, "a\xE2\x82\xAC"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80x", 2, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xE9t\xE9", 2, "\xE9t"},    // Latin-1 bytes are a character each
        {"\xE2\x82", 3, "\xE2\x82 "}, // a sequence cut short is its bytes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Leftovers past the string's end must not show through the padding.
        char buffer[32];
        std::memset(buffer, 'x', sizeof buffer);
        // Writes just the text and its terminator: "7" is followed by a NUL and then x's, so
        // fit_text must put down both the spaces and a new terminator.
        std::snprintf(buffer, sizeof buffer, "%s", c.text);
        fit_text(buffer, c.width);
        EXPECT_STREQ(buffer, c.expected);
    }
}

// Sixty two-byte letters are 120 bytes, of which 53 columns keep 106. A cut counted in bytes would
// stop in the middle of the 27th letter.
TEST(FitText, AHelpRowOfAccentedLettersHolds53OfThem) {
    std::string line;
    for (int i = 0; i < 60; ++i)
        line += "\xC3\xA9";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
    fit_text(buffer, 53);
    EXPECT_EQ(std::string(buffer), line.substr(0, 2 * 53));
}

// The loaded help lives in globals that outlast a test, hence the reset in SetUp. Each test gets
// its own dir as working directory, and that is where load_help_text finds the help.txt written by
// the test.
class HelpText : public ::testing::Test {
  protected:
    void SetUp() override {
        // Back to the state of a fresh run; the copies of earlier tests are simply dropped.
        help_line_count = -1;
        help_top = 0;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> result;
        for (int i = 0; i < help_line_count; ++i)
            result.emplace_back(help_lines[i]);
        return result;
    }

    temp_dir dir;
};

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// An entry holds at most 511 bytes, so 600 become 511 and 89. A line of exactly 511 fills its
// entry before the line end is read, and that line end then makes an empty one. A character that
// would straddle the limit moves on whole: after 510 letters, a two-byte one opens the next entry.
TEST_F(HelpText, EachLineBecomesOneEntryWithoutItsLineEnd) {
    struct load_case {
        const char *what;
        std::string content;
        std::vector<std::string> expected;
    };
    const load_case cases[] = {
        {"LF line ends", "first\nsecond\n\nfourth\n", {"first", "second", "", "fourth"}},
        {"CR LF line ends", "first\r\nsecond\r\n", {"first", "second"}},
        {"text after a CR in the middle is dropped", "ab\rcd\nef\n", {"ab", "ef"}},
        {"last line without a line end", "first\nlast", {"first", "last"}},
        {"a long line is kept whole up to 511 bytes",
         std::string(60, 'w') + "\n",
         {std::string(60, 'w')}},
        {"a 600-byte line is two entries",
         std::string(600, 'a') + "\nnext\n",
         {std::string(511, 'a'), std::string(89, 'a'), "next"}},
        {"a 511-byte line is followed by an empty entry",
         std::string(511, 'b') + "\nnext\n",
         {std::string(511, 'b'), "", "next"}},
        // Neither entry shows half of a character that the 511th byte would cut.
        {"a two-byte character across the cut goes to the second entry",
         std::string(510, 'a') + "\xC3\xA9tail\n",
         {std::string(510, 'a'), "\xC3\xA9tail"}},
        {"a three-byte character cut after two bytes",
         std::string(509, 'a') + "\xE2\x82\xACx\n",
         {std::string(509, 'a'), "\xE2\x82\xACx"}},
        {"a four-byte character that ends the piece stays",
         std::string(507, 'a') + "\xF0\x9F\x98\x80z\n",
         {std::string(507, 'a') + "\xF0\x9F\x98\x80", "z"}},
        {"a four-byte character cut after three bytes",
         std::string(508, 'a') + "\xF0\x9F\x98\x80z\n",
         {std::string(508, 'a'), "\xF0\x9F\x98\x80z"}},
        {"a carried character then a CR",
         std::string(510, 'a') + "\xC3\xA9\r\n",
         {std::string(510, 'a'), "\xC3\xA9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Makes load_help_text read the file again; otherwise later cases would see the first
        // one's entries.
        help_line_count = -1;
        dir.write_file("help.txt", c.content);
        load_help_text();
        EXPECT_EQ(entries(), c.expected);
    }
}

TEST_F(HelpText, StoresAtMost4096Lines) {
    dir.write_file("help.txt", numbered_lines(5000));
    load_help_text();
    // Stops here on a wrong count, because the last entry is looked up by it below.
    ASSERT_EQ(help_line_count, HELP_MAX_LINES);
    EXPECT_STREQ(help_lines[0], "line 0");
    EXPECT_STREQ(help_lines[HELP_MAX_LINES - 1], "line 4095");
}

// The first load takes help_top from 7 to 0. The second finds text already loaded, so the changed
// file is ignored and both the 30 lines and the position 24 stay.
TEST_F(HelpText, IsReadOnceAndKeepsThePageUntilThen) {
    dir.write_file("help.txt", numbered_lines(30));
    help_top = 7;
    load_help_text();
    EXPECT_EQ(help_top, 0);
    help_top = 24;
    dir.write_file("help.txt", "changed\n");
    load_help_text();
    EXPECT_EQ(help_line_count, 30);
    EXPECT_STREQ(help_lines[0], "line 0");
    EXPECT_EQ(help_top, 24);
}

// The message is stored as the only entry and counts as loaded, so a help.txt that appears later
// is not read.
TEST_F(HelpText, MissingFileGivesTheMessageForTheRestOfTheRun) {
    load_help_text();
    EXPECT_EQ(entries(), std::vector<std::string>{"no help file found !"});
    dir.write_file("help.txt", numbered_lines(3));
    load_help_text();
    EXPECT_EQ(entries(), std::vector<std::string>{"no help file found !"});
}

// A count of 0 does not pass for loaded, unlike the missing file's one-line message: only a count
// above 0 may stop another reading.
TEST_F(HelpText, EmptyFileIsReadAgainAtTheNextOpening) {
    dir.write_file("help.txt", "");
    load_help_text();
    EXPECT_EQ(help_line_count, 0);
    dir.write_file("help.txt", numbered_lines(2));
    load_help_text();
    EXPECT_EQ(entries(), (std::vector<std::string>{"line 0", "line 1"}));
}

// A FIFO would hold the viewer, and the quit buttons with it; a device would feed it without end.
TEST_F(HelpText, AnythingButARegularFileCountsAsMissing) {
    const struct {
        const char *what;
        // Runs with the case's new folder as working directory, so the bare name help.txt lands
        // there. A failed ASSERT leaves just this function, not the loop.
        void (*arrange)(const temp_dir &dir);
        std::vector<std::string> expected;
    } cases[] = {
        {"FIFO",
         [](const temp_dir &) { ASSERT_EQ(mkfifo("help.txt", 0644), 0); },
         {"no help file found !"}},
        {"link to a device",
         [](const temp_dir &) { ASSERT_EQ(symlink("/dev/zero", "help.txt"), 0); },
         {"no help file found !"}},
        {"folder",
         [](const temp_dir &) { ASSERT_EQ(mkdir("help.txt", 0755), 0); },
         {"no help file found !"}},
        {"link to a regular file is read",
         [](const temp_dir &dir) {
             dir.write_file("texts/help.txt", "first\nsecond\n");
             ASSERT_EQ(symlink("texts/help.txt", "help.txt"), 0);
         },
         {"first", "second"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes over the working directory from the fixture's dir and gives it back at the end of
        // each turn. In a shared folder the second case would fail, as help.txt would already
        // exist.
        temp_dir folder;
        c.arrange(folder);
        help_line_count = -1;
        load_help_text();
        EXPECT_EQ(entries(), c.expected);
    }
}

// The shipped help must fit the 53-column page and be long enough to need scrolling.
TEST(ShippedHelp, EveryLineFitsThePageAndThereAreSeveralPages) {
    const char *assets = std::getenv("MANCALA_ASSETS");
    ASSERT_NE(assets, nullptr);
    FILE *file = std::fopen((std::string(assets) + "/help.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[1024];
    int count = 0;
    while (std::fgets(line, sizeof line, file)) {
        ++count;
        // Strips the line feed alone, so that a CR before it is still there for the check below.
        line[std::strcspn(line, "\n")] = '\0';
        // strlen counts bytes, so a line with accented letters has to stay below 53 columns to
        // pass.
        EXPECT_LE(std::strlen(line), 53u) << "line " << count << ": " << line;
        EXPECT_EQ(std::strchr(line, '\r'), nullptr) << "line " << count;
    }
    std::fclose(file);
    EXPECT_GE(count, 4 * 24);
}

// The help's part on the menu: an entry for each line, in the menu's order, each a name in the
// first 17 columns and its words beside and below it.
std::vector<std::pair<std::string, std::string>> help_menu_entries(std::ifstream &help) {
    constexpr size_t TEXT_COLUMN = 17;
    std::vector<std::pair<std::string, std::string>> entries;
    std::string line;
    // The heading must be the whole line. If it is not found, the file is read to its end and no
    // entries come back.
    while (std::getline(help, line) && line != "THE SETTINGS MENU") {
    }
    while (std::getline(help, line) && line != "KEYS AT A GLANCE") {
        // Such a line is joined to the entry before it with one space, so a phrase broken between
        // two words is still found.
        const bool continued =
            line.size() > TEXT_COLUMN && line.rfind(std::string(TEXT_COLUMN, ' '), 0) == 0;
        // A name may hold single spaces and ends at the first double one: "New game" and nine
        // spaces fill the 17 columns. The longest name that leaves room for two spaces has 15
        // characters.
        const size_t name_end = line.find("  ");
        if (continued && !entries.empty()) {
            entries.back().second += " " + line.substr(TEXT_COLUMN);
        } else if (!line.empty() && line[0] != ' ' && name_end != std::string::npos &&
                   name_end < TEXT_COLUMN && line.size() > TEXT_COLUMN &&
                   line[TEXT_COLUMN - 1] == ' ' && line[TEXT_COLUMN] != ' ') {
            entries.emplace_back(line.substr(0, name_end), line.substr(TEXT_COLUMN));
        }
    }
    return entries;
}

// What the help says of each setting is what the menu does: its values, or its range and step,
// and whether another value starts a new game.
TEST(ShippedHelp, TheMenuPartDescribesEveryLineInOrderWithItsValues) {
    const char *assets = std::getenv("MANCALA_ASSETS");
    ASSERT_NE(assets, nullptr);
    std::ifstream help(std::string(assets) + "/help.txt");
    ASSERT_TRUE(help);
    const auto entries = help_menu_entries(help);
    // The loop below indexes entries by menu line, so a different count must stop the test.
    ASSERT_EQ(static_cast<int>(entries.size()), shown_menu_line_count());
    for (int i = 0; i < shown_menu_line_count(); ++i) {
        SCOPED_TRACE(shown_menu_lines()[i].name);
        EXPECT_EQ(entries[i].first, shown_menu_lines()[i].name);
        // The actions below the settings have no table entry; only their names and order are
        // compared.
        if (i >= SETTING_COUNT)
            continue;
        const setting &s = setting_on_menu_line(i);
        const std::string &words = entries[i].second;
        std::vector<std::string> wanted;
        if (s.value_name) {
            // Every value's name has to appear, from low to high inclusive. A setting without
            // names shows its range instead, as "1 to 6" for low 1 and high 6.
            for (int32_t v = s.low; v <= s.high; ++v)
                wanted.push_back(s.value_name(v));
        } else {
            wanted.push_back(std::to_string(s.low) + " to " + std::to_string(s.high));
        }
        if (s.step_size > 1)
            wanted.push_back("in steps of " + std::to_string(s.step_size));
        for (const std::string &w : wanted)
            EXPECT_NE(words.find(w), std::string::npos) << "no \"" << w << "\" in: " << words;
        // Checked both ways: a setting that does not restart the game must not claim to.
        EXPECT_EQ(words.find("starts a new game") != std::string::npos, s.restarts_game) << words;
    }
}

} // namespace
