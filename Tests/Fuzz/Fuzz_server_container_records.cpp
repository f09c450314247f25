// Server container records: the first byte picks a reader, the rest is its
// stream. 0: a server tree's save record (marker, part records, terminator)
// read into a fixed tree (a root collection of two inputs holding a mesh
// that keeps its animation time, a health part, a sub-collection with a
// two-body constraint, a one-body constraint and a waypoint blocker), then
// written again and read back; 1: the same bytes skipped without a tree;
// 2: a state machine; 3: an input state. Nothing may read past the bytes
// given, and the tree must tear down cleanly.
#include "Tests/Fuzz/Support/Tolva_FuzzContainerSupport.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

#include <memory>

namespace Tolva_Fuzz_ServerContainerRecords
{
using Tolva_FuzzContainerSupport::Add;

// Registers the definitions under ids 1 to 7. Parents list children by id before those children
// are added, so the links can only be followed once this function has finished.
void AddDefinitions()
{
    namespace K = Tolva_ContainerClass;
    auto* const pxRoot = Add<Tolva_Container_Collection>(K::kuCollection, 1u);
    // Id 5 is absent here because it hangs under collection 4, which gives the tree a second
    // level.
    pxRoot->GetChildren() = {2u, 3u, 4u, 6u, 7u};
    pxRoot->GetStateMachine().SetNumInputs(2);
    Add<Tolva_Container_Mesh>(K::kuMesh, 2u)->m_uMeshFlags = Tolva_Container_Mesh::kuFlagStartFromParam;
    Add<Tolva_Container_Health>(K::kuHealth, 3u);
    Add<Tolva_Container_Collection>(K::kuCollection, 4u)->GetChildren() = {5u};
    Add<Tolva_Container_TwoBodyConstraint>(K::kuTwoBodyConstraint, 5u);
    Add<Tolva_Container_OneBodyConstraint>(K::kuOneBodyConstraint, 6u);
    Add<Tolva_Container_WaypointBlocker>(K::kuWaypointBlocker, 7u);
}

// A minimal owner: it has a fixed guid, always reports itself active and ignores link blocking, so
// the waypoint blocker in the tree changes nothing outside it.
class Owner : public Tolva_ServerContainerInstance_Owner
{
public:
    unsigned int GetOwnerGuid() const override { return 3000u; }
    bool IsOwnerActive() const override { return true; }
    void BlockLinkForInstance(unsigned int, Tolva_Container const&, bool) override {}
    void CalculateLinkToBlock(unsigned int, Tolva_Container const&) override {}
    void InitialiseEventContext() override {}
};

// Builds the tree from definition 1, loads the bytes into it, then drives it through a state
// change, a write, a second read and the create-stream fills. No result is checked, so a record
// that ends early still goes through every later step with whatever state the read left.
void ReadTree(uint8_t const* pData, size_t uSize)
{
    // Declared before the tree because locals are destroyed in reverse: the instances go first,
    // while the interface and owner they were given still exist.
    Owner xOwner;
    Tolva_ServerContainerInstance_Interface xInterface(&xOwner);
    std::unique_ptr<Tolva_ServerContainerInstance> pxRoot(Tolva_Container_System::CreateServerInstance(1u, &xInterface, nullptr));
    if (!pxRoot)
        return;
    pxRoot->SetUniqueID(0);
    Tolva_ServerContainerInstance_Properties xProperties;
    xProperties.uOwnerGuid = xOwner.GetOwnerGuid();
    pxRoot->Initialise(nullptr, xProperties);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_ServerContainerInstance::ReadAllData(xIn, pxRoot.get(), &xOwner);
    // Applies the tree's own current input state again, so the values just read are acted on and
    // not merely stored.
    pxRoot->ChangeState(pxRoot->GetInputState(), nullptr);
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_ServerContainerInstance::WriteAllData(xOut, pxRoot.get());
    // The length is the count of bytes written, not the buffer's size. The second read goes into
    // the same tree, over the state already there.
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_ServerContainerInstance::ReadAllData(xBack, pxRoot.get(), &xOwner);
    // All five fills append to this one stream in turn.
    Tolva_Container_Create_Stream xStream;
    pxRoot->FillPhysicsParam(xStream);
    pxRoot->FillFloatParam(xStream);
    pxRoot->FillOverrideStates(xStream);
    pxRoot->FillForcedOffInstanceParam(xStream);
    pxRoot->FillSharedMeshCachedData(xStream);
}
} // namespace Tolva_Fuzz_ServerContainerRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    // Rejecting empty input protects pData[0] and keeps uSize - 1 from wrapping. It returns before
    // anything below is initialised, so no shutdown is owed.
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    Tolva_ClassifiedList_System::Initialise();
    // The process is reused between inputs, so each run starts from an empty registry.
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_Fuzz_ServerContainerRecords::AddDefinitions();
    uint8_t const* const pBody = pData + 1;
    unsigned int const uBody = static_cast<unsigned int>(uSize - 1);
    // Every byte value picks a reader: 6 gives 2, and 255 gives 3, the default case.
    switch (pData[0] % 4)
    {
    case 0: Tolva_Fuzz_ServerContainerRecords::ReadTree(pBody, uBody); break;
    case 1:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pBody), uBody);
        Tolva_ServerContainerInstance::SkipAllData(xIn);
        break;
    }
    case 2:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pBody), uBody);
        Tolva_RecordReader xReader(xIn);
        Tolva_ContainerStateMachine xMachine;
        xMachine.ReadFromChunkStream(xReader);
        Tolva_Container_InputState xState;
        // The state is sized from the machine just read, so both agree on the number of inputs
        // before the conversion.
        xState.SetCount(xMachine.GetNumInputs());
        Tolva_Container_OutputState xOutput;
        xMachine.ConvertState(xState, 50.0f, xOutput);
        break;
    }
    default:
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pBody), uBody);
        Tolva_RecordReader xReader(xIn);
        Tolva_Container_InputState xState;
        xState.ReadFromChunkStream(xReader);
        break;
    }
    }
    // Teardown runs in reverse of setup. The tree from case 0 is already gone, as ReadTree owns
    // it.
    Tolva_Container_System::Reset();
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ClassifiedList_System::Shutdown();
    return 0;
}
