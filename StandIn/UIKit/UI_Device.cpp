/*
 * Builds one process-wide device with a random 16-byte identifier and hands that out as bytes or
 * as text. A mutex guards the identifier once the device exists, so a reader gets the whole old
 * value or the whole new one. The text form copies the bytes through the locking getter and takes
 * no lock itself, because the mutex is not recursive.
 */
#include "StandIn/UIKit/UI_Device.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace
{
std::mutex s_xDeviceMutex;
}  // namespace

UI::Device* UI::Device::currentDevice()
{
    static Device* ls_pxDevice = new Device;
    return ls_pxDevice;
}

UI::Device::Device()
{
    std::random_device xRandom;
    for (uint8_t& uByte : m_xIdentifier)
        uByte = static_cast<uint8_t>(xRandom());
    // Keeps the low four bits and forces the high four: 0xAB becomes 0x4B.
    m_xIdentifier[6] = static_cast<uint8_t>((m_xIdentifier[6] & 0x0F) | 0x40);   // version 4
    m_xIdentifier[8] = static_cast<uint8_t>((m_xIdentifier[8] & 0x3F) | 0x80);   // variant 1
}

UI::Device::UUID UI::Device::identifierForVendor() const
{
    std::lock_guard<std::mutex> xLock(s_xDeviceMutex);
    return m_xIdentifier;
}

std::string UI::Device::identifierForVendorString() const
{
    UUID const xId = identifierForVendor();
    // 32 digits, 4 hyphens and the terminating null.
    char acText[37];
    std::snprintf(acText, sizeof acText,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", xId[0], xId[1], xId[2],
                  xId[3], xId[4], xId[5], xId[6], xId[7], xId[8], xId[9], xId[10], xId[11], xId[12], xId[13], xId[14],
                  xId[15]);
    return acText;
}

void UI::Device::StandIn_SetIdentifierForVendor(UUID const& uuid)
{
    std::lock_guard<std::mutex> xLock(s_xDeviceMutex);
    m_xIdentifier = uuid;
}
