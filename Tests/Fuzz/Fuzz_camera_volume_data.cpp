// The camera volumes' readers. The first byte picks: 0 a camera data
// record, 1 a server camera volume record (the engine's record and one
// camera data record). Whatever the bytes, nothing reads past them and the
// interpolate-from count stays within 0 to 4; camera data read whole is
// written again and reads back to the same bytes.
// Seeds: corpus/camera_volume_data (each kind and sub-version, six guids,
// negative and oversized counts, cut records, the server record with and
// without its leading marker).
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <memory>

namespace Tolva_Fuzz_CameraVolumeData
{
void Data(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_CameraVolumeData xData;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xData.ReadFromChunkStream(xIn);
    if (xIn.GetPosition() > uBytes || xData.iInterpolateFromCount < 0 ||
        xData.iInterpolateFromCount > static_cast<int>(ZT_CameraVolumeData::kuMaxInterpolateFrom))
        std::abort();
    Tolva_FuzzSupport::RecordRoundTrip([] { return std::make_unique<ZT_CameraVolumeData>(); }, pucData, uBytes);
}

void Server(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ServerEntity_CameraVolume xVolume(ZT_ServerEntity_CameraVolume::kusClassID, 4810u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    xVolume.ReadFromChunkStream(xIn);
    if (xIn.GetPosition() > uBytes)
        std::abort();
}
} // namespace Tolva_Fuzz_CameraVolumeData

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        if (ucKind % 2 == 0)
            Tolva_Fuzz_CameraVolumeData::Data(pucCopy, uBytes);
        else
            Tolva_Fuzz_CameraVolumeData::Server(pucCopy, uBytes);
    });
}
