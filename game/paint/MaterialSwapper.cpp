/*
 * Loads materials by name and puts one of them into a fixed slot of several renderers at once.
 * Names, materials and Objects are matched purely by index, so an unreadable name keeps its place
 * as a null entry. SetMaterial checks the index and the material before it touches any renderer,
 * then swaps, tells reloaders and switches the objects. The second component gathers the swappers
 * below it once and passes the same index on to each.
 */
#include "game/paint/MaterialSwapper.h"

#include <string>
#include <utility>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/paint/IMaterialReloader.h"

namespace Pim::Utils {

std::shared_ptr<engine::render::Material> ReadMaterialAsset(const std::string& name) {
    if (name.empty() || !engine::Content::HasCurrent()) {
        return nullptr;
    }
    const engine::Content& content = engine::Content::Current();
    // The catalogue is asked first, so an unknown name ends as null here and never reaches the
    // loader.
    if (content.Catalogue().FindFile(engine::AssetKind::Data, name) == nullptr) {
        return nullptr;
    }
    return engine::render::MaterialAsset::Load(content.Catalogue(), name);
}

namespace {

// Puts `material` into element `slot` of the renderer's shared list; false when the renderer
// has no such element.
bool Replace(engine::render::Renderer& renderer, int slot,
             const std::shared_ptr<engine::render::Material>& material) {
    if (auto* mesh = dynamic_cast<engine::render::MeshRenderer*>(&renderer)) {
        // The list is copied, changed in one element and set back as a whole, which leaves the
        // materials in the other slots as they were.
        std::vector<std::shared_ptr<engine::render::Material>> list = mesh->SharedMaterials();
        if (slot < 0 || slot >= static_cast<int>(list.size())) {
            return false;
        }
        list[static_cast<std::size_t>(slot)] = material;
        mesh->SetSharedMaterials(std::move(list));
        return true;
    }
    // Other renderers draw with one material.
    if (slot != 0) {
        return false;
    }
    renderer.SetSharedMaterial(material);
    return true;
}

}  // namespace

void MaterialSwapper::SetMaterialNames(std::vector<std::string> names) {
    materialNames = std::move(names);
    materials.clear();
    for (const std::string& name : materialNames) {
        // A null result is stored too. Skipping it would move later materials to lower indexes,
        // away from their names and Objects.
        materials.push_back(ReadMaterialAsset(name));
    }
}

void MaterialSwapper::SetMaterials(std::vector<std::shared_ptr<engine::render::Material>> given) {
    materials = std::move(given);
}

void MaterialSwapper::OnEnable() {
    if (Renderers.empty()) {
        if (auto* own = GetComponent<engine::render::Renderer>()) {
            // The renderer found is added to the public list itself, so a later enabling finds the
            // list filled and does not search again.
            Renderers.emplace_back(*own);
        }
    }
    for (const auto& material : materials) {
        if (material == nullptr) {
            Warning("Material is null in MaterialSwapper!");
        }
    }
}

void MaterialSwapper::Start() {
    if (SetMaterialInStart && !materials.empty()) {
        // This replaces whatever material was chosen by a call made before Start.
        SetMaterial(0);
    }
}

void MaterialSwapper::SetMaterial(int index) {
    if (index < 0) {
        Warning({"Index is outside of material count", index});
        return;
    }
    if (index >= static_cast<int>(materials.size())) {
        Error({"Index is outside of material count", index});
        return;
    }
    // The reference points into the member list; each renderer that takes the material shares this
    // one object, so a change to it shows on all of them.
    const std::shared_ptr<engine::render::Material>& material =
        materials[static_cast<std::size_t>(index)];
    if (material == nullptr) {
        Error({"Material with index", index, "is null!"});
        return;
    }
    for (const engine::Ref<engine::render::Renderer>& handle : Renderers) {
        engine::render::Renderer* renderer = handle.Get();
        if (renderer == nullptr) {
            continue;
        }
        if (!Replace(*renderer, MaterialIndex, material)) {
            Warning("The renderer of " + std::string(renderer->GetGameObject().Name()) +
                        " has no material slot " + std::to_string(MaterialIndex),
                    engine::Ref<engine::Object>(renderer->GetGameObject()));
            // One unsuitable renderer does not stop the rest: the loop goes on, and its reloader
            // is not told, since nothing was swapped there.
            continue;
        }
        // Comes after the swap because the reloader builds from the renderer's materials and would
        // otherwise pick up the old one.
        if (auto* reloader = renderer->GetGameObject().GetComponent<IMaterialReloader>()) {
            reloader->ReloadMaterial();
        }
    }
    // An index past the end of Objects matches none of them, so all are switched off. With two
    // objects and index 2, both go dark.
    for (std::size_t i = 0; i < Objects.size(); ++i) {
        if (engine::GameObject* object = Objects[i].Get()) {
            object->SetActive(static_cast<int>(i) == index);
        }
    }
}

void MaterialSwapper::SetMaterial(bool on) {
    // The bool form needs two materials: with just one, true asks for index 1 and ends in the
    // error above, with nothing changed.
    SetMaterial(on ? 1 : 0);
}

// Both overloads are registered under one name, and the casts tell the compiler which is meant.
// Materials goes through its setter, so assigning the names also loads them.
void MaterialSwapper::Reflect(engine::TypeBuilder<MaterialSwapper>& type) {
    type.Name("Pim.Utils.MaterialSwapper")
        .Base<CustomComponent>()
        .Field("MaterialIndex", &MaterialSwapper::MaterialIndex)
        .Field("SetMaterialInStart", &MaterialSwapper::SetMaterialInStart)
        .Field("Renderers", &MaterialSwapper::Renderers)
        .Property("Materials", &MaterialSwapper::MaterialNames, &MaterialSwapper::SetMaterialNames)
        .Field("Objects", &MaterialSwapper::Objects)
        .Method("SetMaterial",
                static_cast<void (MaterialSwapper::*)(int)>(&MaterialSwapper::SetMaterial))
        .Method("SetMaterial",
                static_cast<void (MaterialSwapper::*)(bool)>(&MaterialSwapper::SetMaterial));
}

void ActivateAllChildMaterialSwappers::Start() {
    Collect();
}

void ActivateAllChildMaterialSwappers::Collect() {
    if (collected) {
        return;
    }
    // The flag is set even when no swapper is found, so the search happens once. Swappers added
    // below this object later are not picked up.
    collected = true;
    for (MaterialSwapper* swapper :
         GetGameObject().GetComponentsInChildren<MaterialSwapper>(engine::IncludeInactive::Yes)) {
        swappers.emplace_back(*swapper);
    }
}

void ActivateAllChildMaterialSwappers::ActivateAllSwappers(int index) {
    // Collecting here as well lets the call work before Start has run. Swappers destroyed since
    // then give a null handle and are skipped.
    Collect();
    for (const engine::Ref<MaterialSwapper>& handle : swappers) {
        if (MaterialSwapper* swapper = handle.Get()) {
            swapper->SetMaterial(index);
        }
    }
}

void ActivateAllChildMaterialSwappers::ActivateAllSwappers(bool on) {
    ActivateAllSwappers(on ? 1 : 0);
}

void ActivateAllChildMaterialSwappers::Reflect(
    engine::TypeBuilder<ActivateAllChildMaterialSwappers>& type) {
    using Self = ActivateAllChildMaterialSwappers;
    type.Name("Pim.Utils.ActivateAllChildMaterialSwappers")
        .Method("ActivateAllSwappers", static_cast<void (Self::*)(int)>(&Self::ActivateAllSwappers))
        .Method("ActivateAllSwappers",
                static_cast<void (Self::*)(bool)>(&Self::ActivateAllSwappers));
}

}  // namespace Pim::Utils
