/*
 * Exercises a nest's search for perch places, its root position and its saved record, against a
 * static world made of a few planes. The fixture points the ray queries' population hooks at
 * World, whose static floor, walls and ray count each test can set or read, and puts the saved
 * hooks back on teardown. The search tests seed a generator, let GeneratePositions fill the
 * fixture's two vectors, then check places, headings and sometimes how far the generator moved.
 * The record tests write a nest to bytes, alter them and read them into fresh nests.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zt_birdsnest_test
{
typedef ZT_ServerEntity_BirdsNest Nest;

// The static world the nest's rays meet: an optional floor (the plane at
// that y; up is -y) and optional walls (the planes at those z). Rays are
// counted.
struct World
{
    // Static because Environment is handed just the query and the answer, with no object to find
    // the planes through. The values outlive a test, so SetUp has to clear them.
    static inline std::optional<float> s_ofFloorY;
    static inline std::vector<float> s_afWallZ;
    static inline unsigned int s_uRays = 0;

    // fHitDistance is both input and output: it arrives as the farthest distance that counts and
    // leaves as the nearest hit. From z = 0 along -z with walls at -1 and 1, the first gives 1 and
    // is taken, the second gives -1 and is behind the ray.
    static bool Environment(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        ++s_uRays;
        bool bHit = false;
        auto const Take = [&](float fStart, float fEnd, float fDirection)
        {
            // A ray parallel to the plane would divide by zero or by almost nothing.
            if (std::fabs(fDirection) < 1e-6f)
                return;
            float const fT = (fEnd - fStart) / fDirection;
            // Each hit shortens the limit for the planes after it, so the nearest wins whatever
            // their order.
            if (fT >= 0.0f && fT < pxAnswer->fHitDistance)
            {
                pxAnswer->fHitDistance = fT;
                bHit = true;
            }
        };
        if (s_ofFloorY)
            Take(pxQuery->origin.y, *s_ofFloorY, pxQuery->direction.y);
        for (float const fWall : s_afWallZ)
            Take(pxQuery->origin.z, fWall, pxQuery->direction.z);
        return bHit;
    }
    static bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
};

class ZT_BirdsNestTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        LocalServer::SetUp();
        // Must come before the hooks are replaced, or TearDown would restore World's own functions
        // and later tests in the process would still query these planes.
        m_xSaved = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &World::Environment;
        Tolva_LOS::s_xPopulations.pfnInstances = &World::Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &World::Nothing;
        World::s_ofFloorY.reset();
        World::s_afWallZ.clear();
        World::s_uRays = 0;
    }
    void TearDown() override
    {
        Tolva_LOS::s_xPopulations = m_xSaved;
        LocalServer::TearDown();
    }
    // Leaves the use-sphere flag alone, so a nest set to use segments can still carry sphere
    // values.
    static Nest& SphereNest(Nest& rxNest, Tolva_Vector_3 const& rxCentre, float fRadius)
    {
        rxNest.GetSphere().m_xCentre = rxCentre;
        rxNest.GetSphere().m_fRadius = fRadius;
        return rxNest;
    }
    // The generator stepped as many times as uSteps draws would.
    static Tolva_RandomGenerator After(Tolva_RandomGenerator xFrom, unsigned int uSteps)
    {
        // xFrom is a copy, so the caller's generator stays where it was; zero steps returns it
        // unchanged.
        while (uSteps--)
            xFrom.Step();
        return xFrom;
    }
    // Copies just the bytes up to the write position, while the stream that owns the buffer is
    // still alive.
    static std::vector<unsigned char> Written(Nest const& rxNest)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNest.WriteToChunkStream(xOut);
        unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
    }
    static bool ReadInto(Nest& rxNest, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
        return rxNest.ReadFromChunkStream(xIn);
    }
    Tolva_LOS::Populations m_xSaved;
    // GeneratePositions leaves earlier entries in place, so tests that search repeatedly in a loop
    // clear this and the orientations first.
    std::vector<Tolva_Vector_3> m_axPositions;
    std::vector<Tolva_Quat> m_axOrientations;
};

TEST_F(ZT_BirdsNestTest, GivesUpAfterTwentyOneFailedTriesInARow)
{
    // Open air: every try fails, so the search ends after 21 (two draws
    // each). A segment shorter than the spacing: the first try succeeds,
    // every later one lands too near it, so it ends 20 tries later (three
    // draws each).
    Nest xAir(9001);
    SphereNest(xAir, Tolva_Vector_3(0.0f, 0.0f, 0.0f), 3.0f);
    Tolva_RandomGenerator xRandom(0x1234u, 0x5678u);
    Tolva_RandomGenerator const xStart = xRandom;
    EXPECT_FALSE(xAir.GeneratePositions(3, m_axPositions, m_axOrientations, xRandom));
    EXPECT_TRUE(m_axPositions.empty());
    // One ray per try; no floor is set, so each of the 21 misses.
    EXPECT_EQ(World::s_uRays, 21u);
    EXPECT_EQ(xRandom.m_uX, After(xStart, 42).m_uX);

    Nest xShort(9002);
    xShort.SetUseSphere(false);
    // Places must be 0.25 apart and this segment is 0.2 long, so a second can never fit. One
    // success and 20 failures make 21 tries, 63 draws.
    xShort.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.2f, 0.0f, 0.0f));
    Tolva_RandomGenerator const xShortStart = xRandom;
    EXPECT_FALSE(xShort.GeneratePositions(4, m_axPositions, m_axOrientations, xRandom));
    EXPECT_EQ(m_axPositions.size(), 1u);
    EXPECT_EQ(m_axOrientations.size(), 1u);
    EXPECT_EQ(xRandom.m_uX, After(xShortStart, 21 * 3).m_uX);

    Nest xBare(9003);
    // With neither sphere nor segments there is nothing to try: the search fails without a draw,
    // and the one place from xShort remains.
    xBare.SetUseSphere(false);
    Tolva_RandomGenerator const xBareStart = xRandom;
    EXPECT_FALSE(xBare.GeneratePositions(2, m_axPositions, m_axOrientations, xRandom));
    EXPECT_EQ(m_axPositions.size(), 1u);
    EXPECT_EQ(xRandom.m_uX, xBareStart.m_uX);
}

TEST_F(ZT_BirdsNestTest, SpherePlacesStandOnTheGroundInsideTheDiscFacingOutwards)
{
    World::s_ofFloorY = 0.2f;
    Nest xNest(9004);
    SphereNest(xNest, Tolva_Vector_3(4.0f, 0.0f, -2.0f), 3.0f);
    Tolva_RandomGenerator xRandom(77u, 5u);
    ASSERT_TRUE(xNest.GeneratePositions(4, m_axPositions, m_axOrientations, xRandom));
    ASSERT_EQ(m_axPositions.size(), 4u);
    for (size_t u = 0; u < m_axPositions.size(); ++u)
    {
        // Measured from the centre dropped onto the floor, so the offset is horizontal.
        Tolva_Vector_3 const xOffset = m_axPositions[u] - Tolva_Vector_3(4.0f, 0.2f, -2.0f);
        EXPECT_FLOAT_EQ(m_axPositions[u].y, 0.2f);
        EXPECT_LE(xOffset.Magnitude(), 3.0f + 1e-4f);
        // Scaling the unit heading by the offset's length avoids normalising an offset that may be
        // close to zero.
        Tolva_Vector_3 const xForward = m_axOrientations[u].Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f)) * xOffset.Magnitude();
        EXPECT_NEAR((xForward - xOffset).Magnitude(), 0.0f, 1e-4f);
        for (size_t v = 0; v < u; ++v)
            EXPECT_GE((m_axPositions[u] - m_axPositions[v]).MagnitudeSqd(), 0.0625f);
    }
}

TEST_F(ZT_BirdsNestTest, SegmentBirdsFaceAwayFromAWall)
{
    // fFacingZ is the expected z of the heading: a wall at z = -1 should turn birds to +1. With
    // walls equally near on both sides the across direction, -1, is expected.
    struct Case
    {
        char const* szWhat;
        std::vector<float> afWalls;
        float fFacingZ;  // 0: either way
    };
    // The segment runs along +x at z = 0; its across direction is -z.
    Case const axCases[] = {
        {"wall on the across side", {-1.0f}, 1.0f},
        {"wall on the other side", {1.0f}, -1.0f},
        {"walls both sides", {-1.0f, 1.0f}, -1.0f},
        {"open both sides", {}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        World::s_afWallZ = rxCase.afWalls;
        Nest xNest(9005);
        xNest.SetUseSphere(false);
        xNest.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
        Tolva_RandomGenerator xRandom(31u, 9u);
        m_axPositions.clear();
        m_axOrientations.clear();
        ASSERT_TRUE(xNest.GeneratePositions(4, m_axPositions, m_axOrientations, xRandom)) << rxCase.szWhat;
        for (size_t u = 0; u < m_axPositions.size(); ++u)
        {
            EXPECT_FLOAT_EQ(m_axPositions[u].y, 0.0f) << rxCase.szWhat;
            EXPECT_FLOAT_EQ(m_axPositions[u].z, 0.0f) << rxCase.szWhat;
            Tolva_Vector_3 const xFacing = m_axOrientations[u].Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
            // The segment runs along x, so a heading square to it has all its length in z,
            // whichever side was chosen.
            EXPECT_NEAR(std::fabs(xFacing.z), 1.0f, 1e-5f) << rxCase.szWhat;
            if (rxCase.fFacingZ != 0.0f)
            {
                EXPECT_NEAR(xFacing.z, rxCase.fFacingZ, 1e-5f) << rxCase.szWhat;
            }
            // Up is -y; this catches a bird that faces the right way but is rolled over.
            Tolva_Vector_3 const xUp = m_axOrientations[u].Rotate(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
            EXPECT_NEAR(xUp.y, -1.0f, 1e-5f) << rxCase.szWhat;
        }
    }
}

TEST_F(ZT_BirdsNestTest, DegenerateSegmentsGiveFinitePlacesAndHeadings)
{
    // The first end equals the start, giving zero length; the second is straight along y, giving
    // no horizontal direction to derive a heading from.
    for (Tolva_Vector_3 const& rxEnd : {Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(1.0f, 5.0f, 3.0f)})
    {
        Nest xNest(9006);
        xNest.SetUseSphere(false);
        xNest.AddPerchSegment(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxEnd);
        m_axPositions.clear();
        m_axOrientations.clear();
        Tolva_RandomGenerator xRandom(3u, 4u);
        xNest.GeneratePositions(1, m_axPositions, m_axOrientations, xRandom);
        ASSERT_EQ(m_axPositions.size(), 1u);
        Tolva_Quat const& rxQ = m_axOrientations[0];
        // One NaN or infinite component spoils the sum, so a single check covers them all.
        EXPECT_TRUE(std::isfinite(m_axPositions[0].x + m_axPositions[0].y + m_axPositions[0].z));
        EXPECT_TRUE(std::isfinite(rxQ.x + rxQ.y + rxQ.z + rxQ.w));
    }
}

TEST_F(ZT_BirdsNestTest, RootIsTheSphereCentreOrTheSegmentsBoxCentre)
{
    Nest xSegments(9007);
    xSegments.SetUseSphere(false);
    // The empty nest answers the origin but does not cache it, since the segments added next still
    // change the root.
    EXPECT_FLOAT_EQ(xSegments.GetRootPosition().MagnitudeSqd(), 0.0f);
    xSegments.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    xSegments.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 4.0f), Tolva_Vector_3(0.0f, 2.0f, 4.0f));
    Tolva_Vector_3 const xRoot = xSegments.GetRootPosition();
    // The box spans 0 to 2 in x and y and 0 to 4 in z. Averaging the four end points would give
    // 0.5 for x and y instead.
    EXPECT_FLOAT_EQ(xRoot.x, 1.0f);
    EXPECT_FLOAT_EQ(xRoot.y, 1.0f);
    EXPECT_FLOAT_EQ(xRoot.z, 2.0f);
    // Found once: a later segment leaves the cached root.
    xSegments.AddPerchSegment(Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Vector_3(12.0f, 0.0f, 0.0f));
    // Recomputing would stretch the box to x = 12 and give 6.
    EXPECT_FLOAT_EQ(xSegments.GetRootPosition().x, 1.0f);

    Nest xSphere(9008);
    SphereNest(xSphere, Tolva_Vector_3(-3.0f, 1.0f, 7.0f), 2.0f);
    EXPECT_FLOAT_EQ(xSphere.GetRootPosition().x, -3.0f);
    EXPECT_FLOAT_EQ(xSphere.GetRootPosition().z, 7.0f);
}

TEST_F(ZT_BirdsNestTest, RecordRoundTripsAndRefusesWhatDoesNotFit)
{
    Nest xNest(9009);
    xNest.SetUseSphere(false);
    xNest.SetOccupied(true);
    xNest.SetPreferred(true);
    SphereNest(xNest, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 4.5f);
    xNest.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    xNest.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 4.0f), Tolva_Vector_3(0.0f, 2.0f, 4.0f));
    std::vector<unsigned char> const aucRecord = Written(xNest);
    EXPECT_EQ(xNest.GetBlueprintTypeHash(), 0xC516C4B6u);
    EXPECT_EQ(xNest.GetBlueprintHash(), 0xC3FFBFB2u);

    Nest xRead(9010);
    ASSERT_TRUE(ReadInto(xRead, aucRecord));
    EXPECT_EQ(Written(xRead), aucRecord);
    EXPECT_TRUE(xRead.IsOccupied());
    EXPECT_TRUE(xRead.IsPreferred());
    EXPECT_FLOAT_EQ(xRead.GetSphere().m_fRadius, 4.5f);
    // 2 is the middle of the segments' box, while the sphere's centre has z = 3, so this also
    // shows that the cleared use-sphere flag was read.
    EXPECT_FLOAT_EQ(xRead.GetRootPosition().z, 2.0f);

    // Version 0: no preferred flag (cleared).
    std::vector<unsigned char> aucOld(aucRecord.begin(), aucRecord.end() - 1);
    aucOld[0] = 0;
    Nest xOld(9011);
    // Set beforehand so that the read itself has to clear it.
    xOld.SetPreferred(true);
    ASSERT_TRUE(ReadInto(xOld, aucOld));
    EXPECT_FALSE(xOld.IsPreferred());
    EXPECT_EQ(xOld.GetPerchSegments().size(), 2u);

    // Newer: nothing past the version is read.
    std::vector<unsigned char> aucNewer = aucRecord;
    aucNewer[0] = 2;
    Nest xNewer(9012);
    EXPECT_TRUE(ReadInto(xNewer, aucNewer));
    // The record has this flag off, so true shows the nest kept its initial value.
    EXPECT_TRUE(xNewer.GetUseSphere());
    EXPECT_TRUE(xNewer.GetPerchSegments().empty());

    // A segment count past the bytes, and a record cut short: refused, and
    // the nest keeps what it had.
    std::vector<unsigned char> aucHuge = aucRecord;
    // Counted back from the end: one byte of preferred flag, two segments of 24 bytes (six floats
    // each), then the four-byte count.
    size_t const uCountAt = aucRecord.size() - 1 - 2 * 24 - 4;
    // The count's highest byte, as the lowest is stored first: 2 becomes 0x10000002.
    aucHuge[uCountAt + 3] = 0x10;
    // The second record lacks only its last byte but keeps its version, so unlike aucOld it still
    // promises a preferred flag.
    for (std::vector<unsigned char> const& raucBad : {aucHuge, std::vector<unsigned char>(aucRecord.begin(), aucRecord.end() - 1)})
    {
        Nest xKept(9013);
        xKept.AddPerchSegment(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Vector_3(6.0f, 0.0f, 0.0f));
        EXPECT_FALSE(ReadInto(xKept, raucBad));
        ASSERT_EQ(xKept.GetPerchSegments().size(), 1u);
        EXPECT_FLOAT_EQ(xKept.GetPerchSegments()[0].xA.x, 5.0f);
        // The record says occupied, so false shows that fields read before the failure did not
        // reach the nest.
        EXPECT_FALSE(xKept.IsOccupied());
    }
}
} // namespace zt_birdsnest_test
