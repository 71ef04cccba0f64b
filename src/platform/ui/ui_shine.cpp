// Shine timing and its generated band sprite.
#include "platform/ui/ui_shine.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace quill::platform {

// Keeps a clock while the shine plays, turns it into a sweep position, and builds the band that is
// swept. OnFrame advances time_, and SweepProgress derives the position from it without changing
// it. Band holds a reference to the sprite for this component, and BandSprite draws one only when
// no live sprite can be shared.
std::optional<float> UiShine::SweepProgress() const {
    if (!playing || duration <= 0.0f) return std::nullopt;
    // A negative interval counts as 0, so the cycle is at least the duration and fmod never
    // divides by 0. With 0.6 and 1.8 the cycle is 2.4 s, so time_ 2.7 gives t 0.3 and progress
    // 0.5.
    double cycle = static_cast<double>(duration) + std::max(0.0f, interval);
    double t = std::fmod(time_, cycle);
    if (t >= duration) return std::nullopt;
    return static_cast<float>(t / duration);
}

void UiShine::OnFrame() {
    if (playing) time_ += GetWorld().Time().unscaledDeltaTime;
}

const std::shared_ptr<Sprite>& UiShine::Band() {
    if (!band_) band_ = BandSprite();
    return band_;
}

std::shared_ptr<Sprite> UiShine::BandSprite() {
    // Weak, so this static does not keep the sprite alive; the band_ of each shine does.
    static std::weak_ptr<Sprite> shared;
    if (std::shared_ptr<Sprite> live = shared.lock()) return live;
    std::shared_ptr<Sprite> made = [] {
        constexpr int Size = 64;
        auto texture = Texture::Solid(Size, Size, 255, 255, 255, 0);
        texture->name = "ui_shine_band";
        for (int y = 0; y < Size; ++y) {
            float v = (static_cast<float>(y) + 0.5f) / Size;
            // The stripe's centre runs from 0.75 at the top to 0.25 at the bottom.
            float centre = 0.5f + 0.25f * (1.0f - 2.0f * v);
            for (int x = 0; x < Size; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / Size;
                // Distance from the centre, 1 at a quarter of the width and beyond; about 0.125
                // away gives d near 0.5 and half alpha.
                float d = std::min(std::abs(u - centre) / 0.25f, 1.0f);
                float a = 1.0f - d * d * (3.0f - 2.0f * d);  // smooth falloff to the stripe's edges
                texture->rgba[(static_cast<size_t>(y) * Size + x) * 4 + 3] =
                    static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        }
        auto s = Sprite::FromTexture(texture);
        s->name = "ui_shine_band";
        return s;
    }();
    shared = made;
    return made;
}

}  // namespace quill::platform
