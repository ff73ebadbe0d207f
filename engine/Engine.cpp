#include "engine/Engine.h"

#include "engine/core/RepeatedDiagnostics.h"
#include "engine/media/ViewBlend.h"
#include "engine/motion/MotionSystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Bounds the fixed steps of one frame, so that a huge frame delta or time scale cannot hang the
// frame; scaled time beyond these steps is not simulated.
constexpr int kMaxFixedStepsPerFrame = 1000;
}  // namespace

Engine::Engine(std::uint32_t seed) : random_(seed) {
    time_.attach(&events_);
    // The engine's own systems, each at its place in the frame; a new one is one line here.
    motion_ = &addSystem(std::make_unique<MotionSystem>(playerInput_, kPhysicsStep), StepPlace::BeforePhysics);
    physics_ = &addSystem(std::make_unique<PhysicsWorld>(time_, events_), StepPlace::Physics);
    navigation_ = &addSystem(std::make_unique<Navigation>(time_, events_), StepPlace::AfterPhysics);
    addSystem(std::make_unique<RepeatedDiagnostics>(events_), StepPlace::AfterPhysics);
    // Its frame runs after the hooks that move cameras.
    addSystem(std::make_unique<ViewBlend>(time_), StepPlace::AfterPhysics);
    scene_ = makeScene(-1, "empty");
}

// The scene goes before the systems it registered with.
Engine::~Engine() { scene_.reset(); }

std::unique_ptr<Scene> Engine::makeScene(int buildIndex, std::string file) {
    return std::make_unique<Scene>(SceneServices{time_, events_, systems_, this}, buildIndex, std::move(file));
}

void Engine::activate(int buildIndex) {
    const BuildEntry& entry = loader_.entry(buildIndex);
    auto next = makeScene(buildIndex, entry.name);
    next->beginLoading();
    entry.build(*next);
    replaceScene(std::move(next), entry.name);
}

Scene& Engine::activate(const SceneBuilder& build, int buildIndex, std::string name) {
    auto next = makeScene(buildIndex, name);
    next->beginLoading();
    build(*next);
    replaceScene(std::move(next), name);
    return *scene_;
}

void Engine::replaceScene(std::unique_ptr<Scene> next, const std::string& name) {
    std::unique_ptr<Scene> old = std::exchange(scene_, std::move(next));
    old.reset();
    systems_.sceneReplaced();
    loader_.sceneReplaced(scene_->buildIndex());
    fixedStepTime_ = 0;
    events_.publish(EventKind::SceneActivated, std::to_string(scene_->buildIndex()), name);
    systems_.sceneBuilt(*scene_);
    scene_->finishLoading();
}

void Engine::frame(float unscaledDelta) {
    time_.beginFrame(unscaledDelta);
    ads_.deliverCallbacks();
    if (time_.delta() > 0) {
        fixedStepTime_ += time_.delta();
        // A hair of slack so float deltas summing to a whole step are not a step short.
        int steps = 0;
        while (fixedStepTime_ >= kPhysicsStep - 1e-6f) {
            if (++steps > kMaxFixedStepsPerFrame) {
                fixedStepTime_ = 0;
                break;
            }
            systems_.fixedStep(*scene_, kPhysicsStep);
            fixedStepTime_ -= kPhysicsStep;
        }
    }
    scene_->runStartHooks();
    scene_->runFrameHooks();
    scene_->runRoutines();
    scene_->endFrame();
    pointer_.endFrame();
    systems_.frame(*scene_);
    if (auto index = loader_.takeDueActivation()) {
        try {
            activate(*index);
        } catch (const std::exception& e) {
            diagnostic("scene " + std::to_string(*index) + " could not be loaded: " + e.what() +
                       "; the current scene stays");
        }
    }
}

void Engine::log(std::string_view line) { events_.publish(EventKind::Log, std::string(line)); }
void Engine::warn(std::string_view line) { events_.publish(EventKind::Warning, std::string(line)); }
void Engine::diagnostic(std::string_view line) { events_.publish(EventKind::Diagnostic, std::string(line)); }
