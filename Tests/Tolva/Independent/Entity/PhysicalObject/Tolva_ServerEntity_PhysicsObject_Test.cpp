/*
 * Checks how a server-side physics entity is set up, stored and sent to its client half. The tests
 * take their entities from Make, feed them byte records through Read or write them out with
 * WriteToChunkStream, and then look at the flags and the physics body that result. The update test
 * instead counts lines in the shared network log, where the messages from MakeClientUpdateMessage
 * end up.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolva_serverentity_physicsobject_test
{
typedef Tolva_ServerEntity_PhysicsObject PhysicsObject;

class Tolva_ServerEntity_PhysicsObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        // The entities go before the base TearDown, so their destructors run while what the base
        // fixture set up is still there.
        m_axObjects.clear();
        LocalServerWithPhysics::TearDown();
    }
    PhysicsObject& Make()
    {
        // The number is worked out before the vector grows, so the first object gets 7000 and the
        // second 7001. Holding them by pointer keeps earlier references valid when the vector
        // reallocates.
        m_axObjects.emplace_back(new PhysicsObject(0x8123, static_cast<unsigned int>(7000 + m_axObjects.size())));
        return *m_axObjects.back();
    }
    static bool Read(PhysicsObject& rxObject, Tolva_Chunk_Memory_Stream const& rxOut)
    {
        // The input ends at the write position, not at the buffer's capacity, so a record cut
        // short really runs out of bytes.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        return rxObject.ReadFromChunkStream(xIn);
    }
    static unsigned int CountUpdates()
    {
        // With position 0, rfind can match just at the start of the string, which makes this a
        // prefix test.
        return static_cast<unsigned int>(std::count_if(Tolva_TestNetwork::g_xLog.begin(), Tolva_TestNetwork::g_xLog.end(),
                                                       [](std::string const& s) { return s.rfind("client entity 168", 0) == 0; }));
    }
    std::vector<std::unique_ptr<PhysicsObject>> m_axObjects;
};

TEST_F(Tolva_ServerEntity_PhysicsObjectTest, NewObjectCastsNoShadowAndHasNoBody)
{
    PhysicsObject& rxObject = Make();
    EXPECT_EQ(rxObject.GetPhysicalObjectFlags(), PhysicsObject::kuShadowFlagA | PhysicsObject::kuShadowFlagB);
    EXPECT_EQ(rxObject.GetPhysicsObject(), nullptr);
    EXPECT_EQ(PhysicsObject::s_xList.FindEntity(rxObject.GetGuid(), true), &rxObject);
    // Without a body: type 2 and the default tuning.
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxObject.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    unsigned int uVersion = 0, uType = 0;
    // Starts at -1 so that the 0 expected below must have come from the stream.
    int iProxy = -1;
    float afTuning[6] = {};
    xIn >> uVersion >> uType >> iProxy;
    for (float& rf : afTuning)
        xIn >> rf;
    EXPECT_EQ(uVersion, 5u);
    EXPECT_EQ(uType, 2u);
    EXPECT_EQ(iProxy, 0);
    EXPECT_EQ(std::vector<float>(afTuning, afTuning + 6), (std::vector<float>{1.0f, 1.0f, 0.2f, 0.001f, 1.0f, 0.01f}));
}

TEST_F(Tolva_ServerEntity_PhysicsObjectTest, OldRecordsSetUpTheirBodies)
{
    struct Case
    {
        unsigned int uVersion;
        // The word after the version. In the cases for versions 2 and 4 it acts as a switch: 0
        // gives body type 2 and 7 gives type 0. In version 5 it is the body type itself, so 3
        // stays 3.
        unsigned int uStored;
        int iBodyType;
        bool bBlocksLinks;
    };
    for (Case const& c : {Case{0, 0, 0, true}, Case{1, 0, 0, false}, Case{2, 0, 2, false}, Case{4, 0, 2, false}, Case{4, 7, 0, false},
                          Case{5, 3, 3, false}})
    {
        PhysicsObject& rxObject = Make();
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << c.uVersion;
        // Each version appends to the one before: 2 adds the word, 3 the proxy and five floats, 4
        // a sixth float.
        if (c.uVersion >= 2)
            xOut << c.uStored;
        if (c.uVersion >= 3)
            xOut << 0 << 1.0f << 0.5f << 0.3f << 0.01f << 2.0f;
        if (c.uVersion >= 4)
            xOut << 0.05f;
        ASSERT_TRUE(Read(rxObject, xOut)) << "version " << c.uVersion;
        ASSERT_NE(rxObject.GetPhysicsObject(), nullptr);
        EXPECT_EQ(rxObject.GetPhysicsObject()->GetType(), c.iBodyType) << "version " << c.uVersion;
        bool const bStatic = c.iBodyType == 0;
        EXPECT_EQ((rxObject.GetPhysicalObjectFlags() & PhysicsObject::kuStaticBody) != 0, bStatic);
        EXPECT_EQ((rxObject.GetPhysicalObjectFlags() & PhysicsObject::kuBlockNavDataGeneration) != 0, bStatic);
        // Version 0 is the one case that ends with this flag; version 1 gives the same static body
        // without it.
        EXPECT_EQ((rxObject.GetPhysicalObjectFlags() & PhysicsObject::kuBlockWaypointLinks) != 0, c.bBlocksLinks);
        EXPECT_EQ(rxObject.GetPhysicsObject()->GetAssociatedEntityGuid(), rxObject.GetGuid());
    }
}

TEST_F(Tolva_ServerEntity_PhysicsObjectTest, TuningAndBadValues)
{
    PhysicsObject& rxObject = Make();
    Tolva_Chunk_Memory_Stream xOut(64u);
    // The last of the five floats in a version 3 record is the inverse mass, here -1.
    xOut << 3u << 0u << 0 << 1.0f << 0.5f << 0.3f << 0.01f << -1.0f;
    ASSERT_TRUE(Read(rxObject, xOut));
    float const fAngularBefore = rxObject.GetPhysicsObject()->GetAngularDrag();
    EXPECT_EQ(rxObject.GetPhysicsObject()->GetInvMass(false), 1.0f) << "an inverse mass of -1 becomes 1";
    EXPECT_EQ(rxObject.GetPhysicsObject()->GetAngularDrag(), fAngularBefore);

    for (auto const& xBytes : {std::vector<unsigned int>{5u, 2u, 9u}, std::vector<unsigned int>{5u, 9u, 0u}, std::vector<unsigned int>{5u, 2u},
                               std::vector<unsigned int>{6u, 2u, 0u}})
    {
        PhysicsObject& rxBad = Make();
        Tolva_Chunk_Memory_Stream xBad(64u);
        for (unsigned int u : xBytes)
            xBad << u;
        // The record with proxy kind 9 gets its six floats, so its refusal cannot come from
        // running out of bytes.
        if (xBytes.size() == 3 && xBytes[2] == 9u)
            xBad << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f;
        EXPECT_FALSE(Read(rxBad, xBad)) << "a proxy kind, body type, cut-short or newer record";
    }
}

TEST_F(Tolva_ServerEntity_PhysicsObjectTest, StaticBodiesSendTheirStateOnce)
{
    // Client halves that log what reaches them (the fixture destroys them).
    PhysicsObject& rxStatic = Make();
    new Tolva_TestNetwork::LoggingClient(rxStatic.GetGuid());
    rxStatic.SetupPhysicsObject(0, false);
    rxStatic.SetEntityActive(true);
    // Drops what setup and activation logged. The log is not cleared again, so the counts below
    // add up: 1, 2, 4 and then 6.
    Tolva_TestNetwork::g_xLog.clear();
    rxStatic.MakeClientUpdateMessage();
    rxStatic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 1u);
    rxStatic.ForceUpdateMessage();
    rxStatic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 2u);

    rxStatic.SetHealth(0.0f);
    rxStatic.MakeClientUpdateMessage();
    rxStatic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 4u) << "a dead static body sends every time";

    PhysicsObject& rxDynamic = Make();
    new Tolva_TestNetwork::LoggingClient(rxDynamic.GetGuid());
    rxDynamic.SetupPhysicsObject(2, false);
    rxDynamic.SetEntityActive(true);
    rxDynamic.MakeClientUpdateMessage();
    rxDynamic.MakeClientUpdateMessage();
    // Both updates of the dynamic body are sent, which takes the count from 4 to 6.
    EXPECT_EQ(CountUpdates(), 6u);
}

} // namespace tolva_serverentity_physicsobject_test
