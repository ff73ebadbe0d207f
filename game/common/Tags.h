#pragma once

#include <string_view>

/// Tags the game's components test, as the level content spells them.
struct Tags {
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view Enemy = "Enemy";
    static constexpr std::string_view BigDoor = "bigDoor";
    static constexpr std::string_view Remote = "Remot";
    static constexpr std::string_view Usb = "Usb";
    static constexpr std::string_view Hammer = "Hammer";
    static constexpr std::string_view Egg = "Egg";
    static constexpr std::string_view Card = "Card";
    static constexpr std::string_view Card2 = "Card2";
    static constexpr std::string_view ButtonLock1 = "ButtonLock1";
    static constexpr std::string_view ButtonLock2 = "ButtonLock2";
    static constexpr std::string_view ButtonLock3 = "ButtonLock3";
    // The remote's chain of boxes.
    static constexpr std::string_view Box = "Box";
    static constexpr std::string_view Box1 = "Box1";
    static constexpr std::string_view Box2 = "Box2";
    static constexpr std::string_view Box3 = "Box3";
    static constexpr std::string_view Box4 = "Box4";
    static constexpr std::string_view Box5 = "Box5";
    static constexpr std::string_view Box6 = "Box6";
    static constexpr std::string_view Drone = "Drone";
    static constexpr std::string_view Untagged = "Untagged";
};

/// Layers with a meaning to the game.
struct Layers {
    static constexpr int Default = 0;
    /// Ray casts skip this layer.
    static constexpr int IgnoreRaycast = 2;
    /// A box the remote is ready to open.
    static constexpr int ReadyBox = 9;
};
