// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/board_view.h"
#include "gfx/font.h"
#include "gfx/pictures.h"
#include "gfx/screen.h"
#include "platform/quit_request.h"
#include "support/dummy_screen.h"
#include "support/key_codes.h"
#include "support/pause_recorder.h"
#include "support/temp_dir.h"
#include "support/test_png.h"

namespace {

// Appends every path the program opens to opened.log, so the parent of a child process can read it.
SDL_Surface *logging_loader(const char *path) {
    // The relative name puts the log in the working directory, which is the test's temporary one.
    // Opening, appending and closing for each path leaves a complete log even when the next load
    // ends the process.
    if (FILE *log = std::fopen("opened.log", "a")) {
        std::fprintf(log, "%s\n", path);
        std::fclose(log);
    }
    // The path is logged before the load is tried, so the log also names pictures that fail to
    // load.
    return load_png_picture(path);
}

// Called in the parent after the child has ended: the child's memory is gone by then, but the file
// it wrote remains.
std::string opened_files(const temp_dir &dir) {
    return dir.read_file("opened.log");
}

// Writes a picture of one flat colour, so a test can check a single pixel to tell whether it was
// drawn.
void write_picture(const temp_dir &dir, const std::string &name, int size_x, int size_y,
                   rgba colour) {
    write_test_png(dir.path() + "/" + name, size_x, size_y, [&](int, int) { return colour; });
}

const char *const FULL_SCREEN[] = {"splash.png", "board.png", "help.png", "background.png"};

// Gives the path relative to the folder of the pictures, padded to two digits: 7 gives
// images/stone07-50x50.png and 10 gives images/stone10-50x50.png. The loader sees the same path
// with ./ in front, which the tests add themselves.
std::string stone_name(int n) {
    char name[40];
    std::snprintf(name, sizeof name, "images/stone%02d-50x50.png", n);
    return name;
}

// Lays out a full set in which every picture loads; a test then removes or replaces just the file
// it is about. The .keep file goes first so that the images folder stands before the pictures are
// written into it.
void write_all_pictures(const temp_dir &dir) {
    dir.write_file("images/.keep", "");
    for (const char *name : FULL_SCREEN)
        write_picture(dir, name, 320, 240, {40, 80, 120, 255});
    // The red part grows by 20 with each stone, from 0 to 200, so it fits a byte and no two stones
    // look alike.
    for (int n = 0; n <= 10; ++n)
        write_picture(dir, stone_name(n), 50, 50, {uint8_t(20 * n), 100, 50, 255});
    write_picture(dir, "images/down-12x12.png", 12, 12, {255, 0, 0, 255});
    write_picture(dir, "images/up-12x12.png", 12, 12, {0, 0, 255, 255});
}

class Pictures : public ::testing::Test {
  protected:
    // Loaded pictures outlive a test, as does the memory of failed ones. Forgetting them here
    // makes the first use in each test read the files just written.
    void SetUp() override {
        write_all_pictures(dir);
        forget_pictures();
    }
    // GoogleTest builds a new fixture object for each test, so files removed or replaced in one
    // test do not affect the next.
    temp_dir dir;
};

TEST_F(Pictures, EachFileIsOpenedOnceInTheOrderOfFirstUse) {
    // The statement runs in a child process, so the loader set there and the pictures loaded there
    // leave the parent as it was. Calls made twice must add nothing to the log the second time.
    EXPECT_EXIT(
        {
            set_picture_loader(logging_loader);
            open_test_screen();
            pause_recorder no_sleep;
            show_splash();
            show_background_picture();
            draw_board();
            draw_board();
            show_background_picture();
            show_help_picture();
            show_help_picture();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The first draw_board loads the board, then all eleven stones, then both arrows. With the
    // splash and background before it and the help after it, that makes 17 lines in all.
    std::string expected = "./splash.png\n./background.png\n./board.png\n";
    for (int n = 0; n <= 10; ++n)
        expected += "./" + stone_name(n) + "\n";
    expected += "./images/down-12x12.png\n./images/up-12x12.png\n./help.png\n";
    EXPECT_EQ(opened_files(dir), expected);
}

TEST_F(Pictures, AMissingBoardIsBlackAndNotLookedForAgain) {
    std::remove("board.png");
    // Filling with 0xFFFF before each draw means a black corner can only come from draw_board. The
    // board written between the two draws is white, so a second look for the file would show at
    // once and end the child with 1.
    EXPECT_EXIT(
        {
            set_picture_loader(logging_loader);
            open_test_screen();
            fill_screen(0xFFFF);
            draw_board();
            const bool black_first = screen_pixel(0, 0) == 0 && screen_pixel(319, 239) == 0;
            write_picture(dir, "board.png", 320, 240, {255, 255, 255, 255});
            fill_screen(0xFFFF);
            draw_board();
            const bool black_again = screen_pixel(0, 0) == 0 && screen_pixel(319, 239) == 0;
            std::exit(black_first && black_again ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Found at 0, the board is the first file opened; with the search from the end also stopping
    // at 0, that first mention is the last one too.
    EXPECT_EQ(opened_files(dir).find("./board.png\n"), 0u);
    EXPECT_EQ(opened_files(dir).rfind("./board.png"), 0u) << "opened only once";
}

TEST_F(Pictures, AMissingBackdropLeavesTextOnBlack) {
    std::remove("background.png");
    // The help picture, which is there, goes first so that text_backdrop is set. Showing the
    // background that will not load must then reset the pointer to null and black out the help,
    // rather than leave the old picture under new text.
    EXPECT_EXIT(
        {
            open_test_screen();
            show_help_picture();
            const bool help_is_backdrop = text_backdrop != nullptr;
            show_background_picture();
            std::exit(help_is_backdrop && text_backdrop == nullptr && screen_pixel(5, 5) == 0 ? 0
                                                                                              : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Pictures, AMissingStoneEndsTheProgramWithoutTryingTheLaterOnes) {
    std::remove("images/stone07-50x50.png");
    // A board that will not load is drawn black, but a stone that will not load ends the program
    // with status 1. Should draw_board return instead, the exit with 0 after it would fail the
    // test.
    EXPECT_EXIT(
        {
            set_picture_loader(logging_loader);
            open_test_screen();
            draw_board();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^unable to load \\./images/stone07-50x50\\.png\n$");
    const std::string opened = opened_files(dir);
    // The failing stone is in the log because its path is written before the load. Stones load in
    // rising order and stop at the first failure, so neither 08 nor 10 may appear.
    EXPECT_NE(opened.find("stone07"), std::string::npos);
    EXPECT_EQ(opened.find("stone08"), std::string::npos);
    EXPECT_EQ(opened.find("stone10"), std::string::npos);
}

TEST_F(Pictures, AFileThatIsNotAPngCountsAsMissing) {
    dir.write_file("images/stone03-50x50.png", "this is not a picture");
    // One draw_stones call is enough to reach stone03, since the stones are loaded as a set and
    // not one by one as they are needed.
    EXPECT_EXIT(
        {
            open_test_screen();
            draw_stones(10, 56, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^unable to load \\./images/stone03-50x50\\.png\n$");
}

TEST_F(Pictures, AMissingArrowEndsTheProgramAfterBothAreTried) {
    std::remove("images/up-12x12.png");
    // The down arrow loads and the up arrow does not. The message covers the pair and names
    // neither file, unlike the one for a stone, so the log is what shows which paths were tried.
    EXPECT_EXIT(
        {
            set_picture_loader(logging_loader);
            open_test_screen();
            draw_arrow(25, 56, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^unable to load up/down arrows png\n$");
    EXPECT_EQ(opened_files(dir), "./images/down-12x12.png\n./images/up-12x12.png\n");
}

// What the opaque text needs from a backdrop is decided when the picture is loaded: one that does
// not cover the screen in truecolour counts as missing, so the menu and the help show on black.
TEST_F(Pictures, ABackdropThatCannotCoverTheScreenInTruecolourCountsAsMissing) {
    // The refused cases each break one condition: too few rows or columns, by as little as one
    // column (319), or a pixel format that is not truecolour. Only the last two rows meet both
    // conditions.
    const struct {
        const char *what;
        int width, height, color_type;
        bool backdrop;
    } cases[] = {
        {"one row", 320, 1, PNG_COLOR_TYPE_RGBA, false},
        {"smaller both ways", 100, 60, PNG_COLOR_TYPE_RGBA, false},
        {"one pixel", 1, 1, PNG_COLOR_TYPE_RGB, false},
        {"one column short", 319, 240, PNG_COLOR_TYPE_RGB, false},
        {"palettised", 320, 240, PNG_COLOR_TYPE_PALETTE, false},
        {"grey", 320, 240, PNG_COLOR_TYPE_GRAY, false},
        {"24-bit RGB", 320, 240, PNG_COLOR_TYPE_RGB, true},
        {"32-bit RGBA", 320, 240, PNG_COLOR_TYPE_RGBA, true},
    };
    const rgba colour{200, 100, 40, 255};
    // The child names each failing case on stderr and exits with 1. The pattern ^$ demands that
    // stderr stays empty, so a failure report shows which case went wrong.
    EXPECT_EXIT(
        {
            open_test_screen();
            const uint16_t shown = static_cast<uint16_t>(map_color(200, 100, 40));
            const std::string blank_row(53, ' ');
            int faults = 0;
            for (const auto &c : cases)
                for (const char *name : {"help.png", "background.png"}) {
                    // Each case overwrites the same two names, so the loaded pictures have to be
                    // forgotten before the next show, or it would draw the previous case again.
                    write_test_png_in_format(name, c.width, c.height, c.color_type,
                                             [&](int, int) { return colour; });
                    forget_pictures();
                    // 0xFFFF is neither black nor the picture's colour, so a pixel that nothing
                    // draws over counts as a fault.
                    fill_screen(0xFFFF);
                    if (name[0] == 'h')
                        show_help_picture();
                    else
                        show_background_picture();
                    // A refused picture must leave no backdrop pointer, and an accepted one must
                    // set it; this is checked apart from the pixels.
                    const bool is_backdrop = text_backdrop != nullptr;
                    // Blank cells over the whole text area show the backdrop, or black.
                    for (int row = 0; row < 24; ++row)
                        print_text_on_backdrop(0, 10 * row, blank_row.c_str(), 0xFFFF);
                    const uint16_t expected = c.backdrop ? shown : 0;
                    bool as_expected = is_backdrop == c.backdrop;
                    // 24 rows of 10 pixels fill the height of 240, and 53 cells of 6 pixels reach
                    // column 317, hence the bound of 318.
                    for (int y = 0; y < 240; ++y)
                        for (int x = 0; x < 318; ++x)
                            as_expected = as_expected && screen_pixel(x, y) == expected;
                    // Columns 318 and 319 lie to the right of the text, so this corner shows what
                    // the picture call itself drew: the picture, or black if it was refused.
                    as_expected = as_expected && screen_pixel(319, 239) == expected;
                    if (!as_expected) {
                        std::fprintf(stderr, "%s as %s\n", c.what, name);
                        ++faults;
                    }
                }
            std::exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// A small file can declare a huge picture; one that declares more than the screen shows is
// refused before it is decoded, as if it would not load.
TEST_F(Pictures, APictureDeclaringMoreThanTheScreenIsRefused) {
    // The limit is inclusive: 320x240 is shown, while one column or one row more is refused.
    // Smaller pictures are accepted here, although they would not do as a text backdrop.
    const struct {
        int width, height;
        bool shown;
    } cases[] = {
        {321, 240, false}, {320, 241, false}, {1000, 800, false},
        {320, 240, true},  {200, 100, true},
    };
    EXPECT_EXIT(
        {
            open_test_screen();
            int faults = 0;
            for (const auto &c : cases) {
                write_picture(dir, "board.png", c.width, c.height, {200, 100, 40, 255});
                forget_pictures();
                fill_screen(0xFFFF);
                show_board_picture();
                // Pixel (0, 0) is enough for every case, as even the 200x100 picture covers the
                // top left corner. A refused picture leaves it black, not the 0xFFFF filled in
                // before.
                const uint16_t expected =
                    c.shown ? static_cast<uint16_t>(map_color(200, 100, 40)) : 0;
                if (screen_pixel(0, 0) != expected) {
                    std::fprintf(stderr, "%dx%d\n", c.width, c.height);
                    ++faults;
                }
            }
            std::exit(faults == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");

    // The same limit holds for stones: 241 rows is one more than the screen has, so the stone
    // counts as missing and ends the program.
    write_picture(dir, "images/stone04-50x50.png", 50, 241, {0, 0, 0, 255});
    EXPECT_EXIT(
        {
            open_test_screen();
            draw_stones(10, 56, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^unable to load \\./images/stone04-50x50\\.png\n$");
}

// PNG stores its numbers with the most significant byte first: 256u << 20 is 0x10000000 and is
// appended as the bytes 10 00 00 00.
void put_big_endian(std::string &bytes, uint32_t value) {
    // The shift is signed because the loop ends when it falls from 0 to -8; an unsigned one would
    // wrap round and never go below 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// A whole picture with a private chunk of chunk_bytes after its header, whose data is a hole: the
// file is that large, yet takes no room on disk.
void write_picture_with_sparse_chunk(const std::string &path, uint32_t chunk_bytes) {
    write_test_png(path, 320, 240, [](int, int) { return rgba{200, 100, 40, 255}; });
    std::ifstream in(path, std::ios::binary);
    // The whole file is held in memory before it is cut to nothing below. The extra parentheses
    // round the first iterator keep the line from being parsed as a function declaration.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 25 bytes of the IHDR chunk are 4 of length, 4 of type, 13 of data and 4 of checksum.
    // Other chunks may follow only after it.
    constexpr size_t AFTER_HEADER = 8 + 25; // the signature and the IHDR chunk
    std::string chunk_start;
    put_big_endian(chunk_start, chunk_bytes);
    // The case of the letters carries meaning in PNG: the small p marks the chunk as one a decoder
    // may skip, and the small r as private.
    chunk_start += "prVt";
    // O_TRUNC drops the old contents, so whatever is not written again below becomes a hole that
    // reads as zeros.
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void.
    ASSERT_GE(fd, 0);
    // Past the header come 8 bytes of length and type, the data, and 4 bytes of checksum that stay
    // in the hole. For 256 MB that is 33 + 8 + 268435456 + 4 = 268435501.
    const off_t rest_at = static_cast<off_t>(AFTER_HEADER + 8) + chunk_bytes + 4;
    ASSERT_EQ(pwrite(fd, png.data(), AFTER_HEADER, 0), static_cast<ssize_t>(AFTER_HEADER));
    ASSERT_EQ(pwrite(fd, chunk_start.data(), 8, AFTER_HEADER), 8);
    const std::string rest = png.substr(AFTER_HEADER);
    // Writing at an offset far past the end is what makes the hole; the remaining chunks follow it
    // unchanged, so the picture itself is complete.
    ASSERT_EQ(pwrite(fd, rest.data(), rest.size(), rest_at), static_cast<ssize_t>(rest.size()));
    close(fd);
}

// A full-screen picture is a few hundred KB. A far larger file (a sparse one costs nothing on
// disk) would hold the game for as long as it takes to read: it counts as missing.
TEST_F(Pictures, AFileFarLargerThanAPictureCountsAsMissing) {
    // x + 320 * y gives every pixel a number of its own, from 0 to 76799, and the multiplications
    // and shifts scatter it over 32 bits. The unsigned arithmetic wraps by definition.
    // Neighbouring pixels then have little in common for the compression to use.
    const auto noise = [](int x, int y) {
        uint32_t v = static_cast<uint32_t>(x + 320 * y) * 2654435761u;
        v = (v ^ (v >> 15)) * 2246822519u;
        v ^= v >> 13;
        return rgba{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 255};
    };
    ASSERT_TRUE(write_test_png("noise.png", 320, 240, noise));
    struct stat status {};
    ASSERT_EQ(stat("noise.png", &status), 0);
    // This guards the test itself: only if the noise file exceeds 256000 bytes does loading it
    // show that the size limit leaves room for real pictures.
    EXPECT_GT(status.st_size, 250 * 1024) << "a full-screen picture of noise, as large as any";
    SDL_Surface *picture = load_png_picture("noise.png");
    EXPECT_NE(picture, nullptr);
    // The caller owns the surface that was loaded. SDL_FreeSurface ignores null, so this line also
    // holds when the check above has failed.
    SDL_FreeSurface(picture);

    write_picture(dir, "tail.png", 320, 240, {200, 100, 40, 255});
    // truncate can also lengthen a file, here with a hole up to 1 GB. The picture at the front is
    // still whole, so only the size can be the reason to refuse it.
    ASSERT_EQ(truncate("tail.png", off_t{1} << 30), 0);
    EXPECT_EQ(load_png_picture("tail.png"), nullptr) << "a picture followed by a sparse gigabyte";

    write_picture_with_sparse_chunk("chunk.png", 256u << 20);
    EXPECT_EQ(load_png_picture("chunk.png"), nullptr) << "a private chunk of 256 MB";
}

TEST_F(Pictures, AQuitRequestedWhileLoadingEndsTheProgram) {
    // The exit with 3 is reached only if the load returns; status 0 therefore shows that the
    // loader noticed the request and ended the program itself.
    EXPECT_EXIT(
        {
            set_quit_action(nullptr);
            request_quit();
            load_png_picture("board.png");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A FIFO would hold the game on its first frame; a device would feed the decoder without end.
TEST_F(Pictures, AnythingButARegularFileCountsAsMissing) {
    // Each name has to be free first, as mkfifo, symlink and mkdir all fail on one that exists.
    std::remove("board.png");
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // never return and the test would hang.
    ASSERT_EQ(mkfifo("board.png", 0644), 0);
    std::remove("background.png");
    ASSERT_EQ(symlink("/dev/zero", "background.png"), 0);
    std::remove("help.png");
    ASSERT_EQ(mkdir("help.png", 0755), 0);
    EXPECT_EXIT(
        {
            open_test_screen();
            fill_screen(0xFFFF);
            show_board_picture();
            const bool board_black = screen_pixel(0, 0) == 0;
            fill_screen(0xFFFF);
            show_background_picture();
            const bool background_missing = screen_pixel(0, 0) == 0 && !text_backdrop;
            fill_screen(0xFFFF);
            show_help_picture();
            const bool help_missing = screen_pixel(0, 0) == 0 && !text_backdrop;
            std::exit(board_black && background_missing && help_missing ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");

    // A stone that is no regular file goes the way of any missing stone: the program ends and
    // names it, rather than drawing black.
    std::remove("images/stone02-50x50.png");
    ASSERT_EQ(mkfifo("images/stone02-50x50.png", 0644), 0);
    EXPECT_EXIT(
        {
            open_test_screen();
            draw_stones(10, 56, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^unable to load \\./images/stone02-50x50\\.png\n$");
}

// A screen of many colours, so that a picture that lets it show through mixes with it.
void paint_pattern() {
    // The largest value, 319 * 7 + 239 * 331 = 81342, does not fit 16 bits; the cast wraps it,
    // which does no harm to a pattern.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            *pixel_at(x, y) = static_cast<uint16_t>(x * 7 + y * 331);
}

// 256 colours at most, so that the palettised file holds them all; alpha as the case wants.
rgba tile_colour(int x, int y, bool see_through) {
    // Red and green climb from 0 to 255 in steps of 17 across each 16-pixel tile, and blue
    // switches between 0 and 200 from tile to tile. See-through at (20, 3) gives red 68, green 51,
    // blue 200 and alpha 29.
    return {uint8_t(x % 16 * 17), uint8_t(y % 16 * 17), uint8_t((x / 16 + y / 16) % 2 * 200),
            uint8_t(see_through ? (x + 3 * y) % 256 : 255)};
}

// Drawn through the prepared copies or by the plain blit, every format a PNG loads in must give
// the blit's pixels; a picture whose blit mixes with the screen below is never prepared.
TEST_F(Pictures, AFullScreenPictureOfAnyFormatDrawsAsItsBlit) {
    const struct {
        const char *what;
        int width, height, color_type;
        bool see_through;
    } cases[] = {
        {"24-bit RGB", 320, 240, PNG_COLOR_TYPE_RGB, false},
        {"32-bit RGBA, opaque", 320, 240, PNG_COLOR_TYPE_RGBA, false},
        {"32-bit RGBA, see-through", 320, 240, PNG_COLOR_TYPE_RGBA, true},
        {"palettised", 320, 240, PNG_COLOR_TYPE_PALETTE, false},
        {"grey", 320, 240, PNG_COLOR_TYPE_GRAY, false},
        {"grey, see-through", 320, 240, PNG_COLOR_TYPE_GRAY_ALPHA, true},
        {"smaller both ways", 100, 60, PNG_COLOR_TYPE_RGB, false},
        {"one row", 320, 1, PNG_COLOR_TYPE_RGBA, true},
    };
    open_test_screen();
    for (const auto &c : cases) {
        write_test_png_in_format("board.png", c.width, c.height, c.color_type,
                                 [&](int x, int y) { return tile_colour(x, y, c.see_through); });
        forget_pictures();
        std::vector<uint16_t> blitted;
        // The plain pass has to come first, as it records what the others are compared with.
        // Prepared drawing then runs twice, so that both its first use and a repeated one are
        // checked. The picture stays loaded through all three.
        for (const bool prepared : {false, true, true}) {
            prepared_pictures_enabled = prepared;
            // Painted afresh for each pass: a see-through picture would otherwise mix with the
            // result of the pass before and differ for that reason alone.
            paint_pattern();
            show_board_picture();
            if (!prepared)
                blitted = screen_pixels();
            else
                EXPECT_TRUE(screen_pixels() == blitted) << c.what;
        }
        // The switch is global, so it is put back for later tests. The checks in the loop are
        // EXPECT, which does not return early and so cannot skip this line.
        prepared_pictures_enabled = true;
    }
}

// The opaque text takes each backdrop pixel as map_color of its red, green and blue bytes.
TEST_F(Pictures, TextOverAPreparedBackdropTakesThePicturesMappedColours) {
    const struct {
        const char *what;
        int color_type;
        bool game_artwork;
    } cases[] = {
        {"24-bit RGB", PNG_COLOR_TYPE_RGB, false},
        {"32-bit RGBA", PNG_COLOR_TYPE_RGBA, false},
        {"the game's own pictures", PNG_COLOR_TYPE_RGB, true},
    };
    // Code 0 is left out because it would end the C string handed to the text call; 255 glyphs
    // remain.
    std::string glyphs;
    for (int code = 1; code < 256; ++code)
        glyphs += static_cast<char>(code);
    open_test_screen();
    for (const auto &c : cases) {
        for (const char *name : {"help.png", "background.png"}) {
            // SetUp has already written files with these names, and copy_file reports an error on
            // an existing target unless told to overwrite it.
            if (c.game_artwork)
                std::filesystem::copy_file(assets_dir() + "/" + name, name,
                                           std::filesystem::copy_options::overwrite_existing);
            else
                write_test_png_in_format(name, 320, 240, c.color_type, [](int x, int y) {
                    // Columns past 255 wrap round in the byte, so x = 319 gives red 63.
                    return rgba{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};
                });
        }
        forget_pictures();
        std::vector<std::vector<uint16_t>> mapped; // the rows as the plain rule draws them
        for (const bool prepared : {false, true}) {
            prepared_pictures_enabled = prepared;
            // Counts on through both pictures, 0 to 47, and starts again for the prepared pass, so
            // mapped[drawn] is the same row of the same picture.
            size_t drawn = 0;
            for (void (*show)() : {show_help_picture, show_background_picture})
                for (int row = 0; row < 24; ++row, ++drawn) {
                    show();
                    // Every glyph, each row from another place, so every pixel is covered.
                    const size_t from = (row * 53) % glyphs.size();
                    // Doubling the string lets a line run past the last glyph back to the first:
                    // row 23 starts at 1219 % 255 = 199, and even a start at 254 has 53 characters
                    // left.
                    const std::string line = (glyphs + glyphs).substr(from, 53);
                    print_text_on_backdrop(0, 10 * row, line.c_str(), map_color(0, 255, 255));
                    // Ten full screen lines are copied as one range, which works because the rows
                    // follow each other without padding. The end pointer is one past the last
                    // pixel and is not read.
                    const std::vector<uint16_t> cells(pixel_at(0, 10 * row),
                                                      pixel_at(0, 10 * row + 10));
                    if (!prepared)
                        mapped.push_back(cells);
                    else
                        EXPECT_TRUE(cells == mapped[drawn]) << c.what << ", row " << row;
                }
        }
        prepared_pictures_enabled = true;
    }
}

class Splash : public ::testing::Test {
  protected:
    // Input is cleared before and after each test, as a key left pressed would cut short the
    // splash of the next one.
    void SetUp() override {
        open_test_screen();
        forget_pictures();
        reset_input();
    }
    void TearDown() override { reset_input(); }
};

TEST_F(Splash, WaitsFiftyPollsWhenNothingOrAnotherButtonIsPressed) {
    const uint8_t other_keys[] = {0, KEY_ESC, KEY_LEFTCTRL, KEY_UP}; // 0: none
    for (uint8_t key : other_keys) {
        reset_input();
        // 0 stands for the round without any key, so nothing is pushed then.
        if (key)
            push_key(key, true);
        // A new recorder for each key starts its count at zero. The 50 pauses add up to 5000000
        // microseconds, or 100 ms each on average.
        pause_recorder pauses;
        show_splash();
        EXPECT_EQ(pauses.pauses().size(), 50u) << int(key);
        EXPECT_EQ(pauses.total_us(), 5000000u) << int(key);
    }
}

TEST_F(Splash, EndsAtOnceOnReturnOrLeftAlt) {
    for (uint8_t key : {uint8_t(KEY_ENTER), uint8_t(KEY_LEFTALT)}) {
        reset_input();
        push_key(key, true);
        pause_recorder pauses;
        show_splash();
        // No pause at all means the input is looked at before the first wait, not after it.
        EXPECT_TRUE(pauses.pauses().empty()) << int(key);
    }
    // Pressed a few polls in, it ends at that poll.
    reset_input();
    SDL_Event stray{};
    stray.type = SDL_JOYAXISMOTION;
    // SDL copies the event into its queue, so the same object can be pushed twice. Each poll takes
    // one event: the two stray ones cost a pause each, and the third poll finds Enter, hence 2
    // pauses.
    SDL_PushEvent(&stray);
    SDL_PushEvent(&stray);
    push_key(KEY_ENTER, true);
    pause_recorder pauses;
    show_splash();
    EXPECT_EQ(pauses.pauses().size(), 2u);
}

} // namespace
