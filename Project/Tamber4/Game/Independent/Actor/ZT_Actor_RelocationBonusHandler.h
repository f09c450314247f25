#pragma once
// ZT_Actor_RelocationBonusHandler: rewards a player who changes position
// after a series of kills. After the blueprint's number of qualifying kills
// the player is asked to relocate; moving far enough from where that last
// kill was counted raises the score multiplier (at most 5); a kill while
// asked, a kill that does not qualify or death loses the bonus; coming back
// within the no-return distance is noticed once.
//
// States: 0 counting, 1 relocation requested, 2 returned too close.
//
// Notices to the clients (routing 2, second word the actor's guid,
// guaranteed), an 8-byte payload: u8 multiplier, three bytes not read, u32
// distance in whole metres:
//   0x8109 relocate      multiplier + 1 (at most 5), relocation distance
//   0x810A success       the new multiplier, 0
//   0x810B bonus lost    the multiplier before the reset, 0
//   0x810C no return     the multiplier, no-return distance
// ReadNotification refuses a payload under 8 bytes with a console line.
//
// Threads: main thread only (the server actor's updates).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class Tolva_Message;
class ZT_ServerEntity_Actor;

class ZT_Actor_RelocationBonusHandler
{
public:
    static constexpr unsigned int kuRelocationDistanceHash = 0x74CFEEDDu;        // "RelocationDistance"
    static constexpr unsigned int kuRelocationNoReturnDistanceHash = 0x1FB8FC0Eu; // "RelocationNoReturnDistance"
    static constexpr unsigned int kuRelocationNumKillsHash = 0xF3AE2BF7u;        // "RelocationNumKills"
    static constexpr float kfDefaultRelocationDistance = 10.0f;
    static constexpr float kfDefaultNoReturnDistance = 5.0f;
    static constexpr unsigned int kuDefaultKillsNeeded = 2;
    static constexpr unsigned char kucMaxMultiplier = 5;

    static constexpr unsigned short kusMsgRelocate = 0x8109;
    static constexpr unsigned short kusMsgRelocationSuccessful = 0x810A;
    static constexpr unsigned short kusMsgBonusLost = 0x810B;
    static constexpr unsigned short kusMsgNoReturn = 0x810C;
    static constexpr unsigned int kuNotificationBytes = 8;

    enum State : unsigned int
    {
        STATE_COUNTING = 0,
        STATE_RELOCATION_REQUESTED = 1,
        STATE_RETURNED = 2,
    };

    struct Notification
    {
        unsigned char ucMultiplier = 0;
        unsigned int uDistance = 0;
    };

    ZT_Actor_RelocationBonusHandler(ZT_ServerEntity_Actor& rxActor, Tolva_Blueprint const* pxBlueprint);

    // With every movement update of the actor.
    void OnMove();
    // For each kill with a firearm-class weapon.
    void OnKill(bool bQualifies);
    void OnDeath() { ResetBonus(); }
    void ResetBonus();

    void SetLastKnownPosition();
    void SendShowRelocateNotificationMessage();
    void SendShowRelocationSuccessfulNotificationMessage();
    void SendShowRelocationBonusLostNotificationMessage();
    void SendShowRelocationNoReturnNotificationMessage();

    // A notice's payload; false (output left) for one under 8 bytes.
    static bool ReadNotification(Tolva_Message const& rxMessage, Notification& rxOut);

    unsigned int GetState() const { return m_uState; }
    unsigned int GetKillCount() const { return m_uKillCount; }
    unsigned int GetKillsNeeded() const { return m_uKillsNeeded; }
    float GetRelocationDistanceSquared() const { return m_fRelocationDistanceSquared; }
    float GetNoReturnDistanceSquared() const { return m_fNoReturnDistanceSquared; }
    Tolva_Vector_3 const& GetLastKnownPosition() const { return m_xLastKnownPosition; }

    // Read by the statistics tracker into each kill record.
    unsigned char m_ucMultiplier = 1;

private:
    void Send(unsigned short usMsgID, unsigned char ucMultiplier, unsigned int uDistance) const;

    ZT_ServerEntity_Actor& m_rxActor;
    float m_fRelocationDistanceSquared;
    float m_fNoReturnDistanceSquared;
    unsigned int m_uKillsNeeded;
    unsigned int m_uState = STATE_COUNTING;
    unsigned int m_uKillCount = 0;
    Tolva_Vector_3 m_xLastKnownPosition;
};
