#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

/// How a navigation mesh is built: the size of the agents that walk it and the voxel grid the
/// walkable space is measured in. Lengths in metres, the slope in degrees.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    /// The highest step an agent walks up or down.
    float agentClimb = 0.4f;
    /// The steepest walkable slope, 0..90 degrees.
    float agentSlope = 45;
    /// Width of a voxel; 0 picks a third of the agent radius.
    float cellSize = 0;
    /// Height of a voxel; 0 picks half the cell size.
    float cellHeight = 0;
};

/// Triangles in world space that a navigation mesh is built from: walkable surfaces (walked on
/// where their slope allows) and obstacles (never walked on, they only take space).
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;       ///< index triples into `vertices`
    std::vector<bool> walkable;       ///< one flag a triangle

    void addTriangle(Vec3 a, Vec3 b, Vec3 c, bool isWalkable);
    bool hasWalkable() const;
};

/// A planned way over the mesh: the corners to walk through, the last being the end.
struct NavPath {
    std::vector<Vec3> corners;
    /// False when the destination could not be reached and the path ends at the nearest
    /// reachable point instead.
    bool complete = false;
};

class NavRoute;

/// A navigation mesh (over Recast/Detour) and the queries on it. Built once from geometry;
/// immutable afterwards. Not thread-safe: queries share one search state.
class NavMesh {
public:
    /// Builds a mesh; nullptr with `problem` set when the geometry leaves no walkable room.
    static std::shared_ptr<NavMesh> build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                          std::string& problem);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavBuildSettings& settings() const { return settings_; }
    /// The point on the mesh nearest to `point`; nullopt for an empty search (cannot happen on a
    /// built mesh, whose whole extent is searched at worst).
    std::optional<Vec3> nearestPoint(Vec3 point) const;
    /// The way from the point on the mesh nearest `from` to the point nearest `to`, or to the
    /// reachable point nearest that when the two are not connected.
    NavPath findPath(Vec3 from, Vec3 to) const;
    /// Polygons of the mesh (diagnostics, tests).
    int polygonCount() const;
    /// Every polygon of the mesh as its corners in world space, in order around it (the map).
    std::vector<std::vector<Vec3>> polygons() const;

    struct Impl;

private:
    friend class NavRoute;
    NavMesh(std::unique_ptr<Impl> impl, const NavBuildSettings& settings);
    std::unique_ptr<Impl> impl_;
    NavBuildSettings settings_;
};

/// One agent's way over a mesh: where it stands on the mesh and the polygons to its target.
/// Moves stay on the mesh: a move towards a place off it slides along the mesh's edge.
class NavRoute {
public:
    explicit NavRoute(std::shared_ptr<const NavMesh> mesh);
    ~NavRoute();
    NavRoute(const NavRoute&) = delete;
    NavRoute& operator=(const NavRoute&) = delete;

    /// Puts the route's position at the point of the mesh nearest `position`, with no target.
    void place(Vec3 position);
    /// Plans from the current position to the reachable point nearest `target`. Returns the
    /// point the route now ends at.
    Vec3 plan(Vec3 target);
    /// Up to `maxCorners` next corners of the way; the last is the end when `reachesEnd`.
    std::vector<Vec3> corners(int maxCorners, bool& reachesEnd) const;
    /// Moves the position towards `desired` over the surface and follows the path with it.
    void moveTowards(Vec3 desired);
    /// On the mesh surface.
    Vec3 position() const;
    /// Where the route ends (its position without a plan).
    Vec3 end() const;
    const NavMesh& mesh() const { return *mesh_; }

private:
    struct Impl;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<Impl> impl_;
};
