// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// A fresh folder that becomes the working directory while alive; removed afterwards.
class temp_dir {
  public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;

    const std::string &path() const { return path_; }
    // Writes a file (relative to the folder) with the given bytes.
    void write_file(const std::string &name, const std::string &content) const;
    std::string read_file(const std::string &name) const;
    bool exists(const std::string &name) const;

  private:
    std::string path_;
    std::string previous_cwd_;
    int owner_ = 0; // the process that made the folder
};

// How many temporary files of a save of path lie beside it (any process's, any attempt's).
int temp_files_beside(const std::string &path);
