// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "e2e/game_flow.h"
#include "e2e/settled_screen.h"
#include "game/game_state.h"
#include "ui/settings_menu.h"

namespace {

// A point of the 320x240 screen.
struct point {
    int x, y;
};

point pit_middle(int side, int column) {
    return {10 + 50 * column + 25, (side == NORTH ? 56 : 106) + 25};
}

point line_middle(const std::string &name) {
    return {MENU_LABEL_X + 2, menu_line_called(name).y + 5};
}

constexpr point STATUS_LINES = {40, 25};

// A move shows a new frame every 300 ms.
constexpr int MENU_QUIET_MS = 300;
constexpr int MOVE_QUIET_MS = 800;
constexpr int CHANGE_TIMEOUT_MS = 15000;
constexpr int SETTLE_TIMEOUT_MS = 30000;
// What SDL 1.2's event queue holds.
constexpr int SDL_QUEUE_EVENTS = 128;
// The menu shows "File saved !" this long.
constexpr int MENU_MESSAGE_MS = MENU_MESSAGE_US / 1000;

// What the keys do, and the clicks that stand for them (none: the same keys).
struct pointer_step {
    const char *what;
    std::vector<std::string> keys; // each shown before the next is pressed
    std::vector<point> clicks;     // one after the other, then the screen they lead to
    int quiet_ms;
    bool last_key_shows_nothing; // a refused play
};

std::vector<std::string> times(const std::string &key, int n) {
    return std::vector<std::string>(static_cast<size_t>(n), key);
}

std::vector<std::string> then(std::vector<std::string> keys, const std::string &last) {
    keys.push_back(last);
    return keys;
}

// From the splash to a game of two humans, its pits played by both sides from either side of
// their cursors, and back to the menu for a new game.
const std::vector<pointer_step> STEPS = {
    {"the menu", {"Return"}, {}, MENU_QUIET_MS, false},
    {"a line chosen", times("Down", 3), {line_middle("Game mode")}, MENU_QUIET_MS, false},
    {"the chosen line stepped", {"Control_L"}, {line_middle("Game mode")}, MENU_QUIET_MS, false},
    {"and again", {"Control_L"}, {line_middle("Game mode")}, MENU_QUIET_MS, false},
    {"another line", times("Up", 3), {line_middle("Back to game")}, MENU_QUIET_MS, false},
    {"the game", {"Control_L"}, {line_middle("Back to game")}, MENU_QUIET_MS, false},
    {"South's column 3",
     then(times("Right", 3), "Control_L"),
     {pit_middle(SOUTH, 3)},
     MOVE_QUIET_MS,
     false},
    {"North's column 4, after touches of South's pit and of the status",
     then(times("Left", 2), "Control_L"),
     {pit_middle(SOUTH, 1), STATUS_LINES, pit_middle(NORTH, 4)},
     MOVE_QUIET_MS,
     false},
    {"South's column 0",
     then(times("Left", 3), "Control_L"),
     {pit_middle(SOUTH, 0)},
     MOVE_QUIET_MS,
     false},
    {"North's column 0",
     then(times("Right", 2), "Control_L"),
     {pit_middle(NORTH, 0)},
     MOVE_QUIET_MS,
     false},
    {"South's pit under its cursor", {"Control_L"}, {pit_middle(SOUTH, 0)}, MOVE_QUIET_MS, false},
    {"North's emptied column 4, refused",
     then(times("Left", 2), "Control_L"),
     {pit_middle(NORTH, 4)},
     MOVE_QUIET_MS,
     true},
    {"the menu again", {"Escape"}, {}, MENU_QUIET_MS, false},
    {"a line chosen again", times("Up", 2), {line_middle("New game")}, MENU_QUIET_MS, false},
    {"a new game", {"Control_L"}, {line_middle("New game")}, MENU_QUIET_MS, false},
};

// One game played from its own X server, its window enlarged factor times.
struct played_game {
    int factor;
    x_server server;
    std::string folder;
    game_process game;
    screen_image shown;

    grab_result grab(screen_image &screen) const {
        rgb_image image;
        if (!capture_scaled_screen(game, factor, image))
            return GRAB_NOT_YET;
        screen = std::move(image.rgb);
        return GRAB_TAKEN;
    }

    // The screen once it has settled, changed from the last one unless it may stay as it is.
    bool settle(int quiet_ms, bool changed, std::string &failure) {
        const screen_image previous = changed ? shown : screen_image{};
        return wait_for_settled_screen([this](screen_image &s) { return grab(s); }, previous,
                                       quiet_ms, CHANGE_TIMEOUT_MS, SETTLE_TIMEOUT_MS, shown,
                                       failure);
    }
};

class PointerFlows : public ::testing::Test {
  protected:
    void start(played_game &played, const char *desktop) {
        ASSERT_TRUE(start_x_server(played.server, desktop)) << "Xvfb did not start";
        played.folder = copy_run_folder();
        ASSERT_FALSE(played.folder.empty());
        ASSERT_TRUE(start_game(played.game, played.folder, played.server.display,
                               {"MANCALA_SCALE=" + std::to_string(played.factor)}));
        ASSERT_TRUE(focus_game_window(played.game))
            << "no game window; stderr: " << stderr_of(played.game);
        std::string failure;
        ASSERT_TRUE(played.settle(MENU_QUIET_MS, false, failure)) << "no splash: " << failure;
    }

    void TearDown() override {
        for (played_game *played : {&by_keys, &by_clicks}) {
            kill_game(played->game);
            stop_x_server(played->server);
            remove_folder(played->folder);
        }
    }

    played_game by_keys{1, {}, {}, {}, {}};
    // Enlarged, so that the clicks are scaled back to the screen.
    played_game by_clicks{2, {}, {}, {}, {}};
};

// Plays every step on one game, by its keys or by its clicks; the screen each step led to goes
// into shown_after, and what went wrong, if anything, into failure.
void play_steps(played_game &played, bool by_clicks, std::vector<screen_image> &shown_after,
                std::string &failure) {
    for (const pointer_step &step : STEPS) {
        const bool clicked = by_clicks && !step.clicks.empty();
        for (size_t i = 0; i < step.keys.size() && !clicked; ++i) {
            press(played.game, step.keys[i]);
            const bool last = i + 1 == step.keys.size();
            // By keys every one shows, but for a refused play; the clicks show at the end.
            const bool changes = !(last && step.last_key_shows_nothing);
            if ((!by_clicks || last) && !played.settle(step.quiet_ms, changes, failure)) {
                failure = std::string(step.what) + ", after " + step.keys[i] + ": " + failure;
                return;
            }
        }
        for (const point &p : clicked ? step.clicks : std::vector<point>{})
            click(played.game, p.x * played.factor + 1, p.y * played.factor + 1);
        if (clicked && !played.settle(step.quiet_ms, true, failure)) {
            failure = std::string(step.what) + ", after the clicks: " + failure;
            return;
        }
        shown_after.push_back(played.shown);
    }
}

TEST_F(PointerFlows, ClicksOnPitsAndMenuLinesShowTheScreensOfTheKeysTheyStandFor) {
    start(by_keys, "320x240x24");
    start(by_clicks, "1280x1024x24");
    ASSERT_TRUE(by_keys.shown == by_clicks.shown) << "the splash";
    // The two games are apart, so they play at the same time.
    std::vector<screen_image> keys_shown, clicks_shown;
    std::string keys_failure, clicks_failure;
    std::thread keys([&] { play_steps(by_keys, false, keys_shown, keys_failure); });
    play_steps(by_clicks, true, clicks_shown, clicks_failure);
    keys.join();
    ASSERT_EQ(keys_failure, "") << "by keys";
    ASSERT_EQ(clicks_failure, "") << "by clicks";
    ASSERT_EQ(keys_shown.size(), STEPS.size());
    ASSERT_EQ(clicks_shown.size(), STEPS.size());
    for (size_t i = 0; i < STEPS.size(); ++i)
        EXPECT_TRUE(keys_shown[i] == clicks_shown[i]) << STEPS[i].what << ": the screens differ";
    // The clicks stepped the mode down twice, from Human vs CPU to Human vs Human.
    rgb_image image;
    image.width = 320;
    image.height = 240;
    image.rgb = clicks_shown.back();
    EXPECT_TRUE(shows_text(image, 10, 10, "Human vs Human", {255, 255, 0}));
}

using PointerMotion = game_flow;

// The game reads no events while it pauses: the pointer's motion piled up meanwhile must not
// crowd the release of a key out of the queue, or the key stays held.
TEST_F(PointerMotion, AFloodOfMotionDuringAPauseLosesNoKeyRelease) {
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Save config"));
    const auto saved_shows = [](const rgb_image &s) {
        return shows_text(s, 140, 100, "File saved !", {255, 255, 0});
    };
    press(game, "Control_L");
    ASSERT_TRUE(screen_shows(saved_shows));
    // Held, Right saves again after every one-second message, so the flood comes in a pause.
    hold_key(game, "Right", true);
    std::vector<std::pair<int, int>> sweep;
    for (int i = 0; i < 3 * SDL_QUEUE_EVENTS; ++i)
        sweep.emplace_back(100 + i % 2 * 40, 80 + i % 2 * 30);
    move_pointer(game, sweep);
    hold_key(game, "Right", false);

    // Let go, it saves no more: the menu stays without the message for longer than a save shows
    // it, and the next key acts.
    screen_image settled;
    std::string failure;
    const auto grab = [this](screen_image &s) {
        rgb_image image;
        if (!capture_screen(game, image))
            return GRAB_NOT_YET;
        s = std::move(image.rgb);
        return GRAB_TAKEN;
    };
    ASSERT_TRUE(wait_for_settled_screen(grab, {}, 2 * MENU_MESSAGE_MS, CHANGE_TIMEOUT_MS,
                                        SETTLE_TIMEOUT_MS, settled, failure))
        << failure;
    rgb_image shown;
    shown.width = 320;
    shown.height = 240;
    shown.rgb = settled;
    EXPECT_FALSE(saved_shows(shown)) << "Right is still held: the menu keeps saving";
    EXPECT_TRUE(menu_label_shows(shown, "Save config", SELECTED));
    press(game, "Down");
    EXPECT_TRUE(menu_shows_selected("Exit"));
}

} // namespace
