// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Drives one scripted session of the game, on the desktop under Xvfb or on the emulated board
// through qemu's monitor, and keeps every stable screen; then compares two such sessions.
//   board_flow desktop OUT_DIR               the staged desktop game (a fresh copy of it)
//   board_flow board MONITOR_SOCKET OUT_DIR  the game the board has started
//   board_flow compare DESKTOP_DIR BOARD_DIR the screens of both, pixel for pixel in RGB565
//   board_flow steps                         the flow for other drivers: one line a step,
//                                            "KEY SCREEN QUIET_MS" with the key's
//                                            KeyboardEvent.code, the splash's key "none",
//                                            the last line's screen "quit"; a play of a pit
//                                            adds "X,Y", a point of its cell on the screen
// OUT_DIR/screens/ receives one PPM per screen; the desktop adds its mancala.cfg, scr/ and its
// exit status to OUT_DIR.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/game_session.h"
#include "e2e/screen_reading.h"
#include "e2e/settled_screen.h"
#include "support/menu_lines.h"

namespace fs = std::filesystem;

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

enum flow_button {
    FLOW_UP,
    FLOW_DOWN,
    FLOW_LEFT,
    FLOW_RIGHT,
    FLOW_LCTRL,
    FLOW_LALT,
    FLOW_ESCAPE,
    FLOW_RETURN
};

// The same physical key for all: on the board qemu's names become Linux key codes, which the
// console hands the game as scancodes; a web page names keys by KeyboardEvent.code.
struct key_names {
    const char *xdotool;
    const char *qemu;
    const char *web;
};
static constexpr key_names KEY_NAMES[] = {
    {"Up", "up", "ArrowUp"},
    {"Down", "down", "ArrowDown"},
    {"Left", "left", "ArrowLeft"},
    {"Right", "right", "ArrowRight"},
    {"Control_L", "ctrl", "ControlLeft"},
    {"Alt_L", "alt", "AltLeft"},
    {"Escape", "esc", "Escape"},
    {"Return", "ret", "Enter"},
};

// Quiet times: a screen counts as settled once it has stayed the same this long. A move shows
// a new frame every 300 ms; the computer thinks for 1.5 s before its own.
constexpr int MENU_QUIET_MS = 500;
constexpr int MOVE_QUIET_MS = 1200;
constexpr int REPLY_QUIET_MS = 2500;
constexpr int SAVE_QUIET_MS = 2000; // the save message stays up for one second

// The pit a play by Left Ctrl plays, by its row and the cursor's column: what a touch of the web
// page's screen stands for in the flow.
enum flow_row { NO_PIT, SOUTH_ROW, NORTH_ROW };
struct flow_pit {
    flow_row row;
    int column;
};

struct flow_step {
    flow_button key;
    std::string screen;
    int quiet_ms;
    flow_pit pit = {NO_PIT, 0};
    std::string menu_line = ""; // for Up and Down in the menu: the line the step selects
};

// Up or Down to the menu's line called line: pressed as often as it takes from the line selected
// before, so that a line added to the menu adds a step rather than moving the ones after it.
static flow_step to_line(flow_button key, const std::string &line, const std::string &screen) {
    return {key, screen, MENU_QUIET_MS, {NO_PIT, 0}, line};
}

// The splash comes first with no key; the last step quits and leaves no screen.
// The game: Mancala with 8 stones a pit, Human vs Human, then Human vs CPU at level 1.
static const std::vector<flow_step> SCRIPT = {
    {FLOW_RETURN, "menu", MENU_QUIET_MS},
    to_line(FLOW_DOWN, "Save config", "menu-save-config"),
    to_line(FLOW_DOWN, "Exit", "menu-exit"),
    to_line(FLOW_DOWN, "Game mode", "menu-game-mode"),
    {FLOW_RIGHT, "human-vs-human", MENU_QUIET_MS},
    to_line(FLOW_DOWN, "Game rules", "menu-game-rules"),
    {FLOW_RIGHT, "mancala-rules", MENU_QUIET_MS},
    to_line(FLOW_DOWN, "Initial stones", "menu-initial-stones"),
    {FLOW_RIGHT, "stones-5", MENU_QUIET_MS},
    {FLOW_RIGHT, "stones-6", MENU_QUIET_MS},
    {FLOW_RIGHT, "stones-7", MENU_QUIET_MS},
    {FLOW_RIGHT, "stones-8", MENU_QUIET_MS},
    {FLOW_ESCAPE, "new-board", MENU_QUIET_MS},
    // Seven moves from the opening of 8 stones: a lap of 12 by South, then North ends in its
    // store and, on its extra turn, captures; South is to move again.
    {FLOW_LCTRL, "south-sows-8", MOVE_QUIET_MS, {SOUTH_ROW, 0}},
    {FLOW_RIGHT, "north-cursor-1", MENU_QUIET_MS},
    {FLOW_LCTRL, "north-sows-8", MOVE_QUIET_MS, {NORTH_ROW, 1}},
    {FLOW_LCTRL, "south-sows-1", MOVE_QUIET_MS, {SOUTH_ROW, 0}},
    {FLOW_LEFT, "north-cursor-0", MENU_QUIET_MS},
    {FLOW_LCTRL, "north-sows-9", MOVE_QUIET_MS, {NORTH_ROW, 0}},
    {FLOW_RIGHT, "south-cursor-1", MENU_QUIET_MS},
    {FLOW_LCTRL, "south-laps-with-12", MOVE_QUIET_MS, {SOUTH_ROW, 1}},
    {FLOW_LCTRL, "north-extra-turn", MOVE_QUIET_MS, {NORTH_ROW, 0}},
    {FLOW_RIGHT, "north-cursor-1-again", MENU_QUIET_MS},
    {FLOW_LCTRL, "north-captures", MOVE_QUIET_MS, {NORTH_ROW, 1}},
    // The computer takes North in the game under way.
    {FLOW_ESCAPE, "menu-during-game", MENU_QUIET_MS},
    to_line(FLOW_UP, "Game rules", "menu-rules-again"),
    to_line(FLOW_UP, "Game mode", "menu-mode-again"),
    {FLOW_LEFT, "human-vs-cpu", MENU_QUIET_MS},
    {FLOW_ESCAPE, "board-human-vs-cpu", MENU_QUIET_MS},
    {FLOW_RIGHT, "south-cursor-2", MENU_QUIET_MS},
    {FLOW_LCTRL, "cpu-replies", REPLY_QUIET_MS, {SOUTH_ROW, 2}},
    {FLOW_ESCAPE, "menu-after-reply", MENU_QUIET_MS},
    to_line(FLOW_DOWN, "Game rules", "reply-menu-rules"),
    to_line(FLOW_DOWN, "Initial stones", "reply-menu-stones"),
    to_line(FLOW_DOWN, "Level", "reply-menu-level"),
    to_line(FLOW_DOWN, "Clock frequency", "reply-menu-clock"),
    to_line(FLOW_DOWN, "Save Screenshot", "menu-screenshot"),
    {FLOW_LCTRL, "board-for-screenshot", MENU_QUIET_MS},
    {FLOW_ESCAPE, "menu-screenshot-1", MENU_QUIET_MS},
    to_line(FLOW_DOWN, "Help", "menu-help"),
    to_line(FLOW_DOWN, "New game", "menu-new-game"),
    to_line(FLOW_DOWN, "Resign game", "menu-resign"),
    to_line(FLOW_DOWN, "Back to game", "menu-back-to-game"),
    to_line(FLOW_DOWN, "Save config", "menu-save-config-again"),
    {FLOW_LCTRL, "config-saved", SAVE_QUIET_MS},
    to_line(FLOW_DOWN, "Exit", "menu-exit-again"),
    {FLOW_LALT, "exit-prompt", MENU_QUIET_MS},
};
static constexpr flow_button QUIT_KEY = FLOW_LALT;

// The index of the menu's line called name, or -1.
static int menu_line_index(const std::string &name) {
    for (int i = 0; i < shown_menu_line_count(); ++i)
        if (shown_menu_lines()[i].name == name)
            return i;
    return -1;
}

// "Initial stones" as a part of a screen's name: "initial-stones".
static std::string screen_word(std::string name) {
    for (char &c : name)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The script with every press in the menu written out, from the lines of the settings table. A
// line passed on the way to a step's own is a screen of its own, named for both.
static std::vector<flow_step> make_flow() {
    std::vector<flow_step> flow;
    const int lines = shown_menu_line_count();
    // The menu first opens on "Back to game", and opens again on the line it was left on.
    int at = menu_line_index("Back to game");
    for (const flow_step &step : SCRIPT) {
        if (step.menu_line.empty()) {
            flow.push_back(step);
            continue;
        }
        const int target = menu_line_index(step.menu_line);
        if (at < 0 || target < 0 || target == at ||
            (step.key != FLOW_DOWN && step.key != FLOW_UP)) {
            std::cerr << "the flow cannot reach the menu's line " << step.menu_line << " for "
                      << step.screen << "\n";
            std::exit(2);
        }
        const int stride = step.key == FLOW_DOWN ? 1 : lines - 1;
        for (at = (at + stride) % lines; at != target; at = (at + stride) % lines) {
            const std::string &passed = shown_menu_lines()[at].name;
            flow.push_back(to_line(step.key, passed, step.screen + "-past-" + screen_word(passed)));
        }
        flow.push_back(step);
    }
    return flow;
}

static const std::vector<flow_step> &flow() {
    static const std::vector<flow_step> steps = make_flow();
    return steps;
}

constexpr int SPLASH_TIMEOUT_MS = 120000; // the board boots first
constexpr int CHANGE_TIMEOUT_MS = 30000;
constexpr int SETTLE_TIMEOUT_MS = 60000;
constexpr int MONITOR_TIMEOUT_MS = 20000;

// One side of the comparison: how it presses a key and grabs its screen.
struct screen_driver {
    std::function<void(flow_button)> press;
    screen_grab grab;
};

static bool write_ppm(const std::string &path, const screen_image &screen) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << SCREEN_WIDTH << " " << SCREEN_HEIGHT << "\n255\n";
    out.write(reinterpret_cast<const char *>(screen.data()),
              static_cast<std::streamsize>(screen.size()));
    return static_cast<bool>(out);
}

// Reads a binary PPM and keeps its top-left 320x240; false when it is smaller or not one.
static bool read_ppm_top(const std::string &path, screen_image &screen, int &width, int &height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    if (!(in >> magic >> width >> height >> max_value) || magic != "P6" || max_value != 255)
        return false;
    in.get();
    if (width < SCREEN_WIDTH || height < SCREEN_HEIGHT)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    screen.resize(SCREEN_WIDTH * SCREEN_HEIGHT * 3);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (!in.read(reinterpret_cast<char *>(row.data()),
                     static_cast<std::streamsize>(row.size())))
            return false;
        std::memcpy(&screen[static_cast<size_t>(y) * SCREEN_WIDTH * 3], row.data(),
                    SCREEN_WIDTH * 3);
    }
    return true;
}

static std::string screen_file(size_t index, const std::string &name) {
    char number[8];
    std::snprintf(number, sizeof number, "%02zu-", index);
    return std::string(number) + name + ".ppm";
}

// Whether the menu's line called name is drawn in the colour of the selected line.
static bool shows_selected_line(const screen_image &screen, const std::string &name) {
    const shown_menu_line &line = shown_menu_lines()[menu_line_index(name)];
    rgb_image image;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.rgb = screen;
    const menu_shade selected = MENU_SHADE_SELECTED;
    return shows_text(image, MENU_LABEL_X, line.y, line.label,
                      {selected.r, selected.g, selected.b});
}

// Runs the whole flow; the screens go to screens_dir. Says what went wrong on failure.
static bool run_flow(const screen_driver &driver, const std::string &screens_dir,
                     const char *side) {
    fs::create_directories(screens_dir);
    screen_image screen;
    std::string failure;
    if (!wait_for_settled_screen(driver.grab, {}, MENU_QUIET_MS, SPLASH_TIMEOUT_MS,
                                 SETTLE_TIMEOUT_MS, screen, failure)) {
        std::cerr << side << ": no splash: " << failure << "\n";
        return false;
    }
    write_ppm(screens_dir + "/" + screen_file(0, "splash"), screen);
    for (size_t i = 0; i < flow().size(); ++i) {
        const flow_step &step = flow()[i];
        driver.press(step.key);
        screen_image next;
        if (!wait_for_settled_screen(driver.grab, screen, step.quiet_ms, CHANGE_TIMEOUT_MS,
                                     SETTLE_TIMEOUT_MS, next, failure)) {
            std::cerr << side << ": after " << KEY_NAMES[step.key].xdotool << ", waiting for "
                      << step.screen << ": " << failure << "\n";
            return false;
        }
        screen = next;
        write_ppm(screens_dir + "/" + screen_file(i + 1, step.screen), screen);
        if (!step.menu_line.empty() && !shows_selected_line(screen, step.menu_line)) {
            std::cerr << side << ": " << step.screen << " does not select the menu's line "
                      << step.menu_line << "\n";
            return false;
        }
    }
    driver.press(QUIT_KEY);
    return true;
}

static int run_desktop(const std::string &out_dir) {
    x_server server;
    if (!start_x_server(server, "320x240x24")) {
        std::cerr << "desktop: Xvfb did not start\n";
        return 1;
    }
    game_process game;
    const std::string folder = copy_run_folder();
    bool done =
        !folder.empty() && start_game(game, folder, server.display) && focus_game_window(game);
    if (!done)
        std::cerr << "desktop: the game's window did not appear; " << stderr_of(game) << "\n";
    const screen_driver driver = {
        [&](flow_button key) { press(game, KEY_NAMES[key].xdotool); },
        [&](screen_image &screen) {
            rgb_image image;
            if (!capture_screen(game, image))
                return GRAB_NOT_YET;
            screen = std::move(image.rgb);
            return GRAB_TAKEN;
        },
    };
    done = done && run_flow(driver, out_dir + "/screens", "desktop");
    if (done) {
        const int status = wait_for_exit(game, 10000);
        std::ofstream(out_dir + "/status") << status << "\n";
        // What the game did not write is missing here too, and the comparison says so.
        std::error_code ignored;
        fs::copy(folder + "/mancala.cfg", out_dir + "/mancala.cfg",
                 fs::copy_options::overwrite_existing, ignored);
        fs::copy(folder + "/scr", out_dir + "/scr",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
    }
    kill_game(game);
    stop_x_server(server);
    remove_folder(folder);
    return done ? 0 : 1;
}

// qemu's human monitor: one command at a time, answered up to its next prompt.
struct monitor_link {
    int fd = -1;
};

static bool read_to_prompt(const monitor_link &monitor) {
    static const std::string PROMPT = "(qemu) ";
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(monitor.fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, static_cast<size_t>(got));
        if (seen.size() >= PROMPT.size() &&
            seen.compare(seen.size() - PROMPT.size(), PROMPT.size(), PROMPT) == 0)
            return true;
    }
}

static bool open_monitor(monitor_link &monitor, const std::string &socket_path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_path.size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, socket_path.c_str());
    // qemu opens the socket a moment after it starts.
    const bool connected = wait_until(
        [&] {
            if (monitor.fd >= 0)
                close(monitor.fd);
            monitor.fd = socket(AF_UNIX, SOCK_STREAM, 0);
            return monitor.fd >= 0 &&
                   connect(monitor.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        },
        MONITOR_TIMEOUT_MS);
    return connected && read_to_prompt(monitor);
}

static bool send_command(const monitor_link &monitor, const std::string &command) {
    const std::string line = command + "\n";
    return send(monitor.fd, line.data(), line.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(line.size()) &&
           read_to_prompt(monitor);
}

static int run_board(const std::string &socket_path, const std::string &out_dir) {
    monitor_link monitor;
    if (!open_monitor(monitor, socket_path)) {
        std::cerr << "board: no monitor at " << socket_path << "\n";
        return 1;
    }
    const std::string dump = out_dir + "/dump.ppm";
    const screen_driver driver = {
        [&](flow_button key) {
            send_command(monitor, std::string("sendkey ") + KEY_NAMES[key].qemu);
        },
        [&](screen_image &screen) {
            // qemu closes its monitor when the board powers off.
            if (!send_command(monitor, "screendump " + dump))
                return GRAB_SIDE_GONE;
            int width = 0, height = 0;
            // Until the game sets its mode the console's own picture is on the screen.
            return read_ppm_top(dump, screen, width, height) && width == SCREEN_WIDTH
                       ? GRAB_TAKEN
                       : GRAB_NOT_YET;
        },
    };
    const bool done = run_flow(driver, out_dir + "/screens", "board");
    fs::remove(dump);
    close(monitor.fd);
    return done ? 0 : 1;
}

static uint16_t rgb565_at(const screen_image &screen, size_t pixel) {
    const uint8_t *p = &screen[pixel * 3];
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

static int run_compare(const std::string &desktop_dir, const std::string &board_dir) {
    int screens = 0, mismatches = 0;
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(desktop_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        screen_image desktop, board;
        int width = 0, height = 0;
        ++screens;
        if (!read_ppm_top(desktop_dir + "/" + name, desktop, width, height) ||
            !read_ppm_top(board_dir + "/" + name, board, width, height)) {
            std::cerr << name << ": missing on one side\n";
            ++mismatches;
            continue;
        }
        int differing = 0;
        size_t first = 0;
        for (size_t pixel = 0; pixel < SCREEN_WIDTH * SCREEN_HEIGHT; ++pixel)
            if (rgb565_at(desktop, pixel) != rgb565_at(board, pixel) && differing++ == 0)
                first = pixel;
        if (differing > 0) {
            std::cerr << name << ": " << differing << " pixels differ, the first at ("
                      << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH << "): desktop 0x"
                      << std::hex << rgb565_at(desktop, first) << ", board 0x"
                      << rgb565_at(board, first) << std::dec << "\n";
            ++mismatches;
        }
    }
    if (screens != static_cast<int>(flow().size()) + 1) {
        std::cerr << "the desktop kept " << screens << " screens of " << flow().size() + 1 << "\n";
        return 1;
    }
    std::cout << screens - mismatches << " of " << screens << " screens the same in RGB565\n";
    return mismatches == 0 ? 0 : 1;
}

static int print_steps() {
    std::cout << "none splash " << MENU_QUIET_MS << "\n";
    for (const flow_step &step : flow()) {
        std::cout << KEY_NAMES[step.key].web << " " << step.screen << " " << step.quiet_ms;
        // The middle of the pit's cell on the screen.
        if (step.pit.row != NO_PIT)
            std::cout << " " << 10 + 50 * step.pit.column + 25 << ","
                      << (step.pit.row == NORTH_ROW ? 56 : 106) + 25;
        std::cout << "\n";
    }
    std::cout << KEY_NAMES[QUIT_KEY].web << " quit 0\n";
    return 0;
}

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "desktop" && argc == 3)
        return run_desktop(argv[2]);
    if (mode == "board" && argc == 4)
        return run_board(argv[2], argv[3]);
    if (mode == "compare" && argc == 4)
        return run_compare(argv[2], argv[3]);
    if (mode == "steps" && argc == 2)
        return print_steps();
    std::cerr << "usage: board_flow desktop OUT_DIR | board MONITOR_SOCKET OUT_DIR |"
                 " compare DESKTOP_SCREENS BOARD_SCREENS | steps\n";
    return 2;
}
