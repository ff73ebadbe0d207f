/*
 * Holds the JSON Schemas that holdpoint prints, and the tables in docs/content-format.md, to the
 * component registry and the bundled content. The schema tests run the schema command inside this
 * process, then hand its output and some JSON files to a Python validator, whose lines are matched
 * with the files they name. These tests are skipped where the Python module cannot be imported.
 * The test of field descriptions and the two on the docs need no Python: they build a registry,
 * fill it with registerAllComponents and compare it with the schema or the text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "engine/content/ContentSchema.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Runs the schema command in this process and returns what it wrote to its output stream. The
// arguments are borrowed pointers, so their strings must outlive the call. A non-zero exit is
// reported with the error text but does not stop the caller, which still gets whatever was
// printed.
std::string printed(std::vector<const char*> args) {
    std::ostringstream out, err;
    args.insert(args.begin(), {"holdpoint", "schema"});
    EXPECT_EQ(runHoldpoint(static_cast<int>(args.size()), args.data(), out, err), 0) << err.str();
    return out.str();
}

// A missing or malformed file makes the parser throw, which fails the test that asked for it.
json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// The maintained JSON Schema validator (Debian's python3-jsonschema) run on a schema and files:
// its exit status and its lines, one a fault.
class Validator {
public:
    // Static, so a test can ask before it makes a Validator and its folder. The result is 0 only
    // if the shell ran Python and the import succeeded.
    static bool available() {
        return std::system(("\"" + std::string(HOLDPOINT_PYTHON) + "\" -c 'import jsonschema' 2>/dev/null").c_str()) == 0;
    }

    struct Result {
        // The validator's exit code, or -1 if it could not be started or did not exit normally.
        int status;
        // Everything the run printed, errors of Python itself included, so that a failed
        // expectation can show it.
        std::string faults;
    };
    Result validateFiles(const std::string& schema, const std::vector<fs::path>& files) const {
        // The unnamed stream is closed at the end of this statement, so the schema is fully on
        // disk before Python opens it. Each call overwrites the file, which lets one Validator
        // serve several schemas in turn.
        std::ofstream(folder / "schema.json") << schema;
        // Each path is wrapped in double quotes so that a space in it does not split the argument.
        std::string command = "\"" + std::string(HOLDPOINT_PYTHON) + "\" \"" HOLDPOINT_TEST_SUPPORT "/validate-json.py\" \"" +
                              (folder / "schema.json").string() + "\"";
        for (const auto& f : files) command += " \"" + f.string() + "\"";
        Result result{0, {}};
        // The shell joins the error stream to the output, since popen gives only one stream to
        // read.
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        if (!pipe) return {-1, "cannot run " + command};
        // The output is read to its end before pclose: a child blocked on a full pipe would never
        // exit, and pclose would wait for it.
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.faults.append(buffer, n);
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not the exit code itself: on Linux an exit code of 1
        // arrives as 256, and WEXITSTATUS turns it back into 1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    // Each document written to a file of its own and all validated in one run: the faults of each.
    std::vector<std::string> faultsOf(const std::string& schema, const std::vector<std::string>& documents) const {
        std::vector<fs::path> files;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            // The index in the name ties a document to its file, and later to its slot in the
            // result.
            files.push_back(folder / ("document-" + std::to_string(i) + ".json"));
            std::ofstream(files.back()) << documents[i];
        }
        const Result result = validateFiles(schema, files);
        // One slot for each document, in the order given, so a document without faults keeps an
        // empty string and the indexes still line up.
        std::vector<std::string> faults(documents.size());
        std::istringstream lines(result.faults);
        // A line belongs to the document whose full path, followed by a colon and a space, starts
        // it: one that begins with the path of document-2.json goes to slot 2. Lines that start
        // with no document's path are left out.
        for (std::string line; std::getline(lines, line);)
            for (std::size_t i = 0; i < files.size(); ++i)
                if (line.rfind(files[i].string() + ": ", 0) == 0) faults[i] += line + "\n";
        return faults;
    }

private:
    // Shared by both methods, which keep apart by file name: schema.json for the schema and
    // document-N.json for the documents.
    TemporaryFolder folder;
};

constexpr const char* kNoValidator = "python3-jsonschema is not installed (scripts/setup-deps installs it)";

// Every bundled file validates against the schema printed for it, plain and with the folder's
// names, and each schema is itself valid JSON Schema.
TEST(ContentSchema, EveryBundledFileValidatesAgainstTheSchemaHoldpointPrints) {
    if (!Validator::available()) GTEST_SKIP() << kNoValidator;
    const fs::path content = HOLDPOINT_CONTENT_DIR;
    const json build = readJson(content / "build.json");
    std::vector<fs::path> scenes;
    // The scene paths in build.json are relative to the content folder.
    for (const auto& scene : build.at("scenes")) scenes.push_back(content / scene.get<std::string>());
    // With no scenes the validator would be run on no files, and a pass would prove nothing.
    ASSERT_FALSE(scenes.empty());
    Validator validator;
    for (const char* names : {"", HOLDPOINT_CONTENT_DIR}) {
        // Takes the kind of schema to print and adds the --content option when this pass has a
        // folder to name. It captures the loop variable by reference, so it must be used within
        // the same pass.
        auto with = [&](const char* file) {
            std::vector<const char*> args{file};
            if (*names) args.insert(args.end(), {"--content", names});
            return printed(args);
        };
        const auto sceneResult = validator.validateFiles(with("scene"), scenes);
        EXPECT_EQ(sceneResult.status, 0) << sceneResult.faults;
        const auto buildResult = validator.validateFiles(with("build"), {content / "build.json"});
        EXPECT_EQ(buildResult.status, 0) << buildResult.faults;
        const auto assetsResult = validator.validateFiles(with("assets"), {content / build.at("assets").get<std::string>()});
        EXPECT_EQ(assetsResult.status, 0) << assetsResult.faults;
    }
}

TEST(ContentSchema, RefusesWhatTheLoaderRefusesWithThePathOfTheFault) {
    if (!Validator::available()) GTEST_SKIP() << kNoValidator;
    struct Case {
        const char* scene;
        // Part of the validator's line, not all of it: the path of the fault and the start of the
        // message. Some stop early, as after 'posiiton', so that the rest of the sentence is not
        // pinned.
        const char* fault;
    };
    // The path leads to the innermost faulty value, counting from 0: in a size of [1, -1, 1] the
    // fault is at size/1. What an argument may be depends on the chosen operation: Open on
    // LevelSelect takes an integer or null, Show on ActiveSwitch only null.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", "/objects/0: Additional properties are not allowed ('posiiton'"},
        {R"({"objects": [{"layer": 1}]})", "/objects/0: 'name' is a required property"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer: 40 is greater than the maximum of 31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxColider"}]}]})", "/objects/0/components/0/type: 'BoxColider' is not one of"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})",
         "/objects/0/components/0: Additional properties are not allowed ('sise'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})",
         "/objects/0/components/0/fieldOfView: 'wide' is not of type 'number'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fieldOfView": 0}]}]})",
         "/objects/0/components/0/fieldOfView: 0 is less than or equal to the minimum of 0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "WalkingState", "speed": 1000000}]}]})",
         "/objects/0/components/0/speed: 1000000 is greater than the maximum of 30"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]})",
         "/objects/0/components/0/size/1: -1 is less than the minimum of 0"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [0, 1]}]}]})", "/objects/0/children/0/position: [0, 1] is too short"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"object": "A", "component": "Nope", "operation": "x"}}]}]})",
         "/objects/0/components/0/onClick/component: 'Nope' is not one of"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"object": "A", "component": "ActiveSwitch", "operation": "Open"}}]}]})",
         "/objects/0/components/0/onClick/operation: 'Open' is not one of ['Hide', 'Show', 'Toggle']"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"object": "A", "component": "LevelSelect", "operation": "Open", "argument": "A"}}]}]})",
         "/objects/0/components/0/onClick/argument: 'A' is not of type 'integer', 'null'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"object": "A", "component": "ActiveSwitch", "operation": "Show", "argument": 2}}]}]})",
         "/objects/0/components/0/onClick/argument: 2 is not of type 'null'"},
        {R"({"materials": {"red": {"colour": [1, 0, 0]}}, "objects": []})", "/materials/red: Additional properties are not allowed ('colour'"},
        {R"({"meshes": {"ball": "shpere"}, "objects": []})", "/meshes/ball: 'shpere' is not valid under any of the given schemas"},
    };
    std::vector<std::string> documents;
    for (const Case& c : cases) documents.push_back(c.scene);
    // With no arguments the command prints the schema for scenes. The faults come back as strings
    // of their own, so the temporary Validator may go at the end of this statement.
    const std::vector<std::string> faults = Validator().faultsOf(printed({}), documents);
    for (std::size_t i = 0; i < documents.size(); ++i)
        EXPECT_NE(faults[i].find(cases[i].fault), std::string::npos) << cases[i].scene << "\n" << faults[i];
}

// With the content folder, names that the folder does not define are marked as they are typed.
TEST(ContentSchema, WithAFolderOnlyItsObjectAndAssetNamesValidate) {
    if (!Validator::available()) GTEST_SKIP() << kNoValidator;
    // The --content option makes the schema list the names found in that folder, which the cases
    // below depend on: a renamed asset or object there can change their outcome.
    const std::string schema = printed({"scene", "--content", HOLDPOINT_CONTENT_DIR});
    struct Case {
        const char* scene;
        const char* fault;  ///< empty: it holds
    };
    // The names are looked up in the folder and not in the document: 'Canvas/WinPanel' holds
    // although the document has only the object A. A target starting with './' holds too, with no
    // Lid under A.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "material": "rde"}]}]})",
         "/objects/0/components/0/material: 'rde' is not one of"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "roundedbox"}]}]})", ""},
        {R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "clip": "clik"}]}]})",
         "/objects/0/components/0/clip: 'clik' is not one of"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CameraFollow", "target": "Playr"}]}]})",
         "/objects/0/components/0/target: 'Playr' is not valid under any of the given schemas"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CameraFollow", "target": "Canvas/WinPanel"}]}]})", ""},
        {R"({"objects": [{"name": "A", "components": [{"type": "CameraFollow", "target": "./Lid"}]}]})", ""},
        {R"({"objects": [{"template": "Eg"}]})", "/objects/0/template: 'Eg' is not one of"},
    };
    std::vector<std::string> documents;
    for (const Case& c : cases) documents.push_back(c.scene);
    const std::vector<std::string> faults = Validator().faultsOf(schema, documents);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // A case with a fault needs its text somewhere in the lines, while a case without one
        // needs no lines at all. If the validator printed nothing, the cases with faults would
        // fail.
        if (*cases[i].fault) EXPECT_NE(faults[i].find(cases[i].fault), std::string::npos) << cases[i].scene << "\n" << faults[i];
        else EXPECT_EQ(faults[i], "") << cases[i].scene;
    }
}

// What an editor shows beside each field comes from its registration: a line on what it means,
// its unit, its range and its default; masks are marked.
TEST(ContentSchema, DescribesEveryFieldOfEveryTypeWithItsUnitRangeAndDefault) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    // Calls the schema writer directly, so this runs without Python.
    const json schema = json::parse(contentSchema(SchemaOf::Scene, registry));
    const json& defs = schema.at("$defs");
    for (const auto& [name, type] : registry.types()) {
        // A missing description reads as empty and fails here with the type's name, whereas a
        // missing definition throws and ends the test.
        EXPECT_FALSE(defs.at("component." + name).value("description", "").empty()) << name << " says what it does";
        const json& properties = defs.at("component." + name).at("properties");
        // The count catches properties that no field accounts for, and the loop below catches
        // fields left out. A type with three fields must have five properties.
        EXPECT_EQ(properties.size(), type.fields.size() + 2) << name << ": type, enabled and each field";
        for (const FieldSpec& field : type.fields) {
            EXPECT_FALSE(field.description.empty()) << name << "." << field.name << " is registered without a line on what it means";
            EXPECT_TRUE(properties.contains(field.name)) << name << "." << field.name;
        }
    }
    const json& camera = defs.at("component.Camera").at("properties");
    EXPECT_EQ(camera.at("fieldOfView").at("default"), 60);
    EXPECT_EQ(camera.at("fieldOfView").at("type"), "number");
    // The lower bound is exclusive and the upper one is not: an angle of 0 is refused, 180 is
    // allowed.
    EXPECT_EQ(camera.at("fieldOfView").at("exclusiveMinimum"), 0);
    EXPECT_EQ(camera.at("fieldOfView").at("maximum"), 180);
    EXPECT_EQ(camera.at("fieldOfView").at("description"), "the vertical angle of view (degrees)");
    EXPECT_EQ(defs.at("component.BoxCollider").at("properties").at("size").at("default"), json::parse("[1, 1, 1]"));
    const json& remote = defs.at("component.Remot").at("properties");
    EXPECT_EQ(remote.at("BoxOpen").at("format"), "layer-mask");
    // A mask has one bit for each layer, so layer 9 alone is 1 shifted left by 9, which is 512.
    EXPECT_NE(remote.at("BoxOpen").at("description").get<std::string>().find("layer 9 is 512"), std::string::npos);
    EXPECT_NE(defs.at("component.characterControls").at("properties").at("player").at("description").get<std::string>().find(
                  "a reference to an object with an Animator"),
              std::string::npos);
}

// The field tables of docs/content-format.md are written by hand: this keeps them true to the registry.
TEST(ContentFormatDoc, ItsTablesNameEveryComponentTypeAndEachOfItsFields) {
    // The docs folder is a sibling of the content folder. The content path must not end in a
    // slash, or parent_path would only strip the slash and stay inside it.
    std::ifstream in(fs::path(HOLDPOINT_CONTENT_DIR).parent_path() / "docs" / "content-format.md");
    ASSERT_TRUE(in);
    std::map<std::string, std::string> rows;  // type -> the rest of its table row
    // Matches a table row whose first cell holds nothing but names in backticks, parted by commas.
    // A row with `Camera`, `Button` in its first cell gives both names as group 1 and the cells
    // after it as group 2.
    const std::regex row(R"(^\| ((?:`[A-Za-z0-9_]+`(?:, )?)+) \|(.*)$)");
    const std::regex name("`([A-Za-z0-9_]+)`");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        // Copied into a string of its own because the iterator below keeps pointing into it while
        // it runs. Each name in the cell then gets the rest of the row appended, so a type found
        // in several rows gathers the text of them all.
        const std::string types = m[1], rest = m[2];
        for (auto it = std::sregex_iterator(types.begin(), types.end(), name); it != std::sregex_iterator(); ++it)
            rows[(*it)[1]] += rest;
    }
    ComponentRegistry registry;
    registerAllComponents(registry);
    for (const auto& [typeName, type] : registry.types()) {
        auto found = rows.find(typeName);
        if (found == rows.end()) {
            ADD_FAILURE() << "docs/content-format.md has no table row for " << typeName;
            // There is no row to search for this type, but the remaining types are still checked.
            continue;
        }
        // The backticks are part of the search, so a field called size is not found inside a
        // longer name.
        for (const FieldSpec& field : type.fields)
            EXPECT_NE(found->second.find("`" + field.name + "`"), std::string::npos)
                << "docs/content-format.md: the row of " << typeName << " does not name its field " << field.name;
    }
}

// The names and delays the code relies on come from the registry (the objects needs look up by
// name, and what `relies` declares beside the constants the code uses): the docs list them all.
TEST(ContentFormatDoc, ItsTableOfFixedNamesAndDelaysIsTheRegistrys) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    // Built row by row in the registry's order. The comparison is of whole strings, so the docs
    // must match it in order, spacing and wording.
    std::string expected;
    for (const auto& [typeName, type] : registry.types())
        for (const FixedValue& v : type.reliesOn()) expected += "| `" + typeName + "` | " + v.what + " | " + v.meaning + " |\n";
    std::ifstream in(fs::path(HOLDPOINT_CONTENT_DIR).parent_path() / "docs" / "content-format.md");
    ASSERT_TRUE(in);
    const std::string heading = "### Names and delays the components rely on";
    std::string listed;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        // The exact heading opens the section and the next line starting with '#' closes it.
        // Within it only rows starting with a name in backticks are taken, which passes over the
        // table's title row and its rule.
        if (line.starts_with("#")) inSection = line == heading;
        else if (inSection && line.starts_with("| `")) listed += line + "\n";
    }
    // The message prints the whole expected table, ready to be copied into the docs after a change
    // to the registry.
    EXPECT_EQ(listed, expected) << "docs/content-format.md, the table under '" << heading << "', should read:\n" << expected;
}

}  // namespace
