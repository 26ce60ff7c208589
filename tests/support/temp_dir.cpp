// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// mkdtemp writes the unique name over the X's in pattern, so path_ is taken only afterwards. The
// old working directory is noted before the change, and the destructor returns there before it
// removes the folder.
temp_dir::temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "mancala-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
    owner_ = getpid();
    previous_cwd_ = fs::current_path().string();
    fs::current_path(path_);
}

temp_dir::~temp_dir() {
    // A child forked by a death test ends through exit too: the folder is still its parent's.
    if (getpid() != owner_)
        return;
    // Failures land in this error_code instead of being thrown, since an exception leaving a
    // destructor ends the program.
    std::error_code ignored;
    fs::current_path(previous_cwd_, ignored);
    fs::remove_all(path_, ignored);
}

void temp_dir::write_file(const std::string &name, const std::string &content) const {
    const fs::path file = fs::path(path_) / name;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

std::string temp_dir::read_file(const std::string &name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool temp_dir::exists(const std::string &name) const {
    // symlink_status does not follow links, so even a link to nothing counts as existing.
    return fs::exists(fs::symlink_status(fs::path(path_) / name));
}

int temp_files_beside(const std::string &path) {
    const fs::path file(path);
    // A bare file name has an empty parent path; its folder is the working directory.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".tmp.";
    int count = 0;
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            ++count;
    return count;
}
