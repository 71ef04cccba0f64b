// The desktop advertising stand-in: answers from a local queue, after a delay, as a phone's SDK would.
#include "platform/sdk/advertising.h"

#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/sdk/stand_in_advert_card.h"
#include "platform/sdk/stand_in_settings.h"

namespace quill::platform {
namespace {

// One loaded advert, handed out by StandInAdvertising::Load. It must be owned by a shared_ptr:
// Show() passes on a weak reference to itself, and without an owner that reference would be empty
// and the answer would never arrive.
class StandInAd final : public FullScreenAd, public std::enable_shared_from_this<StandInAd> {
public:
    StandInAd(StandInAdvertising& sdk, FullScreenAdKind kind, std::string unitId, uint64_t serial)
        : sdk_(&sdk), kind_(kind), unitId_(std::move(unitId)), serial_(serial) {}

    // An advert is good for one show; nothing clears `shown_` again, so the next show needs a new
    // Load().
    bool CanShowAd() const override { return !destroyed_ && !shown_; }

    void Show(std::function<void(const AdReward&)> onReward) override {
        if (destroyed_) return;
        shown_ = true;
        sdk_->CountShow();
        // Held while the events run: a handler may drop the loader's last reference to this advert.
        std::weak_ptr<StandInAd> weak = weak_from_this();
        // The waiting answer does not keep the advert alive. If the loader has dropped it by then,
        // the lock yields null and neither a reward nor an event follows.
        auto answer = [weak, onReward = std::move(onReward)] {
            std::shared_ptr<StandInAd> self = weak.lock();
            if (self) self->Answer(onReward);
        };
        // A show told to fail opens no card and posts its answer with no delay. Without a world
        // there is no card either, and the answer comes after `showSeconds`, as if the player had
        // closed it.
        const bool fails = sdk_->settings.fail == StandInAdSettings::Fail::Show;
        if (!fails && sdk_->GetWorld()) {
            // The player closes the card; its close button comes after the count-down.
            StandInAdvertCard::Open(sdk_->GetWorld()->Scenes(), static_cast<int>(serial_),
                                    sdk_->settings.showSeconds, std::move(answer));
            // `answer` has been moved into the card, so control must not reach the Post() below.
            return;
        }
        sdk_->Post(fails ? 0.0 : sdk_->settings.showSeconds, std::move(answer));
    }

    // Ends a show in one of two ways: the failed event alone, or the reward (rewarded adverts
    // only) followed by the closed event. The failure setting is read again here, when the answer
    // arrives, not carried over from Show().
    void Answer(const std::function<void(const AdReward&)>& onReward) {
        if (destroyed_) return;
        if (sdk_->settings.fail == StandInAdSettings::Fail::Show) {
            OnAdFullScreenContentFailed.Invoke(AdError{"the stand-in was told to fail to show"});
            return;
        }
        // The reward comes before the closed event, so a handler of the latter can already count
        // on it.
        if (kind_ == FullScreenAdKind::Rewarded && onReward) onReward(AdReward{1.0, "Reward"});
        OnAdFullScreenContentClosed.Invoke();
    }

    // The flag also silences an answer still under way: Answer() returns at once when it is set.
    void Destroy() override {
        destroyed_ = true;
        OnAdFullScreenContentClosed.RemoveAll();
        OnAdFullScreenContentFailed.RemoveAll();
    }

    std::string ResponseInfo() const override {
        return "stand-in advert #" + std::to_string(serial_) + " for " + unitId_;
    }

private:
    StandInAdvertising* sdk_;  // the SDK outlives its adverts' answers: it drops them when it goes
    FullScreenAdKind kind_;
    std::string unitId_;
    uint64_t serial_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace

// Starts from the default settings and overwrites those named in the text. One rejected setting
// discards the whole result, so a caller never gets half-applied settings.
std::optional<StandInAdSettings> StandInAdSettings::Parse(const std::string& text, std::string* error) {
    StandInAdSettings s;
    // The callback returns an error text to reject a setting, or nullopt to accept it.
    const bool ok = ForEachStandInSetting(
        text,
        [&s](const std::string& name, const std::string& value) -> std::optional<std::string> {
            if (name == "fill") {
                const auto fill = ParseStandInNumber(value);
                if (!fill || *fill < 0.0 || *fill > 1.0) return "fill must be a number from 0 to 1";
                s.fill = *fill;
            } else if (name == "latency") {
                return ParseStandInSeconds(name, value, s.latencySeconds);
            } else if (name == "fail") {
                return ParseStandInChoice(name, value,
                                          {{"none", Fail::None},
                                           {"load", Fail::Load},
                                           {"show", Fail::Show},
                                           {"offline", Fail::Offline}},
                                          s.fail);
            } else {
                return "unknown advert setting \"" + name + "\"";
            }
            return std::nullopt;
        },
        error);
    if (!ok) return std::nullopt;
    return s;
}

StandInAdvertising::StandInAdvertising(StandInAdSettings s, World* world)
    : settings(s), world_(world), rng_(s.seed) {}

StandInAdvertising::~StandInAdvertising() = default;

void StandInAdvertising::Initialize(std::function<void()> onComplete) {
    log::Info("Advertising: the desktop stand-in starts (no advert network on this platform)");
    Post(settings.latencySeconds, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so a Load() made from inside `onComplete` already counts as
        // started.
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

void StandInAdvertising::Load(FullScreenAdKind kind, const std::string& adUnitId, LoadDone done) {
    // Failed loads use up a number too, so the serials of delivered adverts can have gaps.
    const uint64_t serial = static_cast<uint64_t>(++loads_);
    // Without a started SDK (consent refused, or not settled yet) nothing is requested from the network.
    const bool started = initialized_;
    // The outcome is settled at the request, not when the answer arrives. The draw lies in [0, 1):
    // with a fill of 0.25, 0.1 gives an advert and 0.6 gives none, while a fill of 1 always
    // succeeds and 0 never does. A load refused by the earlier tests makes no draw, so it does not
    // shift the random sequence.
    const bool filled = started && settings.fail != StandInAdSettings::Fail::Load &&
                        std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings.fill;
    // `done` is called without a test for empty, unlike `onComplete` in Initialize(), so it must
    // hold a function.
    Post(settings.latencySeconds, [this, kind, adUnitId, serial, started, filled, done = std::move(done)] {
        if (!filled) {
            done(nullptr, AdError{!started ? "the advertising SDK is not initialized"
                                  : settings.fail == StandInAdSettings::Fail::Load
                                      ? "the stand-in was told to fail to load"
                                      : "no fill"});
            return;
        }
        done(std::make_shared<StandInAd>(*this, kind, adUnitId, serial), std::nullopt);
    });
}

void StandInAdvertising::Post(double delay, std::function<void()> answer) {
    answers_.Post(delay, std::move(answer));
}

// Start-up, loads and shows without a card all wait in this one queue, so their answers depend on
// this being called with the real time.
void StandInAdvertising::Poll(double realSeconds) {
    answers_.Poll(realSeconds);
}

}  // namespace quill::platform
