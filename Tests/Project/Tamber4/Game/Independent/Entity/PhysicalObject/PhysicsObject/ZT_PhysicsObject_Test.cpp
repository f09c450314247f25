#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_StateRecord.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_physicsobject_test
{
using Server = ZT_ServerEntity_PhysicsObject;
using Client = ZT_ClientEntity_PhysicsObject;
using Bytes = std::vector<unsigned char>;

// A prop marked as a sky object, as the content builder places one.
class SkyProp final : public Server
{
public:
    explicit SkyProp(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(Server::kusClassID, uGuid), Server(uGuid)
    {
        SetPhysicalFlagsDirect(kuSkyboxObject);
    }
};

class ZT_PhysicsObjectTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        m_axServers.clear();
        LocalServerWithPhysics::TearDown();
    }
    Server& Make(unsigned int uGuid)
    {
        m_axServers.emplace_back(new Server(uGuid));
        return *m_axServers.back();
    }
    static Bytes Written(Server const& rxProp)
    {
        Tolva_Chunk_Memory_Stream xOut(2048u);
        rxProp.WriteToChunkStream(xOut);
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Read(Server& rxProp, Bytes const& axBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        return rxProp.ReadFromChunkStream(xIn);
    }
    static unsigned int CountUpdates()
    {
        return static_cast<unsigned int>(std::count_if(Tolva_TestNetwork::g_xLog.begin(), Tolva_TestNetwork::g_xLog.end(),
                                                       [](std::string const& s) { return s.rfind("client entity 168", 0) == 0; }));
    }
    std::vector<std::unique_ptr<Server>> m_axServers;
};

// No owner keeps the prop; an owner goes with the actor of its guid.
TEST_F(ZT_PhysicsObjectTest, AnOwnedPropGoesOnTheFirstUpdateAfterItsActor)
{
    Server& rxFree = Make(9640);
    rxFree.Update();
    EXPECT_FALSE(rxFree.IsDestroyed());

    auto pxActor = std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, 9641);
    Server& rxOwned = Make(9642);
    rxOwned.SetOwnerGuid(9641);
    rxOwned.Update();
    EXPECT_FALSE(rxOwned.IsDestroyed()) << "its actor is there";
    pxActor.reset();
    rxOwned.Update();
    EXPECT_TRUE(rxOwned.IsDestroyed());
}

TEST_F(ZT_PhysicsObjectTest, DeathDestroysOnlyWhenAsked)
{
    for (bool bDestroy : {true, false})
    {
        Server& rxProp = Make(bDestroy ? 9643 : 9644);
        rxProp.SetDestroyOnDeath(bDestroy);
        rxProp.MakeDead();
        EXPECT_EQ(rxProp.IsDestroyed(), bDestroy);
    }
}

// A static prop hanging from nothing sends once and stops updating; engine
// message 8 lets it update and send again. A moving prop keeps sending.
TEST_F(ZT_PhysicsObjectTest, AStaticUnparentedPropSendsOnceThenWaitsForMessage8)
{
    Server& rxStatic = Make(9645);
    new Tolva_TestNetwork::LoggingClient(rxStatic.GetGuid());
    rxStatic.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
    rxStatic.SetEntityActive(true);
    rxStatic.SetNeverUpdates(false);
    Tolva_TestNetwork::g_xLog.clear();
    rxStatic.MakeClientUpdateMessage();
    rxStatic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 1u);
    EXPECT_FALSE(rxStatic.IsOnUpdateableList());
    EXPECT_FALSE(rxStatic.IsInClientUpdateLists());

    Tolva_Message xWake;
    xWake.usMsgID = Server::kusMsgWake;
    xWake.uEntityGuid = xWake.uTargetGuid = rxStatic.GetGuid();
    rxStatic.HandleMessage(&xWake);
    EXPECT_TRUE(rxStatic.IsOnUpdateableList());
    EXPECT_TRUE(rxStatic.IsInClientUpdateLists());
    rxStatic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 2u);

    Server& rxDynamic = Make(9646);
    new Tolva_TestNetwork::LoggingClient(rxDynamic.GetGuid());
    rxDynamic.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    rxDynamic.SetEntityActive(true);
    rxDynamic.SetNeverUpdates(false);
    rxDynamic.MakeClientUpdateMessage();
    rxDynamic.MakeClientUpdateMessage();
    EXPECT_EQ(CountUpdates(), 4u);
    EXPECT_TRUE(rxDynamic.IsOnUpdateableList());

    // The threaded pair decides on the main thread, when it makes the message.
    Server& rxThreaded = Make(9659);
    rxThreaded.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
    rxThreaded.SetEntityActive(true);
    rxThreaded.SetNeverUpdates(false);
    rxThreaded.CreateThreadedClientUpdateMessage();
    Tolva_Message* const pxPending = rxThreaded.GetPendingClientUpdateMessage();
    ASSERT_NE(pxPending, nullptr);
    rxThreaded.FillThreadedClientUpdateMessage();
    ZT_Message_PhysicsObject_ClientUpdate xFilled;
    std::memcpy(static_cast<void*>(&xFilled), pxPending->pData, sizeof xFilled);
    EXPECT_EQ(xFilled.ucAtRest, 1);
    EXPECT_FALSE(rxThreaded.IsOnUpdateableList());
    rxThreaded.SetPendingClientUpdateMessage(nullptr);
    Tolva_Network::DestroyMessage(pxPending);
    rxThreaded.CreateThreadedClientUpdateMessage();
    EXPECT_EQ(rxThreaded.GetPendingClientUpdateMessage(), nullptr) << "sent once";
}

// Version 8 round-trips; older versions read their own layouts after the
// two parts; version 0, a newer one, a cut record, a damaged layer state
// record or a damaged template play leave the switches.
TEST_F(ZT_PhysicsObjectTest, SaveRecordVersions)
{
    Server& rxProp = Make(9647);
    rxProp.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    rxProp.SetSwitches(true, true, false, true);
    rxProp.SetDestroyOnDeath(false);
    Bytes const axRecord = Written(rxProp);
    // The two parts between the version word and the five switches, then
    // the layer state record (none: no client half plays a graph) and the
    // template play (one byte: none plays).
    constexpr long kiNoLayers = 8, kiNoPlay = 1;
    Bytes const axParts(axRecord.begin() + 4, axRecord.end() - 5 - kiNoLayers - kiNoPlay);
    Bytes const axNoLayers(axRecord.end() - kiNoLayers - kiNoPlay, axRecord.end() - kiNoPlay);
    Bytes axV7Tail = {1, 1, 0, 1, 0};
    axV7Tail.insert(axV7Tail.end(), axNoLayers.begin(), axNoLayers.end());
    Bytes axV8Tail = axV7Tail;
    axV8Tail.push_back(0);
    EXPECT_EQ(axRecord.back(), 0u);
    auto Record = [&](unsigned int uVersion, Bytes const& axTail) {
        Bytes axOut(4);
        std::memcpy(axOut.data(), &uVersion, 4);
        axOut.insert(axOut.end(), axParts.begin(), axParts.end());
        axOut.insert(axOut.end(), axTail.begin(), axTail.end());
        return axOut;
    };
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        Bytes axTail;
        bool bMove1, bMove2, bDestroy, bSwitch4, bSwitch3;
    };
    Case const axCases[] = {
        {"v10", 10, axV8Tail, true, true, false, true, false},
        {"v9", 9, axV8Tail, true, true, false, true, false},
        {"v8", 8, axV8Tail, true, true, false, true, false},
        {"v7", 7, axV7Tail, true, true, false, true, false},
        {"v6", 6, {1, 1, 0, 1, 0}, true, true, false, true, false},
        {"v5 keeps switch 3", 5, {0, 1, 1, 0}, false, true, true, false, true},
        {"v4", 4, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false, true, false, true, true},
        {"v3", 3, {2, 0, 0, 0, 1, 1}, true, false, true, true, true},
        {"v2", 2, {0, 0, 0, 0, 0}, false, false, false, false, true},
        {"v1 set", 1, {1, 0, 0, 0}, true, false, true, false, true},
        {"v1 clear", 1, {0, 0, 0, 0}, false, false, false, false, true},
    };
    unsigned int uGuid = 9648;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Server& rxBack = Make(uGuid++);
        ASSERT_TRUE(Read(rxBack, Record(c.uVersion, c.axTail)));
        EXPECT_EQ(rxBack.GetMoveSwitch1(), c.bMove1);
        EXPECT_EQ(rxBack.GetMoveSwitch2(), c.bMove2);
        EXPECT_EQ(rxBack.GetDestroyOnDeath(), c.bDestroy);
        EXPECT_EQ(rxBack.GetSwitch4(), c.bSwitch4);
        EXPECT_EQ(rxBack.GetSwitch3(), c.bSwitch3);
    }
    EXPECT_EQ(Written(*m_axServers[1]), axRecord) << "a version-10 record is written back as read";

    Bytes axCut = axRecord;
    axCut.pop_back();
    Bytes axDamagedLayers = axV7Tail;
    axDamagedLayers[5] = 9;   // a layer state record of a version no reader knows
    Bytes axDamagedPlay = axV8Tail;
    axDamagedPlay.back() = 2;   // a template play flag that is neither 0 nor 1
    Bytes axNegativePlay = axV8Tail;
    axNegativePlay.back() = 1;
    for (float const fTime : {-1.5f, 0.0f})
        axNegativePlay.insert(axNegativePlay.end(), reinterpret_cast<unsigned char const*>(&fTime),
                              reinterpret_cast<unsigned char const*>(&fTime) + 4);
    // A version-8 play (the flag and the two times) in a version-9 record
    // lacks the move's stand.
    Bytes axPlayWithoutStand = axV8Tail;
    axPlayWithoutStand.back() = 1;
    for (float const fTime : {0.5f, 1.0f})
        axPlayWithoutStand.insert(axPlayWithoutStand.end(), reinterpret_cast<unsigned char const*>(&fTime),
                                  reinterpret_cast<unsigned char const*>(&fTime) + 4);
    ASSERT_TRUE(Read(Make(uGuid++), Record(8, axPlayWithoutStand)));
    for (Bytes const& axBad : {Record(0, {}), Record(11, axV8Tail), axCut, Record(7, axDamagedLayers), Record(8, axDamagedPlay),
                               Record(8, axNegativePlay), Record(9, axPlayWithoutStand)})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Server& rxRefused = Make(uGuid++);
        EXPECT_FALSE(Read(rxRefused, axBad));
        EXPECT_FALSE(rxRefused.GetMoveSwitch1());
        EXPECT_TRUE(rxRefused.GetDestroyOnDeath());
        EXPECT_TRUE(rxRefused.GetSwitch3());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Physics prop 96"));
    }

    // A prop whose animation is not loaded would stand frozen: not placed.
    Server& rxAnimated = Make(uGuid++);
    rxAnimated.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    rxAnimated.SetSwitches(true, true, false, true);
    unsigned char aucAnim[32] = {};
    unsigned int const uMissing = 0x5EED0001u;
    std::memcpy(aucAnim, &uMissing, sizeof uMissing);
    rxAnimated.ChangeAnim(aucAnim, sizeof aucAnim);
    Tolva_CommandConsole_TestSupport::ClearStore();
    Server& rxUnplaced = Make(uGuid++);
    EXPECT_FALSE(Read(rxUnplaced, Written(rxAnimated)));
    EXPECT_FALSE(rxUnplaced.GetMoveSwitch1());
    EXPECT_TRUE(rxUnplaced.GetSwitch3());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("5eed0001 is not loaded; the object is not placed"));
}

// The layer states a record brings wait for the client half a load builds:
// handed over once, and written as read until then.
TEST_F(ZT_PhysicsObjectTest, ARecordsLayerStatesAreHandedOverOnce)
{
    Tolva_Animation_Layer_StateRecord xStates;
    xStates.m_axLayers.resize(1);
    xStates.m_axLayers[0].uGraphIndex = 3;
    xStates.m_axLayers[0].auStates[1] = 2;
    xStates.m_axLayers[0].bTimed = true;
    xStates.m_axLayers[0].fTimer = 0.375f;
    xStates.m_axLayers[0].uClipHash = 0x7253D054u;
    Server& rxProp = Make(9660);
    rxProp.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    Bytes axRecord = Written(rxProp);
    axRecord.resize(axRecord.size() - 8 - 1);
    Tolva_Chunk_Memory_Stream xLayers(256u);
    xStates.WriteToChunkStream(xLayers);
    axRecord.insert(axRecord.end(), xLayers.GetBuffer(), xLayers.GetBuffer() + xLayers.GetPosition());
    axRecord.push_back(0);   // no template play

    Server& rxBack = Make(9661);
    ASSERT_TRUE(Read(rxBack, axRecord));
    EXPECT_EQ(Written(rxBack), axRecord);
    Tolva_Animation_Layer_StateRecord xTaken;
    ASSERT_TRUE(rxBack.TakeSavedLayerStates(xTaken));
    ASSERT_EQ(xTaken.m_axLayers.size(), 1u);
    EXPECT_EQ(xTaken.m_axLayers[0].uGraphIndex, 3u);
    EXPECT_EQ(xTaken.m_axLayers[0].auStates[1], 2u);
    EXPECT_EQ(xTaken.m_axLayers[0].fTimer, 0.375f);
    EXPECT_EQ(xTaken.m_axLayers[0].uClipHash, 0x7253D054u);
    EXPECT_FALSE(rxBack.TakeSavedLayerStates(xTaken));
    EXPECT_TRUE(xTaken.IsEmpty());
}

// The template play a record brings (with the template move's stand:
// its place and its path toward the target) waits for the client half a
// load builds: handed over once, and written as read until then. A version
// 8 record's play, without the stand, is read as a play with none.
TEST_F(ZT_PhysicsObjectTest, ARecordsTemplatePlayIsHandedOverOnce)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    Server& rxProp = Make(9662);
    rxProp.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    Bytes const axNoPlay = Written(rxProp);
    auto WithPlay = [&axNoPlay](Play const& rxPlay) {
        Bytes axRecord(axNoPlay.begin(), axNoPlay.end() - 1);
        Tolva_Chunk_Memory_Stream xPlayBytes(256u);
        rxPlay.WriteToChunkStream(xPlayBytes);
        axRecord.insert(axRecord.end(), xPlayBytes.GetBuffer(), xPlayBytes.GetBuffer() + xPlayBytes.GetPosition());
        return axRecord;
    };
    Play xPlay;
    xPlay.m_bPlaying = true;
    xPlay.m_fEntryStartTime = 1.1f;
    xPlay.m_fMoveTime = 1.6f;
    xPlay.m_ucMoveParts = Play::kuPartPlace | Play::kuPartPath;
    xPlay.m_xMovePosition = Tolva_Vector_3(-14.3f, 0.0f, -15.2f);
    xPlay.m_xPathStart = Tolva_Vector_3(-14.33f, 0.0f, -15.27f);
    xPlay.m_fPathElapsed = 1.5f;
    Bytes const axRecord = WithPlay(xPlay);

    Server& rxBack = Make(9663);
    ASSERT_TRUE(Read(rxBack, axRecord));
    EXPECT_EQ(Written(rxBack), axRecord);
    Play const xTaken = rxBack.TakeSavedTemplatePlay();
    EXPECT_TRUE(xTaken.m_bPlaying);
    EXPECT_EQ(xTaken.m_fEntryStartTime, 1.1f);
    EXPECT_EQ(xTaken.m_fMoveTime, 1.6f);
    EXPECT_EQ(xTaken.m_ucMoveParts, Play::kuPartPlace | Play::kuPartPath);
    EXPECT_EQ(xTaken.m_xMovePosition.z, -15.2f);
    EXPECT_EQ(xTaken.m_xPathStart.x, -14.33f);
    EXPECT_EQ(xTaken.m_fPathElapsed, 1.5f);
    EXPECT_FALSE(rxBack.TakeSavedTemplatePlay().m_bPlaying);
    EXPECT_EQ(Written(rxBack).back(), 0u) << "once taken, a save without the client half holds none";

    // Version 8: the flag and the two times alone.
    Bytes axOlder(axNoPlay.begin(), axNoPlay.end() - 1);
    unsigned int const uEight = 8;
    std::memcpy(axOlder.data(), &uEight, 4);
    axOlder.push_back(1);
    for (float const fTime : {1.1f, 1.6f})
        axOlder.insert(axOlder.end(), reinterpret_cast<unsigned char const*>(&fTime), reinterpret_cast<unsigned char const*>(&fTime) + 4);
    Server& rxOlder = Make(9667);
    ASSERT_TRUE(Read(rxOlder, axOlder));
    Play const xOlder = rxOlder.TakeSavedTemplatePlay();
    EXPECT_TRUE(xOlder.m_bPlaying);
    EXPECT_EQ(xOlder.m_fMoveTime, 1.6f);
    EXPECT_EQ(xOlder.m_ucMoveParts, 0u);
    // Today's with a damaged stand is refused.
    Play xDamaged = xPlay;
    xDamaged.m_xPathStart.x = std::numeric_limits<float>::quiet_NaN();
    Server& rxDamaged = Make(9668);
    EXPECT_FALSE(Read(rxDamaged, WithPlay(xDamaged)));
    EXPECT_FALSE(rxDamaged.TakeSavedTemplatePlay().m_bPlaying);
}

// The client half a load builds for a moving prop starts out moving at its
// body's velocity; one a level start makes, or of a prop at rest, stands
// until its updates say otherwise.
TEST_F(ZT_PhysicsObjectTest, APropBuiltByALoadStartsMovingAtItsBodysVelocity)
{
    Server& rxSaved = Make(9664);
    rxSaved.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    Bytes const axRecord = Written(rxSaved);
    struct Case
    {
        char const* szName;
        bool bFromSave;
        float fSpeed;
        float fExpected;
    };
    unsigned int uGuid = 9665;
    for (Case const& c : {Case{"loaded, moving", true, 1.5f, 1.5f}, Case{"loaded, at rest", true, 0.0f, 0.0f},
                          Case{"level start, moving", false, 1.5f, 0.0f}})
    {
        SCOPED_TRACE(c.szName);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = c.bFromSave;
        Server& rxProp = Make(uGuid);
        ASSERT_TRUE(Read(rxProp, axRecord));
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        ASSERT_NE(rxProp.GetPhysicsObject(), nullptr);
        rxProp.GetPhysicsObject()->SetLinVelocity(Tolva_Vector_3(c.fSpeed, 0.0f, 0.0f));
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        rxProp.WriteToClientCreateStream(xCreate);
        Client xClient(uGuid++);
        Tolva_Chunk_Memory_Stream xIn(xCreate.GetBuffer(), xCreate.GetPosition());
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
        Tolva_Vector_3 xVelocity(9.0f, 9.0f, 9.0f);
        xClient.GetCurrentVelocity(xVelocity);
        EXPECT_NEAR(xVelocity.x, c.fExpected, 1e-4f);
        EXPECT_NEAR(xVelocity.z, 0.0f, 1e-4f);
    }
}

// A level's post-load step sets the prop's body to report its impacts with
// the environment (the impact effects come of them) and to meet no polygons
// of the ignored flags. A checkpoint load makes the prop and its body anew
// and runs no post-load step: it resumes the prop, which sets them again
// (twice is as once).
TEST_F(ZT_PhysicsObjectTest, APropReadFromACheckpointReportsItsImpactsAgain)
{
    Server& rxLevel = Make(9660);
    rxLevel.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    rxLevel.PostLoadInitialise();
    Tolva_Physics_Object const& rxLevelBody = *rxLevel.GetPhysicsObject();
    ASSERT_TRUE(rxLevelBody.GetReportEnvironmentCollisionFX());
    ASSERT_TRUE(rxLevelBody.GetFlagsOfPolysToIgnore() & Server::kusIgnoredPolyFlags);

    Server& rxRead = Make(9661);
    rxRead.SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
    ASSERT_TRUE(Read(rxRead, Written(rxLevel)));
    Tolva_Physics_Object const& rxBody = *rxRead.GetPhysicsObject();
    EXPECT_FALSE(rxBody.GetReportEnvironmentCollisionFX()) << "the record does not carry it";
    rxRead.ResumeAfterCheckpointLoad();
    rxRead.ResumeAfterCheckpointLoad();
    EXPECT_TRUE(rxBody.GetReportEnvironmentCollisionFX());
    EXPECT_EQ(rxBody.GetFlagsOfPolysToIgnore(), rxLevelBody.GetFlagsOfPolysToIgnore());

    // A sky object's body is made ignored; its activation lets it take part
    // (only the physics flags 4 and 0x10 keep a body ignored), and so does
    // resuming an active one. An inactive one's stays ignored.
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        SkyProp xSkyProp(bActive ? 9663 : 9664);
        Server& rxSky = xSkyProp;
        rxSky.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
        rxSky.PostLoadInitialise();
        rxSky.SetEntityActive(bActive);
        Server& rxSkyRead = Make(bActive ? 9665 : 9666);
        rxSkyRead.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
        ASSERT_TRUE(Read(rxSkyRead, Written(rxSky)));
        ASSERT_TRUE(rxSkyRead.GetPhysicsObject()->IsIgnore()) << "a sky object's collision object comes ignored";
        rxSkyRead.ResumeAfterCheckpointLoad();
        EXPECT_EQ(rxSkyRead.GetPhysicsObject()->IsIgnore(), !bActive);
        EXPECT_EQ(rxSkyRead.GetPhysicsObject()->IsIgnore(), rxSky.GetPhysicsObject()->IsIgnore());
    }

    // A prop without a body resumes without one.
    Server& rxBodiless = Make(9662);
    rxBodiless.ResumeAfterCheckpointLoad();
    EXPECT_EQ(rxBodiless.GetPhysicsObject(), nullptr);
}

// The create stream and the 68-byte update carry the switches to the
// client half, whose move-test flags follow them; at rest it leaves the
// updateable list. A short update or stream changes nothing.
TEST_F(ZT_PhysicsObjectTest, TheClientHalfKeepsTheSwitchesItIsSent)
{
    // The replicated type takes all 15 fields, for message 168 only.
    EXPECT_FALSE(ZT_Message_PhysicsObject_ClientUpdate::RegisterFields(169, Server::kusClassID));
    EXPECT_TRUE(ZT_Message_PhysicsObject_ClientUpdate::RegisterFields(168, Server::kusClassID));
    Tolva_NetMsg::UnregisterAll();
    Server& rxProp = Make(9658);
    rxProp.SetupPhysicsObject(Tolva_Physics_Object::TYPE_STATIC, false);
    rxProp.SetSwitches(true, false, true, false);
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    rxProp.WriteToClientCreateStream(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());

    Client xClient(9658);
    Bytes axShort = axCreate;
    axShort.pop_back();
    Tolva_Chunk_Memory_Stream xShortIn(axShort.data(), static_cast<unsigned int>(axShort.size()));
    EXPECT_FALSE(xClient.ReadFromClientCreateStream(xShortIn, 0.0f));
    EXPECT_EQ(xClient.GetMoveTestPassableFlags(), Client::kusPassSwitch3) << "unchanged";
    Tolva_Chunk_Memory_Stream xIn(axCreate.data(), static_cast<unsigned int>(axCreate.size()));
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn, 0.0f));
    EXPECT_EQ(xClient.GetMoveTestPassableFlags(), Client::kusPassMoveSwitch1 | Client::kusPassSwitch3);
    EXPECT_EQ(xClient.GetCollisionProxy(), static_cast<unsigned char>(rxProp.GetPhysicsObject()->GetCollisionProxy()));
    // The same bytes as a create message make a prop of their own.
    Tolva_Message xCreateMessage;
    xCreateMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xCreateMessage.uEntityGuid = xCreateMessage.uTargetGuid = 9657;
    xCreateMessage.pData = const_cast<unsigned char*>(axCreate.data());
    xCreateMessage.uDataSize = static_cast<unsigned int>(axCreate.size());
    std::unique_ptr<Tolva_Entity> pxMade(Client::Create(&xCreateMessage));
    auto* const pxMadeProp = dynamic_cast<Client*>(pxMade.get());
    ASSERT_NE(pxMadeProp, nullptr);
    EXPECT_EQ(pxMadeProp->GetMoveTestPassableFlags(), Client::kusPassMoveSwitch1 | Client::kusPassSwitch3);

    struct Case
    {
        bool bMove1, bMove2, bSwitch3, bStatic;
        uint16_t usPassable;
    };
    Case const axCases[] = {{false, true, false, true, 0x4000}, {true, true, true, false, 0x6400}, {false, false, false, true, 0}};
    for (Case const& c : axCases)
    {
        rxProp.SetSwitches(c.bMove1, c.bMove2, c.bSwitch3, false);
        rxProp.SetupPhysicsObject(c.bStatic ? Tolva_Physics_Object::TYPE_STATIC : Tolva_Physics_Object::TYPE_DYNAMIC, false);
        ZT_Message_PhysicsObject_ClientUpdate xUpdate;
        xUpdate.Fill(rxProp);
        EXPECT_EQ(xUpdate.ucAtRest, c.bStatic ? 1 : 0);
        Bytes axPayload(sizeof xUpdate);
        std::memcpy(axPayload.data(), &xUpdate, sizeof xUpdate);
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Message_PhysicsObject_ClientUpdate::kusMsgID;
        xMessage.uEntityGuid = xMessage.uTargetGuid = 9658;
        xMessage.pData = axPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size() - 1);
        EXPECT_TRUE(xClient.HandleMessage(&xMessage));
        EXPECT_NE(xClient.GetMoveTestPassableFlags(), c.usPassable) << "a short update is refused";
        xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
        EXPECT_TRUE(xClient.HandleMessage(&xMessage));
        EXPECT_EQ(xClient.GetMoveTestPassableFlags(), c.usPassable);
        EXPECT_EQ(xClient.IsOnUpdateableList(), !c.bStatic);
    }
}
// Every prop with a model respects material overrides exactly while the
// player looks through binoculars.
TEST_F(ZT_PhysicsObjectTest, BinocularsHighlightEveryProp)
{
    struct Settings final : ZT_Settings_Neighbours
    {
        bool IsInBinoculars() const override { return bIn; }
        bool bIn = false;
    } xSettings;
    ZT_Settings::SetNeighbours(&xSettings);
    Tolva_PhysicalObjectTestFixture::AnimationStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    std::vector<std::unique_ptr<Client>> axProps;
    for (unsigned int uGuid : {9640u, 9641u})
    {
        axProps.emplace_back(new Client(uGuid));
        ZT_Message_PhysicsObject_ClientUpdate xUpdate;
        xUpdate.xPhysicalObject.fHealth = 1.0f;
        xUpdate.xPhysicalObject.uSkinID = Tolva_PhysicalObjectTestFixture::AnimationStore::Skin();
        xUpdate.xPhysicalObject.uAnimID = Tolva_PhysicalObjectTestFixture::AnimationStore::Still();
        axProps.back()->ProcessPhysicsObjectUpdate(xUpdate, 1.0f);
        ASSERT_NE(axProps.back()->GetAnimation(), nullptr);
    }
    axProps.emplace_back(new Client(9642u)); // no model: passed over
    for (bool bIn : {true, false, true})
    {
        xSettings.bIn = bIn;
        Client::UpdateMaterialResponseOverrides();
        for (auto const& pxProp : axProps)
            if (pxProp->GetAnimation())
            {
                EXPECT_EQ(pxProp->GetAnimation()->GetRespectMaterialOverrides(), bIn);
            }
    }
    axProps.clear();
    ZT_Settings::SetNeighbours(nullptr);
}

// Raising and lowering the binoculars refreshes the props at once through
// the local player's material-response refresh.
TEST_F(ZT_PhysicsObjectTest, TheBinocularsStateReachesThePropsThroughThePlayer)
{
    Tolva_PhysicalObjectTestFixture::AnimationStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    auto const pxProp = std::make_unique<Client>(9643u);
    ZT_Message_PhysicsObject_ClientUpdate xUpdate;
    xUpdate.xPhysicalObject.fHealth = 1.0f;
    xUpdate.xPhysicalObject.uSkinID = Tolva_PhysicalObjectTestFixture::AnimationStore::Skin();
    xUpdate.xPhysicalObject.uAnimID = Tolva_PhysicalObjectTestFixture::AnimationStore::Still();
    pxProp->ProcessPhysicsObjectUpdate(xUpdate, 1.0f);
    ASSERT_NE(pxProp->GetAnimation(), nullptr);
    for (bool bIn : {true, false})
    {
        ZT_Actor_HUDHandler::SetInBinoculars(bIn);
        EXPECT_EQ(pxProp->GetAnimation()->GetRespectMaterialOverrides(), bIn) << bIn;
    }
}
} // namespace zt_physicsobject_test
