// The lines that look into an object: what its components show a tester (materials, colours,
// tags, UI, animators, audio), any field or operation through the registry (`expect field`,
// `set`, `call`), and where it points and stands (`expect forward`, `up`, `below`, `above`).

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/PlaythroughLookup.h"
#include "app/PlaythroughRunner.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

using namespace script;
using namespace playthrough;

namespace {

using json = nlohmann::json;

// Numbers in `expect field` match within this unless the line gives a tolerance.
constexpr double kDefaultTolerance = 1e-3;

/// Why the value words of a line do not fit the field.
struct ValueError {
    // Caught by the execute methods of `expect field` and `set`, which turn it into the line's
    // outcome, so a badly written value fails its line instead of ending the run.
    std::string message;
};

// Puts one space between the words, so a name or text split into `Red` and `Door` is whole again
// as `Red Door`. No words give an empty text.
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

double numberOf(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: `1.5x` stops at the x and is refused. from_chars also
    // accepts `inf` and `nan`, hence the test for a finite value.
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
        throw ValueError{"'" + word + "' is not a number"};
    return value;
}

/// The value words of a `set` line read as content would read the field.
class ScriptFieldReader final : public FieldReader {
public:
    // Keeps references to the scene and the words, so the reader must not outlive either; SetField
    // uses it within a single call.
    ScriptFieldReader(Scene& scene, const std::vector<std::string>& words) : scene_(scene), words_(words) {}

    bool readBool() override {
        const std::string& w = one("true or false");
        if (w == "true") return true;
        if (w == "false") return false;
        fail("expected true or false, not '" + w + "'");
    }
    int readInt() override {
        const std::string& w = one("a whole number");
        int value = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // A number too big for an int, such as 3000000000, sets ec and is refused too, and `2.5`
        // is refused because parsing stops at the point.
        if (ec != std::errc{} || end != w.data() + w.size()) fail("'" + w + "' is not a whole number");
        return value;
    }
    float readFloat() override { return static_cast<float>(number(one("a number"))); }
    std::string readText() override { return joined(words_); }
    Vec3 readVec3() override {
        // The count is checked before the words are indexed; a wrong count throws here.
        numbers(3, 3, "x y z");
        return {float(number(words_[0])), float(number(words_[1])), float(number(words_[2]))};
    }
    Rgba readRgba() override {
        numbers(3, 4, "r g b [a]");
        // Alpha may be left out and is then 1, so `1 0 0` reads as opaque red.
        Rgba c{float(number(words_[0])), float(number(words_[1])), float(number(words_[2])),
               words_.size() == 4 ? float(number(words_[3])) : 1.0f};
        // Unlike readVec3, which takes any finite number, each channel has to lie in 0 to 1, alpha
        // included.
        for (float channel : {c.r, c.g, c.b, c.a})
            if (channel < 0 || channel > 1) fail("colour channels are 0 to 1");
        return c;
    }
    Curve readCurve() override { fail("a curve cannot be set from a script"); }
    SceneObject* readObject() override {
        // All words together form one name, so it may contain spaces. `none` clears the reference
        // and is never looked up as an object.
        const std::string name = joined(words_);
        return name == "none" ? nullptr : object(name);
    }
    std::vector<SceneObject*> readObjects() override {
        std::vector<SceneObject*> list;
        // Here every word is a name of its own: `Red Door` asks for two objects, where readObject
        // would look for one. One name that is not found refuses the whole list.
        for (const std::string& w : words_) list.push_back(object(w));
        return list;
    }
    std::shared_ptr<Material> readMaterial() override { fail("a material cannot be set from a script"); }
    std::shared_ptr<AudioClip> readClip() override { fail("a clip cannot be set from a script"); }
    std::shared_ptr<Mesh> readMesh() override { fail("a mesh cannot be set from a script"); }
    BoundCall readCall() override { fail("a call cannot be set from a script"); }
    // Never returns, which is why the readers above can end in it without giving a value.
    [[noreturn]] void fail(const std::string& problem) override { throw ValueError{problem}; }

private:
    const std::string& one(const char* what) {
        if (words_.size() != 1) fail(std::string("expected ") + what + ", not '" + joined(words_) + "'");
        return words_.front();
    }
    void numbers(std::size_t least, std::size_t most, const char* what) {
        if (words_.size() < least || words_.size() > most) fail(std::string("expected ") + what + ", not '" + joined(words_) + "'");
    }
    double number(const std::string& w) { return numberOf(w); }
    SceneObject* object(const std::string& name) {
        std::string whyNot;
        SceneObject* o = anyObject(scene_, ObjectName{name}, whyNot);
        if (!o) fail(whyNot);
        return o;
    }

    Scene& scene_;
    const std::vector<std::string>& words_;
};

const FieldSpec* fieldOf(const ComponentType& type, const std::string& name, std::string& whyNot) {
    if (const FieldSpec* spec = type.field(name)) return spec;
    // Lists the fields the type does have, so that a misspelt name can be put right from the
    // message alone.
    whyNot = type.name + " has no field " + inQuotes(name) + " (its fields:";
    for (const FieldSpec& f : type.fields) whyNot += " " + f.name;
    whyNot += ")";
    return nullptr;
}

// The expected value words against the field's value as JSON: numbers within the tolerance
// that may follow them. Returns what was seen when they differ.
std::optional<std::string> compare(const json& seen, const std::string& kind, const std::vector<std::string>& words) {
    // Text is compared exactly and takes no tolerance: a number after it is part of the expected
    // text.
    if (kind == "text") {
        if (seen.get<std::string>() == joined(words)) return std::nullopt;
        return "\"" + seen.get<std::string>() + "\"";
    }
    if (kind == "bool") {
        if (words.size() != 1 || (words[0] != "true" && words[0] != "false"))
            throw ValueError{"expected true or false, not '" + joined(words) + "'"};
        if (seen.get<bool>() == (words[0] == "true")) return std::nullopt;
        return seen.dump();
    }
    // A field of n numbers takes n words, or n + 1 when a tolerance follows. For three numbers, `1
    // 2 3` allows 0.001 and `1 2 3 0.5` allows 0.5; a single number works alike, as in `5 0.1`.
    const std::size_t count = seen.is_array() ? seen.size() : 1;
    if (words.size() != count && words.size() != count + 1)
        throw ValueError{"a " + kind + " field takes " + std::to_string(count) + (count == 1 ? " number" : " numbers") +
                         " and a tolerance may follow, not '" + joined(words) + "'"};
    const double tolerance = words.size() > count ? numberOf(words.back()) : kDefaultTolerance;
    if (tolerance < 0) throw ValueError{"the tolerance must not be negative"};
    for (std::size_t i = 0; i < count; ++i) {
        const double value = seen.is_array() ? seen[i].get<double>() : seen.get<double>();
        // Each number is held to the tolerance by itself, not the distance as a whole, and a
        // difference equal to it passes. On failure the whole value is returned, not just the
        // number that is off.
        if (std::abs(value - numberOf(words[i])) > tolerance) return seen.dump();
    }
    return std::nullopt;
}

}  // namespace

// Checks the registry, the type, the object and then its components, so a misspelt type is
// reported as such even when the object is missing too. Several components of one type give the
// first. A non-null result also means that registry_ is set and knows the type, which the callers
// rely on when they dereference find.
Component* PlaythroughRunner::componentOf(const ObjectName& name, const std::string& type, std::string& whyNot) {
    if (!registry_) {
        whyNot = "this run has no component registry";
        return nullptr;
    }
    if (!registry_->find(type)) {
        whyNot = "no component type " + inQuotes(type);
        return nullptr;
    }
    SceneObject* object = activeObject(engine_.scene(), name, whyNot);
    if (!object) return nullptr;
    for (const auto& component : object->components())
        if (component->typeName() == type) return component.get();
    whyNot = inQuotes(name) + " has no " + type;
    return nullptr;
}

// As in the other execute methods here, an empty outcome means the line holds, and a text says
// what was found instead.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectField& c) {
    std::string whyNot;
    Component* component = componentOf(c.name, c.component, whyNot);
    if (!component) return whyNot;
    const FieldSpec* spec = fieldOf(*registry_->find(c.component), c.field, whyNot);
    if (!spec) return whyNot;
    const std::string what = c.component + "." + c.field + " on " + inQuotes(c.name);
    try {
        // Reference fields are matched by the target's name rather than as JSON. `none` expects an
        // empty reference; with any other name an empty reference fails before `named` would
        // dereference it.
        if (spec->referenced) {
            const SceneObject* target = spec->referenced(*component);
            const std::string expected = joined(c.value);
            if (expected == "none" ? !target : target && named(*target, expected)) return std::nullopt;
            return what + (target ? " refers to " + inQuotes(target->path()) : " is empty");
        }
        // A field without valueJson can't be turned into words to compare, so the line fails with
        // the field's kind instead of calling an empty function.
        if (!spec->valueJson) return what + " is a " + spec->kind + " field, which a script cannot read";
        if (auto seen = compare(json::parse(spec->valueJson(*component)), spec->kind, c.value)) return what + " is " + *seen;
        return std::nullopt;
    } catch (const ValueError& e) {
        return e.message;
    }
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const SetField& c) {
    std::string whyNot;
    Component* component = componentOf(c.name, c.component, whyNot);
    if (!component) return whyNot;
    const FieldSpec* spec = fieldOf(*registry_->find(c.component), c.field, whyNot);
    if (!spec) return whyNot;
    // The field's own read, so the checks content gets apply here too.
    ScriptFieldReader reader(engine_.scene(), c.value);
    try {
        // The reader throws ValueError out of the field's read when the words don't fit; the catch
        // puts the component and field before the message, which the reader doesn't know.
        spec->read(*component, reader);
    } catch (const ValueError& e) {
        return c.component + "." + c.field + ": " + e.message;
    }
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const CallOperation& c) {
    std::string whyNot;
    Component* component = componentOf(c.name, c.component, whyNot);
    if (!component) return whyNot;
    // Dereferenced without a test because componentOf has already found this type in the registry.
    const ComponentType& type = *registry_->find(c.component);
    auto found = type.operations.find(c.operation);
    if (found == type.operations.end()) {
        std::string known;
        for (const auto& [name, op] : type.operations) known += " " + name;
        return c.component + " has no operation " + inQuotes(c.operation) +
               (known.empty() ? " (it has none)" : " (its operations:" + known + ")");
    }
    const OperationSpec& operation = found->second;
    // Both arguments are passed whatever the operation takes; the one it has no use for stays at
    // null or 0.
    SceneObject* object = nullptr;
    int number = 0;
    const std::string name = c.component + "." + c.operation;
    switch (operation.argument) {
        case ArgumentKind::None:
            if (c.argument) return name + " takes no argument";
            break;
        case ArgumentKind::Object:
            // A missing argument and `none` both call the operation with a null object; any other
            // name must be found or the call isn't made.
            if (c.argument && *c.argument != "none") {
                object = anyObject(engine_.scene(), ObjectName{*c.argument}, whyNot);
                if (!object) return whyNot;
            }
            break;
        case ArgumentKind::Int: {
            // Without an argument the number is 0. `3x` and `3.5` are refused, as the whole text
            // must be one integer.
            const std::string text = c.argument.value_or("0");
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (ec != std::errc{} || end != text.data() + text.size()) return name + " takes a whole number, not '" + text + "'";
            break;
        }
    }
    // As a control calls it: a failed step is a diagnostic, not a crash of the run.
    engine_.scene().guarded(*component, "call", [&] { operation.call(*component, object, number); });
    // The line holds once the call has been made; its effect is not looked at here.
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectDirection& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const bool forward = c.axis == ExpectDirection::Axis::Forward;
    const Vec3 seen = forward ? object->forward() : object->up();
    // Only the expected direction is normalised here, so `0 0 5` means the same as `0 0 1`. The
    // result is a straight-line distance and not an angle: between unit vectors it is 0 for the
    // same direction, about 1.41 at a right angle and 2 for opposite ones. A tolerance of 0.1 is
    // thus a little under 6 degrees.
    const float off = distance(seen, normalized(c.direction));
    if (off <= c.tolerance) return std::nullopt;
    return inQuotes(c.name) + (forward ? " faces " : " has up ") + vector(seen) + ", " + number(off) + " off";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectBound& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const Vec3 at = object->position();
    const float seen = c.axis == 0 ? at.x : c.axis == 1 ? at.y : at.z;
    // Both comparisons are strict, so an object standing exactly at the value is neither below nor
    // above it.
    if (c.below ? seen < c.value : seen > c.value) return std::nullopt;
    // Counts on from 'x': axis 1 gives 'y' and 2 gives 'z'. The closing zero makes it a C string
    // that can be appended.
    const char axis[] = {char('x' + c.axis), '\0'};
    return inQuotes(c.name) + " has " + axis + " " + number(seen);
}

namespace {
std::string colour(Rgba c) {
    std::string text = "(";
    text.append(number(c.r)).append(", ").append(number(c.g)).append(", ").append(number(c.b)).append(", ").append(number(c.a)).append(")");
    return text;
}

// The renderer's material on `object`, or why there is none.
const Material* materialOf(SceneObject& object, const ObjectName& name, std::string& whyNot) {
    // The pointer returned is borrowed from the renderer, so it is meant for use within the line
    // being run. A missing renderer and a renderer without a material get separate messages.
    MeshRenderer* renderer = object.find<MeshRenderer>();
    if (!renderer) whyNot = inQuotes(name) + " has no MeshRenderer";
    else if (!renderer->material) whyNot = "the MeshRenderer on " + inQuotes(name) + " has no material";
    else return renderer->material.get();
    return nullptr;
}
}  // namespace

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectMaterial& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const Material* material = materialOf(*object, c.name, whyNot);
    if (!material) return whyNot;
    if (material->name() == c.material) return std::nullopt;
    return inQuotes(c.name) + " has the material " + inQuotes(material->name());
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectColor& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const Material* material = materialOf(*object, c.name, whyNot);
    if (!material) return whyNot;
    // Asked before the colour is read, so that a property the material lacks gets its own message.
    // Without a property in the line, the material's main `color()` is compared.
    if (c.property && !material->hasProperty(*c.property))
        return "the material " + inQuotes(material->name()) + " of " + inQuotes(c.name) + " has no colour " + inQuotes(*c.property);
    const Rgba seen = c.property ? material->color(*c.property) : material->color();
    // Each channel may be off by 0.001, which absorbs float rounding but still tells neighbouring
    // 8-bit shades apart, since those differ by 1/255, about 0.004.
    constexpr float kChannel = 1e-3f;
    if (std::abs(seen.r - c.color.r) <= kChannel && std::abs(seen.g - c.color.g) <= kChannel &&
        std::abs(seen.b - c.color.b) <= kChannel && std::abs(seen.a - c.color.a) <= kChannel)
        return std::nullopt;
    return inQuotes(c.name) + (c.property ? " has " + *c.property + " " : " has the colour ") + colour(seen);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectTag& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    if (object->tag() == c.tag) return std::nullopt;
    return inQuotes(c.name) + " is tagged " + inQuotes(object->tag());
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectLayer& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    if (object->layer() == c.layer) return std::nullopt;
    return inQuotes(c.name) + " is on layer " + std::to_string(object->layer());
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectEnabled& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    for (const auto& component : object->components()) {
        // The first component of the type decides; later ones of the same type are not looked at.
        // The registry isn't asked, so an unknown type is reported as missing from the object.
        if (component->typeName() != c.component) continue;
        if (component->enabled() == c.enabled) return std::nullopt;
        return "the " + c.component + " on " + inQuotes(c.name) + " is switched " + (component->enabled() ? "on" : "off");
    }
    return inQuotes(c.name) + " has no " + c.component;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectSlider& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Slider* slider = object->find<Slider>();
    if (!slider) return inQuotes(c.name) + " has no Slider";
    // The margin of 0.001 is in the slider's own units and doesn't grow with its range.
    if (std::abs(slider->value() - c.value) <= 1e-3f) return std::nullopt;
    return "the Slider on " + inQuotes(c.name) + " is at " + number(slider->value());
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectText& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const std::string* text = nullptr;
    // A TextLabel takes precedence: on an object with both kinds, the TextLabel3D is not read.
    if (auto* label = object->find<TextLabel>()) text = &label->text;
    else if (auto* label3d = object->find<TextLabel3D>()) text = &label3d->text;
    if (!text) return inQuotes(c.name) + " has no TextLabel or TextLabel3D";
    // Exact match, so case, spaces and line breaks all count.
    if (*text == c.text) return std::nullopt;
    return inQuotes(c.name) + " reads \"" + *text + "\"";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectParam& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Animator* animator = object->find<Animator>();
    if (!animator) return inQuotes(c.name) + " has no Animator";
    const bool seen = animator->getBool(c.parameter);
    if (seen == c.value) return std::nullopt;
    return "the Animator on " + inQuotes(c.name) + " has " + c.parameter + " " + (seen ? "true" : "false");
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectState& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Animator* animator = object->find<Animator>();
    if (!animator) return inQuotes(c.name) + " has no Animator";
    const std::string& current = animator->currentState();
    const bool playing = animator->isPlaying(current);
    // `none` holds when the current state isn't playing, whether it has ended or none was ever
    // started. If Open was played and has ended, `none` holds, while expecting Open fails with
    // "has finished Open".
    if (c.state == "none" ? !playing : animator->isPlaying(c.state)) return std::nullopt;
    if (current.empty()) return "the Animator on " + inQuotes(c.name) + " has played no state";
    return "the Animator on " + inQuotes(c.name) + (playing ? " plays " : " has finished ") + current;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectNear& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    SceneObject* other = activeObject(engine_.scene(), c.other, whyNot);
    if (!other) return whyNot;
    // Measured between the two positions, so the objects' sizes don't count; a distance equal to
    // the limit passes.
    float apart = distance(object->position(), other->position());
    if (apart <= c.distance) return std::nullopt;
    return inQuotes(c.name) + " is " + number(apart) + " from " + inQuotes(c.other);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectClip& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    AudioSource* source = object->find<AudioSource>();
    if (!source) return inQuotes(c.name) + " has no AudioSource";
    // A source without a clip and a clip without a name both give an empty text, so either
    // satisfies a line that expects no clip. c.clip is dereferenced only when the line names one.
    const std::string seen = source->clip ? source->clip->name : std::string{};
    if (c.clip ? seen == *c.clip : seen.empty()) return std::nullopt;
    return "the AudioSource on " + inQuotes(c.name) + (seen.empty() ? " has no clip" : " has the clip " + seen);
}
