// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The readers open fixed names in the working directory, so every target works in a folder of
// its own.
inline void enter_fuzz_folder() {
    char pattern[] = "/tmp/mancala-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0)
        std::abort();
}

// Makes the file extra bytes longer without writing them: a hole that costs no disk, as
// `truncate -s` makes one.
inline void add_sparse_tail(const char *path, off_t extra) {
    FILE *file = std::fopen(path, "rb");
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        std::abort();
    const off_t size = ftello(file);
    std::fclose(file);
    if (truncate(path, size + extra) != 0)
        std::abort();
}

constexpr off_t FUZZ_SPARSE_TAIL_BYTES = off_t{20} << 30;

inline void write_whole_file(const char *path, const uint8_t *data, size_t size) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}
