/*
 * Takes a snapshot of the system's interface addresses and answers yes if one of them is a
 * running, non-loopback IPv4 or IPv6 address.
 */
#include "network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace sw {

bool DesktopNetwork::online(const std::vector<Address>& addresses) {
    for (const auto& a : addresses)
        if ((a.flags & IFF_UP) && (a.flags & IFF_RUNNING) && !(a.flags & IFF_LOOPBACK) &&
            (a.family == AF_INET || a.family == AF_INET6))
            return true;
    return false;
}

std::vector<DesktopNetwork::Address> DesktopNetwork::list() {
    std::vector<Address> out;
    ifaddrs* all = nullptr;
    // A failed query gives an empty list, which connected() reports as offline.
    if (::getifaddrs(&all) != 0) return out;
    // An entry without an address gets family 0, which online() never accepts.
    for (ifaddrs* i = all; i; i = i->ifa_next)
        out.push_back({i->ifa_name ? i->ifa_name : "", i->ifa_flags, i->ifa_addr ? i->ifa_addr->sa_family : 0});
    ::freeifaddrs(all);
    return out;
}

bool DesktopNetwork::connected() {
    const bool on = online(list());
    calls_.add(std::string("network.connected ") + (on ? "yes" : "no"));
    return on;
}

}  // namespace sw
