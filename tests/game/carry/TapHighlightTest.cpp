/*
 * Checks that a prop glows in pulses exactly while a tap could pick it up. Each test builds props
 * whose look is a child with a known base glow, changes what is carried through the pick-up
 * components, then samples the glow over frames and compares it with that base.
 */
#include "support/PropFixture.h"

#include "engine/media/Material.h"
#include "game/carry/TapHighlight.h"

namespace {

// Props as the levels make them, each drawn by a child "look" with a faint glow of its own.
class TapHighlightTest : public PropFixture {
protected:
    SceneObject& highlighted(const std::string& name, const std::string& tag) {
        SceneObject& p = prop(name, tag, {2, 0.5f, 0});
        // The prop's own mesh is off, leaving the child as the visible look. glow reads the first
        // child, so the look has to be added before any other.
        p.get<MeshRenderer>().setEnabled(false);
        auto material = std::make_shared<Material>("look");
        material->setColor("_EmissionColor", kBase);
        scene().createObject(name + " look", &p).add<MeshRenderer>().setMaterial(material);
        p.add<TapHighlight>();
        return p;
    }
    static Rgba glow(const SceneObject& p) {
        return p.children().front()->get<MeshRenderer>().material->color("_EmissionColor");
    }
    // The strongest glow over one second of frames, above the look's own.
    static float brightest(TapHighlightTest& t, const SceneObject& p) {
        // Starting at 0 means that a look which never brightens returns exactly 0, the value the
        // tests compare with.
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            t.frames(1);
            most = std::max(most, glow(p).r - kBase.r);
        }
        return most;
    }
    static constexpr Rgba kBase{0.1f, 0.1f, 0.1f, 1};
};

TEST_F(TapHighlightTest, AnEggPulsesOnlyWhileATapWouldTakeItAndGoesBackToItsOwnGlow) {
    SceneObject& first = highlighted("Egg 1", "Egg");
    SceneObject& second = highlighted("Egg 2", "Egg");
    EXPECT_GT(brightest(*this, first), 0.4f);
    EXPECT_GT(brightest(*this, second), 0.4f);

    first.get<PickUpEgg>().PickUpCake();
    // The highlight needs a frame after the pick-up to put the base glow back.
    frames(1);
    EXPECT_FALSE(first.get<TapHighlight>().tappable()) << "carried";
    EXPECT_FALSE(second.get<TapHighlight>().tappable()) << "another egg is held";
    EXPECT_EQ(glow(first).r, kBase.r);
    EXPECT_EQ(brightest(*this, second), 0);

    first.get<PickUpEgg>().DropCake();
    // Releasing the first egg frees the shared flag, so the second becomes tappable and pulses
    // again.
    EXPECT_GT(brightest(*this, second), 0.4f);
}

TEST_F(TapHighlightTest, AnyNumberOfPropsCanBeCarriedSoOnlyTheCarriedOneStopsPulsing) {
    SceneObject& card = highlighted("Card", "Card");
    SceneObject& hammer = highlighted("Hammer", "Hammer");
    card.get<PickUpController>().PickUpCake();
    EXPECT_FALSE(card.get<TapHighlight>().tappable());
    EXPECT_EQ(brightest(*this, card), 0);
    // The hammer keeps pulsing because a carried card, unlike an egg, blocks no other pick-up.
    EXPECT_GT(brightest(*this, hammer), 0.4f);
    card.get<PickUpController>().DropCake();
    EXPECT_TRUE(card.get<TapHighlight>().tappable());
}

}  // namespace
