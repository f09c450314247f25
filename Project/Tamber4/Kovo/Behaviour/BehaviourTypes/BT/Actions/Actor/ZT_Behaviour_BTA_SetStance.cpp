/*
 * Asks for a stance and waits until the client's animation layers show it. Activate makes the
 * first request; ThreadedUpdate then compares the client's stance and either finishes the node or
 * raises m_bStanceDue. Update answers that flag with a new request, so the worker itself never
 * sets a stance.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>

namespace ZT_Behaviour_BTA_SetStance_Local
{
namespace
{
// Atomic because ThreadedUpdate counts on worker threads while GetNumStancesSet may read from
// another.
std::atomic<unsigned int> s_uStancesSet{0};
} // namespace
} // namespace ZT_Behaviour_BTA_SetStance_Local

unsigned int ZT_Behaviour_BTA_SetStance::GetNumStancesSet() { return ZT_Behaviour_BTA_SetStance_Local::s_uStancesSet.load(); }

static_assert(sizeof(ZT_Behaviour_BTA_SetStance) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

Kovo_Project_Brain* ZT_Behaviour_BTA_SetStance::GetProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

// Writes riStance only on success; on false the caller's value stays.
bool ZT_Behaviour_BTA_SetStance::GetWantedStance(int& riStance) const
{
    ZT_BehaviourParams_BTA_SetStance const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_SetStance>();
    if (!pxRecord || !ZT_BehaviourParams_BTA_SetStance::IsActorStance(pxRecord->m_xStance))
        return false;
    riStance = pxRecord->m_xStance.iValue;
    return true;
}

bool ZT_Behaviour_BTA_SetStance::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // Cleared before the record is checked, so a request noted in an earlier activation is not
    // carried out in this one.
    m_bStanceDue = false;
    int iStance = 0;
    if (!GetWantedStance(iStance))
        return false;
    ZT_StanceAndTag_Neighbours& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (rxWorld.CurrentStance(uOwner) != iStance)
        rxWorld.SetStance(uOwner, iStance);
    return bActive;
}

void ZT_Behaviour_BTA_SetStance::ThreadedUpdate(float)
{
    if (IsFinished())
        return;
    int iStance = 0;
    if (!GetWantedStance(iStance))
    {
        Finish(true);
        return;
    }
    ZT_StanceAndTag_Neighbours const& rxWorld = ZT_StanceAndTag_Neighbours::Get();
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    if (!rxWorld.HasClientActor(uOwner))
    {
        Finish(false);
        return;
    }
    int iHeld = iStance;
    // If the wanted stance is 1 and the client reports 0, the flag is raised and the animation is
    // not looked at yet. When the client can't tell its stance, the check falls through to the
    // animation layers.
    if (rxWorld.ClientStance(uOwner, iHeld) && iHeld != iStance)
    {
        m_bStanceDue = true;
        return;
    }
    // A matching stance value is not enough: the node goes on until the layers hold it, and only
    // then counts it and succeeds.
    if (!rxWorld.AnimationHoldsStance(uOwner, iStance))
        return;
    ZT_Behaviour_BTA_SetStance_Local::s_uStancesSet.fetch_add(1);
    Finish(false);
}

void ZT_Behaviour_BTA_SetStance::Update(float)
{
    int iStance = 0;
    if (!m_bStanceDue || !GetWantedStance(iStance))
        return;
    // Lowered before the request, so each note from the worker leads to one SetStance call.
    m_bStanceDue = false;
    ZT_StanceAndTag_Neighbours::Get().SetStance(GetBrain().GetOwnerGuid(), iStance);
}

bool ZT_Behaviour_BTA_SetStance::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Saved set stance", bKnown))
        return false;
    if (!bKnown)
        return true;
    // The flag is not in the record; a client that still differs raises it again on the next
    // threaded update.
    m_bStanceDue = false;
    return Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

void ZT_Behaviour_BTA_SetStance::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteActionRecord(rxStream, kuVersion); }
