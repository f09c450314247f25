// Score nodes: finding by the low 24 bits of the shot, the byte-keyed
// vectors, the node records that need no neighbours and the 0x80D8 payload
// (each optional section, cut payloads, sanitised distances).
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zt_stattracker_scorenode_test
{
// Checks the score nodes ZT_StatTracker keeps by shot, and the payload a node becomes when it is
// sent. The first tests work on the tracker's static node list through Test_AddScoreNode, the
// Record calls and FindScoreNode. The payload tests leave that list alone: Filled builds a local
// node, Packed turns it into bytes, Unpacked reads them into a message, and the result is compared
// with the node. The flags and counts decide which sections a payload has, so the tests vary those
// and then shorten the bytes.
typedef ZT_StatTracker Z;
typedef ZT_StatTracker::ScoreNode Node;
namespace F = ZT_AttackFlags;

// The nodes are static state of ZT_StatTracker, not of the fixture. Emptying them on both sides of
// a test means a node left by another test can neither be found first nor be counted by
// GetNumScoreNodes.
struct ScoreNodes : ::testing::Test
{
    void SetUp() override { Z::DestroyScoreNodes(); }
    void TearDown() override { Z::DestroyScoreNodes(); }
};

std::vector<unsigned char> Packed(Node const& rxNode)
{
    // The longest payload here needs far more than 128 bytes: 255 categories at two bytes each are
    // already 510. The stream must therefore grow while it is written.
    Tolva_Chunk_Memory_Stream xOut(128u);
    Z::PackScoreNodeToStream(xOut, rxNode);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// uSize is separate from the vector's own size so that a test can offer just the front part of a
// good payload. It must not exceed raucBytes.size().
bool Unpacked(std::vector<unsigned char> const& raucBytes, size_t uSize, ZT_Message_ApplyAttackScore& rxOut)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(uSize));
    return Z::UnPackStreamToApplyAttackScore(xIn, rxOut);
}

ZT_EntityDamage_RequestVictim Request(unsigned int uAttack)
{
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uAttackID = uAttack;
    return xRequest;
}

TEST_F(ScoreNodes, FoundByTheLowTwentyFourBitsOfTheShot)
{
    Node* const pxFirst = Z::Test_AddScoreNode(0xAB345678u);
    pxFirst->m_uDamagingItem = 77u;
    // Shares the low bits 0x345678 with the first node, yet is added as a second one. Lookups keep
    // returning the node added first, even for 0x00345678, which is exactly this node's value.
    Z::Test_AddScoreNode(0x00345678u);
    EXPECT_EQ(Z::FindScoreNode(0x12345678u), pxFirst);
    EXPECT_EQ(Z::FindScoreNode(0x00345678u), pxFirst);
    EXPECT_EQ(Z::FindScoreNode(0xAB345679u), nullptr);
    EXPECT_EQ(Z::GetDamagingItemHash(0xFF345678u), 77u);
    EXPECT_EQ(Z::GetDamagingItemHash(0x1u), 0u);
    EXPECT_EQ(Z::GetNumScoreNodes(), 2u);
    Z::ResetSession();
    EXPECT_EQ(Z::GetNumScoreNodes(), 0u);
}

TEST_F(ScoreNodes, VectorsKeepOneEntryPerKeyAndCountInABytes)
{
    ZT_ScoreNodeVector<uint8_t> axTypes;
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(axTypes, 4);
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(axTypes, 2);
    ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(axTypes, 4);
    ASSERT_EQ(axTypes.size(), 2u);
    EXPECT_EQ(axTypes[0], std::make_pair(uint8_t{4}, uint8_t{2}));
    EXPECT_EQ(axTypes[1], std::make_pair(uint8_t{2}, uint8_t{1}));
    // Two counts are there already; 254 more make 256, which is 0 in a uint8_t. The entry itself
    // stays in the vector.
    for (int i = 0; i < 254; ++i)
        ZT_StatTracker_AddValueToScoreNodeVector<uint8_t>(axTypes, 4);
    EXPECT_EQ(axTypes[0].second, 0u) << "256 counts wrap the byte";
}

TEST_F(ScoreNodes, IncapacitationsAndWeakPointsSaturateAtThree)
{
    Node* const pxNode = Z::Test_AddScoreNode(9u);
    pxNode->m_usFlags = F::kuDamaged;
    for (int i = 0; i < 4; ++i)
    {
        // 0x01000009 and 9 agree in their low 24 bits, so both calls reach the same node.
        Z::RecordIncapacitation(Request(0x01000009u));
        Z::RecordWeakPointDestroyed(Request(9u), 1u);
    }
    Z::RecordWeakPointDestroyed(Request(9u), 2u);
    Z::RecordWeakPointDestroyed(Request(9u), 3u);
    Z::RecordIncapacitation(Request(10u)); // no node: nothing
    EXPECT_EQ(pxNode->m_usFlags, F::kuDamaged | F::kuCountMask);
    // Four calls with 1 stop at 3 in bits 3 and 4, and the calls with 2 and 3 together add just
    // one at bit 5: 1 + 24 + 32 = 57. Without the stop, a count of 4 << 3 would spill into bit 5.
    EXPECT_EQ(pxNode->m_ucMultiplier, 1u | 3u << 3 | 1u << 5);
}

// One node per presence case; what the reader gives back must be the node
// as the message sees it, and every shorter payload must be refused.
struct PresenceCase
{
    char const* szName;
    uint16_t usFlags;
    uint8_t ucKills;
    uint8_t ucVehicles;
    // Expected payload length in bytes; 0 where the test does not check it.
    size_t uSize;
};

// Fields of a section that is not sent keep their defaults, because ExpectSame compares whole
// records and the reader can only give defaults for them. The distance and items of a melee case
// are the exception, which the round trip test corrects.
Node Filled(PresenceCase const& rxCase)
{
    Node xNode;
    xNode.m_ucTaggedKills = 2;
    xNode.m_ucDetonations = 3;
    xNode.m_usFlags = rxCase.usFlags;
    xNode.m_ucExtraFlags = 0x15;
    xNode.m_fDistance = 42.5f;
    xNode.m_uDamagingItem = 0xD0D0D0D0u;
    // Without the flag the payload has no firing item, and the reader must fill it from the
    // damaging item; the two have to be equal here for the records to match.
    xNode.m_uFiringItem = (rxCase.usFlags & F::kuFiringItemDiffers) ? 0xF1F1F1F1u : xNode.m_uDamagingItem;
    if (rxCase.usFlags & F::kuDamaged)
    {
        xNode.m_ucKills = rxCase.ucKills;
        xNode.m_ucVehiclesDestroyed = rxCase.ucVehicles;
        xNode.m_ucMultiplier = 0x83;
    }
    if (rxCase.usFlags & F::kuContainers)
        xNode.m_axContainers = {{4, 2}, {8, 1}};
    // Ask this only after the kills and vehicles are set: in the table the section is present with
    // a kill or a vehicle and absent with neither.
    if (xNode.HasKillSection())
    {
        xNode.m_ucMeleeType = (rxCase.usFlags & F::kuMelee) ? 5 : 0;
        xNode.m_ucDirectKills = 1;
        xNode.m_ucExplosiveKills = 1;
        xNode.m_uShotFlagsA = 0x90000011u;
        xNode.m_uShotFlagsB = 0x40000002u;
        xNode.m_uNotableVictim = 1234u;
        xNode.m_fTotalDistance = 80.0f;
        xNode.m_axEnemyTypes = {{2, 1}, {6, 1}};
        xNode.m_axItemCategories = {{2, 1}, {15, 1}};
        if (rxCase.ucKills)
            xNode.m_axHitLocations = {{10, 1}};
        if (rxCase.ucVehicles)
            xNode.m_axVehicleTypes = {{13, 1}, {0, 1}};
    }
    return xNode;
}

void ExpectSame(ZT_StatTracker_AttackRecord const& a, ZT_StatTracker_AttackRecord const& b, char const* szName)
{
    SCOPED_TRACE(szName);
    EXPECT_EQ(a.m_ucTaggedKills, b.m_ucTaggedKills);
    EXPECT_EQ(a.m_ucDetonations, b.m_ucDetonations);
    EXPECT_EQ(a.m_usFlags, b.m_usFlags);
    EXPECT_EQ(a.m_ucExtraFlags, b.m_ucExtraFlags);
    EXPECT_EQ(a.m_fDistance, b.m_fDistance);
    EXPECT_EQ(a.m_uDamagingItem, b.m_uDamagingItem);
    EXPECT_EQ(a.m_uFiringItem, b.m_uFiringItem);
    EXPECT_EQ(a.m_ucKills, b.m_ucKills);
    EXPECT_EQ(a.m_ucVehiclesDestroyed, b.m_ucVehiclesDestroyed);
    EXPECT_EQ(a.m_ucMultiplier, b.m_ucMultiplier);
    EXPECT_EQ(a.m_axContainers, b.m_axContainers);
    EXPECT_EQ(a.m_ucMeleeType, b.m_ucMeleeType);
    EXPECT_EQ(a.m_ucDirectKills, b.m_ucDirectKills);
    EXPECT_EQ(a.m_ucExplosiveKills, b.m_ucExplosiveKills);
    EXPECT_EQ(a.m_uShotFlagsA, b.m_uShotFlagsA);
    EXPECT_EQ(a.m_uShotFlagsB, b.m_uShotFlagsB);
    EXPECT_EQ(a.m_uNotableVictim, b.m_uNotableVictim);
    EXPECT_EQ(a.m_fTotalDistance, b.m_fTotalDistance);
    EXPECT_EQ(a.m_axEnemyTypes, b.m_axEnemyTypes);
    EXPECT_EQ(a.m_axVehicleTypes, b.m_axVehicleTypes);
    EXPECT_EQ(a.m_axItemCategories, b.m_axItemCategories);
    EXPECT_EQ(a.m_axHitLocations, b.m_axHitLocations);
}

TEST_F(ScoreNodes, PayloadRoundTripsEachSectionAndRefusesEveryCut)
{
    // Sizes: head 5; distance and item 8; firing item 4; counts 3; two
    // containers 5; melee 1; kill section 28 (kill counts 2, flags 12, total
    // 4, two enemy types 5, two categories 5); one hit location 3; two
    // vehicle types 5.
    static PresenceCase const kaxCases[] = {
        {"miss", 0, 0, 0, 13},
        {"hit, no kill", F::kuDamaged, 0, 0, 16},
        {"exploded shot", F::kuDamaged | F::kuFiringItemDiffers, 1, 0, 20 + 28 + 3},
        {"kill", F::kuDamaged, 1, 0, 16 + 28 + 3},
        {"melee kill", F::kuDamaged | F::kuMelee, 1, 0, 5 + 3 + 1 + 28 + 3},
        {"vehicle", F::kuDamaged, 0, 1, 16 + 28 + 5},
        {"containers", F::kuDamaged | F::kuContainers, 0, 0, 21},
        {"everything", F::kuDamaged | F::kuContainers | F::kuFiringItemDiffers, 2, 1, 25 + 28 + 3 + 5},
    };
    for (PresenceCase const& rxCase : kaxCases)
    {
        Node const xNode = Filled(rxCase);
        std::vector<unsigned char> const aucBytes = Packed(xNode);
        EXPECT_EQ(aucBytes.size(), rxCase.uSize) << rxCase.szName;
        ZT_Message_ApplyAttackScore xMessage;
        ASSERT_TRUE(Unpacked(aucBytes, aucBytes.size(), xMessage)) << rxCase.szName;
        Node xSeen = xNode;
        // A melee payload leaves out the eight bytes of distance and item, so 5 + 3 + 1 + 28 + 3 =
        // 40 bytes arrive and the reader reports zeros.
        if (xNode.m_usFlags & F::kuMelee)
            xSeen.m_fDistance = 0.0f, xSeen.m_uDamagingItem = xSeen.m_uFiringItem = 0;
        ExpectSame(xMessage, xSeen, rxCase.szName);
        // Includes the empty payload and cuts that fall exactly between two sections. Those must
        // fail too, since the flags already read promise more bytes.
        for (size_t uCut = 0; uCut < aucBytes.size(); ++uCut)
        {
            ZT_Message_ApplyAttackScore xCut;
            EXPECT_FALSE(Unpacked(aucBytes, uCut, xCut)) << rxCase.szName << " cut to " << uCut;
        }
    }
}

TEST_F(ScoreNodes, ReaderTakesBadDistancesAsZero)
{
    // NaN needs its own case because it compares false with everything, so a plain "less than
    // zero" check would let it through.
    static float const kafDistances[] = {-5.0f, std::numeric_limits<float>::quiet_NaN(),
                                         -std::numeric_limits<float>::infinity()};
    for (float const fDistance : kafDistances)
    {
        // The kill is needed: the total distance travels only in the kill section.
        PresenceCase const xCase = {"kill", F::kuDamaged, 1, 0, 0};
        Node xNode = Filled(xCase);
        xNode.m_fDistance = fDistance;
        xNode.m_fTotalDistance = fDistance;
        ZT_Message_ApplyAttackScore xMessage;
        std::vector<unsigned char> const aucBytes = Packed(xNode);
        ASSERT_TRUE(Unpacked(aucBytes, aucBytes.size(), xMessage));
        EXPECT_EQ(xMessage.m_fDistance, 0.0f) << fDistance;
        EXPECT_EQ(xMessage.m_fTotalDistance, 0.0f) << fDistance;
    }
}

TEST_F(ScoreNodes, AVectorOfMoreThan255EntriesIsWrittenAs255)
{
    Node xNode = Filled({"kill", F::kuDamaged, 1, 0, 0});
    xNode.m_axItemCategories.clear();
    // The count is one byte, so 300 would wrap to 44 and the reader would take the remaining
    // entries for the next section.
    for (uint32_t u = 0; u < 300; ++u)
        xNode.m_axItemCategories.emplace_back(u, uint8_t{1});
    ZT_Message_ApplyAttackScore xMessage;
    std::vector<unsigned char> const aucBytes = Packed(xNode);
    ASSERT_TRUE(Unpacked(aucBytes, aucBytes.size(), xMessage));
    ASSERT_EQ(xMessage.m_axItemCategories.size(), 255u);
    // Key 254 in the last place shows that the first 255 entries are kept in order and the tail is
    // dropped.
    EXPECT_EQ(xMessage.m_axItemCategories[254].first, 254u);
}
} // namespace zt_stattracker_scorenode_test
