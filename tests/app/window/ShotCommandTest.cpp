/*
 * Runs the shot, map and run commands through one helper and judges them by exit status, error
 * text and the pixels of the PNG they leave behind. Each test works in a fresh temporary folder,
 * where it writes the scripts or level content a command needs and then decodes the picture back
 * into plain RGB bytes. Pictures are compared with each other or sampled at computed places, not
 * matched against stored images. Game statics outlive a command, so they are reset before each run
 * and again when the test ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "game/GameComponents.h"
#include "support/RunHoldpoint.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

class ShotCommandTest : public testing::Test {
protected:
    ShotCommandTest() {
        std::random_device entropy;
        // create_directory returns false when the name is already taken, so another number is
        // drawn until the folder is this test's own. Other errors, such as a missing temporary
        // directory, throw and end the loop.
        do folder = fs::temp_directory_path() / ("holdpoint-shot-test-" + std::to_string(entropy()));
        while (!fs::create_directory(folder));
    }
    // The reset here is for whichever test comes next in the same process; holdpoint() resets only
    // before a run, not after it.
    ~ShotCommandTest() override {
        fs::remove_all(folder);
        resetGameStatics();
    }

    // Returns the exit status. A test may call this several times, so the statics a previous run
    // left are cleared first.
    int holdpoint(std::vector<std::string> args) {
        resetGameStatics();
        return runHoldpointCommand(std::move(args), out, err);
    }
    // The name may hold subfolders, as in content/scenes/level.json, since the parents are made
    // first. The stream is a temporary that closes at the end of its statement, so the text is on
    // disk before a command opens the file.
    fs::path write(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    struct Png {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
    };
    static Png read(const fs::path& file) {
        Png png;
        int channels = 0;
        // Asking for 3 channels makes stb convert to RGB even if the file has alpha; `channels`
        // receives the file's own count and is not used.
        unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 3);
        // A picture that is missing or cannot be decoded comes back with no pixels, so tests check
        // a size before they index or compare.
        if (!data) return png;
        // Widened before multiplying, so the byte count is not computed in int: 640x360 gives 691
        // 200 bytes.
        png.rgb.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 3);
        stbi_image_free(data);
        return png;
    }

    fs::path folder;
    std::ostringstream out, err;
};

TEST_F(ShotCommandTest, WritesThePictureOfTheMomentAskedForAtTheSizeAskedFor) {
    const fs::path early = folder / "early.png", late = folder / "late.png";
    ASSERT_EQ(holdpoint({"shot", "--at", "0.5", "--size", "640x360", early.string()}), 0) << err.str();
    ASSERT_EQ(holdpoint({"shot", "--frame", "180", "--size", "640x360", late.string()}), 0) << err.str();
    Png a = read(early), b = read(late);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 360);
    // Vectors of different lengths are unequal anyway, so equal sizes are needed for the next
    // check to say something about the picture.
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    EXPECT_NE(a.rgb, b.rgb) << "the loading bar did not move between 0.5 s and 3 s";
}

TEST_F(ShotCommandTest, AShotLineInARunTakesThePictureThere) {
    const fs::path picture = folder / "menu.png";
    const fs::path script = write("menu.play", "until scene 1 within 7.3\nshot " + picture.string() + "\nexpect scene 1\n");
    ASSERT_EQ(holdpoint({"run", "--script", script.string(), "--store", (folder / "store.json").string()}), 0) << err.str();
    // No size is given, and the picture is 1280 wide. A picture that was never written would read
    // as width 0.
    EXPECT_EQ(read(picture).width, 1280);
}

TEST_F(ShotCommandTest, BadRequestsAreRefusedWithTheirExitStatus) {
    const fs::path failing = write("failing.play", "expect scene 5\n");
    const fs::path notPng = write("bad.play", "shot picture.jpg\n");
    const std::string png = (folder / "x.png").string();
    // Status 2 is for a request or script that is refused, 1 for a script that ran and whose
    // expectation failed.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"shot", "--size", "12x7", png}, 2, "WxH"},
        {{"shot", "--at", "1", "--frame", "3", png}, 2, "excludes"},
        {{"shot"}, 2, "OUT.png"},
        {{"shot", "--script", failing.string(), png}, 1, "expect scene 5: scene 0"},
        {{"shot", "--script", notPng.string(), png}, 2, "must end in .png"},
        {{"shot", (folder / "no-such-folder" / "x.png").string()}, 2, "cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(holdpoint(c.args), c.status);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    // A refused or failed command must leave no picture behind, not even an empty one.
    EXPECT_FALSE(fs::exists(png));
}

TEST_F(ShotCommandTest, AShotFromAGivenViewSeesAnotherPictureAndBadViewsAreRefused) {
    const fs::path main = folder / "main.png", above = folder / "above.png";
    ASSERT_EQ(holdpoint({"shot", "--scene", "2", "--frame", "1", "--size", "320x180", main.string()}), 0) << err.str();
    // Same scene, frame and size as the first picture, so only the camera differs: at (0, 40, -10)
    // with yaw 0 and pitch 90.
    ASSERT_EQ(holdpoint({"shot", "--scene", "2", "--frame", "1", "--size", "320x180", "--camera", "0,40,-10,0,90", above.string()}), 0)
        << err.str();
    const Png a = read(main), b = read(above);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    EXPECT_NE(a.rgb, b.rgb);
    // Too few numbers, a pitch past 90, too many numbers, a word, an empty field, and nan, which
    // the standard library would read as a float.
    for (const char* view : {"0,40,-10,0", "0,40,-10,0,91", "0,40,-10,0,90,1", "0,x,-10,0,90", "0,,-10,0,90", "0,40,-10,0,nan"}) {
        SCOPED_TRACE(view);
        EXPECT_EQ(holdpoint({"shot", "--camera", view, main.string()}), 2);
        EXPECT_NE(err.str().find("expected x,y,z,yaw,pitch"), std::string::npos) << err.str();
    }
}

// A floor 20 units square, the player a quarter of the way in from one corner and a trigger at
// the opposite quarter: on a square map the player's mark stands where its position says.
TEST_F(ShotCommandTest, AMapShowsTheLevelFromAboveWithThePlayersStartWhereThePlayerIs) {
    write("content/build.json", R"({"scenes": ["scenes/level.json"], "assets": "assets.json"})");
    write("content/assets.json", R"({"materials": {"floor": {"color": [0.3, 0.3, 0.3, 1]}}})");
    // The floor is one unit thick and centred at y -0.5, so its top lies at y 0. The zone is 2 by
    // 2 units around (-5, 5).
    write("content/scenes/level.json", R"({"objects": [
      {"name": "Main Camera", "position": [0, 20, -20], "rotation": [45, 0, 0], "components": [{"type": "Camera"}]},
      {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
       "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "cube", "material": "floor"}]},
      {"name": "Player", "tag": "Player", "position": [5, 1, -5], "components": [{"type": "BoxCollider"}]},
      {"name": "Zone", "position": [-5, 0.5, 5], "components": [{"type": "BoxCollider", "size": [2, 1, 2], "isTrigger": true}]}
    ]})");
    const fs::path map = folder / "map.png";
    ASSERT_EQ(holdpoint({"map", "--content", (folder / "content").string(), "--scene", "0", "--size", "400x400", map.string()}), 0)
        << err.str();
    const Png png = read(map);
    // Must stop the test on failure: pixel() takes 400 as the row length and would index an empty
    // vector if the map could not be read.
    ASSERT_EQ(png.width, 400);
    auto pixel = [&](int x, int y) {
        // Rows run from the top, three bytes a pixel: (292, 292) starts at byte (292 * 400 + 292)
        // * 3 = 351 276.
        const std::size_t i = (static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 3;
        return std::array<int, 3>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
    };
    // Counts the pixels that pass `test`; x1 and y1 are exclusive, so 284 to 300 each way covers
    // 256 pixels.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(pixel(x, y));
        return n;
    };
    auto magenta = [](std::array<int, 3> c) { return c[0] > 200 && c[1] < 60 && c[2] > 200; };
    // Relative to the other channels, so a green tint over the floor counts at any brightness
    // while the grey floor itself does not.
    auto greenish = [](std::array<int, 3> c) { return c[1] > c[0] + 30 && c[1] > c[2] + 30; };
    // The level fills 92% of the side: 20 units are 368 pixels, so (5, -5) is at (292, 292), +z up.
    EXPECT_GT(count(284, 284, 300, 300, magenta), 60) << "the player's mark";
    // Catches a map drawn with z upside down, which would put the player at y 108 instead of 292.
    EXPECT_EQ(count(0, 0, 400, 200, magenta), 0) << "nothing of the player's colour in the upper half";
    // At 18.4 pixels a unit the zone is about 37 pixels wide, so this window of 26 by 26 lies
    // wholly inside it.
    EXPECT_GT(count(95, 95, 121, 121, greenish), 100) << "the trigger's square around (108, 108)";
    std::set<std::array<int, 3>> colours;
    // Every fourth pixel each way gives 10 000 samples, enough to tell a drawn level from a blank
    // picture.
    for (int y = 0; y < 400; y += 4)
        for (int x = 0; x < 400; x += 4) colours.insert(pixel(x, y));
    EXPECT_GT(colours.size(), 8u) << "not one flat colour";

    // The content lists a single scene, so 0 is the only valid index and the error must name the 3
    // that was asked for.
    EXPECT_EQ(holdpoint({"map", "--content", (folder / "content").string(), "--scene", "3", map.string()}), 2);
    EXPECT_NE(err.str().find("3"), std::string::npos) << err.str();
}

}  // namespace
