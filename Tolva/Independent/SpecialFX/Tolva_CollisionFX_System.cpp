/*
 * Keeps the table of collision effects and the single system object that drives it. An entry is
 * identified by its two GUIDs, two bodies and kind, put into canonical order, and is hashed to a
 * row. Each frame UpdateThis may feed physics reports into the table and then lets the expiry scan
 * remove what is due. Entries and list nodes come from two pools, and an entry owns its effect, so
 * removal goes in a fixed order: unlink the node, stop and delete the effect, return the entry.
 */
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect.h"

#include <cmath>
#include <new>
#include <utility>

// Owned here and deleted by Shutdown. While it is null, Update and Reset do nothing.
Tolva_CollisionFX_System* Tolva_CollisionFX_System::s_pxCFXSystem = nullptr;
Tolva_CollisionFX_Param Tolva_CollisionFX_System::s_xParam;
// Both pools are defined before the list, whose callbacks draw on them. Statics in one file are
// built in this order and destroyed in reverse, so the pools outlive the list.
Tolva_ResizingMempool Tolva_CollisionFX_System::s_xListNodeMempool(16, sizeof(Tolva_CollisionFX_List::Node), true);
Tolva_ResizingMempool Tolva_CollisionFX_System::s_xEntryMempool(16, sizeof(Tolva_CollisionFX_Entry), true);
Tolva_CollisionFX_List Tolva_CollisionFX_System::s_xCollisionList(kuRows, &AllocateFromListNodeMempool,
                                                                  &DeallocateToListNodeMempool);
// Earliest time at which the expiry scan has work to do.
float Tolva_CollisionFX_System::s_fNextDestroyTime = Tolva_CollisionFX_System::kfNoDestroyTime;
float Tolva_CollisionFX_System::s_fLastClientUpdateTimestamp = 0.0f;
uint32_t Tolva_CollisionFX_System::s_uDataSizeInBytes = 0;

namespace
{

float CollisionFX_Now()
{
    return Tolva_Timers::GetLocalScaledTime();
}
} // namespace

// --- entries -------------------------------------------------------------

Tolva_CollisionFX_Entry::Tolva_CollisionFX_Entry(uint32_t uFirstGuid, uint32_t uSecondGuid, int iKind)
    : Tolva_CollisionFX_Entry(uFirstGuid, uSecondGuid, iKind, -1, -1)
{
}

// m_fLastUpdateTime copies m_fCreationTime, so the class must declare m_fCreationTime first;
// members are initialised in order of declaration.
Tolva_CollisionFX_Entry::Tolva_CollisionFX_Entry(uint32_t uFirstGuid, uint32_t uSecondGuid, int iKind, int iFirstBody,
                                                 int iSecondBody)
    : m_uFirstGuid(uFirstGuid), m_uSecondGuid(uSecondGuid), m_iFirstBody(iFirstBody), m_iSecondBody(iSecondBody),
      m_iKind(iKind), m_fCreationTime(CollisionFX_Now()), m_fLastUpdateTime(m_fCreationTime)
{
    Canonicalise();
}

Tolva_CollisionFX_Entry::Tolva_CollisionFX_Entry(Tolva_CollisionFX_Entry const& rxOther)
{
    *this = rxOther;
}

// Copies identity and times but not the effect. The target's own pointer is dropped without a
// delete, so it should hold no effect.
Tolva_CollisionFX_Entry& Tolva_CollisionFX_Entry::operator=(Tolva_CollisionFX_Entry const& rxOther)
{
    m_uFirstGuid = rxOther.m_uFirstGuid;
    m_uSecondGuid = rxOther.m_uSecondGuid;
    m_iFirstBody = rxOther.m_iFirstBody;
    m_iSecondBody = rxOther.m_iSecondBody;
    m_iKind = rxOther.m_iKind;
    m_fCreationTime = rxOther.m_fCreationTime;
    m_fLastUpdateTime = rxOther.m_fLastUpdateTime;
    m_fSlideMark = rxOther.m_fSlideMark;
    m_fDestroyTime = rxOther.m_fDestroyTime;
    // Two entries with the same pointer would both delete the effect in DeleteEntry.
    m_pxEffect = nullptr;
    return *this;
}

// GUIDs (3, 9) with bodies (1, 2) become (9, 3) with (2, 1), so each body stays with its GUID.
// Equal GUIDs put the larger body first: (1, 4) becomes (4, 1). Other kinds keep their order
// unless the first GUID is 0, which moves to second place.
void Tolva_CollisionFX_Entry::Canonicalise()
{
    bool const bReorder = m_iKind == kiKindImpact || m_iKind == kiKindSliding || m_uFirstGuid == 0;
    if (!bReorder)
        return;
    if (m_uFirstGuid == m_uSecondGuid)
    {
        if (m_iSecondBody > m_iFirstBody)
            std::swap(m_iFirstBody, m_iSecondBody);
        return;
    }
    if (m_uSecondGuid > m_uFirstGuid)
    {
        std::swap(m_uFirstGuid, m_uSecondGuid);
        std::swap(m_iFirstBody, m_iSecondBody);
    }
}

bool Tolva_CollisionFX_Entry::operator==(Tolva_CollisionFX_Entry const& rxOther) const
{
    return m_uFirstGuid == rxOther.m_uFirstGuid && m_uSecondGuid == rxOther.m_uSecondGuid &&
           m_iFirstBody == rxOther.m_iFirstBody && m_iSecondBody == rxOther.m_iSecondBody && m_iKind == rxOther.m_iKind;
}

// May use only fields that operator== compares, or equal entries could land in different rows.
// GUIDs 9 and 3 with bodies -1 and -1 give 18 + 12 - 8 - 16 + 24 = 30 plus the kind; the casts
// make the negative terms wrap as unsigned.
uint32_t Tolva_CollisionFX_Entry::GetRowKey() const
{
    return (m_uFirstGuid << 1) + (m_uSecondGuid << 2) + (static_cast<uint32_t>(m_iFirstBody) << 3) +
           (static_cast<uint32_t>(m_iSecondBody) << 4) + static_cast<uint32_t>(m_iKind) + 24u;
}

// Serves as the "seen now" stamp as well as the expiry. The new time replaces the old even if it
// is earlier: at 10.0 a delay of 2.0 gives 12.0 whatever stood before.
void Tolva_CollisionFX_Entry::UpdateDestroyTime(float fDelay)
{
    m_fLastUpdateTime = CollisionFX_Now();
    m_fDestroyTime = m_fLastUpdateTime + fDelay;
    Tolva_CollisionFX_System::LowerNextDestroyTime(m_fDestroyTime);
}

// Does not delete an effect already held, so call it on an entry without one.
void Tolva_CollisionFX_Entry::SetEffect(Tolva_CFX_Effect* pxEffect)
{
    m_pxEffect = pxEffect;
    if (pxEffect)
        pxEffect->SetEntry(this);
}

// --- life cycle ----------------------------------------------------------

void Tolva_CollisionFX_System::Initialise()
{
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 219,
                                         &Tolva_Network_MessageTable::Serve<&HandleClientUpdateMessage>);
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 220,
                                         &Tolva_Network_MessageTable::Serve<&HandleClientCreateDecalMessage>);
    // A second call keeps the existing object but runs InitialiseThis again.
    if (!s_pxCFXSystem)
        s_pxCFXSystem = Project_CreateCFXSystem();
    if (s_pxCFXSystem)
        s_pxCFXSystem->InitialiseThis();
}

// Takes ownership: pxSystem must come from new, as Shutdown deletes it, and must not be the one
// installed now. Null leaves no system.
void Tolva_CollisionFX_System::Test_Install(Tolva_CollisionFX_System* pxSystem)
{
    Shutdown();
    s_pxCFXSystem = pxSystem;
    if (s_pxCFXSystem)
        s_pxCFXSystem->InitialiseThis();
}

void Tolva_CollisionFX_System::Reset()
{
    if (s_pxCFXSystem)
        s_pxCFXSystem->ResetThis();
}

void Tolva_CollisionFX_System::Shutdown()
{
    if (!s_pxCFXSystem)
        return;
    s_pxCFXSystem->ShutdownThis();
    delete s_pxCFXSystem;
    s_pxCFXSystem = nullptr;
}

void Tolva_CollisionFX_System::Update()
{
    if (s_pxCFXSystem)
        s_pxCFXSystem->UpdateThis();
}

void Tolva_CollisionFX_System::InitialiseThis()
{
    s_fNextDestroyTime = kfNoDestroyTime;
    s_fLastClientUpdateTimestamp = 0.0f;
    s_uDataSizeInBytes = 0;
}

// Empties the table in bulk. Entry pointers held elsewhere are invalid afterwards.
void Tolva_CollisionFX_System::ResetThis()
{
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
    {
        for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
            if (Tolva_CFX_Effect* pxEffect = pxNode->pxObject->m_pxEffect)
            {
                pxEffect->Stop(true);
                // Passed by reference, so the entry's own pointer becomes null.
                DeleteEffect(pxNode->pxObject->m_pxEffect);
            }
        s_xCollisionList.ClearRow(uRow);
    }
    // The rows are cleared first, since their nodes live in this pool.
    s_xListNodeMempool.ForceReset();
    s_xEntryMempool.ForceReset();
    s_fNextDestroyTime = kfNoDestroyTime;
    // If the server's clock starts again from a low value, the old stamp would make its updates
    // look stale.
    s_fLastClientUpdateTimestamp = 0.0f;
}

void Tolva_CollisionFX_System::UpdateThis()
{
    if (Tolva_Timers::GetGameTime() == 0.0f)
        return;
    // Reports come before the scan, so a contact renewed in this frame is not expired by its old
    // destroy time. The scan runs even without a message handler.
    if (Tolva_Network::GetProjectServerMessageHandler())
        ProcessReports();
    UpdateDestroyOldEntries();
}

// --- the table -----------------------------------------------------------

void* Tolva_CollisionFX_System::AllocateFromListNodeMempool()
{
    return s_xListNodeMempool.Allocate();
}

void Tolva_CollisionFX_System::DeallocateToListNodeMempool(void* pNode)
{
    s_xListNodeMempool.Deallocate(pNode);
}

// Stores a copy of the key without an effect and does not look for an equal entry. Returns null if
// either allocation fails.
Tolva_CollisionFX_Entry* Tolva_CollisionFX_System::AddEntry(Tolva_CollisionFX_Entry const& rxEntry)
{
    void* const pMemory = s_xEntryMempool.Allocate();
    if (!pMemory)
        return nullptr;
    Tolva_CollisionFX_Entry* const pxEntry = ::new (pMemory) Tolva_CollisionFX_Entry(rxEntry);
    if (!s_xCollisionList.AddObject(pxEntry))
    {
        // No node: the entry goes back rather than living outside the table.
        pxEntry->~Tolva_CollisionFX_Entry();
        s_xEntryMempool.Deallocate(pMemory);
        return nullptr;
    }
    return pxEntry;
}

// Returns the first match in the row; several entries may share a key when their effects are one
// per report.
Tolva_CollisionFX_Entry* Tolva_CollisionFX_System::FindEntry(Tolva_CollisionFX_Entry const& rxKey)
{
    uint32_t const uRow = s_xCollisionList.GetRowIndex(rxKey.GetRowKey());
    for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
        if (*pxNode->pxObject == rxKey)
            return pxNode->pxObject;
    return nullptr;
}

void Tolva_CollisionFX_System::DeleteEffect(Tolva_CFX_Effect*& rpxEffect)
{
    delete rpxEffect;
    rpxEffect = nullptr;
}

// The caller must already have unlinked the node, which would otherwise point at freed memory.
void Tolva_CollisionFX_System::DeleteEntry(Tolva_CollisionFX_Entry* pxEntry, bool bImmediate)
{
    if (!pxEntry)
        return;
    if (pxEntry->m_pxEffect)
    {
        pxEntry->m_pxEffect->Stop(bImmediate);
        DeleteEffect(pxEntry->m_pxEffect);
    }
    // The entry was built with placement new, so its destructor is called by hand before the pool
    // takes the memory back.
    pxEntry->~Tolva_CollisionFX_Entry();
    s_xEntryMempool.Deallocate(pxEntry);
}

// Removes one matching entry at most and returns whether it found one.
bool Tolva_CollisionFX_System::RemoveCollision(uint32_t uGuid1, uint32_t uGuid2, int iKind, int iBody1, int iBody2,
                                               bool bImmediate)
{
    Tolva_CollisionFX_Entry const xKey(uGuid1, uGuid2, iKind, iBody1, iBody2);
    uint32_t const uRow = s_xCollisionList.GetRowIndex(xKey.GetRowKey());
    for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
        if (*pxNode->pxObject == xKey)
        {
            Tolva_CollisionFX_Entry* const pxEntry = pxNode->pxObject;
            s_xCollisionList.RemoveNodeFromRow(pxNode, uRow);
            DeleteEntry(pxEntry, bImmediate);
            return true;
        }
    return false;
}

void Tolva_CollisionFX_System::RemoveAllCollisions(uint32_t uGuid, bool bImmediate)
{
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
    {
        Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow);
        while (pxNode)
        {
            // Saved because the removal below gives the node back.
            Tolva_CollisionFX_List::Node* const pxNext = pxNode->pxNext;
            Tolva_CollisionFX_Entry* const pxEntry = pxNode->pxObject;
            if (pxEntry->m_uFirstGuid == uGuid || pxEntry->m_uSecondGuid == uGuid)
            {
                s_xCollisionList.RemoveNodeFromRow(pxNode, uRow);
                DeleteEntry(pxEntry, bImmediate);
            }
            pxNode = pxNext;
        }
    }
}

// The entries stay in the table until they expire or are removed.
void Tolva_CollisionFX_System::StopAllEffects(bool bImmediate)
{
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
        for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
            StopEffect(pxNode->pxObject, bImmediate);
}

void Tolva_CollisionFX_System::StopEffect(Tolva_CollisionFX_Entry* pxEntry, bool bImmediate)
{
    if (pxEntry && pxEntry->m_pxEffect)
        pxEntry->m_pxEffect->Stop(bImmediate);
}
