/*
 * Both calls return fixed results: 0 from loading, 1 from saving.
 */
#include "app/config_file.h"

int load_config() { return 0; }

int save_config() { return 1; }
