/*
 * Starts the spawning tree that fits the spawn manager's mode and builds the two spawn manager
 * action nodes. In each per-frame update the framework brain goes first; then, if no behaviour is
 * on the stack, the current neighbours are asked for the mode. Size and creation requests look in
 * one shared table and fall back to the framework. The saved record is a version number followed
 * by the framework's own record.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace ZT_Brain_SpawnManager_Local
{
// Both node lookups search this table, so the size given for type 1065 or 1066 and the object
// built for it come from the same row.
constexpr ZT_BehaviourTypes::ActorNodeKind kaxSpawnNodes[] = {
    {1065, "BTA_SpawnManager_SinglePlayer", 1065, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SpawnManager_SinglePlayer)},
    {1066, "BTA_SpawnManager_Survival", 1066, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SpawnManager_Survival)},
};
} // namespace ZT_Brain_SpawnManager_Local

void ZT_SpawnManager_BrainNeighbours::Install(ZT_SpawnManager_BrainNeighbours* pxNeighbours)
{
    s_pxCurrent = pxNeighbours;
}

ZT_SpawnManager_BrainNeighbours& ZT_SpawnManager_BrainNeighbours::Get()
{
    // Used while s_pxCurrent is null, so callers get a usable reference without a null check, also
    // after Install(nullptr).
    static ZT_SpawnManager_BrainNeighbours s_xNeutral;
    return s_pxCurrent ? *s_pxCurrent : s_xNeutral;
}

unsigned int ZT_Brain_SpawnManager::GetBehaviourSize(unsigned int uType) const
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_SpawnManager_Local::kaxSpawnNodes, uType))
        return ZT_BehaviourTypes::GetNodeSize(*pxKind);
    return Kovo_Brain::GetBehaviourSize(uType);
}

Kovo_Behaviour* ZT_Brain_SpawnManager::CreateBehaviourHere(unsigned int uType, void* pMemory)
{
    if (auto const* pxKind = ZT_BehaviourTypes::FindKindIn(ZT_Brain_SpawnManager_Local::kaxSpawnNodes, uType))
        return ZT_BehaviourTypes::CreateNodeHere(*pxKind, *this, pMemory);
    return Kovo_Brain::CreateBehaviourHere(uType, pMemory);
}

void ZT_Brain_SpawnManager::DoPerFrameUpdate(float fTimeStep)
{
    Kovo_Brain::DoPerFrameUpdate(fTimeStep);
    unsigned int uMode = 0;
    if (GetTopBehaviour() || !ZT_SpawnManager_BrainNeighbours::Get().FindSpawnManager(GetOwnerGuid(), uMode))
        return;
    // Mode 0 gives the single-player hash and mode 1 the survival hash; mode 2 or above gives 0,
    // which the test below takes as no tree.
    unsigned int const uTree = uMode == 0 ? kuSinglePlayerTreeHash : uMode == 1 ? kuSurvivalTreeHash : 0u;
    // A tree that is not loaded is not tried (and reported) again every frame.
    if (uTree != 0 && Kovo_BehaviourTree_System::GetBT(uTree))
        CreateAndPushBehaviourTree(uTree, true);
}

void ZT_Brain_SpawnManager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because ReadFromChunkStream decides from it whether to read the
    // framework's record behind it.
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
}

bool ZT_Brain_SpawnManager::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Spawn manager brain record: cut short");
            return false;
        }
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spawn manager brain record: version %u is not read (only %u)", uVersion,
                                     kuRecordVersion);
        return true;
    }
    return Kovo_Brain::ReadFromChunkStream(rxStream);
}
