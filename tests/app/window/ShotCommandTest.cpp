#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/CommandLine.h"
#include "game/GameComponents.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

class ShotCommandTest : public testing::Test {
protected:
    ShotCommandTest() {
        std::random_device entropy;
        do folder = fs::temp_directory_path() / ("holdpoint-shot-test-" + std::to_string(entropy()));
        while (!fs::create_directory(folder));
    }
    ~ShotCommandTest() override {
        fs::remove_all(folder);
        resetGameStatics();
    }

    int holdpoint(std::vector<std::string> args) {
        resetGameStatics();
        args.insert(args.begin(), "holdpoint");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        out.str({});
        err.str({});
        return runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err);
    }
    fs::path write(const std::string& name, const std::string& text) {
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
        unsigned char* data = stbi_load(file.c_str(), &png.width, &png.height, &channels, 3);
        if (!data) return png;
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
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    EXPECT_NE(a.rgb, b.rgb) << "the loading bar did not move between 0.5 s and 3 s";
}

TEST_F(ShotCommandTest, AShotLineInARunTakesThePictureThere) {
    const fs::path picture = folder / "menu.png";
    const fs::path script = write("menu.play", "until scene 1 within 7.3\nshot " + picture.string() + "\nexpect scene 1\n");
    ASSERT_EQ(holdpoint({"run", "--script", script.string(), "--store", (folder / "store.json").string()}), 0) << err.str();
    EXPECT_EQ(read(picture).width, 1280);
}

TEST_F(ShotCommandTest, BadRequestsAreRefusedWithTheirExitStatus) {
    const fs::path failing = write("failing.play", "expect scene 5\n");
    const fs::path notPng = write("bad.play", "shot picture.jpg\n");
    const std::string png = (folder / "x.png").string();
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
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
