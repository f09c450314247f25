/*
 * Drives radial and linear container forces through real client trees and checks when they pulse,
 * whom they affect and what they send. Each test adds definitions, builds a tree, moves the scaled
 * clock with RunTo and then reads what two recorders caught. Radial pulses arrive as network
 * messages in g_xRadial, while linear pulses arrive through the server seam in g_xPushes. Both
 * recorders are globals, because plain function pointers and captureless lambdas feed them, so
 * SetUp has to empty them before each test.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Forces.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolva_client_container_instance_forces_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using Radial = Tolva_ClientContainerInstance_RadialForce;
using Linear = Tolva_ClientContainerInstance_LinearForce;

// Grows in step with g_xRadialGuids: index i in both lists belongs to the same message.
inline std::vector<Tolva_Msg_ApplyForce_Radial_Extended> g_xRadial;
inline std::vector<unsigned int> g_xRadialGuids;

// Stands in for the message handlers and also for the table entry of the radial message. Messages
// of another id, another size or without data are reported as handled but leave no record. The
// literal 24 has to stay equal to the payload's size, since the copy below reads sizeof xPayload
// bytes.
inline bool RecordServer(Tolva_Message const* pxMessage)
{
    if (pxMessage->usMsgID == Tolva_Msg_ApplyForce_Radial_Extended::kusMsgID && pxMessage->uDataSize == 24 && pxMessage->pData)
    {
        Tolva_Msg_ApplyForce_Radial_Extended xPayload;
        std::memcpy(&xPayload, pxMessage->pData, sizeof xPayload);
        g_xRadial.push_back(xPayload);
        g_xRadialGuids.push_back(pxMessage->uEntityGuid);
    }
    return true;
}

// One linear impulse as the server seam received it. xSource is the point the push comes from, not
// a direction.
struct Push
{
    int iHandle;
    Tolva_Vector_3 xSource;
};
inline std::vector<Push> g_xPushes;

class ContainerForcesTest : public S::TreeFixture
{
protected:
    void SetUp() override
    {
        S::TreeFixture::SetUp();
        ResetBodies();
        g_xRadial.clear();
        g_xRadialGuids.clear();
        g_xPushes.clear();
        // Delays and durations in the tests are written as absolute times, which works because the
        // clock starts at 0.
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        // With a server handler installed the process counts as a server, so forces register their
        // timers. The pure client case takes that handler away again.
        Tolva_Network::Initialise(false, true, &RecordServer, &RecordServer, 1, 1, 1, nullptr);
        // Find has to come before Register, or the saved handler would be the recorder itself and
        // TearDown would put that back.
        m_pfnSaved = Tolva_Network_MessageTable::Find(Tolva_Network_MessageTable::SERVER, Tolva_Msg_ApplyForce_Radial_Extended::kusMsgID);
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, Tolva_Msg_ApplyForce_Radial_Extended::kusMsgID,
                                             &RecordServer);
        Tolva_ContainerServerSeam::Test_Reset();
        // Every guid below 100 is a server container.
        Tolva_ContainerServerSeam::Get().m_pfnFindContainer = [](unsigned int uGuid) {
            return uGuid < 100 ? reinterpret_cast<Tolva_ServerEntity_Container*>(&g_xPushes) : nullptr;
        };
        // Keeps the body handle and the source point; the impulse data is dropped, so no test here
        // checks its strength.
        Tolva_ContainerServerSeam::Get().m_pfnContainerLinearImpulse = [](Tolva_ServerEntity_Container*, Tolva_Vector_3 const& rxSource,
                                                                          ApplyForceMsg_ImpulseData const&, int iHandle) {
            g_xPushes.push_back({iHandle, rxSource});
        };
    }
    // Undoes SetUp: the saved table entry goes back in, so the recorder does not stay registered
    // for later tests.
    void TearDown() override
    {
        Tolva_ContainerServerSeam::Test_Reset();
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, Tolva_Msg_ApplyForce_Radial_Extended::kusMsgID, m_pfnSaved);
        Tolva_Network::Test_Reset();
        ResetBodies();
        S::TreeFixture::TearDown();
    }
    // Runs before and after each test, because a body left over from another test could lie within
    // a force's radius and add a push.
    static void ResetBodies()
    {
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Broadphase_System::Test_Reset();
    }
    Tolva_Network_MessageTable::Handler m_pfnSaved = nullptr;

    // Adds a root collection (hash 1) whose single child (hash 2) is the force, so the instance is
    // child 0 of the built root. The timing is filled in the order flags, delay, interval,
    // duration. The definition is returned so that a test can add to it before Build, as the
    // volume test does.
    template <class T>
    static T* AddForce(unsigned int uClassification, unsigned int uFlags, float fDelay, float fInterval, float fDuration)
    {
        AddCollection(1u, {2u});
        T* const pxForce = Add<T>(uClassification, 2u);
        pxForce->m_xTiming = {uFlags, fDelay, fInterval, fDuration};
        pxForce->SetBlueprintHash(0xB1u);
        return pxForce;
    }
};

// Each row lists the times at which the clock stops and the pulses expected by the last of them.
TEST_F(ContainerForcesTest, PulsesFollowDelayIntervalAndDuration)
{
    struct Row
    {
        char const* pszCase;
        float fDelay, fInterval, fDuration;
        std::vector<float> xTimes;
        unsigned int uPulses;
    };
    // In the second row pulses fall at 0, 0.5, 1.0 and 1.5, which makes 4; the end at 1.75 comes
    // before the one due at 2.0. In the first row an interval of 0 means no repeat, so the pulse
    // at 1.0 stays the only one although the force lives on.
    Row const axRows[] = {
        {"one pulse when the interval is 0", 1.0f, 0.0f, 10.0f, {0.5f, 1.0f, 2.0f, 11.0f, 12.0f}, 1u},
        {"every 0.5 s until 1.75 s", 0.0f, 0.5f, 1.75f, {0.0f, 0.5f, 1.0f, 1.5f, 1.75f, 2.0f, 2.5f}, 4u},
        {"no end", 0.0f, 1.0f, 1e30f, {0.0f, 1.0f, 2.0f, 3.0f}, 4u},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.pszCase);
        // Each row adds hashes 1 and 2 anew, so the previous row's definitions have to go first.
        Tolva_Container_System::Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        AddForce<Tolva_Container_RadialForce>(CK::kuRadialForce, Tolva_Container_ForceTiming::kuFlagAffectOthers, rxRow.fDelay,
                                              rxRow.fInterval, rxRow.fDuration);
        Tolva_ClientContainerInstance_Collection* const pxRoot = Build();
        ASSERT_NE(pxRoot, nullptr);
        auto* const pxForce = static_cast<Radial*>(pxRoot->GetChild(0));
        // A finite duration costs a second timer, the one that ends the force. 1e30 stands for "no
        // end" and leaves just the pulse timer.
        EXPECT_EQ(Tolva_Container_System::GetNumTimers(), rxRow.fDuration < 1e30f ? 2u : 1u);
        for (float const fTime : rxRow.xTimes)
            RunTo(fTime);
        EXPECT_EQ(pxForce->GetNumPulses(), rxRow.uPulses);
        // The last times of the finite rows lie past their end, so those forces have switched
        // themselves off by now.
        EXPECT_EQ(pxForce->IsDisabled(), rxRow.fDuration < 1e30f);
        // Initialising again registers nothing more.
        unsigned int const uTimers = Tolva_Container_System::GetNumTimers();
        Tolva_ContainerInstance_Properties xProperties;
        pxForce->Initialise(pxRoot, xProperties);
        EXPECT_EQ(Tolva_Container_System::GetNumTimers(), uTimers);
        DestroyTree();
    }
}

// The owner's guid is 4321, and 999 means no entity. Affecting others excludes the owner,
// affecting self names the owner as the sole target, and both flags together cancel out to no
// restriction at all.
TEST_F(ContainerForcesTest, RadialPulseSendsItsMessageOnlyOnTheServer)
{
    struct Row
    {
        unsigned int uFlags;
        unsigned int uExcluded, uOnly;
    };
    Row const axRows[] = {
        {Tolva_Container_ForceTiming::kuFlagAffectOthers, 4321u, 999u},
        {Tolva_Container_ForceTiming::kuFlagAffectSelf, 999u, 4321u},
        {Tolva_Container_ForceTiming::kuFlagAffectOthers | Tolva_Container_ForceTiming::kuFlagAffectSelf, 999u, 999u},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.uFlags);
        Tolva_Container_System::Reset();
        g_xRadial.clear();
        AddForce<Tolva_Container_RadialForce>(CK::kuRadialForce, rxRow.uFlags, 0.0f, 0.0f, 1e30f);
        // Built by hand rather than with Build, because the owner guid has to be in the properties
        // when the root is initialised.
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        m_pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(
            Tolva_Container_System::CreateClientInstance(1u, m_pxInterface.get(), nullptr));
        Tolva_ClientContainerInstance_Collection* const pxRoot = m_pxRoot;
        ASSERT_NE(pxRoot, nullptr);
        m_pxInterface->SetRoot(pxRoot);
        // The state is chosen before Initialise, and the placement follows last, so the pulse at
        // time 0 already sees the final position.
        pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn));
        Tolva_ContainerInstance_Properties xProperties;
        xProperties.m_uOwnerGuid = 4321u;
        pxRoot->Initialise(nullptr, xProperties);
        pxRoot->TeleportAndInitialise(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
        RunTo(0.0f);
        // The interval is 0, so exactly one message is expected, and the reads of index 0 below
        // depend on it.
        ASSERT_EQ(g_xRadial.size(), 1u);
        // Index 2 is z, taken from the teleport to (1, 2, 3).
        EXPECT_EQ(g_xRadial[0].m_afCentre[2], 3.0f);
        EXPECT_EQ(g_xRadial[0].m_uBlueprintHash, 0xB1u);
        EXPECT_EQ(g_xRadial[0].m_uExcludedGuid, rxRow.uExcluded);
        EXPECT_EQ(g_xRadial[0].m_uOnlyGuid, rxRow.uOnly);
        EXPECT_EQ(g_xRadialGuids[0], 4321u);
        DestroyTree();
    }
    // Without flags the timers run but nothing is pushed; on a pure client
    // no timer is registered.
    Tolva_Container_System::Reset();
    g_xRadial.clear();
    AddForce<Tolva_Container_RadialForce>(CK::kuRadialForce, 0u, 0.0f, 0.5f, 1e30f);
    ASSERT_NE(Build(), nullptr);
    RunTo(0.0f);
    EXPECT_TRUE(g_xRadial.empty());
    // The repeating pulse timer is still there with no flags set: the flags decide what a pulse
    // does, not whether it is scheduled.
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 1u);
    DestroyTree();
    // No Reset follows, so the next Build uses the same definitions and the missing server handler
    // is the sole difference.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 0u);
    DestroyTree();
}

// The creation scope covers Build alone. The force is still disabled after the scope has closed,
// so leaving it does not switch the force on.
TEST_F(ContainerForcesTest, TransitionOnlyForcesStartDisabledDuringCreation)
{
    // Repeats every 0.1 s without an end, which would otherwise register one timer; the count of 0
    // below therefore shows that it was held back.
    AddForce<Tolva_Container_LinearForce>(CK::kuLinearForce, Tolva_Container_ForceTiming::kuFlagTransitionOnly, 0.0f, 0.1f, 1e30f);
    Tolva_ClientContainerInstance_Collection* pxRoot = nullptr;
    {
        Tolva_Container_System::DoingCreateScope const xCreating;
        pxRoot = Build();
    }
    ASSERT_NE(pxRoot, nullptr);
    EXPECT_TRUE(pxRoot->GetChild(0)->IsDisabled());
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 0u);
    DestroyTree();
}

TEST_F(ContainerForcesTest, LinearPulseReachesBodiesWithinItsRadius)
{
    AddForce<Tolva_Container_LinearForce>(CK::kuLinearForce, Tolva_Container_ForceTiming::kuFlagAffectOthers, 0.0f, 0.0f, 1e30f);
    Tolva_Physics_RigidBodyInstance& rxAt = tolva_test::CreateDynamicBox(Tolva_AVector3(5.0f, 0.0f, 0.0f), Tolva_AVector3(0.5f, 0.5f, 0.5f));
    // Its near face lies at z 5.0 but its centre at 5.5. Since it must not be pushed, the radius
    // is compared with the centre and not with the box.
    Tolva_Physics_RigidBodyInstance& rxBeyond =
        tolva_test::CreateDynamicBox(Tolva_AVector3(0.0f, 0.0f, 5.5f), Tolva_AVector3(0.5f, 0.5f, 0.5f));
    // Well inside the radius at distance 1, so distance cannot be what spares it.
    Tolva_Physics_RigidBodyInstance& rxOwn = tolva_test::CreateDynamicBox(Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.5f, 0.5f, 0.5f));
    // 7 and 8 are below 100, so the seam finds a container for both, and the second body is left
    // out by distance alone.
    rxAt.SetAssociatedEntityGuid(7u);
    rxBeyond.SetAssociatedEntityGuid(8u);
    rxOwn.SetAssociatedEntityGuid(999u); // the owner of a tree built without one
    ASSERT_NE(Build(), nullptr);
    RunTo(0.0f);
    // Only the other container's body exactly at the radius, pushed from a
    // point behind it along forward (+z) at its own distance.
    ASSERT_EQ(g_xPushes.size(), 1u);
    EXPECT_EQ(g_xPushes[0].iHandle, rxAt.GetHandle());
    EXPECT_NEAR(g_xPushes[0].xSource.x, 5.0f, 1e-5f);
    // The source is the body's position minus forward times its distance: (5, 0, 0) - 5 * (0, 0,
    // 1) = (5, 0, -5).
    EXPECT_NEAR(g_xPushes[0].xSource.z, -5.0f, 1e-5f);
    DestroyTree();
}

TEST_F(ContainerForcesTest, LinearVolumesMeetTheWholeBodyBox)
{
    // A unit sphere around (0, 0, 2) of the part; bodies of half extent 1
    // whose boxes reach it only on their negative side.
    Tolva_Container_LinearForce* const pxForce =
        AddForce<Tolva_Container_LinearForce>(CK::kuLinearForce, Tolva_Container_ForceTiming::kuFlagAffectOthers, 0.0f, 0.0f, 1e30f);
    // Handed over to the definition's volume list; the test itself does not delete it.
    auto* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->SetPosition(Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    pxForce->m_xVolumes.AddVolume(pxSphere);
    // The box spans z 2.5 to 4.5 and the sphere ends at z 3, so they overlap by 0.5 although the
    // body's centre at 3.5 is outside the sphere. The far box starts at z 5 and misses it by 2.
    Tolva_Physics_RigidBodyInstance& rxAbove = tolva_test::CreateDynamicBox(Tolva_AVector3(0.0f, 0.0f, 3.5f), Tolva_AVector3(1.0f, 1.0f, 1.0f));
    Tolva_Physics_RigidBodyInstance& rxFar = tolva_test::CreateDynamicBox(Tolva_AVector3(0.0f, 0.0f, 6.0f), Tolva_AVector3(1.0f, 1.0f, 1.0f));
    rxAbove.SetAssociatedEntityGuid(7u);
    rxFar.SetAssociatedEntityGuid(8u);
    Tolva_ClientContainerInstance_Collection* const pxRoot = Build();
    auto* const pxLinear = static_cast<Linear*>(pxRoot->GetChild(0));
    // World volumes are not worked out on building; the first pulse does that and clears the mark.
    EXPECT_TRUE(pxLinear->AreVolumesDirty());
    RunTo(0.0f);
    EXPECT_FALSE(pxLinear->AreVolumesDirty());
    // Asked after the pulse, when the world volumes are up to date.
    EXPECT_TRUE(pxLinear->VolumesReachBody(rxAbove));
    EXPECT_FALSE(pxLinear->VolumesReachBody(rxFar));
    ASSERT_EQ(g_xPushes.size(), 1u);
    EXPECT_EQ(g_xPushes[0].iHandle, rxAbove.GetHandle());
    // A move marks the world volumes for the next pulse.
    pxRoot->OnPositionChange(Tolva_Vector_3(0.0f, 0.0f, 10.0f), Tolva_Matrix_3x3(), true);
    EXPECT_TRUE(pxLinear->AreVolumesDirty());
    DestroyTree();
}
} // namespace tolva_client_container_instance_forces_test
