// Advertising: what the game asks of an advertising SDK (initialisation, test devices, loading full-screen
// adverts, showing them, their closed and failed-to-present events), and the desktop stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/multicast.h"
#include "platform/sdk/delayed_answers.h"

namespace quill::platform {

class World;

enum class FullScreenAdKind { Interstitial, Rewarded };

struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

// One loaded advert. Its events are raised on the main thread, in step 1 of a frame.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    // `onReward` hears that the user earned the reward (rewarded adverts only).
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
    // After this the advert raises nothing more.
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;

    Multicast<> OnAdFullScreenContentClosed;
    Multicast<const AdError&> OnAdFullScreenContentFailed;
};

class AdvertisingSdk {
public:
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
    virtual ~AdvertisingSdk() = default;

    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void SetIosAppPauseOnBackground(bool pause) = 0;
    // Test devices receive test adverts.
    virtual void SetRequestConfiguration(std::vector<std::string> testDeviceIds) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // `done` is called once, later, on the main thread.
    virtual void Load(FullScreenAdKind kind, const std::string& adUnitId, LoadDone done) = 0;
    // Delivers the answers that fell due; the frame loop calls it with the real seconds since start.
    virtual void Poll(double realSeconds) = 0;
};

// A stand-in, not an advertising SDK: desktops have no advert network, so "adverts" are answered from a
// local queue after a configurable delay, as a phone's SDK answers seconds later. Every way a real SDK
// ends a request can be asked for, so each result can be produced on purpose.
struct StandInAdSettings {
    enum class Fail { None, Load, Show, Offline };
    double fill = 1.0;            // chance that a load brings an advert
    double latencySeconds = 1.5;  // load, initialisation and presentation answers come this much later
    double showSeconds = 3.0;     // how long a shown advert stays before it reports closed
    Fail fail = Fail::None;       // Offline is applied to the device's reachability by whoever owns it
    uint32_t seed = 1;

    // "fill=0.9,latency=1.5,fail=none|load|show|offline" (any subset); nullopt with `error` set when
    // malformed.
    static std::optional<StandInAdSettings> Parse(const std::string& text, std::string* error);
};

class StandInAdvertising final : public AdvertisingSdk {
public:
    // With a world, a shown advert is a card the player closes (StandInAdvertCard); without one (unit
    // tests of the SDK alone) it reports closed by itself after showSeconds.
    explicit StandInAdvertising(StandInAdSettings settings = {}, World* world = nullptr);
    ~StandInAdvertising() override;

    StandInAdSettings settings;

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { mainThread_ = onMainThread; }
    void SetIosAppPauseOnBackground(bool) override {}
    void SetRequestConfiguration(std::vector<std::string> testDeviceIds) override {
        testDeviceIds_ = std::move(testDeviceIds);
    }
    void Initialize(std::function<void()> onComplete) override;
    void Load(FullScreenAdKind kind, const std::string& adUnitId, LoadDone done) override;
    void Poll(double realSeconds) override;

    // Queues `answer` for the first poll at or after `delay` seconds from the last poll.
    void Post(double delay, std::function<void()> answer);

    bool IsInitialized() const { return initialized_; }
    const std::vector<std::string>& TestDeviceIds() const { return testDeviceIds_; }
    bool RaisesEventsOnMainThread() const { return mainThread_; }
    int LoadCount() const { return loads_; }
    int ShowCount() const { return shows_; }
    void CountShow() { ++shows_; }
    World* GetWorld() const { return world_; }

private:
    DelayedAnswers answers_;
    std::vector<std::string> testDeviceIds_;
    bool mainThread_ = false;
    bool initialized_ = false;
    World* world_;
    int loads_ = 0;
    int shows_ = 0;
    std::mt19937 rng_;
};

}  // namespace quill::platform
