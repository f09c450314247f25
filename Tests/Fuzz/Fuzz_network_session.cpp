// What the transport reports of a game session, as the session table takes
// it: names not terminated, data blocks of any size, the same slot set twice
// (blocks reused or reallocated); the rest as a host address for a client.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"
#include "Tolva/Independent/Network/Tolva_Network_Session_System.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace fuzz_network_session
{
// A cursor over the input. Once the bytes run out, Byte gives 0 rather than failing, so short
// input still fills a whole session info.
struct Reader
{
    uint8_t const* pData;
    size_t uSize;
    unsigned Byte()
    {
        if (!uSize)
            return 0;
        --uSize;
        return *pData++;
    }
};

Tolva_Network_SessionInfo Fill(Reader& xReader)
{
    Tolva_Network_SessionInfo xInfo;
    // The first byte ends up highest: 1, 2, 3, 4 give 0x01020304.
    for (unsigned u = 0; u < 4; ++u)
        xInfo.uAddress = (xInfo.uAddress << 8) | xReader.Byte();
    xInfo.uPort = xReader.Byte() << 8 | xReader.Byte();
    for (unsigned char& ucCount : xInfo.aucCounts)
        ucCount = static_cast<unsigned char>(xReader.Byte());
    // Each name is filled to its last character with no terminator added, so SetSession can be
    // handed names without one.
    for (auto& awcName : xInfo.awcNames)
        for (wchar_t& wc : awcName)
            wc = static_cast<wchar_t>(xReader.Byte() | xReader.Byte() << 8);
    for (unsigned u = 0; u < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++u)
    {
        unsigned const uWanted = xReader.Byte();
        // The length byte is cut to what is left: 200 with 50 bytes remaining gives 50, and later
        // blocks are then empty.
        unsigned const uLength = uWanted < xReader.uSize ? uWanted : static_cast<unsigned>(xReader.uSize);
        // Blocks point into the fuzz input and are not copied here, so they hold only while that
        // input does.
        xInfo.apData[u] = xReader.pData;
        xInfo.auDataSizes[u] = uLength;
        xReader.pData += uLength;
        xReader.uSize -= uLength;
    }
    return xInfo;
}
} // namespace fuzz_network_session

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    fuzz_network_session::Reader xReader{pData, uSize};
    unsigned const uSlot = xReader.Byte() % 17; // 16: out of range
    if (!Tolva_Network_Session_System::Initialise(true))
        return 0;
    // The second pass reads on from where the first stopped, so the same slot usually gets
    // different names and block sizes.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        Tolva_Network_SessionInfo const xInfo = fuzz_network_session::Fill(xReader);
        bool const bSet = Tolva_Network_Session_System::SetSession(uSlot, xInfo);
        Tolva_Network_Session const* pxSession = Tolva_Network_Session_System::GetSession(uSlot);
        // A refused set must leave the slot without a session, and an accepted one must be found
        // there.
        if (bSet != (pxSession != nullptr))
            std::abort();
        if (!pxSession)
            continue;
        for (auto const& awcName : pxSession->m_awcNames)
            if (wmemchr(awcName, L'\0', Tolva_Network_SessionInfo::kuNameLength) == nullptr)
                std::abort();
        for (unsigned u = 0; u < Tolva_Network_SessionInfo::kuNumberOfDataBlocks; ++u)
            if (pxSession->m_auDataSizes[u] != xInfo.auDataSizes[u] ||
                (xInfo.auDataSizes[u] && std::memcmp(pxSession->m_apData[u], xInfo.apData[u], xInfo.auDataSizes[u]) != 0))
                std::abort();
    }
    Tolva_Network_Session_System::Shutdown();

    // The copy adds the terminator that the raw input lacks. The parsed result is not checked.
    std::string const szText(reinterpret_cast<char const*>(xReader.pData), xReader.uSize > 256 ? 256 : xReader.uSize);
    unsigned uAddress = 0;
    unsigned short usPort = 0;
    Tolva_NetworkUtilities::GetAddressFromString(szText.c_str(), &uAddress, &usPort);
    return 0;
}
