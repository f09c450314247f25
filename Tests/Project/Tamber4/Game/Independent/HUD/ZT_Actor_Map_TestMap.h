/*
 * Makes the abstract map something a test can build, steer and watch. The base class decides when
 * the overrides run; a test sets the switches first, calls Update or Render, and then reads what
 * was recorded in the vectors. Icon lookups answer with made-up numbers from 100 upwards, so a
 * result tells which lookup ran. NPC dots belong to a pool in this class and are merely borrowed
 * by the base's list, so list and pool have to be emptied together, list first.
 */
#pragma once
// A map for tests: every pure slot answers from a field, the display
// parameters record which one ran and set the show flags they are given.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"

#include <memory>
#include <vector>

namespace zt_actor_map_test
{
class TestMap : public ZT_Actor_Map
{
public:
    enum class Params
    {
        None,
        InitialArea,
        Authentic,
        Default
    };

    // The drawing tests store their elements under this same page number.
    TestMap() { m_eGUIPage = 9; }
    // The pool dies with this class, before the base destructor runs. Emptying the NPC list here
    // keeps the base from meeting pointers to dots that are already freed.
    ~TestMap() override { ResetPool(); }

    // The NPC pool: a list of dots owned here, emptied with the vector.
    void ResetPool()
    {
        // The list goes first because its pointers lead to the dots the next line frees.
        m_xNPCDots.Clear();
        m_axPool.clear();
    }
    ZT_MapDot* AllocateNPCMapDot() override
    {
        // Each dot has its own allocation, so growing the vector moves the owning pointers and not
        // the dots; addresses handed out earlier stay good.
        m_axPool.push_back(std::make_unique<ZT_MapDot>());
        return m_axPool.back().get();
    }
    bool ShouldRenderDot(ZT_MapDot*) const override { return m_bRenderAll; }
    Tolva_Vector_2 CalculateCustomTextureSize(Tolva_Vector_2 const& rxSize) const override { return rxSize; }
    void RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot) override { m_axCustomDrawn.push_back(pxDot->m_uGuid); }
    void SetInitialLevelAreaDisplayParameters() override { Choose(Params::InitialArea); }
    void SetAuthenticDifficultyDisplayParameters() override { Choose(Params::Authentic); }
    void SetDefaultDisplayParameters() override { Choose(Params::Default); }
    unsigned int FindAppropriateMissionIcon(int iState) override { return 100u + static_cast<unsigned int>(iState); }
    unsigned int FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const*) override
    {
        // The two flags act as bits, giving four distinct icons: neither is 110, secondary 111,
        // alternate 112, both 113.
        return 110u + (bSecondary ? 1u : 0u) + (bAlternate ? 2u : 0u);
    }
    unsigned int FindAppropriateNPCIcon(ZT_ClientEntity_Actor const*) override { return 120; }
    unsigned int FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const&) override { return 121; }
    unsigned int FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const*, ZT_ClientEntity_Actor const*) override { return 122; }
    unsigned int FindAppropriateSniperNestIcon() override { return 123; }
    unsigned int FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const*) override { return 124; }
    unsigned int FindAppropriateHeavyUnitIcon() override { return 125; }
    unsigned int FindAppropriateKillZoneIcon() override { return 126; }
    unsigned int FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const&) override { return 127; }
    unsigned int FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const&) override { return 128; }
    unsigned int FindAppropriateEnvironmentTagIcon(bool bLocal) override { return bLocal ? 129 : 130; }
    unsigned int FindAppropriatePlayerSoundIcon() override { return 131; }
    unsigned int FindAppropriateHeightDifferenceIcon(bool bBelow) override { return bBelow ? 132 : 133; }
    unsigned int FindAppropriateTrapIcon(ZT_ClientEntity_Trap const&, ZT_ClientEntity_Actor const&) override { return 134; }
    unsigned int FindAppropriateContainerIcon(ZT_ClientEntity_Container const*) override { return 135; }
    unsigned int FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const&) override { return 136; }
    unsigned int FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const*) override { return 137; }
    unsigned int FindAppropriateFlagMarker(ZT_TEAM eTeam, bool bA, bool bB) override
    {
        // Four numbers are set aside per team, with the flags as the low bits: team value 1 with
        // only bB set gives 140 + 4 + 2 = 146.
        return 140u + static_cast<unsigned int>(eTeam) * 4u + (bA ? 1u : 0u) + (bB ? 2u : 0u);
    }
    unsigned int FindAppropriateFlagBaseMarker(ZT_TEAM eTeam) override { return 150u + static_cast<unsigned int>(eTeam); }
    bool IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const&) const override
    {
        // A null actor is invalid whatever the switch says, as with the vehicle and player checks
        // below.
        return pxActor && m_bNPCsValid;
    }
    bool IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const&) const override
    {
        return pxVehicle && m_bVehiclesValid;
    }
    bool IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const override { return pxActor && m_bPlayersValid; }
    float CalculateIconAlpha(Tolva_Vector_3 const& rxPlayer, Tolva_Vector_3 const& rxEntity, bool bTagged) const override
    {
        // The qualified name runs the base formula directly; an unqualified call would come back
        // to this override and recurse without end. With the switch off, a test gets the fixed
        // 0.75.
        return m_bAlphaFromBase ? ZT_Actor_Map::CalculateIconAlpha(rxPlayer, rxEntity, bTagged) : m_fIconAlpha;
    }

    // The choice is recorded before the hook runs, so a hook that looks at m_axChosen already
    // finds it at the back.
    void Choose(Params eParams)
    {
        m_axChosen.push_back(eParams);
        if (m_pfnShow)
            m_pfnShow(*this);
    }
    // Open access for the tests.
    using ZT_Actor_Map::Dots;
    DotVector& NPCDots() { return m_xNPCDots; }
    // Returns a reference so that a test can write the protected flag as well as read it, as in
    // Show(kind) = true.
    bool& Show(Kind eKind)
    {
        switch (eKind)
        {
        case KIND_MISSIONS: return m_bShowMissions;
        case KIND_OBJECTIVES: return m_bShowObjectives;
        case KIND_VEHICLES: return m_bShowVehicles;
        case KIND_PLAYERS: return m_bShowPlayers;
        case KIND_OVERWATCH: return m_bShowOverwatch;
        case KIND_HEAVY_UNITS: return m_bShowHeavyUnits;
        case KIND_KILL_ZONES: return m_bShowKillZones;
        case KIND_SOUND_MASKERS: return m_bShowSoundMaskers;
        case KIND_AMMO_CRATES: return m_bShowAmmoCrates;
        case KIND_SNUFF_BOXES: return m_bShowSnuffBoxes;
        case KIND_ENVIRONMENT_TAGS: return m_bShowEnvironmentTags;
        case KIND_PLAYER_SOUNDS: return m_bShowPlayerSounds;
        case KIND_HEIGHT_DIFFERENCE: return m_bShowHeightDifference;
        case KIND_TRAPS: return m_bShowTraps;
        case KIND_CONTAINERS: return m_bShowContainers;
        case KIND_COMMAND_POSTS: return m_bShowCommandPosts;
        // Kinds not named above share the flags switch, so a newly added kind would land here
        // silently.
        default: return m_bShowFlags;
        }
    }
    bool& ShowNPCs() { return m_bShowNPCs; }
    bool& MissionsCoop() { return m_bMissionsCoopModes; }
    bool& MissionsVersus() { return m_bMissionsVersusModes; }

    std::vector<Params> m_axChosen;
    // A plain function pointer: a lambda assigned to it cannot capture, which is why the map is
    // passed in.
    void (*m_pfnShow)(TestMap&) = nullptr;
    std::vector<unsigned int> m_axCustomDrawn;
    std::vector<std::unique_ptr<ZT_MapDot>> m_axPool;
    bool m_bRenderAll = true;
    bool m_bNPCsValid = true;
    bool m_bVehiclesValid = true;
    bool m_bPlayersValid = true;
    bool m_bAlphaFromBase = false;
    float m_fIconAlpha = 0.75f;
};
}  // namespace zt_actor_map_test
