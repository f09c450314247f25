// Volume records: the volume group record (then every group test, which
// walks a stored tree), the legacy box array, and the records of the
// volume trigger (both halves' create data too), the proxy volume, the
// multi-damage volume and the waypoint blocker; each bare and framed in a
// chunk. Seeds: records as the entities write them, groups with trees, and
// older record versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

namespace Fuzz_volume_records_Local
{
class Trigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    Trigger() : Tolva_ServerEntity_VolumeTrigger(78, 710u) {}
    unsigned int GetOccupierGuid() const override { return 999u; }
    int GetNumOccupiers() const override { return 0; }
};

void Probe(Tolva_VolumeGroup const& rxGroup)
{
    for (float f : {-5.0f, 0.0f, 3.0f})
    {
        Tolva_Vector_3 const xPoint(f, f * 0.5f, -f);
        Tolva_Bounding_Box xBox(xPoint, xPoint);
        xBox.Grow(2.0f);
        float fRadius = 4.0f;
        rxGroup.Contains(xPoint);
        rxGroup.Contains(xPoint, [](unsigned int) {});
        rxGroup.Overlaps(xBox);
        rxGroup.IntersectsOBB(Tolva_OBB::FromBoundingBox(xBox));
        rxGroup.ReduceSphereRadius(xPoint, fRadius);
        rxGroup.RayIntersects(xPoint, Tolva_Vector_3(1.0f, 2.0f, 3.0f), nullptr, nullptr, nullptr, nullptr);
        rxGroup.DistanceFrom(xPoint);
    }
}

bool ReadGroup(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_VolumeGroup xGroup;
    bool const bRead = xGroup.ReadFromChunkStream(xIn);
    Probe(xGroup);
    return bRead;
}

bool ReadLegacyArray(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    Tolva_VolumeGroup xGroup;
    return xIn.Read(uCount) && xGroup.ReadOrientedVolumeArrayFromChunkStream(xIn, uCount);
}

bool ReadTrigger(Tolva_Chunk_Stream& rxStream)
{
    Trigger xTrigger;
    return xTrigger.ReadFromChunkStream(rxStream);
}

bool ReadTriggerCreateData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_VolumeTrigger xTrigger(78, 711u);
    return xTrigger.ReadFromClientCreateStream(rxStream);
}

bool ReadProxy(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_ProxyVolume xProxy(712u);
    return xProxy.ReadFromChunkStream(rxStream);
}

bool ReadDamage(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_MultiDamageVolume xDamage(0x8200, 713u);
    return xDamage.ReadFromChunkStream(rxStream);
}

bool ReadBlocker(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_WaypointBlockerVolume xBlocker(714u);
    return xBlocker.ReadFromChunkStream(rxStream);
}
} // namespace Fuzz_volume_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_volume_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) :
         {&ReadGroup, &ReadLegacyArray, &ReadTrigger, &ReadTriggerCreateData, &ReadProxy, &ReadDamage, &ReadBlocker})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    return 0;
}
