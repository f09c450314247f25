#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Maths/Tools_LBAABB_Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <thread>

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
    // ...and the tree word then announces nothing that could be read.
    ASSERT_TRUE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 1u << 2u << 4 << 0xFFFFFFFFu; }));
    EXPECT_FALSE(xGroup.HasTree());
    EXPECT_EQ(xGroup.GetNumVolumes(), 2u);
    // A sphere record of another version keeps its fields and reads no more.
    ASSERT_TRUE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 0u << 1u << 2 << 7u; }));
    EXPECT_EQ(static_cast<Tolva_Volume_Sphere const*>(xGroup.GetVolume(0))->m_fRadius, 1.0f);
    // Counts past the record fail.
    EXPECT_FALSE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 0u << 1000u; }));
    EXPECT_FALSE(ReadGroup(xGroup, [](Tolva_Chunk_Stream& o) { o << 1u << 1u << 0u << 100u; }));
}

typedef Tolva_Vector_3 V;

Tolva_Volume* RandomVolume(std::mt19937& rxRandom, unsigned int uKinds = 3)
{
    std::uniform_real_distribution<float> xCoord(-20.0f, 20.0f), xSize(0.5f, 3.0f), xAngle(-3.0f, 3.0f);
    V const xCentre(xCoord(rxRandom), xCoord(rxRandom), xCoord(rxRandom));
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(V(xAngle(rxRandom), xAngle(rxRandom), xAngle(rxRandom) + 0.1f).GetNormalised(), xAngle(rxRandom));
    switch (rxRandom() % uKinds)
    {
    case 0:
    {
        V const xHalf(xSize(rxRandom), xSize(rxRandom), xSize(rxRandom));
        return new Tolva_Volume_Cuboid(Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf), rxRandom() % 2 ? xTurn : Tolva_Quat());
    }
    case 1:
    {
        auto* pxSphere = new Tolva_Volume_Sphere;
        pxSphere->SetPosition(xCentre);
        pxSphere->m_fRadius = xSize(rxRandom);
        return pxSphere;
    }
    default:
        return new Tolva_Volume_Cylinder(xCentre, xTurn, xSize(rxRandom), 2.0f * xSize(rxRandom));
    }
}

// A group record with a tree built over the volumes' boxes: the entries in
// the tree's leaf order, then uKeep of them written (the tree may then name
// leaves past the entries; the second entry is then null as well).
bool ReadTreeGroup(Tolva_VolumeGroup& rxGroup, std::vector<Tolva_Volume*> const& xVolumes, unsigned int uKeep)
{
    std::vector<Tolva_Bounding_Box> xBoxes(xVolumes.size());
    std::vector<V> xCentres(xVolumes.size());
    for (size_t i = 0; i < xVolumes.size(); ++i)
    {
        xVolumes[i]->GetAABB(xBoxes[i]);
        xCentres[i] = xBoxes[i].GetCentre();
    }
    Tools_LBAABB_Tree const xBuild(static_cast<unsigned int>(xVolumes.size()), xBoxes.data(), xCentres.data());
    return ReadGroup(rxGroup, [&](Tolva_Chunk_Stream& o) {
        o << 1u << 1u << uKeep;
        for (unsigned int u = 0; u < uKeep; ++u)
        {
            Tolva_Volume const* pxVolume = xVolumes[xBuild.GetItems()[u]];
            if (uKeep < xVolumes.size() && u == 1)
            {
                o << 0u;
                continue;
            }
            o << pxVolume->GetClassification();
            pxVolume->WriteToChunkStream(o);
        }
        xBuild.GetTree().WriteTreeAndNodesToChunkStream(o, V());
    });
}

struct Answers
{
    std::vector<int> xAnswers;
    std::vector<float> xRadii;
    bool operator==(Answers const& o) const { return xAnswers == o.xAnswers && xRadii == o.xRadii; }
};

thread_local std::vector<unsigned int>* g_pxReported = nullptr;
void Report(unsigned int uIndex) { g_pxReported->push_back(uIndex); }

// Every group test over one fixed set of queries.
Answers Ask(Tolva_VolumeGroup const& rxGroup, unsigned int uSeed, bool bSpheres)
{
    std::mt19937 xRandom(uSeed);
    std::uniform_real_distribution<float> xCoord(-24.0f, 24.0f), xSize(0.1f, 4.0f);
    Answers xOut;
    std::vector<unsigned int> xReported;
    g_pxReported = &xReported;
    for (int i = 0; i < 400; ++i)
    {
        V const xPoint(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        V const xHalf(xSize(xRandom), xSize(xRandom), xSize(xRandom));
        Tolva_Bounding_Box const xBox(xPoint - xHalf, xPoint + xHalf);
        xOut.xAnswers.push_back(rxGroup.Contains(xPoint));
        xOut.xAnswers.push_back(rxGroup.Overlaps(xBox));
        xOut.xAnswers.push_back(rxGroup.IntersectsOBB(Tolva_OBB::FromBoundingBox(xBox)));
        if (bSpheres)
        {
            // Only the radius: a turned box's own test (a cube in its frame)
            // may report a touch with the radius kept, which the tree prunes.
            float fRadius = xHalf.x;
            rxGroup.ReduceSphereRadius(xPoint, fRadius);
            xOut.xRadii.push_back(fRadius);
        }
        xReported.clear();
        xOut.xAnswers.push_back(rxGroup.Contains(xPoint, &Report));
        std::sort(xReported.begin(), xReported.end());
        for (unsigned int u : xReported)
            xOut.xAnswers.push_back(static_cast<int>(1000 + u));
    }
    g_pxReported = nullptr;
    return xOut;
}

// The tree only narrows the candidates: on random groups every test answers
// as the scan of the same entries does (the sphere test's radius where no
// cylinder takes part) (the copy carries no tree), also when
// the tree names leaves past the entries written or an entry is null, and
// also with two threads asking the same group at once.
TEST(Tolva_VolumeGroupTest, TreeQueriesEqualTheScan)
{
    for (unsigned int uSeed = 1; uSeed <= 6; ++uSeed)
    {
        std::mt19937 xRandom(uSeed);
        unsigned int const uCount = 1 + xRandom() % 60;
        std::vector<Tolva_Volume*> xVolumes;
        for (unsigned int u = 0; u < uCount; ++u)
            xVolumes.push_back(RandomVolume(xRandom, uSeed > 3 ? 2u : 3u));
        // A cylinder's sphere test has rounded caps that reach past its
        // box, which the tree holds; the tree then rightly finds fewer.
        bool const bSpheres = std::none_of(xVolumes.begin(), xVolumes.end(), [](Tolva_Volume const* pxVolume) {
            return pxVolume->GetClassification() == Tolva_Volume::CLASSIFICATION_CYLINDER;
        });
        for (unsigned int uKeep : {uCount, uCount / 2})
        {
            Tolva_VolumeGroup xTree;
            ASSERT_TRUE(ReadTreeGroup(xTree, xVolumes, uKeep));
            ASSERT_TRUE(xTree.HasTree());
            Tolva_VolumeGroup xScan;
            xScan.Copy(&xTree);
            EXPECT_FALSE(xScan.HasTree());
            EXPECT_TRUE(Ask(xTree, uSeed, bSpheres) == Ask(xScan, uSeed, bSpheres)) << "seed " << uSeed << " keep " << uKeep;

            Answers xFirst, xSecond;
            std::thread xA([&] { xFirst = Ask(xTree, uSeed + 100, bSpheres); });
            std::thread xB([&] { xSecond = Ask(xTree, uSeed + 100, bSpheres); });
            xA.join();
            xB.join();
            EXPECT_TRUE(xFirst == Ask(xScan, uSeed + 100, bSpheres));
            EXPECT_TRUE(xSecond == xFirst);
        }
        for (Tolva_Volume* pxVolume : xVolumes)
            delete pxVolume;
    }
}

// A stored tree describes the volumes where they were stored: moving the
// group drops it, and the tests follow the volumes.
TEST(Tolva_VolumeGroupTest, MovingDropsTheTree)
{
    std::mt19937 xRandom(3);
    std::vector<Tolva_Volume*> xVolumes;
    for (int i = 0; i < 12; ++i)
        xVolumes.push_back(RandomVolume(xRandom));
    Tolva_VolumeGroup xGroup;
    ASSERT_TRUE(ReadTreeGroup(xGroup, xVolumes, 12));
    Tolva_Bounding_Box xBox;
    xGroup.GetVolume(0)->GetAABB(xBox);
    V const xInside = xBox.GetCentre() + V(100.0f, 0.0f, 0.0f);
    xGroup.DisplaceVolumes(V(100.0f, 0.0f, 0.0f));
    EXPECT_FALSE(xGroup.HasTree());
    EXPECT_EQ(xGroup.Contains(xInside), xGroup.GetVolume(0)->Contains(xInside));
    ASSERT_TRUE(ReadTreeGroup(xGroup, xVolumes, 12));
    xGroup.MoveVolumes(Tolva_Quat(), V(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(xGroup.HasTree());
    for (Tolva_Volume* pxVolume : xVolumes)
        delete pxVolume;
}

TEST(Tolva_VolumeGroupTest, EmptyGroupAndMembership)
{
    Tolva_VolumeGroup xGroup;
    float fRadius = 2.0f;
    EXPECT_FALSE(xGroup.Contains(V()));
    EXPECT_FALSE(xGroup.Overlaps(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f)));
    EXPECT_FALSE(xGroup.IntersectsOBB(Tolva_OBB::FromBoundingBox(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f))));
    EXPECT_FALSE(xGroup.ReduceSphereRadius(V(), fRadius));
    EXPECT_FALSE(xGroup.RayIntersects(V(), V(1.0f, 0.0f, 0.0f), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(xGroup.DistanceFrom(V()), 1e30f);
    Tolva_Bounding_Box xBox;
    xGroup.GetEncompassingAABB(xBox);
    EXPECT_EQ(xBox, Tolva_Bounding_Box());
    EXPECT_EQ(xGroup.GetVolumeOrient(0), nullptr);

    // Sized groups fill their first hole; removing closes the gap.
    xGroup.SetCapacity(3);
    auto* pxA = new Tolva_Volume_Cuboid;
    xGroup.AddVolume(pxA);
    EXPECT_EQ(xGroup.GetNumVolumes(), 3u);
    EXPECT_EQ(xGroup.GetVolume(0), pxA);
    auto* pxB = new Tolva_Volume_Sphere;
    pxB->SetPosition(V(10.0f, 0.0f, 0.0f));
    xGroup.ReplaceVolume(2, pxB);
    xGroup.RemoveAndDestroyVolume(1u);
    ASSERT_EQ(xGroup.GetNumVolumes(), 2u);
    EXPECT_EQ(xGroup.GetVolume(1), pxB);
    xGroup.RemoveAndDestroyVolume(pxA);
    EXPECT_EQ(xGroup.GetVolume(0), pxB);
    xGroup.ReplaceVolume(5, new Tolva_Volume_Sphere); // past the count: dropped
    EXPECT_EQ(xGroup.GetNumVolumes(), 1u);
}

TEST(Tolva_VolumeGroupTest, RaysAndDistances)
{
    Tolva_VolumeGroup xGroup;
    xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(8.0f, 9.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat()));
    auto* pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(V(0.0f, 0.0f, 0.0f));
    pxSphere->m_fRadius = 2.0f;
    xGroup.AddVolume(pxSphere);
    xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(4.0f, 5.0f, -1.0f, 1.0f, -1.0f, 1.0f), Tolva_Quat()));

    float t = 0.0f;
    bool bInside = true;
    V xHit, xNormal;
    ASSERT_TRUE(xGroup.RayIntersects(V(3.0f, 0.0f, 0.0f), V(10.0f, 0.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    EXPECT_NEAR(t, 0.1f, 1e-6f); // the nearer box, though stored last
    EXPECT_FALSE(bInside);
    EXPECT_NEAR(xHit.x, 4.0f, 1e-5f);
    EXPECT_EQ(xNormal, V(-1.0f, 0.0f, 0.0f));
    // Starting inside the sphere stops the scan there.
    ASSERT_TRUE(xGroup.RayIntersects(V(1.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f), &t, &xHit, &bInside, &xNormal));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(bInside);
    EXPECT_EQ(xNormal, V(-1.0f, 0.0f, 0.0f));

    EXPECT_FLOAT_EQ(xGroup.DistanceFrom(V(0.5f, 0.0f, 0.0f)), -1.5f); // a penetration depth
    EXPECT_FLOAT_EQ(xGroup.DistanceFrom(V(6.5f, 0.0f, 0.0f)), 1.5f);
}

TEST(Tolva_VolumeGroupTest, LegacyBoxArray)
{
    Tolva_VolumeGroup xGroup;
    Tolva_Chunk_Memory_Stream xOut(256u);
    for (float f : {0.0f, 10.0f})
        xOut << f << f + 1.0f << 0.0f << 1.0f << 0.0f << 1.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(xGroup.ReadOrientedVolumeArrayFromChunkStream(xReader, 2));
    ASSERT_EQ(xGroup.GetNumVolumes(), 2u);
    EXPECT_TRUE(xGroup.Contains(V(10.5f, 0.5f, 0.5f)));
    Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xShortReader(xShort);
    EXPECT_FALSE(xGroup.ReadOrientedVolumeArrayFromChunkStream(xShortReader, 3));
}
} // namespace tolva_volumegroup_test
