#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

/// Points the system's temporary folder (TMPDIR, for this process and what it starts) at the
/// build's own, so that no test writes outside the build.
inline void keepTemporaryFilesInTheBuild() {
    std::filesystem::create_directories(HOLDPOINT_TEST_TEMPORARY);
    ::setenv("TMPDIR", HOLDPOINT_TEST_TEMPORARY, 1);
}

/// A fresh folder of the test's own (mkdtemp), removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "holdpoint-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
