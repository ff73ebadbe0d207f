#include "engine/Engine.h"

#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Bounds the physics of one frame, so that a huge frame delta or time scale cannot hang the
// frame; scaled time beyond these steps is not simulated.
constexpr int kMaxPhysicsStepsPerFrame = 1000;
}  // namespace

Engine::Engine(std::uint32_t seed) : random_(seed) {
    time_.attach(&events_);
    physics_ = std::make_unique<PhysicsWorld>(*this);
    navigation_ = std::make_unique<Navigation>(*this);
    scene_ = std::make_unique<Scene>(*this, -1, "empty");
}

Engine::~Engine() {
    scene_.reset();
    navigation_.reset();
    physics_.reset();
}

void Engine::activate(int buildIndex) {
    const BuildEntry& entry = loader_.entry(buildIndex);
    auto next = std::make_unique<Scene>(*this, buildIndex, entry.name);
    next->beginLoading();
    entry.build(*next);
    replaceScene(std::move(next), entry.name);
}

Scene& Engine::activate(const SceneBuilder& build, int buildIndex, std::string name) {
    auto next = std::make_unique<Scene>(*this, buildIndex, name);
    next->beginLoading();
    build(*next);
    replaceScene(std::move(next), name);
    return *scene_;
}

void Engine::replaceScene(std::unique_ptr<Scene> next, const std::string& name) {
    std::unique_ptr<Scene> old = std::exchange(scene_, std::move(next));
    old.reset();
    physics_->clear();
    navigation_->clear();
    navigation_->sceneBuilt(*scene_);
    loader_.sceneReplaced(scene_->buildIndex());
    physicsTime_ = 0;
    events_.publish(EventKind::SceneActivated, std::to_string(scene_->buildIndex()), name);
    scene_->finishLoading();
}

void Engine::frame(float unscaledDelta) {
    time_.beginFrame(unscaledDelta);
    ads_.deliverCallbacks();
    if (time_.delta() > 0) {
        physicsTime_ += time_.delta();
        // A hair of slack so float deltas summing to a whole step are not a step short.
        int steps = 0;
        while (physicsTime_ >= kPhysicsStep - 1e-6f) {
            if (++steps > kMaxPhysicsStepsPerFrame) {
                physicsTime_ = 0;
                break;
            }
            physics_->step(kPhysicsStep);
            physicsTime_ -= kPhysicsStep;
        }
    }
    scene_->runStartHooks();
    scene_->runFrameHooks();
    navigation_->frame(time_.delta());
    scene_->runRoutines();
    scene_->endFrame();
    pointer_.endFrame();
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
