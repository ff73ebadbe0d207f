/*
 * Turns a saved trace into a text summary or a picture and reports failure as an exit code. Both
 * commands read the whole trace through load first, so one bad line stops them before any result
 * is printed or the picture file is opened and emptied.
 */
#include "app/TraceCommand.h"

#include <fstream>
#include <optional>
#include <vector>

#include "app/TraceFile.h"
#include "app/TracePlot.h"
#include "app/TraceSummary.h"

namespace {

constexpr int kBadInput = 2;

std::optional<std::vector<TraceEntry>> load(const std::filesystem::path& file, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file.string() << ": cannot read the trace\n";
        return std::nullopt;
    }
    try {
        return readTrace(in, file.string());
    } catch (const TraceError& e) {
        err << e.what() << '\n';
        return std::nullopt;
    }
}

}  // namespace

int traceSummary(const std::filesystem::path& trace, std::ostream& out, std::ostream& err) {
    auto entries = load(trace, err);
    if (!entries) return kBadInput;
    out << summarizeTrace(*entries, trace.filename().string());
    return 0;
}

int tracePlot(const std::filesystem::path& trace, const std::filesystem::path& picture, std::ostream& err) {
    auto entries = load(trace, err);
    if (!entries) return kBadInput;
    std::ofstream out(picture, std::ios::binary | std::ios::trunc);
    out << plotTrace(*entries, trace.filename().string());
    // Closing pushes out what is still buffered, so a write that fails at the last moment also
    // shows in the test below.
    out.close();
    if (!out) {
        err << picture.string() << ": cannot write the picture\n";
        return kBadInput;
    }
    return 0;
}
