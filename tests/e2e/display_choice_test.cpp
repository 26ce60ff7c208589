// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "e2e/game_session.h"

// Without a display the media library would go on to a text-mode back-end that draws the game as
// characters on the terminal, where nobody can play it and Ctrl+C does not end it. The game uses
// only the back-ends it is made for, or the one the environment names.

namespace {

// A display number no X server here answers on.
std::string display_without_a_server() {
    for (int n = 900;; ++n) {
        const std::string number = std::to_string(n);
        if (!file_exists("/tmp/.X11-unix/X" + number) && !file_exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

class DisplayChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = copy_run_folder();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        kill_game(game);
        remove_folder(folder);
    }

    // No framebuffer either, whatever this machine has.
    std::vector<std::string> without_framebuffer(std::vector<std::string> environment) const {
        environment.push_back("SDL_FBDEV=" + folder + "/no-framebuffer");
        return environment;
    }

    std::string folder;
    game_process game;
};

TEST_F(DisplayChoice, WithoutADisplayTheGameSaysSoAndEndsWithStatusOne) {
    const struct {
        const char *what;
        std::vector<std::string> environment;
    } cases[] = {
        {"no DISPLAY", {"DISPLAY"}},
        {"an empty DISPLAY", {"DISPLAY="}},
        {"a DISPLAY with no server", {"DISPLAY=" + display_without_a_server()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start_game(game, folder, "", without_framebuffer(c.environment)));
        EXPECT_EQ(wait_for_exit(game, 10000), 1);
        EXPECT_NE(stderr_of(game).find("no display found"), std::string::npos) << stderr_of(game);
    }
}

// True once the game has opened name in its folder.
bool wait_for_open(int watch_fd, const std::string &name, int timeout_ms) {
    return wait_until(
        [&] {
            alignas(inotify_event) char buffer[4096];
            for (;;) {
                const ssize_t got = read(watch_fd, buffer, sizeof buffer);
                if (got <= 0)
                    return false;
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                    if (event->len && name == event->name)
                        return true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        },
        timeout_ms);
}

// The back-end the environment names is used as it is, even with no display at all.
TEST_F(DisplayChoice, AnExplicitBackEndIsUsed) {
    const int watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch_fd, 0);
    ASSERT_GE(inotify_add_watch(watch_fd, folder.c_str(), IN_OPEN), 0);
    ASSERT_TRUE(
        start_game(game, folder, "", without_framebuffer({"DISPLAY", "SDL_VIDEODRIVER=dummy"})));
    // The splash is opened only once the display is open.
    EXPECT_TRUE(wait_for_open(watch_fd, "splash.png", 10000)) << stderr_of(game);
    close(watch_fd);
    send_signal(game, SIGTERM);
    EXPECT_EQ(wait_for_exit(game, 10000), 0);
    EXPECT_EQ(stderr_of(game), "");
}

} // namespace
