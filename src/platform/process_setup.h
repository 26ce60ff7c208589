// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// First thing at start-up. A launcher may start the game with descriptor 0, 1 or 2 closed: the
// next file opened (the X connection, say) would take its number, and a message meant for the
// error stream would go into it. Each closed one is opened on /dev/null. A write past the
// file-size limit (ulimit -f) fails with EFBIG instead of ending the program, so that the save
// that met it reports a failure; and one into a pipe whose reader has gone (a launcher that closed
// its log) fails with EPIPE, so that a message nobody reads is dropped and the game plays on.
void prepare_process();
