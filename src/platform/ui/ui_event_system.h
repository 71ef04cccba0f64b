// UiEventSystem: routes the primary pointer to UI widgets each frame and keeps the focused input field.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace quill::platform {

class Component;
class InputField;
class Object;
class UiPointerHandler;
class World;
struct UiNode;
struct UiPointerEvent;

// One per world, made on first use and gone with the world. The frame loop calls Update() in step 1,
// right after the backend has fed Input, in windowed and headless runs alike; Input itself still sees
// every press, so game code asks PressedOnUiThisFrame() / PointerOverUi() to ignore presses the UI took.
//
// Hit testing: the top-most (last drawn) object under the pointer with an active raycast-target Image or
// TextLabel, inside its clip, whose panel groups block the pointer. The press goes to the nearest
// UiPointerHandler at or above it (within its canvas) if its panel groups are interactable; otherwise the
// press is taken but nothing reacts. A press elsewhere ends the focused input field's edit.
class UiEventSystem {
public:
    static constexpr float DefaultDragThreshold = 10.0f;  // window pixels

    static UiEventSystem& Of(World& world);
    // The live world's, or nullptr between worlds.
    static UiEventSystem* Current();

    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // Layouts, then the pointer (down, drags, up and click), then typing into the focused field.
    void Update();

    // As of this frame's Update: the pointer is over UI that takes presses.
    bool PointerOverUi() const { return overUi_; }
    // The press that began this frame landed on UI.
    bool PressedOnUiThisFrame() const { return pressedOnUiThisFrame_; }
    // The held press (or the last one, once released) began on UI.
    bool PressOnUi() const { return pressOnUi_; }

    // Fresh hit tests against the current tree, for code that runs before this frame's Update.
    Object* Raycast(glm::vec2 window) const;
    bool TakesPressAt(glm::vec2 window) const;

    InputField* FocusedInputField() const;
    // The field has the focus, even while it is being switched off.
    bool HoldsFocus(const InputField& field) const;
    // Ends the edit of the field that had the focus (its onEndEdit), then focuses `field` (nullptr: none).
    void SetFocusedInputField(InputField* field);

    // The object whose handler holds the press (null once a drag of another handler took it over), the
    // one being dragged, and whether the pointer is over the press's handler now.
    Object* PressedObject() const { return press_.object; }
    Object* DraggedObject() const { return dragging_ ? drag_.object : nullptr; }
    bool PressedObjectUnderPointer() const { return pressUnderPointer_; }

    float dragThreshold = DefaultDragThreshold;

private:
    struct Target {
        Object* object = nullptr;
        Component* component = nullptr;
        UiPointerHandler* handler = nullptr;
    };

    explicit UiEventSystem(World& world);
    void Forget(const Object& object);
    int forgetConnection_ = 0;
    // The target's handler while its component is still there, active and enabled.
    UiPointerHandler* Resolve(const Target& target) const;
    // The focused field while it is still attached, active or not (it may be being switched off).
    InputField* FocusHolder() const;
    static Target FindTarget(const UiNode& hit, bool forDrag);
    static bool Takes(const UiNode& hit);
    void BeginPress(const std::vector<UiNode>& nodes, glm::vec2 at);
    void TrackPointer(const std::vector<UiNode>& nodes, glm::vec2 at);
    void EndPress(const std::vector<UiNode>& nodes, glm::vec2 at);
    UiPointerEvent EventAt(glm::vec2 at) const;

    World& world_;
    Target press_;
    Target drag_;
    Target focused_;
    bool pressActive_ = false;
    bool dragging_ = false;
    glm::vec2 pressStart_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool overUi_ = false;
    bool pressedOnUiThisFrame_ = false;
    bool pressOnUi_ = false;
    bool pressUnderPointer_ = false;
};

}  // namespace quill::platform
