#pragma once

#include <string_view>

/// The store keys through which the code lock's wheels and its checker meet.
struct CodeLockKeys {
    static constexpr std::string_view Wheel1 = "buttonlock1";
    static constexpr std::string_view Wheel2 = "buttonlock2";
    static constexpr std::string_view Wheel3 = "buttonlock3";
    /// Holds `Open` once the lock has opened.
    static constexpr std::string_view Unlocked = "unlockbtnlock";
    static constexpr std::string_view Open = "true";
};
