#include "game/audio/AudioTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/audio/BusSoundAdjuster.h"
#include "game/audio/ParameterSoundClip.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/PlaySoundGroupEvent.h"
#include "game/audio/PlaySounds.h"
#include "game/audio/SoundClip.h"
#include "game/audio/SoundTest.h"

namespace Pim::Audio {

void RegisterAudioTypes(engine::TypeRegistry& types) {
    types.Register<SingleSoundGroup, SoundClip, PlaySoundClip, PlaySounds,
                   PlaySoundGroupEvent::SoundGroupSetting, PlaySoundGroupEvent, BusSoundAdjuster,
                   SoundTest, ParameterSoundClip>();
}

}  // namespace Pim::Audio
