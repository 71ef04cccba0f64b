// The reward dialog's show and close.
#include "garden_ui/item_dialog.h"

#include "audio/music_player.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace quill {

void ItemDialog::OnFirstRun() {
    if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { Tap(); });
}

void ItemDialog::SetItemSprite(std::shared_ptr<platform::Sprite> sprite) {
    if (itemImage) itemImage->sprite = std::move(sprite);
}

void ItemDialog::SetItemTitle(const std::string& text) {
    if (itemTitle) itemTitle->SetText(text);
}

platform::Routine ItemDialog::DelayShowDialog(float delayDuration) {
    if (dialog) dialog->SetActive(false);
    co_await platform::Wait::Seconds(delayDuration);
    if (dialog) dialog->SetActive(true);
    if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::GetGift);
}

void ItemDialog::Tap() {
    // Closed once: a second tap in the same frame finds the dialog already going.
    if (GetObject().IsDestroyed()) return;
    CloseBtnCompleteHandler.Invoke("Close");
    platform::Destroy(&GetObject());
}

}  // namespace quill
