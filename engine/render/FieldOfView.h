#pragma once

// A perspective camera's horizontal angle of view, from and onto its vertical FieldOfView through
// the viewport's aspect (width over height): tan(h / 2) = tan(v / 2) * aspect. Degrees.
// Angles are kept inside (0, 180): what goes in is clamped there first.

namespace engine::render {

class Camera;

float HorizontalFieldOfView(const Camera& camera);
// Sets the camera's FieldOfView so that its horizontal angle of view is `degrees`.
void SetHorizontalFieldOfView(Camera& camera, float degrees);

}  // namespace engine::render
