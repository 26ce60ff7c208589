// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_folder.h"
#include "ui/help_text.h"

// Any file becomes at most 4096 entries of at most 511 bytes with no line ends left in them. An
// input that ends in an odd byte is also followed by a sparse 20 GB, which must not hold the
// reading (the target's time limit catches that).
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    enter_fuzz_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    write_whole_file("./help.txt", data, size);
    if (size > 0 && (data[size - 1] & 1))
        add_sparse_tail("./help.txt", FUZZ_SPARSE_TAIL_BYTES);
    help_line_count = -1;
    load_help_text();
    if (help_line_count < 0 || help_line_count > HELP_MAX_LINES)
        std::abort();
    for (int i = 0; i < help_line_count; ++i) {
        const char *line = help_lines[i];
        if (!line || std::strlen(line) > 511 || std::strchr(line, '\n') || std::strchr(line, '\r'))
            std::abort();
    }
    // The game keeps the lines for its whole run; here every input starts afresh.
    for (int i = 0; i < help_line_count; ++i) {
        std::free(help_lines[i]);
        help_lines[i] = nullptr;
    }
    help_line_count = -1;
    return 0;
}
