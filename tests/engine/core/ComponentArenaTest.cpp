#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/core/ComponentArena.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Logs "<name>" from its frame hook; `then` runs inside it once.
struct Ticker : Component {
    std::string name;
    std::function<void(Ticker&)> then;
    explicit Ticker(std::string n) : name(std::move(n)) {}
    void onFrame() override {
        engine().log(name);
        if (auto once = std::exchange(then, nullptr)) once(*this);
    }
};
// Its frame hook comes from the type it derives from.
struct InheritedTicker : Ticker {
    using Ticker::Ticker;
};
struct Silent : Component {};

using FrameListTest = EngineFixture;

TEST_F(FrameListTest, FrameHooksRunInAttachOrderAcrossTypesWithChangesMadeInAHookAsBefore) {
    Scene& s = emptyScene();
    SceneObject& a = s.createObject("A");
    a.add<Ticker>("a1");
    a.add<Silent>();
    SceneObject& b = s.createObject("B");
    auto& b1 = b.add<InheritedTicker>("b1");
    b.add<Silent>();
    Ticker& a2 = a.add<Ticker>("a2");
    auto& b2 = b.add<Ticker>("b2");
    frames(1);
    EXPECT_THAT(recorder.log(), ElementsAre("a1", "b1", "a2", "b2"));

    // Added in a hook: started and framed from the next frame on. Switched off in a hook: no
    // frame hook for the rest of this one. Its object destroyed in a hook: it still runs in
    // this frame, and is gone at its end.
    recorder.clear();
    b1.then = [&](Ticker&) {
        b.add<Ticker>("b3");
        b2.setEnabled(false);
        a2.object().destroy();
    };
    frames(2);
    EXPECT_THAT(recorder.log(), ElementsAre("a1", "b1", "a2", "b1", "b3"));
}

struct Counted : Component {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
// Its Component part does not start where the object does.
struct Elsewhere {
    virtual ~Elsewhere() = default;
    double padding[3] = {};
};
struct Offset : Elsewhere, Counted {};
struct Refusing : Component {
    Refusing() { throw std::runtime_error("no"); }
};

TEST(ComponentArenaTest, ComponentsOfATypeLieInCreationOrderAndFreedSlotsAreTakenAgain) {
    ComponentArenas arenas;
    std::vector<ComponentPtr<Counted>> made;
    for (int i = 0; i < 40; ++i) made.push_back(arenas.make<Counted>());
    ComponentArena& arena = *made[0].get_deleter().arena;
    EXPECT_EQ(arena.live(), 40u);
    // The first chunk, side by side: a walk over them goes forward through memory.
    for (std::size_t i = 1; i < 16; ++i)
        EXPECT_EQ(reinterpret_cast<std::byte*>(made[i].get()) - reinterpret_cast<std::byte*>(made[i - 1].get()),
                  static_cast<std::ptrdiff_t>(sizeof(Counted)));
    Counted* freed = made[7].get();
    made[7].reset();
    EXPECT_EQ(Counted::alive, 39);
    EXPECT_EQ(arenas.make<Counted>().get(), freed);
    made.clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(arena.live(), 0u);

    // Freed through its Component part, it gives back the slot where the whole object began.
    ComponentPtr<> offset = arenas.make<Offset>();
    Component* first = offset.get();
    EXPECT_EQ(Counted::alive, 1);
    offset.reset();
    EXPECT_EQ(Counted::alive, 0);
    offset = arenas.make<Offset>();
    EXPECT_EQ(offset.get(), first);
    EXPECT_THROW(arenas.make<Refusing>(), std::runtime_error);
}

TEST(ComponentArenaTest, OnlyTypesWithAFrameHookOfTheirOwnOrInheritedAskForTheFrameList) {
    static_assert(hasOwnFrameHook<Ticker>);
    static_assert(hasOwnFrameHook<InheritedTicker>);
    static_assert(!hasOwnFrameHook<Silent>);
    static_assert(!hasOwnFrameHook<Counted>);
    ComponentArenas arenas;
    EXPECT_TRUE(arenas.make<InheritedTicker>("t").get_deleter().arena->frameHook());
    EXPECT_FALSE(arenas.make<Silent>().get_deleter().arena->frameHook());
}

}  // namespace
