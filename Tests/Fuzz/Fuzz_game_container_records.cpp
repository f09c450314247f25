// Game container records: byte 0 picks the reader. 0: a save record body,
// its version in the next four bytes; a body read whole at the newest
// version is written again, and reading that gives the same bytes. 1: the
// game's create data as a client half reads it. 2: a mesh part's game
// fields, the version in the next four bytes. 3: a tag message payload. 4:
// a whole mesh part definition record; one that reads is written again, and
// reading that and writing it once more gives the same bytes.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_GameState.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_GameContainerRecords
{
void SaveBody(unsigned char const* pData, unsigned int uSize)
{
    if (uSize < 4)
        return;
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, pData, 4);
    Tolva_Chunk_Memory_Stream xIn(pData + 4, uSize - 4);
    ZT_ServerContainer_GameState xRead;
    if (!xRead.ReadBody(xIn, uVersion))
        return;
    if (!ZT_ServerContainer_GameState::IsKnownRecordVersion(uVersion) || xRead.xTags.GetCount() > 1)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(128u);
    xRead.WriteBody(xFirst);
    ZT_ServerContainer_GameState xAgain;
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xAgain.ReadBody(xBack, ZT_ServerContainer_GameState::kuRecordVersion))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(128u);
    xAgain.WriteBody(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}

void CreateData(unsigned char const* pData, unsigned int uSize)
{
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    ZT_ClientContainer_CreateData xRead;
    if (xRead.Read(xIn) && (xRead.ucTagByte & ~0x17u) != 0)
        std::abort();
}
void MeshFields(unsigned char const* pData, unsigned int uSize)
{
    if (uSize < 4)
        return;
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, pData, 4);
    Tolva_Chunk_Memory_Stream xIn(pData + 4, uSize - 4);
    ZT_ContainerMesh_GameFields xRead;
    if (xRead.Read(xIn, uVersion) && xIn.GetPosition() > 9)
        std::abort();
}

void TagMessage(unsigned char const* pData, unsigned int uSize)
{
    ZT_ContainerTagMessage xRead;
    bool const bRead = xRead.Unpack(pData, uSize);
    if (bRead != (uSize >= ZT_ContainerTagMessage::kuSize))
        std::abort();
}

void MeshDefinition(unsigned char const* pData, unsigned int uSize)
{
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    Tolva_RecordReader xReader(xIn);
    ZT_Container_Mesh xRead;
    if (!xRead.ReadFromChunkStream(xReader))
        return;
    Tolva_Chunk_Memory_Stream xFirst(256u);
    xRead.WriteToChunkStream(xFirst);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    Tolva_RecordReader xBackReader(xBack);
    ZT_Container_Mesh xAgain;
    if (!xAgain.ReadFromChunkStream(xBackReader))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(256u);
    xAgain.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_GameContainerRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_GameContainerRecords;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 4096)
        return 0;
    unsigned int const uRest = static_cast<unsigned int>(uSize - 1);
    if (pData[0] == 0)
        SaveBody(pData + 1, uRest);
    else if (pData[0] == 1)
        CreateData(pData + 1, uRest);
    else if (pData[0] == 2)
        MeshFields(pData + 1, uRest);
    else if (pData[0] == 3)
        TagMessage(pData + 1, uRest);
    else if (pData[0] == 4)
        MeshDefinition(pData + 1, uRest);
    return 0;
}
