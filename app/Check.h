#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

/// `holdpoint check`: loads every scene of the content's build list (or the one at build index
/// `scene`) without playing it and prints, one line each, what a component needs and does not
/// find, the assets no scene uses and the build list entries whose file is missing. Returns 0
/// when clean, 1 with findings, 2 when the content cannot be read.
int runCheck(const std::filesystem::path& contentFolder, std::optional<int> scene, std::ostream& out, std::ostream& err);
