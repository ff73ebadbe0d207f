#include "app/window/GraphicsWindow.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>
#include <optional>

#include "app/window/Gl.h"
#include "app/window/UiRenderer.h"
#include "imgui_impl_sdl.h"

namespace {

constexpr const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#ifdef __EMSCRIPTEN__
// A browser's WebGL 2 is OpenGL ES 3.0.
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr int kGlMinorVersion = 0;
constexpr bool kPagePacesFrames = true;
#else
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr int kGlMinorVersion = 3;
constexpr bool kPagePacesFrames = false;
#endif
// The UI font is rasterised once at this size and scaled with the window.
constexpr float kUiFontPixels = 64;

WindowEvent::Key keyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE: return WindowEvent::Key::Escape;
        case SDL_SCANCODE_F1: return WindowEvent::Key::F1;
        case SDL_SCANCODE_F2: return WindowEvent::Key::F2;
        case SDL_SCANCODE_F5: return WindowEvent::Key::F5;
        case SDL_SCANCODE_Q: return WindowEvent::Key::Q;
        case SDL_SCANCODE_E: return WindowEvent::Key::E;
        case SDL_SCANCODE_UP: return WindowEvent::Key::Up;
        case SDL_SCANCODE_DOWN: return WindowEvent::Key::Down;
        case SDL_SCANCODE_LEFT: return WindowEvent::Key::Left;
        case SDL_SCANCODE_RIGHT: return WindowEvent::Key::Right;
        case SDL_SCANCODE_W: return WindowEvent::Key::W;
        case SDL_SCANCODE_A: return WindowEvent::Key::A;
        case SDL_SCANCODE_S: return WindowEvent::Key::S;
        case SDL_SCANCODE_D: return WindowEvent::Key::D;
        case SDL_SCANCODE_SPACE: return WindowEvent::Key::Space;
        case SDL_SCANCODE_C: return WindowEvent::Key::C;
        default: return WindowEvent::Key::Other;
    }
}

}  // namespace

struct GraphicsWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    ImGuiContext* ui = nullptr;
    bool sdlBackend = false;
    std::optional<UiRenderer> uiRenderer;
    // Frames are paced to the display: by the driver's vsync where it has one, else by waiting
    // out the rest of the display's frame after each swap (Xvfb and software GL ignore vsync).
    bool paced = false;
    Uint64 lastPresent = 0;

    double displayFrameSeconds() const {
        SDL_DisplayMode mode;
        int display = SDL_GetWindowDisplayIndex(window);
        int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        return 1.0 / (hz > 0 ? hz : 60);
    }

    void waitForDisplay() {
        const double period = displayFrameSeconds();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        if (lastPresent != 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent) / frequency;
            // A swap that really waited for the display took about a period; one that came back
            // early did not, and the rest of the period is slept here.
            if (spent < period * 0.95) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        }
        lastPresent = SDL_GetPerformanceCounter();
    }

    ~Impl() {
        uiRenderer.reset();
        if (sdlBackend) ImGui_ImplSDL2_Shutdown();
        if (ui) ImGui::DestroyContext(ui);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    void toPixels(float& x, float& y) const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        if (w > 0 && h > 0) {
            x *= static_cast<float>(pw) / static_cast<float>(w);
            y *= static_cast<float>(ph) / static_cast<float>(h);
        }
    }
};

GraphicsWindow::GraphicsWindow(const WindowSettings& settings) : impl_(std::make_unique<Impl>()) {
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches come as finger events; mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("no video: ") + SDL_GetError());
    impl_->videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    impl_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!impl_->window) throw WindowError(std::string("no window: ") + SDL_GetError());
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) throw WindowError(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (settings.offscreen) {
        SDL_GL_SetSwapInterval(0);
    } else if (kPagePacesFrames) {
        // The page's animation frames run the game once a display refresh; a wait here would
        // only spin the phone's processor (a page's sleep is a busy loop).
    } else {
        // Adaptive vsync where the driver has it (a late frame tears rather than waits a whole
        // period), else plain vsync; either way present() never runs faster than the display.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        impl_->paced = true;
    }

    IMGUI_CHECKVERSION();
    impl_->ui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the game
    io.LogFilename = nullptr;
    std::error_code ec;
    if (std::filesystem::exists(kUiFont, ec)) io.Fonts->AddFontFromFileTTF(kUiFont, kUiFontPixels);
    else io.Fonts->AddFontDefault();
    impl_->sdlBackend = ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context);
    if (!impl_->sdlBackend) throw WindowError("Dear ImGui could not start on the window");
    impl_->uiRenderer.emplace();
}

GraphicsWindow::~GraphicsWindow() = default;

PixelSize GraphicsWindow::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(impl_->window, &size.width, &size.height);
    return size;
}

float GraphicsWindow::pixelRatio() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    const PixelSize size = drawableSize();
    if (w <= 0 || size.width <= 0) return 1;
    // Quarters: a recording's screen line stays short.
    return std::clamp(std::round(4.0f * static_cast<float>(size.width) / static_cast<float>(w)) / 4.0f, 0.5f, 8.0f);
}

bool GraphicsWindow::nextEvent(WindowEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        event = WindowEvent{};
        switch (e.type) {
            case SDL_QUIT: event.kind = WindowEvent::Kind::Quit; return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) continue;
                event.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
                event.key = keyOf(e.key.keysym.scancode);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) continue;
                event.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp;
                event.x = static_cast<float>(e.button.x);
                event.y = static_cast<float>(e.button.y);
                impl_->toPixels(event.x, event.y);
                return true;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                event.kind = WindowEvent::Kind::PointerMove;
                event.x = static_cast<float>(e.motion.x);
                event.y = static_cast<float>(e.motion.y);
                impl_->toPixels(event.x, event.y);
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Every finger is a pointer of its own: one may hold the stick while another taps.
                event.kind = e.type == SDL_FINGERDOWN ? WindowEvent::Kind::PointerDown
                             : e.type == SDL_FINGERUP ? WindowEvent::Kind::PointerUp
                                                      : WindowEvent::Kind::PointerMove;
                event.pointer = e.tfinger.fingerId < 0 ? 0 : e.tfinger.fingerId;
                PixelSize size = drawableSize();
                event.x = e.tfinger.x * static_cast<float>(size.width);
                event.y = e.tfinger.y * static_cast<float>(size.height);
                return true;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                event.kind = WindowEvent::Kind::Resized;
                return true;
            default: continue;
        }
    }
    return false;
}

void GraphicsWindow::beginUi() {
    ImGui_ImplSDL2_NewFrame();
    // The UI is laid out and touched in drawable pixels; ImGui's SDL back end would measure the
    // screen in window points, which on a phone's page are a third as many.
    ImGuiIO& io = ImGui::GetIO();
    const PixelSize size = drawableSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.width), static_cast<float>(size.height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
}

void GraphicsWindow::endUi() {
    ImGui::Render();
    const PixelSize size = drawableSize();
    impl_->uiRenderer->draw(*ImGui::GetDrawData(), size.width, size.height);
}

void GraphicsWindow::present() {
    SDL_GL_SwapWindow(impl_->window);
    if (impl_->paced) impl_->waitForDisplay();
}

std::vector<std::uint8_t> GraphicsWindow::readPixels() const {
    PixelSize size = drawableSize();
    const auto rowBytes = static_cast<std::size_t>(size.width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(size.height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up; a picture's top down.
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < size.height / 2; ++y) {
        auto* a = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        auto* b = pixels.data() + static_cast<std::size_t>(size.height - 1 - y) * rowBytes;
        std::copy(a, a + rowBytes, row.data());
        std::copy(b, b + rowBytes, a);
        std::copy(row.data(), row.data() + rowBytes, b);
    }
    return pixels;
}

void GraphicsWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
