// Slider value, visuals and pointer dragging.
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

// Keeps a value in range and shows it as anchor fractions on the fill and the handle. A pointer
// position becomes a fraction of the track in SetFromPointer(), then passes through
// SetNormalizedValue() and SetValue(), which notifies. Visuals are refreshed on each set and each
// frame, so changes to the public range fields show without a call.
float Slider::Clamp(float value) const {
    // std::clamp needs its bounds in order, while minValue may be the larger one for a reversed
    // slider.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) value = std::round(value);
    return std::clamp(value, lo, hi);
}

float Slider::Value() const {
    // Clamped again on reading, since the range may have changed after value_ was stored.
    return Clamp(value_);
}

void Slider::SetValue(float value) {
    float before = Value();
    SetValueWithoutNotify(value);
    // Compares clamped values, so setting 5 on a slider already at its maximum of 1 does not
    // notify.
    if (Value() != before) onValueChanged.Invoke(Value());
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a reversed range: from 10 to 0, the value 2.5 gives 0.75.
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::OnFrame() {
    Selectable::OnFrame();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect ? fillRect->GetComponent<RectTransform>() : nullptr) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect ? handleRect->GetComponent<RectTransform>() : nullptr) {
        handle->anchorMin.x = handle->anchorMax.x = n;
    }
}

Object* Slider::Track() const {
    if (handleRect && handleRect->Parent()) return handleRect->Parent();
    if (fillRect && fillRect->Parent()) return fillRect->Parent();
    return &GetObject();
}

void Slider::OnUiPointerDown(const UiPointerEvent& e) {
    // Cleared first, so a press on the bare track does not inherit the offset of an earlier grab.
    grabOffset_ = 0.0f;
    if (!IsInteractable()) return;
    std::optional<UiNode> track = UiNodeOf(*Track());
    std::optional<UiNode> handle = handleRect ? UiNodeOf(*handleRect) : std::nullopt;
    if (track && handle && handle->geometry.ContainsWindowPoint(e.position)) {
        std::optional<glm::vec2> pointer = track->geometry.WindowToLocal(e.position);
        std::optional<glm::vec2> centre = track->geometry.WindowToLocal(handle->geometry.WindowCenter());
        if (pointer && centre) grabOffset_ = pointer->x - centre->x;
    }
    SetFromPointer(e.position);
}

void Slider::OnUiDrag(const UiPointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(glm::vec2 window) {
    std::optional<UiNode> track = UiNodeOf(*Track());
    if (!track) return;
    std::optional<glm::vec2> local = track->geometry.WindowToLocal(window);
    const UiRect& r = track->geometry.rect;
    if (!local || r.Size().x <= 0.0f) return;
    // On a track from -100 to 100, a pointer at 30 with a grab offset of 10 gives 120 / 200 = 0.6.
    SetNormalizedValue((local->x - grabOffset_ - r.min.x) / r.Size().x);
}

}  // namespace quill::platform
