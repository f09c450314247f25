// The shot path node's two wire forms: what each carries back, its edge
// values, and the reader's ownership of the node's entity-hit record.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_compression_pathnode_test
{
typedef ZT_Compression C;
using Node = ZT_Ballistics_PathNodeExtended;

std::vector<unsigned char> Packed(Node const& rxNode, bool bReduced, unsigned int* puBits = nullptr)
{
    Tolva_BitPacker xPacker(1024);
    C::PackBallisticsPathNode(xPacker, rxNode, bReduced);
    if (puBits)
        *puBits = xPacker.GetBitPosition();
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return std::vector<unsigned char>(pucData, pucData + uBytes);
}

bool Read(std::vector<unsigned char> const& raxBytes, Node& rxNode, unsigned int uKeep = ~0u)
{
    Tolva_BitUnpacker xIn(raxBytes.data(), uKeep < raxBytes.size() ? uKeep : static_cast<unsigned int>(raxBytes.size()));
    return C::UnpackBallisticsPathNode(xIn, rxNode);
}

// A hit on an entity with every field the forms carry set to a value of its own.
void FillHit(Node& rxNode)
{
    rxNode.m_xPosition = Tolva_Vector_3(120.5f, -30.25f, 800.0f);
    rxNode.m_iBoneIndex = 42;
    rxNode.m_usType = 0x0124;
    rxNode.m_ucMarks = 0x07; // only bit 0 travels
    rxNode.m_uEntityGuid = 4321;
    rxNode.m_uMaterialHash = 0xBEEF0001u;
    rxNode.m_cKillZone = 10;
    rxNode.m_ucLookAheadIndex = 200;
    rxNode.m_fDistance = 37.5f;
    rxNode.m_ucHitDetail = 0xF8; // bits 3 and 4 travel, 5-7 do not
    rxNode.m_uMessageOffset = 0xFFFF;
    rxNode.m_uBulletCamBlueprint = 0x1234ABCDu;
    rxNode.m_bContainerCameraSwitch = true;
    rxNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    ZT_Ballistics_EntityHit& rxHit = *rxNode.m_pxEntityHit;
    rxHit.m_xEntityPosition = Tolva_Vector_3(121.0f, -30.0f, 801.0f);
    rxHit.m_uBodyEntrySurface = 0x11u;
    rxHit.m_uBodyExitSurface = 0x22u;
    rxHit.m_uNodeSurface = 0x33u;
    rxHit.m_uNodeSurfaceAgain = 0x44u;
    rxHit.m_iAttachmentIndex = 3;
    rxHit.m_iFinalAttachmentBone = -1;
    for (int i = 0; i < 2; ++i)
    {
        ZT_Ballistics_SurfaceIntersection xCrossing;
        xCrossing.m_xPosition = Tolva_Vector_3(121.0f, -30.0f, 801.0f + static_cast<float>(i));
        xCrossing.m_fDistance = 37.5f + static_cast<float>(i);
        xCrossing.m_iBoneIndex = 5 + i;
        xCrossing.m_bExit = i == 1;
        rxHit.m_xBoneIntersections.AddIntersectionToBack(xCrossing);
    }
}

class ZT_CompressionPathNodeTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        C::SetDefaultPositionCompression();
    }
    void TearDown() override
    {
        Tolva_NetMsg_System::SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
};

// The full form carries every field and the whole hit record; the reduced
// form drops the material and all of the record but its position and last
// two values. Fields that do not travel keep the reader's values.
TEST_F(ZT_CompressionPathNodeTest, BothFormsCarryTheirFieldsBack)
{
    Node xSent;
    FillHit(xSent);
    for (bool const bReduced : {false, true})
    {
        Node xRead;
        xRead.m_fDamage = 5.0f; // not on the wire
        xRead.m_ucMarks = 0xFE;
        ASSERT_TRUE(Read(Packed(xSent, bReduced), xRead)) << bReduced;
        EXPECT_NEAR(120.5f, xRead.m_xPosition.x, 1.0f / 64.0f);
        EXPECT_NEAR(-30.25f, xRead.m_xPosition.y, 1.0f / 64.0f);
        EXPECT_NEAR(800.0f, xRead.m_xPosition.z, 1.0f / 64.0f);
        EXPECT_EQ(42, xRead.m_iBoneIndex);
        EXPECT_EQ(0x0124, xRead.m_usType);
        EXPECT_EQ(1, xRead.m_ucMarks);
        EXPECT_EQ(4321u, xRead.m_uEntityGuid);
        EXPECT_EQ(bReduced ? 0u : 0xBEEF0001u, xRead.m_uMaterialHash);
        EXPECT_EQ(10, xRead.m_cKillZone);
        EXPECT_EQ(200, xRead.m_ucLookAheadIndex);
        EXPECT_EQ(37.5f, xRead.m_fDistance);
        EXPECT_EQ(0x18, xRead.m_ucHitDetail);
        EXPECT_EQ(0xFFFFu, xRead.m_uMessageOffset);
        EXPECT_EQ(0x1234ABCDu, xRead.m_uBulletCamBlueprint);
        EXPECT_TRUE(xRead.m_bContainerCameraSwitch);
        EXPECT_EQ(5.0f, xRead.m_fDamage);
        ASSERT_NE(nullptr, xRead.m_pxEntityHit);
        ZT_Ballistics_EntityHit const& rxHit = *xRead.m_pxEntityHit;
        EXPECT_NEAR(801.0f, rxHit.m_xEntityPosition.z, 1.0f / 64.0f);
        EXPECT_EQ(bReduced ? 0u : 0x11u, rxHit.m_uBodyEntrySurface);
        EXPECT_EQ(bReduced ? 0u : 0x44u, rxHit.m_uNodeSurfaceAgain);
        EXPECT_EQ(3, rxHit.m_iAttachmentIndex);
        EXPECT_EQ(-1, rxHit.m_iFinalAttachmentBone);
        EXPECT_EQ(bReduced ? 0u : 2u, rxHit.m_xBoneIntersections.GetCount());
    }
    // The reduced form is shorter by the material and the record's rest.
    unsigned int uFull = 0, uReduced = 0;
    Packed(xSent, false, &uFull);
    Packed(xSent, true, &uReduced);
    EXPECT_LT(uReduced + 33 + 4 * 33, uFull);
}

// Edge values: no part, no code, no entity, no hit record, type bits above
// the ninth, the largest part and code the fields hold.
TEST_F(ZT_CompressionPathNodeTest, EdgeValuesReadBack)
{
    struct Case
    {
        char const* szName;
        int iPart;
        signed char cCode;
        unsigned int uGuid;
        unsigned short usType;
        unsigned short usTypeRead;
    } const axCases[] = {
        {"part -1", -1, 4, 12, 0x0022, 0x0022},
        {"code -1", 0, -1, 12, 0x0022, 0x0022},
        {"guid none", 3, 2, ZT_Ballistics_PathNode::kuNoGuid, 0x0010, 0x0010},
        {"all none", -1, -1, ZT_Ballistics_PathNode::kuNoGuid, 0x0001, 0x0001},
        {"largest", 127, 127, 262143, 0x01FF, 0x01FF},
        {"most negative", -127, -128, 0, 0x0000, 0x0000},
        {"type above nine bits", 1, 0, 1, 0xFE24, 0x0024},
    };
    for (Case const& rxCase : axCases)
        for (bool const bReduced : {false, true})
        {
            Node xSent;
            xSent.m_iBoneIndex = rxCase.iPart;
            xSent.m_cKillZone = rxCase.cCode;
            xSent.m_uEntityGuid = rxCase.uGuid;
            xSent.m_usType = rxCase.usType;
            Node xRead;
            ASSERT_TRUE(Read(Packed(xSent, bReduced), xRead)) << rxCase.szName;
            EXPECT_EQ(rxCase.iPart, xRead.m_iBoneIndex) << rxCase.szName;
            EXPECT_EQ(rxCase.cCode, xRead.m_cKillZone) << rxCase.szName;
            EXPECT_EQ(rxCase.uGuid, xRead.m_uEntityGuid) << rxCase.szName;
            EXPECT_EQ(rxCase.usTypeRead, xRead.m_usType) << rxCase.szName;
            EXPECT_EQ(nullptr, xRead.m_pxEntityHit) << rxCase.szName;
        }
    // Guid none is one bit, code -1 sixteen zero bits: the smallest node.
    Node xEmpty;
    xEmpty.m_cKillZone = -1;
    unsigned int uBits = 0;
    Packed(xEmpty, true, &uBits);
    // position 60, part 8, type 10, flags 2, guid 1, record 1, code 16,
    // count 8, float 13, detail 5, value 16, hash 1, flag 1
    EXPECT_EQ(142u, uBits);
}

// The reader makes a record only for a node owning none (an owned one is
// overwritten in place); a node read without one, and every cut read,
// leaves the node owning none, and the cut read fails with a console line.
TEST_F(ZT_CompressionPathNodeTest, TheReaderOwnsTheHitRecordOnlyWhenWhole)
{
    Node xSent;
    FillHit(xSent);
    std::vector<unsigned char> const axWhole = Packed(xSent, false);

    Node xOwning;
    xOwning.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    ZT_Ballistics_EntityHit* const pxOwned = xOwning.m_pxEntityHit;
    pxOwned->m_uNodeSurface = 0x99u;
    ASSERT_TRUE(Read(axWhole, xOwning));
    EXPECT_EQ(pxOwned, xOwning.m_pxEntityHit);
    EXPECT_EQ(0x33u, xOwning.m_pxEntityHit->m_uNodeSurface);
    // A reduced read over an owned record leaves none of its old values.
    pxOwned->m_uNodeSurface = 0x99u;
    ASSERT_TRUE(Read(Packed(xSent, true), xOwning));
    EXPECT_EQ(0u, xOwning.m_pxEntityHit->m_uNodeSurface);

    Node xPlain;
    ASSERT_TRUE(Read(Packed(xPlain, false), xOwning));
    EXPECT_EQ(nullptr, xOwning.m_pxEntityHit);

    for (unsigned int uKeep = 0; uKeep < axWhole.size(); ++uKeep)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Node xCut;
        if (uKeep % 2)
            xCut.m_pxEntityHit = new ZT_Ballistics_EntityHit();
        EXPECT_FALSE(Read(axWhole, xCut, uKeep)) << uKeep;
        EXPECT_EQ(nullptr, xCut.m_pxEntityHit) << uKeep;
        EXPECT_FALSE(Tolva_CommandConsole_TestSupport::TakeLines().empty()) << uKeep;
    }
}
} // namespace zt_compression_pathnode_test
