/*
 * Checks the container system from outside: which creator a kind gets, when a newer definition
 * replaces an older one, the order in which timers fire, and how physics blocks are picked and
 * forced off. The system is static, so what one test sets up would reach the next without the
 * reset in TearDown. Tests set the clock or install a server message handler first, hand over
 * definitions, timers or cull requests, and then run Update or UpdateCulling. Results come back
 * through the ids TimedPart records or the guid and id pairs RecordForceOff collects.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerTestSupport.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerHeuristic.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tolva_container_system_test
{
namespace S = tolva_container_test_support;
namespace K = Tolva_ContainerClass;

// What it returns does not matter to these tests. Having a handler installed is what makes the
// code count as the server, and culling does nothing without one.
inline bool AnyMessage(Tolva_Message const*) { return true; }

class ContainerSystemTest : public S::ContainerFixture
{
protected:
    void TearDown() override
    {
        Tolva_Container_System::Test_Reset();
        s_xForcedOff.clear();
        S::ContainerFixture::TearDown();
    }
    static void RecordForceOff(unsigned int uGuid, unsigned int uUniqueID) { s_xForcedOff.push_back({uGuid, uUniqueID}); }
    // RecordForceOff is a static member and has no fixture instance to write to, so the list is
    // static as well and has to be emptied by hand between tests.
    static inline std::vector<std::pair<unsigned int, unsigned int>> s_xForcedOff;
};

// A client part that records its timers and can re-arm one.
class TimedPart : public Tolva_ClientContainerInstance
{
public:
    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;
    void OnTimerExpired(unsigned int uID) override
    {
        // The id is recorded before any re-arming, so a timer that re-arms itself still leaves one
        // entry for each time it fired.
        m_xFired.push_back(uID);
        if (uID == m_uRearm)
            Tolva_Container_System::RegisterTimer(0.0f, this, uID);
    }
    std::vector<unsigned int> m_xFired;
    // No test registers a timer with this id, so the default means that nothing is re-armed.
    unsigned int m_uRearm = 0xFFFFFFFFu;
};

// Scores blocks by their id: higher ids are culled first; id 99 is forced.
class IdHeuristic : public Tolva_ContainerHeuristic_Base
{
public:
    bool CalculateScore(unsigned int, Tolva_Container_PhysicsBlock const& rxBlock, unsigned int& ruScore, bool& rbForce) override
    {
        // The culling test uses ids 1 to 10, so nothing is forced there and the score alone
        // decides the order.
        ruScore = rxBlock.GetBlockID();
        rbForce = rxBlock.GetBlockID() == 99u;
        return true;
    }
};

// Physics-block storages of two owners with bodies, as client containers keep them.
struct Blocks
{
    explicit Blocks(std::vector<unsigned int> const& rxIDs)
    {
        m_xFirst.SetOwner(2000u);
        m_xSecond.SetOwner(2001u);
        for (size_t u = 0; u < rxIDs.size(); ++u)
        {
            // Ids alternate between the owners by position. With ids 1 to 10, guid 2000 gets the
            // odd ids and guid 2001 the even ones, so id 10 (position 9) belongs to 2001.
            Tolva_Container_PhysicsBlock_Storage& rxStorage = u % 2 ? m_xSecond : m_xFirst;
            Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
            m_xBodies.push_back(pxBody);
            rxStorage.RegisterPhysicsObject(*rxStorage.FindOrAdd(rxIDs[u], nullptr), pxBody, nullptr);
        }
    }
    ~Blocks()
    {
        // The storages let go of the bodies before these are destroyed, so no storage is left
        // holding a pointer to a dead body.
        m_xFirst.Clear();
        m_xSecond.Clear();
        for (Tolva_Physics_Object* const pxBody : m_xBodies)
            Tolva_Physics_Object::Destroy(pxBody);
        m_xFirst.SetOwner(999u);
        m_xSecond.SetOwner(999u);
    }
    Tolva_Container_PhysicsBlock_Storage m_xFirst;
    Tolva_Container_PhysicsBlock_Storage m_xSecond;
    std::vector<Tolva_Physics_Object*> m_xBodies;
};
} // namespace tolva_container_system_test

using Tolva_ContainerSystemTest = tolva_container_system_test::ContainerSystemTest;
namespace CSY = tolva_container_system_test;
namespace SS = tolva_server_container_test_support;
namespace K = Tolva_ContainerClass;

TEST_F(Tolva_ContainerSystemTest, KindSlotsAndKeepFirstServerCreators)
{
    struct Case
    {
        unsigned int uKind;
        unsigned int uSlot;
    };
    // Kinds 1 to 20 map to slots 0 to 19, and the range from 0x8000 follows on: 0x800B is 0x8000 +
    // 11, so it lands in slot 20 + 11 = 31. The values just outside both ranges have no slot.
    for (Case const& c : {Case{1, 0}, Case{20, 19}, Case{0x8000, 20}, Case{0x800B, 31}, Case{0x800C, Tolva_ContainerRegistry::kuNoSlot},
                          Case{0, Tolva_ContainerRegistry::kuNoSlot}, Case{21, Tolva_ContainerRegistry::kuNoSlot}})
        EXPECT_EQ(Tolva_ContainerRegistry::GetSlot(c.uKind), c.uSlot) << c.uKind;

    Tolva_ContainerRegistry& rxRegistry = Tolva_ContainerRegistry::GetInstance();
    for (unsigned int const uKind : {1u, 3u, 12u, 17u, 18u, 19u})
        EXPECT_NE(rxRegistry.GetServerInstanceCreator(uKind), nullptr) << uKind;
    for (unsigned int const uKind : {2u, 4u, 5u, 13u, 14u, 20u})
        EXPECT_EQ(rxRegistry.GetServerInstanceCreator(uKind), nullptr) << uKind;
    auto const pfnMesh = rxRegistry.GetServerInstanceCreator(K::kuMesh);
    // With false as the last argument the creator already in the slot stays; with true it is
    // replaced.
    rxRegistry.AddServerInstance(K::kuMesh, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Health>::CreateInstance, false);
    EXPECT_EQ(rxRegistry.GetServerInstanceCreator(K::kuMesh), pfnMesh);
    rxRegistry.AddServerInstance(K::kuMesh, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Health>::CreateInstance, true);
    EXPECT_NE(rxRegistry.GetServerInstanceCreator(K::kuMesh), pfnMesh);
    // 0x800C has no slot, so even a replacing call stores nothing and the lookup answers null.
    rxRegistry.AddServerInstance(0x800Cu, &Tolva_ContainerRegisterServerInstance<Tolva_ServerContainerInstance_Health>::CreateInstance, true);
    EXPECT_EQ(rxRegistry.GetServerInstanceCreator(0x800Cu), nullptr);
    // The engine's server entity stands until a game registers its own.
    std::unique_ptr<Tolva_ServerEntity_Container> const pxEntity(Tolva_ContainerRegistry::CreateServerEntity(5000u));
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_EQ(pxEntity->GetGuid(), 5000u);

    // Neither hash names a definition, so there is nothing to make an instance from and the answer
    // is null.
    EXPECT_EQ(Tolva_Container_System::CreateServerInstance(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Tolva_Container_System::CreateServerInstance(0x1234u, nullptr, nullptr), nullptr);
}

TEST_F(Tolva_ContainerSystemTest, HigherRevisionsReplaceAndRetireUnderLiveParts)
{
    // AddContainer takes over a definition it accepts. One it refuses stays with the caller, which
    // is why the definitions expected to be refused are held in a unique_ptr and passed with
    // get().
    auto Make = [](unsigned short usRevision, float fMax)
    {
        auto* const pxHealth = new Tolva_Container_Health;
        pxHealth->SetClassification(K::kuHealth);
        pxHealth->SetContainerHash(0x300u);
        pxHealth->SetLoadPriority(usRevision);
        pxHealth->m_fMaxHealth = fMax;
        pxHealth->m_fInitialHealth = fMax;
        return pxHealth;
    };
    ASSERT_TRUE(Tolva_Container_System::AddContainer(Make(1, 10.0f)));
    // An equal revision is not enough: 1 against 1 is refused, so the first definition added
    // stays.
    std::unique_ptr<Tolva_Container_Health> pxEqual(Make(1, 20.0f));
    EXPECT_FALSE(Tolva_Container_System::AddContainer(pxEqual.get()));
    {
        // The tree's root is made from revision 1 and lives only in this block. While it lives,
        // the replaced definition must stay readable: the part still reports 10 although a lookup
        // of 0x300 already gives 30.
        SS::ServerTree xTree(0x300u);
        ASSERT_NE(xTree.m_pxRoot, nullptr);
        ASSERT_TRUE(Tolva_Container_System::AddContainer(Make(2, 30.0f)));
        // The old definition stays for the part made from it.
        EXPECT_EQ(Tolva_Container_System::GetNumRetiredContainers(), 1u);
        EXPECT_EQ(static_cast<Tolva_ServerContainerInstance_Health*>(xTree.m_pxRoot.get())->GetMaxHealth(), 10.0f);
        EXPECT_EQ(static_cast<Tolva_Container_Health*>(Tolva_Container_System::FindContainer(0x300u))->m_fMaxHealth, 30.0f);
    }
    // The last user went with the tree, and the retired definition went with it.
    EXPECT_EQ(Tolva_Container_System::GetNumRetiredContainers(), 0u);
    std::unique_ptr<Tolva_Container_Health> pxOlder(Make(1, 40.0f));
    EXPECT_FALSE(Tolva_Container_System::AddContainer(pxOlder.get()));
    EXPECT_EQ(static_cast<Tolva_Container_Health*>(Tolva_Container_System::FindContainer(0x300u))->m_fMaxHealth, 30.0f);
    // Without users a replaced definition goes at once.
    ASSERT_TRUE(Tolva_Container_System::AddContainer(Make(3, 50.0f)));
    EXPECT_EQ(Tolva_Container_System::GetNumRetiredContainers(), 0u);
}

TEST_F(Tolva_ContainerSystemTest, TimersFireInTimeOrderAndBoundEachPass)
{
    Tolva_Container_Health* const pxDefinition = AddHealth(0x300u);
    CSY::TimedPart xPart(*pxDefinition, nullptr);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    // The delay counts from the scaled time at registration, so these are due at 10.5, 10.25, 10.5
    // and 15. At time 11 the first three fire: 1 is earliest, 2 and 3 share a time and keep their
    // order of registration, and 4 goes on waiting.
    Tolva_Container_System::RegisterTimer(0.5f, &xPart, 2);
    Tolva_Container_System::RegisterTimer(0.25f, &xPart, 1);
    Tolva_Container_System::RegisterTimer(0.5f, &xPart, 3);
    Tolva_Container_System::RegisterTimer(5.0f, &xPart, 4);
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    Tolva_Container_System::Update();
    EXPECT_EQ(xPart.m_xFired, (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(Tolva_Container_System::GetNumTimers(), 1u);

    // A timer re-armed at delay 0 fires again in the same pass, up to the bound.
    xPart.m_xFired.clear();
    xPart.m_uRearm = 7;
    Tolva_Container_System::RegisterTimer(0.0f, &xPart, 7);
    Tolva_Container_System::Update();
    EXPECT_EQ(xPart.m_xFired.size(), Tolva_Container_System::kuMaxTimersPerPass);
    xPart.m_uRearm = 0xFFFFFFFFu;
    xPart.m_xFired.clear();
    // The bounded pass ended with the last re-armed timer still waiting. It fires now, once,
    // because re-arming has been turned off.
    Tolva_Container_System::Update();
    EXPECT_EQ(xPart.m_xFired, (std::vector<unsigned int>{7}));
    // Timer 4, due at 15, is still registered, so the first call has something to remove and the
    // second does not.
    EXPECT_TRUE(Tolva_Container_System::UnregisterTimer(&xPart));
    EXPECT_FALSE(Tolva_Container_System::UnregisterTimer(&xPart));
}

TEST_F(Tolva_ContainerSystemTest, CullingKeepsFewerThanTheMaximum)
{
    Tolva_Network::SetProjectServerMessageHandler(&CSY::AnyMessage);
    Tolva_Container_System::SetForceOffServerPart(&RecordForceOff);
    CSY::IdHeuristic xHeuristic;
    Tolva_Container_System::SetPhysicsBlockCullingHeuristic(&xHeuristic);
    CSY::Blocks const xBlocks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_NE(xBlocks.m_xBodies[0], nullptr);

    struct Case
    {
        unsigned int uMax;
        unsigned int uCulled;
    };
    // Culling leaves one block fewer than the maximum: a maximum of 8 keeps 7 of the ten and culls
    // 3, and a maximum of 10 still culls 1. RecordForceOff only notes the request, so each case
    // starts from all ten blocks.
    for (Case const& c : {Case{8, 3}, Case{1, 10}, Case{11, 0}, Case{10, 1}})
    {
        s_xForcedOff.clear();
        Tolva_Container_System::SetMaxPhysicsBlocksBeforeCulling(c.uMax);
        Tolva_Container_System::UpdateCulling();
        EXPECT_EQ(s_xForcedOff.size(), c.uCulled) << c.uMax;
        if (!s_xForcedOff.empty())
        {
            // Id 10 has the highest score and sits in the second storage, so it comes first
            // whenever anything is culled.
            EXPECT_EQ(s_xForcedOff.front(), (std::pair<unsigned int, unsigned int>{2001u, 10u}));
        }
    }

    // Not the server: nothing is culled or queued.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    s_xForcedOff.clear();
    // The maximum is still 10 from the last case, which would cull one block on a server. The
    // empty list therefore comes from the missing handler.
    Tolva_Container_System::UpdateCulling();
    Tolva_Container_System::AddToCullList(2000u, 1u);
    EXPECT_TRUE(s_xForcedOff.empty());
    EXPECT_EQ(Tolva_Container_System::GetNumCullEntries(), 0u);
}

TEST_F(Tolva_ContainerSystemTest, OneKillPlaneRequestWaitsAtATime)
{
    Tolva_Network::SetProjectServerMessageHandler(&CSY::AnyMessage);
    Tolva_Container_System::SetForceOffServerPart(&RecordForceOff);
    // The second request is dropped, not queued behind the first, because guid 2000 sorts before
    // 2001.
    Tolva_Container_System::AddToCullList(2000u, 5u);
    Tolva_Container_System::AddToCullList(2001u, 6u);
    EXPECT_EQ(Tolva_Container_System::GetNumCullEntries(), 1u);
    Tolva_Container_System::Update();
    EXPECT_EQ(s_xForcedOff, (std::vector<std::pair<unsigned int, unsigned int>>{{2000u, 5u}}));
    // Update has emptied the single place, so the request dropped earlier is accepted this time.
    Tolva_Container_System::AddToCullList(2001u, 6u);
    EXPECT_EQ(Tolva_Container_System::GetNumCullEntries(), 1u);
    // Asked in any order (threads), the lowest guid and id waits.
    s_xForcedOff.clear();
    // The guid is compared before the id: 2000 and 7 displace the waiting 2001 and 6, and then
    // 2000 and 4 displace 2000 and 7.
    Tolva_Container_System::AddToCullList(2000u, 7u);
    Tolva_Container_System::AddToCullList(2000u, 4u);
    Tolva_Container_System::Update();
    EXPECT_EQ(s_xForcedOff, (std::vector<std::pair<unsigned int, unsigned int>>{{2000u, 4u}}));
}

TEST_F(Tolva_ContainerSystemTest, CameraScoresBlocksItCannotSee)
{
    Tolva_ContainerHeuristic_CurrentCameraVisibility xScore;
    xScore.m_xCameraPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xScore.m_xCameraForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    struct Case
    {
        Tolva_Vector_3 xCentre;
        float fRadius;
        float fLookAt;
        float fNearFar;
    };
    // The look-at value is 0 for centres ahead of the camera and 1 for those behind it, square to
    // its view or at its own position. The near-far value ignores direction: radius 1 at distance
    // 10 gives 0.01 both ahead and behind. Radii of 0 and 0.005 give 1 at each distance tried.
    for (Case const& c : {Case{{0.0f, 0.0f, 10.0f}, 1.0f, 0.0f, 0.01f}, Case{{0.0f, 0.0f, -10.0f}, 1.0f, 1.0f, 0.01f},
                          Case{{10.0f, 0.0f, 0.0f}, 0.005f, 1.0f, 1.0f}, Case{{0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 1.0f},
                          Case{{0.0f, 0.0f, 5.0f}, 0.0f, 0.0f, 1.0f}})
    {
        xScore.m_xCentre = c.xCentre;
        xScore.m_fRadius = c.fRadius;
        EXPECT_FLOAT_EQ(xScore.CalculateObjectLookAtValue(), c.fLookAt) << c.xCentre.z;
        EXPECT_FLOAT_EQ(xScore.CalculateObjectNearFarValue(), c.fNearFar) << c.xCentre.z;
    }
    Tolva_TimersTestAccess::SetFrameNumber(125u);
    // Last drawn 25 frames ago scores 0.5. A frame number ahead of the current one scores 0, where
    // a plain unsigned 125 - 200 would wrap to a huge age. Frame 0 scores the full 1.
    xScore.m_uLastRenderedFrame = 100u;
    EXPECT_FLOAT_EQ(xScore.CalculateObjectLastFrameRenderedValue(), 0.5f);
    xScore.m_uLastRenderedFrame = 200u;
    EXPECT_FLOAT_EQ(xScore.CalculateObjectLastFrameRenderedValue(), 0.0f);
    xScore.m_uLastRenderedFrame = 0u;
    EXPECT_FLOAT_EQ(xScore.CalculateObjectLastFrameRenderedValue(), 1.0f);
}
