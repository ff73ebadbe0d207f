#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlaythroughRunner.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "app/window/GameView.h"
#include "engine/Engine.h"
#include "game/GameComponents.h"

/// A picture as the tests look at it.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    /// Colours in use, each channel rounded to 16 levels.
    int distinctColours() const;
    /// The share of the picture taken by its most common colour (rounded as above).
    double largestColourShare() const;
    /// Mean difference per channel (0..255) from `other` inside `rect`.
    double differenceIn(const Picture& other, const UiRect& rect) const;
    /// Pixels in `rect` for which `test` holds.
    template <class Test>
    int count(const UiRect& rect, Test&& test) const {
        int n = 0;
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
};

/// The bundled game on an engine, drawn offscreen at 1280 × 720. Skips the test, saying why, only
/// where no GL context can be made at all.
class PictureFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { resetGameStatics(); }

    void start(int scene);
    /// Plays script lines headless; fails the test at a line that does not hold.
    void play(const std::string& lines);
    Picture shoot();
    /// Where the UI shows `path` in the last picture.
    UiRect rectOf(const std::string& path);

    static const GameContent& content();

    Engine engine;
    GameView* view = nullptr;
};
