#include "game/puzzles/RemoteChain.h"

namespace {
using Opening = RemoteChain::Opening;
using enum RemoteChain::Reach;

// The card reader makes "Part779" a 'Box2' box as well; the drones, the sensors and the moving
// wood are the level's own.
constexpr RemoteChain::Box kChain[] = {
    // tag        delay  door           paint, after s   next box, as           in reach, in order            opening
    {Tags::Box,   3,     "BigDoor (1)", "", 0,           "", "",                {Open, HideDrone, ShowChild}, Opening::Door},
    {Tags::Box1,  2,     "BigDoor (1)", "Part779", 2,    "Part779", Tags::Box2, {Open, Paint, HandOn},        Opening::Door},
    {Tags::Box2,  9,     "Door",        "", 0,           "", "",                {Open, ShowChild, HideDrone}, Opening::DoorSound},
    {Tags::Box3,  2,     "",            "", 0,           "", "",                {Open},                       Opening::Mover},
    {Tags::Box4,  2,     "",            "Part428", 2,    "Part428", Tags::Box5, {Open, Paint},                Opening::HandOn},
    {Tags::Box5,  2.3f,  "",            "Part550", 2.3f, "Part550", Tags::Box6, {ShowChild, Open, Paint},     Opening::HandOn},
    {Tags::Box6,  2,     "",            "Part550", 2.3f, "", "",                {Open, Paint, Alarm, Finish}, Opening::Quiet},
};
}  // namespace

std::span<const RemoteChain::Box> RemoteChain::boxes() { return kChain; }

const RemoteChain::Box* RemoteChain::find(std::string_view tag) {
    for (const Box& box : kChain)
        if (box.tag == tag) return &box;
    return nullptr;
}

std::string_view RemoteChain::handedOn(std::string_view tag) {
    for (const Box& box : kChain)
        if (!box.next.empty() && box.nextTag == tag) return box.next;
    return {};
}
