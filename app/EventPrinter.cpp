/*
 * Turns engine events into lines of text and sends them to one of two streams. The printer
 * subscribes to the event bus when it is built and unsubscribes when it is destroyed, so it works
 * for as long as it exists. Ordinary events go to the event stream, if there is one, and
 * unexpected diagnostics go to the diagnostics stream.
 */
#include "app/EventPrinter.h"

#include <cstdio>

namespace {

// Unscaled time comes first. Frame 90 at 1.5 s, scaled 0.75 s, gives '    90    1.500 s    0.750 s
// '. Larger values widen the column.
std::string stamp(const EngineEvent& e) {
    char text[64];
    std::snprintf(text, sizeof text, "%6lld %8.3f s %8.3f s  ", static_cast<long long>(e.frame), e.unscaledTime,
                  e.scaledTime);
    return text;
}

}  // namespace

std::string EventPrinter::describe(const EngineEvent& e) {
    // Each case returns, so a kind without a case leaves the switch and is printed by its name.
    switch (e.kind) {
        case EventKind::SceneActivated: return "scene " + e.subject + " activated (" + e.detail + ")";
        case EventKind::Log: return "log: " + e.subject;
        case EventKind::Warning: return "warning: " + e.subject;
        case EventKind::Diagnostic: return "diagnostic: " + e.subject;
        case EventKind::AdRequest: return "ad " + e.subject + ": " + e.detail;
        case EventKind::AudioPlay: return "audio: " + e.subject + " plays " + (e.detail.empty() ? "no clip" : e.detail);
        case EventKind::AnimatorParameter: return "animator: " + e.subject + " " + e.detail + " = " + e.value;
        case EventKind::TimeScale: return "time scale " + e.value;
        case EventKind::Win: return e.subject.empty() ? "win" : "win at " + e.subject;
        case EventKind::Loss: return e.subject.empty() ? "loss" : "loss to " + e.subject;
        case EventKind::Panel: return "panel " + e.subject + " " + e.value;
        case EventKind::Command: return "line " + e.detail + ": " + e.subject;
        // With detail '3,4', value 'door' and no subject this reads "tap at 3,4 on 'door': hits
        // nothing".
        case EventKind::Tap: {
            std::string text = "tap at " + e.detail;
            if (!e.value.empty()) text += " on '" + e.value + "'";
            return text + ": hits " + (e.subject.empty() ? "nothing" : e.subject);
        }
        case EventKind::Teleport: return "teleport: " + e.subject + " through " + e.detail + " to " + e.value;
        case EventKind::PaneBroken: return "break: " + e.subject;
        case EventKind::EnemyState: return "enemy " + e.subject + ": " + e.detail;
        case EventKind::Result:
            return e.subject == "passed" ? "passed" : "failed at line " + e.detail + ": " + e.value;
    }
    return eventKindName(e.kind);
}

// The handler keeps a pointer to one stream and a reference to the other, so both must outlive the
// printer. A null event stream drops ordinary events; an empty `expected` makes every diagnostic
// count as unexpected.
EventPrinter::EventPrinter(EventBus& events, std::ostream* eventsOut, std::ostream& diagnosticsOut,
                           std::function<bool(const std::string&)> expected)
    : events_(events),
      subscription_(events.subscribe([eventsOut, &diagnosticsOut, expected = std::move(expected)](const EngineEvent& e) {
          // Dropped here because the callers report the outcome themselves.
          if (e.kind == EventKind::Result) return;
          if (e.kind == EventKind::Diagnostic && expected && expected(e.subject)) {
              // An expected diagnostic stays among the events with its time stamp, and goes to the
              // diagnostics stream only when there is no event stream.
              if (eventsOut) *eventsOut << stamp(e) << "expected: " << e.subject << '\n';
              else diagnosticsOut << "diagnostic (expected): " << e.subject << std::endl;
          } else if (e.kind == EventKind::Diagnostic) {
              diagnosticsOut << "diagnostic: " << e.subject << std::endl;
          } else if (eventsOut) {
              *eventsOut << line(e) << '\n';
          }
      })) {}

// The handler must be gone before the streams it refers to, and the bus must still exist at this
// point.
EventPrinter::~EventPrinter() { events_.unsubscribe(subscription_); }

std::string EventPrinter::header() {
    // The widths mirror stamp(): 6 for the frame, then 8 digits plus ' s' for 10. Change both
    // together.
    char text[64];
    std::snprintf(text, sizeof text, "%6s %10s %10s  %s", "frame", "time", "scaled", "event");
    return text;
}

std::string EventPrinter::line(const EngineEvent& e) { return stamp(e) + describe(e); }
