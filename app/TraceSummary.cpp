/*
 * Condenses a trace into a short text in three steps. The first gathers neighbouring entries of
 * the same frame into a Moment and counts equal texts; the second folds neighbouring Moments with
 * equal events; the third prints a heading with totals, scenes and result, then a row per folded
 * Moment. Commands produce no event text of their own but set the line number that later Moments
 * carry.
 */
#include "app/TraceSummary.h"

#include <algorithm>
#include <cstdio>

#include "app/EventPrinter.h"

namespace {

struct Moment {
    std::int64_t frame = 0;
    double time = 0;
    std::string line;                 // the script line running, empty before the first
    std::vector<std::pair<std::string, int>> events;  // what happened, each text once with its count
    int repeats = 1;
    // Time of the last frame folded into this one; printed only when repeats is above 1.
    double until = 0;
};

std::string what(const TraceEntry& entry) {
    if (entry.expected) return "expected " + EventPrinter::describe(entry.event);
    return EventPrinter::describe(entry.event);
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

}  // namespace

std::string summarizeTrace(const std::vector<TraceEntry>& trace, const std::string& name) {
    std::vector<Moment> moments;
    std::string line;
    std::vector<std::string> scenes;
    // Stays in the heading unless a Result event replaces it; with several, the last one counts.
    std::string result = "no result (the run did not end)";
    for (const TraceEntry& entry : trace) {
        const EngineEvent& e = entry.event;
        if (e.kind == EventKind::Command) {
            // Remembered until the next command, and copied into a Moment when that Moment is
            // created.
            line = e.detail;
            continue;
        }
        if (e.kind == EventKind::SceneActivated) scenes.push_back(e.subject);
        if (e.kind == EventKind::Result) result = EventPrinter::describe(e);
        std::string text = what(entry);
        // Looks at the last Moment alone, so entries of one frame must stand together in the trace
        // to share a row.
        if (moments.empty() || moments.back().frame != e.frame)
            moments.push_back({e.frame, e.unscaledTime, line, {}, 1, e.unscaledTime});
        auto& events = moments.back().events;
        auto same = std::find_if(events.begin(), events.end(), [&](const auto& seen) { return seen.first == text; });
        if (same == events.end()) events.emplace_back(std::move(text), 1);
        else ++same->second;
    }
    // Fold each frame that happened just as the one before it.
    std::vector<Moment> folded;
    for (Moment& m : moments) {
        // Compares texts, counts and their order, but neither the script line nor the gap between
        // frames. Equal frames at 1.0, 1.1 and 1.2 s become one row at 1.000 s ending in "(x3,
        // until 1.200 s)".
        if (!folded.empty() && folded.back().events == m.events) {
            ++folded.back().repeats;
            folded.back().until = m.time;
            continue;
        }
        folded.push_back(std::move(m));
    }

    std::string out = name + ": " + std::to_string(trace.size()) + " events";
    // The frame count and the duration are those of the last entry, not a count of frames with
    // events.
    if (!trace.empty())
        out += ", " + std::to_string(trace.back().event.frame) + " frames, " + seconds(trace.back().event.unscaledTime);
    if (!scenes.empty()) {
        out += "; scenes";
        for (std::size_t i = 0; i < scenes.size(); ++i) out += (i ? ", " : " ") + scenes[i];
    }
    out += "; " + result + "\n";
    char row[64];
    std::snprintf(row, sizeof row, "%11s %5s  %s\n", "time", "line", "what happened");
    out += row;
    for (const Moment& m : folded) {
        // The fixed buffer takes just the two narrow columns; event texts of any length are added
        // to the string below.
        std::snprintf(row, sizeof row, "%11s %5s  ", seconds(m.time).c_str(), m.line.c_str());
        out += row;
        for (std::size_t i = 0; i < m.events.size(); ++i) {
            out += (i ? "; " : "") + m.events[i].first;
            if (m.events[i].second > 1) out += " (x" + std::to_string(m.events[i].second) + ")";
        }
        if (m.repeats > 1) out += "   (x" + std::to_string(m.repeats) + ", until " + seconds(m.until) + ")";
        out += '\n';
    }
    return out;
}
