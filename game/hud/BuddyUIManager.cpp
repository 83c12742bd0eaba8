/*
 * Grows and shrinks a panel by one progress value, normAnimTime, which Projection moves between 0
 * and 1 while animating is set. Player areas and the treasure reward lead to ShowBuddyUI, clicks
 * and the close button to HideBuddyUI; either one stops a running move and starts the next from
 * the progress reached. Projection and the followers both place the panel, so they take turns: the
 * followers are off during a move and on again once it is fully shown. A false
 * allowOutsideClickToClose also marks a reward panel, whose closing raises RewardPanelClosed and
 * returns the input.
 */
#include "game/hud/BuddyUIManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/camera/CharacterCamera.h"
#include "game/camera/SmoothFollow.h"
#include "game/hud/HudCanvas.h"
#include "game/input/PlayerInput.h"
#include "game/levels/LoadingScreen.h"
#include "game/levels/SceneChange.h"
#include "game/levels/Treasures.h"
#include "game/player/LaggedFollow.h"
#include "game/player/PlayerController.h"

namespace Pim {
namespace {

float Along(const std::optional<engine::AnimationCurve>& curve, float progress) {
    return curve ? curve->Evaluate(progress) : progress;
}

// The buddy the panel is projected from: the robot that trails the player.
const LaggedFollow* Buddy() {
    // Searched anew on each call, so a buddy that wakes or leaves later is noticed.
    return engine::FindObjectOfType<LaggedFollow>();
}

}  // namespace

void BuddyUIManager::OnEnable() {
    ListenToPlayer();
    Hud::ShowWithCharacterCamera(*this);
    if (const engine::render::Camera* camera = CharacterCamera::CurrentCamera()) {
        const engine::Transform& view = camera->GetTransform();
        // GetChild(0) needs a child to exist. Without a camera or a child, followerTarget keeps
        // its value, empty at first, and both followers receive that.
        if (view.ChildCount() > 0) {
            followerTarget = engine::Ref<engine::Transform>(view.GetChild(0));
        }
    }
    for (const engine::Ref<SmoothFollow>& held : {FollowerXY, FollowerZ}) {
        if (SmoothFollow* follower = held.Get()) {
            follower->Target = followerTarget;
        }
    }
    // Taken once: a move can leave the panel elsewhere, and a later enable would then record that
    // place as the rest position.
    if (!restKnown) {
        restLocalPosition = GetTransform().LocalPosition();
        restKnown = true;
    }
    // Hidden means scale zero, not an inactive object; HideBuddyUI reads the x scale to tell that
    // nothing is open.
    GetTransform().SetLocalScale(glm::vec3(0.0F));
    connections.push_back(TreasureItem::OnReward().Subscribe([this] { Reward(); }));
}

void BuddyUIManager::OnDisable() {
    for (engine::Connection& connection : connections) {
        connection.Disconnect();
    }
    connections.clear();
    // Emptied so that ListenToPlayer subscribes to the same player again after the next enable.
    heardPlayer = {};
    animating = false;
}

void BuddyUIManager::ListenToPlayer() {
    PlayerController* player = PlayerController::CurrentPlayer();
    if (player == nullptr || heardPlayer.Get() == player) {
        return;
    }
    heardPlayer = engine::Ref<PlayerController>(*player);
    connections.push_back(player->OnBuddyUITriggerEnter.Subscribe([this] { ShowBuddyUI(false); }));
}

void BuddyUIManager::Update() {
    // The level's robot may wake after the HUD, which comes first in the scene.
    ListenToPlayer();
    engine::particles::ParticleSystem* particles = ProjectionParticles.Get();
    const engine::GameObject* panel = BuddyUI.Get();
    // Aimed again each frame, because the panel moves during a flight and while the followers
    // carry it.
    if (particles != nullptr && panel != nullptr && panel->ActiveInHierarchy()) {
        engine::Transform& beam = particles->GetTransform();
        beam.SetRotation(
            engine::math::LookRotation(panel->GetTransform().Position() - beam.Position()));
    }
}

void BuddyUIManager::Reward() {
    if (Buddy() == nullptr) {
        // Nothing to project from: the panel comes at once and the child keeps the controls.
        allowOutsideClickToClose = false;
        ShowBuddyUI(true);
        return;
    }
    // Input and flag are set before the show. If the panel is already open, ShowBuddyUI returns
    // early, yet that open panel has become the reward panel and closing it still raises the
    // event.
    SetPlayerInput(false);
    allowOutsideClickToClose = false;
    ShowBuddyUI(false);
}

void BuddyUIManager::SetPlayerInput(bool on) {
    if (PlayerController* player = PlayerController::CurrentPlayer()) {
        if (Inputs::PlayerInput* input = player->InputDevice.Get()) {
            input->InputEnabled = on;
        }
    }
}

void BuddyUIManager::StopAnimation() {
    // A stopped routine does not reach its own last line, which clears the flag, so it is cleared
    // here.
    if (animating) {
        StopRoutine(anim);
        animating = false;
    }
}

void BuddyUIManager::SetFollowers(bool on) {
    for (const engine::Ref<SmoothFollow>& held : {FollowerXY, FollowerZ}) {
        if (SmoothFollow* follower = held.Get()) {
            follower->SetEnabled(on);
        }
    }
}

void BuddyUIManager::ShowBuddyUI(bool instant) {
    // Only a finished show counts as shown; a panel that is still shrinking goes on and is turned
    // round.
    if (!animating && normAnimTime >= 1.0F) {
        return;
    }
    if (engine::GameObject* panel = BuddyUI.Get()) {
        panel->SetActive(true);
    }
    StopAnimation();
    if (!instant && Buddy() == nullptr) {
        instant = true;
    }
    if (instant) {
        // Sets full size directly, without asking the curves, and moves normAnimTime along so that
        // a later shrink starts from 1.
        GetTransform().SetLocalScale(glm::vec3(1.0F));
        normAnimTime = 1.0F;
        if (engine::particles::ParticleSystem* particles = ProjectionParticles.Get()) {
            particles->Play();
            ShowUISound.Play3D(particles->GetTransform(), 1.0F);
        }
        return;
    }
    // Set before the start, because Projection clears this flag itself when it ends.
    animating = true;
    anim = StartRoutine(Projection(true));
}

void BuddyUIManager::HideBuddyUI(bool instant) {
    // Read before StopAnimation clears it: a panel that has just begun to grow may have almost no
    // x scale yet must still be turned round, so the scale test applies only to a panel at rest.
    const bool wasAnimating = animating;
    StopAnimation();
    if (!wasAnimating && std::abs(GetTransform().LocalScale().x) <= 0.001F) {
        return;
    }
    if (!instant && Buddy() == nullptr) {
        instant = true;
    }
    if (instant) {
        GetTransform().SetLocalScale(glm::vec3(0.0F));
        normAnimTime = 0.0F;
        if (engine::particles::ParticleSystem* particles = ProjectionParticles.Get()) {
            particles->StopEmitting();
            HideUISound.Play3D(particles->GetTransform(), 1.0F);
        }
    } else {
        animating = true;
        anim = StartRoutine(Projection(false));
    }
    // Runs as soon as the hide has begun, so an animated panel is still shrinking when the event
    // is raised and the input returns. Resetting the flag makes this happen once per reward.
    if (!allowOutsideClickToClose) {
        RewardPanelClosed.Invoke();
        SetPlayerInput(true);
        allowOutsideClickToClose = true;
    }
}

void BuddyUIManager::ClickedOutsideUI() {
    if (allowOutsideClickToClose) {
        HideBuddyUI(false);
    }
}

void BuddyUIManager::ClickedCloseButton() {
    HideBuddyUI(false);
}

void BuddyUIManager::ReloadCurrentScene() {
    // A reload is a change to the scene that is already active, given by its name.
    LoadingScreen::LoadLevel(SceneChange::ToScene(
        engine::Engine::Current().Scenes().ActiveScene().Name(), ElevatorDirection::Down));
}

void BuddyUIManager::LoadScene(std::string name) {
    LoadingScreen::LoadLevel(SceneChange::ToScene(std::move(name), ElevatorDirection::Down));
}

void BuddyUIManager::LoadSceneUp(std::string name) {
    LoadingScreen::LoadLevel(SceneChange::ToScene(std::move(name), ElevatorDirection::Up));
}

// Steps normAnimTime from where it stands, so turning round causes no jump in progress: with
// Duration 0.5 s, a frame of 0.02 s moves it by 0.04, and a panel hidden at 0.4 needs about 0.2 s
// to shrink.
engine::Routine BuddyUIManager::Projection(const bool forwards) {
    engine::particles::ParticleSystem* particles = ProjectionParticles.Get();
    const LaggedFollow* buddy = Buddy();
    // The start point is the projector if there is one, else the buddy, else the panel's own
    // position.
    glm::vec3 source =
        buddy != nullptr ? buddy->GetTransform().Position() : GetTransform().Position();
    if (particles != nullptr) {
        particles->Play();
        (forwards ? ShowUISound : HideUISound).Play3D(particles->GetTransform(), 1.0F);
        source = particles->GetTransform().Position();
    }
    SetFollowers(false);
    // Read once, before the loop: if the camera moves on during the flight, the goal stays put and
    // the followers take over from there. Both offsets are added, so (0, 1, 0) and (0, 0, 5) put
    // the goal (0, 1, 5) away from the target.
    glm::vec3 target = followerTarget ? followerTarget->Position() : GetTransform().Position();
    for (const engine::Ref<SmoothFollow>& held : {FollowerXY, FollowerZ}) {
        if (const SmoothFollow* follower = held.Get()) {
            target += follower->Offset;
        }
    }
    const bool flies = FollowerXY.Get() != nullptr || FollowerZ.Get() != nullptr;
    // Keeps the division below from zero: a Duration of 0 counts as 0.0001 s, so a frame of 0.016
    // s steps by 160 and the clamp ends the move at once.
    const float duration = std::max(Duration, 1e-4F);
    while (true) {
        const auto step =
            static_cast<float>(engine::Engine::Current().Time().DeltaTime()) / duration;
        normAnimTime = std::clamp(normAnimTime + (forwards ? step : -step), 0.0F, 1.0F);
        // The z scale stays 1 even at progress 0, so the hidden test in HideBuddyUI can use x but
        // not z.
        GetTransform().SetLocalScale(
            glm::vec3(Along(CurveX, normAnimTime), Along(CurveY, normAnimTime), 1.0F));
        if (flies) {
            // Without a curve, a flight from x 2 to x 6 is at x 3 when the progress is 0.25.
            GetTransform().SetPosition(source +
                                       (target - source) * Along(CurvePosition, normAnimTime));
        } else {
            GetTransform().SetLocalPosition(restLocalPosition);
        }
        if (normAnimTime >= 1.0F) {
            SetFollowers(true);
            break;
        }
        if (normAnimTime <= 0.0F) {
            // The plain pointer was taken before the waits between frames, so the reference is
            // tested again before use. The followers stay off after a shrink.
            if (particles != nullptr && ProjectionParticles) {
                particles->StopEmitting();
            }
            break;
        }
        co_await engine::NextFrame{};
    }
    animating = false;
}

// ShowBuddyUI is overloaded, so the cast picks the version without arguments, which runs the
// animated show.
void BuddyUIManager::Reflect(engine::TypeBuilder<BuddyUIManager>& type) {
    type.Name("Pim.BuddyUIManager")
        .Base<Utils::CustomComponent>()
        .Field("BuddyUI", &BuddyUIManager::BuddyUI)
        .Field("FollowerXY", &BuddyUIManager::FollowerXY)
        .Field("FollowerZ", &BuddyUIManager::FollowerZ)
        .Field("Duration", &BuddyUIManager::Duration)
        .Tooltip("seconds")
        .Field("CurveX", &BuddyUIManager::CurveX)
        .Field("CurveY", &BuddyUIManager::CurveY)
        .Field("CurvePosition", &BuddyUIManager::CurvePosition)
        .Field("ShowUISound", &BuddyUIManager::ShowUISound)
        .Field("HideUISound", &BuddyUIManager::HideUISound)
        .Field("ProjectionParticles", &BuddyUIManager::ProjectionParticles)
        .Field("RewardPanelClosed", &BuddyUIManager::RewardPanelClosed)
        .Method("ShowBuddyUI",
                static_cast<void (BuddyUIManager::*)()>(&BuddyUIManager::ShowBuddyUI))
        .Method("HideBuddyUI", &BuddyUIManager::HideBuddyUI)
        .Method("ClickedOutsideUI", &BuddyUIManager::ClickedOutsideUI)
        .Method("ClickedCloseButton", &BuddyUIManager::ClickedCloseButton)
        .Method("ReloadCurrentScene", &BuddyUIManager::ReloadCurrentScene)
        .Method("LoadScene", &BuddyUIManager::LoadScene)
        .Method("LoadSceneUp", &BuddyUIManager::LoadSceneUp);
}

}  // namespace Pim
