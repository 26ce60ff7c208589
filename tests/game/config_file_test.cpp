// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "game/config_file.h"
#include "game/game_state.h"
#include "platform/quit_request.h"
#include "support/full_medium.h"
#include "support/saved_settings.h"
#include "support/temp_dir.h"
#include "support/two_writers.h"

namespace {

namespace fs = std::filesystem;

// The fields the cases set, by name; every other setting holds its default.
constexpr auto CLOCK = &game_record::cpu_clock;
constexpr auto MODE = &game_record::game_mode;
constexpr auto RULES = &game_record::game_rules;
constexpr auto LEVEL = &game_record::level;
constexpr auto STONES = &game_record::init_stones;

const game_record DEFAULTS = settings_with();

void set_settings(const game_record &record) {
    game_state = record;
}

// Compared as the file would write them, so that a failure names the settings that differ.
std::string current_settings() {
    return settings_file_text(game_state);
}

std::string settings_of(const game_record &record) {
    return settings_file_text(record);
}

const std::string DEFAULT_FILE = settings_file_text(DEFAULTS);

struct load_case {
    const char *what;
    std::string content;
    game_record expected;
};

const load_case LOAD_CASES[] = {
    {"plain value", "mancala_level=7\n", settings_with({{LEVEL, 7}})},
    {"blank before the equals sign makes another key", "mancala_level = 7\n", DEFAULTS},
    {"blank after the equals sign is skipped", "mancala_level= 7\n", settings_with({{LEVEL, 7}})},
    {"value without digits reads 0", "mancala_init_stones=abc\n", settings_with({{STONES, 0}})},
    {"keys are case-sensitive", "MANCALA_LEVEL=7\n", DEFAULTS},
    {"hash in the first column is a comment", "#mancala_level=7\n", DEFAULTS},
    {"hash after a blank is a key that starts with a blank", " #mancala_level=7\n", DEFAULTS},
    {"blank before the key", " mancala_level=7\n", DEFAULTS},
    {"CR LF line ends", "mancala_game_mode=2\r\nmancala_level=3\r\n",
     settings_with({{MODE, 2}, {LEVEL, 3}})},
    {"trailing text after the digits", "mancala_init_stones=5x\n", settings_with({{STONES, 5}})},
    {"the last duplicate wins", "mancala_game_mode=1\nmancala_level=2\nmancala_game_mode=2\n",
     settings_with({{MODE, 2}, {LEVEL, 2}})},
    {"lines without an equals sign", "\nmancala_level\nmancala_level=3\n",
     settings_with({{LEVEL, 3}})},
    {"last line without a line feed", "mancala_level=6", settings_with({{LEVEL, 6}})},
    {"every key, in another order",
     "mancala_init_stones=6\nmancala_level=9\nmancala_game_rules=1\nmancala_game_mode=1\n"
     "psp_cpu_clock=300\n",
     settings_with({{CLOCK, 300}, {MODE, 1}, {RULES, 1}, {LEVEL, 9}, {STONES, 6}})},
    // The rest of a line longer than the buffer is part of that line, never a line of its own.
    {"what follows 511 characters of a line", std::string(511, 'x') + "mancala_level=7\n",
     DEFAULTS},
    {"what follows 511 characters of a comment", "#" + std::string(510, 'x') + "mancala_level=9\n",
     DEFAULTS},
    {"a long line's own setting", "mancala_level=7" + std::string(600, ' ') + "9\n",
     settings_with({{LEVEL, 7}})},
    {"the line after a long one",
     "#" + std::string(1500, 'x') + "mancala_level=9\nmancala_init_stones=6\n",
     settings_with({{STONES, 6}})},
    {"the line after one of 511 characters", std::string(511, 'x') + "\nmancala_level=3\n",
     settings_with({{LEVEL, 3}})},
    {"the line after one of 510 characters", std::string(510, 'x') + "\nmancala_level=3\n",
     settings_with({{LEVEL, 3}})},
    {"a long last line without a line feed", std::string(600, 'x') + "mancala_level=3", DEFAULTS},
    // The byte-order mark some editors write before the first line.
    {"a byte-order mark before the first setting", "\xEF\xBB\xBFmancala_level=7\n",
     settings_with({{LEVEL, 7}})},
    {"a byte-order mark before a comment", "\xEF\xBB\xBF#mancala_level=7\n", DEFAULTS},
    {"a byte-order mark and CR LF", "\xEF\xBB\xBFmancala_game_mode=2\r\nmancala_level=4\r\n",
     settings_with({{MODE, 2}, {LEVEL, 4}})},
    {"the mark's bytes anywhere but the start",
     "mancala_game_mode=1\n\xEF\xBB\xBFmancala_level=7\n", settings_with({{MODE, 1}})},
    {"part of the mark", "\xEF\xBBmancala_level=7\n", DEFAULTS},
    // Values the program copes with are kept as read.
    // A clock the device cannot take is never programmed: the setting becomes the clock the
    // device keeps, the one the menu then shows and a save writes.
    {"clock 160, the lowest", "psp_cpu_clock=160\n", settings_with({{CLOCK, 160}})},
    {"clock 430, the highest", "psp_cpu_clock=430\n", settings_with({{CLOCK, 430}})},
    {"clock between the menu's steps", "psp_cpu_clock=165\n", settings_with({{CLOCK, 165}})},
    {"clock 159", "psp_cpu_clock=159\n", DEFAULTS},
    {"clock 431", "psp_cpu_clock=431\n", DEFAULTS},
    {"clock 1000", "psp_cpu_clock=1000\n", DEFAULTS},
    {"clock 12345, wider than the menu shows", "psp_cpu_clock=12345\n", DEFAULTS},
    {"clock without digits", "psp_cpu_clock=abc\n", DEFAULTS},
    {"negative clock", "psp_cpu_clock=-300\n", DEFAULTS},
    {"rules out of the menu's range", "mancala_game_rules=7\n", settings_with({{RULES, 7}})},
    // A mode the menu does not offer would be shown as one mode and played as another: it
    // falls back to the default, as a missing line gives.
    {"mode 2, the menu's last", "mancala_game_mode=2\n", settings_with({{MODE, 2}})},
    {"mode 1", "mancala_game_mode=1\n", settings_with({{MODE, 1}})},
    {"mode 3", "mancala_game_mode=3\n", DEFAULTS},
    {"mode 5", "mancala_game_mode=5\n", DEFAULTS},
    {"mode -1", "mancala_game_mode=-1\n", DEFAULTS},
    {"mode 2147483647", "mancala_game_mode=2147483647\n", DEFAULTS},
    {"an unknown mode read before the rules", "mancala_game_mode=9\nmancala_game_rules=1\n",
     settings_with({{RULES, 1}})},
    {"stones outside the menu's range but within the board's", "mancala_init_stones=0\n",
     settings_with({{STONES, 0}})},
    {"ten stones", "mancala_init_stones=10\n", settings_with({{STONES, 10}})},
    {"clock too large for an int", "psp_cpu_clock=99999999999\n", DEFAULTS},
    // A level past the menu's would keep the search busy for hours: it becomes the nearer end.
    {"level 10, the menu's top", "mancala_level=10\n", settings_with({{LEVEL, 10}})},
    {"level 11", "mancala_level=11\n", settings_with({{LEVEL, 10}})},
    {"level 15", "mancala_level=15\n", settings_with({{LEVEL, 10}})},
    {"level 20", "mancala_level=20\n", settings_with({{LEVEL, 10}})},
    {"level 21", "mancala_level=21\n", settings_with({{LEVEL, 10}})},
    {"huge level", "mancala_level=99999999999\n", settings_with({{LEVEL, 10}})},
    {"level 0", "mancala_level=0\n", DEFAULTS},
    {"negative level", "mancala_level=-3\n", DEFAULTS},
    {"a level read before another line is brought in range too",
     "mancala_level=50\nmancala_game_mode=2\n", settings_with({{MODE, 2}, {LEVEL, 10}})},
    // Stone counts that would break the search fall back to the default.
    {"eleven stones", "mancala_init_stones=11\n", DEFAULTS},
    {"negative stones", "mancala_init_stones=-1\n", DEFAULTS},
};

TEST(LoadConfig, ReadsEachLineAsTheFileFormatSays) {
    for (const auto &c : LOAD_CASES) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.write_file("mancala.cfg", c.content);
        set_settings(DEFAULTS);
        EXPECT_EQ(load_config(), 0);
        EXPECT_EQ(current_settings(), settings_of(c.expected));
    }
}

TEST(LoadConfig, MissingFileLeavesEverySettingAsItWas) {
    temp_dir dir;
    const game_record before =
        settings_with({{CLOCK, 330}, {MODE, 2}, {RULES, 1}, {LEVEL, 8}, {STONES, 6}});
    set_settings(before);
    EXPECT_EQ(load_config(), 0);
    EXPECT_EQ(current_settings(), settings_of(before));
}

// The one place the file's text is spelled out: the other tests take it from the settings table
// (support/saved_settings.h), held to this by the second check.
TEST(SaveConfig, WritesEachSettingAsKeyEqualsValueInTheTablesOrder) {
    const struct {
        const char *what;
        const char *before; // nullptr: no file
        game_record settings;
        const char *written;
    } cases[] = {
        {"after a start without a file", nullptr, DEFAULTS,
         "psp_cpu_clock=200\n"
         "mancala_game_mode=0\n"
         "mancala_game_rules=0\n"
         "mancala_level=1\n"
         "mancala_init_stones=4\n"},
        {"over a hand-written file, read back the same", "# mine\nmancala_level=3\nother=1\n",
         settings_with({{CLOCK, 250}, {MODE, 1}, {RULES, 1}, {LEVEL, 10}, {STONES, 8}}),
         "psp_cpu_clock=250\n"
         "mancala_game_mode=1\n"
         "mancala_game_rules=1\n"
         "mancala_level=10\n"
         "mancala_init_stones=8\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        if (c.before)
            dir.write_file("mancala.cfg", c.before);
        set_settings(DEFAULTS);
        load_config();
        set_settings(c.settings);
        EXPECT_EQ(save_config(), 0);
        EXPECT_EQ(dir.read_file("mancala.cfg"), c.written);
        EXPECT_EQ(settings_of(c.settings), c.written) << "the other tests' text of the file";
        EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
        set_settings(DEFAULTS);
        load_config();
        EXPECT_EQ(current_settings(), settings_of(c.settings));
    }
}

// Each way of breaking the save, and the earlier file that must survive it.
struct failing_save_case {
    const char *what;
    void (*arrange)(const temp_dir &dir);
    const char *kept_file;
    bool medium_full;
};

const failing_save_case FAILING_SAVES[] = {
    {"full medium", [](const temp_dir &) {}, "mancala.cfg", true},
    {"new file cannot be put in place",
     [](const temp_dir &dir) {
         fs::remove("mancala.cfg");
         dir.write_file("mancala.cfg/keep", "x");
     },
     "mancala.cfg/keep", false},
};

TEST(SaveConfig, FailureIsReportedAndKeepsTheEarlierFile) {
    const game_record edited =
        settings_with({{CLOCK, 400}, {MODE, 2}, {RULES, 1}, {LEVEL, 9}, {STONES, 7}});
    for (const auto &c : FAILING_SAVES) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        set_settings(DEFAULTS);
        ASSERT_EQ(save_config(), 0);
        c.arrange(dir);
        const std::string before = dir.read_file(c.kept_file);
        set_settings(edited);
        if (c.medium_full) {
            const full_medium full;
            EXPECT_EQ(save_config(), 1);
        } else {
            EXPECT_EQ(save_config(), 1);
        }
        EXPECT_EQ(dir.read_file(c.kept_file), before);
        EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
        EXPECT_EQ(current_settings(), settings_of(edited));
    }
}

TEST(SaveConfig, FailsInAFolderThatCannotTakeNewFiles) {
    temp_dir dir;
    // A removed working folder refuses new files even to root, unlike a read-only mode.
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove(fs::path(dir.path()) / "gone");
    set_settings(DEFAULTS);
    EXPECT_EQ(save_config(), 1);
    fs::current_path(dir.path());
}

// A FIFO would hold the start-up forever, and a device would feed it without end.
TEST(LoadConfig, AnythingButARegularFileCountsAsMissing) {
    const struct {
        const char *what;
        void (*arrange)(const temp_dir &dir);
        game_record expected;
    } cases[] = {
        {"FIFO", [](const temp_dir &) { ASSERT_EQ(mkfifo("mancala.cfg", 0644), 0); }, DEFAULTS},
        {"link to a device",
         [](const temp_dir &) { fs::create_symlink("/dev/zero", "mancala.cfg"); }, DEFAULTS},
        {"folder", [](const temp_dir &) { fs::create_directory("mancala.cfg"); }, DEFAULTS},
        {"link to a link to a FIFO",
         [](const temp_dir &) {
             ASSERT_EQ(mkfifo("pipe", 0644), 0);
             fs::create_symlink("pipe", "middle");
             fs::create_symlink("middle", "mancala.cfg");
         },
         DEFAULTS},
        {"link to a regular file is read",
         [](const temp_dir &dir) {
             dir.write_file("settings/real.cfg", "mancala_level=6\n");
             fs::create_symlink("settings/real.cfg", "mancala.cfg");
         },
         settings_with({{LEVEL, 6}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        c.arrange(dir);
        set_settings(DEFAULTS);
        EXPECT_EQ(load_config(), 0);
        EXPECT_EQ(current_settings(), settings_of(c.expected));
    }
}

const game_record EDITED =
    settings_with({{CLOCK, 400}, {MODE, 2}, {RULES, 1}, {LEVEL, 9}, {STONES, 7}});
const std::string EDITED_FILE = settings_file_text(EDITED);

// A process that has ended and can no longer be asked: its pid names no one now.
pid_t pid_of_an_ended_process() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Nothing found at a temporary name is ever followed or written through. A temporary file over a
// minute old of a process that has ended, or of this pid (an earlier run), is a leftover and is
// removed; one written within the minute (another copy saving just now, maybe one with the same
// pid in another pid namespace), one of a live process and one of a form this game never made
// are not this save's and stay.
TEST(SaveConfig, NothingFoundAtATemporaryNameIsFollowed) {
    const struct {
        const char *what;
        void (*arrange)(const std::string &name);
    } objects[] = {
        {"link to another file",
         [](const std::string &name) { fs::create_symlink("elsewhere/victim", name); }},
        {"dangling link out of the folder",
         [](const std::string &name) { fs::create_symlink("elsewhere/new", name); }},
        {"hard link to another file",
         [](const std::string &name) { fs::create_hard_link("elsewhere/victim", name); }},
        {"FIFO", [](const std::string &name) { ASSERT_EQ(mkfifo(name.c_str(), 0644), 0); }},
    };
    const std::string ended = "mancala.cfg.tmp." + std::to_string(pid_of_an_ended_process());
    const std::string self = "mancala.cfg.tmp." + std::to_string(getpid());
    const struct {
        const char *what;
        std::string name;
        int age_s; // how long ago it was last written
        bool stays;
    } names[] = {
        {"an ended process's", ended + ".0123456789abcdef.0", 3600, false},
        {"an ended process's of the earlier form", ended + ".0", 3600, false},
        // One that this process cannot see, on a shared folder or in another pid namespace.
        {"an unseen process's, written just now", ended + ".0123456789abcdef.1", 0, true},
        {"another copy's with this pid, written just now", self + ".fedcba9876543210.0", 0, true},
        {"another copy's with this pid, of the earlier form", self + ".0", 0, true},
        {"an earlier run's with this pid", self + ".fedcba9876543210.7", 3600, false},
        {"an earlier run's with this pid, of the earlier form", self + ".7", 3600, false},
        {"a live process's", "mancala.cfg.tmp." + std::to_string(getppid()) + ".0", 3600, true},
        {"an earlier build's", "mancala.cfg.tmp", 3600, true},
        {"a name of another form", ended + ".0123.0", 3600, true},
        {"a name with more after the attempt", ended + ".0123456789abcdef.0.x", 3600, true},
    };
    for (const auto &name : names)
        for (const auto &object : objects) {
            SCOPED_TRACE(std::string(object.what) + " at " + name.what + " name");
            temp_dir dir;
            dir.write_file("elsewhere/victim", "keep me\n");
            dir.write_file("mancala.cfg", DEFAULT_FILE);
            object.arrange(name.name);
            const timespec written = {std::time(nullptr) - name.age_s, 0};
            const timespec times[2] = {written, written};
            ASSERT_EQ(utimensat(AT_FDCWD, name.name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
            set_settings(EDITED);
            EXPECT_EQ(save_config(), 0);
            EXPECT_EQ(dir.read_file("elsewhere/victim"), "keep me\n");
            EXPECT_FALSE(dir.exists("elsewhere/new"));
            EXPECT_EQ(dir.exists(name.name), name.stays);
            EXPECT_FALSE(fs::is_symlink("mancala.cfg"));
            EXPECT_EQ(dir.read_file("mancala.cfg"), EDITED_FILE);
        }
}

// Two copies of the game in one folder, both saving: a reader finds a whole file at every moment,
// and no save fails for the other's sake.
TEST(SaveConfig, TwoCopiesSavingInOneFolderNeverShowAPartFile) {
    temp_dir dir;
    const std::string files[2] = {DEFAULT_FILE, EDITED_FILE};
    dir.write_file("mancala.cfg", DEFAULT_FILE);
    const auto save = [&](int copy) {
        set_settings(copy == 0 ? DEFAULTS : EDITED);
        return save_config() == 0;
    };
    const auto look = [&]() -> std::string {
        const std::string seen = dir.read_file("mancala.cfg");
        if (seen == files[0] || seen == files[1])
            return "";
        return "a reader saw " + std::to_string(seen.size()) + " bytes: \"" + seen + "\"";
    };
    EXPECT_EQ(race_two_writers(save, look, 300), "");
    EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
}

TEST(SaveConfig, KeepsThePermissionBitsOfTheFileItReplaces) {
    const mode_t old_umask = umask(022);
    // The owner can always read and write the new file, or the next start could not read it.
    const struct {
        mode_t before, after;
    } modes[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0666, 0666},
                 {0000, 0600}, {0400, 0600}, {0200, 0600}, {0444, 0644}};
    for (const auto [mode, expected] : modes) {
        SCOPED_TRACE(mode);
        temp_dir dir;
        dir.write_file("mancala.cfg", DEFAULT_FILE);
        ASSERT_EQ(chmod("mancala.cfg", mode), 0);
        set_settings(EDITED);
        ASSERT_EQ(save_config(), 0);
        struct stat status {};
        ASSERT_EQ(stat("mancala.cfg", &status), 0);
        EXPECT_EQ(status.st_mode & 07777, expected);
        EXPECT_EQ(dir.read_file("mancala.cfg"), EDITED_FILE);
    }
    // A first save makes the file as any new file, under the umask.
    temp_dir dir;
    set_settings(EDITED);
    ASSERT_EQ(save_config(), 0);
    struct stat status {};
    ASSERT_EQ(stat("mancala.cfg", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    // Even under a umask that would take the owner's own rights away.
    fs::remove("mancala.cfg");
    umask(0377);
    ASSERT_EQ(save_config(), 0);
    ASSERT_EQ(stat("mancala.cfg", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    umask(old_umask);
}

// The file is a few short lines: a huge one (a sparse file costs nothing on disk) is not read at
// all, so that it cannot hold the start-up, and counts as missing.
TEST(LoadConfig, AFileFarLargerThanTheSettingsCountsAsMissing) {
    const std::string line = "mancala_level=7\n";
    const struct {
        const char *what;
        off_t size;
        int32_t level;
    } cases[] = {
        {"a long hand-written file", 60 * 1024, 7},
        {"a megabyte", 1 << 20, 1},
        {"a sparse gigabyte", off_t{1} << 30, 1},
        {"a sparse 20 GB", off_t{20} << 30, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.write_file("mancala.cfg", line);
        ASSERT_EQ(truncate("mancala.cfg", c.size), 0);
        set_settings(DEFAULTS);
        EXPECT_EQ(load_config(), 0);
        EXPECT_EQ(game_state.level, c.level);
    }
}

TEST(LoadConfig, AQuitRequestedWhileReadingEndsTheProgram) {
    temp_dir dir;
    dir.write_file("mancala.cfg", DEFAULT_FILE);
    EXPECT_EXIT(
        {
            set_quit_action(nullptr);
            request_quit();
            load_config();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The player keeps the settings elsewhere on purpose: the link stays and the file it leads to is
// replaced beside itself, with its own permission bits.
TEST(SaveConfig, ALinkedFileIsRewrittenInItsOwnFolderAndTheLinkStays) {
    const struct {
        const char *what;
        const char *link_target;
        const char *real_file;
    } cases[] = {
        {"link into a subfolder", "settings/real.cfg", "settings/real.cfg"},
        {"link to a link", "settings/alias.cfg", "settings/real.cfg"},
        {"link with an absolute target", nullptr, "settings/real.cfg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.write_file("settings/real.cfg", DEFAULT_FILE);
        ASSERT_EQ(chmod("settings/real.cfg", 0600), 0);
        fs::create_symlink("real.cfg", "settings/alias.cfg");
        fs::create_symlink(c.link_target ? fs::path(c.link_target)
                                         : fs::path(dir.path()) / "settings/real.cfg",
                           "mancala.cfg");
        set_settings(EDITED);
        EXPECT_EQ(save_config(), 0);
        EXPECT_TRUE(fs::is_symlink("mancala.cfg"));
        EXPECT_EQ(dir.read_file(c.real_file), EDITED_FILE);
        EXPECT_TRUE(fs::is_symlink("settings/alias.cfg"));
        struct stat status {};
        ASSERT_EQ(stat(c.real_file, &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
        EXPECT_EQ(temp_files_beside("settings/real.cfg"), 0);
        set_settings(DEFAULTS);
        load_config();
        EXPECT_EQ(current_settings(), settings_of(EDITED));
    }
}

// A dangling link may point into a card that is not mounted just now: the save is refused
// rather than writing somewhere the player does not look.
TEST(SaveConfig, ALinkThatLeadsToNoRegularFileIsRefusedAndNothingChanges) {
    const struct {
        const char *what;
        void (*arrange)(const temp_dir &dir);
        const char *absent;
    } cases[] = {
        {"dangling link into an existing folder",
         [](const temp_dir &dir) {
             dir.write_file("settings/.keep", "");
             fs::create_symlink("settings/real.cfg", "mancala.cfg");
         },
         "settings/real.cfg"},
        {"dangling link into a missing folder",
         [](const temp_dir &) { fs::create_symlink("card/real.cfg", "mancala.cfg"); }, "card"},
        {"link to a folder",
         [](const temp_dir &) {
             fs::create_directory("settings");
             fs::create_symlink("settings", "mancala.cfg");
         },
         nullptr},
        {"link to a FIFO",
         [](const temp_dir &) {
             ASSERT_EQ(mkfifo("pipe", 0644), 0);
             fs::create_symlink("pipe", "mancala.cfg");
         },
         nullptr},
        {"link to itself",
         [](const temp_dir &) { fs::create_symlink("mancala.cfg", "mancala.cfg"); }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        c.arrange(dir);
        const fs::path link_target = fs::read_symlink("mancala.cfg");
        set_settings(EDITED);
        EXPECT_EQ(save_config(), 1);
        EXPECT_EQ(fs::read_symlink("mancala.cfg"), link_target);
        if (c.absent) {
            EXPECT_FALSE(dir.exists(c.absent));
        }
        EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
        EXPECT_EQ(temp_files_beside(link_target.string()), 0);
    }
}

} // namespace
