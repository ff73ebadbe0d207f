// Navigation beside the same work done on Recast/Detour directly, in the same binary, on the
// largest bundled level that has a navigation mesh (the one with the most input triangles):
//
//   EngineBuildMesh vs RecastBuildMesh        the whole build from the level's triangles, with the
//                                             same settings and Recast steps
//   EnginePathQueries vs DetourPathQueries    1 000 ways between random points of the mesh: the
//                                             nearest polygons, the polygon path and its corners
//   AgentsWalking                             100 agents on that level for 60 s of game time, each
//                                             sent to a new random point when it arrives; the
//                                             counter gives the cost of one frame

#include <benchmark/benchmark.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "game/GameComponents.h"

namespace {

constexpr int kQueries = 1000;
constexpr int kAgents = 100;
// Caps both the polygon path and the corner list in DetourPathQueries; a longer way is cut off at
// this count.
constexpr int kMaxPath = 512;

/// The bundled level with the most navigation input, loaded once.
struct Level {
    ComponentRegistry registry;
    std::shared_ptr<ContentLibrary> library;
    int index = -1;
    NavGeometry geometry;
    NavBuildSettings settings;
    // Start and end points shared by both query benchmarks; AgentsWalking takes its starts from
    // the first points and its destinations from the second.
    std::vector<std::pair<Vec3, Vec3>> pairs;

    // Activates the candidate scenes in turn and keeps the input of the largest, then builds a
    // mesh from that input only to snap random points onto it.
    Level() {
        registerEngineComponents(registry);
        registerGameComponents(registry);
        library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
        Engine engine;
        library->installInto(engine);
        for (int i = 2; i < library->sceneCount(); ++i) {
            engine.activate(i);
            NavGeometry g = Navigation::geometryOf(engine.scene());
            // The sizes count indices, three per triangle, which ranks levels just as triangle
            // counts would. On a tie the earlier scene stays.
            if (engine.navigation().mesh() && g.triangles.size() > geometry.triangles.size()) {
                geometry = std::move(g);
                settings = Navigation::settingsOf(engine.scene());
                index = i;
            }
        }
        std::string problem;
        auto mesh = NavMesh::build(geometry, settings, problem);
        // Starting from a real vertex rather than zero keeps the box from stretching to the origin
        // when the level lies away from it.
        Vec3 lo = geometry.vertices.front(), hi = lo;
        for (Vec3 v : geometry.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        // The fixed seed repeats the same pairs on every run with the same standard library, so
        // timings stay comparable.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> x(lo.x, hi.x), y(lo.y, hi.y), z(lo.z, hi.z);
        auto onMesh = [&] { return *mesh->nearestPoint({x(random), y(random), z(random)}); };
        for (int i = 0; i < kQueries; ++i) pairs.emplace_back(onMesh(), onMesh());
    }
};

// The first caller pays for loading; every benchmark calls this before its timed loop, so the load
// is never measured.
const Level& level() {
    static const Level instance;
    return instance;
}

/// The Recast build the engine does, written out on the libraries alone.
struct DirectMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~DirectMesh() {
        // The query keeps a pointer to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

std::unique_ptr<DirectMesh> buildDirect(const NavGeometry& g, const NavBuildSettings& s) {
    rcContext ctx(false);
    // A size of zero or less means "derive it": an agent radius of 0.6 gives cells of 0.2 and a
    // cell height of 0.1, while a radius of 0.09 would give 0.03 and is raised to 0.05.
    const float cs = s.cellSize > 0 ? s.cellSize : std::max(s.agentRadius / 3, 0.05f);
    const float ch = s.cellHeight > 0 ? s.cellHeight : cs / 2;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the grid never grants the agent more
    // than it can do. With cs 0.5 and ch 0.25, height 1.8 becomes 8 cells, climb 0.4 becomes 1 and
    // radius 0.6 becomes 2. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their real size follows cs: at 0.5, 64 cells cover 16
    // square units and 400 cover 100.
    cfg.minRegionArea = 64;
    cfg.mergeRegionArea = 400;
    // Six is also Detour's own limit per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    // Both detail settings are in world units, unlike the cell counts above.
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    std::vector<float> verts;
    for (Vec3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int nv = static_cast<int>(g.vertices.size()), nt = static_cast<int>(g.triangles.size() / 3);
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Marking only ever raises an area to walkable, when the slope allows it. Triangles not
    // flagged keep the null area but are still rasterized, so they block the way as obstacles.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    for (int t = 0; t < nt; ++t)
        if (g.walkable[t]) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, &g.triangles[3 * t], 1, &areas[t]);
    rcRasterizeTriangles(&ctx, verts.data(), nv, g.triangles.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    // This filter must run before the ledge filter, because it can make spans walkable again that
    // the ledge filter has to judge.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body clear of walls. It has to happen before regions are cut from that area.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    // rcBuildRegions grows its regions from this distance field, so it must exist first.
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    // Kept until now because the detail mesh samples its heights from the compact field.
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    // A default dtQueryFilter only passes polygons with at least one flag set; left at zero, every
    // polygon would be refused by the queries.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes the agent's measures in world units, not in the cells that cfg holds.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Copies everything into one newly allocated block, which is why both Recast meshes can be
    // freed straight afterwards.
    dtCreateNavMeshData(&p, &data, &size);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    auto out = std::make_unique<DirectMesh>();
    out->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it with itself; it must not be
    // freed here.
    out->mesh->init(data, size, DT_TILE_FREE_DATA);
    out->query = dtAllocNavMeshQuery();
    // Limits the search to 4096 nodes; when they run out, findPath returns a partial path.
    out->query->init(out->mesh, 4096);
    return out;
}

void EngineBuildMesh(benchmark::State& state) {
    const Level& l = level();
    for (auto _ : state) {
        std::string problem;
        benchmark::DoNotOptimize(NavMesh::build(l.geometry, l.settings, problem));
    }
    state.counters["triangles"] = static_cast<double>(l.geometry.triangles.size() / 3);
    state.SetLabel(l.library->sceneFile(l.index));
}
BENCHMARK(EngineBuildMesh)->Unit(benchmark::kMillisecond);

void RecastBuildMesh(benchmark::State& state) {
    const Level& l = level();
    // The result dies within each iteration, so creating the query object and freeing both objects
    // count towards the time.
    for (auto _ : state) benchmark::DoNotOptimize(buildDirect(l.geometry, l.settings));
}
BENCHMARK(RecastBuildMesh)->Unit(benchmark::kMillisecond);

void EnginePathQueries(benchmark::State& state) {
    const Level& l = level();
    std::string problem;
    auto mesh = NavMesh::build(l.geometry, l.settings, problem);
    std::size_t corners = 0;
    for (auto _ : state)
        for (const auto& [from, to] : l.pairs) corners += mesh->findPath(from, to).corners.size();
    benchmark::DoNotOptimize(corners);
}
BENCHMARK(EnginePathQueries)->Unit(benchmark::kMillisecond);

void DetourPathQueries(benchmark::State& state) {
    const Level& l = level();
    auto direct = buildDirect(l.geometry, l.settings);
    dtQueryFilter filter;
    // Half sizes of the search box: it reaches 2 units sideways and 4 up and down from the point.
    const float extents[3] = {2, 4, 2};
    std::vector<dtPolyRef> path(kMaxPath);
    std::vector<float> straight(kMaxPath * 3);
    std::size_t corners = 0;
    for (auto _ : state)
        for (const auto& [from, to] : l.pairs) {
            const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
            float sa[3], sb[3];
            dtPolyRef ra = 0, rb = 0;
            direct->query->findNearestPoly(a, extents, &filter, &ra, sa);
            direct->query->findNearestPoly(b, extents, &filter, &rb, sb);
            int n = 0, ns = 0;
            direct->query->findPath(ra, rb, sa, sb, &filter, path.data(), &n, kMaxPath);
            // A path that stops short of the target's polygon is partial, so the end point is
            // moved onto the last polygon reached before the corners are computed. The check on n
            // also keeps an empty path from being indexed at -1.
            if (n > 0 && path[n - 1] != rb) direct->query->closestPointOnPoly(path[n - 1], sb, sb, nullptr);
            // The two null arguments skip the corner flags and polygon references; only positions
            // are wanted.
            direct->query->findStraightPath(sa, sb, path.data(), n, straight.data(), nullptr, nullptr, &ns, kMaxPath);
            corners += static_cast<std::size_t>(ns);
        }
    benchmark::DoNotOptimize(corners);
}
BENCHMARK(DetourPathQueries)->Unit(benchmark::kMillisecond);

void AgentsWalking(benchmark::State& state) {
    const Level& l = level();
    // 60 seconds at 60 frames each, 3600 frames per iteration.
    constexpr int kFrames = 60 * 60;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        l.library->installInto(engine);
        engine.activate(l.index);
        // Seeded anew in each iteration, so each one draws from the same sequence.
        std::mt19937 random(5);
        std::uniform_int_distribution<std::size_t> pick(0, l.pairs.size() - 1);
        std::vector<NavAgent*> agents;
        for (int i = 0; i < kAgents; ++i) {
            SceneObject& o = engine.scene().createObject("Walker " + std::to_string(i));
            // Raised by the same 1 unit as baseOffset below, so the agent's foot point starts on
            // the mesh.
            o.setPosition(l.pairs[pick(random)].first + Vec3{0, 1, 0});
            NavAgent& a = o.add<NavAgent>();
            a.baseOffset = 1;
            agents.push_back(&a);
        }
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            // No agent has a destination at first, so the first frame plans for them all; these
            // requests are part of the timed work.
            for (NavAgent* a : agents)
                if (!a->walking()) a->setDestination(l.pairs[pick(random)].second);
            engine.frame(1.0f / 60);
        }
        frames += kFrames;
    }
    // The rate is frames per second and the inversion turns it into seconds per frame: 7200 frames
    // in 3.6 s give 0.0005.
    state.counters["seconds_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AgentsWalking)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
