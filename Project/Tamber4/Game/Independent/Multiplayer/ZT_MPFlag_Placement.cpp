/*
 * Chooses the zones where multiplayer flags go, creates the flags there and remembers each team's
 * start position for later respawns. What it knows of the level passes through one replaceable
 * neighbours object, which also carries out the creating, destroying and zone changes. A start
 * position lives in two places that are written together: its coordinates in the current game mode
 * object, its side flag in an array here. RespawnMPFlag depends on a start position stored
 * earlier, while RespawnMPFlags clears the flags and rebuilds them from the zones.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <cmath>

namespace ZT_MPFlag_Placement_Local
{
namespace
{
ZT_MPFlag_Neighbours s_xDefault;
// Never null: it starts at the default object and Install(nullptr) returns to it, so Get can
// dereference it unchecked. The installed object is not owned and must outlive its use here.
ZT_MPFlag_Neighbours* s_pxInstalled = &s_xDefault;
// The side flag given with each team's flag start position.
bool s_abSideFlags[2] = {};

// Looked up afresh on each call and possibly null, which both callers test. After a change of
// mode, start positions are read from the new mode's object.
ZT_GameMode* CurrentMode() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }

float Distance(float const (&afA)[3], float const (&afB)[3])
{
    float const fX = afA[0] - afB[0], fY = afA[1] - afB[1], fZ = afA[2] - afB[2];
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

// The result points into the caller's vector and holds only while that vector is left alone. A
// guid that no zone has, as kuNoZone is meant to be, gives null.
ZT_MPFlag_Zone const* FindZone(std::vector<ZT_MPFlag_Zone> const& raxZones, unsigned int uGuid)
{
    for (ZT_MPFlag_Zone const& rxZone : raxZones)
        if (rxZone.uGuid == uGuid)
            return &rxZone;
    return nullptr;
}
} // namespace
} // namespace ZT_MPFlag_Placement_Local

void ZT_MPFlag_Neighbours::Install(ZT_MPFlag_Neighbours* pxNeighbours)
{
    ZT_MPFlag_Placement_Local::s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_MPFlag_Placement_Local::s_xDefault;
}
ZT_MPFlag_Neighbours& ZT_MPFlag_Neighbours::Get() { return *ZT_MPFlag_Placement_Local::s_pxInstalled; }
unsigned int ZT_MPFlag_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
unsigned int ZT_MPFlag_Neighbours::GetNoOfTeams() const { return ZT_Settings::s_xGame.GetNoOfTeams(); }
bool ZT_MPFlag_Neighbours::IsSideSwappingOn() const { return ZT_Settings::s_xGame.m_bSideSwapping; }
unsigned int ZT_MPFlag_Neighbours::DrawRandom() { return Tolva_Random::s_xSharedGenerator.GetIntBelow(0x7FFFFFFFu); }

void ZT_MPFlag_Neighbours::SetFlagStartPosition(unsigned int uTeam, float const (&afPosition)[3], bool bSideFlag)
{
    ZT_GameMode* const pxMode = ZT_MPFlag_Placement_Local::CurrentMode();
    // Start positions exist for teams 0 and 1 only, the size of s_abSideFlags. Team 2, which
    // stands for an unowned zone, is dropped silently.
    if (uTeam > 1 || !pxMode)
        return;
    pxMode->SetFlagStartPosition(uTeam, afPosition);
    ZT_MPFlag_Placement_Local::s_abSideFlags[uTeam] = bSideFlag;
}

// When the team or mode test fails, neither output is written, so callers may use them only after
// a true result.
bool ZT_MPFlag_Neighbours::GetFlagStartPosition(unsigned int uTeam, float (&afPosition)[3], bool& rbSideFlag) const
{
    ZT_GameMode const* const pxMode = ZT_MPFlag_Placement_Local::CurrentMode();
    if (uTeam > 1 || !pxMode)
        return false;
    rbSideFlag = ZT_MPFlag_Placement_Local::s_abSideFlags[uTeam];
    return pxMode->GetFlagStartPosition(uTeam, afPosition);
}

// Starts at 0; teammates nearby raise the score, while foes, other teams' flags and traps lower
// it. A negative score does not rule a zone out, it only ranks it lower.
float ZT_MPFlag_Placement::ScoreZone(ZT_MPFlag_Zone const& rxZone, unsigned int uTeam)
{
    using namespace ZT_MPFlag_Placement_Local;
    ZT_MPFlag_Neighbours const& rxWorld = ZT_MPFlag_Neighbours::Get();
    float fScore = 0.0f;
    std::vector<ZT_MPFlag_Player> axPlayers;
    rxWorld.GetPlayers(axPlayers);
    for (ZT_MPFlag_Player const& rxPlayer : axPlayers)
    {
        if (!rxPlayer.bAlive || rxPlayer.bIgnored)
            continue;
        float const fD = Distance(rxPlayer.afPosition, rxZone.afPosition);
        // A teammate's bonus falls in a straight line: 50 at the zone, 25 at distance 25, nothing
        // from 50 on. A foe's penalty falls with the square: 75 at the zone, 18.75 at distance 50,
        // nothing from 100 on. Any team number other than uTeam counts as a foe.
        if (rxPlayer.uTeam == uTeam && fD < 50.0f)
            fScore += 50.0f * (1.0f - fD / 50.0f);
        else if (rxPlayer.uTeam != uTeam && fD < 100.0f)
            fScore -= 75.0f * (1.0f - fD / 100.0f) * (1.0f - fD / 100.0f);
    }
    std::vector<ZT_MPFlag_Flag> axFlags;
    rxWorld.GetFlags(axFlags);
    for (ZT_MPFlag_Flag const& rxFlag : axFlags)
    {
        if (!rxFlag.bVisible || rxFlag.uTeam == uTeam)
            continue;
        bool bStoredSide = false;
        float afStart[3];
        // The range test comes first, so a flag of team 2 or above is never looked up and stays
        // unknown.
        bool const bKnown = rxFlag.uTeam < 2 && rxWorld.GetFlagStartPosition(rxFlag.uTeam, afStart, bStoredSide);
        // One flag costs 999 at most once, since the side test runs only if the flag is not near.
        // That test charges a zone whose side differs from the flag team's stored start. For a
        // flag of neither team it charges any side zone, and a team flag with no known start costs
        // nothing.
        if (Distance(rxFlag.afPosition, rxZone.afPosition) < 100.0f)
            fScore -= 999.0f;
        else if (rxFlag.uTeam < 2 ? (bKnown && bStoredSide != rxZone.bSideFlag) : rxZone.bSideFlag)
            fScore -= 999.0f;
    }
    // Ten teammates standing on the zone would be needed to make up for a trap. It still weighs
    // less than one flag penalty.
    if (rxWorld.IsNearTrap(rxZone.afPosition))
        fScore -= 500.0f;
    return fScore;
}

unsigned int ZT_MPFlag_Placement::ChooseFlagLocation(unsigned int uTeam)
{
    std::vector<ZT_MPFlag_Zone> axZones;
    ZT_MPFlag_Neighbours::Get().GetZones(axZones);
    // Lies far below any score ScoreZone can be expected to give, so even a heavily penalised zone
    // beats having none. The strict comparison below keeps the earlier zone on a tie.
    float fBest = -1e30f;
    unsigned int uBest = kuNoZone;
    for (ZT_MPFlag_Zone const& rxZone : axZones)
    {
        if (!rxZone.bEnabled)
            continue;
        float const fScore = ScoreZone(rxZone, uTeam);
        if (fScore > fBest)
        {
            fBest = fScore;
            uBest = rxZone.uGuid;
        }
    }
    return uBest;
}

unsigned int ZT_MPFlag_Placement::ChooseRandomFlagLocation()
{
    ZT_MPFlag_Neighbours& rxWorld = ZT_MPFlag_Neighbours::Get();
    std::vector<ZT_MPFlag_Zone> axZones;
    rxWorld.GetZones(axZones);
    bool const bFlagMode = ZT_GameMode::IsFlagBased(rxWorld.GetGameMode());
    std::vector<unsigned int> auEligible;
    // In a flag mode the zone must also name a base, because SpawnMPFlags puts the second team's
    // flag there.
    for (ZT_MPFlag_Zone const& rxZone : axZones)
        if (rxZone.bEnabled && (!bFlagMode || rxZone.uFlagBase != kuNoZone))
            auEligible.push_back(rxZone.uGuid);
    // Also keeps the remainder below from dividing by zero.
    if (auEligible.empty())
        return kuNoZone;
    // The remainder turns the draw into an index: with three eligible zones, a draw of 7 picks
    // index 1.
    return auEligible[rxWorld.DrawRandom() % auEligible.size()];
}

void ZT_MPFlag_Placement::SpawnMPFlags()
{
    using namespace ZT_MPFlag_Placement_Local;
    ZT_MPFlag_Neighbours& rxWorld = ZT_MPFlag_Neighbours::Get();
    if (!rxWorld.IsLevelLoaded())
        return;
    // Only this one mode scores the zones, and it does so for team 0; the others draw at random.
    unsigned int const uFirst = rxWorld.GetGameMode() == GAMEMODE_TOUCH_THE_FLAG ? ChooseFlagLocation(0) : ChooseRandomFlagLocation();
    std::vector<ZT_MPFlag_Zone> axZones;
    rxWorld.GetZones(axZones);
    // The choosers return a guid, so the zone is found again in this function's own list. With no
    // zone chosen the search gives null and nothing is spawned.
    ZT_MPFlag_Zone const* const pxFirst = FindZone(axZones, uFirst);
    if (!pxFirst)
        return;
    rxWorld.SetFlagStartPosition(0, pxFirst->afPosition, pxFirst->bSideFlag);
    rxWorld.CreateFlag(0, pxFirst->afPosition, 0, true);
    rxWorld.SetZoneTeam(pxFirst->uGuid, 0);
    // Every zone names one partner base, the same for each team.
    for (unsigned int t = 1; t < rxWorld.GetNoOfTeams() && t < 2; ++t)
    {
        // Runs for team 1 at most, and not at all with a single team. Without a partner zone only
        // team 0 gets a flag.
        ZT_MPFlag_Zone const* const pxPartner = FindZone(axZones, pxFirst->uFlagBase);
        if (!pxPartner)
            continue;
        rxWorld.CreateFlag(t, pxPartner->afPosition, t, true);
        rxWorld.SetZoneTeam(pxPartner->uGuid, t);
        rxWorld.SetFlagStartPosition(t, pxPartner->afPosition, pxPartner->bSideFlag);
    }
}

void ZT_MPFlag_Placement::RespawnMPFlag(unsigned int uTeam)
{
    ZT_MPFlag_Neighbours& rxWorld = ZT_MPFlag_Neighbours::Get();
    float afStart[3];
    bool bSide = false;
    // The flag is created as not at its base, and flags already in the level are left in place.
    // The side flag is read only because the getter demands it.
    if (rxWorld.GetFlagStartPosition(uTeam, afStart, bSide))
        rxWorld.CreateFlag(uTeam, afStart, 1, false);
}

void ZT_MPFlag_Placement::RespawnMPFlags()
{
    ZT_MPFlag_Neighbours& rxWorld = ZT_MPFlag_Neighbours::Get();
    if (!rxWorld.IsLevelLoaded())
        return;
    // Has to run before the loop, or it would sweep away the new flags too.
    rxWorld.DestroyAllFlags();
    std::vector<ZT_MPFlag_Zone> axZones;
    rxWorld.GetZones(axZones);
    bool const bSwap = rxWorld.IsSideSwappingOn();
    for (ZT_MPFlag_Zone& rxZone : axZones)
    {
        // Swapping turns 0 into 1 and 1 into 0. An unowned zone must stay out: 1 - 2 in unsigned
        // arithmetic would wrap to a huge team number.
        if (bSwap && rxZone.uTeam < 2)
        {
            rxZone.uTeam = 1 - rxZone.uTeam;
            rxWorld.SetZoneTeam(rxZone.uGuid, rxZone.uTeam);
        }
        // Uses the team after any swap. If a team holds several zones, the last one in the list
        // leaves its position as the start RespawnMPFlag will use.
        rxWorld.SetFlagStartPosition(rxZone.uTeam, rxZone.afPosition, rxZone.bSideFlag);
        rxWorld.CreateFlag(rxZone.uTeam, rxZone.afPosition, 0, true);
    }
}
