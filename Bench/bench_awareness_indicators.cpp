// The awareness system's update for 256 soldiers (each with its indicator:
// the state machine, the awareness timelines of the three branches, the
// sounds' checks and the hide rule, then the process steps that look for
// new targets and the alert state), against a hand-written loop over a
// std::vector of indicator structs doing the same timelines and hide rule
// over the same facts. The soldiers are a mix: a quarter passive, a quarter
// rousing, a quarter acquiring, a quarter in combat attacking the player.
// The floor adds to the plain loop what the system must do besides: the
// steps the plain loop leaves out (icon value, tagged timeline,
// investigation state, target focus) and the walk over the soldiers that
// looks each one up in a guid-keyed table of 1024 slots before adding one.
// Run pinned (taskset -c 4-5); other workers share the machine.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned int kuSoldiers = 256;
constexpr unsigned int kuFirstGuid = 1000;
constexpr float kfDt = 1.0f / 30.0f;
using N = ZT_HUD_Awareness_Neighbours;

N::Target MakeSoldier(unsigned int u)
{
    N::Target x;
    x.eKind = N::Kind::Actor;
    x.bAIActor = true;
    x.bAlert = true;
    x.uAllegiance = 2;
    x.uEnemyType = u % 5 == 1 ? 2 : 0;
    x.xPosition = Tolva_Vector_3(static_cast<float>(u % 16) * 4.0f, 0.0f, static_cast<float>(u / 16) * 4.0f + 5.0f);
    x.xIndicatorPosition = x.xPosition + Tolva_Vector_3(0.0f, 2.0f, 0.0f);
    switch (u % 4)
    {
    case 0: x.fAcquiringTimer = 1.0f; break;
    case 1: x.fAcquiringTimer = 0.6f; x.uAcquiringStage = 0; break;
    case 2: x.fAcquiringTimer = 0.4f; x.uAcquiringStage = 2; break;
    default:
        x.fAcquiringTimer = 0.0f;
        x.uAcquiringStage = 3;
        x.bInCombat = x.bTargetingPlayer = x.bAttacking = x.bCanSeePlayer = true;
        break;
    }
    return x;
}

struct World final : N
{
    std::vector<Target> xTargets;
    std::vector<unsigned int> xGuids;
    Player xPlayer;
    float fTime = 10.0f;
    World()
    {
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            xTargets.push_back(MakeSoldier(u));
            xGuids.push_back(kuFirstGuid + u);
        }
        xPlayer.uPlayerGuid = 5;
        xPlayer.bHasActor = true;
        xPlayer.uActorGuid = 6;
        xPlayer.uAllegiance = 1;
    }
    Target const* FindTarget(unsigned int uGuid) override
    {
        unsigned int const u = uGuid - kuFirstGuid;
        return u < xTargets.size() ? &xTargets[u] : nullptr;
    }
    void FindTargets(unsigned int const* puGuids, unsigned int uCount, Target const** ppxTargets) override
    {
        Target const* const pxTargets = xTargets.data();
        size_t const uSize = xTargets.size();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int const uIndex = puGuids[u] - kuFirstGuid;
            ppxTargets[u] = uIndex < uSize ? pxTargets + uIndex : nullptr;
        }
    }
    unsigned int GetActors(unsigned int const*& rp) override
    {
        rp = xGuids.data();
        return static_cast<unsigned int>(xGuids.size());
    }
    void GetPlayer(Player& rx) override { rx = xPlayer; }
    float GetGameTimeStep() override { return kfDt; }
    float GetServerAbsoluteTime() override { return fTime; }
    float GetLocalScaledTime() override { return fTime; }
    bool ProjectHeight(Tolva_Vector_3 const& rx, float& rf) override
    {
        rf = 2.0f / (rx.z + 1.0f);
        return true;
    }
    void ProjectHeights(Tolva_Vector_3 const* pxPositions, unsigned int uCount, float* pfHeights) override
    {
        for (unsigned int u = 0; u < uCount; ++u)
            pfHeights[u] = 2.0f / (pxPositions[u].z + 1.0f);
    }
};

void BM_AwarenessSystemUpdate(benchmark::State& rxState)
{
    World xWorld;
    N::Set(&xWorld);
    ZT_HUD_AwarenessSystem::Test_Reset();
    {
        ZT_HUD_AwarenessSystem xSystem;
        xSystem.Update(); // the indicators are made
        for (auto _ : rxState)
        {
            xSystem.Update();
            xWorld.fTime += kfDt;
            benchmark::DoNotOptimize(xSystem.GetIndicatorCount());
        }
    }
    N::Set(nullptr);
}
BENCHMARK(BM_AwarenessSystemUpdate);

// The baseline: one struct per soldier, updated in a plain loop.
struct Plain
{
    float fFadeIn = 0.0f, fFadeOut = 0.0f, fRousing = 0.0f, fAcquiring = 0.0f, fBeginRousing = 0.0f, fSpotted = 0.0f;
    float fAttacking = 0.0f, fFiring = 1.0f, fInRoused = 0.0f, fInAcquired = 0.0f, fAcquired = 0.0f, fFound = 0.0f;
    float fReturn = 0.0f, fLOSBroken = 0.0f, fContact = 0.0f, fScaling = 0.0f, fOffset = 1.2f, fSoundTime = 0.0f;
    unsigned int uState = 0x40, uBits = 0, uGroup = 94;
    Tolva_Vector_3 xPosition;
};

inline void Advance(float& rf, float fDt)
{
    if (rf < 1.0f)
        rf += fDt;
}
inline void Loop(float& rf, float fDt) { rf = rf < 1.0f ? rf + fDt : 0.0f; }

void UpdatePlain(Plain& rx, N::Target const& rxT, N::Player const& rxP, float fNow, std::vector<unsigned int>& rxSounds)
{
    ZT_HUD_AwarenessSystem::Tuning const& rxTuning = ZT_HUD_AwarenessSystem::GetTuning();
    unsigned int const uCur = rx.uState & 0xF, uReq = (rx.uState >> 4) & 0xF;
    if (uCur != uReq)
    {
        if (uReq == 1 && (uCur == 3 || rx.fFadeIn <= 0.0f)) { rx.fFadeIn = 1e-11f; rx.fFadeOut = 0.0f; }
        else if (uReq == 2) { rx.fFadeIn = 1.0f; rx.fFadeOut = 0.0f; }
        else if ((uReq == 3 || uReq == 5) && rx.fFadeOut <= 0.0f) rx.fFadeOut = 1e-11f;
        else if (uReq == 4 || uReq == 6) { rx.fFadeIn = 0.0f; rx.fFadeOut = 1.0f; }
        rx.uState = (rx.uState & ~0xFu) | uReq;
    }
    else
    {
        if (rx.fFadeIn > 0.0f && rx.fFadeIn < 1.0f) rx.fFadeIn += kfDt;
        if (rx.fFadeOut > 0.0f && rx.fFadeOut < 1.0f) rx.fFadeOut += kfDt;
        if (uCur == 1 && rx.fFadeIn >= 1.0f) rx.uState = (rx.uState & ~0xF0u) | (2u << 4);
        else if (uCur == 3 && rx.fFadeOut >= 1.0f) rx.uState = (rx.uState & ~0xF0u) | (4u << 4);
        rx.fFadeIn = std::clamp(rx.fFadeIn, 0.0f, 1.0f);
        rx.fFadeOut = std::clamp(rx.fFadeOut, 0.0f, 1.0f);
    }
    rx.xPosition = rxT.xIndicatorPosition;
    float const fHeight = 2.0f / (rx.xPosition.z + 1.0f);
    rx.fScaling = std::clamp((fHeight - rxTuning.fScalingMin) * ZT_HUD_AwarenessSystem::GetScalingRangeInverse(), 0.0f, 1.0f);
    rx.fOffset = rxTuning.fOffsetScalingMin * (1.0f - rx.fScaling) + rxTuning.fOffsetScalingMax * rx.fScaling;
    bool const bAware = (rxT.uAcquiringStage >= 1 && rxT.uAcquiringStage <= 3) || rxT.bInCombat || rxT.bCanSeePlayer;
    float const fFromTimer = 1.0f - std::clamp(rxT.fAcquiringTimer, 0.0f, 1.0f);
    if (bAware && rxT.bInCombat)
    {
        if (!(rx.uBits & 4) && fNow > rx.fSoundTime + rxTuning.fSoundBlockDuration) { rxSounds.push_back(1); rx.fSoundTime = fNow; rx.uBits |= 4 | 8; }
        rx.fReturn = 0.0f; Advance(rx.fAcquired, kfDt); Advance(rx.fInRoused, kfDt); Loop(rx.fInAcquired, kfDt);
        rx.fRousing = rx.fAcquiring = rx.fBeginRousing = 1.0f; rx.fFound = 0.0f; rx.uBits |= 1;
        if (rxT.bTargetingPlayer && rxT.bAttacking)
        {
            rx.uGroup = 99;
            if (!(rx.uBits & 8)) { rxSounds.push_back(2); rx.uBits |= 8; }
            if (rx.fFiring < 1.0f) rx.fFiring += kfDt / 0.6f; else if (rxT.bFiring) rx.fFiring = kfDt / 0.6f;
            if (rx.fSpotted < 1.0f) rx.fSpotted += kfDt;
            Loop(rx.fAttacking, kfDt);
        }
    }
    else if (bAware)
    {
        rx.uGroup = 95; rx.fReturn = 0.0f;
        Loop(rx.fInRoused, kfDt); rx.fRousing = rx.fBeginRousing = 1.0f; rx.uBits |= 1;
        rx.fAcquiring = fFromTimer;
        if (rx.fAcquiring > 0.01f)
        {
            rx.uGroup = 96;
            if (!(rx.uBits & 2) && fNow > rx.fSoundTime + rxTuning.fSoundBlockDuration) { rxSounds.push_back(3); rx.fSoundTime = fNow; rx.uBits |= 2; }
        }
    }
    else
    {
        rx.uGroup = 94; rx.fAttacking = rx.fAcquiring = rx.fFound = rx.fAcquired = 0.0f; rx.fFiring = 1.0f;
        rx.fRousing = fFromTimer;
        if (rx.fRousing > 0.0f)
        {
            if (rx.fBeginRousing >= 1.0f || (rx.uBits & 1)) rx.uBits |= 1;
            else
            {
                if (!(rx.uBits & 16) && fNow > rx.fSoundTime + rxTuning.fSoundBlockDuration) { rxSounds.push_back(4); rx.fSoundTime = fNow; rx.uBits |= 16; }
                rx.fBeginRousing += kfDt;
            }
        }
        else { rx.fBeginRousing = rx.fSpotted = 0.0f; rx.uBits &= ~17u; }
    }
    // Hide rule.
    bool const bPassive = rx.fRousing == 0.0f && rx.fAcquiring == 0.0f;
    bool const bFar = (rxP.xActorPosition - rxT.xPosition).Magnitude() >= rxTuning.fFadeOutDistance;
    bool bLost = false;
    if (!bPassive && !bFar)
    {
        if (rxT.bCanSeePlayer || rxT.uAcquiringStage <= 3) { rx.fLOSBroken = 0.0f; rx.fContact = fNow; }
        else { Advance(rx.fLOSBroken, kfDt); bLost = fNow > rx.fContact + rxTuning.fFadeLostLOSTime; }
    }
    bool const bHide = bPassive || bFar || bLost;
    unsigned int const uNow = rx.uState & 0xF;
    if (rx.fBeginRousing > 0.0f && !(rx.uBits & 1)) rx.uState = (rx.uState & ~0xF0u) | (2u << 4);
    else if ((uNow == 3 || uNow == 4) && !bHide) rx.uState = (rx.uState & ~0xF0u) | (1u << 4);
    else if ((uNow == 1 || uNow == 2) && bHide) rx.uState = (rx.uState & ~0xF0u) | (3u << 4);
}

void BM_PlainIndicatorLoop(benchmark::State& rxState)
{
    World xWorld;
    std::vector<Plain> xIndicators(kuSoldiers);
    std::vector<unsigned int> xSounds;
    xSounds.reserve(4096);
    for (auto _ : rxState)
    {
        xSounds.clear();
        for (unsigned int u = 0; u < kuSoldiers; ++u)
            UpdatePlain(xIndicators[u], xWorld.xTargets[u], xWorld.xPlayer, xWorld.fTime, xSounds);
        xWorld.fTime += kfDt;
        benchmark::DoNotOptimize(xIndicators.data());
    }
}
BENCHMARK(BM_PlainIndicatorLoop);

// The floor: the plain loop, the per-indicator steps it leaves out, and the
// look-up walk over the soldiers.
struct Extra
{
    float fIcon = 0.0f, fTagged = 0.0f, fInvestigation = 0.0f, fFocusElapsed = 0.0f, fFocusDuration = 0.0f;
    unsigned int uFlags = 0;
};

void UpdateExtra(Extra& rx, N::Target const& rxT)
{
    ZT_AwarenessIndicator::IconValueOfType(rxT.uEnemyType, false, rxT.uVehicleType, rx.fIcon);
    if (rxT.bTagged)
        Advance(rx.fTagged, kfDt);
    else
        rx.fTagged = 0.0f;
    unsigned int const uState = rxT.uInvestigationState & 3u;
    if (uState != ((rx.uFlags >> 1) & 3u))
        rx.fInvestigation = 0.0f;
    rx.uFlags = (rx.uFlags & ~0x0Eu) | (uState << 1) | (rxT.bValidatingLKP ? 8u : 0u);
    if (uState != 0)
        rx.fInvestigation = std::min(10.0f, rx.fInvestigation + kfDt);
    if (rx.fFocusDuration > 0.0f && rx.fFocusElapsed < rx.fFocusDuration)
        rx.fFocusElapsed = std::min(rx.fFocusDuration, rx.fFocusElapsed + kfDt);
}

void BM_FloorIndicatorLoopAndLookups(benchmark::State& rxState)
{
    World xWorld;
    std::vector<Plain> xIndicators(kuSoldiers);
    std::vector<Extra> xExtras(kuSoldiers);
    std::vector<unsigned int> xSounds;
    xSounds.reserve(4096);
    Tolva_HashTable<Plain> xTable(ZT_HUD_AwarenessSystem::kuTableSlots, true);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        xTable.Insert(xWorld.xGuids[u], &xIndicators[u]);
    for (auto _ : rxState)
    {
        xSounds.clear();
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            UpdatePlain(xIndicators[u], xWorld.xTargets[u], xWorld.xPlayer, xWorld.fTime, xSounds);
            UpdateExtra(xExtras[u], xWorld.xTargets[u]);
        }
        unsigned int uMissing = 0;
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            N::Target const& rxT = xWorld.xTargets[u];
            bool const bCandidate = rxT.bActive && rxT.bAIActor && (rxT.bAlert || rxT.bRousing || rxT.bTagged) && rxT.fHealth > 0.0f &&
                                    rxT.uAllegiance != xWorld.xPlayer.uAllegiance;
            if (bCandidate && !xTable.Find_NonThreadSafe(xWorld.xGuids[u]))
                ++uMissing;
        }
        xWorld.fTime += kfDt;
        benchmark::DoNotOptimize(uMissing);
        benchmark::DoNotOptimize(xIndicators.data());
        benchmark::DoNotOptimize(xExtras.data());
    }
}
BENCHMARK(BM_FloorIndicatorLoopAndLookups);
} // namespace

BENCHMARK_MAIN();
