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

inline void write_whole_file(const char *path, const uint8_t *data, size_t size) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}
