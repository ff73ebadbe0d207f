/*
 * Feeds script text to parseScript and checks the outcome: the kind and arguments of a command,
 * the line number and source text kept with it, or the exact message of the ScriptError thrown.
 * One-line checks go through only(), which hands back the parsed command for std::get or index()
 * to look into, while refusals go through errorOf(), which turns the outcome into a string to
 * compare. The tests share no state and need no order between them. The last one feeds seeded
 * random lines and accepts either a parse or a ScriptError that names the right line.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/Script.h"

using namespace script;

namespace {

// Parses a text that should hold one command and returns that command. Any other number of lines
// is a nonfatal failure that shows the text, so the calling test carries on. A ScriptError is not
// caught here: it leaves the helper and fails the calling test.
Command only(const std::string& line) {
    Script s = parseScript(line, "t.play");
    EXPECT_EQ(s.lines.size(), 1u) << line;
    // Calling front() on an empty vector is undefined behaviour, so a ReleasePointer takes the
    // place of the missing command. A caller that then asks std::get for another kind gets
    // std::bad_variant_access, which fails the test instead of crashing it.
    return s.lines.empty() ? Command{ReleasePointer{}} : s.lines.front().command;
}

// Returns the message of the ScriptError, or "(parsed)" when the text was accepted. One string
// comparison therefore covers both a wrong message and a missing refusal. Exceptions of other
// types pass through to the test.
std::string errorOf(const std::string& text) {
    try {
        parseScript(text, "t.play");
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "(parsed)";
}

// Checks which alternative of Command a line turns into, not the arguments read from it; the later
// tests look at those. A new command needs a row here with the shortest line that parses.
TEST(Script, ParsesEveryCommandIntoItsKind) {
    struct Case {
        const char* line;
        // Position of the expected alternative within Command. It is taken from a
        // default-constructed value and not written as a number, so reordering the alternatives
        // leaves the table valid.
        std::size_t kind;
    };
    // Several spellings share a kind: the three input lines all give SetInput, forward and up give
    // ExpectDirection, and below and above give ExpectBound. For these the index cannot tell the
    // spellings apart, so a mix-up between them has to be caught by a test that reads the fields.
    const Case cases[] = {
        {"wait 1.5", Command(Wait{}).index()},
        {"frames 3", Command(Frames{}).index()},
        {"until scene 1 within 10", Command(UntilScene{}).index()},
        {"press PlayButton", Command(Press{}).index()},
        {"tap Egg", Command(Tap{}).index()},
        {"tap-screen 10 20", Command(TapScreen{}).index()},
        {"screen 1170 2532 3", Command(Screen{}).index()},
        {"hold-pointer", Command(HoldPointer{}).index()},
        {"release-pointer", Command(ReleasePointer{}).index()},
        {"move Player 1 2 3", Command(Move{}).index()},
        {"walk Player 1 2 3 4", Command(Walk{}).index()},
        {"ads interstitial off", Command(SetAds{}).index()},
        {"timescale 0.5", Command(SetTimeScale{}).index()},
        {"load 3", Command(LoadScene{}).index()},
        {"expect scene 2", Command(ExpectScene{}).index()},
        {"expect timescale 0", Command(ExpectTimeScale{}).index()},
        {"expect active WinPanel", Command(ExpectActive{}).index()},
        {"expect inactive WinPanel", Command(ExpectInactive{}).index()},
        {"expect log compleet", Command(ExpectLog{}).index()},
        {"expect nolog compleet", Command(ExpectNoLog{}).index()},
        {"expect store buttonlock1 3", Command(ExpectStore{}).index()},
        {"expect position Player 1 2 3 0.1", Command(ExpectPosition{}).index()},
        {"expect parent Egg HoldPoint", Command(ExpectParent{}).index()},
        {"expect played Speaker", Command(ExpectPlayed{}).index()},
        {"throw Ball 0 1 5", Command(Throw{}).index()},
        {"expect count \"Glass Splinter\" 50", Command(ExpectCount{}).index()},
        {"expect broken Pane", Command(ExpectBroken{}).index()},
        {"expect diagnostic scene load refused", Command(ExpectDiagnostic{}).index()},
        {"expect material Part779 red", Command(ExpectMaterial{}).index()},
        {"expect color Part779 0 1 0 1", Command(ExpectColor{}).index()},
        {"expect tag Egg Egg", Command(ExpectTag{}).index()},
        {"expect layer Egg 2", Command(ExpectLayer{}).index()},
        {"expect enabled Patroller MovableObs true", Command(ExpectEnabled{}).index()},
        {"expect slider Loading 0.5", Command(ExpectSlider{}).index()},
        {"expect text Digit 7", Command(ExpectText{}).index()},
        {"expect param Lid play true", Command(ExpectParam{}).index()},
        {"input move 0.5 -1", Command(SetInput{}).index()},
        {"input jump on", Command(SetInput{}).index()},
        {"input clear", Command(SetInput{}).index()},
        {"expect velocity Player 0 0 4 0.1", Command(ExpectVelocity{}).index()},
        {"expect grounded Player true", Command(ExpectGrounded{}).index()},
        {"expect state Enemy Attack", Command(ExpectState{}).index()},
        {"expect near Enemy Player 2.5", Command(ExpectNear{}).index()},
        {"expect clip Enemy scary", Command(ExpectClip{}).index()},
        {"expect field Door AnimatedMotion seconds 1.5", Command(ExpectField{}).index()},
        {"set Door AnimatedMotion seconds 3", Command(SetField{}).index()},
        {"call Player characterControls.Pause", Command(CallOperation{}).index()},
        {"expect forward Player 0 0 1 0.1", Command(ExpectDirection{}).index()},
        {"expect up Door 0 1 0 0.1", Command(ExpectDirection{}).index()},
        {"expect below Ball y 0", Command(ExpectBound{}).index()},
        {"expect above Ball x -2", Command(ExpectBound{}).index()},
        {"mark", Command(Mark{}).index()},
    };
    for (const Case& c : cases) EXPECT_EQ(only(c.line).index(), c.kind) << c.line;
}

// A name that ends the command takes the rest of the line, so BigDoor (2) needs no quotes there. A
// name with a blank that is followed by more arguments is quoted, which shows where it stops and
// the numbers begin.
TEST(Script, ReadsNamesWithBlanksQuotedOrAsTheRestOfTheLine) {
    EXPECT_EQ(std::get<Press>(only("press BigDoor (2)")).name, "BigDoor (2)");
    EXPECT_EQ(std::get<ExpectActive>(only("expect active \"Drone100 (1)\"")).name, "Drone100 (1)");
    auto walk = std::get<Walk>(only("walk \"Drone100 (1)\" 1 -2 3.5 4"));
    EXPECT_EQ(walk.name, "Drone100 (1)");
    EXPECT_EQ(walk.destination, (Vec3{1, -2, 3.5f}));
    EXPECT_EQ(walk.speed, 4);
    // Both rules in one command: the first name is quoted because another follows, and Hold Point
    // runs unquoted to the end of the line.
    auto parent = std::get<ExpectParent>(only("expect parent \"Egg (3)\" Hold Point"));
    EXPECT_EQ(parent.name, "Egg (3)");
    EXPECT_EQ(parent.parent, "Hold Point");
    // The word none in the parent's place leaves the optional empty; it is not read as an object
    // called none.
    EXPECT_FALSE(std::get<ExpectParent>(only("expect parent Egg none")).parent);
    auto position = std::get<ExpectPosition>(only("expect position Canvas/Panel 0 1 2 0.25"));
    EXPECT_EQ(position.name, "Canvas/Panel");
    EXPECT_EQ(position.tolerance, 0.25f);
}

// The same word none is treated in two ways here: a state keeps it as plain text, while a clip
// turns it into an empty optional. Code that uses these two commands has to test for it
// differently.
TEST(Script, ReadsTheArgumentsOfStateNearAndClipExpectations) {
    auto near = std::get<ExpectNear>(only("expect near \"Ledge Guard\" Player 1.5"));
    EXPECT_EQ(near.name, "Ledge Guard");
    EXPECT_EQ(near.other, "Player");
    EXPECT_EQ(near.distance, 1.5f);
    EXPECT_EQ(std::get<ExpectState>(only("expect state \"Ledge Guard\" none")).state, "none");
    EXPECT_EQ(std::get<ExpectClip>(only("expect clip Enemy none")).clip, std::nullopt);
    EXPECT_EQ(std::get<ExpectClip>(only("expect clip Enemy scary")).clip, "scary");
}

// A # and a number straight after the closing quote choose one of several objects with the same
// name. Counting starts at 1; the table of bad commands below has #0 refused.
TEST(Script, ReadsTheNthObjectOfANameWhereverANameGoes) {
    auto nth = std::get<Press>(only("press \"Drone100 (1)\"#2")).name;
    EXPECT_EQ(nth.name, "Drone100 (1)");
    EXPECT_EQ(nth.nth, 2);
    // quoted() writes the name back in single quotes with the number behind it, although the
    // script uses double quotes.
    EXPECT_EQ(nth.quoted(), "'Drone100 (1)'#2");
    auto move = std::get<Move>(only("move \"Egg\"#3 1 2 3"));
    EXPECT_EQ(move.name, (ObjectName{"Egg", 3}));
    EXPECT_EQ(move.position, (Vec3{1, 2, 3}));
    // Without the quotes a # is part of the name.
    EXPECT_EQ(std::get<Press>(only("press Egg#3")).name, "Egg#3");
    // Both names of one command can carry a number, and #12 checks that more than one digit is
    // read.
    auto near = std::get<ExpectNear>(only("expect near \"Pane\"#1 \"Pane\"#12 3"));
    EXPECT_EQ(near.other, (ObjectName{"Pane", 12}));
}

// Covers the commands whose arguments stay partly uninterpreted, followed by the two expectations
// that fold a pair of spellings into one type with a member telling them apart.
TEST(Script, ReadsFieldsOperationsDirectionsAndBounds) {
    auto field = std::get<ExpectField>(only("expect field \"Big Door\" AnimatedMotion offset 0 3 0 0.01"));
    EXPECT_EQ(field.name, "Big Door");
    EXPECT_EQ(field.component, "AnimatedMotion");
    EXPECT_EQ(field.field, "offset");
    // The words after the field name stay separate strings and are not converted to numbers, so
    // 0.01 is simply the fourth element.
    EXPECT_EQ(field.value, (std::vector<std::string>{"0", "3", "0", "0.01"}));
    // Quotes make one element of several words and keep both blanks between them, so this line
    // gives two values and not three.
    EXPECT_EQ(std::get<SetField>(only("set Hint TextLabel text \"Look  up\" now")).value,
              (std::vector<std::string>{"Look  up", "now"}));
    // The dot divides component from operation, and whatever follows the blank is one argument,
    // with its own blank kept: "Canvas/Hint Text" is not split.
    auto call = std::get<CallOperation>(only("call Player characterControls.ShowHint Canvas/Hint Text"));
    EXPECT_EQ(call.component, "characterControls");
    EXPECT_EQ(call.operation, "ShowHint");
    EXPECT_EQ(call.argument, "Canvas/Hint Text");
    // With nothing after the operation the argument is an empty optional, not an empty string. The
    // numbered form of a name works here as well.
    EXPECT_FALSE(std::get<CallOperation>(only("call \"Lock\"#2 ButtonLockManager.Reset")).argument);
    // The direction is stored as written and not scaled to length 1: 0 2 0 stays 0 2 0. Code that
    // compares it with a unit vector must normalise it first, which is possible because the parser
    // refuses 0 0 0.
    auto up = std::get<ExpectDirection>(only("expect up Lid 0 2 0 0.05"));
    EXPECT_EQ(up.axis, ExpectDirection::Axis::Up);
    EXPECT_EQ(up.direction, (Vec3{0, 2, 0}));
    EXPECT_EQ(up.tolerance, 0.05f);
    // The axis letter becomes an index, z giving 2, and the below flag records which of the two
    // spellings was used.
    auto below = std::get<ExpectBound>(only("expect below Ball z -1.5"));
    EXPECT_TRUE(below.below);
    EXPECT_EQ(below.axis, 2);
    EXPECT_EQ(below.value, -1.5f);
}

// Repeat blocks are expanded while parsing, so the result is a flat list and the repeat and end
// lines leave no entry of their own. Each copy keeps the number of the line it was written on, not
// its place in the list.
TEST(Script, UnrollsRepeatBlocksKeepingEachLinesNumber) {
    Script s = parseScript("repeat 2\n  tap Egg\n  repeat 2 # inner\n    frames 1\n  end\nend\nwait 1", "t.play");
    std::vector<int> numbers;
    for (const Line& line : s.lines) numbers.push_back(line.number);
    EXPECT_EQ(numbers, (std::vector<int>{2, 4, 4, 2, 4, 4, 7}));
    EXPECT_EQ(s.lines[1].source, "frames 1");
}

// Free text at the end of a command needs no quotes, even with blanks, colons or an exclamation
// mark in it. Quotes matter when blanks at either end belong to the text.
TEST(Script, TakesLogTextAndStoreValuesAsTheRestOfTheLine) {
    EXPECT_EQ(std::get<ExpectLog>(only("expect log Warning: Window must not be rotated around x and z!")).text,
              "Warning: Window must not be rotated around x and z!");
    EXPECT_EQ(std::get<ExpectLog>(only("expect log \"  padded \"")).text, "  padded ");
    // The first word is the key and the rest of the line is the value, blanks included.
    auto store = std::get<ExpectStore>(only("expect store unlockbtnlock open sesame"));
    EXPECT_EQ(store.key, "unlockbtnlock");
    EXPECT_EQ(store.value, "open sesame");
    // A missing value is accepted here and read as an empty string, unlike expect field, which
    // refuses a line without a value.
    EXPECT_EQ(std::get<ExpectStore>(only("expect store unlockbtnlock")).value, "");
}

// Arguments that may be left out come back as empty optionals, so a caller must test them before
// use. Fixed words such as on or rewarded become enum values.
TEST(Script, ReadsOptionalAndFixedArguments) {
    EXPECT_FALSE(std::get<HoldPointer>(only("hold-pointer")).point);
    // The point is given whole or not at all: two numbers fill it, none leave it empty.
    EXPECT_EQ(std::get<HoldPointer>(only("hold-pointer 5 6")).point->y, 6);
    auto until = std::get<UntilScene>(only("until scene 3 within 7.5"));
    EXPECT_EQ(until.buildIndex, 3);
    EXPECT_EQ(until.withinSeconds, 7.5);
    auto ads = std::get<SetAds>(only("ads rewarded on"));
    EXPECT_EQ(ads.kind, AdKind::Rewarded);
    EXPECT_EQ(ads.state, AdState::On);
    // Skip and fail are accepted for rewarded ads; the table of bad commands has skip refused for
    // an interstitial.
    EXPECT_EQ(std::get<SetAds>(only("ads rewarded skip")).state, AdState::Skip);
    EXPECT_EQ(std::get<SetAds>(only("ads rewarded fail")).state, AdState::Fail);
    auto played = std::get<ExpectPlayed>(only("expect played \"Wheel 1\" click"));
    EXPECT_EQ(played.name, "Wheel 1");
    EXPECT_EQ(played.clip, "click");
    EXPECT_FALSE(std::get<ExpectPlayed>(only("expect played Lock")).clip);
    // The number of words after the name decides the form: four are R G B A with no property, five
    // are a property followed by R G B A. That is why "1 0 0 x" in the table of bad commands is
    // reported as a bad a and not as an unknown property.
    auto main = std::get<ExpectColor>(only("expect color \"Part 779\" 0 1 0.5 1"));
    EXPECT_EQ(main.name, "Part 779");
    EXPECT_FALSE(main.property);
    EXPECT_EQ(main.color, (Rgba{0, 1, 0.5f, 1}));
    auto emission = std::get<ExpectColor>(only("expect color Part779 _EmissionColor 0 1 0 1"));
    EXPECT_EQ(emission.property, "_EmissionColor");
    EXPECT_EQ(emission.color, (Rgba{0, 1, 0, 1}));
    auto enabled = std::get<ExpectEnabled>(only("expect enabled \"Sphere 1\" AutoRotate false"));
    EXPECT_EQ(enabled.name, "Sphere 1");
    EXPECT_EQ(enabled.component, "AutoRotate");
    EXPECT_FALSE(enabled.enabled);
    EXPECT_EQ(std::get<ExpectText>(only("expect text Hint \"Look  up\"")).text, "Look  up");
}

// Comments, blank lines and indentation produce no commands but still count as lines, so a message
// or a trace points at the place an editor shows.
TEST(Script, SkipsCommentsAndBlankLinesButKeepsLineNumbers) {
    Script s = parseScript("# a playthrough\n\n  wait 1   # the loading screen\r\nexpect log a#b\n\tframes 2\n", "t.play");
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].number, 3);
    EXPECT_EQ(s.lines[0].source, "wait 1");
    EXPECT_EQ(std::get<ExpectLog>(s.lines[1].command).text, "a#b");
    EXPECT_EQ(s.lines[2].number, 5);
    // An empty text is a valid script with no lines, not an error.
    EXPECT_TRUE(parseScript("", "empty.play").lines.empty());
}

// Messages are compared whole, as file, line, command and fault. Rewording one in the parser means
// changing its row here.
TEST(Script, NamesTheLineAndTheFaultOfABadCommand) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 3", "t.play:1: unknown command 'jump'"},
        {"expect count Splinter -1", "t.play:1: expect count: the count must be 0 or more"},
        {"wait 1\n\nwait soon", "t.play:3: wait: seconds must be a number, not 'soon'"},
        {"wait -1", "t.play:1: wait: seconds must not be negative"},
        {"wait nan", "t.play:1: wait: seconds must be a number, not 'nan'"},
        {"wait", "t.play:1: wait: missing seconds"},
        {"wait 3601", "t.play:1: wait: seconds must be at most 3600"},
        {"wait 1e40", "t.play:1: wait: seconds must be a number, not '1e40'"},
        {"frames 1.5", "t.play:1: frames: frame count must be a whole number, not '1.5'"},
        {"frames 999999", "t.play:1: frames: frame count must be 0 to 216000"},
        {"until scene 2 in 5", "t.play:1: until: expected 'within', not 'in'"},
        {"until scene 2", "t.play:1: until: expected 'within'"},
        {"press", "t.play:1: press: missing object name"},
        {"move \"Drone 1 2 3", "t.play:1: move: unterminated quote in object name"},
        {"move Drone 1 2", "t.play:1: move: missing z"},
        {"walk Drone 1 2 3 0", "t.play:1: walk: speed must be above 0"},
        {"tap-screen 10", "t.play:1: tap-screen: missing y"},
        {"screen 390 844 0", "t.play:1: screen: a pixel ratio is 0.5 to 8 pixels a point"},
        {"screen 390 844 3 1", "t.play:1: screen: unexpected '1'"},
        {"ads banner on", "t.play:1: ads: expected interstitial, rewarded, screen, close or watched, not 'banner'"},
        {"ads rewarded maybe", "t.play:1: ads: expected on, off, skip or fail, not 'maybe'"},
        {"ads interstitial skip", "t.play:1: ads: expected on or off, not 'skip'"},
        {"expect color P 1 0 0", "t.play:1: expect color: expected R G B A, or a colour property and R G B A"},
        {"expect color P 1 0 0 x", "t.play:1: expect color: a must be a number, not 'x'"},
        {"expect layer P 32", "t.play:1: expect layer: layer must be 0 to 31"},
        {"expect param Lid play yes", "t.play:1: expect param: expected true or false, not 'yes'"},
        {"expect enabled Lid", "t.play:1: expect enabled: missing component type"},
        {"timescale -1", "t.play:1: timescale: time scale must not be negative"},
        {"expect", "t.play:1: expect: missing what to expect"},
        {"expect colour red", "t.play:1: unknown expectation 'colour'"},
        {"expect scene 1 2", "t.play:1: expect scene: unexpected '2'"},
        {"release-pointer now", "t.play:1: release-pointer: unexpected 'now'"},
        {"expect position P 1 2 3", "t.play:1: expect position: missing tolerance"},
        {"input walk 1", "t.play:1: input: expected move, pitch, roll, jump, crouch or clear, not 'walk'"},
        {"input move 2 0", "t.play:1: input: x must be -1 to 1"},
        {"input move 0", "t.play:1: input: missing y"},
        {"input roll -1.5", "t.play:1: input: roll must be -1 to 1"},
        {"input crouch yes", "t.play:1: input: expected on or off, not 'yes'"},
        {"input clear now", "t.play:1: input: unexpected 'now'"},
        {"expect velocity P 1 2 3", "t.play:1: expect velocity: missing tolerance"},
        {"expect grounded P maybe", "t.play:1: expect grounded: expected true or false, not 'maybe'"},
        {"press \"Egg\"#0", "t.play:1: press: the number after # must be a whole number from 1, not '0'"},
        {"move \"Egg\"#x 1 2 3", "t.play:1: move: the number after # must be a whole number from 1, not 'x'"},
        {"expect field Door AnimatedMotion", "t.play:1: expect field: missing field name"},
        {"expect field Door AnimatedMotion seconds", "t.play:1: expect field: missing value"},
        {"set Door", "t.play:1: set: missing component type"},
        {"call Player Pause", "t.play:1: call: expected COMPONENT.OPERATION, not 'Pause'"},
        {"call Player characterControls.", "t.play:1: call: expected COMPONENT.OPERATION, not 'characterControls.'"},
        {"expect forward P 0 0 0 1", "t.play:1: expect forward: the direction must not be 0 0 0"},
        {"expect up P 0 1 0", "t.play:1: expect up: missing tolerance"},
        {"expect below P w 1", "t.play:1: expect below: the axis must be x, y or z, not 'w'"},
        {"expect above P y", "t.play:1: expect above: missing value"},
        {"mark here", "t.play:1: mark: unexpected 'here'"},
        {"wait 1\nrepeat 3\nwait 1", "t.play:2: repeat: no end for this repeat"},
        {"repeat 0\nend", "t.play:1: repeat: the count must be 1 to 100000"},
        {"repeat twice", "t.play:1: repeat: count must be a whole number, not 'twice'"},
        {"wait 1\nend", "t.play:2: end without a repeat"},
        {"repeat 2\nend now", "t.play:2: end: unexpected 'now'"},
        {"repeat 100000\nrepeat 100000\nframes 1\nend\nend", "t.play:5: the repeat of line 1 makes the script longer than 200000 lines"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

// The path lies in a directory that does not exist, so opening fails. The message has no line
// number, since no line was read, and ends with the system's own text for a missing file.
TEST(Script, ReportsAFileItCannotRead) {
    try {
        readScriptFile("/nonexistent/x.play");
        // Reached when the call returns normally. Without it a reader that quietly returned an
        // empty script would pass.
        FAIL();
    } catch (const ScriptError& e) {
        // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(e.what(), "/nonexistent/x.play: cannot read the script (No such file or directory)");
    }
}

}  // namespace

namespace {

// Lines stitched from pieces of real commands, broken quotes and odd bytes: each either parses or
// is refused with a ScriptError, never anything worse.
TEST(Script, RefusesGarbageWithAScriptErrorAndNothingWorse) {
    // Real command words let a random line get past the first word and into the argument parsing,
    // where the odd numbers, lone quotes and the byte 0xff do their work. No piece holds a
    // newline, so a stitched text is a single line.
    const std::vector<std::string> pieces{"wait", "frames", "until", "scene", "within", "press", "tap", "tap-screen",
                                          "hold-pointer", "release-pointer", "move", "walk", "ads", "interstitial",
                                          "rewarded", "on", "off", "timescale", "expect", "log", "nolog", "store",
                                          "position", "parent", "played", "active", "inactive", "color",
                                          "material", "enabled", "param", "slider", "text", "skip", "fail", "true", "\"", "\"a b\"",
                                          "#", "1", "-1", "1e40", "0x10", "nan", ".5", "", " ", "\t", "\r", "\xff",
                                          "99999999999", "none", "repeat", "end", "mark", "field", "set", "call",
                                          "forward", "below", "x", "\"a\"#2", "#0", "C.Op"};
    // The fixed seed makes runs repeatable with the same standard library. Another library may map
    // the generator's numbers to other pieces, so take a failing line from the printed message and
    // not from the seed.
    std::mt19937 random(7);
    // The upper bound of this distribution is inclusive, hence size() - 1; without the subtraction
    // an index one past the end could be drawn. Each line gets 1 to 7 pieces.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), count(1, 7);
    for (int i = 0; i < 5000; ++i) {
        std::string line;
        // Three times in four a blank follows the piece; otherwise the next one is glued on, so
        // that wait and 1 can become wait1.
        for (std::size_t n = count(random); n > 0; --n) line += pieces[pick(random)] + (random() % 4 ? " " : "");
        try {
            parseScript(line, "fuzz.play");
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("fuzz.play:1: ", 0), 0u) << line;
        }
    }
}

}  // namespace
