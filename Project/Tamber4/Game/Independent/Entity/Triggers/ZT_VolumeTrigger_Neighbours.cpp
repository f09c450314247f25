/*
 * Answers the volume triggers' questions by forwarding them to the AI's vision knowledge, the
 * animal table and the actors' result pool. Callers reach it through Get, which picks the
 * installed object or else a built-in default, so a replacement can override single answers.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

namespace ZT_VolumeTrigger_Neighbours_Local
{
namespace
{
// Null means that Get falls back on the default object.
ZT_VolumeTrigger_Neighbours* s_pxVolumeTriggerNeighbours = nullptr;
} // namespace
} // namespace ZT_VolumeTrigger_Neighbours_Local

bool ZT_VolumeTrigger_Neighbours::GetLastKnownPosition(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, float& rfDetection) const
{
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uActorGuid);
    // Without a record both outputs are left untouched, so the caller must test the result before
    // using them.
    if (!pxRecord)
        return false;
    ZT_Knowledge_RelocationData const& rxData = pxRecord->GetRelocationData();
    rxPosition = rxData.m_xLKP;
    rfDetection = rxData.m_fDetectionRatio;
    return true;
}

unsigned int ZT_VolumeTrigger_Neighbours::GetNumAnimals() const { return ZT_ServerEntity_Animal::GetNumAnimals(); }

bool ZT_VolumeTrigger_Neighbours::GetAnimal(unsigned int uIndex, unsigned int& ruGuid, Tolva_Vector_3& rxPosition) const
{
    ZT_ServerEntity_Animal const* const pxAnimal = ZT_ServerEntity_Animal::GetAnimalAt(uIndex);
    // An index with no animal behind it gives false and leaves the guid and position as they were.
    if (!pxAnimal)
        return false;
    ruGuid = pxAnimal->GetGuid();
    rxPosition = pxAnimal->GetPosition();
    return true;
}

// A node taken here goes back through DeallocateResultsNode of the same object, since a
// replacement may use another pool.
ZT_ServerEntity_Actor::BVHResultsNode* ZT_VolumeTrigger_Neighbours::AllocateResultsNode() const
{
    return ZT_ServerEntity_Actor::AllocateBVHResultsNode();
}

void ZT_VolumeTrigger_Neighbours::DeallocateResultsNode(ZT_ServerEntity_Actor::BVHResultsNode* pxNode) const
{
    ZT_ServerEntity_Actor::DeallocateBVHResultsNode(pxNode);
}

void ZT_VolumeTrigger_Neighbours::Install(ZT_VolumeTrigger_Neighbours* pxNeighbours)
{
    // Only the pointer is kept and nothing is deleted, so the installed object must stay alive
    // until another, or null, is installed.
    ZT_VolumeTrigger_Neighbours_Local::s_pxVolumeTriggerNeighbours = pxNeighbours;
}

ZT_VolumeTrigger_Neighbours& ZT_VolumeTrigger_Neighbours::Get()
{
    static ZT_VolumeTrigger_Neighbours s_xDefaultVolumeTriggerNeighbours;
    ZT_VolumeTrigger_Neighbours* const pxInstalled = ZT_VolumeTrigger_Neighbours_Local::s_pxVolumeTriggerNeighbours;
    return pxInstalled ? *pxInstalled : s_xDefaultVolumeTriggerNeighbours;
}
