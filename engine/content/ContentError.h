#pragma once

#include <stdexcept>
#include <string>

/// Level content that cannot be loaded. The message names the file, the object path, the
/// component and the field, so a level designer can go straight to the mistake.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};
