#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "game/config_file.h"
#include "game/game_state.h"
#include "support/full_medium.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct five_settings {
    int32_t cpu_clock, game_mode, game_rules, level, init_stones;
};

bool operator==(const five_settings &a, const five_settings &b) {
    return a.cpu_clock == b.cpu_clock && a.game_mode == b.game_mode &&
           a.game_rules == b.game_rules && a.level == b.level && a.init_stones == b.init_stones;
}

std::ostream &operator<<(std::ostream &out, const five_settings &s) {
    return out << "{clock " << s.cpu_clock << ", mode " << s.game_mode << ", rules " << s.game_rules
               << ", level " << s.level << ", stones " << s.init_stones << "}";
}

constexpr five_settings DEFAULTS = {200, 0, 0, 1, 4};

void set_settings(const five_settings &s) {
    game_state = {};
    game_state.cpu_clock = s.cpu_clock;
    game_state.game_mode = s.game_mode;
    game_state.game_rules = s.game_rules;
    game_state.level = s.level;
    game_state.init_stones = s.init_stones;
}

five_settings current_settings() {
    return {game_state.cpu_clock, game_state.game_mode, game_state.game_rules, game_state.level,
            game_state.init_stones};
}

const std::string DEFAULT_FILE = "psp_cpu_clock=200\n"
                                 "mancala_game_mode=0\n"
                                 "mancala_game_rules=0\n"
                                 "mancala_level=1\n"
                                 "mancala_init_stones=4\n";

struct load_case {
    const char *what;
    std::string content;
    five_settings expected;
};

const load_case LOAD_CASES[] = {
    {"plain value", "mancala_level=7\n", {200, 0, 0, 7, 4}},
    {"blank before the equals sign makes another key", "mancala_level = 7\n", DEFAULTS},
    {"blank after the equals sign is skipped", "mancala_level= 7\n", {200, 0, 0, 7, 4}},
    {"value without digits reads 0", "psp_cpu_clock=abc\n", {0, 0, 0, 1, 4}},
    {"keys are case-sensitive", "MANCALA_LEVEL=7\n", DEFAULTS},
    {"hash in the first column is a comment", "#mancala_level=7\n", DEFAULTS},
    {"hash after a blank is a key that starts with a blank", " #mancala_level=7\n", DEFAULTS},
    {"blank before the key", " mancala_level=7\n", DEFAULTS},
    {"CR LF line ends", "mancala_game_mode=2\r\nmancala_level=3\r\n", {200, 2, 0, 3, 4}},
    {"trailing text after the digits", "mancala_init_stones=5x\n", {200, 0, 0, 1, 5}},
    {"the last duplicate wins",
     "mancala_game_mode=1\nmancala_level=2\nmancala_game_mode=2\n",
     {200, 2, 0, 2, 4}},
    {"lines without an equals sign", "\nmancala_level\nmancala_level=3\n", {200, 0, 0, 3, 4}},
    {"last line without a line feed", "mancala_level=6", {200, 0, 0, 6, 4}},
    {"all five keys in any order",
     "mancala_init_stones=6\nmancala_level=9\nmancala_game_rules=1\nmancala_game_mode=1\n"
     "psp_cpu_clock=300\n",
     {300, 1, 1, 9, 6}},
    {"a long line is read as 511-character pieces",
     std::string(511, 'x') + "mancala_level=7\n",
     {200, 0, 0, 7, 4}},
    {"a long comment ends after 511 characters",
     "#" + std::string(510, 'x') + "mancala_init_stones=8\n",
     {200, 0, 0, 1, 8}},
    // Values the program copes with are kept as read.
    {"clock out of the menu's range", "psp_cpu_clock=1000\n", {1000, 0, 0, 1, 4}},
    {"mode and rules out of the menu's range",
     "mancala_game_mode=5\nmancala_game_rules=7\n",
     {200, 5, 7, 1, 4}},
    {"stones outside the menu's range but within the board's",
     "mancala_init_stones=0\n",
     {200, 0, 0, 1, 0}},
    {"ten stones", "mancala_init_stones=10\n", {200, 0, 0, 1, 10}},
    {"clock too large for an int saturates", "psp_cpu_clock=99999999999\n", {INT_MAX, 0, 0, 1, 4}},
    // A level past the menu's would keep the search busy for hours: it becomes the nearer end.
    {"level 10, the menu's top", "mancala_level=10\n", {200, 0, 0, 10, 4}},
    {"level 11", "mancala_level=11\n", {200, 0, 0, 10, 4}},
    {"level 15", "mancala_level=15\n", {200, 0, 0, 10, 4}},
    {"level 20", "mancala_level=20\n", {200, 0, 0, 10, 4}},
    {"level 21", "mancala_level=21\n", {200, 0, 0, 10, 4}},
    {"huge level", "mancala_level=99999999999\n", {200, 0, 0, 10, 4}},
    {"level 0", "mancala_level=0\n", DEFAULTS},
    {"negative level", "mancala_level=-3\n", DEFAULTS},
    {"a level read before another line is brought in range too",
     "mancala_level=50\nmancala_game_mode=2\n",
     {200, 2, 0, 10, 4}},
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
        EXPECT_EQ(current_settings(), c.expected);
    }
}

TEST(LoadConfig, MissingFileLeavesEverySettingAsItWas) {
    temp_dir dir;
    const five_settings before = {330, 2, 1, 8, 6};
    set_settings(before);
    EXPECT_EQ(load_config(), 0);
    EXPECT_EQ(current_settings(), before);
}

TEST(SaveConfig, AfterAStartWithoutAFileWritesTheFiveDefaultLines) {
    temp_dir dir;
    set_settings(DEFAULTS);
    load_config();
    EXPECT_EQ(save_config(), 0);
    EXPECT_EQ(dir.read_file("mancala.cfg"), DEFAULT_FILE);
    EXPECT_FALSE(dir.exists("mancala.cfg.tmp"));
}

TEST(SaveConfig, ReplacesAHandWrittenFileAndIsReadBackTheSame) {
    temp_dir dir;
    dir.write_file("mancala.cfg", "# mine\nmancala_level=3\nother=1\n");
    const five_settings saved = {250, 1, 1, 10, 8};
    set_settings(saved);
    EXPECT_EQ(save_config(), 0);
    EXPECT_EQ(dir.read_file("mancala.cfg"), "psp_cpu_clock=250\nmancala_game_mode=1\n"
                                            "mancala_game_rules=1\nmancala_level=10\n"
                                            "mancala_init_stones=8\n");
    set_settings(DEFAULTS);
    load_config();
    EXPECT_EQ(current_settings(), saved);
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
    {"new file cannot be created",
     [](const temp_dir &) { fs::create_directory("mancala.cfg.tmp"); }, "mancala.cfg", false},
    {"new file cannot be put in place",
     [](const temp_dir &dir) {
         fs::remove("mancala.cfg");
         dir.write_file("mancala.cfg/keep", "x");
     },
     "mancala.cfg/keep", false},
};

TEST(SaveConfig, FailureIsReportedAndKeepsTheEarlierFile) {
    const five_settings edited = {400, 2, 1, 9, 7};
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
        EXPECT_FALSE(fs::is_symlink("mancala.cfg.tmp"));
        EXPECT_FALSE(fs::is_regular_file("mancala.cfg.tmp"));
        EXPECT_EQ(current_settings(), edited);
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
        five_settings expected;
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
         {200, 0, 0, 6, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        c.arrange(dir);
        set_settings(DEFAULTS);
        EXPECT_EQ(load_config(), 0);
        EXPECT_EQ(current_settings(), c.expected);
    }
}

const std::string EDITED_FILE = "psp_cpu_clock=400\n"
                                "mancala_game_mode=2\n"
                                "mancala_game_rules=1\n"
                                "mancala_level=9\n"
                                "mancala_init_stones=7\n";
constexpr five_settings EDITED = {400, 2, 1, 9, 7};

// Whatever lies at the temporary name is removed, never written through.
TEST(SaveConfig, NothingFoundAtTheTemporaryNameIsFollowed) {
    const struct {
        const char *what;
        void (*arrange)(const temp_dir &dir);
    } cases[] = {
        {"link to another file",
         [](const temp_dir &) { fs::create_symlink("elsewhere/victim", "mancala.cfg.tmp"); }},
        {"dangling link out of the folder",
         [](const temp_dir &) { fs::create_symlink("elsewhere/new", "mancala.cfg.tmp"); }},
        {"hard link to another file",
         [](const temp_dir &) { fs::create_hard_link("elsewhere/victim", "mancala.cfg.tmp"); }},
        {"FIFO", [](const temp_dir &) { ASSERT_EQ(mkfifo("mancala.cfg.tmp", 0644), 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.write_file("elsewhere/victim", "keep me\n");
        dir.write_file("mancala.cfg", DEFAULT_FILE);
        c.arrange(dir);
        set_settings(EDITED);
        EXPECT_EQ(save_config(), 0);
        EXPECT_EQ(dir.read_file("elsewhere/victim"), "keep me\n");
        EXPECT_FALSE(dir.exists("elsewhere/new"));
        EXPECT_FALSE(dir.exists("mancala.cfg.tmp"));
        EXPECT_FALSE(fs::is_symlink("mancala.cfg"));
        EXPECT_EQ(dir.read_file("mancala.cfg"), EDITED_FILE);
    }
}

TEST(SaveConfig, KeepsThePermissionBitsOfTheFileItReplaces) {
    const mode_t old_umask = umask(022);
    for (const mode_t mode : {0600, 0640, 0604, 0666}) {
        SCOPED_TRACE(mode);
        temp_dir dir;
        dir.write_file("mancala.cfg", DEFAULT_FILE);
        ASSERT_EQ(chmod("mancala.cfg", mode), 0);
        set_settings(EDITED);
        ASSERT_EQ(save_config(), 0);
        struct stat status {};
        ASSERT_EQ(stat("mancala.cfg", &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(dir.read_file("mancala.cfg"), EDITED_FILE);
    }
    // A first save makes the file as any new file, under the umask.
    temp_dir dir;
    set_settings(EDITED);
    ASSERT_EQ(save_config(), 0);
    struct stat status {};
    ASSERT_EQ(stat("mancala.cfg", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    umask(old_umask);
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
        EXPECT_FALSE(dir.exists("mancala.cfg.tmp"));
        EXPECT_FALSE(dir.exists("settings/real.cfg.tmp"));
        set_settings(DEFAULTS);
        load_config();
        EXPECT_EQ(current_settings(), EDITED);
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
         "settings.tmp"},
        {"link to a FIFO",
         [](const temp_dir &) {
             ASSERT_EQ(mkfifo("pipe", 0644), 0);
             fs::create_symlink("pipe", "mancala.cfg");
         },
         "pipe.tmp"},
        {"link to itself",
         [](const temp_dir &) { fs::create_symlink("mancala.cfg", "mancala.cfg"); },
         "mancala.cfg.tmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        c.arrange(dir);
        const fs::path link_target = fs::read_symlink("mancala.cfg");
        set_settings(EDITED);
        EXPECT_EQ(save_config(), 1);
        EXPECT_EQ(fs::read_symlink("mancala.cfg"), link_target);
        EXPECT_FALSE(dir.exists(c.absent));
        EXPECT_FALSE(dir.exists("mancala.cfg.tmp"));
    }
}

} // namespace
