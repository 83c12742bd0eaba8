#pragma once

// FixedSizedQueue: the last few items, oldest first, with a vote on the most common one. The
// joystick keeps the sides of its recent pointer-downs in one.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace Pim::Inputs {

template <class T>
class FixedSizedQueue {
public:
    explicit FixedSizedQueue(int limit) : Limit(limit) {}

    // Largest number of items held.
    int Limit;

    // Appends, then drops items from the front while there are more than Limit.
    void Enqueue(T item) {
        q.push_back(std::move(item));
        while (!q.empty() && static_cast<int>(q.size()) > Limit) {
            q.pop_front();
        }
    }

    // The value held most often; on a tie, the one whose oldest occurrence is older. An empty
    // queue gives T{}.
    T MostCommon() const {
        // Groups in order of first appearance; the first of the largest wins.
        std::vector<std::pair<T, int>> groups;
        for (const T& item : q) {
            auto found = std::find_if(groups.begin(), groups.end(),
                                      [&](const auto& group) { return group.first == item; });
            if (found == groups.end()) {
                groups.emplace_back(item, 1);
            } else {
                ++found->second;
            }
        }
        const std::pair<T, int>* best = nullptr;
        for (const auto& group : groups) {
            if (best == nullptr || group.second > best->second) {
                best = &group;
            }
        }
        return best != nullptr ? best->first : T{};
    }

    std::size_t Count() const { return q.size(); }

private:
    std::deque<T> q;
};

}  // namespace Pim::Inputs
