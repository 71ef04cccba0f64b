// DeviceServices: the world's haptics, URL opener and network reachability, each swappable.
#pragma once

#include <memory>

#include "platform/device/haptics.h"
#include "platform/device/reachability.h"
#include "platform/device/url_opener.h"

namespace quill::platform {

// One per World (World::Device()), so each test's world starts with fresh backends and nothing leaks
// between worlds. Defaults are the desktop backends; a phone build or a test swaps any of them.
class DeviceServices {
public:
    DeviceServices();
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    Haptics& GetHaptics() { return *haptics_; }
    UrlOpener& GetUrlOpener() { return *urlOpener_; }
    Reachability& GetReachability() { return *reachability_; }

    // Installs a backend (null keeps the current one) and returns it, for tests to keep a typed pointer.
    template <typename T>
    T* SetHaptics(std::unique_ptr<T> haptics) {
        return Install(haptics_, std::move(haptics));
    }
    template <typename T>
    T* SetUrlOpener(std::unique_ptr<T> opener) {
        return Install(urlOpener_, std::move(opener));
    }
    template <typename T>
    T* SetReachability(std::unique_ptr<T> reachability) {
        return Install(reachability_, std::move(reachability));
    }

private:
    template <typename Base, typename T>
    static T* Install(std::unique_ptr<Base>& slot, std::unique_ptr<T> backend) {
        if (!backend) return nullptr;
        T* raw = backend.get();
        slot = std::move(backend);
        return raw;
    }

    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<Reachability> reachability_;
};

}  // namespace quill::platform
