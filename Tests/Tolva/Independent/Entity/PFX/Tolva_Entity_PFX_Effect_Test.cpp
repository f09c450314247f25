// Particle-effect entities: the placed data's record and network forms, the
// level record's versions and plane repair, the create stream, and the
// client half's playback (start ages, render types, respawns, activation).
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Tolva_Entity_PFX_Effect_Test
{
using Data = Tolva_Entity_PFX_Effect_Data;
using Server = Tolva_ServerEntity_PFX_Effect;
using Client = Tolva_ClientEntity_PFX_Effect;
using Bytes = std::vector<unsigned char>;

// Copies just the bytes up to the stream's current position, not its whole capacity, so the size
// of the result is the record's length. Tests compute field offsets back from that size.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// Fills the fields with values that differ from one another, so a swapped or skipped field shows
// up when read back. The spline flag and the spline pointer are set together, and three points are
// enough for the count to be checked later.
Data SampleData()
{
    Data xData;
    xData.m_uEffectHash = 0xABCD0001u;
    xData.m_xPlanePoint = Tolva_Vector_3(1.0f, 3.0f, -2.0f);
    xData.m_xPlaneNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xData.m_xVolume.m_iType = 2;
    xData.m_xVolume.m_uFlags = 1;
    xData.m_xVolume.m_afShape[0] = 2.5f;
    xData.m_fRespawnDelayMin = 2.0f;
    xData.m_fRespawnDelayMax = 5.0f;
    xData.m_uFlags = Data::kuFlagSpline | Data::kuFlagRenderType4;
    xData.m_pxSpline = std::make_unique<Tolva_Spline<Tolva_Vector_3>>();
    Tolva_Vector_3 const axPoints[3] = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}};
    xData.m_pxSpline->SetPointPositions(3, axPoints);
    return xData;
}

// A quarter turn about the vertical axis.
Tolva_Matrix_3x3 QuarterTurn() { return Tolva_Quat(0.0f, 0.70710677f, 0.0f, 0.70710677f).GetMatrix(); }

// Each test gets its own m_xHost, which records the effects created, stopped, restarted and moved.
// gtest destroys the fixture after TearDown, so the host is still there while the entities are
// being reset.
class PFXEffectTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void TearDown() override
    {
        // The entity system is reset first, while the local server set up by the base fixture
        // still exists. The base TearDown comes last.
        Tolva_Entity_System::ResetBeforeLoad();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A client made from this server's create stream.
    static void CreateFrom(Server const& rxServer, Client& rxClient)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxServer.WriteToClientCreateStream(xOut);
        Bytes const xBytes = Written(xOut);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        // A fatal gtest assertion returns from this helper alone. The calling test carries on, and
        // so its own checks must still make sense after a failure here.
        ASSERT_TRUE(rxClient.ReadFromClientCreateStream(xIn));
    }
    // A client holding the data, active, with that start age.
    static void MakeActiveClient(Client& rxClient, Data const& rxData, float fStartAge)
    {
        // The helper's server takes the client's GUID plus 1000, so the two never share one. It
        // lives only until the helper returns, and the client keeps what it read from the stream.
        Server xServer(rxClient.GetGuid() + 1000u);
        xServer.InitialisePositionAndOrientation(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        Data xData(rxData);
        // This replaces whatever plane the caller's data held. With the entity at the origin, the
        // effect later shows a plane point at y = 1 and a normal of y = -1, which the render type
        // test relies on.
        xData.SetDefaultPlane(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        xServer.SetData(xData);
        xServer.SetEntityActive(true);
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xServer.WriteToClientCreateStream(xOut);
        Bytes xBytes = Written(xOut);
        // The start age is the last float of the create stream. Patching those four bytes gives
        // the client any age without having to run a server effect up to it.
        std::memcpy(xBytes.data() + xBytes.size() - 4, &fStartAge, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        ASSERT_TRUE(rxClient.ReadFromClientCreateStream(xIn));
    }

    Tolva_PFX_EffectTestHost::RecordingHost m_xHost;
};

TEST_F(PFXEffectTest, DataRecordAndNetworkFormReadBackWithTheirSpline)
{
    Data const xData = SampleData();
    Tolva_Vector_3 const xPosition(5.0f, 2.0f, -7.0f);
    // Both forms go through the same checks, so the tolerance of 0.01 has to suit the coarser of
    // the two. The placement is not part of the data: it is passed to the writer and handed back
    // separately by the reader.
    for (bool bNetwork : {false, true})
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        if (bNetwork)
            xData.WriteToNetworkChunkStream(xOut, xPosition, QuarterTurn());
        else
            xData.WriteToChunkStream(xOut, xPosition, QuarterTurn());
        Bytes const xBytes = Written(xOut);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Data xBack;
        Tolva_Vector_3 xBackPosition;
        Tolva_Matrix_3x3 xBackOrientation;
        ASSERT_TRUE(bNetwork ? xBack.ReadFromNetworkChunkStream(xIn, xBackPosition, xBackOrientation)
                             : xBack.ReadFromChunkStream(xIn, xBackPosition, xBackOrientation))
            << bNetwork;
        // The reader must end exactly at the last byte written. A field read with the wrong size
        // would otherwise go unnoticed if it came last.
        EXPECT_EQ(xIn.GetPosition(), xBytes.size()) << bNetwork;
        EXPECT_EQ(xBack.m_uEffectHash, xData.m_uEffectHash);
        EXPECT_NEAR(xBackPosition.x, 5.0f, 0.01f);
        EXPECT_NEAR(xBackPosition.z, -7.0f, 0.01f);
        EXPECT_NEAR(xBackPosition.y, 2.0f, 0.01f);
        Tolva_Matrix_3x3 const xTurn = QuarterTurn();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(xBackOrientation.m[r * 3 + c], xTurn.m[r * 3 + c], 0.01f) << r << c;
        EXPECT_NEAR(xBack.m_xPlanePoint.y, 3.0f, 0.01f);
        EXPECT_NEAR(xBack.m_fRespawnDelayMax, 5.0f, 0.01f);
        EXPECT_EQ(xBack.m_xVolume.m_iType, 2);
        EXPECT_EQ(xBack.m_xVolume.m_uFlags, 1u);
        EXPECT_NEAR(xBack.m_xVolume.m_afShape[0], 2.5f, 0.01f);
        ASSERT_NE(xBack.m_pxSpline, nullptr);
        EXPECT_EQ(xBack.m_pxSpline->GetNumPoints(), 3u);
    }
    // Copies own their spline; a source without one takes it away.
    Data xCopy;
    // Assigning has to clone the spline, because the unique_ptr allows one owner. Equal pointers
    // in the two objects would mean a double delete at the end of the test.
    xCopy = xData;
    ASSERT_NE(xCopy.m_pxSpline, nullptr);
    EXPECT_NE(xCopy.m_pxSpline.get(), xData.m_pxSpline.get());
    xCopy = Data();
    EXPECT_EQ(xCopy.m_pxSpline, nullptr);
}

// Server records of version 8 and 11, built from a version-12 one.
class PFXEffectRecordTest : public PFXEffectTest
{
protected:
    // Version 8: no server record, the fixed 60-byte block, a sphere volume.
    static Bytes Version8(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxPoint, Tolva_Vector_3 const& rxNormal, uint32_t uFlags)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        // After the four-byte version word come position (12), packed rotation (4), hash (4),
        // plane point and normal (24), a zero word (4), two respawn delays (8) and flags (4),
        // which add up to the 60 bytes of the block.
        xOut << int32_t(8) << rxPosition << Tolva_Comp_Quat_Fast(Tolva_Quat(QuarterTurn())).GetPacked() << 0x1234u << rxPoint << rxNormal
             << 0u << 1.5f << 3.0f << uFlags;
        xOut << int32_t(2) << 0u << 4.0f;
        return Written(xOut);
    }
    // The result starts with the version word. Tests overwrite those four bytes to have the same
    // body read as an older version.
    static Bytes Written12(Server const& rxServer)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        rxServer.WriteToChunkStream(xOut);
        return Written(xOut);
    }
    static bool Read(Server& rxServer, Bytes const& rxBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        bool const bRead = rxServer.ReadFromChunkStream(xIn);
        // A successful read must use up the whole record, while after a refused one the position
        // may be anywhere. This is an EXPECT because gtest's fatal assertions need a function
        // returning void.
        EXPECT_TRUE(!bRead || xIn.GetPosition() == rxBytes.size());
        return bRead;
    }
};

TEST_F(PFXEffectRecordTest, Version8ReadsTheFixedBlockAndTakesItsStatusFromTheFlags)
{
    Server xServer(301u);
    ASSERT_TRUE(Read(xServer, Version8({10.0f, 0.0f, 5.0f}, {10.0f, 2.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, Data::kuFlagStartsActive)));
    EXPECT_EQ(xServer.GetData().m_uEffectHash, 0x1234u);
    EXPECT_FLOAT_EQ(xServer.GetPosition().x, 10.0f);
    // Element 2 lies off the diagonal: it is 0 for an identity matrix and has magnitude 1 for a
    // quarter turn, so a lost rotation fails here. The tolerance allows for the rotation being
    // packed into 32 bits.
    EXPECT_NEAR(xServer.GetOrientation().m[2], QuarterTurn().m[2], 0.01f);
    EXPECT_FLOAT_EQ(xServer.GetData().m_fRespawnDelayMin, 1.5f);
    EXPECT_FLOAT_EQ(xServer.GetData().m_fRespawnDelayMax, 3.0f);
    EXPECT_EQ(xServer.GetData().m_xVolume.m_iType, 2);
    EXPECT_FLOAT_EQ(xServer.GetData().m_xVolume.m_afShape[0], 4.0f);
    EXPECT_FLOAT_EQ(xServer.GetData().m_xPlanePoint.y, 2.0f);
    // The whole status word is compared, not just the active bit, so no other bit may be set.
    // Because the status was derived from the flags and not read, it also counts as not yet
    // initialised.
    EXPECT_EQ(xServer.GetStatus(), Tolva_Entity::kStatusActive);
    EXPECT_FALSE(xServer.IsStatusInitialised());

    Server xOff(302u);
    ASSERT_TRUE(Read(xOff, Version8({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 0u)));
    EXPECT_EQ(xOff.GetStatus(), 0u);
}

TEST_F(PFXEffectRecordTest, OldRecordsWithAnUnusablePlaneGetTheDefaultOne)
{
    // A plane is replaced only in version 11 here: once for a zero normal and once for a point 150
    // units from the entity on x (170 against 20). A point 93 units away on z is kept, and version
    // 12 keeps both bad planes as they are.
    struct Case
    {
        int32_t m_iVersion;
        Tolva_Vector_3 m_xPoint;
        Tolva_Vector_3 m_xNormal;
        bool m_bRepaired;
    };
    Tolva_Vector_3 const xPosition(20.0f, 4.0f, -3.0f);
    Case const axCases[] = {
        {11, {20.0f, 6.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, true},
        {11, {170.0f, 4.0f, -3.0f}, {0.0f, -1.0f, 0.0f}, true},
        {11, {20.0f, 6.0f, 90.0f}, {0.0f, -1.0f, 0.0f}, false},
        {12, {20.0f, 6.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, false},
        {12, {170.0f, 4.0f, -3.0f}, {0.0f, -1.0f, 0.0f}, false},
    };
    for (Case const& c : axCases)
    {
        Server xSource(303u);
        xSource.InitialisePositionAndOrientation(xPosition, Tolva_Matrix_3x3());
        Data xData;
        xData.m_xPlanePoint = c.m_xPoint;
        xData.m_xPlaneNormal = c.m_xNormal;
        xSource.SetData(xData);
        Bytes xBytes = Written12(xSource);
        // Only the version word changes, so the body stays as version 12 wrote it. Any difference
        // in the result comes from how the reader treats the version.
        std::memcpy(xBytes.data(), &c.m_iVersion, 4);
        Server xServer(304u);
        ASSERT_TRUE(Read(xServer, xBytes)) << c.m_iVersion;
        // The default plane faces down from one unit above the entity: position y = 4 gives a
        // point at y = 5. Each repaired case differs from its stored plane in at least one of the
        // three components compared below.
        Tolva_Vector_3 const xWantPoint = c.m_bRepaired ? Tolva_Vector_3(20.0f, 5.0f, -3.0f) : c.m_xPoint;
        Tolva_Vector_3 const xWantNormal = c.m_bRepaired ? Tolva_Vector_3(0.0f, -1.0f, 0.0f) : c.m_xNormal;
        EXPECT_FLOAT_EQ(xServer.GetData().m_xPlanePoint.x, xWantPoint.x) << c.m_iVersion << " " << c.m_xPoint.x;
        EXPECT_FLOAT_EQ(xServer.GetData().m_xPlanePoint.y, xWantPoint.y) << c.m_iVersion << " " << c.m_xPoint.x;
        EXPECT_FLOAT_EQ(xServer.GetData().m_xPlaneNormal.y, xWantNormal.y) << c.m_iVersion << " " << c.m_xPoint.x;
    }
}

TEST_F(PFXEffectRecordTest, StatusComesFromTheFlagsUpToVersion10Only)
{
    for (int32_t iVersion : {10, 11})
    {
        Server xSource(305u);
        Data xData;
        xData.m_uFlags = Data::kuFlagStartsActive;
        xSource.SetData(xData);
        // The flags say the effect starts active while the stored status says inactive. The
        // conflict shows which source the reader used: version 10 follows the flags and gives 1,
        // version 11 follows the stored status and gives 0.
        xSource.SetEntityActive(false);
        Bytes xBytes = Written12(xSource);
        std::memcpy(xBytes.data(), &iVersion, 4);
        Server xServer(306u);
        ASSERT_TRUE(Read(xServer, xBytes));
        EXPECT_EQ(xServer.GetStatus() & Tolva_Entity::kStatusActive, iVersion == 10 ? 1u : 0u) << iVersion;
    }
}

TEST_F(PFXEffectRecordTest, NonFiniteValuesAndShortRecordsAreRefused)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    Server xSource(307u);
    xSource.InitialisePositionAndOrientation(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    Bytes const xGood = Written12(xSource);
    // The data record follows the version word and the server record; the
    // position is at data offset 8, the age ends the record.
    size_t const uData = xGood.size() - 4 - (4 + 4 + 12 + 4 + 24 + 8 + 8 + 4);
    struct Case
    {
        size_t m_uOffset;
        float m_fValue;
    };
    // The data record is 68 bytes and the age 4, so uData is the size less 72. Offset 8 is the
    // position's x, 24 is just past the 12 position bytes and the 4 of the packed rotation, 40
    // lies further into the plane values, and the last case hits the age.
    Case const axCases[] = {{uData + 8, fNaN}, {uData + 24, fInf}, {uData + 40, fNaN}, {xGood.size() - 4, fNaN}};
    for (Case const& c : axCases)
    {
        Bytes xBad = xGood;
        std::memcpy(xBad.data() + c.m_uOffset, &c.m_fValue, 4);
        Server xServer(308u);
        EXPECT_FALSE(Read(xServer, xBad)) << c.m_uOffset;
        // The source stands at x = 1, so 0 shows that a refused record leaves the entity's
        // position alone. This holds even for the bad age, which comes after a perfectly good
        // position.
        EXPECT_FLOAT_EQ(xServer.GetPosition().x, 0.0f);
    }
    // Here the NaN is the y of the plane normal, so the finite check is also tested on the fixed
    // block of the old layout.
    Bytes xNaNBlock = Version8({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, fNaN, 0.0f}, 0u);
    Server xV8(309u);
    EXPECT_FALSE(Read(xV8, xNaNBlock));
    // Three bytes end inside the version word, and two bytes short of the full size ends inside
    // the closing age. A cut at either end or in between must be refused.
    for (size_t uCut : {size_t(3), size_t(30), xGood.size() - 2})
    {
        Server xServer(310u);
        EXPECT_FALSE(Read(xServer, Bytes(xGood.begin(), xGood.begin() + uCut))) << uCut;
    }
    // The untouched bytes are accepted, which ties the refusals above to the changed or missing
    // bytes and not to the record itself.
    Server xGoodServer(311u);
    EXPECT_TRUE(Read(xGoodServer, xGood));
    EXPECT_FLOAT_EQ(xGoodServer.GetPosition().z, 3.0f);
}

TEST_F(PFXEffectTest, CreateStreamRefusesABlockLengthAboveItsBlockOrTheBytesLeft)
{
    Server xServer(320u);
    xServer.InitialisePositionAndOrientation(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xServer.WriteToClientCreateStream(xOut);
    Bytes const xGood = Written(xOut);
    // Two status bytes, the hash, the empty volume (type, length, one byte), the flags.
    size_t const uLengthAt = 2 + 4 + 9 + 4;
    uint32_t uLength = 0;
    std::memcpy(&uLength, xGood.data() + uLengthAt, 4);
    // The length sits at byte 19. The 8 taken off are the length word itself and the age that
    // follows the block, so the length must cover exactly what lies between them.
    ASSERT_EQ(uLength, xGood.size() - uLengthAt - 8);
    // After the length word, uLength + 4 bytes remain, counting the age. A claim of uLength + 5 is
    // therefore the smallest one that runs past the end of the stream.
    for (uint32_t uBad : {Data::kuPackedBlockSize + 1, uLength + 5, 500u})
    {
        // Lengths above the block get enough bytes behind them that only the block's size refuses them.
        Bytes xBad = xGood;
        // The new size covers the 19 leading bytes, the length word, the claimed block and a
        // trailing age. For 500 that makes 527 bytes, so the stream does not run short.
        if (uBad > Data::kuPackedBlockSize)
            xBad.resize(uLengthAt + 4 + uBad + 4, 0);
        std::memcpy(xBad.data() + uLengthAt, &uBad, 4);
        Client xClient(321u);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBad.data()), static_cast<unsigned int>(xBad.size()));
        EXPECT_FALSE(xClient.ReadFromClientCreateStream(xIn)) << uBad;
        EXPECT_FLOAT_EQ(xClient.GetCurrentPosition().x, 0.0f);
    }
    Bytes xNaNAge = xGood;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(xNaNAge.data() + xNaNAge.size() - 4, &fNaN, 4);
    Client xNaNClient(322u);
    Tolva_Chunk_Memory_Stream xNaNIn(static_cast<void const*>(xNaNAge.data()), static_cast<unsigned int>(xNaNAge.size()));
    EXPECT_FALSE(xNaNClient.ReadFromClientCreateStream(xNaNIn));

    Client xClient(323u);
    CreateFrom(xServer, xClient);
    EXPECT_NEAR(xClient.GetCurrentPosition().x, 1.0f, 0.01f);
    // No data was set on this server, yet the client receives a usable plane, with its point one
    // unit above the placement's y of 0.
    EXPECT_NEAR(xClient.GetData().m_xPlanePoint.y, 1.0f, 0.01f);
}

TEST_F(PFXEffectTest, CreateStreamStatusFollowsTheOutsideStatusAndFlagBit5)
{
    struct Case
    {
        uint32_t m_uFlags;
        float m_fRespawnMax;
        bool m_bActive;
        bool m_bUpdates;
    };
    // An active server gives an active client unless the ignore flag is set. The client joins the
    // update list when it is active and has a respawn delay: the first case has no delay, and the
    // third has one but stays inactive.
    Case const axCases[] = {{0u, 0.0f, true, false}, {0u, 4.0f, true, true}, {Data::kuFlagIgnoreActivation, 4.0f, false, false}};
    unsigned int uGuid = 330u;
    for (Case const& c : axCases)
    {
        Server xServer(uGuid++);
        Data xData;
        xData.m_uFlags = c.m_uFlags;
        xData.m_fRespawnDelayMax = c.m_fRespawnMax;
        xServer.SetData(xData);
        xServer.SetEntityActive(true);
        Client xClient(uGuid++);
        CreateFrom(xServer, xClient);
        EXPECT_EQ(xClient.IsEntityActive(), c.m_bActive) << c.m_uFlags;
        EXPECT_EQ(xClient.IsOnUpdateableList(), c.m_bUpdates) << c.m_uFlags;
        // The client is a local that ends with this iteration, so it leaves the shared update list
        // before that.
        xClient.RemoveFromUpdateableList();
    }
}

TEST_F(PFXEffectTest, RenderTypeFollowsFlagBits2And3)
{
    struct Case
    {
        uint32_t m_uFlags;
        uint16_t m_usWant;
    };
    // The low bits 0x005 are the same in all four cases, and the top digit gives the render type.
    // With both flags set, type 2 wins over type 4.
    Case const axCases[] = {{0u, 0x1005u},
                            {Data::kuFlagRenderType2, 0x2005u},
                            {Data::kuFlagRenderType4, 0x4005u},
                            {Data::kuFlagRenderType2 | Data::kuFlagRenderType4, 0x2005u}};
    unsigned int uGuid = 340u;
    m_xHost.AddTemplate(77u, false);
    for (Case const& c : axCases)
    {
        Data xData;
        xData.m_uEffectHash = 77u;
        xData.m_uFlags = c.m_uFlags;
        Client xClient(uGuid++);
        MakeActiveClient(xClient, xData, 0.0f);
        xClient.PostCreateInitialise();
        Tolva_PFX_Effect const* const pxEffect = m_xHost.GetEffect(xClient.GetEffectHandle());
        ASSERT_NE(pxEffect, nullptr);
        EXPECT_EQ(pxEffect->GetFlags(), c.m_usWant) << c.m_uFlags;
        EXPECT_FLOAT_EQ(pxEffect->GetPlanePoint().y, 1.0f);
        EXPECT_FLOAT_EQ(pxEffect->GetPlaneNormal().y, -1.0f);
        // The flags passed at creation do not vary with the render type, which shows up in the
        // effect's own flags instead. The default data has no volume, so none may be passed on.
        EXPECT_EQ(m_xHost.m_xCreated.back().m_usFlags, Client::kusCreateFlags);
        EXPECT_EQ(m_xHost.m_xCreated.back().m_uOwner, xClient.GetGuid());
        EXPECT_FALSE(m_xHost.m_xCreated.back().m_bHasVolume);
    }
}

TEST_F(PFXEffectTest, StartAgeWrapsForRepeatingTemplatesAndEndsOthers)
{
    struct Case
    {
        bool m_bRepeats;
        float m_fStartAge;
        bool m_bStarts;
        float m_fAge;
    };
    // The results fit a template duration of 1. A repeating effect of age 2.25 starts at 0.25,
    // having wrapped twice, while a non-repeating one of age 1 is already over: it never starts,
    // and its entity turns inactive.
    Case const axCases[] = {{true, 2.25f, true, 0.25f}, {false, 1.0f, false, 0.0f}, {false, 0.5f, true, 0.5f}, {false, 0.0f, true, 0.0f}};
    unsigned int uGuid = 350u;
    for (Case const& c : axCases)
    {
        unsigned int const uHash = c.m_bRepeats ? 91u : 92u;
        m_xHost.AddTemplate(uHash, c.m_bRepeats);
        Data xData;
        xData.m_uEffectHash = uHash;
        Client xClient(uGuid++);
        MakeActiveClient(xClient, xData, c.m_fStartAge);
        xClient.PostCreateInitialise();
        Tolva_PFX_Effect const* const pxEffect = m_xHost.GetEffect(xClient.GetEffectHandle());
        EXPECT_EQ(pxEffect != nullptr, c.m_bStarts) << c.m_fStartAge;
        EXPECT_EQ(xClient.IsEntityActive(), c.m_bStarts) << c.m_fStartAge;
        if (pxEffect)
        {
            EXPECT_FLOAT_EQ(pxEffect->GetAge(), c.m_fAge) << c.m_fStartAge;
        }
    }
}

TEST_F(PFXEffectTest, RespawningEffectStartsAgainBetweenItsDelaysAtARandomAge)
{
    m_xHost.AddTemplate(93u, false);
    Data xData;
    xData.m_uEffectHash = 93u;
    xData.m_fRespawnDelayMin = 2.0f;
    xData.m_fRespawnDelayMax = 5.0f;
    Client xClient(360u);
    MakeActiveClient(xClient, xData, 0.5f);
    ASSERT_TRUE(xClient.IsOnUpdateableList());
    xClient.PostCreateInitialise();
    for (int iRound = 0; iRound < 4; ++iRound)
    {
        unsigned int const uHandle = xClient.GetEffectHandle();
        ASSERT_NE(uHandle, 0u);
        // The first round has the start age of 0.5 given above. Later rounds get a random age, so
        // only the range from 0 to 1 can be checked.
        float const fAge = m_xHost.GetEffect(uHandle)->GetAge();
        EXPECT_GE(fAge, 0.0f);
        EXPECT_LE(fAge, 1.0f);
        m_xHost.RunOut(uHandle);
        // The first update after the effect has ended clears the handle and draws a new delay
        // between the minimum and the maximum. The new effect comes in a later update.
        xClient.Update();
        EXPECT_EQ(xClient.GetEffectHandle(), 0u);
        EXPECT_GE(xClient.GetRespawnTimer(), 2.0f);
        EXPECT_LE(xClient.GetRespawnTimer(), 5.0f);
        float const fWait = xClient.GetRespawnTimer();
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        float fWaited = 0.0f;
        // The limit of 6 seconds is above the longest delay of 5, so the loop ends even if the
        // effect never comes back, and the check below then reports it.
        while (xClient.GetEffectHandle() == 0 && fWaited < 6.0f)
        {
            xClient.Update();
            fWaited += 0.25f;
        }
        // The wait is rounded up to whole steps: a delay of 3.1 needs 13 steps of 0.25, or 3.25
        // seconds. The tolerance allows one step more or less.
        EXPECT_NEAR(fWaited, std::ceil(fWait / 0.25f) * 0.25f, 0.26f);
        EXPECT_TRUE(xClient.IsEntityActive());
    }
    // The game time is shared state, so it goes back to 0 for whatever runs next, and the local
    // client leaves the update list before it is destroyed.
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    xClient.RemoveFromUpdateableList();
}

TEST_F(PFXEffectTest, ActivationKeepsOrRestartsTheEffectAndBit5IgnoresIt)
{
    m_xHost.AddTemplate(94u, false);
    Data xData;
    xData.m_uEffectHash = 94u;
    Client xClient(370u);
    MakeActiveClient(xClient, xData, 0.0f);
    xClient.PostCreateInitialise();
    unsigned int const uHandle = xClient.GetEffectHandle();
    ASSERT_NE(uHandle, 0u);
    EXPECT_FLOAT_EQ(xClient.GetAge(), 0.0f);

    Tolva_Message xMessage;
    xMessage.uEntityGuid = 370u;
    xMessage.usMsgID = Tolva_Entity::kusMsgDeactivate;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_FALSE(xClient.IsEntityActive());
    // Deactivating stops the effect without forgetting it, so the entity keeps the handle and can
    // restart the same effect. While inactive, the entity reports an age of 1, where a freshly
    // started one reports 0.
    EXPECT_EQ(xClient.GetEffectHandle(), uHandle);
    ASSERT_FALSE(m_xHost.m_xStops.empty());
    EXPECT_FALSE(m_xHost.m_xStops.back().m_bForget);
    EXPECT_FLOAT_EQ(xClient.GetAge(), 1.0f);

    xMessage.usMsgID = Tolva_Entity::kusMsgActivate;
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_TRUE(xClient.IsEntityActive());
    // The kept effect is restarted under its old handle, and no second one is made in its place.
    ASSERT_EQ(m_xHost.m_xRestarted.size(), 1u);
    EXPECT_EQ(m_xHost.m_xRestarted[0], uHandle);

    // Gone while off: activation makes a new one.
    xClient.Activate(false);
    // The effect ends while the entity is off, so the handle it still holds no longer leads to a
    // live effect. Activation has to notice this and create another instead of restarting.
    m_xHost.RunOut(uHandle);
    xClient.Activate(true);
    EXPECT_NE(xClient.GetEffectHandle(), uHandle);
    EXPECT_NE(xClient.GetEffectHandle(), 0u);

    Data xIgnoring;
    xIgnoring.m_uEffectHash = 94u;
    xIgnoring.m_uFlags = Data::kuFlagIgnoreActivation;
    Client xFixed(371u);
    MakeActiveClient(xFixed, xIgnoring, 0.0f);
    xMessage.uEntityGuid = 371u;
    // The entity begins inactive although its server was active. Both messages still count as
    // handled, but neither changes its state or creates an effect.
    for (unsigned short usID : {Tolva_Entity::kusMsgActivate, Tolva_Entity::kusMsgDeactivate})
    {
        xMessage.usMsgID = usID;
        EXPECT_TRUE(xFixed.HandleMessage(&xMessage));
        EXPECT_FALSE(xFixed.IsEntityActive()) << usID;
        EXPECT_EQ(xFixed.GetEffectHandle(), 0u);
    }

    xMessage.uEntityGuid = 370u;
    xMessage.usMsgID = Tolva_Entity::kusMsgDestroy;
    // Destroying clears the entity's handle, so it is saved first to check which effect was
    // stopped. Unlike deactivation, this stop also forgets the effect.
    unsigned int const uLast = xClient.GetEffectHandle();
    EXPECT_TRUE(xClient.HandleMessage(&xMessage));
    EXPECT_EQ(xClient.GetEffectHandle(), 0u);
    EXPECT_TRUE(xClient.IsDestroyed());
    EXPECT_EQ(m_xHost.m_xStops.back().m_uHandle, uLast);
    EXPECT_TRUE(m_xHost.m_xStops.back().m_bForget);
}

TEST_F(PFXEffectTest, AFullSystemLeavesTheEntityActiveWithoutAnEffect)
{
    m_xHost.AddTemplate(95u, false);
    // The host must be full before PostCreateInitialise asks for an effect. A failed creation
    // leaves handle 0 but does not turn the entity off, and the age then reads 0, not the 1 of an
    // inactive entity.
    m_xHost.m_bFull = true;
    Data xData;
    xData.m_uEffectHash = 95u;
    Client xClient(380u);
    MakeActiveClient(xClient, xData, 0.0f);
    xClient.PostCreateInitialise();
    EXPECT_EQ(xClient.GetEffectHandle(), 0u);
    EXPECT_TRUE(xClient.IsEntityActive());
    EXPECT_FLOAT_EQ(xClient.GetAge(), 0.0f);
    Server xServer(380u);
    EXPECT_FLOAT_EQ(xServer.GetAge(), 0.0f);
}
TEST_F(PFXEffectTest, VolumeSplineAndPlacementReachTheEffect)
{
    m_xHost.AddTemplate(96u, false);
    Data xData = SampleData();
    xData.m_uEffectHash = 96u;
    // The sample data has a maximum delay of 5. Setting it to 0 keeps this client off the update
    // list, so it needs no removal at the end.
    xData.m_fRespawnDelayMax = 0.0f;
    Client xClient(390u);
    MakeActiveClient(xClient, xData, 0.0f);
    xClient.PostCreateInitialise();
    Tolva_PFX_Effect const* const pxEffect = m_xHost.GetEffect(xClient.GetEffectHandle());
    ASSERT_NE(pxEffect, nullptr);
    EXPECT_TRUE(m_xHost.m_xCreated.back().m_bHasVolume);
    ASSERT_NE(pxEffect->GetSpline(), nullptr);
    EXPECT_EQ(pxEffect->GetSpline()->GetNumPoints(), 3u);
    EXPECT_FALSE(pxEffect->GetSplineLoops());
    // A move of the entity must be passed on to its effect by handle, with the new position and
    // the last argument unchanged, besides updating the entity's own placement.
    xClient.SetPositionAndOrientation(Tolva_Vector_3(7.0f, 8.0f, 9.0f), QuarterTurn(), true);
    EXPECT_EQ(m_xHost.m_uMovedHandle, xClient.GetEffectHandle());
    EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.y, 8.0f);
    EXPECT_TRUE(m_xHost.m_bMoveFlag);
    EXPECT_FLOAT_EQ(xClient.GetCurrentPosition().z, 9.0f);
}
// The level makes only the server halves; the local player joining the game
// it hosts gets the create messages of the active ones when the game starts,
// and those client halves play their effects.
TEST_F(PFXEffectTest, AJoiningLocalPlayerGetsTheClientHalvesOfActiveEffects)
{
    m_xHost.AddTemplate(97u, true);
    Tolva_EntityClass_Registry::Initialise();
    Tolva_EntityClass_Registration_Client const* const pxRegistration = Tolva_EntityClass_Registry::GetClientRegistration(33);
    ASSERT_NE(pxRegistration, nullptr);
    // With no function to create it from a chunk stream, the client half cannot come from the
    // level. It depends on the stored create data, which is why that flag must be set.
    EXPECT_EQ(pxRegistration->pfnCreateFromChunkStream, nullptr);
    EXPECT_TRUE(pxRegistration->bStoreCreateData);
    Data xData;
    xData.m_uEffectHash = 97u;
    unsigned int const auGuids[2] = {5100u, 5101u};
    for (unsigned int const uGuid : auGuids)
    {
        Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(Server::kusClassID, uGuid);
        ASSERT_NE(pxEntity, nullptr);
        auto* const pxServer = static_cast<Server*>(pxEntity);
        pxServer->InitialisePositionAndOrientation(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
        pxServer->SetData(xData);
        pxServer->SetTemplateInstanceActive(true);
        // Only the first of the two servers is active. The second shows that inactive effects send
        // no create message when the player joins.
        pxServer->SetEntityActive(uGuid == auGuids[0]);
    }
    Tolva_Entity_System::PostLoadInitialise();
    Tolva_Entity_System::PostCreateInitialise();
    EXPECT_EQ(Client::s_xList.FindEntity(auGuids[0], true), nullptr);

    Tolva_Network::RegisterClientForCreateMessages(Tolva_Network::GetClientID());
    // Registering the client is not enough to play anything: no effect may exist until StartGame.
    // One created earlier would also upset the count of exactly one below.
    EXPECT_TRUE(m_xHost.m_xCreated.empty());
    Tolva_Network::StartGame();
    Client const* const pxClient = Client::s_xList.FindEntity(auGuids[0], true);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_TRUE(pxClient->IsEntityActive());
    EXPECT_NE(pxClient->GetEffectHandle(), 0u);
    ASSERT_EQ(m_xHost.m_xCreated.size(), 1u);
    EXPECT_EQ(m_xHost.m_xCreated[0].m_uOwner, auGuids[0]);
    EXPECT_EQ(Client::s_xList.FindEntity(auGuids[1], true), nullptr);
    // The servers came from the registry and are not deleted by hand. The entity system destroys
    // them, with the client half, before the registry shuts down.
    Tolva_Entity_System::DestroyAllEntities();
    Tolva_EntityClass_Registry::Shutdown();
}
} // namespace Tolva_Entity_PFX_Effect_Test
