// Pointer routing to widgets, drag hand-over, click detection and text input focus.
#include "platform/ui/ui_event_system.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_node.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

namespace {

// Either component is enough: when the image is missing, disabled or not a raycast target, the
// label on the same object is still tried.
bool IsRaycastTarget(const Object& object) {
    const Image* image = object.GetComponent<Image>();
    if (image && image->raycastTarget && image->IsActiveAndEnabled()) return true;
    const TextLabel* label = object.GetComponent<TextLabel>();
    return label && label->raycastTarget && label->IsActiveAndEnabled();
}

// Scans from the back because CollectUiNodes lists nodes in drawing order, so the last match is
// the one on top. The result points into `nodes` and is valid only while that vector is left
// unchanged.
const UiNode* HitAt(const std::vector<UiNode>& nodes, glm::vec2 at) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const UiNode& n = *it;
        // A node that fails one of these tests does not stop the search: the pointer falls through
        // to whatever was drawn beneath it.
        if (!n.blocksPointer || !n.clip.Contains(at) || !IsRaycastTarget(*n.object)) continue;
        if (n.geometry.ContainsWindowPoint(at)) return &n;
    }
    return nullptr;
}

}  // namespace

UiEventSystem& UiEventSystem::Of(World& world) {
    if (UiEventSystem* live = world.TryGet<UiEventSystem>()) return *live;
    // The constructor is private, so std::make_unique could not reach it.
    return world.Set<UiEventSystem>(std::unique_ptr<UiEventSystem>(new UiEventSystem(world)));
}

UiEventSystem* UiEventSystem::Current() {
    World* world = World::Current();
    return world ? &Of(*world) : nullptr;
}

UiEventSystem::UiEventSystem(World& world) : world_(world) {
    // The world tears its systems down before its lists, so this connection never outlives the system.
    forgetConnection_ = world.ObjectDestroyed().AddUnowned([this](Object& object) { Forget(object); });
}

UiEventSystem::~UiEventSystem() {
    world_.ObjectDestroyed().Remove(forgetConnection_);
}

// Targets hold raw pointers, and Resolve and FocusHolder dereference `object`, so it must be
// cleared before the memory goes. pressActive_ and dragging_ stay as they are: the press still
// runs to its release, with no handler left to call.
void UiEventSystem::Forget(const Object& object) {
    // Called for every object just before it is freed.
    for (Target* t : {&press_, &drag_, &focused_}) {
        if (t->object == &object) *t = Target{};
    }
}

// The component may have been removed while its object lives on, so the stored pointer is only
// compared with the object's current components and the handler is returned only on a match.
UiPointerHandler* UiEventSystem::Resolve(const Target& target) const {
    if (!target.object) return nullptr;
    for (const auto& c : target.object->Components()) {
        if (c.get() == target.component) return c->IsActiveAndEnabled() ? target.handler : nullptr;
    }
    return nullptr;
}

// Climbs from the hit object to the canvas's object, that one included, and takes the first active
// handler that wants this kind of input. Press and drag are looked up separately, so a child can
// own the press while one of its parents owns the drag.
UiEventSystem::Target UiEventSystem::FindTarget(const UiNode& hit, bool forDrag) {
    if (!hit.interactable) return {};
    const Object* top = hit.canvas ? &hit.canvas->GetObject() : nullptr;
    for (Object* o = hit.object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            auto* h = dynamic_cast<UiPointerHandler*>(c.get());
            if (h && (forDrag ? h->HandlesDrag() : h->HandlesPress())) return {o, c.get(), h};
        }
        if (o == top) break;
    }
    return {};
}

// A hit with no handler, or one that is not interactable, still counts as taken. Only a handler
// that shares its press lets it through, and the drag handler is asked only when there is no press
// handler.
bool UiEventSystem::Takes(const UiNode& hit) {
    Target owner = FindTarget(hit, false);
    if (!owner.handler) owner = FindTarget(hit, true);
    return !(owner.handler && owner.handler->SharesPressWithScene());
}

Object* UiEventSystem::Raycast(glm::vec2 window) const {
    std::vector<UiNode> nodes = CollectUiNodes(world_);
    const UiNode* hit = HitAt(nodes, window);
    return hit ? hit->object : nullptr;
}

bool UiEventSystem::TakesPressAt(glm::vec2 window) const {
    std::vector<UiNode> nodes = CollectUiNodes(world_);
    const UiNode* hit = HitAt(nodes, window);
    return hit && Takes(*hit);
}

// Unlike Resolve, this ignores whether the component is active. The cast holds because
// SetFocusedInputField stores nothing but InputFields in focused_.
InputField* UiEventSystem::FocusHolder() const {
    if (!focused_.object) return nullptr;
    for (const auto& c : focused_.object->Components()) {
        if (c.get() == focused_.component)
            return c->IsDestroyed() ? nullptr : static_cast<InputField*>(c.get());
    }
    return nullptr;
}

InputField* UiEventSystem::FocusedInputField() const {
    InputField* field = FocusHolder();
    return field && field->IsActiveAndEnabled() ? field : nullptr;
}

bool UiEventSystem::HoldsFocus(const InputField& field) const {
    return FocusHolder() == &field;
}

void UiEventSystem::SetFocusedInputField(InputField* field) {
    InputField* old = FocusHolder();
    if (old == field) return;
    // Changed before either callback, so code they run already sees the new holder, and asking
    // again for the same field returns early.
    focused_ = field ? Target{&field->GetObject(), field, field} : Target{};
    if (old) old->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
}

// The third value is the movement since lastPosition_, so call this before lastPosition_ is moved
// on: from (100, 50) to (104, 50) it is (4, 0).
UiPointerEvent UiEventSystem::EventAt(glm::vec2 at) const {
    return {at, pressStart_, at - lastPosition_};
}

void UiEventSystem::Update() {
    Input& input = world_.GetInput();
    // Layouts come before the nodes are collected, so that hit tests use this frame's rectangles.
    ApplyUiLayouts(world_);
    std::vector<UiNode> nodes = CollectUiNodes(world_);
    pressedOnUiThisFrame_ = false;
    if (input.GetMouseButtonDown()) {
        if (pressActive_) EndPress(nodes, lastPosition_);  // a release the backend never reported
        BeginPress(nodes, input.PressPosition());
    }
    // Runs in the frame of the press too. With down, track and up in this order, a press and
    // release within one frame still gives a full click.
    if (pressActive_) TrackPointer(nodes, input.MousePosition());
    if (input.GetMouseButtonUp()) EndPress(nodes, input.MousePosition());

    const UiNode* over = HitAt(nodes, input.MousePosition());
    overUi_ = over && Takes(*over);
    pressUnderPointer_ = false;
    // press_ is empty after a release or once another handler's drag took over, so the flag stays
    // false then.
    if (over && press_.object) {
        Target under = FindTarget(*over, false);
        pressUnderPointer_ = under.component == press_.component;
    }

    // Asked after the pointer work, so text typed in the frame that moves the focus goes to the
    // new field.
    if (InputField* field = FocusedInputField()) {
        field->ApplyTyping(input.TypedText(), input.BackspacesThisFrame(), input.SubmitThisFrame());
    }
}

void UiEventSystem::BeginPress(const std::vector<UiNode>& nodes, glm::vec2 at) {
    pressActive_ = true;
    dragging_ = false;
    pressStart_ = lastPosition_ = at;
    press_ = drag_ = Target{};
    const UiNode* hit = HitAt(nodes, at);
    pressOnUi_ = hit && Takes(*hit);
    pressedOnUiThisFrame_ = pressOnUi_;
    if (hit) {
        press_ = FindTarget(*hit, false);
        drag_ = FindTarget(*hit, true);
    }
    // Pressing anywhere but the focused field ends its edit; pressing a field focuses it (its own down).
    InputField* focused = FocusedInputField();
    // The old edit ends before the pressed handler hears of the press, so that handler sees its
    // result.
    if (focused && press_.component != focused) SetFocusedInputField(nullptr);
    if (UiPointerHandler* h = Resolve(press_)) h->OnUiPointerDown(EventAt(at));
}

void UiEventSystem::TrackPointer(const std::vector<UiNode>& nodes, glm::vec2 at) {
    (void)nodes;
    UiPointerHandler* dragger = Resolve(drag_);
    if (!dragging_ && dragger) {
        // The distance is measured from the press start and must exceed the threshold: at the
        // default 10, a move of (6, 8) has length 10 and does not start a drag, while (6, 9) does.
        bool start = dragger->DragsWithoutThreshold() || glm::length(at - pressStart_) > dragThreshold;
        if (start) {
            dragging_ = true;
            dragger->OnUiBeginDrag(EventAt(at));
            // The drag belongs to another handler: the press is over for the one that took it, no click.
            if (press_.component && press_.component != drag_.component) {
                if (UiPointerHandler* pressed = Resolve(press_)) pressed->OnUiPointerUp(EventAt(at));
                // With press_ empty, EndPress finds nothing to release or click. When one
                // component handles both, press_ stays and a click can still follow the drag.
                press_ = Target{};
            }
        }
    }
    // The frame that begins a drag also reports its movement. The handler is resolved again
    // because OnUiBeginDrag may have disabled it.
    if (dragging_ && at != lastPosition_) {
        if (UiPointerHandler* d = Resolve(drag_)) d->OnUiDrag(EventAt(at));
    }
    lastPosition_ = at;
}

void UiEventSystem::EndPress(const std::vector<UiNode>& nodes, glm::vec2 at) {
    if (!pressActive_) return;
    pressActive_ = false;
    UiPointerEvent e = EventAt(at);
    // Copied and cleared before the callbacks, so a handler that queries the system during them
    // finds the press and drag already over.
    Target pressed = press_, dragged = drag_;
    bool wasDragging = dragging_;
    press_ = drag_ = Target{};
    dragging_ = false;
    if (UiPointerHandler* h = Resolve(pressed)) {
        h->OnUiPointerUp(e);
        const UiNode* hit = HitAt(nodes, at);
        // FindTarget climbs from the release point, so letting go over a different child of the
        // pressed handler still clicks. The last check skips the click if OnUiPointerUp disabled
        // the component.
        if (hit && FindTarget(*hit, false).component == pressed.component && Resolve(pressed)) {
            Resolve(pressed)->OnUiClick(e);
        }
    }
    // The end of a drag is reported last, after up and click, and also when no press handler is
    // left.
    if (wasDragging) {
        if (UiPointerHandler* d = Resolve(dragged)) d->OnUiEndDrag(e);
    }
}

}  // namespace quill::platform
