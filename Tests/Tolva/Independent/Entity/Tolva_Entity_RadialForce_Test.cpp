/*
 * Drives Tolva_Entity_System::HandleRadialForceMessage with hand-built messages 216 and 117 and
 * checks which entities get pushed. Static boxes in a physics scene stand for the owners' bodies,
 * while a recording world supplies positions, containers and blueprint radii and notes each push.
 * The fixture registers one blueprint before a test runs; the test then adds objects and bodies,
 * sends a message and compares the recorded pushes. Pushes pile up in the recorder across
 * messages, so a test clears them or looks at the last one. One test exercises the guid storage
 * alone, and the last sends its messages through the server's network handler.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_Entity_WorldObjectsTestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace tolva_entity_radialforce_test
{
using Tolva_Entity_WorldObjectsTestSupport::RecordingWorldObjects;
// SetUp gives this blueprint a radius; 0xBAD in the tests below is never registered and so counts
// as missing.
constexpr unsigned int kuBlueprint = 0xB1u;
constexpr unsigned int kuSource = 3000u;

// A message carrying the words as its payload.
struct Payload
{
    // The message's pData points into m_xWords' own buffer, so the Payload has to outlive every
    // use of its message, and the words must not grow after construction.
    Payload(unsigned short usMsgID, std::vector<unsigned int> xWords, unsigned int uEntityGuid = kuSource) : m_xWords(std::move(xWords))
    {
        m_xMessage.usMsgID = usMsgID;
        m_xMessage.uEntityGuid = uEntityGuid;
        m_xMessage.pData = m_xWords.data();
        // The size is in bytes: the six words of a full 216 give 24, and a payload cut to five
        // gives 20.
        m_xMessage.uDataSize = static_cast<unsigned int>(m_xWords.size() * 4);
    }
    std::vector<unsigned int> m_xWords;
    Tolva_Message m_xMessage;
};

// Copies the float's bytes rather than converting its value, so 1.0f becomes 0x3F800000 and not 1.
unsigned int Bits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

// Lays out a 216 in the order the handler reads it: centre, blueprint, excluded guid, target. Guid
// 999 stands for none, so by default nobody is excluded and the whole box is pushed rather than a
// single target.
Payload Radial(Tolva_Vector_3 const& xCentre, unsigned int uExcluded = 999u, unsigned int uTarget = 999u)
{
    return Payload(216, {Bits(xCentre.x), Bits(xCentre.y), Bits(xCentre.z), kuBlueprint, uExcluded, uTarget});
}

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        m_xWorld.m_xBlueprintRadius[kuBlueprint] = 5.0f;
    }
    void TearDown() override
    {
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A static body of the owner, a cube of half size 0.25 at the point.
    void Body(unsigned int uOwner, Tolva_Vector_3 const& xAt)
    {
        m_xScene.AddBox(xAt, Tolva_Vector_3(0.25f, 0.25f, 0.25f)).SetAssociatedEntityGuid(uOwner);
    }
    // Guids in the order the pushes were made, repeats included, so a double push of one owner
    // shows up in a comparison.
    std::vector<unsigned int> Pushed() const
    {
        std::vector<unsigned int> xGuids;
        for (auto const& rxPush : m_xWorld.m_xPushes)
            xGuids.push_back(rxPush.uGuid);
        return xGuids;
    }

    Tolva_Physics_QueryTestScene::Scene m_xScene;
    RecordingWorldObjects m_xWorld;
};
using Tolva_Entity_RadialForceTest = Fixture;

// Every owner in the box is pushed once, however many bodies it has; the
// excluded guid, bodies without an owner and owners past the box are not.
TEST_F(Tolva_Entity_RadialForceTest, EachOwnerInTheBoxIsPushedOnceButTheExcluded)
{
    // All four objects are placed at the origin while their bodies lie elsewhere. That 4004 is
    // still left out shows that the area push selects by the bodies and not by the objects'
    // positions.
    m_xWorld.m_xObjects = {{4001u, {0, 0, 0}}, {4002u, {0, 0, 0}}, {4003u, {0, 0, 0}}, {4004u, {0, 0, 0}}};
    m_xWorld.m_xContainers = {4005u};
    for (float fX : {-1.0f, 0.0f, 1.0f})
        Body(4001u, Tolva_Vector_3(fX, 0.0f, 0.0f));
    Body(4002u, Tolva_Vector_3(0.0f, 4.8f, 0.0f)); // a corner of the box, past the radius
    Body(4003u, Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    // The cube spans z 5.75 to 6.25, and the box ends at 5.
    Body(4004u, Tolva_Vector_3(0.0f, 0.0f, 6.0f)); // outside the box
    Body(4005u, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    Body(999u, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    Body(4006u, Tolva_Vector_3(0.0f, 2.0f, 0.0f)); // neither an object nor a container
    Payload xMessage = Radial(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 4003u);
    ASSERT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
    std::vector<unsigned int> xPushed = Pushed();
    std::sort(xPushed.begin(), xPushed.end());
    EXPECT_EQ(xPushed, (std::vector<unsigned int>{4001u, 4002u, 4005u}));
    for (auto const& rxPush : m_xWorld.m_xPushes)
    {
        EXPECT_EQ(rxPush.uSource, kuSource);
        EXPECT_EQ(rxPush.bContainer, rxPush.uGuid == 4005u);
        EXPECT_EQ(rxPush.fRadius, 5.0f);
    }
    // One entry for the whole message, although three owners were pushed.
    EXPECT_EQ(m_xWorld.m_xHandles, std::vector<int>{-1});

    // A machine without a server pushes nothing.
    m_xWorld.m_xPushes.clear();
    // The message still counts as handled here, so the result alone doesn't tell whether anything
    // was pushed.
    StartLocal(false);
    EXPECT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
    EXPECT_TRUE(m_xWorld.m_xPushes.empty());
}

// 129 owners: the first 128 collected in the broad phase's order are pushed.
TEST_F(Tolva_Entity_RadialForceTest, OnlyTheFirst128OwnersCollectedArePushed)
{
    for (unsigned int u = 0; u < 129; ++u)
    {
        m_xWorld.m_xObjects[5000u + u] = Tolva_Vector_3(0, 0, 0);
        // A grid of 16 columns and 9 rows: x runs from -4 to 3.5 and y from -2 to 2, so all 129
        // cubes lie inside the box. Each owner has one body, which makes bodies and owners equal
        // in number.
        Body(5000u + u, Tolva_Vector_3(-4.0f + 0.5f * static_cast<float>(u % 16), -2.0f + 0.5f * static_cast<float>(u / 16), 1.0f));
    }
    Payload xMessage = Radial(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
    std::vector<unsigned int> xPushed = Pushed();
    ASSERT_EQ(xPushed.size(), 128u);
    // The same query: its first 128 owners, in ascending order.
    Tolva_Physics_Broadphase_Query xQuery;
    // The same box as the message's: centre 0, radius 5 each way. Asking the broad phase itself
    // avoids assuming which of the 129 comes last.
    xQuery.MakeQuery(Tolva_Bounding_Box(-5, 5, -5, 5, -5, 5), true, true, true, true);
    std::vector<unsigned int> xExpected;
    for (auto const* pxEntry = xQuery.GetFirst(); pxEntry && xExpected.size() < 128; pxEntry = pxEntry->GetNext())
        xExpected.push_back(pxEntry->GetBody()->GetAssociatedEntityGuid());
    std::sort(xExpected.begin(), xExpected.end());
    // The pushed guids are compared unsorted, so this also checks that pushes go out in ascending
    // guid order.
    EXPECT_EQ(xPushed, xExpected);
}

TEST_F(Tolva_Entity_RadialForceTest, StorageKeepsOneOfEachUpToItsCapacity)
{
    Tolva_PhysicsQueryResultStorage xStorage;
    // A slot that was never filled reads as 999.
    EXPECT_EQ(xStorage.GetGuid(127), 999u);
    for (unsigned int uGuid : {7u, 7u, 3u, 7u, 3u, 3u, 1u})
        xStorage.Add(uGuid);
    ASSERT_EQ(xStorage.GetCount(), 5u); // 7, 3, 7, 3, 1: only repeats in a row are dropped
    xStorage.RemoveDuplicates();
    std::vector<unsigned int> xGuids;
    for (unsigned int u = 0; u < xStorage.GetCount(); ++u)
        xGuids.push_back(xStorage.GetGuid(u));
    // Sorted, the five are 1, 3, 3, 7, 7. The earlier of two equal guids is overwritten with 999
    // and the count stays at 5, so a reader has to skip the 999 entries.
    EXPECT_EQ(xGuids, (std::vector<unsigned int>{1u, 999u, 3u, 999u, 7u}));
    Tolva_PhysicsQueryResultStorage xFull;
    for (unsigned int u = 0; u < 200; ++u)
        xFull.Add(u);
    // Guids added once the storage is full are dropped, and the first 128 stay as they were.
    EXPECT_EQ(xFull.GetCount(), 128u);
    EXPECT_EQ(xFull.GetGuid(127), 127u);
}

// A single target: a container whatever its distance, a physical object
// only within the radius; 117 takes its centre from physics.
TEST_F(Tolva_Entity_RadialForceTest, SingleTargetsAndTheCentreFromPhysics)
{
    // 4001 lies exactly at the radius of 5 and is still pushed; 4002 at 5.5 is not. No bodies
    // exist yet, so a single target is found without any in the scene.
    m_xWorld.m_xObjects = {{4001u, {0, 0, 5}}, {4002u, {0, 0, 5.5f}}, {4010u, {1, 2, 3}}};
    m_xWorld.m_xContainers = {4005u};
    struct Case
    {
        unsigned int uTarget;
        std::vector<unsigned int> xPushed;
    };
    // The unknown target 4099 is pushed nowhere, yet its message is handled like the others.
    for (Case const& rxCase : {Case{4001u, {4001u}}, Case{4002u, {}}, Case{4005u, {4005u}}, Case{4099u, {}}})
    {
        m_xWorld.m_xPushes.clear();
        Payload xMessage = Radial(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 999u, rxCase.uTarget);
        EXPECT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
        EXPECT_EQ(Pushed(), rxCase.xPushed) << rxCase.uTarget;
    }

    // 117: the payload's entity, else the sender's; neither stops.
    Body(4001u, Tolva_Vector_3(1.0f, 2.0f, 4.0f));
    m_xWorld.m_xPushes.clear();
    // A 117 carries just the entity whose position is the centre and the blueprint. The body at z
    // 4 is one unit from 4010's centre at z 3.
    Payload xAtEntity(117, {4010u, kuBlueprint});
    ASSERT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xAtEntity.m_xMessage));
    ASSERT_EQ(Pushed(), std::vector<unsigned int>{4001u});
    EXPECT_EQ(m_xWorld.m_xPushes[0].xCentre.z, 3.0f);
    // 4099 has no position, so the centre falls back to the sender 4002 at z 5.5. The box then
    // spans z 0.5 to 10.5 and still holds 4001's body.
    Payload xAtSender(117, {4099u, kuBlueprint}, 4002u);
    ASSERT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xAtSender.m_xMessage));
    EXPECT_EQ(m_xWorld.m_xPushes.back().xCentre.z, 5.5f);
    Payload xNowhere(117, {4099u, kuBlueprint}, 4098u);
    EXPECT_FALSE(Tolva_Entity_System::HandleRadialForceMessage(&xNowhere.m_xMessage));
}

// Payloads are checked before their words are read; a missing blueprint,
// another message or none at all is not handled; the game's hooks replace
// the engine's work.
TEST_F(Tolva_Entity_RadialForceTest, ShortPayloadsMissingBlueprintsAndHooks)
{
    m_xWorld.m_xObjects = {{4001u, {0, 0, 0}}};
    Body(4001u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Payload xShort216(216, {0, 0, 0, kuBlueprint, 999u});
    Payload xShort117(117, {4001u});
    Payload xNoBlueprint(216, {0, 0, 0, 0xBADu, 999u, 999u});
    // Complete and with a known blueprint, so only the message id can turn it down.
    Payload xOther(215, {0, 0, 0, kuBlueprint, 999u, 999u});
    for (Payload* pxPayload : {&xShort216, &xShort117, &xNoBlueprint, &xOther})
        EXPECT_FALSE(Tolva_Entity_System::HandleRadialForceMessage(&pxPayload->m_xMessage)) << pxPayload->m_xMessage.usMsgID;
    EXPECT_FALSE(Tolva_Entity_System::HandleRadialForceMessage(nullptr));
    xShort216.m_xMessage.pData = nullptr;
    EXPECT_FALSE(Tolva_Entity_System::HandleRadialForceMessage(&xShort216.m_xMessage));
    EXPECT_TRUE(m_xWorld.m_xPushes.empty());

    // Static because a lambda that becomes a plain function pointer can't capture; set to zero
    // again because a static keeps its count if the test is repeated in one process.
    static int s_iHooked = 0;
    s_iHooked = 0;
    Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage = [](ApplyForceMsg_ImpulseData const&, Tolva_Vector_3 const&, unsigned int,
                                                                  unsigned int) { ++s_iHooked; };
    Payload xMessage = Radial(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
    EXPECT_EQ(s_iHooked, 1);
    // This hook comes before everything else: its false is the handler's result, and the count
    // below stays at 1 because the apply hook is no longer reached.
    Tolva_Entity_System::s_pfnProjectHandleRadialForceMessage = [](Tolva_Message const*) { return false; };
    EXPECT_FALSE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage.m_xMessage));
    EXPECT_EQ(s_iHooked, 1);
    EXPECT_TRUE(m_xWorld.m_xPushes.empty());
}
// Through the server's message handler: what the engine takes stops there,
// what it leaves (cut short, no blueprint, no centre) goes on to the game.
TEST_F(Tolva_Entity_RadialForceTest, TheGameReceivesWhatTheEngineLeaves)
{
    Tolva_Entity_System::Initialise();
    m_xWorld.m_xObjects = {{4001u, {0, 0, 0}}};
    Body(4001u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Payload xTaken = Radial(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Tolva_Network::ServerMessageHandler(&xTaken.m_xMessage));
    EXPECT_EQ(std::vector<unsigned int>{4001u}, Pushed());
    // An empty log means that the game's handler never saw the message.
    EXPECT_TRUE(Tolva_TestNetwork::g_xLog.empty());

    Payload xShort(216, {0, 0, 0, kuBlueprint, 999u});
    Payload xNoBlueprint(216, {0, 0, 0, 0xBADu, 999u, 999u});
    Payload xNoCentre(117, {5555u, kuBlueprint}, 5556u);
    Tolva_TestNetwork::Log xExpected;
    for (Payload* pxPayload : {&xShort, &xNoBlueprint, &xNoCentre})
    {
        EXPECT_TRUE(Tolva_Network::ServerMessageHandler(&pxPayload->m_xMessage)) << pxPayload->m_xMessage.usMsgID;
        // The log is compared whole, so each message must reach the game once and in the order
        // sent.
        xExpected.push_back("server handler " + Tolva_TestNetwork::Describe(&pxPayload->m_xMessage));
    }
    EXPECT_EQ(xExpected, Tolva_TestNetwork::g_xLog);
    // Still the one push from xTaken: the three messages passed on added none.
    EXPECT_EQ(1u, m_xWorld.m_xPushes.size());
}
} // namespace tolva_entity_radialforce_test
