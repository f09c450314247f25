/*
 * Keeps notifications in a linked queue ordered by priority, highest at the head, and owns each
 * one from the moment it is queued. Queueing finds the place among entries of equal priority, and
 * may drop a head whose time has almost run out. Update counts down the head's timer, or all
 * timers when m_bUpdateAllTimers is set, and erases the head once it expires. A change of head
 * usually starts m_fEntryDelay, which holds back the countdown for a moment. Pointers into the
 * queue are good only until the next call that erases an entry.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Notification.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace
{
constexpr unsigned int kuTimerParam = Tolva_GetHashID("Timer");
constexpr unsigned int kuAllowDuplicatesParam = Tolva_GetHashID("AllowDuplicates");
} // namespace

ZT_HUD_NotificationHandler::~ZT_HUD_NotificationHandler()
{
    for (ZT_HUD_Notification* pxNotification : m_xQueue)
        delete pxNotification;
    m_xQueue.Clear();
}

// Takes ownership of pxNew. Without a field index or the behind flag it goes in front of its
// equals: 3 queued into 5, 3, 1 lands just after the 5. An empty queue takes it with the entry
// delay unchanged.
void ZT_HUD_NotificationHandler::QueueNotification_Internal(ZT_HUD_Notification* pxNew, int iFieldIndex)
{
    if (!pxNew)
        return;
    if (m_xQueue.IsEmpty())
    {
        m_xQueue.PushBack(pxNew);
        return;
    }
    int const iPriority = pxNew->GetPriority();
    Queue::Node* pxFirst = m_xQueue.GetHead();
    while (pxFirst && pxFirst->m_xData->GetPriority() > iPriority)
        pxFirst = m_xQueue.GetNext(pxFirst);
    // Every queued entry has a higher priority, so the new one goes last and the head stays the
    // same.
    if (!pxFirst)
    {
        m_xQueue.PushBack(pxNew);
        return;
    }

    Queue::Node* pxPosition = pxFirst; // null: append
    bool const bBehind = pxNew->GetQueueBehindEquals();
    if (pxFirst->m_xData->GetPriority() == iPriority && (iFieldIndex != -1 || bBehind))
    {
        // Null when no index was given or the new notification's slot is empty; the search then
        // goes by priority alone.
        ZT_HUD_NotificationField const* pxField =
            iFieldIndex >= 0 ? pxNew->GetField(static_cast<unsigned int>(iFieldIndex)) : nullptr;
        bool bMatched = false;
        bool bPlaced = false;
        for (Queue::Node* pxNode = pxFirst; pxNode; pxNode = m_xQueue.GetNext(pxNode))
        {
            ZT_HUD_Notification const& rxQueued = *pxNode->m_xData;
            bool const bOtherPriority = rxQueued.GetPriority() != iPriority;
            if (pxField)
            {
                ZT_HUD_NotificationField const* pxOther = rxQueued.GetField(static_cast<unsigned int>(iFieldIndex));
                if (pxOther && *pxOther == *pxField)
                {
                    // In front of the first match, or behind the run of matches. With fields A, A,
                    // B at one priority and a new A, the first way stops at the leading A; the
                    // second passes both and stops at B.
                    if (!bBehind)
                    {
                        pxPosition = pxNode;
                        bPlaced = true;
                        break;
                    }
                    bMatched = true;
                }
                else if (bOtherPriority || bMatched)
                {
                    pxPosition = pxNode;
                    bPlaced = true;
                    break;
                }
            }
            else if (bOtherPriority)
            {
                // The first entry of another priority ends the run of equals, so inserting before
                // it puts the new one behind them all.
                pxPosition = pxNode;
                bPlaced = true;
                break;
            }
        }
        // The search reached the tail without finding a place. With the behind flag the new one is
        // appended: 5, 3, 3 and a new 3 give the new one last.
        if (!bPlaced)
            pxPosition = bBehind ? nullptr : pxFirst;
    }

    if (pxPosition)
        InsertNotification(pxPosition, pxNew);
    else
        m_xQueue.PushBack(pxNew);
    // Tested after the insertion, because InsertNotification may have removed the old head and so
    // made the new one the front.
    if (m_xQueue.GetHead()->m_xData == pxNew)
        m_fEntryDelay = kfEntryDelay;
}

// Inserts before pxPosition. If that is the head and it has less than kfReplaceFrontBelow left,
// the head is deleted and the new one takes its place.
void ZT_HUD_NotificationHandler::InsertNotification(Queue::Node* pxPosition, ZT_HUD_Notification* pxNotification)
{
    Queue::Node* pxHead = m_xQueue.GetHead();
    if (pxPosition && pxPosition == pxHead)
    {
        float const fLeft = pxHead->m_xData->GetTimer();
        // Permanent is -1.0, which a less-than test alone could take for a timer that has run out.
        if (fLeft != ZT_HUD_Notification::kfPermanent && fLeft < kfReplaceFrontBelow)
        {
            Queue::Node* pxNext = m_xQueue.GetNext(pxHead);
            delete pxHead->m_xData;
            m_xQueue.EraseNode(pxHead);
            // The old position was the node just erased, so the insertion must use its successor.
            pxPosition = pxNext;
        }
    }
    m_xQueue.InsertBefore(pxPosition, pxNotification);
}

// The head test must come before the node is erased. bDelay has an effect only for the head;
// removing an entry further back never starts the delay.
void ZT_HUD_NotificationHandler::Erase(Queue::Node* pxNode, bool bDelay)
{
    if (bDelay && pxNode == m_xQueue.GetHead())
        m_fEntryDelay = kfEntryDelay;
    delete pxNode->m_xData;
    m_xQueue.EraseNode(pxNode);
}

void ZT_HUD_NotificationHandler::RemoveNotificationByID_Internal(unsigned int uID)
{
    for (Queue::Node* pxNode = m_xQueue.GetHead(); pxNode; pxNode = m_xQueue.GetNext(pxNode))
        if (pxNode->m_xData->GetID() == uID)
        {
            Erase(pxNode, true);
            // Stops at the first match; going on would step from the node just erased.
            return;
        }
}

void ZT_HUD_NotificationHandler::RemoveNotificationByTextID_Internal(unsigned int uPage, unsigned int uString)
{
    for (Queue::Node* pxNode = m_xQueue.GetHead(); pxNode; pxNode = m_xQueue.GetNext(pxNode))
        if (pxNode->m_xData->HasTextField(uPage, uString))
        {
            Erase(pxNode, true);
            return;
        }
}

void ZT_HUD_NotificationHandler::RemoveAllNotificationsByType_Internal(unsigned int uBlueprintHash)
{
    Queue::Node* pxNode = m_xQueue.GetHead();
    while (pxNode)
    {
        // The successor is read first, since Erase destroys the node.
        Queue::Node* pxNext = m_xQueue.GetNext(pxNode);
        if (pxNode->m_xData->GetBlueprintHash() == uBlueprintHash)
            Erase(pxNode, true);
        pxNode = pxNext;
    }
}

void ZT_HUD_NotificationHandler::RemoveAllNotifications_Internal()
{
    for (ZT_HUD_Notification* pxNotification : m_xQueue)
        delete pxNotification;
    m_xQueue.Clear();
}

// Drops the head without starting an entry delay, unlike expiry and the Remove methods that go
// through Erase.
void ZT_HUD_NotificationHandler::PopFrontNotification()
{
    if (Queue::Node* pxHead = m_xQueue.GetHead())
        Erase(pxHead, false);
}

// Runs once per frame: timers first, then expiry, then the delay. Only the head is tested for
// expiry, so at most one entry goes per call; others that have run out wait until they reach the
// front.
void ZT_HUD_NotificationHandler::Update()
{
    if (Queue::Node* pxHead = m_xQueue.GetHead())
    {
        if (m_bUpdateAllTimers)
            for (ZT_HUD_Notification* pxNotification : m_xQueue)
                UpdateEntryTimer(*pxNotification);
        else
            UpdateEntryTimer(*pxHead->m_xData);
        float const fLeft = pxHead->m_xData->GetTimer();
        if (fLeft != ZT_HUD_Notification::kfPermanent && fLeft <= 0.0f)
            Erase(pxHead, true);
    }
    // The delay becomes exactly 0 one update after it runs out: 0.05 with steps of 0.03 goes to
    // 0.02, -0.01, then 0. UpdateEntryTimer compares with 0.0 and relies on this.
    m_fEntryDelay = m_fEntryDelay > 0.0f ? m_fEntryDelay - Tolva_Timers::GetGameTime() : 0.0f;
}

void ZT_HUD_NotificationHandler::UpdateEntryTimer(ZT_HUD_Notification& rxNotification) const
{
    float const fLeft = rxNotification.GetTimer();
    if (fLeft == ZT_HUD_Notification::kfPermanent)
        return;
    // The entry delay holds the timer back only when the head alone is counted. A cutscene
    // controlling the camera stops the countdown in both modes.
    if ((m_fEntryDelay == 0.0f || m_bUpdateAllTimers) && Tolva_Render::GetNumCutscenesControllingCamera() == 0)
        rxNotification.SetTimer(fLeft - Tolva_Timers::GetGameTime());
}

// Restarts every queued entry of this type from its blueprint's timer, or from 300 when the
// blueprint names none. True if at least one was reset; a missing blueprint resets nothing.
bool ZT_HUD_NotificationHandler::ResetEntryTimer_Internal(unsigned int uBlueprintHash)
{
    bool bReset = false;
    for (ZT_HUD_Notification* pxNotification : m_xQueue)
    {
        if (pxNotification->GetBlueprintHash() != uBlueprintHash)
            continue;
        Tolva_Blueprint const* pxBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uBlueprintHash);
        if (!pxBP)
            continue;
        pxNotification->SetTimer(pxBP->GetParameterAsFloat(kuTimerParam, ZT_HUD_Notification::kfDefaultTimer));
        bReset = true;
    }
    return bReset;
}

// Goes by type alone, not by fields. A blueprint that allows duplicates never has one, whatever is
// queued.
bool ZT_HUD_NotificationHandler::HasDuplicate(Tolva_Blueprint const& rxBlueprint) const
{
    if (rxBlueprint.GetParameterAsBool(kuAllowDuplicatesParam, false))
        return false;
    unsigned int const uHash = rxBlueprint.GetHashID();
    for (ZT_HUD_Notification const* pxNotification : m_xQueue)
        if (pxNotification->GetBlueprintHash() == uHash)
            return true;
    return false;
}

// Walks from the head, which is position 0; null past the end. The queue keeps ownership of the
// result.
ZT_HUD_Notification* ZT_HUD_NotificationHandler::GetNotificationByIndex(unsigned int uPosition) const
{
    Queue::Node* pxNode = m_xQueue.GetHead();
    for (unsigned int u = 0; pxNode && u < uPosition; ++u)
        pxNode = m_xQueue.GetNext(pxNode);
    return pxNode ? pxNode->m_xData : nullptr;
}

// A string hash of 0 accepts any entry of the type; otherwise one of its localised text fields
// must hold that string, on whichever page.
bool ZT_HUD_NotificationHandler::QueueContainsNotificationOfType(unsigned int uBlueprintHash, unsigned int uString) const
{
    for (ZT_HUD_Notification const* pxNotification : m_xQueue)
        if (pxNotification->GetBlueprintHash() == uBlueprintHash && (uString == 0 || pxNotification->HasTextField(uString)))
            return true;
    return false;
}
