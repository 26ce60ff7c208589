#pragma once

// Pads the string in buffer with spaces, or cuts it, to exactly width characters.
// The buffer must hold at least width + 1 bytes.
void fit_text(char *buffer, int width);
