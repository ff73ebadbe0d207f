/*
 * Turns JSON asset definitions into materials, audio clips and meshes. AssetDefs first gathers raw
 * definitions by name, each with the file it came from, and the make functions later parse one
 * definition at a time. They pass a Where along, so that a refusal can name the file and the
 * asset. Checking everything is simply making everything and dropping the results.
 */
#include "engine/content/ContentAssets.h"

#include <optional>
#include <vector>

#include "engine/content/ContentValues.h"
#include "engine/core/Mesh.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Material.h"

using json = nlohmann::json;

void AssetDefs::add(const json& root, const std::string& file) {
    Where where{file, {}, {}, {}};
    auto take = [&](const char* key, auto& into) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_object()) where.fail(std::string("'") + key + "' must map asset names to definitions");
        // A later definition of the same name replaces the earlier one together with its file, so
        // messages point at the definition in force. The order of add calls therefore decides
        // which one wins.
        for (const auto& [name, def] : it->items()) into[name] = {def, file};
    };
    take("materials", materials);
    take("clips", clips);
    take("meshes", meshes);
}

std::shared_ptr<Material> makeMaterial(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, {}};
    where.field = "materials." + name;
    checkKeys(def, {"color", "colors"}, where, "a material");
    auto material = std::make_shared<Material>(name);
    if (auto c = def.find("color"); c != def.end()) material->setColor(rgba(*c, where));
    if (auto cs = def.find("colors"); cs != def.end()) {
        if (!cs->is_object()) where.fail("'colors' must map property names to colours");
        for (const auto& [property, colour] : cs->items()) material->setColor(property, rgba(colour, where));
    }
    return material;
}

std::shared_ptr<AudioClip> makeClip(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, "clips." + name};
    checkKeys(def, {"length"}, where, "a clip");
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // Without a length the clip keeps the default of AudioClip.
    if (auto l = def.find("length"); l != def.end()) {
        clip->length = number(*l, where, "length");
        if (clip->length < 0) where.fail("length must be 0 or more seconds, not " + l->dump());
    }
    return clip;
}

std::shared_ptr<Mesh> makeMesh(const std::string& name, const json& def, const std::string& file) {
    Where where{file, {}, {}, "meshes." + name};
    // A plain string picks a built-in shape; an object spells out its own geometry.
    if (def.is_string()) {
        std::optional<Mesh> builtIn = Mesh::builtIn(def.get<std::string>());
        if (!builtIn)
            where.fail("'" + def.get<std::string>() + "' is no built-in mesh (cube, box, sphere, capsule, cylinder, plane, roundedbox, ring, disc, torus, cone, egg)");
        // The copy takes the asset's name, so a "cube" defined as "Crate" is called "Crate".
        builtIn->name = name;
        return std::make_shared<Mesh>(std::move(*builtIn));
    }
    checkKeys(def, {"vertices", "normals", "triangles"}, where, "a mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    auto points = [&](const char* key, std::vector<Vec3>& out) {
        auto it = def.find(key);
        if (it == def.end()) return;
        if (!it->is_array()) where.fail(std::string("'") + key + "' must be a list of [x, y, z]");
        for (const auto& p : *it) out.push_back(vec3(p, where));
    };
    // Vertices must be read before the triangles, whose allowed indices depend on how many there
    // are.
    points("vertices", mesh->vertices);
    points("normals", mesh->normals);
    if (!mesh->normals.empty() && mesh->normals.size() != mesh->vertices.size())
        where.fail("'normals' must give one normal for each vertex, or none");
    if (auto t = def.find("triangles"); t != def.end()) {
        if (!t->is_array()) where.fail("'triangles' must be a list of vertex indices");
        for (const auto& i : *t) {
            // With no vertices the highest allowed index below would be -1, so this case gets its
            // own message. An empty triangle list still passes.
            if (mesh->vertices.empty()) where.fail("'triangles' index vertices, and there are none");
            // With 4 vertices the indices 0 to 3 are accepted. Six of them make two triangles;
            // seven fail the test for whole triples after the loop.
            mesh->triangles.push_back(static_cast<int>(
                wholeNumber(i, where, "a triangle's vertex index", 0, static_cast<long long>(mesh->vertices.size()) - 1)));
        }
        if (mesh->triangles.size() % 3 != 0) where.fail("'triangles' must hold whole triples");
    }
    return mesh;
}

// The first broken asset ends the pass, materials before clips before meshes, so one run reports
// one asset.
void checkEveryAsset(const AssetDefs& defs) {
    for (const auto& [name, def] : defs.materials) makeMaterial(name, def.first, def.second);
    for (const auto& [name, def] : defs.clips) makeClip(name, def.first, def.second);
    for (const auto& [name, def] : defs.meshes) makeMesh(name, def.first, def.second);
}
