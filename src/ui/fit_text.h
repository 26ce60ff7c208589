// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Pads the string in buffer with spaces, or cuts it, to exactly width characters as
// print_text_on_backdrop draws them. The buffer must hold the cut text, the padding and the end.
void fit_text(char *buffer, int width);
