#pragma once
// ZT_HUD_AwarenessSystem: the awareness indicators over every enemy that is
// becoming aware of the player (and over tagged enemies, traps, containers
// and active relay towers), and the alert notifications that tell the
// player how alert the enemy forces are. One per player's HUD manager; a HUD
// page runs it through "ZT.HUD.UpdateAwarenessIndicators" and
// "ZT.HUD.RenderAwarenessIndicators" (the manager's own update does not).
//
//   ZT_HUD_AwarenessSystem::AddCmdsAndVars();   // names, then the tuning blueprint
//   rxSystem.Update();                          // the page's update command
//   rxSystem.Render();                          // the page's render command
//
// The indicators live in a guid-keyed table of 1024 slots, each indicator
// owned by the table. Difficulty switch D ("awareness indicators") off
// removes them all on the next update and adds none. Targets tagged by an
// opponent never get one; an untagged sniper never does (the enemy-sniper
// system shows it). An alert notification is posted once per change of the
// AI's situation, and the game core's AI alert state follows it.
//
// Threads: main thread only. Walks hold the table's reader count; removals
// found during a walk are made after it. The update walks a dense list of
// the table's indicators (same set, the order they were added in), asks the
// world for all their targets' facts at once and projects all their
// heights at once.
#include "Project/Tamber4/Game/Independent/HUD/ZT_AwarenessIndicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Tolva/Independent/Collections/Tolva_HashTable.h"

#include <vector>

class Tolva_Message;

// The tuning of the "AwarenessIndicator" HUD blueprint.
struct ZT_HUD_AwarenessTuning
{
    bool bExcludeUntagged = false;
    bool bExcludeFriendly = true;
    bool bExcludePassive = true;
    bool bExcludeOutsideLOS = true;
    float fFadeOutDistance = 72.0f;
    float fFadeLostLOSTime = 2.0f;
    float fMarginMultiplier = 1.0f;
    float fScalingMin = 0.025f;
    float fScalingMax = 0.4f;
    float fEdgeScaleDefault = 0.2f;
    float fOffsetScalingMin = 1.2f;
    float fOffsetScalingMax = 1.4f;
    float fSoundBlockDuration = 1.0f;
};

class ZT_HUD_AwarenessSystem
{
public:
    using Neighbours = ZT_HUD_Awareness_Neighbours;
    static constexpr unsigned int kuTableSlots = 1024;
    static constexpr unsigned int kuTuningBlueprint = 0x8D64B3FAu;
    static constexpr unsigned short kusMsgTargetFocus = 0x80C7;
    // Difficulty HUD switches.
    static constexpr unsigned int kuSwitchA = 0x477864CBu;
    static constexpr unsigned int kuSwitchB = 0xF92F4323u;
    static constexpr unsigned int kuSwitchC = 0x5B608551u;
    static constexpr unsigned int kuSwitchD = 0xE011D893u;
    // Alert notification blueprints.
    static constexpr unsigned int kuAlertRelocate = 0x045ACBFDu;
    static constexpr unsigned int kuAlert = 0x944E54C9u;
    static constexpr unsigned int kuAlertInvestigating = 0xECD4FB3Fu;
    static constexpr unsigned int kuAlertHiding = 0xF138F172u;
    static constexpr unsigned int kuAlertPassive = 0x33671037u;
    static constexpr unsigned int kuEventDeadBody = 0xE066EC0Bu;
    static constexpr unsigned int kuEventSound = 0x9CAD6EF2u;
    static constexpr unsigned int kuTutorialRousing = 93;

    using Tuning = ZT_HUD_AwarenessTuning;

    ZT_HUD_AwarenessSystem();
    ~ZT_HUD_AwarenessSystem();
    ZT_HUD_AwarenessSystem(ZT_HUD_AwarenessSystem const&) = delete;
    ZT_HUD_AwarenessSystem& operator=(ZT_HUD_AwarenessSystem const&) = delete;

    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // Reads the "AwarenessIndicator" HUD blueprint's values (missing: kept).
    static void ReadTuning();

    void Update();
    void Render() const;
    void ClearList();
    bool CanAddIndicator(unsigned int uGuid) const;
    void ProcessActors();
    void ProcessVehicles();
    void ProcessContainers();
    void ProcessTraps();
    ZT_AwarenessIndicator* AddIndicator(unsigned int uGuid, unsigned int uEnemyType);
    void RemoveIndicator(unsigned int uGuid);
    void UpdateAlertState();
    void UpdateAlertEvents();
    void UpdateTimers();
    void AddToActiveRelayTowerList(unsigned int uGuid);
    void RemoveFromActiveRelayTowerList(unsigned int uGuid);
    void HandleTargetFocusChange(unsigned int uGuid, float fDuration);
    bool CheckLOSBetweenPoints(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, unsigned int const& ruIgnoreGuid,
                               unsigned int const& ruTargetGuid) const;

    // Message 0x80C7 from the target (its sender guid): the seconds left to
    // complete the player's focus on it. A payload under 4 bytes or not
    // finite is dropped with a console line. True when it was handled
    // (dropped included).
    static bool HandleTargetFocusMessage(Tolva_Message const& rxMessage);

    // Main thread only: no writer runs beside this look-up.
    ZT_AwarenessIndicator* FindIndicator(unsigned int uGuid) const
    {
        return uGuid == Neighbours::kuNoGuid ? nullptr : m_xIndicators.Find_NonThreadSafe(uGuid);
    }
    // The local player and the clocks, read once per update for every
    // indicator.
    Neighbours::Player const& GetFramePlayer() const { return m_xFramePlayer; }
    struct Clocks
    {
        float fGameTimeStep = 0.0f;
        float fServerAbsoluteTime = 0.0f;
        float fLocalScaledTime = 0.0f;
    };
    Clocks const& GetFrameClocks() const { return m_xFrameClocks; }
    unsigned int GetIndicatorCount() const { return m_xIndicators.GetNumEntries(); }
    unsigned int GetLastAlertNotification() const { return m_uLastAlertNotification; }
    unsigned int GetLastAlertEvent() const { return m_uLastAlertEvent; }
    bool IsAlertRaised() const { return m_bAlertRaised; }

    static Tuning const& GetTuning() { return s_xTuning; }
    // 1 / (scaling maximum - minimum), 0 for an empty range.
    static float GetScalingRangeInverse() { return s_fScalingRangeInverse; }
    static float GetFlashingTimeline() { return s_fFlashingTimeline; }
    static void Test_SetTuning(Tuning const& rxTuning)
    {
        s_xTuning = rxTuning;
        TuningChanged();
    }
    static void Test_Reset();

    static bool Cmd_UpdateAwarenessIndicators(bool bHelp);
    static bool Cmd_RenderAwarenessIndicators(bool bHelp);

private:
    unsigned int m_uLastAlertNotification = 0;
    unsigned int m_uLastAlertEvent = 0;
    bool m_bAlertRaised = false;
    bool m_bHasSharedGroup = false;
    Tolva_HashTable<ZT_AwarenessIndicator> m_xIndicators;
    // The local player and the clocks as this update's indicators read them.
    Neighbours::Player m_xFramePlayer;
    Clocks m_xFrameClocks;
    // The table's indicators side by side, in the order they were added:
    // the update walks these rather than the table's 1024 slots. Kept in
    // step with the table by AddIndicator, RemoveIndicator and ClearList.
    std::vector<ZT_AwarenessIndicator*> m_xLive;
    // Their targets' guids, side by side with them: the facts are asked
    // for without a walk over the indicators.
    std::vector<unsigned int> m_xLiveGuids;
    // Indicators found finished during a walk, in the dense list's order,
    // removed after it (kept to spare an allocation per update).
    std::vector<ZT_AwarenessIndicator*> m_xRemovals;
    // What this update's walk saw of its targets, for ProcessActors: that
    // it read every live indicator's facts, and the guids of those that
    // are untagged snipers. Then the actors it has to read (the rest).
    bool m_bWalkReadFacts = false;
    std::vector<unsigned int> m_xWalkUntaggedSnipers;
    std::vector<unsigned int> m_xActorsToRead;
    void RemoveFinished();
    // One update's batches (kept to spare allocations): the live
    // indicators' targets' facts (one neighbour call); their indicator
    // positions and projected heights (one neighbour call before the walk,
    // applied as each indicator is updated); then the indicators placed by
    // their own update (relay towers), their positions and heights (one
    // neighbour call after the walk, when there are any).
    std::vector<Neighbours::Target const*> m_xWalkFacts;
    std::vector<Tolva_Vector_3> m_xFactsPositions;
    std::vector<float> m_xFactsHeights;
    std::vector<ZT_AwarenessIndicator*> m_xProjected;
    std::vector<Tolva_Vector_3> m_xProjectedPositions;
    std::vector<float> m_xProjectedHeights;
    // Returns whether an indicator asked for the rousing tutorial.
    bool UpdateIndicators(bool bSwitchD);
    void ProjectHeights();

    static inline float s_fFlashingTimeline = 0.0f;
    static inline bool s_bSniperAcquiringPlayer = false;
    static void TuningChanged();

    static inline Tuning s_xTuning;
    static inline float s_fScalingRangeInverse = 1.0f / (0.4f - 0.025f);
};
