/*
 * Spreads the server entities' client updates over several frames. The list hashes its entries by
 * guid into buckets; a sweep visits a share of them each frame, and the current bucket and resume
 * entry remember where it stopped. Entities that are due are collected in an array, which then
 * creates the messages, fills them on the workers or the calling thread, and sends them in order.
 * FinishClientUpdates has to end each sweep, since only then does the next one start at the first
 * bucket.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

namespace Tolva_Entity_PeriodicClientUpdateList_Local
{
namespace
{
// The entity's client half gets its update (routing 2).
constexpr unsigned int kuClientHalfTarget = 2;

// An entity without a pending message is skipped. Clearing the pointer after the send keeps the
// same message from going out twice.
void SendPendingMessage(Tolva_Entity_Server* pxEntity)
{
    if (Tolva_Message* const pxMessage = pxEntity->GetPendingClientUpdateMessage())
    {
        pxEntity->Send(pxMessage, kuClientHalfTarget);
        pxEntity->SetPendingClientUpdateMessage(nullptr);
    }
}

// Due times are milliseconds since start and wrap after about 49 days; the
// difference taken as signed stays right across the wrap.
bool HasReached(uint32_t uNow, uint32_t uDue) { return static_cast<int32_t>(uNow - uDue) >= 0; }
}   // namespace
}   // namespace Tolva_Entity_PeriodicClientUpdateList_Local

// ---------------------------------------------------------------------------
// Entry

unsigned int Tolva_Entity_PeriodicClientUpdateList_Node::GetGuid() const
{
    // The guid is read through the entity, not stored, so an entry must be removed before its
    // entity is deleted.
    return m_pxEntity->GetGuid();
}

// ---------------------------------------------------------------------------
// List

Tolva_Entity_PeriodicClientUpdateList::Tolva_Entity_PeriodicClientUpdateList() = default;

Tolva_Entity_PeriodicClientUpdateList::~Tolva_Entity_PeriodicClientUpdateList()
{
    Reset();
}

// Deletes the entries but not the entities, which the list does not own. The sweep position is
// cleared too, as the resume entry would point at freed memory.
void Tolva_Entity_PeriodicClientUpdateList::Reset()
{
    for (Node*& rpxBucket : m_apxBuckets)
    {
        while (Node* const pxEntry = rpxBucket)
        {
            rpxBucket = pxEntry->m_pxNext;
            delete pxEntry;
        }
    }
    m_uCurrentBucket = 0;
    m_pxResumeEntry = nullptr;
    m_uNumUpdatesPerFrame = 0;
    m_uNumEntries = 0;
}

uint32_t Tolva_Entity_PeriodicClientUpdateList::CountDownVisits()
{
    // Without an external network the count is 1, so the next visit already brings it to 0 and
    // sends the update.
    return Tolva_Network::IsExternalNetworkActive() ? kuNetworkCountDown : 1u;
}

Tolva_Entity_PeriodicClientUpdateList::Node* Tolva_Entity_PeriodicClientUpdateList::AddEntry(Tolva_Entity_Server* pxEntity,
                                                                                              uint32_t uMode, uint32_t uValue)
{
    Node* const pxEntry = new Node;
    pxEntry->m_pxEntity = pxEntity;
    pxEntry->m_uMode = uMode;
    pxEntry->m_uValue = uValue;
    // The mask picks the bucket from the guid's low bits, which works as a remainder only if the
    // number of buckets is a power of two. The guid must not change while the entity is listed, or
    // removal would search another bucket.
    Node*& rpxBucket = m_apxBuckets[pxEntity->GetGuid() & (kuNumBuckets - 1)];
    // New entries go to the head of the bucket. If the sweep has already begun or passed that
    // bucket, the entry waits for the next sweep.
    pxEntry->m_pxNext = rpxBucket;
    rpxBucket = pxEntry;
    ++m_uNumEntries;
    return pxEntry;
}

void Tolva_Entity_PeriodicClientUpdateList::AddToList(Tolva_Entity_Server* pxEntity)
{
    AddEntry(pxEntity, kuModeAlways, 0);
}

// Changes the existing entry in place or adds one. Turning the mode off starts a count-down, so
// one more update still follows.
Tolva_Entity_PeriodicClientUpdateList::Node* Tolva_Entity_PeriodicClientUpdateList::SetAlwaysUpdate(Tolva_Entity_Server* pxEntity,
                                                                                                     bool bAlways)
{
    uint32_t const uMode = bAlways ? kuModeAlways : kuModeCountDown;
    uint32_t const uValue = bAlways ? 0u : CountDownVisits();
    Node* const pxEntry = FindEntry(pxEntity->GetGuid());
    if (!pxEntry)
        return AddEntry(pxEntity, uMode, uValue);
    pxEntry->m_uMode = uMode;
    pxEntry->m_uValue = uValue;
    return pxEntry;
}

Tolva_Entity_PeriodicClientUpdateList::Node* Tolva_Entity_PeriodicClientUpdateList::UpdateNeeded(Tolva_Entity_Server* pxEntity)
{
    Node* const pxEntry = FindEntry(pxEntity->GetGuid());
    if (!pxEntry)
        return AddEntry(pxEntity, kuModeCountDown, CountDownVisits());
    // An entry in always mode is sent at every visit anyway and is left alone. A timed one goes
    // back to counting down, and one already counting starts its count again.
    if (pxEntry->m_uMode != kuModeAlways)
    {
        pxEntry->m_uMode = kuModeCountDown;
        pxEntry->m_uValue = CountDownVisits();
    }
    return pxEntry;
}

bool Tolva_Entity_PeriodicClientUpdateList::RemoveFromList(Tolva_Entity_Server const* pxEntity)
{
    // Walks the links rather than the entries, so unlinking the first entry needs no special case.
    // The match is on the entity's address, so another entity with the same guid is not removed.
    Node** ppxLink = &m_apxBuckets[pxEntity->GetGuid() & (kuNumBuckets - 1)];
    while (Node* const pxEntry = *ppxLink)
    {
        if (pxEntry->m_pxEntity == pxEntity)
        {
            // The sweep may be about to resume at this very entry; moving it on to the next keeps
            // it off freed memory.
            if (m_pxResumeEntry == pxEntry)
                m_pxResumeEntry = pxEntry->m_pxNext;
            *ppxLink = pxEntry->m_pxNext;
            delete pxEntry;
            --m_uNumEntries;
            return true;
        }
        ppxLink = &pxEntry->m_pxNext;
    }
    return false;
}

Tolva_Entity_PeriodicClientUpdateList::Node* Tolva_Entity_PeriodicClientUpdateList::FindEntry(unsigned int uGuid) const
{
    for (Node* pxEntry = m_apxBuckets[uGuid & (kuNumBuckets - 1)]; pxEntry; pxEntry = pxEntry->m_pxNext)
        if (pxEntry->GetGuid() == uGuid)
            return pxEntry;
    return nullptr;
}

Tolva_Entity_Server* Tolva_Entity_PeriodicClientUpdateList::FindEntity(unsigned int uGuid, bool bSkipDestroyed) const
{
    // Passing over a destroyed entity does not end the search, so a live one with the same guid
    // further down the bucket is still found.
    for (Node* pxEntry = m_apxBuckets[uGuid & (kuNumBuckets - 1)]; pxEntry; pxEntry = pxEntry->m_pxNext)
        if (pxEntry->GetGuid() == uGuid && !(bSkipDestroyed && pxEntry->m_pxEntity->IsDestroyed()))
            return pxEntry->m_pxEntity;
    return nullptr;
}

int Tolva_Entity_PeriodicClientUpdateList::GetUpdateMode(unsigned int uGuid) const
{
    Node const* const pxEntry = FindEntry(uGuid);
    return pxEntry ? static_cast<int>(pxEntry->m_uMode) : -1;
}

void Tolva_Entity_PeriodicClientUpdateList::CalculateNumUpdatesPerFrame()
{
    // Frames in a tenth of a second. Below one frame (a rate under 10, or
    // no rate yet: 0 before the clock's first frame) the whole list is one
    // call's work rather than a division by zero.
    float const fFramesPerSweep = Tolva_Timers::GetFrameRate() * 0.1f;
    // Written as a negated comparison so that a rate that is not a number also takes this branch.
    if (!(fFramesPerSweep >= 1.0f))
    {
        m_uNumUpdatesPerFrame = m_uNumEntries;
        return;
    }
    // At 60 frames a second a sweep takes 6 frames: 100 entries give 16 a frame, and the 4 left
    // over fall to FinishClientUpdates. With 5 entries the share is 0, and all of them are left to
    // it.
    m_uNumUpdatesPerFrame = static_cast<uint32_t>(static_cast<float>(m_uNumEntries) / fFramesPerSweep);
}

void Tolva_Entity_PeriodicClientUpdateList::DoSomeClientUpdates()
{
    // Zero means the share has not been worked out for this sweep. Once set it stays fixed until
    // FinishClientUpdates clears it, even if the list or the frame rate changes.
    if (m_uNumUpdatesPerFrame == 0)
        CalculateNumUpdatesPerFrame();
    DoClientUpdates();
}

void Tolva_Entity_PeriodicClientUpdateList::FinishClientUpdates()
{
    // The number of all entries is budget enough for whatever the sweep has not reached yet. The
    // walk goes on from the stored position, so entries already visited are not visited again.
    m_uNumUpdatesPerFrame = m_uNumEntries;
    DoClientUpdates();
    m_uNumUpdatesPerFrame = 0;
    m_uCurrentBucket = 0;
    m_pxResumeEntry = nullptr;
}

// Moves the sweep position to where it would stand after uSlices frames, without visiting or
// sending. With 16 updates a frame, 3 slices pass over 48 entries.
void Tolva_Entity_PeriodicClientUpdateList::TakeUpSweepAfter(uint32_t uSlices)
{
    m_uCurrentBucket = 0;
    m_pxResumeEntry = nullptr;
    CalculateNumUpdatesPerFrame();
    // Multiplied in 64 bits, so a large slice count cannot wrap round to a small number of
    // entries.
    uint64_t uPassed = static_cast<uint64_t>(uSlices) * m_uNumUpdatesPerFrame;
    while (m_uCurrentBucket < kuNumBuckets && uPassed != 0)
    {
        Node* pxEntry = m_pxResumeEntry ? m_pxResumeEntry : m_apxBuckets[m_uCurrentBucket];
        m_pxResumeEntry = nullptr;
        while (pxEntry && uPassed != 0)
        {
            --uPassed;
            pxEntry = m_pxResumeEntry = pxEntry->m_pxNext;
        }
        if (!pxEntry)
            ++m_uCurrentBucket;
    }
}

void Tolva_Entity_PeriodicClientUpdateList::VisitEntry(Node* pxEntry, uint32_t uNow)
{
    Tolva_Entity_Server* const pxEntity = pxEntry->m_pxEntity;
    // This comes before the mode is looked at, so an inactive entity's count-down stands still and
    // resumes once it is active.
    if (pxEntity->IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities() || !pxEntity->IsEntityActive())
        return;
    switch (pxEntry->m_uMode)
    {
    case kuModeAlways:
        break;
    case kuModeCountDown:
        if (--pxEntry->m_uValue != 0)
            break;
        if (!Tolva_Network::IsExternalNetworkActive())
        {
            // A one-shot update: the entry goes, the update is still sent.
            RemoveFromList(pxEntity);
            break;
        }
        // From now on every five seconds, from a random phase so that the
        // entities do not all come due on one frame.
        pxEntry->m_uMode = kuModeTimed;
        pxEntry->m_uValue = uNow + 100u + Tolva_Random::s_xSharedGenerator.GetIntBelow(kuTimedIntervalMs - 99u);
        break;
    case kuModeTimed:
        if (!Tolva_Entity_PeriodicClientUpdateList_Local::HasReached(uNow, pxEntry->m_uValue))
            return;
        // Counted from the due time, not from now, so a late visit does not shift the phase: due
        // at 12000 and visited at 12080, the next is due five seconds after 12000.
        pxEntry->m_uValue += kuTimedIntervalMs;
        break;
    default:
        return;
    }
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::AddToList(pxEntity);
}

// Collects the due entities within the budget, then creates, fills and sends their messages before
// returning. The order matters: the fill step works on messages created before it.
void Tolva_Entity_PeriodicClientUpdateList::DoClientUpdates()
{
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Reset();
    // The frames' clock: a fixed-frame run sends its timed updates on the
    // same frames whatever the machine's load.
    uint32_t const uNow = Tolva_Timers::GetFrameClockMilliSeconds();
    uint32_t uBudget = m_uNumUpdatesPerFrame;
    while (m_uCurrentBucket < kuNumBuckets && uBudget != 0)
    {
        Node* pxEntry = m_pxResumeEntry ? m_pxResumeEntry : m_apxBuckets[m_uCurrentBucket];
        m_pxResumeEntry = nullptr;
        while (pxEntry && uBudget != 0)
        {
            // Every visited entry costs budget, also one that is inactive or not yet due, so the
            // budget bounds the walk and not the number of messages.
            --uBudget;
            // The next entry is stored before the visit because a one-shot visit deletes the
            // current one. If the budget runs out here, this is also where the next call resumes.
            m_pxResumeEntry = pxEntry->m_pxNext;
            VisitEntry(pxEntry, uNow);
            pxEntry = m_pxResumeEntry;
        }
        // The bucket is left only when its chain has ended. With a budget of 3 and buckets of 2
        // and 4 entries, the call stops in the second bucket with its second entry to resume at.
        if (!pxEntry)
            ++m_uCurrentBucket;
    }
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::DoCreateMessages();
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::DoThreadedUpdate();
    Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::WaitForThreadedUpdatesAndSendMsgs();
}

// ---------------------------------------------------------------------------
// Fill step

Tolva_Entity_Server** Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::s_pxEntityPointers = nullptr;
uint32_t Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::s_uNumEntities = 0;
uint32_t Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::s_uCurrentSize = 0;
Tolva_Task_Array* Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::s_pxTask = nullptr;

// Each part is built only if it is missing, so a second call changes nothing. If the first Grow
// fails, AddToList tries again when an entity is added.
void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Initialise()
{
    if (!s_pxEntityPointers)
        Grow();
    if (!s_pxTask)
        s_pxTask = new Tolva_Task_Array(0, 0, kuEntitiesPerSlice, &DoTask, nullptr);
}

void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Shutdown()
{
    delete s_pxTask;
    s_pxTask = nullptr;
    delete[] s_pxEntityPointers;
    s_pxEntityPointers = nullptr;
    s_uNumEntities = 0;
    s_uCurrentSize = 0;
}

// The old array is replaced only after the new one was allocated and filled, so a failure leaves
// the collected entities as they were.
bool Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::Grow()
{
    uint32_t const uNewSize = s_uCurrentSize + kuGrowBy;
    Tolva_Entity_Server** const pxNew = new (std::nothrow) Tolva_Entity_Server*[uNewSize];
    if (!pxNew)
        return false;
    for (uint32_t u = 0; u < s_uNumEntities; ++u)
        pxNew[u] = s_pxEntityPointers[u];
    delete[] s_pxEntityPointers;
    s_pxEntityPointers = pxNew;
    s_uCurrentSize = uNewSize;
    return true;
}

void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::AddToList(Tolva_Entity_Server* pxEntity)
{
    if (s_uNumEntities == s_uCurrentSize && !Grow())
        return;   // out of memory: this update waits for the next sweep
    s_pxEntityPointers[s_uNumEntities++] = pxEntity;
}

void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::RemoveFromList(Tolva_Entity_Server* pxEntity)
{
    for (uint32_t u = 0; u < s_uNumEntities; ++u)
    {
        if (s_pxEntityPointers[u] == pxEntity)
        {
            // The last entry fills the hole, which keeps the array dense but changes the order in
            // which messages are sent.
            s_pxEntityPointers[u] = s_pxEntityPointers[--s_uNumEntities];
            return;
        }
    }
}

// Runs on the calling thread, before any worker is started, so the workers only fill messages and
// do not create them.
void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::DoCreateMessages()
{
    for (uint32_t u = 0; u < s_uNumEntities; ++u)
        s_pxEntityPointers[u]->CreateThreadedClientUpdateMessage();
}

void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::DoThreadedUpdate()
{
    if (s_uNumEntities == 0)
        return;
    // A short list is filled here: waking the workers for it costs more
    // than its fills.
    if (!s_pxTask || s_uNumEntities < kuEntitiesFilledHere)
    {
        DoTask(0, s_uNumEntities, s_uNumEntities, nullptr);
        return;
    }
    s_pxTask->SetTotal(s_uNumEntities);
    Tolva_Task_System::SubmitTask(s_pxTask);
}

// Runs on a worker or, for a short list, on the calling thread. Slices do not overlap, so each
// entity is filled by one thread, and the array must not change until the fills have finished.
void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::DoTask(unsigned uStart, unsigned uCount, unsigned, void*)
{
    for (unsigned u = uStart; u < uStart + uCount; ++u)
        s_pxEntityPointers[u]->FillThreadedClientUpdateMessage();
}

void Tolva_Entity_PeriodicClientUpdate_MultiThreadSystem::WaitForThreadedUpdatesAndSendMsgs()
{
    using namespace Tolva_Entity_PeriodicClientUpdateList_Local;
    // This thread fills the slices no worker has taken yet. Every message
    // goes out in the walk below, in the collected list's order, so a client
    // is sent the same entries in the same order whichever thread filled
    // them.
    if (s_pxTask)
        s_pxTask->YieldUntilTaskFinished(true);
    for (uint32_t u = 0; u < s_uNumEntities; ++u)
        SendPendingMessage(s_pxEntityPointers[u]);
}
