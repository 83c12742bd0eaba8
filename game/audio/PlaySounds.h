#pragma once
// PlaySounds: plays named groups once at full volume when scene events call it, at most once
// per MinPeriodPerSoundgroup seconds of game time per group. A group never played counts as
// last played at -2 x MinPeriodPerSoundgroup, and a play needs strictly more than the period
// since then. The 3D forms play at this object's position at that moment (they do not follow
// it). Enabling the component forgets every play time.
#include <map>
#include <string>

#include "game/framework/CustomComponent.h"

namespace Pim {

class PlaySounds : public Utils::CustomComponent {
public:
    std::string DefaultSoundGroup;
    float MinPeriodPerSoundgroup = -1.0F;
    // Group name -> game time of its last play.
    std::map<std::string, float, std::less<>> lastPlayed;

    // With DefaultSoundGroup.
    void PlaySound();
    void PlaySound(const std::string& group);
    void PlaySound3D();
    void PlaySound3D(const std::string& group);

    static void Reflect(engine::TypeBuilder<PlaySounds>& type);

protected:
    void OnEnable() override;

private:
    // True (and the time remembered) when the group may play now.
    bool Due(const std::string& group);
};

}  // namespace Pim
