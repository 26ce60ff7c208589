#pragma once

constexpr int SCREENSHOT_FILE_COUNT = 10;

// Writes the screen to the next of ./scr/screenshot_0.png .. screenshot_9.png. The number
// advances whether or not the file could be written.
void take_screenshot();
// Writes the screen as an 8-bit RGB PNG. On any failure nothing is left at path.
void write_screenshot_png(const char *path);
