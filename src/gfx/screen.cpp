// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

#include "gfx/screen.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/window_icon.h"
#include "platform/pointer.h"

SDL_Surface *screen = nullptr;
SDL_Surface *window_surface = nullptr;
int window_scale = 1;

uint16_t *pixel_at(int x, int y) {
    return static_cast<uint16_t *>(screen->pixels) + SCREEN_PITCH_PIXELS * y + x;
}

int read_scale_request(const char *text) {
    if (!text || !*text)
        return 0;
    if (text[0] < '1' || text[0] > '0' + SCALE_MAX || text[1] != '\0')
        return -1;
    return text[0] - '0';
}

int fit_window_scale(int desktop_width, int desktop_height) {
    for (int factor = SCALE_DEFAULT_MAX; factor > 1; --factor)
        if (SCREEN_WIDTH * factor + SCALE_DESKTOP_MARGIN_PIXELS <= desktop_width &&
            SCREEN_HEIGHT * factor + SCALE_DESKTOP_MARGIN_PIXELS <= desktop_height)
            return factor;
    return 1;
}

void scale_surface(const SDL_Surface *source, SDL_Surface *target, int factor) {
    const int width = source->w * factor;
    const int target_pitch_pixels = target->pitch / 2;
    for (int y = 0; y < source->h; ++y) {
        const auto *from = reinterpret_cast<const uint16_t *>(
            static_cast<const uint8_t *>(source->pixels) + y * source->pitch);
        auto *first_row =
            static_cast<uint16_t *>(target->pixels) + y * factor * target_pitch_pixels;
        uint16_t *to = first_row;
        for (int x = 0; x < source->w; ++x)
            for (int k = 0; k < factor; ++k)
                *to++ = from[x];
        for (int k = 1; k < factor; ++k)
            std::memcpy(first_row + k * target_pitch_pixels, first_row,
                        static_cast<size_t>(width) * sizeof(uint16_t));
    }
}

// Only a desktop window is enlarged; the device's framebuffer and the test back-end show the
// screen surface itself, as they always did.
static bool driver_shows_a_window() {
    char name[32];
    return SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, "x11") == 0;
}

static int choose_window_scale() {
    if (!driver_shows_a_window())
        return 1;
    const char *request = std::getenv("MANCALA_SCALE");
    const int factor = read_scale_request(request);
    if (factor > 0)
        return factor;
    if (factor < 0)
        std::fprintf(stderr,
                     "mancala: MANCALA_SCALE=%s is not 1, 2, 3 or 4; sizing the window "
                     "to the desktop\n",
                     request);
    // Before the first video mode this is the desktop's own size.
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    return desktop ? fit_window_scale(desktop->current_w, desktop->current_h) : 1;
}

// The game keeps drawing into a 320x240 surface of the window's pixel format, so colours, pixel
// addresses and screenshots stay exactly as on the device; flip_screen enlarges it.
static bool open_scaled_window(int factor) {
    window_surface =
        SDL_SetVideoMode(SCREEN_WIDTH * factor, SCREEN_HEIGHT * factor, 16, SDL_SWSURFACE);
    if (!window_surface)
        return false;
    const SDL_PixelFormat *format = window_surface->format;
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, 16, format->Rmask,
                                  format->Gmask, format->Bmask, 0);
    if (!screen) {
        window_surface = nullptr;
        return false;
    }
    window_scale = factor;
    return true;
}

static constexpr Uint32 SCREEN_SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
// A desktop's X server first: where there is one, the framebuffer belongs to its console.
static constexpr const char *SCREEN_VIDEO_DRIVERS[] = {"x11", "fbcon"};

// Left to itself SDL goes down its whole list of back-ends, and with no display at all it ends
// on a text-mode one that draws the game as characters on the terminal, where it cannot be
// played or seen from a launcher. Only the back-ends the game is made for are tried: the
// device's framebuffer and a desktop's X server; any other (dummy, for the tests) only when the
// environment names it.
static int start_sdl() {
    // The framebuffer back-end refuses to start without a mouse unless told it may: a handheld
    // has none.
    setenv("SDL_NOMOUSE", "1", 0);
    const char *named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named)
        return SDL_Init(SCREEN_SDL_SUBSYSTEMS) == 0;
    // Each back-end's own reason is kept: on the device, a framebuffer that is there but cannot
    // be opened (no console, no permission) must not read as no framebuffer at all.
    std::string reasons;
    for (const char *driver : SCREEN_VIDEO_DRIVERS) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        const bool started = SDL_Init(SCREEN_SDL_SUBSYSTEMS) == 0;
        unsetenv("SDL_VIDEODRIVER");
        // SDL 1.2 over SDL 2 (sdl12-compat) may start a back-end of its own choosing instead,
        // such as one that draws into memory and shows nothing.
        char name[32] = "";
        if (started && SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, driver) == 0)
            return 1;
        const std::string reason = !started ? std::string(SDL_GetError())
                                   : *name  ? std::string("started ") + name + " instead"
                                            : std::string("started no back-end it names");
        reasons += (reasons.empty() ? "" : "; ") + std::string(driver) + ": " + reason;
        SDL_Quit();
    }
    SDL_SetError("no display found (%s)", reasons.c_str());
    return 0;
}

int open_screen() {
    if (!start_sdl())
        return 0;
    SDL_JoystickEventState(SDL_ENABLE);
    SDL_JoystickOpen(0); // no joystick on most machines; the failure changes nothing
    if (driver_shows_a_window())
        set_window_icon(); // SDL takes the icon only before the first video mode
    const int factor = choose_window_scale();
    // A window too large for the display falls back to the plain size.
    if (factor == 1 || !open_scaled_window(factor)) {
        window_surface = nullptr;
        window_scale = 1;
        screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_SWSURFACE);
    }
    if (!screen)
        return 0;
    set_pointer_scale(window_scale);
    // A desktop window may be played with the mouse; the device has no pointer to show
    // (docs/quirks.md).
    SDL_ShowCursor(driver_shows_a_window() ? SDL_ENABLE : SDL_DISABLE);
    // Nothing reads the pointer's motion (a press carries its own place), and motion piled up
    // during a pause would fill SDL's queue and push out later events, a key's release among them.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_WM_SetCaption("Mancala", "Mancala"); // names the window on a desktop; the device has none
    return 1;
}

void quit_program(int status) {
    SDL_Quit();
    std::exit(status);
}

uint32_t map_color(int r, int g, int b) {
    return SDL_MapRGB(screen->format, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                      static_cast<uint8_t>(b));
}

int flip_screen() {
    if (!window_surface)
        return SDL_Flip(screen);
    if (SDL_MUSTLOCK(window_surface) && SDL_LockSurface(window_surface) < 0)
        return -1;
    scale_surface(screen, window_surface, window_scale);
    if (SDL_MUSTLOCK(window_surface))
        SDL_UnlockSurface(window_surface);
    return SDL_Flip(window_surface);
}

// Every frame of the game is shown through here. Some are drawn and flipped more than once in
// a row, deliberately, as the game has always shown them: the splash and each help page twice,
// the black screen after the menu twice, the board twice before a screenshot and ten times after
// the menu. A repeat draws the same picture again, so nothing on screen changes by it.
void present_frame(frame_draw_fn draw, const void *what, int times) {
    for (int i = 0; i < times; ++i) {
        draw(what);
        flip_screen();
    }
}

void fill_screen(uint32_t color) {
    // Two pixels a store: the same memory, half the stores.
    using pixel_pair = uint32_t __attribute__((may_alias));
    const auto value = static_cast<uint16_t>(color);
    const pixel_pair pair = uint32_t{value} << 16 | value;
    auto *p = static_cast<pixel_pair *>(screen->pixels);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT / 2; ++i)
        p[i] = pair;
}

void draw_frame(int x, int y, int w, int h, uint32_t color) {
    const auto value = static_cast<uint16_t>(color);
    for (int i = 0; i < w; ++i) {
        *pixel_at(x + i, y) = value;
        *pixel_at(x + i, y + h) = value;
    }
    for (int j = 0; j < h; ++j) {
        *pixel_at(x, y + j) = value;
        *pixel_at(x + w, y + j) = value;
    }
    *pixel_at(x + w, y + h) = value;
}
