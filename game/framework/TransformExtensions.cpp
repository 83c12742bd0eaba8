/*
 * Helpers over engine transforms that keep no state of their own. Coordinate setters read a whole
 * position, change one axis and write it back. Sorting and destroying both take a snapshot of the
 * children before touching any of them, because acting on a child can change what an index refers
 * to.
 */
#include "game/framework/TransformExtensions.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Pim::Utils::TransformExtensions {

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Case-blind first; on a tie, the first place where only the case differs decides, lower case
// first; then the bytes.
bool NameLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char x = Folded(a[i]);
        const char y = Folded(b[i]);
        if (x != y) {
            // Compared as unsigned, so bytes above 127, as in UTF-8 names, sort after ASCII even
            // where char is signed.
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
    }
    // Length is settled before case, so "Door" comes before "door1" despite its capital.
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i] && IsUpper(a[i]) != IsUpper(b[i])) {
            // For "apple" and "Apple" the first letters differ only in case, and the name with the
            // lower-case one goes first.
            return !IsUpper(a[i]);
        }
    }
    // Names that get here are identical, so this gives false, as a strict ordering needs for equal
    // items.
    return a < b;
}

// The axis is 0 for x, 1 for y and 2 for z; no range check is made.
void SetAxis(engine::Transform& transform, int axis, float value) {
    glm::vec3 position = transform.Position();
    position[axis] = value;
    transform.SetPosition(position);
}

void SetLocalAxis(engine::Transform& transform, int axis, float value) {
    glm::vec3 position = transform.LocalPosition();
    position[axis] = value;
    transform.SetLocalPosition(position);
}

}  // namespace

float Distance(const engine::Transform& a, const engine::Transform& b) {
    return glm::distance(a.Position(), b.Position());
}

// Skips the square root, so compare the result with a squared limit: 3 metres means 9.
float DistanceSqr(const engine::Transform& a, const engine::Transform& b) {
    const glm::vec3 offset = a.Position() - b.Position();
    return glm::dot(offset, offset);
}

bool IsAncestorOf(const engine::Transform* me, const engine::Transform* other) {
    if (me == nullptr) {
        return true;
    }
    // Starts at `other` itself, which is why a transform counts as its own ancestor.
    for (const engine::Transform* at = other; at != nullptr; at = at->Parent()) {
        if (at == me) {
            return true;
        }
    }
    return false;
}

bool IsDescendantOf(const engine::Transform* me, const engine::Transform* other) {
    // Swapping the arguments carries the null rule over: everything, even null, descends from a
    // null `other`.
    return IsAncestorOf(other, me);
}

void SetPositionX(engine::Transform& transform, float x) {
    SetAxis(transform, 0, x);
}

void SetPositionY(engine::Transform& transform, float y) {
    SetAxis(transform, 1, y);
}

void SetPositionZ(engine::Transform& transform, float z) {
    SetAxis(transform, 2, z);
}

void SetLocalPositionX(engine::Transform& transform, float x) {
    SetLocalAxis(transform, 0, x);
}

void SetLocalPositionY(engine::Transform& transform, float y) {
    SetLocalAxis(transform, 1, y);
}

void SetLocalPositionZ(engine::Transform& transform, float z) {
    SetLocalAxis(transform, 2, z);
}

void SortChildrenByName(engine::Transform& transform) {
    std::vector<engine::Transform*> children;
    children.reserve(transform.ChildCount());
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        children.push_back(&transform.GetChild(i));
    }
    // Stability is what keeps children with equal names in their present order.
    std::stable_sort(children.begin(), children.end(),
                     [](const engine::Transform* a, const engine::Transform* b) {
                         return NameLess(a->GetGameObject().Name(), b->GetGameObject().Name());
                     });
    // Moving each child to the end in sorted order leaves them sorted; re-ordering siblings
    // keeps every local pose and every active state as it is.
    for (engine::Transform* child : children) {
        child->SetAsLastSibling();
    }
}

void DestroyChildren(engine::Transform& parent) {
    // References rather than plain pointers, so a child that is gone by its turn reads as null and
    // is skipped.
    std::vector<engine::Ref<engine::GameObject>> children;
    children.reserve(parent.ChildCount());
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        children.emplace_back(&parent.GetChild(i).GetGameObject());
    }
    for (const engine::Ref<engine::GameObject>& child : children) {
        if (engine::GameObject* live = child.Get()) {
            engine::Destroy(*live);
        }
    }
}

}  // namespace Pim::Utils::TransformExtensions
