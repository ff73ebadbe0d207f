/*
 * Edits a copy of the content while an engine is playing it and drives the cycle by hand: write a
 * file, ask whether anything changed, reload, run some frames. A good edit must show up in the
 * running scene, while a broken one must leave the last good scene playing and report a problem.
 * That problem is compared with the output of the command-line check on the same folder, so the
 * two have to word a fault alike. The order matters because asking for a change also uses it up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Check.h"
#include "app/LiveContent.h"
#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/GameComponents.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// The window's reload on a copy of the bundled content, edited as a designer would while it plays.
class LiveContentTest : public testing::Test {
protected:
    LiveContentTest() { fs::copy(HOLDPOINT_CONTENT_DIR, content, fs::copy_options::recursive); }
    // The destructor runs even when an ASSERT has ended the test early, and its body runs before
    // the engine member is destroyed.
    ~LiveContentTest() override { resetGameStatics(); }

    std::string read(const std::string& file) const {
        std::stringstream text;
        text << std::ifstream(content / file, std::ios::binary).rdbuf();
        return text.str();
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(content / file, std::ios::binary) << text; }
    // A failed ASSERT leaves only this helper, not the calling test; the file then stays as it
    // was, and the caller's own check for a change stops the test.
    void replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        write(file, text.replace(at, from.size(), to));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.0f);
    }
    // Joins errors and normal output, errors first, so the result can be compared as a whole with
    // the live problem text.
    std::string checkSays() const {
        std::ostringstream out, err;
        runCheck(content, 2, false, out, err);
        return err.str() + out.str();
    }

    TemporaryFolder folder;
    const fs::path content = folder / "content";
    Engine engine;
};

TEST_F(LiveContentTest, AnEditReloadsTheSceneAndABrokenOneKeepsTheLastGoodSceneWithTheChecksMessage) {
    LiveContent live(content);
    startGame(engine, live.content(), StartSettings{2, 1, {}, {}});
    frames(2);
    engine.store().setInt("kept", 7);
    EXPECT_FALSE(live.changed());

    replace("scenes/level1.json", "\"name\": \"Sensor\",\n      \"position\": [10,", "\"name\": \"Sensor\",\n      \"position\": [9,");
    ASSERT_TRUE(live.changed());
    // The first call consumed the change. The reload below still works, as it does not depend on a
    // second positive answer.
    EXPECT_FALSE(live.changed()) << "seen once";
    ASSERT_TRUE(live.reload(engine));
    frames(2);
    // Looks the object up again on each call, because a reload may have replaced it. The -1 for a
    // missing sensor differs from both 10, the original x, and 9, the edited one.
    auto sensorX = [&] {
        const SceneObject* sensor = engine.scene().findAnywhere("Sensor");
        return sensor ? sensor->position().x : -1;
    };
    EXPECT_EQ(sensorX(), 9) << "the edit is in the scene";
    EXPECT_EQ(engine.scene().buildIndex(), 2);
    EXPECT_FALSE(live.problem());
    EXPECT_EQ(engine.store().getInt("kept"), 7) << "the store is not the content's";

    // Read after the edit above, so the good text already has the sensor at 9, and restoring it
    // does not move the sensor back.
    const std::string good = read("scenes/level1.json"), build = read("build.json");
    // The replaced lengths are those of the searched texts: "type": "sansor" has 16 characters
    // with its quotes, and scenes/level1.json has 18. If a text were not found, replace would
    // throw for the invalid position. The missing file's name differs by one character, the letter
    // l in place of the digit 1.
    const struct {
        const char* fault;
        std::string file, text;
        const char* says;
    } breaks[] = {
        {"an unknown component", "scenes/level1.json", std::string(good).replace(good.find(R"("type": "sansor")"), 16, R"("type": "sansorr")"),
         "sansorr"},
        {"a file cut short", "scenes/level1.json", good.substr(0, good.size() / 2), "level1.json"},
        {"a build list naming a file that is not there", "build.json",
         std::string(build).replace(build.find("scenes/level1.json"), 18, "scenes/levell.json"), "levell.json"},
    };
    for (const auto& b : breaks) {
        SCOPED_TRACE(b.fault);
        write(b.file, b.text);
        ASSERT_TRUE(live.changed());
        EXPECT_FALSE(live.reload(engine));
        frames(2);
        ASSERT_TRUE(live.problem());
        EXPECT_NE(live.problem()->find(b.says), std::string::npos) << *live.problem();
        // The check's output ends in line breaks that the problem text does not have, so they are
        // taken off before comparing.
        std::string check = checkSays();
        while (!check.empty() && check.back() == '\n') check.pop_back();
        EXPECT_EQ(*live.problem(), check) << "worded as holdpoint check words it";
        EXPECT_EQ(sensorX(), 9) << "the last good scene plays on";
        EXPECT_EQ(engine.scene().buildIndex(), 2);
        // Nothing asks for a change after this write, so it is picked up together with the next
        // break, or after the last one by the check below the loop.
        write(b.file, b.file == "build.json" ? build : good);
    }

    // The change seen here is the restored build list. Reloading it must also clear the problem
    // left by the last break.
    ASSERT_TRUE(live.changed());
    ASSERT_TRUE(live.reload(engine));
    EXPECT_FALSE(live.problem());
}

}  // namespace
