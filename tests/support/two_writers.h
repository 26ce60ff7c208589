// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Two copies of the game saving into one folder at once (two launchers, a double start): each
// child process saves saves_each times, while this process looks at the file as often as it can.
// save(copy) is one save of copy 0 or 1 and tells whether it reported success; look() checks what
// a reader sees at this moment and gives "" when that is fine, else what was wrong. Returns the
// first fault seen, or "".
inline std::string race_two_writers(const std::function<bool(int copy)> &save,
                                    const std::function<std::string()> &look, int saves_each) {
    pid_t children[2] = {-1, -1};
    for (int copy = 0; copy < 2; ++copy) {
        children[copy] = fork();
        if (children[copy] == 0) {
            int failed = 0;
            for (int i = 0; i < saves_each; ++i)
                failed += save(copy) ? 0 : 1;
            _exit(failed > 0 ? 1 : 0);
        }
        if (children[copy] < 0)
            return "fork failed";
    }
    std::string fault;
    int running = 2;
    int statuses[2] = {0, 0};
    while (running > 0) {
        if (fault.empty())
            fault = look();
        for (int copy = 0; copy < 2; ++copy)
            if (children[copy] > 0 && waitpid(children[copy], &statuses[copy], WNOHANG) > 0) {
                children[copy] = -1;
                --running;
            }
    }
    for (int copy = 0; fault.empty() && copy < 2; ++copy)
        if (!WIFEXITED(statuses[copy]) || WEXITSTATUS(statuses[copy]) != 0)
            fault = "copy " + std::to_string(copy) + " reported a failed save";
    if (fault.empty())
        fault = look();
    return fault;
}
