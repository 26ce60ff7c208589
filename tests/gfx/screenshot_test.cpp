#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "support/dummy_screen.h"
#include "support/temp_dir.h"
#include "support/test_png.h"

namespace {

namespace fs = std::filesystem;

using rgb = std::array<int, 3>;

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
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        picture.pixels.push_back({image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]});
    picture.read = true;
    return picture;
}

void fill_with(uint16_t value) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            *pixel_at(x, y) = value;
}

// Noise does not compress, so the writer hands libpng's output to the file while still writing.
void fill_with_noise() {
    uint32_t seed = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            seed = seed * 1103515245u + 12345u;
            *pixel_at(x, y) = static_cast<uint16_t>(seed >> 16);
        }
}

class Screenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        open_test_screen();
        game_state = {};
        fs::create_directory("scr");
    }

    temp_dir dir;
};

TEST_F(Screenshot, ScreenIsWrittenAs8BitRgbWithTheFixedShifts) {
    const struct {
        uint16_t pixel;
        rgb expected;
    } cases[] = {
        {0xFFFF, {248, 252, 248}}, {0x0000, {0, 0, 0}},   {0xF800, {248, 0, 0}},
        {0x07E0, {0, 252, 0}},     {0x001F, {0, 0, 248}}, {0x0821, {8, 4, 8}},
    };
    ASSERT_EQ(screen->format->BitsPerPixel, 16);
    ASSERT_EQ(screen->format->Rmask, 0xF800u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pixel);
        fill_with(c.pixel);
        write_screenshot_png("./scr/shot.png");
        const png_picture picture = read_png("scr/shot.png");
        ASSERT_TRUE(picture.read);
        EXPECT_EQ(picture.width, 320u);
        EXPECT_EQ(picture.height, 240u);
        EXPECT_EQ(picture.bit_depth, 8);
        EXPECT_EQ(picture.color_type, PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(picture.interlace, PNG_INTERLACE_NONE);
        ASSERT_EQ(picture.pixels.size(), 320u * 240u);
        for (const rgb &p : picture.pixels)
            ASSERT_EQ(p, c.expected);
    }
}

TEST_F(Screenshot, RowsAreWrittenTopFirstAndLeftToRight) {
    fill_with(0);
    *pixel_at(0, 0) = 0xF800;
    *pixel_at(319, 0) = 0x07E0;
    *pixel_at(0, 239) = 0x001F;
    write_screenshot_png("./scr/shot.png");
    const png_picture picture = read_png("scr/shot.png");
    ASSERT_EQ(picture.pixels.size(), 320u * 240u);
    EXPECT_EQ(picture.pixels[0], (rgb{248, 0, 0}));
    EXPECT_EQ(picture.pixels[319], (rgb{0, 252, 0}));
    EXPECT_EQ(picture.pixels[239 * 320], (rgb{0, 0, 248}));
    EXPECT_EQ(picture.pixels[1], (rgb{0, 0, 0}));
}

TEST_F(Screenshot, TenNamesAreUsedInTurnAndTheEleventhOverwritesTheFirst) {
    fill_with(0xFFFF);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(game_state.screenshot_index, n);
        take_screenshot();
        EXPECT_TRUE(dir.exists("scr/screenshot_" + std::to_string(n) + ".png"));
    }
    EXPECT_EQ(game_state.screenshot_index, 0);
    fill_with(0);
    take_screenshot();
    EXPECT_EQ(game_state.screenshot_index, 1);
    EXPECT_EQ(read_png("scr/screenshot_0.png").pixels.at(0), (rgb{0, 0, 0}));
    EXPECT_EQ(read_png("scr/screenshot_1.png").pixels.at(0), (rgb{248, 252, 248}));
    EXPECT_EQ(std::distance(fs::directory_iterator("scr"), fs::directory_iterator()), 10);
}

TEST_F(Screenshot, WithoutTheFolderNothingIsWrittenAndTheNumberAdvances) {
    fs::remove("scr");
    take_screenshot();
    EXPECT_EQ(game_state.screenshot_index, 1);
    EXPECT_FALSE(dir.exists("scr"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
    fs::create_directory("scr");
    take_screenshot();
    EXPECT_TRUE(dir.exists("scr/screenshot_1.png"));
    EXPECT_FALSE(dir.exists("scr/screenshot_0.png"));
}

TEST_F(Screenshot, WriteErrorLeavesNoFileAndTheGameGoesOn) {
    // A flat screen compresses into stdio's buffer and fails at the close; noise fails inside
    // libpng's own writing.
    for (const bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "flat");
        game_state.screenshot_index = 0;
        fs::create_symlink("/dev/full", "scr/screenshot_0.png");
        if (noise)
            fill_with_noise();
        else
            fill_with(0xFFFF);
        take_screenshot();
        EXPECT_EQ(game_state.screenshot_index, 1);
        EXPECT_FALSE(dir.exists("scr/screenshot_0.png"));
        EXPECT_TRUE(fs::exists("/dev/full"));
        take_screenshot();
        EXPECT_TRUE(read_png("scr/screenshot_1.png").read);
        fs::remove("scr/screenshot_1.png");
    }
}

} // namespace
