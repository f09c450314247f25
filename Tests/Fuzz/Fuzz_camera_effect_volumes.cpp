// Camera and effect volume records: the camera multi-volume, both camera
// volume halves' level records, the effect volume parameters (then the
// transition strength and every effect's state), the server effect volume
// record and the client half's create data; and the radial-force message
// payloads (216, 117), read as the network hands them over. Each record bare
// and framed in a chunk. A parameter record that reads back is written and
// read again: a second save must give the same bytes as the first. Seeds:
// records as the entities write them and older versions built field by
// field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_CameraVolume.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Fuzz_camera_effect_volumes_Local
{
constexpr unsigned short kusCameraClass = 0x8124;

class ClientCamera final : public Tolva_ClientEntity_CameraVolume
{
public:
    ClientCamera() : Tolva_Entity(kusCameraClass, 720u), Tolva_ClientEntity_CameraVolume(kusCameraClass, 720u) {}
};

class ServerCamera final : public Tolva_ServerEntity_CameraVolume
{
public:
    ServerCamera() : Tolva_ServerEntity_CameraVolume(kusCameraClass, 721u) {}
    bool HasClientEntities() const override { return false; }
};

bool ReadMultiVolume(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_CameraMultiVolume xVolume;
    bool const bRead = xVolume.ReadFromChunkStream(xIn);
    xVolume.Contains(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    Tolva_VolumeGroup xGroup;
    xVolume.ConvertToVolumeGroup(xGroup);
    return bRead;
}

bool ReadClientCamera(Tolva_Chunk_Stream& rxStream)
{
    ClientCamera xCamera;
    bool const bRead = xCamera.ReadFromChunkStream(rxStream);
    xCamera.SetEntityActive(true);
    Tolva_ClientEntity_CameraVolume::FindVolume(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 720u, 1000u);
    return bRead;
}

bool ReadServerCamera(Tolva_Chunk_Stream& rxStream)
{
    ServerCamera xCamera;
    return xCamera.ReadFromChunkStream(rxStream);
}

void Exercise(Tolva_EffectVolume_EntityParameters const& rxParams)
{
    for (float f : {-4.0f, 0.0f, 2.5f})
        rxParams.CalculateStrengthFromTransitionVolume(Tolva_Vector_3(f, -f, f * 0.5f));
    for (unsigned int u = 0; u < rxParams.GetNumOfEffects(); ++u)
        std::unique_ptr<Tolva_EffectVolume_EffectState>(rxParams.GetEffect(u)->CreateEffectState());
}

std::vector<unsigned char> Saved(Tolva_EffectVolume_EntityParameters const& rxParams)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxParams.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool ReadParameters(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_EffectVolume_EntityParameters xParams;
    if (!xParams.ReadFromChunkStream(xIn))
        return false;
    Exercise(xParams);
    std::vector<unsigned char> const xFirst = Saved(xParams);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xBackIn(xBack);
    Tolva_EffectVolume_EntityParameters xReread;
    if (!xReread.ReadFromChunkStream(xBackIn) || Saved(xReread) != xFirst)
    {
        std::fprintf(stderr, "fuzz: effect volume parameters change on a second save\n");
        std::abort();
    }
    return true;
}

bool ReadServerEffectVolume(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_EffectVolume xVolume(722u);
    return xVolume.ReadFromChunkStream(rxStream);
}

bool ReadClientCreateData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_EffectVolume xVolume(723u);
    bool const bRead = xVolume.ReadFromClientCreateStream(rxStream);
    Exercise(xVolume.GetParameters());
    return bRead;
}

// The bytes as a message payload of each radial-force identifier.
void HandleRadialForce(uint8_t const* pData, size_t uSize)
{
    std::vector<unsigned char> xPayload(pData, pData + uSize);
    for (unsigned short usID : {117, 216})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = 724u;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        Tolva_Entity_System::HandleRadialForceMessage(&xMessage);
    }
}
} // namespace Fuzz_camera_effect_volumes_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_camera_effect_volumes_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) :
         {&ReadMultiVolume, &ReadClientCamera, &ReadServerCamera, &ReadParameters, &ReadServerEffectVolume, &ReadClientCreateData})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    HandleRadialForce(pData, uSize);
    return 0;
}
