#pragma once
// ZT_AwarenessIndicator: follows one target of the awareness system (an AI
// soldier or vehicle, a tagged trap or container, an active relay tower)
// and turns its awareness of the player into 0-to-1 timelines that a HUD
// page animates: rousing, acquiring, spotted, attacking, firing,
// re-acquiring, returning to passive, dead, tagged, investigation. It picks
// the widget group that shows the target, fades itself in and out (one
// second each way) and plays the warning sounds; Render publishes its values
// into the class statics the page reads through the console.
//
//   ZT_AwarenessIndicator xIndicator(uGuid);   // new: hidden requested
//   if (xIndicator.Update(rxSystem, pxFacts))  // once per system update, its target's facts
//       xIndicator.ApplyProjectedHeight(fHeight); // the height of 2 m at GetPosition() on screen
//   if (xIndicator.GetState() == ZT_AwarenessIndicator::AWARENESS_REMOVED) ...delete it...
//
// A new indicator starts hidden and fades in once its target has something
// to show; the begin-rousing moment shows it at once. Snipers play none of
// the three warning sounds (the attack sound still plays).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_HUD_AwarenessSystem;

struct ZT_AwarenessIndicator_ScreenInfo
{
    float fHalfWidth = 0.0f;
    float fHalfHeight = 0.0f;
    float fHalfViewportWidth = 0.0f;
    float fHalfViewportHeight = 0.0f;
    float fMarginX = 0.0f;
    float fMarginY = 0.0f;
};

class ZT_AwarenessIndicator
{
public:
    enum State : unsigned int
    {
        AWARENESS_NEW = 0,
        AWARENESS_FADING_IN = 1,
        AWARENESS_SHOWN = 2,
        AWARENESS_FADING_OUT = 3,
        AWARENESS_HIDDEN = 4,
        AWARENESS_REMOVING = 5,
        AWARENESS_REMOVED = 6,
    };
    // Stored widgets of the awareness page.
    enum STORED_WIDGETS : unsigned int
    {
        kuGroupPassive = 94,
        kuGroupRoused = 95,
        kuGroupAcquiring = 96,
        kuGroupCombatElsewhere = 97,
        kuGroupReAcquiring = 98,
        kuGroupAttacking = 99,
        kuGroupDead = 100,
        kuGroupShared = 101,
        kuGroupRelayTower = 102,
        kuDistanceText = 103,
    };
    static constexpr unsigned int kuSoundBeginRousing = 0x58D7CE21u;
    static constexpr unsigned int kuSoundAcquiring = 0x7486F8FEu;
    static constexpr unsigned int kuSoundSpotted = 0x5E129A3Au;
    static constexpr unsigned int kuSoundAttacking = 0xAFB61ED8u;
    static constexpr unsigned int kuTypeSniper = 1;
    static constexpr unsigned int kuTypeRadioOperator = 13;
    static constexpr unsigned int kuTypeRelayTower = 15;
    static constexpr unsigned int kuTypeGunEmplacement = 18;
    static constexpr unsigned int kuTypeContainer = 25;

    explicit ZT_AwarenessIndicator(unsigned int uTargetGuid);

    // With the facts of its target (null without one). True when its
    // scaling waits on the projected height of its position: the system
    // projects every indicator's at once and hands it to
    // ApplyProjectedHeight.
    bool Update(ZT_HUD_AwarenessSystem const& rxSystem, ZT_HUD_Awareness_Neighbours::Target const* pxTarget);
    // What one walk of the system's update found.
    struct WalkResult
    {
        std::vector<ZT_AwarenessIndicator*>* pxRemovals = nullptr;  // found removed, in the walk's order
        // The projected heights of the facts' indicator positions, one
        // for each indicator: applied to those placed there as they are
        // updated.
        float const* pfFactsHeights = nullptr;
        std::vector<ZT_AwarenessIndicator*>* pxProjected = nullptr; // placed otherwise: scaling waits on their heights
        std::vector<Tolva_Vector_3>* pxPositions = nullptr;         // their positions, side by side
        bool bRousingNoted = false;                                 // one rouses past the tutorial's threshold
    };
    // Updates uCount indicators with their targets' facts (ppxFacts[u]
    // for ppxIndicators[u]) in one walk, filling rxResult.
    static void UpdateWalk(ZT_HUD_AwarenessSystem const& rxSystem, ZT_AwarenessIndicator* const* ppxIndicators,
                           ZT_HUD_Awareness_Neighbours::Target const* const* ppxFacts, unsigned int uCount, WalkResult& rxResult);
    static constexpr float kfTutorialThreshold = 0.33f;
    // The projected height (screen units) of the 2 m above GetPosition();
    // negative outside the camera's frustum.
    void ApplyProjectedHeight(float fHeight);
    // The tuning's scaling values, read once for a whole batch of heights.
    struct HeightScaling
    {
        float fScalingMin = 0.0f;
        float fRangeInverse = 0.0f;
        float fOffsetMin = 0.0f;
        float fOffsetMax = 0.0f;
        float fEdgeScale = 0.0f;
    };
    static HeightScaling CurrentHeightScaling();
    void ApplyProjectedHeight(float fHeight, HeightScaling const& rxScaling)
    {
        if (fHeight < 0.0f)
        {
            m_fOffsetScale = 1.0f;
            m_fScalingMetric = rxScaling.fEdgeScale;
            return;
        }
        // Equal bounds leave no range to scale across: the metric stays 0
        // (the range's inverse is 0 then).
        float fMetric = (fHeight - rxScaling.fScalingMin) * rxScaling.fRangeInverse;
        fMetric = fMetric < 0.0f ? 0.0f : (1.0f < fMetric ? 1.0f : fMetric);
        if (!(fMetric >= 0.0f))
            fMetric = 0.0f;
        m_fScalingMetric = fMetric;
        if (rxScaling.fOffsetMin == rxScaling.fOffsetMax || fMetric == 0.0f)
            m_fOffsetScale = rxScaling.fOffsetMin;
        else if (fMetric == 1.0f)
            m_fOffsetScale = rxScaling.fOffsetMax;
        else
            m_fOffsetScale = rxScaling.fOffsetMin * (1.0f - fMetric) + rxScaling.fOffsetMax * fMetric;
    }
    void PerformStateChange();
    void PerformStateUpdate();
    void PerformStateUpdate(float fDt);
    void Render(ZT_AwarenessIndicator_ScreenInfo const& rxScreenInfo, ZT_HUD_AwarenessSystem const& rxSystem,
                bool bShowGroupAlways, bool bShowGroupWhenTagged, bool bShowIcon, bool bShowInvestigation) const;
    // The direction on screen from the indicator to the player's last known
    // position, as a fraction of a turn from screen up (clockwise); -1
    // without one.
    float CalculateDirectionToLKPMarker(Tolva_Vector_2 const& rxScreenPosition) const;
    static float DirectionOnScreen(Tolva_Vector_2 const& rxFrom, Tolva_Vector_2 const& rxTo);
    void HandleTargetFocusChange(float fDuration);
    void MarkTargetFocusComplete();
    void Invalidate() { RequestRemoval(); }
    void SetMenuGroup(STORED_WIDGETS eWidget);
    void RequestState(State eState) { m_uState = (m_uState & ~0xF0u) | (static_cast<unsigned int>(eState) << 4); }

    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    State GetState() const { return static_cast<State>(m_uState & 0xFu); }
    State GetRequestedState() const { return static_cast<State>((m_uState >> 4) & 0xFu); }
    unsigned int GetEnemyType() const { return (m_uState >> 11) & 0xFFu; }
    void SetEnemyType(unsigned int uType) { m_uState = (m_uState & ~(0xFFu << 11)) | ((uType & 0xFFu) << 11); }
    unsigned int GetGroup() const { return m_uGroup; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    float GetFadingIn() const { return m_fFadingInMetric; }
    float GetFadingOut() const { return m_fFadingOutMetric; }
    float GetRousing() const { return m_fRousingTimeline; }
    float GetAcquiring() const { return m_fAcquiringTimeline; }
    float GetBeginRousing() const { return m_fBeginRousingTimeline; }
    float GetDeadTimeline() const { return m_fDeadTimeline; }
    float GetFiring() const { return m_fFiringTimeline; }
    float GetSpotted() const { return m_fSpottedTimeline; }
    float GetTagged() const { return m_fTaggedTimeline; }
    float GetScalingMetric() const { return m_fScalingMetric; }
    float GetOffsetScale() const { return m_fOffsetScale; }
    float GetEntityTypeValue() const { return m_fEntityTypeValue; }
    float GetFocusElapsed() const { return m_fFocusElapsed; }
    float GetFocusDuration() const { return m_fFocusDuration; }
    float GetInvestigationTimeline() const { return m_fInvestigationTimeline; }
    float GetInRoused() const { return m_fInRousedStateTimeline; }
    float GetInAcquired() const { return m_fInAcquiredStateTimeline; }
    float GetReturnToPassive() const { return m_fReturnToPassiveTimeline; }
    float GetReAcquiring() const { return m_fReAcquiringTimeline; }
    float GetReAcquired() const { return m_fReAcquiredTimeline; }
    float GetBeginReAcquiring() const { return m_fBeginReAcquiringTimeline; }
    float GetAttacking() const { return m_fAttackingTimeline; }
    float GetFound() const { return m_fFoundTimeline; }
    float GetAcquired() const { return m_fAcquiredTimeline; }
    float GetPlayerLOSBroken() const { return m_fPlayerLOSBrokenTimeline; }
    float GetContactTime() const { return m_fContactTime; }
    float GetHiddenSince() const { return m_fHiddenSince; }
    unsigned int GetFlags() const { return m_ucFlags; }
    bool IsFocusComplete() const { return (m_uState & kuBitFocusComplete) != 0; }
    bool IsFlashing() const { return (m_ucFlags & kucFlagFlashing) != 0; }
    unsigned int GetStateBits() const { return m_uState; }

    // The icon value of an enemy type (type 18 by its vehicle type); false
    // for a gun emplacement without a vehicle (the value stays).
    static bool IconValueOfType(unsigned int uType, bool bHasVehicle, unsigned int uVehicleType, float& rfValue);
    static float IconValueOfContainer(unsigned int uKind);

    // The values of the indicator drawn last, as the page reads them.
    struct Published;
    static Published const& GetPublished();
    static void AddCmdsAndVars();
    static void Test_Reset();

private:
    friend class ZT_HUD_AwarenessSystem;
    static constexpr unsigned int kuBitTaggedComplete = 1u << 19;
    static constexpr unsigned int kuBitRousingBegun = 1u << 20;
    static constexpr unsigned int kuBitSpottedComplete = 1u << 21;
    static constexpr unsigned int kuBitDeadComplete = 1u << 22;
    static constexpr unsigned int kuBitFoundRunning = 1u << 24;
    static constexpr unsigned int kuBitReturnToPassive = 1u << 25;
    static constexpr unsigned int kuBitReAcquiring = 1u << 26;
    static constexpr unsigned int kuBitReAcquired = 1u << 27;
    static constexpr unsigned int kuBitBeginRousingSound = 1u << 28;
    static constexpr unsigned int kuBitAcquiringSound = 1u << 29;
    static constexpr unsigned int kuBitSpottedSound = 1u << 30;
    static constexpr unsigned int kuBitFocusComplete = 1u << 31;
    static constexpr unsigned char kucFlagAttackSound = 1u << 0;
    static constexpr unsigned char kucFlagValidatingLKP = 1u << 3;
    static constexpr unsigned char kucFlagFlashing = 1u << 4;

    using Facts = ZT_HUD_Awareness_Neighbours::Target;
    // What every indicator of one update reads alike: the system's clocks,
    // the tuning and the local player, read once for the whole walk.
    struct Frame
    {
        float fDt = 0.0f;
        float fNow = 0.0f;      // the server's absolute time
        float fLocalNow = 0.0f; // the local scaled time
        bool bExcludeUntagged = false;
        bool bExcludePassive = false;
        bool bExcludeOutsideLOS = false;
        bool bFadeByDistance = false; // a player actor, and a positive fade-out distance
        float fFadeOutDistanceSqd = 0.0f;
        float fFadeLostLOSTime = 0.0f;
        bool bPlayerHasActor = false;
        Tolva_Vector_3 xPlayerPosition;
    };
    static Frame MakeFrame(ZT_HUD_AwarenessSystem const& rxSystem);
    bool Update(ZT_HUD_AwarenessSystem const& rxSystem, Facts const* pxTarget, Frame const& rxFrame);
    void RequestRemoval();
    // True when its height is to be projected.
    bool UpdateRelayTowerIndicator(ZT_HUD_AwarenessSystem const& rxSystem);
    void UpdateContainer(ZT_HUD_AwarenessSystem const& rxSystem);
    void UpdateTrap(Facts const& rxTrap, ZT_HUD_AwarenessSystem const& rxSystem);
    void UpdateInvestigationStatus(Facts const& rxTarget, float fDt);
    struct Threat
    {
        bool bTargeting = false, bAttacking = false, bAware = false, bSniper = false, bInCombat = false;
    };
    static Threat ReadThreat(Facts const& rxTarget, bool bPlayerHasActor, bool bReadActor, bool bReadVehicle, unsigned int uType);
    void AdvanceFocus(float fDt);
    void UpdateTaggedTimeline(bool bTagged, float fDt);
    void UpdateDeadTimeline(float fDt);
    void BranchInCombat(Facts const& rxTarget, bool bTargeting, bool bAttacking, bool bSniper, float fDt, float fNow);
    void BranchAware(Facts const& rxTarget, bool bSniper, float fDt, float fNow);
    void BranchPassive(Facts const& rxTarget, bool bSniper, float fDt, float fNow);
    void DecideVisibility(Facts const& rxTarget, Frame const& rxFrame, bool bUntagged);
    // Plays a warning sound at the target's position once per episode (its
    // bit), not for snipers and not within the block time of its last play.
    void PlayWarning(unsigned int uSound, unsigned int uBit, float& rfLastTime, bool bSniper, float fNow,
                     Tolva_Vector_3 const& rxPosition);
    void PlaySound(unsigned int uSoundHash, Tolva_Vector_3 xPosition) const;

    unsigned int m_uTargetGuid;
    Tolva_Vector_3 m_xPosition;
    float m_fContactTime = 0.0f;
    float m_fHiddenSince = 0.0f;
    float m_fFadingInMetric = 0.0f;
    float m_fFadingOutMetric = 0.0f;
    float m_fRousingTimeline = 0.0f;
    float m_fAcquiringTimeline = 0.0f;
    float m_fInRousedStateTimeline = 0.0f;
    float m_fInAcquiredStateTimeline = 0.0f;
    float m_fReturnToPassiveTimeline = 0.0f;
    float m_fReAcquiringTimeline = 0.0f;
    float m_fReAcquiredTimeline = 0.0f;
    float m_fBeginRousingTimeline = 0.0f;
    float m_fSpottedTimeline = 0.0f;
    float m_fAttackingTimeline = 0.0f;
    float m_fBeginReAcquiringTimeline = 0.0f;
    float m_fFiringTimeline = 1.0f;
    float m_fTaggedTimeline = 0.0f;
    float m_fDeadTimeline = 0.0f;
    float m_fFoundTimeline = 0.0f;
    float m_fAcquiredTimeline = 0.0f;
    float m_fPlayerLOSBrokenTimeline = 0.0f;
    float m_fInvestigationTimeline = 0.0f;
    float m_fScalingMetric = 0.0f;
    float m_fOffsetScale = 1.2f;
    float m_fEntityTypeValue = 0.0f;
    float m_fBeginRousingSoundTime = 0.0f;
    float m_fAcquiringSoundTime = 0.0f;
    float m_fSpottedSoundTime = 0.0f;
    float m_fFocusElapsed = 0.0f;
    float m_fFocusDuration = 0.0f;
    unsigned int m_uState = 0x40u;
    unsigned char m_ucFlags = 0;
    unsigned int m_uGroup = kuGroupPassive;
};

struct ZT_AwarenessIndicator::Published
{
    float s_fFadingInMetric = 0.0f;
    float s_fFadingOutMetric = 0.0f;
    float s_fScalingMetric = 0.0f;
    float s_fTaggedTimeline = 0.0f;
    float s_fBeginRousingTimeline = 0.0f;
    float s_fRousingTimeline = 0.0f;
    float s_fAcquiringTimeline = 0.0f;
    float s_fSpottedTimeline = 0.0f;
    float s_fAttackingTimeline = 0.0f;
    float s_fFiringTimeline = 0.0f;
    float s_fDeadTimeline = 0.0f;
    float s_fFoundTimeline = 0.0f;
    float s_fAcquiredTimeline = 0.0f;
    float s_fInRousedStateTimeline = 0.0f;
    float s_fInAcquiredStateTimeline = 0.0f;
    float s_fEntityTypeTimeline = 0.0f;
    float s_fReturnToPassiveTimeline = 0.0f;
    float s_fReAcquiringTimeline = 0.0f;
    float s_fBeginReAcquiringTimeline = 0.0f;
    float s_fReAcquiredTimeline = 0.0f;
    float s_fPlayerLOSBrokenTimeline = 0.0f;
    float s_fTargetFocusTimeline = 0.0f;
    bool s_bDistanceTextVisibility = false;
    bool s_bValidatingLKP = false;
    unsigned int s_uInvestigationState = 0;
    bool s_bDisplayFlashingAnimation = false;
    float s_fInvestigationStateTimeline = 0.0f;
    float s_fDirectionToLKPMarker = -1.0f;
    float s_fIconDistanceFromEdge = 0.0f;
    float s_fIconDistanceFromCentreElliptical = 0.0f;
    float s_fIconRotation = 0.0f;
};
