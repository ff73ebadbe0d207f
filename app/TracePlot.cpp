/*
 * Draws a trace as SVG text on a shared time axis. plotTrace finds the latest time, which fixes
 * the scale of the Picture, and then passes over the entries once per kind of content, adding
 * bars, a step line and marks to the Picture's body. Row 0 holds scenes, row 1 the time scale,
 * rows 2 to 5 the marks, and panels take rows from 6 on as they turn up. finish comes last,
 * because the height, the grid and the colour key depend on the final number of rows.
 */
#include "app/TracePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "app/EventPrinter.h"

namespace {

// Sizes in SVG user units: kLeft is the margin that holds the row labels, kTop the room above row
// 0 for the title.
constexpr double kLeft = 190, kRight = 30, kWidth = 1400, kRow = 28, kTop = 40;

// Works character by character, so the ampersands it adds are not escaped again. Single quotes
// stay as they are, which suits the double-quoted attributes written here.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Two decimals are enough for coordinates and tick labels; the fixed form also keeps exponents out
// of the markup.
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A step between time ticks of 1, 2 or 5 times a power of ten, for about ten ticks.
double tickStep(double span) {
    // For a span of 42 s, rough is 4.2 and power is 1; 1 and 2 are too small, so the step is 5 and
    // the ticks run from 0 to 40. For 70 s, rough is 7, none of the three reaches it, and the step
    // becomes 10.
    const double rough = span / 10;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

// Collects shapes in body_ in the order they are added, which is also the order they are painted,
// so later shapes cover earlier ones.
class Picture {
public:
    // An empty trace, or one whose events all lie at time 0, gets an axis of one second; x() would
    // otherwise divide by zero and tickStep take the logarithm of zero.
    Picture(double end) : end_(end > 0 ? end : 1) {}

    // With an end of 10 s, the moment 5 s lies at 190 + 1180 * 5 / 10 = 780, halfway between the
    // margins.
    double x(double time) const { return kLeft + (kWidth - kLeft - kRight) * time / end_; }
    double rowTop(int row) const { return kTop + row * kRow; }

    void label(int row, const std::string& text) {
        body_ += "<text class=\"lane\" x=\"" + num(kLeft - 8) + "\" y=\"" + num(rowTop(row) + kRow * 0.65) +
                 "\" text-anchor=\"end\">" + escaped(text) + "</text>\n";
    }
    // `text` and `title` are escaped here, while `cls` and `fill` go into the markup as given.
    void bar(int row, const std::string& cls, double from, double to, const std::string& fill, const std::string& text,
             const std::string& title) {
        // A bar that starts and ends at the same moment still gets a width of 1, so it stays
        // visible.
        const double left = x(from), width = std::max(1.0, x(to) - left);
        // The title element inside the group is what a viewer shows as the tooltip of the whole
        // bar, its text included.
        body_ += "<g class=\"" + cls + "\"><title>" + escaped(title) + "</title><rect x=\"" + num(left) + "\" y=\"" +
                 num(rowTop(row) + 3) + "\" width=\"" + num(width) + "\" height=\"" + num(kRow - 6) + "\" fill=\"" + fill +
                 "\"/>";
        // A bar too narrow for its text (a scene left at once) keeps it in its tooltip.
        if (!text.empty() && width >= 8.0 * static_cast<double>(text.size()) + 8)
            body_ += "<text x=\"" + num(left + 4) + "\" y=\"" + num(rowTop(row) + kRow * 0.65) + "\">" + escaped(text) + "</text>";
        body_ += "</g>\n";
    }
    void mark(int row, const std::string& cls, double time, const std::string& fill, const std::string& title) {
        body_ += "<circle class=\"" + cls + "\" cx=\"" + num(x(time)) + "\" cy=\"" + num(rowTop(row) + kRow / 2) +
                 "\" r=\"5\" fill=\"" + fill + "\"><title>" + escaped(title) + "</title></circle>\n";
    }
    // Nothing is escaped here, so the caller must pass finished markup.
    void raw(const std::string& text) { body_ += text; }

    std::string finish(const std::string& name, int rows) const {
        // The extra 64 below the last row holds the tick labels and, under them, the colour key.
        // With 6 rows, rowTop is 208 and the height 272.
        const double height = rowTop(rows) + 64;
        std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" + num(height) +
                          "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
                          "<text x=\"10\" y=\"22\" font-size=\"15\">" + escaped(name) + "</text>\n";
        const double step = tickStep(end_);
        // The small tolerance keeps the last tick when repeated adding of the step lands a hair
        // beyond the end.
        for (double t = 0; t <= end_ + 1e-9; t += step) {
            out += "<line x1=\"" + num(x(t)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(x(t)) + "\" y2=\"" + num(rowTop(rows)) +
                   "\" stroke=\"#ddd\"/><text x=\"" + num(x(t)) + "\" y=\"" + num(rowTop(rows) + 16) +
                   "\" text-anchor=\"middle\">" + num(t) + " s</text>\n";
        }
        // What the marks' colours say.
        const std::pair<const char*, const char*> key[] = {
            {"#2a6fdb", "tap"},        {"#999", "tap on nothing"}, {"#1a9e3a", "win"},         {"#d7301f", "loss, attack, diagnostic"},
            {"#8a3ffc", "teleport"},   {"#17a2b8", "break"},       {"#f28e2b", "chase, warning"}, {"#b5a642", "patrol"},
            {"#aaa", "expected diagnostic"}, {"#666", "log, sound"}};
        // The key is laid out by an estimated text width of 6.5 per character: "tap" moves the
        // next entry on by 24 + 19.5 = 43.5.
        double at = 10;
        for (const auto& [fill, text] : key) {
            out += "<circle cx=\"" + num(at + 5) + "\" cy=\"" + num(height - 14) + "\" r=\"5\" fill=\"" + fill + "\"/><text x=\"" +
                   num(at + 14) + "\" y=\"" + num(height - 10) + "\">" + text + "</text>\n";
            at += 24 + 6.5 * static_cast<double>(std::string_view(text).size());
        }
        // The grid goes in front of the body in the text, so bars and marks are painted over it.
        return out + body_ + "</svg>\n";
    }

private:
    double end_;
    std::string body_;
};

// The row of the marks of one kind of event; nullopt for events that get none.
std::optional<int> markRow(EventKind kind) {
    // These numbers count from the first mark row, and plotTrace adds 2 to them. They must keep to
    // the order of its `rows` labels.
    switch (kind) {
        case EventKind::Tap: return 0;
        case EventKind::Win:
        case EventKind::Loss:
        case EventKind::Teleport:
        case EventKind::PaneBroken:
        case EventKind::EnemyState: return 1;
        case EventKind::Log:
        case EventKind::Warning:
        case EventKind::AudioPlay: return 2;
        case EventKind::Diagnostic: return 3;
        default: return std::nullopt;
    }
}

// The colour key in finish repeats these values by hand, so a colour changed here has to change
// there as well.
std::string markColour(const TraceEntry& entry) {
    const EngineEvent& e = entry.event;
    switch (e.kind) {
        case EventKind::Tap: return e.subject.empty() ? "#999" : "#2a6fdb";
        case EventKind::Win: return "#1a9e3a";
        case EventKind::Loss: return "#d7301f";
        case EventKind::Teleport: return "#8a3ffc";
        case EventKind::PaneBroken: return "#17a2b8";
        // Any state other than "attack" and "chase" takes the patrol colour.
        case EventKind::EnemyState: return e.detail == "attack" ? "#d7301f" : e.detail == "chase" ? "#f28e2b" : "#b5a642";
        case EventKind::Warning: return "#f28e2b";
        case EventKind::Diagnostic: return entry.expected ? "#aaa" : "#d7301f";
        default: return "#666";
    }
}

}  // namespace

std::string plotTrace(const std::vector<TraceEntry>& trace, const std::string& name) {
    double end = 0;
    // Takes the largest time and not the last entry's, so no event lies beyond the right edge even
    // if the entries are out of order.
    for (const TraceEntry& entry : trace) end = std::max(end, entry.event.unscaledTime);
    Picture picture(end);

    // Scenes, one bar each from its activation to the next.
    picture.label(0, "scene");
    // Points into `trace`, which stays unchanged throughout, so the pointer remains valid between
    // the loops.
    const EngineEvent* scene = nullptr;
    // Does nothing before the first scene, so time ahead of it is left without a bar.
    auto closeScene = [&](double until) {
        if (!scene) return;
        picture.bar(0, "scene", scene->unscaledTime, until, "#cfe3f7", scene->subject,
                    "scene " + scene->subject + " (" + scene->detail + ")");
    };
    for (const TraceEntry& entry : trace)
        if (entry.event.kind == EventKind::SceneActivated) {
            // The old scene's bar must be drawn before `scene` moves on, since it takes its start
            // and its name from there.
            closeScene(entry.event.unscaledTime);
            scene = &entry.event;
        }
    closeScene(end);

    // The time scale as a step line from 0 (bottom of its row) up to the largest scale reached.
    picture.label(1, "time scale");
    // Starting at 1 keeps the divisor in y() above zero and leaves the normal speed at full height
    // when no larger scale occurs.
    double most = 1;
    for (const TraceEntry& entry : trace)
        if (entry.event.kind == EventKind::TimeScale) most = std::max(most, std::atof(entry.event.value.c_str()));
    // Keeps 4 units free above and below: row 1 starts at 68, so scale 0 lies at 92 and the
    // largest scale at 72.
    auto y = [&](double s) { return picture.rowTop(1) + kRow - 4 - (kRow - 8) * s / most; };
    // A run starts at the time scale 1.
    double now = 1;
    std::string steps = num(picture.x(0)) + "," + num(y(now));
    for (const TraceEntry& entry : trace)
        if (entry.event.kind == EventKind::TimeScale) {
            const double t = picture.x(entry.event.unscaledTime);
            // Two points at the same x, first at the old scale and then at the new, make a
            // vertical step where one point would give a slope.
            steps += " " + num(t) + "," + num(y(now));
            now = std::atof(entry.event.value.c_str());
            steps += " " + num(t) + "," + num(y(now));
        }
    // Carries the last scale on to the end of the trace; without a change of scale this gives a
    // flat line.
    steps += " " + num(picture.x(end)) + "," + num(y(now));
    picture.raw("<polyline class=\"timescale\" fill=\"none\" stroke=\"#333\" stroke-width=\"2\" points=\"" + steps + "\"/>\n");

    // Event marks.
    const char* rows[] = {"taps", "game", "log and sound", "diagnostics"};
    for (int r = 0; r < 4; ++r) picture.label(2 + r, rows[r]);
    // The test on markRow skips kinds without a row of their own, such as scenes and panels, which
    // are drawn elsewhere.
    for (const TraceEntry& entry : trace)
        if (auto row = markRow(entry.event.kind)) {
            std::string what = EventPrinter::describe(entry.event);
            if (entry.expected) what = "expected " + what;
            picture.mark(2 + *row, std::string("event ") + eventKindName(entry.event.kind), entry.event.unscaledTime,
                         markColour(entry), num(entry.event.unscaledTime) + " s: " + what);
        }

    // Panels, a row each, in the order they were first shown.
    std::vector<std::string> panels;
    // Holds the panels now shown and the time each appeared; an entry leaves when its bar is
    // drawn.
    std::map<std::string, double> shownSince;
    double sceneSince = 0;
    // Gives a panel its row, adding and labelling a new one the first time the name is seen. The
    // first panel gets row 6, the next 7, and a panel shown again returns to its old row.
    auto rowOf = [&](const std::string& panel) {
        auto it = std::find(panels.begin(), panels.end(), panel);
        if (it != panels.end()) return 6 + static_cast<int>(it - panels.begin());
        panels.push_back(panel);
        picture.label(6 + static_cast<int>(panels.size()) - 1, panel);
        return 6 + static_cast<int>(panels.size()) - 1;
    };
    for (const TraceEntry& entry : trace) {
        const EngineEvent& e = entry.event;
        // A scene load takes its panels with it.
        if (e.kind == EventKind::SceneActivated) {
            // Ends the open bars at the moment of the new scene. The map is walked by name, but
            // the rows were already given out when the panels were shown.
            for (const auto& [panel, since] : shownSince)
                picture.bar(rowOf(panel), "panel", since, e.unscaledTime, "#f6c85f", "", panel + " shown");
            shownSince.clear();
            sceneSince = e.unscaledTime;
        }
        if (e.kind != EventKind::Panel) continue;
        if (e.value == "shown") {
            // Called just for its effect: it reserves the row now, so rows follow the order of
            // showing and not of hiding.
            rowOf(e.subject);
            // emplace leaves an existing entry alone, so a panel reported as shown twice keeps its
            // earlier start.
            shownSince.emplace(e.subject, e.unscaledTime);
        } else {
            // Hidden without being shown first: it was shown when its scene came.
            auto it = shownSince.find(e.subject);
            const double since = it == shownSince.end() ? sceneSince : it->second;
            picture.bar(rowOf(e.subject), "panel", since, e.unscaledTime, "#f6c85f", "", e.subject + " shown");
            if (it != shownSince.end()) shownSince.erase(it);
        }
    }
    // Panels still open when the trace stops get a bar up to its end.
    for (const auto& [panel, since] : shownSince) picture.bar(rowOf(panel), "panel", since, end, "#f6c85f", "", panel + " shown");
    return picture.finish(name, 6 + static_cast<int>(panels.size()));
}
