// Fuzzes the recording reader of `run --replay`: a ScriptError is the only way it may refuse one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        parseRecording(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.rec");
    } catch (const ScriptError&) {
    }
    return 0;
}
