#pragma once
// ZT_Multiplayer_GameMessageSystem: the kill feed (8 lines) and the chat box
// (a lobby queue of 50 lines used in the front end, an in-game queue of 12
// otherwise): player chat, server notices ("SERVER:" lines go into both
// chat queues), console output typed into the chat entry, and the server
// broadcasts (0x80E9: the auto-balance notice, a player moved by the
// server, a player changed team). Menus read the feeds through the "ZT.Chat."
// and "Multiplayer.GetSpamMessageByIndex" commands.
//
// Peer input: a broadcast of another size than 20 bytes, or with a type
// above 2 or a team above 1, is ignored; a peer's player name loses the
// font's inline tag characters (U+E000 to U+F8FF) before it is coloured.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Message_Queue.h"

#include <cstdint>

// The broadcast notice (0x80E9, 20 bytes as it travels).
struct ZT_ServerBroadcast_Msg
{
    static constexpr unsigned int kuBytes = 20;
    std::uint8_t ucType = 0;
    std::uint8_t aucUnused1[3] = {};
    std::uint32_t uGuid = 999;
    std::uint8_t ucTeam = 0;
    std::uint8_t aucUnused9[11] = {};
};
static_assert(sizeof(ZT_ServerBroadcast_Msg) == ZT_ServerBroadcast_Msg::kuBytes);

// Player chat arrives as the chat system's text records (channel byte: the
// team channel + 1; sender's network identifier and name; text).
struct Tolva_Chat_Text_Data;
class ZT_EntityDamage_ApplyToEntity;
struct ZT_Message_ApplyAttackScore;

class ZT_Multiplayer_GameMessageSystem
{
public:
    static constexpr unsigned int kuMsgBroadcast = 0x80E9;
    static constexpr unsigned int kuSpamChars = 174;
    static constexpr unsigned int kuKillChars = 256;
    static constexpr unsigned int kuNameChars = 64;
    static constexpr float kfNameWidthLimit = 200.0f;
    static constexpr wchar_t kwcNoIcon = static_cast<wchar_t>(0xE98F);

    struct MessageEntry
    {
        float fTime = 0.0f;
        bool bServerNotice = false;
        bool bKept = false;
        bool bHiddenWithGamepad = false;
        bool bShown = false;
    };
    struct SpamMessageEntry : MessageEntry
    {
        wchar_t awcText[kuSpamChars] = {};
    };
    struct KilledMessageEntry : MessageEntry
    {
        wchar_t awcText[kuKillChars] = {};
    };
    using SpamQueueLobby = ZT_Message_Queue<SpamMessageEntry, 50>;
    using SpamQueueInGame = ZT_Message_Queue<SpamMessageEntry, 12>;
    using KilledQueue = ZT_Message_Queue<KilledMessageEntry, 8>;

    static void Initialise();
    static void Shutdown();
    static void CleanupMessageQueues();
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    static void Update();
    // Entering a game opens the chat-box page; leaving it closes the chat
    // box and the chat entry and clears the in-game queue and the kill feed.
    static void OnEnterGame();
    static void OnExitGame();
    static void OnExitMPLobby();
    static void ClearSpamMessages();
    static bool IsInitialised() { return s_bInitialised; }
    // The lifetimes from the "hud" tuning blueprint, the kill-feed icons of
    // the item blueprints (categories 2 to 16) and the four special icons.
    static void InitialiseFromBlueprints();
    static wchar_t GetHeadshotCode() { return s_wcHeadshotCode; }
    static wchar_t GetRivalCode() { return s_wcRivalCode; }
    static wchar_t GetVictimCode() { return s_wcVictimCode; }
    static wchar_t GetMeleeCode() { return s_wcMeleeCode; }

    // -- Chat box -----------------------------------------------------------------
    static void AddSpamMessage(wchar_t const* wszText, bool bHiddenWithGamepad);
    static void AddSpamMessage_PlayerTextMessage(Tolva_Chat_Text_Data const& rxText);
    static void AddSpamMessage_CMDOutput(wchar_t const* wszText) { AddSpamMessage(wszText, false); }
    static void AddSpamMessage_ServerTextMessage_PlayerConnected(wchar_t const* wszName);
    static void AddSpamMessage_ServerTextMessage_PlayerDisConnected(wchar_t const* wszName, unsigned int uReason);
    static void AddSpamMessage_ServerTextMessage_PlayerSwitchTeam(wchar_t const* wszName, unsigned int uTeam);
    static void OnVoiceChatToggled(bool bOn);
    // The channel's team (2 none) and whether it is a team message; false
    // when the local player may not see it.
    static bool FilterPlayerMessageOnTeam(Tolva_Chat_Text_Data const& rxText, unsigned int& ruTeam, bool& rbTeamMessage);
    // A sender name cut to the chat box: while wider than 200 units and at
    // least 20 characters long, one character shorter, ending in "...".
    static void FitPlayerName(wchar_t (&awcName)[kuNameChars]);
    // A peer's name without the font's inline tag characters.
    static void StripInlineTags(wchar_t const* wszIn, wchar_t* pwcOut, unsigned int uRoom);

    // -- Kill feed ------------------------------------------------------------------
    static void AddKilledMessage(wchar_t const* wszKiller, unsigned int uKillerTeam, unsigned int uKillerGuid, wchar_t wcWeaponIcon,
                                 unsigned int uWeaponKind, wchar_t const* wszVictim, unsigned int uVictimTeam, unsigned int uVictimGuid,
                                 float fDistance, bool bHeadshot, bool bMelee);
    static void AddSuicideMessage(wchar_t wcIcon, wchar_t const* wszName, unsigned int uTeam, unsigned int uGuid);
    // A kill by the killer's player (999: none, a suicide line) with the
    // item; a negative distance is the distance between the two actors (0
    // when either is gone).
    static void OnActorKilled(unsigned int uVictimGuid, unsigned int uKillerGuid, unsigned int uItemHash, float fDistance, bool bMelee,
                              bool bHeadshot);
    // A kill from a damage result: the victim entity's player, the player of
    // the instigator (else of the source; 999 when neither exists), melee by
    // the attack type, a headshot by the shot location (head or eye).
    static void OnActorKilled(ZT_EntityDamage_ApplyToEntity const& rxResult);
    // A kill from an attack score: the notable victim's player, the
    // message's player, melee by its attack-type bits, a headshot when any
    // hit location is the head or an eye.
    static void OnActorKilled(ZT_Message_ApplyAttackScore const& rxMessage);

    // -- Broadcasts -------------------------------------------------------------------
    static void SendBroadcastMessage(ZT_ServerBroadcast_Msg const& rxMessage);
    static void HandleBroadcastMessage(void const* pData, unsigned int uSize);

    // -- Readers --------------------------------------------------------------------------
    static unsigned int GetSpamMessageSize();
    static unsigned int GetSpamMessageCapacity();
    static SpamMessageEntry const* GetSpamMessageEntry(unsigned int uIndex);
    static SpamMessageEntry const* GetSpamMessageEntryForDisplay(unsigned int uIndex);
    static unsigned int GetKilledMessageSize() { return s_pxKilledMessages ? s_pxKilledMessages->GetCount() : 0u; }
    static KilledMessageEntry const* GetKilledMessageEntry(unsigned int uIndex);
    static bool MessageShouldBeShown(MessageEntry const& rxEntry);
    static unsigned int GetLobbyQueueSize() { return s_pxSpamMessagesLobby ? s_pxSpamMessagesLobby->GetCount() : 0u; }
    static unsigned int GetInGameQueueSize() { return s_pxSpamMessagesInGame ? s_pxSpamMessagesInGame->GetCount() : 0u; }
    static bool IsDisplayingSpamMessages() { return s_bDisplaySpamMessages; }
    // The spam box shows its messages from that server time (chat entry opened).
    static void StartSpamDisplay(float fServerTime)
    {
        s_bDisplaySpamMessages = true;
        s_fSpamMessageDisplayTime = fServerTime;
    }
    static void ClearDisplay()
    {
        s_bDisplaySpamMessages = false;
        s_fSpamMessageDisplayTime = 0.0f;
    }
    static void PrintToCommandConsole(wchar_t const* wszText);
    static void SetStrippedQuotes(wchar_t const* wszText);
    static bool HasLastEntryStrippedQuotes() { return s_bLastEntryStrippedQuotes; }
    // The line-height template (0, 1 or 2) of the index-th chat-box line:
    // 2 when it is as high as two line feeds in the state's chat template,
    // 1 when as high as one, 0 otherwise or without a template.
    static unsigned int GetChatEntryTemplate(unsigned int uIndex);

    // Lifetimes (seconds).
    static inline float s_fSPAMBOX_MSG_TIME_INGAME = 10.0f;
    static inline float s_fKILLBOX_MSG_TIME_INGAME = 8.0f;

private:
    static void PushSpam(SpamMessageEntry const& rxEntry, bool bLobby);
    static void AddServerNotice(unsigned int uText, wchar_t const* wszName, bool bKept);
    static void AppendColouredName(wchar_t (&awcLine)[kuKillChars], wchar_t const* wszName, unsigned int uTeam, unsigned int uGuid);

    static inline bool s_bInitialised = false;
    static inline bool s_bDisplaySpamMessages = false;
    static inline float s_fSpamMessageDisplayTime = 0.0f;
    static inline bool s_bUsingGamePad = false;
    static inline bool s_bLastEntryStrippedQuotes = false;
    static inline SpamQueueLobby* s_pxSpamMessagesLobby = nullptr;
    static inline SpamQueueInGame* s_pxSpamMessagesInGame = nullptr;
    static inline KilledQueue* s_pxKilledMessages = nullptr;
    static inline wchar_t s_wcHeadshotCode = kwcNoIcon;
    static inline wchar_t s_wcRivalCode = kwcNoIcon;
    static inline wchar_t s_wcVictimCode = kwcNoIcon;
    static inline wchar_t s_wcMeleeCode = kwcNoIcon;
};
