#pragma once
// ZT_Actor_Map_Neighbours: what the maps (ZT_Actor_Map and its derived
// maps, the radar among them) ask of systems that are not their own.
// Installable; the default answers from the built systems (the HUD
// handler's initial-area state and radar switch and its objective tracker:
// tracked list, priority colours and markers, the marker in range; the
// difficulty, the local player, the game mode and settings, the sky's
// north, the blueprints and the texture table) and neutrally where a
// system is not built yet: the default marker colour is white, no
// environment tags, no buddy incapacitation gauge,
// the AI neither alert nor attacking, no last known position, no hidden or
// heavy-weapon NPCs, no awareness bits, the camera looks along the player
// actor. Tests install a fake.
//
//   ZT_Actor_Map_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Sound_Registry;
class Tolva_Blueprint;
class Tolva_Matrix_3x3;
class ZT_Actor_ObjectiveTracker;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_Container;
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
    virtual unsigned int GetGameMode() const;
    virtual bool IsSinglePlayer() const;
    virtual bool IsCoop() const;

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
    virtual ZT_Actor_ObjectiveTracker const* GetObjectiveTracker() const;
    // The marker the tracker has the player in range of (999: none).
    virtual unsigned int GetTrackerMarkerInRange() const;
    // Category: 1 optional, 2 challenge, else 0.
    virtual bool IsMarkerPriorityForLocalPlayer(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const;
    virtual bool IsMarkerPriorityForCoopPartner(unsigned int uObjective, unsigned int uMarker, unsigned int uCategory) const;

    // A player dot of an incapacitated actor shows the buddy gauge: its
    // parametric (time remaining over duration) when the duration is above 0.
    virtual bool GetIncapacitationParametric(ZT_ClientEntity_Actor const& rxActor, float& rfParametric) const;
    virtual void SetBuddyIncapacitationParametric(float fParametric);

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
    // A container's kind (the map's container icons): its container type.
    virtual unsigned int GetContainerKind(ZT_ClientEntity_Container const& rxContainer) const;
    // A tagged container's dot: its tagged-explosive flag. The container
    // keeps no such flag apart from its tagged flag, which answers.
    virtual bool IsTaggedExplosive(ZT_ClientEntity_Container const& rxContainer) const;

    // -- The radar's questions ------------------------------------------------------------
    // The HUD handler's AI states.
    virtual bool IsAIAlert() const;
    virtual bool IsAIAttacking() const;
    virtual bool IsRadarEnabled() const;
    // Render-system switches (18 and 19 hold the radar).
    virtual bool IsRenderSystemEnabled(unsigned int uSwitch) const;
    virtual Tolva_Matrix_3x3 GetNorthOrientation() const;
    // The orientation of the camera the player looks through: the local
    // player's camera handler's once it has published a pose, else the
    // actor's own (ZT_HUD_PlayerCameraAnswers.cpp).
    virtual Tolva_Matrix_3x3 GetCameraOrientation(ZT_ClientEntity_Actor const& rxActor) const;
    // The server setting "FrontEnd.ServerSettings.RadarThreats" (by default
    // the current game settings', ZT_Actor_Map_MatchAnswers.cpp).
    virtual bool AreRadarThreatsShown() const;
    // The game mode's radar ping timer pings this frame (by default the
    // current mode's radar ping).
    virtual bool IsRadarPinging() const;
    virtual bool IsFiringLoudly(ZT_ClientEntity_Actor const&) const { return false; }
    virtual bool IsFiring(ZT_ClientEntity_Actor const&) const { return false; }
    // An NPC's hidden flag and its awareness status bits (0x20, 0x100000).
    virtual bool IsHidden(ZT_ClientEntity_PhysicalObject const&) const { return false; }
    virtual unsigned int GetStatusBits(ZT_ClientEntity_Actor const&) const { return 0; }
    // The player info's last known position: its state (0 none, 100 fully
    // established), position and strength; false without one.
    struct LKP
    {
        unsigned int m_uState = 0;
        Tolva_Vector_3 m_xPosition;
        float m_fStrength = 0.0f;
    };
    virtual bool GetLastKnownPosition(ZT_ClientEntity_PlayerInfo const& rxInfo, LKP& rxOut) const;
    // The lowest bit of the actor's relocation flag byte.
    virtual bool IsRelocating(ZT_ClientEntity_Actor const&) const { return false; }
    virtual Tolva_Blueprint const* FindBlueprint(unsigned int uType, unsigned int uHash) const;
    // The level's radar texture when the texture table knows it, else the
    // level's map; and a texture's index (-1 when unknown).
    virtual unsigned int GetRadarTextureHash() const;
    virtual int GetTextureIndex(unsigned int uHash) const;

    // -- The radar renderer's questions ---------------------------------------------------
    // The HUD page the radar sits on is open.
    virtual bool IsRadarPageOpen() const;
    // The base mission's radar alpha override.
    virtual float GetRadarAlphaOverride() const;
    // The AI's knowledge of the player: triangulated, triangulating (the
    // last-known-position state the local player's actor's client updates
    // bring: 3, not 0), and its general threat state (4 without a player
    // object).
    virtual bool HasAITriangulatedPlayer() const;
    virtual bool IsAITriangulatingPlayer() const;
    virtual unsigned int GetGeneralThreatState() const;
    // The HUD handler's LKP triangulation value and the local player info's
    // LKP strength; whether the player actor shows its LKP.
    virtual float GetLKPTriangulationValue() const;
    virtual bool IsLKPDisplayed(ZT_ClientEntity_Actor const&) const { return false; }
    // The difficulty's HUD switch for the inner-range circle.
    virtual bool IsInnerRangeShown() const;
    virtual void PlaySound(unsigned int uEventHash);
};
