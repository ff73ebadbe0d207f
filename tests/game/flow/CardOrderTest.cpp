#include "support/PropFixture.h"

#include "game/flow/KeyCardRecount.h"
#include "game/flow/ShowAfterUse.h"

namespace {

// The egg room on a replay in one run: the holders bring the key card up once a game, so a play
// that opens with that spent brings it up from its own six eggs.
class CardOrder : public PropFixture {
protected:
    void freshLevel() override {
        PropFixture::freshLevel();
        SceneObject& keyCardParent = scene().createObject("KeyCard");
        scene().createObject("Pedestal", &keyCardParent);
        keyCard = &scene().createObject("Key Card", &keyCardParent);
        keyCard->setActive(false);
        SceneObject& holderObject = scene().createObject("Holder");
        holderObject.add<BoxCollider>().setTrigger(true);
        scene().createObject("Lid", &holderObject).add<Animator>();
        holder = &holderObject.add<EggHolder>();
        scene().createObject("Card Order").add<KeyCardRecount>().keyCard = keyCard;
        frames(1);
    }

    void eggsEnter(int n) {
        for (int i = 0; i < n; ++i) {
            SceneObject& egg = prop("Egg " + std::to_string(eggsMade_++), "Egg", {0, 0.5f, 0});
            holder->onTriggerEnter(egg.get<BoxCollider>());
        }
    }
    int completions() const {
        int n = 0;
        for (const auto& line : recorder.log()) n += line == "compleet";
        return n;
    }

    SceneObject* keyCard = nullptr;
    EggHolder* holder = nullptr;
    int eggsMade_ = 0;
};

TEST_F(CardOrder, AReplayAfterTheRevealBringsTheKeyCardUpAtSixEggsOfItsOwn) {
    eggsEnter(6);
    frames(1);
    ASSERT_TRUE(keyCard->activeSelf());
    ASSERT_EQ(completions(), 1);
    freshLevel();
    eggsEnter(5);
    frames(2);
    EXPECT_FALSE(keyCard->activeSelf()) << "five eggs of this play are not enough";
    eggsEnter(1);
    frames(1);
    EXPECT_TRUE(keyCard->activeSelf());
    EXPECT_EQ(completions(), 1) << "the holders' completion stays once a game";
}

TEST_F(CardOrder, TheFirstPlayLeavesTheKeyCardToTheHolders) {
    // A restart with three eggs counted: three more complete the holders, as they always did.
    eggsEnter(3);
    frames(1);
    freshLevel();
    eggsEnter(3);
    frames(1);
    EXPECT_TRUE(keyCard->activeSelf());
    EXPECT_EQ(completions(), 1);
    // Two eggs in one frame past five: the holders never complete in that play...
    EggHolder::eggCount = 0;
    freshLevel();
    eggsEnter(5);
    frames(1);
    eggsEnter(2);
    frames(3);
    EXPECT_FALSE(keyCard->activeSelf());
    // ...and the next play counts its own six.
    freshLevel();
    eggsEnter(6);
    frames(1);
    EXPECT_TRUE(keyCard->activeSelf());
}

TEST_F(CardOrder, TheSecondCardComesUpOnlyOnceTheFirstHasBeenUsed) {
    SceneObject& blue = scene().createObject("Blue Card");
    blue.setActive(false);
    auto& show = scene().createObject("Show").add<ShowAfterUse>();
    show.used = keyCard;
    show.show = &blue;
    frames(3);
    EXPECT_FALSE(blue.activeSelf()) << "a key card never shown has not been used";
    keyCard->setActive(true);
    frames(2);
    EXPECT_FALSE(blue.activeSelf());
    keyCard->setActive(false);  // taken by the reader
    frames(1);
    EXPECT_TRUE(blue.activeSelf());
    // Gone for good counts as used too.
    SceneObject& other = scene().createObject("Other");
    SceneObject& later = scene().createObject("Later");
    later.setActive(false);
    auto& gone = scene().createObject("Show 2").add<ShowAfterUse>();
    gone.used = &other;
    gone.show = &later;
    frames(1);
    other.destroy();
    frames(2);
    EXPECT_TRUE(later.activeSelf());
}

}  // namespace
