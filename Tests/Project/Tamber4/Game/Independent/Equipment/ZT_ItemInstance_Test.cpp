#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zt_iteminstance_test
{
using Factory = ZT_ItemInstanceFactory;

class ZT_ItemInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { Factory::CreateMempool(); }
    void TearDown() override
    {
        Factory::DestroyMempool();
        Tolva_Blueprint_System::Reset();
    }
    static unsigned int PackedBits(ZT_ItemInstance const& rxInstance, std::vector<unsigned char>& rxBytes)
    {
        Tolva_BitPacker xPacker(256u);
        rxInstance.PackData(xPacker);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        rxBytes.assign(pucData, pucData + uBytes);
        return xPacker.GetBitPosition();
    }
};

// The factory makes the kinds its numbers name, nothing for others, and
// nothing without a pool or once the pool is used up.
TEST_F(ZT_ItemInstanceTest, Factory)
{
    EXPECT_EQ(Factory::CreateInstance(3), nullptr);
    EXPECT_EQ(Factory::CreateInstance(128), nullptr);
    ZT_ItemInstance* pxHealth = Factory::CreateInstance(16);
    ASSERT_NE(pxHealth, nullptr);
    EXPECT_EQ(pxHealth->InstanceType(), ZT_INSTANCETYPE_HEALTH);
    EXPECT_EQ(pxHealth->GetOwnerGuid(), ZT_ItemInstance::kuNoOwner);
    EXPECT_EQ(pxHealth->GetMessage().m_iItemState, 16);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 1u);
    Factory::DestroyInstance(pxHealth);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);

    struct Kind
    {
        unsigned int m_uType;
        unsigned int m_uMask;
        unsigned int m_uLength;
    } const axKinds[] = {{1, 7, 100}, {2, 7, 116}, {4, 2, 20}, {8, 2, 73}, {16, 2, 20}, {32, 14, 24}, {64, 15, 36}};
    for (Kind const& rxKind : axKinds)
    {
        ZT_ItemInstance* pxInstance = Factory::CreateInstance(rxKind.m_uType);
        ASSERT_NE(pxInstance, nullptr) << rxKind.m_uType;
        EXPECT_EQ(unsigned(pxInstance->InstanceType()), rxKind.m_uType);
        EXPECT_EQ(pxInstance->SyncType(), rxKind.m_uMask) << rxKind.m_uType;
        EXPECT_EQ(pxInstance->MessageLength(), rxKind.m_uLength) << rxKind.m_uType;
        Factory::DestroyInstance(pxInstance);
    }

    std::vector<ZT_ItemInstance*> xAll;
    while (ZT_ItemInstance* pxInstance = ZT_ItemInstance_Bullet::Create())
        xAll.push_back(pxInstance);
    EXPECT_EQ(xAll.size(), Factory::GetFactoryMempoolMaxCount());
    for (ZT_ItemInstance* pxInstance : xAll)
        Factory::DestroyInstance(pxInstance);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);

    Factory::DestroyMempool();
    EXPECT_EQ(Factory::CreateInstance(16), nullptr);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);
}

// The base fields' compressed form: timestamp 0 is one bit, others 33; a
// state's sign bit is 1 when not negative, then its magnitude in 5 bits.
TEST_F(ZT_ItemInstanceTest, CompressedBase)
{
    ZT_ItemInstance_Health* pxHealth = ZT_ItemInstance_Health::Create();
    ASSERT_NE(pxHealth, nullptr);
    std::vector<unsigned char> xBytes;
    unsigned int const uZero = PackedBits(*pxHealth, xBytes);
    pxHealth->GetMessage().m_fTimestamp = 12.5f;
    EXPECT_EQ(PackedBits(*pxHealth, xBytes), uZero + 32);
    pxHealth->GetMessage().m_fTimestamp = 0.0f;

    struct Case
    {
        int m_iState;
        unsigned int m_uSign;
        unsigned int m_uMagnitude;
    } const axCases[] = {{-1, 0, 1}, {17, 1, 17}, {16, 1, 16}};
    for (Case const& rxCase : axCases)
    {
        pxHealth->GetMessage().m_iItemState = rxCase.m_iState;
        PackedBits(*pxHealth, xBytes);
        Tolva_BitUnpacker xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        xIn.Unpack(2); // timestamp 0, item hash 0
        EXPECT_EQ(xIn.Unpack(1), rxCase.m_uSign) << rxCase.m_iState;
        EXPECT_EQ(xIn.Unpack(5), rxCase.m_uMagnitude) << rxCase.m_iState;
        ZT_ItemInstance_Health* pxBack = ZT_ItemInstance_Health::Create();
        Tolva_BitUnpacker xBack(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        ASSERT_TRUE(pxBack->UnpackData(xBack));
        EXPECT_EQ(pxBack->GetMessage().m_iItemState, rxCase.m_iState);
        Factory::DestroyInstance(pxBack);
    }
    Factory::DestroyInstance(pxHealth);
}

// Both network forms of a bullet and a projectile read back what was sent;
// a zero unit vector stays zero, others come back unit length; data cut
// short is refused and the instance keeps what it had.
TEST_F(ZT_ItemInstanceTest, NetworkForms)
{
    ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
    ASSERT_NE(pxBullet, nullptr);
    pxBullet->GetMessage() = {3.0f, 0xABCDu, 5, 1};
    pxBullet->m_xData.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    pxBullet->m_xData.m_xPosition = Tolva_Vector_3(10.0f, 2.0f, -4.0f);
    pxBullet->m_xData.m_uHitEntityGuid = 4400u;
    pxBullet->m_xData.m_iShotLocation = 3;
    pxBullet->m_xData.m_uNodeFlags = 0x7u | (1u << 8) | (1u << 20) | (5u << 21);
    std::vector<unsigned char> xBytes;
    PackedBits(*pxBullet, xBytes);

    ZT_ItemInstance_Bullet* pxBack = ZT_ItemInstance_Bullet::Create();
    Tolva_BitUnpacker xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(pxBack->UnpackData(xIn));
    EXPECT_EQ(pxBack->GetMessage().m_uItemHash, 0xABCDu);
    EXPECT_FLOAT_EQ(pxBack->GetMessage().m_fTimestamp, 3.0f);
    EXPECT_EQ(pxBack->m_xData.m_uNodeFlags, pxBullet->m_xData.m_uNodeFlags);
    EXPECT_EQ(pxBack->m_xData.m_iShotLocation, 3);
    EXPECT_EQ(pxBack->m_xData.m_uHitEntityGuid, 4400u);
    EXPECT_NEAR(pxBack->m_xData.m_xDirection.MagnitudeSqd(), 1.0f, 1e-5f);
    EXPECT_EQ(pxBack->m_xData.m_xNormal.MagnitudeSqd(), 0.0f);
    EXPECT_NEAR(pxBack->m_xData.m_xPosition.x, 10.0f, 0.1f);

    ZT_ItemInstance_Bullet* pxCut = ZT_ItemInstance_Bullet::Create();
    Tolva_BitUnpacker xShort(xBytes.data(), static_cast<unsigned int>(xBytes.size()) - 3);
    EXPECT_FALSE(pxCut->UnpackData(xShort));
    EXPECT_EQ(pxCut->m_xData.m_uNodeFlags, 0u);

    // The uncompressed block: copied over the message fields; flag bytes
    // from outside read as 0 or 1.
    ZT_ItemInstance_Projectile* pxProjectile = ZT_ItemInstance_Projectile::Create();
    pxProjectile->GetMessage() = {1.0f, 0x1234u, 11, 0};
    pxProjectile->m_xData.m_uProjectileType = 0x55u;
    std::vector<unsigned char> xBlock(pxProjectile->MessageLength());
    pxProjectile->WriteBlock(xBlock.data());
    xBlock.back() = 0x00;
    xBlock[xBlock.size() - 4] = 0x7F; // the throw-release byte
    ZT_ItemInstance_Projectile* pxCopy = ZT_ItemInstance_Projectile::Create();
    pxCopy->ReadBlock(xBlock.data());
    EXPECT_EQ(pxCopy->GetMessage().m_uItemHash, 0x1234u);
    EXPECT_EQ(pxCopy->GetMessage().m_iItemState, 11);
    EXPECT_EQ(pxCopy->m_xData.m_uProjectileType, 0x55u);
    EXPECT_EQ(pxCopy->m_xData.m_ucThrowRelease, 1u);

    for (ZT_ItemInstance* pxInstance : {static_cast<ZT_ItemInstance*>(pxBullet), static_cast<ZT_ItemInstance*>(pxBack),
                                        static_cast<ZT_ItemInstance*>(pxCut), static_cast<ZT_ItemInstance*>(pxProjectile),
                                        static_cast<ZT_ItemInstance*>(pxCopy)})
        Factory::DestroyInstance(pxInstance);
}

// Processing needs a type; a negative InstanceType value stops every kind,
// 0 lets every kind through.
TEST_F(ZT_ItemInstanceTest, TypeValidity)
{
    ZT_ItemInstance_Sound* pxSound = ZT_ItemInstance_Sound::Create();
    ASSERT_NE(pxSound, nullptr);
    EXPECT_FALSE(pxSound->IsTypeValid(nullptr));
    for (int iValue : {0, -1, 5})
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeInitialiser::kuUpgradeBlueprintType, 0x900u + unsigned(iValue + 1));
        tolva_testblueprints::Set(rxBP, 0xD416D14Fu, iValue);
        ZT_ActiveType xType;
        xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, 0, nullptr));
        EXPECT_EQ(pxSound->IsTypeValid(&xType), iValue >= 0) << iValue;
    }
    Factory::DestroyInstance(pxSound);
}

// Bullet data from outside: a shot location outside -1..19, a look-ahead
// index past 31 or a non-finite value is refused, both when unpacked (the
// instance keeps what it had) and when processed.
TEST_F(ZT_ItemInstanceTest, BulletRefusesUnsoundData)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        char const* m_szName;
        int m_iLocation;
        unsigned int m_uPath;
        float m_fPositionX;
        float m_fTime;
        bool m_bSound;
    } const axCases[] = {
        {"none", -1, 0, 1.0f, 0.1f, true},         {"armour, last node", 19, 31, 1.0f, 0.1f, true},
        {"location 20", 20, 0, 1.0f, 0.1f, false}, {"location -2", -2, 0, 1.0f, 0.1f, false},
        {"look-ahead 32", 3, 32, 1.0f, 0.1f, false}, {"NaN position", 3, 0, fNaN, 0.1f, false},
        {"infinite time", 3, 0, 1.0f, fInf, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
        pxBullet->m_xData.m_iShotLocation = rxCase.m_iLocation;
        pxBullet->m_xData.m_uPathIndex = rxCase.m_uPath;
        pxBullet->m_xData.m_xPosition = Tolva_Vector_3(rxCase.m_fPositionX, 0.0f, 0.0f);
        pxBullet->m_xData.m_fTime = rxCase.m_fTime;
        EXPECT_EQ(pxBullet->IsDataSound(), rxCase.m_bSound);
        EXPECT_EQ(pxBullet->DoProcess(), rxCase.m_bSound); // no item: a sound instance stops without effect
        Factory::DestroyInstance(pxBullet);
    }
    // The compressed form carries locations up to 30: 20 is refused there.
    ZT_ItemInstance_Bullet* pxOut = ZT_ItemInstance_Bullet::Create();
    pxOut->m_xData.m_iShotLocation = 20;
    std::vector<unsigned char> xBytes;
    PackedBits(*pxOut, xBytes);
    ZT_ItemInstance_Bullet* pxIn = ZT_ItemInstance_Bullet::Create();
    pxIn->m_xData.m_iShotLocation = 4;
    Tolva_BitUnpacker xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    EXPECT_FALSE(pxIn->UnpackData(xIn));
    EXPECT_EQ(pxIn->m_xData.m_iShotLocation, 4);
    Factory::DestroyInstance(pxOut);
    Factory::DestroyInstance(pxIn);
}

// The impact delay: what is left of the node's flight time once the time
// since the instance's timestamp has passed, never below 0.
TEST_F(ZT_ItemInstanceTest, BulletImpactDelay)
{
    ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
    pxBullet->GetMessage().m_fTimestamp = 10.0f;
    pxBullet->m_xData.m_fTime = 0.5f;
    EXPECT_FLOAT_EQ(pxBullet->CalculateImpactTimeOnServer(10.0f), 0.5f);
    EXPECT_NEAR(pxBullet->CalculateImpactTimeOnServer(10.25f), 0.25f, 1e-6f);
    EXPECT_EQ(pxBullet->CalculateImpactTimeOnServer(11.0f), 0.0f);
    Factory::DestroyInstance(pxBullet);
}

// A path node's fields and flag word: bone byte, environment, gunshot from
// the muzzle mark, impact, exit, not-processed (extended bit 2), spend a
// round (extended bit 5); the aiming bits stay, no location reads as -1.
TEST_F(ZT_ItemInstanceTest, BulletReadsAPathNode)
{
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_usType = ZT_PATHNODE_EXIT | ZT_PATHNODE_ENTITY;
    xNode.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xNode.m_fTime = 0.25f;
    xNode.m_iBoneIndex = 12;
    xNode.m_ucLookAheadIndex = 4;
    xNode.m_uEntityGuid = 4400u;
    xNode.m_iAttachmentIndex = -1;
    xNode.m_fModifier = -0.5f;
    xNode.m_uShotTicket = 0x0102u;
    xNode.m_ucExtendedFlags = (1u << 2) | (1u << 5);
    ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
    pxBullet->m_xData.m_uNodeFlags = 3u << 21;
    pxBullet->ReadFromPathNode(xNode);
    using B = ZT_ItemInstance_Bullet;
    EXPECT_EQ(pxBullet->m_xData.m_uNodeFlags, 12u | B::kuFlagExit | B::kuFlagNotProcessed | B::kuFlagSpendRound | (3u << 21));
    EXPECT_EQ(pxBullet->m_xData.m_iShotLocation, -1);
    EXPECT_EQ(pxBullet->m_xData.m_uPathIndex, 4u);
    EXPECT_EQ(pxBullet->m_xData.m_uShotTicket, 0x0102u);
    EXPECT_EQ(pxBullet->m_xData.m_uHitEntityGuid, 4400u);
    EXPECT_EQ(pxBullet->m_xData.m_fDamageModifier, -0.5f);
    EXPECT_EQ(pxBullet->m_xData.m_xPosition.y, 2.0f);
    xNode.m_usType = ZT_PATHNODE_MUZZLE;
    xNode.m_ucMarks = ZT_Ballistics_PathNode::kucMarkMuzzle;
    xNode.m_ucExtendedFlags = 0;
    xNode.m_ucShotLocation = 10;
    pxBullet->ReadFromPathNode(xNode);
    EXPECT_EQ(pxBullet->m_xData.m_uNodeFlags, 12u | B::kuFlagGunshot | (3u << 21));
    EXPECT_EQ(pxBullet->m_xData.m_iShotLocation, 10);
    Factory::DestroyInstance(pxBullet);
}
} // namespace zt_iteminstance_test
