#pragma once
// ZT_HUD_NotificationHandler: one queue of HUD notifications, kept in
// non-increasing priority order; the front is what the single-message pages
// show. The handler owns what it queues.
//
// Queueing (QueueNotification_Internal, field index -1 for none):
// - into an empty queue: at the front, shown at once;
// - before the first notification of lower priority;
// - among equal priorities, with no field index and the queue-behind-equals
//   flag clear: newest first;
// - otherwise grouped by the field at the index: with the flag clear before
//   the first equal-priority notification with an equal field; with the flag
//   set behind the first run with an equal field (whatever its priority) or
//   behind the whole priority.
// A new front hides the queue's fields for the 0.3 s entry delay; a front it
// displaces with under 2 s left (and not permanent) is dropped for good.
//
// Per frame (Update): the front's timer (every timer with update-all) counts
// the game-time step down while the entry delay is 0 and no cutscene holds
// the camera; an expired front goes, starting the entry delay again.
//
// Threads: main thread only.

#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

class ZT_HUD_Notification;
class Tolva_Blueprint;

class ZT_HUD_NotificationHandler
{
public:
    using Queue = Tolva_Collection_LinkedList<ZT_HUD_Notification*>;
    static constexpr float kfEntryDelay = 0.3f;
    static constexpr float kfReplaceFrontBelow = 2.0f;

    ZT_HUD_NotificationHandler() = default;
    ~ZT_HUD_NotificationHandler();
    ZT_HUD_NotificationHandler(ZT_HUD_NotificationHandler const&) = delete;
    ZT_HUD_NotificationHandler& operator=(ZT_HUD_NotificationHandler const&) = delete;

    // Takes ownership; a null notification is ignored.
    void QueueNotification_Internal(ZT_HUD_Notification* pxNotification, int iFieldIndex);
    // Inserts before pxPosition (null: at the back), dropping a displaced
    // front that has under 2 s left.
    void InsertNotification(Queue::Node* pxPosition, ZT_HUD_Notification* pxNotification);

    void RemoveNotificationByID_Internal(unsigned int uID);
    void RemoveNotificationByTextID_Internal(unsigned int uPage, unsigned int uString);
    void RemoveAllNotificationsByType_Internal(unsigned int uBlueprintHash);
    void RemoveAllNotifications_Internal();
    void PopFrontNotification();

    void Update();
    void UpdateEntryTimer(ZT_HUD_Notification& rxNotification) const;

    bool ResetEntryTimer_Internal(unsigned int uBlueprintHash);
    bool HasDuplicate(Tolva_Blueprint const& rxBlueprint) const;
    ZT_HUD_Notification* GetNotificationByIndex(unsigned int uPosition) const;
    bool QueueContainsNotificationOfType(unsigned int uBlueprintHash, unsigned int uString) const;

    float GetEntryDelay() const { return m_fEntryDelay; }
    bool GetUpdateAllTimers() const { return m_bUpdateAllTimers; }
    void SetUpdateAllTimers(bool bAll) { m_bUpdateAllTimers = bAll; }
    unsigned int GetCount() const { return m_xQueue.GetCount(); }
    Queue const& GetQueue() const { return m_xQueue; }

private:
    // Erases the node and destroys its notification; the front's removal
    // starts the entry delay when bDelay.
    void Erase(Queue::Node* pxNode, bool bDelay);

    float m_fEntryDelay = 0.0f;
    bool m_bUpdateAllTimers = false;
    Queue m_xQueue;
};
