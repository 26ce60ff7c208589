// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

// Linked into a copy of the device's check program for counting its frames, never into the game
// itself: it plays a key script from the file named by MANCALA_KEY_SCRIPT, one word per button
// reading, on a mocked clock, so that no wait sleeps and every run counts the same.
//
//   +KEY   the key goes down at this reading    -KEY   the key comes up at this reading
//   .      a reading with no new key            # to the end of the line: a comment
//
// KEY is one of UP RIGHT DOWN LEFT SPACE LCTRL LALT LSHIFT ESCAPE RETURN TAB BACKSPACE. Each
// reading moves the clock on by FEED_READING_MS, past both repeat windows; pauses and idle waits
// move it on by their length. When the script runs out, a quit request ends the game as a quit
// signal would.

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/buttons.h"
#include "platform/pause.h"
#include "platform/quit_request.h"

namespace {

constexpr uint32_t FEED_READING_MS = 200;

struct feed_key {
    const char *name;
    uint8_t scancode; // the Linux key code, as the dummy back-end reports it
};

constexpr std::array<feed_key, 12> FEED_KEYS = {{
    {"UP", 103},
    {"RIGHT", 106},
    {"DOWN", 108},
    {"LEFT", 105},
    {"SPACE", 57},
    {"LCTRL", 29},
    {"LALT", 56},
    {"LSHIFT", 42},
    {"ESCAPE", 1},
    {"RETURN", 28},
    {"TAB", 15},
    {"BACKSPACE", 14},
}};

struct feed_step {
    bool has_key;
    bool down;
    uint8_t scancode;
};

std::vector<feed_step> feed_steps;
size_t feed_next = 0;
uint32_t feed_now_ms = 0;

[[noreturn]] void refuse_script(const char *what, const std::string &word) {
    std::fprintf(stderr, "key_feeder: %s%s\n", what, word.c_str());
    std::exit(2);
}

feed_step read_step(const std::string &word) {
    if (word == ".")
        return {false, false, 0};
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-'))
        refuse_script("not a step: ", word);
    for (const feed_key &key : FEED_KEYS)
        if (word.compare(1, std::string::npos, key.name) == 0)
            return {true, word[0] == '+', key.scancode};
    refuse_script("no such key: ", word);
}

void read_script(const char *path) {
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        refuse_script("cannot read the script ", path);
    std::string word;
    bool in_comment = false;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c == '#')
            in_comment = true;
        const bool ends_word = c == EOF || c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (ends_word && !word.empty()) {
            feed_steps.push_back(read_step(word));
            word.clear();
        } else if (!ends_word && !in_comment) {
            word += static_cast<char>(c);
        }
        if (c == '\n')
            in_comment = false;
        if (c == EOF)
            break;
    }
    std::fclose(file);
}

uint32_t feed_reading_ms() {
    if (feed_next >= feed_steps.size()) {
        request_quit();
        return feed_now_ms;
    }
    const feed_step &step = feed_steps[feed_next++];
    feed_now_ms += FEED_READING_MS;
    if (step.has_key) {
        SDL_Event event{};
        event.type = step.down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = step.down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = step.scancode;
        SDL_PushEvent(&event);
    }
    return feed_now_ms;
}

void feed_wait(uint32_t duration_us) {
    feed_now_ms += duration_us / 1000;
}

// Before main: the hooks are plain pointers that the game leaves alone.
[[maybe_unused]] const bool feed_installed = [] {
    const char *path = std::getenv("MANCALA_KEY_SCRIPT");
    if (!path || !*path)
        refuse_script("MANCALA_KEY_SCRIPT names no script", "");
    read_script(path);
    set_ticks_hook(feed_reading_ms);
    set_pause_hook(feed_wait);
    set_idle_hook(feed_wait);
    return true;
}();

} // namespace
