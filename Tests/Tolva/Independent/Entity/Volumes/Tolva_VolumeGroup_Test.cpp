#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <gtest/gtest.h>

#include <functional>

namespace tolva_volumegroup_test
{
bool ReadGroup(Tolva_VolumeGroup& rxGroup, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    fnWrite(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    return rxGroup.ReadFromChunkStream(xReader);
}

// A group of every kind with a null entry and a tree goes out and back; the
// boxes are the solids' world boxes.
TEST(Tolva_VolumeGroupTest, RecordsAndBoxes)
{
    Tolva_VolumeGroup xGroup;
    auto* pxSphere = new Tolva_Volume_Sphere;
    pxSphere->m_xCentre = Tolva_Vector_3(5.0f, 0.0f, 0.0f);
    pxSphere->m_fRadius = 2.0f;
    xGroup.SetCapacity(4);
    xGroup.AddVolume(pxSphere);
    xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat()));
    auto* pxCylinder = new Tolva_Volume_Cylinder;
    pxCylinder->m_xBase = Tolva_Vector_3(0.0f, 0.0f, -4.0f);
    pxCylinder->m_fHeight = 3.0f;
    xGroup.AddVolume(pxCylinder);
    Tolva_VolumeGroup xRead;
    ASSERT_TRUE(ReadGroup(xRead, [&](Tolva_Chunk_Stream& o) { xGroup.WriteToChunkStream(o); }));
    ASSERT_EQ(xRead.GetNumVolumes(), 4u);
    EXPECT_EQ(xRead.GetVolume(3), nullptr);
    EXPECT_EQ(xRead.GetVolume(2)->GetClassification(), static_cast<unsigned int>(Tolva_Volume::CLASSIFICATION_CYLINDER));
    Tolva_Bounding_Box xBox;
    xRead.GetEncompassingAABB(xBox);
    EXPECT_EQ(xBox.maxX, 7.0f);
    EXPECT_EQ(xBox.minY, -3.0f); // the cylinder rises along -y
    EXPECT_EQ(xBox.minZ, -5.0f);

    // A stored tree: three nodes, two 12-byte pairs.
    ASSERT_TRUE(ReadGroup(xRead, [](Tolva_Chunk_Stream& o) {
        o << 1u << 1u << 0u << 3u;
        for (int i = 0; i < 6; ++i)
            o << 0.0f;
        o.WritePadding(24, 1);
    }));
    EXPECT_TRUE(xRead.HasTree());
}

TEST(Tolva_VolumeGroupTest, OddRecords)
{
    Tolva_VolumeGroup xGroup;
    // Version 2: the group stays empty.
    ASSERT_TRUE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 2u << 0u << 1u << 2; }));
    EXPECT_EQ(xGroup.GetNumVolumes(), 0u);
    // Version 0 has no tree word; classification 4 ends the entries.
    ASSERT_TRUE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) {
        o << 0u << 3u << 2 << 0u << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << 4.0f << 0.0f << 0.0f << 0.0f << 1.0f << 4;
    }));
    ASSERT_EQ(xGroup.GetNumVolumes(), 3u);
    ASSERT_NE(xGroup.GetVolume(0), nullptr);
    EXPECT_EQ(xGroup.GetVolume(1), nullptr);
    // A sphere record of another version keeps its fields and reads no more.
    ASSERT_TRUE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 0u << 1u << 2 << 7u; }));
    EXPECT_EQ(static_cast<Tolva_Volume_Sphere const*>(xGroup.GetVolume(0))->m_fRadius, 1.0f);
    // Counts past the record fail.
    EXPECT_FALSE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 0u << 1000u; }));
    EXPECT_FALSE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 1u << 0u << 100u; }));
}
} // namespace tolva_volumegroup_test
