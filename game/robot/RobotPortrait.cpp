#include "game/robot/RobotPortrait.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/robot/LocalBounds.h"
#include "game/robot/RobotModel.h"
#include "game/robot/TemplateCopy.h"
#include "game/users/UserData.h"

namespace Pim {

namespace {

// Stages stand in a row far below the room, one place per portrait, so no two share a view.
constexpr float STAGE_DEPTH = -5000.0F;
constexpr float STAGE_SPACING = 20.0F;
int nextStageNumber = 0;

void SetLayerOfTree(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.GetTransform().ChildCount(); ++i) {
        SetLayerOfTree(object.GetTransform().GetChild(i).GetGameObject(), layer);
    }
}

}  // namespace

PIM_REFLECT(RobotPortrait, "Pim.RobotPortrait",
            .Base<Utils::CustomComponent>()
                .Field("Image", &RobotPortrait::Image)
                .Field("ModelPrefab", &RobotPortrait::ModelPrefab)
                .Field("Layer", &RobotPortrait::Layer)
                .Range(0, 31)
                .Field("PictureSize", &RobotPortrait::PictureSize)
                .Tooltip("pixels")
                .Method("ShowUser", &RobotPortrait::ShowUser));

void RobotPortrait::ShowUser(std::string id) {
    userId = std::move(id);
    TearDown();
    if (IsActiveAndEnabled()) {
        Build();
    }
}

void RobotPortrait::OnEnable() {
    if (!userId.empty()) {
        Build();
    }
}

void RobotPortrait::OnDisable() {
    TearDown();
}

void RobotPortrait::TearDown() {
    // Until a picture is drawn the image shows nothing, not a plain rectangle.
    if (engine::ui::Image* image = Image.Get()) {
        image->Tint.A = 0.0F;
    }
    if (engine::GameObject* standing = stage.Get()) {
        standing->SetActive(false);
        engine::Destroy(*standing);
    }
    stage.Reset();
}

// 1. Find the profile; 2. a stage with an empty model built from its buddy slots, all on Layer;
// 3. a camera in front of the model, framing its parts, drawing into the portrait's picture;
// 4. the picture into Image.
void RobotPortrait::Build() {
    const Users::User* user = nullptr;
    for (const auto& listed : Users::UserData::Users()) {
        if (listed->Id == userId) {
            user = listed.get();
        }
    }
    engine::ui::Image* image = Image.Get();
    if (user == nullptr || image == nullptr) {
        Warning(user == nullptr ? "No profile '" + userId + "' to show the robot of"
                                : std::string("No Image to show the robot in"));
        return;
    }
    if (stageNumber < 0) {
        stageNumber = nextStageNumber++;
    }
    engine::GameObject& root = engine::GameObject::Create("RobotPortrait " + userId);
    stage = &root;
    root.GetTransform().SetPosition(
        {static_cast<float>(stageNumber) * STAGE_SPACING, STAGE_DEPTH, 0.0F});
    RobotModel* model =
        InstantiateWith<RobotModel>(ModelPrefab, &root.GetTransform(), "robot model");
    if (model == nullptr) {
        return;
    }
    model->LoadPart(user->BuddyHead, user->BuddyHeadColor);
    model->LoadPart(user->BuddyBody, user->BuddyBodyColor);
    model->LoadPart(user->BuddyLegs, user->BuddyLegsColor);

    const engine::Bounds bounds = GenerateLocalBounds(model->GetTransform());
    const float aspect = PictureSize.y > 0.0F ? PictureSize.x / PictureSize.y : 1.0F;
    // A margin of a tenth around the robot, whichever side of it fills the picture.
    const float halfHeight =
        std::max({bounds.Size().y * 0.55F, bounds.Size().x * 0.55F / aspect, 0.5F});
    engine::GameObject& eye = engine::GameObject::Create("Eye", root.GetTransform());
    eye.GetTransform().SetLocalPosition(bounds.Center() + glm::vec3(0.0F, 0.0F, -10.0F));
    auto& camera = eye.AddComponent<engine::render::Camera>();
    camera.OrthographicSize = halfHeight;
    camera.BackgroundColor = engine::Color(0.0F, 0.0F, 0.0F, 0.0F);
    camera.CullingMask = 1U << static_cast<unsigned>(std::clamp(Layer, 0, 31));
    camera.NearClip = 0.1F;
    camera.FarClip = 20.0F;
    camera.TargetSize = PictureSize;
    camera.TargetTexture = "robot-portrait-" + std::to_string(stageNumber);
    SetLayerOfTree(root, std::clamp(Layer, 0, 31));
    image->SpritePath = "camera:" + camera.TargetTexture;
    image->Tint = engine::Color::White();
}

}  // namespace Pim
