// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// In a build whose tests run under an emulator, death tests of the "threadsafe" style start this
// program again through that emulator: the host cannot run the target's programs by itself.
// Call after InitGoogleTest. Elsewhere, and on the target itself, it changes nothing.
void route_death_tests_through_emulator();
