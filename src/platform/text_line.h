// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#pragma once

// Ends a line read by fgets at its first LF, then at its first CR, so that a line ended by CR LF
// reads as one ended by LF alone. Text after a CR within the line is dropped with it.
void cut_line_end(char *line);
