/*
 * Runs the grenade-throwing node against a test world that records its swaps, throws, barks,
 * sounds and weapon draws. Activate asks for the off-hand swap, ThreadedUpdate makes the throw and
 * then watches the projectile, and PerFrameUpdate passes on the barks and sounds that the threaded
 * step left waiting. The tests set the world between these calls, so the order of the calls is
 * part of what they check. At the end a default world without an actor is tried on both the
 * throwing and the reacting node.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ThrowGrenade.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToGrenade.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_TestWorld.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_grenade_test
{
namespace throw_test
{
using Node = ZT_Behaviour_BTA_ThrowGrenade;
constexpr unsigned int kuProjectile = 510;

class ThrowGrenadeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Grenade_Neighbours::Install(&m_xWorld);
        m_pxNode = static_cast<Node*>(m_xBrain.CreateBehaviour(Node::kuTypeID));
        ASSERT_NE(m_pxNode, nullptr);
    }
    // The node was created by the brain and goes back to it, while the test world is still
    // installed for whatever the node does on its way out.
    void TearDown() override
    {
        Kovo_Behaviour* pxNode = m_pxNode;
        m_xBrain.DestroyBehaviour(pxNode);
        ZT_Grenade_Neighbours::Install(nullptr);
    }
    // Activated, the off hand swapped to the grenade and the throw made.
    void ThrowAndRelease()
    {
        // The two updates have separate jobs: the first sees the grenade in the off hand and
        // throws, the second picks up the guid of what was created. The guid is set between them,
        // so it changes after the throw. The ASSERT macros need a void function and leave only
        // this helper when they fail.
        m_pxNode->Activate();
        m_xWorld.uOffHand = m_xWorld.uGrenade;
        m_pxNode->ThreadedUpdate(0.1f);
        ASSERT_TRUE(m_pxNode->IsThrown());
        m_xWorld.uLastCreated = kuProjectile;
        m_pxNode->ThreadedUpdate(0.1f);
        ASSERT_EQ(m_pxNode->GetProjectileGuid(), kuProjectile);
    }
    // Places the projectile on the x axis, so the distance is also the x coordinate. A test that
    // does not call this has no entry for the guid, which the node takes as a projectile that is
    // gone.
    void Projectile(float fDistance, float fFuse)
    {
        ZT_Grenade_Neighbours::Projectile xProjectile;
        xProjectile.xPosition = {fDistance, 0.0f, 0.0f};
        xProjectile.fFuseLeft = fFuse;
        m_xWorld.xProjectiles[kuProjectile] = xProjectile;
    }

    World m_xWorld;
    Brain m_xBrain;
    Node* m_pxNode = nullptr;
};

TEST_F(ThrowGrenadeTest, ActivationSwapsTheOffHandToAGrenadeOrFailsAtOnce)
{
    struct Case
    {
        char const* szWhat;
        bool bHands;
        unsigned int uGrenade;
        bool bMayThrow;
        bool bStarts;
    };
    constexpr Case kaxCases[] = {
        {"a safe throw with a grenade", true, 0x6A3u, true, true},
        {"no grenade", true, 0u, true, false},
        {"the brain's check or the target's safety refuses", true, 0x6A3u, false, false},
        {"no master equipment or inventory", false, 0x6A3u, true, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Node xNode(m_xBrain);
        // Assigning a fresh world resets it in place; its address stays the same, so the pointer
        // installed in SetUp remains valid.
        m_xWorld = World();
        m_xWorld.bHands = rxCase.bHands;
        m_xWorld.uGrenade = rxCase.uGrenade;
        m_xWorld.bMayThrow = rxCase.bMayThrow;
        xNode.Activate();
        EXPECT_EQ(xNode.IsSwapRequested(), rxCase.bStarts);
        EXPECT_EQ(xNode.IsFinished(), !rxCase.bStarts);
        EXPECT_EQ(xNode.HasFailed(), !rxCase.bStarts);
        // The swap list also shows that a refused start asks for nothing: the failure comes before
        // any change to the actor's hands.
        EXPECT_EQ(m_xWorld.auSwaps, rxCase.bStarts ? std::vector<unsigned int>{0x6A3u} : std::vector<unsigned int>{});
        xNode.Deactivate();
    }
}

TEST_F(ThrowGrenadeTest, TheThrowWaitsForTheSwapBarksOnTheMainThreadAndWatchesTheProjectileOut)
{
    m_pxNode->Activate();
    m_xWorld.bSwapping = true;
    m_pxNode->ThreadedUpdate(0.1f);
    EXPECT_TRUE(m_pxNode->IsSwapRequested()) << "still swapping";
    m_xWorld.bSwapping = false;
    m_xWorld.uOffHand = m_xWorld.uGrenade;
    m_pxNode->ThreadedUpdate(0.1f);
    ASSERT_EQ(m_xWorld.axThrows.size(), 1u);
    EXPECT_TRUE(m_pxNode->IsThrown());
    EXPECT_FALSE(m_pxNode->IsSwapRequested());
    EXPECT_TRUE(m_xWorld.auBarks.empty()) << "no bark from the worker";
    m_pxNode->PerFrameUpdate(0.1f);
    EXPECT_EQ(m_xWorld.auBarks, std::vector<unsigned int>{Node::kuThrowBark});

    // The new guid is already there while the animation runs, so the unchanged 999 shows that the
    // node waits for the animation and not for the guid.
    m_xWorld.bThrowing = true;
    m_xWorld.uLastCreated = kuProjectile;
    m_pxNode->ThreadedUpdate(0.1f);
    EXPECT_EQ(m_pxNode->GetProjectileGuid(), 999u) << "the throw animation still runs";
    m_xWorld.bThrowing = false;
    m_pxNode->ThreadedUpdate(0.1f);
    EXPECT_EQ(m_pxNode->GetProjectileGuid(), kuProjectile);
    // The timer still holds its full value, so watching begins with the update that finds the
    // projectile and none of that step is deducted.
    EXPECT_EQ(m_pxNode->GetWatchTimer(), Node::kfWatchTime);
    EXPECT_FALSE(m_pxNode->IsFinished());
}

TEST_F(ThrowGrenadeTest, AGrenadeResting6mFromTheThrowerIsHeardThereOneFurtherIsNot)
{
    struct Case
    {
        float fDistance, fFuse;
        bool bHeard;
    };
    // 6.0 m is still within hearing and 6.1 m is not. The last case is well inside the range but
    // has a negative fuse time, which rules it out on its own.
    constexpr Case kaxCases[] = {{6.0f, 2.0f, true}, {6.1f, 2.0f, false}, {3.0f, -1.0f, false}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.fDistance);
        m_xWorld = World();
        Node xNode(m_xBrain);
        xNode.Activate();
        m_xWorld.uOffHand = m_xWorld.uGrenade;
        xNode.ThreadedUpdate(0.1f);
        m_xWorld.uLastCreated = kuProjectile;
        xNode.ThreadedUpdate(0.1f);
        Projectile(rxCase.fDistance, rxCase.fFuse);
        xNode.ThreadedUpdate(0.1f);
        EXPECT_EQ(xNode.IsFinished(), rxCase.bHeard);
        EXPECT_TRUE(m_xWorld.axSounds.empty()) << "nothing registered from the worker";
        // The node is already finished when its projectile was heard, yet the sound is registered
        // only by this call; dropping the main-thread update of a finished node would lose it.
        xNode.PerFrameUpdate(0.1f);
        ASSERT_EQ(m_xWorld.axSounds.size(), rxCase.bHeard ? 1u : 0u);
        if (rxCase.bHeard)
        {
            EXPECT_EQ(m_xWorld.axSounds[0].uProjectile, kuProjectile);
            EXPECT_EQ(m_xWorld.axSounds[0].uThrower, Owner::kuGuid);
            EXPECT_EQ(m_xWorld.axSounds[0].xAt.x, rxCase.fDistance);
            xNode.ThreadedUpdate(0.1f);
            xNode.PerFrameUpdate(0.1f);
            EXPECT_EQ(m_xWorld.axSounds.size(), 1u) << "heard once";
        }
        xNode.Deactivate();
    }
}

TEST_F(ThrowGrenadeTest, WatchingEndsWhenTheProjectileIsGoneOrAfter8s)
{
    // No projectile was placed in the world, so the next update finds nothing under the guid and
    // ends the watch as a success.
    ThrowAndRelease();
    m_pxNode->ThreadedUpdate(0.1f);
    EXPECT_TRUE(m_pxNode->IsFinished()) << "the projectile is gone";
    EXPECT_FALSE(m_pxNode->HasFailed());

    m_pxNode->Activate();
    ASSERT_TRUE(m_pxNode->IsFinished() == false && m_pxNode->IsSwapRequested());
    // Puts the last created guid back to 999, so that the second throw again sees it change to the
    // projectile's.
    m_xWorld.uLastCreated = 999;
    ThrowAndRelease();
    // 30 m is far beyond the 6 m of hearing, so only the timer can end this watch: 7.9 s is just
    // short of 8, and another 0.2 s passes it.
    Projectile(30.0f, 2.0f);
    m_pxNode->ThreadedUpdate(7.9f);
    EXPECT_FALSE(m_pxNode->IsFinished());
    m_pxNode->ThreadedUpdate(0.2f);
    EXPECT_TRUE(m_pxNode->IsFinished()) << "8 s of watching";
    EXPECT_EQ(m_pxNode->GetProjectileGuid(), 999u);
}

TEST_F(ThrowGrenadeTest, TheEndDrawsTheWeaponUnlessAGrenadeReactionRuns)
{
    for (bool bReacting : {false, true})
    {
        SCOPED_TRACE(bReacting);
        m_xWorld = World();
        m_xWorld.bDrawn = false;
        m_xBrain.SetReactingToGrenade(bReacting);
        m_pxNode->Activate();
        EXPECT_TRUE(m_pxNode->CanTerminate());
        m_pxNode->Deactivate();
        // The clearing happens once in both cases; only drawing the weapon is left out while a
        // grenade reaction runs.
        EXPECT_EQ(m_xWorld.uCleared, 1u);
        EXPECT_EQ(m_xWorld.uDraws, bReacting ? 0u : 1u);
    }
    // The loop ends with the flag set, so it is cleared before TearDown hands the node back to the
    // brain.
    m_xBrain.SetReactingToGrenade(false);
}

TEST_F(ThrowGrenadeTest, SavedStatesCarryNothingOfTheirOwn)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxNode->WriteToChunkStream(xOut);
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, xOut.GetBuffer(), 4);
    EXPECT_EQ(uVersion, Node::kuRecordVersion);
    // Only the version word is changed, so versions 0 to 2 must all read the same length. Version
    // 3 stops after its word, which is also why losing the last byte does not make it fail.
    for (unsigned int uRead : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(uRead);
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        std::memcpy(aucBytes.data(), &uRead, 4);
        Tolva_Chunk_Memory_Stream xIn(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
        Node xNode(m_xBrain);
        EXPECT_TRUE(xNode.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), uRead <= 2 ? xOut.GetPosition() : 4u) << "a newer version reads only its word";
        Tolva_Chunk_Memory_Stream xCut(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()) - 1);
        Node xCutNode(m_xBrain);
        EXPECT_EQ(xCutNode.ReadFromChunkStream(xCut), uRead > 2) << "cut short";
    }
}
} // namespace throw_test
} // namespace zt_grenade_test

namespace zt_grenade_test
{
namespace default_world_test
{
// The built world with no actor behind the brain: the throw fails at once,
// the reaction ends at its first update, neither touches anything.
TEST(ZT_GrenadeDefaultWorldTest, WithoutAnActorBothNodesEndQuietly)
{
    // Nothing is installed in this test, so both nodes work with the default neighbours.
    Brain xBrain;
    ZT_Behaviour_BTA_ThrowGrenade xThrow(xBrain);
    xThrow.Activate();
    EXPECT_TRUE(xThrow.IsFinished() && xThrow.HasFailed());
    // Called on a node that has already failed, to cover an update and a Deactivate after a
    // refused start.
    xThrow.ThreadedUpdate(0.1f);
    xThrow.Deactivate();

    ZT_BehaviourParams_BTA_ReactToGrenade xRecord;
    ZT_Behaviour_BTA_ReactToGrenade xReact(xBrain);
    xReact.HandleParams(&xRecord);
    ASSERT_TRUE(xReact.Activate());
    xReact.PerFrameUpdate(0.1f);
    EXPECT_TRUE(xReact.IsFinished());
    EXPECT_FALSE(xReact.HasFailed());
    xReact.Deactivate();
    // Neither node may have asked the brain to make another behaviour.
    EXPECT_EQ(xBrain.uMade, 0u);
}
} // namespace default_world_test
} // namespace zt_grenade_test
