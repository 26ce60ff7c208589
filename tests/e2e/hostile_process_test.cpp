// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/game_flow.h"
#include "support/refused_calls.h"

// The real game started as an odd launcher, a shell's limits or a sandbox leave a process:
// descriptors closed, an error stream nobody reads, a limit on the size of the files it writes,
// system calls refused.

namespace {

namespace fs = std::filesystem;

constexpr rgb RED{255, 0, 0};

int temporaries_in(const std::string &folder) {
    int count = 0;
    for (const auto &entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".tmp.") != std::string::npos;
    return count;
}

using HostileProcess = game_flow;

// With descriptor 2 closed, the next file the game opened (its X connection) would be number 2,
// and the first message would be written into the display's stream, which hangs the game for good.
// A pipe whose reader has gone (a launcher that closed its log) ended the game at the first
// message by SIGPIPE, before its window opened and without its exit handler; that message is now
// dropped, and the game ends through exit as it should.
TEST_F(HostileProcess, AClosedOrDeadErrorStreamKeepsTheGamePlaying) {
    const struct {
        const char *what;
        void (*break_error_stream)();
    } streams[] = {
        {"error stream closed", [] { close(STDERR_FILENO); }},
        {"error stream a pipe nobody reads",
         [] {
             // As a launcher leaves it, whatever this test process does with SIGPIPE.
             std::signal(SIGPIPE, SIG_DFL);
             int ends[2];
             if (pipe(ends) == 0) {
                 close(ends[0]);
                 dup2(ends[1], STDERR_FILENO);
                 close(ends[1]);
             }
         }},
    };
    const struct {
        const char *what;
        std::vector<std::string> environment;
        const char *missing_picture; // nullptr: the game plays on
    } cases[] = {
        {"a scale that is no scale, said once the display is open", {"MANCALA_SCALE=big"}, nullptr},
        {"a missing stone picture", {}, "images/stone04-50x50.png"},
    };
    for (const auto &stream : streams)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(stream.what) + ", " + c.what);
            kill_game(game);
            if (c.missing_picture)
                fs::remove(in_folder(c.missing_picture));
            game.in_child = stream.break_error_stream;
            ASSERT_TRUE(start_game(game, folder, server.display, c.environment));
            ASSERT_TRUE(focus_game_window(game));
            press(game, "Return");
            ASSERT_TRUE(menu_shows_selected("Back to game"));
            ASSERT_TRUE(select_menu_item("Save config")) << "the game answers its keys";
            if (c.missing_picture) {
                ASSERT_TRUE(select_menu_item("Back to game"));
                press(game, "Control_L");
                EXPECT_EQ(wait_for_exit(game, 10000), 1);
            } else {
                send_signal(game, SIGTERM);
                EXPECT_EQ(wait_for_exit(game, 10000), 0);
            }
            fs::copy_file(std::string(MANCALA_RUN_DIR) + "/images/stone04-50x50.png",
                          in_folder("images/stone04-50x50.png"), fs::copy_options::skip_existing);
        }
}

// Seccomp profiles of containers and service managers answer EPERM for the calls they do not
// list. Refused renameat2, a screenshot once removed its finished file and kept its number, so
// that no shot was ever written; it now reaches its name by the calls every system has.
TEST_F(HostileProcess, ASandboxRefusingRenameat2KeepsEveryScreenshot) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    game.in_child = [&pipe_ends] {
        close(pipe_ends[0]);
        const char answer = refuse_calls({{SYS_renameat2, EPERM}}) ? 'y' : 'n';
        (void)!write(pipe_ends[1], &answer, 1);
        close(pipe_ends[1]);
    };
    start();
    close(pipe_ends[1]);
    char sandboxed = 'n';
    const bool answered = read(pipe_ends[0], &sandboxed, 1) == 1;
    close(pipe_ends[0]);
    ASSERT_TRUE(answered);
    if (sandboxed != 'y')
        GTEST_SKIP() << "no seccomp filter can be installed here";

    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    for (const int n : {0, 1}) {
        SCOPED_TRACE(n);
        press(game, "Control_L");
        rgb_image shot;
        EXPECT_TRUE(wait_until(
            [&] {
                return read_test_png(in_folder("scr/screenshot_" + std::to_string(n) + ".png"),
                                     shot);
            },
            10000));
        // An Escape within 200 ms of the one before would be taken for its repeat.
        press(game, "Right");
        press(game, "Escape");
        ASSERT_TRUE(menu_shows_value("Save Screenshot", std::to_string(n + 1), SELECTED));
    }
    EXPECT_EQ(temporaries_in(in_folder("scr")), 0);

    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    EXPECT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 140, 100, "File saved !", {255, 255, 0});
    }));
    send_signal(game, SIGTERM);
    EXPECT_EQ(wait_for_exit(game, 10000), 0);
}

// Past the file-size limit (ulimit -f) a write would end the game by SIGXFSZ and leave its
// temporary behind; it fails instead, and the save says so.
TEST_F(HostileProcess, AFileSizeLimitMakesTheSavesFailAndTheGameGoesOn) {
    game.in_child = [] {
        const rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    start();
    press(game, "Return");
    ASSERT_TRUE(menu_shows_selected("Back to game"));
    ASSERT_TRUE(select_menu_item("Save config"));
    press(game, "Control_L");
    EXPECT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 140, 100, "Can't save file !", RED);
    })) << "the menu says the save failed";
    EXPECT_FALSE(file_exists(in_folder("mancala.cfg")));
    EXPECT_EQ(temporaries_in(folder), 0);

    ASSERT_TRUE(select_menu_item("Save Screenshot"));
    press(game, "Control_L");
    EXPECT_TRUE(screen_shows([](const rgb_image &s) {
        return shows_text(s, 10, 200, "Can't save file !", RED);
    })) << "the board says the screenshot failed";
    EXPECT_TRUE(fs::is_empty(in_folder("scr")));

    send_signal(game, SIGTERM);
    EXPECT_EQ(wait_for_exit(game, 10000), 0);
}

} // namespace
