// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT
#include "platform/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page owns the storage: without it (a page that could open none) every save fails, as a
// full disk would make it.
EM_ASYNC_JS(int, ask_page_to_store_file, (const char *path), {
    if (!Module.store_file)
        return 0;
    return (await Module.store_file(UTF8ToString(path))) ? 1 : 0;
});

EM_ASYNC_JS(int, ask_page_to_hold_folder, (const char *folder), {
    if (!Module.hold_folder)
        return 0;
    return (await Module.hold_folder(UTF8ToString(folder))) ? 1 : 0;
});

EM_JS(void, ask_page_to_release_folder, (), {
    if (Module.release_folder)
        Module.release_folder();
});

static bool store_in_platform_storage(const std::string &path) {
    return ask_page_to_store_file(path.c_str()) != 0;
}

bool hold_saved_folder(const std::string &folder) {
    return ask_page_to_hold_folder(folder.c_str()) != 0;
}

void release_saved_folder() {
    ask_page_to_release_folder();
}
#else
static bool store_in_platform_storage(const std::string &) {
    return true;
}

bool hold_saved_folder(const std::string &) {
    return true;
}

void release_saved_folder() {}
#endif

static store_file_hook_fn store_file_hook = nullptr;

void set_store_file_hook(store_file_hook_fn hook) {
    store_file_hook = hook;
}

bool store_saved_file(const std::string &path) {
    return store_file_hook ? store_file_hook(path) : store_in_platform_storage(path);
}
