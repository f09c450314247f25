#pragma once
// ZT_Rivalry: what one player holds about another in adversarial play, for
// the rivalries of repeated kills. Every server player info keeps one per
// player in the game (its own included, ZT_ServerEntity_PlayerInfo::
// AddRivalryReferences); the record that A holds about B counts B's kills of
// A since the last reset.
//
// On each kill the killer's player info (ZT_ServerEntity_PlayerInfo::
// UpdateRivalries) asks, of the victim's record about the killer and the
// killer's record about the victim:
//   - IsPaybackKill: the victim had killed the killer since the last reset,
//     and the killer spawned less than "PaybackTimeLimit" seconds ago;
//   - IsRivalrySettled: the victim dominated the killer: the rivalry ends
//     for both (counts 0, not active; the dominator marks stay);
//   - else IsRivalryStarted: the kill is counted; reaching the threshold
//     ("KillsToStartRivalry") starts the rivalry with the killer dominating;
//   - else the victim's own streak against the killer ends
//     (CheckForRivalryAccumulationReset), and a kill past the threshold is a
//     punisher kill (IsPunisherKill).
// A start or a settlement is told to both players' machines (SendMessage,
// message 0x80F9, on the server only); their HUD shows it.
//
// Tuning: blueprint "Rivalries" of type "Multiplayer": KillsToStartRivalry
// (unsigned, 3; read when a record is made) and PaybackTimeLimit (seconds,
// 30). A missing blueprint or parameter keeps the default.
//
//   ZT_Rivalry* pxVictims = ...;  // the victim's record about the killer
//   ZT_Rivalry* pxKillers = ...;  // the killer's record about the victim
//   if (ZT_Rivalry::IsRivalryStarted(pxVictims, pxKillers))
//       ZT_Rivalry::SendMessage(uKiller, uVictim, true);
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_NetMsg;

class ZT_Rivalry
{
public:
    static constexpr unsigned int kuBlueprintType = Tolva_GetHashID("Multiplayer");
    static constexpr unsigned int kuBlueprint = Tolva_GetHashID("Rivalries");
    static constexpr unsigned int kuParamKillsToStartRivalry = Tolva_GetHashID("KillsToStartRivalry");
    static constexpr unsigned int kuParamPaybackTimeLimit = Tolva_GetHashID("PaybackTimeLimit");
    static constexpr unsigned int kuDefaultKillsToStartRivalry = 3;
    static constexpr float kfDefaultPaybackTimeLimit = 30.0f;

    // Nothing counted yet; the threshold from the blueprint.
    explicit ZT_Rivalry(unsigned int uRivalGuid, ZT_Rivalry* pxNext = nullptr);
    ZT_Rivalry(ZT_Rivalry const&) = delete;
    ZT_Rivalry& operator=(ZT_Rivalry const&) = delete;

    // The rules, each of the victim's record about the killer and the
    // killer's record about the victim (see the top).
    static bool IsPaybackKill(ZT_Rivalry const* pxVictims, ZT_Rivalry const* pxKillers);
    static bool IsRivalrySettled(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers);
    static bool IsRivalryStarted(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers);
    static void CheckForRivalryAccumulationReset(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers);
    // Of the victim's record: its count is past the threshold.
    bool IsPunisherKill() const { return m_uKillCount > m_uThreshold; }

    // On the server: message 0x80F9 (started or settled) to the machine of
    // the killer and to the machine of the victim. Elsewhere nothing.
    static void SendMessage(unsigned int uKillerGuid, unsigned int uVictimGuid, bool bStarted);
    static float GetPaybackTimeLimit();

    unsigned int GetRivalGuid() const { return m_uRivalGuid; }
    float GetLastKillTime() const { return m_fLastKillTime; }
    unsigned int GetThreshold() const { return m_uThreshold; }
    unsigned int GetKillCount() const { return m_uKillCount; }
    bool IsActive() const { return m_bActive; }
    bool IsDominator() const { return m_bDominator; }

    // The owner's list of records.
    ZT_Rivalry* GetNext() const { return m_pxNext; }
    void SetNext(ZT_Rivalry* pxNext) { m_pxNext = pxNext; }

private:
    unsigned int m_uRivalGuid;
    float m_fLastKillTime = 0.0f;
    unsigned int m_uThreshold = kuDefaultKillsToStartRivalry;
    unsigned int m_uKillCount = 0;
    bool m_bActive = false;
    bool m_bDominator = false;
    ZT_Rivalry* m_pxNext;
};

// The rivalry message (0x80F9): the killer's and the victim's player guids
// and whether the rivalry started (1) or was settled (0). The HUD reads it
// (ZT_Actor_HUDEventDisplays::ReadRivalryPayload).
struct ZT_Message_Rivalry
{
    static constexpr unsigned short kusMsgID = 0x80F9;
    static constexpr unsigned int kuBytes = 12;
    static constexpr unsigned int kuKillerOffset = 0;
    static constexpr unsigned int kuVictimOffset = 4;
    static constexpr unsigned int kuStartedOffset = 8;

    unsigned int uKillerGuid = 999;
    unsigned int uVictimGuid = 999;
    bool bStarted = false;

    // The 12 bytes (the last three 0).
    void Write(unsigned char (&raucBytes)[kuBytes]) const;
    // The replicated layout: the two guids and the flag byte.
    static bool RegisterFields(Tolva_NetMsg& rxMessage);
    // For 0x80F9 registers the replicated type (the second value as its
    // classification) and answers true; false for any other identifier.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usSecond);
};
