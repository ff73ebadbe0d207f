#include "app/Check.h"

#include <set>

#include "app/Startup.h"
#include "engine/Engine.h"
#include "engine/content/ContentCheck.h"

namespace fs = std::filesystem;

int runCheck(const fs::path& contentFolder, std::optional<int> scene, std::ostream& out, std::ostream& err) {
    std::vector<ContentLibrary::MissingScene> missing;
    std::optional<GameContent> content;
    try {
        content = GameContent::load(contentFolder, &missing);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }
    const ContentLibrary& library = content->library();
    const int entries = library.sceneCount() + static_cast<int>(missing.size());
    if (scene && (*scene < 0 || *scene >= entries)) {
        err << "--scene: build index " << *scene << " is not in the build list (it has " << entries << " scenes)\n";
        return 2;
    }

    std::vector<CheckFinding> findings;
    for (const auto& m : missing)
        if (!scene || *scene == m.buildIndex)
            findings.push_back({"build.json", {}, {}, {}, "scene " + std::to_string(m.buildIndex) + " '" + m.name +
                                                             "' does not exist: create it, or remove it from 'scenes'"});
    std::set<std::string> broken;
    Engine scratch;
    for (int i = 0; i < library.sceneCount(); ++i) {
        if (scene && *scene != library.buildIndex(i)) continue;
        auto built = scratch.makeScene(library.buildIndex(i), library.sceneName(i));
        built->beginLoading();
        try {
            library.build(i, *built);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return 2;
        }
        for (CheckFinding& f : checkNeeds(*built, content->registry())) findings.push_back(std::move(f));
    }
    // Whether an asset is used is a question about every scene at once.
    if (!scene)
        for (const auto& asset : library.unusedAssets())
            findings.push_back({asset.file, {}, {}, asset.kind + "." + asset.name,
                                "no scene uses this asset: use it, or remove it"});

    for (const CheckFinding& f : findings) {
        out << f.line() << '\n';
        broken.insert(f.file);
    }
    const int checked = scene ? 1 : entries;
    if (findings.empty()) {
        out << "check: clean (" << checked << (checked == 1 ? " scene)\n" : " scenes)\n");
        return 0;
    }
    out << "check: " << findings.size() << (findings.size() == 1 ? " finding" : " findings") << " in " << broken.size()
        << (broken.size() == 1 ? " file" : " files") << '\n';
    return 1;
}
