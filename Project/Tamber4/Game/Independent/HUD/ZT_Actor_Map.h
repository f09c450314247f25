#pragma once
// ZT_Actor_Map: the abstract base of every map the player sees (the
// full-screen map, its front-end variant, the radar). It keeps one list of
// dots per kind of world object, refreshes them every frame from the entity
// tables (the kinds' rules: ZT_Actor_Map_Kinds.cpp), places each dot in a
// GUI root from its world position, and draws every dot by moving one image
// element per icon kind (a stored widget of the map's GUI page).
//
// The derived map decides which kinds are shown (its display-parameter
// operations set the show flags and build the first lists), which icon each
// entity gets, which entities qualify, where NPC dots come from (a pool it
// empties every frame) and whether a dot is drawn.
//
//   class MyMap : public ZT_Actor_Map { ... };     // the pure slots
//   xMap.Initialise_Internal();                     // once at set-up
//   xMap.Update(pxRoot, xWorldMin, xWorldMax, fRotation); xMap.Render();
//
// Entities are found by guid every frame; a dot never keeps an entity
// pointer. What the map asks of other systems goes through
// ZT_Actor_Map_Neighbours.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_MapDot.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

#include <vector>

class Tolva_GUIMenu_Root;
class Tolva_GUIMenu_Element_Base;
class ZT_Actor_ObjectiveTracker;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_AmmoCrate;
class ZT_ClientEntity_CommandPostVolume;
class ZT_ClientEntity_Container;
class ZT_ClientEntity_Objective;
class ZT_ClientEntity_ObjectiveMarker;
class ZT_ClientEntity_OverwatchMarker;
class ZT_ClientEntity_PhysicalObject;
class ZT_ClientEntity_PlayerInfo;
class ZT_ClientEntity_SnuffBox;
class ZT_ClientEntity_Trap;
class ZT_ClientEntity_Vehicle;

// A team as the map's flag icons see it.
enum ZT_TEAM : int
{
};

class ZT_Actor_Map
{
public:
    typedef Tolva_Collection_LinkedList<ZT_MapDot*> DotList;
    typedef Tolva_Collection_Vector<ZT_MapDot*> DotVector;

    // What placing dots in a root needs of the frame, worked out once for a
    // whole list: the root's bounds, the world window's spans and the
    // rotation's sine and cosine.
    struct Placement
    {
        Tolva_GUIMenu_Root const* m_pxRoot = nullptr;
        Tolva_Bounding_Rectangle m_xRect;
        Tolva_Vector_2 m_xWorldMin;
        float m_fSpanX = 0.0f;
        float m_fSpanZ = 0.0f;
        float m_fRotation = 0.0f;
        float m_fCos = 1.0f;
        float m_fSin = 0.0f;
        Tolva_Vector_2 m_xCentre;
    };

    static constexpr unsigned int kuNPCDotCapacity = 64;
    static constexpr unsigned int kuDifficultyAuthentic = 0x5765729Du;
    static constexpr unsigned int kuDifficultyAuthenticPlus = 0x1989EDFCu;
    static constexpr unsigned int kuSoundMaskerIcon = 259;
    static constexpr float kfHeightDifference = 4.5f;
    static constexpr unsigned int kuLocalEnvironmentTag = 501;

    ZT_Actor_Map();
    virtual ~ZT_Actor_Map();
    ZT_Actor_Map(ZT_Actor_Map const&) = delete;
    ZT_Actor_Map& operator=(ZT_Actor_Map const&) = delete;

    // Chooses the display parameters: resets every list, then the authentic,
    // initial-area or default parameters (which build the first lists).
    virtual void Initialise_Internal();
    // Clears the show flags and destroys every list's dots (not the NPC
    // vector's: the derived map owns those).
    virtual void ResetDots();
    virtual ZT_MapDot* CreateDot() const;
    virtual ZT_ObjectiveMapDot* CreateObjectiveMapDot() const;
    virtual ZT_SoundMapDot* CreateSoundMapDot() const;
    // Deletes the dot's edge indicator, then the dot; null is ignored.
    virtual void DestroyDot(ZT_MapDot const* pxDot);
    virtual void UpdateNPCList();
    virtual ZT_MapDot* AllocateNPCMapDot() = 0;
    virtual bool ShouldRenderDot(ZT_MapDot* pxDot) const = 0;
    // The same for a dot just placed by rxPlacement (a list's positioning
    // asks this of every dot); by default ShouldRenderDot.
    virtual bool ShouldRenderPlacedDot(ZT_MapDot* pxDot, Placement const& rxPlacement) const { return ShouldRenderDot(pxDot); }
    virtual float CalculateIconAlpha(Tolva_Vector_3 const& rxPlayer, Tolva_Vector_3 const& rxEntity, bool bTagged) const;
    virtual Tolva_Vector_2 CalculateCustomTextureSize(Tolva_Vector_2 const& rxTexelSize) const = 0;
    virtual void RenderDot(ZT_MapDot* pxDot);
    virtual void RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot) = 0;
    virtual void SetInitialLevelAreaDisplayParameters() = 0;
    virtual void SetAuthenticDifficultyDisplayParameters() {}
    virtual void SetDefaultDisplayParameters() = 0;

    // Icons: a stored widget of the map's page, 0 for none.
    virtual unsigned int FindAppropriateMissionIcon(int iState) = 0;
    virtual unsigned int FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const* pxDot) = 0;
    virtual unsigned int FindAppropriateNPCIcon(ZT_ClientEntity_Actor const* pxActor) = 0;
    virtual unsigned int FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const& rxVehicle) = 0;
    virtual unsigned int FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor) = 0;
    virtual unsigned int FindAppropriateSniperNestIcon() = 0;
    virtual unsigned int FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker) = 0;
    // The icon of a marker's first set create flag (fifth 252, sixth 251,
    // seventh 260, first 255, eighth 253), else 0.
    static unsigned int OverwatchFlagIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker);
    virtual unsigned int FindAppropriateHeavyUnitIcon() = 0;
    virtual unsigned int FindAppropriateKillZoneIcon() = 0;
    virtual unsigned int FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const& rxCrate) = 0;
    virtual unsigned int FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const& rxBox) = 0;
    virtual unsigned int FindAppropriateEnvironmentTagIcon(bool bLocal) = 0;
    virtual unsigned int FindAppropriatePlayerSoundIcon() = 0;
    virtual unsigned int FindAppropriateHeightDifferenceIcon(bool bBelow) = 0;
    virtual unsigned int FindAppropriateTrapIcon(ZT_ClientEntity_Trap const& rxTrap, ZT_ClientEntity_Actor const& rxPlayer) = 0;
    virtual unsigned int FindAppropriateContainerIcon(ZT_ClientEntity_Container const* pxContainer) = 0;
    virtual unsigned int FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const& rxVolume) = 0;
    virtual unsigned int FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const* pxDot) = 0;
    virtual unsigned int FindAppropriateFlagMarker(ZT_TEAM eTeam, bool bA, bool bB) = 0;
    virtual unsigned int FindAppropriateFlagBaseMarker(ZT_TEAM eTeam) = 0;

    // Which entities qualify.
    virtual bool IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const = 0;
    virtual bool IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const& rxPlayer) const = 0;
    virtual bool IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const = 0;
    // The same NPC and vehicle tests, handing back the position they read
    // (the entity's own current position) when the entity qualifies, else
    // null: the lists place the dot without a second read. By default the
    // tests above, then a read.
    virtual Tolva_Vector_3 const* FindValidNPCPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const;
    virtual Tolva_Vector_3 const* FindValidVehiclePosition(ZT_ClientEntity_Vehicle const* pxVehicle,
                                                           Tolva_Vector_3 const& rxPlayer) const;
    // The crate is active and tagged.
    virtual bool IsValidAmmoCrate(ZT_ClientEntity_AmmoCrate const* pxCrate) const;
    virtual bool IsValidObjectiveMarker(ZT_ClientEntity_ObjectiveMarker const* pxMarker,
                                        ZT_ClientEntity_Objective const* pxObjective,
                                        ZT_Actor_ObjectiveTracker const* pxTracker,
                                        ZT_ClientEntity_PlayerInfo const* pxInfo) const;

    // World minimum and maximum are the world (x, z) at the root's top-left
    // and bottom-right corners; rotation in radians. Always true.
    bool Update(Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin, Tolva_Vector_2 const& rxWorldMax,
                float fRotation);
    // Draws every shown list. Always true.
    bool Render();

    static Placement MakePlacement(Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin, Tolva_Vector_2 const& rxWorldMax,
                                   float fRotation);
    static void CalculatePositioningForDot(ZT_MapDot* pxDot, Placement const& rxPlacement);
    void CalculatePositioningForDot(ZT_MapDot* pxDot, Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin,
                                    Tolva_Vector_2 const& rxWorldMax, float fRotation) const;
    void CalculatePositioningForDotList(DotList& rxList, Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin,
                                        Tolva_Vector_2 const& rxWorldMax, float fRotation) const;
    void CalculatePositioningForDotList(DotVector& rxList, Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin,
                                        Tolva_Vector_2 const& rxWorldMax, float fRotation) const;
    void RenderDots(DotList& rxList);
    void RenderDots(DotVector& rxList);
    void RenderPlayerDots(DotList& rxList);
    void RenderObjectiveDots(DotList& rxList);
    void RenderPlayerSoundDots(DotList& rxList);
    void RenderPlayerSoundDot(ZT_SoundMapDot* pxDot);

    void ClearDotList(DotList& rxList);
    static ZT_MapDot* FindInList(unsigned int uGuid, DotList const& rxList);
    static ZT_MapDot* FindInList(unsigned int uGuid, DotVector const& rxList);
    static bool IsNewEntry(unsigned int uGuid, DotList const& rxList) { return FindInList(uGuid, rxList) == nullptr; }

    // The kinds' build and update operations.
    void BuildMissionList();
    void UpdateMissionList() {}
    void BuildObjectivesList();
    void UpdateObjectivesList();
    void BuildNPCList() { UpdateNPCList(); }
    void BuildVehicleList();
    void UpdateVehicleList();
    void BuildPlayerList();
    void UpdatePlayerList();
    void BuildOverwatchList();
    void UpdateOverwatchList();
    void BuildHeavyUnitList();
    void UpdateHeavyUnitList();
    void BuildKillZoneList();
    void UpdateKillZoneList();
    void BuildSoundMaskerList();
    void UpdateSoundMaskerList();
    void BuildAmmoCrateList();
    void UpdateAmmoCrateList();
    void BuildSnuffBoxList();
    void UpdateSnuffBoxList();
    void BuildEnvironmentTagList();
    void UpdateEnvironmentTagList();
    void BuildPlayerSoundsList();
    void UpdatePlayerSoundsList();
    void BuildHeightDifferenceList();
    void UpdateHeightDifferenceList();
    void BuildTrapList();
    void UpdateTrapList();
    void BuildContainerDotList();
    void UpdateContainerDotList();
    void BuildCommandPostDotList();
    void UpdateCommandPostDotList();
    void BuildFlagDotList();
    void UpdateFlagDotList();
    void BuildFlagBaseDotList();
    void UpdateFlagBaseDotList();
    bool IsValidHeavyUnit(ZT_ClientEntity_PhysicalObject const* pxObject) const;

    // Read-only views of the lists and state (derived maps and tests).
    enum Kind : unsigned char
    {
        KIND_MISSIONS,
        KIND_OBJECTIVES,
        KIND_VEHICLES,
        KIND_PLAYERS,
        KIND_SNIPER_NESTS,
        KIND_OVERWATCH,
        KIND_HEAVY_UNITS,
        KIND_KILL_ZONES,
        KIND_SOUND_MASKERS,
        KIND_AMMO_CRATES,
        KIND_SNUFF_BOXES,
        KIND_ENVIRONMENT_TAGS,
        KIND_PLAYER_SOUNDS,
        KIND_HEIGHT_DIFFERENCE,
        KIND_TRAPS,
        KIND_CONTAINERS,
        KIND_COMMAND_POSTS,
        KIND_FLAGS,
        KIND_FLAG_BASES,
        KIND_COUNT
    };
    DotList const& GetDots(Kind eKind) const { return *m_apxLists[eKind]; }
    DotVector const& GetNPCDots() const { return m_xNPCDots; }
    bool IsInitialLevelArea() const { return m_bInitialLevelArea; }
    bool IsAuthenticDifficulty() const { return m_bAuthenticDifficulty; }
    unsigned int GetPlayerSoundCounter() const { return m_uPlayerSoundCounter; }
    unsigned int GetGUIPage() const { return m_eGUIPage; }
    static bool IsAuthenticDifficultyHash(unsigned int uHash)
    {
        return uHash == kuDifficultyAuthentic || uHash == kuDifficultyAuthenticPlus;
    }

protected:
    DotList& Dots(Kind eKind) { return *m_apxLists[eKind]; }
    // The icon element of this map's page, or null.
    Tolva_GUIMenu_Element_Base* FindIconElement(unsigned int uIcon) const;
    // The icon as any menu object (a widget group, which is no element), or
    // null.
    Tolva_GUIMenu_Root* FindIconWidget(unsigned int uIcon) const;
    // The common fade rule; true when the node was removed (pxNode is gone).
    bool FadeOrRemove(DotList& rxList, DotList::Node* pxNode);
    void RemoveNode(DotList& rxList, DotList::Node* pxNode);
    ZT_MapDot* NewFixedDot(unsigned int uGuid, unsigned int uIcon, float fX, float fZ) const;
    // UpdateNPCList's listing through a map of static type TMap (a final
    // map's calls are direct): ZT_Actor_Map_NPCListing.h.
    template <class TMap>
    static void ListNPCs(TMap& rxMap);

    DotList m_xMissionDots;
    DotList m_xObjectiveDots;
    DotVector m_xNPCDots;
    DotList m_xVehicleDots;
    DotList m_xPlayerDots;
    DotList m_xSniperNestDots;
    DotList m_xOverwatchDots;
    DotList m_xHeavyUnitDots;
    DotList m_xKillZoneDots;
    DotList m_xSoundMaskerDots;
    DotList m_xAmmoCrateDots;
    DotList m_xSnuffBoxDots;
    DotList m_xEnvironmentTagDots;
    DotList m_xPlayerSoundDots;
    DotList m_xHeightDifferenceDots;
    DotList m_xTrapDots;
    DotList m_xContainerDots;
    DotList m_xCommandPostDots;
    DotList m_xFlagDots;
    DotList m_xFlagBaseDots;

    bool m_bShowMissions = false;
    bool m_bMissionsCoopModes = false;
    bool m_bMissionsVersusModes = false;
    bool m_bShowObjectives = false;
    bool m_bShowNPCs = false;
    bool m_bShowVehicles = false;
    bool m_bShowPlayers = false;
    bool m_bShowOverwatch = false;
    bool m_bShowHeavyUnits = false;
    bool m_bShowKillZones = false;
    bool m_bShowSoundMaskers = false;
    bool m_bShowAmmoCrates = false;
    bool m_bShowSnuffBoxes = false;
    bool m_bShowEnvironmentTags = false;
    bool m_bShowPlayerSounds = false;
    bool m_bShowHeightDifference = false;
    bool m_bShowTraps = false;
    bool m_bShowContainers = false;
    bool m_bShowCommandPosts = false;
    bool m_bShowFlags = false;
    bool m_bInitialLevelArea = false;
    bool m_bAuthenticDifficulty = false;
    unsigned int m_uPlayerSoundCounter = 2;
    unsigned int m_eGUIPage = 0;

    // Scratch for the builds' searches (kept to spare a per-frame allocation).
    std::vector<unsigned int> m_xGuidScratch;
    struct ListedDot
    {
        unsigned int m_uGuid;
        DotList::Node* m_pxNode;
        bool m_bSeen;
    };
    std::vector<ListedDot> m_xListedScratch;

private:
    void ClearShowFlags();
    // A new vehicle's dot, and a listed one's refresh from its valid vehicle.
    ZT_MapDot* NewVehicleDot(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& rxPosition);
    void RefreshVehicleDot(ZT_MapDot& rxDot, ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& rxPosition,
                           Tolva_Vector_3 const& rxPlayer);
    DotList* m_apxLists[KIND_COUNT];
};
