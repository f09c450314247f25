#pragma once
// Tolva_Chat_System: lobby text and voice chat. The online API manager makes
// a back end's subclass at the full level (none is registered on this
// platform); the back end supplies the voice transport, the talking and
// microphone queries and the delivery of text records. The portable part
// keeps one outgoing text record, a history of the last five incoming ones
// (GetMessage(0) the newest) and that history as one text for menus, and
// the local player's channel and mute flags that travel in its lobby data.
//
// A text record travels as its first 36 + 4 x used-length bytes (header
// and used characters, no terminator, no sender name); a reader takes only
// that exact size and a used length up to the capacity (128).
//
// Threads: main thread only; the back end is called from the lobby's update.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

#include <cstddef>
#include <cstdint>

class Tolva_Lobby;
class Tolva_Lobby_Player;

struct Tolva_Chat_Text_Data
{
    static constexpr unsigned int kuCapacity = 128;
    static constexpr unsigned int kuHeaderBytes = 36;
    static constexpr unsigned int kuTextBytes = kuCapacity * 4;
    static constexpr unsigned int kuWireBytes = kuHeaderBytes + kuTextBytes; // 548
    static constexpr unsigned int kuNameCharacters = 33;

    std::uint32_t uMagic = 0;
    std::uint32_t uChecksum = 0;
    std::uint32_t uCapacity = kuCapacity;
    std::uint32_t uUsedLength = 0;
    unsigned char aucSender[16] = {};
    std::uint8_t ucChannel = 0;
    std::uint8_t ucFromServer = 0;
    std::uint8_t aucUnused[2] = {};
    wchar_t awcText[kuCapacity] = {};
    wchar_t awcSenderName[kuNameCharacters] = {};

    Tolva_Chat_Text_Data() = default;
    Tolva_Chat_Text_Data(Tolva_Chat_Text_Data const& rxOther) { *this = rxOther; }
    // Copies the header fields and the used text, then fills the sender name.
    Tolva_Chat_Text_Data& operator=(Tolva_Chat_Text_Data const& rxOther);

    // Formats the text in, prepares it and sets the channel; answers validity.
    bool Set(wchar_t const* wszText, unsigned char ucChannel);
    bool PrepareForSend();
    // Size -1: any; otherwise the record must have travelled as exactly its size.
    bool IsValid(int iSize) const;
    void SetUsedTextLength(unsigned int uLength) { uUsedLength = uLength < uCapacity ? uLength : uCapacity; }
    void Clear();
    wchar_t const* GetSenderName() const;
    // A received record: a header, a used length up to the capacity and
    // exactly 36 + 4 x used length bytes; false, leaving rxOut cleared, else.
    static bool ReadFromBytes(void const* pData, std::size_t uSize, Tolva_Chat_Text_Data& rxOut);
    std::uint16_t ComputeTextChecksum() const;

    static void SetMagicNumber(std::uint32_t uValue) { s_uMagicNumber = uValue; }
    static std::uint32_t GetMagicNumber() { return s_uMagicNumber; }

private:
    static inline std::uint32_t s_uMagicNumber = 0;
};
static_assert(offsetof(Tolva_Chat_Text_Data, aucSender) == 16 && offsetof(Tolva_Chat_Text_Data, ucChannel) == 32);
static_assert(offsetof(Tolva_Chat_Text_Data, awcText) == 36 && offsetof(Tolva_Chat_Text_Data, awcSenderName) == 548);

// The lobby's players sorted by connection identifier: the order mute flags
// are built on (bit i is the player at position i).
class Tolva_Lobby_PlayerIndexMap
{
public:
    static constexpr unsigned int kuMaxEntries = 8;
    struct Entry
    {
        std::uint32_t uKey = 0;
        unsigned int uIndex = 0;
    };
    void Refresh(Tolva_Lobby const* pxLobby);
    unsigned int GetCount() const { return m_uCount; }
    Entry const& GetEntry(unsigned int u) const { return m_axEntries[u < kuMaxEntries ? u : 0]; }
    int GetLocalPosition() const { return m_iLocalPosition; }
    static int ComparePlayerData(Entry const& rxA, Entry const& rxB);

private:
    Entry m_axEntries[kuMaxEntries];
    unsigned int m_uCount = 0;
    int m_iLocalPosition = -1;
};

enum TOLVA_CHAT_TYPE : unsigned int
{
    TOLVA_CHAT_TYPE_VOICE = 0,
    TOLVA_CHAT_TYPE_TEXT = 1,
    TOLVA_CHAT_TYPE_BOTH = 3,
};

// The local player's chat data (the first 8 bytes travel in its lobby data).
struct Tolva_Chat_LocalPlayerData
{
    std::uint8_t aucChannelFlags[2] = {}; // voice, text
    std::uint8_t aucUnused[2] = {};
    std::uint32_t uMuteFlags = 0;
    std::uint8_t ucMicrophone = 0;
};

class Tolva_Chat_System : public Tolva_NetAPIObject<Tolva_Chat_System>
{
public:
    static constexpr unsigned int kuHistory = 5;
    static constexpr unsigned int kuBlobCharacters = 805;
    static constexpr unsigned int kuSendSpacingMs = 1000;
    static constexpr unsigned int kuNoMuteBit = 0xFFFFFFFFu;
    static constexpr unsigned int kuAspectMicrophone = 2;
    static constexpr unsigned int kuAspectMuteFlags = 4;
    static constexpr unsigned int kuAspectChannels = 16;

    using TextMessageCallback = void (*)(Tolva_Chat_Text_Data const& rxRecord);
    using TextFormatCallback = wchar_t const* (*)(Tolva_Chat_Text_Data const& rxRecord);

    using LocalPlayerData = Tolva_Chat_LocalPlayerData;

    // ---- back-end slots, in order after the class-factory object's ----------
    virtual bool BackendInitialise() = 0;
    virtual void BackendShutdown() = 0;
    virtual void BackendUpdate() = 0;
    virtual void BackendPreAudioReset() = 0;
    virtual void BackendAddPlayer(unsigned char const (&aucID)[16]) = 0;
    virtual void BackendRemovePlayer(unsigned char const (&aucID)[16]) = 0;
    virtual bool IsPlayerTalking(unsigned char const (&aucID)[16]) = 0;
    virtual bool IsLocalMicAttached() = 0;
    virtual bool BackendQuery() { return true; }
    virtual bool AcceptTextFrom(unsigned char const (& /*aucID*/)[16]) { return true; }

    // ---- life cycle -------------------------------------------------------------
    static void AddConsoleCmdsAndVars();
    static void Initialise();
    static void Shutdown();
    static void Update();
    static void PreAudioReset();
    static void RefreshPrivileges();
    static bool IsInitialised() { return s_bInitialised; }
    static void SetLobby(Tolva_Lobby* pxLobby) { s_pxLobby = pxLobby; }
    static Tolva_Lobby* GetLobby() { return s_pxLobby; }
    static void ClearHistory();
    static void AddPlayer(unsigned char const (&aucID)[16]);
    static void RemovePlayer(unsigned char const (&aucID)[16]);
    // The lobby's notice that the local chat data changed (aspect 2, 4 or 16).
    static void SetLocalPlayerDataChanged(unsigned int uAspect);

    // ---- channels ---------------------------------------------------------------
    static bool ConnectLocalPlayerToChannel(unsigned int uType, unsigned int uChannel);
    static bool DisconnectLocalPlayerFromChannel(unsigned int uType, unsigned int uChannel);
    static void SetLocalPlayersActiveChannel(unsigned int uType, unsigned int uChannel);
    static void ClearLocalPlayersActiveChannel(unsigned int uType);
    static unsigned int GetLocalPlayersActiveChannelFlag(unsigned int uType);
    static unsigned int GetLocalPlayersConnectedChannelFlags(unsigned int uType);
    // The bit number of the highest set bit (0 for 0 and 1).
    static unsigned int ChannelOfFlag(unsigned int uFlag);
    static LocalPlayerData const& GetLocalPlayerData() { return s_xLocalPlayerData; }

    // ---- mutes ------------------------------------------------------------------
    static void SetPlayerMuted(unsigned char const (&aucID)[16], bool bMuted);
    static bool IsPlayerMuted(unsigned char const (&aucID)[16]);
    static void BuildLocalMuteFlags(std::uint32_t& ruOut);
    static void RefreshLocalMuteFlags();
    static bool CanSendToPlayer(unsigned int uType, Tolva_Lobby_Player const& rxPlayer);
    static unsigned int GetLocalPlayerMuteFlagsBitIndex() { return s_uLocalPlayerMuteFlagsBitIndex; }

    // ---- text -------------------------------------------------------------------
    static bool SendTextOnActiveChannel(wchar_t const* wszText, float& rfWait);
    static bool SendTextOnChannel(unsigned int uChannel, wchar_t const* wszText, float& rfWait);
    static bool ConsumeMessage();
    static void ClearOutgoingTextChatData();
    static void ClearOutgoingData(bool bDeliverLocally);
    // A record's bytes as they arrived.
    static bool HandleData(void const* pData, std::size_t uSize);
    static void HandleTextData(Tolva_Chat_Text_Data const* pxRecord);
    static Tolva_Chat_Text_Data const* GetMessage(unsigned int uIndex);
    static unsigned int GetNumMessages() { return s_uNumMessages; }
    static bool IsNewTextAvailable() { return s_bNewTextAvailable; }
    static void ClearNewTextAvailable() { s_bNewTextAvailable = false; }
    static wchar_t const* FindMessageSender(unsigned char const (&aucID)[16]);
    static void RefreshTextBlob();
    static wchar_t const* GetTextBlob() { return s_awcIncomingTextBlob; }
    static Tolva_Chat_Text_Data const& GetOutgoingData() { return s_xOutgoingData; }
    static bool IsSendingOutgoingData() { return s_bSendingOutgoingData; }
    static void SetProjectTextMessageCallback(TextMessageCallback pfn) { s_pfnProjectTextMessageCallback = pfn; }
    static void SetProjectTextFormatCallback(TextFormatCallback pfn) { s_pfnProjectTextFormatCallback = pfn; }
    static void ConsoleCmd_SendMessageOnActiveChannel(wchar_t const* wszText);

    // Back to the start (tests).
    static void Test_Reset();

private:
    friend struct Tolva_Chat_System_Console;
    static Tolva_Lobby_Player* FindLobbyPlayer(unsigned char const (&aucID)[16]);
    static bool StartSend();

    static inline bool s_bInitialised = false;
    static inline Tolva_Lobby* s_pxLobby = nullptr;
    static inline Tolva_Chat_Text_Data* s_paxIncomingData = nullptr;
    static inline unsigned int s_uLastHistoryEntry = 0;
    static inline unsigned int s_uNumMessages = 0;
    static inline bool s_bNewTextAvailable = false;
    static inline Tolva_Chat_Text_Data s_xOutgoingData;
    static inline bool s_bSendingOutgoingData = false;
    static inline std::uint32_t s_uLastOutgoingDataSendTime = 0;
    static inline wchar_t s_awcIncomingTextBlob[kuBlobCharacters] = {};
    static inline LocalPlayerData s_xLocalPlayerData;
    static inline std::uint8_t s_aucLocalPlayerActiveChannel[2] = {};
    static inline unsigned int s_uLocalPlayerMuteFlagsBitIndex = kuNoMuteBit;
    static inline TextMessageCallback s_pfnProjectTextMessageCallback = nullptr;
    static inline TextFormatCallback s_pfnProjectTextFormatCallback = nullptr;
    static inline bool s_bShowDebugOutput = false;
};
