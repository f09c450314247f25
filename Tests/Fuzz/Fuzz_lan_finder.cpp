// LAN finder packets as a host and a searcher read them. The first byte
// chooses the reader (bit 0 clear: enumerate-hosts request, set: answer) and
// with bit 1 has the datagram's checksum made right first, so the fields
// behind it are reached; the rest is the datagram. Every session read must
// point inside the datagram, and an attribute block it keeps reads whole.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_LanGameFinder.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network_SessionInfo.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include <cstdlib>
#include <cwchar>
#include <vector>

namespace fuzz_lan_finder
{
bool Inside(void const* pBlock, unsigned int uSize, uint8_t const* pData, size_t uDataSize)
{
    if (!pBlock)
        return uSize == 0;
    uint8_t const* const pucBlock = static_cast<uint8_t const*>(pBlock);
    return pucBlock >= pData && uSize <= uDataSize && pucBlock - pData <= static_cast<ptrdiff_t>(uDataSize - uSize);
}
}  // namespace fuzz_lan_finder

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 70000)
        return 0;
    std::vector<uint8_t> aucCopy(pData + 1, pData + uSize);
    unsigned int const uPacketSize = static_cast<unsigned int>(aucCopy.size());
    if ((pData[0] & 2) && uPacketSize >= 4)
        Tolva_NetWire::Put16(aucCopy.data() + 2,
                             Tolva_NetTransport_System::ComputeChecksum(aucCopy.data() + 4, uPacketSize - 4, false));
    uint8_t const* const pucPacket = aucCopy.data();
    if ((pData[0] & 1) == 0)
    {
        Tolva_LanGameFinder::IsRequestForThisHost(pucPacket, uPacketSize);
        return 0;
    }
    Tolva_Network_SessionInfo xInfo;
    if (!Tolva_LanGameFinder::ReadResponse(0x0A000001u, 3658, pucPacket, uPacketSize, xInfo))
        return 0;
    for (unsigned int i = 0; i < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++i)
        if (!fuzz_lan_finder::Inside(xInfo.apData[i], xInfo.auDataSizes[i], pucPacket, uPacketSize))
            std::abort();
    Tolva_Lobby_Attributes xAttributes;
    if (xInfo.apData[2] && !Tolva_LanGameFinder::ReadAttributes(xInfo.apData[2], xInfo.auDataSizes[2], xAttributes))
        std::abort();
    for (auto const& awcName : xInfo.awcNames)
        if (std::wcslen(awcName) >= Tolva_Network_SessionInfo::kuNameLength)
            std::abort();
    return 0;
}
