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

private:
    Device();
    UUID m_xIdentifier{};
};
}  // namespace UI
