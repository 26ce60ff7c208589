// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

#include <sys/resource.h>

#include <csignal>

// While alive, no regular file of this process grows: every write to one fails as on a full
// medium (the process ignores SIGXFSZ meanwhile, so a write just reports the error).
class full_medium {
  public:
    full_medium() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~full_medium() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }
    full_medium(const full_medium &) = delete;
    full_medium &operator=(const full_medium &) = delete;

  private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};
