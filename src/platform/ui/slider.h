// Slider: a value between min and max, set from code or by pressing and dragging along its track.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Object;

// Left to right. The value drives the fill rect's right anchor (anchorMax.x) and the handle's x anchors,
// both as fractions of the track: the handle's parent, else the fill's parent, else the slider itself.
// A press on the track jumps the value there; a press on the handle keeps the grab point under the finger.
class Slider : public Selectable, public UiPointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Object* fillRect = nullptr;    // with a RectTransform; a child, usually
    Object* handleRect = nullptr;  // with a RectTransform; a child, usually
    UiEvent<float> onValueChanged;

    float Value() const;
    // Clamps (and rounds, with wholeNumbers); notifies only on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool HandlesDrag() const override { return true; }
    bool DragsWithoutThreshold() const override { return true; }
    void OnUiPointerDown(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 window);
    Object* Track() const;

    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // track units between the pointer and the handle's centre
};

}  // namespace quill::platform
