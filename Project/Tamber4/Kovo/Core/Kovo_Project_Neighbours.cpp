/*
 * Gives the AI system's outside calls their default answers by forwarding them to the live game
 * managers. Callers reach the methods through Get(), which dereferences one static pointer that
 * Install swaps, so a test object can override any virtual here while the rest keep forwarding.
 * The snapshot methods copy proxy table entries into plain records, which Kovo_Project_System
 * walks for its counts and difficulty changes. WriteRecord and ReadRecord split the save data by
 * the same enum and have to stay matched, since a sub-record written without its reader would
 * shift everything after it.
 */
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerEntity_Projectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

Kovo_Project_Neighbours Kovo_Project_Neighbours::s_xNeutral;
// Starts at the neutral object, so Get() has something to dereference before anything is
// installed.
Kovo_Project_Neighbours* Kovo_Project_Neighbours::s_pxCurrent = &Kovo_Project_Neighbours::s_xNeutral;

void Kovo_Project_Neighbours::Install(Kovo_Project_Neighbours* pxNeighbours)
{
    // Null means the neutral object, which keeps s_pxCurrent non-null for Get(). The pointer is
    // borrowed: whoever installs an object keeps it alive until another Install replaces it.
    s_pxCurrent = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

void Kovo_Project_Neighbours::PreConstructProxyRecords() { ZT_Collection_ProxyEntityTable::Get().PreConstruct(); }

// Both arguments are ignored: with four parts Construct() is called four times, and sharing out
// the work between those calls is left to the table.
void Kovo_Project_Neighbours::ConstructProxyRecords(unsigned int, unsigned int) { ZT_Collection_ProxyEntityTable::Get().Construct(); }

unsigned int Kovo_Project_Neighbours::GetNumProxyRecords() { return ZT_Collection_ProxyEntityTable::Get().GetNumRecords(); }

bool Kovo_Project_Neighbours::GetProxyRecord(unsigned int uIndex, ProxyRecord& rxRecord)
{
    ZT_ProxyEntityData const* pxData = ZT_Collection_ProxyEntityTable::Get().GetRecord(uIndex);
    // An index without a record leaves rxRecord untouched, so callers test the result before they
    // read it.
    if (!pxData)
        return false;
    // Cleared first because two fields are not filled below: uLastDismountedVehicleGuid stays 999
    // and ucVehicleType stays 0xFF, even when the caller reuses a record.
    rxRecord = ProxyRecord();
    rxRecord.uGuid = pxData->m_uGuid;
    rxRecord.uAllegiance = pxData->m_uAllegiance;
    rxRecord.uAlertState = pxData->m_uAlertState;
    rxRecord.uEnemyType = pxData->m_ucEnemyType;
    rxRecord.bDead = pxData->IsDead();
    rxRecord.bPlayer = pxData->IsPlayer();
    rxRecord.bOccupied = (pxData->m_uFlags & ZT_ProxyEntityData::kuFlagOccupied) != 0;
    // Only actors are snapshotted yet: none is a vehicle.
    return true;
}

bool Kovo_Project_Neighbours::UpdateBrainDifficulty(unsigned int uGuid)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    // An unknown guid, an object with no brain and a brain of another class all end as null here,
    // because dynamic_cast passes null through.
    Kovo_Project_Brain* const pxBrain = pxObject ? dynamic_cast<Kovo_Project_Brain*>(pxObject->GetBrain()) : nullptr;
    if (!pxBrain)
        return false;
    pxBrain->UpdateDifficultySettings();
    return true;
}

void Kovo_Project_Neighbours::RegisterSound(unsigned int uType, Tolva_Vector_3 const& rxPosition, unsigned int uSourceGuid,
                                            float fRadius, float fStrength)
{
    // The order of the arguments changes on the way: the source guid goes first and the type
    // third. Both are unsigned int, so the compiler would not notice a swap.
    Kovo_Project_System::RegisterSound_Internal(uSourceGuid, rxPosition, uType, fRadius, fStrength, false);
}

void Kovo_Project_Neighbours::AddTransientSoundMask(Tolva_Vector_3 const& rxPosition)
{
    ZT_ServerEntity_SoundMasker::AddTransientMask(rxPosition);
}

bool Kovo_Project_Neighbours::CrossesVisionRestriction(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd)
{
    return Tolva_Instance_System::DoesLineSegmentIntersectAIVisionRestriction(rxStart, rxEnd);
}

bool Kovo_Project_Neighbours::ShouldMaskSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType)
{
    return ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(rxPosition, uType);
}

bool Kovo_Project_Neighbours::FindSoundSource(unsigned int uGuid, unsigned short& rusClassID, Tolva_Vector_3& rxPosition)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return false;
    // Both outputs are written only once the object is found; on false the caller's values stand.
    rusClassID = pxObject->GetClassID();
    rxPosition = pxObject->GetPosition();
    return true;
}

void Kovo_Project_Neighbours::PulseCurrentNoise() { ZT_Actor_HUDHandler::PulseCurrentNoise(); }

unsigned int Kovo_Project_Neighbours::GetProjectileOwner(unsigned int uGuid)
{
    // The cast yields null both for a guid that finds nothing and for an object that is no
    // projectile, so the two cases share the answer 999, the same value ProxyRecord uses for no
    // guid.
    auto const* const pxProjectile = dynamic_cast<ZT_ServerEntity_Projectile const*>(ZT_ServerEntity_PhysicalObject::Find(uGuid));
    return pxProjectile ? pxProjectile->GetOwnerGuid() : 999u;
}

void Kovo_Project_Neighbours::RegisterVisualEventTest(unsigned int uEventGuid, unsigned int uInstigatorGuid,
                                                      Tolva_Vector_3 const& rxPosition, unsigned int uKind)
{
    ZT_Knowledge_Vision::RegisterVisualEventTest(uEventGuid, uInstigatorGuid, rxPosition, uKind);
}

namespace Kovo_Project_Neighbours_Local
{
namespace
{
// The team brain a team sub-record belongs to, made when the side has none
// yet (a record always holds both sides' brains).
ZT_Brain_Team& TeamBrainFor(Kovo_Project_Neighbours::Record eRecord)
{
    // Anything but RECORD_AXIS_TEAM selects the allied brain, so callers have to filter down to
    // the two team records first, as WriteRecord and ReadRecord do.
    return *(eRecord == Kovo_Project_Neighbours::RECORD_AXIS_TEAM ? ZT_Brain_Team::CreateAxisBrain(0)
                                                                  : ZT_Brain_Team::CreateAlliedBrain(0));
}
} // namespace
} // namespace Kovo_Project_Neighbours_Local

bool Kovo_Project_Neighbours::AxisTeamGoalAssigned(unsigned int uGoalType)
{
    return ZT_ServerEntity_Team::GermanTeamGoalAssigned(uGoalType);
}

void Kovo_Project_Neighbours::WriteRecord(Record eRecord, Tolva_Chunk_Stream& rxStream)
{
    // RECORD_LOCKSPACE and RECORD_CONTAINER_REACTIONS match no branch and write no bytes. A branch
    // added here needs a case in ReadRecord that consumes exactly what it writes.
    if (eRecord == RECORD_AXIS_TEAM || eRecord == RECORD_ALLIED_TEAM)
        Kovo_Project_Neighbours_Local::TeamBrainFor(eRecord).WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_HEARING)
        ZT_Knowledge_Hearing::Get().WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_DIALOGUE)
        ZT_Dialogue_Manager::WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_BIRDS)
        Kovo_Project_System::GetBirdAgent().WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_ANIMALS)
        Kovo_Project_System::GetAnimalAgent().WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_INVESTIGATIONS)
        Kovo_Project_System::GetInvestigationManager().WriteToChunkStream(rxStream);
    else if (eRecord == RECORD_RESCUE)
        ZT_Rescue_Manager::WriteToChunkStream(rxStream);
}

bool Kovo_Project_Neighbours::ReadRecord(Record eRecord, Tolva_RecordReader& rxIn)
{
    switch (eRecord)
    {
    case RECORD_AXIS_TEAM:
    case RECORD_ALLIED_TEAM:
    {
        // The brain reads the stream itself; the reader follows it.
        bool const bOk = Kovo_Project_Neighbours_Local::TeamBrainFor(eRecord).ReadFromChunkStream(rxIn.GetStream());
        // Runs before the result is judged, so the reader has caught up with the stream even when
        // the brain reported a failure. Without it the next sub-record would be read from the
        // place where the brain started.
        rxIn.Resynchronise();
        return bOk && rxIn.IsOk();
    }
    case RECORD_DIALOGUE:
        return ZT_Dialogue_Manager::ReadFromRecord(rxIn);
    case RECORD_HEARING:
        return ZT_Knowledge_Hearing::Get().ReadFromChunkStream(rxIn);
    case RECORD_BIRDS:
        return Kovo_Project_System::GetBirdAgent().ReadFromChunkStream(rxIn);
    case RECORD_ANIMALS:
        return Kovo_Project_System::GetAnimalAgent().ReadFromChunkStream(rxIn);
    case RECORD_RESCUE:
        return ZT_Rescue_Manager::ReadFromChunkStream(rxIn);
    case RECORD_INVESTIGATIONS:
        return Kovo_Project_System::GetInvestigationManager().ReadFromChunkStream(rxIn);
    // Consumes nothing and succeeds, which mirrors WriteRecord: the records that land here were
    // written with no bytes.
    default:
        return true;
    }
}

void Kovo_Project_Neighbours::RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& rxPosition, bool bFromAI,
                                                             float fStrength)
{
    // Both jobs get the same stimulus, birds first.
    Kovo_Project_System::GetBirdAgent().AddStimulus(uType, rxPosition, bFromAI, fStrength);
    Kovo_Project_System::GetAnimalAgent().AddStimulus(uType, rxPosition, bFromAI, fStrength);
}

bool Kovo_Project_Neighbours::FindContainerPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    // UpdateMortars depends on this false: a mortar whose container is gone makes no sound but
    // still gives up its slot.
    if (!pxContainer)
        return false;
    rxPosition = pxContainer->GetPosition();
    return true;
}
