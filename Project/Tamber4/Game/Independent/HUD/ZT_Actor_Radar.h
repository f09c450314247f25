#pragma once
// ZT_Actor_Radar: the circular mini-map of the in-game HUD, a map of
// ZT_Actor_Map. It adds a range that widens while the AI is alert, an inner
// circle for how far the AI can see the player, north and facing
// parametrics the GUI reads, edge indicators on the rim for dots outside
// it, the last-known-position (LKP) dot and, in adversarial games, the
// relocation dot. It draws through page 9's elements or, by default, its
// own quad renderer (ZT_Actor_Radar_CustomRender).
//
// One radar at a time; the GUI drives it through console commands:
//   "ZT.HUD.Radar.Initialise"   (on opening the HUD page)
//   "ZT.HUD.Radar.UpdateRadar", "ZT.HUD.Radar.RenderRadar"   (every frame)
//   "ZT.HUD.Radar.Shutdown"
//
// NPC dots come from the radar's own pool of 64 emptied at every NPC-list
// update; a 65th valid NPC is simply not listed that frame.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_MapDot.h"

#include <memory>

class Tolva_GUIMenu_Element_Image;
class ZT_Actor_Radar_CustomRender;

class ZT_Actor_Radar final : public ZT_Actor_Map
{
public:
    static constexpr unsigned int kuGUIPage = 9;
    static constexpr unsigned int kuRootWidget = 107;
    static constexpr unsigned int kuMapImageWidget = 108;
    static constexpr unsigned int kuVisibilityWidget = 109;
    static constexpr unsigned int kuRenderSwitchA = 18;
    static constexpr unsigned int kuRenderSwitchB = 19;
    static constexpr unsigned int kuBlueprintRadar = 0x06741306u;
    static constexpr unsigned int kuBlueprintRadarAMP = 0xB8B3C90Bu;
    static constexpr unsigned int kuAlliedAllegiance = 0xABAAAD87u;
    static constexpr float kfMinRange = 1.0f;
    static constexpr float kfTwoPi = 6.2831855f;

    ZT_Actor_Radar();
    ~ZT_Actor_Radar() override;

    // Static entry points (the console commands').
    static bool Initialise();
    static bool Shutdown();
    static void TriggerLKPZoomAnimation();
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static ZT_Actor_Radar* GetLive() { return s_pxRadar; }
    // The world report's line, once a second:
    //   "Radar: D dots (N NPCs, V vehicles), R drawn, I images" for the live
    //   radar (R: the dots its renderer drew last frame; I: its images), or
    //   "Radar: none".
    static void PrintSecond();

    // Both false without the root element (and Update without the player
    // actor or its player info).
    bool Update();
    bool Render();

    // The map's slots.
    void Initialise_Internal() override;
    void ResetDots() override;
    void UpdateNPCList() override;
    ZT_MapDot* AllocateNPCMapDot() override;
    bool ShouldRenderDot(ZT_MapDot* pxDot) const override;
    bool ShouldRenderPlacedDot(ZT_MapDot* pxDot, Placement const& rxPlacement) const override;
    float CalculateIconAlpha(Tolva_Vector_3 const&, Tolva_Vector_3 const&, bool) const override { return 1.0f; }
    Tolva_Vector_2 CalculateCustomTextureSize(Tolva_Vector_2 const& rxTexelSize) const override;
    void RenderDot(ZT_MapDot* pxDot) override;
    void RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot) override;
    void SetInitialLevelAreaDisplayParameters() override {}
    void SetAuthenticDifficultyDisplayParameters() override {}
    void SetDefaultDisplayParameters() override;
    unsigned int FindAppropriateMissionIcon(int iState) override;
    unsigned int FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const* pxDot) override;
    unsigned int FindAppropriateNPCIcon(ZT_ClientEntity_Actor const* pxActor) override;
    unsigned int FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const& rxVehicle) override;
    unsigned int FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor) override;
    unsigned int FindAppropriateSniperNestIcon() override { return 243; }
    unsigned int FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker) override;
    unsigned int FindAppropriateHeavyUnitIcon() override { return 254; }
    unsigned int FindAppropriateKillZoneIcon() override { return 249; }
    unsigned int FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const& rxCrate) override;
    unsigned int FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const& rxBox) override;
    unsigned int FindAppropriateEnvironmentTagIcon(bool bLocal) override;
    unsigned int FindAppropriatePlayerSoundIcon() override { return 236; }
    unsigned int FindAppropriateHeightDifferenceIcon(bool bBelow) override;
    unsigned int FindAppropriateTrapIcon(ZT_ClientEntity_Trap const& rxTrap, ZT_ClientEntity_Actor const& rxPlayer) override;
    unsigned int FindAppropriateContainerIcon(ZT_ClientEntity_Container const* pxContainer) override;
    unsigned int FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const& rxVolume) override;
    unsigned int FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const* pxDot) override;
    unsigned int FindAppropriateFlagMarker(ZT_TEAM eTeam, bool bFirst, bool bSecond) override;
    unsigned int FindAppropriateFlagBaseMarker(ZT_TEAM eTeam) override;
    bool IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const override;
    bool IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const& rxPlayer) const override;
    bool IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const override;
    Tolva_Vector_3 const* FindValidNPCPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const override;
    Tolva_Vector_3 const* FindValidVehiclePosition(ZT_ClientEntity_Vehicle const* pxVehicle,
                                                   Tolva_Vector_3 const& rxPlayer) const override;

    // Range blends and the parametrics.
    void UpdateRadarBounds();
    void UpdatePlayerSoundsIconSizes();
    static float Wrap(float fAngle);
    static float CalculateNorthParametric(float fAngle) { return 1.0f - Wrap(fAngle) / kfTwoPi; }
    static float CalculatePlayerOriParametric(float fA, float fB) { return Wrap(fB - fA) / kfTwoPi; }
    Tolva_Vector_2 WorldSpaceToTextureSpace(Tolva_Vector_2 const& rxWorld) const;

    // Edge indicators.
    void CreateEdgeIndicatorsForList(DotList& rxList, bool bFixed);
    void UpdateEdgeIndicatorsInList(DotList& rxList, bool bFixed);
    float CalculateEdgeIndicatorAngleParametric(ZT_MapDot const* pxDot) const;
    void UpdateEdgeIndicatorIcon(ZT_MapDot const* pxDot, ZT_EdgeIndicator& rxIndicator) const;
    void RenderEdgeIndicatorsInList(DotList& rxList);
    void RenderEdgeIndicatorsInList(Kind eKind) { RenderEdgeIndicatorsInList(Dots(eKind)); }

    // The LKP and relocation dots.
    void CreateLKPDot(unsigned int uIcon, bool bCoop);
    void UpdateLKPDot(ZT_MapDot* pxDot);
    void CreateAMPRelocationDot();
    void UpdateAMPRelocationDot();
    bool CheckIsAIAttacking();
    bool IsActorFiring(ZT_MapDot const* pxDot) const;

    // Read-only views (the renderer, the GUI, tests).
    float GetRange() const { return m_fRange; }
    float GetInnerRange() const { return m_fInnerRange; }
    float GetNormalRange() const { return m_fNormalRange; }
    float GetAlertRange() const { return m_fAlertRange; }
    float GetRangeBlendTime() const { return m_fRangeBlendTime; }
    ZT_TEAM GetTeam() const { return m_eTeam; }
    bool IsUsingCustomRendering() const { return m_bUseCustomRendering; }
    Tolva_GUIMenu_Element_Base* GetRootElement() const { return m_pxRootElement; }
    ZT_MapDot const* GetLKPDot() const { return m_pxLKPDot; }
    bool IsLKPDotShown() const { return m_bShowLKPDot; }
    bool IsLKPDotValid() const { return m_bLKPDotValid; }
    ZT_MapDot const* GetAMPRelocationDot() const { return m_pxAMPRelocationDot; }
    bool IsAMPRelocationShown() const { return m_bShowAMPRelocationDot; }
    bool IsAMPRelocationActive() const { return m_bAMPRelocationActive; }
    bool AreEdgeIndicatorsShown(Kind eKind) const;
    ZT_Actor_Radar_CustomRender* GetCustomRender() const { return m_pxCustomRender; }
    Tolva_Bounding_Rectangle GetRootRect() const;
    // The last world window (top-left, bottom-right) and rotation.
    Tolva_Vector_2 const& GetWorldMin() const { return m_xWorldMin; }
    Tolva_Vector_2 const& GetWorldMax() const { return m_xWorldMax; }

    static float GetNorthParametric() { return s_fNorthParametric; }
    static float GetPlayerActorOrientationParametric() { return s_fPlayerActorOrientationParametric; }
    static float GetDotFadeParametric() { return s_fDotFadeParametric; }
    static float GetEdgeAngleParametric() { return s_fEdgeAngleParametric; }
    static float GetLKPLineRotationParametric() { return s_fLKPLineRotationParametric; }
    static float GetLKPLineScaling() { return s_fLKPLineScaling; }
    static float GetInnerRangeParametric() { return s_fInnerRangeParametric; }
    static float GetRadarRenderCheckRangeSquared() { return s_fRadarRenderCheckRangeSquared; }
    // The statics back to their start-up values (tests; no radar may be live).
    static void Test_Reset();
    // Tests: draw through page 9's elements instead of the renderer (before Initialise_Internal).
    void Test_SetCustomRendering(bool bOn) { m_bUseCustomRendering = bOn; }

private:
    struct Blend
    {
        float m_fStart = 0.0f;
        float m_fTarget = 0.0f;
        float m_fElapsed = 0.0f;
    };
    // One step of a range blend toward fTarget over m_fRangeBlendTime.
    void StepBlend(float& rfValue, Blend& rxBlend, float fTarget, float fStep) const;
    void ReadBlueprints();
    // The rim test against the root's bounds. In the update's placing pass
    // (bPass) each icon's element and size are read once, and the fade
    // parametric is set once at the end from the last dot inside.
    bool ShouldRenderDotIn(ZT_MapDot* pxDot, Tolva_Bounding_Rectangle const& rxRoot, bool bPass) const;
    // Whether the icon has an image or group element to draw, and its half
    // diagonal.
    bool FindDotIcon(unsigned int uIcon, bool bPass, float& rfHalfDiagonal) const;
    void RenderMapBackground();
    void RenderGroupDot(ZT_MapDot* pxDot);
    unsigned int LocalLKPIcon() const { return m_bUseCustomRendering ? 399u : 257u; }

    Tolva_GUIMenu_Element_Base* m_pxRootElement = nullptr;
    float m_fRange = 40.0f;
    float m_fInnerRange = 10.0f;
    float m_fUnreadNormalRange = 65.0f;
    ZT_TEAM m_eTeam = static_cast<ZT_TEAM>(2);
    float m_fAIAttackTimer = 0.0f;
    float m_fAlertRange = 100.0f;
    float m_fNormalRange = 50.0f;
    float m_fMinInnerRange = 10.0f;
    float m_fRangeBlendTime = 1.0f;
    float m_fUnreadDistanceSquared = 900.0f;
    // The first blend starts from the constructed range (not from 0, which
    // would drop the range to nothing for a frame).
    Blend m_xRangeBlend{40.0f, 50.0f, 0.0f};
    Blend m_xInnerBlend;
    Tolva_GUIMenu_Element_Base* m_pxVisibilityElement = nullptr;
    Tolva_GUIMenu_Element_Image* m_pxMapImageElement = nullptr;
    float m_afUnreadMission[2] = {0.0f, 0.0f};
    Tolva_Vector_2 m_xTextureWorldMin{0.0f, 0.0f};
    Tolva_Vector_2 m_xTextureWorldMax{1.0f, -1.0f};
    bool m_bShowLKPDot = false;
    bool m_bLKPDotValid = false;
    ZT_MapDot* m_pxLKPDot = nullptr;
    bool m_bShowAMPRelocationDot = false;
    bool m_bAMPRelocationActive = false;
    ZT_MapDot* m_pxAMPRelocationDot = nullptr;
    bool m_bShowCoopLKPDot = false;
    bool m_bCoopLKPDotValid = false;
    ZT_MapDot* m_pxCoopLKPDot = nullptr;
    bool m_bUseCustomRendering = true;
    ZT_Actor_Radar_CustomRender* m_pxCustomRender = nullptr;

    // Which lists carry edge indicators, and whether theirs are fixed.
    bool m_abEdgeIndicators[KIND_COUNT] = {};
    bool m_abEdgeFixed[KIND_COUNT] = {};
    Tolva_Vector_2 m_xWorldMin;
    Tolva_Vector_2 m_xWorldMax;
    float m_fRotation = 0.0f;

    // The icons' elements and sizes of the current placing pass (the
    // renderer's images, 350 on): an entry counts in its own pass only.
    static constexpr unsigned int kuFirstCachedIcon = 350;
    static constexpr unsigned int kuCachedIcons = 134;
    struct IconSize
    {
        unsigned int m_uPass = 0;
        bool m_bDrawable = false;
        float m_fHalfDiagonal = 0.0f;
    };
    mutable IconSize m_axIconCache[kuCachedIcons];
    unsigned int m_uIconCachePass = 0;
    bool m_bPlacingPass = false;
    mutable bool m_bPassFade = false;
    mutable float m_fPassFadeDistance = 0.0f;
    mutable float m_fPassFadeRadius = 0.0f;

    // The NPC dots: one contiguous block, handed out in order and taken
    // back whole at every NPC-list update.
    ZT_MapDot m_axNPCDotPool[kuNPCDotCapacity];
    unsigned int m_uNPCDotPoolUsed = 0;

    static inline ZT_Actor_Radar* s_pxRadar = nullptr;
    static inline float s_fRadarRenderCheckRangeSquared = 0.0f;
    static inline float s_fNorthParametric = 0.0f;
    static inline float s_fPlayerActorOrientationParametric = 0.0f;
    static inline float s_fDotFadeParametric = 0.0f;
    static inline float s_fEdgeAngleParametric = 0.0f;
    static inline float s_fLKPLineRotationParametric = 0.0f;
    static inline float s_fLKPLineScaling = 1.0f;
    static inline float s_fInnerRangeParametric = 0.0f;
};
