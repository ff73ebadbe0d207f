#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/common/Tags.h"

/// The remote's chain of boxes, one row a box tag, as level 3 runs it.
///
/// A box within the remote's reach is logged and becomes the current box, then does its steps
/// `inReach` in order, in every frame it is within reach and still tagged. Its open routine
/// resumes `delay` seconds later, turns the current box green and does the `opening` of the row
/// of the tag the current box has by then (a tag without a row opens as "Box" does), so a
/// routine of one box may finish the next box through that box's row.
struct RemoteChain {
    /// A step of a box in a frame within reach.
    enum class Reach : std::uint8_t {
        None,       // the end of the steps
        Open,       // starts its open routine: `delay` s, then `door`
        Paint,      // starts painting `paint` red `paintAfter` s later
        HandOn,     // makes `next` the next box, tagged `nextTag`, now (again every frame)
        ShowChild,  // activates its first child
        HideDrone,  // deactivates kDrone
        Alarm,      // sets kSensors going and activates kLastDrone
        Finish,     // untags it now: this is its only frame
    };
    /// What the open routine does. Its sound step plays the current box's sound, and what the
    /// opening adds to it, only for the first routine since the remote last worked on a box.
    enum class Opening : std::uint8_t {
        Door,       // sound step with the door's sound; the door opens; the box is finished
        DoorSound,  // sound step with the door's sound, the door left to the box's later routines;
                    // the box and the box handed this tag are finished
        Mover,      // sound step that sets kMover going; the box is finished
        HandOn,     // sound step; the box is finished; `next` becomes the next box, as `nextTag`
        Quiet,      // sound step only: the box keeps its tag
    };
    struct Box {
        std::string_view tag;
        float delay;            // seconds from reach to opening
        std::string_view door;  // the door its routine sounds and opens ("" for none)
        std::string_view paint;  // painted red `paintAfter` s after reach ("" for none)
        float paintAfter;
        std::string_view next;  // the box that becomes the next one, and the tag it gets
        std::string_view nextTag;
        std::array<Reach, 4> inReach;
        Opening opening;
    };

    static constexpr std::string_view kDrone = "Drone100 (1)";
    static constexpr std::string_view kLastDrone = "Drone100 (2)";
    static constexpr std::string_view kSensors = "sansors";
    static constexpr std::string_view kMover = "MovingWood";

    /// The rows in the order the remote checks a box's tag: each check reads the tag anew, so a
    /// step that retags the box is seen by the rows after it.
    static std::span<const Box> boxes();
    /// The row of `tag`, or null.
    static const Box* find(std::string_view tag);
    /// The box that a row hands the role of `tag` on to, or "".
    static std::string_view handedOn(std::string_view tag);
};
