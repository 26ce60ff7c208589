#include "ai/cpu_turn.h"

int cpu_turn() { return 0; }

int choose_cpu_move() { return 0; }
