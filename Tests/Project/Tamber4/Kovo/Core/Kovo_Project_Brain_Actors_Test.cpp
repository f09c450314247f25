// The actor brain's default answer to whether a guid is an AI actor: a
// server actor without the player flag; a player's actor or a guid no
// server actor has is not. A brain fighting another AI keeps its threat in
// combat without a last-known-position record. An actor is incapacitated
// in its downed stance. A brain resumed after a load turns on from its
// actor's aim and movement direction as read, its knowledge updates where
// the saved brain's stood in their period, paused when the saved one was.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kovo_project_brain_actors_test
{
namespace
{
class KovoProjectBrainActors : public ZT_SquadActionTestFixture
{
};

TEST_F(KovoProjectBrainActors, AnAIActorIsAServerActorWithoutThePlayerFlag)
{
    ZT_ServerEntity_Actor& rxSoldier = MakeActor(8300);
    ZT_ServerEntity_Actor& rxOther = MakeActor(8301);
    Kovo_Project_BrainNeighbours const& rxN = Kovo_Project_BrainNeighbours::Get();
    EXPECT_TRUE(rxN.IsAIActor(8301));
    EXPECT_FALSE(rxN.IsAIActor(8302)) << "no actor";
    EXPECT_FALSE(rxN.IsAIActor(999));
    Kovo_Project_Brain const* const pxBrain = rxSoldier.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    EXPECT_TRUE(pxBrain->TargetIsAIActor(8301));
    EXPECT_EQ(pxBrain->GetKnownLKPState(8301), 4u) << "combat against another AI keeps no record";
    rxOther.SetFlags(rxOther.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    EXPECT_FALSE(rxN.IsAIActor(8301)) << "a player's actor";
    EXPECT_FALSE(pxBrain->TargetIsAIActor(8301));
    EXPECT_EQ(pxBrain->GetKnownLKPState(8301), 0u);
}

TEST_F(KovoProjectBrainActors, AnActorIsIncapacitatedInItsDownedStance)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8310);
    Kovo_Project_BrainNeighbours const& rxN = Kovo_Project_BrainNeighbours::Get();
    EXPECT_FALSE(rxN.IsIncapacitated(8310)) << "standing";
    rxActor.SetFlags(rxActor.GetFlags() | ZT_ServerEntity_Actor::kuFlagPlayer);
    rxActor.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    EXPECT_TRUE(rxN.IsIncapacitated(8310));
    rxActor.SetStance(ZT_ACTORSTANCE_PRONE, false, true);
    EXPECT_FALSE(rxN.IsIncapacitated(8310)) << "prone is not downed";
    EXPECT_FALSE(rxN.IsIncapacitated(8311)) << "no actor";
}
TEST_F(KovoProjectBrainActors, AResumedBrainTurnsOnFromItsActorsAimAndMovementDirection)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8320);
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    // Of unit length, but not to the bit of a normalised one.
    Tolva_Vector_3 const xAim(0.1509048f, 0.001707407f, -0.9885469f), xMovement(-0.8f, 0.0f, 0.6f);
    rxActor.SetAimDirection(xAim);
    rxActor.SetMovementDirection(xMovement);
    // As read from a checkpoint: not running until it resumes.
    pxBrain->OnDeactivate();
    ASSERT_FALSE(pxBrain->IsActive());
    pxBrain->ResumeAfterLoad();
    ASSERT_TRUE(pxBrain->IsActive());
    for (Tolva_Vector_3 const& rxDirection : {pxBrain->GetBrainLookDirection(), pxBrain->GetBrainAimDirection()})
        EXPECT_TRUE(rxDirection.x == xAim.x && rxDirection.y == xAim.y && rxDirection.z == xAim.z);
    for (Tolva_Vector_3 const& rxDirection : {pxBrain->GetCurrentMovementDirection(), pxBrain->GetDesiredMovementDirection()})
        EXPECT_TRUE(rxDirection.x == xMovement.x && rxDirection.y == xMovement.y && rxDirection.z == xMovement.z);
    // A running brain resumed again keeps its own; one not of unit length
    // is made so.
    rxActor.SetAimDirection(Tolva_Vector_3(0.6f, 0.0f, 0.6f));
    pxBrain->ResumeAfterLoad();
    EXPECT_EQ(xAim.x, pxBrain->GetBrainLookDirection().x);
    pxBrain->OnDeactivate();
    pxBrain->ResumeAfterLoad();
    EXPECT_FLOAT_EQ(0.70710678f, pxBrain->GetBrainLookDirection().x);
    EXPECT_FLOAT_EQ(0.70710678f, pxBrain->GetBrainAimDirection().z);
}

// The record carries the look the brain's behaviours last asked for, which
// the actor's aim had not taken up yet: the resumed brain looks there and
// aims from the actor's aim, so its next aim update turns on as the saved
// one's would have. A record of the version before it looks along the aim.
TEST_F(KovoProjectBrainActors, AResumedBrainLooksWhereItsRecordSays)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8325);
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    Tolva_Vector_3 const xAim(0.2989989f, 0.0f, 0.9542536f), xLook(0.3162273f, 0.0f, 0.9486835f);
    rxActor.SetAimDirection(xAim);
    Kovo_Brain::SetParams xOverride;
    xOverride.m_bOverride = true;
    pxBrain->SetLookDirection(xLook, xOverride);
    std::vector<unsigned char> const xSaved = Tolva_FuzzRecordBytes(*pxBrain);
    std::vector<unsigned char> xOlder(xSaved.begin(), xSaved.end() - 25);
    unsigned int const uOlder = 54;
    std::memcpy(xOlder.data(), &uOlder, 4);
    for (bool const bCurrent : {true, false})
    {
        SCOPED_TRACE(bCurrent ? "current version" : "version 54");
        std::vector<unsigned char> const& rxRecord = bCurrent ? xSaved : xOlder;
        pxBrain->OnDeactivate();
        pxBrain->SetLookDirection(Tolva_Vector_3(1.0f, 0.0f, 0.0f), xOverride);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxRecord.data()), static_cast<unsigned int>(rxRecord.size()));
        ASSERT_TRUE(pxBrain->ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetBytesLeft(), 0u);
        pxBrain->ResumeAfterLoad();
        Tolva_Vector_3 const& rxExpected = bCurrent ? xLook : xAim;
        Tolva_Vector_3 const& rxLook = pxBrain->GetBrainLookDirection();
        EXPECT_TRUE(rxLook.x == rxExpected.x && rxLook.y == rxExpected.y && rxLook.z == rxExpected.z);
        EXPECT_EQ(pxBrain->GetBrainAimDirection().x, xAim.x);
    }
}
} // namespace

// The record carries where the knowledge update stood in its period: the
// resumed brain's runs when the saved one's would have. A record of the
// version before it (the same bytes without the phase) starts it afresh.
TEST_F(KovoProjectBrainActors, AResumedBrainsKnowledgeUpdatesStandWhereTheSavedOnesStood)
{
    ZT_ServerEntity_Actor& rxActor = MakeActor(8330);
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    Kovo_Scheduler* const pxScheduler = Kovo_System::GetKnowledgeUpdateScheduler();
    ASSERT_NE(pxScheduler, nullptr);
    ASSERT_TRUE(pxScheduler->SetPhase(pxBrain->GetKnowledgeUpdateHandle(), 0.1875f, true));
    std::vector<unsigned char> const xSaved = Tolva_FuzzRecordBytes(*pxBrain);
    // The phase (5 bytes), the slot (4) and the look (25) end the record.
    std::vector<unsigned char> xOlder(xSaved.begin(), xSaved.end() - 34);
    unsigned int const uOlder = 52;
    std::memcpy(xOlder.data(), &uOlder, 4);
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> const& rxRecord;
        float fSinceLast;
        bool bRequested;
    };
    Case const axCases[] = {{"current version", xSaved, 0.1875f, true}, {"version 52", xOlder, 0.0f, false}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        pxBrain->OnDeactivate();
        ASSERT_EQ(pxBrain->GetKnowledgeUpdateHandle(), -1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(c.rxRecord.data()), static_cast<unsigned int>(c.rxRecord.size()));
        ASSERT_TRUE(pxBrain->ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetBytesLeft(), 0u);
        pxBrain->ResumeAfterLoad();
        float fSinceLast = -1.0f;
        bool bRequested = !c.bRequested;
        ASSERT_TRUE(pxBrain->GetKnowledgeUpdatePhase(fSinceLast, bRequested));
        EXPECT_EQ(fSinceLast, c.fSinceLast);
        EXPECT_EQ(bRequested, c.bRequested);
    }
    // Taken up once: a brain that runs on and resumes again keeps its own.
    ASSERT_TRUE(pxScheduler->SetPhase(pxBrain->GetKnowledgeUpdateHandle(), 0.0625f, false));
    pxBrain->ResumeAfterLoad();
    float fSinceLast = 0.0f;
    bool bRequested = true;
    ASSERT_TRUE(pxBrain->GetKnowledgeUpdatePhase(fSinceLast, bRequested));
    EXPECT_EQ(fSinceLast, 0.0625f);
    EXPECT_FALSE(bRequested);
}

// A brain paused when the checkpoint was taken (a seated driver's, whose
// vehicle seats him again without pausing him) resumes paused and out of
// its squad; one saved running resumes running, in its squad; one saved
// inactive stays inactive.
TEST_F(KovoProjectBrainActors, AResumedBrainIsPausedWhenTheSavedOneWas)
{
    ZT_ServerEntity_Squad& rxSquad = MakeSquad(8340, {8341});
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(8341);
    ASSERT_NE(pxActor, nullptr);
    Kovo_Project_Brain* const pxBrain = pxActor->GetProjectBrain();
    ASSERT_NE(pxBrain, nullptr);
    ASSERT_TRUE(rxSquad.IsMemberOfSquad(8341));
    for (bool const bPaused : {true, false})
    {
        SCOPED_TRACE(bPaused ? "saved paused" : "saved running");
        if (bPaused)
            pxBrain->OnPause();
        EXPECT_EQ(rxSquad.IsMemberOfSquad(8341), !bPaused);
        std::vector<unsigned char> const xSaved = Tolva_FuzzRecordBytes(*pxBrain);
        // As read from a checkpoint: running, but not active until it resumes.
        pxBrain->OnUnpause();
        pxBrain->OnDeactivate();
        ASSERT_FALSE(pxBrain->IsPaused());
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xSaved.data()), static_cast<unsigned int>(xSaved.size()));
        ASSERT_TRUE(pxBrain->ReadFromChunkStream(xIn));
        EXPECT_FALSE(pxBrain->IsPaused()) << "the owner's messages, not the record, pause a brain read for a level";
        pxBrain->ResumeAfterLoad();
        EXPECT_TRUE(pxBrain->IsActive());
        EXPECT_EQ(pxBrain->IsPaused(), bPaused);
        EXPECT_EQ(rxSquad.IsMemberOfSquad(8341), !bPaused);
        // Taken up once: resumed again, it stays as it is.
        pxBrain->OnUnpause();
        pxBrain->ResumeAfterLoad();
        EXPECT_FALSE(pxBrain->IsPaused());
    }
    // One saved inactive on its active actor (never switched on) is not
    // resumed by its owner: it stays inactive, out of its squad.
    pxBrain->OnDeactivate();
    std::vector<unsigned char> const xInactive = Tolva_FuzzRecordBytes(*pxBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xInactive.data()), static_cast<unsigned int>(xInactive.size()));
    ASSERT_TRUE(pxBrain->ReadFromChunkStream(xIn));
    pxActor->ResumeLoadedBrain();
    EXPECT_FALSE(pxBrain->IsActive());
    EXPECT_FALSE(rxSquad.IsMemberOfSquad(8341));
}

// The record carries the knowledge update's slot too: read brains resumed
// in the other order take their saved slots again, so their knowledge
// updates run in the saved order.
TEST_F(KovoProjectBrainActors, ResumedBrainsKnowledgeUpdatesKeepTheSavedOrder)
{
    Kovo_Project_Brain* const apxBrains[2] = {MakeActor(8340).GetProjectBrain(), MakeActor(8341).GetProjectBrain()};
    ASSERT_TRUE(apxBrains[0] && apxBrains[1]);
    int const aiSaved[2] = {apxBrains[0]->GetKnowledgeUpdateSlot(), apxBrains[1]->GetKnowledgeUpdateSlot()};
    ASSERT_GE(aiSaved[0], 0);
    ASSERT_LT(aiSaved[0], aiSaved[1]);
    std::vector<unsigned char> const axSaved[2] = {Tolva_FuzzRecordBytes(*apxBrains[0]), Tolva_FuzzRecordBytes(*apxBrains[1])};
    for (unsigned int u = 0; u < 2; ++u)
    {
        apxBrains[u]->OnDeactivate();
        ASSERT_EQ(apxBrains[u]->GetKnowledgeUpdateSlot(), -1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axSaved[u].data()), static_cast<unsigned int>(axSaved[u].size()));
        ASSERT_TRUE(apxBrains[u]->ReadFromChunkStream(xIn));
    }
    apxBrains[1]->ResumeAfterLoad();
    apxBrains[0]->ResumeAfterLoad();
    EXPECT_EQ(apxBrains[0]->GetKnowledgeUpdateSlot(), aiSaved[0]);
    EXPECT_EQ(apxBrains[1]->GetKnowledgeUpdateSlot(), aiSaved[1]);
    EXPECT_EQ(Kovo_System::GetKnowledgeUpdateScheduler()->GetNumReservedSlots(), 0u);
}
} // namespace kovo_project_brain_actors_test
