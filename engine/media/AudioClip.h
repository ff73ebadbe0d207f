#pragma once

#include <string>

/// A sound asset. Headless there is nothing to hear: a clip is its name and length.
struct AudioClip {
    std::string name;
    float length = 1;
};
