/*
 * Opens an SDL window with an OpenGL ES 3.0 context, translates SDL's events into the engine's,
 * and paces the frames. Open makes its settings before the SDL call that reads them, and logs the
 * reason when it returns null. PollEvents keeps visible_ up to date, and WaitForNextFrame uses it
 * to choose between the pacer's sleep and a long wait while hidden. Pointer positions go from
 * SDL's points, counted from the top left, to pixels counted from the lower left.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/log/Log.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/LanguageCode.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 backend talks to D-Bus, whose library keeps a connection buffer for the life of
// the process; leak-checked builds (the debug preset) should not report it as ours.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its exact name, hence the C linkage, and skips leaks
    // whose stack passes through the named library.
    return "leak:libdbus-1.so\n";
}
#endif

namespace eng {

namespace {

SDL_Window* Win(void* w) {
    return static_cast<SDL_Window*>(w);
}

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

#if defined(__linux__)
// Mesa's drivers keep per-process state reachable only from their own globals and are
// unloaded when the last context goes; pinning them keeps that state valid (a later window
// reuses the loaded driver instead of loading it again) and lets leak checkers see it.
int PinDriver(struct dl_phdr_info* info, size_t, void*) {
    const char* path = info->dlpi_name;
    // RTLD_NOLOAD keeps dlopen from loading anything new: it only finds the library already in
    // memory, and RTLD_NODELETE then marks it to stay. The handle is not needed afterwards. The
    // main program is listed with an empty path and matches none of the names.
    if (path && (std::strstr(path, "/dri/") || std::strstr(path, "libEGL_mesa") ||
                 std::strstr(path, "libgallium")))
        dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}
void PinGraphicsDrivers() {
    dl_iterate_phdr(PinDriver, nullptr);
}
#else
void PinGraphicsDrivers() {}
#endif

}  // namespace

// A driver chosen through SDL_VIDEODRIVER counts as a display. Open sets that variable itself when
// it falls back to offscreen, so the answer is true from then on.
bool SdlWindow::DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

std::string SdlWindow::SystemLanguage() {
    // SDL_Quit shuts down every subsystem, so it may run below only if this call started SDL. When
    // a window is already open its video is running, and ownInit stays false.
    const bool ownInit = !SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(0) == 0;
    std::string code = "en";
    // The list is in order of preference and ends with an entry whose language is null, so an
    // empty list leaves "en".
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language)
            code = LanguageCodeFromLocale(locales[0].language,
                                          locales[0].country ? locales[0].country : "");
        // By now the code is a string of its own and no longer points into the list.
        SDL_free(locales);
    }
    if (ownInit) SDL_Quit();
    return code;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !EnvSet("SDL_VIDEODRIVER")) {
        if (!options.allowOffscreen) {
            Log::Error("Window: no display (DISPLAY and WAYLAND_DISPLAY unset)");
            return nullptr;
        }
        // SDL's offscreen driver renders through EGL without a window system; the dummy
        // driver would give no GL context at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Touch and mouse are reported separately by us; SDL must not synthesise one from the
    // other or every tap would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads these hints when video starts, so they come before SDL_InitSubSystem. This one and
    // the next ask for a real OpenGL ES library, and for EGL instead of GLX on X11.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Errorf("Window: SDL video does not start: {}", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // With a display set, SDL quietly falls back to offscreen when its X11 start fails (a
    // server still busy with the previous window, a briefly refused connection); ask for X11
    // by name a few times so the failure is reported and usually overcome.
    for (int attempt = 0; attempt < 3 && EnvSet("DISPLAY") && !EnvSet("SDL_VIDEODRIVER") &&
                          driver && std::string(driver) == "offscreen";
         ++attempt) {
        // The driver is chosen when the video subsystem starts, so it has to stop before another
        // can be tried. Events stay up meanwhile.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // A short pause gives the X server time to recover; three attempts add at most 0.3 seconds
        // of it.
        SDL_Delay(100);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ok)
            Log::Warningf("Window: X11 on {} did not start ({}); retrying", std::getenv("DISPLAY"),
                          SDL_GetError());
        // Clearing the hint gives SDL back its free choice of driver for the start below.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        // After a failed X11 start no video is running. Starting it again keeps the code below
        // working, and if the result is offscreen once more, the loop condition asks for another
        // attempt.
        if (!ok && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Errorf("Window: SDL video does not start: {}", SDL_GetError());
            return nullptr;
        }
        driver = SDL_GetCurrentVideoDriver();
    }
    // offscreen_ is settled after the last attempt, because it decides about vertical sync here
    // and in SetVsync.
    w->offscreen_ = driver && std::string(driver) == "offscreen";
    if (w->offscreen_ && EnvSet("DISPLAY") && !EnvSet("SDL_VIDEODRIVER"))
        Log::Warningf("Window: display {} not reachable; rendering offscreen",
                      std::getenv("DISPLAY"));
    // These attributes shape the window's pixel format as well as the context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Multisampling happens in the renderer's own target, resolved into this buffer.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    // High DPI lets the drawable have more pixels than the window has points, which is why
    // PixelPosition has to scale.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // This kind of full screen keeps the desktop's resolution and does not switch the display
    // mode.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side is replaced separately: 30 by 800 opens as 540 by 800.
    const int width = options.width >= 64 ? options.width : 540;
    const int height = options.height >= 64 ? options.height : 960;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        Log::Errorf("Window: cannot open a {}x{} window: {}", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(Win(w->window_));
    if (!w->context_) {
        Log::Errorf("Window: no OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(Win(w->window_));
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The swap interval set below applies to the current context, so this has to come first.
    SDL_GL_MakeCurrent(Win(w->window_), w->context_);
    // Creating the context has loaded the graphics driver; earlier there would be nothing to pin.
    PinGraphicsDrivers();
    // vsync_ records what was achieved, not what was asked: it is true only if sync was wanted,
    // the window is on a display and SDL accepted the interval.
    w->vsync_ = options.vsync && !w->offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    // Sync is turned off explicitly, since a driver may have it on by default.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisableScreenSaver();
    w->fullscreen_ = options.fullscreen;
    w->visible_ = !options.hidden;
    w->lastPresent_ = SDL_GetPerformanceCounter();
    const Viewport d = w->DrawableSize();
    Log::Infof("Window: {}x{} points, {}x{} pixels, driver {}, vsync {}", width, height, d.width,
               d.height, driver ? driver : "?", w->vsync_ ? "on" : "off");
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window, and both go before the video subsystem they belong to.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Win(window_));
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Asks SDL on each call, so the size is current right after a resize or a full screen switch.
Viewport SdlWindow::DrawableSize() const {
    Viewport v;
    SDL_GL_GetDrawableSize(Win(window_), &v.width, &v.height);
    return v;
}

int SdlWindow::WindowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(window_), &w, &h);
    return w;
}

int SdlWindow::WindowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(window_), &w, &h);
    return h;
}

void SdlWindow::SetFullscreen(bool on) {
    // fullscreen_ changes only after SDL agreed, so the next F11 toggles from the real state.
    if (SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warningf("Window: full screen {} failed: {}", on ? "on" : "off", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

// Takes the middle of a window point, scales it and flips y. In a 540x960 window with 1080x1920
// pixels the scale is 2, so the top left point (0, 0) becomes x = 1 and y = 1920 - 1 = 1919. A
// window size of zero uses a scale of 1.
void SdlWindow::PixelPosition(int wx, int wy, float& x, float& y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    const Viewport d = DrawableSize();
    const float sx = ww > 0 ? static_cast<float>(d.width) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.height) / wh : 1.0f;
    x = (static_cast<float>(wx) + 0.5f) * sx;
    y = static_cast<float>(d.height) - (static_cast<float>(wy) + 0.5f) * sy;
}

// Gives SDL's arbitrary 64-bit finger id a slot from 0 to 9 that it keeps until the finger lifts.
// Returns -1 for an unknown finger when create is false, and when all ten slots are taken.
int SdlWindow::TouchSlot(int64_t finger, bool create) {
    // The used flag has to be tested too, because a freed slot still holds the id of its last
    // finger.
    for (int i = 0; i < 10; ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return i;
    if (!create) return -1;
    // Slot 0 is the mouse's on the desktop; real touches take the lowest free slot so the
    // first finger on a phone is touch 0, as the game expects.
    for (int i = 0; i < 10; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    return -1;
}

void SdlWindow::PollEvents(PlatformEventQueue& out) {
    SDL_Event e;
    const Viewport d = DrawableSize();
    while (SDL_PollEvent(&e)) {
        // A fresh event each time keeps a position or size from carrying over into the next one.
        PlatformEvent pe;
        switch (e.type) {
            case SDL_QUIT:
                pe.type = PlatformEventType::Quit;
                out.Push(pe);
                break;
            // Leaving sends FocusLost and then Hidden; coming back sends the mirror image, Shown
            // and then FocusGained, so focus is held only while visible.
            case SDL_APP_WILLENTERBACKGROUND:
                pe.type = PlatformEventType::FocusLost;
                out.Push(pe);
                visible_ = false;
                pe.type = PlatformEventType::Hidden;
                out.Push(pe);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                visible_ = true;
                pe.type = PlatformEventType::Shown;
                out.Push(pe);
                pe.type = PlatformEventType::FocusGained;
                out.Push(pe);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        pe.type = PlatformEventType::FocusGained;
                        out.Push(pe);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pe.type = PlatformEventType::FocusLost;
                        out.Push(pe);
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Hiding and minimising can both be reported for one action; testing
                        // visible_ turns them into a single Hidden.
                        if (visible_) {
                            visible_ = false;
                            pe.type = PlatformEventType::Hidden;
                            out.Push(pe);
                        }
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Any of the three shows that the window is back, and only the first of
                        // them sends Shown.
                        if (!visible_) {
                            visible_ = true;
                            pe.type = PlatformEventType::Shown;
                            out.Push(pe);
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        resized_ = true;
                        // The event itself carries points, so the size in pixels is asked from the
                        // window.
                        const Viewport now = DrawableSize();
                        pe.type = PlatformEventType::Resized;
                        pe.width = now.width;
                        pe.height = now.height;
                        out.Push(pe);
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key would otherwise flip full screen or send Back over and over.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    SetFullscreen(!fullscreen_);
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    pe.type = PlatformEventType::Back;
                    out.Push(pe);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Mouse events that SDL derives from a touch are skipped, as the finger events
                // already report it.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // SDL numbers the buttons differently, with middle before right, so they are
                // mapped by name. Other buttons stay at -1 and are ignored.
                int button = -1;
                if (e.button.button == SDL_BUTTON_LEFT)
                    button = 0;
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    button = 1;
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    button = 2;
                if (button < 0) break;
                pe.type = down ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
                pe.id = button;
                PixelPosition(e.button.x, e.button.y, pe.x, pe.y);
                out.Push(pe);
                // The left button also acts as touch 0: one click queues MouseDown and then
                // TouchBegan at the same position, and letting go queues the matching pair.
                if (button == 0) {
                    pe.type = down ? PlatformEventType::TouchBegan : PlatformEventType::TouchEnded;
                    pe.id = 0;
                    out.Push(pe);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pe.type = PlatformEventType::MouseMove;
                PixelPosition(e.motion.x, e.motion.y, pe.x, pe.y);
                out.Push(pe);
                // The touch copy moves only while the left button is held, since a finger has no
                // hovering.
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    pe.type = PlatformEventType::TouchMoved;
                    pe.id = 0;
                    out.Push(pe);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                pe.type = PlatformEventType::Wheel;
                float y = static_cast<float>(e.wheel.y);
                // With natural scrolling SDL reports the opposite sign; turning it back keeps
                // positive as away from the user.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                pe.wheel = y;
                int mx = 0, my = 0;
                // The pointer's position comes from the mouse state, in window points like the
                // other mouse events.
                SDL_GetMouseState(&mx, &my);
                PixelPosition(mx, my, pe.x, pe.y);
                out.Push(pe);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. Later events of a finger that got
                // none, such as an eleventh, are ignored.
                const int slot = TouchSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                pe.id = slot;
                // Touch positions are fractions of the window from the top left: y 0.25 on 1920
                // pixels becomes 0.75 * 1920 = 1440 from the bottom.
                pe.x = e.tfinger.x * d.width;
                pe.y = (1.0f - e.tfinger.y) * d.height;
                if (e.type == SDL_FINGERDOWN)
                    pe.type = PlatformEventType::TouchBegan;
                else if (e.type == SDL_FINGERMOTION)
                    pe.type = PlatformEventType::TouchMoved;
                else {
                    pe.type = PlatformEventType::TouchEnded;
                    // The slot is free for the next finger at once. If touch 0 lifts while touch 1
                    // stays down, touch 1 keeps its number and a new finger becomes touch 0.
                    fingerUsed_[slot] = false;
                }
                out.Push(pe);
                break;
            }
            default:
                break;
        }
    }
}

void SdlWindow::SetVsync(bool on) {
    // Offscreen there is no display to sync with, and vsync_ stays false as Open left it.
    if (offscreen_) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
        Log::Warningf("Window: vertical sync {} refused: {}", on ? "on" : "off", SDL_GetError());
        // WaitForNextFrame passes vsync_ to the pacer, so after a refusal the pacer is told not to
        // count on the swap for timing.
        vsync_ = false;
        return;
    }
    vsync_ = on;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(Win(window_));
    lastPresent_ = SDL_GetPerformanceCounter();
}

// Ends a frame by waiting. A hidden window blocks until an event or hiddenWaitMs, and a visible
// one sleeps until the time the pacer names. Both report the time really spent to FrameStats, so
// waiting does not count as work.
void SdlWindow::WaitForNextFrame(bool idle) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!visible_) {
        const uint64_t before = SDL_GetPerformanceCounter();
        // With a null event SDL leaves what arrived in its queue, so PollEvents still gets the
        // event that ended the wait.
        SDL_WaitEventTimeout(nullptr, hiddenWaitMs);
        if (FrameStats* stats = FrameStats::Current())
            stats->AddSleep(static_cast<double>(SDL_GetPerformanceCounter() - before) / freq);
        // The hidden wait did not follow the pacer's timing, so pacing starts afresh.
        pacer_.Restart();
        return;
    }
    // An idle frame lasts 1 / idleFps seconds: 30 gives about 33 ms. Zero or less would make no
    // usable interval, so 15 is used, about 67 ms.
    pacer_.SetInterval(idle ? 1.0 / (idleFps > 0 ? idleFps : 15) : FramePacer::kDefaultInterval);
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / freq;
    const double wake = pacer_.AfterFrame(now, vsync_);
    // wake is a point in time on the same clock as now; if it has already come, the next frame
    // starts without sleeping.
    if (wake <= now) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(wake - now));
    // The clock is read again because a sleep can last longer than asked: planned for 12 ms, it
    // may take 13, and 13 is what gets recorded.
    if (FrameStats* stats = FrameStats::Current())
        stats->AddSleep(static_cast<double>(SDL_GetPerformanceCounter()) / freq - now);
}

}  // namespace eng
