// The relay tower: radio calls and deaths in its area, the prop's states,
// the spawn manager it forwards to, the containment query and its record.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_relaytower_test
{
using Tower = ZT_ServerEntity_RelayTower;
using Tolva_TriggerTestSupport::Bytes;
// Serves both as the prop a tower is linked to and as the guid CreateProp hands back.
constexpr unsigned int kuProp = 8000;
constexpr unsigned int kuOn = 0x11, kuOff = 0x22, kuBlink = 0x33;
constexpr unsigned int kuInside = 61, kuOutside = 62, kuOtherInside = 63, kuVehicleInside = 64;

// Actors and a vehicle at their places, the prop, and what the tower sent.
struct FakeWorld final : ZT_RelayTower_Neighbours
{
    // Measured against the tower's box of -5 to 5 on each axis: 61 and 63 lie inside it, and 62 at
    // x = 30 lies outside.
    std::map<unsigned int, Tolva_Vector_3> xActors{{kuInside, Tolva_Vector_3(1.0f, 0.0f, 1.0f)},
                                                   {kuOutside, Tolva_Vector_3(30.0f, 0.0f, 0.0f)},
                                                   {kuOtherInside, Tolva_Vector_3(-2.0f, 0.0f, 0.0f)}};
    // When false, ChangePropState fails as though the prop were not there.
    bool bProp = true;
    // Calls in the order they arrive. Tests compare the whole list, so an extra, missing or
    // reordered call fails them.
    std::vector<std::string> xLog;

    bool FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxAt) const override
    {
        auto const xIt = xActors.find(uGuid);
        if (xIt == xActors.end())
            return false;
        rxAt = xIt->second;
        return true;
    }
    bool FindVehicle(unsigned int uGuid, Tolva_Vector_3& rxAt) const override
    {
        // Written for any guid, even an unknown one, so the return value alone tells whether the
        // vehicle exists. The origin lies inside the tower's area.
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return uGuid == kuVehicleInside;
    }
    bool ChangePropState(unsigned int uGuid, unsigned int uHash) override
    {
        // A refused change is not logged, so a state line in the log means the prop took that
        // state.
        if (!bProp || uGuid != kuProp)
            return false;
        xLog.push_back("state " + std::to_string(uHash));
        return true;
    }
    unsigned int CreateProp(unsigned int uBlueprint, unsigned int uHash, Tolva_Vector_3 const&, Tolva_Quat const&) override
    {
        xLog.push_back("create " + std::to_string(uBlueprint) + " in " + std::to_string(uHash));
        // The same guid each time, so a later "destroy 8000" shows that the tower stored what it
        // was given.
        return kuProp;
    }
    void DestroyProp(unsigned int uGuid) override { xLog.push_back("destroy " + std::to_string(uGuid)); }
    void Forward(Tolva_Message const* pxMessage, unsigned int uTarget) override
    {
        // Logs the sender carried in the message, which shows that forwarding keeps the original
        // caller.
        xLog.push_back("forward " + std::to_string(pxMessage->usMsgID) + " from " + std::to_string(pxMessage->uEntityGuid) + " to " +
                       std::to_string(uTarget));
    }
    void TellClients(unsigned short usMsgID, unsigned int uProp, unsigned int) override
    {
        xLog.push_back("clients " + std::to_string(usMsgID) + " " + std::to_string(uProp));
    }
};

// The log holds decimal numbers: State(kuOff) is "state 34" for 0x22.
std::string State(unsigned int uHash) { return "state " + std::to_string(uHash); }

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        ZT_RelayTower_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // Towers and managers go while the fake world is still installed, so anything they call on
        // the way out reaches it. The pointer is then cleared, because the world dies with this
        // fixture.
        m_xTowers.clear();
        m_xManagers.clear();
        ZT_RelayTower_Neighbours::Install(nullptr);
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // A tower whose area is the 10 m box round the origin, with a prop.
    Tower& NewTower(unsigned int uGuid = 3000)
    {
        m_xTowers.emplace_back(new Tower(uGuid));
        // The reference outlives growth of the vector: the towers are on the heap and only their
        // pointers move. It ends when m_xTowers is cleared.
        Tower& rxTower = *m_xTowers.back();
        rxTower.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 5.0f), Tolva_Quat()));
        // The tower is told the count separately from adding the volume to its group.
        rxTower.SetVolumeCount(1);
        rxTower.SetStateHashes(kuOn, kuOff, kuBlink);
        rxTower.SetContainerGuid(kuProp);
        return rxTower;
    }
    void NewManager(unsigned int uGuid = 4000) { m_xManagers.emplace_back(new ZT_ServerEntity_SpawnManager(uGuid)); }
    // Delivers straight to the tower and expects the message to count as handled, even in cases
    // where it has no effect.
    void Send(Tower& rxTower, unsigned short usMsgID, unsigned int uSender)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uTargetGuid = rxTower.GetGuid();
        xMessage.uEntityGuid = uSender;
        EXPECT_TRUE(rxTower.HandleMessage(&xMessage));
    }

    FakeWorld m_xWorld;
    std::vector<std::unique_ptr<Tower>> m_xTowers;
    std::vector<std::unique_ptr<ZT_ServerEntity_SpawnManager>> m_xManagers;
};

// The record as bytes, so that two towers can be compared whole.
Bytes Written(Tower const& rxTower)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxTower.WriteToChunkStream(xOut);
    return Tolva_TriggerTestSupport::Written(xOut);
}
} // namespace zt_relaytower_test

using ZT_RelayTowerTest = zt_relaytower_test::Fixture;

TEST_F(ZT_RelayTowerTest, ACallFromInsideTheAreaGoesToALoneSpawnManager)
{
    using namespace zt_relaytower_test;
    struct Case
    {
        char const* szName;
        unsigned int uSender;
        bool bStartOn;
        unsigned int uManagers;
        std::vector<std::string> xLog;
        bool bOnAfter;
    };
    // 0x8061 is 32865, so a full line reads "forward 32865 from 61 to 4000".
    std::string const xForward = "forward " + std::to_string(0x8061);
    // Switching off and forwarding are separate results. An accepted call turns the tower off
    // whatever the number of managers, but it is forwarded only when there is exactly one. A
    // sender with no position, 999, is accepted while the tower is on, whereas one known to lie
    // outside is not.
    Case const axCases[] = {
        {"actor outside: nothing", kuOutside, true, 1, {}, true},
        {"actor inside: forwarded, off", kuInside, true, 1, {xForward + " from 61 to 4000", State(kuOff)}, false},
        {"vehicle inside", kuVehicleInside, true, 1, {xForward + " from 64 to 4000", State(kuOff)}, false},
        {"no sender while on", 999, true, 1, {xForward + " from 999 to 4000", State(kuOff)}, false},
        {"unknown sender while off", 77, false, 1, {}, false},
        {"two spawn managers: off, nothing forwarded", kuInside, true, 2, {State(kuOff)}, false},
        {"no spawn manager: off", kuInside, true, 0, {State(kuOff)}, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tower& rxTower = NewTower();
        for (unsigned int u = 0; u < c.uManagers; ++u)
            NewManager(4000 + u);
        // A new tower starts on, so only the cases that begin off need a call.
        if (!c.bStartOn)
            rxTower.SwitchOff();
        // Cleared after the set-up, since SwitchOff logs a state of its own.
        m_xWorld.xLog.clear();
        Send(rxTower, Tower::kusMsgRequestReinforcements, c.uSender);
        EXPECT_EQ(c.xLog, m_xWorld.xLog);
        EXPECT_EQ(c.bOnAfter, rxTower.IsOn());
        // Both lists are emptied for each case: a manager left over would turn the next
        // single-manager case into one with two.
        m_xTowers.clear();
        m_xManagers.clear();
    }
}

TEST_F(ZT_RelayTowerTest, BlinkingFollowsTheCallerAndDeathsInTheAreaCount)
{
    using namespace zt_relaytower_test;
    Tower& rxTower = NewTower();
    // Switched off, a call start changes nothing and tells no client.
    Send(rxTower, Tower::kusMsgSwitchOff, 999);
    m_xWorld.xLog.clear();
    Send(rxTower, Tower::kusMsgRadioInUse, kuInside);
    EXPECT_TRUE(m_xWorld.xLog.empty());
    // 999 stands for no caller, so the call start was not remembered either.
    EXPECT_EQ(999u, rxTower.GetCallerGuid());

    Send(rxTower, Tower::kusMsgSwitchOn, 999);
    m_xWorld.xLog.clear();
    Send(rxTower, Tower::kusMsgRadioInUse, kuInside);
    // The prop changes state first, and the clients are told after it: "state 51", then "clients
    // 33057 8000".
    EXPECT_EQ((std::vector<std::string>{State(kuBlink), "clients " + std::to_string(0x8121) + " 8000"}), m_xWorld.xLog);
    EXPECT_EQ(kuInside, rxTower.GetCallerGuid());
    // Another's death inside counts; one outside does not; neither re-lights.
    m_xWorld.xLog.clear();
    Send(rxTower, Tower::kusMsgDeathInArea, kuOtherInside);
    Send(rxTower, Tower::kusMsgDeathInArea, kuOutside);
    // Of the two deaths, 63 at x = -2 is inside and 62 at x = 30 is not, so the count goes from 0
    // to 1.
    EXPECT_EQ(1u, rxTower.GetCallCount());
    EXPECT_TRUE(m_xWorld.xLog.empty());
    EXPECT_EQ(kuInside, rxTower.GetCallerGuid());
    // The caller's death counts and puts it back on.
    Send(rxTower, Tower::kusMsgDeathInArea, kuInside);
    EXPECT_EQ(2u, rxTower.GetCallCount());
    // The caller's death gives the steady on state rather than off, and the caller goes back to
    // 999.
    EXPECT_EQ((std::vector<std::string>{State(kuOn)}), m_xWorld.xLog);
    EXPECT_EQ(999u, rxTower.GetCallerGuid());
    EXPECT_TRUE(rxTower.IsOn());
    // The end of a call tells the clients, on or off.
    m_xWorld.xLog.clear();
    Send(rxTower, Tower::kusMsgSwitchOff, 999);
    Send(rxTower, Tower::kusMsgRadioReleased, kuInside);
    // Releasing the radio adds no state line here: a tower that is off stays off, and only the
    // clients hear of it.
    EXPECT_EQ((std::vector<std::string>{State(kuOff), "clients " + std::to_string(0x8122) + " 8000"}), m_xWorld.xLog);
    EXPECT_FALSE(rxTower.IsOn());
}

TEST_F(ZT_RelayTowerTest, WithoutAPropNothingChanges)
{
    using namespace zt_relaytower_test;
    Tower& rxTower = NewTower();
    Send(rxTower, Tower::kusMsgRadioInUse, kuInside);
    // From here on each state change is refused by the prop.
    m_xWorld.bProp = false;
    Send(rxTower, Tower::kusMsgSwitchOff, 999);
    rxTower.SwitchToBlink();
    Send(rxTower, Tower::kusMsgDeathInArea, kuInside);
    // A tower's own state follows the prop's: the refused switch-off leaves it on, and the
    // caller's death, which would otherwise clear the caller, leaves 61 in place.
    EXPECT_TRUE(rxTower.IsOn());
    EXPECT_EQ(kuInside, rxTower.GetCallerGuid());
    // Switched off for real, the caller is forgotten by the next update.
    m_xWorld.bProp = true;
    rxTower.SwitchToBlink();
    // A new call start replaces the caller, 61 by 63.
    Send(rxTower, Tower::kusMsgRadioInUse, kuOtherInside);
    m_xWorld.bProp = false;
    // The tower is on, with a call in progress, when the prop goes, and the update keeps 63 as its
    // caller.
    rxTower.Update();
    EXPECT_EQ(kuOtherInside, rxTower.GetCallerGuid());
}

TEST_F(ZT_RelayTowerTest, TheContainmentQuerySkipsInactiveTowersEvenTheNamedOne)
{
    using namespace zt_relaytower_test;
    Tower& rxFirst = NewTower(3000);
    Tower& rxSecond = NewTower(3001);
    Tolva_Vector_3 const xIn(1.0f, 0.0f, 0.0f);
    // Both towers cover the same box, so the guid decides between them.
    EXPECT_EQ(&rxSecond, Tower::GetRelayTowerThatContainsPosition(xIn, 3001));
    // A guid that names no tower falls back to one that holds the point, here the first made.
    EXPECT_EQ(&rxFirst, Tower::GetRelayTowerThatContainsPosition(xIn, 999));
    rxSecond.SetEntityActive(false);
    // An inactive tower is passed over even when named, and the other one answers.
    EXPECT_EQ(&rxFirst, Tower::GetRelayTowerThatContainsPosition(xIn, 3001));
    rxFirst.SetEntityActive(false);
    EXPECT_EQ(nullptr, Tower::GetRelayTowerThatContainsPosition(xIn, 3001));
    rxFirst.SetEntityActive(true);
    // Being named is not enough: x = 20 lies outside the box, which ends at 5.
    EXPECT_EQ(nullptr, Tower::GetRelayTowerThatContainsPosition(Tolva_Vector_3(20.0f, 0.0f, 0.0f), 3000));
}

// A dying actor and a radio operator's brain ask the towers which one holds
// a point: the active tower round it, with its count, its on flag and
// whether it also holds the target.
TEST_F(ZT_RelayTowerTest, ActorsAndBrainsFindTheActiveTowerHoldingAPoint)
{
    using namespace zt_relaytower_test;
    Tower& rxTower = NewTower(3000);
    Tolva_Vector_3 const xIn(1.0f, 0.0f, 0.0f), xOut(20.0f, 0.0f, 0.0f);
    Send(rxTower, Tower::kusMsgDeathInArea, 77);
    ZT_ServerActor_DeathNeighbours xDeath;
    Kovo_Project_BrainNeighbours const xBrain;
    // Starts at 999, so the 3000 expected below must have been written by the query.
    unsigned int uTower = 999, uCount = 0;
    bool bOn = false, bHoldsOther = false;
    EXPECT_TRUE(xDeath.FindRelayTower(xIn, uTower));
    EXPECT_EQ(uTower, 3000u);
    ASSERT_TRUE(xBrain.FindRelayTower(xIn, xOut, uCount, bOn, bHoldsOther));
    // Checked against the tower itself, so the test does not depend on how a death from the
    // unknown guid 77 is counted.
    EXPECT_EQ(uCount, rxTower.GetCallCount());
    EXPECT_EQ(bOn, rxTower.IsOn());
    EXPECT_FALSE(bHoldsOther);
    // The first point picks the tower and the second is only tested against it. With x = 20 as
    // second point the flag was false; with the same inner point twice it is true.
    ASSERT_TRUE(xBrain.FindRelayTower(xIn, xIn, uCount, bOn, bHoldsOther));
    EXPECT_TRUE(bHoldsOther);
    EXPECT_FALSE(xDeath.FindRelayTower(xOut, uTower));
    // The other way round nothing is found, since a second point inside does not make up for a
    // first one outside.
    EXPECT_FALSE(xBrain.FindRelayTower(xOut, xIn, uCount, bOn, bHoldsOther));
    rxTower.SetEntityActive(false);
    EXPECT_FALSE(xDeath.FindRelayTower(xIn, uTower));
    EXPECT_FALSE(xBrain.FindRelayTower(xIn, xIn, uCount, bOn, bHoldsOther));
}

TEST_F(ZT_RelayTowerTest, PostLoadMakesOrSetsThePropAndShutdownDestroysIt)
{
    using namespace zt_relaytower_test;
    Tower& rxLinked = NewTower(3000);
    rxLinked.SwitchOff();
    m_xWorld.xLog.clear();
    // With a prop already linked, loading creates nothing and sends the current state again, here
    // off.
    rxLinked.PostLoadInitialise();
    EXPECT_EQ((std::vector<std::string>{State(kuOff)}), m_xWorld.xLog);

    Tower& rxMade = NewTower(3001);
    // 999 means no prop is linked, which leads to the creating branch.
    rxMade.SetContainerGuid(999);
    rxMade.PostLoadInitialise();
    EXPECT_EQ(999u, rxMade.GetContainerGuid()) << "no blueprint: no prop";
    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(0x5150u);
    xBlueprint.AddParameter(Tower::kuParamPropBlueprint, xValue);
    // Supplies the prop blueprint that was lacking above, so the second load can create a prop.
    rxMade.InitialiseFromBlueprint(xBlueprint);
    m_xWorld.xLog.clear();
    rxMade.PostLoadInitialise();
    EXPECT_EQ(kuProp, rxMade.GetContainerGuid());
    rxMade.PreDestructionShutdown();
    // 0x5150 is 20816, so the first line reads "create 20816 in 0". The second shows that shutdown
    // destroys the guid that CreateProp returned.
    EXPECT_EQ((std::vector<std::string>{"create " + std::to_string(0x5150) + " in 0", "destroy 8000"}), m_xWorld.xLog);
}

TEST_F(ZT_RelayTowerTest, RecordsRoundTripOldVersionsReadAndCutsAreRefused)
{
    using namespace zt_relaytower_test;
    Tower& rxTower = NewTower(3000);
    Send(rxTower, Tower::kusMsgRadioInUse, kuInside);
    Send(rxTower, Tower::kusMsgDeathInArea, kuOtherInside);
    Bytes const xBytes = Written(rxTower);
    Tower& rxBack = NewTower(3001);
    // Removes the box that NewTower added; otherwise the Contains check below would pass without
    // any volume read from the record.
    rxBack.GetVolumeGroup().Clear();
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(rxBack.ReadFromChunkStream(xIn));
    // Writing the tower again and comparing bytes covers each field in the record, including those
    // with no check of their own here.
    EXPECT_EQ(xBytes, Written(rxBack));
    EXPECT_EQ(kuInside, rxBack.GetCallerGuid());
    EXPECT_TRUE(rxBack.Contains(Tolva_Vector_3(1.0f, 0.0f, 0.0f)));

    // Version 1000 has no caller or count; 1004 nine bytes after the volumes.
    Tolva_Chunk_Memory_Stream xHeader(1024u);
    // The server part comes from a real entity, so the hand-built records below follow its current
    // layout.
    Tolva_Entity_Server(7, 3002).WriteToChunkStream(xHeader);
    Bytes const xServer = Tolva_TriggerTestSupport::Written(xHeader);
    for (unsigned int uVersion : {1000u, 1004u})
    {
        SCOPED_TRACE(uVersion);
        Tolva_Chunk_Memory_Stream xOld(1024u);
        xOld << uVersion;
        xOld.Write(static_cast<unsigned int>(xServer.size()), xServer.data());
        xOld << 5u << kuOn << kuOff << false << kuProp << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Matrix_3x3();
        if (uVersion == 1004u)
            xOld << 70u << 4u;
        xOld << 0;
        // One byte and two 4-byte words make up the nine.
        if (uVersion == 1004u)
            xOld << static_cast<unsigned char>(1) << 0u << 0u;
        // A marker behind the record: reading it back intact proves that the read took exactly its
        // own bytes, neither more nor fewer.
        xOld << 0xABCDu;
        Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
        // Gives 4003 and 4007, clear of the guids already in use.
        Tower& rxOld = NewTower(3003 + uVersion);
        ASSERT_TRUE(rxOld.ReadFromChunkStream(xOldIn));
        // NewTower's tower starts on, so off must have come from the record.
        EXPECT_FALSE(rxOld.IsOn());
        EXPECT_EQ(uVersion == 1004u ? 70u : 999u, rxOld.GetCallerGuid());
        unsigned int uAfter = 0;
        xOldIn >> uAfter;
        EXPECT_EQ(0xABCDu, uAfter) << "the record ends where it should";
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xBytes, 0, [&](Tolva_Chunk_Stream& rxCut) {
        // A fresh tower for each cut, so nothing from one attempt reaches the next.
        Tower xCut(3999);
        return xCut.ReadFromChunkStream(rxCut);
    });
}
