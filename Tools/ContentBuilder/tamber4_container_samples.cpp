/*
 * Builds a prop out of a root collection, a health part and a blueprint part, writes the three
 * definitions and an entity that refers to the root by hash, and checks them after a reload.
 * Definitions and entity come back by different ways: the container system keeps the definitions,
 * which Check looks up by hash, while ReadRecord rebuilds the entity and leaves a count and a hash
 * in file-level variables. Check zeroes these before the load and compares them after it.
 */
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_ContainerSamples
{
namespace
{
namespace K = Tolva_ContainerClass;

// Sets input 0 to "on", the one input that the prop's root answers to.
Tolva_Container_InputState OnState()
{
    Tolva_Container_InputState xState;
    xState.SetHash(0, Tolva_ContainerStateHash::kuOn);
    return xState;
}

// What the check found among the level's entity records.
unsigned int s_uPropRecords = 0;
// Hash of the root that the entity read back refers to; 0 until a record has matched.
unsigned int s_uPropHash = 0;
// Skips entities with another guid or class. A prop that fails to read or is switched off is left
// uncounted but still answers true, so Check sees it as missing.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if (rxHeader.m_auExtraWords[0] != kuPropGuid || (rxHeader.m_auExtraWords[1] & 0xFFFFu) != Tolva_ServerEntity_Container::kusClassID)
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_ServerEntity_Container xProp(kuPropGuid);
    // The entity must read whole and be on; that ties this test to the ChangeState call in Write.
    if (xProp.ReadFromChunkStream(xRecord) && xProp.IsOn())
    {
        ++s_uPropRecords;
        s_uPropHash = xProp.GetContainerHash();
    }
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_Container_Collection xRoot;
    xRoot.SetClassification(K::kuCollection);
    xRoot.SetContainerHash(kuPropHash);
    // The hashes must be those given to the two parts below, as the collection holds no other link
    // to them.
    xRoot.GetChildren() = {kuPropHealthHash, kuPropBlueprintHash};
    Tolva_ContainerState xOn(Tolva_ContainerStateHash::kuOn);
    // One entry for each child: when the root goes to "on", the health part and the blueprint part
    // both go to their own "on".
    xOn.GetChildEntries() = {{kuPropHealthHash, Tolva_ContainerStateHash::kuOn, 0}, {kuPropBlueprintHash, Tolva_ContainerStateHash::kuOn, 0}};
    xRoot.GetStateMachine().GetStates().push_back(xOn);
    Tolva_Chunk_Container::Create(&xRoot, out);

    Tolva_Container_Health xHealth;
    xHealth.SetClassification(K::kuHealth);
    xHealth.SetContainerHash(kuPropHealthHash);
    // Initial and greatest health are equal, so the prop starts undamaged at 80 of 80.
    xHealth.m_fInitialHealth = kfPropHealth;
    xHealth.m_fMaxHealth = kfPropHealth;
    Tolva_Chunk_Container::Create(&xHealth, out);

    Tolva_Container_Blueprint xBlueprint;
    xBlueprint.SetClassification(K::kuBlueprint);
    xBlueprint.SetContainerHash(kuPropBlueprintHash);
    // The type hash is stored beside the blueprint's own hash; Check compares this one after the
    // reload.
    xBlueprint.m_uBlueprintTypeHash = kuGameBlueprintType;
    xBlueprint.SetBlueprintHash(kuGameBlueprint);
    Tolva_Chunk_Container::Create(&xBlueprint, out);

    Tolva_ServerEntity_Container xProp(kuPropGuid);
    xProp.SetContainerHash(kuPropHash);
    xProp.SetPlacement(Tolva_Vector_3(4.0f, 0.0f, 6.0f), Tolva_Quat());
    // Must come before the write, since the state is part of the entity's record.
    xProp.ChangeState(OnState(), false);
    Tamber4_WorldSamples::WriteServerHalf(out, xProp);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // Empties the container system first; otherwise definitions left from an earlier load could
    // satisfy the lookups below.
    Tolva_Container_System::Reset();
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uPropRecords = 0;
    s_uPropHash = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_Container const* const pxRoot = Tolva_Container_System::FindContainer(kuPropHash);
    Tolva_Container const* const pxBlueprint = Tolva_Container_System::FindContainer(kuPropBlueprintHash);
    // Exactly one entity, pointing at the root just looked up, and all three definitions are
    // required. The pointers are tested before use because a failed load leaves the lookups empty.
    bool const bOk = bLoaded && s_uPropRecords == 1 && s_uPropHash == kuPropHash && pxRoot && pxRoot->GetClassification() == K::kuCollection &&
                     Tolva_Container_System::FindContainer(kuPropHealthHash) && pxBlueprint &&
                     pxBlueprint->GetBlueprintTypeHash() == kuGameBlueprintType;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bOk ? "holds the container prop" : "DOES NOT hold the container prop");
    // Drops the definitions, and with them what pxRoot and pxBlueprint point to, so nothing may
    // use either afterwards.
    Tolva_Container_System::Reset();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ContainerSamples
