/*
 * Parses trace lines of JSON back into engine events. readTrace walks the stream and hands the
 * lines that are not blank to readTraceLine, which finds the kind first, checks the frame and both
 * times, then lets the kind decide which fields go into the event's subject, detail and value.
 * Errors start without a place and gain the name and line number in readTrace, where the first one
 * ends the reading.
 */
#include "app/TraceFile.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The result points into `j`, so it is valid just as long as that object lives.
const Json& field(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) throw TraceError(std::string("no field '") + name + "'");
    return *it;
}

// A field written as a number or a text, back as the text the event held.
std::string text(const Json& j, const char* name, bool optional = false) {
    // A null counts as absent: a tap that hit nothing carries a null `hit` and comes back as empty
    // text.
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) {
        if (optional) return {};
        throw TraceError(std::string("no field '") + name + "'");
    }
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // Nine significant digits at most and no padding zeros, so 0.5 comes back as "0.5" and not
    // "0.500000".
    if (it->is_number()) {
        char out[32];
        std::snprintf(out, sizeof out, "%.9g", it->get<double>());
        return out;
    }
    throw TraceError(std::string("field '") + name + "' is neither a text nor a number");
}

EventKind kindNamed(const std::string& name) {
    // The search runs from 0 to Result, so an event kind declared after Result would be refused as
    // unknown.
    for (int k = 0; k <= static_cast<int>(EventKind::Result); ++k)
        if (name == eventKindName(static_cast<EventKind>(k))) return static_cast<EventKind>(k);
    throw TraceError("unknown event '" + name + "'");
}

}  // namespace

TraceEntry readTraceLine(const std::string& line) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line turns into a TraceError like the other failures.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw TraceError("not a JSON object");
    TraceEntry entry;
    EngineEvent& e = entry.event;
    e.kind = kindNamed(text(j, "event"));
    // The types are checked before the conversions below, which would otherwise throw the JSON
    // library's own exception, one that readTrace does not catch.
    if (!field(j, "frame").is_number_integer() || !field(j, "time").is_number() || !field(j, "scaledTime").is_number())
        throw TraceError("'frame', 'time' and 'scaledTime' must be numbers");
    e.frame = j["frame"].get<std::int64_t>();
    e.unscaledTime = j["time"].get<double>();
    e.scaledTime = j["scaledTime"].get<double>();
    // These cases mirror the ones in TraceWriter::line; a field renamed or moved there has to
    // change here too.
    switch (e.kind) {
        case EventKind::SceneActivated:
            e.subject = text(j, "index");
            e.detail = text(j, "name");
            break;
        case EventKind::Log:
        case EventKind::Warning:
        case EventKind::Diagnostic:
            e.subject = text(j, "text");
            // Anything but a JSON true, such as the text "true", leaves the entry unexpected.
            entry.expected = j.contains("expected") && j["expected"] == true;
            break;
        case EventKind::AdRequest:
            e.subject = text(j, "request");
            e.detail = text(j, "outcome");
            break;
        case EventKind::AudioPlay:
            e.subject = text(j, "object");
            e.detail = text(j, "clip");
            break;
        case EventKind::AnimatorParameter:
            e.subject = text(j, "object");
            e.detail = text(j, "parameter");
            e.value = text(j, "value");
            break;
        case EventKind::TimeScale: e.value = text(j, "scale"); break;
        case EventKind::Win:
        case EventKind::Loss: e.subject = text(j, "object", true); break;
        case EventKind::Panel:
            e.subject = text(j, "object");
            // text() turns the boolean into "true" or "false"; the event itself speaks of "shown"
            // and "hidden".
            e.value = text(j, "shown") == "true" ? "shown" : "hidden";
            break;
        case EventKind::Command:
            e.subject = text(j, "command");
            e.detail = text(j, "line");
            break;
        case EventKind::Tap:
            e.subject = text(j, "hit", true);
            // Puts the two coordinates back into the one text they were split from: 120.5 and 300
            // become "120.5 300".
            e.detail = text(j, "x") + " " + text(j, "y");
            e.value = text(j, "target", true);
            break;
        case EventKind::Teleport:
            e.subject = text(j, "object");
            e.detail = text(j, "teleporter");
            e.value = text(j, "to");
            break;
        case EventKind::PaneBroken: e.subject = text(j, "object"); break;
        case EventKind::EnemyState:
            e.subject = text(j, "object");
            e.detail = text(j, "state");
            break;
        case EventKind::Result:
            e.subject = text(j, "result");
            e.detail = text(j, "line", true);
            e.value = text(j, "seen", true);
            break;
    }
    return entry;
}

std::vector<TraceEntry> readTrace(std::istream& in, const std::string& name) {
    std::vector<TraceEntry> entries;
    std::string line;
    // The number advances on blank lines as well, so it matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            entries.push_back(readTraceLine(line));
        } catch (const TraceError& e) {
            // Puts the place in front of the reason, as in "run:3: not a trace line: no field
            // 'frame'".
            throw TraceError(name + ":" + std::to_string(number) + ": not a trace line: " + e.what());
        }
    }
    return entries;
}
