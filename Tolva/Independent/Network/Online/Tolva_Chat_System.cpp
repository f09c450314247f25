// Tolva_Chat_System: the text record, the history, channels and mutes.
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace Tolva_Chat_System_Local
{
namespace
{
constexpr std::uint32_t kuChannelCount = 8;

// Guards indexing: voice (0) and text (1) are the only positions in the two-element channel
// arrays. Both (3) fails here, so callers that accept it must split it first.
bool IsSingleType(unsigned int uType) { return uType <= TOLVA_CHAT_TYPE_TEXT; }

std::uint32_t ReadWord(unsigned char const* puc)
{
    // Copied rather than cast, because the word may sit at an unaligned address; the bytes are
    // taken in the machine's own order.
    std::uint32_t u = 0;
    std::memcpy(&u, puc, 4);
    return u;
}
} // namespace
} // namespace Tolva_Chat_System_Local

// ---- the text record ------------------------------------------------------------------

std::uint16_t Tolva_Chat_Text_Data::ComputeTextChecksum() const
{
    // The used length is passed as a byte count: the first n bytes of the text.
    unsigned int const uBytes = std::min<unsigned int>(uUsedLength, kuTextBytes);
    return Tolva_NetTransport_System::ComputeChecksum(awcText, uBytes, false);
}

// Makes the record invalid, since IsValid refuses a zero length and a zero checksum. The magic
// number, capacity, sender and channel stay, so Initialise zeroes the sender separately.
void Tolva_Chat_Text_Data::Clear()
{
    uUsedLength = 0;
    awcText[0] = 0;
    uChecksum = 0;
    ucFromServer = 0;
}

// More than a plain copy: the sender's name is looked up in the current lobby each time, so the
// result depends on who is in the lobby at the time of the copy.
Tolva_Chat_Text_Data& Tolva_Chat_Text_Data::operator=(Tolva_Chat_Text_Data const& rxOther)
{
    if (this == &rxOther)
        return *this;
    uMagic = rxOther.uMagic;
    uCapacity = kuCapacity;
    uUsedLength = rxOther.uUsedLength;
    std::memcpy(aucSender, rxOther.aucSender, sizeof(aucSender));
    ucChannel = rxOther.ucChannel;
    ucFromServer = rxOther.ucFromServer;
    // At most 127 characters are copied, which leaves room for the terminator. uUsedLength still
    // takes the source's value, so a record of 128 used characters stays at 128 with its last
    // character replaced by the terminator.
    unsigned int const uCopy = std::min<unsigned int>(kuCapacity - 1, rxOther.uUsedLength);
    uChecksum = uCopy ? rxOther.uChecksum : 0u;
    std::memcpy(awcText, rxOther.awcText, uCopy * sizeof(wchar_t));
    awcText[uCopy] = 0;
    // Emptied first: when no lobby or player is found it stays empty, and GetSenderName then
    // searches by identifier instead.
    awcSenderName[0] = 0;
    if (ucFromServer)
        Tolva_PrintfToBfr(awcSenderName, L"%S", kuNameCharacters, Tolva_ForceNul::Yes, "SERVER");
    else if (Tolva_Lobby const* const pxLobby = Tolva_Chat_System::GetLobby())
    {
        if (Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByNetID(aucSender))
            Tolva_PrintfToBfr(awcSenderName, L"%s", kuNameCharacters, Tolva_ForceNul::Yes, pxPlayer->GetData().awcName);
    }
    return *this;
}

// Fills in what IsValid checks, in a needed order: the text is terminated before it is measured,
// and measured before the checksum, which depends on the length. The sender is not set here;
// Initialise puts it into the outgoing record. Empty text gives false.
bool Tolva_Chat_Text_Data::PrepareForSend()
{
    uMagic = s_uMagicNumber;
    ucFromServer = Tolva_Lobby_System::IsHostingDedicatedServer() ? 1 : 0;
    awcText[kuCapacity - 1] = 0;
    uUsedLength = static_cast<std::uint32_t>(std::wcslen(awcText));
    uChecksum = ComputeTextChecksum();
    ucChannel = static_cast<std::uint8_t>(
        Tolva_Chat_System::ChannelOfFlag(Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(TOLVA_CHAT_TYPE_TEXT)));
    return IsValid(-1);
}

bool Tolva_Chat_Text_Data::Set(wchar_t const* wszText, unsigned char ucNewChannel)
{
    unsigned int const uWritten = Tolva_PrintfToBfr(awcText, L"%s", uCapacity, Tolva_ForceNul::Yes, wszText ? wszText : L"");
    // PrepareForSend measures the text again and stores the active text channel, so the requested
    // channel must be written after it.
    SetUsedTextLength(uWritten);
    PrepareForSend();
    ucChannel = ucNewChannel;
    return IsValid(-1);
}

// The tests run from cheap to costly, and the length is bounded before it is used in the checksum.
// A zero checksum counts as no text. With a size given, 5 used characters require 36 + 4 x 5 = 56
// bytes.
bool Tolva_Chat_Text_Data::IsValid(int iSize) const
{
    if (uMagic != s_uMagicNumber || uUsedLength == 0 || uUsedLength > uCapacity || uCapacity != kuCapacity || uChecksum == 0)
        return false;
    if (uChecksum != ComputeTextChecksum())
        return false;
    return iSize == -1 || static_cast<unsigned int>(iSize) == kuHeaderBytes + 4 * uUsedLength;
}

// Checks the layout only. The magic number and checksum are copied as they came, so the caller
// still needs IsValid to judge the content.
bool Tolva_Chat_Text_Data::ReadFromBytes(void const* pData, std::size_t uSize, Tolva_Chat_Text_Data& rxOut)
{
    using namespace Tolva_Chat_System_Local;
    rxOut = Tolva_Chat_Text_Data();
    if (!pData || uSize < kuHeaderBytes || uSize > kuWireBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    // The capacity test must come before the size sum, which is done in 32 bits: a claimed length
    // of 0x40000000 times 4 wraps to 0, and a bare 36-byte header would then match.
    std::uint32_t const uUsed = ReadWord(puc + 12);
    // A claimed length past the capacity is refused before any text is copied.
    if (uUsed > kuCapacity || ReadWord(puc + 8) != kuCapacity || uSize != kuHeaderBytes + 4u * uUsed)
        return false;
    rxOut.uMagic = ReadWord(puc);
    rxOut.uChecksum = ReadWord(puc + 4);
    rxOut.uUsedLength = uUsed;
    std::memcpy(rxOut.aucSender, puc + 16, sizeof(rxOut.aucSender));
    rxOut.ucChannel = puc[32];
    rxOut.ucFromServer = puc[33];
    std::memcpy(rxOut.awcText, puc + kuHeaderBytes, 4u * uUsed);
    // With all 128 characters used there is no room behind the text, so the terminator replaces
    // the last one.
    rxOut.awcText[uUsed < kuCapacity ? uUsed : kuCapacity - 1] = 0;
    return true;
}

wchar_t const* Tolva_Chat_Text_Data::GetSenderName() const
{
    if (awcSenderName[0])
        return awcSenderName;
    return Tolva_Chat_System::FindMessageSender(aucSender);
}

// ---- the player index map ----------------------------------------------------------

int Tolva_Lobby_PlayerIndexMap::ComparePlayerData(Entry const& rxA, Entry const& rxB)
{
    // Keys are ordered as signed numbers, so 0xFFFFFFFF (-1) comes before 0. Changing this order
    // changes which mute bit belongs to which player, and CanSendToPlayer tests the local position
    // against words received from others. Comparing instead of subtracting avoids overflow.
    std::int32_t const iA = static_cast<std::int32_t>(rxA.uKey);
    std::int32_t const iB = static_cast<std::int32_t>(rxB.uKey);
    return iA < iB ? -1 : iA > iB ? 1 : 0;
}

// Rebuilds the map from nothing. Example: lobby indices 0, 1, 2 with connection identifiers 30,
// 10, 20 sort to indices 1, 2, 0; if the local player is index 0, its position is 2.
void Tolva_Lobby_PlayerIndexMap::Refresh(Tolva_Lobby const* pxLobby)
{
    m_uCount = 0;
    m_iLocalPosition = -1;
    if (!pxLobby)
        return;
    // The local player is remembered by lobby index, since its position is known only after the
    // sort. With no local player this stays -1 and matches no entry.
    int iLocalIndex = -1;
    for (unsigned int u = 0; u < pxLobby->GetNumPlayers() && m_uCount < kuMaxEntries; ++u)
    {
        Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        if (!pxPlayer)
            continue;
        m_axEntries[m_uCount].uKey = pxPlayer->GetConnectionID();
        m_axEntries[m_uCount].uIndex = u;
        if (pxPlayer->IsLocal())
            iLocalIndex = static_cast<int>(u);
        ++m_uCount;
    }
    std::stable_sort(m_axEntries, m_axEntries + m_uCount,
                     [](Entry const& rxA, Entry const& rxB) { return ComparePlayerData(rxA, rxB) < 0; });
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (static_cast<int>(m_axEntries[u].uIndex) == iLocalIndex)
            m_iLocalPosition = static_cast<int>(u);
}

// ---- life cycle -----------------------------------------------------------------------

void Tolva_Chat_System::Initialise()
{
    if (s_bInitialised)
        return;
    // Without a back end the system stays uninitialised, so a later call tries again.
    if (!GetInstance())
    {
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_CHAT);
        return;
    }
    // Set before the back end starts, because Shutdown returns at once while this is false and
    // could not clean up after a failed start.
    s_bInitialised = true;
    s_xLocalPlayerData = LocalPlayerData();
    s_uLocalPlayerMuteFlagsBitIndex = kuNoMuteBit;
    s_uNumMessages = 0;
    s_uLastHistoryEntry = 0;
    delete[] s_paxIncomingData;
    // New records carry magic number 0, so the current one is written into each.
    s_paxIncomingData = new Tolva_Chat_Text_Data[kuHistory];
    for (unsigned int u = 0; u < kuHistory; ++u)
        s_paxIncomingData[u].uMagic = Tolva_Chat_Text_Data::GetMagicNumber();
    s_xOutgoingData.Clear();
    std::memset(s_xOutgoingData.aucSender, 0, sizeof(s_xOutgoingData.aucSender));
    if (Tolva_NetPlayerID const* const pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
        std::memcpy(s_xOutgoingData.aucSender, pxLocal->aucBytes, sizeof(s_xOutgoingData.aucSender));
    // A failed start runs the full Shutdown, so a back end must accept BackendShutdown after
    // BackendInitialise returned false.
    if (!GetInstance()->BackendInitialise())
        Shutdown();
}

// The back end is stopped while the lobby pointer and history still exist. The lobby pointer is
// dropped too, so whoever restarts the system must set it again, as RefreshPrivileges does.
void Tolva_Chat_System::Shutdown()
{
    if (!s_bInitialised)
        return;
    if (Tolva_Chat_System* const pxInstance = GetInstance())
        pxInstance->BackendShutdown();
    s_pxLobby = nullptr;
    delete[] s_paxIncomingData;
    s_paxIncomingData = nullptr;
    s_uNumMessages = 0;
    s_bInitialised = false;
}

// The back end runs first, so the microphone query sees its latest state. Notices go out only on a
// change, not on each update.
void Tolva_Chat_System::Update()
{
    Tolva_Chat_System* const pxInstance = GetInstance();
    if (!s_bInitialised || !pxInstance)
        return;
    pxInstance->BackendUpdate();
    std::uint8_t const ucMicrophone = pxInstance->IsLocalMicAttached() ? 1 : 0;
    if (ucMicrophone != s_xLocalPlayerData.ucMicrophone)
    {
        s_xLocalPlayerData.ucMicrophone = ucMicrophone;
        SetLocalPlayerDataChanged(kuAspectMicrophone);
    }
    RefreshLocalMuteFlags();
}

void Tolva_Chat_System::PreAudioReset()
{
    if (s_bInitialised && GetInstance())
        GetInstance()->BackendPreAudioReset();
}

// Restarts chat in place. Shutdown drops the lobby and Initialise resets the channel flags, so
// both are saved first and put back after. The restarted back end is then told of the lobby's
// players again. The text history is emptied on the way.
void Tolva_Chat_System::RefreshPrivileges()
{
    Tolva_Lobby* const pxLobby = s_pxLobby;
    std::uint8_t const ucActive = s_aucLocalPlayerActiveChannel[TOLVA_CHAT_TYPE_VOICE];
    std::uint8_t const ucChannels = s_xLocalPlayerData.aucChannelFlags[TOLVA_CHAT_TYPE_VOICE];
    Shutdown();
    Initialise();
    s_pxLobby = pxLobby;
    if (pxLobby && GetInstance())
        for (unsigned int u = 0; u < pxLobby->GetNumPlayers(); ++u)
            if (Tolva_Lobby_Player const* const pxPlayer = pxLobby->FindPlayerByIndex(u))
                GetInstance()->BackendAddPlayer(pxPlayer->GetData().aucPlayerID);
    // One connect call for each set bit: flags 5 reconnect channels 0 and 2.
    for (unsigned int u = 0; u < Tolva_Chat_System_Local::kuChannelCount; ++u)
        if (ucChannels & (1u << u))
            ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_VOICE, u);
    unsigned int const uChannel = ChannelOfFlag(ucActive);
    SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_VOICE, uChannel < 8 ? uChannel : 0u);
}

void Tolva_Chat_System::ClearHistory()
{
    if (!s_bInitialised || !s_paxIncomingData)
        return;
    // The records are cleared in place and the array is kept for new messages.
    for (unsigned int u = 0; u < kuHistory; ++u)
        s_paxIncomingData[u].Clear();
    s_uNumMessages = 0;
    s_bNewTextAvailable = false;
}

// Forwards whenever a back end object lives, without looking at s_bInitialised.
void Tolva_Chat_System::AddPlayer(unsigned char const (&aucID)[16])
{
    if (Tolva_Chat_System* const pxInstance = GetInstance())
        pxInstance->BackendAddPlayer(aucID);
}

void Tolva_Chat_System::RemovePlayer(unsigned char const (&aucID)[16])
{
    if (Tolva_Chat_System* const pxInstance = GetInstance())
        pxInstance->BackendRemovePlayer(aucID);
}

void Tolva_Chat_System::SetLocalPlayerDataChanged(unsigned int uAspect)
{
    // The callback gets the address of this call's own parameter, which is valid only until the
    // call returns.
    Tolva_Lobby_System::ChatLocalPlayerDataChangedCallback(&uAspect);
}

// ---- channels ---------------------------------------------------------------------------

unsigned int Tolva_Chat_System::ChannelOfFlag(unsigned int uFlag)
{
    // Counts the shifts down to 1: flag 16 goes 8, 4, 2, 1 and gives channel 4. Flag 0 also gives
    // 0, so the result cannot tell "no channel" from channel 0.
    unsigned int uChannel = 0;
    while (uFlag > 1)
    {
        uFlag >>= 1;
        ++uChannel;
    }
    return uChannel;
}

// Returns true only when the flags changed; an existing connection gives false and sends no
// notice. For both types, true means that both changed.
bool Tolva_Chat_System::ConnectLocalPlayerToChannel(unsigned int uType, unsigned int uChannel)
{
    if (uType == TOLVA_CHAT_TYPE_BOTH)
    {
        // Kept in two variables so that the voice call runs even when the text call gives false.
        bool const bText = ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_TEXT, uChannel);
        bool const bVoice = ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_VOICE, uChannel);
        return bText && bVoice;
    }
    if (!Tolva_Chat_System_Local::IsSingleType(uType) || uChannel >= Tolva_Chat_System_Local::kuChannelCount)
        return false;
    std::uint8_t& rucFlags = s_xLocalPlayerData.aucChannelFlags[uType];
    std::uint8_t const ucNew = static_cast<std::uint8_t>(rucFlags | (1u << uChannel));
    if (ucNew == rucFlags)
        return false;
    rucFlags = ucNew;
    SetLocalPlayerDataChanged(kuAspectChannels);
    return true;
}

bool Tolva_Chat_System::DisconnectLocalPlayerFromChannel(unsigned int uType, unsigned int uChannel)
{
    if (uType == TOLVA_CHAT_TYPE_BOTH)
    {
        bool const bText = DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_TEXT, uChannel);
        bool const bVoice = DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_VOICE, uChannel);
        return bText && bVoice;
    }
    if (!Tolva_Chat_System_Local::IsSingleType(uType) || uChannel >= Tolva_Chat_System_Local::kuChannelCount)
        return false;
    std::uint8_t& rucFlags = s_xLocalPlayerData.aucChannelFlags[uType];
    // Clears one bit and keeps the rest: flags 9 without channel 3 become 1. A channel that was
    // not connected leaves the value equal, and the call gives false.
    std::uint8_t const ucNew = static_cast<std::uint8_t>(rucFlags & ~(1u << uChannel));
    if (ucNew == rucFlags)
        return false;
    rucFlags = ucNew;
    SetLocalPlayerDataChanged(kuAspectChannels);
    return true;
}

// Replaces the former active channel, so one bit at most is set per type. No notice is sent,
// because the active channel is not part of the chat data that travels. Being connected to the
// channel is not required, and a channel of 8 or more is ignored.
void Tolva_Chat_System::SetLocalPlayersActiveChannel(unsigned int uType, unsigned int uChannel)
{
    if (uType == TOLVA_CHAT_TYPE_BOTH)
    {
        SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_TEXT, uChannel);
        SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_VOICE, uChannel);
        return;
    }
    if (Tolva_Chat_System_Local::IsSingleType(uType) && uChannel < Tolva_Chat_System_Local::kuChannelCount)
        s_aucLocalPlayerActiveChannel[uType] = static_cast<std::uint8_t>(1u << uChannel);
}

void Tolva_Chat_System::ClearLocalPlayersActiveChannel(unsigned int uType)
{
    if (uType == TOLVA_CHAT_TYPE_BOTH)
    {
        ClearLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_TEXT);
        ClearLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_VOICE);
        return;
    }
    if (Tolva_Chat_System_Local::IsSingleType(uType))
        s_aucLocalPlayerActiveChannel[uType] = 0;
}

unsigned int Tolva_Chat_System::GetLocalPlayersActiveChannelFlag(unsigned int uType)
{
    return Tolva_Chat_System_Local::IsSingleType(uType) ? s_aucLocalPlayerActiveChannel[uType] : 0u;
}

unsigned int Tolva_Chat_System::GetLocalPlayersConnectedChannelFlags(unsigned int uType)
{
    return Tolva_Chat_System_Local::IsSingleType(uType) ? s_xLocalPlayerData.aucChannelFlags[uType] : 0u;
}

// ---- mutes ------------------------------------------------------------------------------

Tolva_Lobby_Player* Tolva_Chat_System::FindLobbyPlayer(unsigned char const (&aucID)[16])
{
    // With no lobby set, no player is found: muting then does nothing and IsPlayerMuted answers
    // false.
    return s_pxLobby ? s_pxLobby->FindPlayerByNetID(aucID) : nullptr;
}

void Tolva_Chat_System::SetPlayerMuted(unsigned char const (&aucID)[16], bool bMuted)
{
    if (Tolva_Lobby_Player* const pxPlayer = FindLobbyPlayer(aucID))
        pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_MUTED, bMuted);
}

bool Tolva_Chat_System::IsPlayerMuted(unsigned char const (&aucID)[16])
{
    Tolva_Lobby_Player const* const pxPlayer = FindLobbyPlayer(aucID);
    return pxPlayer && pxPlayer->HasFlag(Tolva_Lobby_Player::FLAG_MUTED);
}

// Besides the flags this updates the local player's own bit position, which CanSendToPlayer reads.
// Without a lobby the flags are 0 and the stored position is left as it was.
void Tolva_Chat_System::BuildLocalMuteFlags(std::uint32_t& ruOut)
{
    ruOut = 0;
    if (!s_pxLobby)
        return;
    Tolva_Lobby_PlayerIndexMap xMap;
    xMap.Refresh(s_pxLobby);
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers() && u <= 31; ++u)
    {
        // Bit u stands for the player at sorted position u, not at lobby index u. If the sorted
        // indices are 1, 2, 0 and lobby player 2 is muted, bit 1 is set and the flags are 2.
        // Blocked players count as muted.
        unsigned int const uIndex = u < xMap.GetCount() ? xMap.GetEntry(u).uIndex : 0u;
        Tolva_Lobby_Player const* const pxPlayer = s_pxLobby->FindPlayerByIndex(uIndex);
        if (pxPlayer && (pxPlayer->HasFlag(Tolva_Lobby_Player::FLAG_MUTED) || Tolva_FriendsList::IsBlocked(*pxPlayer)))
            ruOut |= 1u << u;
    }
    s_uLocalPlayerMuteFlagsBitIndex = xMap.GetLocalPosition() < 0 ? kuNoMuteBit : static_cast<unsigned int>(xMap.GetLocalPosition());
}

void Tolva_Chat_System::RefreshLocalMuteFlags()
{
    std::uint32_t uFlags = 0;
    // Called before the comparison on purpose: the local bit position is refreshed even when the
    // flags are unchanged and no notice follows.
    BuildLocalMuteFlags(uFlags);
    if (uFlags == s_xLocalPlayerData.uMuteFlags)
        return;
    s_xLocalPlayerData.uMuteFlags = uFlags;
    SetLocalPlayerDataChanged(kuAspectMuteFlags);
}

// Decides from the other player's received chat data. The local player and blocked players are
// refused for either type.
bool Tolva_Chat_System::CanSendToPlayer(unsigned int uType, Tolva_Lobby_Player const& rxPlayer)
{
    if (!Tolva_Chat_System_Local::IsSingleType(uType) || rxPlayer.IsLocal())
        return false;
    // Bytes 0 and 1 hold that player's voice and text channel flags, in the order of the type
    // values, and bytes 4 to 7 its mute flags. This must match the first 8 bytes of
    // Tolva_Chat_LocalPlayerData.
    unsigned char const* const pucChat = rxPlayer.GetData().aucChatData;
    if ((pucChat[uType] & s_aucLocalPlayerActiveChannel[uType]) == 0 || Tolva_FriendsList::IsBlocked(rxPlayer))
        return false;
    if (uType == TOLVA_CHAT_TYPE_TEXT)
        return true;
    // Only voice looks at the other side's mutes. With the local player at position 2, a mute word
    // of 4 refuses the send. The range test comes first because kuNoMuteBit is no valid shift
    // count; with no known position, nothing counts as muted.
    std::uint32_t const uMutes = Tolva_Chat_System_Local::ReadWord(pucChat + 4);
    return !(s_uLocalPlayerMuteFlagsBitIndex <= 31 && (uMutes & (1u << s_uLocalPlayerMuteFlagsBitIndex)));
}
