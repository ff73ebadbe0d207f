// Fuzzes the playthrough script parser: a ScriptError is the only way it may refuse a script.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.play");
    } catch (const ScriptError&) {
    }
    return 0;
}
