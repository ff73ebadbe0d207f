#include "app/window/FrameLoop.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

void oneFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if ((*frame)()) return;
    emscripten_cancel_main_loop();
    delete frame;
}

}  // namespace

void runFrameLoop(std::function<bool()> frame) {
    // The page's animation frames call the loop; the stack below is unwound and main returns.
    emscripten_set_main_loop_arg(oneFrame, std::make_unique<std::function<bool()>>(std::move(frame)).release(), 0, true);
}
#else

void runFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}
#endif
