#include "ui/fit_text.h"

#include <cstring>

void fit_text(char *buffer, int width) {
    for (int i = static_cast<int>(std::strlen(buffer)); i < width; ++i)
        buffer[i] = ' ';
    buffer[width] = '\0';
}
