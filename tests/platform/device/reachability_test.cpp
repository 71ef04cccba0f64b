// Network reachability: classification of interface lists and the override.
#include "platform/device/reachability.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/device/device_services.h"

namespace quill::platform {
namespace {

using Family = NetworkInterfaceAddress::Family;

// Feeds hand-built interface lists to ClassifyInterfaces, so the expected results do not depend on
// the network of the machine running the test. Iface builds an entry that is up, running and not
// loopback unless told otherwise, so a case spells out only what differs. The second test puts a
// probe that counts its calls into the world and checks that an override answers without probing
// and that clearing it brings the probe back.
NetworkInterfaceAddress Iface(std::string name, Family family, std::array<uint8_t, 16> address,
                              bool up = true, bool running = true, bool loopback = false) {
    NetworkInterfaceAddress a;
    a.name = std::move(name);
    a.family = family;
    a.address = address;
    a.up = up;
    a.running = running;
    a.loopback = loopback;
    return a;
}

// An IPv4 address fills only the first four of the sixteen bytes; the rest are zero.
const std::array<uint8_t, 16> Lan4{192, 168, 1, 20};
const std::array<uint8_t, 16> Loop4{127, 0, 0, 1};
const std::array<uint8_t, 16> LinkLocal4{169, 254, 3, 4};
const std::array<uint8_t, 16> LinkLocal6{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 1};
const std::array<uint8_t, 16> Global6{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 1};
const std::array<uint8_t, 16> Carrier4{10, 64, 2, 9};

struct ReachCase {
    const char* what;
    std::vector<NetworkInterfaceAddress> interfaces;
    NetworkReachability expected;
};

TEST(Reachability, InterfaceListsClassifyAsExpected) {
    // The interface name decides the kind of network: Global6 on wlan0 is local, the same address
    // on wwan0 is carrier. When both kinds are usable the local network wins, even if the carrier
    // entry comes first in the list.
    const std::vector<ReachCase> cases = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only",
         {Iface("lo", Family::IPv4, Loop4, true, true, true)},
         NetworkReachability::NotReachable},
        {"wired with an address",
         {Iface("eth0", Family::IPv4, Lan4)},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"wifi with a global IPv6 address",
         {Iface("wlan0", Family::IPv6, Global6)},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"down", {Iface("eth0", Family::IPv4, Lan4, false, false)}, NetworkReachability::NotReachable},
        {"up but not running (cable out)",
         {Iface("eth0", Family::IPv4, Lan4, true, false)},
         NetworkReachability::NotReachable},
        {"link address only", {Iface("eth0", Family::Other, {})}, NetworkReachability::NotReachable},
        {"no address", {Iface("eth0", Family::None, {})}, NetworkReachability::NotReachable},
        {"link-local addresses only",
         {Iface("eth0", Family::IPv4, LinkLocal4), Iface("eth0", Family::IPv6, LinkLocal6)},
         NetworkReachability::NotReachable},
        {"mobile data",
         {Iface("rmnet_data0", Family::IPv4, Carrier4)},
         NetworkReachability::ReachableViaCarrierDataNetwork},
        {"mobile data and wifi",
         {Iface("rmnet_data0", Family::IPv4, Carrier4), Iface("wlan0", Family::IPv4, Lan4)},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"mobile data down, wifi up",
         {Iface("ccmni0", Family::IPv4, Carrier4, false), Iface("wlan0", Family::IPv4, Lan4)},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"usb modem",
         {Iface("wwan0", Family::IPv6, Global6)},
         NetworkReachability::ReachableViaCarrierDataNetwork},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyInterfaces(c.interfaces), c.expected) << c.what;
    }
}

class CountingReachability final : public Reachability {
public:
    // Mutable because Probe is const but has to count its calls.
    mutable int probes = 0;
    NetworkReachability answer = NetworkReachability::ReachableViaLocalAreaNetwork;

protected:
    NetworkReachability Probe() const override {
        ++probes;
        return answer;
    }
};

TEST(Reachability, AnOverrideReplacesTheProbeUntilCleared) {
    testing::Engine e;
    EXPECT_NE(dynamic_cast<InterfaceReachability*>(&e.world.Get<platform::Reachability>()), nullptr);
    auto* fake = &e.world.Set<platform::Reachability>(std::make_unique<CountingReachability>());
    // Fetched after Set, so reach and fake are the same object: reach is used through the
    // interface, fake gives access to the counter and the answer.
    Reachability& reach = e.world.Get<platform::Reachability>();

    EXPECT_EQ(reach.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    reach.Override(NetworkReachability::NotReachable);
    EXPECT_EQ(reach.Current(), NetworkReachability::NotReachable);
    // Still one probe, from the first Current; the overridden call returned its value without
    // asking.
    EXPECT_EQ(fake->probes, 1);
    reach.Override(std::nullopt);
    // A changed answer shows that Current probes again after the override is cleared and does not
    // repeat the first result.
    fake->answer = NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(reach.Current(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(fake->probes, 2);
}

}  // namespace
}  // namespace quill::platform
