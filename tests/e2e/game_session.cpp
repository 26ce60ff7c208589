#include "e2e/game_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

bool wait_until(const std::function<bool()> &condition, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string read_text_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool file_exists(const std::string &path) {
    return fs::exists(fs::symlink_status(path));
}

bool start_x_server(x_server &server) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    server.pid = fork();
    if (server.pid == 0) {
        close(fds[0]);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten",
               "tcp", "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (server.pid < 0 || number.empty()) {
        stop_x_server(server);
        return false;
    }
    server.display = ":" + number;
    return true;
}

void stop_x_server(x_server &server) {
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = -1;
}

std::string copy_run_folder() {
    std::string pattern = (fs::temp_directory_path() / "mancala-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    // An installed folder can stand in for the staged one.
    const char *other = std::getenv("MANCALA_E2E_RUN_DIR");
    const fs::path source = other && *other ? other : MANCALA_RUN_DIR;
    const fs::path target = pattern;
    fs::copy(source / "mancala", target / "mancala");
    for (const char *name : {"splash.png", "board.png", "help.png", "background.png", "help.txt"})
        if (fs::exists(source / name))
            fs::copy(source / name, target / name);
    fs::copy(source / "images", target / "images", fs::copy_options::recursive);
    fs::create_directory(target / "scr");
    return target.string();
}

void remove_folder(const std::string &folder) {
    std::error_code ignored;
    if (!folder.empty())
        fs::remove_all(folder, ignored);
}

bool start_game(game_process &game, const std::string &folder, const std::string &display,
                const std::vector<std::string> &environment) {
    game.folder = folder;
    game.display = display;
    game.pid = fork();
    if (game.pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        setsid(); // its own group, so a kill reaches everything it started
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        for (const std::string &entry : environment)
            putenv(strdup(entry.c_str()));
        execl("./mancala", "./mancala", static_cast<char *>(nullptr));
        _exit(127);
    }
    return game.pid > 0;
}

int wait_for_exit(game_process &game, int timeout_ms) {
    int status = 0;
    const bool ended =
        wait_until([&] { return waitpid(game.pid, &status, WNOHANG) == game.pid; }, timeout_ms);
    if (!ended) {
        kill_game(game);
        return -1;
    }
    game.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void kill_game(game_process &game) {
    if (game.pid > 0) {
        kill(-game.pid, SIGKILL);
        waitpid(game.pid, nullptr, 0);
    }
    game.pid = -1;
}

std::string stderr_of(const game_process &game) {
    return read_text_file(game.folder + "/stderr.txt");
}

static std::string run_xdotool(const game_process &game, const std::string &arguments) {
    const std::string command =
        "DISPLAY=" + game.display + " xdotool " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

bool focus_game_window(game_process &game) {
    const bool found = wait_until(
        [&] {
            std::istringstream ids(run_xdotool(game, "search --onlyvisible --name '^Mancala$'"));
            return static_cast<bool>(ids >> game.window);
        },
        10000);
    if (!found)
        return false;
    run_xdotool(game, "windowfocus --sync " + game.window);
    return true;
}

void press(const game_process &game, const std::string &key) {
    run_xdotool(game, "key " + key);
}

void press_together(const game_process &game, const std::vector<std::string> &keys) {
    std::string down = "keydown", up = "keyup";
    for (const std::string &key : keys) {
        down += " " + key;
        up += " " + key;
    }
    run_xdotool(game, down);
    run_xdotool(game, up);
}

bool capture_screen(const game_process &game, rgb_image &image) {
    const std::string path = game.folder + "/capture.png";
    const std::string command = "DISPLAY=" + game.display +
                                " import -window root -crop 320x240+0+0 +repage PNG24:" + path +
                                " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    return read_test_png(path, image);
}

bool wait_for_screen(const game_process &game, const std::function<bool(const rgb_image &)> &test,
                     int timeout_ms) {
    return wait_until(
        [&] {
            rgb_image image;
            return capture_screen(game, image) && test(image);
        },
        timeout_ms);
}
