// The server container entity's record (every version, with and without a
// brain's record), bare and framed in a chunk, read into an entity of a
// fixed container (a root collection of two inputs holding a mesh, a health
// part, a sub-collection with a mesh and a waypoint blocker); what was read
// is written again and read back, the brain (when the record made one) is
// activated and paused, and the entity then takes damage, restores it and
// changes state. Nothing may read past the bytes given, and the entity must
// tear down cleanly.
#include "Tests/Fuzz/Support/Tolva_FuzzContainerSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"

namespace Tolva_Fuzz_ServerContainerEntity
{
using Tolva_FuzzContainerSupport::Add;

void AddDefinitions()
{
    namespace K = Tolva_ContainerClass;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    pxRoot->GetChildren() = {2u, 3u, 4u};
    pxRoot->GetStateMachine().SetNumInputs(2);
    Add<Tolva_Container_Mesh>(K::kuMesh, 2u);
    Add<Tolva_Container_Health>(K::kuHealth, 3u);
    Add<Tolva_Container_Collection>(K::kuCollection, 4u)->GetChildren() = {5u, 6u};
    Add<Tolva_Container_Mesh>(K::kuMesh, 5u);
    Add<Tolva_Container_WaypointBlocker>(K::kuWaypointBlocker, 6u);
}

bool ReadIntoEntity(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_Container xEntity(4100u);
    bool const bRead = xEntity.ReadFromChunkStream(rxStream);
    if (!bRead)
        return false;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xEntity.WriteToChunkStream(xOut);
    Tolva_ServerEntity_Container xAgain(4101u);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    xAgain.ReadFromChunkStream(xBack);
    xEntity.SetBrainActive(true);
    xEntity.SetBrainPaused(true);
    xEntity.SetBrainPaused(false);
    xEntity.CreateInstance(true);
    for (unsigned int const uID : {0u, 1u, 2u, 3u, 4u * 256u + 1u, 0xFFFFFFFFu})
    {
        Tolva_Container_ApplyDamageOutput xOutput;
        xEntity.ApplyDamage(xOutput, {30.0f, Tolva_Vector_3()}, uID, false);
        xEntity.RestoreHealth(uID, true, true);
    }
    Tolva_Container_InputState xOff;
    xOff.SetHash(0, Tolva_ContainerStateHash::kuOff);
    xEntity.ChangeState(xOff, false);
    return true;
}
} // namespace Tolva_Fuzz_ServerContainerEntity

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Fuzz_ServerContainerEntity::AddDefinitions();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_ServerContainerEntity::ReadIntoEntity);
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ClassifiedList_System::Shutdown();
    return 0;
}
