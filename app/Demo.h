#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

/// The playthroughs of a content folder, in demo order: the files that
/// playthroughs/demo.txt lists (one a line, `#` comments), else every *.play by name.
std::vector<std::filesystem::path> demoPlaythroughs(const std::filesystem::path& contentFolder);

/// Runs every demo playthrough, each on a fresh engine with a fresh store, printing its events as
/// they happen. Returns 0 when all passed, 1 when one failed, 2 when a script or the content is bad.
int runDemo(const std::filesystem::path& contentFolder, std::ostream& out, std::ostream& err);
