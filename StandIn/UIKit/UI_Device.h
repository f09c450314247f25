#pragma once
// UIKit stand-in: the device. Its identifier for vendor is a UUID made once
// per process (random unless a test sets one).
//
// Threads: any thread.
#include <array>
#include <cstdint>
#include <string>

namespace UI
{
class Device
{
public:
    using UUID = std::array<uint8_t, 16>;

    static Device* currentDevice();

    UUID identifierForVendor() const;
    // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case hexadecimal.
    std::string identifierForVendorString() const;

    void StandIn_SetIdentifierForVendor(UUID const& uuid);

    // The name the user gave the device ("Tolva device" unless a test sets one).
    std::string name() const { return m_szName; }
    void StandIn_SetName(std::string const& szName) { m_szName = szName; }

private:
    Device();
    UUID m_xIdentifier{};
    std::string m_szName = "Tolva device";
};
}  // namespace UI
