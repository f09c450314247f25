// Particle-effect entity records: the placed data's record and network
// form, the server effect's level record of every version (8 to 12), the
// client half's create stream, and the payload of each message the client
// half answers. Each record bare and framed in a chunk. Data that reads
// back is written and read again: a second save must give the same bytes.
// Seeds: records as the entities write them and version-8 blocks built
// field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Fuzz_pfx_effect_records_Local
{
std::vector<unsigned char> Saved(Tolva_Entity_PFX_Effect_Data const& rxData, Tolva_Vector_3 const& rxPosition,
                                 Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxData.WriteToChunkStream(xOut, rxPosition, rxOrientation);
    auto const* const puc = reinterpret_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
}

// Version, hash and position come before the orientation word.
constexpr size_t kuOrientationAt = 4 + 4 + 12;

bool SameApartFromOrientation(std::vector<unsigned char> const& rxA, std::vector<unsigned char> const& rxB)
{
    for (size_t u = 0; u < rxA.size(); ++u)
        if ((u < kuOrientationAt || u >= kuOrientationAt + 4) && rxA[u] != rxB[u])
            return false;
    return true;
}

bool ReadData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_PFX_Effect_Data xData;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!xData.ReadFromChunkStream(rxStream, xPosition, xOrientation))
        return false;
    std::vector<unsigned char> const xFirst = Saved(xData, xPosition, xOrientation);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
    Tolva_Entity_PFX_Effect_Data xReread;
    Tolva_Vector_3 xBackPosition;
    Tolva_Matrix_3x3 xBackOrientation;
    // The orientation word is left out: a stored word need not be a unit
    // quaternion, and through the matrix it comes back as the nearest one.
    std::vector<unsigned char> xSecond;
    if (xReread.ReadFromChunkStream(xBack, xBackPosition, xBackOrientation))
        xSecond = Saved(xReread, xBackPosition, xBackOrientation);
    if (xSecond.size() != xFirst.size() || !SameApartFromOrientation(xFirst, xSecond))
    {
        std::fprintf(stderr, "fuzz: particle-effect data changes on a second save\n");
        std::abort();
    }
    return true;
}

bool ReadNetworkData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_PFX_Effect_Data xData;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    return xData.ReadFromNetworkChunkStream(rxStream, xPosition, xOrientation);
}

bool ReadServerEffect(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_PFX_Effect xEffect(740u);
    bool const bRead = xEffect.ReadFromChunkStream(rxStream);
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xEffect.WriteToChunkStream(xOut);
    xEffect.WriteToClientCreateStream(xOut);
    return bRead;
}

bool ReadClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_PFX_Effect xEffect(741u);
    bool const bRead = xEffect.ReadFromClientCreateStream(rxStream);
    xEffect.PostCreateInitialise();
    xEffect.Update();
    xEffect.Activate(false);
    xEffect.Activate(true);
    xEffect.RemoveFromUpdateableList();
    return bRead;
}

void HandleMessages(uint8_t const* pData, size_t uSize)
{
    std::vector<unsigned char> xPayload(pData, pData + uSize);
    Tolva_ClientEntity_PFX_Effect xClient(742u);
    for (unsigned short usID : {169, 3, 4, 170})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.uEntityGuid = 742u;
        xClient.HandleMessage(&xMessage);
        xClient.Update();
    }
    xClient.RemoveFromUpdateableList();
}
} // namespace Fuzz_pfx_effect_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_pfx_effect_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) : {&ReadData, &ReadNetworkData, &ReadServerEffect, &ReadClientCreateStream})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    HandleMessages(pData, uSize);
    return 0;
}
