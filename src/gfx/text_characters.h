// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The glyph drawn for a character the font lacks (every one past U+00FF): glyph 0 is the
// font's own empty box, and byte 0 never reaches the table as a character of its own.
constexpr uint8_t GLYPH_MISSING = 0;

// A byte that goes on a UTF-8 sequence, never one that begins a character.
constexpr bool is_utf8_continuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The bytes of the UTF-8 sequence that first begins (2 to 4), or 0 when it begins none.
int utf8_sequence_bytes(uint8_t first);

// The character at text as print_text_on_backdrop reads it: its glyph, and in bytes the number
// of bytes it takes (1 to 4). text must not be empty.
uint8_t decode_character(const char *text, int &bytes);
