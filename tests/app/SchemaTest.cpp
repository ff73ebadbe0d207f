#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "engine/content/ContentSchema.h"
#include "support/SchemaValidator.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

json schemaPrinted() {
    std::ostringstream out, err;
    const char* argv[] = {"holdpoint", "schema"};
    EXPECT_EQ(runHoldpoint(2, argv, out, err), 0) << err.str();
    return json::parse(out.str());
}

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

TEST(SceneSchema, EveryBundledSceneValidatesAgainstTheSchemaHoldpointPrints) {
    SchemaValidator validator(schemaPrinted());
    const fs::path content = HOLDPOINT_CONTENT_DIR;
    const json build = readJson(content / "build.json");
    ASSERT_FALSE(build.at("scenes").empty());
    for (const auto& scene : build.at("scenes")) {
        std::vector<std::string> faults = validator.validate(readJson(content / scene.get<std::string>()));
        EXPECT_TRUE(faults.empty()) << scene << ": " << (faults.empty() ? "" : faults.front());
    }
}

TEST(SceneSchema, RefusesWhatTheLoaderRefusesWithThePathOfTheFault) {
    SchemaValidator validator(schemaPrinted());
    struct Case {
        const char* scene;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", "/objects/0: unknown key 'posiiton'"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer: 40 is out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxColider"}]}]})",
         "/objects/0/components/0/type: \"BoxColider\" is not one of the known values"},
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})",
         "/objects/0/components/0: unknown key 'sise'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})",
         "/objects/0/components/0/fieldOfView: expected \"number\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [0, 1]}]}]})", "/objects/0/children/0/position: 2 items"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": {"object": "A", "component": "Nope", "operation": "x"}}]}]})",
         "/objects/0/components/0/onClick/component: \"Nope\" is not one of the known values"},
        {R"({"materials": {"red": {"colour": [1, 0, 0]}}, "objects": []})", "/materials/red: unknown key 'colour'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults = validator.validate(json::parse(c.scene));
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        EXPECT_NE(all.find(c.fault), std::string::npos) << c.scene << "\n" << all;
    }
}

TEST(SceneSchema, GivesEveryFieldOfEveryTypeWithItsKindAndDefault) {
    ComponentRegistry registry;
    registerAllComponents(registry);
    const json schema = json::parse(sceneSchema(registry));
    const json& defs = schema.at("$defs");
    for (const auto& [name, type] : registry.types()) {
        EXPECT_FALSE(defs.at("component." + name).value("description", "").empty()) << name << " says what it does";
        const json& properties = defs.at("component." + name).at("properties");
        EXPECT_EQ(properties.size(), type.fields.size() + 2) << name << ": type, enabled and each field";
        for (const FieldSpec& field : type.fields) EXPECT_TRUE(properties.contains(field.name)) << name << "." << field.name;
    }
    const json& camera = defs.at("component.Camera").at("properties");
    EXPECT_EQ(camera.at("fieldOfView").at("default"), 60);
    EXPECT_EQ(camera.at("fieldOfView").at("type"), "number");
    EXPECT_EQ(defs.at("component.BoxCollider").at("properties").at("size").at("default"), json::parse("[1, 1, 1]"));
    EXPECT_EQ(defs.at("component.characterControls").at("properties").at("player").at("description"),
              "a reference to an object with a Animator");
}

// The field tables of docs/content-format.md are written by hand: this keeps them true to the registry.
TEST(ContentFormatDoc, ItsTablesNameEveryComponentTypeAndEachOfItsFields) {
    std::ifstream in(fs::path(HOLDPOINT_CONTENT_DIR).parent_path() / "docs" / "content-format.md");
    ASSERT_TRUE(in);
    std::map<std::string, std::string> rows;  // type -> the rest of its table row
    const std::regex row(R"(^\| ((?:`[A-Za-z0-9_]+`(?:, )?)+) \|(.*)$)");
    const std::regex name("`([A-Za-z0-9_]+)`");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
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
            continue;
        }
        for (const FieldSpec& field : type.fields)
            EXPECT_NE(found->second.find("`" + field.name + "`"), std::string::npos)
                << "docs/content-format.md: the row of " << typeName << " does not name its field " << field.name;
    }
}

}  // namespace
