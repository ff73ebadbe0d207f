/*
 * Turns one scene into a picture seen from straight above. drawMap checks the paths, loads the
 * content and starts the scene on an offscreen view, then fits an orthographic camera to the
 * bounds of the scene's draw list. The picture is taken with drawMarks as a callback, which lays
 * the marks over the level. The order matters: the bounds exist only once the scene has started,
 * and the camera must be placed before the picture is taken.
 */
#include "app/window/MapCommand.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <set>
#include <string_view>

#include "app/EventPrinter.h"
#include "app/FileChecks.h"
#include "app/Startup.h"
#include "app/window/GameView.h"
#include "engine/Engine.h"
#include "engine/core/Gizmos.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"

namespace {

// Also returned when the scene draws nothing or the picture cannot be taken.
constexpr int kBadInput = 2;
constexpr int kNoGraphics = 3;
// The level fills this share of the picture's shorter side, leaving room for labels at its edge.
constexpr float kFill = 0.92f;
// The player's start is drawn in a colour nothing else on the map has.
constexpr ImU32 kPlayerColour = IM_COL32(255, 0, 255, 255);

// Components that only give an object its looks, sound or solid shape: an object with nothing
// else, no tag and no trigger is scenery and goes unnamed.
bool scenery(std::string_view type) {
    // A component type missing from this set counts as doing something, so its object gets a name
    // if it has a collider.
    static const std::set<std::string_view> kinds{"MeshRenderer", "MeshHolder",   "BlobShadow",    "TextLabel3D", "Light",
                                                  "Camera",       "BoxCollider",  "SphereCollider", "CapsuleCollider",
                                                  "MeshCollider", "RigidBody",    "Animator",       "AnimatorState",
                                                  "AnimatedMotion", "AudioSource"};
    return kinds.contains(type);
}

// Starts inside out, so the first point sets both ends: adding (2, 0, 3) makes low and high both
// (2, 0, 3). Every add widens the three axes together, which is why testing x is enough for
// empty().
struct Box {
    Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    void add(Vec3 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    bool empty() const { return low.x > high.x; }
};

// What the scene draws, in world space.
Box drawnBounds(const DrawList& list) {
    // Counts mesh items but not labels, so a scene with nothing but labels has an empty box.
    Box box;
    for (const DrawItem& item : list.items())
        for (Vec3 v : item.mesh->vertices) box.add(item.model.transformPoint(v));
    return box;
}

ImVec2 at(ScreenPoint p) { return {p.x, p.y}; }

// Takes its alpha from the argument and ignores c.a. Channels must lie within 0 to 1, because
// IM_COL32 shifts them into place without masking.
ImU32 colour(Rgba c, float alpha) {
    return IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), static_cast<int>(alpha * 255));
}

void label(ImDrawList& draw, ScreenPoint p, const std::string& text, ImU32 ink, float size) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    const ImVec2 corner{p.x - extent.x / 2, p.y + 6};
    draw.AddRectFilled({corner.x - 3, corner.y - 1}, {corner.x + extent.x + 3, corner.y + extent.y + 1}, IM_COL32(0, 0, 0, 160), 3);
    draw.AddText(font, size, corner, ink, text.c_str());
}

// Everything the map shows over the level's looks.
void drawMarks(Engine& engine, const GameView& view) {
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    // A point with no place on the screen lands far outside the picture, so callers need no check
    // of their own.
    auto screen = [&](Vec3 p) { return view.toScreen(p).value_or(ScreenPoint{-1e4f, -1e4f}); };
    // Pixels a world unit spans on the ground.
    const float unit = std::abs(screen({1, 0, 0}).x - screen({0, 0, 0}).x);

    if (const auto& mesh = engine.navigation().mesh())
        for (const std::vector<Vec3>& polygon : mesh->polygons()) {
            std::vector<ImVec2> corners;
            for (Vec3 c : polygon) corners.push_back(at(screen(c)));
            draw.AddConvexPolyFilled(corners.data(), static_cast<int>(corners.size()), IM_COL32(40, 120, 255, 70));
            draw.AddPolyline(corners.data(), static_cast<int>(corners.size()), IM_COL32(40, 120, 255, 160), ImDrawFlags_Closed, 1);
        }

    const SceneObject* player = nullptr;
    // Names wait until the loop is over, so that no later object's box or ring covers them.
    std::vector<std::pair<ScreenPoint, std::string>> names;
    for (SceneObject* o : engine.scene().objectsInOrder()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        // The first active object tagged "Player" wins; a second one is treated like any other
        // tagged object.
        if (!player && o->tag() == "Player") player = o;
        bool trigger = false, doer = o->tag() != "Untagged", solid = false;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* collider = dynamic_cast<const Collider*>(c.get())) {
                solid = true;
                if (!collider->isTrigger()) continue;
                trigger = true;
                if (auto b = collider->worldBounds()) {
                    // With +z up the picture and pixel rows growing downwards, the corner at min z
                    // has the larger y, so the two corners are sorted before drawing.
                    const ScreenPoint a = screen({b->min.x, b->max.y, b->min.z}), z = screen({b->max.x, b->max.y, b->max.z});
                    const ImVec2 low{std::min(a.x, z.x), std::min(a.y, z.y)}, high{std::max(a.x, z.x), std::max(a.y, z.y)};
                    draw.AddRectFilled(low, high, IM_COL32(60, 220, 90, 60));
                    draw.AddRect(low, high, IM_COL32(60, 220, 90, 230), 0, 0, 2);
                }
            } else if (!scenery(c->typeName())) {
                doer = true;
            }
        }
        // A fresh collector per object, or the rings of earlier objects would be drawn again.
        Gizmos gizmos;
        gizmos.drawSelected(*o);
        // One scale fits rings at every height because the view has no perspective: at 50 pixels
        // per unit, a radius of 4 is 200 pixels.
        for (const Gizmos::WireSphere& s : gizmos.wireSpheres())
            draw.AddCircle(at(screen(s.centre)), s.radius * unit, colour(s.color, 0.9f), 64, 2);
        // An enabled collider is required, plus a trigger, a tag or a working component. A crate
        // with just MeshRenderer and BoxCollider stays unnamed; make its collider a trigger and it
        // is named.
        if (solid && (trigger || doer) && o != player) names.emplace_back(screen(o->position()), o->name());
    }
    for (const auto& [p, name] : names) {
        draw.AddCircleFilled(at(p), 3, IM_COL32(255, 255, 255, 230));
        label(draw, p, name, IM_COL32(255, 255, 255, 255), 15);
    }
    if (player) {
        const ScreenPoint p = screen(player->position());
        draw.AddCircleFilled(at(p), 9, kPlayerColour, 24);
        draw.AddCircle(at(p), 9, IM_COL32(0, 0, 0, 255), 24, 2);
        label(draw, p, "Player start", kPlayerColour, 17);
    }
}

}  // namespace

int drawMap(const MapOptions& options, std::ostream& err) {
    std::optional<GameContent> content;
    int scene = 0;
    try {
        const std::filesystem::path folder = options.content.empty() ? defaultContentFolder() : options.content;
        // The picture may replace no file the map is drawn from.
        RunFiles files;
        files.readsFolder("--content", folder);
        files.writes("OUT.png", options.output);
        files.check();
        content = GameContent::load(folder);
        scene = options.scene.value_or(content->library().firstLevel());
        checkStartScene(*content, scene, "--scene");
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }
    // Declared after content and so destroyed before it: whatever the engine refers to in there
    // outlives it.
    Engine engine;
    engine.screen() = {static_cast<float>(options.size.width), static_cast<float>(options.size.height)};
    EventPrinter diagnostics(engine.events(), nullptr, err);
    GameView* view = nullptr;
    try {
        view = &GameView::addTo(engine, WindowSettings{options.size.width, options.size.height, true, "Holdpoint"});
    } catch (const WindowError& e) {
        err << "holdpoint map: no picture can be drawn here: " << e.what() << '\n';
        return kNoGraphics;
    }
    try {
        // A store in memory only: a map never changes the player's saved game.
        startGame(engine, *content, StartSettings{scene, 1, {}, {}});
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }

    // Built here only to measure the level.
    DrawList looks;
    looks.build(engine.scene(), engine.screen());
    const Box box = drawnBounds(looks);
    if (box.empty()) {
        err << "holdpoint map: scene " << scene << " draws nothing to make a map of\n";
        return kBadInput;
    }
    const float aspect = static_cast<float>(options.size.width) / static_cast<float>(options.size.height);
    const float width = box.high.x - box.low.x, depth = box.high.z - box.low.z;
    ViewPoint above;
    above.position = {(box.low.x + box.high.x) / 2, box.high.y + 5, (box.low.z + box.high.z) / 2};
    // Looking straight down, with +z up the picture and +x to the right.
    above.rotation = Quat::euler({90, 0, 0});
    // The view's height in world units, from whichever direction is tighter. A level 40 wide and
    // 20 deep on 1600 × 1200 needs 40 / 1.333 = 30, and 30 / 0.92 gives 32.6. The floor of 1 keeps
    // a tiny level from giving a height near zero.
    above.orthographicHeight = std::max({depth, width / aspect, 1.0f}) / kFill;
    above.nearPlane = 0.1f;
    // The camera sits 5 above the highest point, so this reaches 5 below the lowest: for heights 0
    // to 8 it is at 13 and sees down to -5.
    above.farPlane = box.high.y - box.low.y + 10;
    view->lookThrough(above);
    view->showUi(false);
    if (auto why = view->takePicture(options.output, [&] { drawMarks(engine, *view); })) {
        err << *why << '\n';
        return kBadInput;
    }
    return 0;
}
