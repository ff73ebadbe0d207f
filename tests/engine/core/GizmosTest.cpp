/*
 * Draws the selection gizmos of one object whose components add wire spheres, one of them failing
 * on purpose. The spheres collect in the Gizmos object in component order, while the failure goes
 * to the engine's diagnostics.
 */
#include <gmock/gmock.h>

#include "engine/core/Gizmos.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct Halo : Component {
    float radius = 1;
    void onDrawSelected(Gizmos& gizmos) override { gizmos.drawWireSphere(object().position(), radius, {1, 0, 0, 1}); }
};

struct BrokenHalo : Component {
    void onDrawSelected(Gizmos&) override { throw StepFailure("nothing to draw"); }
};

using GizmosTest = EngineFixture;

TEST_F(GizmosTest, SelectionDrawingRecordsEveryComponentsSpheresAndSurvivesAFailingHook) {
    SceneObject& lamp = emptyScene().createObject("Lamp");
    lamp.setPosition({1, 2, 3});
    lamp.add<Halo>().radius = 4;
    // Placed between two working components, so a failure that ended the whole pass would lose the
    // second sphere.
    lamp.add<BrokenHalo>();
    lamp.add<Halo>().radius = 0.5f;

    Gizmos gizmos;
    gizmos.drawSelected(lamp);

    EXPECT_THAT(gizmos.wireSpheres(), ElementsAre(Gizmos::WireSphere{{1, 2, 3}, 4, {1, 0, 0, 1}},
                                                  Gizmos::WireSphere{{1, 2, 3}, 0.5f, {1, 0, 0, 1}}));
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr("onDrawSelected: step failed: nothing to draw")));
    // The failure must not show up in the game's own log.
    EXPECT_TRUE(recorder.log().empty());
}

}  // namespace
