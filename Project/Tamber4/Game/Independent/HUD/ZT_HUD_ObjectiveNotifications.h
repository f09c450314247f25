#pragma once
// ZT_HUD_ObjectiveNotifications: the operations of the objective-update and
// major-objective-complete notification policies. The objective tracker
// raises every objective notification through CreateAndQueueNotification:
// ordinary updates go to the objective-update queue (grouped by the
// objective's group heading, field 2; a newer update about the same
// objective replaces older ones of no higher priority), completions that
// earn experience to the major-objective-complete queue.
//
//   ZT_HUD_ObjectiveNotifications::CreateAndQueueNotification(0xC1DF01FC, pxObjective);
//
// Fields (both queues): 0 the update line, 1 the objective's icon, 2 its
// group heading, 3 its text, 4 its state (float), 5 its guid, 6 its category,
// 7 the experience line (at most 31 characters).
//
// Sounds go through ZT_HUD_ObjectiveNotifications_Neighbours (installable;
// by default the sound events play them).
//
// Threads: main thread.

class ZT_ClientEntity_Objective;
class ZT_HUD_Notification;

class ZT_HUD_ObjectiveNotifications_Neighbours
{
public:
    virtual ~ZT_HUD_ObjectiveNotifications_Neighbours() = default;
    static ZT_HUD_ObjectiveNotifications_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ObjectiveNotifications_Neighbours* pxNeighbours);
    // A two-dimensional sound event without position or owner, at scale 1
    // (nothing for 0 or an event the sound events do not know).
    virtual void PlaySoundEvent(unsigned int uEventHash);
};

class ZT_HUD_ObjectiveNotifications
{
public:
    static constexpr unsigned int kuCurrentObjective = 0x6044A9FAu;
    static constexpr unsigned int kuNearbyObjective = 0x478C2C40u;
    static constexpr unsigned int kuNewPrimary = 0xC1DF01FCu;
    static constexpr unsigned int kuNewOptional = 0xBAE6D6A6u;
    static constexpr unsigned int kuRewardTypeObjective = 9;

    // ---- objective-update policy ----------------------------------------
    static void CreateAndQueueNotification(unsigned int uBlueprintHash, ZT_ClientEntity_Objective const* pxObjective);
    static void RemoveNotification(unsigned int uBlueprintHash);
    static void RemoveNonPermanentNotification(unsigned int uBlueprintHash);
    static bool IsPermanentNotificationType(unsigned int uBlueprintHash);
    static bool IsCurrentObjectiveNotificationShowing();
    static bool IsNearbyObjectiveNotificationInQueue();
    // Some queued notification is of that blueprint.
    static bool IsQueued(unsigned int uBlueprintHash);
    // The front is of that blueprint.
    static bool IsFrontOfType(unsigned int uBlueprintHash);
    // True when a removed notification stood at the front.
    static bool ClearRelatedNotifications(ZT_HUD_Notification const& rxNotification);
    static unsigned int FindObjectiveIconBlueprintParam(ZT_ClientEntity_Objective const& rxObjective);
    static void UpdateFrontNotification();
    static void Update();
    // The completion experience after the replay rule (before the award).
    static int CalculateCompletionXP(ZT_ClientEntity_Objective const& rxObjective, unsigned int uCategory);
    // The entry template number at the position; false when the entry does
    // not exist or does not continue the front's blueprint.
    static bool GetEntryTemplate(unsigned int uPosition, int& riTemplate);
    static unsigned int GetCurrentListboxSize() { return s_uCurrentListboxSize; }
    static void SetLineHeight(float fHeight) { s_fLineHeight = fHeight; }

    // ---- major-objective-complete policy --------------------------------
    static void UpdateMajor();
    // Both policies' frame hooks, after their queues' own updates.
    static void UpdateAfterQueues()
    {
        Update();
        UpdateMajor();
    }

    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static void Test_Reset();

private:
    static inline unsigned int s_uCurrentListboxSize = 0;
    static inline unsigned int s_uFrontNotificationID = 0;
    static inline unsigned int s_uFrontNotificationBP = 0;
    static inline bool s_ObjectivesVisibility = true;
    static inline float s_fLineHeight = -1.0f;
    static inline unsigned int s_uMajorFrontNotificationID = 0;
};
