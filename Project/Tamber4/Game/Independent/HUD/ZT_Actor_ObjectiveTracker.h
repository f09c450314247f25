#pragma once
// ZT_Actor_ObjectiveTracker: the HUD's model of the level's objectives for
// the local player. The player HUD handler owns one (built with the player
// actor's guid), initialises it after creation and forwards every objective
// change and priority request to it.
//
//   ZT_Actor_ObjectiveTracker xTracker(uActorGuid);
//   xTracker.Initialise();                       // lists, tracked list, rows
//   xTracker.HandleObjectiveChanged(pxObjective, false, 2, 1, 0, 0);
//
// It keeps three lists of display objectives (primary 16, optional 8,
// challenge 5), each with its display markers; the local player's and the
// co-operative partner's prioritised objective and up to 4 of its markers;
// and, shared by every tracker of the process and by the objectives page,
// the tracked list (24 guids, newest first), the objectives list-box rows
// (30), the completion counts and the priority colours.
//
// What it asks of systems that are not its own (notifications, tutorial
// prompts, the challenge activation decision, the full-screen map, text
// measurement, the server objective's priority flag) goes through
// ZT_Actor_ObjectiveTracker_Neighbours (installable; the default is
// neutral where the system is not built).
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

#include <cstdint>

class Tolva_Blueprint;
class Tolva_Bounding_Rectangle;
class Tolva_ClientEntity_Objective;
class Tolva_Vector_3;
class ZT_Actor_ObjectiveTracker;
class ZT_ClientEntity_Objective;
class ZT_ClientEntity_ObjectiveMarker;

class ZT_Actor_ObjectiveTracker_Neighbours
{
public:
    virtual ~ZT_Actor_ObjectiveTracker_Neighbours() = default;
    static ZT_Actor_ObjectiveTracker_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_ObjectiveTracker_Neighbours* pxNeighbours);

    // ---- challenges ----------------------------------------------------
    // The challenge statistics report (0x8136, 64 bytes) goes to the server
    // from the player object (the game core's local player: its guid);
    // false without one (nothing is sent).
    static constexpr unsigned short kusMsgChallengeReport = 0x8136;
    virtual bool SendChallengeReport(unsigned char const (&aucPayload)[64]);
    // The local player's index among the lobby's players (0 without a lobby
    // or a local lobby player).
    virtual unsigned char GetLobbyPlayerIndex();
    // A statistic's current value; by default the statistics tracker's.
    virtual float GetStatisticValue(unsigned int uStatistic);
    virtual bool IsServer();
    // The profile's best score and state of the challenge with that number
    // in the running mission; false without a record.
    virtual bool GetChallengeRecord(unsigned int uNumber, float& rfBest, unsigned int& ruState);

    // ---- the objective notifications -----------------------------------
    // By default the objective-update and major-objective-complete queues.
    virtual void QueueNotification(unsigned int uKind, ZT_ClientEntity_Objective const& rxObjective);
    virtual void RemoveNotifications(unsigned int uKind);
    // The notification at the front of the queue is of that kind.
    virtual bool IsNotificationFront(unsigned int uKind);
    virtual void UpdateNotificationFront();
    virtual bool IsNotificationQueued(unsigned int uKind);
    // A tutorial prompt, by default the tutorial triggers' systemic request
    // (the two flags are its second-showing and instant flags).
    virtual void RequestTutorialPrompt(unsigned int uPrompt, bool bForced, bool bDelayed);

    // ---- priorities ----------------------------------------------------
    // The objective's stored priority flag (new markers start prioritised):
    // by default the server objective's on this machine, false without one.
    virtual bool GetStoredPriority(unsigned int uObjectiveGuid);
    // The server objective on this machine keeps the flag; by default the
    // game's server objective when it exists.
    virtual void StorePriority(unsigned int uObjectiveGuid, bool bMake);
    // Message 0x8148 stamped with the local player and sent to the server.
    virtual void SendPriorityMessage(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake);

    // ---- markers on screen ---------------------------------------------
    // The local player's actor is aiming through binoculars (the HUD
    // handler's binoculars state).
    virtual bool IsAimingThroughBinoculars();
    // The player stands in the level's initial area (no markers).
    virtual bool IsInInitialLevelArea() { return false; }
    // The difficulty's objective-marker switch and its HUD setting's hash.
    virtual bool AreObjectiveMarkersSwitchedOn();
    virtual unsigned int GetHUDSettingHash();
    virtual float GetGameTimeStep();
    // False without a player actor.
    virtual bool GetPlayerPosition(Tolva_Vector_3& rxPosition);

    // ---- elsewhere -----------------------------------------------------
    // By default the full-screen map's HandleObjectiveChanged (nothing without a map).
    virtual void TellMainMapObjectiveChanged(ZT_ClientEntity_Objective const& rxObjective);
    // The player profile's objective data (optional and challenge completions).
    virtual void SaveObjectiveData();
    // The list box's text height of the string (0 without one) and of one
    // line break: the rows' line count.
    virtual float GetTextHeight(unsigned int /*uPage*/, unsigned int /*uString*/) { return 0.0f; }
    virtual float GetLineHeight() { return 0.0f; }
    // The control of the objectives overlay (86) is above 0. By default the local player's input handler's control.
    virtual bool IsObjectivesOverlayPressed();
    virtual Tolva_Blueprint const* FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash);
    // The base mission (the objectives of the running level).
    virtual unsigned int GetBaseMissionHash();
};

// RGBA, each 0..1.
struct ZT_ObjectiveTracker_Colour
{
    float fRed = 1.0f, fGreen = 1.0f, fBlue = 1.0f, fAlpha = 1.0f;
};

struct ZT_ChallengeObjective_ListBox_Entry
{
    unsigned int uObjectiveGuid = 999;
    unsigned int uPageHash = 0;
    unsigned int uTitleHash = 0;
    unsigned int uDescriptionHash = 0;
    uint8_t ucTemplate = 3;
    uint8_t ucCategory = 2;
    unsigned int uState = 0;
    unsigned int uZero = 0;
    // 0 time, 1 and 2 numbers, other no score.
    uint8_t ucScoreKind = 0;
    float fTarget = 0.0f;
    float fBest = 0.0f;
    float fCurrent = 0.0f;
    // 2: beaten before.
    unsigned int uProfileState = 0;
    bool bTracked = false;
    int iObjectiveNumber = 0;
};

struct ZT_DisplayMarker
{
    unsigned int uMarkerGuid = 999;
    float fScreenEdgeTimeline = 0.0f;
    float fAlpha = 1.0f;
    bool bPriority = false;
    bool bHUDHidden = false;
    bool bShowing = false;
    uint8_t ucCategory = 3;
    // The last line-of-sight answer of the list opacity pass (kept, not
    // applied to the drawing).
    bool bInLineOfSight = false;

    // The screen-edge timeline moves 6 a second of the step while short of
    // its end (the last step may pass it).
    static constexpr float kfScreenEdgeRate = 6.0f;
    void ProgressScreenEdgeTimeline(float fStep);
    void RegressScreenEdgeTimeline(float fStep);
};

struct ZT_DisplayObjective
{
    Tolva_Collection_LinkedList<ZT_DisplayMarker> xMarkers;
    unsigned int uObjectiveGuid = 999;
    unsigned int uState = 0;
    bool bTracked = false;
    bool bHidden = false;
    bool bHasAreaMarker = false;
    bool bHasSpecialMarker = false;
    float fDisplayTimer = 5.0f;
    unsigned int uBlueprintHash = 0;
    unsigned int uTitleHash = 0;
    unsigned int uDescriptionHash = 0;
    unsigned int uPageHash = 0;
    float fAddedTime = 0.0f;
    uint8_t ucCategory = 0;
    uint8_t ucScoreKind = 0;

    ZT_DisplayMarker* FindMarker(unsigned int uMarkerGuid);
};

struct ZT_PriorityInfo
{
    static constexpr unsigned int kuMaxMarkers = 4;
    ZT_DisplayObjective* pxObjective = nullptr;
    ZT_DisplayMarker* apxMarkers[kuMaxMarkers] = {};
    unsigned int uNumMarkers = 0;

    bool HasMarker(ZT_DisplayMarker const* pxMarker) const;
    // False when full.
    bool Append(ZT_DisplayMarker* pxMarker);
    void Remove(ZT_DisplayMarker const* pxMarker);
};

struct ZT_Objective_ListBox_Entry
{
    unsigned int uObjectiveGuid = 999;
    unsigned int uPageHash = 0;
    unsigned int uTitleHash = 0;
    unsigned int uSecondHash = 0;
    uint8_t ucTemplate = 0;
    uint8_t ucCategory = 0;
    unsigned int uState = 5;
    uint8_t ucAreaFlag = 0;
    uint8_t ucSpecialFlag = 0;

    bool IsObjectiveTextEntry() const { return ucTemplate >= 3 && ucTemplate <= 5; }
};

class ZT_Actor_ObjectiveTracker
{
public:
    enum Category : uint8_t
    {
        ZT_OBJECTIVE_CATEGORY_PRIMARY = 0,
        ZT_OBJECTIVE_CATEGORY_OPTIONAL = 1,
        ZT_OBJECTIVE_CATEGORY_CHALLENGE = 2,
        ZT_OBJECTIVE_CATEGORY_NONE = 3,
    };
    static constexpr unsigned int kuNumLists = 3;
    static constexpr unsigned int kauListCapacity[kuNumLists] = {16, 8, 5};
    static constexpr unsigned int kuMaxTracked = 24;
    static constexpr unsigned int kuMaxRows = 30;
    static constexpr unsigned int kuMaxPendingReady = 15;
    // The mission blueprint's group counts drive loops: refused when
    // negative, capped here.
    static constexpr int kiMaxGroups = 64;
    static constexpr float kfDisplayTime = 5.0f;
    static constexpr unsigned int kuMaxChallengeRows = 5;

    // Notification kinds.
    static constexpr unsigned int kuNoteSpecial = 0x414707D4u;
    static constexpr unsigned int kuNoteNewOptional = 0xBAE6D6A6u;
    static constexpr unsigned int kuNoteNewPrimary = 0xC1DF01FCu;
    static constexpr unsigned int kuNoteCompleteOptional = 0xCBA9C9B3u;
    static constexpr unsigned int kuNoteCompletePrimary = 0x889AF94Fu;
    static constexpr unsigned int kuNoteFailed = 0xEBCF1ACAu;
    static constexpr unsigned int kuNoteCurrent = 0x6044A9FAu;
    static constexpr unsigned int kuNoteNearby = 0x478C2C40u;
    static constexpr unsigned int kuNoteUpdated = 0xBFCEC13Fu;
    static constexpr unsigned int kuTutorialPromptObjective = 74;

    static constexpr unsigned int kuTypeObjectives = 0x3FA06E5Au;
    static constexpr unsigned int kuBlueprintObjectiveIcons = 0x824F7581u;
    static constexpr unsigned int kuTypeStats = 0x068AC49Fu;

    explicit ZT_Actor_ObjectiveTracker(unsigned int uActorGuid);
    ~ZT_Actor_ObjectiveTracker();
    ZT_Actor_ObjectiveTracker(ZT_Actor_ObjectiveTracker const&) = delete;
    ZT_Actor_ObjectiveTracker& operator=(ZT_Actor_ObjectiveTracker const&) = delete;

    // ---- life cycle ----------------------------------------------------
    void Initialise();
    // The frame's main-thread step (the challenge statistics report).
    void Update();
    void HandleInput();
    void TriggerObjectivesOverlay();

    // ---- objectives ----------------------------------------------------
    // The last two arguments are ignored.
    void HandleObjectiveChanged(ZT_ClientEntity_Objective const* pxObjective, bool bSuppress, unsigned int uNewState,
                                unsigned int uChangeKind, unsigned int uArg5 = 0, unsigned int uArg6 = 0);
    void AddNewObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState);
    void AddPreExistingObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState);
    void UpdateObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState, bool bQuiet);
    void UpdateObjectiveText(ZT_ClientEntity_Objective const& rxObjective);
    void UpdatePriorityObjective(ZT_ClientEntity_Objective const& rxObjective);
    void SetDisplayObjectiveHidden(ZT_ClientEntity_Objective const& rxObjective, bool bHidden);
    void RemoveObjective(ZT_ClientEntity_Objective const& rxObjective);
    // Null when there is none.
    ZT_ClientEntity_Objective const* FindObjectiveToDisplayAsCurrent() const;
    // Index 0..4 of a list, else null.
    ZT_DisplayObjective* GetObjectiveFromIndex(unsigned int uIndex, unsigned int uCategory) const;
    Tolva_Collection_Vector<ZT_DisplayObjective*> const* GetObjectiveList(unsigned int uCategory) const;
    void AddNotification(unsigned int uKind, ZT_ClientEntity_Objective const* pxObjective);
    static unsigned int GetCategory(ZT_ClientEntity_Objective const& rxObjective);

    // ---- markers on screen ---------------------------------------------
    // Draws the showing markers of the primary, then the optional list on
    // the marker page (9): widget 42 bounds them; 43 and 44 (area) are a
    // primary objective's markers, 45 and 46 (area) the others', 47 a
    // special marker, each with the children "icon" (coloured by priority),
    // "distance" and "description" (texts while on screen).
    void Render();
    void RenderObjective(ZT_DisplayObjective& rxDisplay, unsigned int uCategory);
    void RenderObjectiveMarker(ZT_ClientEntity_ObjectiveMarker const* pxEntity, ZT_DisplayMarker& rxMarker);
    static constexpr int kiMarkerPage = 9;
    static constexpr int kiMarkerBoundsWidget = 42;
    static constexpr int kiWidgetPrimaryMarker = 43;
    static constexpr int kiWidgetPrimaryAreaMarker = 44;
    static constexpr int kiWidgetMarker = 45;
    static constexpr int kiWidgetAreaMarker = 46;
    static constexpr int kiWidgetSpecialMarker = 47;
    static constexpr unsigned int kuChildIcon = 0x00313C79u;
    static constexpr unsigned int kuChildDistance = 0x11318BF5u;
    static constexpr unsigned int kuChildDescription = 0x993583FCu;
    static constexpr unsigned int kuDistancePage = 0x0033155Fu;
    static constexpr unsigned int kuDistanceFormat = 0x1C4F633Du;
    // Every third frame while the view is not quiet (a notification
    // showing, new objectives pending, binoculars): each marker's line of
    // sight from the camera.
    void UpdateObjectiveListOpacity(unsigned int uCategory);
    // From the camera to the centre of the attached object's box (else the
    // marker), the player's actor ignored: the first thing hit is that
    // object, or nothing is hit.
    static bool IsMarkerInLOSOfPlayer(ZT_ClientEntity_ObjectiveMarker const& rxMarker, unsigned int uActorGuid);
    // Projected in place; in front of the camera and inside the rectangle
    // (edges included).
    static bool IsIndicatorOnScreen(Tolva_Vector_3& rxPosition, Tolva_Bounding_Rectangle const& rxRectangle);
    static float GetScreenEdgeTimeline() { return s_fScreenEdgeTimeline; }
    static float GetIconPopulationTimeline() { return s_fIconPopulationTimeline; }
    static ZT_ObjectiveTracker_Colour GetDefaultMarkerColour() { return s_xDefaultMarkerColour; }
    // The showing flags and display timers (challenge markers never show).
    void ThreadedUpdate();
    // The new marker, the nearby objective and its notification.
    void UpdateMarkerDisplayStatus();
    void CalculateDisplayStatusForList(unsigned int uCategory);
    bool IsMarkerShowing(unsigned int uMarkerGuid) const;
    // False when none (rxOut (0, 0, 0)).
    bool GetAppropriateObjectiveMarkerPos(unsigned int uObjectiveGuid, Tolva_Vector_3 const& xFrom, Tolva_Vector_3& rxOut) const;
    void FindNearbyObjectiveAndMarker(unsigned int& ruObjectiveGuid, unsigned int& ruMarkerGuid) const;
    void UpdateObjectivesInRange();
    void SetNewObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid);
    void HandleObjectiveMarkerDestruction(unsigned int uMarkerGuid);
    ZT_DisplayMarker const* GetNewMarker() const { return m_pxNewMarker; }
    unsigned int GetNearbyObjectiveGuid() const { return m_uNearbyObjectiveGuid; }
    unsigned int GetNearbyMarkerGuid() const { return m_uNearbyMarkerGuid; }
    static constexpr unsigned int kuHUDSettingAuthentic = 0x5765729Du;
    static constexpr unsigned int kuHUDSettingAuthenticPlus = 0x1989EDFCu;

    // ---- priorities ----------------------------------------------------
    void MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal);
    void ResetPriorityInfo(bool bLocal);
    void ResetPriorityInfo(ZT_DisplayObjective const* pxObjective);
    bool IsObjectivePriority(unsigned int uGuid, unsigned int uCategory, bool bLocal) const;
    bool IsMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, unsigned int uCategory, bool bLocal) const;
    ZT_PriorityInfo const& GetPriorityInfo(bool bLocal) const { return bLocal ? m_xLocalPriority : m_xCoopPriority; }

    // ---- tracked list --------------------------------------------------
    static bool IsObjectiveInTrackedList(unsigned int uGuid);
    static void AddObjectiveToTrackedList(unsigned int uGuid);
    static void RemoveObjectiveFromTrackedList(unsigned int uGuid);
    static Tolva_Collection_Vector<unsigned int> const& GetTrackedList() { return s_uTrackedObjectiveIDs; }
    bool ToggleObjectiveTracked(unsigned int uIndex);

    // ---- list box ------------------------------------------------------
    void BuildListboxEntries();
    static Tolva_Collection_Vector<ZT_Objective_ListBox_Entry> const& GetListboxEntries() { return s_xObjectiveListboxEntries; }
    // Each prints into the console output; false for an index outside the rows.
    static bool PopulateEntryTemplate(unsigned int uIndex);
    static bool PopulateObjectiveType(unsigned int uIndex);
    static bool PopulateIsObjectiveInState(unsigned int uState, unsigned int uIndex);
    static bool PopulateIsObjectiveVisible(unsigned int uIndex);
    bool PopulateIsObjectivePrioritised(unsigned int uIndex) const;
    bool PopulateObjectiveState(unsigned int uIndex) const;
    static bool PopulateIsObjectiveGroupComplete(unsigned int uIndex);
    static bool PopulateListboxObjectiveText(unsigned int uIndex, bool bChallenge);
    bool PopulateObjectiveIcon(unsigned int uIndex) const;
    static unsigned int GetObjectiveIconHash(bool bArea, unsigned int uCategory, bool bPrioritised, bool bSpecial);
    // -1 (as unsigned) for 999 or no row.
    static unsigned int GetIndexFromGuid(unsigned int uGuid);
    static unsigned int CalculateNumberOfLines(unsigned int uPage, unsigned int uString, float fLineHeight);
    static void CalculateObjectiveCompletionData();

    // ---- challenges ----------------------------------------------------
    void BuildChallengeListboxEntries();
    static void CalculateChallengeCompletionData();
    static void UpdateChallengeListboxValue(unsigned int uGuid, float fValue);
    // Every 0.33 s with exactly 5 challenges: the statistics' changes since
    // the last report (the first only takes the baseline).
    void UpdateChallengeObjectivesStatValues(float fFrameTime);
    static constexpr float kfStatReportInterval = 0.33f;
    // Destroys every challenge display objective.
    void DisableChallenges();
    static Tolva_Collection_Vector<ZT_ChallengeObjective_ListBox_Entry> const& GetChallengeListboxEntries()
    {
        return s_xChallengeListboxEntries;
    }
    // Row commands: false (nothing printed) for an index outside the rows.
    static bool Listbox_PopulateChallengeDescription(unsigned int uIndex);
    static bool Listbox_PopulateChallengeState(unsigned int uIndex);
    static bool Listbox_HasChallengeBeenBeatenBefore(unsigned int uIndex);
    static bool Listbox_PopulateCurrentScore(unsigned int uIndex);
    static bool Listbox_PopulateBestScore(unsigned int uIndex);
    static bool Listbox_ToggleChallengeTracked(unsigned int uIndex);
    static bool AreAnyChallengesTracked();
    // "%d:%.2d" of the whole seconds (clamped to the int range).
    static void FormatTime(wchar_t* wszBuffer, unsigned int uCapacity, float fSeconds);

    // ---- counts and console --------------------------------------------
    static unsigned int GetTotalPrimaryObjectives() { return s_uTotalPrimaryObjectives; }
    static unsigned int GetTotalSecondaryObjectives() { return s_uTotalSecondaryObjectives; }
    static unsigned int GetPrimaryObjectivesCompleted() { return s_uPrimaryObjectivesCompleted; }
    static unsigned int GetSecondaryObjectivesCompleted() { return s_uSecondaryObjectivesCompleted; }
    static unsigned int GetTotalChallenges() { return s_uTotalChallenges; }
    static unsigned int GetChallengesCompleted() { return s_uChallengesCompleted; }
    static int GetTrackedChallengeIndex() { return s_iTrackedChallengeIndex; }
    using Colour = ZT_ObjectiveTracker_Colour;
    static Colour GetPriorityMarkerColour() { return s_xPriorityMarkerColour; }
    static Colour GetCoopPriorityColour() { return s_xCoopPriorityColour; }
    static float GetNewMarkerDisplayLifetime() { return fNEW_MARKER_DISPLAY_LIFETIME; }
    unsigned int GetPendingNewObjectives() const { return m_uPendingNewObjectives; }
    bool IsObjectiveNotificationShowing() const { return m_bObjectiveNotificationShowing; }
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static void Test_Reset();

private:
    Tolva_Blueprint const* FindMissionObjectiveList() const;
    ZT_DisplayObjective* FindDisplayObjective(unsigned int uGuid, unsigned int uCategory) const;
    ZT_DisplayObjective* MakeDisplayObjective(ZT_ClientEntity_Objective const& rxObjective, unsigned int uState,
                                              unsigned int uCategory) const;
    void DestroyDisplayObjective(ZT_DisplayObjective* pxObjective);
    void DestroyAllDisplayObjectives();
    void MakeMarkerPriority(ZT_PriorityInfo& rxInfo, unsigned int uMarkerGuid);
    void TakeRememberedPriorities(ZT_DisplayObjective& rxDisplay);
    static void ApplyHiddenFlag(ZT_DisplayObjective& rxDisplay, bool bHidden);

    bool m_bHideMarkers = false;
    unsigned int m_uActorGuid;
    bool m_bObjectiveNotificationShowing = true;
    ZT_PriorityInfo m_xLocalPriority;
    ZT_PriorityInfo m_xCoopPriority;
    ZT_DisplayMarker* m_pxNewMarker = nullptr;
    float m_fNewMarkerTimer = 0.0f;
    unsigned int m_uPendingNewObjectives = 0;
    Tolva_Collection_Vector<ZT_DisplayObjective*> m_axObjectiveLists[kuNumLists];
    float m_fStatUpdateTimer = 1.0f;
    unsigned int m_uNearbyObjectiveGuid = 999;
    unsigned int m_uNearbyMarkerGuid = 999;
    bool m_bStatBaselineTaken = false;
    float m_afLastStatValues[5] = {};
    float m_afLastSecondStatValues[5] = {};

    static Tolva_Collection_Vector<unsigned int> s_uTrackedObjectiveIDs;
    static Tolva_Collection_Vector<ZT_Objective_ListBox_Entry> s_xObjectiveListboxEntries;
    static Tolva_Collection_Vector<ZT_ChallengeObjective_ListBox_Entry> s_xChallengeListboxEntries;
    static inline unsigned int s_uTotalPrimaryObjectives = 0;
    static inline unsigned int s_uTotalSecondaryObjectives = 0;
    static inline unsigned int s_uTotalChallenges = 0;
    static inline unsigned int s_uPrimaryObjectivesCompleted = 0;
    static inline unsigned int s_uSecondaryObjectivesCompleted = 0;
    static inline unsigned int s_uChallengesCompleted = 0;
    static inline int s_iTrackedChallengeIndex = -1;
    static inline Colour s_xPriorityMarkerColour;
    static inline Colour s_xCoopPriorityColour;
    static inline Colour s_xDefaultMarkerColour;
    static inline float s_fScreenEdgeTimeline = 0.0f;
    static inline float s_fIconPopulationTimeline = 0.0f;
    static inline float s_fIconFadeInTime = 0.0f;
    static inline float fNEW_MARKER_DISPLAY_LIFETIME = 1.0f;
};
