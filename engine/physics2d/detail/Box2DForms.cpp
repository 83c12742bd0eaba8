/*
 * Turns outlines, circles and segments given in a collider's local units into Box2D shapes in its
 * body's frame. Each Add method takes its points through ToBody, checks reach and size, and
 * appends to one of three lists. AddOutline cuts a concave outline into triangles and hands each
 * to AddConvex, which rebuilds the hull, so neither point order nor a mirroring matrix matters
 * there. Refuse drops a piece but leaves earlier ones in the lists. Finish belongs after the last
 * Add call, since it judges by what the lists hold.
 */
#include "engine/physics2d/detail/Box2DForms.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine::physics2d::detail {

namespace {

// Positive when o, a, b turn counter-clockwise, negative when clockwise, zero when they lie on one
// line. For (0,0), (1,0), (0,1) it gives 1, twice the triangle's area.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the signed area of an outline (positive counter-clockwise).
float SignedArea2(std::span<const glm::vec2> points) {
    // Sums the cross product of each edge's ends; the modulo closes the outline from the last
    // point to the first. The unit square counter-clockwise gives 2, clockwise -2, and no points
    // give 0.
    float area = 0.0F;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// The convex hull (counter-clockwise, no collinear points) of points closer than Box2D's weld
// distance merged, by the monotone chain.
std::vector<glm::vec2> Hull(std::vector<glm::vec2> points) {
    // The chain below needs the points from left to right, with ties in x ordered by y.
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // With Box2D's slop of 0.005 m this is 0.0025 m; squared lengths are compared, which saves a
    // square root. Of several near points the first in sorted order stays.
    const float weld = 0.5F * b2_linearSlop;
    std::vector<glm::vec2> unique;
    for (const glm::vec2 p : points) {
        const bool near = std::any_of(unique.begin(), unique.end(), [&](glm::vec2 q) {
            return glm::dot(p - q, p - q) < weld * weld;
        });
        if (!near) {
            unique.push_back(p);
        }
    }
    if (unique.size() < 3) {
        return {};
    }
    std::vector<glm::vec2> hull(2 * unique.size());
    std::size_t k = 0;
    for (const glm::vec2 p : unique) {
        // Lower side: drop the last point while it makes no strict left turn, which also removes
        // points in the middle of a straight edge.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0F) {
            --k;
        }
        hull[k++] = p;
    }
    // Upper side, walked back from the last point but one. The bound `lower` keeps the finished
    // lower side from being popped.
    for (std::size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        const glm::vec2 p = unique[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0.0F) {
            --k;
        }
        hull[k++] = p;
    }
    // The walk ends on the point it started from, so that repeat is cut off. Points all on one
    // line leave two here, which AddConvex refuses.
    hull.resize(k - 1);
    return hull;
}

// Every corner must turn the way the signed area says; straight corners pass, since only a
// strictly opposite turn fails.
bool IsConvex(std::span<const glm::vec2> points) {
    const float sign = SignedArea2(points) > 0.0F ? 1.0F : -1.0F;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % points.size()];
        const glm::vec2 c = points[(i + 2) % points.size()];
        if (Cross(a, b, c) * sign < 0.0F) {
            return false;
        }
    }
    return true;
}

// Finite and within reach of the body.
bool Usable(glm::vec2 p) {
    return Finite(p) && std::abs(p.x) <= MAX_SHAPE_REACH && std::abs(p.y) <= MAX_SHAPE_REACH;
}

// Needs a, b, c counter-clockwise; a point on the border counts as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0F && Cross(b, c, p) >= 0.0F && Cross(c, a, p) >= 0.0F;
}

}  // namespace

// The result is the reverse of `finite`, so a caller can leave early on true.
bool Refused(bool finite, const char* what, const Object* owner) {
    if (!finite) {
        Log::Warning(std::string(what) + " that is not finite is ignored", owner);
    }
    return !finite;
}

// The angle comes from the world direction of the x axis: a quarter turn about z makes it (0, 1),
// which gives pi / 2.
Pose2D PoseOf(const Transform& transform) {
    const glm::vec3 position = transform.Position();
    const glm::vec3 right = transform.Right();
    return {{position.x, position.y}, std::atan2(right.y, right.x)};
}

ShapeBuilder::ShapeBuilder(const glm::mat4& toBody, glm::vec2 offset, const Object* owner)
    : toBody(toBody), offset(offset), owner(owner) {}

glm::vec2 ShapeBuilder::ToBody(glm::vec2 local) const {
    const glm::vec4 at = toBody * glm::vec4(local.x + offset.x, local.y + offset.y, 0.0F, 1.0F);
    return {at.x, at.y};
}

// Only the first refusal is logged, so one bad collider doesn't fill the log; the flag also
// silences Finish.
void ShapeBuilder::Refuse(const char* what) {
    if (!refused) {
        Log::Warning(std::string("collider shape refused: ") + what, owner);
        refused = true;
    }
}

void ShapeBuilder::AddConvex(std::span<const glm::vec2> points) {
    std::vector<glm::vec2> inBody;
    for (const glm::vec2 p : points) {
        const glm::vec2 at = ToBody(p);
        if (!Usable(at)) {
            Refuse("a point is not finite or out of reach");
            return;
        }
        inBody.push_back(at);
    }
    const std::vector<glm::vec2> hull = Hull(std::move(inBody));
    // SignedArea2 is twice the area, so the limit is 0.00005 square metres. Slivers must stop here
    // because Box2D can't make a polygon of them.
    if (hull.size() < 3 || SignedArea2(hull) < 4.0F * b2_linearSlop * b2_linearSlop) {
        Refuse("it encloses no area");
        return;
    }
    // All pieces share hull[0], and each starts at the point where the one before ended, so no gap
    // is left. With Box2D's limit of 8, a hull of 10 gives points 0 to 7, then 0, 7, 8, 9.
    if (hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        // Cut the hull into a fan of pieces Box2D can hold.
        for (std::size_t first = 1; first + 1 < hull.size();
             first += static_cast<std::size_t>(b2_maxPolygonVertices) - 2) {
            std::vector<glm::vec2> piece{hull[0]};
            const std::size_t last = std::min(
                hull.size() - 1, first + static_cast<std::size_t>(b2_maxPolygonVertices) - 2);
            for (std::size_t i = first; i <= last; ++i) {
                piece.push_back(hull[i]);
            }
            b2PolygonShape shape;
            std::vector<b2Vec2> vertices;
            for (const glm::vec2 p : piece) {
                vertices.push_back(ToB2(p));
            }
            shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
            polygons.push_back(shape);
        }
        return;
    }
    std::vector<b2Vec2> vertices;
    for (const glm::vec2 p : hull) {
        vertices.push_back(ToB2(p));
    }
    b2PolygonShape shape;
    shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
    polygons.push_back(shape);
}

void ShapeBuilder::AddOutline(std::span<const glm::vec2> points) {
    if (points.size() < 3) {
        Refuse("an outline needs three points");
        return;
    }
    for (const glm::vec2 p : points) {
        if (!Finite(p)) {
            Refuse("a point is not finite");
            return;
        }
    }
    if (points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && IsConvex(points)) {
        AddConvex(points);
        return;
    }
    // Ear clipping over a counter-clockwise copy; a self-crossing outline ends where no ear is
    // left, and what was cut off so far is kept.
    std::vector<glm::vec2> ring(points.begin(), points.end());
    // The ear tests below take a positive cross product as a corner that bulges outwards.
    if (SignedArea2(ring) < 0.0F) {
        std::reverse(ring.begin(), ring.end());
    }
    std::size_t guard = ring.size() * ring.size();
    while (ring.size() > 3 && guard-- > 0) {
        bool cut = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const glm::vec2 a = ring[(i + ring.size() - 1) % ring.size()];
            const glm::vec2 b = ring[i];
            const glm::vec2 c = ring[(i + 1) % ring.size()];
            // A reflex or straight corner is no ear.
            if (Cross(a, b, c) <= 0.0F) {
                continue;
            }
            bool empty = true;
            for (const glm::vec2 p : ring) {
                // Corners are told by value, so a repeated point equal to one of them doesn't
                // block the ear.
                if (p != a && p != b && p != c && InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) {
                continue;
            }
            const glm::vec2 triangle[3] = {a, b, c};
            AddConvex(triangle);
            // Removing b leaves the edge from a to c, and the search starts again on the smaller
            // ring.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) {
            Refuse("its outline crosses itself");
            return;
        }
    }
    if (ring.size() == 3) {
        AddConvex(ring);
    }
}

void ShapeBuilder::AddCircle(glm::vec2 centre, float radius) {
    const glm::vec2 at = ToBody(centre);
    const glm::vec2 x = ToBody(centre + glm::vec2(1.0F, 0.0F)) - at;
    const glm::vec2 y = ToBody(centre + glm::vec2(0.0F, 1.0F)) - at;
    // A circle can't become an ellipse, so the larger axis scale wins: radius 0.5 under scales 2
    // and 3 becomes 1.5.
    const float scaled = radius * std::max(glm::length(x), glm::length(y));
    if (!Usable(at) || !Finite(scaled) || scaled > MAX_SHAPE_REACH) {
        Refuse("a value is not finite or out of reach");
        return;
    }
    // This catches zero and negative radii too.
    if (scaled < b2_linearSlop) {
        Refuse("its radius is too small");
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(at);
    shape.m_radius = scaled;
    circles.push_back(shape);
}

void ShapeBuilder::AddSegment(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 from = ToBody(a);
    const glm::vec2 to = ToBody(b);
    if (!Usable(from) || !Usable(to)) {
        Refuse("a point is not finite or out of reach");
        return;
    }
    // Skipped without a warning, as the rest of a chain may still be good; Finish warns if nothing
    // was made.
    if (glm::length(to - from) < b2_linearSlop) {
        return;
    }
    b2EdgeShape shape;
    shape.SetTwoSided(ToB2(from), ToB2(to));
    edges.push_back(shape);
}

void ShapeBuilder::Finish() {
    if (polygons.empty() && circles.empty() && edges.empty()) {
        Refuse("it makes no piece");
    }
}

}  // namespace engine::physics2d::detail
