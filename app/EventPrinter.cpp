#include "app/EventPrinter.h"

#include <cstdio>

namespace {

std::string describe(const EngineEvent& e) {
    switch (e.kind) {
        case EventKind::SceneActivated: return "scene " + e.subject + " activated (" + e.detail + ")";
        case EventKind::Log: return "log: " + e.subject;
        case EventKind::Warning: return "warning: " + e.subject;
        case EventKind::Diagnostic: return "diagnostic: " + e.subject;
        case EventKind::AdRequest: return "ad " + e.subject + ": " + e.detail;
        case EventKind::AudioPlay: return "audio: " + e.subject + " plays " + (e.detail.empty() ? "no clip" : e.detail);
        case EventKind::AnimatorParameter: return "animator: " + e.subject + " " + e.detail + " = " + e.value;
        case EventKind::TimeScale: return "time scale " + e.value;
    }
    return eventKindName(e.kind);
}

}  // namespace

EventPrinter::EventPrinter(EventBus& events, std::ostream* eventsOut, std::ostream& diagnosticsOut)
    : events_(events), subscription_(events.subscribe([eventsOut, &diagnosticsOut](const EngineEvent& e) {
          if (e.kind == EventKind::Diagnostic) diagnosticsOut << "diagnostic: " << e.subject << std::endl;
          else if (eventsOut) *eventsOut << line(e) << '\n';
      })) {}

EventPrinter::~EventPrinter() { events_.unsubscribe(subscription_); }

std::string EventPrinter::line(const EngineEvent& e) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%6lld %8.3f s %8.3f s  ", static_cast<long long>(e.frame), e.unscaledTime,
                  e.scaledTime);
    return stamp + describe(e);
}
