/*
 * Plays the speaking side of a conversation. The routine first interrupts the listener, whose own
 * interrupt then decides how it reacts, and after that shows the speaking by a tint and a sound
 * until the time is up. The tint is undone in CleanUp and not at the end of the routine, so a
 * cancelled talk loses its colour too.
 */
#include "game/ai/behaviours/Talk.h"

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "game/ai/AIInterrupt.h"
#include "game/ai/CharacterAI.h"

namespace Pim::AI {

PIM_REFLECT(
    Talk, "Pim.AI.Talk",
    .Base<AIBehaviour>().Field("WaitTime", &Talk::WaitTime).Field("AudioGroup", &Talk::AudioGroup));

namespace {
// The property the shaders multiply a surface by.
constexpr std::string_view TINT_PROPERTY = "_Color";
}  // namespace

void Talk::Tint(const float r, const float g, const float b) {
    CharacterAI* character = Character();
    if (character == nullptr) {
        return;
    }
    // The renderer is looked up on first use and again only if the kept one has gone.
    if (tinted.Get() == nullptr) {
        tinted = character->GetGameObject().GetComponentInChildren<engine::render::Renderer>();
    }
    if (engine::render::Renderer* renderer = tinted.Get()) {
        renderer->Material().SetColor(TINT_PROPERTY, engine::Color{r, g, b, 1.0F});
    }
}

engine::Routine Talk::AIRoutine() {
    CharacterAI* self = Character();
    CharacterAI* listener = nullptr;
    if (engine::Transform* target = StateObjectTransform()) {
        listener = target->GetGameObject().GetComponent<CharacterAI>();
    }
    // A character that is its own target counts as having no listener, so it doesn't interrupt
    // itself.
    if (listener != nullptr && listener != self) {
        TalkInterrupt* interrupt = nullptr;
        for (const auto& candidate : listener->Interrupts()) {
            // A failed cast stores null, so after a loop without a match interrupt is null again.
            if ((interrupt = dynamic_cast<TalkInterrupt*>(candidate.Get())) != nullptr) {
                break;
            }
        }
        if (interrupt != nullptr && self != nullptr) {
            interrupt->Activate(&self->GetTransform());
        } else {
            listener->ActivateInterrupt(nullptr);
        }
    } else {
        // Cleared so that the tint below shows a talk without a listener.
        listener = nullptr;
    }
    // Too short a time skips the tint and the sound, but the listener has been interrupted by
    // then.
    if (WaitTime > SHORTEST_WAIT_SECONDS) {
        if (listener != nullptr) {
            Tint(0.0F, 0.0F, 1.0F);
        } else {
            Tint(0.0F, 1.0F, 1.0F);
        }
        if (!AudioGroup.empty() && engine::audio::AudioService::HasCurrent()) {
            engine::audio::AudioService::Current().Play(AudioGroup, 1.0F);
        }
        co_await WaitGameSeconds(WaitTime);
    }
}

void Talk::CleanUp(bool isCancelled) {
    static_cast<void>(isCancelled);
    Tint(1.0F, 1.0F, 1.0F);
}

}  // namespace Pim::AI
