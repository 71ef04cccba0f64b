// Network reachability from the interface list (getifaddrs).
#include "platform/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

namespace quill::platform {
namespace {

// Reduces the system's interface list to one reachability answer. ListInterfaces copies each entry
// into a plain record, and ClassifyInterfaces filters those records without any system call, so it
// also works on a made-up list. Probe joins the two and keeps nothing between calls.
bool LinkLocal(const NetworkInterfaceAddress& a) {
    if (a.family == NetworkInterfaceAddress::Family::IPv4) return a.address[0] == 169 && a.address[1] == 254;
    // The link-local block is fe80::/10: the mask keeps the top two bits of the second byte, so
    // fe80 to febf match and fec0 does not.
    if (a.family == NetworkInterfaceAddress::Family::IPv6)
        return a.address[0] == 0xfe && (a.address[1] & 0xc0) == 0x80;
    return false;
}

bool CarrierInterface(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "ccmni", "wwan", "pdp"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

NetworkReachability ClassifyInterfaces(std::span<const NetworkInterfaceAddress> interfaces) {
    bool carrier = false;
    for (const auto& a : interfaces) {
        using Family = NetworkInterfaceAddress::Family;
        // Up is the administrative state and running the operational one; an unplugged port can be
        // up without running.
        if (!a.up || !a.running || a.loopback) continue;
        if (a.family != Family::IPv4 && a.family != Family::IPv6) continue;
        if (LinkLocal(a)) continue;
        // One local interface settles the answer, while a carrier one is only remembered, so the
        // order of the list does not matter.
        if (!CarrierInterface(a.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceAddress> InterfaceReachability::ListInterfaces() {
    std::vector<NetworkInterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::Warn("network: cannot list the interfaces ({})", std::strerror(errno));
        // An empty list classifies as NotReachable, so a failed listing reads as being offline.
        return out;
    }
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        NetworkInterfaceAddress a;
        a.name = it->ifa_name ? it->ifa_name : "";
        a.up = (it->ifa_flags & IFF_UP) != 0;
        a.running = (it->ifa_flags & IFF_RUNNING) != 0;
        a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        // getifaddrs may give an entry without an address; Family::None makes ClassifyInterfaces
        // skip it.
        if (!it->ifa_addr) {
            a.family = NetworkInterfaceAddress::Family::None;
        } else if (it->ifa_addr->sa_family == AF_INET) {
            a.family = NetworkInterfaceAddress::Family::IPv4;
            sockaddr_in in{};
            // Copying into a typed local avoids reading the generic sockaddr through a pointer of
            // another type.
            std::memcpy(&in, it->ifa_addr, sizeof in);
            std::memcpy(a.address.data(), &in.sin_addr, 4);
        } else if (it->ifa_addr->sa_family == AF_INET6) {
            a.family = NetworkInterfaceAddress::Family::IPv6;
            sockaddr_in6 in6{};
            std::memcpy(&in6, it->ifa_addr, sizeof in6);
            std::memcpy(a.address.data(), &in6.sin6_addr, 16);
        } else {
            a.family = NetworkInterfaceAddress::Family::Other;
        }
        out.push_back(std::move(a));
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability InterfaceReachability::Probe() const {
    return ClassifyInterfaces(ListInterfaces());
}

}  // namespace quill::platform
