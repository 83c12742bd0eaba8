#pragma once

// SyncPoint: lets two characters meet. Each character's machine runs a SyncPoint with the same
// Identifier (compared trimmed and without regard to case), entered with the partner's CharacterAI
// (or a transform that carries it, as TargetRobot hands on) as the state object; both leave their
// sync points in the same frame.
//
// The side that arrives first becomes ReadyToSync and ends at once, handing the partner on; its
// transitions (each target carrying a SyncConditional) then lead it elsewhere while the sync is
// pending and back to the sync point later. The side that arrives second waits frame by frame.
// When the first comes back both settle on the next frame and leave together; the transitions
// after a completed sync are the plain SyncConditional ones. With Timeout >= 0, a first side that
// comes back Timeout seconds or more after it first arrived cancels both characters back to their
// default states. Every reset of a character's machine returns its sync points to NoSync.
//
// A state object that is not a character, or a partner without a matching sync point, cancels
// this character back to its default state.

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class SyncPoint : public AIBehaviour {
public:
    enum class State { NoSync = 0, ReadyToSync = 1, Waiting = 2 };
    enum class Action {
        Invalid = 0,
        Loop = 1,
        Transition = 2,
        SyncedTransition = 3,
        Wait = 4,
        StartTimeoutAndLoop = 5
    };
    struct PairedState {
        State MyState = State::NoSync;
        State OtherState = State::NoSync;
        friend auto operator<=>(const PairedState&, const PairedState&) = default;
    };
    struct TransitionResult {
        State NewState = State::NoSync;
        Action Result = Action::Invalid;
    };
    static PairedState Key(State mine, State other) { return {mine, other}; }
    static TransitionResult Value(State state, Action action) { return {state, action}; }

    std::string Identifier;
    // Seconds; negative waits for ever.
    float Timeout = -1.0F;

    State CurrentState = State::NoSync;
    // The frame at which both sides leave; -1 when none is set.
    long long SyncOnFrame = -1;
    engine::Ref<SyncPoint> MatchingSyncPoint;
    // Raised on each side as both leave together, with the partner's character.
    engine::EventHook<CharacterAI*> OnSynced;

    void Initialize() override;
    engine::Routine AIRoutine() override;
    // Logs an error for every transition whose target lacks a SyncConditional; returns true.
    bool ConsistentInternalState();

    PIM_REFLECTABLE(SyncPoint);

protected:
    void OnDisable() override;

private:
    SyncPoint* FindPartner(CharacterAI& partner) const;
    void Abandon();

    std::map<PairedState, TransitionResult> transitions;
    double timeoutStart = -1.0;
    engine::Connection resetConnection;
};

}  // namespace Pim::AI
