/*
 * Opens one output and keeps the message of its first failed flush, built from the names that open
 * stored.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <system_error>

bool OutputFile::open(const std::optional<std::filesystem::path>& path, std::ostream& out, std::ostream& err,
                      std::string what) {
    what_ = std::move(what);
    // No path leaves stream_ null, which flush counts as success.
    if (!path) return true;
    if (*path == "-") {
        name_ = "standard output";
        stream_ = &out;
        return true;
    }
    name_ = path->string();
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    file_.open(*path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        err << name_ << ": cannot write " << what_
            << (errno ? " (" + std::error_code(errno, std::generic_category()).message() + ")" : std::string{}) << '\n';
        return false;
    }
    stream_ = &file_;
    return true;
}

bool OutputFile::flush() {
    if (!stream_) return true;
    // A failure is final: later calls return false and keep the first message.
    if (!failure_.empty()) return false;
    errno = 0;
    stream_->flush();
    if (*stream_) return true;
    // The stream keeps no reason; the write that failed last left it in errno.
    const int why = errno;
    failure_ = name_ + ": cannot write " + what_ +
               (why ? " (" + std::error_code(why, std::generic_category()).message() + ")" : std::string{});
    return false;
}
