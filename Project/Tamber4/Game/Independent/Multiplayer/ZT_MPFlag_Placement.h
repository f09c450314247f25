#pragma once
// ZT_MPFlag_Placement: the server's flag placement in the flag modes. The
// level's controlled zones are the possible places; the first flag goes to
// the best-scoring zone (Touch The Flag: near its own team, away from
// enemies, other flags and traps) or a random zone that names a partner
// base, the second team's flag to that partner. Both places become the
// teams' flag start positions. A round start recreates one flag per zone,
// swapping the zones' teams when side swapping is on.
//
// The zones, players, flags and the pickups it makes are reached through
// ZT_MPFlag_Neighbours (installable; by default the loaded level's).
//
// Threads: main thread only.
#include <vector>

struct ZT_MPFlag_Zone
{
    unsigned int uGuid = 999;
    float afPosition[3] = {};
    bool bEnabled = false;
    bool bSideFlag = false;
    unsigned int uFlagBase = 999; // the partner zone's guid
    unsigned int uTeam = 2;
};

struct ZT_MPFlag_Player
{
    unsigned int uTeam = 2;
    float afPosition[3] = {};
    bool bAlive = false;       // an actor with health above 0
    bool bIgnored = false;     // actor flag bit 2
};

struct ZT_MPFlag_Flag
{
    unsigned int uTeam = 2;
    float afPosition[3] = {};
    bool bVisible = true;
};

class ZT_MPFlag_Neighbours
{
public:
    virtual ~ZT_MPFlag_Neighbours() = default;
    // The defaults answer from the loaded level (ZT_MPFlag_Neighbours_World.cpp).
    virtual bool IsLevelLoaded() const;
    virtual unsigned int GetGameMode() const;
    virtual unsigned int GetNoOfTeams() const;
    virtual bool IsSideSwappingOn() const;
    virtual unsigned int DrawRandom();
    // The level's controlled zones, in list order (changes are written back
    // with SetZoneTeam).
    virtual void GetZones(std::vector<ZT_MPFlag_Zone>& raxOut) const;
    virtual void SetZoneTeam(unsigned int uZoneGuid, unsigned int uTeam);
    // The server player infos' living or dead actors.
    virtual void GetPlayers(std::vector<ZT_MPFlag_Player>& raxOut) const;
    // The flag pickups (kind 6).
    virtual void GetFlags(std::vector<ZT_MPFlag_Flag>& raxOut) const;
    // An active trap within a squared distance of 9 of the point.
    virtual bool IsNearTrap(float const (&afPosition)[3]) const;
    // A flag pickup of the team (quantity, carrier 999, at base when asked;
    // the default's flags, dropped by nobody, always start at their base).
    virtual void CreateFlag(unsigned int uTeam, float const (&afPosition)[3], unsigned int uQuantity, bool bAtBase);
    // Every flag pickup and its client halves marked destroyed.
    virtual void DestroyAllFlags();
    virtual void SetFlagStartPosition(unsigned int uTeam, float const (&afPosition)[3], bool bSideFlag);
    virtual bool GetFlagStartPosition(unsigned int uTeam, float (&afPosition)[3], bool& rbSideFlag) const;

    static void Install(ZT_MPFlag_Neighbours* pxNeighbours);
    static ZT_MPFlag_Neighbours& Get();
};

class ZT_MPFlag_Placement
{
public:
    static constexpr unsigned int kuNoZone = 999;
    static void SpawnMPFlags();
    // The zone guid, or 999.
    static unsigned int ChooseFlagLocation(unsigned int uTeam);
    static unsigned int ChooseRandomFlagLocation();
    static void RespawnMPFlag(unsigned int uTeam);
    static void RespawnMPFlags();
    // A zone's score for the team (Touch The Flag's choice).
    static float ScoreZone(ZT_MPFlag_Zone const& rxZone, unsigned int uTeam);
};
