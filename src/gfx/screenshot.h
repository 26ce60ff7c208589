#pragma once

// Writes the screen to the next of ./scr/screenshot_0.png .. screenshot_9.png.
void take_screenshot();
void write_screenshot_png(const char *path);
