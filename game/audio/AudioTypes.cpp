/*
 * Enters this folder's sound components and records in the type registry with one call, then has
 * the engine's audio module enter its own types in the same registry.
 */
#include "game/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/Body2DSoundClip.h"
#include "game/audio/BusSoundAdjuster.h"
#include "game/audio/CollisionSound.h"
#include "game/audio/HingeSoundClip.h"
#include "game/audio/ParameterSoundClip.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/audio/PlaySounds.h"
#include "game/audio/RandomAreaSound.h"
#include "game/audio/ScrollViewSoundTrigger.h"
#include "game/audio/SoundArea.h"
#include "game/audio/SoundClip.h"
#include "game/audio/SoundTest.h"

namespace Pim::Audio {

void RegisterAudioTypes(engine::TypeRegistry& types) {
    // A new sound type needs its header included above and its name in this list before content
    // can name it; nested records such as SoundGroupSetting are listed in their own right.
    types.Register<SingleSoundGroup, SoundClip, PlaySoundClip, PlaySounds,
                   PlaySoundGroupEvent::SoundGroupSetting, PlaySoundGroupEvent, BusSoundAdjuster,
                   SoundTest, ParameterSoundClip, CollisionSound, HingeSoundClip, Body2DSoundClip,
                   RandomAreaSound, SoundArea, ScrollViewSoundTrigger>();
    // The listener the physics and area sounds measure from.
    engine::audio::RegisterAudioTypes(types);
}

}  // namespace Pim::Audio
