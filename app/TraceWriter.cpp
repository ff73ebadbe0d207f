/*
 * Writes engine events as JSON lines while they happen. The constructor subscribes to the bus, and
 * the handler turns an event into text with line() and sends it to the stream. line() is static
 * and uses no stored state, so it also serves without a writer. The bus and the stream are held by
 * reference and used again in the destructor, so both must outlive the writer.
 */
#include "app/TraceWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Times are sums of float frame deltas; rounding to the microsecond keeps 0.2 reading as 0.2.
double rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

// A number where the text is one, otherwise the text itself.
template <class Number>
nlohmann::json numberOrText(const std::string& text) {
    // from_chars ignores the locale, and the whole text has to be used up: "12" becomes a number,
    // while "12a" and "" stay text. Infinity and NaN also stay text, because JSON has no number
    // for them.
    Number value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc{} && end == text.data() + text.size() && std::isfinite(static_cast<double>(value)))
        return value;
    return text;
}

// Only the two boolean words change type; a numeric parameter stays a JSON text.
nlohmann::json animatorValue(const std::string& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    return value;
}

}  // namespace

// subscription_ is the last member declared, so expected_ is already constructed when the handler
// is registered.
TraceWriter::TraceWriter(EventBus& events, std::ostream& out)
    : events_(events), out_(out), subscription_(events.subscribe([this](const EngineEvent& e) {
          // expected_ is tested before the call because it is empty until markExpected is used,
          // and calling an empty function would throw.
          const bool expected = e.kind == EventKind::Diagnostic && expected_ && expected_(e.subject);
          out_ << line(e, expected) << '\n';
      })) {}

TraceWriter::~TraceWriter() {
    // The handler holds `this`, so it has to leave the bus before the object goes away.
    events_.unsubscribe(subscription_);
    out_.flush();
}

std::string TraceWriter::line(const EngineEvent& e, bool expected) {
    // Keeps the fields in the order they are added, so lines begin with the frame and the times; a
    // plain json object would sort them by name.
    nlohmann::ordered_json j;
    j["frame"] = e.frame;
    j["time"] = rounded(e.unscaledTime);
    j["scaledTime"] = rounded(e.scaledTime);
    j["event"] = eventKindName(e.kind);
    switch (e.kind) {
        case EventKind::SceneActivated:
            j["index"] = numberOrText<int>(e.subject);
            j["name"] = e.detail;
            break;
        case EventKind::Log:
        case EventKind::Warning:
        case EventKind::Diagnostic:
            j["text"] = e.subject;
            // Written just when true; readTraceLine takes a missing field as not expected.
            if (expected) j["expected"] = true;
            break;
        case EventKind::AdRequest:
            j["request"] = e.subject;
            j["outcome"] = e.detail;
            break;
        case EventKind::AudioPlay:
            j["object"] = e.subject;
            j["clip"] = e.detail;
            break;
        case EventKind::AnimatorParameter:
            j["object"] = e.subject;
            j["parameter"] = e.detail;
            j["value"] = animatorValue(e.value);
            break;
        case EventKind::TimeScale:
            j["scale"] = numberOrText<double>(e.value);
            break;
        case EventKind::Win:
        case EventKind::Loss:
            // Left out when empty, which readTraceLine accepts because it reads this field as
            // optional.
            if (!e.subject.empty()) j["object"] = e.subject;
            break;
        case EventKind::Panel:
            j["object"] = e.subject;
            j["shown"] = e.value == "shown";
            break;
        case EventKind::Command:
            j["line"] = numberOrText<int>(e.detail);
            j["command"] = e.subject;
            break;
        case EventKind::Tap: {
            // The detail holds both coordinates with a blank between: "120.5 300" gives x 120.5
            // and y 300. Without a blank, the whole text goes to x and y becomes an empty text.
            auto blank = e.detail.find(' ');
            j["x"] = numberOrText<double>(e.detail.substr(0, blank));
            j["y"] = numberOrText<double>(blank == std::string::npos ? std::string{} : e.detail.substr(blank + 1));
            if (!e.value.empty()) j["target"] = e.value;
            // A tap that hit nothing keeps the field, with null as its value.
            j["hit"] = e.subject.empty() ? nlohmann::json(nullptr) : nlohmann::json(e.subject);
            break;
        }
        case EventKind::Teleport:
            j["object"] = e.subject;
            j["teleporter"] = e.detail;
            j["to"] = e.value;
            break;
        case EventKind::PaneBroken:
            j["object"] = e.subject;
            break;
        case EventKind::EnemyState:
            j["object"] = e.subject;
            j["state"] = e.detail;
            break;
        case EventKind::Result:
            j["result"] = e.subject;
            if (!e.detail.empty()) j["line"] = numberOrText<int>(e.detail);
            if (!e.value.empty()) j["seen"] = e.value;
            break;
    }
    // Text from content may hold bytes that are not UTF-8; replace them rather than throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
