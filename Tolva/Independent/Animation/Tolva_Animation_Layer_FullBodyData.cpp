/*
 * Holds the state that one entity's layer handlers share and carries sequence data from message to
 * running sequence. A start message waits in the pending record, and
 * StoreSequenceDataFromPendingSequence later moves its bytes into the running sequence's block.
 * Both blocks pass the same length check when stored. Handlers are found by position: the index of
 * a hash in the graph's layer list is also the index into the handler list. Initialise has to size
 * the blueprint cache before UpdateAllBlueprints fills it, because writes outside the cache are
 * dropped.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <utility>

namespace Tolva_Animation_Layer_FullBody_Local
{
namespace
{
// The data's length travels and is saved in 16 bits: a longer block would
// come back cut, so it is refused whole.
bool FitsSequenceDataLength(unsigned int uLength)
{
    // 65535 bytes pass and 65536 are refused. Both callers then clear their data, so a refused
    // block leaves nothing behind, not even the block stored before it.
    if (uLength <= 0xFFFFu)
        return true;
    Tolva_CommandConsole::Printf("Layer sequence data: %u bytes is more than 65535; refused", uLength);
    return false;
}
} // namespace
} // namespace Tolva_Animation_Layer_FullBody_Local

// ---------------------------------------------------------------- handler list

void Tolva_Animation_Layer_HandlerList::Remove(Tolva_Animation_Layer_Handler const* pxHandler)
{
    // The loop variable refers to the stored pointer itself, so the null lands in the list. There
    // is no early exit: a handler entered twice loses both entries. Removing B from {A, B, C}
    // leaves {A, null, C}, with C still at index 2.
    for (Tolva_Animation_Layer_Handler*& rpxEntry : m_apxHandlers)
        if (rpxEntry == pxHandler)
            rpxEntry = nullptr;
}

Tolva_Animation_Layer_Handler* Tolva_Animation_Layer_HandlerList::FindHandler(Tolva_Animation_Layer_Graph const& rxGraph, unsigned int uLayerHash) const
{
    // The graph's PostLoadInitialise stores 0 for a secondary whose graph index lies outside the
    // registry. Without this test a search for 0 would match such an entry.
    if (!uLayerHash)
        return nullptr;
    // The first matching hash decides, even if its handler entry is null; a later entry with the
    // same hash is not tried.
    for (unsigned int u = 0; u < rxGraph.m_xLayerHashes.GetCount(); ++u)
        if (rxGraph.m_xLayerHashes[u] == uLayerHash)
            return Get(u);
    return nullptr;
}

// ---------------------------------------------------------------- pending sequence

bool Tolva_Animation_Layer_SequenceInfo::StoreSequence(Tolva_AnimLayer_StartSequencePayload const& rxPayload, float fMessageTime, float fServerTime)
{
    if (!rxPayload.m_uSequenceHash)
        return false;
    // Messages can arrive out of order; an older start must not replace a
    // newer one still waiting.
    if (IsPending() && m_fMessageTime > fMessageTime)
        return false;
    // Nothing is written before both refusals are past, so a false result leaves the pending
    // sequence as it was. A message with the same time as the waiting one gets here and replaces
    // it.
    m_uSequenceHash = rxPayload.m_uSequenceHash;
    m_fMessageTime = fMessageTime;
    m_fServerTime = fServerTime;
    m_uTargetGuid = rxPayload.m_uTargetGuid;
    m_uRandomSeed = rxPayload.m_uRandomSeed;
    // A message without data must empty the block, or the new sequence would inherit the bytes of
    // the one it replaces. A block that is too long is dropped too, but the sequence itself stays
    // stored and the result is still true.
    if (rxPayload.m_puData && rxPayload.m_uDataLength)
        StoreSequenceData(rxPayload.m_uDataLength, rxPayload.m_puData, rxPayload.m_uDataFlag);
    else
        ClearSequenceData();
    return true;
}

void Tolva_Animation_Layer_SequenceInfo::StoreSequenceData(unsigned int uLength, uint8_t const* puData, uint8_t uFlag)
{
    if (!Tolva_Animation_Layer_FullBody_Local::FitsSequenceDataLength(uLength))
    {
        ClearSequenceData();
        return;
    }
    // A null pointer turns the length into 0, so the range given to assign is empty instead of
    // starting at null.
    uLength = puData ? uLength : 0u;
    m_aucData.assign(puData, puData + uLength);
    m_uDataFlag = uFlag;
}

void Tolva_Animation_Layer_SequenceInfo::ClearSequenceData()
{
    m_aucData.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back as well.
    m_aucData.shrink_to_fit();
    m_uDataFlag = 0;
}

void Tolva_Animation_Layer_SequenceInfo::Clear()
{
    ClearSequenceData();
    // The zero hash is what ends the pending state, after which StoreSequence takes a message of
    // any time.
    m_uSequenceHash = 0;
    m_uTargetGuid = kuNoGuid;
    m_uRandomSeed = 0;
    m_fMessageTime = 0.0f;
    m_fServerTime = 0.0f;
}

void Tolva_Animation_Layer_SequenceInfo::MoveSequenceData(std::vector<uint8_t>& raucData, uint8_t& ruFlag)
{
    raucData = std::move(m_aucData);
    ruFlag = m_uDataFlag;
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    // Hash, guid, seed and times stay, which means the record still counts as pending until Clear.
    m_aucData.clear();
    m_uDataFlag = 0;
}

// ---------------------------------------------------------------- full-body data

void Tolva_Animation_Layer_FullBodyData::SetOwner(Tolva_ClientEntity_PhysicalObject* pxOwner)
{
    m_pxOwner = pxOwner;
    m_uOwnerGuid = pxOwner ? pxOwner->GetGuid() : kuNoGuid;
}

Tolva_Animation_Layer_FullBodyData::Tolva_Animation_Layer_FullBodyData(Tolva_Animation_Layer_Handler* pxPrimary) : m_pxPrimary(pxPrimary) {}

// Defined here because deleting the sequence manager through unique_ptr needs its complete type,
// which the header only declares.
Tolva_Animation_Layer_FullBodyData::~Tolva_Animation_Layer_FullBodyData() = default;

void Tolva_Animation_Layer_FullBodyData::SetSequenceManager(Tolva_Animation_Layer_SequenceManager* pxManager)
{
    // Resetting to the pointer already held would delete the manager and keep its dangling
    // address.
    if (pxManager != m_pxSequenceManager.get())
        m_pxSequenceManager.reset(pxManager);
}

void Tolva_Animation_Layer_FullBodyData::Initialise(unsigned int uPropertyCount, unsigned int uBlueprintCount, Tolva_Animation_Layer_Graph const* pxGraph,
                                                    bool bSeparateRaw)
{
    m_pxGraph = pxGraph;
    m_xPropertyCache.Reserve(uPropertyCount, bSeparateRaw);
    m_xBlueprintCache.Reserve(uBlueprintCount);
    m_fSequenceStartTime = -1.0f;
    ClearSequenceData();
    // Reserve has just set every blueprint entry to null, so the resolved flag must drop with it.
    // The other flag bits, the pending sequence, the generator and the sync history are left
    // alone.
    m_uFlags = static_cast<uint8_t>(m_uFlags & ~(FLAG_BLUEPRINTS_RESOLVED | FLAG_ORIENTATION_PROPERTIES));
}

void Tolva_Animation_Layer_FullBodyData::Shutdown()
{
    m_xPropertyCache.Clear();
    m_xBlueprintCache.Clear();
    ClearSequenceData();
    m_xHandlers.Clear();
    // The manager is shut down but stays owned; it is destroyed with this object or when
    // SetSequenceManager replaces it.
    if (m_pxSequenceManager)
        m_pxSequenceManager->Shutdown();
}

void Tolva_Animation_Layer_FullBodyData::UpdateAllBlueprints()
{
    // Set even without a graph: the flag says that the pass has run, not that the entries are
    // non-null.
    m_uFlags |= FLAG_BLUEPRINTS_RESOLVED;
    if (!m_pxGraph)
        return;
    for (unsigned int u = 0; u < m_pxGraph->m_xBlueprintHashes.GetCount(); ++u)
        UpdateBlueprint(m_pxGraph->m_xBlueprintHashes[u], u);
}

void Tolva_Animation_Layer_FullBodyData::UpdateBlueprint(unsigned int uHash, unsigned int uIndex)
{
    m_xBlueprintCache.Set(uIndex, uHash == kuOwnBlueprintHash ? m_pxOwnBlueprint : nullptr);
}

Tolva_Animation_Layer_Handler* Tolva_Animation_Layer_FullBodyData::FindHandler(unsigned int uLayerHash) const
{
    return m_pxGraph ? m_xHandlers.FindHandler(*m_pxGraph, uLayerHash) : nullptr;
}

void Tolva_Animation_Layer_FullBodyData::StoreSequenceData(unsigned int uLength, uint8_t const* puData, bool bFlag)
{
    if (!Tolva_Animation_Layer_FullBody_Local::FitsSequenceDataLength(uLength))
    {
        ClearSequenceData();
        return;
    }
    uLength = puData ? uLength : 0u;
    m_aucSequenceData.assign(puData, puData + uLength);
    // The bit follows bFlag alone, not the presence of bytes. The refusal path above clears it
    // through ClearSequenceData.
    m_uFlags = static_cast<uint8_t>(bFlag ? (m_uFlags | FLAG_SEQUENCE_DATA) : (m_uFlags & ~FLAG_SEQUENCE_DATA));
}

void Tolva_Animation_Layer_FullBodyData::ClearSequenceData()
{
    m_aucSequenceData.clear();
    m_aucSequenceData.shrink_to_fit();
    m_uFlags = static_cast<uint8_t>(m_uFlags & ~FLAG_SEQUENCE_DATA);
}

void Tolva_Animation_Layer_FullBodyData::StoreSequenceDataFromPendingSequence()
{
    uint8_t uFlag = 0;
    // The move replaces whatever the running sequence held. A pending record without data
    // therefore empties the block, and its zero flag clears the bit below.
    m_xPendingSequence.MoveSequenceData(m_aucSequenceData, uFlag);
    m_uFlags = static_cast<uint8_t>(uFlag ? (m_uFlags | FLAG_SEQUENCE_DATA) : (m_uFlags & ~FLAG_SEQUENCE_DATA));
}

void Tolva_Animation_Layer_FullBodyData::ProcessSequenceSyncData(Tolva_Animation_Layer_SeqSyncData const& rxSync)
{
    Tolva_Animation_Layer_SeqSyncData& rxNewest = m_axSyncHistory[kuSyncRecords - 1];
    if (rxNewest.m_uSequenceHash == rxSync.m_uSequenceHash && rxNewest.m_uState == rxSync.m_uState)
    {
        // Only the end moves, so the record keeps its first start: 1.0 to 1.5 followed by a sync
        // of 1.5 to 2.0 for the same state becomes 1.0 to 2.0.
        rxNewest.m_fEnd = rxSync.m_fEnd;
        return;
    }
    // Shifts the records one place towards the front: {A, B, C} becomes {B, C, C}, and the
    // assignment below then overwrites the last, giving {B, C, D}.
    std::move(m_axSyncHistory.begin() + 1, m_axSyncHistory.end(), m_axSyncHistory.begin());
    rxNewest = rxSync;
}
