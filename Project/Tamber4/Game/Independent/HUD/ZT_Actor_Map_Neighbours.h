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

class Kovo_Sound_Registry;
class ZT_Actor_ObjectiveTracker;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_PhysicalObject;
class ZT_ClientEntity_PlayerInfo;
class ZT_ClientEntity_SnuffBox;
class ZT_ClientEntity_Vehicle;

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
    // The local player's HUD handler holds the tracker; the tracker itself
    // may be null while only the handler is known.
    virtual bool HasObjectiveTracker() const;
    virtual ZT_Actor_ObjectiveTracker const* GetObjectiveTracker() const { return nullptr; }
    // The marker the tracker has the player in range of (999: none).
    virtual unsigned int GetTrackerMarkerInRange() const { return 999u; }
    // Category: 1 optional, 2 challenge, else 0.
    virtual bool IsMarkerPriorityForLocalPlayer(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const;
    virtual bool IsMarkerPriorityForCoopPartner(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const;

    // Entity facts other systems keep.
    virtual Tolva_Vector_2 GetVehicleAimDirection(ZT_ClientEntity_Vehicle const& rxVehicle) const;
    // An AI actor whose equipment's current category is 9 (a heavy weapon).
    virtual bool IsHeavyWeaponCarrier(ZT_ClientEntity_PhysicalObject const& rxObject) const;
    virtual float GetSnuffBoxIconAlpha(ZT_ClientEntity_SnuffBox const& rxBox) const;
    // The environment tags in state 0: false past the last.
    virtual bool GetEnvironmentTag(unsigned int uIndex, unsigned int& ruTargetGuid, Tolva_Vector_3& rxPosition) const;
    virtual bool HasEnvironmentTag(unsigned int uTargetGuid) const;
    // The behaviour framework's sounds of this frame (null without one).
    virtual Kovo_Sound_Registry const* GetSoundRegistry() const;

    // A player dot of an incapacitated actor shows the buddy gauge: its
    // parametric (time remaining over duration) when the duration is above 0.
    virtual bool GetIncapacitationParametric(ZT_ClientEntity_Actor const& rxActor, float& rfParametric) const;
    virtual void SetBuddyIncapacitationParametric(float fParametric);
};
