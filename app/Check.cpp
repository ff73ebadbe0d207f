/*
 * Loads the content folder, gathers findings into one list and turns that list into printed lines,
 * a summary and an exit code. Findings come from three places in order: build entries without a
 * file, the components of the loaded scenes, and assets left unused. Errors that stop the reading
 * return 2 at once, before a finding is printed.
 */
#include "app/Check.h"

#include <set>

#include "app/Startup.h"
#include "engine/Engine.h"
#include "engine/content/ContentCheck.h"

namespace fs = std::filesystem;

int runCheck(const fs::path& contentFolder, std::optional<int> scene, bool strict, std::ostream& out, std::ostream& err) {
    std::vector<ContentLibrary::MissingScene> missing;
    std::optional<GameContent> content;
    try {
        content = GameContent::load(contentFolder, &missing);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }
    const ContentLibrary& library = content->library();
    // The range check counts missing entries too, so asking for one of them is accepted and
    // answered by its finding below. With 4 loaded and 1 missing, indexes 0 to 4 pass.
    const int entries = library.sceneCount() + static_cast<int>(missing.size());
    if (scene && (*scene < 0 || *scene >= entries)) {
        err << "--scene: build index " << *scene << " is not in the build list (it has " << entries << " scenes)\n";
        return 2;
    }

    std::vector<CheckFinding> findings;
    // Every scene, as `run` refuses to start with any build entry missing.
    for (const auto& m : missing)
        findings.push_back({"build.json", {}, {}, {}, "scene " + std::to_string(m.buildIndex) + " '" + m.name +
                                                             "' does not exist: create it, or remove it from 'scenes'"});
    // A set, so a file with several findings counts once in the summary.
    std::set<std::string> broken;
    Engine scratch;
    for (int i = 0; i < library.sceneCount(); ++i) {
        // Compares build indexes, not loop positions: missing entries are not in the library's
        // count, so the two can differ.
        if (scene && *scene != library.buildIndex(i)) continue;
        auto built = scratch.makeScene(library.buildIndex(i), library.sceneName(i));
        built->beginLoading();
        try {
            library.build(i, *built);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return 2;
        }
        for (CheckFinding& f : checkScene(*built, content->registry())) findings.push_back(std::move(f));
    }
    // Whether an asset is used is a question about every scene at once.
    if (!scene)
        for (const auto& asset : library.unusedAssets())
            findings.push_back({asset.file, {}, {}, asset.kind + "." + asset.name,
                                "no scene uses this asset: use it, or remove it"});

    std::size_t warnings = 0;
    for (const CheckFinding& f : findings) {
        out << f.line() << '\n';
        broken.insert(f.file);
        warnings += f.warning;
    }
    // Findings are either warnings or errors: 5 findings with 2 warnings leave 3 errors.
    const std::size_t errors = findings.size() - warnings;
    const int checked = scene ? 1 : entries;
    const std::string scenes = std::to_string(checked) + (checked == 1 ? " scene" : " scenes");
    if (findings.empty()) {
        out << "check: clean (" << scenes << ")\n";
        return 0;
    }
    auto count = [](std::size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    const std::string files = count(broken.size(), "file", "files");
    // Warnings alone fail the check under strict; the exit code and the closing words must change
    // together.
    if (errors == 0) {
        out << "check: " << count(warnings, "warning", "warnings") << " in " << files
            << (strict ? " (--strict: failed)\n" : ", no errors (" + scenes + ")\n");
        return strict ? 1 : 0;
    }
    out << "check: " << count(errors, "finding", "findings");
    if (warnings) out << " and " << count(warnings, "warning", "warnings");
    out << " in " << files << '\n';
    return 1;
}
