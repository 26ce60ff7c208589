// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Writes every picture the game loads into the folder named on the command line.
#include "art.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Pads to two digits, so 7 gives "07" and 12 stays "12", to fit the numbering in the stone file
// names. The buffer holds seven characters plus the terminator; snprintf would cut longer text.
std::string two_digits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    std::error_code ec;
    // Creating the subfolder also creates the output folder above it, which the pictures written
    // outside images need. A folder that already exists is no error.
    fs::create_directories(out / "images", ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", (out / "images").c_str(),
                     ec.message().c_str());
        return 1;
    }

    art::fonts f;
    const std::string font_dir = ARTWORK_FONT_DIR;
    // Both fonts load before anything is drawn, so a font failure exits with no picture written.
    if (!f.small.load(font_dir + "/6x10.bdf") || !f.title.load(font_dir + "/12x24.bdf"))
        return 1;

    bool ok = true;
    const auto rgba = art::png_format::rgba;
    const auto rgb = art::png_format::rgb;
    const art::canvas pit = art::make_pit();
    // With &= instead of && each write is still attempted after one has failed, and a single
    // failure makes the exit status 1.
    ok &= art::write_png((out / "images/stone00-50x50.png").string(), pit, rgba);
    for (int n = 1; n <= art::max_pebble_picture; ++n)
        ok &= art::write_png((out / ("images/stone" + two_digits(n) + "-50x50.png")).string(),
                             art::make_pebble_picture(n), rgba);
    ok &= art::write_png((out / "images/down-12x12.png").string(), art::make_arrow(true), rgba);
    ok &= art::write_png((out / "images/up-12x12.png").string(), art::make_arrow(false), rgba);
    ok &= art::write_png((out / "board.png").string(), art::make_board(pit), rgb);
    ok &= art::write_png((out / "splash.png").string(), art::make_splash(f), rgb);
    ok &= art::write_png((out / "background.png").string(), art::make_menu_backdrop(), rgb);
    ok &= art::write_png((out / "help.png").string(), art::make_help_backdrop(), rgb);
    return ok ? 0 : 1;
}
