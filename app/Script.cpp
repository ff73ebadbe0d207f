/*
 * Turns script text into a flat list of typed commands. parseScript walks the text line by line,
 * drops comments and passes what is left to parseCommand, which finds a parser by the first word,
 * or by the second after `expect`, and gives it an ArgumentReader that consumes the arguments from
 * left to right. The first problem is thrown as a LineError, which parseScript turns into a
 * ScriptError with the script name and line number. `repeat` blocks wait on a stack and are
 * unrolled at their `end`, so the result holds no loops. Two helpers at the end go the other way
 * and write numbers and names in script notation.
 */
#include "app/Script.h"

#include "app/FileChecks.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

using namespace script;

namespace {

// A playthrough is a test: an hour of game time is more than any level needs, and a typo such as
// `wait 1e9` should be refused rather than hang the run.
constexpr double kLongestSeconds = 3600;
// The same hour counted in frames of 1/60 s: 216000.
constexpr int kMostFrames = 3600 * 60;

/// Why a line is bad; the parser adds the script name and line number.
struct LineError {
    std::string message;
};

// The carriage return counts as a blank so that files with CRLF line ends parse like the others. A
// newline needs no test, since parseScript splits on it first.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Returns a view into the same text, so nothing is copied and the caller's text must stay alive.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A `#` at the start or after a blank, outside double quotes, starts a comment.
std::string_view withoutComment(std::string_view line) {
    // Quotes have no escape: each `"` simply flips the state. In `press "Door"#2 # open it` the
    // first # follows a quote and is kept, while the second follows a blank and starts the
    // comment.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

/// Reads the arguments of one command from left to right.
class ArgumentReader {
public:
    // Both arguments are kept as views, so the strings behind them must outlive the reader.
    ArgumentReader(std::string_view command, std::string_view arguments) : command_(command), rest_(arguments) {}

    bool atEnd() const { return trimmed(rest_).empty(); }

    /// A word, or a double-quoted text that may hold blanks.
    std::string word(std::string_view what) {
        rest_ = trimmed(rest_);
        if (rest_.empty()) fail("missing " + std::string(what));
        // Quotes count only at the start of a word; further in, a `"` is an ordinary character and
        // a blank still ends the word.
        if (rest_.front() == '"') return quoted(what);
        std::size_t end = 0;
        while (end < rest_.size() && !isBlank(rest_[end])) ++end;
        std::string result(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return result;
    }

    /// Everything up to the end of the line; a single quoted text loses its quotes.
    std::string restOfLine(std::string_view what, bool required = true) {
        rest_ = trimmed(rest_);
        if (rest_.empty()) {
            // `required` asks only that something is written: `""` passes and gives an empty text.
            if (required) fail("missing " + std::string(what));
            return {};
        }
        if (rest_.front() == '"') {
            // The quoted reading is a trial. `"a b"` alone gives a b, but in `"a" and "b"` more
            // follows the first quote, so the saved position is restored and the line is taken as
            // typed, quotes included. A quote that is not closed, or is followed directly by
            // another character, still fails the line inside quoted().
            std::string_view saved = rest_;
            std::string text = quoted(what);
            if (atEnd()) return text;
            rest_ = saved;
        }
        std::string result(rest_);
        rest_ = {};
        return result;
    }

    /// An object name: the rest of the line when it is the last argument, else a word.
    std::string name(bool last) { return last ? restOfLine("object name") : word("object name"); }

    /// An object name as `name` reads it, or `"Name"#N` for the N-th object of that name.
    ObjectName objectName(bool last) {
        rest_ = trimmed(rest_);
        // Only a quoted name can carry a number; an unquoted `Door#2` is a plain name that
        // contains a #.
        const std::size_t close = rest_.starts_with('"') ? rest_.find('"', 1) : std::string_view::npos;
        // With no `#` right after the closing quote, `nth` keeps its default and the name is read
        // in the ordinary way.
        if (close == std::string_view::npos || close + 1 >= rest_.size() || rest_[close + 1] != '#') return {name(last)};
        ObjectName object{std::string(rest_.substr(1, close - 1))};
        // Skips the name, its closing quote and the #. For `"Door"#2 1 0 0`, `close` is 5, seven
        // characters go, the digits are `2`, and ` 1 0 0` is left for the next argument.
        rest_.remove_prefix(close + 2);
        std::size_t end = 0;
        while (end < rest_.size() && !isBlank(rest_[end])) ++end;
        const std::string_view digits = rest_.substr(0, end);
        rest_.remove_prefix(end);
        auto [stop, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), object.nth);
        // Refuses an empty number, trailing characters as in `2x`, values too large for the type,
        // and 0, because counting starts at 1.
        if (ec != std::errc{} || stop != digits.data() + digits.size() || object.nth < 1)
            fail("the number after # must be a whole number from 1, not '" + std::string(digits) + "'");
        return object;
    }

    double number(std::string_view what) { return numberIn(word(what), what); }

    /// `text` read as a number; fails naming `what` when it is not one.
    double numberIn(const std::string& text, std::string_view what) const {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also accepts `inf` and `nan`, so finiteness is tested. The test is made on
        // the float because commands store floats: 1e39 is a finite double but lies beyond the
        // float range.
        if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(static_cast<float>(value)))
            fail(std::string(what) + " must be a number, not '" + text + "'");
        return value;
    }

    // Accepts 0 to 3600, both ends included.
    double seconds(std::string_view what) {
        double value = nonNegative(what);
        if (value > kLongestSeconds) fail(std::string(what) + " must be at most " + std::to_string(int(kLongestSeconds)));
        return value;
    }

    double nonNegative(std::string_view what) {
        double value = number(what);
        if (value < 0) fail(std::string(what) + " must not be negative");
        return value;
    }

    // Accepts negative numbers; a narrower range is for the caller to check. `1.5` is refused
    // because reading stops at the point.
    int integer(std::string_view what) {
        std::string text = word(what);
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size())
            fail(std::string(what) + " must be a whole number, not '" + text + "'");
        return value;
    }

    // Separate statements fix the reading order to x, y, z, so a missing or bad number is reported
    // under its own axis.
    Vec3 vector() {
        float x = static_cast<float>(number("x"));
        float y = static_cast<float>(number("y"));
        float z = static_cast<float>(number("z"));
        return {x, y, z};
    }

    ScreenPoint point() {
        float x = static_cast<float>(number("x"));
        float y = static_cast<float>(number("y"));
        return {x, y};
    }

    void keyword(std::string_view expected) {
        // Testing for the end first makes a missing keyword read as "expected 'within'" instead of
        // the general "missing" message from word().
        std::string seen = atEnd() ? std::string{} : word(expected);
        if (seen != expected) fail("expected '" + std::string(expected) + "'" + (seen.empty() ? "" : ", not '" + seen + "'"));
    }

    bool onOff() {
        std::string seen = word("on or off");
        if (seen == "on") return true;
        if (seen == "off") return false;
        // No return has to follow, because fail() is declared noreturn and leaves by throwing.
        fail("expected on or off, not '" + seen + "'");
    }

    bool trueFalse() {
        std::string seen = word("true or false");
        if (seen == "true") return true;
        if (seen == "false") return false;
        fail("expected true or false, not '" + seen + "'");
    }

    /// The words left on the line (quoted ones keep their blanks).
    std::vector<std::string> words(std::string_view what) {
        // An empty list is a valid result here; callers that need at least one word check for it
        // themselves.
        std::vector<std::string> out;
        while (!atEnd()) out.push_back(word(what));
        return out;
    }

    // parseCommand calls this after the command's parser, so the single parsers need not look for
    // surplus words.
    void end() {
        if (!atEnd()) fail("unexpected '" + std::string(trimmed(rest_)) + "'");
    }

    // Puts the command in front, which gives messages such as "wait: missing seconds" or "expect
    // layer: layer must be 0 to 31".
    [[noreturn]] void fail(const std::string& message) const { throw LineError{std::string(command_) + ": " + message}; }

private:
    // The caller must have seen that rest_ starts with a double quote. Since there is no escape,
    // the text cannot itself contain one.
    std::string quoted(std::string_view what) {
        std::size_t close = rest_.find('"', 1);
        if (close == std::string_view::npos) fail("unterminated quote in " + std::string(what));
        // The count leaves out the opening quote: for `"ab" x`, `close` is 3 and two characters
        // are taken from index 1.
        std::string result(rest_.substr(1, close - 1));
        rest_.remove_prefix(close + 1);
        // Without this check `"a"b` would silently split into two arguments.
        if (!rest_.empty() && !isBlank(rest_.front())) fail("expected a blank after the quoted " + std::string(what));
        return result;
    }

    std::string_view command_;
    std::string_view rest_;
};

using CommandParser = std::function<Command(ArgumentReader&)>;

// Makes the parser for commands whose whole argument is one object name. With `last` true the name
// may hold blanks without quotes, as in `press Big Door`.
template <class T>
CommandParser named(bool last = true) {
    // `last` is captured by value because the lambda stays in the command table long after this
    // call has returned.
    return [last](ArgumentReader& r) { return Command{T{r.objectName(last)}}; };
}

// OBJECT COMPONENT FIELD VALUE...: the value's words are read by the field's kind when it runs.
template <class T>
Command fieldLine(ArgumentReader& r) {
    // More arguments follow, so a name with blanks has to be quoted here; the same holds wherever
    // objectName(false) is used.
    ObjectName name = r.objectName(false);
    std::string component = r.word("component type");
    std::string field = r.word("field name");
    std::vector<std::string> value = r.words("value");
    // words() accepts an empty rest, so a line without a value has to be refused here.
    if (value.empty()) r.fail("missing value");
    return Command{T{std::move(name), std::move(component), std::move(field), std::move(value)}};
}

Command directionLine(ArgumentReader& r, ExpectDirection::Axis axis) {
    ObjectName name = r.objectName(false);
    const Vec3 direction = r.vector();
    // A zero vector points nowhere, so there would be no direction to compare with. Other lengths
    // are accepted and passed on as written.
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) r.fail("the direction must not be 0 0 0");
    return Command{ExpectDirection{axis, std::move(name), direction, static_cast<float>(r.nonNegative("tolerance"))}};
}

Command boundLine(ArgumentReader& r, bool below) {
    ObjectName name = r.objectName(false);
    const std::string axis = r.word("axis");
    if (axis != "x" && axis != "y" && axis != "z") r.fail("the axis must be x, y or z, not '" + axis + "'");
    // Turns x, y, z into 0, 1, 2. This relies on the check above, which lets through nothing but
    // those three one-letter words.
    return Command{ExpectBound{below, std::move(name), axis[0] - 'x', static_cast<float>(r.number("value"))}};
}

// The table is built on the first call and shared from then on. The `std::less<>` comparator lets
// parseCommand look up a string_view without making a string of it.
const std::map<std::string, CommandParser, std::less<>>& plainCommands() {
    static const std::map<std::string, CommandParser, std::less<>> commands{
        {"wait", [](ArgumentReader& r) { return Command{Wait{r.seconds("seconds")}}; }},
        {"frames",
         [](ArgumentReader& r) {
             int n = r.integer("frame count");
             // Both ends are allowed; `frames 0` is a valid line.
             if (n < 0 || n > kMostFrames) r.fail("frame count must be 0 to " + std::to_string(kMostFrames));
             return Command{Frames{n}};
         }},
        {"until",
         [](ArgumentReader& r) {
             // Reads the fixed form `until scene 3 within 10`: the words `scene` and `within` are
             // checked and dropped, and 3 and 10 are kept.
             r.keyword("scene");
             int index = r.integer("build index");
             r.keyword("within");
             return Command{UntilScene{index, r.seconds("seconds")}};
         }},
        {"press", named<Press>()},
        {"tap", named<Tap>()},
        {"tap-screen", [](ArgumentReader& r) { return Command{TapScreen{r.point()}}; }},
        {"hold-pointer",
         [](ArgumentReader& r) {
             // The point may be left out, but once an x is given the y is required too.
             if (r.atEnd()) return Command{HoldPointer{}};
             return Command{HoldPointer{r.point()}};
         }},
        {"release-pointer", [](ArgumentReader&) { return Command{ReleasePointer{}}; }},
        {"move",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{Move{std::move(name), r.vector()}};
         }},
        {"walk",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             Vec3 to = r.vector();
             double speed = r.number("speed");
             // nonNegative() would let 0 through, and a walk at speed 0 covers no ground, so the
             // test is made here.
             if (speed <= 0) r.fail("speed must be above 0");
             return Command{Walk{std::move(name), to, static_cast<float>(speed)}};
         }},
        {"throw",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{Throw{std::move(name), r.vector()}};
         }},
        {"ads",
         [](ArgumentReader& r) {
             // The first word decides what may follow: `interstitial` and `screen` take on or off,
             // `close` and `watched` take nothing, and `rewarded` takes one of four states.
             std::string kind = r.word("interstitial, rewarded, screen, close or watched");
             if (kind == "interstitial") return Command{SetAds{AdKind::Interstitial, r.onOff() ? AdState::On : AdState::Off}};
             if (kind == "screen") return Command{SetAdsOnScreen{r.onOff()}};
             // `close` and `watched` make the same command and differ only in its flag.
             if (kind == "close") return Command{CloseAd{false}};
             if (kind == "watched") return Command{CloseAd{true}};
             // The other kinds have returned by now, so what passes this line is `rewarded`.
             if (kind != "rewarded") r.fail("expected interstitial, rewarded, screen, close or watched, not '" + kind + "'");
             std::string state = r.word("on, off, skip or fail");
             if (state == "on") return Command{SetAds{AdKind::Rewarded, AdState::On}};
             if (state == "off") return Command{SetAds{AdKind::Rewarded, AdState::Off}};
             if (state == "skip") return Command{SetAds{AdKind::Rewarded, AdState::Skip}};
             if (state == "fail") return Command{SetAds{AdKind::Rewarded, AdState::Fail}};
             r.fail("expected on, off, skip or fail, not '" + state + "'");
         }},
        {"timescale", [](ArgumentReader& r) { return Command{SetTimeScale{static_cast<float>(r.nonNegative("time scale"))}}; }},
        {"load", [](ArgumentReader& r) { return Command{LoadScene{r.integer("build index")}}; }},
        {"input",
         [](ArgumentReader& r) {
             std::string action = r.word("move, pitch, roll, jump, crouch or clear");
             // Shared by move, pitch and roll: reads one number from -1 to 1, and `what` names it
             // in both error messages.
             auto axis = [&](const char* what) {
                 double v = r.number(what);
                 if (v < -1 || v > 1) r.fail(std::string(what) + " must be -1 to 1");
                 return static_cast<float>(v);
             };
             if (action == "move") {
                 // Two statements, so that x is taken from the line before y.
                 float x = axis("x");
                 float y = axis("y");
                 return Command{SetInput{InputAction::Move, x, y}};
             }
             if (action == "pitch") return Command{SetInput{InputAction::Pitch, axis("pitch")}};
             if (action == "roll") return Command{SetInput{InputAction::Roll, axis("roll")}};
             // The two zeros fill the axis values so that the on/off flag lands in the fourth
             // member; crouch does the same.
             if (action == "jump") return Command{SetInput{InputAction::Jump, 0, 0, r.onOff()}};
             if (action == "crouch") return Command{SetInput{InputAction::Crouch, 0, 0, r.onOff()}};
             if (action == "clear") return Command{SetInput{InputAction::Clear}};
             r.fail("expected move, pitch, roll, jump, crouch or clear, not '" + action + "'");
         }},
        {"step",
         [](ArgumentReader& r) {
             double seconds = r.number("seconds");
             // A step of 0 is refused, while exactly 1 second is allowed.
             if (!(seconds > 0 && seconds <= 1)) r.fail("a step is more than 0 and at most 1 second");
             return Command{Step{static_cast<float>(seconds)}};
         }},
        {"screen",
         [](ArgumentReader& r) {
             double w = r.number("width"), h = r.number("height");
             if (w < 16 || h < 16 || w > 8192 || h > 8192) r.fail("a screen is 16 to 8192 pixels each way");
             // The pixel ratio is optional and counts as 1 when the line ends after the height.
             double ratio = r.atEnd() ? 1 : r.number("pixel ratio");
             if (!(ratio >= 0.5 && ratio <= 8)) r.fail("a pixel ratio is 0.5 to 8 pixels a point");
             return Command{Screen{static_cast<float>(w), static_cast<float>(h), static_cast<float>(ratio)}};
         }},
        {"set", fieldLine<SetField>},
        {"call",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             const std::string target = r.word("COMPONENT.OPERATION");
             // Splits at the first dot, so further dots belong to the operation: `A.B.C` gives
             // component `A` and operation `B.C`.
             const std::size_t dot = target.find('.');
             // Refuses a missing dot and a dot at either end, so both parts hold at least one
             // character.
             if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
                 r.fail("expected COMPONENT.OPERATION, not '" + target + "'");
             std::string argument = r.restOfLine("argument", false);
             std::optional<std::string> given;
             // An argument left out and one written as `""` both arrive as no argument.
             if (!argument.empty()) given = std::move(argument);
             return Command{CallOperation{std::move(name), target.substr(0, dot), target.substr(dot + 1), std::move(given)}};
         }},
        {"mark", [](ArgumentReader&) { return Command{Mark{}}; }},
        {"shot",
         [](ArgumentReader& r) {
             std::string file = r.restOfLine("picture file");
             // The comparison is case-sensitive, so `.PNG` is refused. Checking here reports the
             // mistake before the script starts to play.
             if (!file.ends_with(".png")) r.fail("the picture file must end in .png, not '" + file + "'");
             return Command{Shot{file}};
         }},
    };
    return commands;
}

// Holds the words that may follow `expect`. The table is separate because `timescale` stands in
// both: as a plain command it sets the scale, after `expect` it compares it.
const std::map<std::string, CommandParser, std::less<>>& expectations() {
    static const std::map<std::string, CommandParser, std::less<>> commands{
        {"scene", [](ArgumentReader& r) { return Command{ExpectScene{r.integer("build index")}}; }},
        {"timescale", [](ArgumentReader& r) { return Command{ExpectTimeScale{static_cast<float>(r.number("time scale"))}}; }},
        {"active", named<ExpectActive>()},
        {"inactive", named<ExpectInactive>()},
        {"log", [](ArgumentReader& r) { return Command{ExpectLog{r.restOfLine("log text")}}; }},
        {"nolog", [](ArgumentReader& r) { return Command{ExpectNoLog{r.restOfLine("log text")}}; }},
        {"store",
         [](ArgumentReader& r) {
             std::string key = r.word("store key");
             // The value may be left out, which is read as an empty text.
             return Command{ExpectStore{std::move(key), r.restOfLine("value", false)}};
         }},
        {"position",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             Vec3 at = r.vector();
             // The tolerance is required. Arguments inside braces are evaluated from left to
             // right, which also keeps reader calls in line order where several share one
             // initializer.
             return Command{ExpectPosition{std::move(name), at, static_cast<float>(r.nonNegative("tolerance"))}};
         }},
        {"parent",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             std::string parent = r.restOfLine("parent name");
             // The quotes are gone by this point, so `none` and `"none"` both ask for an object
             // without a parent.
             if (parent == "none") return Command{ExpectParent{std::move(name), std::nullopt}};
             return Command{ExpectParent{std::move(name), std::move(parent)}};
         }},
        {"played",
         [](ArgumentReader& r) {
             // Read as a plain word, so the `"Name"#N` form is refused here: quoted() wants a
             // blank after the closing quote.
             std::string name = r.word("object name");
             std::string clip = r.restOfLine("clip", false);
             // Without a clip the command carries nullopt, which keeps "no clip named" apart from
             // a clip's name.
             if (clip.empty()) return Command{ExpectPlayed{std::move(name), std::nullopt}};
             return Command{ExpectPlayed{std::move(name), std::move(clip)}};
         }},
        {"diagnostic", [](ArgumentReader& r) { return Command{ExpectDiagnostic{r.restOfLine("diagnostic text")}}; }},
        {"material",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{ExpectMaterial{std::move(name), r.restOfLine("material name")}};
         }},
        {"color",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             std::optional<std::string> property;
             // The optional property comes before the numbers, so the words are collected first
             // and their count tells the two forms apart. `Lamp Tint 1 0 0 1` leaves five words:
             // `Tint` is the property and the channels start at index 1. With four words they
             // start at index 0.
             std::vector<std::string> rest = r.words("colour");
             if (rest.size() == 5) property = rest.front();
             else if (rest.size() != 4) r.fail("expected R G B A, or a colour property and R G B A");
             const std::size_t first = property ? 1 : 0;
             // Checks that the channel is a finite number but sets no range, so values above 1
             // pass.
             auto channel = [&](std::size_t i, const char* what) { return static_cast<float>(r.numberIn(rest[first + i], what)); };
             Rgba color{channel(0, "r"), channel(1, "g"), channel(2, "b"), channel(3, "a")};
             return Command{ExpectColor{std::move(name), std::move(property), color}};
         }},
        {"tag",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{ExpectTag{std::move(name), r.restOfLine("tag")}};
         }},
        {"layer",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             int layer = r.integer("layer");
             if (layer < 0 || layer > 31) r.fail("layer must be 0 to 31");
             return Command{ExpectLayer{std::move(name), layer}};
         }},
        {"enabled",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             std::string component = r.word("component type");
             return Command{ExpectEnabled{std::move(name), std::move(component), r.trueFalse()}};
         }},
        {"slider",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{ExpectSlider{std::move(name), static_cast<float>(r.number("value"))}};
         }},
        {"text",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             // With no text given, the line expects an empty text.
             return Command{ExpectText{std::move(name), r.restOfLine("text", false)}};
         }},
        {"param",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             std::string parameter = r.word("parameter");
             return Command{ExpectParam{std::move(name), std::move(parameter), r.trueFalse()}};
         }},
        {"count",
         [](ArgumentReader& r) {
             // Takes a bare name, without the `#N` form that picks out a single object, since the
             // line is about how many there are.
             std::string name = r.name(false);
             int count = r.integer("count");
             // 0 is allowed, so a script can state that no such object exists.
             if (count < 0) r.fail("the count must be 0 or more");
             return Command{ExpectCount{std::move(name), count}};
         }},
        {"broken", named<ExpectBroken>()},
        {"state",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{ExpectState{std::move(name), r.restOfLine("state")}};
         }},
        {"near",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             ObjectName other = r.objectName(false);
             return Command{ExpectNear{std::move(name), std::move(other), static_cast<float>(r.nonNegative("distance"))}};
         }},
        {"velocity",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             Vec3 velocity = r.vector();
             return Command{ExpectVelocity{std::move(name), velocity, static_cast<float>(r.nonNegative("tolerance"))}};
         }},
        {"grounded",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             return Command{ExpectGrounded{std::move(name), r.trueFalse()}};
         }},
        {"field", fieldLine<ExpectField>},
        {"forward", [](ArgumentReader& r) { return directionLine(r, ExpectDirection::Axis::Forward); }},
        {"up", [](ArgumentReader& r) { return directionLine(r, ExpectDirection::Axis::Up); }},
        {"below", [](ArgumentReader& r) { return boundLine(r, true); }},
        {"above", [](ArgumentReader& r) { return boundLine(r, false); }},
        {"clip",
         [](ArgumentReader& r) {
             ObjectName name = r.objectName(false);
             std::string clip = r.restOfLine("clip", false);
             // Nothing, `none` and `""` all mean that no clip is expected.
             if (clip.empty() || clip == "none") return Command{ExpectClip{std::move(name), std::nullopt}};
             return Command{ExpectClip{std::move(name), std::move(clip)}};
         }},
    };
    return commands;
}

// Leading blanks are dropped before the word, but the second part keeps its own; its readers trim
// it. Blank text gives two empty views.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    text = trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return {text.substr(0, end), text.substr(end)};
}

Command parseCommand(std::string_view source) {
    auto [word, arguments] = firstWord(source);
    const CommandParser* parser = nullptr;
    // A string of its own, because the reader keeps a view of it. It is declared before the reader
    // and so outlives it; for expectations it grows to, say, "expect layer", which then heads the
    // error messages.
    std::string command(word);
    if (word == "expect") {
        auto [what, rest] = firstWord(arguments);
        command.append(" ").append(what);
        if (what.empty()) throw LineError{"expect: missing what to expect"};
        auto it = expectations().find(what);
        if (it == expectations().end()) throw LineError{"unknown expectation '" + std::string(what) + "'"};
        // Pointing into the table is fine because it is static and const, so its entries stay
        // where they are.
        parser = &it->second;
        arguments = rest;
    } else {
        auto it = plainCommands().find(word);
        if (it == plainCommands().end()) throw LineError{"unknown command '" + std::string(word) + "'"};
        parser = &it->second;
    }
    ArgumentReader reader(command, arguments);
    Command parsed = (*parser)(reader);
    // Runs for both tables, so surplus words such as the second one in `mark now` are refused even
    // when the parser ignored its arguments.
    reader.end();
    return parsed;
}

}  // namespace

namespace {

// The most times one `repeat` may run its lines.
constexpr int kMostRepeats = 100000;

/// A `repeat` block being read: its lines, unrolled when its `end` comes.
struct OpenRepeat {
    // The line of the `repeat` itself, kept for errors that show up only at its `end` or at the
    // end of the script.
    int line;
    int times;
    // Inner blocks are already unrolled when they arrive here, so the body is flat.
    std::vector<Line> body;
};

}  // namespace

Script parseScript(std::string_view text, std::string name) {
    Script script{std::move(name), {}};
    std::vector<OpenRepeat> open;
    // Picks the target anew on each call: the innermost open block, or the script itself when none
    // is open.
    auto lines = [&]() -> std::vector<Line>& { return open.empty() ? script.lines : open.back().body; };
    int number = 0;
    // The second condition gives empty text one harmless pass. A newline at the end of the text
    // does not add another line.
    while (!text.empty() || number == 0) {
        ++number;
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        std::string_view source = trimmed(withoutComment(line));
        // Skipped only after `number` has gone up, so blank and comment lines still count and the
        // numbers match the file.
        if (source.empty()) continue;
        try {
            auto [word, arguments] = firstWord(source);
            // `repeat` and `end` are handled here and not in the command tables because they
            // change where later lines go and leave no command of their own.
            if (word == "repeat") {
                ArgumentReader reader(word, arguments);
                const int times = reader.integer("count");
                if (times < 1 || times > kMostRepeats) reader.fail("the count must be 1 to " + std::to_string(kMostRepeats));
                reader.end();
                open.push_back({number, times, {}});
            } else if (word == "end") {
                ArgumentReader(word, arguments).end();
                if (open.empty()) throw LineError{"end without a repeat"};
                // The block must leave the stack before lines() is called; otherwise lines() would
                // return the block's own body and not the list around it.
                OpenRepeat block = std::move(open.back());
                open.pop_back();
                std::vector<Line>& into = lines();
                // Checked before copying, so nested repeats cannot grow the list past the limit
                // first. With 4 lines in place and a body of 3 repeated 5 times, 4 + 15 = 19 is
                // compared. The test also covers the body of an enclosing block, not just the
                // script.
                if (into.size() + block.body.size() * static_cast<std::size_t>(block.times) > kMostScriptLines)
                    throw LineError{"the repeat of line " + std::to_string(block.line) + " makes the script longer than " +
                                    std::to_string(kMostScriptLines) + " lines"};
                // The copies keep their original line numbers, so a line from a later round is
                // still reported where it is written.
                for (int i = 0; i < block.times; ++i) into.insert(into.end(), block.body.begin(), block.body.end());
            } else {
                // The source is copied into the line because `source` is only a view into the
                // caller's text.
                lines().push_back({number, std::string(source), parseCommand(source)});
            }
        } catch (const LineError& e) {
            // Uses script.name because `name` was moved into the script at the start.
            throw ScriptError(script.name + ":" + std::to_string(number) + ": " + e.message);
        }
    }
    // With several blocks open, the innermost one is reported, at the line of its `repeat`.
    if (!open.empty())
        throw ScriptError(script.name + ":" + std::to_string(open.back().line) + ": repeat: no end for this repeat");
    return script;
}

Script readScriptFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = readInputFile(file, "script");
    } catch (const FileError& e) {
        // Rethrown as a ScriptError so that callers need to catch one type, whether the file could
        // not be read or a line is bad.
        throw ScriptError(e.what());
    }
    return parseScript(text, file == "-" ? "<stdin>" : file.string());
}

// The form used in messages, such as 'Door'#2. Its single quotes are not script syntax; scriptName
// writes the form that can be read back.
std::string script::ObjectName::quoted() const {
    std::string text = "'" + name + "'";
    if (nth > 0) text.append("#").append(std::to_string(nth));
    return text;
}

// For 0.1f this gives 0.10000000149011612. Read back as a double and narrowed, that is the same
// float again, so a number written into a script loses nothing.
std::string scriptNumber(float value) {
    // The float's exact value as a double, in the fewest digits that read back as that double.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value));
    // to_chars writes no terminating zero, so the string is built from the two pointers.
    return ec == std::errc{} ? std::string(text, end) : std::to_string(value);
}

// A name with blanks would otherwise be read as several words wherever more arguments follow it.
std::string scriptName(const std::string& name) {
    return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}
