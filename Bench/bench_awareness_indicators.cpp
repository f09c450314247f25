// The awareness system's update for 256 soldiers (each with its indicator:
// the state machine, the awareness timelines of the three branches, the
// sounds' checks and the hide rule, then the process steps that look for
// new targets and the alert state), against a hand-written loop over a
// std::vector of indicator structs doing the same timelines and hide rule
// over the same facts (every step the system takes for an indicator; the
// two are checked to agree, value for value and sound for sound, before
// the baseline runs). The soldiers are a mix: a quarter passive, a quarter
// rousing, a quarter acquiring, a quarter in combat attacking the player.
// The floor adds to the plain loop the walk over the soldiers that the
// system must do besides, looking each one up in a guid-keyed table of
// 1024 slots before adding one.
// Run pinned (taskset -c 4-5); other workers share the machine.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Four parts share this count: the World's targets, its guids, the plain indicators and the
// look-up table's entries. Index u stands for the same soldier in all of them, with guid
// kuFirstGuid + u.
constexpr unsigned int kuSoldiers = 256;
constexpr unsigned int kuFirstGuid = 1000;
constexpr float kfDt = 1.0f / 30.0f;
using N = ZT_HUD_Awareness_Neighbours;

// The result depends on u alone, so every World holds the same soldiers. They stand 16 to a row, 4
// units apart, with the first row at z = 5: soldier 17 is at x = 4, z = 9. The remainder of u / 4
// picks the behaviour, and the remainder of u / 5 the enemy type, so types are spread over all
// four behaviours.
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
    // A timer of 0.6 gives a rousing value of 0.4. Stage 0 lies outside the 1 to 3 that count as
    // aware, so this soldier takes the passive branch, where rousing is worked out.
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

// Stands in for everything the system asks of the game, answering from plain vectors. xGuids and
// xTargets run in step and neither changes size after the constructor, so the pointers handed out
// stay valid as long as the World does.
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
        // The subtraction is unsigned, so a guid below kuFirstGuid wraps to a huge index and fails
        // the one range check: 1003 gives index 3, while the player's actor guid 6 gives
        // 4294966302 and so nullptr.
        unsigned int const u = uGuid - kuFirstGuid;
        return u < xTargets.size() ? &xTargets[u] : nullptr;
    }
    // Must give the same answers as FindTarget, one for each guid and in the same order, with
    // nullptr for a guid that is not a soldier's.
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
    // The sounds played, in order (the plain loop's are compared with them).
    std::vector<unsigned int> xPlayed;
    void PlaySound(unsigned int uSoundHash, Tolva_Vector_3 const&) override { xPlayed.push_back(uSoundHash); }
    float GetGameTimeStep() override { return kfDt; }
    // Both clocks return fTime, which is why MakePlainFrame can fill fNow and fLocalNow from one
    // value. Giving them different times here would need a second time there.
    float GetServerAbsoluteTime() override { return fTime; }
    float GetLocalScaledTime() override { return fTime; }
    bool ProjectHeight(Tolva_Vector_3 const& rx, float& rf) override
    {
        // This formula also stands in ProjectHeights and in the plain loop's Scale. The comparison
        // is exact, so a change to one has to be made in all three. The soldiers' z runs from 5 to
        // 65, which keeps the divisor positive.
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
    // The World is installed before the system is built and taken away only after the inner scope
    // has destroyed it, so the system never lives without its neighbours.
    N::Set(&xWorld);
    ZT_HUD_AwarenessSystem::Test_Reset();
    {
        ZT_HUD_AwarenessSystem xSystem;
        // Done outside the timed loop so that making 256 indicators is not counted; the loop
        // measures only updates of indicators that exist.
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

// The baseline: one struct per soldier, updated in a plain loop over a
// std::vector of them, reading a std::vector of the soldiers' facts: every
// step the system's update takes for a soldier's indicator (the state
// machine, target focus, investigation, the removal checks, the threat,
// icon and position, the tagged timeline, the three branches with their
// sounds, the dead timeline, the radio operator's flashing, the hide rule
// and the scaling from the projected height), with no look-ups and no
// calls out.
struct Plain
{
    Tolva_Vector_3 xPosition;
    float fContactTime = 0.0f, fHiddenSince = 0.0f, fFadeIn = 0.0f, fFadeOut = 0.0f;
    float fRousing = 0.0f, fAcquiring = 0.0f, fInRoused = 0.0f, fInAcquired = 0.0f, fReturn = 0.0f, fReAcquiring = 0.0f;
    float fReAcquired = 0.0f, fBeginRousing = 0.0f, fSpotted = 0.0f, fAttacking = 0.0f, fBeginReAcquiring = 0.0f;
    float fFiring = 1.0f, fTagged = 0.0f, fDead = 0.0f, fFound = 0.0f, fAcquired = 0.0f, fLOSBroken = 0.0f;
    float fInvestigation = 0.0f, fScaling = 0.0f, fOffset = 1.2f, fIcon = 0.0f;
    float fBeginRousingSound = 0.0f, fAcquiringSound = 0.0f, fSpottedSound = 0.0f, fFocusElapsed = 0.0f, fFocusDuration = 0.0f;
    // uState packs the current fade state in bits 0 to 3, the requested one in bits 4 to 7, the
    // enemy type in bits 11 to 18 and the progress bits from 19 up. The start value 0x40 means
    // current 0, requested 4, so the first StateMachine call makes the indicator hidden. In
    // uFlags, bits 1 and 2 hold the investigation state.
    unsigned int uState = 0x40, uFlags = 0, uGroup = 94, uGuid = 0;
};

// State bits and flags (the indicator's own layout).
constexpr unsigned int kuTaggedDone = 1u << 19, kuRousingBegun = 1u << 20, kuSpottedDone = 1u << 21, kuDeadDone = 1u << 22;
constexpr unsigned int kuFound = 1u << 24, kuReturn = 1u << 25, kuReAcq = 1u << 26, kuReAcqd = 1u << 27;
constexpr unsigned int kuSndRousing = 1u << 28, kuSndAcquiring = 1u << 29, kuSndSpotted = 1u << 30, kuFocusDone = 1u << 31;
constexpr unsigned int kuFlagAttackSound = 1u, kuFlagValidating = 8u, kuFlagFlashing = 16u;

// What every soldier of one frame reads alike.
struct PlainFrame
{
    float fDt, fNow, fLocalNow, fFarSqd, fLostTime, fBlock, fScalingMin, fRangeInverse, fOffsetMin, fOffsetMax, fEdgeScale;
    bool bExcludeUntagged, bExcludePassive, bExcludeOutsideLOS, bFadeByDistance, bPlayerHasActor;
    Tolva_Vector_3 xPlayer;
};

PlainFrame MakePlainFrame(N::Player const& rxPlayer, float fNow)
{
    ZT_HUD_AwarenessSystem::Tuning const& rxT = ZT_HUD_AwarenessSystem::GetTuning();
    // The values are matched to PlainFrame's fields by position, and most are floats, so a swapped
    // pair would still compile. The fade distance is squared here because Hide compares it with a
    // squared length. A distance of zero, or a player without an actor, turns the distance rule
    // off.
    return PlainFrame{kfDt, fNow, fNow, rxT.fFadeOutDistance * rxT.fFadeOutDistance, rxT.fFadeLostLOSTime, rxT.fSoundBlockDuration,
                      rxT.fScalingMin, ZT_HUD_AwarenessSystem::GetScalingRangeInverse(), rxT.fOffsetScalingMin, rxT.fOffsetScalingMax,
                      rxT.fEdgeScaleDefault, rxT.bExcludeUntagged, rxT.bExcludePassive, rxT.bExcludeOutsideLOS,
                      rxT.fFadeOutDistance > 0.0f && rxPlayer.bHasActor, rxPlayer.bHasActor, rxPlayer.xActorPosition};
}

// Stops at the first value of 1 or more and does not clamp, so a timeline can end slightly above
// 1: 0.99 becomes about 1.023 and then stays. Tests for a finished timeline therefore use >= 1.
inline void Advance(float& rf, float fDt)
{
    if (rf < 1.0f)
        rf += fDt;
}
inline void Loop(float& rf, float fDt) { rf = rf < 1.0f ? rf + fDt : 0.0f; }
// Turns a timer that counts down into progress that counts up: 1.0 gives 0, 0.6 gives 0.4, and 0
// or less gives 1.
inline float FromTimer(float f) { return 1.0f - std::clamp(f, 0.0f, 1.0f); }
// Writes only the requested state. The current one changes when StateMachine next runs, so a
// request made late in a frame takes effect on the following frame.
inline void Request(Plain& rx, unsigned int uState) { rx.uState = (rx.uState & ~0xF0u) | (uState << 4); }
inline void RequestRemoval(Plain& rx)
{
    if ((rx.uState & 0xF) != 5 && (rx.uState & 0xF) != 6)
        Request(rx, 5);
}

using Sounds = std::vector<unsigned int>;

// Plays a warning at most once until a branch clears its uBit, and only when more than fBlock has
// passed since rfLast. A warning held back by the time limit leaves the bit clear, so it is tried
// again on later frames. Snipers get none of these warnings.
inline void Warn(Plain& rx, unsigned int uSound, unsigned int uBit, float& rfLast, bool bSniper, PlainFrame const& rxF, Sounds& rxSounds)
{
    if (bSniper || (rx.uState & uBit) || !(rxF.fNow > rfLast + rxF.fBlock))
        return;
    rxSounds.push_back(uSound);
    rfLast = rxF.fNow;
    rx.uState |= uBit;
    // Marks the attack as already announced, so InCombat does not add the attacking sound on top
    // of the spotted one in the same frame.
    if (uSound == ZT_AwarenessIndicator::kuSoundSpotted)
        rx.uFlags |= kuFlagAttackSound;
}

// The fades; false once removed.
inline bool StateMachine(Plain& rx, float fDt, float fServerNow)
{
    unsigned int const uCur = rx.uState & 0xF, uReq = (rx.uState >> 4) & 0xF;
    // A frame either enters the requested state or advances the fades, never both. A shown
    // indicator goes 1 (fading in), 2 (shown), 3 (fading out), 4 (hidden); 5 is the fade-out that
    // ends in 6, removed.
    if (uCur != uReq)
    {
        if (uReq == 1)
        {
            if (uCur == 3 || rx.fFadeIn <= 0.0f)
            {
                // The tiny value marks the fade as started: the advance below moves only fades
                // strictly between 0 and 1, so a fade left at exactly 0 would never begin.
                rx.fFadeIn = 1e-11f;
                rx.fFadeOut = 0.0f;
            }
        }
        else if (uReq == 2)
        {
            rx.fFadeIn = 1.0f;
            rx.fFadeOut = 0.0f;
        }
        else if (uReq == 3 || uReq == 5)
        {
            if (rx.fFadeOut <= 0.0f)
                rx.fFadeOut = 1e-11f;
        }
        else if (uReq == 4 || uReq == 6)
        {
            rx.fFadeIn = 0.0f;
            rx.fFadeOut = 1.0f;
            rx.fHiddenSince = fServerNow;
        }
        // A request of 0 or above 6 is treated as removal, and both fades are zeroed.
        rx.uState = (rx.uState & ~0xFu) | (uReq == 0 || uReq > 6 ? 6u : uReq);
        if (uReq == 0 || uReq > 6)
            rx.fFadeIn = rx.fFadeOut = 0.0f;
    }
    else
    {
        if (rx.fFadeIn > 0.0f && rx.fFadeIn < 1.0f)
            rx.fFadeIn += fDt;
        if (rx.fFadeOut > 0.0f && rx.fFadeOut < 1.0f)
            rx.fFadeOut += fDt;
        // The uCur read at the top is used here, so the finished fade only files a request; state
        // 2, 4 or 6 is entered on the next frame. The clamp below then removes the overshoot of
        // the last step.
        if (uCur == 1 && rx.fFadeIn >= 1.0f)
            Request(rx, 2);
        else if ((uCur == 3 || uCur == 5) && rx.fFadeOut >= 1.0f)
        {
            Request(rx, uCur == 3 ? 4u : 6u);
            if (rx.fFadeIn >= 1.0f)
                rx.fFadeIn = 0.0f;
        }
        rx.fFadeIn = std::clamp(rx.fFadeIn, 0.0f, 1.0f);
        rx.fFadeOut = std::clamp(rx.fFadeOut, 0.0f, 1.0f);
    }
    return (rx.uState & 0xF) != 6;
}

inline void InCombat(Plain& rx, N::Target const& rxT, bool bTargeting, bool bSniper, PlainFrame const& rxF, Sounds& rxSounds)
{
    float const fDt = rxF.fDt;
    // Runs before the branches below because it may set kuFlagAttackSound, which the attacking
    // branch reads. A sniper skips it, so the flag stays clear and an attacking sniper gets the
    // attacking sound instead.
    Warn(rx, ZT_AwarenessIndicator::kuSoundSpotted, kuSndSpotted, rx.fSpottedSound, bSniper, rxF, rxSounds);
    rx.fReturn = 0.0f;
    Advance(rx.fAcquired, fDt);
    Advance(rx.fInRoused, fDt);
    Loop(rx.fInAcquired, fDt);
    rx.fRousing = rx.fAcquiring = rx.fBeginRousing = 1.0f;
    rx.fFound = 0.0f;
    // kuReturn is set here and in Aware so that Passive knows, once awareness drops, that it has a
    // return timeline to run.
    rx.uState |= kuRousingBegun | kuReturn;
    // Re-acquiring needs a soldier who is in combat but not attacking, with a timer that has
    // started down and no finished re-acquisition on record. With a timer of 0.4 the progress
    // becomes 0.6; once it reaches 1, kuReAcqd replaces kuReAcq.
    if (!rxT.bAttacking && rxT.fAcquiringTimer < 1.0f && !(rx.uState & kuReAcqd))
        rx.uState |= kuReAcq;
    else
        rx.uState &= ~kuReAcq;
    if (rx.uState & kuReAcq)
    {
        // The spotted timeline must drain to 0 before the group changes to 98, so the indicator
        // keeps its former group for as long as that takes.
        if (rx.fSpotted > 0.0f)
            rx.fSpotted = std::max(0.0f, rx.fSpotted - fDt);
        else
        {
            rx.uGroup = 98;
            rx.uState &= ~kuSpottedDone;
        }
        rx.fReAcquiring = FromTimer(rxT.fAcquiringTimer);
        Advance(rx.fBeginReAcquiring, fDt);
        if (rx.fReAcquiring >= 1.0f)
            rx.uState = (rx.uState & ~kuReAcq) | kuReAcqd;
    }
    else if (bTargeting && rxT.bAttacking)
    {
        rx.uGroup = 99;
        if (rx.uState & (kuReAcq | kuReAcqd))
        {
            rx.fReAcquiring = 1.0f;
            rx.fReAcquired += fDt;
            if (rx.fReAcquired >= 1.0f)
                rx.uState = (rx.uState & ~kuReAcq) | kuReAcqd;
        }
        if (!(rx.uFlags & kuFlagAttackSound))
        {
            rxSounds.push_back(ZT_AwarenessIndicator::kuSoundAttacking);
            rx.uFlags |= kuFlagAttackSound;
        }
        // A shot's timeline runs from 0 to 1 in about 0.6 seconds, and 1 means at rest. bFiring is
        // looked at only when at rest, so steady fire restarts the timeline after each run and
        // does not cut it short.
        if (rx.fFiring < 1.0f)
            rx.fFiring += fDt / 0.6f;
        else if (rxT.bFiring)
            rx.fFiring = fDt / 0.6f;
        if (rx.fSpotted >= 1.0f || (rx.uState & kuSpottedDone))
            rx.uState |= kuSpottedDone;
        else
            rx.fSpotted += fDt;
        Loop(rx.fAttacking, fDt);
    }
    else
    {
        // In combat but not attacking the player: spotted drains first, and only then does the
        // group become 97 and the attack sound become available for the next attack.
        if (rx.fSpotted > 0.0f)
            rx.fSpotted = std::max(0.0f, rx.fSpotted - fDt);
        else
        {
            rx.uGroup = 97;
            rx.uFlags &= ~kuFlagAttackSound;
        }
        if (rx.uState & kuReAcqd)
        {
            rx.fReAcquiring = rx.fBeginReAcquiring = 0.0f;
            rx.uState &= ~kuReAcqd;
        }
        rx.fReAcquired = rx.fAttacking = rx.fAcquired = 0.0f;
        rx.fFiring = 1.0f;
        rx.uState &= ~kuSpottedDone;
    }
}

inline void Aware(Plain& rx, N::Target const& rxT, bool bSniper, PlainFrame const& rxF, Sounds& rxSounds)
{
    rx.uGroup = 95;
    rx.fReturn = 0.0f;
    rx.uState |= kuReturn;
    // Has to be tested before fRousing is forced to 1 below. It is under 1 only when the soldier
    // arrives here not fully roused, and that starts the found timeline, which runs for about a
    // second.
    if (rx.fRousing < 1.0f)
        rx.uState |= kuFound;
    if (rx.uState & kuFound)
    {
        rx.fFound += rxF.fDt;
        if (rx.fFound >= 1.0f)
            rx.uState &= ~kuFound;
    }
    Loop(rx.fInRoused, rxF.fDt);
    rx.fRousing = rx.fBeginRousing = 1.0f;
    rx.uState |= kuRousingBegun;
    rx.uFlags &= ~kuFlagAttackSound;
    rx.fAcquiring = FromTimer(rxT.fAcquiringTimer);
    // Up to 0.01 the soldier counts as roused only: a timer of 0.995 stays in group 95 and re-arms
    // the two warnings, while 0.4 gives 0.6 and moves to group 96.
    if (rx.fAcquiring > 0.01f)
    {
        rx.uGroup = 96;
        Warn(rx, ZT_AwarenessIndicator::kuSoundAcquiring, kuSndAcquiring, rx.fAcquiringSound, bSniper, rxF, rxSounds);
    }
    else
        rx.uState &= ~(kuSndAcquiring | kuSndSpotted);
}

inline void Passive(Plain& rx, N::Target const& rxT, bool bSniper, PlainFrame const& rxF, Sounds& rxSounds)
{
    rx.uGroup = 94;
    rx.fAttacking = rx.fAcquiring = rx.fFound = rx.fAcquired = 0.0f;
    rx.fFiring = 1.0f;
    rx.uFlags &= ~kuFlagAttackSound;
    rx.fRousing = FromTimer(rxT.fAcquiringTimer);
    // Runs only after a spell in Aware or InCombat. The roused and acquired timelines are played
    // out to their end here, no longer looped, until fReturn reaches 1 and clears the bit.
    if (rx.uState & kuReturn)
    {
        Advance(rx.fReturn, rxF.fDt);
        if (rx.fReturn >= 1.0f)
            rx.uState &= ~kuReturn;
        Advance(rx.fInRoused, rxF.fDt);
        Advance(rx.fInAcquired, rxF.fDt);
    }
    if (rx.fRousing > 0.0f)
    {
        // The first frames of rousing run fBeginRousing up to 1, and the frame after that sets
        // kuRousingBegun. Hide reads this gap, begun above 0 with the bit still clear, to force
        // the indicator into view.
        if (rx.fBeginRousing >= 1.0f || (rx.uState & kuRousingBegun))
            rx.uState |= kuRousingBegun;
        else
        {
            Warn(rx, ZT_AwarenessIndicator::kuSoundBeginRousing, kuSndRousing, rx.fBeginRousingSound, bSniper, rxF, rxSounds);
            rx.fBeginRousing += rxF.fDt;
        }
    }
    else
    {
        // A timer back at 1 or more gives a rousing of exactly 0, which resets the start of
        // rousing and re-arms its warning and the spotted one.
        rx.fBeginRousing = rx.fSpotted = 0.0f;
        rx.uState &= ~(kuRousingBegun | kuSpottedDone | kuSndRousing | kuSndSpotted);
    }
}

// Must follow the branch functions, since it reads the rousing values they have just set. A
// signalling soldier is not hidden for being passive, and a tagged one is not hidden for distance.
inline void Hide(Plain& rx, N::Target const& rxT, PlainFrame const& rxF)
{
    bool const bPassive = rxF.bExcludePassive && rx.fRousing == 0.0f && rx.fAcquiring == 0.0f;
    bool const bFar = !rxT.bTagged && rxF.bFadeByDistance && (rxF.xPlayer - rxT.xPosition).MagnitudeSqd() >= rxF.fFarSqd;
    bool bLost = false;
    if (rxF.bExcludeOutsideLOS && (rxT.bSignal || (!bPassive && !bFar)))
    {
        // Stage 3 or below counts as contact even without sight of the player, so lost time builds
        // up only at higher stages. fContactTime keeps the last moment of contact, and the soldier
        // is lost once more than fLostTime has passed since.
        if (rxT.bCanSeePlayer || rxT.uAcquiringStage <= 3)
        {
            rx.fLOSBroken = 0.0f;
            rx.fContactTime = rxF.fLocalNow;
        }
        else
        {
            Advance(rx.fLOSBroken, rxF.fDt);
            bLost = rxF.fLocalNow > rx.fContactTime + rxF.fLostTime;
        }
    }
    bool const bHide = rxT.bSignal ? (bFar || bLost) : (bPassive || bFar || bLost);
    unsigned int const uNow = rx.uState & 0xF;
    // Takes priority over the hide rule and asks for state 2 directly, so a soldier starting to
    // rouse appears at once without a fade-in.
    if (rx.fBeginRousing > 0.0f && !(rx.uState & kuRousingBegun))
        Request(rx, 2);
    else if ((uNow == 3 || uNow == 4) && !bHide)
        Request(rx, 1);
    else if ((uNow == 1 || uNow == 2) && bHide)
        Request(rx, 3);
}

inline void Scale(Plain& rx, PlainFrame const& rxF)
{
    float const fHeight = 2.0f / (rx.xPosition.z + 1.0f);
    // A negative height takes the fixed edge scale and an offset of 1, skipping the metric
    // altogether.
    if (fHeight < 0.0f)
    {
        rx.fOffset = 1.0f;
        rx.fScaling = rxF.fEdgeScale;
        return;
    }
    float fMetric = std::clamp((fHeight - rxF.fScalingMin) * rxF.fRangeInverse, 0.0f, 1.0f);
    // Catches a NaN, which std::clamp lets through because every comparison with it is false.
    if (!(fMetric >= 0.0f))
        fMetric = 0.0f;
    rx.fScaling = fMetric;
    // The end points return the tuned values themselves, and only values in between are blended.
    // The exact comparison in Same depends on this matching the system to the last bit.
    rx.fOffset = rxF.fOffsetMin == rxF.fOffsetMax || fMetric == 0.0f ? rxF.fOffsetMin
                 : fMetric == 1.0f                                    ? rxF.fOffsetMax
                                                                      : rxF.fOffsetMin * (1.0f - fMetric) + rxF.fOffsetMax * fMetric;
}

// One soldier's indicator for one frame; true when it rouses past the
// tutorial's threshold.
bool UpdatePlain(Plain& rx, N::Target const& rxT, PlainFrame const& rxF, Sounds& rxSounds)
{
    float const fDt = rxF.fDt;
    if (!StateMachine(rx, fDt, rxF.fNow))
        return false;
    if (!(rx.uState & kuFocusDone) && rx.fFocusDuration > 0.0f)
    {
        rx.fFocusElapsed += fDt;
        if (rx.fFocusElapsed > rx.fFocusDuration)
        {
            rx.fFocusElapsed = rx.fFocusDuration;
            rx.uState |= kuFocusDone;
        }
    }
    unsigned int const uInvestigation = rxT.uInvestigationState & 3u;
    // Compared with the old state before the next line overwrites it; a change of state restarts
    // the timeline, which then counts up to a cap of 10.
    if (uInvestigation != ((rx.uFlags >> 1) & 3u))
        rx.fInvestigation = 0.0f;
    rx.uFlags = (rx.uFlags & ~0x0Eu) | (uInvestigation << 1) | (rxT.bValidatingLKP ? kuFlagValidating : 0u);
    if (uInvestigation != 0)
        rx.fInvestigation = std::min(10.0f, rx.fInvestigation + fDt);
    // False for an inactive soldier, or an untagged one when those are excluded. Awareness,
    // targeting and sniper then all read false, so such a soldier takes the passive branch.
    bool const bRead = rxT.bActive && !(rxF.bExcludeUntagged && !rxT.bTagged);
    // A dead, untagged soldier is removed only after kuDeadDone is set, so the dead timeline plays
    // to its end first. A tagged one stays, and incapacitation removes either kind at once.
    if (bRead && (rxT.bIncapacitated || (!rxT.bTagged && rxT.fHealth <= 0.0f && (rx.uState & kuDeadDone))))
    {
        RequestRemoval(rx);
        return false;
    }
    unsigned int const uType = (rx.uState >> 11) & 0xFFu;
    bool const bTargeting = bRead && rxF.bPlayerHasActor && rxT.bTargetingPlayer;
    bool const bAware = bRead && ((rxT.uAcquiringStage >= 1 && rxT.uAcquiringStage <= 3) || rxT.bInCombat || rxT.bCanSeePlayer);
    bool const bSniper = bRead && uType == ZT_AwarenessIndicator::kuTypeSniper;
    if (rxT.bVIP)
        rx.fIcon = 0.091f;
    else if (rxT.bScientist)
        rx.fIcon = 0.101f;
    else
        ZT_AwarenessIndicator::IconValueOfType(uType, false, rxT.uVehicleType, rx.fIcon);
    rx.xPosition = rxT.xIndicatorPosition;
    if (!rxT.bTagged)
    {
        rx.fTagged = 0.0f;
        rx.uState &= ~kuTaggedDone;
    }
    else if (!(rx.uState & kuTaggedDone))
    {
        Advance(rx.fTagged, fDt);
        if (rx.fTagged >= 1.0f)
            rx.uState |= kuTaggedDone;
    }
    if (bAware && bRead && rxT.bInCombat)
        InCombat(rx, rxT, bTargeting, bSniper, rxF, rxSounds);
    else if (bAware)
        Aware(rx, rxT, bSniper, rxF, rxSounds);
    else
        Passive(rx, rxT, bSniper, rxF, rxSounds);
    // Comes after the branches because each may set uGroup, and the dead group 100 has to win.
    if (rxT.fHealth <= 0.0f)
    {
        rx.uGroup = 100;
        if (!(rx.uState & kuDeadDone))
        {
            Advance(rx.fDead, fDt);
            if (rx.fDead >= 1.0f)
                rx.uState |= kuDeadDone;
        }
    }
    if (uType == ZT_AwarenessIndicator::kuTypeRadioOperator)
        rx.uFlags = rxT.bSignal ? (rx.uFlags | kuFlagFlashing) : (rx.uFlags & ~kuFlagFlashing);
    Hide(rx, rxT, rxF);
    Scale(rx, rxF);
    return rx.fRousing > ZT_AwarenessIndicator::kfTutorialThreshold || rx.fAcquiring > ZT_AwarenessIndicator::kfTutorialThreshold;
}

std::vector<Plain> MakePlainIndicators(World const& rxWorld)
{
    std::vector<Plain> xIndicators(kuSoldiers);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
    {
        xIndicators[u].uGuid = rxWorld.xGuids[u];
        // The type goes where UpdatePlain reads it back: type 2 turns the start value 0x40 into
        // 0x1040.
        xIndicators[u].uState |= (rxWorld.xTargets[u].uEnemyType & 0xFFu) << 11;
    }
    return xIndicators;
}

bool PlainFrameUpdate(std::vector<Plain>& rxIndicators, World const& rxWorld, Sounds& rxSounds)
{
    PlainFrame const xFrame = MakePlainFrame(rxWorld.xPlayer, rxWorld.fTime);
    bool bRousing = false;
    size_t const uCount = rxIndicators.size();
    for (size_t u = 0; u < uCount; ++u)
        bRousing |= UpdatePlain(rxIndicators[u], rxWorld.xTargets[u], xFrame, rxSounds);
    return bRousing;
}

// The system's indicator and its plain twin hold the same values.
bool Same(ZT_AwarenessIndicator const& rxI, Plain const& rxP)
{
    float const afI[] = {rxI.GetFadingIn(), rxI.GetFadingOut(), rxI.GetRousing(), rxI.GetAcquiring(), rxI.GetInRoused(),
                         rxI.GetInAcquired(), rxI.GetReturnToPassive(), rxI.GetReAcquiring(), rxI.GetReAcquired(),
                         rxI.GetBeginRousing(), rxI.GetSpotted(), rxI.GetAttacking(), rxI.GetBeginReAcquiring(), rxI.GetFiring(),
                         rxI.GetTagged(), rxI.GetDeadTimeline(), rxI.GetFound(), rxI.GetAcquired(), rxI.GetPlayerLOSBroken(),
                         rxI.GetInvestigationTimeline(), rxI.GetScalingMetric(), rxI.GetOffsetScale(), rxI.GetEntityTypeValue(),
                         rxI.GetFocusElapsed(), rxI.GetFocusDuration(), rxI.GetContactTime(), rxI.GetHiddenSince(),
                         rxI.GetPosition().x, rxI.GetPosition().y, rxI.GetPosition().z};
    float const afP[] = {rxP.fFadeIn, rxP.fFadeOut, rxP.fRousing, rxP.fAcquiring, rxP.fInRoused, rxP.fInAcquired, rxP.fReturn,
                         rxP.fReAcquiring, rxP.fReAcquired, rxP.fBeginRousing, rxP.fSpotted, rxP.fAttacking, rxP.fBeginReAcquiring,
                         rxP.fFiring, rxP.fTagged, rxP.fDead, rxP.fFound, rxP.fAcquired, rxP.fLOSBroken, rxP.fInvestigation,
                         rxP.fScaling, rxP.fOffset, rxP.fIcon, rxP.fFocusElapsed, rxP.fFocusDuration, rxP.fContactTime,
                         rxP.fHiddenSince, rxP.xPosition.x, rxP.xPosition.y, rxP.xPosition.z};
    static_assert(sizeof afI == sizeof afP);
    return std::equal(std::begin(afI), std::end(afI), std::begin(afP)) && rxI.GetStateBits() == rxP.uState &&
           rxI.GetFlags() == rxP.uFlags && rxI.GetGroup() == rxP.uGroup;
}

std::string Describe(char const* pcFormat, unsigned int uA, unsigned int uB)
{
    char acText[96];
    std::snprintf(acText, sizeof acText, pcFormat, uA, uB);
    return std::string("the plain loop and the system disagree: ") + acText;
}

// Runs the system and the plain loop side by side over the bench's
// soldiers for some seconds of frames: both must hold the same values
// after every frame and play the same sounds. Empty when they agree.
std::string CompareWithTheSystem()
{
    World xWorld;
    N::Set(&xWorld);
    ZT_HUD_AwarenessSystem::Test_Reset();
    std::string xError;
    {
        ZT_HUD_AwarenessSystem xSystem;
        xSystem.Update(); // the indicators are made
        // Fresh plain indicators are paired with indicators the system has just made, so the two
        // sides agree only if Plain's defaults equal the system's state after that first Update.
        // Time is not advanced in between.
        std::vector<Plain> xPlain = MakePlainIndicators(xWorld);
        Sounds xSounds;
        // 150 frames of 1/30 second are 5 seconds, enough for the one-second timelines and fades
        // to finish and the looping ones to repeat. The first difference ends the run, so the
        // message names the earliest frame.
        for (unsigned int uFrame = 0; uFrame < 150 && xError.empty(); ++uFrame)
        {
            xWorld.xPlayed.clear();
            xSounds.clear();
            xSystem.Update();
            PlainFrameUpdate(xPlain, xWorld, xSounds);
            xWorld.fTime += kfDt;
            if (xSystem.GetIndicatorCount() != kuSoldiers)
                xError = "the system's indicator count moved";
            for (unsigned int u = 0; u < kuSoldiers && xError.empty(); ++u)
            {
                ZT_AwarenessIndicator const* const pxIndicator = xSystem.FindIndicator(xPlain[u].uGuid);
                if (!pxIndicator || !Same(*pxIndicator, xPlain[u]))
                    xError = Describe("soldier %u differs at frame %u", u, uFrame);
            }
            // The lists are compared in order, so both sides must visit the soldiers in the same
            // sequence as well as choose the same sounds.
            if (xError.empty() && xWorld.xPlayed != xSounds)
                xError = Describe("the sounds differ at frame %u", uFrame, 0u);
        }
    }
    N::Set(nullptr);
    return xError;
}

void BM_PlainIndicatorLoop(benchmark::State& rxState)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the comparison runs once and its result is kept.
    static std::string const s_xError = CompareWithTheSystem();
    if (!s_xError.empty())
    {
        rxState.SkipWithError(s_xError.c_str());
        return;
    }
    World xWorld;
    std::vector<Plain> xIndicators = MakePlainIndicators(xWorld);
    Sounds xSounds;
    // Room is taken before timing, and clear() keeps it, so adding sounds does not normally
    // allocate inside the loop.
    xSounds.reserve(4096);
    for (auto _ : rxState)
    {
        xSounds.clear();
        benchmark::DoNotOptimize(PlainFrameUpdate(xIndicators, xWorld, xSounds));
        xWorld.fTime += kfDt;
        benchmark::DoNotOptimize(xIndicators.data());
    }
}
BENCHMARK(BM_PlainIndicatorLoop);

// The floor: the plain loop and the look-up walk over the soldiers that
// the system must also do (each one looked up in a guid-keyed table of
// 1024 slots before it would be added).
void BM_FloorIndicatorLoopAndLookups(benchmark::State& rxState)
{
    World xWorld;
    std::vector<Plain> xIndicators = MakePlainIndicators(xWorld);
    Sounds xSounds;
    xSounds.reserve(4096);
    Tolva_HashTable<Plain> xTable(ZT_HUD_AwarenessSystem::kuTableSlots, true);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        xTable.Insert(xWorld.xGuids[u], &xIndicators[u]);
    for (auto _ : rxState)
    {
        xSounds.clear();
        benchmark::DoNotOptimize(PlainFrameUpdate(xIndicators, xWorld, xSounds));
        unsigned int uMissing = 0;
        for (unsigned int u = 0; u < kuSoldiers; ++u)
        {
            N::Target const& rxT = xWorld.xTargets[u];
            bool const bCandidate = rxT.bActive && rxT.bAIActor && (rxT.bAlert || rxT.bRousing || rxT.bTagged) && rxT.fHealth > 0.0f &&
                                    rxT.uAllegiance != xWorld.xPlayer.uAllegiance;
            // Every soldier was inserted above, so each look-up succeeds and uMissing stays 0. It
            // is still counted and passed to DoNotOptimize so that the look-ups cannot be dropped
            // as unused work.
            if (bCandidate && !xTable.Find_NonThreadSafe(xWorld.xGuids[u]))
                ++uMissing;
        }
        xWorld.fTime += kfDt;
        benchmark::DoNotOptimize(uMissing);
        benchmark::DoNotOptimize(xIndicators.data());
    }
}
BENCHMARK(BM_FloorIndicatorLoopAndLookups);
} // namespace

BENCHMARK_MAIN();
