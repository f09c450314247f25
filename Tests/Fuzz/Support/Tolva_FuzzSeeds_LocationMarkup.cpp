// Seeds of the location_markup_records harness (part of tolva_fuzz_seeds):
// a room markup with a box, portals at versions 5 and 3, a sound masker with
// a volume, view points at versions 2 and 0, a look-at and a shoot-at marker.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the markup and marker entities in memory, has them write themselves to a chunk stream,
// and hands the bytes to Put as named seeds for one harness. The two old-version seeds are made by
// editing the bytes of the current record, so past the edited part they follow the present layout.
// Some records are linked by id: the portal names room 901 as its parent, and the shoot-at marker
// names look-at 905.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LocationMarkup_Local
{
namespace
{
constexpr char const* kszHarness = "location_markup_records";

// Takes any type with a const WriteToChunkStream. Only the first GetPosition() bytes are copied,
// so unused buffer space stays out of the seed, and the copy outlives the local stream.
template <class T>
Bytes Written(T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace
} // namespace Tolva_FuzzSeeds_LocationMarkup_Local

void LocationMarkupRecords()
{
    using namespace Tolva_FuzzSeeds_LocationMarkup_Local;
    {
        ZT_ServerNode_RoomMarkup xRoom(ZT_ServerNode_RoomMarkup::kusClassID, 901u);
        xRoom.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-2, 2, -3, 0, -2, 2), Tolva_Quat()));
        xRoom.SetRoomGuids({7u, 8u});
        Put(kszHarness, "seed_room", Written(xRoom));
    }
    {
        ZT_ServerNode_PortalNode xPortal(ZT_ServerNode_PortalNode::kusClassID, 902u);
        xPortal.SetParentRoomGuid(901u);
        xPortal.SetPortalFlag(true);
        xPortal.SetPosition(Tolva_Vector_3(0.0f, -1.0f, 2.0f));
        Bytes axBytes = Written(xPortal);
        Put(kszHarness, "seed_portal", axBytes);
        // Version 3: eight discarded bools where the guid and flag were.
        Bytes axOld = {3, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0};
        // The nine bytes skipped are the version word (4), the parent guid (4) and the flag (1).
        // The version-3 head is 12 bytes, so a change to the fields before byte 9 must change this
        // offset too.
        axOld.insert(axOld.end(), axBytes.begin() + 9, axBytes.end());
        Put(kszHarness, "seed_portal_version3", axOld);
    }
    {
        ZT_ServerEntity_SoundMasker xMasker(ZT_ServerEntity_SoundMasker::kusClassID, 903u);
        xMasker.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1), Tolva_Quat()));
        xMasker.SetUseVolume(true);
        xMasker.SetRadius(2.0f);
        xMasker.SetAttachGuid(5u);
        xMasker.SetMaskFlags(0x13u);
        Put(kszHarness, "seed_sound_masker", Written(xMasker));
    }
    {
        ZT_ServerEntity_ViewPoint xViewPoint(ZT_ServerEntity_ViewPoint::kusClassID, 904u);
        xViewPoint.SetView(Tolva_Vector_3(1.0f, -2.0f, 3.0f), Tolva_Matrix_3x3());
        xViewPoint.SetViewFlag(true);
        xViewPoint.SetNotSpectatorTarget(true);
        Bytes axBytes = Written(xViewPoint);
        Put(kszHarness, "seed_view_point", axBytes);
        // Version 0: no flags after the view.
        axBytes[0] = 0;
        // The five bytes dropped are the flags at the end of the record. Clearing byte 0 is enough
        // to turn version 2 into 0, because the version word is little-endian and its upper three
        // bytes are already zero.
        axBytes.resize(axBytes.size() - 5);
        Put(kszHarness, "seed_view_point_version0", axBytes);
    }
    {
        ZT_ServerEntity_LookAt xLookAt(ZT_ServerEntity_LookAt::kusClassID, 905u);
        xLookAt.SetPosition(Tolva_Vector_3(0.0f, -1.5f, 4.0f));
        Put(kszHarness, "seed_look_at", Written(xLookAt));
        ZT_ServerEntity_ShootAt xShootAt(ZT_ServerEntity_ShootAt::kusClassID, 906u);
        xShootAt.Set(false, true, 905u);
        Put(kszHarness, "seed_shoot_at", Written(xShootAt));
    }
}
} // namespace Tolva_FuzzSeeds
