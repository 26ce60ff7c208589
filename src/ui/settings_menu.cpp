#include "ui/settings_menu.h"

int settings_menu() { return 1; }
