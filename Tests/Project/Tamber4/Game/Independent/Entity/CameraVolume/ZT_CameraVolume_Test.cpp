/*
 * Builds camera data records byte by byte and checks how they are read: by version, kind and
 * sub-version, with a refused record leaving the data at its defaults. The helpers turn objects
 * into bytes and back, and whole objects are compared through the bytes they write. The fixture
 * tests then place that record inside the server entity's own, where it comes last and is taken
 * from the client half with the same guid if there is one. The final test checks that the class
 * registry makes the right entity classes.
 */
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"

#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_cameravolume_test
{
using Bytes = std::vector<unsigned char>;
using Data = ZT_CameraVolumeData;

// The tests fill this by position, as in {2, 0, 0, 6, xSix, 0, 3}, so the order of the fields must
// not change.
struct Record
{
    unsigned int uVersion = 2;
    int iKind = 0;
    unsigned int uFlags = 0;
    int iCount = 0;
    std::vector<unsigned int> xGuids;
    unsigned int uSubVersion = 0;
    unsigned int uFloats = 3;
};

// A camera data record; the group's floats count 1, 2, 3...
Bytes Write(Record const& rxRecord)
{
    // iCount is written as it stands, whatever xGuids holds, so a record can claim more guids than
    // follow. Each float in the group has its own place as its value, which shows where a value
    // was read from: 13 is the thirteenth.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << rxRecord.uVersion << rxRecord.iKind << rxRecord.uFlags << 0.25f << 0.75f << 77u;
    if (rxRecord.uVersion == 2)
    {
        xOut << rxRecord.iCount;
        for (unsigned int const uGuid : rxRecord.xGuids)
            xOut << uGuid;
    }
    xOut << rxRecord.uSubVersion;
    for (unsigned int u = 1; u <= rxRecord.uFloats; ++u)
        xOut << static_cast<float>(u);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// ruUsed is set after a failed read too, so a test can check that a refused record was not read
// past its end.
bool Read(Data& rxData, Bytes const& xBytes, unsigned int& ruUsed)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxData.ReadFromChunkStream(xIn);
    ruUsed = xIn.GetPosition();
    return bRead;
}

template <class T>
Bytes RecordOf(T const& rxObject)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxObject.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Compared through the written records, since these cover the fields that the object's kind
// stores.
bool IsDefault(Data const& rxData) { return RecordOf(rxData) == RecordOf(Data()); }
} // namespace zt_cameravolume_test

TEST(ZT_CameraVolumeDataTest, ReadsByVersionKindAndSubVersion)
{
    using namespace zt_cameravolume_test;
    struct Case
    {
        char const* szName;
        Record xRecord;
        bool bRead;
        int iKind;
        float fFirstValue;
        int iCount;
        float afValues[2];
    };
    std::vector<unsigned int> const xSix = {11, 12, 13, 14, 15, 16};
    // Kinds 2 and 3 have 12 floats; sub-version 1 adds a thirteenth and sub-version 2 a
    // fourteenth, and these two go to afValues. What the record does not hold keeps the defaults 2
    // and 0, so sub-version 1 gives {13, 0}. In the last case 0x40000000 guids of 4 bytes make
    // 2^32 bytes, which is 0 in 32 bits, so the count cannot be checked with a 32-bit product.
    Case const axCases[] = {
        {"six guids keep four", {2, 0, 0, 6, xSix, 0, 3}, true, 0, 0.25f, 4, {2.0f, 0.0f}},
        {"kind 2 with bit 4 loads as kind 3", {2, 2, Data::kuFlagConvertKind2 | 1u, 0, {}, 2, 14}, true, 3, 0.25f, 0, {13.0f, 14.0f}},
        {"kind 2 sub-version 0: first value 2", {2, 2, 0, 0, {}, 0, 12}, true, 2, 0.25f, 0, {2.0f, 0.0f}},
        {"kind 3 sub-version 1: second value 0", {2, 3, 0, 0, {}, 1, 13}, true, 3, 0.25f, 0, {13.0f, 0.0f}},
        {"version 1: no list, first value 2", {1, 1, 0, 0, {}, 0, 3}, true, 1, 2.0f, 0, {2.0f, 0.0f}},
        {"kind 1 sub-version 1 is refused", {2, 1, 0, 0, {}, 1, 3}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
        {"kind 2 sub-version 3 is refused", {2, 2, 0, 0, {}, 3, 14}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
        {"kind 4 is refused", {2, 4, 0, 0, {}, 0, 0}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
        {"version 3 is refused", {3, 0, 0, 0, {}, 0, 3}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
        {"a negative count is refused", {2, 0, 0, -1, {}, 0, 3}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
        {"a count past the record's end is refused", {2, 0, 0, 0x40000000, {1, 2}, 0, 3}, false, 0, 1.0f, 0, {2.0f, 0.0f}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Bytes const xBytes = Write(c.xRecord);
        Data xData;
        // Neither the default 1 nor a value from any record, so a refused read has to put the
        // default back and an accepted one has to overwrite it.
        xData.fFirstValue = 9.0f;
        unsigned int uUsed = 0;
        ASSERT_EQ(c.bRead, Read(xData, xBytes, uUsed));
        EXPECT_EQ(c.iKind, xData.iKind);
        EXPECT_EQ(c.fFirstValue, xData.fFirstValue);
        EXPECT_EQ(c.iCount, xData.iInterpolateFromCount);
        EXPECT_EQ(c.afValues[0], xData.afValues[0]);
        EXPECT_EQ(c.afValues[1], xData.afValues[1]);
        EXPECT_EQ(0u, xData.uFlags & Data::kuFlagConvertKind2);
        // An accepted record is used up to its last byte. With six guids the two that are not kept
        // must still be read past, or the fields after them would be read from the wrong place.
        if (!c.bRead)
            EXPECT_TRUE(IsDefault(xData));
        else
            EXPECT_EQ(xBytes.size(), uUsed);
    }
}

TEST(ZT_CameraVolumeDataTest, TheInterpolateFromListHoldsItsFirstFour)
{
    using namespace zt_cameravolume_test;
    Data xData;
    unsigned int uUsed = 0;
    ASSERT_TRUE(Read(xData, Write({2, 0, 0, 6, {11, 12, 13, 14, 15, 16}, 0, 3}), uUsed));
    for (unsigned int const uGuid : {11u, 14u})
        EXPECT_TRUE(xData.ShouldInterpolateFrom(uGuid)) << uGuid;
    // 15 and 16 were in the record, but behind the four that are kept.
    for (unsigned int const uGuid : {15u, 16u, 999u})
        EXPECT_FALSE(xData.ShouldInterpolateFrom(uGuid)) << uGuid;
    // The unused entries (999) never match below the count.
    ASSERT_TRUE(Read(xData, Write({2, 0, 0, 1, {21}, 0, 3}), uUsed));
    EXPECT_TRUE(xData.ShouldInterpolateFrom(21));
    EXPECT_FALSE(xData.ShouldInterpolateFrom(999));
}

TEST(ZT_CameraVolumeDataTest, EveryKindRoundTripsAndCutsAreRefused)
{
    using namespace zt_cameravolume_test;
    for (int iKind = 0; iKind <= 3; ++iKind)
    {
        SCOPED_TRACE(iKind);
        Data xData;
        // The fields below are filled for each kind, although a kind stores just some of them.
        // Comparing the bytes written before and after the read checks those that it does store.
        xData.iKind = iKind;
        xData.uTargetGuid = 4321;
        xData.iInterpolateFromCount = 2;
        xData.auInterpolateFrom[0] = 5;
        xData.auInterpolateFrom[1] = 6;
        xData.afFixedAngle[2] = 8.5f;
        xData.afPoint[1] = -3.0f;
        xData.aafPoints[3][2] = 7.0f;
        xData.afValues[1] = 0.5f;
        Bytes const xBytes = RecordOf(xData);
        Data xRead;
        unsigned int uUsed = 0;
        ASSERT_TRUE(Read(xRead, xBytes, uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        EXPECT_EQ(xBytes, RecordOf(xRead));
        // Each shorter length is tried, from the empty record to one byte missing, so the cut
        // falls inside each field in turn. The read must fail without passing the end and leave no
        // half-read values behind.
        for (size_t uSize = 0; uSize < xBytes.size(); ++uSize)
        {
            Data xCut;
            EXPECT_FALSE(Read(xCut, Bytes(xBytes.begin(), xBytes.begin() + static_cast<long>(uSize)), uUsed)) << uSize;
            EXPECT_LE(uUsed, uSize);
            EXPECT_TRUE(IsDefault(xCut));
        }
    }
}

using ZT_CameraVolumeTest = Tolva_EntityTestFixture::LocalServer;

// The server record carries one camera data record, the client half's or the
// defaults, and reads back whole, behind a leading marker word too.
TEST_F(ZT_CameraVolumeTest, TheServerRecordCarriesTheClientHalfsCameraData)
{
    using namespace zt_cameravolume_test;
    for (bool const bClient : {false, true})
    {
        SCOPED_TRACE(bClient ? "with a client half" : "without one");
        ZT_ServerEntity_CameraVolume xServer(ZT_ServerEntity_CameraVolume::kusClassID, 9480u);
        std::unique_ptr<ZT_ClientEntity_CameraVolume> pxClient;
        Data xExpected;
        if (bClient)
        {
            // Shares guid 9480 with the server entity. Nothing else here connects the two, so the
            // guid is how the server finds the camera data to write.
            pxClient = std::make_unique<ZT_ClientEntity_CameraVolume>(ZT_ClientEntity_CameraVolume::kusClassID, 9480u);
            pxClient->GetCameraData().iKind = Data::KIND_POINT;
            pxClient->GetCameraData().afPoint[0] = 4.0f;
            xExpected = pxClient->GetCameraData();
        }
        Bytes const xRecord = RecordOf(xServer);
        Bytes const xData = RecordOf(xExpected);
        ASSERT_GT(xRecord.size(), xData.size());
        // The camera data ends the server record, so its bytes are compared with the tail.
        EXPECT_TRUE(std::equal(xData.begin(), xData.end(), xRecord.end() - static_cast<long>(xData.size())));

        for (bool const bMarker : {false, true})
        {
            Bytes xIn = xRecord;
            // Low byte first: 0xE8 + 0x03 * 256 = 232 + 768 = 1000. The reader has to tell this
            // word from the record's usual beginning and skip it.
            if (bMarker)
                xIn.insert(xIn.begin(), {0xE8, 0x03, 0, 0});  // 1000
            // One foreign byte behind the record. The read must stop just before it, at size - 1,
            // with or without the marker.
            xIn.push_back(0x5A);
            Tolva_Chunk_Memory_Stream xStream(xIn.data(), static_cast<unsigned int>(xIn.size()));
            // No client half has guid 9481, yet the camera data must still be read past for the
            // position to come out right.
            ZT_ServerEntity_CameraVolume xRead(ZT_ServerEntity_CameraVolume::kusClassID, 9481u);
            EXPECT_TRUE(xRead.ReadFromChunkStream(xStream)) << bMarker;
            EXPECT_EQ(xIn.size() - 1, xStream.GetPosition()) << bMarker;
        }
        // Damaged camera data fails the record.
        Bytes xCut = xRecord;
        // The last byte belongs to the camera data, so the cut damages that part and leaves the
        // server's own fields whole.
        xCut.pop_back();
        Tolva_Chunk_Memory_Stream xStream(xCut.data(), static_cast<unsigned int>(xCut.size()));
        ZT_ServerEntity_CameraVolume xRead(ZT_ServerEntity_CameraVolume::kusClassID, 9482u);
        EXPECT_FALSE(xRead.ReadFromChunkStream(xStream));
    }
}

// The class table's rows make the game's classes: the camera volume's
// client half from level data, the markers' from their create messages.
TEST_F(ZT_CameraVolumeTest, TheClassRowsMakeTheGameClasses)
{
    Tolva_EntityClass_Registry::Initialise();
    enum ClientHalf { kNone, kFromMessage, kFromLevelData };
    struct Case
    {
        unsigned short usClassID;
        // A dynamic_cast of null gives null, so a row that makes no entity fails this check and
        // does not crash the test.
        bool (*pfnIsServer)(Tolva_Entity_Server*);
        ClientHalf eClient;
    };
    Case const axCases[] = {
        {51, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_CameraVolume*>(p) != nullptr; }, kFromLevelData},
        {0x8019, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_StateTrigger*>(p) != nullptr; }, kNone},
        {0x8027, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_ProfileTrigger*>(p) != nullptr; }, kNone},
        {0x801F, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_AmmoMarker*>(p) != nullptr; }, kFromMessage},
        {0x802F, [](Tolva_Entity_Server* p) { return dynamic_cast<ZT_ServerEntity_OverwatchMarker*>(p) != nullptr; }, kFromMessage},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.usClassID);
        std::unique_ptr<Tolva_Entity_Server> const pxServer(Tolva_EntityClass_Registry::CreateServerEntity(c.usClassID, 9483u));
        EXPECT_TRUE(c.pfnIsServer(pxServer.get()));
        Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(c.usClassID);
        // Both checks work in both directions: a class made from a message must not have a level
        // data function, nor the other way round. For kNone a missing registration and one without
        // either function both pass.
        EXPECT_EQ(c.eClient == kFromMessage, pxClient && pxClient->pfnCreateFromCreateMessage);
        EXPECT_EQ(c.eClient == kFromLevelData, pxClient && pxClient->pfnCreateFromChunkStream);
    }
    Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(51);
    ASSERT_NE(nullptr, pxClient->pfnCreateFromChunkStream);
    std::unique_ptr<Tolva_Entity_Client> const pxMade(pxClient->pfnCreateFromChunkStream(9484u));
    auto const* const pxVolume = dynamic_cast<ZT_ClientEntity_CameraVolume*>(pxMade.get());
    ASSERT_NE(nullptr, pxVolume);
    // The new client half must be found by its guid right after it is made, with no further step,
    // and it starts with default camera data because nothing has been read into it yet.
    EXPECT_EQ(pxVolume, ZT_ClientEntity_CameraVolume::Find(9484u));
    EXPECT_TRUE(zt_cameravolume_test::IsDefault(pxVolume->GetCameraData()));
    Tolva_EntityClass_Registry::Reset();
}
