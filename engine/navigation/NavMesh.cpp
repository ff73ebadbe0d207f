/*
 * Builds a walkable polygon mesh from triangles with Recast and answers path questions on it with
 * Detour. `NavMesh::build` voxelises the geometry, trims it to the agent's size and packs the
 * result into a single Detour tile. `findPath` answers a one-off question, while `NavRoute` keeps
 * a corridor of polygons that is placed, planned and then moved along step by step. Both snap
 * points to the mesh through `Impl::nearest` and share the mesh's query object.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

namespace {
// Most polygons one path can hold; a longer way is cut off there and ends as an incomplete one. It
// also sizes the corner buffer and each route's corridor.
constexpr int kMaxPathPolygons = 512;
// Nodes one search may open. A search that runs out returns the way to the best polygon it
// reached.
constexpr int kSearchNodes = 4096;
constexpr unsigned short kWalkFlag = 1;

// Recast and Detour allocate through their own functions, so each type must go back through its
// matching free function rather than `delete`.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Returns the floats by value: keep the array in a named variable while Detour reads its `data()`.
std::array<float, 3> raw(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

// Corners are not shared between triangles: the second one added gets vertices 3, 4 and 5, and
// `walkable` holds one entry per triangle, in the same order.
void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable) {
    int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    triangles.insert(triangles.end(), {first, first + 1, first + 2});
    walkable.push_back(isWalkable);
}

bool NavGeometry::hasWalkable() const { return std::find(walkable.begin(), walkable.end(), true) != walkable.end(); }

struct NavMesh::Impl {
    RecastPtr<dtNavMesh> mesh;
    // Declared after `mesh`, so it is destroyed before the mesh it points to.
    RecastPtr<dtNavMeshQuery> query;
    dtQueryFilter filter;
    Vec3 boundsMin, boundsMax;
    // Scratch space of `findPath`.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolygons);
    // `findPath` is const yet writes these buffers, so calls on one mesh must not overlap.
    std::vector<float> corners = std::vector<float>(kMaxPathPolygons * 3);

    // The polygon nearest `point`, searching ever wider boxes until the whole mesh is covered.
    dtPolyRef nearest(Vec3 point, float* onMesh) const {
        Vec3 extent{2, 4, 2};
        Vec3 size = boundsMax - boundsMin;
        Vec3 centre = (boundsMin + boundsMax) * 0.5f;
        // Half size of a box around the point that surely covers the mesh. For a point at x = 100
        // and a mesh from 0 to 10 it is 95 + 10 = 105, reaching from -5 to 205.
        Vec3 everything{std::abs(point.x - centre.x) + size.x, std::abs(point.y - centre.y) + size.y,
                        std::abs(point.z - centre.z) + size.z};
        auto at = raw(point);
        for (;;) {
            // Small boxes come first because they are cheap and most points lie near the mesh. The
            // half width grows 2, 8, 32 and so on, and the final round uses the covering box, so a
            // mesh without a match ends the loop with 0.
            bool last = extent.x >= everything.x && extent.y >= everything.y && extent.z >= everything.z;
            if (last) extent = everything;
            auto half = raw(extent);
            dtPolyRef ref = 0;
            query->findNearestPoly(at.data(), half.data(), &filter, &ref, onMesh);
            if (ref || last) return ref;
            extent = extent * 4;
        }
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl, const NavBuildSettings& settings)
    : impl_(std::move(impl)), settings_(settings) {}
NavMesh::~NavMesh() = default;

// Each stage feeds the next: triangles, solid voxels, open space, regions, outlines, polygons,
// then the Detour tile. A failing stage sets `problem` and returns nullptr, and the smart pointers
// free what was built so far.
std::shared_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& s, std::string& problem) {
    if (!geometry.hasWalkable()) {
        problem = "no walkable geometry";
        return nullptr;
    }
    rcContext context(false);
    // Without a set size, three cells span the agent's radius: 0.3 gives cells of 0.1 and a height
    // step of 0.05. The floor of 0.05 keeps a tiny radius from exploding the grid.
    const float cs = s.cellSize > 0 ? s.cellSize : std::max(s.agentRadius / 3, 0.05f);
    const float ch = s.cellHeight > 0 ? s.cellHeight : cs / 2;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    // World sizes become voxel counts, rounded against the agent: height and radius up, climb
    // down. With a height step of 0.05, a height of 1.83 takes 37 voxels and a climb of 0.42 takes
    // 8. Recast needs a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    // Counted in cells: 12 world units at a cell size of 0.25 are 48 cells.
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Also counted in cells, so the real area shrinks with the cell size: 64 cells of 0.1 cover
    // 0.64 square units. Smaller isolated patches are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;

    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (Vec3 v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // A grid past this would take gigabytes (and overflow Recast's int sizes first): refuse it.
    constexpr double kMostCells = 2048.0 * 2048.0;
    // Worked out in double, before any int grid size exists. At cell size 0.1, 200 by 200 units
    // make 4,000,000 cells and pass; 210 by 210 make 4,410,000 and are refused.
    const double cells = (double(cfg.bmax[0]) - cfg.bmin[0]) / cs * ((double(cfg.bmax[2]) - cfg.bmin[2]) / cs);
    // Written as a negation so that a NaN from broken coordinates is refused too.
    if (!(cells <= kMostCells)) {
        problem = "the walkable space spans more than " + std::to_string(static_cast<long long>(kMostCells)) +
                  " cells of " + std::to_string(cs) + "; give NavMeshSettings a larger cellSize";
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        problem = "the walkable space is too large to measure";
        return nullptr;
    }
    // Obstacles keep the null area: they fill their voxels without being walked on.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    std::vector<int> walkableTris;
    for (int t = 0; t < ntris; ++t) {
        if (!geometry.walkable[t]) continue;
        unsigned char area = 0;
        // Called for one triangle at a time, because marking them all at once would open obstacles
        // with gentle slopes as well. A walkable triangle that is too steep keeps area 0 and so
        // becomes an obstacle.
        rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), nverts, &geometry.triangles[3 * t], 1, &area);
        areas[t] = area;
    }
    if (!rcRasterizeTriangles(&context, verts.data(), nverts, geometry.triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        problem = "the geometry could not be rasterised";
        return nullptr;
    }
    // The order matters: this filter opens low obstacles the agent can step onto, and the next two
    // then close ledges and places without headroom, including any just opened.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    // Erosion pulls the walkable area back by the agent's radius before regions are formed, so the
    // agent's centre may follow a polygon's edge without its body entering a wall. The regions are
    // grown from the distance field, which must be built first.
    if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        problem = "the walkable regions could not be found";
        return nullptr;
    }
    // The open space now holds all that later stages read, so the voxels are freed before more is
    // allocated.
    solid.reset();
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        problem = "the walkable outline could not be made into polygons";
        return nullptr;
    }
    // Every stage can succeed and still leave nothing, for example when a passage is narrower than
    // twice the agent's radius.
    if (polys->npolys == 0) {
        problem = "the walkable geometry leaves no room for an agent of this size";
        return nullptr;
    }
    // Recast leaves the flags at 0, and the query filter passes only polygons with a matching
    // flag; without this no search would find a polygon.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Holds pointers into `polys` and `detail`, which must live until the tile data is created.
    // The agent's sizes go in as world units here, not voxels.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        problem = "the mesh is too large for one tile (more than 65535 vertices)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    // On success the flag hands `data` to the mesh, which frees it later; on failure it is still
    // owned here and must be freed by hand.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        problem = "the mesh data could not be loaded";
        return nullptr;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kSearchNodes))) {
        problem = "the mesh query could not be set up";
        return nullptr;
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->boundsMin = vec(polys->bmin);
    impl->boundsMax = vec(polys->bmax);
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl), s));
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point) const {
    float onMesh[3];
    // `onMesh` is filled only when a polygon was found, so it is read after this check.
    if (!impl_->nearest(point, onMesh)) return std::nullopt;
    return vec(onMesh);
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    // Tile slots that hold no data have no header and are skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

std::vector<std::vector<Vec3>> NavMesh::polygons() const {
    const dtNavMesh& mesh = *impl_->mesh;
    std::vector<std::vector<Vec3>> out;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points, with no area to outline.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            std::vector<Vec3>& corners = out.emplace_back();
            for (int v = 0; v < poly.vertCount; ++v) {
                // Vertices are packed as three floats each, so vertex 5 starts at float 15.
                const float* at = &tile->verts[poly.verts[v] * 3];
                corners.push_back({at[0], at[1], at[2]});
            }
        }
    }
    return out;
}

// Searches for a chain of polygons between the snapped ends, then pulls it tight into corner
// points. Without a polygon at either end the path comes back empty.
NavPath NavMesh::findPath(Vec3 from, Vec3 to) const {
    Impl& m = *impl_;
    NavPath path;
    float start[3], end[3];
    dtPolyRef startRef = m.nearest(from, start);
    dtPolyRef endRef = m.nearest(to, end);
    if (!startRef || !endRef) return path;
    int count = 0;
    m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys.data(), &count, kMaxPathPolygons);
    if (count == 0) return path;
    // A search that can't reach the goal still returns the way to the polygon nearest it, so the
    // last polygon tells whether the path is complete. The end then moves onto that polygon, as
    // the corners must stop where the chain does.
    path.complete = m.polys[count - 1] == endRef;
    if (!path.complete) m.query->closestPointOnPoly(m.polys[count - 1], end, end, nullptr);
    int corners = 0;
    m.query->findStraightPath(start, end, m.polys.data(), count, m.corners.data(), nullptr, nullptr, &corners,
                              kMaxPathPolygons);
    // The first corner is the start itself.
    for (int i = 1; i < corners; ++i) path.corners.push_back(vec(&m.corners[3 * i]));
    return path;
}

struct NavRoute::Impl {
    dtPathCorridor corridor;
    bool placed = false;
};

// Sharing ownership keeps the mesh alive as long as the route, whose polygon references mean
// nothing in another mesh. The corridor needs its buffer before `place` can reset it.
NavRoute::NavRoute(std::shared_ptr<const NavMesh> mesh) : mesh_(std::move(mesh)), impl_(std::make_unique<Impl>()) {
    impl_->corridor.init(kMaxPathPolygons);
}
NavRoute::~NavRoute() = default;

void NavRoute::place(Vec3 position) {
    float onMesh[3];
    dtPolyRef ref = mesh_->impl_->nearest(position, onMesh);
    // Shrinks the corridor to one polygon with its target at the same point, which drops any
    // planned way.
    impl_->corridor.reset(ref, onMesh);
    impl_->placed = ref != 0;
}

// Starts from the polygon the corridor already stands in instead of searching for one, so on
// stacked floors the route stays on its own level. Returns where the way really ends, which may be
// short of `target`.
Vec3 NavRoute::plan(Vec3 target) {
    const NavMesh::Impl& m = *mesh_->impl_;
    dtPathCorridor& corridor = impl_->corridor;
    float endPoint[3];
    dtPolyRef endRef = m.nearest(target, endPoint);
    dtPolyRef startRef = corridor.getFirstPoly();
    if (!startRef || !endRef) return position();
    std::array<dtPolyRef, kMaxPathPolygons> polys{};
    int count = 0;
    m.query->findPath(startRef, endRef, corridor.getPos(), endPoint, &m.filter, polys.data(), &count, kMaxPathPolygons);
    // With no way found the route keeps its own polygon, and the end becomes the point of it
    // nearest the target.
    if (count == 0) {
        polys[0] = startRef;
        count = 1;
    }
    // Not connected: end at the reachable point nearest the target.
    if (polys[count - 1] != endRef) m.query->closestPointOnPoly(polys[count - 1], endPoint, endPoint, nullptr);
    corridor.setCorridor(endPoint, polys.data(), count);
    return end();
}

// Returns the next corners from the current position, at most `maxCorners`, and possibly none when
// the route is at its end.
std::vector<Vec3> NavRoute::corners(int maxCorners, bool& reachesEnd) const {
    const NavMesh::Impl& m = *mesh_->impl_;
    std::vector<float> points(static_cast<std::size_t>(maxCorners) * 3);
    std::vector<unsigned char> flags(maxCorners);
    std::vector<dtPolyRef> polys(maxCorners);
    int n = impl_->corridor.findCorners(points.data(), flags.data(), polys.data(), maxCorners, m.query.get(), &m.filter);
    std::vector<Vec3> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(vec(&points[3 * i]));
    // The end flag sits on the last corner only when the whole remaining way fits: with room for 8
    // and 12 corners to go, this is false, so the summed length is not yet the full distance.
    reachesEnd = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END);
    return out;
}

// Slides along the mesh towards the point and stops at its borders, so the result can differ from
// `desired`; read `position()` afterwards. The corridor drops polygons passed on the way.
void NavRoute::moveTowards(Vec3 desired) {
    const NavMesh::Impl& m = *mesh_->impl_;
    auto at = raw(desired);
    impl_->corridor.movePosition(at.data(), m.query.get(), &m.filter);
}

Vec3 NavRoute::position() const { return vec(impl_->corridor.getPos()); }
Vec3 NavRoute::end() const {
    // Before the first `place` the corridor is empty and has no target to report.
    return impl_->corridor.getPathCount() > 0 ? vec(impl_->corridor.getTarget()) : position();
}
