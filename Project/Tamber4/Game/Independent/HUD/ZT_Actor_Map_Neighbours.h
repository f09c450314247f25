#pragma once
// ZT_Actor_Map_Neighbours: what the maps (ZT_Actor_Map and its derived
// maps) ask of systems that are not their own. Installable; the default
// answers from the built systems (the HUD handler's initial-area state, the
// difficulty, the local player, the game mode) and neutrally where a system
// is not built yet: no objective is in a tracker's tracked list, the marker
// colours are white, no environment tags, no buddy incapacitation gauge.
// Tests install a fake.
//
//   ZT_Actor_Map_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class ZT_ClientEntity_PlayerInfo;

class ZT_Actor_Map_Neighbours
{
public:
    virtual ~ZT_Actor_Map_Neighbours() = default;
    static ZT_Actor_Map_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_Map_Neighbours* pxNeighbours);

    // The display-parameter state.
    virtual bool IsPlayerInInitialLevelArea() const;
    virtual unsigned int GetDifficultyHash() const;
    // The difficulty's HUD option for enemy dots on the maps.
    virtual bool AreEnemyMapDotsEnabled() const;

    // The local player.
    virtual ZT_ClientEntity_Actor* GetLocalPlayerActor() const;
    virtual ZT_ClientEntity_PlayerInfo* GetLocalPlayerInfo() const;
    // The player info naming the actor, or null.
    virtual ZT_ClientEntity_PlayerInfo* GetPlayerInfoOfActor(ZT_ClientEntity_Actor const* pxActor) const;

    // The game mode.
    virtual bool IsTeamBasedMode() const;
    virtual bool IsSurvivalMode() const;

    // The objective tracker's facts (the objective tracker on the HUD).
    virtual bool IsObjectiveInTrackedList(unsigned int uObjectiveGuid) const;
    enum class MarkerColour : unsigned char
    {
        Default,
        Priority,
        CoopPriority
    };
    // ARGB.
    virtual unsigned int GetMarkerColour(MarkerColour eColour) const;

    // A player dot of an incapacitated actor shows the buddy gauge: its
    // parametric (time remaining over duration) when the duration is above 0.
    virtual bool GetIncapacitationParametric(ZT_ClientEntity_Actor const& rxActor, float& rfParametric) const;
    virtual void SetBuddyIncapacitationParametric(float fParametric);
};
