// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
#include "platform/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page owns the storage: without its store_files (a page that could open none) every save
// fails, as a full disk would make it.
EM_ASYNC_JS(int, ask_page_to_store_files, (), {
    if (!Module.store_files)
        return 0;
    return (await Module.store_files()) ? 1 : 0;
});

static bool store_in_platform_storage() {
    return ask_page_to_store_files() != 0;
}
#else
static bool store_in_platform_storage() {
    return true;
}
#endif

static store_files_hook_fn store_files_hook = nullptr;

void set_store_files_hook(store_files_hook_fn hook) {
    store_files_hook = hook;
}

bool store_saved_files() {
    return store_files_hook ? store_files_hook() : store_in_platform_storage();
}
