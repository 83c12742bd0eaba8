#pragma once

// AnimationCurve in content JSON. Two forms are read:
//
//   {"keys": [[time, value, inTangent, outTangent], [time, value], ...]}
//       Keys in any order (they are sorted by time; two keys at one time make a jump there). A
//       row of two numbers has flat tangents. An empty list is a curve with no keys; more than
//       1024 keys are refused.
//   {"preset": "easeInOut" | "linear", "start": [time, value], "end": [time, value]}
//       The presets of AnimationCurve; "start" and "end" may be left out and default to [0, 0]
//       and [1, 1], the usual progress curve.
//   {"preset": "constant", "value": v}
//       v from time 0 to time 1.
//
// Every number must be finite as a float. Members other than those listed are refused, so a
// misspelt name is reported rather than ignored.
//
// Reading never throws and never trusts its input: bad data gives no curve and an error text
// that names the offending member or row.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"

namespace engine {

struct AnimationCurveJsonResult {
    // The curve read; empty when the input was refused.
    std::optional<AnimationCurve> Curve;
    // Empty on success; otherwise what was wrong and where, e.g. "keys[2]: expected 2 or 4
    // numbers".
    std::string Error;
};

AnimationCurveJsonResult AnimationCurveFromJson(const nlohmann::json& json);
// The same over the member-ordered JSON that content files are read into.
AnimationCurveJsonResult AnimationCurveFromJson(const nlohmann::ordered_json& json);

// Parses `text` as JSON first; a syntax error is reported in Error like any other.
AnimationCurveJsonResult AnimationCurveFromJsonText(std::string_view text);

// Always the "keys" form with four numbers per row, in time order; each number is written with
// the fewest digits that read back as the same float, so curves round-trip exactly and stay
// readable in content. Non-finite numbers (which no curve read from JSON holds) are written as
// null and do not read back.
nlohmann::json AnimationCurveToJson(const AnimationCurve& curve);

}  // namespace engine
