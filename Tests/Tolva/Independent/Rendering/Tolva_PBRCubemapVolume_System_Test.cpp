// Reflection cube-map volumes: which volume holds a point (the last read
// wins, faces are outside), and the stored record with its platform data:
// what it keeps and what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

namespace Tolva_PBRCubemapVolume_System_Test
{
using System = Tolva_PBRCubemapVolume_System;

// A box of half size fHalf centred at (fX, 0, 0), its sphere around it.
Tolva_PBRCubemapVolume Box(float fX, float fHalf)
{
    // The matrix holds the box's half axes in its first three rows and its centre in the fourth.
    // Element 3 of the sphere is a squared radius: the squared half diagonal of a cube is 3 *
    // fHalf * fHalf, and the extra 0.01 keeps the corners inside, so the sphere never rejects a
    // point the box would accept.
    Tolva_PBRCubemapVolume x;
    float const afBox[16] = {fHalf, 0, 0, 0, 0, fHalf, 0, 0, 0, 0, fHalf, 0, fX, 0, 0, 1};
    EXPECT_TRUE(x.SetBBMatrix(afBox));
    x.m_afSphere[0] = fX;
    x.m_afSphere[3] = 3.0f * fHalf * fHalf + 0.01f;
    return x;
}

// The volume list, width and mip count are static, so TearDown shuts the system down and then sets
// the width back to 256 and the mips to 0. The base fixture lets the tests collect console lines,
// and its TearDown runs last.
class Tolva_PBRCubemapVolume_SystemTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void TearDown() override
    {
        System::Shutdown();
        System::s_uWidth = 256;
        System::s_uNumMips = 0;
        Fixture::TearDown();
    }
    // The record the writer makes of these volumes (4 x 4 faces, 3 mips).
    static std::vector<unsigned char> Record(std::vector<Tolva_PBRCubemapVolume> const& axVolumes)
    {
        // The volumes pass through the system's own static state to reach the writer. The bytes
        // are copied out before that state is cleared, so a later Read starts from an empty system
        // and cannot pass on leftovers.
        System::s_xVolumes = axVolumes;
        System::s_uWidth = 4;
        System::s_uNumMips = 3;
        Tolva_Chunk_Memory_Stream xOut(64u);
        System::WriteToChunkStream(xOut);
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        System::Shutdown();
        System::s_uWidth = 256;
        System::s_uNumMips = 0;
        return aucBytes;
    }
    static bool Read(std::vector<unsigned char> const& aucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        return System::ReadFromChunkStream(xIn, 2);
    }
};

TEST_F(Tolva_PBRCubemapVolume_SystemTest, PointsInsideStrictlyAndTheLastVolumeWins)
{
    System::s_xVolumes = {Box(0.0f, 10.0f), Box(5.0f, 2.0f)};
    struct Case
    {
        char const* m_szName;
        Tolva_Vector_3 m_xPoint;
        int m_iVolume;
    };
    // The first box spans x from -10 to 10, the second from 3 to 7. At x = 7 the point lies on the
    // second box's face, which counts as outside, so the search falls back to volume 0.
    Case const axCases[] = {
        {"inside both: the later", Tolva_Vector_3(5.0f, 1.0f, 0.0f), 1},
        {"inside the first only", Tolva_Vector_3(-5.0f, 0.0f, 0.0f), 0},
        {"on the second's face: the first", Tolva_Vector_3(7.0f, 0.0f, 0.0f), 0},
        {"on the first's face: none", Tolva_Vector_3(0.0f, 10.0f, 0.0f), -1},
        {"outside everything", Tolva_Vector_3(50.0f, 0.0f, 0.0f), -1},
    };
    for (Case const& c : axCases)
        EXPECT_EQ(c.m_iVolume, System::GetCubeMapIndexForPosition(c.m_xPoint)) << c.m_szName;
    EXPECT_NE(nullptr, System::GetVolume(1));
    EXPECT_EQ(nullptr, System::GetVolume(2));
    // A sphere that misses the point rejects it before the box.
    System::s_xVolumes[1].m_afSphere[3] = 0.5f;
    // The point (6, 0, 0) is inside the second box, but its squared distance from the centre at x
    // = 5 is 1, above the 0.5 just set. Volume 0 is therefore the answer.
    EXPECT_EQ(0, System::GetCubeMapIndexForPosition(Tolva_Vector_3(6.0f, 0.0f, 0.0f)));
}

TEST_F(Tolva_PBRCubemapVolume_SystemTest, RecordsKeepTheirVolumesAndPlatformDataOrAreRefusedWhole)
{
    std::vector<unsigned char> const aucGood = Record({Box(0.0f, 10.0f), Box(5.0f, 2.0f)});
    ASSERT_TRUE(Read(aucGood));
    EXPECT_EQ(2u, System::GetNumVolumes());
    EXPECT_EQ(4u, System::s_uWidth);
    EXPECT_EQ(2u, Tolva_RUVO_PBRCubemapVolume_Helper::GetNumCubeMaps());
    ASSERT_NE(nullptr, Tolva_RUVO_PBRCubemapVolume_Helper::GetBoundingBox(1));
    // The platform side keeps its own bounding box for each volume; the second is centred at 5
    // with half size 2, so its largest x is 7.
    EXPECT_FLOAT_EQ(7.0f, Tolva_RUVO_PBRCubemapVolume_Helper::GetBoundingBox(1)->maxX);
    EXPECT_EQ(nullptr, Tolva_RUVO_PBRCubemapVolume_Helper::GetBoundingBox(2));

    // A count of 0 ends the record: no width, no platform data.
    std::vector<unsigned char> const aucEmpty(4, 0);
    EXPECT_TRUE(Read(aucEmpty));
    EXPECT_EQ(0u, System::GetNumVolumes());
    EXPECT_EQ(0u, Tolva_RUVO_PBRCubemapVolume_Helper::GetNumCubeMaps());

    std::vector<unsigned char> aucTooMany = aucGood;
    uint32_t const uSixtyFive = 65;
    // The count is the first four bytes of the record. The buffer is then stretched with zeros to
    // 4 + 65 * 156 + 8 = 10152 bytes, so there is room for 65 volumes of 156 bytes each.
    std::memcpy(aucTooMany.data(), &uSixtyFive, 4);
    aucTooMany.resize(4 + 65 * 156 + 8, 0);

    Tolva_PBRCubemapVolume xFlat = Box(0.0f, 10.0f);
    // The element is zeroed after SetBBMatrix has accepted the box, so the flat box gets into the
    // record and the reader has to refuse it. A good volume precedes it, which shows that one bad
    // volume discards the whole record.
    xFlat.m_afBox[10] = 0.0f;
    std::vector<unsigned char> const aucFlat = Record({Box(0.0f, 1.0f), xFlat});

    std::vector<unsigned char> aucShort = aucGood;
    // Everything but the final byte is intact, so the failure shows up only at the end of the
    // data, and the volumes must still be dropped.
    aucShort.resize(aucShort.size() - 1);

    struct Case
    {
        char const* m_szName;
        std::vector<unsigned char> const* m_paucBytes;
    };
    Case const axRefused[] = {
        {"65 volumes", &aucTooMany},
        {"a flat box", &aucFlat},
        {"the last cube map one byte short", &aucShort},
    };
    for (Case const& c : axRefused)
    {
        // Loading a good record first gives the refusal something to clear: the zero counts below
        // then prove that old volumes and old platform data are both gone. Taking the console
        // lines before the bad read means that the lines found afterwards come from the refusal.
        ASSERT_TRUE(Read(aucGood));
        Tolva_CommandConsole_TestSupport::TakeLines();
        EXPECT_FALSE(Read(*c.m_paucBytes)) << c.m_szName;
        EXPECT_EQ(0u, System::GetNumVolumes()) << c.m_szName;
        EXPECT_EQ(0u, Tolva_RUVO_PBRCubemapVolume_Helper::GetNumCubeMaps()) << c.m_szName;
        EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty()) << c.m_szName;
    }
}
}  // namespace Tolva_PBRCubemapVolume_System_Test
