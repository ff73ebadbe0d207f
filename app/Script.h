#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Pointer.h"

// The playthrough script language: one command a line, `#` comments. docs/playthrough.md
// describes every command.
namespace script {

/// An object as a script names it: a name or a path from a root, and with `"Name"#N` the N-th
/// object of that name (or path) in scene order, counted active or not.
struct ObjectName {
    std::string name;
    int nth = 0;  ///< 1 for the first; 0 when the script gave no number
    /// As written in a message: 'Name', or 'Name'#2.
    std::string quoted() const;
    friend bool operator==(const ObjectName& a, std::string_view b) { return a.nth == 0 && a.name == b; }
    friend bool operator==(const ObjectName&, const ObjectName&) = default;
};

struct Wait { double seconds; };
struct Frames { int count; };
struct UntilScene { int buildIndex; double withinSeconds; };
struct Press { ObjectName name; };
struct Tap { ObjectName name; };
struct TapScreen { ScreenPoint point; };
/// Without a point the pointer is held where it last was.
struct HoldPointer { std::optional<ScreenPoint> point; };
struct ReleasePointer {};
struct Move { ObjectName name; Vec3 position; };
struct Walk { ObjectName name; Vec3 destination; float speed; };
/// Sets the velocity of the rigid body on NAME.
struct Throw { ObjectName name; Vec3 velocity; };
enum class AdKind { Interstitial, Rewarded };
/// Skip and Fail are for rewarded videos: one is ready, and it ends without being watched.
enum class AdState { On, Off, Skip, Fail };
struct SetAds { AdKind kind; AdState state; };
/// Shown adverts stay up as cards until closed (the window's screen), or end at once (headless).
struct SetAdsOnScreen { bool on; };
/// The player closes the advert card that is up: watched to the end (a rewarded video) or not.
struct CloseAd { bool watched; };
struct SetTimeScale { float scale; };
/// A test aid: requests the plain load of a scene, which replaces the current one after the next frame.
struct LoadScene { int buildIndex; };
struct ExpectScene { int buildIndex; };
struct ExpectTimeScale { float scale; };
struct ExpectActive { ObjectName name; };
struct ExpectInactive { ObjectName name; };
struct ExpectLog { std::string text; };
struct ExpectNoLog { std::string text; };
struct ExpectStore { std::string key; std::string value; };
struct ExpectPosition { ObjectName name; Vec3 position; float tolerance; };
/// No parent means the object is expected to be a root.
struct ExpectParent { ObjectName name; std::optional<std::string> parent; };
/// Without a clip any clip counts.
struct ExpectPlayed { std::string name; std::optional<std::string> clip; };
/// How many objects called NAME (or at that path) are active.
struct ExpectCount { std::string name; int count; };
/// The breakable window on NAME has broken.
struct ExpectBroken { ObjectName name; };
struct ExpectDiagnostic { std::string text; };
struct ExpectMaterial { ObjectName name; std::string material; };
/// Without a property the material's main colour.
struct ExpectColor { ObjectName name; std::optional<std::string> property; Rgba color; };
struct ExpectTag { ObjectName name; std::string tag; };
struct ExpectLayer { ObjectName name; int layer; };
struct ExpectEnabled { ObjectName name; std::string component; bool enabled; };
struct ExpectSlider { ObjectName name; float value; };
struct ExpectText { ObjectName name; std::string text; };
struct ExpectParam { ObjectName name; std::string parameter; bool value; };
/// "none" expects no state playing.
struct ExpectState { ObjectName name; std::string state; };
struct ExpectNear { ObjectName name; ObjectName other; float distance; };
/// No clip means the audio source is expected to have none.
struct ExpectClip { ObjectName name; std::optional<std::string> clip; };
/// Changes the player's controls, as the keyboard or the on-screen stick would; they stay until
/// changed. `Clear` lets go of everything.
enum class InputAction { Move, Pitch, Roll, Jump, Crouch, Clear };
struct SetInput { InputAction action; float x = 0, y = 0; bool held = false; };
struct ExpectVelocity { ObjectName name; Vec3 velocity; float tolerance; };
struct ExpectGrounded { ObjectName name; bool grounded; };
/// A field of the first component of type `component` on the object holds `value` (the words
/// as written; read by the field's kind when the line runs), numbers within a tolerance.
struct ExpectField { ObjectName name; std::string component; std::string field; std::vector<std::string> value; };
/// Writes a configured field as content would, through the registry.
struct SetField { ObjectName name; std::string component; std::string field; std::vector<std::string> value; };
/// Calls a registered operation, as a control would; the argument is an object name or a number.
struct CallOperation { ObjectName name; std::string component; std::string operation; std::optional<std::string> argument; };
/// The object's forward (+z) or up (+y) points along `direction` (made unit length), within `tolerance`.
struct ExpectDirection { enum class Axis { Forward, Up } axis; ObjectName name; Vec3 direction; float tolerance; };
/// The object's world position on one axis (0 x, 1 y, 2 z) is below or above `value`.
struct ExpectBound { bool below; ObjectName name; int axis; float value; };
/// Ends every `expect nolog` in force and moves the log mark past everything logged so far.
struct Mark {};
/// Takes a picture of this moment (offscreen) into a PNG file.
struct Shot { std::filesystem::path file; };
/// One frame of `seconds` of unscaled time (a recorded frame of the window).
struct Step { float seconds; };
/// The screen's size in pixels from now on (a recorded window's size).
struct Screen { float width; float height; float pixelRatio = 1; };

using Command = std::variant<Wait, Frames, UntilScene, Press, Tap, TapScreen, HoldPointer, ReleasePointer, Move,
                             Walk, Throw, SetAds, SetAdsOnScreen, CloseAd, SetTimeScale, LoadScene, ExpectScene, ExpectTimeScale, ExpectActive,
                             ExpectInactive, ExpectLog, ExpectNoLog, ExpectStore, ExpectPosition, ExpectParent,
                             ExpectPlayed, ExpectCount, ExpectBroken, ExpectDiagnostic, ExpectMaterial, ExpectColor,
                             ExpectTag, ExpectLayer, ExpectEnabled, ExpectSlider, ExpectText, ExpectParam, Shot,
                             ExpectState, ExpectNear, ExpectClip, Step, Screen, SetInput, ExpectVelocity,
                             ExpectGrounded, ExpectField, SetField, CallOperation, ExpectDirection, ExpectBound,
                             Mark>;

/// One command with the line it came from.
struct Line {
    int number;
    std::string source;  ///< the command as written, without its comment
    Command command;
};

}  // namespace script

/// A parsed playthrough script.
struct Script {
    std::string name;  ///< how messages name the script (usually its path)
    std::vector<script::Line> lines;
};

/// A script that cannot be parsed; the message reads "<script>:<line>: <what is wrong>".
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

/// `value` as the shortest text a script reads back as exactly `value` (recordings use it).
std::string scriptNumber(float value);
/// A name as a script argument: in double quotes when it holds a blank.
std::string scriptName(const std::string& name);

/// Lines a script may hold once `repeat` blocks are unrolled: more is surely a mistake.
constexpr std::size_t kMostScriptLines = 200000;

/// Parses a whole script, unrolling `repeat N` ... `end` blocks (their lines keep their own line
/// numbers); throws ScriptError at the first bad line.
Script parseScript(std::string_view text, std::string name);
/// Reads and parses a script file ("-" reads standard input); throws ScriptError.
Script readScriptFile(const std::filesystem::path& file);
