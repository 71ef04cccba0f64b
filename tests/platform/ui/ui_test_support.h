// UI test helpers: a canvas on the bare engine, rect objects, and pointer gestures fed through frames.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill::testing {

struct UiEngine : Engine {
    platform::Object* root = nullptr;
    platform::Canvas* canvas = nullptr;

    explicit UiEngine(int width = 540, int height = 960) {
        world.Display().windowWidth = width;
        world.Display().windowHeight = height;
        root = Create("Canvas");
        canvas = root->AddComponent<platform::Canvas>();
    }

    platform::Input& In() { return world.GetInput(); }

    // A rect centred on `position` (canvas units from the parent's centre, y up).
    platform::Object* Rect(const std::string& name, platform::Object* parent, glm::vec2 position,
                           glm::vec2 size) {
        platform::Object* o = Create(name, parent ? parent : root);
        auto* rt = o->AddComponent<platform::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }
    platform::Image* ImageRect(const std::string& name, platform::Object* parent, glm::vec2 position,
                               glm::vec2 size) {
        return Rect(name, parent, position, size)->AddComponent<platform::Image>();
    }

    // Canvas units from the window's centre (y up) to window pixels.
    glm::vec2 At(glm::vec2 canvasFromCentre) {
        const auto& d = world.Display();
        float s = canvas->ScaleFactor();
        return {d.windowWidth * 0.5f + canvasFromCentre.x * s,
                d.windowHeight * 0.5f - canvasFromCentre.y * s};
    }

    void Press(glm::vec2 window) {
        In().InjectPointerMove(window);
        In().InjectPointerDown(window);
        Step();
    }
    void MoveTo(glm::vec2 window) {
        In().InjectPointerMove(window);
        Step();
    }
    void Release(glm::vec2 window) {
        In().InjectPointerUp(window);
        Step();
    }
    void Tap(glm::vec2 window) {
        Press(window);
        Release(window);
    }
    // Press, `steps` frames of even movement, release where it ends.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }
};

}  // namespace quill::testing
