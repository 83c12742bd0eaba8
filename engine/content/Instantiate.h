#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class Template;

// Copies of object trees: of a live object, or of a template from the catalogue.
//
// A copy has the original's names (exactly: the game finds objects by name), tags, layers,
// active flags, local poses, children in order, and every component whose type is registered,
// with its enabled flag and every registered field copied. References inside the copied tree
// point into the copy (a component that references a sibling in the original references the
// copy's sibling); references to outside the tree stay as they were. A component whose type is
// not registered, or cannot be created by the registry, is left out with a warning. Everything
// is built inside an ActivationBatch, so Awake and OnEnable run once the whole copy, pose
// included, is in place.
//
// Where the copy goes, and its pose (all four forms for live objects and templates):
//   Instantiate(x)                       a root of the active scene, with x's world position and
//                                        rotation (a template's: the pose in its file)
//   Instantiate(x, position, rotation)   a root of the active scene at that world pose
//   Instantiate(x, parent, KeepLocal)    the last child of `parent`, with x's local values
//   Instantiate(x, parent, KeepWorld)    the last child of `parent`, keeping x's world pose
//   Instantiate(x, position, rotation, parent)   under `parent` at that world pose
// Needs a running Engine.

GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation);
GameObject& Instantiate(const GameObject& original, Transform& parent,
                        ParentMode mode = ParentMode::KeepLocal);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform& parent);

// A template's copy is built from its file; problems in it are reported against that file. Null
// when its root cannot be built.
GameObject* Instantiate(const Template& source);
GameObject* Instantiate(const Template& source, const glm::vec3& position,
                        const glm::quat& rotation);
GameObject* Instantiate(const Template& source, Transform& parent,
                        ParentMode mode = ParentMode::KeepLocal);
GameObject* Instantiate(const Template& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform& parent);

// The same by catalogue name, through the current Content (Content.h). Null, with a warning,
// when there is no such template (or no Content).
GameObject* InstantiateTemplate(std::string_view name);
GameObject* InstantiateTemplate(std::string_view name, const glm::vec3& position,
                                const glm::quat& rotation);
GameObject* InstantiateTemplate(std::string_view name, Transform& parent,
                                ParentMode mode = ParentMode::KeepLocal);
GameObject* InstantiateTemplate(std::string_view name, const glm::vec3& position,
                                const glm::quat& rotation, Transform& parent);

}  // namespace engine
