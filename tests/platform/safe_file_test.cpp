// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/safe_file.h"
#include "support/refused_calls.h"
#include "support/socket_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

bool write_text(const std::string &path, const std::string &text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// Without root rights a pid namespace comes with a user namespace, in which this user stays itself.
bool enter_new_pid_namespace() {
    if (unshare(CLONE_NEWPID) == 0)
        return true;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
        return false;
    return write_text("/proc/self/setgroups", "deny") &&
           write_text("/proc/self/uid_map",
                      std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           write_text("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// A copy of the game that is process 1 of a pid namespace of its own, as every other such copy is
// (two containers, a handheld and a desktop sharing a card). It saves path in two steps, each on
// this process's word: 'b' begins the save and writes its text, 'f' finishes it, 'q' ends the
// copy. Each step answers '1' when it worked, '0' when not; the copy says 'r' when it is ready,
// 's' when no namespace could be had.
struct pid_one_copy {
    pid_t pid = -1;
    int to_copy = -1;
    int from_copy = -1;
    bool listening = false; // said 'r': it reads commands until 'q'
};

void run_copy(int commands, int answers, const std::string &path, const std::string &text) {
    file_replacement replacement;
    char command = 0;
    while (read(commands, &command, 1) == 1 && command != 'q') {
        bool done = false;
        if (command == 'b') {
            done = begin_file_replacement(replacement, path.c_str(), REPLACE_LINK_TARGET) &&
                   std::fputs(text.c_str(), replacement.file) >= 0;
        } else if (command == 'f') {
            done = finish_file_replacement(replacement, true);
        }
        const char answer = done ? '1' : '0';
        if (write(answers, &answer, 1) != 1)
            break;
    }
}

bool start_pid_one_copy(pid_one_copy &copy, const std::string &path, const std::string &text) {
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0)
        return false;
    copy.pid = fork();
    if (copy.pid == 0) {
        close(commands[1]);
        close(answers[0]);
        if (!enter_new_pid_namespace()) {
            const char skip = 's';
            (void)!write(answers[1], &skip, 1);
            _exit(0);
        }
        // The first child of the new namespace is its process 1.
        const pid_t inner = fork();
        if (inner == 0) {
            const char ready = getpid() == 1 ? 'r' : 's';
            if (write(answers[1], &ready, 1) == 1 && ready == 'r')
                run_copy(commands[0], answers[1], path, text);
            _exit(0);
        }
        int status = 0;
        waitpid(inner, &status, 0);
        _exit(0);
    }
    close(commands[0]);
    close(answers[1]);
    copy.to_copy = commands[1];
    copy.from_copy = answers[0];
    return copy.pid > 0;
}

// The copy's answer to one command: '1', '0', or 's' (skipped) and 'x' (no answer).
char ask(const pid_one_copy &copy, char command) {
    char answer = 'x';
    if (command != 0 && write(copy.to_copy, &command, 1) != 1)
        return 'x';
    if (read(copy.from_copy, &answer, 1) != 1)
        return 'x';
    return answer;
}

// The copy's first word: 'r' once it is process 1 of its namespace and listens, 's' when it
// could have none and has ended.
char wait_ready(pid_one_copy &copy) {
    const char ready = ask(copy, 0);
    copy.listening = ready == 'r';
    return ready;
}

void stop_copy(pid_one_copy &copy) {
    if (copy.pid <= 0)
        return;
    // Another copy started later holds this pipe's end too, so the end of the pipe is no word.
    // A copy that has ended reads nothing, and writing to it would raise SIGPIPE.
    const char quit = 'q';
    if (copy.listening)
        (void)!write(copy.to_copy, &quit, 1);
    close(copy.to_copy);
    close(copy.from_copy);
    waitpid(copy.pid, nullptr, 0);
    copy.pid = -1;
}

void age_every_temporary(const std::string &path, int age_s) {
    const time_t when = std::time(nullptr) - age_s;
    const timespec times[2] = {{when, 0}, {when, 0}};
    for (const auto &entry : fs::directory_iterator("."))
        if (entry.path().filename().string().rfind(path + ".tmp.", 0) == 0)
            utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Two copies that share a pid save one file at once, the first copy's save slowed (a delayed
// sync) so that the second begins and the first ends in between: each copy's answer must tell the
// truth about its own file. A temporary over a minute old is taken for a leftover of an earlier
// run with the same pid and may be removed, and then the save that made it fails.
TEST(FileReplacement, TwoCopiesWithOnePidNeverTakeEachOthersTemporary) {
    const struct {
        const char *what;
        int first_age_s; // how old the first copy's temporary looks when the second begins
        char first_done;
        const char *after_first;
        const char *after_second;
    } cases[] = {
        {"the first copy's temporary written just now", 0, '1', "first\n", "second\n"},
        {"the first copy's temporary over a minute old", 3600, '0', "before\n", "second\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        dir.write_file("mancala.cfg", "before\n");
        pid_one_copy first, second;
        ASSERT_TRUE(start_pid_one_copy(first, "mancala.cfg", "first\n"));
        ASSERT_TRUE(start_pid_one_copy(second, "mancala.cfg", "second\n"));
        const char first_ready = wait_ready(first), second_ready = wait_ready(second);
        if (first_ready == 's' || second_ready == 's') {
            stop_copy(first);
            stop_copy(second);
            GTEST_SKIP() << "no pid namespace can be made here";
        }
        ASSERT_EQ(first_ready, 'r');
        ASSERT_EQ(second_ready, 'r');

        EXPECT_EQ(ask(first, 'b'), '1');
        age_every_temporary("mancala.cfg", c.first_age_s);
        EXPECT_EQ(ask(second, 'b'), '1');
        EXPECT_EQ(ask(first, 'f'), c.first_done);
        EXPECT_EQ(dir.read_file("mancala.cfg"), c.after_first);
        EXPECT_EQ(ask(second, 'f'), '1');
        EXPECT_EQ(dir.read_file("mancala.cfg"), c.after_second);
        stop_copy(first);
        stop_copy(second);
        EXPECT_EQ(temp_files_beside("mancala.cfg"), 0);
    }
}

// A file that must not replace one written meanwhile (a screenshot, which another copy of the game
// may have taken at the same name) replaces only what the caller saw there; and what is no file
// of the game's (a folder, FIFO or socket) it leaves as it is, so that the caller takes another
// name.
TEST(FileReplacement, APlacedFileReplacesOnlyWhatWasSeenAtItsName) {
    const struct {
        const char *what;
        void (*before)(const temp_dir &dir); // what the caller sees
        void (*meanwhile)(const temp_dir &dir);
        int placed;
        fs::file_type left;  // at the name afterwards
        const char *at_name; // what the regular file there holds
    } cases[] = {
        {"nothing there", [](const temp_dir &) {}, [](const temp_dir &) {}, PLACE_DONE,
         fs::file_type::regular, "new\n"},
        {"a file put there meanwhile", [](const temp_dir &) {},
         [](const temp_dir &dir) { dir.write_file("shot", "other\n"); }, PLACE_TAKEN,
         fs::file_type::regular, "other\n"},
        {"the old file, unchanged", [](const temp_dir &dir) { dir.write_file("shot", "old\n"); },
         [](const temp_dir &) {}, PLACE_DONE, fs::file_type::regular, "new\n"},
        {"the old file, replaced meanwhile",
         [](const temp_dir &dir) { dir.write_file("shot", "old\n"); },
         [](const temp_dir &dir) {
             dir.write_file("elsewhere", "other\n");
             fs::rename("elsewhere", "shot");
         },
         PLACE_TAKEN, fs::file_type::regular, "other\n"},
        {"the old file, removed meanwhile",
         [](const temp_dir &dir) { dir.write_file("shot", "old\n"); },
         [](const temp_dir &) { fs::remove("shot"); }, PLACE_TAKEN, fs::file_type::not_found,
         nullptr},
        {"a link, which is replaced, not followed",
         [](const temp_dir &dir) {
             dir.write_file("victim", "keep\n");
             fs::create_symlink("victim", "shot");
         },
         [](const temp_dir &) {}, PLACE_DONE, fs::file_type::regular, "new\n"},
        {"a folder", [](const temp_dir &dir) { dir.write_file("shot/keep", "x"); },
         [](const temp_dir &) {}, PLACE_TAKEN, fs::file_type::directory, nullptr},
        {"an empty folder", [](const temp_dir &) { fs::create_directory("shot"); },
         [](const temp_dir &) {}, PLACE_TAKEN, fs::file_type::directory, nullptr},
        {"a folder made meanwhile", [](const temp_dir &) {},
         [](const temp_dir &) { fs::create_directory("shot"); }, PLACE_TAKEN,
         fs::file_type::directory, nullptr},
        {"a FIFO", [](const temp_dir &) { ASSERT_EQ(mkfifo("shot", 0644), 0); },
         [](const temp_dir &) {}, PLACE_TAKEN, fs::file_type::fifo, nullptr},
        {"a socket", [](const temp_dir &) { ASSERT_TRUE(make_socket_file("shot")); },
         [](const temp_dir &) {}, PLACE_TAKEN, fs::file_type::socket, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        file_replacement replacement;
        ASSERT_TRUE(begin_file_replacement(replacement, "shot", REPLACE_LINK));
        std::fputs("new\n", replacement.file);
        ASSERT_TRUE(complete_new_file(replacement, true));
        c.before(dir);
        const file_identity seen = identify_file("shot");
        c.meanwhile(dir);
        EXPECT_EQ(place_new_file(replacement, "shot", seen), c.placed);
        EXPECT_EQ(fs::symlink_status("shot").type(), c.left);
        if (c.at_name) {
            EXPECT_EQ(dir.read_file("shot"), c.at_name);
        }
        if (dir.exists("victim")) {
            EXPECT_EQ(dir.read_file("victim"), "keep\n");
        }
        if (dir.exists("shot/keep")) {
            EXPECT_EQ(dir.read_file("shot/keep"), "x");
        }
        EXPECT_EQ(temp_files_beside("shot"), c.placed == PLACE_TAKEN ? 1 : 0);
        discard_new_file(replacement);
        EXPECT_EQ(temp_files_beside("shot"), 0);
    }
}

constexpr int NO_SANDBOX_HERE = 77;

// A sandbox that refuses renameat2 (seccomp profiles answer EPERM for the calls they do not list)
// still lets the new file be placed by the calls every system has, and those keep another copy's
// file at the name as renameat2 would. A real lack of rights fails those calls too.
TEST(FileReplacement, ASandboxRefusingRenameat2StillGetsTheFilePlaced) {
    const struct {
        const char *what;
        int renameat2_error;
        int link_error;       // 0: allowed
        int rename_error;     // 0: allowed
        bool taken_meanwhile; // another copy's file appears at the name before the placing
        int placed;
        const char *at_name; // nullptr: nothing there
    } cases[] = {
        {"renameat2 refused with EPERM", EPERM, 0, 0, false, PLACE_DONE, "new\n"},
        {"renameat2 refused with EACCES", EACCES, 0, 0, false, PLACE_DONE, "new\n"},
        {"renameat2 unknown to the kernel", ENOSYS, 0, 0, false, PLACE_DONE, "new\n"},
        {"renameat2 and link refused", EPERM, EPERM, 0, false, PLACE_DONE, "new\n"},
        {"renameat2 refused, another copy's file there", EPERM, 0, 0, true, PLACE_TAKEN, "other\n"},
        {"renameat2 and link refused, another copy's file there", EPERM, EPERM, 0, true,
         PLACE_TAKEN, "other\n"},
        {"no right to put a file at the name", EACCES, EACCES, EACCES, false, PLACE_FAILED,
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        temp_dir dir;
        const pid_t child = fork();
        if (child == 0) {
            file_replacement replacement;
            if (!begin_file_replacement(replacement, "shot", REPLACE_LINK) ||
                std::fputs("new\n", replacement.file) < 0 || !complete_new_file(replacement, true))
                _exit(100);
            const file_identity seen = identify_file("shot");
            std::vector<refused_call> calls = {{SYS_renameat2, c.renameat2_error}};
            for (const long call : link_calls())
                if (c.link_error)
                    calls.push_back({call, c.link_error});
            for (const long call : plain_rename_calls())
                if (c.rename_error)
                    calls.push_back({call, c.rename_error});
            if (!refuse_calls(calls))
                _exit(NO_SANDBOX_HERE);
            if (c.taken_meanwhile && !write_text("shot", "other\n"))
                _exit(101);
            const int placed = place_new_file(replacement, "shot", seen);
            if (placed == PLACE_TAKEN)
                discard_new_file(replacement);
            _exit(placed);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == NO_SANDBOX_HERE)
            GTEST_SKIP() << "no seccomp filter can be installed here";
        EXPECT_EQ(WEXITSTATUS(status), c.placed);
        if (c.at_name)
            EXPECT_EQ(dir.read_file("shot"), c.at_name);
        else
            EXPECT_FALSE(dir.exists("shot"));
        EXPECT_EQ(temp_files_beside("shot"), 0);
    }
}

} // namespace
