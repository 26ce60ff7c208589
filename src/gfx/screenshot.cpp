#include "gfx/screenshot.h"

void take_screenshot() {}

void write_screenshot_png(const char *path) { (void)path; }
