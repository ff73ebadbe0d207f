#pragma once

#include <filesystem>
#include <ostream>

/// `holdpoint trace summary FILE`: prints the trace's timeline; 0, or 2 when it cannot be read.
int traceSummary(const std::filesystem::path& trace, std::ostream& out, std::ostream& err);
/// `holdpoint trace plot FILE OUT.svg`: draws the trace over time; 0, or 2 when the trace cannot
/// be read or the picture written.
int tracePlot(const std::filesystem::path& trace, const std::filesystem::path& picture, std::ostream& err);
