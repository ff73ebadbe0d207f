/*
 * Checks how FeedbackCues::cueFor turns one engine event into a sound, a music choice, a refusal
 * mark and a flash point. The function is static and takes the index of the first level beside the
 * event, which decides whether an activated scene gets music. The first tests use hand-written
 * events; the last one reads the bundled build list and looks for the sound file behind each clip
 * name the cues return.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/window/FeedbackCues.h"
#include "engine/core/Events.h"

namespace {

TEST(FeedbackCuesTest, EachEventAPlayerShouldNoticeHasItsCueAndOthersNone) {
    // An empty sound means none is expected. For music, nullopt means the cue says nothing about
    // it, while an empty string is an explicit choice of silence.
    struct Case {
        EngineEvent event;
        std::string sound;
        bool refused;
        std::optional<std::string> music;
    };
    // Some rows differ in one field to show what decides: "beep" from CardReader gives a sound,
    // the same clip from UsbPort gives none.
    const Case cases[] = {
        {{EventKind::Log, "fullOfEggs"}, "refused", true, std::nullopt},
        {{EventKind::Log, "teeest"}, "filed", false, std::nullopt},
        {{EventKind::Log, "compleet"}, "keycard", false, std::nullopt},
        {{EventKind::Log, "Egg 1"}, "", false, std::nullopt},  // the tapped name: the tap itself clicks
        {{EventKind::AudioPlay, "CardReader", "beep"}, "accepted", false, std::nullopt},
        {{EventKind::AudioPlay, "UsbPort", "beep"}, "", false, std::nullopt},
        {{EventKind::Win, "Finish"}, "win", false, std::nullopt},
        {{EventKind::Loss, "Enemy"}, "caught", false, std::nullopt},
        {{EventKind::SceneActivated, "2", "scenes/level1.json"}, "", false, "music-level1"},
        {{EventKind::SceneActivated, "7", "scenes/zerog.json"}, "", false, "music-zerog"},
        {{EventKind::SceneActivated, "1", "scenes/menu.json"}, "", false, ""},  // the menu is quiet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.subject + " " + c.event.detail);
        const std::optional<FeedbackCue> cue = FeedbackCues::cueFor(c.event, 2);
        // A silent event may give no cue or a cue with an empty sound; both pass. The menu row
        // does not come here, since its music holds a value, though an empty one, so its cue is
        // checked in full.
        if (c.sound.empty() && !c.music) {
            EXPECT_TRUE(!cue || cue->sound.empty());
            continue;
        }
        ASSERT_TRUE(cue);
        EXPECT_EQ(cue->sound, c.sound);
        EXPECT_EQ(cue->refused, c.refused);
        EXPECT_EQ(cue->music, c.music);
        EXPECT_FALSE(cue->flash);
    }
    EXPECT_FALSE(FeedbackCues::cueFor({EventKind::Diagnostic, "x"}, 2));
}

TEST(FeedbackCuesTest, LevelMusicStartsAtTheBuildListsFirstLevel) {
    // Scene 2 has music when the first level is 2, as in the table above, but lies below a first
    // level of 3 and must be quiet. Scene 3 equals the limit and counts as a level.
    const EngineEvent second{EventKind::SceneActivated, "2", "scenes/intro.json"};
    const EngineEvent third{EventKind::SceneActivated, "3", "scenes/level1.json"};
    EXPECT_EQ(FeedbackCues::cueFor(second, 3)->music, "");
    EXPECT_EQ(FeedbackCues::cueFor(third, 3)->music, "music-level1");
}

TEST(FeedbackCuesTest, ATapClicksAndFlashesWhereItLandedAndAMalformedPointOnlyClicks) {
    const auto cue = FeedbackCues::cueFor({EventKind::Tap, "Egg 1", "640 360.5", "Egg 1"}, 2);
    ASSERT_TRUE(cue && cue->flash);
    EXPECT_EQ(cue->sound, "tap");
    EXPECT_FLOAT_EQ(cue->flash->x, 640);
    EXPECT_FLOAT_EQ(cue->flash->y, 360.5f);
    // "left" cannot be read as two numbers, so there is no place to flash, but the click must
    // remain.
    const auto odd = FeedbackCues::cueFor({EventKind::Tap, "", "left", ""}, 2);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->sound, "tap");
    EXPECT_FALSE(odd->flash);
}

// A cue naming a clip that is not in the content would play nothing.
TEST(FeedbackCuesTest, EveryClipTheCuesNameIsInTheContentForEveryLevel) {
    const std::filesystem::path content = HOLDPOINT_CONTENT_DIR;
    std::ifstream in(content / "build.json");
    const auto build = nlohmann::json::parse(in);
    std::vector<EngineEvent> events{{EventKind::Tap, "", "1 1"},   {EventKind::Log, "fullOfEggs"},
                                    {EventKind::Log, "teeest"},    {EventKind::Log, "compleet"},
                                    {EventKind::AudioPlay, "CardReader", "beep"},
                                    {EventKind::Win},              {EventKind::Loss}};
    // The index counts from 0 in build order, because cueFor compares it with firstLevel. A scene
    // left out would shift the later ones across that limit.
    int index = 0;
    for (const auto& scene : build["scenes"]) events.push_back({EventKind::SceneActivated, std::to_string(index++), scene.get<std::string>()});
    for (const EngineEvent& e : events) {
        const auto cue = FeedbackCues::cueFor(e, build.value("firstLevel", 2));
        // Each event in the list must give a cue, the quiet menu included, and the lines below
        // dereference it.
        ASSERT_TRUE(cue);
        for (const std::string& clip : {cue->sound, cue->music.value_or("")}) {
            // An empty name means silence; without this skip the test would look for a file called
            // ".wav".
            if (clip.empty()) continue;
            EXPECT_TRUE(std::filesystem::is_regular_file(content / "sounds" / (clip + ".wav"))) << clip;
        }
    }
}

}  // namespace
