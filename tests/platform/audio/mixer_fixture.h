// Audio test helpers: the mixer opened on SDL's dummy driver, and what its final mix sounds like.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace quill::testing {

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The mixer on SDL's dummy driver: it mixes on SDL's audio thread with no sound card.
class DeviceMixer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AudioMixer::Get().Close();
        platform::AudioMixer::Get().ClearRecentPlays();
        // Whatever the environment says: without a sound card any other driver fails to open.
        driver_.emplace("SDL_AUDIODRIVER", "dummy");
        ASSERT_TRUE(platform::AudioMixer::Get().Open(Options())) << "the dummy audio driver did not open";
    }
    void TearDown() override {
        platform::AudioMixer::Get().Close();
        driver_.reset();
    }
    virtual platform::AudioMixerOptions Options() const { return {}; }

    // Waits (at most a few seconds, whatever the machine's load) until `blocks` more blocks are mixed.
    static bool WaitForBlocks(int blocks) {
        auto& mixer = platform::AudioMixer::Get();
        const uint64_t target = mixer.MixedBlocks() + static_cast<uint64_t>(blocks);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mixer.MixedBlocks() < target) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The loudest sample of the mix once what was just changed has reached it.
    static float Heard() {
        auto& mixer = platform::AudioMixer::Get();
        EXPECT_TRUE(WaitForBlocks(2));  // the block being mixed during the change is done
        mixer.ResetPeak();
        EXPECT_TRUE(WaitForBlocks(4));
        return mixer.PeakSinceReset();
    }

    // A steady tone whose peak in the mix tells it apart.
    static std::shared_ptr<platform::AudioClip> Tone(const std::string& name, float amplitude,
                                                     double seconds = 1.0) {
        return platform::AudioClip::Sine(name, 441.0, seconds, amplitude);
    }

private:
    std::optional<ScopedEnv> driver_;
};

inline constexpr float PeakTolerance = 0.03f;

// The interleaved samples of a 16-bit PCM WAV file such as a recording of the mix.
inline std::vector<int16_t> ReadWavSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        samples.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8));
    return samples;
}

}  // namespace quill::testing
