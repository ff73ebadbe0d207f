#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

class Material;
struct AudioClip;
struct Mesh;

/// Asset definitions by name, merged from the shared assets file and the scene's own.
struct AssetDefs {
    std::map<std::string, std::pair<nlohmann::json, std::string>> materials, clips, meshes;  // name -> (definition, file)

    /// Takes the "materials", "clips" and "meshes" of `root`, read from `file`.
    void add(const nlohmann::json& root, const std::string& file);
};

/// Each asset made from its definition in `file`; a broken one is refused naming the file and asset.
std::shared_ptr<Material> makeMaterial(const std::string& name, const nlohmann::json& def, const std::string& file);
std::shared_ptr<AudioClip> makeClip(const std::string& name, const nlohmann::json& def, const std::string& file);
std::shared_ptr<Mesh> makeMesh(const std::string& name, const nlohmann::json& def, const std::string& file);

/// Makes every asset `defs` defines once, so that a broken one is refused at start even when
/// nothing uses it yet.
void checkEveryAsset(const AssetDefs& defs);
