// Widget tweens on the generic value tween, each bound to its widget's object.
#include "platform/tween/ui_tweens.h"

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace quill::platform {

// Each shortcut wraps one widget property in a getter and a setter and hands them to the world's
// tween manager, which reads the start value when the tween begins and writes a blend on every
// step. The lambdas hold a plain pointer to the widget and do not own it. The widget's object is
// passed as the target, so destroying that object drops the tween.
Tween DoFade(PanelGroup& panel, float to, float duration) {
    PanelGroup* p = &panel;
    return panel.GetWorld().Tweens().To<float>([p] { return p->Alpha(); }, [p](float a) { p->SetAlpha(a); },
                                               to, duration, &panel.GetObject());
}

Tween DoFade(Image& image, float to, float duration) {
    Image* i = &image;
    // Image::SetAlpha does not clamp, so an ease that overshoots reaches color.a as it is.
    return image.GetWorld().Tweens().To<float>([i] { return i->Alpha(); }, [i](float a) { i->SetAlpha(a); },
                                               to, duration, &image.GetObject());
}

Tween DoFade(TextLabel& label, float to, float duration) {
    TextLabel* l = &label;
    return label.GetWorld().Tweens().To<float>([l] { return l->color.a; }, [l](float a) { l->SetAlpha(a); },
                                               to, duration, &label.GetObject());
}

Tween DoFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    // SetFillAmount clamps to 0..1, so an overshoot to 1.1 is stored as 1.
    return image.GetWorld().Tweens().To<float>([i] { return i->FillAmount(); },
                                               [i](float v) { i->SetFillAmount(v); }, to, duration,
                                               &image.GetObject());
}

Tween DoValue(Slider& slider, float to, float duration) {
    Slider* s = &slider;
    return slider.GetWorld().Tweens().To<float>([s] { return s->Value(); }, [s](float v) { s->SetValue(v); },
                                                to, duration, &slider.GetObject());
}

Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* r = &rect;
    // Both axes share one u, so the path is straight: (0, 0) to (100, 50) passes (50, 25) halfway.
    return rect.GetWorld().Tweens().To<glm::vec2>([r] { return r->anchoredPosition; },
                                                  [r](glm::vec2 p) { r->anchoredPosition = p; }, to, duration,
                                                  &rect.GetObject());
}

}  // namespace quill::platform
