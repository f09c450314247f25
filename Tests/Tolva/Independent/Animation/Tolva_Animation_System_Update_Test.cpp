/*
 * Checks the per-frame lists of Tolva_Animation_System together with its flag helpers and bone
 * lookup tables. Animations are queued with AddToUpdateList, Update runs and empties that queue,
 * and those holding sound instances are then listed for UpdateAnimSounds. The update counter of an
 * animation shows whether it ran on the spot, in the frame's update or not at all. Because the
 * lists refer to animations owned elsewhere, the tests also destroy some between the steps and
 * expect their entries to vanish.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_SoundInstance.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace tolva_animation_system_update_test
{
class Tolva_Animation_System_UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override { Tolva_Animation_System::Test_Reset(); }
    void TearDown() override
    {
        // The animations go first, so that their destructors can still take them out of the
        // system's lists before those are reset.
        m_axAnimations.clear();
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_System::Test_Reset();
        // Only a test that called StartWorkers has a task system to shut down; the others run
        // Update without it.
        if (m_bWorkers)
        {
            Tolva_Task_System::Shutdown();
            Tolva_Task_System::Test_Reset();
        }
    }
    void StartWorkers()
    {
        Tolva_Task_System::InitialiseForHardwareThreads(4);
        m_bWorkers = true;
    }
    // The fixture owns the animation through a unique_ptr, so the returned pointer stays valid
    // when the vector grows.
    Tolva_Animation* Make()
    {
        m_axAnimations.push_back(std::make_unique<Tolva_Animation>());
        return m_axAnimations.back().get();
    }

    std::vector<std::unique_ptr<Tolva_Animation>> m_axAnimations;
    bool m_bWorkers = false;
};

TEST_F(Tolva_Animation_System_UpdateTest, AFullListUpdatesAtOnceAndEachAnimationOnceAFrame)
{
    using System = Tolva_Animation_System;
    StartWorkers();
    // One more than the list holds: 1536 entries are queued and the last call finds the list full.
    for (unsigned int u = 0; u < System::kuMaxUpdateListEntries + 1; ++u)
        System::AddToUpdateList(Make());
    Tolva_Animation* pxLast = m_axAnimations.back().get();
    // The 1537th is updated on the spot; queuing one again changes nothing.
    EXPECT_EQ(System::GetNumUpdateListEntries(), System::kuMaxUpdateListEntries);
    EXPECT_EQ(pxLast->GetNumUpdates(), 1u);
    EXPECT_EQ(m_axAnimations[0]->GetNumUpdates(), 0u);
    // The list is still full here, so an unrecognised duplicate would be updated at once. The
    // count of exactly 1 after Update shows that this does not happen.
    System::AddToUpdateList(m_axAnimations[0].get());
    EXPECT_EQ(System::GetNumUpdateListEntries(), System::kuMaxUpdateListEntries);

    System::Update();
    EXPECT_EQ(System::GetNumUpdateListEntries(), 0u);
    for (auto const& rxAnimation : m_axAnimations)
        ASSERT_EQ(rxAnimation->GetNumUpdates(), 1u);
    // The next frame queues them afresh.
    System::AddToUpdateList(m_axAnimations[0].get());
    EXPECT_EQ(System::GetNumUpdateListEntries(), 1u);
    System::Update();
    EXPECT_EQ(m_axAnimations[0]->GetNumUpdates(), 2u);
}

TEST_F(Tolva_Animation_System_UpdateTest, AttachedAndUpdateOnceAnimationsFollowTheirRules)
{
    using System = Tolva_Animation_System;
    Tolva_Animation* pxOwner = Make();
    Tolva_Animation* pxAttached = Make();
    Tolva_Animation* pxOnce = Make();
    pxAttached->SetAttachedTo(pxOwner);
    pxOnce->SetUpdateOnce(true);
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        System::AddToUpdateList(pxOwner);
        System::AddToUpdateList(pxAttached); // its owner updates it
        System::AddToUpdateList(pxOnce);
        // The owner and the update-once animation make two entries in each frame. The latter is
        // therefore still queued in frames 2 and 3, and it is Update that passes over it.
        EXPECT_EQ(System::GetNumUpdateListEntries(), 2u);
        System::Update();
    }
    EXPECT_EQ(pxOwner->GetNumUpdates(), 3u);
    EXPECT_EQ(pxAttached->GetNumUpdates(), 0u);
    EXPECT_EQ(pxOnce->GetNumUpdates(), 1u);
    EXPECT_TRUE(pxOnce->GetUpdatedOnce());
    // Clearing the mark allows exactly one further update, while the update-once setting itself
    // stays on.
    pxOnce->SetUpdatedOnce(false);
    System::AddToUpdateList(pxOnce);
    System::Update();
    EXPECT_EQ(pxOnce->GetNumUpdates(), 2u);
}

TEST_F(Tolva_Animation_System_UpdateTest, DestroyedAnimationsLeaveTheUpdateAndSoundLists)
{
    using System = Tolva_Animation_System;
    // Held apart from the animations and returned by hand at the end. The values checked next are
    // what a fresh instance must start with, -1 meaning no handle and no sound id.
    Tolva_Animation_SoundInstance* pxSound = System::AllocateSoundInstance();
    ASSERT_NE(pxSound, nullptr);
    EXPECT_EQ(pxSound->m_iHandle, -1);
    EXPECT_EQ(pxSound->m_iAnimSoundID, -1);
    EXPECT_EQ(pxSound->m_ucFlags, 0);
    EXPECT_EQ(pxSound->m_pxNext, nullptr);

    Tolva_Animation* apx[3] = {Make(), Make(), Make()};
    // Each its own: an instance hands its sounds back to the pool when it goes.
    for (Tolva_Animation* px : apx)
    {
        px->SetSoundInstances(System::AllocateSoundInstance());
        System::AddToUpdateList(px);
    }
    System::Update();
    // An animation is listed for sound servicing because it holds an instance when it is updated.
    EXPECT_EQ(System::GetNumSoundListEntries(), 3u);
    // One goes between the update and the sound servicing, one before the
    // update runs.
    for (auto& rxAnimation : m_axAnimations)
        if (rxAnimation.get() == apx[1])
            rxAnimation.reset();
    // Destroying an animation leaves a null slot in m_axAnimations, but its entry in the sound
    // list is removed.
    EXPECT_EQ(System::GetNumSoundListEntries(), 2u);
    System::UpdateAnimSounds();
    // The pass let the placeholder sounds go (none plays): one more to service.
    apx[2]->SetSoundInstances(System::AllocateSoundInstance());
    System::AddToUpdateList(apx[0]);
    System::AddToUpdateList(apx[2]);
    for (auto& rxAnimation : m_axAnimations)
        if (rxAnimation.get() == apx[0])
            rxAnimation.reset();
    EXPECT_EQ(System::GetNumUpdateListEntries(), 1u);
    System::Update();
    EXPECT_EQ(apx[2]->GetNumUpdates(), 2u);
    EXPECT_EQ(System::GetNumSoundListEntries(), 1u);
    apx[2]->ReleaseAllSounds();
    EXPECT_EQ(apx[2]->GetSoundInstances(), nullptr);
    // A sound event stops and gives its handle up; a failed start may be tried again.
    pxSound->m_uKind = Tolva_Animation_SoundInstance::KIND_SOUND_EVENT;
    pxSound->m_iHandle = 7;
    // Two flags are set to show that StopSound clears only the failed start: FLAG_LOOPED must
    // survive.
    pxSound->m_ucFlags = Tolva_Animation_SoundInstance::FLAG_START_FAILED | Tolva_Animation_SoundInstance::FLAG_LOOPED;
    pxSound->StopSound();
    EXPECT_EQ(pxSound->m_iHandle, -1);
    EXPECT_EQ(pxSound->m_ucFlags, Tolva_Animation_SoundInstance::FLAG_LOOPED);
    pxSound->m_iHandle = 8;
    pxSound->FinishedWithHandle();
    EXPECT_EQ(pxSound->m_iHandle, -1);
    System::DeallocateSoundInstance(pxSound);
    // Five instances were taken in all: one by hand, three for the animations and one more for
    // apx[2]. A count of 0 shows that destruction and ReleaseAllSounds returned theirs too.
    EXPECT_EQ(System::GetNumSoundInstances(), 0u);
}

TEST(Tolva_Animation_System_Flags, IndicesAndBitsConvertAndTriggersGiveTheirParameter)
{
    using System = Tolva_Animation_System;
    struct Case
    {
        int iIndex;
        unsigned long long uFlag;
    };
    // Indices count from 1, so index n is bit n - 1: 33 gives bit 32 and 64 gives bit 63. Anything
    // outside 1 to 64 gives no flag.
    Case const axIndices[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {33, 1ull << 32}, {64, 1ull << 63}, {65, 0}};
    for (Case const& rxCase : axIndices)
        EXPECT_EQ(System::ConvertIndexToAnimFlag(rxCase.iIndex), rxCase.uFlag) << rxCase.iIndex;
    // The way back needs exactly one bit. 16 is bit 4 and gives 5, while 3 has two bits set and
    // gives 0, as does an empty mask.
    Case const axFlags[] = {{0, 0}, {1, 1}, {0, 3}, {64, 1ull << 63}, {0, (1ull << 63) | 1}, {5, 16}};
    for (Case const& rxCase : axFlags)
        EXPECT_EQ(System::ConvertAnimFlagToIndex(rxCase.uFlag), rxCase.iIndex) << rxCase.uFlag;

    Tolva_Hierarchy_Anim_Sound xTrigger{0.2f, 1, 0.6f, 0, 0};
    // (0.3 - 0.2) / (0.6 - 0.2) = 0.25. Times beyond either end are held at 1 and 0.
    EXPECT_FLOAT_EQ(Tolva_Animation_SoundInstance::CalculatePSAParameter(xTrigger, 0.3f), 0.25f);
    EXPECT_EQ(Tolva_Animation_SoundInstance::CalculatePSAParameter(xTrigger, 0.9f), 1.0f);
    EXPECT_EQ(Tolva_Animation_SoundInstance::CalculatePSAParameter(xTrigger, 0.0f), 0.0f);
    // An empty range gives 0 instead of a division by zero, even for 0.3, which lies past its end.
    xTrigger.m_fEnd = xTrigger.m_fTime;
    EXPECT_EQ(Tolva_Animation_SoundInstance::CalculatePSAParameter(xTrigger, 0.3f), 0.0f);
}

TEST(Tolva_Animation_System_BoneTables, ThreadsAskingAtOnceShareOneTable)
{
    Tolva_Hierarchy_Skin xSkin;
    xSkin.Initialise(0, 3);
    xSkin.m_uNameHash = 11;
    xSkin.m_uSkeletonID = 1;
    xSkin.m_piBoneIDs = new int[3]{7, 8, 9};
    Tolva_Hierarchy_Anim xAnim;
    xAnim.m_uNameHash = 22;
    xAnim.m_uSkeletonID = 2;
    xAnim.m_iNumBones = 2;
    xAnim.m_puBoneIDs = new unsigned int[2]{9, 7};
    // This test has no fixture to reset the system, so the count is compared with its starting
    // value.
    unsigned int const uBefore = Tolva_Animation_System::GetNumBoneLookupTables();
    int const* apiTables[8] = {};
    std::vector<std::thread> xThreads;
    // The captured reference names this thread's own array element, which outlives the loop step,
    // so no two threads write to the same place.
    for (int const*& rpiTable : apiTables)
        xThreads.emplace_back([&rpiTable, &xSkin, &xAnim] { rpiTable = Tolva_Animation_System::GetBoneLookupTable(&xSkin, &xAnim); });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    ASSERT_NE(apiTables[0], nullptr);
    for (int const* piTable : apiTables)
        EXPECT_EQ(piTable, apiTables[0]);
    EXPECT_EQ(Tolva_Animation_System::GetNumBoneLookupTables(), uBefore + 1);
    // The table is indexed by skin bone and gives the position in the clip: bone 7 is at 1 in {9,
    // 7}, bone 8 is absent and gives -1, and bone 9 is at 0.
    EXPECT_EQ(apiTables[0][0], 1);
    EXPECT_EQ(apiTables[0][1], -1);
    EXPECT_EQ(apiTables[0][2], 0);
    // This frees the table, so the pointers in apiTables must not be read afterwards.
    Tolva_Animation_System::ReleaseAll();
    EXPECT_EQ(Tolva_Animation_System::GetNumBoneLookupTables(), 0u);
}
} // namespace tolva_animation_system_update_test
