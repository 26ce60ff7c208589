// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/text_characters.h"

int utf8_sequence_bytes(uint8_t first) {
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}

uint8_t decode_character(const char *text, int &bytes) {
    const auto *p = reinterpret_cast<const uint8_t *>(text);
    const uint8_t code = p[0];
    // Two-byte UTF-8 for U+0080..U+00FF maps onto the Latin-1 glyphs.
    if ((code == 0xC2 || code == 0xC3) && is_utf8_continuation(static_cast<uint8_t>(p[1]))) {
        bytes = 2;
        return code == 0xC3 ? static_cast<uint8_t>(p[1] | 0x40) : p[1];
    }
    const int length = utf8_sequence_bytes(code);
    int k = 1;
    while (k < length && is_utf8_continuation(p[k]))
        ++k;
    if (length > 0 && k == length) {
        bytes = length;
        return GLYPH_MISSING;
    }
    // Not UTF-8 (a Latin-1 file, say): the byte is its own glyph.
    bytes = 1;
    return code;
}
