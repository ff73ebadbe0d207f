#include "game/flow/GoalLine.h"

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GoalStep.h"

GoalLine::~GoalLine() {
    if (subscription_) engine().events().unsubscribe(subscription_);
}

void GoalLine::onCreate() {
    subscription_ = engine().events().subscribe([this](const EngineEvent& e) {
        if (e.kind != EventKind::Log) return;
        for (GoalStep* step : object().all<GoalStep>()) step->logged(e.subject);
    });
}

void GoalLine::onFrame() {
    auto& label = object().get<TextLabel>();
    for (GoalStep* step : object().all<GoalStep>()) {
        step->update();
        if (step->met()) continue;
        label.text = step->line();
        return;
    }
    label.text.clear();
}
