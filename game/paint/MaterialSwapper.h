#pragma once

// MaterialSwapper: switches renderers between designer-given materials, for example to grey out
// a button that cannot be pressed, and switches one object of a list on with each material.
//
// Materials names material data assets (MaterialAsset.h), each read once into one material that
// every renderer of the swapper then shares; a name that cannot be read leaves its slot empty.
// When the swapper is enabled and Renderers is empty it uses its own object's renderer, and it
// warns "Material is null in MaterialSwapper!" once for each empty slot. When it first starts,
// with SetMaterialInStart and at least one material, it applies material 0.
//
// SetMaterial(index):
//   1. an index outside 0 .. material count - 1 is an error "Index is outside of material count
//      <index>" (a negative one a warning: the number form is callable from scene events), and
//      an empty slot the error "Material with index <index> is null!"; nothing changes then;
//   2. each renderer that is present gets the material in element MaterialIndex of its shared
//      material list (a renderer without that element is warned about and left alone), and a
//      component beside it that reloads materials (IMaterialReloader) is told;
//   3. the object of Objects at the index is switched on, every other one off.
// The bool form uses index 1 for true and 0 for false.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "game/framework/CustomComponent.h"

namespace engine {
class GameObject;
namespace render {
class Material;
class Renderer;
}  // namespace render
}  // namespace engine

namespace Pim::Utils {

// The material asset `name` of the running content service, read into a new material; null
// for an empty name, without a content service, or when there is no such asset.
std::shared_ptr<engine::render::Material> ReadMaterialAsset(const std::string& name);

class MaterialSwapper : public CustomComponent {
public:
    // Designer-set.
    // The slot of each renderer's material list that is replaced.
    int MaterialIndex = 0;
    bool SetMaterialInStart = true;
    std::vector<engine::Ref<engine::render::Renderer>> Renderers;
    // Switched on with the material of the same index.
    std::vector<engine::Ref<engine::GameObject>> Objects;

    // Names of the material assets, and the materials read from them (an empty pointer for a
    // slot that could not be read).
    const std::vector<std::string>& MaterialNames() const { return materialNames; }
    void SetMaterialNames(std::vector<std::string> names);
    const std::vector<std::shared_ptr<engine::render::Material>>& Materials() const {
        return materials;
    }
    // Code may hand the materials directly (names are then left as they were).
    void SetMaterials(std::vector<std::shared_ptr<engine::render::Material>> given);

    void SetMaterial(int index);
    void SetMaterial(bool on);

    PIM_REFLECTABLE(MaterialSwapper);

protected:
    void OnEnable() override;
    void Start() override;

private:
    std::vector<std::string> materialNames;
    std::vector<std::shared_ptr<engine::render::Material>> materials;
};

// ActivateAllChildMaterialSwappers: SetMaterial(index) on every MaterialSwapper among its
// object's children and below (inactive ones too), collected when it first starts or at the
// first call, whichever comes first. The bool form uses 1 and 0.
class ActivateAllChildMaterialSwappers : public engine::Component {
public:
    void ActivateAllSwappers(int index);
    void ActivateAllSwappers(bool on);

    PIM_REFLECTABLE(ActivateAllChildMaterialSwappers);

protected:
    void Start() override;

private:
    void Collect();

    bool collected = false;
    std::vector<engine::Ref<MaterialSwapper>> swappers;
};

}  // namespace Pim::Utils
