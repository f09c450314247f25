/*
 * Exercises item instances from the pool upward: the factory that makes them, the packed and block
 * network forms, the reservation that takes pool room in advance, and the checks a bullet or a
 * type must pass before processing. Instances come from one shared pool, so a test creates them,
 * packs or copies their fields into bytes, reads those bytes into fresh instances, compares, and
 * hands them back. The pool has to exist before an instance can be made, and the fixture brackets
 * each test with its creation and destruction. Several tests end by requiring a pool count of
 * zero, so a forgotten hand-back shows up as a failure there.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zt_iteminstance_test
{
using Factory = ZT_ItemInstanceFactory;

// Gives each test a new mempool and leaves no blueprints behind for the next one. The Factory and
// reservation tests destroy the pool themselves, so the DestroyMempool in TearDown must also
// accept a pool that is already gone.
class ZT_ItemInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { Factory::CreateMempool(); }
    void TearDown() override
    {
        Factory::DestroyMempool();
        Tolva_Blueprint_System::Reset();
    }
    // Packs the instance, copies the bytes out and returns the length in bits. The copy is needed
    // because the packer is a local and its result pointer is not used after it goes. The bit
    // count is returned separately because the byte count hides how much of the last byte is used.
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
    // 3 is the kinds 1 and 2 combined and 128 is the bit after the last kind in the table below,
    // so a kind number must be exactly one known bit.
    EXPECT_EQ(Factory::CreateInstance(3), nullptr);
    EXPECT_EQ(Factory::CreateInstance(128), nullptr);
    ZT_ItemInstance* pxHealth = Factory::CreateInstance(16);
    ASSERT_NE(pxHealth, nullptr);
    EXPECT_EQ(pxHealth->InstanceType(), ZT_INSTANCETYPE_HEALTH);
    EXPECT_EQ(pxHealth->GetOwnerGuid(), ZT_ItemInstance::kuNoOwner);
    // A new health instance already carries item state 16; the caller did not set it.
    EXPECT_EQ(pxHealth->GetMessage().m_iItemState, 16);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 1u);
    Factory::DestroyInstance(pxHealth);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);

    // One row for each kind: its number, the SyncType mask and the byte length MessageLength
    // reports. A change to a kind's block layout has to be matched here, since both ends of the
    // uncompressed form depend on that length.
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
    // Creating until null comes back finds the real capacity, which must equal the advertised
    // maximum. The pointers are kept so that all elements can be returned and the count can fall
    // to zero.
    while (ZT_ItemInstance* pxInstance = ZT_ItemInstance_Bullet::Create())
        xAll.push_back(pxInstance);
    EXPECT_EQ(xAll.size(), Factory::GetFactoryMempoolMaxCount());
    for (ZT_ItemInstance* pxInstance : xAll)
        Factory::DestroyInstance(pxInstance);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);

    Factory::DestroyMempool();
    // With the pool gone, even a valid kind gives null and the count reads 0 instead of touching
    // freed storage.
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
    // The size with timestamp 0 is the baseline. A non-zero timestamp costs 33 bits in place of 1,
    // hence the difference of exactly 32 expected below, whatever the other fields take.
    unsigned int const uZero = PackedBits(*pxHealth, xBytes);
    pxHealth->GetMessage().m_fTimestamp = 12.5f;
    EXPECT_EQ(PackedBits(*pxHealth, xBytes), uZero + 32);
    // Back to 0 so that the timestamp takes one bit again; the raw reads in the loop skip a fixed
    // two bits and would be misaligned otherwise.
    pxHealth->GetMessage().m_fTimestamp = 0.0f;

    // The expected raw bits for each state. For -1 they are sign 0 and magnitude 1, for 17 they
    // are sign 1 and magnitude 17. 16 and 17 both need the top bit of the five, so a narrower
    // magnitude field would fail.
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
        // A second unpacker is needed because the first has already moved past the state bits;
        // this one starts at bit 0 and lets UnpackData read the whole message.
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
    // The braces fill the base message in field order: timestamp, item hash, item state, usage
    // mode.
    pxBullet->GetMessage() = {3.0f, 0xABCDu, 5, 1};
    pxBullet->m_xData.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    pxBullet->m_xData.m_xPosition = Tolva_Vector_3(10.0f, 2.0f, -4.0f);
    pxBullet->m_xData.m_uHitEntityGuid = 4400u;
    pxBullet->m_xData.m_iShotLocation = 3;
    // The flag word holds the bone byte in bits 0 to 7 (7 here), single flags from bit 8 to bit
    // 20, and a three-bit aiming state from bit 21 (5 here). Setting the first and last flag
    // checks both ends of the range.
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
    // The normal was not set on the sent bullet, so this is the zero-vector case: it must not come
    // back normalised into some arbitrary direction.
    EXPECT_EQ(pxBack->m_xData.m_xNormal.MagnitudeSqd(), 0.0f);
    EXPECT_NEAR(pxBack->m_xData.m_xPosition.x, 10.0f, 0.1f);

    ZT_ItemInstance_Bullet* pxCut = ZT_ItemInstance_Bullet::Create();
    // Three bytes are cut from the end, where the flag bits and aiming state are packed, so the
    // fields before them can still be read and only the tail runs out.
    Tolva_BitUnpacker xShort(xBytes.data(), static_cast<unsigned int>(xBytes.size()) - 3);
    EXPECT_FALSE(pxCut->UnpackData(xShort));
    // 0 is what a new bullet holds. Seeing it here shows that the fields read before the data ran
    // out were not written into the instance.
    EXPECT_EQ(pxCut->m_xData.m_uNodeFlags, 0u);

    // The uncompressed block: copied over the message fields; flag bytes
    // from outside read as 0 or 1.
    ZT_ItemInstance_Projectile* pxProjectile = ZT_ItemInstance_Projectile::Create();
    pxProjectile->GetMessage() = {1.0f, 0x1234u, 11, 0};
    pxProjectile->m_xData.m_uProjectileType = 0x55u;
    // WriteBlock is given only a pointer, so the caller must supply a buffer of MessageLength
    // bytes.
    std::vector<unsigned char> xBlock(pxProjectile->MessageLength());
    pxProjectile->WriteBlock(xBlock.data());
    xBlock.back() = 0x00;
    // The flag sits four bytes from the end of the block. 0x7F is neither 0 nor 1, so the copy
    // below can only read 1 if ReadBlock normalises the byte.
    xBlock[xBlock.size() - 4] = 0x7F; // the throw-release byte
    ZT_ItemInstance_Projectile* pxCopy = ZT_ItemInstance_Projectile::Create();
    pxCopy->ReadBlock(xBlock.data());
    EXPECT_EQ(pxCopy->GetMessage().m_uItemHash, 0x1234u);
    EXPECT_EQ(pxCopy->GetMessage().m_iItemState, 11);
    EXPECT_EQ(pxCopy->m_xData.m_uProjectileType, 0x55u);
    EXPECT_EQ(pxCopy->m_xData.m_ucThrowRelease, 1u);

    // The casts give the braced list a single element type; with the differing derived pointers
    // the loop's list could not be deduced.
    for (ZT_ItemInstance* pxInstance : {static_cast<ZT_ItemInstance*>(pxBullet), static_cast<ZT_ItemInstance*>(pxBack),
                                        static_cast<ZT_ItemInstance*>(pxCut), static_cast<ZT_ItemInstance*>(pxProjectile),
                                        static_cast<ZT_ItemInstance*>(pxCopy)})
        Factory::DestroyInstance(pxInstance);
}

// A reservation takes its room from the pool at once, makes each instance in
// the next element, and gives back what it did not make so the pool's next
// take is the element it would have been.
TEST_F(ZT_ItemInstanceTest, AReservationGivesBackWhatItDidNotMake)
{
    ZT_ItemInstance* pxFirst = Factory::CreateInstance(ZT_INSTANCETYPE_RELOAD);
    ZT_ItemInstance* pxSecond = Factory::CreateInstance(ZT_INSTANCETYPE_RELOAD);
    // Freeing the second and then the first puts the first at the head of the pool, so the next
    // takes are pxFirst's element and then pxSecond's. The address checks below rest on this
    // order.
    Factory::DestroyInstance(pxSecond);
    Factory::DestroyInstance(pxFirst);
    ZT_ItemInstance* pxMade = nullptr;
    {
        // The inner scope matters: the reservation gives back its unmade elements when it is
        // destroyed at the closing brace.
        ZT_ItemInstanceReservation xRoom;
        // A request above the limit is refused as a whole and does not use up the reservation's
        // one chance, as the next call shows.
        EXPECT_FALSE(xRoom.Reserve(ZT_ItemInstanceReservation::kuMaxReserved + 1));
        ASSERT_TRUE(xRoom.Reserve(3));
        EXPECT_FALSE(xRoom.Reserve(1)) << "one reservation each";
        // All three elements count as taken before a single instance has been made.
        EXPECT_EQ(Factory::GetFactoryMempoolCount(), 3u);
        EXPECT_EQ(xRoom.Create(3), nullptr) << "no kind: nothing made, nothing used";
        pxMade = xRoom.Create(ZT_INSTANCETYPE_BULLET);
        ASSERT_EQ(static_cast<void*>(pxMade), static_cast<void*>(pxFirst));
        EXPECT_EQ(pxMade->InstanceType(), ZT_INSTANCETYPE_BULLET);
        EXPECT_EQ(pxMade->GetOwnerGuid(), ZT_ItemInstance::kuNoOwner);
        // This element last held a reload instance. The bullet's own default of 999 shows that the
        // element is constructed afresh as the new kind.
        EXPECT_EQ(static_cast<ZT_ItemInstance_Bullet*>(pxMade)->m_xData.m_uHitEntityGuid, 999u);
    }
    // Three were reserved and one was made, so two went back and one remains. The made instance
    // outlives the reservation and belongs to the test until it is destroyed near the end.
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 1u);
    ZT_ItemInstance* pxNext = Factory::CreateInstance(ZT_INSTANCETYPE_HEALTH);
    // Getting pxSecond's element shows that the unmade elements went back in an order that
    // restores the pool's sequence, and not merely its count.
    EXPECT_EQ(static_cast<void*>(pxNext), static_cast<void*>(pxSecond));
    Factory::DestroyInstance(pxNext);

    // This reservation and xBlocks are still in scope when the pool is destroyed below. Each has
    // made its single element by then, so neither has anything left to give back.
    ZT_ItemInstanceReservation xOne;
    ASSERT_TRUE(xOne.Reserve(1));
    ZT_ItemInstance* pxOnly = xOne.Create(ZT_INSTANCETYPE_SOUND);
    EXPECT_NE(pxOnly, nullptr);
    EXPECT_EQ(xOne.Create(ZT_INSTANCETYPE_SOUND), nullptr) << "every reserved element made";
    Factory::DestroyInstance(pxOnly);

    // Made from a block: its fields as ReadBlock reads them, a flag byte as 0 or 1.
    std::vector<unsigned char> xBlock(ZT_ItemInstance_Projectile::kuMessageLength, 0);
    // The base message lies at the front of the block, so it can be copied in directly; the
    // projectile's own fields follow and stay zero apart from the flag byte.
    ZT_ItemInstance::Message const xSent = {4.0f, 0x77u, 9, 1};
    std::memcpy(xBlock.data(), &xSent, sizeof(xSent));
    xBlock[xBlock.size() - 4] = 0x7F; // the throw-release byte
    ZT_ItemInstanceReservation xBlocks;
    ASSERT_TRUE(xBlocks.Reserve(1));
    // An unknown kind must leave the single reserved element unused, otherwise the valid call that
    // follows would get null.
    EXPECT_EQ(xBlocks.CreateFromBlock(3, xBlock.data()), nullptr);
    auto* pxRead = static_cast<ZT_ItemInstance_Projectile*>(xBlocks.CreateFromBlock(ZT_INSTANCETYPE_PROJECTILE, xBlock.data()));
    ASSERT_NE(pxRead, nullptr);
    EXPECT_EQ(pxRead->InstanceType(), ZT_INSTANCETYPE_PROJECTILE);
    EXPECT_EQ(pxRead->GetMessage().m_uItemHash, 0x77u);
    EXPECT_EQ(pxRead->GetMessage().m_iItemState, 9);
    EXPECT_EQ(pxRead->m_xData.m_ucThrowRelease, 1u);
    EXPECT_EQ(xBlocks.CreateFromBlock(ZT_INSTANCETYPE_PROJECTILE, xBlock.data()), nullptr);
    Factory::DestroyInstance(pxRead);
    Factory::DestroyInstance(pxMade);
    EXPECT_EQ(Factory::GetFactoryMempoolCount(), 0u);

    Factory::DestroyMempool();
    ZT_ItemInstanceReservation xNoPool;
    // Reserve reports failure when there is no pool, and Create on a reservation that holds
    // nothing returns null.
    EXPECT_FALSE(xNoPool.Reserve(1));
    EXPECT_EQ(xNoPool.Create(ZT_INSTANCETYPE_BULLET), nullptr);
}

// The bullet's compressed form is its fields one after another in the
// documented order (the base, the vectors and floats, ticket, look-ahead
// index, surface flags, the four hashes around the shot location, the
// modifier, the bone byte in 9 bits, the 13 flag bits, the aiming state),
// and reads back from that stream.
TEST_F(ZT_ItemInstanceTest, TheBulletsCompressedFormIsItsFieldsInOrder)
{
    // The order in which the single flags go into the stream, which is not ascending: 17, 18, 19
    // and 16 come before 14 and 15. The list covers bits 8 to 20 once each. Reordering it changes
    // the wire format that both ends must share.
    unsigned int const kauFlagBits[13] = {8, 9, 10, 11, 12, 13, 17, 18, 19, 16, 14, 15, 20};
    // Spells the format out field by field as the yardstick for PackData. It uses the same
    // ZT_Compression helpers, so what it pins down is the order and width of the fields, not the
    // encoding inside each helper.
    auto const Reference = [&](ZT_ItemInstance_Bullet const& rx, Tolva_BitPacker& rxOut) {
        ZT_ItemInstance::Message const& m = rx.GetMessage();
        ZT_ItemInstance_Bullet::Data const& d = rx.m_xData;
        ZT_Compression::PackHashID(rxOut, std::bit_cast<unsigned int>(m.m_fTimestamp));
        ZT_Compression::PackHashID(rxOut, m.m_uItemHash);
        // Six bits are one for the sign and five for the magnitude.
        ZT_Compression::PackIntBits(rxOut, m.m_iItemState, 6);
        ZT_Compression::PackUIntBits(rxOut, m.m_uUsageMode, 2);
        ZT_Compression::PackUnitVector(rxOut, d.m_xDirection);
        ZT_Compression::PackUnitVector(rxOut, d.m_xNormal);
        ZT_Compression::PackVector(rxOut, d.m_xPosition);
        ZT_Compression::PackFloat(rxOut, d.m_fTime);
        ZT_Compression::PackFloat(rxOut, d.m_fDistance);
        rxOut.Pack(d.m_uShotTicket, 32);
        rxOut.Pack(d.m_uPathIndex, 5);
        rxOut.Pack(d.m_uSurfaceFlags, 16);
        ZT_Compression::PackHashID(rxOut, d.m_uSurfaceMaterial);
        ZT_Compression::PackHashID(rxOut, d.m_uHitEntityGuid);
        // The shift by one makes room for "no location": -1 is sent as 0 and 19 as 20, so the
        // field can be packed unsigned.
        rxOut.Pack(unsigned(d.m_iShotLocation + 1), 5);
        ZT_Compression::PackHashID(rxOut, d.m_uAttachmentID);
        ZT_Compression::PackHashID(rxOut, d.m_uHitSurfaceType);
        ZT_Compression::PackFloat(rxOut, d.m_fDamageModifier);
        // The mask keeps the flags out of the bone field. The value is at most 255, so the ninth
        // bit is 0.
        rxOut.Pack(d.m_uNodeFlags & 0xFFu, 9);
        for (unsigned int uBit : kauFlagBits)
            rxOut.Pack((d.m_uNodeFlags >> uBit) & 1u, 1);
        rxOut.Pack((d.m_uNodeFlags >> 21) & 7u, 3);
    };
    // The rows push fields to their extremes. The two alternating rows hold 0xAAAA and 0x5555 in
    // flag bits 8 to 23, so each of those bits is 1 in one row and 0 in the other, and swapping
    // two neighbouring flags changes the bytes.
    struct Case
    {
        char const* szWhat;
        unsigned int uTicket, uPathIndex, uSurfaceFlags, uNodeFlags;
        unsigned int uMaterial, uGuid, uAttachment;
        int iShotLocation;
    } const axCases[] = {
        {"all clear", 0u, 0u, 0u, 0u, 0u, 0u, 0u, -1},
        {"every field full", 0xFFFFFFFFu, 31u, 0xFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 19},
        {"alternate flags", 0x80000001u, 17u, 0x8001u, 0x00AAAA55u, 0u, 4400u, 0u, 3},
        {"other alternate flags", 0x12345678u, 1u, 0x7FFEu, 0x00555502u, 0x9E3779B9u, 999u, 5u, 0},
    };
    for (Case const& c : axCases)
    {
        ZT_ItemInstance_Bullet* pxBullet = ZT_ItemInstance_Bullet::Create();
        ASSERT_NE(pxBullet, nullptr);
        // Usage mode 3 fills its two bits, and the non-zero timestamp and hash take their long
        // forms, so the fields after them start at a different offset than in an empty message.
        pxBullet->GetMessage() = {2.25f, 0xC0FFEEu, 7, 3};
        ZT_ItemInstance_Bullet::Data& d = pxBullet->m_xData;
        d.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        d.m_xPosition = Tolva_Vector_3(-3.5f, 12.0f, 700.25f);
        d.m_fTime = 0.125f;
        d.m_fDistance = 33.0f;
        d.m_fDamageModifier = 1.5f;
        d.m_uShotTicket = c.uTicket;
        d.m_uPathIndex = c.uPathIndex;
        d.m_uSurfaceFlags = c.uSurfaceFlags;
        d.m_uNodeFlags = c.uNodeFlags;
        d.m_uSurfaceMaterial = c.uMaterial;
        d.m_uHitEntityGuid = c.uGuid;
        d.m_uAttachmentID = c.uAttachment;
        // The XOR makes this hash differ from the surface material in every row, for example
        // 0x5A5A5A5A against 0, so packing the two in the wrong order cannot go unnoticed.
        d.m_uHitSurfaceType = c.uMaterial ^ 0x5A5A5A5Au;
        d.m_iShotLocation = c.iShotLocation;

        Tolva_BitPacker xExpected(256u);
        Reference(*pxBullet, xExpected);
        unsigned int uExpected = 0;
        unsigned char const* pucExpected = xExpected.GetResult(uExpected);
        std::vector<unsigned char> xBytes;
        // The bit counts are compared as well as the bytes, because one zero bit too many at the
        // end could vanish in the padding of the last byte.
        EXPECT_EQ(PackedBits(*pxBullet, xBytes), xExpected.GetBitPosition()) << c.szWhat;
        EXPECT_EQ(xBytes, std::vector<unsigned char>(pucExpected, pucExpected + uExpected)) << c.szWhat;

        ZT_ItemInstance_Bullet* pxBack = ZT_ItemInstance_Bullet::Create();
        // Reads the reference bytes, not PackData's, so unpacking is checked against the
        // written-out format and not just against its own counterpart.
        Tolva_BitUnpacker xIn(pucExpected, uExpected);
        ASSERT_TRUE(pxBack->UnpackData(xIn)) << c.szWhat;
        ZT_ItemInstance_Bullet::Data const& b = pxBack->m_xData;
        EXPECT_EQ(b.m_uShotTicket, c.uTicket) << c.szWhat;
        EXPECT_EQ(b.m_uPathIndex, c.uPathIndex) << c.szWhat;
        EXPECT_EQ(b.m_uSurfaceFlags, c.uSurfaceFlags) << c.szWhat;
        EXPECT_EQ(b.m_uNodeFlags, c.uNodeFlags) << c.szWhat;
        EXPECT_EQ(b.m_uHitEntityGuid, c.uGuid) << c.szWhat;
        EXPECT_EQ(b.m_iShotLocation, c.iShotLocation) << c.szWhat;
        EXPECT_EQ(b.m_uAttachmentID, c.uAttachment) << c.szWhat;
        // What is left must be exactly the padding after the last packed bit, so UnpackData
        // consumes as many bits as were written.
        EXPECT_EQ(xIn.GetBitsRemaining(), uExpected * 8 - xExpected.GetBitPosition()) << c.szWhat;
        Factory::DestroyInstance(pxBack);
        Factory::DestroyInstance(pxBullet);
    }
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
        // Each pass needs its own blueprint identifier. Adding 1 keeps the offset from going
        // negative: -1 gives 0x900, 0 gives 0x901 and 5 gives 0x906.
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeInitialiser::kuUpgradeBlueprintType, 0x900u + unsigned(iValue + 1));
        tolva_testblueprints::Set(rxBP, 0xD416D14Fu, iValue);
        ZT_ActiveType xType;
        xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, 0, nullptr));
        // Only the negative value refuses the sound instance; 5 passes just as 0 does.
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
    // Each unsound row breaks a single field and keeps the others valid, so a failure points to
    // one check. The first two rows hold the lowest and highest accepted location, and the second
    // also the highest look-ahead index.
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
    // 20 is packed as 21, which fits in the five bits, so the stream itself is well formed and the
    // refusal has to come from the range check after reading.
    pxOut->m_xData.m_iShotLocation = 20;
    std::vector<unsigned char> xBytes;
    PackedBits(*pxOut, xBytes);
    ZT_ItemInstance_Bullet* pxIn = ZT_ItemInstance_Bullet::Create();
    // A value that differs from the one sent, to show that a refused message leaves the field
    // alone.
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
    // One second has passed against a flight time of 0.5, which would leave -0.5; the result is
    // clamped to 0.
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
    // Aiming state 3 is set beforehand because the node does not supply it; reading a node must
    // rebuild the other bits and carry these over.
    pxBullet->m_xData.m_uNodeFlags = 3u << 21;
    pxBullet->ReadFromPathNode(xNode);
    using B = ZT_ItemInstance_Bullet;
    // Bone index 12 fills the low byte. The exit type and the two extended bits each add a flag,
    // and the entity type adds nothing to the word.
    EXPECT_EQ(pxBullet->m_xData.m_uNodeFlags, 12u | B::kuFlagExit | B::kuFlagNotProcessed | B::kuFlagSpendRound | (3u << 21));
    EXPECT_EQ(pxBullet->m_xData.m_iShotLocation, -1);
    EXPECT_EQ(pxBullet->m_xData.m_uPathIndex, 4u);
    EXPECT_EQ(pxBullet->m_xData.m_uShotTicket, 0x0102u);
    EXPECT_EQ(pxBullet->m_xData.m_uHitEntityGuid, 4400u);
    EXPECT_EQ(pxBullet->m_xData.m_fDamageModifier, -0.5f);
    EXPECT_EQ(pxBullet->m_xData.m_xPosition.y, 2.0f);
    // The same bullet reads a second node. Flags from the first must not linger: exit,
    // not-processed and spend-round go, gunshot appears, and bone 12 stays because the node still
    // holds it.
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
