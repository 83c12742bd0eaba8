/*
 * Turns the stretch of a spring into a slider reading and a three-step fill. FixedUpdate measures
 * the stretch, moves and tints the slider, then advances or empties the fill, and calls ShowFill
 * only when the count differs from the one last shown. The clamped ratio drives the slider, while
 * the unclamped one decides whether the scale counts as loaded. A negative startFill means that no
 * step is being timed.
 */
#include "game/mechanics/Scale.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/mechanics/GameClock.h"

namespace Pim {

// The search runs once and its outcome is kept, even a failed one, so a slider or fill image
// assigned after the first call is not picked up.
engine::ui::Image* Scale::FillOfSlider() {
    if (!lookedForFill) {
        lookedForFill = true;
        if (const engine::ui::Slider* slider = Slider.Get()) {
            if (const engine::ui::RectTransform* area = slider->Fill.Get()) {
                if (auto* image = area->GetGameObject().GetComponent<engine::ui::Image>()) {
                    fill = engine::Ref<engine::ui::Image>(*image);
                }
            }
        }
    }
    return fill.Get();
}

void Scale::FixedUpdate() {
    engine::physics2d::SpringJoint2D* joint = Joint.Get();
    if (joint == nullptr) {
        return;
    }
    joint->SetFrequency(ScaleStiffness);
    const float stretch = glm::distance(joint->AnchorWorld(), joint->ConnectedAnchorWorld());
    // A RequiredDistance of 0 or less gives 0, which avoids dividing by zero and means the scale
    // never counts as loaded. With 0.3, a stretch of 0.15 gives 0.5, and 0.45 gives 1.5, shown as
    // 1.
    const float r = RequiredDistance > 0.0F ? stretch / RequiredDistance : 0.0F;
    const float shown = std::clamp(r, 0.0F, 1.0F);
    if (engine::ui::Slider* slider = Slider.Get()) {
        slider->SetNormalizedValue(shown);
        if (engine::ui::Image* image = FillOfSlider()) {
            image->Tint = SliderColor1 + (SliderColor2 - SliderColor1) * shown;
        } else {
            Warning("No fill image to show");
        }
    }
    const double now = GameNow();
    if (r > 1.0F) {
        if (filled < 3) {
            // The first loaded step only starts the clock; the fill can come on a later one, once
            // more than SecondsPerFillIn has passed.
            if (startFill < 0.0) {
                startFill = now;
            }
            if (now - startFill > static_cast<double>(SecondsPerFillIn)) {
                startFill = now;
                ++filled;
                // Tested right after the increment, so the events fire once, on the change from 2
                // to 3. Listeners run before ShowFill has lit the third image.
                if (filled == 3) {
                    OnFillUp.Invoke();
                    OnFillUpCommon.Invoke();
                }
            }
        }
        if (filled == 3) {
            startFill = -1.0;
        }
    } else {
        // Unloading at 1 or 2 loses the steps gained; 3 is kept.
        if (filled != 3) {
            filled = 0;
        }
        startFill = -1.0;
    }
    if (filled != previousFill) {
        ShowFill();
        previousFill = filled;
    }
}

void Scale::ShowFill() {
    engine::ui::Image* images[] = {FillImage1.Get(), FillImage2.Get(), FillImage3.Get()};
    Audio::SoundClip* sounds[] = {&FillSound1, &FillSound2, &FillSound3};
    for (int i = 0; i < 3; ++i) {
        if (images[i] != nullptr) {
            images[i]->SpritePath = i < filled ? FillSprite : UnfilledSprite;
        }
        // With filled at 2, images 1 and 2 are lit and only the second sound plays. At 0 no index
        // matches, so all three stop.
        if (i + 1 == filled) {
            if (!sounds[i]->IsPlaying()) {
                sounds[i]->Play3D(GetTransform(), 1.0F);
            }
        } else {
            sounds[i]->Stop();
        }
    }
}

PIM_REFLECT(Scale, "Pim.Scale",
            .Base<Utils::CustomComponent>()
                .Field("Joint", &Scale::Joint)
                .Field("ScaleStiffness", &Scale::ScaleStiffness)
                .Tooltip("hertz")
                .Field("RequiredDistance", &Scale::RequiredDistance)
                .Tooltip("metres")
                .Field("SecondsPerFillIn", &Scale::SecondsPerFillIn)
                .Tooltip("seconds")
                .Field("SliderColor1", &Scale::SliderColor1)
                .Field("SliderColor2", &Scale::SliderColor2)
                .Field("Slider", &Scale::Slider)
                .Field("UnfilledSprite", &Scale::UnfilledSprite)
                .Field("FillSprite", &Scale::FillSprite)
                .Field("FillImage1", &Scale::FillImage1)
                .Field("FillImage2", &Scale::FillImage2)
                .Field("FillImage3", &Scale::FillImage3)
                .Field("FillSound1", &Scale::FillSound1)
                .Field("FillSound2", &Scale::FillSound2)
                .Field("FillSound3", &Scale::FillSound3)
                .Field("OnFillUp", &Scale::OnFillUp)
                .Field("OnFillUpCommon", &Scale::OnFillUpCommon));

}  // namespace Pim
