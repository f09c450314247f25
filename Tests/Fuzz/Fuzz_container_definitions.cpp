// Container definitions: the bytes are a classification and its record,
// read bare and framed in a chunk. Whatever is read goes into the container
// set; every collection of the set is then built into a client tree (with
// its input "on"), placed, moved and destroyed, so that definitions naming
// themselves, their ancestors or missing parts are walked as a level would.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <vector>

namespace Tolva_Fuzz_ContainerDefinitions
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uClassification = 0;
    if (!xIn.Read(uClassification))
        return false;
    Tolva_Container* const pxDefinition = Tolva_ContainerRegistry::CreateTolvaClass(uClassification);
    if (!pxDefinition)
        return false;
    bool const bOk = pxDefinition->ReadFromChunkStream(xIn) && xIn.IsOk();
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxDefinition->WriteToChunkStream(xOut);
    if (!bOk || !Tolva_Container_System::AddContainer(pxDefinition))
        delete pxDefinition;
    return bOk;
}

void BuildEveryCollection()
{
    std::vector<unsigned int> xRoots;
    for (unsigned int u = 0; Tolva_Container const* pxDefinition = Tolva_Container_System::GetContainer(u); ++u)
        if (pxDefinition->GetClassification() == Tolva_ContainerClass::kuCollection)
            xRoots.push_back(pxDefinition->GetContainerHash());
    for (unsigned int const uHash : xRoots)
    {
        Tolva_ContainerInterface_ClientInstance xInterface;
        Tolva_ClientContainerInstance* const pxRoot = Tolva_Container_System::CreateClientInstance(uHash, &xInterface, nullptr);
        if (!pxRoot)
            continue;
        xInterface.SetRoot(pxRoot);
        Tolva_Container_InputState xOn;
        xOn.SetHash(0, Tolva_ContainerStateHash::kuOn);
        pxRoot->ChangeState(xOn);
        Tolva_ContainerInstance_Properties xProperties;
        pxRoot->Initialise(nullptr, xProperties);
        pxRoot->TeleportAndInitialise(Tolva_Vector_3(), Tolva_Matrix_3x3());
        pxRoot->OnPositionChange(Tolva_Vector_3(1, 2, 3), Tolva_Matrix_3x3(), true);
        xInterface.FindFromUniqueID(0x0102);
        Tolva_Container_InputState xOff;
        pxRoot->ChangeState(xOff);
        Tolva_Container_System::DestroyClientInstance(pxRoot);
        xInterface.SetRoot(nullptr);
    }
}
} // namespace Tolva_Fuzz_ContainerDefinitions

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_ContainerDefinitions::Read);
    Tolva_Fuzz_ContainerDefinitions::BuildEveryCollection();
    Tolva_Container_System::Reset();
    return 0;
}
