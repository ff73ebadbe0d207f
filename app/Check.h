#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

/// `holdpoint check`: loads every scene of the content's build list (or the one at build index
/// `scene`) without playing it and prints, one line each, what a component needs and does not
/// find, what their rules find wrong, the assets no scene uses and the build list entries whose
/// file is missing; warnings (legal but implausible values) are printed with "warning:". Returns
/// 0 when clean or with warnings only, 1 with findings (or warnings under `strict`), 2 when the
/// content cannot be read.
int runCheck(const std::filesystem::path& contentFolder, std::optional<int> scene, bool strict, std::ostream& out,
             std::ostream& err);
