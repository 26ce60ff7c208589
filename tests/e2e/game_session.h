// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_png.h"

// A private X server for one test, on a display number it picks itself.
struct x_server {
    pid_t pid = -1;
    std::string display; // ":N"
};
bool start_x_server(x_server &server);
// The same with a screen of the given size, as Xvfb takes it: "1280x1024x24".
bool start_x_server(x_server &server, const std::string &screen_size);
void stop_x_server(x_server &server);

// The real game, started in a fresh copy of the runnable folder.
struct game_process {
    pid_t pid = -1;
    std::string folder;
    std::string display;
    std::string window;
    // Run in the child just before the game starts, after its descriptors are set: a limit to
    // impose, a descriptor to close, as a launcher might.
    std::function<void()> in_child;
};

// Copies the staged run folder (executable, pictures, help, empty scr/) into a new temp folder;
// MANCALA_E2E_RUN_DIR names another folder to copy, an installed one say.
std::string copy_run_folder();
void remove_folder(const std::string &folder);

// Extra environment as "NAME=value" entries, or "NAME" alone to remove NAME; DISPLAY is set from
// display when it is not empty.
// The window shows the screen at its own size (MANCALA_SCALE=1) unless the entries say otherwise.
bool start_game(game_process &game, const std::string &folder, const std::string &display,
                const std::vector<std::string> &environment = {});
// Starts folder's game by its path from another working folder, as "build/run/mancala" would be
// started from the project's root.
bool start_game_from(game_process &game, const std::string &folder,
                     const std::string &working_folder, const std::string &display,
                     const std::vector<std::string> &environment = {});
// Starts program (a path, or a name looked for along PATH) from working_folder; its standard
// error goes to folder/stderr.txt.
bool start_program(game_process &game, const std::string &program, const std::string &folder,
                   const std::string &working_folder, const std::string &display,
                   const std::vector<std::string> &environment = {});
// Waits for the game to end; returns its exit status, or -1 when it did not end in time
// (it is then killed).
int wait_for_exit(game_process &game, int timeout_ms);
void kill_game(game_process &game);
std::string stderr_of(const game_process &game);

// Waits for the game's window and gives it the keyboard.
bool focus_game_window(game_process &game);
// xdotool key names: "Return", "Control_L", "Alt_L", "Escape", "Left", "Shift_L", ...
void press(const game_process &game, const std::string &key);
void press_together(const game_process &game, const std::vector<std::string> &keys);
// Holds key down, or lets it go.
void hold_key(const game_process &game, const std::string &key, bool down);
// Clicks the main mouse button at (x, y) of the game's window (after focus_game_window).
void click(const game_process &game, int x, int y);
// Moves the pointer over the game's window to each point in turn, as fast as the X server takes
// it, without a click.
void move_pointer(const game_process &game, const std::vector<std::pair<int, int>> &points);

// Asks the game to end the way a launcher or a shutdown does.
void send_signal(const game_process &game, int signal_number);
// Asks the game's window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool close_window(const game_process &game);
// The icon the game's window gives the window manager (after focus_game_window).
bool read_window_icon(const game_process &game, rgb_image &icon);
// Processor time the game has used so far, in seconds; -1 when it is not running.
double cpu_seconds_of(const game_process &game);

// What the X server shows, 320x240 from the top-left corner.
bool capture_screen(const game_process &game, rgb_image &image);
// What the X server shows in the width x height area from the top-left corner.
bool capture_area(const game_process &game, int width, int height, rgb_image &image);
// The game's window shows the screen enlarged factor times: the 320x240 screen read back from
// the top-left pixel of every block.
bool capture_scaled_screen(const game_process &game, int factor, rgb_image &image);
// True when the running game has loaded sdl12-compat (SDL 1.2 over SDL 2) rather than the classic
// SDL 1.2: its own 16-bit to 24-bit conversion gives other low bits (31 of 5 bits becomes 255,
// where the screenshot writes 248).
bool runs_on_sdl12_compat(const game_process &game);
// The size of the game's window (after focus_game_window).
bool read_window_size(const game_process &game, int &width, int &height);

// Polls condition every 50 ms until it holds or timeout_ms has passed.
bool wait_until(const std::function<bool()> &condition, int timeout_ms);

std::string read_text_file(const std::string &path);
bool file_exists(const std::string &path);

// Captures the screen every 50 ms until test holds for a capture or timeout_ms has passed.
bool wait_for_screen(const game_process &game, const std::function<bool(const rgb_image &)> &test,
                     int timeout_ms);
