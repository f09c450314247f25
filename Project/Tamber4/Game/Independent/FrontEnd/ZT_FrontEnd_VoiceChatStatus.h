#pragma once
// ZT_FrontEnd_VoiceChatStatus: the players heard speaking, for the voice-chat
// overlay of the lobby and the in-game HUD. A speaker stays listed for 2 s
// after it was last heard; at most 8 are listed (a ninth is not added).
//
//   ZT_FrontEnd_VoiceChatStatus::Update(fFrameTime);   // the overlay's update
//   ZT_FrontEnd_VoiceChatStatus::GetPlayerList();      // read-only
//
// The lobby's players, the chat back end's speaking answer, the HUD and the
// profile's scoreboard option come from ZT_FrontEnd_VoiceChatStatus_Neighbours
// (installable; by default the lobby system, the chat system, the in-game
// front end and the player profile).
//
// Threads: main thread only.
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <vector>

struct ZT_FrontEnd_VoiceChatStatus_Player
{
    Tolva_NetPlayerID xID;
    wchar_t const* wszName = nullptr;
    unsigned int uTeam = 0;
    bool bLocal = false;
};

class ZT_FrontEnd_VoiceChatStatus_Neighbours
{
public:
    virtual ~ZT_FrontEnd_VoiceChatStatus_Neighbours() = default;
    static ZT_FrontEnd_VoiceChatStatus_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_VoiceChatStatus_Neighbours* pxNeighbours);

    // The lobby's players (none without a lobby).
    virtual void GetPlayers(std::vector<ZT_FrontEnd_VoiceChatStatus_Player>& raxOut) const;
    virtual bool HasLobby() const;
    virtual bool IsTalking(Tolva_NetPlayerID const& rxID) const;
    // The network utilities' identifier comparison (bytes without them).
    virtual bool IsSameID(Tolva_NetPlayerID const& rxA, Tolva_NetPlayerID const& rxB) const;
    virtual float GetActualFrameTime() const;
    virtual bool IsHUDOpen() const;
    // The profile's show-multiplayer-scoreboard option, and an adversarial
    // or co-operative survival game.
    virtual bool IsScoreboardShown() const;
};

class ZT_FrontEnd_VoiceChatStatus
{
public:
    static constexpr unsigned int kuMaxSpeakers = 8;
    static constexpr float kfDisplayTime = 2.0f;

    struct TalkingPlayer
    {
        Tolva_NetPlayerID xID;
        float fTimeRemaining = 0.0f;
    };

    static void AddConsoleCmdsAndVars();
    static void Clear();
    static void Update() { Update(ZT_FrontEnd_VoiceChatStatus_Neighbours::Get().GetActualFrameTime()); }
    static void Update(float fFrameTime);
    static std::vector<TalkingPlayer> const& GetPlayerList() { return s_xPlayerList; }
    // Whether the list changed since the last ask; the ask clears it.
    static bool TakeHasChanged();
    // The lobby player of a row; false past the list or without that player.
    static bool GetRowPlayer(int iRow, ZT_FrontEnd_VoiceChatStatus_Player& rxOut);

private:
    struct Console;
    static std::vector<TalkingPlayer> MakeList();

    static inline std::vector<TalkingPlayer> s_xPlayerList = MakeList();
    static inline bool m_bHasChanged = false;
};
