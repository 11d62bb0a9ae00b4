// Whether the machine is online: some network interface other than loopback is up
// and has an address.
#pragma once
#include <string>
#include <vector>

#include "../services.h"

namespace sw {

class DesktopNetwork final : public Network {
public:
    explicit DesktopNetwork(CallLog& calls) : calls_(calls) {}
    bool connected() override;

    // One address of one interface, as the system lists them.
    struct Address {
        std::string name;
        unsigned flags = 0;  // IFF_UP, IFF_LOOPBACK, ...
        int family = 0;      // AF_INET, AF_INET6, AF_PACKET, ...
    };
    static bool online(const std::vector<Address>& addresses);
    static std::vector<Address> list();

private:
    CallLog& calls_;
};

}  // namespace sw
