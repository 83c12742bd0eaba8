/*
 * Runs the meeting of two characters as a table-driven state machine. Each side looks up the pair
 * of its own state and its partner's, stores the new state and carries out the action. The two
 * sides share no lock or message: they read each other's CurrentState and write each other's
 * SyncOnFrame directly. CurrentState outlives the routine, which is how a side that left as
 * ReadyToSync resumes there on its next visit. Initialize must run before AIRoutine, since it
 * fills the table.
 */
#include "game/ai/SyncPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/routine/RoutineWaits.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/SyncConditional.h"
#include "game/framework/StringExtensions.h"

namespace Pim::AI {

PIM_REFLECT(SyncPoint, "Pim.AI.SyncPoint",
            .Base<AIBehaviour>()
                .Field("Identifier", &SyncPoint::Identifier)
                .Field("Timeout", &SyncPoint::Timeout)
                .Field("OnSynced", &SyncPoint::OnSynced));

namespace {
long long FrameNumber() {
    return static_cast<long long>(engine::Engine::Current().Time().FrameCount());
}
double Now() {
    return engine::Engine::Current().Time().Time();
}
}  // namespace

void SyncPoint::Initialize() {
    using S = State;
    using A = Action;
    MatchingSyncPoint.Reset();
    CurrentState = S::NoSync;
    // Keys are (mine, partner's), values (my new state, action), and all nine pairs are present,
    // so the lookup with at() does not throw. First side: NoSync, ReadyToSync, then out by
    // Transition. Second side: NoSync, ReadyToSync, Waiting, then Wait each frame. When the first
    // returns it goes from ReadyToSync to Waiting to NoSync, and the second, now reading (Waiting,
    // NoSync), follows it.
    transitions = {
        {Key(S::NoSync, S::NoSync), Value(S::ReadyToSync, A::StartTimeoutAndLoop)},
        {Key(S::NoSync, S::ReadyToSync), Value(S::ReadyToSync, A::Loop)},
        {Key(S::NoSync, S::Waiting), Value(S::NoSync, A::Invalid)},
        {Key(S::ReadyToSync, S::NoSync), Value(S::ReadyToSync, A::Transition)},
        {Key(S::ReadyToSync, S::ReadyToSync), Value(S::Waiting, A::Loop)},
        {Key(S::ReadyToSync, S::Waiting), Value(S::Waiting, A::Loop)},
        {Key(S::Waiting, S::NoSync), Value(S::NoSync, A::SyncedTransition)},
        {Key(S::Waiting, S::ReadyToSync), Value(S::Waiting, A::Wait)},
        {Key(S::Waiting, S::Waiting), Value(S::NoSync, A::SyncedTransition)},
    };
    // One subscription per machine: the new connection replaces (and so drops) the one made by
    // the machine's previous rebuild.
    if (CharacterAI* character = Character()) {
        resetConnection =
            character->OnStateMachineReset.Subscribe([this] { CurrentState = State::NoSync; });
    }
}

void SyncPoint::OnDisable() {
    // Assigning an empty connection drops the subscription, so machine resets no longer reach this
    // sync point until Initialize runs again.
    resetConnection = engine::Connection();
}

bool SyncPoint::ConsistentInternalState() {
    for (const StateTransition& transition : Transitions) {
        AIBehaviour* target = transition.NextState.Get();
        // An unset or destroyed target is reported too, and the loop goes on so that each bad
        // transition gets its own message.
        if (target == nullptr || target->GetComponent<SyncConditional>() == nullptr) {
            Error(
                "StateTransition from SyncPoint does not have a SyncConditional, this is almost "
                "certainly an error");
        }
    }
    return true;
}

SyncPoint* SyncPoint::FindPartner(CharacterAI& partner) const {
    for (const auto& behaviour : partner.Behaviours()) {
        auto* candidate = dynamic_cast<SyncPoint*>(behaviour.Get());
        if (candidate != nullptr &&
            Utils::StringExtensions::RoughlyEquals(candidate->Identifier, Identifier)) {
            return candidate;
        }
    }
    return nullptr;
}

// Clears this side only; the partner's state and link stay as they are.
void SyncPoint::Abandon() {
    CurrentState = State::NoSync;
    MatchingSyncPoint.Reset();
    if (CharacterAI* character = Character()) {
        character->CancelCurrentBehaviour();
    }
}

engine::Routine SyncPoint::AIRoutine() {
    auto* partnerCharacter = StateObject.As<CharacterAI>();
    if (partnerCharacter == nullptr && StateObject.Transform() != nullptr) {
        partnerCharacter = StateObject.Transform()->GetGameObject().GetComponent<CharacterAI>();
    }
    // The character itself is refused as partner, because the search below would then turn up its
    // own sync points.
    if (partnerCharacter == nullptr || partnerCharacter == Character()) {
        Warning("SyncPoint needs the partner's character as its state object");
        Abandon();
        co_return;
    }
    // Held as a handle, since the partner may be destroyed while this routine waits between
    // frames.
    const engine::Ref<CharacterAI> partnerRef(partnerCharacter);
    bool loop = true;
    while (loop) {
        CharacterAI* partner = partnerRef.Get();
        if (partner == nullptr) {
            Abandon();
            co_return;
        }
        // The partner's sync point is searched for only at the start of a meeting; later passes
        // and visits keep the link.
        if (CurrentState == State::NoSync) {
            MatchingSyncPoint = FindPartner(*partner);
        }
        SyncPoint* other = MatchingSyncPoint.Get();
        if (other == nullptr) {
            Warning({"No SyncPoint", Identifier, "on", partner->ObjectName()});
            Abandon();
            co_return;
        }
        loop = false;
        const TransitionResult result = transitions.at(Key(CurrentState, other->CurrentState));
        // Stored before the action runs, so the partner already sees the new state while this side
        // waits in SyncedTransition.
        CurrentState = result.NewState;
        switch (result.Result) {
            case Action::Loop:
                loop = true;
                break;
            case Action::StartTimeoutAndLoop:
                loop = true;
                // The clock starts only when this side arrives first, and a later visit as
                // ReadyToSync does not restart it.
                if (Timeout >= 0.0F) {
                    timeoutStart = Now();
                }
                break;
            case Action::Wait:
                loop = true;
                co_await engine::NextFrame{};
                break;
            case Action::Transition:
                StateObject = StateValue(*partner);
                // The timeout is checked only on a visit that finds the partner still at NoSync;
                // no timer runs in between. With Timeout 5 and a first arrival at 10 s, a visit at
                // 14 s moves on and one at 15 s cancels both.
                if (Timeout >= 0.0F && Now() - timeoutStart >= static_cast<double>(Timeout)) {
                    other->CurrentState = State::NoSync;
                    other->MatchingSyncPoint.Reset();
                    partner->CancelCurrentBehaviour();
                    // Back to NoSync, so that the next meeting does not continue with the old
                    // start time.
                    CurrentState = State::NoSync;
                    MatchingSyncPoint.Reset();
                    if (CharacterAI* character = Character()) {
                        character->CancelCurrentBehaviour();
                    }
                }
                break;
            case Action::SyncedTransition:
                // The side that gets here first sets the frame for both: at frame 100 it writes
                // 101 to each. A side that finds its partner's frame set keeps the one written
                // into its own.
                if (other->SyncOnFrame == -1) {
                    SyncOnFrame = FrameNumber() + 1;
                    other->SyncOnFrame = SyncOnFrame;
                }
                while (FrameNumber() < SyncOnFrame) {
                    co_await engine::NextFrame{};
                }
                // Cleared before the event is raised, so the next meeting can choose a new frame.
                SyncOnFrame = -1;
                OnSynced.Invoke(partner);
                break;
            case Action::Invalid:
                break;
        }
    }
}

}  // namespace Pim::AI
