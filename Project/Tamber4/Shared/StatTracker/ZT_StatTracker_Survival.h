#pragma once
// The survival and wave-challenge state the statistics layer's files share.
// Private to Project/Tamber4/Shared/StatTracker: no other file includes it.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <memory>

// The wave challenge in play: its flags, blueprint and name text, the timer
// block (time remaining, time limit; seconds), progress toward its target.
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

// The shooting range's settings (its blueprint, read by Initialise) and
// the results screen's delay while the end screen is pending.
struct ZT_StatTracker_ShootingRange
{
    unsigned int m_uTargetActiveState = 0;
    float m_fTargetTime = 6.0f;
    float m_fScoreMultiplier = 100.0f;
    float m_fMinTimeBonus = 1.0f;
    float m_fMaxTimeBonus = 2.0f;
    float m_fEndScreenTimer = 0.0f;
};

struct ZT_StatTracker_SurvivalState
{
    ZT_StatTracker_WaveChallenge m_xChallenge;
    // The wave's challenge bonus shows on the scoreboard (a challenge ran).
    bool m_bChallengeBonus = false;
    // The shooting range's end screen is pending.
    bool m_bSessionEndScreenQueued = false;
    // The server's challenge order (survival only).
    std::unique_ptr<Tolva_PrimeSearch> m_pxChallengeOrder;
    unsigned int m_uRangeType = 4; // no session
    ZT_StatTracker_ShootingRange m_xRange;
    unsigned char m_ucRangeTargetsHit = 0;
    unsigned int m_uTotalCommandPost = 0;
    unsigned int m_uNumberOfCommandPostBreached = 0;
    bool m_bFinalSurvivalDeathCounted = false;
};

ZT_StatTracker_SurvivalState& ZT_StatTracker_GetSurvivalState();
