/*
 * Checks the server and client halves of the pickup entity: taking, respawning, dropping and
 * removing it, its saved records, its collision shape, its search tree, and the effects or
 * container that show its state. Time moves by hand: server timers advance by a fixed game time
 * per Update, and the tree is refreshed when the frame number changes. The pickup list, tree,
 * extents handler and client seams are static, so both fixtures reset them around each test and
 * destroy their entities first. Client tests feed in states as update messages or a create stream
 * and compare what the recording seams were asked to do.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PickupObject.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tolva_PickupObject_Test
{
using Pickup = Tolva_ServerEntity_PickupObject;

// Owns the server pickups of a test. They sit behind unique_ptr, so the references Make returns
// stay valid while the vector grows; they end when m_xPickups is cleared.
class PickupServerTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Pickup::Reset();
        // The timers see half a second per Update, which is the step Run counts in. Changing one
        // without the other would shift the expected times.
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    void TearDown() override
    {
        // Destroying a pickup takes it off the static list, so this happens before the list is
        // reset and before the base fixture is torn down.
        m_xPickups.clear();
        Pickup::Reset();
        // The handler is a plain static pointer; left in place it would go on answering extents
        // queries in later tests.
        Tolva_Dynamic_Extents::SetExtentsHandler(nullptr);
        LocalServerWithPhysics::TearDown();
    }
    Pickup& Make(Tolva_Vector_3 const& xAt = Tolva_Vector_3())
    {
        // Guids follow the number of pickups held: the first is 7000, the ninth 7008. A pickup
        // marked destroyed still counts, because the vector keeps it until it is cleared.
        m_xPickups.emplace_back(new Pickup(Pickup::kusClassID, static_cast<unsigned int>(7000 + m_xPickups.size())));
        Pickup& rxPickup = *m_xPickups.back();
        rxPickup.ResetCollisionObject();
        rxPickup.SetPosition(xAt);
        return rxPickup;
    }
    // Runs the pickup's update for that many seconds, half a second a frame.
    static void Run(Pickup& rxPickup, float fSeconds)
    {
        // The small slack keeps a sum that lands on fSeconds from adding a frame: 4.5 gives nine
        // updates, 0.5 gives one.
        for (float f = 0.0f; f < fSeconds - 1e-4f; f += 0.5f)
            rxPickup.Update();
    }
    static bool Read(Pickup& rxPickup, Tolva_Chunk_Memory_Stream const& rxOut)
    {
        // The input covers the bytes written, not the buffer's capacity, so a reader that asks for
        // too much runs off the end instead of reading unused space.
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        return rxPickup.ReadFromChunkStream(xIn);
    }
    // The own fields from the spawn position on, as the writer lays them out.
    static void WriteFields(Tolva_Chunk_Memory_Stream& rxOut, unsigned int uVersion)
    {
        // Spawn position (1, 2, 3), then the nine values of an identity matrix. The version word
        // is not written here; the caller puts it in first.
        for (float f : {1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            rxOut << f;
        // Respawn timer 4, dropped timer 5, quantity 6, and state 1, which reads back as hidden.
        // The values differ so that a swapped or skipped field shows up in the checks.
        rxOut << 4.0f << 5.0f << 6u << 1u;
        // Later versions only append: the spawn count from 1002, the removal timer from 1003. With
        // the version word that makes 68, 72 or 76 bytes.
        if (uVersion >= 1002)
            rxOut << 3;
        if (uVersion >= 1003)
            rxOut << 2.5f;
    }

    std::vector<std::unique_ptr<Pickup>> m_xPickups;
};

TEST_F(PickupServerTest, NewPickupIsClass92WithABodyOnTheList)
{
    // Cleared first, so that the check below proves that making a pickup raises the flag. The
    // tree's rebuild after a new pickup relies on such list changes being noticed.
    Pickup::s_bListHasChanged = false;
    Pickup& rxPickup = Make();
    for (auto [usClass, bExpected] : {std::pair<unsigned short, bool>{92, true}, {2, false}, {7, false}, {0, false}})
        EXPECT_EQ(bExpected, rxPickup.IsBaseOrDerivativeOf(usClass)) << usClass;
    EXPECT_TRUE(Pickup::s_bListHasChanged);
    EXPECT_EQ(&rxPickup, Pickup::s_xList.FindEntity(rxPickup.GetGuid(), true));
    EXPECT_EQ(Pickup::kuBlueprintTypeHash, rxPickup.GetBlueprintTypeHash());
    ASSERT_NE(nullptr, rxPickup.GetPhysicsObject());
    EXPECT_EQ(Tolva_Physics_Object::TYPE_DYNAMIC, rxPickup.GetPhysicsObject()->GetType());
    EXPECT_TRUE(rxPickup.GetPhysicsObject()->IsIgnoreDynamicObjects());
    // A negative limit means unlimited respawns. The count starts at 1 because the first
    // appearance is counted as a spawn.
    EXPECT_EQ(-1, rxPickup.GetSpawnLimit());
    EXPECT_EQ(1, rxPickup.GetSpawnCount());
    m_xPickups.clear();
    // 7000 was the guid of the pickup just deleted; the list must not keep a pointer to it.
    EXPECT_EQ(nullptr, Pickup::s_xList.FindEntity(7000, false));
}

// Without a respawn time a take hides the pickup and starts a five second removal timer. Nine
// updates leave half a second, and the tenth destroys it. It must not be saved during the wait, or
// a load could bring back something already taken.
TEST_F(PickupServerTest, NoRespawnTimeRemovesThePickupFiveSecondsLater)
{
    Pickup& rxPickup = Make();
    rxPickup.Pickup();
    EXPECT_TRUE(rxPickup.IsHidden());
    EXPECT_EQ(5.0f, rxPickup.GetRemovalTimer());
    EXPECT_FALSE(rxPickup.CanBeSavedToChunk());
    Run(rxPickup, 4.5f);
    EXPECT_FALSE(rxPickup.IsDestroyed());
    EXPECT_FALSE(rxPickup.CanBeSavedToChunk());
    Run(rxPickup, 0.5f);
    EXPECT_TRUE(rxPickup.IsDestroyed());
    // Hidden all the while: no respawn ran.
    EXPECT_EQ(1, rxPickup.GetSpawnCount());
}

// With limit 2 the count goes from 1 to 2 after the first take, and the later takes bring nothing
// back. With -1 three takes give 1 + 3 = 4. With 1 the first appearance uses up the limit.
TEST_F(PickupServerTest, RespawnsWithinTheSpawnLimit)
{
    struct Case
    {
        int iLimit;
        int iCountAfterThreeTakes;
    };
    for (Case const& rxCase : {Case{2, 2}, Case{-1, 4}, Case{1, 1}})
    {
        Pickup& rxPickup = Make();
        rxPickup.SetRespawnTime(10.0f);
        rxPickup.SetSpawnLimit(rxCase.iLimit);
        rxPickup.SetSpawnPose(Tolva_Vector_3(1, 2, 3), Tolva_Matrix_3x3());
        for (int i = 0; i < 3; ++i)
        {
            rxPickup.Pickup();
            // A respawn time keeps the removal timer off, even when the spawn limit is used up:
            // such a pickup stays hidden but is not destroyed.
            EXPECT_EQ(0.0f, rxPickup.GetRemovalTimer());
            Run(rxPickup, 9.5f);
            // Nineteen updates make 9.5 seconds, one frame short of the respawn time. The next
            // half second completes the ten.
            EXPECT_TRUE(rxPickup.IsHidden());
            Run(rxPickup, 0.5f);
        }
        EXPECT_EQ(rxCase.iCountAfterThreeTakes, rxPickup.GetSpawnCount()) << rxCase.iLimit;
        // Only the unlimited case is visible at the end; the limited ones have no spawn left for
        // the third take.
        EXPECT_EQ(rxCase.iLimit < 0, !rxPickup.IsHidden()) << rxCase.iLimit;
        EXPECT_FALSE(rxPickup.IsDestroyed());
    }
}

TEST_F(PickupServerTest, DroppedLifetimeEndsOnceTheTimerPassesIt)
{
    // A lifetime of 0 means that a dropped pickup does not expire, not that it goes at once.
    for (float fLifetime : {30.0f, 0.0f})
    {
        Pickup& rxPickup = Make();
        rxPickup.SetDroppedLifetime(fLifetime);
        rxPickup.SetDropped(true);
        EXPECT_TRUE(rxPickup.IsDropped());
        // Sixty updates bring the timer to exactly 30, which is not yet past the lifetime. The
        // comparison is strict, so the frame that reaches 30.5 is the one that destroys it.
        Run(rxPickup, 30.0f);
        EXPECT_FALSE(rxPickup.IsDestroyed()) << fLifetime;
        Run(rxPickup, 0.5f);
        EXPECT_EQ(fLifetime > 0.0f, rxPickup.IsDestroyed()) << fLifetime;
        Run(rxPickup, 100.0f);
        EXPECT_EQ(fLifetime > 0.0f, rxPickup.IsDestroyed()) << fLifetime;
    }
    // Taking a dropped pickup removes it even with a respawn time.
    Pickup& rxDropped = Make();
    rxDropped.SetRespawnTime(10.0f);
    rxDropped.SetDropped(true);
    rxDropped.Pickup();
    EXPECT_EQ(5.0f, rxDropped.GetRemovalTimer());
}

TEST_F(PickupServerTest, RecordRoundTripsAndOlderLayoutsRead)
{
    Pickup& rxSource = Make();
    rxSource.SetSpawnPose(Tolva_Vector_3(1, 2, 3), Tolva_Matrix_3x3());
    rxSource.SetRespawnTime(10.0f);
    rxSource.Pickup();
    // Lets half a second pass after the take, so the respawn timer is saved in the middle of its
    // wait rather than as the take left it.
    rxSource.Update();
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxSource.WriteToChunkStream(xOut);
    // Nineteen four-byte words: the version, twelve for the spawn pose, four for timers, quantity
    // and state, then the spawn count and the removal timer. A new field changes this size and
    // needs a new version that still reads the older ones.
    EXPECT_EQ(4u * 19u, xOut.GetPosition());
    Pickup& rxCopy = Make();
    ASSERT_TRUE(Read(rxCopy, xOut));
    EXPECT_EQ(rxSource.GetSpawnPosition(), rxCopy.GetSpawnPosition());
    EXPECT_EQ(rxSource.GetPickupState(), rxCopy.GetPickupState());
    EXPECT_EQ(rxSource.GetRespawnTimer(), rxCopy.GetRespawnTimer());

    // 1001: no spawn count, no removal timer; 1002: the spawn count only.
    struct Case
    {
        unsigned int uVersion;
        int iSpawnCount;
        float fRemovalTimer;
    };
    // Fields a version lacks keep a new pickup's values, count 1 and timer 0, while those present
    // must come from the record: 3 and 2.5.
    for (Case const& rxCase : {Case{1001, 1, 0.0f}, Case{1002, 3, 0.0f}, Case{1003, 3, 2.5f}})
    {
        Tolva_Chunk_Memory_Stream xRecord(256u);
        xRecord << rxCase.uVersion;
        WriteFields(xRecord, rxCase.uVersion);
        Pickup& rxPickup = Make();
        ASSERT_TRUE(Read(rxPickup, xRecord)) << rxCase.uVersion;
        EXPECT_EQ(Tolva_Vector_3(1, 2, 3), rxPickup.GetSpawnPosition());
        EXPECT_EQ(4.0f, rxPickup.GetRespawnTimer());
        EXPECT_EQ(5.0f, rxPickup.GetDroppedTimer());
        EXPECT_EQ(6u, rxPickup.GetQuantity());
        EXPECT_TRUE(rxPickup.IsHidden());
        EXPECT_EQ(rxCase.iSpawnCount, rxPickup.GetSpawnCount()) << rxCase.uVersion;
        EXPECT_EQ(rxCase.fRemovalTimer, rxPickup.GetRemovalTimer()) << rxCase.uVersion;
    }
}

TEST_F(PickupServerTest, OldLayoutsReadThePhysicalObjectRecordToo)
{
    Tolva_ServerEntity_PhysicalObject xObject(Tolva_ServerEntity_PhysicalObject::kusClassID, 6999);
    xObject.SetHealth(0.25f);
    xObject.SetMaxHealth(0.5f);
    // A first word below 1000 (35, the physical object's version): its
    // record first, then our own version; 1000: ours, then its record.
    for (bool bOldest : {true, false})
    {
        // Larger than the other buffers because a whole physical object record goes in beside the
        // pickup's own fields.
        Tolva_Chunk_Memory_Stream xRecord(1024u);
        if (bOldest)
        {
            xObject.WriteToChunkStream(xRecord);
            xRecord << 1001;
        }
        else
        {
            xRecord << 1000u;
            xObject.WriteToChunkStream(xRecord);
        }
        // Both old layouts end in the same own fields, without spawn count or removal timer, so
        // the 1001 form serves for the 1000 record too.
        WriteFields(xRecord, 1001);
        Pickup& rxPickup = Make();
        ASSERT_TRUE(Read(rxPickup, xRecord)) << bOldest;
        EXPECT_EQ(0.25f, rxPickup.GetHealth()) << bOldest;
        EXPECT_EQ(0.5f, rxPickup.GetMaxHealth()) << bOldest;
        // Health shows that the embedded record was applied; quantity shows that the reader
        // stopped exactly at its end, since any offset would put another word here.
        EXPECT_EQ(6u, rxPickup.GetQuantity()) << bOldest;
    }
}

TEST_F(PickupServerTest, ShortOrNewerRecordsAreRefused)
{
    Tolva_Chunk_Memory_Stream xFull(256u);
    xFull << 1003u;
    WriteFields(xFull, 1003);
    // The cuts fall inside the version word, right after it, after one coordinate, inside the
    // matrix (40 bytes is the version and nine floats), and just before the last field (72 of 76
    // bytes).
    for (unsigned int uCut : {2u, 4u, 8u, 40u, 4u * 18u})
    {
        Tolva_Chunk_Memory_Stream xIn(xFull.GetBuffer(), uCut);
        Pickup& rxPickup = Make();
        // Emptied before each read, so that a message left by an earlier cut can't satisfy the
        // search below.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(rxPickup.ReadFromChunkStream(xIn)) << uCut;
        bool bSaid = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bSaid = bSaid || rxLine.find(L"record cut short") != std::wstring::npos;
        EXPECT_TRUE(bSaid) << uCut;
        // At 72 bytes the quantity is present in the record and still must not be applied: a
        // refused read leaves the value a new pickup has.
        EXPECT_EQ(0u, rxPickup.GetQuantity()) << uCut;
    }
    Tolva_Chunk_Memory_Stream xNewer(256u);
    // The fields are complete for 1003, so the unknown version alone causes the refusal.
    xNewer << 1004u;
    WriteFields(xNewer, 1003);
    EXPECT_FALSE(Read(Make(), xNewer));
}

TEST_F(PickupServerTest, AnimationStartTimeDependsOnTheGuidOnly)
{
    // Guid 0 gives exactly 1, so the range includes its upper end and callers can't assume a value
    // below 1.
    EXPECT_EQ(1.0f, Pickup::GetAnimationStartTime(0));
    for (unsigned int uGuid : {1u, 7u, 1234u, 10000000u, 0xFFFFFFFFu})
    {
        const float f = Pickup::GetAnimationStartTime(uGuid);
        EXPECT_GE(f, 0.0f) << uGuid;
        EXPECT_LE(f, 1.0f) << uGuid;
        EXPECT_EQ(f, Pickup::GetAnimationStartTime(uGuid));
    }
    EXPECT_NE(Pickup::GetAnimationStartTime(1), Pickup::GetAnimationStartTime(2));
}

Tolva_Collision_Box g_xHandlerBox(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
Tolva_Collision_Object const* HandlerForOddGuids(int, unsigned int uGuid)
{
    // A null answer for even guids lets one handler exercise both paths, its own box and the fall
    // through.
    return (uGuid & 1u) ? &g_xHandlerBox : nullptr;
}

// The order of answers is the handler, then the collision object of the entity's first skin, then
// the default box. The lookup by entity alone has no default and returns null.
TEST_F(PickupServerTest, DynamicExtentsFallBackToTheDefaultBox)
{
    // Compared by address below, so the fallback must hand out this one shared object and not an
    // equal copy.
    Tolva_Collision_Object const* const pxDefault = &Tolva_Dynamic_Extents::GetDefaultBox();
    // No handler and no object.
    EXPECT_EQ(pxDefault, Tolva_Dynamic_Extents::GetCollisionObject(-1, 424242));
    EXPECT_EQ(nullptr, Tolva_Dynamic_Extents::GetCollisionObjectForEntity(424242));
    Tolva_Bounding_Box const& rxBox = pxDefault->GetBoundingBox();
    EXPECT_EQ(Tolva_Bounding_Box(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f), rxBox);
    // A handler answers first; its null falls through.
    Tolva_Dynamic_Extents::SetExtentsHandler(&HandlerForOddGuids);
    EXPECT_EQ(&g_xHandlerBox, Tolva_Dynamic_Extents::GetCollisionObject(0, 1));
    EXPECT_EQ(pxDefault, Tolva_Dynamic_Extents::GetCollisionObject(0, 2));
    // An object whose first skin is 0, and one whose skin is not loaded.
    Pickup& rxPickup = Make();
    EXPECT_EQ(nullptr, Tolva_Dynamic_Extents::GetCollisionObjectForEntity(rxPickup.GetGuid()));
    rxPickup.SetSkinID(0, 0x12345678u);
    EXPECT_EQ(nullptr, Tolva_Dynamic_Extents::GetCollisionObjectForEntity(rxPickup.GetGuid()));
    // The handler is still set, but guid 7000 is even, so it answers null; the skin is not loaded
    // either, which leaves the default box.
    EXPECT_EQ(pxDefault, Tolva_Dynamic_Extents::GetCollisionObject(0, rxPickup.GetGuid()));
}

TEST_F(PickupServerTest, WorldBoxIsTheTurnedShapeAtThePosition)
{
    Pickup& rxPickup = Make(Tolva_Vector_3(10, 0, 0));
    Tolva_Bounding_Box xBox;
    rxPickup.GetWorldSpaceBB(xBox);
    // The default box reaches 0.3 to each side, so at x = 10 it spans 9.7 to 10.3. The tolerance
    // absorbs float rounding of the sum.
    EXPECT_NEAR(9.7f, xBox.minX, 1e-5f);
    EXPECT_NEAR(10.3f, xBox.maxX, 1e-5f);
    EXPECT_NEAR(-1.8f, xBox.minY, 1e-5f);
    EXPECT_NEAR(0.0f, xBox.maxY, 1e-5f);
    // Without a shape: the position alone.
    rxPickup.SetPhysicsObject(nullptr);
    rxPickup.GetWorldSpaceBB(xBox);
    // Minimum and maximum are the same point, so a caller still gets a usable box when there is no
    // body.
    EXPECT_EQ(Tolva_Bounding_Box(rxPickup.GetPosition(), rxPickup.GetPosition()), xBox);
}

TEST_F(PickupServerTest, TreeIsRebuiltOnAListChangeAndRefittedBetween)
{
    using Tree = Tolva_DynamicBVH<Pickup>;
    // Guids 7000 to 7007 stand four apart along x. With a half width of 0.3, the pickup at 4
    // starts at 3.7 and stays out of the query box, which ends at 1.
    for (int i = 0; i < 8; ++i)
        Make(Tolva_Vector_3(float(4 * i), 0, 0));
    const auto Found = [](Tolva_Bounding_Box const& rxBox) {
        std::set<unsigned int> xGuids;
        Pickup::GetPickupObjectBVH().QueryBox(rxBox, [&](Pickup& rx) { xGuids.insert(rx.GetGuid()); });
        return xGuids;
    };
    const Tolva_Bounding_Box xNearOrigin(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    Tolva_TimersTestAccess::SetFrameNumber(1);
    EXPECT_EQ(std::set<unsigned int>{7000}, Found(xNearOrigin));
    EXPECT_EQ(0u, Pickup::GetPickupObjectBVH().GetRefitCount());
    // A moved pickup is found where it went from the next frame on.
    m_xPickups[5]->SetPosition(Tolva_Vector_3(0.5f, 0, 0));
    // Still frame 1: the tree is brought up to date at most once a frame while the list is
    // unchanged, so the move is not seen yet.
    EXPECT_EQ(std::set<unsigned int>{7000}, Found(xNearOrigin));
    Tolva_TimersTestAccess::SetFrameNumber(2);
    EXPECT_EQ((std::set<unsigned int>{7000, 7005}), Found(xNearOrigin));
    // A move leaves the list as it was, so the tree keeps its structure and only refits its boxes,
    // which raises the count.
    EXPECT_EQ(1u, Pickup::GetPickupObjectBVH().GetRefitCount());
    // A destroyed pickup leaves at the next build; a new one joins at once.
    m_xPickups[0]->SetAsDestroyed();
    Make(Tolva_Vector_3(0, 0, 0.5f));
    Tolva_TimersTestAccess::SetFrameNumber(3);
    // The destroyed 7000 is gone although the fixture still owns it. That ownership is also why
    // the new pickup is 7008 and does not reuse a guid.
    EXPECT_EQ((std::set<unsigned int>{7005, 7008}), Found(xNearOrigin));
    EXPECT_EQ(0u, Pickup::GetPickupObjectBVH().GetRefitCount());
    for (uint32_t u = 4; u < 4 + Tree::kuRefitsBeforeRebuild; ++u)
    {
        Tolva_TimersTestAccess::SetFrameNumber(u);
        Pickup::GetPickupObjectBVH();
    }
    // One refit per frame since the rebuild in frame 3 brings the count exactly to the limit. This
    // call is in the last frame of the loop and adds none.
    EXPECT_EQ(Tree::kuRefitsBeforeRebuild, Pickup::GetPickupObjectBVH().GetRefitCount());
    Tolva_TimersTestAccess::SetFrameNumber(500);
    // With the limit used up, the next new frame builds the tree afresh and the count starts again
    // at 0.
    EXPECT_EQ(0u, Pickup::GetPickupObjectBVH().GetRefitCount());
}
using ClientPickup = Tolva_ClientEntity_PickupObject;

// Records the effects asked for, by template, and those stopped.
struct RecordingEffects : ClientPickup::EffectSeam
{
    std::vector<unsigned int> xCreated;
    std::vector<unsigned int> xStopped;
    unsigned int Create(Tolva_Vector_3 const&, Tolva_Vector_3 const& rxDirection, unsigned int uTemplate,
                        unsigned short usArgument, unsigned int uOwnerGuid) override
    {
        // Checked inside the seam, so it holds for each effect the tests below cause, whichever
        // change asked for it.
        EXPECT_EQ(Tolva_Vector_3(0.0f, -1.0f, 0.0f), rxDirection);
        EXPECT_EQ(15, usArgument);
        EXPECT_EQ(999u, uOwnerGuid);
        xCreated.push_back(uTemplate);
        // Handles run 101, 102 and so on. They must not be 0, because a pickup uses 0 to say that
        // it has no idle effect.
        return 100 + static_cast<unsigned int>(xCreated.size());
    }
    void Stop(unsigned int uHandle) override { xStopped.push_back(uHandle); }
};

struct RecordingContainers : ClientPickup::ContainerSeam
{
    std::vector<unsigned int> xStates;
    bool CreateInstance(unsigned int, Tolva_Container_InputState const&, unsigned int) override { return true; }
    void DestroyInstance(unsigned int) override {}
    // Keeps the first hash of each state in order of arrival, which is enough to tell the hidden
    // state from the on state.
    void ChangeState(unsigned int, Tolva_Container_InputState const& rxState) override { xStates.push_back(rxState.GetHash(0)); }
    void Update(unsigned int) override {}
    void RegisterShadow(unsigned int) override {}
};

// Gives client pickups a blueprint that names one effect template per event. Effects are recorded
// for all tests here, while the container seam is set only by the test that needs it.
class PickupClientTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuBlueprint = 0xB100;
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ClientPickup::Reset();
        ClientPickup::SetEffectSeam(&m_xEffects);
        // The type and its blueprint are registered before any pickup is made, since Make refers
        // to them by hash alone.
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Pickup::kuBlueprintTypeHash);
        pxType->GetBlueprints().AllocateBuckets(4);
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(kuBlueprint, 0);
        for (auto [uName, uValue] : {std::pair<unsigned int, unsigned int>{ClientPickup::kuEffectIdle, 0x1D1E},
                                     {ClientPickup::kuEffectTaken, 0x7A4E},
                                     {ClientPickup::kuEffectRespawn, 0x5E5B}})
        {
            Tolva_Value x;
            x.SetValue(uValue);
            pxBlueprint->AddParameter(uName, x);
        }
        pxType->GetBlueprints().Insert(kuBlueprint, pxBlueprint);
    }
    void TearDown() override
    {
        // The clients go first, while the seams and blueprints they were set up with still exist.
        m_xClients.clear();
        ClientPickup::Reset();
        // The static seam pointers refer to members of this fixture, which ends with the test, so
        // they must not be left set.
        ClientPickup::SetEffectSeam(nullptr);
        ClientPickup::SetContainerSeam(nullptr);
        Tolva_Blueprint_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    ClientPickup& Make(bool bBlueprint = true)
    {
        m_xClients.emplace_back(new ClientPickup(ClientPickup::kusClassID, static_cast<unsigned int>(8000 + m_xClients.size())));
        if (bBlueprint)
            m_xClients.back()->SetBlueprint(Pickup::kuBlueprintTypeHash, kuBlueprint);
        return *m_xClients.back();
    }
    static void Apply(ClientPickup& rxPickup, unsigned int uState)
    {
        // Only the state is filled in; the rest of the message keeps its defaults.
        Tolva_UpdateMsgData_PickupObject xData;
        xData.uPickupState = uState;
        rxPickup.ProcessClientUpdate(xData);
    }

    RecordingEffects m_xEffects;
    RecordingContainers m_xContainers;
    std::vector<std::unique_ptr<ClientPickup>> m_xClients;
};

TEST_F(PickupClientTest, TakenAndRespawnEffectsPlayOncePerChange)
{
    ClientPickup& rxPickup = Make();
    rxPickup.PostCreateInitialise();
    EXPECT_EQ(std::vector<unsigned int>{0x1D1E}, m_xEffects.xCreated);
    const unsigned int uIdle = rxPickup.GetIdleEffect();
    EXPECT_NE(0u, uIdle);
    // Hiding stops the idle effect by its handle, clears that handle and then plays the taken
    // effect.
    Apply(rxPickup, Pickup::kuStateHidden);
    EXPECT_TRUE(rxPickup.IsHidden());
    EXPECT_TRUE(rxPickup.IsInvisible());
    EXPECT_EQ(std::vector<unsigned int>{uIdle}, m_xEffects.xStopped);
    EXPECT_EQ(0u, rxPickup.GetIdleEffect());
    EXPECT_EQ((std::vector<unsigned int>{0x1D1E, 0x7A4E}), m_xEffects.xCreated);
    // The same state again plays nothing.
    Apply(rxPickup, Pickup::kuStateHidden);
    EXPECT_EQ(2u, m_xEffects.xCreated.size());
    Apply(rxPickup, 0);
    EXPECT_FALSE(rxPickup.IsInvisible());
    // Coming back starts a new idle effect before the respawn effect, so four effects have been
    // created in all: 101 to 104 by handle.
    EXPECT_EQ((std::vector<unsigned int>{0x1D1E, 0x7A4E, 0x1D1E, 0x5E5B}), m_xEffects.xCreated);
    EXPECT_NE(0u, rxPickup.GetIdleEffect());
    // Without a blueprint the visibility still follows; no effect plays.
    ClientPickup& rxBare = Make(false);
    Apply(rxBare, Pickup::kuStateHidden);
    EXPECT_TRUE(rxBare.IsInvisible());
    EXPECT_EQ(4u, m_xEffects.xCreated.size());
}

TEST_F(PickupClientTest, AHiddenPickupStartsNoIdleEffect)
{
    ClientPickup& rxPickup = Make();
    Apply(rxPickup, Pickup::kuStateHidden | Pickup::kuStateDropped);
    // The state change above may have recorded effects of its own; after clearing, the list shows
    // just what the initialisation starts.
    m_xEffects.xCreated.clear();
    rxPickup.PostCreateInitialise();
    EXPECT_TRUE(m_xEffects.xCreated.empty());
    EXPECT_TRUE(rxPickup.IsDropped());
}

TEST_F(PickupClientTest, CreateStreamCarriesTheState)
{
    Pickup xServer(Pickup::kusClassID, 8100);
    xServer.SetHidden(true);
    Tolva_Chunk_Memory_Stream xOut(16u);
    xServer.WriteToClientCreateStream(xOut);
    ClientPickup& rxPickup = Make();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxPickup.ReadFromClientCreateStream(xIn));
    EXPECT_TRUE(rxPickup.IsHidden());
    // Two bytes can't hold the state word, so the read must report failure instead of taking a
    // partial state.
    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), 2u);
    EXPECT_FALSE(Make().ReadFromClientCreateStream(xShort));
}

TEST_F(PickupClientTest, ContainerFollowsTheState)
{
    // Set before InitContainer, so that the container is created through the recorder.
    ClientPickup::SetContainerSeam(&m_xContainers);
    ClientPickup& rxPickup = Make();
    Tolva_Blueprint xBlueprint;
    Tolva_Value x;
    x.SetValue(0xC0DEu);
    // The fixture's blueprint has no container, so this local one supplies the parameter and is
    // read directly by InitialiseFromBlueprint.
    xBlueprint.AddParameter(Tolva_GetHashID("Container"), x);
    rxPickup.InitialiseFromBlueprint(xBlueprint);
    rxPickup.InitContainer();
    ASSERT_TRUE(rxPickup.HasContainer());
    Apply(rxPickup, Pickup::kuStateHidden);
    // With a container the object stays visible: the container shows the state.
    EXPECT_FALSE(rxPickup.IsInvisible());
    rxPickup.Update();
    Apply(rxPickup, 0);
    rxPickup.Update();
    // Exactly two changes, hidden and then on: creating the container reports no state, and an
    // update does not repeat one.
    EXPECT_EQ((std::vector<unsigned int>{ClientPickup::kuHiddenStateHash, Tolva_Container_InputState::s_xOnState.GetHash(0)}),
              m_xContainers.xStates);
}
} // namespace Tolva_PickupObject_Test
