// Bodies find their pairs in the trees of the layers their own collides with, and many bodies
// made in one step are taken in bulk (their trees built once, then their pairs looked for): both
// must find the same pairs as one by one in a single tree would, across layers, with triggers,
// and under a layer table changed in the step the bodies are made.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

constexpr int kCrateLayer = 8;
constexpr int kZoneLayer = 9;

struct Case {
    const char* name;
    int columns;         // each a crate on the floor and one a little above it
    bool cratesCollide;  // the crates' layer with itself
};

class LayeredBodiesTest : public PhysicsFixture, public testing::WithParamInterface<Case> {};

TEST_P(LayeredBodiesTest, ColumnsOfCratesStackOrSinkIntoEachOtherAsTheTableSays) {
    const Case c = GetParam();
    wall("Floor", {14, -0.5f, 14}, {40, 1, 40});
    std::vector<SceneObject*> lower, upper;
    for (int i = 0; i < c.columns; ++i) {
        Vec3 at{static_cast<float>(i % 20) * 1.5f, 0.5f, static_cast<float>(i / 20) * 1.5f};
        lower.push_back(&crate("Lower" + std::to_string(i), at));
        upper.push_back(&crate("Upper" + std::to_string(i), at + Vec3{0, 1.0f, 0}));
        lower.back()->setLayer(kCrateLayer);
        upper.back()->setLayer(kCrateLayer);
    }
    // Around the last crate made, on a layer of its own: its pairs must be there from the
    // first step, not only once the crate has moved out of its first place in the trees.
    const std::string last = std::to_string(c.columns - 1);
    SceneObject& zone = volume("Zone", upper.back()->position(), {0.5f, 0.5f, 0.5f});
    zone.setLayer(kZoneLayer);
    logHooks(zone);
    logHooks(*lower.back());
    // In the step the crates are made, as a breaking pane switches its splinters' layer off.
    physics().setLayersCollide(kCrateLayer, kCrateLayer, c.cratesCollide);

    frames(2);
    EXPECT_THAT(hooks, testing::Contains("Zone enter Upper" + last));
    EXPECT_THAT(hooks, testing::Contains("Lower" + last + " hit Floor"));
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Lower" + last + " hit Upper" + last), c.cratesCollide ? 1 : 0);

    step(2);
    const float upperRest = c.cratesCollide ? 1.5f : 0.5f;
    for (int i = 0; i < c.columns; ++i) {
        ASSERT_NEAR(lower[i]->position().y, 0.5f, 0.03f) << i;
        ASSERT_NEAR(upper[i]->position().y, upperRest, 0.03f) << i;
    }
    // Queries see the crates where they came to rest.
    auto hit = castDown({1.5f, 5, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.cratesCollide ? 3.0f : 4.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayeredBodiesTest,
                         testing::Values(Case{"FewStacking", 10, true}, Case{"FewSinking", 10, false},
                                         Case{"ManyStacking", 400, true}, Case{"ManySinking", 400, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
