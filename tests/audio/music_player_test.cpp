// The garden's music through the headless game: the first load's default tracks and their fades, stored
// choices, the mini-games' main track, the effect voices, and what happens when sounds are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/garden_bgm_manager.h"
#include "audio/music_btn.h"
#include "audio/music_player.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_fixture.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "test_support.h"

namespace quill {
namespace {

using Bgm = MusicPlayer::BgmType;
using testing::TempDir;
using testing::TestClockStart;

// A returning player's garden (the opening done) with the given stored music keys; "" leaves a key out.
// `onDevice`: the mixer is opened on SDL's dummy driver first (the caller closes it).
std::unique_ptr<platform::FrameDriver> Garden(const TempDir& dir, const std::string& main = "",
                                              const std::string& sub = "", bool defaultsSet = false,
                                              bool onDevice = false) {
    // The mixer is shared by the whole test program. Closing it and forgetting its plays keeps one
    // test's sounds out of the next one's counts, so PlaysOf() starts from zero here.
    platform::AudioMixer::Get().Close();
    platform::AudioMixer::Get().ClearRecentPlays();
    if (onDevice) {
        // The variable lives until the end of this block, which covers the Open() call that needs
        // it.
        testing::ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
        EXPECT_TRUE(platform::AudioMixer::Get().Open()) << "the dummy audio driver did not open";
    }
    {
        // Written and closed in its own block before the game starts on the same folder, so the
        // game finds the finished settings.
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart);
        if (!main.empty()) store.SetString(PlayerPrefsKeys::playingMainBGMKey, main);
        if (!sub.empty()) store.SetString(PlayerPrefsKeys::playingSubBGMKey, sub);
        // With this flag set the game keeps to the stored keys: a layer without one stays silent
        // instead of getting its default track.
        if (defaultsSet) store.SetInt(PlayerPrefsKeys::setDefaultMusic, 1);
        EXPECT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    // No frame has been stepped yet, so the frame counts in the tests begin at this point.
    EXPECT_TRUE(game->Start("Garden"));
    return game;
}

// Gives "" both for no source and for a source without a clip, so a silent layer can be compared
// like any other.
std::string ClipOf(const platform::AudioSource* source) {
    return source && source->Clip() ? source->Clip()->Name() : "";
}

// Looked up through the singleton on each call, so a test always sees the current player's source;
// a player must exist.
platform::AudioSource& Main() {
    return *MusicPlayer::Inst()->bgmSource;
}
platform::AudioSource& Sub() {
    return *MusicPlayer::Inst()->sbuBgmSource;
}

// Counts starts since the last ClearRecentPlays(), not what is sounding now. A looping track that
// was never restarted therefore stays at 1.
int PlaysOf(const std::string& clip) {
    const auto& plays = platform::AudioMixer::Get().RecentPlays();
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
}

// The level must match exactly, the text only as a part of the line.
bool Logged(platform::log::Level level, const std::string& text) {
    for (const auto& line : platform::log::RecentLines())
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

TEST(GardenMusic, TheFirstGardenLoadFadesInTheDefaultTracksAndStoresThem) {
    TempDir dir;
    auto game = Garden(dir);
    // The layers' stop fades and waits 0.5 s first: 15 frames of silence.
    game->Step(15);
    EXPECT_EQ(ClipOf(&Main()), "");
    EXPECT_EQ(ClipOf(&Sub()), "");
    // The sixteenth frame is the first with a clip, and it already counts as the first frame of
    // the fade-in.
    game->Step(1);
    EXPECT_EQ(ClipOf(&Main()), "QuietTime");
    EXPECT_EQ(ClipOf(&Sub()), "Forest_1");
    EXPECT_TRUE(Main().IsPlaying() && Main().Loop());
    EXPECT_GT(Main().Volume(), 0.0f);
    EXPECT_LT(Main().Volume(), 0.1f) << "fading in, not at its level yet";
    // Together with the frame above this makes 15 frames, or 0.5 s at 30 frames a second, so both
    // layers must have reached their full level.
    game->Step(14);  // 0.5 s of fade
    EXPECT_FLOAT_EQ(Main().Volume(), 0.35f);
    EXPECT_FLOAT_EQ(Sub().Volume(), 0.15f);
    EXPECT_EQ(Main().ReservedChannel(), 0);
    EXPECT_EQ(Sub().ReservedChannel(), 1);
    // What is stored is the item's key, not the clip's name: the track QuietTime is kept as
    // "MusicQuietTime".
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::playingMainBGMKey), "MusicQuietTime");
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::playingSubBGMKey), "MusicForest_1");
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::setDefaultMusic), 1);
}

TEST(GardenMusic, ChoosingANatureSoundReplacesOnlyTheAmbientLayerAfterTheOldFadesOut) {
    TempDir dir;
    auto game = Garden(dir, "MusicWanted", "MusicForest_2", true);
    // 15 frames of silence and 15 of fade-in make 30; one more is to spare, so both layers are at
    // full level before the choice is made.
    game->Step(31);
    ASSERT_EQ(ClipOf(&Main()), "Wanted");
    ASSERT_EQ(ClipOf(&Sub()), "Forest_2");
    // Playing and storing are separate steps, so a caller that wants the choice to last makes both
    // calls.
    GardenBGMManager::Inst()->PlaySubBGM(Item::ItemKey::MusicRiver_2);
    GardenBGMManager::SavePlayingSubBGMItemKey(Item::ItemKey::MusicRiver_2);
    // Seven frames are about 0.23 s, the middle of the 0.5 s fade-out: the old clip is still set
    // but already quieter.
    game->Step(7);
    EXPECT_EQ(ClipOf(&Sub()), "Forest_2") << "the old sound is still fading out";
    EXPECT_LT(Sub().Volume(), 0.15f);
    // Sixteen frames after the request the new clip is in, the same delay as at the first load.
    game->Step(9);
    EXPECT_EQ(ClipOf(&Sub()), "River_2");
    // Fifteen more frames bring the new sound past the end of its 0.5 s fade-in.
    game->Step(15);
    EXPECT_FLOAT_EQ(Sub().Volume(), 0.15f);
    EXPECT_EQ(ClipOf(&Main()), "Wanted");
    EXPECT_FLOAT_EQ(Main().Volume(), 0.35f);
    EXPECT_EQ(PlaysOf("Wanted"), 1) << "the main layer was never touched";
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::playingSubBGMKey), "MusicRiver_2");
}

TEST(GardenMusic, ItemKeysConvertToTheirTracksAndEverythingElseToQuietTime) {
    for (Item::ItemKey key : ItemKeyNames.Values()) {
        const auto value = static_cast<int32_t>(key);
        const Bgm bgm = GardenBGMManager::ConvertItemKeyToBgmType(key);
        SCOPED_TRACE(std::string(platform::EnumName(key)));
        // These 16 item keys are in the same order as the tracks, 23 apart: key 26 is track 3 and
        // key 41 is track 18. Inserting a value into just one of the two enums breaks the match.
        if (value >= 26 && value <= 41) {
            EXPECT_EQ(static_cast<int32_t>(bgm), value - 23);
            // Comparing names as well catches two entries that were swapped, which the number
            // check alone would let through.
            EXPECT_EQ("Music" + std::string(platform::EnumName(bgm)), platform::EnumName(key))
                << "the names line up";
        } else {
            EXPECT_EQ(bgm, Bgm::QuietTime);
        }
    }
    EXPECT_EQ(GardenBGMManager::ConvertItemKeyToBgmType(Item::ItemKey::BirdRed), Bgm::QuietTime);
    EXPECT_EQ(GardenBGMManager::ConvertItemKeyToBgmType(Item::ItemKey::MusicQuietTime), Bgm::QuietTime);
}

TEST(GardenMusic, StoredKeysReadIgnoringCaseAndAnUnknownOneIsNoChoiceAndLogged) {
    TempDir dir;
    auto game = Garden(dir, "Jazz", "musicriver_1", true);
    // Cleared after the start, so the error found below comes from the direct read on the next
    // line and not from the garden's own loading.
    platform::log::ClearRecentLines();
    EXPECT_EQ(GardenBGMManager::GetPlayingMainBGMItemKey(), std::nullopt);
    EXPECT_TRUE(Logged(platform::log::Level::Error, "Jazz"));
    EXPECT_EQ(GardenBGMManager::GetPlayingSubBGMItemKey(), Item::ItemKey::MusicRiver_1);
    game->Step(31);
    // The default flag is set, so an unreadable key does not fall back to QuietTime.
    EXPECT_EQ(ClipOf(&Main()), "") << "no choice: nothing starts on the main layer";
    EXPECT_EQ(ClipOf(&Sub()), "River_1");
    // Stored as "musicriver_1"; playing it has put the key back in its proper spelling.
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::playingSubBGMKey), "MusicRiver_1") << "stored again";
    GardenBGMManager::DeletePlayingSubBGMItemKey();
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::playingSubBGMKey));
    EXPECT_EQ(GardenBGMManager::GetPlayingSubBGMItemKey(), std::nullopt);
}

TEST(GardenMusic, MiniGamesChangeOnlyTheMainLayerAndWithoutASongTheGardenKeepsTheirTrack) {
    TempDir dir;
    auto game = Garden(dir, "MusicWanted", "MusicRiver_1", true);
    game->Step(31);
    // Both addresses are kept to show that the scene loads below leave the same player and the
    // same ambient source in place, not equal copies.
    MusicPlayer* player = MusicPlayer::Inst();
    platform::AudioSource* sub = &Sub();
    struct Case {
        SceneType scene;
        std::string track;
    } cases[] = {{SceneType::Puzzle, "VelmoraCinematicPianoLights"},
                 {SceneType::ThreeMatch, "ThreeMatchBGM"}};
    // The order matters: ThreeMatch comes last, so its track is the one the garden is expected to
    // keep afterwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        SceneChanger::ChangeScene(c.scene);
        // 30 frames cover the fade-out and the fade-in; two are to spare for the scene change.
        game->Step(32);
        ASSERT_EQ(MusicPlayer::Inst(), player) << "the player survives the scene load";
        EXPECT_EQ(ClipOf(&Main()), c.track);
        EXPECT_FLOAT_EQ(Main().Volume(), 0.35f);
        EXPECT_EQ(&Sub(), sub);
        EXPECT_EQ(ClipOf(sub), "River_1");
        EXPECT_TRUE(sub->IsPlaying());
        EXPECT_FLOAT_EQ(sub->Volume(), 0.15f);
        // Nothing clears the plays between the cases, so this counts from the garden's start
        // across both mini-games.
        EXPECT_EQ(PlaysOf("River_1"), 1) << "the nature sound played on without a restart";
    }
    // The player untapped the song: back in the garden the three-match track goes on.
    GardenBGMManager::DeletePlayingMainBGMItemKey();
    // With the main key deleted just before, the garden has no song to start and leaves the main
    // layer alone.
    SceneChanger::ChangeScene(SceneType::Garden);
    game->Step(40);
    EXPECT_EQ(ClipOf(&Main()), "ThreeMatchBGM");
    EXPECT_FLOAT_EQ(Main().Volume(), 0.35f);
    // Still one start since the mini-game: the track carried on through the scene change instead
    // of beginning again.
    EXPECT_EQ(PlaysOf("ThreeMatchBGM"), 1);
    EXPECT_EQ(ClipOf(&Sub()), "River_1") << "the stored nature sound is played again";
}

TEST(GardenMusic, OfTwoQuickRequestsTheOneWhoseFadeOutEndsLastPlays) {
    TempDir dir;
    auto game = Garden(dir, "MusicWanted", "MusicRiver_1", true);
    game->Step(31);
    GardenBGMManager* manager = GardenBGMManager::Inst();
    manager->PlayMainBGM(Item::ItemKey::MusicOneLove);
    // Less than the 15 frames of a fade-out, so the first request is still waiting when the second
    // arrives.
    game->Step(5);
    manager->PlayMainBGM(Item::ItemKey::MusicWhitePetals);
    // The second request needs about 31 frames to swap and fade in. By then the first has ended
    // too, so a late OneLove would show here.
    game->Step(40);
    EXPECT_EQ(ClipOf(&Main()), "WhitePetals");
    EXPECT_FLOAT_EQ(Main().Volume(), 0.35f);
}

TEST(MusicPlayerVoices, EffectsTakeTheFirstIdleVoiceAndAreDroppedWhenAllAreBusy) {
    TempDir dir;
    auto game = Garden(dir);
    game->Step(2);
    MusicPlayer* player = MusicPlayer::Inst();
    // The player has as many voices as effect clips, and the loop below relies on that to fill
    // them all.
    ASSERT_EQ(player->seSources.size(), player->seList.size());
    const int voices = MusicPlayer::SeTypeCount;
    ASSERT_EQ(player->seList.size(), static_cast<size_t>(voices));
    platform::AudioMixer::Get().ClearRecentPlays();
    // No frame is stepped between the calls, so no voice can fall idle and the last call finds
    // them all busy.
    for (int i = 0; i < voices + 1; ++i) player->PlaySE(MusicPlayer::SeType::Achieved);
    EXPECT_EQ(PlaysOf("Achieved"), voices) << "one voice per clip; one more is dropped";
    for (const auto& play : platform::AudioMixer::Get().RecentPlays()) EXPECT_FLOAT_EQ(play.volume, 0.3f);
    // The clip's own length with 0.2 s added, so the voices have ended for certain before the next
    // effect asks for one.
    game->StepSeconds(player->seList[1]->Length() + 0.2);
    player->PlaySE(MusicPlayer::SeType::Love);
    EXPECT_EQ(PlaysOf("Love"), 1) << "voices free up when their effect has played";
    // With every voice idle again the search starts from the front, so Love lands in the first
    // one.
    EXPECT_EQ(ClipOf(player->seSources.front()), "Love") << "the first idle voice";
}

// The effects are held as their compressed files and decoded only while they play: nothing is decoded at
// start-up or after it, and a play sounds at once.
TEST(MusicPlayerVoices, EffectsAreHeldCompressedAndDecodedOnlyWhilePlaying) {
    TempDir dir;
    // Closes the mixer on every way out, also when an ASSERT returns early. Declared before
    // `game`, it is destroyed after it, so the device is still open while the game shuts down.
    struct CloseMixer {
        ~CloseMixer() { platform::AudioMixer::Get().Close(); }
    } closeMixer;
    auto game = Garden(dir, "", "", false, true);
    ASSERT_TRUE(platform::AudioMixer::Get().HasDevice());
    const auto& list = MusicPlayer::Inst()->seList;
    ASSERT_EQ(list.size(), static_cast<size_t>(MusicPlayer::SeTypeCount));
    for (const auto& clip : list) {
        EXPECT_TRUE(clip->IsStreamed()) << clip->Name();
        // 44100 samples of 4 bytes are 176400 bytes a second; a quarter of that is the limit, so a
        // clip of 2 s must stay below 88200 bytes.
        ASSERT_NE(clip->CompressedFile(), nullptr) << clip->Name();
        // A fraction of the 16-bit stereo it plays as.
        EXPECT_LT(static_cast<double>(clip->CompressedFile()->size()), clip->Length() * 44100 * 4 / 4)
            << clip->Name();
    }
    // Twenty frames without an effect give any decoding in the background time to show up.
    game->Step(20);
    for (const auto& clip : list) EXPECT_FALSE(clip->Decoded()) << clip->Name();
    MusicPlayer::Inst()->PlaySE(MusicPlayer::SeType::Love);
    EXPECT_EQ(PlaysOf("Love"), 1);
    const auto& voices = MusicPlayer::Inst()->seSources;
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const auto* v) { return v->IsPlaying(); }));
}

TEST(MusicPlayerVoices, ASecondPlayerRemovesItsObjectAndTheFirstPlaysOn) {
    TempDir dir;
    auto game = Garden(dir);
    game->Step(2);
    MusicPlayer* first = MusicPlayer::Inst();
    platform::Object* copy = platform::World::Current()->Scenes().CreateObject("MusicPlayer");
    // Takes the first player's own clip lists, so the copy is complete and is turned away only
    // because a player already exists.
    copy->AddComponent<MusicPlayer>(first->bgmList, first->seList);
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(MusicPlayer::Inst(), first);
    // One more frame shows that clearing away the copy does not unset the first player's
    // singleton.
    game->Step(1);
    EXPECT_EQ(MusicPlayer::Inst(), first);
}

TEST(MusicPlayerVoices, AMissingClipIsLoggedOnceAndTheGamePlaysOnWithoutIt) {
    TempDir dir;
    auto game = Garden(dir);
    game->Step(2);
    MusicPlayer* player = MusicPlayer::Inst();
    // The clips are taken from the running player's lists, so the lookup by name fails at the
    // moment of playing and not at start-up.
    std::erase_if(player->bgmList, [](const auto& c) { return c->Name() == "Wanted"; });
    std::erase_if(player->seList, [](const auto& c) { return c->Name() == "GetGift"; });
    platform::log::ClearRecentLines();
    platform::AudioMixer::Get().ClearRecentPlays();
    GardenBGMManager::Inst()->PlayMainBGM(Item::ItemKey::MusicWanted);
    // Asked for twice on purpose: the count further down must still find a single line.
    player->PlaySE(MusicPlayer::SeType::GetGift);
    player->PlaySE(MusicPlayer::SeType::GetGift);
    game->Step(40);
    EXPECT_TRUE(Logged(platform::log::Level::Error, "no clip named Wanted"));
    int named = 0;
    for (const auto& line : platform::log::RecentLines())
        named += line.text.find("no clip named GetGift") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(ClipOf(&Main()), "") << "the old track faded out; nothing replaced it";
    EXPECT_EQ(PlaysOf("GetGift"), 0);
    // An effect whose clip is still in the list plays as usual after the failed ones.
    player->PlaySE(MusicPlayer::SeType::Love);
    EXPECT_EQ(PlaysOf("Love"), 1);
}

// A long stroke stays sparing: Love with its first heart (2 s of stroking), then a content sound with every
// third heart after it, and nothing else.
TEST(MusicPlayerVoices, AStrokePlaysLoveWithItsFirstHeartAndHappyWithEveryThirdAfter) {
    TempDir dir;
    // Default flag set and no keys stored: both music layers stay silent, so each play recorded
    // below is an effect.
    auto game = Garden(dir, "", "", true);
    game->Step(60);
    platform::AudioMixer::Get().ClearRecentPlays();
    TouchBtn::Inst()->Tap();
    PlayerCamera* camera = PlayerCamera::Inst();
    // Waits up to 300 frames, 10 s, for the camera to arrive; the check after the loop tells
    // arrival from running out of time.
    for (int i = 0; i < 30 * 10 && camera->cameraMode != CameraMode::touch; ++i) game->Step(1);
    ASSERT_EQ(camera->cameraMode, CameraMode::touch);
    std::vector<std::pair<std::string, int>> plays;  // clip, frames of stroking
    platform::AudioMixer::Get().ClearRecentPlays();
    // 450 frames are 15 s, and a heart every 2 s falls near frames 60, 120 and so on up to 420.
    // Love comes with the first, Happy with the fourth and the seventh, hence three plays.
    for (int frame = 1; frame <= 30 * 15; ++frame) {  // seven hearts
        camera->IsTouching = true;
        game->Step(1);
        // The list is emptied after each frame, so whatever is found here began in this one and
        // can be stored with its number.
        for (const auto& play : platform::AudioMixer::Get().RecentPlays())
            plays.emplace_back(play.clip, frame);
        platform::AudioMixer::Get().ClearRecentPlays();
    }
    camera->IsTouching = false;
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].first, "Love");
    EXPECT_EQ(plays[1].first, "Happy");
    EXPECT_EQ(plays[2].first, "Happy");
    // Three hearts of 2 s at 30 frames a second are 180 frames; 3 frames either way are allowed.
    EXPECT_NEAR(plays[1].second - plays[0].second, 3 * 2 * 30, 3) << "three hearts later";
    EXPECT_NEAR(plays[2].second - plays[1].second, 3 * 2 * 30, 3);
}

TEST(MusicBtnTest, ATapOpensTheMusicDialogUnderThePageCanvas) {
    TempDir dir;
    auto game = Garden(dir);
    game->Step(2);
    auto& world = game->GetWorld();
    platform::Object* buttonObject = world.Scenes().FindObject("MusicBtn");
    ASSERT_NE(buttonObject, nullptr) << "the garden places the button";
    auto* button = buttonObject->GetComponent<platform::Button>();
    // Calls the listeners directly, without a touch or a hit test, so only the reaction itself is
    // tested.
    button->onClick.Invoke();
    platform::Object* dialog = world.Scenes().FindObject(MusicBtn::MusicDialogTemplate);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Parent(), &PageCanvas::Inst()->GetObject());
    // Only the component is destroyed; the button stays, so its listener count can still be read
    // after the next frame.
    platform::Destroy(buttonObject->GetComponent<MusicBtn>());
    game->Step(1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u) << "the listener leaves with the component";
}

}  // namespace
}  // namespace quill
