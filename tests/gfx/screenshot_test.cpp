// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/config_file.h"
#include "game/game_state.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "platform/browser_storage.h"
#include "support/dummy_screen.h"
#include "support/full_medium.h"
#include "support/save_places_guard.h"
#include "support/socket_file.h"
#include "support/temp_dir.h"
#include "support/test_png.h"
#include "support/two_writers.h"

namespace {

namespace fs = std::filesystem;

using rgb = std::array<int, 3>;

// The flag read stays false until the whole file has been taken over, so a default value means
// that the file could not be read.
struct png_picture {
    bool read = false;
    uint32_t width = 0, height = 0;
    int bit_depth = 0, color_type = 0, interlace = 0;
    std::vector<rgb> pixels;
};

png_picture read_png(const std::string &path) {
    png_picture picture;
    rgb_image image;
    if (!read_test_png(path, image))
        return picture;
    picture.width = static_cast<uint32_t>(image.width);
    picture.height = static_cast<uint32_t>(image.height);
    picture.bit_depth = image.bit_depth;
    picture.color_type = image.color_type;
    picture.interlace = image.interlace;
    // Groups the flat bytes in threes, so 6 bytes give 2 pixels. Testing i + 2 keeps the last
    // group inside the data and copes with an empty picture, where subtracting from the size would
    // wrap round.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        picture.pixels.push_back({image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]});
    picture.read = true;
    return picture;
}

// Writes the raw 16-bit value into the screen, so a test decides every bit of a pixel without
// going through map_color.
void fill_with(uint16_t value) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            *pixel_at(x, y) = value;
}

// Noise does not compress, so the writer hands libpng's output to the file while still writing.
void fill_with_noise() {
    // The seed is fixed, so the noise is the same on every run.
    uint32_t seed = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The multiplication wraps at 32 bits. The pixel takes the upper half because the low
            // bits of such a generator repeat after a short cycle.
            seed = seed * 1103515245u + 12345u;
            *pixel_at(x, y) = static_cast<uint16_t>(seed >> 16);
        }
}

// Within a 32-bit time_t, as the 32-bit MIPS builds have it.
constexpr long long YEARS_AHEAD_S = 4ll * 365 * 24 * 3600;
constexpr time_t FAR_FUTURE = 2145916800; // 2038-01-01

class Screenshot : public ::testing::Test {
  protected:
    // The temporary folder is a member and so exists before this runs. Clearing game_state starts
    // the numbering at 0.
    void SetUp() override {
        open_test_screen();
        game_state = {};
        fs::create_directory("scr");
    }

    // A new fixture object is made for each test, so no test finds another one's shots.
    temp_dir dir;
};

TEST_F(Screenshot, ScreenIsWrittenAs8BitRgbWithTheFixedShifts) {
    // Five or six bits are shifted up to eight and the low bits stay 0: red 31 becomes 248 and
    // green 63 becomes 252, so white is not 255. 0x0821 has the lowest bit of each part set and
    // gives 8, 4, 8.
    const struct {
        uint16_t pixel;
        rgb expected;
    } cases[] = {
        {0xFFFF, {248, 252, 248}}, {0x0000, {0, 0, 0}},   {0xF800, {248, 0, 0}},
        {0x07E0, {0, 252, 0}},     {0x001F, {0, 0, 248}}, {0x0821, {8, 4, 8}},
    };
    // The expected colours hold for this layout of the bits alone, so another format stops the
    // test before it misleads.
    ASSERT_EQ(screen->format->BitsPerPixel, 16);
    ASSERT_EQ(screen->format->Rmask, 0xF800u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixel);
        fill_with(c.pixel);
        // The same name is used for every case, so this also writes over an existing shot.
        write_screenshot_png("./scr/shot.png");
        const png_picture picture = read_png("scr/shot.png");
        ASSERT_TRUE(picture.read);
        EXPECT_EQ(picture.width, 320u);
        EXPECT_EQ(picture.height, 240u);
        EXPECT_EQ(picture.bit_depth, 8);
        EXPECT_EQ(picture.color_type, PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(picture.interlace, PNG_INTERLACE_NONE);
        ASSERT_EQ(picture.pixels.size(), 320u * 240u);
        // Stops at the first wrong pixel, where carrying on could report 76800 of them.
        for (const rgb &p : picture.pixels)
            ASSERT_EQ(p, c.expected);
    }
}

// The screen takes the window's pixel format: a 15-bit display gives RGB555, whose green has a
// bit less than RGB565's; some displays put blue in the high bits.
TEST_F(Screenshot, PixelsAreReadThroughTheScreensOwnFormat) {
    const struct {
        const char *what;
        int bits;
        uint32_t r_mask, g_mask, b_mask;
        uint16_t pixel;
        rgb expected;
    } cases[] = {
        {"RGB555 white", 15, 0x7C00, 0x03E0, 0x001F, 0x7FFF, {248, 248, 248}},
        {"RGB555 red", 15, 0x7C00, 0x03E0, 0x001F, 0x7C00, {248, 0, 0}},
        {"RGB555 green", 15, 0x7C00, 0x03E0, 0x001F, 0x03E0, {0, 248, 0}},
        {"RGB555 blue", 15, 0x7C00, 0x03E0, 0x001F, 0x001F, {0, 0, 248}},
        {"RGB555 the lowest step of each", 15, 0x7C00, 0x03E0, 0x001F, 0x0421, {8, 8, 8}},
        {"RGB555 cyan as the menu shows it", 15, 0x7C00, 0x03E0, 0x001F, 0x03FF, {0, 248, 248}},
        {"BGR565 red", 16, 0x001F, 0x07E0, 0xF800, 0x001F, {248, 0, 0}},
        {"BGR565 blue", 16, 0x001F, 0x07E0, 0xF800, 0xF800, {0, 0, 248}},
        {"BGR565 green", 16, 0x001F, 0x07E0, 0xF800, 0x07E0, {0, 252, 0}},
    };
    SDL_Surface *const own_screen = screen;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT,
                                                    c.bits, c.r_mask, c.g_mask, c.b_mask, 0);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->pitch, SCREEN_WIDTH * 2);
        screen = surface;
        fill_with(c.pixel);
        const bool written = write_screenshot_png("./scr/shot.png");
        screen = own_screen;
        SDL_FreeSurface(surface);
        ASSERT_TRUE(written);
        const png_picture picture = read_png("scr/shot.png");
        ASSERT_EQ(picture.pixels.size(), 320u * 240u);
        EXPECT_EQ(picture.pixels.front(), c.expected);
        EXPECT_EQ(picture.pixels.back(), c.expected);
    }
}

TEST_F(Screenshot, RowsAreWrittenTopFirstAndLeftToRight) {
    // Three corners get three different colours on black. A picture that is mirrored, upside down
    // or has its axes swapped would put at least one of them elsewhere.
    fill_with(0);
    *pixel_at(0, 0) = 0xF800;
    *pixel_at(319, 0) = 0x07E0;
    *pixel_at(0, 239) = 0x001F;
    write_screenshot_png("./scr/shot.png");
    const png_picture picture = read_png("scr/shot.png");
    ASSERT_EQ(picture.pixels.size(), 320u * 240u);
    EXPECT_EQ(picture.pixels[0], (rgb{248, 0, 0}));
    EXPECT_EQ(picture.pixels[319], (rgb{0, 252, 0}));
    // Row 239 starts at 239 * 320 = 76480, the first pixel of the last row.
    EXPECT_EQ(picture.pixels[239 * 320], (rgb{0, 0, 248}));
    EXPECT_EQ(picture.pixels[1], (rgb{0, 0, 0}));
}

TEST_F(Screenshot, TenNamesAreUsedInTurnAndTheEleventhOverwritesTheFirst) {
    fill_with(0xFFFF);
    // The number is checked before each shot, which shows that it goes up by one at a time.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(game_state.screenshot_index, n);
        take_screenshot();
        EXPECT_TRUE(dir.exists("scr/screenshot_" + std::to_string(n) + ".png"));
    }
    // After number 9 the count wraps to 0.
    EXPECT_EQ(game_state.screenshot_index, 0);
    fill_with(0);
    take_screenshot();
    EXPECT_EQ(game_state.screenshot_index, 1);
    // The eleventh shot is black and the first ten were white. File 0 must have changed while file
    // 1 still holds its old picture.
    EXPECT_EQ(read_png("scr/screenshot_0.png").pixels.at(0), (rgb{0, 0, 0}));
    EXPECT_EQ(read_png("scr/screenshot_1.png").pixels.at(0), (rgb{248, 252, 248}));
    // Counting the whole folder would also reveal a temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("scr"), fs::directory_iterator()), 10);
}

// The menu showed the number of the shot that failed: the next try takes that name.
TEST_F(Screenshot, WithoutAUsableFolderNothingIsWrittenAndTheNumberStays) {
    const struct {
        const char *what;
        void (*arrange)(const temp_dir &dir);
    } cases[] = {
        {"no folder", [](const temp_dir &) { fs::remove("scr"); }},
        {"a file in place of the folder",
         [](const temp_dir &dir) {
             fs::remove("scr");
             dir.write_file("scr", "not a folder");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("scr");
        fs::create_directory("scr");
        c.arrange(dir);
        game_state.screenshot_index = 3;
        EXPECT_FALSE(take_screenshot());
        EXPECT_EQ(game_state.screenshot_index, 3);
        EXPECT_FALSE(fs::is_regular_file("scr/screenshot_3.png"));
        fs::remove_all("scr");
        fs::create_directory("scr");
        EXPECT_TRUE(take_screenshot());
        EXPECT_EQ(game_state.screenshot_index, 4);
        EXPECT_TRUE(read_png("scr/screenshot_3.png").read);
    }
}

// A name held by what is no file of the game's (a folder, FIFO or socket, here or in a run before)
// is passed over as one that another copy wrote, and what stands there is left as it is: every
// request writes a shot, at the next name that can take one.
TEST_F(Screenshot, NamesHeldByWhatIsNoFileArePassedOver) {
    dir.write_file("scr/screenshot_3.png/keep", "x");
    ASSERT_EQ(mkfifo("scr/screenshot_4.png", 0644), 0);
    ASSERT_TRUE(make_socket_file("scr/screenshot_6.png"));
    resume_screenshot_numbering();
    game_state.screenshot_index = 3;
    for (const int expected : {5, 7, 8}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(take_screenshot());
        EXPECT_TRUE(read_png("scr/screenshot_" + std::to_string(expected) + ".png").read);
        EXPECT_EQ(game_state.screenshot_index, expected + 1);
    }
    EXPECT_EQ(dir.read_file("scr/screenshot_3.png/keep"), "x");
    EXPECT_EQ(fs::symlink_status("scr/screenshot_4.png").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status("scr/screenshot_6.png").type(), fs::file_type::socket);
    EXPECT_EQ(temp_files_beside("scr/screenshot_3.png") +
                  temp_files_beside("scr/screenshot_4.png") +
                  temp_files_beside("scr/screenshot_6.png"),
              0);
}

TEST_F(Screenshot, InstalledTheShotsGoToTheUsersDataFolderMadeOnTheFirstShot) {
    const std::string data_home = dir.path() + "/data";
    const save_places_guard installed(
        installed_save_places("/nonexistent", nullptr, data_home.c_str()));
    fs::remove("scr");
    resume_screenshot_numbering();
    EXPECT_FALSE(dir.exists("data"));
    take_screenshot();
    take_screenshot();
    EXPECT_TRUE(read_png("data/mancala-awari/scr/screenshot_0.png").read);
    EXPECT_TRUE(read_png("data/mancala-awari/scr/screenshot_1.png").read);
    EXPECT_FALSE(dir.exists("scr"));
    resume_screenshot_numbering();
    EXPECT_EQ(game_state.screenshot_index, 2);
}

TEST_F(Screenshot, WriteErrorLeavesTheEarlierFileAndTheGameGoesOn) {
    // A flat screen compresses into stdio's buffer and fails at the close; noise fails inside
    // libpng's own writing.
    for (const bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "flat");
        fs::remove_all("scr");
        fs::create_directory("scr");
        fill_with(0x001F);
        write_screenshot_png("./scr/screenshot_0.png");
        // As a run that started with it there, and comes round to its name again.
        resume_screenshot_numbering();
        game_state.screenshot_index = 0;
        if (noise)
            fill_with_noise();
        else
            fill_with(0xFFFF);
        {
            const full_medium full;
            EXPECT_FALSE(take_screenshot());
        }
        EXPECT_EQ(game_state.screenshot_index, 0);
        const png_picture kept = read_png("scr/screenshot_0.png");
        ASSERT_EQ(kept.pixels.size(), 320u * 240u) << "the earlier picture, whole";
        EXPECT_EQ(kept.pixels[0], (rgb{0, 0, 248}));
        EXPECT_EQ(std::distance(fs::directory_iterator("scr"), fs::directory_iterator()), 1)
            << "no partial file";
        EXPECT_TRUE(take_screenshot());
        EXPECT_TRUE(read_png("scr/screenshot_0.png").read);
    }
}

// Where the files live in memory until a storage holds them (a web page), a save the storage
// refuses is a failed save, whichever file it is; and the storage is asked for that file alone.
bool storage_holds = true;
std::vector<std::string> stored_paths;

bool fake_storage(const std::string &path) {
    stored_paths.push_back(path);
    return storage_holds;
}

TEST_F(Screenshot, ASaveCountsOnlyOnceTheStorageHoldsIt) {
    const struct {
        const char *what;
        bool (*save)();
        const char *path; // the file saved
        int next_shot;    // the screenshot number once the storage holds it
    } cases[] = {
        {"the settings file", [] { return save_config() == 0; }, "./mancala.cfg", 0},
        {"a screenshot", [] { return take_screenshot(); }, "./scr/screenshot_0.png", 1},
    };
    set_store_file_hook(fake_storage);
    for (const auto &c : cases)
        for (const bool holds : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (holds ? ", held" : ", refused"));
            storage_holds = holds;
            stored_paths.clear();
            EXPECT_EQ(c.save(), holds);
            EXPECT_EQ(stored_paths, std::vector<std::string>{c.path});
            // A refused shot keeps its number, as every failed one does.
            EXPECT_EQ(game_state.screenshot_index, holds ? c.next_shot : 0);
        }
    set_store_file_hook(nullptr);
}

// A link at the name is replaced and never written through; one at a temporary name of the kind
// an earlier build used belongs to no save of this one and is left alone.
TEST_F(Screenshot, LinksAreReplacedNotWrittenThrough) {
    // The targets are relative to the link's own folder, so ../victim.txt lies beside scr/. An
    // empty link stands for a name that depends on a process number and has to be built while the
    // test runs.
    const struct {
        const char *what;
        const char *link;
        const char *target;
    } cases[] = {
        {"link to another file", "scr/screenshot_0.png", "../victim.txt"},
        {"dangling link out of the folder", "scr/screenshot_0.png", "../new.png"},
        {"link at the temporary name", "scr/screenshot_0.png.tmp", "../victim.txt"},
        {"dangling link at the temporary name", "scr/screenshot_0.png.tmp", "../new.png"},
        {"link at a temporary name of a live process", "", "../victim.txt"},
    };
    fill_with(0xF800);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so damage done in one does not carry over.
        dir.write_file("victim.txt", "keep me\n");
        // The process that started this test is alive and may be saving just now.
        const std::string link =
            *c.link ? std::string(c.link)
                    : "scr/screenshot_0.png.tmp." + std::to_string(getppid()) + ".0";
        fs::create_symlink(c.target, link);
        // Every case aims at number 0, the name that the links are built around.
        game_state.screenshot_index = 0;
        take_screenshot();
        EXPECT_EQ(dir.read_file("victim.txt"), "keep me\n");
        EXPECT_FALSE(dir.exists("new.png"));
        EXPECT_FALSE(fs::is_symlink("scr/screenshot_0.png"));
        // Just the first two cases put the link at the shot's own name, where it has to give way
        // to a real file.
        const bool left_alone = link != "scr/screenshot_0.png";
        EXPECT_EQ(fs::is_symlink(link), left_alone);
        // The count takes in names with a process number but not the plain .tmp link, which is
        // still there when 0 is expected. In the last case the 1 is the planted link itself.
        EXPECT_EQ(temp_files_beside("scr/screenshot_0.png"), *c.link ? 0 : 1);
        const png_picture picture = read_png("scr/screenshot_0.png");
        ASSERT_EQ(picture.pixels.size(), 320u * 240u);
        EXPECT_EQ(picture.pixels[0], (rgb{248, 0, 0}));
        // Removing a link takes the link and not its target. Where both names are the same, the
        // second call finds nothing, which is no error.
        fs::remove("scr/screenshot_0.png");
        fs::remove(link);
    }
}

// The first shot of a run goes after the newest one of earlier runs, so none of those is lost
// before ten more have been taken.
TEST_F(Screenshot, NumberingResumesAfterTheNewestScreenshot) {
    struct shot {
        int n;
        long long age_s; // seconds before now; below 0 for a date in the future
    };
    // Among equal dates the numbers are followed as a run: 8, 9 and 0 taken at one time end at 0,
    // so the next is 1. If all ten are equal the answer is 0. A date ahead of the clock still
    // counts as newer: of 6, 7 and 8 in the future, 7 is the furthest ahead, so 8 comes next.
    const struct {
        const char *what;
        std::vector<shot> shots;
        int expected;
    } cases[] = {
        {"none", {}, 0},
        {"one", {{3, 100}}, 4},
        {"all ten, the last one newest",
         {{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}, {9, 0}},
         0},
        {"all ten, wrapped round",
         {{5, 9}, {6, 8}, {7, 7}, {8, 6}, {9, 5}, {0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}},
         5},
        {"newest by time, not by number", {{9, 50}, {2, 10}}, 3},
        {"a run taken within one tick of the clock", {{1, 30}, {2, 0}, {3, 0}, {4, 0}}, 5},
        {"a run of one time across the wrap", {{8, 0}, {9, 0}, {0, 0}, {5, 30}}, 1},
        {"all ten at one time",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
         0},
        {"one dated in the future is the newest", {{1, 30}, {2, 20}, {3, -YEARS_AHEAD_S}}, 4},
        {"a few seconds ahead is the file system's clock, not the future", {{1, 30}, {2, -5}}, 3},
        {"all dated in the future: after the newest of them",
         {{6, -YEARS_AHEAD_S}, {7, -2 * YEARS_AHEAD_S}, {8, -YEARS_AHEAD_S}},
         8},
        {"a clock that restarts at every boot, the longest boot last",
         {{0, -1000}, {1, -1000}, {2, -1000}, {3, 10}, {4, -2000}},
         5},
    };
    // Read once, so that all ages in all cases are measured from the same moment.
    const time_t now = std::time(nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("scr");
        fs::create_directory("scr");
        for (const shot &s : c.shots) {
            const std::string path = "scr/screenshot_" + std::to_string(s.n) + ".png";
            // The content is no real PNG, which is enough because the numbering goes by name, kind
            // and date.
            dir.write_file(path, "png");
            // A negative age is subtracted and so lands in the future: -5 gives five seconds from
            // now.
            const time_t when = now - static_cast<time_t>(s.age_s);
            // utimensat takes the time of last access first and then that of last change; both get
            // the same whole second.
            const timespec times[2] = {{when, 0}, {when, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        // No case expects 7, so a number that was left untouched cannot pass.
        game_state.screenshot_index = 7;
        resume_screenshot_numbering();
        EXPECT_EQ(game_state.screenshot_index, c.expected);
    }
}

// Two copies of the game taking screenshots into one scr/: a reader (a gallery, a copy to another
// machine) finds every shot whole at every moment, and neither copy fails for the other's sake.
TEST_F(Screenshot, TwoCopiesWritingOneNameNeverShowAPartFile) {
    // Each copy has its own colour, so a reader can tell whose picture it found, or that it found
    // a mixture.
    const uint16_t colours[2] = {0xF800, 0x001F};
    const rgb expected[2] = {{248, 0, 0}, {0, 0, 248}};
    const auto save = [&](int copy) {
        fill_with(colours[copy]);
        return write_screenshot_png("./scr/screenshot_0.png");
    };
    // An empty text means that all is well. That covers a missing file too, since a look may come
    // before the first save is finished.
    const auto look = [&]() -> std::string {
        if (!fs::exists("scr/screenshot_0.png"))
            return "";
        const png_picture seen = read_png("scr/screenshot_0.png");
        // The size is checked before the first and last pixels are read, as an empty list has
        // neither.
        if (!seen.read || seen.pixels.size() != 320u * 240u)
            return "a reader found a picture cut short";
        // Both pictures are of one colour, so different first and last pixels mean parts of two
        // saves in one file.
        if (seen.pixels.front() != seen.pixels.back() ||
            (seen.pixels.front() != expected[0] && seen.pixels.front() != expected[1]))
            return "a reader found a picture of neither copy";
        return "";
    };
    EXPECT_EQ(race_two_writers(save, look, 150), "");
    // After the race no copy may leave a temporary file beside the shot.
    EXPECT_EQ(temp_files_beside("scr/screenshot_0.png"), 0);
}

// Another copy of the game in the same folder (or the player) put shots there after this run
// looked: the next shot goes after the newest there now and replaces none of them.
TEST_F(Screenshot, AShotWrittenSinceTheLastLookMovesTheNumberingOn) {
    struct shot {
        int n;
        long long age_s; // seconds before now
    };
    const struct {
        const char *what;
        std::vector<shot> at_start;
        std::vector<shot> since;
        int expected;
    } cases[] = {
        {"none since", {}, {}, 0},
        {"the other copy's first shot", {}, {{0, 0}}, 1},
        {"three of the other copy's", {}, {{0, 3}, {1, 2}, {2, 1}}, 3},
        {"after an earlier run's", {{4, 100}}, {{5, 0}}, 6},
        // Its shots may be dated before this copy's newest (a clock set back, a coarse one).
        {"dated before the newest this run knows", {{4, 0}}, {{5, 100}}, 6},
        {"at the very name the menu shows", {{4, 100}, {5, 200}}, {{5, 0}}, 6},
        {"two since, the newest one first", {{1, 100}}, {{2, 0}, {3, 50}}, 4},
    };
    const time_t now = std::time(nullptr);
    const auto put_shot = [&](const shot &s, uint16_t colour) {
        fill_with(colour);
        const std::string path = "scr/screenshot_" + std::to_string(s.n) + ".png";
        ASSERT_TRUE(write_screenshot_png(("./" + path).c_str()));
        const time_t when = now - static_cast<time_t>(s.age_s);
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("scr");
        fs::create_directory("scr");
        for (const shot &s : c.at_start)
            put_shot(s, 0x001F);
        resume_screenshot_numbering();
        for (const shot &s : c.since)
            put_shot(s, 0xF800);
        fill_with(0x07E0);
        ASSERT_TRUE(take_screenshot());
        const std::string taken = "scr/screenshot_" + std::to_string(c.expected) + ".png";
        ASSERT_TRUE(dir.exists(taken));
        EXPECT_EQ(read_png(taken).pixels.at(0), (rgb{0, 252, 0}));
        EXPECT_EQ(game_state.screenshot_index, (c.expected + 1) % SCREENSHOT_FILE_COUNT);
        for (const shot &s : c.since)
            EXPECT_EQ(read_png("scr/screenshot_" + std::to_string(s.n) + ".png").pixels.at(0),
                      (rgb{248, 0, 0}))
                << "shot " << s.n << " of the other copy is kept";
    }
}

// Two copies of the game started in one folder take shots at once: each of their ten shots gets
// a name of its own, whichever copy comes first to a name.
TEST_F(Screenshot, TwoCopiesTakingShotsInOneFolderReplaceNoneOfEachOthers) {
    resume_screenshot_numbering();
    int shots_taken[2] = {0, 0};
    const auto take = [&](int copy) {
        // A colour of its own for every shot: the copy in red, the shot's number in blue.
        fill_with(static_cast<uint16_t>((copy == 0 ? 0xF800 : 0x07E0) | shots_taken[copy]++));
        return take_screenshot();
    };
    EXPECT_EQ(race_two_writers(
                  take, [] { return std::string(); }, 5),
              "");
    std::set<rgb> seen;
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n) {
        const png_picture picture = read_png("scr/screenshot_" + std::to_string(n) + ".png");
        ASSERT_TRUE(picture.read) << "screenshot_" << n << " is missing";
        seen.insert(picture.pixels.at(0));
    }
    EXPECT_EQ(seen.size(), 10u) << "every shot of both copies is there";
    for (int n = 0; n < SCREENSHOT_FILE_COUNT; ++n)
        EXPECT_EQ(temp_files_beside("scr/screenshot_" + std::to_string(n) + ".png"), 0);
}

// A handheld whose clock was set back dates its shots before the one it took last: every run
// must still go on to new names rather than write the same ones after a shot dated ahead.
TEST_F(Screenshot, NumberingMovesOnPastAShotDatedInTheFuture) {
    dir.write_file("scr/screenshot_3.png", "png");
    // Shot 3 stays the newest by date through the whole test, because the later ones carry the
    // present time.
    const timespec times[2] = {{FAR_FUTURE, 0}, {FAR_FUTURE, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "scr/screenshot_3.png", times, 0), 0);
    // Each round stands for one run with two shots. The first starts at 4, after the future shot,
    // and takes 4 and 5. Going by the newest date alone, the second would start at 4 again; it has
    // to find 5 and start at 6.
    for (const int expected : {4, 6, 8}) {
        resume_screenshot_numbering();
        EXPECT_EQ(game_state.screenshot_index, expected);
        ASSERT_TRUE(take_screenshot());
        ASSERT_TRUE(take_screenshot()); // a second shot of the same run, within the same second
    }
    // The last round took 8 and 9, so the count wraps to 0.
    resume_screenshot_numbering();
    EXPECT_EQ(game_state.screenshot_index, 0) << "4 5, 6 7, 8 9 taken";
}

// Only files the game could have written count: a link or a folder of that name does not.
TEST_F(Screenshot, NumberingIgnoresWhatIsNotARegularFile) {
    dir.write_file("scr/screenshot_2.png", "png");
    const time_t now = std::time(nullptr);
    // The one shot that counts is made a minute old, so everything created below is newer. If any
    // of those were accepted, the answer would not be 3.
    const timespec old_times[2] = {{now - 60, 0}, {now - 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, "scr/screenshot_2.png", old_times, 0), 0);
    dir.write_file("elsewhere.png", "png");
    // The target is a regular file, so a check that followed the link would accept it and give 7.
    fs::create_symlink("../elsewhere.png", "scr/screenshot_6.png");
    // A folder taken for a shot would give 9.
    fs::create_directory("scr/screenshot_8.png");
    // The names of both unfinished files begin like a shot's, so the whole name has to match.
    // Accepting the start alone would give 0 or 8.
    dir.write_file("scr/screenshot_9.png.tmp", "partial");
    dir.write_file("scr/screenshot_7.png.tmp.4242.0", "partial");
    resume_screenshot_numbering();
    EXPECT_EQ(game_state.screenshot_index, 3);
}

} // namespace
