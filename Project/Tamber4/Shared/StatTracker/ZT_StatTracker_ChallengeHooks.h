#pragma once
// ZT_StatTracker_ChallengeHooks: what the statistics core hands to survival's
// wave challenges and to the shooting range's totals, which are not built
// yet. The core takes the messages (0x803C begin, 0x803E end, 0x807A a range
// session), runs the frame's steps (the challenge's time, when it may end,
// the range's results screen) and clears the challenge; drawing, starting
// and deciding a challenge and scoring a finished range session go through
// here. The defaults start and end nothing and score 0. Tests install
// recording ones; the built systems replace the defaults.
//
// Threads: main thread.
class Tolva_Message;
class Tolva_PrimeSearch;

// The wave challenge in play: its flags, blueprint and name text, the timer
// block (time remaining, time limit; seconds), progress toward its target.
// Begun and ended by the challenge hooks (ZT_StatTracker_ChallengeHooks.h);
// the core counts its time down, clears it and says when it may end.
struct ZT_StatTracker_WaveChallenge
{
    bool m_bInProgress = false;
    bool m_bCompleted = false;
    bool m_bFailed = false;
    unsigned int m_uCurrent = 0;
    unsigned int m_uName = 0;
    bool m_bHasTimer = false;
    float m_afTimer[2] = {};
    unsigned int m_uProgress = 0;
    unsigned int m_uTarget = 0;
    float m_fParametric = 0.0f;
    bool m_bReadyToEnd = false;
};

// The shooting range's settings (its blueprint) and its session: the range
// type (0 rifle, 1 SMG, 2 pistol, 3 practice, 4 none) and the results
// screen waiting for its delay.
struct ZT_StatTracker_ShootingRange
{
    static constexpr unsigned int kuPractice = 3;
    static constexpr unsigned int kuNone = 4;
    unsigned int m_uTargetActiveState = 0;
    float m_fTargetTime = 6.0f;
    float m_fScoreMultiplier = 100.0f;
    float m_fMinTimeBonus = 1.0f;
    float m_fMaxTimeBonus = 2.0f;
    unsigned int m_uRangeType = kuNone;
    bool m_bEndScreenPending = false;
    float m_fEndScreenTimer = 0.0f;
    float m_fDifficultyMultiplier = 1.0f;
    int m_aiCommandPosts[2] = {}; // lost, held
};

class ZT_StatTracker_ChallengeHooks
{
public:
    virtual ~ZT_StatTracker_ChallengeHooks() = default;

    // Message 0x803C: on the server it draws the next challenge (the
    // payload names the previous one, or 0) and announces it; on a client it
    // starts the challenge the payload names.
    virtual void ServerBeginWaveChallenge(Tolva_Message const& /*rxMessage*/) {}
    virtual void ClientBeginWaveChallenge(Tolva_Message const& /*rxMessage*/) {}
    // Message 0x803E: decides and announces the challenge's outcome.
    virtual void EndWaveChallenge(Tolva_Message const& /*rxMessage*/) {}
    // A finished range session (not practice): the totals, best scores and
    // medals; answers the final score and may set the results screen's delay.
    virtual int UpdateShootingRangeTotalStats() { return 0; }

    // The core's challenge and range state, and the order challenges are
    // drawn in (null outside survival on the server, or without any).
    static ZT_StatTracker_WaveChallenge& GetWaveChallenge();
    static ZT_StatTracker_ShootingRange& GetShootingRange();
    static Tolva_PrimeSearch* GetChallengeOrder();

    // Null restores the defaults.
    static void Set(ZT_StatTracker_ChallengeHooks* pxHooks);
    static ZT_StatTracker_ChallengeHooks& Get();
};
