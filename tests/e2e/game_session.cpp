// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "e2e/game_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// time is looked at only between calls, so a slow condition can overrun the limit. The steady
// clock keeps changes of the system time out of it.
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

// A file that cannot be opened reads as an empty string, which lets callers poll for a file that
// is not there yet. Reading up to the end, not by size, also suits /proc files, which report a
// size of 0.
std::string read_text_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool file_exists(const std::string &path) {
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing.
    return fs::exists(fs::symlink_status(path));
}

bool start_x_server(x_server &server) {
    return start_x_server(server, "320x240x24");
}

// Xvfb picks a free display number itself and writes it to the pipe once it is ready, so reading
// the number is also the wait for the server. On failure nothing is left running and the result is
// false.
bool start_x_server(x_server &server, const std::string &screen_size) {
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_size.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
        // Reached only if Xvfb could not be started. _exit skips the exit handlers and buffered
        // output copied from the test process, and it closes the pipe, so the parent reads no
        // number.
        _exit(127);
    }
    // The parent has to give up its own write end, or the read below would wait for ever if Xvfb
    // ended without writing.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // A failed fork also ends up here with an empty number, as no process holds the write end
    // then.
    if (server.pid < 0 || number.empty()) {
        stop_x_server(server);
        return false;
    }
    server.display = ":" + number;
    return true;
}

void stop_x_server(x_server &server) {
    // The guard matters: kill with -1 would signal every process this user may signal. Setting pid
    // to -1 below makes a second call harmless.
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = -1;
}

// Returns an empty string if no folder can be made. The program and images must be in the source
// folder, as fs::copy throws without them; the files in the list are copied only if present.
std::string copy_run_folder() {
    std::string pattern = (fs::temp_directory_path() / "mancala-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name.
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
    // Starts out empty whatever the source holds, so screenshots are counted from 0.
    fs::create_directory(target / "scr");
    return target.string();
}

void remove_folder(const std::string &folder) {
    std::error_code ignored;
    // The error_code overload does not throw, so a file that cannot be removed does not fail a
    // test's teardown. An empty name comes from a copy_run_folder that failed.
    if (!folder.empty())
        fs::remove_all(folder, ignored);
}

bool start_game(game_process &game, const std::string &folder, const std::string &display,
                const std::vector<std::string> &environment) {
    return start_game_from(game, folder, folder, display, environment);
}

bool start_game_from(game_process &game, const std::string &folder,
                     const std::string &working_folder, const std::string &display,
                     const std::vector<std::string> &environment) {
    // From its own folder the game is started as the device's launcher does it.
    const std::string program = working_folder == folder ? "./mancala" : folder + "/mancala";
    return start_program(game, program, folder, working_folder, display, environment);
}

// Returns true as soon as the fork succeeds. A program that cannot be started shows up later, as
// exit status 127 from wait_for_exit.
bool start_program(game_process &game, const std::string &program, const std::string &folder,
                   const std::string &working_folder, const std::string &display,
                   const std::vector<std::string> &environment) {
    game.folder = folder;
    game.display = display;
    const std::string error_file = folder + "/stderr.txt";
    game.pid = fork();
    if (game.pid == 0) {
        if (chdir(working_folder.c_str()) != 0)
            _exit(127);
        // O_TRUNC empties the file at each start, so stderr_of does not mix in the messages of an
        // earlier run in the same folder.
        const int err = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        const int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        setsid(); // its own group, so a kill reaches everything it started
        // With an empty display the child keeps the DISPLAY it inherited, unless an entry below
        // changes it.
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        // The flows read the screen at its own size; a flow that wants another asks for it.
        setenv("MANCALA_SCALE", "1", 1);
        // An entry without "=" removes the variable: "DISPLAY" unsets it, "DISPLAY=" sets it to
        // nothing. The entries come last, so they win over the settings above. putenv keeps the
        // pointer it is given, so the strdup copy must not be freed.
        for (const std::string &entry : environment)
            if (entry.find('=') == std::string::npos)
                unsetenv(entry.c_str());
            else
                putenv(strdup(entry.c_str()));
        // Runs in the child after everything else is set up, so what it changes reaches the game
        // and not the test process.
        if (game.in_child)
            game.in_child();
        // A name without a slash is looked for along PATH, as a shell does.
        execlp(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return game.pid > 0;
}

// Gives the exit status, 128 plus the signal number if a signal ended the game (139 for SIGSEGV,
// which is 11), or -1 if it was still running at the timeout and had to be killed.
int wait_for_exit(game_process &game, int timeout_ms) {
    int status = 0;
    const bool ended =
        wait_until([&] { return waitpid(game.pid, &status, WNOHANG) == game.pid; }, timeout_ms);
    if (!ended) {
        kill_game(game);
        return -1;
    }
    // The process has been collected, and the system may give its number to another, so no later
    // kill may use it.
    game.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void kill_game(game_process &game) {
    if (game.pid > 0) {
        // The negative number addresses the whole group that setsid made in the child. SIGKILL
        // cannot be caught, so the wait below does not depend on the game's cooperation.
        kill(-game.pid, SIGKILL);
        waitpid(game.pid, nullptr, 0);
    }
    game.pid = -1;
}

std::string stderr_of(const game_process &game) {
    return read_text_file(game.folder + "/stderr.txt");
}

// The arguments pass through a shell, so callers quote what it would expand. Errors are dropped: a
// failed command looks like one that printed nothing. pclose waits for xdotool to end, so the
// calls take effect in order.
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

// Has to succeed before anything that needs game.window, such as click, move_pointer or
// close_window, and before key presses, which go to the focused window.
bool focus_game_window(game_process &game) {
    const bool found = wait_until(
        [&] {
            std::istringstream ids(run_xdotool(game, "search --onlyvisible --name '^Mancala$'"));
            // Takes the first id found. With no window yet the output is empty, the extraction
            // fails and the search is repeated.
            return static_cast<bool>(ids >> game.window);
        },
        10000);
    if (!found)
        return false;
    // Only Xvfb runs on this display, with no window manager to hand out the focus, so it is set
    // here; --sync waits until it has moved.
    run_xdotool(game, "windowfocus --sync " + game.window);
    return true;
}

void press(const game_process &game, const std::string &key) {
    run_xdotool(game, "key " + key);
}

// All keys go down in one command before any is released in the next: Return and Tab give "keydown
// Return Tab", then "keyup Return Tab".
void press_together(const game_process &game, const std::vector<std::string> &keys) {
    std::string down = "keydown", up = "keyup";
    for (const std::string &key : keys) {
        down += " " + key;
        up += " " + key;
    }
    run_xdotool(game, down);
    run_xdotool(game, up);
}

// A key put down stays down until a second call with down false.
void hold_key(const game_process &game, const std::string &key, bool down) {
    run_xdotool(game, (down ? "keydown " : "keyup ") + key);
}

// All points go into one xdotool run, so the pointer passes through them without a new process for
// each. They count from the window's top-left corner.
void move_pointer(const game_process &game, const std::vector<std::pair<int, int>> &points) {
    std::string moves;
    for (const auto &[x, y] : points)
        moves += " mousemove --window " + game.window + " " + std::to_string(x) + " " +
                 std::to_string(y);
    if (!moves.empty())
        run_xdotool(game, moves);
}

void click(const game_process &game, int x, int y) {
    run_xdotool(game, "mousemove --window " + game.window + " " + std::to_string(x) + " " +
                          std::to_string(y) + " click 1");
}

// Signals the game alone, not its group as kill_game does, and keeps pid so that wait_for_exit can
// still collect the status.
void send_signal(const game_process &game, int signal_number) {
    if (game.pid > 0)
        kill(game.pid, signal_number);
}

// Sends the message a window manager sends when the user closes a window. True means that it was
// sent, not that the game has closed.
bool close_window(const game_process &game) {
    Display *display = XOpenDisplay(game.display.c_str());
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    // std::stoul throws on an empty string, so focus_game_window must have found the window first.
    event.xclient.window = std::stoul(game.window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

// Looks for the icon as a pixmap in the window manager hints first, then as a property. icon is
// changed only when one of them is found; otherwise the result is false.
bool read_window_icon(const game_process &game, rgb_image &icon) {
    Display *display = XOpenDisplay(game.display.c_str());
    if (!display)
        return false;
    bool read = false;
    XWMHints *hints = XGetWMHints(display, std::stoul(game.window));
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    // icon_pixmap means something only if its flag is set. The hints do not hold the picture's
    // size, so it is asked for separately.
    if (hints && (hints->flags & IconPixmapHint) &&
        XGetGeometry(display, hints->icon_pixmap, &root, &x, &y, &width, &height, &border,
                     &depth)) {
        if (XImage *image =
                XGetImage(display, hints->icon_pixmap, 0, 0, width, height, AllPlanes, ZPixmap)) {
            icon = {};
            icon.width = static_cast<int>(width);
            icon.height = static_cast<int>(height);
            for (unsigned row = 0; row < height; ++row)
                for (unsigned column = 0; column < width; ++column) {
                    // The test server's screen is 24-bit TrueColor: 0xRRGGBB.
                    const unsigned long pixel =
                        XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
                    // The cast keeps the low eight bits after each shift: 0x112233 gives 0x11,
                    // 0x22, 0x33.
                    for (int shift : {16, 8, 0})
                        icon.rgb.push_back(static_cast<uint8_t>(pixel >> shift));
                }
            XDestroyImage(image);
            read = true;
        }
    }
    if (hints)
        XFree(hints);
    // SDL 2 under sdl12-compat gives the icon as the EWMH property _NET_WM_ICON instead,
    // 32-bit ARGB words after the width and the height.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char *data = nullptr;
    const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    // The length limit counts 32-bit units, so up to 4 MiB are read. A window without the property
    // still returns Success, but with no data and format 0, hence the checks that follow.
    if (!read &&
        XGetWindowProperty(display, std::stoul(game.window), icon_atom, 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        data && format == 32 && count >= 2) {
        // Xlib hands 32-bit items as longs.
        const auto *words = reinterpret_cast<const unsigned long *>(data);
        const unsigned long width = words[0], height = words[1];
        // The size comes from the property itself, so the pixels it promises must be there before
        // they are read: a 32x32 icon needs 2 + 1024 words. Further icons in the property are
        // ignored.
        if (width > 0 && height > 0 && count >= 2 + width * height) {
            icon = {};
            icon.width = static_cast<int>(width);
            icon.height = static_cast<int>(height);
            for (unsigned long i = 0; i < width * height; ++i)
                for (int shift : {16, 8, 0})
                    icon.rgb.push_back(static_cast<uint8_t>(words[2 + i] >> shift));
            read = true;
        }
    }
    // Freed outside the checks above, as Xlib may have returned data that did not pass them.
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return read;
}

double cpu_seconds_of(const game_process &game) {
    std::istringstream stat(read_text_file("/proc/" + std::to_string(game.pid) + "/stat"));
    std::string field;
    // The command name in field 2 holds no blank here ("(mancala)"); user and system time are
    // fields 14 and 15, in clock ticks.
    for (int i = 1; i <= 13 && stat >> field; ++i) {
    }
    long user = 0, system = 0;
    // The file reads as empty once the process is gone, so the extraction fails and the result is
    // -1.
    if (!(stat >> user >> system))
        return -1;
    // At 100 ticks a second, 120 user and 30 system ticks give 1.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool capture_screen(const game_process &game, rgb_image &image) {
    return capture_area(game, 320, 240, image);
}

// Two of the values xdotool gives of the window's geometry: "X", "Y", "WIDTH", "HEIGHT".
static void read_window_geometry(const game_process &game, const std::string &first,
                                 int &first_value, const std::string &second, int &second_value) {
    // Zeros stay in place if the window is unknown or xdotool prints nothing: capture_area then
    // cuts from the corner of the screen, and read_window_size returns false.
    first_value = second_value = 0;
    if (game.window.empty())
        return;
    std::istringstream lines(run_xdotool(game, "getwindowgeometry --shell " + game.window));
    std::string line;
    while (std::getline(lines, line)) {
        // rfind from position 0 tests for a prefix. "WIDTH=320" is cut after its 6 characters
        // "WIDTH=" and gives 320.
        if (line.rfind(first + "=", 0) == 0)
            first_value = std::stoi(line.substr(first.size() + 1));
        else if (line.rfind(second + "=", 0) == 0)
            second_value = std::stoi(line.substr(second.size() + 1));
    }
}

bool capture_area(const game_process &game, int width, int height, rgb_image &image) {
    const std::string path = game.folder + "/capture.png";
    // The top-left corner of the screen as the classic SDL 1.2 puts the window, its middle as
    // SDL 2 does.
    int x = 0, y = 0;
    read_window_geometry(game, "X", x, "Y", y);
    // Cuts the area out of the whole screen, so anything lying over the window would be captured
    // too. +repage drops the offset that the cut leaves in the picture, and PNG24 asks for plain
    // 8-bit RGB.
    const std::string command = "DISPLAY=" + game.display + " import -window root -crop " +
                                std::to_string(width) + "x" + std::to_string(height) + "+" +
                                std::to_string(x) + "+" + std::to_string(y) +
                                " +repage PNG24:" + path + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    // An area reaching past the edge of the screen comes out smaller, so the size is checked
    // before callers index the pixels.
    return read_test_png(path, image) && image.width == width && image.height == height;
}

// Brings a scaled window back to 320x240 by taking the top-left pixel of each block: with factor
// 2, pixel (5, 3) comes from (10, 6). The other pixels of a block are not looked at.
bool capture_scaled_screen(const game_process &game, int factor, rgb_image &image) {
    rgb_image window;
    if (!capture_area(game, 320 * factor, 240 * factor, window))
        return false;
    image = {};
    image.width = 320;
    image.height = 240;
    image.rgb.resize(320 * 240 * 3);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(y * 320 + x) * 3 + c] =
                    window.rgb[((y * factor) * window.width + x * factor) * 3 + c];
    return true;
}

bool read_window_size(const game_process &game, int &width, int &height) {
    read_window_geometry(game, "WIDTH", width, "HEIGHT", height);
    return width > 0 && height > 0;
}

// Each try takes a new capture. One that fails counts as not yet, so test sees only complete
// 320x240 images.
bool wait_for_screen(const game_process &game, const std::function<bool(const rgb_image &)> &test,
                     int timeout_ms) {
    return wait_until(
        [&] {
            rgb_image image;
            return capture_screen(game, image) && test(image);
        },
        timeout_ms);
}

// The maps file lists the libraries loaded into the process, so this tells what the game really
// runs on. It is also false once the process has ended.
bool runs_on_sdl12_compat(const game_process &game) {
    return read_text_file("/proc/" + std::to_string(game.pid) + "/maps")
               .find("/sdl12-compat/libSDL-1.2.so") != std::string::npos;
}
