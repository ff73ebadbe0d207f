/*
 * Finds out why a path cannot take a file by looking first at the path itself and then, through a
 * link, at what it leads to.
 */
#include "engine/store/FilePlace.h"

namespace fs = std::filesystem;

std::string fileKindName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a directory";
        case fs::file_type::block: return "a block device";
        case fs::file_type::character: return "a character device";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

std::string whyNoFileAt(const fs::path& file) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(file, ec);
    // Tested before ec, because a missing file may set ec as well. With a regular file at /a/b,
    // the path /a/b/c/store.json walks up past c and is refused at b.
    if (own.type() == fs::file_type::not_found) {
        // Nothing there yet: the nearest thing that exists above it must be a folder.
        for (fs::path above = file.parent_path(); !above.empty(); above = above.parent_path()) {
            const fs::file_status status = fs::status(above, ec);
            if (status.type() == fs::file_type::not_found) {
                // The root is its own parent, so without this the loop would not end; a relative
                // path runs out to empty instead.
                if (above == above.parent_path()) break;
                continue;
            }
            if (status.type() != fs::file_type::directory) return "cannot be created: " + above.string() + " is not a folder";
            break;
        }
        return {};
    }
    if (ec) return "cannot be examined (" + ec.message() + ")";
    const fs::file_status target = fs::status(file, ec);
    // status follows links, so a link whose target is missing shows up only by comparing both
    // results.
    if (own.type() == fs::file_type::symlink && target.type() == fs::file_type::not_found)
        return "is a link to nothing (" + fs::read_symlink(file, ec).string() + ")";
    if (target.type() != fs::file_type::regular) return "is " + fileKindName(target.type());
    return {};
}
