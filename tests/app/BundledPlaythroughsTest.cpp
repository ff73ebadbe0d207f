#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/Script.h"

namespace fs = std::filesystem;
using namespace script;

namespace {

// What a player does not have: hands that place, walk or throw things, or reach into components
// and the clock. Those lines belong in focused set-ups, never in a level's complete playthrough.
const char* testAid(const Command& command) {
    if (std::holds_alternative<Move>(command)) return "move";
    if (std::holds_alternative<Walk>(command)) return "walk";
    if (std::holds_alternative<Throw>(command)) return "throw";
    if (std::holds_alternative<SetField>(command)) return "set";
    if (std::holds_alternative<CallOperation>(command)) return "call";
    if (std::holds_alternative<SetTimeScale>(command)) return "timescale";
    return nullptr;
}

// Each level's playthrough from its start to its win, played with the controls, taps and waits
// alone; `load` only stands in for the menu's way into the level. The playthrough's own
// expectations check the win.
TEST(BundledPlaythroughs, EveryLevelIsFinishedByAPlaythroughOfAPlayersInputAlone) {
    const std::map<std::string, std::string> complete = {
        {"scenes/level1.json", "level1-complete.play"},
        {"scenes/level2.json", "level2-complete.play"},
        {"scenes/level3.json", "remote-chain-complete.play"},
        {"scenes/glass.json", "glass-complete.play"},
        {"scenes/level4.json", "halls-escape.play"},
        {"scenes/zerog.json", "weightless-room.play"},
    };
    const fs::path content = HOLDPOINT_CONTENT_DIR;
    const auto build = nlohmann::json::parse(std::ifstream(content / "build.json"));
    const auto& scenes = build.at("scenes");
    ASSERT_GT(scenes.size(), 2u);
    // Build entries 0 and 1 are the loading screen and the menu.
    for (std::size_t index = 2; index < scenes.size(); ++index) {
        const std::string level = scenes[index].get<std::string>();
        SCOPED_TRACE(level);
        auto found = complete.find(level);
        ASSERT_NE(found, complete.end()) << "a level without a complete playthrough";
        const Script script = readScriptFile(content / "playthroughs" / found->second);
        for (const Line& line : script.lines)
            if (const char* aid = testAid(line.command))
                ADD_FAILURE() << script.name << ":" << line.number << ": " << aid << " is no player's input";
    }
}

}  // namespace
