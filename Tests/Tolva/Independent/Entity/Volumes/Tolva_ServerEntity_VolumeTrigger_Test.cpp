/*
 * Steps a volume trigger through set times and checks when it fires, when it lets go and what it
 * sends. Occupancy is not computed from the volumes: the probe classes answer with whatever the
 * test has set, so timing, flags and latching can be tested alone. Each step sets the server
 * clock, runs the threaded update, which evaluates, and then the main update, which acts. Other
 * tests cover following a parent, handing the trigger to its client half, reading old records and
 * class registration. The clock, the log and several hooks are static state shared between tests.
 */
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Volumes/Tolva_VolumeEntityTestSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolva_serverentity_volumetrigger_test
{
using namespace Tolva_TriggerTestSupport;
using Tolva_VolumeEntityTestSupport::World;
typedef Tolva_Vector_3 V;
typedef Tolva_ServerEntity_VolumeTrigger VT;

// Occupied by whatever guid the test sets; counts the occupancy questions.
class Probe final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    explicit Probe(unsigned int uGuid = 800u) : Tolva_ServerEntity_VolumeTrigger(0x8100, uGuid) {}
    // Counting happens in a const method, so the counter has to be mutable.
    unsigned int GetOccupierGuid() const override
    {
        ++m_iQuestions;
        return m_uOccupier;
    }
    // Derived from the same guid, so the number of occupiers and the occupier cannot contradict
    // each other.
    int GetNumOccupiers() const override { return m_uOccupier == TOLVA_GUID_NONE ? 0 : 1; }

    unsigned int m_uOccupier = TOLVA_GUID_NONE;
    mutable int m_iQuestions = 0;
};

class ClientProbe final : public Tolva_ClientEntity_VolumeTrigger
{
public:
    // Tolva_Entity is a virtual base, so the most derived class has to construct it itself. Both
    // initialisers must be given the same class and guid.
    explicit ClientProbe(unsigned int uGuid) : Tolva_Entity(78, uGuid), Tolva_ClientEntity_VolumeTrigger(78, uGuid) {}
    bool IsVolumeOccupied() const override { return m_bOccupied; }
    bool m_bOccupied = false;
};

class Tolva_ServerEntity_VolumeTriggerTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // Gives the events 2 and 4 their messages. In the log, triggering shows up as message 102
        // and untriggering as 104, both to receiver 7000.
        EventBlocks({2, 4});
    }
    // The cutscene count and the mission hook are static. Clearing them here keeps them out of
    // later tests even when a test stops at a failed assertion.
    void TearDown() override
    {
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash = nullptr;
        Fixture::TearDown();
    }
    // An active trigger with the event table {2, 4} and one box about the origin.
    void Prepare(Probe& rxProbe, unsigned int uFlags, float fDelay = -1.0f)
    {
        rxProbe.SetFlags(uFlags);
        rxProbe.SetUnTriggerDelay(fDelay);
        // The box plays no part in the probe's occupancy. It is there for the tests that move
        // volumes or write them to a record.
        rxProbe.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid);
        SetEventTable(rxProbe, {2, 4});
        rxProbe.SetEntityActive(true);
    }
    // The order matters: the clock must be set before the evaluation that uses it, and the main
    // update acts on the result of the threaded one.
    void At(float fSeconds, Probe& rxProbe)
    {
        Tolva_TimersTestAccess::SetServerAbsoluteTime(fSeconds);
        rxProbe.ThreadedUpdate();
        rxProbe.Update();
    }
    World m_xWorld;
};

// The latch fires once while occupied; leaving untriggers and, with bit 1,
// switches the trigger off.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, LatchAndDeactivateAfterUnTrigger)
{
    Probe xProbe;
    Prepare(xProbe, VT::kuFlagDeactivateAfterUnTrigger);
    xProbe.m_uOccupier = 1001;
    At(0.0f, xProbe);
    // Still occupied, but already triggered, so this update must not add a second log line.
    At(0.1f, xProbe);
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"7000 got 102 from 800"}));
    EXPECT_TRUE(xProbe.IsTriggered());
    EXPECT_EQ(xProbe.GetTriggeringEntity(), 1001u);
    xProbe.m_uOccupier = TOLVA_GUID_NONE;
    // Leaving sends 104, clears the stored occupier and, because bit 1 is set, also deactivates
    // the trigger.
    At(0.2f, xProbe);
    EXPECT_EQ(g_xLog.back(), "7000 got 104 from 800");
    EXPECT_FALSE(xProbe.IsTriggered());
    EXPECT_EQ(xProbe.GetOccupier(), TOLVA_GUID_NONE);
    EXPECT_FALSE(xProbe.IsEntityActive());
}

// Inverted and empty: fires on the first active update with occupier 999,
// so messages to guid 13 keep going to guid 13.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, InvertedEmptyTriggerFires)
{
    // Addresses both messages to guid 13 in place of receiver 7000, to show that the made-up
    // occupier does not redirect them.
    Blocks({{{102, 13}}, {{104, 13}}});
    Probe xProbe;
    Prepare(xProbe, VT::kuFlagInverted);
    At(0.0f, xProbe);
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"13 got 102 from 800"}));
    EXPECT_EQ(xProbe.GetOccupier(), TOLVA_GUID_NONE);
    // With the inverted flag, someone entering ends the condition, so this sends the untrigger
    // message.
    xProbe.m_uOccupier = 1001;
    At(0.1f, xProbe);
    EXPECT_EQ(g_xLog.back(), "13 got 104 from 800");
    EXPECT_TRUE(xProbe.IsEntityActive()); // bit 1 clear
}

// Delay 3 s: with bit 5 clear it limits how long the trigger stays on while
// occupied (then it fires again); with bit 5 set it is a minimum time on.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, UnTriggerDelay)
{
    Probe xLimit(800u);
    // Flags 0 leave bit 5 clear. Fired at 10, the trigger may stay on until 10 + 3 = 13: on at
    // 12.9, off at 13.1 though still occupied, and on again at 13.2.
    Prepare(xLimit, 0, 3.0f);
    xLimit.m_uOccupier = 1001;
    At(10.0f, xLimit);
    At(12.9f, xLimit);
    EXPECT_TRUE(xLimit.IsTriggered());
    At(13.1f, xLimit);
    EXPECT_FALSE(xLimit.IsTriggered());
    At(13.2f, xLimit);
    EXPECT_TRUE(xLimit.IsTriggered());
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"7000 got 102 from 800", "7000 got 104 from 800", "7000 got 102 from 800"}));

    g_xLog.clear();
    Probe xMinimum(801u);
    // Fired at 20, it must stay on until 23. The occupier is gone at 21, yet it is still on at
    // 22.9 and lets go at 23.1.
    Prepare(xMinimum, VT::kuFlagDelayIsMinimum, 3.0f);
    xMinimum.m_uOccupier = 1001;
    At(20.0f, xMinimum);
    xMinimum.m_uOccupier = TOLVA_GUID_NONE;
    At(21.0f, xMinimum);
    At(22.9f, xMinimum);
    EXPECT_TRUE(xMinimum.IsTriggered());
    At(23.1f, xMinimum);
    EXPECT_FALSE(xMinimum.IsTriggered());
    EXPECT_EQ(g_xLog, (std::vector<std::string>{"7000 got 102 from 801", "7000 got 104 from 801"}));

    // The default delay with bit 5 set never untriggers.
    Probe xNever(802u);
    // Prepare's default delay of -1 applies here, so no elapsed time is enough and the trigger is
    // still on 970 s after it was left.
    Prepare(xNever, VT::kuFlagDelayIsMinimum);
    xNever.m_uOccupier = 1001;
    At(30.0f, xNever);
    xNever.m_uOccupier = TOLVA_GUID_NONE;
    At(1000.0f, xNever);
    EXPECT_TRUE(xNever.IsTriggered());
}

// The main update acts on what the threaded update evaluated; before any
// threaded update it asks itself. A client-side trigger never asks.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, ThreadedEvaluationAndClientSide)
{
    Probe xProbe;
    Prepare(xProbe, 0);
    xProbe.m_uOccupier = 1001;
    EXPECT_TRUE(xProbe.ShouldTrigger()); // no threaded result yet
    xProbe.ThreadedUpdate();
    // The volume is emptied between the two updates. The trigger still fires, because the main
    // update uses the stored answer and does not ask again.
    xProbe.m_uOccupier = TOLVA_GUID_NONE;
    xProbe.Update();
    EXPECT_TRUE(xProbe.IsTriggered());

    Probe xClientSide(803u);
    Prepare(xClientSide, VT::kuFlagClientSide);
    xClientSide.m_uOccupier = 1001;
    // Reset after the preparation, so that just the questions asked by Update are counted.
    xClientSide.m_iQuestions = 0;
    xClientSide.Update();
    EXPECT_EQ(xClientSide.m_iQuestions, 0);
    EXPECT_FALSE(xClientSide.IsTriggered());
    EXPECT_TRUE(xClientSide.HasClientEntities());
    EXPECT_FALSE(xProbe.HasClientEntities());
}

TEST_F(Tolva_ServerEntity_VolumeTriggerTest, CutsceneRule)
{
    // The rule needs three things together: this guid, this mission and a running cutscene. The
    // checks below take away one at a time and expect the trigger to work again.
    Probe xProbe(VT::kuCutsceneRuleGuid);
    Prepare(xProbe, 0);
    xProbe.m_uOccupier = 1001;
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    EXPECT_TRUE(xProbe.InternalShouldTrigger()); // another mission
    // From here on the mission matches, so with a cutscene running the trigger is held back.
    Tolva_StaticMessage_System::s_pfnGetBaseMissionHash = [] { return VT::kuCutsceneRuleMissionHash; };
    EXPECT_FALSE(xProbe.InternalShouldTrigger());
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    EXPECT_TRUE(xProbe.InternalShouldTrigger());
    // Mission hook and cutscene count are both set for this probe too. Its guid is the one
    // condition that differs.
    Probe xOther(804u);
    Prepare(xOther, 0);
    xOther.m_uOccupier = 1001;
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    EXPECT_TRUE(xOther.InternalShouldTrigger());
}

// A parent physical object carries the volumes: by position only (their
// orientation kept) or, with bit 4, by its whole pose; a container is the
// fallback parent; an unknown parent leaves them alone.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, FollowsItsParent)
{
    // A quarter turn about the y axis, 1.5707963 being half of pi.
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(V(0.0f, 1.0f, 0.0f), 1.5707963f);
    m_xWorld.m_xObjects[5000] = {V(10.0f, 0.0f, 0.0f), xTurn.GetMatrix()};

    Probe xPosition(805u);
    Prepare(xPosition, 0);
    xPosition.SetParentGuid(5000);
    xPosition.UpdatePreviousParentObjectPosition(); // last seen (10, 0, 0): nothing moves
    At(0.0f, xPosition);
    auto const* pxBox = static_cast<Tolva_Volume_Cuboid const*>(xPosition.GetVolumeGroup().GetVolume(0));
    EXPECT_EQ(pxBox->GetVolumeBox().GetCentre(), V(0.0f, 0.0f, 0.0f));
    // The parent goes from x = 10 to x = 12, so the box centre moves from 0 to 2. It is shifted by
    // the difference, not placed at the parent.
    m_xWorld.m_xObjects[5000].xPosition = V(12.0f, 0.0f, 0.0f);
    At(0.1f, xPosition);
    EXPECT_EQ(pxBox->GetVolumeBox().GetCentre(), V(2.0f, 0.0f, 0.0f));
    // The parent is turned by a quarter, but without bit 4 the box must keep its own orientation.
    EXPECT_EQ(pxBox->GetVolumeOrient(), Tolva_Quat());

    Probe xPose(806u);
    Prepare(xPose, VT::kuFlagFollowOrientation);
    // One unit from the parent at x = 10, so that turning the parent has an offset to swing round.
    xPose.GetVolumeGroup().GetVolume(0)->SetPosition(V(11.0f, 0.0f, 0.0f));
    xPose.SetParentGuid(5001);
    m_xWorld.m_xObjects[5001] = {V(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3()};
    // Stores the unturned pose as last seen. The turn applied on the next line is then the whole
    // difference that the update has to follow.
    xPose.UpdatePreviousParentObjectPosition();
    m_xWorld.m_xObjects[5001].xMatrix = xTurn.GetMatrix();
    At(0.0f, xPose);
    auto const* pxTurned = static_cast<Tolva_Volume_Cuboid const*>(xPose.GetVolumeGroup().GetVolume(0));
    // The offset (1, 0, 0) is turned and added to the parent's position. Using Rotate ties the
    // expectation to the library's own sense of rotation.
    V const xExpected = V(10.0f, 0.0f, 0.0f) + xTurn.Rotate(V(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR((pxTurned->GetVolumeBox().GetCentre() - xExpected).Magnitude(), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(pxTurned->GetVolumeOrient().Dot(xTurn)), 1.0f, 1e-5f);

    Probe xContainer(807u);
    Prepare(xContainer, 0);
    xContainer.SetParentGuid(5002);
    m_xWorld.m_xContainers[5002].xPosition = V(0.0f, 0.0f, 3.0f);
    // No earlier parent position was stored, so the container's full (0, 0, 3) is applied as
    // movement.
    At(0.0f, xContainer);
    EXPECT_EQ(static_cast<Tolva_Volume_Cuboid const*>(xContainer.GetVolumeGroup().GetVolume(0))->GetVolumeBox().GetCentre(),
              V(0.0f, 0.0f, 3.0f));
    // No object or container has this guid, so the last seen position has to stay as it was.
    xContainer.SetParentGuid(5999);
    At(0.1f, xContainer);
    EXPECT_EQ(xContainer.GetParentPositionLastSeen(), V(0.0f, 0.0f, 3.0f));
}

// Client-side triggers tell their client half of destruction; the client
// half triggers from its own occupancy with the server's rules.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, ClientHalf)
{
    // Both halves belong to the entity system, which deletes them.
    Probe& xServer = *new Probe(808u);
    Prepare(xServer, VT::kuFlagClientSide | VT::kuFlagInverted, 2.0f);
    auto* pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(V(5.0f, 0.0f, 0.0f));
    xServer.GetVolumeGroup().AddVolume(pxSphere);
    Tolva_Chunk_Memory_Stream xCreate(256u);
    xServer.WriteToClientCreateStream(xCreate);

    ClientProbe* pxClient = new ClientProbe(808u);
    // The creation payload travels inside a network message. Its length is the number of bytes
    // written, not the stream's capacity of 256.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(Tolva_Entity_Server::kusMsgCreateWithPayload, xCreate.GetPosition(), 0,
                                                            xCreate.GetBuffer());
    // The guid is filled in by hand and matches both halves, which share 808.
    pxMessage->uEntityGuid = 808u;
    EXPECT_TRUE(pxClient->HandleMessage(pxMessage));
    Tolva_Network::DestroyMessage(pxMessage);
    EXPECT_EQ(pxClient->GetFlags(), VT::kuFlagClientSide | VT::kuFlagInverted);
    EXPECT_EQ(pxClient->GetUnTriggerDelay(), 2.0f);
    // The point is 0.5 from the sphere's centre, so it shows that the second volume and its
    // position came across.
    EXPECT_TRUE(pxClient->Contains(V(5.5f, 0.0f, 0.0f)));
    EXPECT_EQ(pxClient->GetEventCount(), 2);

    // The clock must be set before triggering, as the 2 s delay counts from that moment and would
    // run out at 3.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(1.0f);
    EXPECT_TRUE(pxClient->ShouldTrigger()); // inverted, empty
    // The first call latched the trigger, so asking again under the same condition gives false.
    // Untriggering below works the same way.
    EXPECT_FALSE(pxClient->ShouldTrigger());
    pxClient->m_bOccupied = true;
    // The clock still stands at 1, before the delay has run out. With bit 5 clear, losing the
    // condition is enough.
    EXPECT_TRUE(pxClient->ShouldUnTrigger()); // lost (bit 5 clear)
    EXPECT_FALSE(pxClient->ShouldUnTrigger());

    // Called directly to make the server half send its destruction message. The client is marked
    // destroyed but can be read until the flush below.
    xServer.OnDestruction();
    EXPECT_TRUE(pxClient->IsDestroyed());
    Tolva_Entity_System::FlushDestroyList();
}

TEST_F(Tolva_ServerEntity_VolumeTriggerTest, Properties)
{
    Probe xProbe;
    Prepare(xProbe, 0);
    xProbe.m_uOccupier = 1001;
    // Fires the trigger first, so that an occupier is stored when the properties are read.
    At(0.0f, xProbe);
    Tolva_Any_Type xValue;
    ASSERT_TRUE(xProbe.GetProperty(VT::kuPropNumOccupiers, xValue, Tolva_Any_Type()));
    EXPECT_EQ(*xValue.GetValuePointer<int>(), 1);
    ASSERT_TRUE(xProbe.GetProperty(VT::kuPropOccupier, xValue, Tolva_Any_Type()));
    EXPECT_EQ(xValue.GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid, 1001u);
    EXPECT_EQ(xValue.GetValuePointer<Tolva_GuidAndUserData>()->m_iUserData, 2);
    ASSERT_TRUE(xProbe.GetProperty(Tolva_ServerEntity_Trigger::kuPropTriggered, xValue, Tolva_Any_Type()));
    EXPECT_TRUE(xProbe.IsBaseOrDerivativeOf(78));
    // The probe was built with class 0x8100 but must also answer for 78, the volume trigger it
    // derives from.
    EXPECT_TRUE(xProbe.IsBaseOrDerivativeOf(0x8100));
    EXPECT_FALSE(xProbe.IsBaseOrDerivativeOf(77));
}

// The newest record goes out and back with the time left; older versions
// read with their thresholds.
TEST_F(Tolva_ServerEntity_VolumeTriggerTest, Records)
{
    Probe xOut(809u);
    Prepare(xOut, VT::kuFlagInverted | VT::kuFlagFollowOrientation, 3.0f);
    xOut.SetParentGuid(5000);
    xOut.m_uOccupier = TOLVA_GUID_NONE;
    At(100.0f, xOut); // triggered (inverted), untrigger time 103
    Tolva_Chunk_Memory_Stream xStream(512u);
    xOut.WriteToChunkStream(xStream);

    // The clock is moved back from 100 to 50 before reading. An untrigger time copied as the
    // absolute 103 would then show up in the checks below.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(50.0f);
    Probe xIn(810u);
    Tolva_Chunk_Memory_Stream xRead(static_cast<void const*>(xStream.GetBuffer()), xStream.GetPosition());
    ASSERT_TRUE(xIn.ReadFromChunkStream(xRead));
    EXPECT_EQ(xRead.GetPosition(), xStream.GetPosition());
    EXPECT_EQ(xIn.GetFlags(), xOut.GetFlags());
    EXPECT_TRUE(xIn.IsTriggered());
    EXPECT_EQ(xIn.GetParentGuid(), 5000u);
    EXPECT_EQ(xIn.GetUnTriggerDelay(), 3.0f);
    EXPECT_EQ(xIn.GetVolumeGroup().GetNumVolumes(), 1u);
    // The time left is placed on the server clock of the post-load step,
    // whichever frame the loader read the record in; a restore places it
    // as it reads.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(60.0f);
    // The record carries the 3 s left at writing, 103 - 100. Placed on the clock at 60 they give
    // 63.
    xIn.PostLoadInitialise();
    EXPECT_FLOAT_EQ(xIn.GetUnTriggerTime(), 63.0f);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(70.0f);
    // A second post-load step at 70 must not place the time again, so it stays 63 and does not
    // become 73.
    xIn.PostLoadInitialise();
    EXPECT_FLOAT_EQ(xIn.GetUnTriggerTime(), 63.0f);
    Probe xRestored(812u);
    Tolva_Chunk_Memory_Stream xRestore(static_cast<void const*>(xStream.GetBuffer()), xStream.GetPosition());
    // While this static flag is set the time is placed during the read itself: 70 + 3 = 73.
    Tolva_LoadAndSave::s_bLoadingFromBuffer = true;
    bool const bRestored = xRestored.ReadFromChunkStream(xRestore);
    // The flag is cleared before the assertion, which could leave the test early and let the flag
    // affect later ones. That is why the result is kept in a variable.
    Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
    ASSERT_TRUE(bRestored);
    EXPECT_FLOAT_EQ(xRestored.GetUnTriggerTime(), 73.0f);

    // Version 0: no parent, no pose, no occupier, the obsolete byte, no delay.
    Tolva_Chunk_Memory_Stream xOld(256u);
    xOld << 0;
    xOut.Tolva_ServerEntity_Trigger::WriteToChunkStream(xOld);
    // In order: flags, target guid and the obsolete byte. An empty group follows.
    xOld << VT::kuFlagInverted << 1234u << static_cast<unsigned char>(1);
    Tolva_VolumeGroup().WriteToChunkStream(xOld);
    Probe xVersion0(811u);
    Tolva_Chunk_Memory_Stream xReadOld(static_cast<void const*>(xOld.GetBuffer()), xOld.GetPosition());
    ASSERT_TRUE(xVersion0.ReadFromChunkStream(xReadOld));
    EXPECT_EQ(xReadOld.GetPosition(), xOld.GetPosition());
    EXPECT_EQ(xVersion0.GetTargetGuid(), 1234u);
    EXPECT_EQ(xVersion0.GetParentGuid(), TOLVA_GUID_NONE);
    // This version stores no delay, so no untrigger time may be set even though its flags are
    // inverted.
    EXPECT_EQ(xVersion0.GetUnTriggerTime(), VT::kfNoTime);

    // Version 3: parent, pose and occupier, then the obsolete byte.
    Tolva_Chunk_Memory_Stream xV3(256u);
    xV3 << 3;
    xOut.Tolva_ServerEntity_Trigger::WriteToChunkStream(xV3);
    // In order: flags, target, parent, parent position, four floats of orientation, occupier and
    // the obsolete byte.
    xV3 << 0u << 1234u << 5000u << V(1.0f, 2.0f, 3.0f) << 0.0f << 0.0f << 0.0f << 1.0f << 1001u << static_cast<unsigned char>(0);
    Tolva_VolumeGroup().WriteToChunkStream(xV3);
    Probe xVersion3(812u);
    Tolva_Chunk_Memory_Stream xReadV3(static_cast<void const*>(xV3.GetBuffer()), xV3.GetPosition());
    ASSERT_TRUE(xVersion3.ReadFromChunkStream(xReadV3));
    EXPECT_EQ(xReadV3.GetPosition(), xV3.GetPosition());
    EXPECT_EQ(xVersion3.GetParentPositionLastSeen(), V(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(xVersion3.GetOccupier(), 1001u);

    // Cut short in the group: refused with a console line.
    Probe xShort(813u);
    // The group is written last, so taking four bytes off the end of a good record cuts into it
    // and leaves the earlier fields whole.
    Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(xStream.GetBuffer()), xStream.GetPosition() - 4);
    EXPECT_FALSE(xShort.ReadFromChunkStream(xCut));
}

TEST_F(Tolva_ServerEntity_VolumeTriggerTest, RegistersItsClientHalf)
{
    // The registry is static. It is filled here and emptied by Reset at the end, so the classes do
    // not stay registered for other tests.
    Tolva_EntityClass_Registry::Initialise();
    Tolva_EntityClass_Registration_Client const* pxClient = Tolva_EntityClass_Registry::GetClientRegistration(78);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_STREQ(pxClient->szName, "TolvaEntityClass_VolumeTrigger");
    Tolva_Message xUpdate;
    // An update message must not create a client entity, so the creating function has to return
    // null for it.
    xUpdate.usMsgID = Tolva_Entity_Server::kusMsgClientUpdate;
    EXPECT_EQ(pxClient->pfnCreateFromCreateMessage(&xUpdate), nullptr); // only from 169
    for (unsigned short usClass : {96, 77})
        EXPECT_NE(Tolva_EntityClass_Registry::GetServerRegistration(usClass), nullptr) << usClass;
    EXPECT_STREQ(Tolva_EntityClass_Registry::GetServerRegistration(96)->szName, "TolvaEntityClass_ProxyVolume");
    EXPECT_STREQ(Tolva_EntityClass_Registry::GetServerRegistration(77)->szName, "TolvaEntityClass_WaypointBlockerVolume");
    Tolva_EntityClass_Registry::Reset();
}
} // namespace tolva_serverentity_volumetrigger_test
