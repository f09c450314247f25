/*
 * Finds games on the local network with one broadcast request and direct answers. A searcher
 * broadcasts to several ports; a host with the same application, version and lobby flag answers
 * the sender with a fixed block followed by its session data; the searcher checks that answer and
 * stores it as a session. Offsets count from the start of the datagram, whose first four bytes the
 * transport fills in, so outgoing bodies start at offset 4. The broadcast time kept in the
 * transport engine links the two halves, as the ping is measured from it.
 */
#include "Tolva/Independent/Network/Tolva_LanGameFinder.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetWire.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Tolva_Network_SessionInfo.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include <cstring>
#include <vector>

namespace tolva_langamefinder_local
{
namespace
{
constexpr unsigned short kusRequestType = 0xF000;
constexpr unsigned short kusResponseType = 0xF001;
constexpr unsigned int kuBroadcastAddress = 0xFFFFFFFFu;

// Response layout.
constexpr unsigned int kuAtVersion = 6;
constexpr unsigned int kuAtApplication = 8;
constexpr unsigned int kuAtSessionID = 12;
constexpr unsigned int kuAtDataSize = 16;
// Each name takes 32 characters of 4 bytes, 128 in all: 20 + 128 = 148 for the second name and 148
// + 128 = 276 for the counts. Changing the name length moves everything after it.
constexpr unsigned int kuAtHostName = 20;
constexpr unsigned int kuAtPlayerName = 148;
constexpr unsigned int kuAtCounts = 276;
constexpr unsigned int kuAtPassword = 280;
constexpr unsigned int kuAtLobbyRunning = 281;
[[maybe_unused]] constexpr unsigned int kuAtLobbyPort = 282;   // read once a lobby runs
constexpr unsigned int kuAtWord = 284;
// The block fills the 56 bytes up to the game state: five 4-byte values, then 36 bytes of binary
// data.
constexpr unsigned int kuAtAttributes = 288;
constexpr unsigned int kuAtGameState = 344;
// An odd offset, so this word is not aligned; it goes through Tolva_NetWire and must not be read
// by casting the pointer.
constexpr unsigned int kuAtRequestAddress = 349;
constexpr unsigned int kuAtRequestPort = 356;

// No lobby system runs in this engine yet: both sides search and answer without one.
constexpr bool kbLobbyRunning = false;

// The block's words little-endian, as every field of the answer.
constexpr unsigned int kuAttributeValues = 5;
constexpr unsigned int kuAtAttributeBinary = 4 * kuAttributeValues;

// Lets the reader tell an attribute block that was never filled in from a real one.
bool IsZero(unsigned char const* pucData, unsigned int uSize)
{
    for (unsigned int i = 0; i < uSize; ++i)
        if (pucData[i])
            return false;
    return true;
}

unsigned char Clamp8(unsigned int uValue)
{
    // Saturates, so that 300 becomes 255 and does not wrap to 44.
    return static_cast<unsigned char>(uValue > 255 ? 255 : uValue);
}

void PutName(unsigned char* pucOut, wchar_t const* pwszName)
{
    // Writes at most 31 characters and no terminator, so the field must be zeroed beforehand. A
    // null name leaves it empty.
    for (unsigned int i = 0; pwszName && i + 1 < Tolva_LanGameFinder::kuNameCharacters && pwszName[i]; ++i)
        Tolva_NetWire::Put32(pucOut + 4 * i, static_cast<uint32_t>(pwszName[i]));
}

// The first 31 characters, terminated; what is not a character becomes '?'.
void GetName(wchar_t* pwcOut, unsigned char const* pucIn)
{
    unsigned int i = 0;
    for (; i + 1 < Tolva_LanGameFinder::kuNameCharacters; ++i)
    {
        uint32_t const uChar = Tolva_NetWire::Get32(pucIn + 4 * i);
        if (!uChar)
            break;
        // Rejects values above the Unicode range and the surrogates 0xD800 to 0xDFFF, which are
        // not characters on their own.
        bool const bValid = uChar <= 0x10FFFF && (uChar < 0xD800 || uChar > 0xDFFF);
        pwcOut[i] = bValid ? static_cast<wchar_t>(uChar) : L'?';
    }
    pwcOut[i] = 0;
}
} // namespace
}  // namespace tolva_langamefinder_local

void Tolva_LanGameFinder::GetBroadcastPorts(unsigned short usDefaultPort, unsigned short (&ausPorts)[kuNumberOfPorts])
{
    // The default port comes first. If it is also the second port it is not listed twice, and one
    // more extra port takes the free place, so the array is filled either way.
    unsigned int uCount = 0;
    ausPorts[uCount++] = usDefaultPort;
    if (usDefaultPort != kusSecondPort)
        ausPorts[uCount++] = kusSecondPort;
    for (unsigned short usPort = kusFirstExtraPort; uCount < kuNumberOfPorts; ++usPort)
        ausPorts[uCount++] = usPort;
}

bool Tolva_LanGameFinder::SendEnumHostsBroadcast()
{
    namespace L = tolva_langamefinder_local;
    // Bytes 4-19 of the request; the transport puts the sequence word and checksum before them.
    unsigned char aucBody[kuRequestSize - 4] = {};
    // Body offsets are four less than those IsRequestForThisHost reads: the version at 2 arrives
    // at 6, the lobby flag at 4 arrives at 8 and the application at 12 arrives at 16.
    Tolva_NetWire::Put16(aucBody, L::kusRequestType);
    Tolva_NetWire::Put16(aucBody + 2, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    aucBody[4] = L::kbLobbyRunning ? 1 : 0;
    Tolva_NetWire::Put32(aucBody + 8, s_uServerSessionID);
    Tolva_NetWire::Put32(aucBody + 12, Tolva_NetTransport_System::Project_GetApplicationGuid());

    unsigned short ausPorts[kuNumberOfPorts];
    GetBroadcastPorts(Tolva_NetworkUtilities::GetNetSocketDefaultPort(), ausPorts);
    // The send stands left of the "or", so each port is tried even after an earlier one succeeded.
    // One successful send is enough for true.
    bool bAnySent = false;
    for (unsigned short usPort : ausPorts)
        bAnySent = Tolva_NetTransport_System::SendMessageToAddressAndPort(aucBody, sizeof aucBody, L::kuBroadcastAddress,
                                                                          usPort, 1) ||
                   bAnySent;
    // Noted even when nothing was sent. Each new broadcast moves this time, so a late answer to an
    // earlier one is measured from the newer.
    Tolva_NetTransport_System::Engine().SetLastSessionRequestBroadcastTime(Tolva_Timers::GetLocalUnscaledTime());
    return bAnySent;
}

bool Tolva_LanGameFinder::IsRequestForThisHost(void const* pData, unsigned int uSize)
{
    namespace L = tolva_langamefinder_local;
    // The size first: nothing is read beyond the datagram.
    if (!pData || uSize != kuRequestSize)
        return false;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    // The plain field comparisons come first, so the checksum is computed only for a request that
    // matches this game.
    if (Tolva_NetWire::Get32(pucData + 16) != Tolva_NetTransport_System::Project_GetApplicationGuid())
        return false;
    if (Tolva_NetWire::Get16(pucData + 6) != static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()))
        return false;
    if (pucData[8] != (L::kbLobbyRunning ? 1 : 0))
        return false;
    return Tolva_NetWire::Get16(pucData + 2) == Tolva_NetTransport_System::ComputePacketChecksum(pucData, uSize);
}

void Tolva_LanGameFinder::ProcessEnumHostsRequest(unsigned int uAddress, unsigned short usPort, void const* pData,
                                                  unsigned int uSize)
{
    // A request that does not match is dropped without an answer.
    if (IsRequestForThisHost(pData, uSize))
        SendEnumHostsResponse(uAddress, usPort);
}

bool Tolva_LanGameFinder::SendEnumHostsResponse(unsigned int uAddress, unsigned short usPort)
{
    namespace L = tolva_langamefinder_local;
    // Must come before the size and data are read below, so that both describe the refreshed
    // session data.
    Tolva_NetTransport_System::Project_RefreshSessionData();
    Tolva_NetTransport const& rxTransport = Tolva_NetTransport_System::Engine();
    unsigned int const uDataSize = rxTransport.GetSessionDataSize();
    // Keeps the whole answer within 65535 bytes, and with it the data size within its 16-bit
    // field. The subtraction is on the constant side because adding to uDataSize could overflow.
    if (uDataSize > 0xFFFFu - kuResponseSize)
    {
        Tolva_CommandConsole::Printf("LAN finder: session data of %u bytes does not fit an answer", uDataSize);
        return false;
    }
    // From offset 4: the transport writes the sequence word and checksum.
    std::vector<unsigned char> aucPacket(kuResponseSize + uDataSize, 0);
    unsigned char* const pucPacket = aucPacket.data();
    Tolva_NetWire::Put16(pucPacket + 4, L::kusResponseType);
    Tolva_NetWire::Put16(pucPacket + L::kuAtVersion, static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()));
    Tolva_NetWire::Put32(pucPacket + L::kuAtApplication, Tolva_NetTransport_System::Project_GetApplicationGuid());
    Tolva_NetWire::Put32(pucPacket + L::kuAtSessionID, rxTransport.GetServerSessionID());
    Tolva_NetWire::Put16(pucPacket + L::kuAtDataSize, static_cast<uint16_t>(uDataSize));
    L::PutName(pucPacket + L::kuAtHostName, Tolva_Network::GetServerName());
    // Without a lobby: no lobby host player, password, port, attributes or game state.
    unsigned int const uPlayers = Tolva_Network::GetNumberOfPlayers();
    unsigned int const uMaximum = Tolva_Network::GetMaxNumberOfPlayers();
    // Players, maximum, maximum again and free places: 6 players of 8 are sent as 6, 8, 8, 2. The
    // free places are compared before subtracting, since more players than the maximum would wrap
    // to a huge number and be sent as 255.
    pucPacket[L::kuAtCounts] = L::Clamp8(uPlayers);
    pucPacket[L::kuAtCounts + 1] = L::Clamp8(uMaximum);
    pucPacket[L::kuAtCounts + 2] = L::Clamp8(uMaximum);
    pucPacket[L::kuAtCounts + 3] = L::Clamp8(uMaximum > uPlayers ? uMaximum - uPlayers : 0);
    pucPacket[L::kuAtLobbyRunning] = L::kbLobbyRunning ? 1 : 0;
    // Leaves the block zero when there are no attributes, which ReadResponse takes as none.
    if (!L::kbLobbyRunning)
        PutAttributes(pucPacket + L::kuAtAttributes);
    // The requester's address and port are sent back so that it can recognise an answer from
    // itself.
    Tolva_NetWire::Put32(pucPacket + L::kuAtRequestAddress, uAddress);
    Tolva_NetWire::Put16(pucPacket + L::kuAtRequestPort, usPort);
    if (uDataSize)
        std::memcpy(pucPacket + kuResponseSize, rxTransport.GetSessionData(), uDataSize);
    // The four bytes before the type are left out of both pointer and size, because the transport
    // supplies them.
    return Tolva_NetTransport_System::SendMessageToAddressAndPort(pucPacket + 4, kuResponseSize - 4 + uDataSize, uAddress,
                                                                  usPort, 1);
}

bool Tolva_LanGameFinder::ReadResponse(unsigned int uAddress, unsigned short usPort, void const* pData, unsigned int uSize,
                                       Tolva_Network_SessionInfo& rxInfo)
{
    namespace L = tolva_langamefinder_local;
    // The fixed block must be complete before any field is read; the exact size can be tested only
    // once the data size is known.
    if (!pData || uSize < kuResponseSize)
        return false;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    if (Tolva_NetWire::Get32(pucData + L::kuAtApplication) != Tolva_NetTransport_System::Project_GetApplicationGuid() ||
        Tolva_NetWire::Get16(pucData + L::kuAtVersion) != static_cast<uint16_t>(Tolva_NetTransport_System::Project_GetVersionID()))
        return false;
    unsigned int const uDataSize = Tolva_NetWire::Get16(pucData + L::kuAtDataSize);
    // The stated data size must account for each remaining byte. This also bounds the session data
    // used below, and the checksum runs only when the sizes agree.
    if (uSize != kuResponseSize + uDataSize ||
        Tolva_NetWire::Get16(pucData + 2) != Tolva_NetTransport_System::ComputePacketChecksum(pucData, uSize))
        return false;
    // A machine's answer to its own broadcast comes from where the request came from.
    if (Tolva_NetWire::Get32(pucData + L::kuAtRequestAddress) == uAddress &&
        Tolva_NetWire::Get16(pucData + L::kuAtRequestPort) == usPort)
        return false;
    if (pucData[L::kuAtLobbyRunning] != (L::kbLobbyRunning ? 1 : 0))
        return false;

    // Reached only after every check has passed, so a rejected answer leaves the caller's record
    // as it was.
    rxInfo = Tolva_Network_SessionInfo{};
    rxInfo.uAddress = uAddress;
    rxInfo.uPort = usPort;
    // Time since the last broadcast, turned into milliseconds: 0.25 seconds gives 250. A
    // difference of zero or less gives 0, which also keeps a negative float out of the unsigned
    // cast.
    float const fPingSeconds = Tolva_Timers::GetLocalUnscaledTime() - Tolva_NetTransport_System::Engine().GetLastSessionRequestBroadcastTime();
    rxInfo.auValues[0] = fPingSeconds > 0.0f ? static_cast<unsigned int>(fPingSeconds * 1000.0f) : 0;
    rxInfo.auValues[1] = Tolva_NetWire::Get32(pucData + L::kuAtSessionID);
    rxInfo.auValues[2] = Tolva_NetWire::Get16(pucData + L::kuAtWord);
    if (uDataSize)
    {
        // Points into the received datagram, as does the attribute pointer below. Both are good
        // only while pData is, so whoever keeps the record longer needs a copy of the bytes.
        rxInfo.apData[1] = pucData + kuResponseSize;
        rxInfo.auDataSizes[1] = uDataSize;
    }
    // Without a lobby an all-zero block means the host had no attributes, and entry 2 keeps its
    // reset values.
    if (L::kbLobbyRunning || !L::IsZero(pucData + L::kuAtAttributes, kuLobbyAttributesSize))
    {
        rxInfo.apData[2] = pucData + L::kuAtAttributes;
        rxInfo.auDataSizes[2] = kuLobbyAttributesSize;
    }
    L::GetName(rxInfo.awcNames[0], pucData + L::kuAtHostName);
    L::GetName(rxInfo.awcNames[1], pucData + L::kuAtPlayerName);
    std::memcpy(rxInfo.aucCounts, pucData + L::kuAtCounts, 4);
    // Exactly 1 means yes; any other value counts as no.
    rxInfo.bFlag = pucData[L::kuAtPassword] == 1;
    rxInfo.uLobbyGameState = Tolva_NetWire::Get32(pucData + L::kuAtGameState);
    return true;
}

void Tolva_LanGameFinder::ProcessEnumHostsResponse(unsigned int uAddress, unsigned short usPort, void const* pData,
                                                   unsigned int uSize)
{
    // Filled only by a successful read; a rejected answer stores nothing. The arrival time goes
    // along with the session.
    Tolva_Network_SessionInfo xInfo;
    if (ReadResponse(uAddress, usPort, pData, uSize, xInfo))
        Tolva_NetTransport_System::StoreLANSession(xInfo, Tolva_Timers::GetLocalUnscaledTime());
}

void Tolva_LanGameFinder::PutAttributes(unsigned char* pucOut)
{
    namespace L = tolva_langamefinder_local;
    Tolva_Lobby_Attributes xAttributes;
    // With no source, or one that returns false, nothing is written, and the caller's zeroed block
    // stays zero.
    if (!s_pfnAttributesSource || !s_pfnAttributesSource(xAttributes))
        return;
    // The values take bytes 0 to 19 and the binary data follows at 20; ReadAttributes expects the
    // same layout.
    for (unsigned int i = 0; i < L::kuAttributeValues; ++i)
        Tolva_NetWire::Put32(pucOut + 4 * i, xAttributes.auValues[i]);
    std::memcpy(pucOut + L::kuAtAttributeBinary, xAttributes.aucBinaryData, sizeof xAttributes.aucBinaryData);
}

bool Tolva_LanGameFinder::ReadAttributes(void const* pData, unsigned int uSize, Tolva_Lobby_Attributes& rxOut)
{
    namespace L = tolva_langamefinder_local;
    // Only the exact block size is accepted, so the fixed offsets below stay inside the data. On
    // false rxOut is untouched.
    if (!pData || uSize != kuLobbyAttributesSize)
        return false;
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    Tolva_Lobby_Attributes xRead;
    for (unsigned int i = 0; i < L::kuAttributeValues; ++i)
        xRead.auValues[i] = Tolva_NetWire::Get32(pucData + 4 * i);
    xRead.SetBinaryData(pucData + L::kuAtAttributeBinary);
    rxOut = xRead;
    return true;
}
