// Reachability: whether the network can be reached and how, probed from the network interfaces.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/enum/enum_names.h"

namespace quill::platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

inline constexpr auto NetworkReachabilityNames = MakeEnumNames<NetworkReachability>(
    "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork");
constexpr const auto& NamesOf(NetworkReachability) {
    return NetworkReachabilityNames;
}

// One address of one network interface, as the operating system lists them.
struct NetworkInterfaceAddress {
    enum class Family { None, IPv4, IPv6, Other };

    std::string name;  // "eth0", "wlan0", "rmnet_data0", ...
    bool up = false;
    bool running = false;
    bool loopback = false;
    Family family = Family::None;
    std::array<uint8_t, 16> address{};  // IPv4 in the first four bytes, network order
};

// Any interface that is up and running, not loopback, with an IPv4 or IPv6 address that is not
// link-local (those exist without any network behind them) counts. Mobile-data interfaces (rmnet*,
// ccmni*, wwan*, pdp*) give the carrier network; any other gives the local area network, which wins.
NetworkReachability ClassifyInterfaces(std::span<const NetworkInterfaceAddress> interfaces);

// Game code asks Current(); an override (tests, an offline switch) replaces the probe until cleared.
class Reachability {
public:
    virtual ~Reachability() = default;

    NetworkReachability Current() const { return override_ ? *override_ : Probe(); }
    void Override(std::optional<NetworkReachability> reachability) { override_ = reachability; }
    std::optional<NetworkReachability> Overridden() const { return override_; }

protected:
    virtual NetworkReachability Probe() const = 0;

private:
    std::optional<NetworkReachability> override_;
};

// Desktop and Linux phones: lists the interfaces with getifaddrs on each call (a few microseconds).
class InterfaceReachability final : public Reachability {
public:
    static std::vector<NetworkInterfaceAddress> ListInterfaces();

protected:
    NetworkReachability Probe() const override;
};

}  // namespace quill::platform
