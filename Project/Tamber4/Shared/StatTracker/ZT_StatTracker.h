#pragma once
// ZT_StatTracker: the game's statistics. Placeholder until statistics are
// built: its life cycle (around the front end's profile loading and each
// level's play), its message intake, the level's play-time record, the
// leaderboard updates at level end, the session reset, its frame step and
// the damage intake's records do nothing yet, and it takes no message.
//
// Threads: main thread only.
class Tolva_Message;
class ZT_EntityDamage_RequestVictim;

class ZT_StatTracker
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void Update() {}
    // True when the statistics took the message.
    static bool HandleMessage(Tolva_Message const*) { return false; }
    static void RecordTotalPlayTimeStat() {}
    static void UpdateLeaderboards() {}
    static void ResetSession() {}

    // What the damage intake records (nothing yet): an explosive attachment
    // set off by the shot (the item type's hash), an AI actor incapacitated,
    // a kill (it may change the scoring distance), a hit for accuracy, and
    // damage a player took.
    static void SetExplosiveAttachmentHitForScoreNode(unsigned int /*uShot*/, unsigned int /*uItemTypeHash*/) {}
    static void RecordIncapacitation(ZT_EntityDamage_RequestVictim const&) {}
    static void RecordKill(ZT_EntityDamage_RequestVictim const&, float& /*rfScoringDistance*/) {}
    static void RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const&, bool /*bForce*/) {}
    static void RecordPlayerTakeDamage(unsigned int /*uPlayerInfoGuid*/) {}
};
