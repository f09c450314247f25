// Seeds of the pfx_effect_records harness (part of tolva_fuzz_seeds): the
// placed data's record and network form, the server effect's level record
// (version 12 as written, 11 and 10 by its version word, 8 field by field)
// and the client half's create stream.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds one placed effect and hands its serialized bytes to Put under several seed names. The
// sample data is written on its own in record and network form, then given to a server entity that
// writes its level record and its client create stream. Older level records come about in two
// ways: by patching the version word of the current bytes, or by streaming the fields one by one.
// Every seed has a stream of its own, so its bytes start at position zero.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_PFXEffects_Local
{
namespace
{
constexpr char const* kszHarness = "pfx_effect_records";

// Copies up to the write position rather than the buffer's capacity, so unused room in a 1024-byte
// stream never pads a seed.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

Tolva_Entity_PFX_Effect_Data Sample()
{
    Tolva_Entity_PFX_Effect_Data xData;
    xData.m_uEffectHash = 0x5EED0033u;
    xData.m_xVolume.m_iType = 1;
    for (int i = 0; i < 6; ++i)
        xData.m_xVolume.m_afShape[i] = (i & 1) ? 1.0f : -1.0f;
    xData.m_fRespawnDelayMin = 2.0f;
    xData.m_fRespawnDelayMax = 5.0f;
    xData.m_uFlags = Tolva_Entity_PFX_Effect_Data::kuFlagSpline | Tolva_Entity_PFX_Effect_Data::kuFlagRenderType2;
    xData.m_pxSpline = std::make_unique<Tolva_Spline<Tolva_Vector_3>>();
    // Two points 6 units apart along z; the count passed to SetPointPositions has to match this
    // array's length.
    Tolva_Vector_3 const axPoints[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f}};
    xData.m_pxSpline->SetPointPositions(2, axPoints);
    return xData;
}
} // namespace
} // namespace Tolva_FuzzSeeds_PFXEffects_Local

void PFXEffectRecords()
{
    using namespace Tolva_FuzzSeeds_PFXEffects_Local;
    Tolva_Vector_3 const xPosition(4.0f, 1.0f, -9.0f);
    // With the scalar part last, these are the sine and cosine of 22.5 degrees, so the matrix is a
    // 45 degree turn about y.
    Tolva_Matrix_3x3 const xOrientation = Tolva_Quat(0.0f, 0.38268343f, 0.0f, 0.9238795f).GetMatrix();
    Tolva_Entity_PFX_Effect_Data xData = Sample();
    xData.SetDefaultPlane(xPosition);
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xData.WriteToChunkStream(xOut, xPosition, xOrientation);
        Put(kszHarness, "seed_data", Written(xOut));
    }
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xData.WriteToNetworkChunkStream(xOut, xPosition, xOrientation);
        Put(kszHarness, "seed_network_data", Written(xOut));
    }
    Tolva_ServerEntity_PFX_Effect xServer(4100u);
    xServer.InitialisePositionAndOrientation(xPosition, xOrientation);
    xServer.SetData(xData);
    xServer.SetEntityActive(true);
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xServer.WriteToChunkStream(xOut);
        Bytes xBytes = Written(xOut);
        Put(kszHarness, "seed_server_effect", xBytes);
        for (int32_t iVersion : {11, 10})
        {
            // The version is the record's first four bytes. Only that word changes: the body stays
            // as the current writer made it, and the second pass overwrites 11 with 10 in the same
            // buffer.
            std::memcpy(xBytes.data(), &iVersion, 4);
            Put(kszHarness, iVersion == 11 ? "seed_server_effect_version11" : "seed_server_effect_version10", xBytes);
        }
    }
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        // The type of each operand fixes how many bytes it adds, so dropping a suffix or a cast
        // here can shift every later field.
        xOut << int32_t(8) << xPosition << Tolva_Comp_Quat_Fast(Tolva_Quat(xOrientation)).GetPacked() << 0x5EED0033u
             << Tolva_Vector_3(4.0f, 2.0f, -9.0f) << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 0u << 1.0f << 3.0f << 1u;
        xOut << int32_t(2) << 0u << 2.0f;
        Put(kszHarness, "seed_server_effect_version8", Written(xOut));
    }
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xServer.WriteToClientCreateStream(xOut);
        Put(kszHarness, "seed_create_stream", Written(xOut));
    }
}
} // namespace Tolva_FuzzSeeds
