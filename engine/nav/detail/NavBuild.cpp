/*
 * Turns triangles and obstacle boxes into a Detour navigation mesh by way of Recast's voxel grid.
 * BuildInput::Add gathers the geometry of all surfaces into flat lists; BuildNavMesh then picks
 * cell sizes, lays the triangles on the grid, filters out unusable floor, splits the rest into
 * regions, outlines and polygons, and packs these for Detour. Each step works on the result of the
 * one before, so their order is fixed. A step that fails ends the build with a warning and no
 * mesh.
 */
#include "engine/nav/detail/NavBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::nav::detail {
namespace {

// Grid cells along one side at most: polygon vertices are kept as 16-bit cell numbers.
constexpr int MAX_GRID_SIDE = 8000;
// Height cells at most: a span's top is kept in 13 bits.
constexpr float MAX_GRID_LEVELS = 8000.0F;
// Smallest island kept, and the size under which regions merge with a neighbour, in cells.
constexpr int MIN_REGION_CELLS = 16;
// A count of cells, not a side length: 400 is a patch of 20 by 20, or 2 by 2 world units with
// cells of 0.1.
constexpr int MERGE_REGION_CELLS = 400;
// Detour polygons hold six vertices at most, so this cannot be raised.
constexpr int VERTICES_PER_POLYGON = 6;
// Longest polygon edge along a wall, world units, and how far an outline may stray from the
// cells, in cells.
constexpr float MAX_EDGE_LENGTH = 12.0F;
constexpr float MAX_OUTLINE_ERROR = 1.3F;

// Recast objects must go back through their own free functions; these deleters let every early
// return of the build do so.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The upward faces no steeper than `maxSlopeDegrees` of the walkable surfaces become floor.
std::vector<unsigned char> AreasOf(const BuildInput& input, const float maxSlopeDegrees) {
    // The slope limit as the least upward part of a unit normal: 45 degrees gives about 0.707.
    // Level floor has 1, a wall 0 and a ceiling -1.
    const float minUp = std::cos(glm::radians(maxSlopeDegrees));
    std::vector<unsigned char> areas(input.Walkable.size(), RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (!input.Walkable[t]) {
            continue;
        }
        const auto corner = [&](int k) {
            const auto v = static_cast<std::size_t>(input.Triangles[t * 3 + k]) * 3;
            return glm::vec3(input.Vertices[v], input.Vertices[v + 1], input.Vertices[v + 2]);
        };
        // The winding decides which side is up: corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0),
        // and swapping the last two turns the face down.
        const glm::vec3 normal = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        const float length = glm::length(normal);
        // The length test keeps triangles without area from dividing by zero. Whatever fails here
        // stays RC_NULL_AREA, but is still laid on the grid and blocks.
        if (length > 0.0F && normal.y / length >= minUp) {
            areas[t] = FLOOR_AREA;
        }
    }
    return areas;
}

}  // namespace

void BuildInput::Add(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices,
                     const bool walkable, std::size_t& dropped) {
    // Indices count within one surface, so they are shifted by the vertices already held: with 4
    // in the list, index 2 becomes 6.
    const auto base = static_cast<int>(Vertices.size() / 3);
    for (const glm::vec3& v : vertices) {
        Vertices.insert(Vertices.end(), {v.x, v.y, v.z});
    }
    // One or two indices left over at the end form no triangle and are not counted as dropped.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool usable = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            // The range checks stand before the vertex is read, and `usable` carries a failure of
            // one corner over the rest.
            usable = usable && index >= 0 && static_cast<std::size_t>(index) < vertices.size() &&
                     Finite(vertices[static_cast<std::size_t>(index)]);
        }
        if (!usable) {
            ++dropped;
            continue;
        }
        Triangles.insert(Triangles.end(),
                         {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        // One entry for each triangle kept; AreasOf relies on this list matching the triangles in
        // number and order.
        Walkable.push_back(walkable);
    }
    // Dropped vertices stay in the list but no triangle uses them; the bounds skip them too.
}

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

BuildResult BuildNavMesh(const BuildInput& input, const NavWorldSettings& settings) {
    BuildResult result;
    if (input.Triangles.empty()) {
        result.Warnings.emplace_back("no usable triangles");
        return result;
    }

    // Bounds of the vertices that triangles use (a dropped non-finite one would spoil them).
    glm::vec3 low(std::numeric_limits<float>::max());
    // Starts inside out, so the first vertex sets both bounds.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const int index : input.Triangles) {
        const auto v = static_cast<std::size_t>(index) * 3;
        const glm::vec3 p(input.Vertices[v], input.Vertices[v + 1], input.Vertices[v + 2]);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Headroom above the highest floor, so agents standing there fit in the grid.
    high.y += settings.AgentHeight;
    const glm::vec3 extent = high - low;
    // Finite corners can still be too far apart: -3e38 to 3e38 overflows to infinity, and no cell
    // count could be worked out from that.
    if (!Finite(extent)) {
        result.Warnings.emplace_back("the geometry spans more than a float can hold");
        return result;
    }

    // The lower limit keeps zero or negative settings out of the divisions below.
    float cs = std::max(settings.CellSize, 0.01F);
    float ch = std::max(settings.CellHeight, 0.01F);
    const double cellsAsked = std::ceil(extent.x / cs) * std::ceil(extent.z / cs);
    const double maxCells = static_cast<double>(std::max<std::size_t>(settings.MaxGridCells, 1));
    const float longest = std::max(extent.x, extent.z);
    float coarser = 1.0F;
    // The cell count falls with the square of the cell size, hence the root. A floor of 400 by 400
    // at 0.1 asks for 16 million cells; against 4 million the factor is 2.
    if (cellsAsked > maxCells) {
        coarser = static_cast<float>(std::sqrt(cellsAsked / maxCells));
    }
    // A long, narrow floor can pass the area limit and still be too long on one side: 1000 units
    // at 0.1 need a factor of 1.25.
    coarser = std::max(coarser, longest / (cs * static_cast<float>(MAX_GRID_SIDE)));
    if (coarser > 1.0F) {
        // The extra hundredth keeps rounding up from going over the limit again: cells of 0.202
        // give 1981 a side for 400 units, some 3.92 million.
        cs *= coarser * 1.01F;
        result.Warnings.emplace_back("the walkable area is too large for cells of " +
                                     std::to_string(settings.CellSize) + "; built with cells of " +
                                     std::to_string(cs));
    }
    // With cells 0.05 high, this begins above 400 units.
    if (extent.y / ch > MAX_GRID_LEVELS) {
        ch = extent.y / MAX_GRID_LEVELS * 1.01F;
        result.Warnings.emplace_back("the geometry is too tall for cells " +
                                     std::to_string(settings.CellHeight) + " high; built with " +
                                     std::to_string(ch));
    }
    result.CellSize = cs;

    rcConfig config{};
    config.cs = cs;
    config.ch = ch;
    config.walkableSlopeAngle = settings.AgentMaxSlope;
    // Cell counts are rounded to the careful side: headroom and radius up, climb down. A radius of
    // 0.3 with cells of 0.202 takes 2 cells, and a climb of 0.33 with cells 0.05 high takes 6.
    // Recast needs a headroom of at least 3.
    config.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.AgentHeight / ch)));
    config.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.AgentMaxClimb / ch)));
    config.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.AgentRadius / cs)));
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / cs);
    config.maxSimplificationError = MAX_OUTLINE_ERROR;
    config.minRegionArea = MIN_REGION_CELLS;
    config.mergeRegionArea = MERGE_REGION_CELLS;
    config.maxVertsPerPoly = VERTICES_PER_POLYGON;
    config.detailSampleDist = cs * 6.0F;
    config.detailSampleMaxError = ch;
    config.bmin[0] = low.x;
    config.bmin[1] = low.y;
    config.bmin[2] = low.z;
    config.bmax[0] = high.x;
    config.bmax[1] = high.y;
    config.bmax[2] = high.z;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Geometry thinner than half a cell, such as a single upright wall, rounds to no cells at all,
    // and a grid needs at least one.
    config.width = std::max(config.width, 1);
    config.height = std::max(config.height, 1);

    rcContext context(false);
    const int vertexCount = static_cast<int>(input.Vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.Triangles.size() / 3);
    std::vector<unsigned char> areas = AreasOf(input, settings.AgentMaxSlope);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    // The chain stops at the first failure, so the grid is never filled before it has been
    // created.
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, input.Vertices.data(), vertexCount, input.Triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        result.Warnings.emplace_back("the geometry could not be laid on the grid");
        return result;
    }
    // This filter comes first because it makes low steps walkable; the next two may then take such
    // cells away again at ledges or where headroom is missing.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> open(rcAllocCompactHeightfield());
    if (!open ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                   *open) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *open)) {
        result.Warnings.emplace_back("the open space above the floor could not be found");
        return result;
    }
    // Not needed from here on; freeing it now keeps both grids from lying in memory for the rest
    // of the build.
    solid.reset();
    // Obstacle boxes become their own area, grown by the agent radius so that an agent keeps its
    // distance from a closed box as it does from a wall, and by a climb below, since the floor
    // they stand on lies at their bottom face.
    for (const Bounds& box : input.Obstacles) {
        // With a radius of 0.3, a box from 2 to 3 along x marks 1.7 to 3.3.
        const float bmin[3] = {box.Min().x - settings.AgentRadius,
                               box.Min().y - settings.AgentMaxClimb,
                               box.Min().z - settings.AgentRadius};
        const float bmax[3] = {box.Max().x + settings.AgentRadius, box.Max().y,
                               box.Max().z + settings.AgentRadius};
        // Comes after the erosion, which would otherwise not know these cells from floor, and
        // before the regions. Regions do not cross areas, so obstacle ground gets polygons of its
        // own that can be closed and opened without a rebuild.
        rcMarkBoxArea(&context, bmin, bmax, OBSTACLE_AREA, *open);
    }
    // The regions are grown from the distance field, so that has to be there first.
    if (!rcBuildDistanceField(&context, *open) ||
        !rcBuildRegions(&context, *open, 0, config.minRegionArea, config.mergeRegionArea)) {
        result.Warnings.emplace_back("the floor could not be split into regions");
        return result;
    }

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polygons(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!contours || !polygons || !detail ||
        !rcBuildContours(&context, *open, config.maxSimplificationError, config.maxEdgeLen,
                         *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&context, *polygons, *open, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        result.Warnings.emplace_back("the floor outline could not be made into polygons");
        return result;
    }
    // Not a failure of Recast: slopes, headroom or the radius may have left no floor.
    if (polygons->npolys == 0) {
        result.Warnings.emplace_back("no floor wide and high enough for an agent");
        return result;
    }
    for (int i = 0; i < polygons->npolys; ++i) {
        // Recast leaves the flags at 0, which every query filter turns away.
        polygons->flags[i] = WALK_FLAG;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, whereas `config` holds the same three measures in cells.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree lets Detour find the polygons near a point without testing each one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Detour numbers vertices in 16 bits and refuses a mesh with too many, which is why the
    // warning gives their count.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        result.Warnings.emplace_back("the polygons could not be packed (" +
                                     std::to_string(polygons->nverts) + " vertices)");
        return result;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns `data` once it is set up and frees it along with
    // itself.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        result.Warnings.emplace_back("the navigation mesh could not be set up");
        return result;
    }
    result.Mesh = std::move(mesh);
    return result;
}

}  // namespace engine::nav::detail
