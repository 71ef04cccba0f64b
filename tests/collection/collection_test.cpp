// The collection and music dialogs through the headless garden: what is owned or locked, wearing and taking
// off, choosing and emptying the music, tabs, and what a closed dialog leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/garden_bgm_manager.h"
#include "audio/music_btn.h"
#include "audio/music_player.h"
#include "collection/collection_btn.h"
#include "collection/collection_dialog.h"
#include "collection/collection_tabs.h"
#include "collection/collection_thumbnail.h"
#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "collection/tab_panel.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "garden_ui/header_canvas.h"
#include "pet/body/body.h"
#include "pet/body/wearables.h"
#include "platform/app/automation.h"
#include "platform/audio/audio_source.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "progression/item_manager.h"
#include "test_support.h"

namespace quill {
namespace {

using K = Item::ItemKey;
using testing::TempDir;

// A returning player's garden, with `owned` added to the two default tracks and `setup` run on the store
// (through the game's own calls) before the first frame that matters.
struct Garden {
    // `script` is built on `*game`, so `game` is declared first: members are destroyed in reverse
    // order, and the script target goes before the driver it refers to.
    std::unique_ptr<platform::FrameDriver> game;
    std::unique_ptr<platform::GameScriptTarget> script;

    explicit Garden(const TempDir& dir, const std::vector<K>& owned = {}) {
        game = testing::ReturningPlayerGarden(dir, 80, 80);
        // The keys are added once the garden is already running, through the same call for each.
        // Whatever read the list of owned items at start-up has not seen them; dialogs opened
        // later do.
        for (K key : owned) ItemManager::AddMyItemKey(key);
        // The default tracks have faded in.
        game->StepSeconds(2);
        script = std::make_unique<platform::GameScriptTarget>(*game, nullptr);
    }
    platform::Object* Find(const std::string& name) { return game->GetWorld().Scenes().FindObject(name); }
    // The butterflies and birds in the garden carry their keys' names too.
    CollectionThumbnail* Thumbnail(K key) {
        // Searched without includeInactive, unlike the flight objects further down, so a test taps
        // the tab that holds the key before it asks for a thumbnail. Null means no such thumbnail
        // was found, and callers that dereference the result directly rely on the right tab
        // showing.
        for (auto* t : game->GetWorld().Scenes().FindComponents<CollectionThumbnail>())
            if (t->itemKey == key) return t;
        return nullptr;
    }
    // A tap, and one frame more for what it started.
    bool Tap(const std::string& name) {
        const bool tapped = script->TapObject(name);
        // The frame runs even when the tap found nothing to press, so a refused tap takes game
        // time too. The result is kept from before the frame, as the tap may close the very object
        // it hit.
        game->Step(1);
        return tapped;
    }
    // An item's thumbnail object is named after its enumerator, so K::BowTieRed taps the object
    // "BowTieRed".
    bool Tap(K key) { return Tap(std::string(platform::EnumName(key))); }
};

// The name of the picture the player can see. A missing image, a disabled or inactive one and one
// without a sprite all give "", so "" means that no picture shows, whatever the reason.
std::string PictureOf(const CollectionThumbnail& t) {
    const platform::Image* picture = t.collectionImage.Get();
    if (!picture || !picture->IsActiveAndEnabled() || !picture->sprite) return "";
    return picture->sprite->name;
}

// As with the picture, a label that exists but is inactive or empty counts as no title.
bool ShowsTitle(const CollectionThumbnail& t) {
    const platform::TextLabel* title = t.songTitle.Get();
    return title && title->IsActiveAndEnabled() && !title->Text().empty();
}

// Owned and unlocked: its button takes taps; selected: painted in the selected colour.
void ExpectOwned(CollectionThumbnail& t, bool selected) {
    SCOPED_TRACE(t.GetObject().Name());
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on. Here it
    // keeps the lines below from dereferencing a missing button.
    ASSERT_TRUE(t.btn.Get());
    EXPECT_TRUE(t.btn->IsActiveAndEnabled() && t.btn->interactable);
    EXPECT_EQ(t.IsSelected(), selected);
    EXPECT_EQ(t.thumbnailBackgroundImage->color, selected ? t.selectedColor : t.unselectedColor);
    if (t.isMusic) {
        EXPECT_TRUE(ShowsTitle(t));
        EXPECT_EQ(PictureOf(t), "");
    } else {
        // For example, the thumbnail "BowTieRed" must show the sprite "Item_BowTieRed".
        EXPECT_EQ(PictureOf(t), "Item_" + t.GetObject().Name());
    }
}

void ExpectLocked(CollectionThumbnail& t) {
    SCOPED_TRACE(t.GetObject().Name());
    EXPECT_EQ(PictureOf(t), "QuestionBalloon");
    // Both are checked on their own: the button component is switched off, and it would not be
    // interactable even if something enabled it again.
    EXPECT_FALSE(t.btn->Enabled());
    EXPECT_FALSE(t.btn->interactable);
    EXPECT_FALSE(t.IsSelected());
    EXPECT_FALSE(ShowsTitle(t));
    EXPECT_EQ(t.thumbnailBackgroundImage->Enabled(), t.isMusic) << "a locked song keeps its card";
}

// Checks each thumbnail from `first` to `last`, both included, by counting through the enumerator
// values, so a panel's keys must stay consecutive in ItemKey. Any key not in `owned` must look
// locked. `selected` is consulted for owned keys only: a key listed there but not in `owned` is
// still checked as locked. A missing thumbnail ends the walk, leaving the later keys unchecked.
void ExpectPanel(Garden& g, K first, K last, const std::vector<K>& owned, const std::vector<K>& selected) {
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
        const K key = static_cast<K>(k);
        CollectionThumbnail* t = g.Thumbnail(key);
        ASSERT_NE(t, nullptr) << platform::EnumName(key);
        if (std::ranges::find(owned, key) != owned.end()) {
            ExpectOwned(*t, std::ranges::find(selected, key) != selected.end());
        } else {
            ExpectLocked(*t);
        }
    }
}

std::string Stored(const std::string& key) {
    return PlayerPrefs::GetString(key);
}

TEST(Collection, WithOnlyTheDefaultTracksEverythingElseIsLockedAndTheTwoPlayingTracksAreSelected) {
    TempDir dir;
    Garden g(dir);
    ASSERT_TRUE(g.Tap("CollectionBtn"));
    platform::Object* dialog = g.Find(CollectionBtn::CollectionDialogTemplate);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Parent(), &PageCanvas::Inst()->GetObject());
    // The bow ties show as the dialog opens, with no tab tapped. Two empty lists mean that every
    // key in the range must be locked.
    ExpectPanel(g, K::BowTieRed, K::BowTieGold, {}, {});
    ASSERT_TRUE(g.Tap("tab_1"));
    ExpectPanel(g, K::RingPink, K::RingRainbow, {}, {});
    ASSERT_TRUE(g.Tap("tab_2"));
    ExpectPanel(g, K::ButterflyDarkBlue, K::BirdBrown, {}, {});
    ASSERT_TRUE(g.Tap("closeBtn"));
    // The one frame run by Tap is enough for the closed dialog to be gone from the scene.
    EXPECT_EQ(g.Find(CollectionBtn::CollectionDialogTemplate), nullptr);

    ASSERT_TRUE(g.Tap("MusicBtn"));
    ASSERT_NE(g.Find(MusicBtn::MusicDialogTemplate), nullptr);
    // The default track is both owned and playing, so it stands in both lists; the other songs in
    // the range must be locked.
    ExpectPanel(g, K::MusicQuietTime, K::MusicWhitePetals, {K::MusicQuietTime}, {K::MusicQuietTime});
    EXPECT_EQ(g.Thumbnail(K::MusicQuietTime)->songTitle->Text(), "Quiet Time");
    ASSERT_TRUE(g.Tap("tab_1"));
    ExpectPanel(g, K::MusicForest_1, K::MusicRiver_2, {K::MusicForest_1}, {K::MusicForest_1});
    EXPECT_EQ(g.Thumbnail(K::MusicForest_1)->songTitle->Text(), "Morning Forest");
}

// Bow ties and rings, each a single choice that the body wears and stores.
TEST(Collection, TappingTheWornItemTakesItOffAndAnotherPutsItOnAloneSelected) {
    // One row for each kind of wearable. `worn` and `other` are given to the player; `locked` lies
    // between `first` and `last` but is not given, so it has a thumbnail that must refuse taps. In
    // the ring row these are RingGreen, RingBlue and RingPink.
    struct Case {
        const char* tab;
        K first, last, worn, other, locked;
        const char* storedKey;
        bool bowTie;
    };
    for (const Case& c : {Case{"tab_0", K::BowTieRed, K::BowTieGold, K::BowTieRed, K::BowTiePinkDot,
                               K::BowTieGold, PlayerPrefsKeys::wearingBowTieKey, true},
                          Case{"tab_1", K::RingPink, K::RingRainbow, K::RingGreen, K::RingBlue, K::RingPink,
                               PlayerPrefsKeys::wearingRingKey, false}}) {
        SCOPED_TRACE(c.storedKey);
        TempDir dir;
        Garden g(dir, {c.worn, c.other});
        Body& body = *Body::Inst();
        // Worn through the body before the dialog opens, so the first selection the panel shows
        // must come from the body's state and not from a tap.
        c.bowTie ? body.WearBowTie(c.worn) : body.WearRing(c.worn);
        // The reference stays good through the whole case: taking the item off deactivates this
        // object and putting another on activates the same one again.
        platform::Object& wearable =
            c.bowTie ? body.wearingBowTie->GetObject() : body.wearingRing->GetObject();
        ASSERT_TRUE(g.Tap("CollectionBtn"));
        ASSERT_TRUE(g.Tap(c.tab));
        ExpectPanel(g, c.first, c.last, {c.worn, c.other}, {c.worn});

        ASSERT_TRUE(g.Tap(c.worn));
        // An empty string is all this asks for; the song test below uses HasKey, because there the
        // key itself must be gone.
        EXPECT_EQ(Stored(c.storedKey), "");
        EXPECT_FALSE(wearable.ActiveSelf());
        ExpectPanel(g, c.first, c.last, {c.worn, c.other}, {});

        ASSERT_TRUE(g.Tap(c.other));
        EXPECT_EQ(Stored(c.storedKey), platform::EnumName(c.other));
        EXPECT_TRUE(wearable.ActiveSelf());
        ExpectPanel(g, c.first, c.last, {c.worn, c.other}, {c.other});

        // A locked item takes no tap: nothing changes.
        g.Tap(c.locked);
        EXPECT_EQ(Stored(c.storedKey), platform::EnumName(c.other));
        ExpectPanel(g, c.first, c.last, {c.worn, c.other}, {c.other});

        // Shown again, the panel reads the store afresh.
        ASSERT_TRUE(g.Tap("closeBtn"));
        ASSERT_TRUE(g.Tap("CollectionBtn"));
        ASSERT_TRUE(g.Tap(c.tab));
        ExpectPanel(g, c.first, c.last, {c.worn, c.other}, {c.other});
    }
}

TEST(Collection, TappingThePlayingSongFadesItOutAndForgetsItAcrossARestart) {
    TempDir dir;
    {
        Garden g(dir, {K::MusicAPromise});
        platform::AudioSource& main = *MusicPlayer::Inst()->bgmSource;
        ASSERT_TRUE(main.IsPlaying());
        ASSERT_FLOAT_EQ(main.Volume(), 0.35f);
        ASSERT_TRUE(g.Tap("MusicBtn"));
        const std::vector<K> owned{K::MusicQuietTime, K::MusicAPromise};
        ExpectPanel(g, K::MusicQuietTime, K::MusicWhitePetals, owned, {K::MusicQuietTime});
        ASSERT_TRUE(g.Tap(K::MusicQuietTime));
        // The choice is forgotten as soon as the song is tapped, while the sound itself is still
        // fading.
        EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::playingMainBGMKey));
        ExpectPanel(g, K::MusicQuietTime, K::MusicWhitePetals, owned, {});
        EXPECT_LT(main.Volume(), 0.35f) << "fading out";
        // 0.6 s outlasts the 0.5 s that a stop takes to fade and wait.
        g.game->StepSeconds(0.6);
        EXPECT_FALSE(main.IsPlaying());
        // The first garden quits and is then destroyed at the end of this block, before a second
        // one opens the same directory.
        g.game->Quit();
    }
    // No keys are handed over this time: APromise has to come back as owned from what the first
    // garden stored.
    Garden g(dir, {});
    EXPECT_FALSE(MusicPlayer::Inst()->bgmSource->IsPlaying()) << "no song chosen: the garden plays none";
    // Only the main layer was emptied; the ambient layer keeps its default track.
    EXPECT_EQ(MusicPlayer::Inst()->sbuBgmSource->Clip()->Name(), "Forest_1");
    ASSERT_TRUE(g.Tap("MusicBtn"));
    const std::vector<K> owned{K::MusicQuietTime, K::MusicAPromise};
    ExpectPanel(g, K::MusicQuietTime, K::MusicWhitePetals, owned, {});
    ASSERT_TRUE(g.Tap(K::MusicAPromise));
    EXPECT_EQ(Stored(PlayerPrefsKeys::playingMainBGMKey), "MusicAPromise");
    // A change of track needs about 1.0 s, 0.5 s for the stop and 0.5 s for the rise, so after 1.1
    // s the new clip is at its full level.
    g.game->StepSeconds(1.1);
    EXPECT_EQ(MusicPlayer::Inst()->bgmSource->Clip()->Name(), "APromise");
    EXPECT_FLOAT_EQ(MusicPlayer::Inst()->bgmSource->Volume(), 0.35f);
    ExpectPanel(g, K::MusicQuietTime, K::MusicWhitePetals, owned, {K::MusicAPromise});
}

TEST(Collection, AButterflySwitchedOffStopsFlyingAtOnceAndStaysOffAcrossARestart) {
    TempDir dir;
    const std::vector<K> owned{K::ButterflyRed, K::BirdBlue};
    // Inactive objects are included because a switched-off butterfly is an inactive object, not a
    // missing one. If none carries the key the test fails outright; otherwise a plain false would
    // satisfy the checks that something is not flying.
    auto flying = [](Garden& g, K key) {
        for (auto* o : g.game->GetWorld().Scenes().FindComponents<FlightObject>(/*includeInactive=*/true))
            if (o->GetItemKey() == key) return o->GetObject().ActiveSelf();
        ADD_FAILURE() << "no flight object " << platform::EnumName(key);
        return false;
    };
    // The store lists the owned items that are switched off, not those that fly, so an empty list
    // means nothing has been switched off.
    auto switchedOff = [] {
        return PlayerPrefsUtils::LoadList<K>(PlayerPrefsKeys::inactiveFlightObjectKeys);
    };
    {
        Garden g(dir, owned);
        // The keys were added after the garden started, so the flight objects are brought up to
        // date by hand. The restarted garden below needs no such call, since it finds the keys in
        // the store.
        FlightObjectManager::Inst()->UpdateFlightObjectsActiveStatus();
        ASSERT_TRUE(flying(g, K::ButterflyRed));
        ASSERT_TRUE(g.Tap("CollectionBtn"));
        ASSERT_TRUE(g.Tap("tab_2"));
        ExpectPanel(g, K::ButterflyDarkBlue, K::BirdBrown, owned, owned);  // every owned one that flies
        ASSERT_TRUE(g.Tap(K::ButterflyRed));
        EXPECT_FALSE(flying(g, K::ButterflyRed));
        EXPECT_TRUE(flying(g, K::BirdBlue)) << "the others are left as they are";
        EXPECT_FALSE(g.Thumbnail(K::ButterflyRed)->IsSelected());
        EXPECT_TRUE(g.Thumbnail(K::BirdBlue)->IsSelected());
        EXPECT_EQ(switchedOff(), std::vector<K>{K::ButterflyRed});
        g.game->Quit();
    }
    Garden g(dir);
    EXPECT_FALSE(flying(g, K::ButterflyRed));
    EXPECT_TRUE(flying(g, K::BirdBlue));
    ASSERT_TRUE(g.Tap("CollectionBtn"));
    ASSERT_TRUE(g.Tap("tab_2"));
    EXPECT_FALSE(g.Thumbnail(K::ButterflyRed)->IsSelected());
    EXPECT_TRUE(g.Thumbnail(K::BirdBlue)->IsSelected());
    // A second tap reverses the first: the object flies again and its key leaves the stored list.
    ASSERT_TRUE(g.Tap(K::ButterflyRed));
    EXPECT_TRUE(flying(g, K::ButterflyRed));
    EXPECT_TRUE(switchedOff().empty());
    EXPECT_TRUE(g.Thumbnail(K::ButterflyRed)->IsSelected());
}

TEST(Collection, ChoosingANatureSoundSwitchesOnlyTheAmbientLayer) {
    TempDir dir;
    Garden g(dir, {K::MusicRiver_2});
    ASSERT_TRUE(g.Tap("MusicBtn"));
    ASSERT_TRUE(g.Tap("tab_1"));
    ASSERT_TRUE(g.Tap(K::MusicRiver_2));
    EXPECT_EQ(Stored(PlayerPrefsKeys::playingSubBGMKey), "MusicRiver_2");
    ExpectPanel(g, K::MusicForest_1, K::MusicRiver_2, {K::MusicForest_1, K::MusicRiver_2}, {K::MusicRiver_2});
    g.game->StepSeconds(1.1);
    EXPECT_EQ(MusicPlayer::Inst()->sbuBgmSource->Clip()->Name(), "River_2");
    EXPECT_FLOAT_EQ(MusicPlayer::Inst()->sbuBgmSource->Volume(), 0.15f);
    // The main layer must keep both its clip and its stored key, though the two layers are chosen
    // in the same dialog.
    EXPECT_EQ(MusicPlayer::Inst()->bgmSource->Clip()->Name(), "QuietTime");
    EXPECT_EQ(Stored(PlayerPrefsKeys::playingMainBGMKey), "MusicQuietTime");
}

TEST(Collection, OnePanelShowsAtATimeAndTheShownTabStaysWhenTappedAgain) {
    TempDir dir;
    Garden g(dir);
    ASSERT_TRUE(g.Tap("CollectionBtn"));
    // Joins the names of all active panels, so two showing at once would give
    // "BowtiePanelRingPanel" and fail the comparison, and none would give "".
    auto shown = [&] {
        std::string names;
        for (const char* panel : {"BowtiePanel", "RingPanel", "FlightObjectPanel"}) {
            platform::Object* o = g.Find(panel);
            // The second search takes in hidden panels; ActiveSelf then decides whether the panel
            // counts as shown.
            if (!o) o = g.game->GetWorld().Scenes().FindObject(panel, /*includeInactive=*/true);
            if (o && o->ActiveSelf()) names += panel;
        }
        return names;
    };
    EXPECT_EQ(shown(), "BowtiePanel");
    ASSERT_TRUE(g.Tap("tab_1"));
    EXPECT_EQ(shown(), "RingPanel");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* tab = g.Find("tab_" + std::to_string(i))->GetComponent<CollectionTab>();
        const bool selected = i == 1;
        EXPECT_EQ(tab->image->color, selected ? CollectionTab::SelectedColor : platform::Color::White());
        EXPECT_EQ(tab->tabBackground->ActiveSelf(), selected);
        EXPECT_EQ(tab->toggle->IsOn(), selected);
    }
    // A tab is a toggle, yet tapping the one already on must not switch it off and leave the
    // dialog without a panel.
    ASSERT_TRUE(g.Tap("tab_1"));
    EXPECT_EQ(shown(), "RingPanel");
    ASSERT_TRUE(g.Tap("tab_2"));
    EXPECT_EQ(shown(), "FlightObjectPanel");
    ASSERT_TRUE(g.Tap("tab_0"));
    EXPECT_EQ(shown(), "BowtiePanel");
}

TEST(Collection, AClosedDialogLeavesNoPicturesAndNoListenersBehind) {
    TempDir dir;
    Garden g(dir, {K::BowTieRed, K::BowTieBlue, K::BowTieGold});
    platform::Resources& resources = g.game->GetWorld().GetResources();
    // Leftovers from start-up are dropped first, so that `before` counts only what the garden
    // itself still uses and the comparison after closing is a fair one.
    resources.UnloadUnused();
    const size_t before = resources.CachedCount();
    ASSERT_TRUE(g.Tap("CollectionBtn"));
    EXPECT_GT(resources.CachedCount(), before) << "the icons load when the dialog opens";
    ASSERT_TRUE(g.Tap("tab_1"));
    ASSERT_TRUE(g.Tap("tab_0"));
    // The bow tie panel has now been shown twice, at opening and on the way back from the rings.
    // If hiding it did not remove the listener the count would be 2, and one tap would act twice.
    EXPECT_EQ(g.Thumbnail(K::BowTieRed)->btn->onClick.ListenerCount(), 1u) << "each showing wires one tap";
    ASSERT_TRUE(g.Tap("closeBtn"));
    EXPECT_LE(resources.CachedCount(), before);
    platform::Object* button = g.Find("CollectionBtn");
    // Only the CollectionBtn component is destroyed. Its object and the Button beside it live on,
    // so the Button can be asked whether any listener was left on it once a frame has run.
    platform::Destroy(button->GetComponent<CollectionBtn>());
    g.game->Step(1);
    EXPECT_EQ(button->GetComponent<platform::Button>()->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace quill
