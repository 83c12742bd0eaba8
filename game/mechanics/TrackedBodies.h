#pragma once

// TrackedBodies: the bodies inside a trigger zone, one entry per body however many of its
// colliders are inside. A body's entry begins with its first collider in and ends with its last
// one out, so a robot with a chassis and two wheels is slowed, lifted or teleported once, and
// put back once. Entries of bodies destroyed meanwhile read empty and are dropped.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics2d/Body2D.h"

namespace Pim {

template <class Data>
class TrackedBodies {
public:
    struct Entry {
        engine::Ref<engine::physics2d::Body2D> Body;
        Data Value{};
        int Colliders = 0;
    };

    enum class ExitKind {
        StillInside,  // another of its colliders is still in the zone
        Left,         // its last collider left: the entry was handed back
        Untracked,    // the zone never saw it enter
    };

    // The body's entry and whether this collider is its first in the zone (the caller fills Value
    // then).
    std::pair<Entry*, bool> Enter(engine::physics2d::Body2D& body) {
        DropGone();
        if (Entry* entry = Find(body)) {
            ++entry->Colliders;
            return {entry, false};
        }
        entries.push_back({engine::Ref<engine::physics2d::Body2D>(body), Data{}, 1});
        return {&entries.back(), true};
    }

    // One of the body's colliders left; on Left, `left` receives its entry.
    ExitKind Exit(const engine::physics2d::Body2D& body, Entry* left = nullptr) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.Body.Get() == &body;
        });
        if (found == entries.end()) {
            return ExitKind::Untracked;
        }
        if (--found->Colliders > 0) {
            return ExitKind::StillInside;
        }
        if (left != nullptr) {
            *left = *found;
        }
        entries.erase(found);
        return ExitKind::Left;
    }

    Entry* Find(const engine::physics2d::Body2D& body) {
        for (Entry& entry : entries) {
            if (entry.Body.Get() == &body) {
                return &entry;
            }
        }
        return nullptr;
    }

    void Forget(const engine::physics2d::Body2D& body) {
        std::erase_if(entries, [&](const Entry& entry) { return entry.Body.Get() == &body; });
    }

    void DropGone() {
        std::erase_if(entries, [](const Entry& entry) { return !entry.Body; });
    }

    std::vector<Entry>& Entries() { return entries; }
    std::vector<Entry> TakeAll() { return std::exchange(entries, {}); }

private:
    std::vector<Entry> entries;
};

}  // namespace Pim
