// Datagrams as the transport's socket receives them: from a peer with a
// connection (incoming or one this machine opened) or from an unknown
// address, with the clock moving and the connections updated between them.
//
// Input: one set-up byte (bit 0: the known peer's connection was opened
// here; bit 1: the server has a password; bit 2: the rest is address text
// for the socket's parser instead), then records of
//   u8 flags (bit 0: from the known peer; bit 1: checksum made right;
//            bits 2-7: milliseconds to advance, times 40)
//   u16 length (little-endian), then that many bytes (cut to what is left).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_NetConnection.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetLinkManagerTestAccess.h"
#include "Tolva/Independent/Network/Tolva_NetSocket.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/NX/Network/Tolva_NetSocket_BSD.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz_transport_packet
{
// A socket that sends nowhere.
class QuietSocket final : public Tolva_NetSocket
{
public:
    QuietSocket() : Tolva_NetSocket(0, 0) {}
    int API_GetLastError() override { return 0; }
    int API_Bind(unsigned, unsigned short& rusPort) override
    {
        rusPort = 3658;
        return 0;
    }
    void API_Close() override {}
    int API_ReceiveMessages() override { return 0; }
    bool API_SendTo(Tolva_NetSocket_MessageInfo const* pxInfo) override { return pxInfo && pxInfo->pData; }
    void API_SetBroadcastEnabled(bool) override {}
};

constexpr unsigned kuKnownAddress = 0x0A000002u;
constexpr unsigned short kusKnownPort = 3658;
constexpr unsigned kuUnknownAddress = 0x0A000003u;
} // namespace fuzz_transport_packet

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_transport_packet;
    Tolva_FuzzSupport::Start();
    if (uSize == 0)
        return 0;
    uint8_t const ucSetup = pData[0];
    ++pData;
    --uSize;
    if (ucSetup & 4)
    {
        std::string const xText(reinterpret_cast<char const*>(pData), uSize > 64 ? 64 : uSize);
        unsigned uAddress = 0;
        unsigned short usPort = 0;
        if (Tolva_NetSocket_BSD::GetAddressFromString(xText.c_str(), &uAddress, &usPort) &&
            !Tolva_NetSocket_BSD::GetStringFromAddress(uAddress, usPort) && uAddress != 0)
            std::abort();
        return 0;
    }

    // A transport of its own for each input, on its own hand-stepped clock.
    Tolva_NetTransport xTransport;
    Tolva_NetTransport* const pxBefore = Tolva_NetTransport_System::SetEngineTransport(&xTransport);
    xTransport.UseSteppedClock(50000, 0.25f);
    Tolva_NetLinkManagerTestAccess::SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    Tolva_NetLinkManager::SetLevel(1);
    QuietSocket* pxSocket = new QuietSocket();
    xTransport.AdoptSocket(pxSocket);
    Tolva_Network::Initialise(true, true, [](Tolva_Message const*) { return true; }, [](Tolva_Message const*) { return true; }, 1, 4,
                              3, "host");
    xTransport.SetServerChallenges(0x11223344u, 0x55667788u);
    xTransport.SetPasswordHash((ucSetup & 2) ? 0x0BADF00Du : 0);
    xTransport.SetServerLANReporting(true);
    pxSocket->SetAcceptingRequests(true);
    pxSocket->CreateConnection(kuKnownAddress, kusKnownPort, 0, 0, (ucSetup & 1) != 0);

    std::vector<unsigned char> xPacket;
    while (uSize >= 3)
    {
        uint8_t const ucFlags = pData[0];
        size_t uLength = Tolva_NetWire::Get16(pData + 1);
        pData += 3;
        uSize -= 3;
        if (uLength > uSize)
            uLength = uSize;
        // An exact copy, so that reading past it is caught.
        xPacket.assign(pData, pData + uLength);
        pData += uLength;
        uSize -= uLength;
        if ((ucFlags & 2) && xPacket.size() >= 4)
            Tolva_NetWire::Put16(xPacket.data() + 2,
                                 Tolva_NetTransport_System::ComputeChecksum(xPacket.data() + 4, static_cast<unsigned>(xPacket.size() - 4), false));
        unsigned const uAddress = (ucFlags & 1) ? kuKnownAddress : kuUnknownAddress;
        pxSocket->HandleMessage(xPacket.empty() ? nullptr : xPacket.data(), static_cast<unsigned>(xPacket.size()), uAddress, kusKnownPort);
        xTransport.AdvanceClock((ucFlags >> 2) * 40u);
        xTransport.Update();
    }

    Tolva_Network::Shutdown();
    Tolva_NetTransport_System::SetEngineTransport(pxBefore);
    return 0;
}
