/*
 * Finds the playthrough scripts of a content folder and plays them one after the other, printing
 * events and a verdict for each. The content is loaded once and shared, while the engine, the
 * runner, the printer and the store file are new for every script, so one playthrough does not
 * start from what another left behind. A script that fails or cannot start does not stop the rest;
 * the exit code is worked out after the last.
 */
#include "app/Demo.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "app/EventPrinter.h"
#include "app/PlaythroughRunner.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "game/GameComponents.h"
#include "engine/Engine.h"
#include "engine/content/ContentError.h"

namespace fs = std::filesystem;

namespace {

/// A folder of its own under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    // create_directory returns false when the name is taken, and the loop then draws another
    // number. Other errors throw out of the constructor, so it does not loop on a folder that
    // cannot be created.
    TemporaryFolder() {
        std::random_device entropy;
        for (;;) {
            path_ = fs::temp_directory_path() / ("holdpoint-demo-" + std::to_string(entropy()));
            if (fs::create_directory(path_)) return;
        }
    }
    ~TemporaryFolder() {
        // The overload with an error code keeps the destructor from throwing; a folder that cannot
        // be removed is left behind.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the original still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Failed means the script was played and did not hold; Bad means it could not be read or the game
// could not start.
enum class Result { Passed, Failed, Bad };

Result playOne(const GameContent& content, const fs::path& file, const fs::path& storeFile, std::ostream& out,
               std::ostream& err) {
    Script script;
    try {
        script = readScriptFile(file);
    } catch (const ScriptError& e) {
        err << e.what() << '\n';
        return Result::Bad;
    }
    script.name = file.filename().string();

    // Each playthrough is a fresh run of the game, so the game's process-wide values start over.
    resetGameStatics();
    Engine engine;
    // Runner before printer: the printer's lambda refers to the runner, and reverse destruction
    // unsubscribes it while runner and engine still exist.
    PlaythroughRunner runner(engine, script);
    runner.useRegistry(content.registry());
    EventPrinter printer(engine.events(), &out, err, [&runner](const std::string& d) { return runner.expects(d); });
    try {
        StartSettings settings;
        settings.store = storeFile;
        startGame(engine, content, settings);
    } catch (const std::exception& e) {
        err << script.name << ": " << e.what() << '\n';
        return Result::Bad;
    }
    if (auto failure = runner.run()) {
        // Flushed first, so that the events appear ahead of the failure when both streams go to
        // one terminal.
        out << std::flush;
        err << failure->describe(script.name) << std::endl;
        return Result::Failed;
    }
    return Result::Passed;
}

}  // namespace

std::vector<fs::path> demoPlaythroughs(const fs::path& contentFolder) {
    const fs::path folder = contentFolder / "playthroughs";
    std::vector<fs::path> files;
    std::ifstream list(folder / "demo.txt");
    // An existing list decides alone, even if it names nothing; the folder is not searched then.
    if (list) {
        std::string line;
        while (std::getline(list, line)) {
            // Without a '#', find gives npos and the whole line stays. '  a.play # x' becomes '
            // a.play ', and the trimming below takes 6 characters from position 2. Trimming '\r'
            // copes with Windows line ends.
            line = line.substr(0, line.find('#'));
            auto first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos) continue;
            auto last = line.find_last_not_of(" \t\r");
            files.push_back(folder / line.substr(first, last - first + 1));
        }
        return files;
    }
    // With an error code a missing folder gives an empty result instead of an exception, which
    // runDemo reports.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".play") files.push_back(entry.path());
    // Directory order is unspecified, so sorting makes the demo repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

int runDemo(const fs::path& contentFolder, std::ostream& out, std::ostream& err) {
    std::vector<fs::path> files = demoPlaythroughs(contentFolder);
    if (files.empty()) {
        err << (contentFolder / "playthroughs").string() << ": no playthroughs to run\n";
        return 2;
    }
    std::optional<GameContent> content;
    try {
        content = GameContent::load(contentFolder);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }

    TemporaryFolder stores;
    int passed = 0;
    bool bad = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "== " << files[i].filename().string() << " ==\n" << EventPrinter::header() << std::endl;
        // The index keeps store files apart even if a script is listed twice.
        Result result = playOne(*content, files[i], stores.path() / ("store-" + std::to_string(i) + ".json"), out, err);
        out << "-- " << (result == Result::Passed ? "passed" : result == Result::Failed ? "FAILED" : "NOT RUN") << '\n'
            << std::endl;
        passed += result == Result::Passed;
        bad = bad || result == Result::Bad;
    }
    out << "demo: " << passed << " of " << files.size() << " playthroughs passed" << std::endl;
    // Bad outranks Failed: one of each returns 2.
    if (bad) return 2;
    return passed == static_cast<int>(files.size()) ? 0 : 1;
}
