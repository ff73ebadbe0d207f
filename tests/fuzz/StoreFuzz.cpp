// Fuzzes the store reader: a store file either parses into values that read back unchanged from
// what the store would write, or is refused with the runtime error the store turns into
// "kept aside".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string written;
    try {
        written = KeyValueStore::parse(std::string_view(reinterpret_cast<const char*>(data), size)).text();
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (KeyValueStore::parse(written).text() != written) std::abort();
    return 0;
}
