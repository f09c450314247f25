// Seeds of the volume_records harness (part of tolva_fuzz_seeds): groups of
// every kind with and without a tree, the legacy box array, and the volume
// entities' records as they write them, with older versions built field by
// field.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tools_LBAABB_Tree.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the volume seeds in three parts: groups, with and without a tree; old layouts streamed
// word by word; and the records of four volume entities. FillGroup supplies the same three volumes
// to the plain group, the trigger and the proxy, and Written copies out just the bytes up to the
// stream's position. Where an older entity version is needed, the base class's own writer produces
// the base part and the remaining fields are streamed by hand in their old order.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Volumes_Local
{
namespace
{
// Answers the occupier queries with constants, guid 999 and a count of 0, so no real occupier has
// to exist for the trigger to be written.
class SeedTrigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    SeedTrigger() : Tolva_ServerEntity_VolumeTrigger(78, 610u) {}
    unsigned int GetOccupierGuid() const override { return 999u; }
    int GetNumOccupiers() const override { return 0; }
};

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// Adds a cuboid, a sphere and a cylinder, in that order; callers rely on the sphere being entry 1.
// The volumes are passed as raw pointers from new and no pointer is kept here for deleting them.
void FillGroup(Tolva_VolumeGroup& rxGroup)
{
    rxGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1.0f, 1.0f, -2.0f, 2.0f, 0.0f, 4.0f),
                                              Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f)));
    auto* pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    rxGroup.AddVolume(pxSphere);
    rxGroup.AddVolume(new Tolva_Volume_Cylinder(Tolva_Vector_3(-3.0f, 0.0f, 0.0f), Tolva_Quat(), 1.0f, 2.0f));
}
} // namespace
} // namespace Tolva_FuzzSeeds_Volumes_Local

void VolumeRecords()
{
    using namespace Tolva_FuzzSeeds_Volumes_Local;
    // A group of every kind with a null entry, as written.
    Tolva_VolumeGroup xGroup;
    FillGroup(xGroup);
    // Entry 1 is the sphere, so the null falls between the cuboid and the cylinder and entries on
    // both sides of it are read.
    xGroup.ReplaceVolume(1, nullptr);
    Tolva_Chunk_Memory_Stream xPlain(512u);
    xGroup.WriteToChunkStream(xPlain);
    Put("volume_records", "seed_group", Written(xPlain));

    // Eight spheres under a built tree.
    std::vector<Tolva_Bounding_Box> xBoxes;
    std::vector<Tolva_Vector_3> xCentres;
    for (int i = 0; i < 8; ++i)
    {
        // The x values run 0, 3, 6, 2, 5, 1, 4, 0, so the spheres are not sorted along that axis.
        // For i = 4 the centre is (5, 4, -4) and its box goes from (4, 3, -5) to (6, 5, -3).
        Tolva_Vector_3 const xCentre(static_cast<float>(i * 3 % 7), static_cast<float>(i), static_cast<float>(-i));
        xCentres.push_back(xCentre);
        xBoxes.emplace_back(xCentre - Tolva_Vector_3(1.0f, 1.0f, 1.0f), xCentre + Tolva_Vector_3(1.0f, 1.0f, 1.0f));
    }
    // The tree takes plain pointers and the count 8, so both vectors must hold exactly as many
    // elements as the loop above pushed.
    Tools_LBAABB_Tree const xBuild(8, xBoxes.data(), xCentres.data());
    Tolva_Chunk_Memory_Stream xTree(1024u);
    // Version 1, then the word saying a tree is present, then eight entries.
    xTree << 1u << 1u << 8u;
    for (unsigned int u = 0; u < 8; ++u)
    {
        Tolva_Volume_Sphere xSphere;
        // The spheres go out in the tree's item order, not in the order they were made. That way
        // entry u of the group is the volume that item u of the tree stands for.
        xSphere.SetPosition(xCentres[xBuild.GetItems()[u]]);
        // Each entry starts with a word for its kind: 2 for a sphere, and 0, used further down,
        // for a null entry with no data after it.
        xTree << 2u;
        xSphere.WriteToChunkStream(xTree);
    }
    xBuild.GetTree().WriteTreeAndNodesToChunkStream(xTree, Tolva_Vector_3());
    Put("volume_records", "seed_group_tree", Written(xTree));
    // The same tree over three entries, the second null: its other leaves
    // name entries the group does not have.
    Tolva_Chunk_Memory_Stream xShortTree(1024u);
    // The last word here, 2, already belongs to the first entry: it is the kind of the sphere
    // written next.
    xShortTree << 1u << 1u << 3u << 2u;
    Tolva_Volume_Sphere().WriteToChunkStream(xShortTree);
    xShortTree << 0u << 2u;
    Tolva_Volume_Sphere().WriteToChunkStream(xShortTree);
    xBuild.GetTree().WriteTreeAndNodesToChunkStream(xShortTree, Tolva_Vector_3());
    Put("volume_records", "regress_tree_leaves_past_entries", Written(xShortTree));

    // Version 0 (no tree word) with a null entry; the legacy array (count first).
    Tolva_Chunk_Memory_Stream xOld(256u);
    // Version 0 and a count of 2, then the null entry's 0, then the second entry's kind 1 and one
    // more zero word ahead of its box and rotation.
    xOld << 0u << 2u << 0u << 1u << 0u;
    Tolva_Volume::WriteBox(xOld, Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
    Tolva_Volume::WriteQuat(xOld, Tolva_Quat());
    Put("volume_records", "seed_group_version0", Written(xOld));
    Tolva_Chunk_Memory_Stream xLegacy(256u);
    // This layout has no version and no kind words: after the count each element is just a box and
    // a rotation.
    xLegacy << 2u;
    for (int i = 0; i < 2; ++i)
    {
        Tolva_Volume::WriteBox(xLegacy, Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
        Tolva_Volume::WriteQuat(xLegacy, Tolva_Quat());
    }
    Put("volume_records", "seed_legacy_array", Written(xLegacy));

    // The entities' records as written.
    SeedTrigger xTrigger;
    FillGroup(xTrigger.GetVolumeGroup());
    xTrigger.SetParentGuid(5000);
    Tolva_Chunk_Memory_Stream xTriggerOut(1024u);
    xTrigger.WriteToChunkStream(xTriggerOut);
    Put("volume_records", "seed_volume_trigger", Written(xTriggerOut));
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    // The same trigger is written through its other writer, so both seeds describe one entity in
    // two formats.
    xTrigger.WriteToClientCreateStream(xCreate);
    Put("volume_records", "seed_volume_trigger_create_data", Written(xCreate));
    Tolva_Chunk_Memory_Stream xTriggerV2(1024u);
    xTriggerV2 << 2;
    // The qualified name calls the base class's writer directly; a plain call would run the newest
    // full writer and put its version and fields in the stream.
    xTrigger.Tolva_ServerEntity_Trigger::WriteToChunkStream(xTriggerV2);
    // The type of each value selects the stream operator, so the u suffixes and the cast to
    // unsigned char are part of the layout. 999 and 5000 repeat the occupier of SeedTrigger and
    // the parent guid set above.
    xTriggerV2 << 2u << 999u << 5000u << Tolva_Vector_3() << 0.0f << 0.0f << 0.0f << 1.0f << static_cast<unsigned char>(1);
    xTrigger.GetVolumeGroup().WriteToChunkStream(xTriggerV2);
    Put("volume_records", "seed_volume_trigger_version2", Written(xTriggerV2));

    Tolva_ServerEntity_ProxyVolume xProxy(611u);
    FillGroup(xProxy.GetVolumeGroup());
    // The filter, its mode and the attractor control are set before writing so that the record
    // holds a two-entry class list.
    xProxy.AddToClassFilter(72);
    xProxy.AddToClassFilter(83);
    xProxy.SetFilterMode(1);
    xProxy.SetAttractorControl(true);
    Tolva_Chunk_Memory_Stream xProxyOut(1024u);
    xProxy.WriteToChunkStream(xProxyOut);
    Put("volume_records", "seed_proxy_volume", Written(xProxyOut));

    Tolva_ServerEntity_MultiDamageVolume xDamage(0x8200, Tolva_Bounding_Box(0.0f, 2.0f, 0.0f, 2.0f, 0.0f, 2.0f), true);
    Tolva_Chunk_Memory_Stream xDamageOut(1024u);
    xDamage.WriteToChunkStream(xDamageOut);
    Put("volume_records", "seed_multi_damage", Written(xDamageOut));
    Tolva_Chunk_Memory_Stream xDamageV0(1024u);
    // Here the base part comes first and the version 0 follows it, whereas the trigger above has
    // its version ahead of the base.
    xDamage.Tolva_ServerEntity_Activatable::WriteToChunkStream(xDamageV0);
    xDamageV0 << 0 << 1 << 3u << 1 << 10.0f;
    Tolva_Volume::WriteBox(xDamageV0, Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f));
    Tolva_Volume::WriteQuat(xDamageV0, Tolva_Quat());
    Put("volume_records", "seed_multi_damage_version0", Written(xDamageV0));

    Tolva_ServerEntity_WaypointBlockerVolume xBlocker(612u);
    xBlocker.SetLinks({{1, 2}, {3, 4}, {5, 6}});
    Tolva_Chunk_Memory_Stream xBlockerOut(1024u);
    xBlocker.WriteToChunkStream(xBlockerOut);
    Put("volume_records", "seed_waypoint_blocker", Written(xBlockerOut));
    Tolva_Chunk_Memory_Stream xBlockerV1(1024u);
    xBlocker.Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(xBlockerV1);
    // Version 1 stores a link count in one byte; the loop then writes 1 to 4 as shorts, the same
    // numbers as the first two pairs given to SetLinks.
    xBlockerV1 << 1u << 5.0f << 0 << static_cast<unsigned char>(2);
    for (unsigned short us = 1; us <= 4; ++us)
        xBlockerV1 << us;
    xBlockerV1 << 0u << static_cast<unsigned char>(0) << static_cast<unsigned char>(0) << static_cast<unsigned char>(0);
    Put("volume_records", "seed_waypoint_blocker_version1", Written(xBlockerV1));
}
} // namespace Tolva_FuzzSeeds
