#pragma once

#include <functional>

/// Calls `frame` once per displayed frame until it returns false. On the desktop this returns
/// then; in a browser the page calls each frame and this returns at once, never to come back:
/// whatever `frame` uses must live in what it captures, not on the caller's stack.
void runFrameLoop(std::function<bool()> frame);
