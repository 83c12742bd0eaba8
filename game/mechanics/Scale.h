#pragma once

// Scale: a weighing pan on a spring that fills up in three steps while it is loaded. Each physics
// step the spring's frequency is set to ScaleStiffness and its stretch (the distance between its
// two anchors) over RequiredDistance is shown on Slider, whose fill image is tinted from
// SliderColor1 to SliderColor2 by that value. While the stretch is above RequiredDistance one
// step fills every SecondsPerFillIn seconds, up to three, and the third raises OnFillUp (and
// Common). Taking the load off empties it again unless it was full: full is final.
//
// Each step shown lights one more of FillImage1..3 (FillSprite, the rest UnfilledSprite) and plays
// its FillSound at the scale, stopping the others; back at 0 every sound stops. A slider without
// a fill image is reported ("No fill image to show") each step; the scale works on.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/reflect/EventHook.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class Scale : public Utils::CustomComponent {
public:
    engine::Ref<engine::physics2d::SpringJoint2D> Joint;
    // Hertz.
    float ScaleStiffness = 1.0F;
    // Metres of stretch that count as loaded.
    float RequiredDistance = 0.3F;
    // Seconds.
    float SecondsPerFillIn = 1.0F;
    engine::Color SliderColor1{1.0F, 0.0F, 0.0F, 1.0F};
    engine::Color SliderColor2{0.0F, 1.0F, 0.0F, 1.0F};
    engine::Ref<engine::ui::Slider> Slider;
    std::string UnfilledSprite;
    std::string FillSprite;
    engine::Ref<engine::ui::Image> FillImage1;
    engine::Ref<engine::ui::Image> FillImage2;
    engine::Ref<engine::ui::Image> FillImage3;
    Audio::SoundClip FillSound1;
    Audio::SoundClip FillSound2;
    Audio::SoundClip FillSound3;
    engine::EventHook<> OnFillUp;
    engine::EventHook<> OnFillUpCommon;

    int Filled() const { return filled; }

    static void Reflect(engine::TypeBuilder<Scale>& type);

protected:
    void FixedUpdate() override;

private:
    void ShowFill();
    engine::ui::Image* FillOfSlider();

    bool lookedForFill = false;
    engine::Ref<engine::ui::Image> fill;
    int filled = 0;
    // Game time the current step began; -1 while idle.
    double startFill = -1.0;
    int previousFill = 0;
};

}  // namespace Pim
