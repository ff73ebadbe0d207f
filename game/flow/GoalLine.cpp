/*
 * Drives the goal line's label from two inputs. Log events go to the steps as they arrive and are
 * held there. Each frame then updates the steps, picks the current goal, and writes the label's
 * text and colour, with the title covering the goal while it lasts.
 */
#include "game/flow/GoalLine.h"

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GoalStep.h"

GoalLine::~GoalLine() {
    // The subscribed callback captures this, so it must not outlive the component.
    if (subscription_) engine().events().unsubscribe(subscription_);
}

void GoalLine::onCreate() {
    subscription_ = engine().events().subscribe([this](const EngineEvent& e) {
        if (e.kind != EventKind::Log) return;
        for (GoalStep* step : object().all<GoalStep>()) step->logged(e.subject);
    });
}

std::string GoalLine::currentGoal() {
    auto steps = object().all<GoalStep>();
    // Ends one past the last met step: with steps 0 and 2 of four met it is 3, so step 1 is passed
    // over.
    std::size_t from = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i]->update();
        if (steps[i]->met()) from = i + 1;
    }
    return from < steps.size() ? steps[from]->line() : std::string{};
}

void GoalLine::onFrame() {
    auto& label = object().get<TextLabel>();
    if (!plainColor_) plainColor_ = label.color;
    const float delta = engine().time().unscaledDelta();
    // The name's seconds start once no advert's card covers the screen, so the player sees them.
    if (engine().ads().shown() == AdService::Card::None) age_ += delta;
    std::string goal = currentGoal();
    // The first goal leaves the clock at -1 and is not highlighted.
    if (hasGoal_ && goal != goal_) sinceChange_ = 0;
    else if (sinceChange_ >= 0) sinceChange_ += delta;
    goal_ = std::move(goal);
    hasGoal_ = true;
    if (!title.empty() && age_ < titleSeconds) {
        label.text = title;
        label.color = *plainColor_;
        return;
    }
    label.text = goal_;
    label.color = sinceChange_ >= 0 && sinceChange_ < newSeconds ? newColor : *plainColor_;
}
