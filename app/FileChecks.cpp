/*
 * Reads a size-limited input whole, and compares the paths a command reads with those it writes.
 * Named files are opened without blocking and tested for being regular, then go through the same
 * bounded loop as standard input. RunFiles only gathers option and path pairs, without looking at
 * the disk, so check must come after the last of them is added and before an output is opened.
 * Problems leave as FileError.
 */
#include "app/FileChecks.h"

#include "engine/store/FilePlace.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// errno holds the latest failure, so the text has to be taken before another system call is made.
std::string errnoText() { return std::error_code(errno, std::generic_category()).message(); }

// Starts with a space because callers put the file's name and a colon before it. Shifting right by
// 20 turns bytes into MiB: 16777216 gives 16.
std::string tooBig(std::string_view what) {
    return std::string(" is larger than ") + std::to_string(kMostInputBytes >> 20) + " MiB, the most a " + std::string(what) +
           " may be";
}

// Reads up to one byte past the limit, so that an endless source stops there.
std::string readLimited(int fd, const std::string& name, std::string_view what) {
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal came before any byte was read, so nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(name + ": cannot read the " + std::string(what) + " (" + errnoText() + ")");
        if (n == 0) return data;
        data.append(buffer, static_cast<std::size_t>(n));
        // Tested after each append, so at most one buffer (65536 bytes) beyond the limit is held;
        // an input of exactly 16777216 bytes still passes.
        if (data.size() > kMostInputBytes) throw FileError(name + ":" + tooBig(what));
    }
}

// What stands at a path, to tell whether two paths are one file.
struct Identity {
    std::optional<std::pair<dev_t, ino_t>> inode;  // the file a path reaches, links followed
    fs::path location;                             // where a file not yet there would be made
};

Identity identify(const fs::path& file) {
    struct stat info {};
    // stat follows links, so a symbolic link, a hard link and the file itself give the same device
    // and inode pair.
    if (::stat(file.c_str(), &info) == 0) return {std::pair{info.st_dev, info.st_ino}, {}};
    std::error_code ec;
    // Resolves the part of the path that exists and normalises the rest, so that two spellings of
    // a file not yet made compare equal.
    fs::path location = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return {std::nullopt, ec ? file.lexically_normal() : location};
}

bool sameFile(const Identity& a, const Identity& b) {
    // When only one of the two exists, an empty inode meets a set one and they count as different.
    if (a.inode || b.inode) return a.inode == b.inode;
    return a.location == b.location;
}

bool inside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    // canonical fails on a path that does not exist, so an output not yet made counts as outside.
    const fs::path resolvedFile = fs::canonical(file, ec);
    if (ec) return false;
    const fs::path resolvedFolder = fs::canonical(folder, ec);
    if (ec) return false;
    // With the folder /a/b, /a/b/c.txt becomes c.txt and is inside, while /a/x.txt becomes
    // ../x.txt and is not.
    const fs::path relative = resolvedFile.lexically_relative(resolvedFolder);
    return !relative.empty() && *relative.begin() != "..";
}

void checkOutputPlace(const std::string& option, const fs::path& file) {
    if (const std::string why = whyNoFileAt(file); !why.empty())
        throw FileError(option + " " + file.string() + ": " + why + "; give the path of a file to write");
}

}  // namespace

std::string readInputFile(const fs::path& file, std::string_view what) {
    if (file == "-") return readLimited(STDIN_FILENO, "<stdin>", what);
    const std::string name = file.string();
    // Non-blocking, so that a pipe cannot stall the start before it is refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError(name + ": cannot read the " + std::string(what) + " (" + errnoText() + ")");
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw FileError(name + ": cannot read the " + std::string(what) + " (" + errnoText() + ")");
    if (!S_ISREG(info.st_mode)) {
        const fs::file_type type = S_ISDIR(info.st_mode)    ? fs::file_type::directory
                                   : S_ISFIFO(info.st_mode) ? fs::file_type::fifo
                                   : S_ISCHR(info.st_mode)  ? fs::file_type::character
                                   : S_ISBLK(info.st_mode)  ? fs::file_type::block
                                   : S_ISSOCK(info.st_mode) ? fs::file_type::socket
                                                            : fs::file_type::unknown;
        throw FileError(name + ": the " + std::string(what) + " is " + fileKindName(type) + ", not a file");
    }
    // Refuses by the reported size before reading; readLimited still counts, since the file may
    // grow meanwhile.
    if (static_cast<std::size_t>(info.st_size) > kMostInputBytes) throw FileError(name + ":" + tooBig(what));
    return readLimited(fd, name, what);
}

void RunFiles::reads(std::string option, const fs::path& file) {
    if (file != "-" && !file.empty()) reads_.push_back({std::move(option), file});
}

void RunFiles::readsFolder(std::string option, const fs::path& folder) {
    if (!folder.empty()) folders_.push_back({std::move(option), folder});
}

void RunFiles::writes(std::string option, const fs::path& file) {
    if (file != "-" && !file.empty()) writes_.push_back({std::move(option), file});
}

void RunFiles::writesPicturesOf(const Script& script) {
    for (const script::Line& line : script.lines)
        if (auto* shot = std::get_if<script::Shot>(&line.command))
            writes(script.name + ":" + std::to_string(line.number) + " shot", shot->file);
}

void RunFiles::check() const {
    for (const Named& out : writes_) checkOutputPlace(out.option, out.file);
    auto clash = [](const Named& out, const Named& other, const std::string& how) {
        return FileError(out.option + " and " + other.option + " name the same file (" + out.file.string() + ")" + how);
    };
    for (std::size_t i = 0; i < writes_.size(); ++i) {
        const Named& out = writes_[i];
        const Identity written = identify(out.file);
        for (const Named& in : reads_)
            if (sameFile(written, identify(in.file))) throw clash(out, in, ": writing it would destroy what is read");
        // Looking only at earlier outputs compares each pair once and never an output with itself.
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(written, identify(writes_[j].file))) throw clash(writes_[j], out, ": one would replace the other");
        for (const Named& folder : folders_)
            if (inside(out.file, folder.file))
                throw FileError(out.option + " " + out.file.string() + " is a file of the folder of " + folder.option + " (" +
                                folder.file.string() + "): writing it would change what is read");
    }
}
