/*
 * Drives the effect system from outside: effects are created from registered templates, commands
 * are sent by handle, and the outcome is read back after a step. Destroy, start and stop requests
 * take hold at the next UpdateDependencies, and a dead effect is deleted one step later, which is
 * why many checks run the step twice. The fixture brings up the resource system before the effect
 * system, registers one template and takes everything down in reverse. The last two tests stand
 * outside the fixture and do the same set-up and shutdown themselves.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestTemplates.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <thread>
#include <vector>

namespace tolva_pfx_system_test
{
constexpr unsigned int kuBlast = 0x600Du;

// An effect template with one quiet source, four seconds long, stored under no bank.
class PFXSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // The quiet source has to be registered before any effect is created, because the template
        // added next names it by hash and an effect without a resolved source dies.
        Tolva_PFX_TestAddQuietSource();
        m_pxTemplate = AddTemplate(kuBlast, 0u);
    }
    void TearDown() override
    {
        // Groups go while the templates still exist, because Reset writes to them: it sets
        // m_pxGroup of the member templates back to null.
        Tolva_PFX_Group::Reset();
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // The storage owns the new template from AddResource on, so no test deletes it. The returned
    // pointer lets a test change records or flags and read the use count.
    static Tolva_PFX_Effect_Template* AddTemplate(unsigned int uHash, uint32_t uFlags)
    {
        auto* pxTemplate = new Tolva_PFX_Effect_Template;
        pxTemplate->m_xSources.resize(1);
        pxTemplate->m_xSources[0].m_uTemplateHash = kuPFXTestQuietSource;
        pxTemplate->m_fDuration = 4.0f;
        pxTemplate->m_uFlags = uFlags;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(uHash, pxTemplate);
        return pxTemplate;
    }
    // With the default flags an effect plays from the moment it is created. The result is 0 when
    // no handle could be given.
    static unsigned int Create(unsigned int uHash = kuBlast, uint16_t usFlags = 0xF)
    {
        return Tolva_PFX_System::CreateEffect(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), uHash, nullptr, usFlags, 7, nullptr);
    }
    Tolva_PFX_Effect_Template* m_pxTemplate = nullptr;
};

TEST_F(PFXSystem, HandlesCountFromOneAndADestroyedHandleIsGoneAfterTheFirstStep)
{
    // Handle numbers run on by attempt: 1 and 2 go to the two live effects, hash 0 takes no
    // number, the unknown hash uses up 3 although it returns 0, and the last Create therefore gets
    // 4.
    unsigned int uFirst = Create();
    unsigned int const uSecond = Create();
    EXPECT_EQ(uFirst, 1u);
    EXPECT_EQ(uSecond, 2u);
    EXPECT_EQ(Create(0), 0u) << "hash 0";
    EXPECT_EQ(Create(0xBAD), 0u) << "unknown hash";
    EXPECT_EQ(m_pxTemplate->m_iUseCount, 2);
    // DestroyEffect clears the variable it is given, so a copy is needed to follow the effect
    // through its last two steps.
    unsigned int const uKept = uFirst;
    Tolva_PFX_System::DestroyEffect(uFirst);
    EXPECT_EQ(uFirst, 0u) << "the caller's handle reads 0 at once";
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uKept), Tolva_PFX_Effect::STATE_PLAYING) << "applied at the next first step";
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uKept), Tolva_PFX_Effect::STATE_DEAD);
    // The first step turned the effect dead but left it reachable by handle. This one deletes it,
    // and that is when the template's use count drops from 2 to 1.
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uKept), nullptr);
    EXPECT_EQ(m_pxTemplate->m_iUseCount, 1);
    EXPECT_EQ(Create(), 4u) << "handles are never reused (the unknown hash's effect took 3)";
}

// An effect needs one source whose templates resolve; one without any is
// dead at once, gets no handle and is deleted at the next first step,
// giving its template use back.
TEST_F(PFXSystem, AnEffectWithoutAnyResolvedSourceDies)
{
    constexpr unsigned int kuOrphanSource = 0x0F0Au; // names no particle template
    constexpr unsigned int kuTrail = 0x7A11u;
    // This source template is found by its own hash, but the particle template it names was never
    // registered, so the lookup fails one level further down.
    auto* pxOrphan = new Tolva_PFX_Source_Template;
    pxOrphan->m_uParticleTemplateHash = 0xBADu;
    Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuOrphanSource, pxOrphan);
    Tolva_PFX_TrailTemplateStorage::GetResourceSet().AddResource(kuTrail, new Tolva_PFX_Trail_Template);
    struct Record
    {
        unsigned int m_uHash;
        bool m_bTrail;
    };
    struct Case
    {
        char const* m_szName;
        std::vector<Record> m_xRecords;
        bool m_bLives;
    };
    // One resolved record is enough for an effect to live, whatever the others do. A trail record
    // is looked up among the trail templates and needs no particle template.
    Case const axCases[] = {
        {"a particle record of hash 0", {{0u, false}}, false},
        {"unknown particle and trail templates", {{0xBADu, false}, {0xBADu, true}}, false},
        {"a source template without its particle template", {{kuOrphanSource, false}}, false},
        {"one of two records resolved", {{0xBADu, false}, {kuPFXTestQuietSource, false}}, true},
        {"a trail template alone", {{kuTrail, true}}, true},
    };
    for (Case const& rxCase : axCases)
    {
        // The shared template can be rewritten here because no effect uses it: each round ends
        // with no effects left and a use count of 0.
        m_pxTemplate->m_xSources.assign(rxCase.m_xRecords.size(), Tolva_PFX_SourceRecord());
        for (size_t u = 0; u < rxCase.m_xRecords.size(); ++u)
        {
            m_pxTemplate->m_xSources[u].m_uTemplateHash = rxCase.m_xRecords[u].m_uHash;
            m_pxTemplate->m_xSources[u].m_bTrailSource = rxCase.m_xRecords[u].m_bTrail;
        }
        unsigned int uHandle = Create();
        EXPECT_EQ(uHandle != 0u, rxCase.m_bLives) << rxCase.m_szName;
        // Two steps cover both outcomes: a living effect needs one to die and another to be
        // deleted, while one that was dead from the start is gone after the first. For the latter
        // the handle passed here is 0.
        Tolva_PFX_System::DestroyEffect(uHandle);
        Tolva_PFX_System::UpdateDependencies();
        Tolva_PFX_System::UpdateDependencies();
        EXPECT_EQ(Tolva_PFX_System::GetNumEffects(), 0u) << rxCase.m_szName;
        EXPECT_EQ(m_pxTemplate->m_iUseCount, 0) << rxCase.m_szName;
    }
}

TEST_F(PFXSystem, The2049thEffectGetsNoHandle)
{
    for (uint32_t u = 0; u < Tolva_PFX_System::kuMaxEffects; ++u)
        ASSERT_NE(Create(), 0u) << u;
    // At the limit a further Create is refused with 0, and the effect count stays where it was.
    EXPECT_EQ(Create(), 0u);
    EXPECT_EQ(Tolva_PFX_System::GetNumEffects(), Tolva_PFX_System::kuMaxEffects);
}

TEST_F(PFXSystem, CommandsApplyInOrderAndDormantEffectsWait)
{
    // These flags make the effect start dormant, and also return to dormant after an immediate
    // stop where the default flags would let it die.
    unsigned int const uDormant = Create(kuBlast, 0x18F);
    unsigned int const uPlaying = Create();
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uDormant), Tolva_PFX_Effect::STATE_DORMANT);
    // All four commands wait for the same step. The order shows in the result: had the stop been
    // applied before the start, uDormant would end up playing.
    Tolva_PFX_System::StartEffect(uDormant);
    Tolva_PFX_System::SetEffectTimeScaleOverride(uPlaying, 0.5f);
    Tolva_PFX_System::SetEffectInvisibleByAttachment(uPlaying, true);
    Tolva_PFX_System::StopEffect(uDormant, true);
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uDormant), Tolva_PFX_Effect::STATE_DORMANT) << "started, then stopped at once: kept";
    Tolva_PFX_Effect const* const pxPlaying = Tolva_PFX_System::GetEffect(uPlaying);
    ASSERT_NE(pxPlaying, nullptr);
    EXPECT_EQ(pxPlaying->GetTimeScale(), 0.5f);
    EXPECT_TRUE(pxPlaying->IsInvisibleByAttachment());
    // A gentle stop lets the sources run out first. The quiet source has nothing left to finish,
    // so the effect is dead within the same step.
    Tolva_PFX_System::StopEffect(uPlaying, false);
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uPlaying), Tolva_PFX_Effect::STATE_DEAD) << "stopped; its quiet source is idle";
    Tolva_PFX_System::StartEffect(uPlaying);
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uPlaying), nullptr) << "a dead effect is never revived";
}

TEST_F(PFXSystem, ALoopsAgeAfterTheWrapIsTheIncrement)
{
    // Looping belongs to the template, so the effect that is to play once needs a template of its
    // own.
    m_pxTemplate->m_uFlags = Tolva_PFX_Effect_Template::kuFlagLooping;
    unsigned int const uLoop = Create();
    AddTemplate(0x2, 0u);
    unsigned int const uOnce = Create(0x2);
    // 1.5 seconds are 0.375 of the 4-second life.
    for (int i = 0; i < 2; ++i)
        Tolva_PFX_TestFrame(1.5f);
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uLoop), 0.75f);
    // The third step would bring the age to 1.125. The loop does not carry the excess 0.125 over
    // but starts again at the full increment, 1.5 / 4 = 0.375.
    Tolva_PFX_TestFrame(1.5f);
    EXPECT_FLOAT_EQ(Tolva_PFX_System::GetEffectAge(uLoop), 0.375f) << "restarted: the age is that step's increment";
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uLoop), Tolva_PFX_Effect::STATE_PLAYING);
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uOnce), Tolva_PFX_Effect::STATE_DEAD) << "past its life without looping";
}

TEST_F(PFXSystem, ASourceWaitsForItsStartDelay)
{
    // The added record gets no template hash. The effect lives through record 0, and the start
    // delay of record 1 is still followed.
    m_pxTemplate->m_xSources.resize(2);
    m_pxTemplate->m_xSources[1].m_fStartDelay = 2.0f; // of a 4-second life: past age 0.5
    unsigned int const uHandle = Create();
    Tolva_PFX_Effect const* const pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    // Four frames of 0.5 seconds make 2 of 4 seconds, an age of exactly 0.5 with no rounding,
    // since each increment is 0.125. A source starts when the age is greater than its delay
    // fraction, so the short extra frame is what tips it over.
    for (int i = 0; i < 4; ++i)
        Tolva_PFX_TestFrame(0.5f);
    EXPECT_FLOAT_EQ(pxEffect->GetAge(), 0.5f);
    EXPECT_FALSE(pxEffect->IsSourceStarted(1)) << "at 0.5 exactly: not yet";
    EXPECT_EQ(pxEffect->GetSourceUpdateCount(1), 0u);
    EXPECT_EQ(pxEffect->GetSourceUpdateCount(0), 4u);
    Tolva_PFX_TestFrame(0.01f);
    EXPECT_TRUE(pxEffect->IsSourceStarted(1));
    EXPECT_EQ(pxEffect->GetSourceUpdateCount(1), 1u);
    EXPECT_FALSE(pxEffect->IsSourceStarted(2)) << "past the records";
}

TEST_F(PFXSystem, ALostMoveAnswersFalseAndKeepsTheHandle)
{
    unsigned int uHandle = Create();
    Tolva_Matrix_3x3 const xOrientation;
    // Fills the move queue without a step in between, since a step would empty it. The z value
    // numbers the moves, so the final position tells which one was applied last.
    for (uint32_t u = 0; u < Tolva_PFX_System::kuSetPosAndOriQueueSize; ++u)
        ASSERT_TRUE(Tolva_PFX_System::SetEffectPosition(uHandle, Tolva_Vector_3(1.0f, 2.0f, static_cast<float>(u)), &xOrientation, false));
    // A full queue and an unknown effect both answer false. The handle tells them apart: it is
    // kept here, so the caller can try again, and cleared when the effect is not found.
    EXPECT_FALSE(Tolva_PFX_System::SetEffectPosition(uHandle, Tolva_Vector_3(9.0f, 9.0f, 9.0f), nullptr, false));
    EXPECT_NE(uHandle, 0u);
    Tolva_PFX_System::UpdateDependencies();
    // The queue holds 2048 moves, numbered 0 to 2047, so the last accepted one leaves z at 2047
    // and the refused one would have left 9.
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uHandle)->GetPosition().z, 2047.0f) << "the moves applied in order; the lost one is not";
    unsigned int uGone = 999;
    EXPECT_FALSE(Tolva_PFX_System::SetEffectPosition(uGone, Tolva_Vector_3(0.0f, 0.0f, 0.0f), nullptr, false));
    EXPECT_EQ(uGone, 0u) << "not found: the handle is cleared";
}

TEST_F(PFXSystem, CommandsFromManyThreadsAllArrive)
{
    std::vector<unsigned int> xHandles;
    for (int i = 0; i < 4; ++i)
        xHandles.push_back(Create());
    std::vector<std::thread> xThreads;
    // Each thread writes to one effect of its own. The order between threads is open, but within
    // one thread it is fixed, so each effect must end at the last value, 99. The handle is
    // captured by value because the loop variable changes while the threads run.
    for (unsigned int uHandle : xHandles)
        xThreads.emplace_back([uHandle] {
            for (int i = 0; i < 100; ++i)
                Tolva_PFX_System::SetEffectTimeScaleOverride(uHandle, static_cast<float>(i));
        });
    // All threads are joined before the step, so the commands are applied with no writer still
    // running.
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    Tolva_PFX_System::UpdateDependencies();
    for (unsigned int uHandle : xHandles)
        EXPECT_EQ(Tolva_PFX_System::GetEffect(uHandle)->GetTimeScale(), 99.0f) << "each thread's commands stay in order";
}

TEST_F(PFXSystem, GroupsStopTheOldestGentlyThenKillIt)
{
    Tolva_PFX_Group* const pxGroup = Tolva_PFX_Group::CreateGroup(2, 3);
    // Links the template to the group. From here on each effect created from it enters the group
    // by itself, without a call to Add.
    pxGroup->AddEffectTemplate(kuBlast);
    ASSERT_EQ(m_pxTemplate->m_pxGroup, pxGroup);
    unsigned int const uFirst = Create();
    Create();
    unsigned int const uThird = Create();
    EXPECT_EQ(pxGroup->GetEntryCount(), 3u);
    // A frame of zero length applies the waiting commands without ageing anything, so a death here
    // comes from the group and not from the end of the four-second life.
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(uFirst), Tolva_PFX_Effect::STATE_DEAD) << "stopped gently (its quiet source is idle)";
    // The oldest is dead but still listed until deleted: the next effect recycles its entry.
    unsigned int const uFourth = Create();
    EXPECT_EQ(pxGroup->GetEntryCount(), 3u);
    Tolva_PFX_TestFrame(0.0f);
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uFirst), nullptr);
    // Three live entries: a fifth stops the oldest and takes no more room than the hard limit.
    unsigned int const uFifth = Create();
    Tolva_PFX_TestFrame(0.0f);
    EXPECT_EQ(pxGroup->GetEntryCount(), 3u);
    EXPECT_NE(Tolva_PFX_System::GetEffect(uThird), nullptr);
    EXPECT_NE(Tolva_PFX_System::GetEffect(uFourth), nullptr);
    EXPECT_NE(Tolva_PFX_System::GetEffect(uFifth), nullptr);
    Tolva_PFX_Group::Reset();
    EXPECT_EQ(m_pxTemplate->m_pxGroup, nullptr);
}

TEST(PFXGroup, SoftTwoHardThreeStopsGentlyThenKills)
{
    // A group driven directly, over live effects (an entry without an effect would be recycled first).
    Tolva_Resource_System::Initialise();
    Tolva_PFX_System::Initialise();
    Tolva_PFX_TestAddQuietSource();
    // This template is not linked to a group, so creating the four effects fills no list and the
    // test decides when each handle is added. The long duration keeps them from ending by age.
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = kuPFXTestQuietSource;
    pxTemplate->m_fDuration = 1000.0f;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(1, pxTemplate);
    unsigned int auHandles[4];
    for (unsigned int& ruHandle : auHandles)
        ruHandle = Tolva_PFX_System::CreateEffect(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), 1, nullptr, 0x8F, 0, nullptr);
    Tolva_PFX_Group xGroup(2, 3);
    // With limits 2 and 3, the first two handles simply enter. The third finds two entries, marks
    // the oldest as stopping and still gets in. The fourth finds three, so handle 0 loses its
    // entry and the count stays at 3.
    xGroup.Add(auHandles[0]);
    xGroup.Add(auHandles[1]);
    xGroup.Add(auHandles[2]); // the soft limit: the oldest is stopped gently
    ASSERT_EQ(xGroup.GetEntryCount(), 3u);
    EXPECT_TRUE(xGroup.GetEntries()[0].m_bStopping);
    xGroup.Add(auHandles[3]); // the hard limit: the oldest is killed and its entry taken
    EXPECT_EQ(xGroup.GetEntryCount(), 3u);
    // Looks through all entries because the place the new handle takes is not part of what is
    // tested.
    for (uint32_t u = 0; u < xGroup.GetEntryCount(); ++u)
        EXPECT_NE(xGroup.GetEntries()[u].m_uHandle, auHandles[0]);
    // The group's stops are commands like any others, so the effect's state changes with this step
    // and not inside Add.
    Tolva_PFX_System::UpdateDependencies();
    // Dormant-on-finish effects stay: the kill was an immediate stop.
    EXPECT_EQ(Tolva_PFX_System::GetEffectState(auHandles[0]), Tolva_PFX_Effect::STATE_DORMANT);
    xGroup.Remove(auHandles[3]);
    // Removing a handle that is not listed changes nothing: the count goes from 3 to 2 through the
    // line above alone.
    xGroup.Remove(12345);
    EXPECT_EQ(xGroup.GetEntryCount(), 2u);
    // The soft limit is held down to the hard one, so 5 and 0 give 0 and 0.
    Tolva_PFX_Group xClosed(5, 0);
    xClosed.Add(auHandles[1]);
    EXPECT_EQ(xClosed.GetEntryCount(), 0u) << "hard limit 0 admits nothing";
    EXPECT_EQ(xClosed.GetSoftLimit(), 0u);
    Tolva_PFX_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}

TEST(PFXTemplateStorage, ABankGoesButTemplatesInUseStayUntilTheirLastEffect)
{
    Tolva_Resource_System::Initialise();
    Tolva_PFX_System::Initialise();
    auto& rxSet = Tolva_PFX_EffectTemplateStorage::GetResourceSet();
    // The current bank index is shared static state that decides where a resource is filed. It is
    // saved here and put back once both banks have been filled.
    int const iSavedBank = Tolva_Resource_System::s_iCurrentResourceBankIndex;
    Tolva_PFX_TestAddQuietSource();
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = kuPFXTestQuietSource;
    Tolva_Resource_System::s_iCurrentResourceBankIndex = 1;
    rxSet.AddResource(0x44, pxTemplate);
    Tolva_Resource_System::s_iCurrentResourceBankIndex = 2;
    // Files the same template under a second bank without a second copy, so the entry lasts until
    // both banks are destroyed.
    rxSet.AddExistingTemplateToCurrentBank(0x44);
    Tolva_Resource_System::s_iCurrentResourceBankIndex = iSavedBank;
    rxSet.DestroyResourceBank(1);
    ASSERT_EQ(rxSet.GetResource(0x44), pxTemplate) << "one of two banks gone keeps the template";
    unsigned int uHandle = Tolva_PFX_System::CreateEffect(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), 0x44, nullptr, 0xF, 0, nullptr);
    ASSERT_NE(uHandle, 0u);
    Tolva_PFX_Group* const pxGroup = Tolva_PFX_Group::CreateGroup(4, 4);
    pxGroup->AddEffectTemplate(0x44);
    // The last bank goes while an effect still plays. The hash can no longer be looked up, but the
    // template moves to the retired ones and stays reachable through its effect.
    rxSet.DestroyResourceBank(2);
    EXPECT_EQ(rxSet.GetResource(0x44), nullptr) << "the entry goes with its last bank";
    EXPECT_EQ(pxTemplate->m_pxGroup, nullptr) << "a retired template leaves its group, which may go first";
    Tolva_PFX_Group::Reset();
    EXPECT_EQ(rxSet.GetNumRetired(), 1u) << "the template stays while its effect lives";
    EXPECT_EQ(Tolva_PFX_System::GetTemplateFromEffect(uHandle)->GetSourceCount(), 1u);
    Tolva_PFX_System::DestroyEffect(uHandle);
    Tolva_PFX_System::UpdateDependencies();
    // The second step deletes the effect and the retired template with it, so pxTemplate must not
    // be read from here on.
    Tolva_PFX_System::UpdateDependencies();
    EXPECT_EQ(rxSet.GetNumRetired(), 0u) << "deleted with its last user";
    Tolva_PFX_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}
} // namespace tolva_pfx_system_test
