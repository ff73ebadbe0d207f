// Fuzzes the content loader: the input is a scene file, loaded with the bundled assets and played
// for half a second. Refusing it with a ContentError is fine; anything else escaping, a crash or
// a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "game/GameComponents.h"

namespace fs = std::filesystem;

namespace {

struct Harness {
    Harness() {
        std::string pattern = (fs::temp_directory_path() / "holdpoint-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        fs::create_directories(folder / "scenes");
        fs::copy_file(fs::path(HOLDPOINT_CONTENT_DIR) / "assets.json", folder / "assets.json");
        std::ofstream(folder / "build.json") << R"({"scenes": ["scenes/fuzz.json"], "assets": "assets.json"})";
        registerEngineComponents(registry);
        registerGameComponents(registry);
    }
    ~Harness() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    fs::path folder;
    ComponentRegistry registry;
};

Harness& harness() {
    static Harness instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    std::ofstream(h.folder / "scenes" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::shared_ptr<ContentLibrary> library;
    try {
        library = ContentLibrary::load(h.folder, h.registry);
    } catch (const ContentError&) {
        return 0;
    }
    {
        Engine engine;
        library->installInto(engine);
        engine.activate(0);
        for (int frame = 0; frame < 30; ++frame) engine.frame(1.0f / 60.0f);
    }
    resetGameStatics();
    return 0;
}
