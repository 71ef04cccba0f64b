// Building the draw list from the canvases' trees.
#include "platform/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/estimate_text_measurer.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_node.h"
#include "platform/ui/ui_shine.h"

namespace quill::platform {

namespace {

// Null counts as not live, so a GetComponent() result can be passed straight in.
bool Live(const Component* c) {
    return c && c->IsActiveAndEnabled();
}

glm::vec4 ToClip(const UiRect& r) {
    return {r.min.x, r.min.y, r.max.x, r.max.y};
}

// Axis-aligned bounds when the frame is not turned; otherwise the unturned rect about the same centre.
void Place(const UiGeometry& g, glm::vec2& min, glm::vec2& max, float& rotation) {
    float angle = g.Rotation();
    // A turn under 0.0001 radians counts as none, and rotation becomes exactly 0, which
    // AddSliced() tests for.
    if (std::abs(angle) < 1e-4f) {
        UiRect b = g.WindowBounds();
        min = b.min;
        max = b.max;
        rotation = 0.0f;
        return;
    }
    glm::vec2 centre = g.WindowCenter();
    // WindowBounds() would give the larger box around the turned rect, so the size comes from the
    // rect itself, scaled to pixels.
    glm::vec2 half = g.rect.Size() * g.PixelsPerUnit() * 0.5f;
    min = centre - half;
    max = centre + half;
    rotation = angle;
}

// The nine parts of a sliced sprite: corners keep their size, edges stretch one way, the middle both.
bool AddSliced(const UiImageItem& whole, const Image& image, glm::vec2 ppu, UiDrawList& list) {
    const glm::vec4 b = image.sliceBorder;
    const Sprite* sprite = image.sprite.get();
    // On false nothing has been added and the caller draws the item whole. A turned item is
    // refused because the parts are cut along the window's axes.
    if (!sprite || whole.rotation != 0.0f || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) return false;
    const glm::vec2 px = sprite->pixelSize;
    if (px.x <= 0 || px.y <= 0) return false;
    // Borders in window pixels, shrunk together when the rect is smaller than they are.
    glm::vec2 size = whole.max - whole.min;
    float left = b.x * ppu.x, top = b.y * ppu.y, right = b.z * ppu.x, bottom = b.w * ppu.y;
    // Each axis shrinks by its own factor. Borders of 30 and 30 in a 40 pixel width give 40 / 60,
    // so both become 20 and no middle column is left.
    const float sx = left + right > size.x ? size.x / (left + right) : 1.0f;
    const float sy = top + bottom > size.y ? size.y / (top + bottom) : 1.0f;
    left *= sx, right *= sx, top *= sy, bottom *= sy;
    const float xs[4] = {whole.min.x, whole.min.x + left, whole.max.x - right, whole.max.x};
    const float ys[4] = {whole.min.y, whole.min.y + top, whole.max.y - bottom, whole.max.y};
    const glm::vec4 uv = sprite->uv;
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    // Texture cuts use the unshrunk borders in sprite pixels, so a squeezed corner still shows its
    // whole picture. With uv 0 to 1, a 100 pixel sprite and borders of 20, the cuts fall at 0.2
    // and 0.8.
    const float us[4] = {uv.x, uv.x + du * b.x / px.x, uv.z - du * b.z / px.x, uv.z};
    const float vs[4] = {uv.y, uv.y + dv * b.y / px.y, uv.w - dv * b.w / px.y, uv.w};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A zero border or a used-up middle leaves a column or row with no extent, which is
            // skipped.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // The copy carries over colour, sprite and clip; only the position and uv differ
            // between parts.
            UiImageItem part = whole;
            part.min = {xs[col], ys[row]};
            part.max = {xs[col + 1], ys[row + 1]};
            part.uv = glm::vec4(us[col], vs[row], us[col + 1], vs[row + 1]);
            list.Add(std::move(part));
        }
    }
    return true;
}

void AddImage(const UiNode& n, const Image& image, UiDrawList& list) {
    UiImageItem item;
    Place(n.geometry, item.min, item.max, item.rotation);
    item.color = image.DrawColor();
    item.color.a *= n.alpha;
    item.sprite = image.sprite;
    glm::vec2 ppu = n.geometry.PixelsPerUnit();
    // The smaller axis scale keeps the corners round when the frame is stretched unevenly.
    item.cornerRadius = image.cornerRadius * std::min(ppu.x, ppu.y);
    item.fill = image.fillMethod;
    item.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    item.fillOrigin = image.fillOrigin;
    item.clockwise = image.fillClockwise;
    item.clip = ToClip(n.clip);
    // Filled images are never sliced: each part would carry the full fillAmount and be filled on
    // its own.
    if (item.fill == FillMethod::None && AddSliced(item, image, ppu, list)) return;
    list.Add(std::move(item));
}

void AddShine(const UiNode& n, const Image& image, UiShine& shine, UiDrawList& list) {
    std::optional<float> progress = shine.SweepProgress();
    if (!progress) return;
    UiRect host = n.geometry.WindowBounds();
    glm::vec2 size = host.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    float width = size.x * std::max(shine.bandWidth, 0.0f) + size.y * 0.5f;
    // The band starts just outside the left edge and ends just past the right one. For a 200 x 100
    // host and bandWidth 0.3, width is 60 + 50 = 110, and x runs from -110 at progress 0 through
    // 45 at 0.5 to 200 at 1, relative to the host.
    float x = host.min.x - width + (size.x + width) * *progress;
    UiImageItem item;
    item.min = {x, host.min.y};
    item.max = {x + width, host.max.y};
    item.color = shine.color;
    item.color.a *= n.alpha;
    item.sprite = shine.Band();
    // The band overhangs the host at both ends of the sweep, so the host's bounds are added to the
    // inherited clip.
    item.clip = ToClip(Intersect(n.clip, host));
    // Only over the image's own pixels: a ring's gauge shines on the ring, not on the square around it.
    item.mask = image.sprite;
    item.maskMin = host.min;
    item.maskMax = host.max;
    // The image's own fill settings are repeated so that the unfilled part of a gauge does not
    // shine.
    item.fill = image.fillMethod;
    item.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    item.fillOrigin = image.fillOrigin;
    item.clockwise = image.fillClockwise;
    if (item.fill != FillMethod::None && item.fillAmount <= 0.0f) return;
    list.Add(std::move(item));
}

void AddText(const UiNode& n, const TextLabel& label, UiDrawList& list) {
    UiTextItem item;
    Place(n.geometry, item.min, item.max, item.rotation);
    item.text = label.text;
    // Font size follows the vertical scale alone, even when the frame is stretched sideways.
    item.fontSize = label.fontSize * n.geometry.PixelsPerUnit().y;
    item.color = label.color;
    item.color.a *= n.alpha;
    item.align = label.alignment;
    item.bold = label.bold;
    item.clip = ToClip(n.clip);
    list.Add(std::move(item));
}

// A thin bar after the last character of the field's text.
void AddCaret(const UiNode& n, const InputField& field, const TextMeasurer& measurer, UiDrawList& list) {
    if (!field.textComponent || !field.CaretVisible()) return;
    const TextLabel& label = *field.textComponent;
    // The label's own node gives the position and clip, as its rect usually differs from the
    // field's. Without a node there is nowhere to put the caret.
    std::optional<UiNode> at = UiNodeOf(label.GetObject());
    if (!at) return;
    UiRect r = at->geometry.WindowBounds();
    float px = label.fontSize * at->geometry.PixelsPerUnit().y;
    // Measured at the window pixel size, so the width can be added to window coordinates directly.
    float width = measurer.Measure(label.text, px, label.bold).x;
    float x = r.min.x + width;
    switch (label.alignment) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            // Centred text extends half its width past the middle: 80 pixels of text centred on
            // 200 end at 240.
            x = r.Center().x + width * 0.5f;
            break;
        case TextAlign::MiddleRight:
            x = r.max.x;
            break;
        default:
            break;
    }
    // The 1.3 factor is the line spacing the text measurer uses; y is the middle of the caret's
    // line, by default the middle of the rect.
    float lineHeight = px * 1.3f, y = r.Center().y;
    if (label.alignment == TextAlign::UpperLeft || label.alignment == TextAlign::UpperCenter)
        y = r.min.y + lineHeight * 0.5f;
    if (label.alignment == TextAlign::LowerCenter) y = r.max.y - lineHeight * 0.5f;
    // At least 2 pixels, so the caret stays visible with small text: a 20 pixel font would give
    // 1.6, a 40 pixel one gives 3.2.
    float thickness = std::max(2.0f, px * 0.08f);
    UiImageItem item;
    item.min = {x + thickness * 0.5f, y - px * 0.55f};
    item.max = {x + thickness * 1.5f, y + px * 0.55f};
    item.color = label.color;
    item.color.a *= n.alpha;
    item.clip = ToClip(at->clip);
    list.Add(std::move(item));
}

}  // namespace

void BuildUiDrawList(World& world, UiDrawList& list, const TextMeasurer* measurer) {
    // Must come before CollectUiNodes(), whose geometry would otherwise miss this frame's row
    // positions and fitted widths.
    ApplyUiLayouts(world);
    static const EstimateTextMeasurer estimate;
    const TextMeasurer& measure = measurer ? *measurer : estimate;
    for (const UiNode& n : CollectUiNodes(world)) {
        const Object& o = *n.object;
        Image* image = o.GetComponent<Image>();
        // One object may carry several of these components; its image is added first, then shine,
        // text and caret. Shine needs a live image, since it takes its mask and fill from it.
        if (Live(image)) {
            AddImage(n, *image, list);
            UiShine* shine = o.GetComponent<UiShine>();
            if (Live(shine)) AddShine(n, *image, *shine, list);
        }
        const TextLabel* label = o.GetComponent<TextLabel>();
        if (Live(label)) AddText(n, *label, list);
        const InputField* field = o.GetComponent<InputField>();
        if (Live(field)) AddCaret(n, *field, measure, list);
    }
}

}  // namespace quill::platform
