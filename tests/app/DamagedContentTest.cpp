/*
 * Runs the whole game in-process on a private copy of the bundled content, one damaged scene file
 * at a time, and checks that it is refused with exit status 2 and a message giving the file and
 * the place of the damage. Damage is done either to the raw text or to the parsed JSON tree; both
 * routes end in a function from the original text to the damaged text. Each case puts the original
 * file back before the next one starts, and a last run on the mended copy has to succeed.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using testing::HasSubstr;

namespace {

// Binary mode keeps line endings and stray bytes as they are, so writing the result back restores
// the file exactly. A file that cannot be opened yields an empty string, not an error.
std::string readText(const fs::path& file) {
    std::stringstream buffer;
    buffer << std::ifstream(file, std::ios::binary).rdbuf();
    return buffer.str();
}

// Searches depth first, testing an object before its children, so the first match in file order
// wins when a name occurs twice. The pointer refers into the given tree: writing through it
// changes the scene. An object without a name compares as the empty string.
json* findObject(json& objects, const std::string& name) {
    for (json& object : objects) {
        if (object.value("name", "") == name) return &object;
        if (object.contains("children"))
            if (json* found = findObject(object["children"], name)) return found;
    }
    return nullptr;
}

// Returns a reference into the scene, so assigning to a field of the result edits the scene
// itself. With several components of one type the first is taken. Throwing when nothing matches
// keeps a case from running on an undamaged scene after the bundled content has changed.
json& component(json& scene, const std::string& object, const std::string& type) {
    json* o = findObject(scene["objects"], object);
    if (!o) throw std::runtime_error("the bundled scene has no object " + object);
    for (json& c : (*o)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error(object + " has no " + type);
}

// The reference points into the tree and holds only while the array around the object is not
// resized.
json& object(json& scene, const std::string& name) {
    json* o = findObject(scene["objects"], name);
    if (!o) throw std::runtime_error("the bundled scene has no object " + name);
    return *o;
}

// Edits a scene through its JSON.
std::function<std::string(const std::string&)> edit(std::function<void(json&)> change) {
    // The text is parsed and written out anew, so this route can only produce damage that is still
    // well-formed JSON. Broken bytes, a repeated key or 1e400 would not survive the round trip and
    // go through replaceFirst instead.
    return [change](const std::string& text) {
        json scene = json::parse(text);
        change(scene);
        return scene.dump(2);
    };
}

// The pattern must match the file's own spacing, as in "mass": 0.5 with one space. A pattern that
// is not found throws, since returning the text unchanged would test nothing.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at == std::string::npos) throw std::runtime_error("the bundled scene holds no " + what);
    return text.replace(at, what.size(), with);
}

// The bundled content, copied; each case damages one scene file of the copy and runs the game.
class DamagedContent : public testing::Test {
protected:
    // The member folder is already built when this body runs, so the copy has somewhere to go.
    // Each test gets its own copy, and the bundled files are never written to.
    DamagedContent() { fs::copy(HOLDPOINT_CONTENT_DIR, folder / "content", fs::copy_options::recursive); }

    // Calls the game's entry point with a two-frame script and a store inside the temporary
    // folder. The result is the exit status; err is overwritten with what went to the error
    // stream, and normal output is dropped.
    int run(std::string& err) {
        const std::string script = (folder / "t.play").string();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the script before the game opens it.
        std::ofstream(script) << "frames 2\n";
        std::vector<std::string> args{"holdpoint", "run", "--content", (folder / "content").string(), "--script", script,
                                      "--store", (folder / "store.json").string()};
        std::vector<const char*> argv;
        // These pointers borrow from the strings in args, so args must not change or go away until
        // the game has returned.
        for (const auto& a : args) argv.push_back(a.c_str());
        std::ostringstream out, errors;
        const int status = runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, errors);
        err = errors.str();
        return status;
    }

    TemporaryFolder folder;
};

TEST_F(DamagedContent, EachDamagedCopyOfABundledSceneIsRefusedNamingTheFileAndWhere) {
    struct Case {
        const char* name;
        const char* scene;
        std::function<std::string(const std::string&)> damage;
        std::string expected;
    };
    // Opens 100,000 nested objects and closes none. At 27 characters a level that is about 2.7 MB,
    // well below the 16 MiB limit, so the size check cannot answer first; and as the text would
    // also fail as unfinished JSON, the nesting has to be noticed before its end.
    const std::string deep = [] {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < 100'000; ++i) text += R"({"name": "n", "children": [)";
        return text;
    }();
    // Several values sit where a careless conversion would hide them. 4294967297 is 2^32 + 1 and
    // would become layer 1 if cut to 32 bits; 1e39 is beyond a float while 3e38 still fits, so the
    // box is refused by the coordinate limit and not by overflow. The 50 MB case only appends
    // spaces, which JSON allows, so nothing but the size is wrong. The bent mesh has one vertex,
    // which leaves 0 as the only valid index.
    const Case cases[] = {
        {"empty file", "level1", [](const std::string&) { return std::string(); }, "not valid JSON"},
        {"truncated", "level1", [](const std::string& t) { return t.substr(0, t.size() / 3); }, "not valid JSON"},
        {"not UTF-8", "level1", [](const std::string& t) { return replaceFirst(t, "\"Player\"", "\"Pl\xff\xfe\""); },
         "ill-formed UTF-8"},
        {"50 MB", "level1", [](const std::string& t) { return t + std::string(50 << 20, ' '); }, "more than the 16 MiB"},
        {"deep nesting", "level1", [&](const std::string&) { return deep; }, "nest deeper than"},
        {"number overflow", "level1", [](const std::string& t) { return replaceFirst(t, "\"mass\": 0.5", "\"mass\": 1e400"); },
         "a number too large for the game (number overflow parsing '1e400')"},
        {"duplicate key", "level1",
         [](const std::string& t) { return replaceFirst(t, "\"name\": \"Floor\",", "\"name\": \"Floor\", \"name\": \"Roof\","); },
         "key 'name' is given twice in one object (first at line"},
        {"layer beyond 31", "level1", edit([](json& s) { object(s, "Floor")["layer"] = 4294967297; }),
         "object 'Floor', field 'layer': must be a whole number from 0 to 31, not 4294967297"},
        {"position at 1e39", "level1", edit([](json& s) { object(s, "Player")["position"] = {1e39, 1, 0}; }),
         "object 'Player', field 'position': x is 1e+39, beyond the ±1000000"},
        {"huge box", "level1", edit([](json& s) { component(s, "Floor", "BoxCollider")["size"] = {3e38, 1, 1}; }),
         "object 'Floor', component 'BoxCollider', field 'size': x is 3e+38"},
        {"inside-out box", "level1", edit([](json& s) { component(s, "Floor", "BoxCollider")["size"] = {-1, -1, -1}; }),
         "object 'Floor', component 'BoxCollider', field 'size': each coordinate must be 0 or more, not -1"},
        {"body of scale 0", "level1", edit([](json& s) { object(s, "Player")["scale"] = {0, 0, 0}; }),
         "object 'Player', field 'scale': a zero scale on an object with a collider or a body"},
        {"huge mass", "level1", edit([](json& s) { component(s, "Egg 1", "RigidBody")["mass"] = 1e39; }),
         "object 'Egg 1', component 'RigidBody', field 'mass': is 1e+39"},
        {"no mass", "level1", edit([](json& s) { component(s, "Egg 1", "RigidBody")["mass"] = 0; }),
         "component 'RigidBody', field 'mass': must be more than 0, not 0"},
        {"wall speed 1e39", "level2",
         edit([](json& s) {
             // Looks at root objects only and gives those without components an empty list, so the
             // search passes over them.
             for (json& o : s["objects"])
                 for (json& c : o.value("components", json::array()))
                     if (c["type"] == "WallMovable") {
                         // The loop above walks a copy, because value() returns one by value; a
                         // speed set on c would be lost. Going through o["components"] reaches the
                         // real tree.
                         for (json& each : o["components"])
                             if (each["type"] == "WallMovable") each["speed"] = 1e39;
                         // One damaged object is enough, so the search ends with the first that
                         // has the component.
                         return;
                     }
         }),
         "component 'WallMovable', field 'speed': is 1e+39"},
        {"two roots a path names", "level1",
         edit([](json& s) { s["objects"].push_back(object(s, "Canvas")); }), "names 2 objects; give them different names"},
        {"colour beyond 1", "level1", edit([](json& s) { s["materials"]["hot"] = {{"color", {2, 0, 0}}}; }),
         "field 'materials.hot': must be a colour [r, g, b] or [r, g, b, a] of numbers in 0..1, not [2,0,0]"},
        {"broken mesh nothing uses", "level1",
         edit([](json& s) { s["meshes"]["bent"] = {{"vertices", {{0, 0, 0}}}, {"triangles", {0, 0, 5}}}; }),
         "field 'meshes.bent': a triangle's vertex index must be a whole number from 0 to 0, not 5"},
        {"negative clip nothing uses", "level1", edit([](json& s) { s["clips"]["back"] = {{"length", -1}}; }),
         "field 'clips.back': length must be 0 or more seconds"},
    };
    // The checks in this loop are EXPECTs, so a failed one does not leave the test before the file
    // is restored, and the remaining cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "content" / "scenes" / (std::string(c.scene) + ".json");
        const std::string original = readText(file);
        // The original was read before this line, since opening with trunc empties the file. The
        // stream closes at the semicolon, so the game sees the complete damaged text.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.damage(original);
        std::string err;
        EXPECT_EQ(run(err), 2);
        // The path must be followed directly by a colon and a space, so a message that mentions
        // the file in some other way does not pass.
        EXPECT_THAT(err, HasSubstr(file.string() + ": "));
        EXPECT_THAT(err, HasSubstr(c.expected));
        // Without this the next case on the same scene would start from damaged text and could be
        // refused for the wrong reason.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    }
    // Shows that the copy itself is playable, so the refusals above came from the damage and not
    // from the copying or the arguments.
    std::string err;
    EXPECT_EQ(run(err), 0) << "the copy, mended, plays again: " << err;
}

}  // namespace
