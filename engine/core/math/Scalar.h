#pragma once

// Scalar helpers the game calls everywhere: clamping, wrapping, angle differences and rounding.
// Angles are in degrees.

namespace engine::math {

// value limited to [0, 1]. NaN stays NaN.
float Clamp01(float value);

// Wraps value into [0, length): Repeat(370, 360) == 10, Repeat(-10, 360) == 350. A result that
// rounding would put exactly on length is returned as 0, so the range is always half-open.
// A length of 0 or less, or a NaN or infinite value, gives 0.
float Repeat(float value, float length);

// Bounces value back and forth between 0 and length: PingPong(0..length) rises from 0 to length,
// PingPong(length..2 length) falls back to 0, and so on; negative values mirror the positive ones.
// A length of 0 or less gives 0.
float PingPong(float value, float length);

// The shortest signed turn from `fromDegrees` to `toDegrees`, in (-180, 180]:
// DeltaAngle(350, 10) == 20, DeltaAngle(10, 350) == -20, DeltaAngle(0, 180) == 180.
float DeltaAngle(float fromDegrees, float toDegrees);

// Rounds to the nearest whole number; an exact half goes to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2, -3.5 -> -4). NaN and infinities pass through unchanged.
float RoundHalfToEven(float value);

// RoundHalfToEven as an int. Values beyond the int range saturate to its ends; NaN gives 0.
int RoundToInt(float value);

}  // namespace engine::math
