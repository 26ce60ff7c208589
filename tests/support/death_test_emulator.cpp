// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "support/death_test_emulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include "test_emulator.h"

void route_death_tests_through_emulator() {
#ifdef MANCALA_TEST_EMULATOR
    static const char *const emulator[] = {MANCALA_TEST_EMULATOR};
    // On the device there is no emulator, and the program re-runs itself.
    if (access(emulator[0], X_OK) != 0)
        return;
    std::vector<std::string> argv(std::begin(emulator), std::end(emulator));
    const std::vector<std::string> own = testing::internal::GetArgvs();
    // The emulator has to come first: {emu, -x} and {prog, --f} become emu -x prog --f.
    argv.insert(argv.end(), own.begin(), own.end());
    testing::internal::SetInjectableArgvs(argv);
#endif
}
