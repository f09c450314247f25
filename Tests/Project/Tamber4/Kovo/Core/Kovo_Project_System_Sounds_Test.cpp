// The AI system's sound registration: masking, attribution, identifiers,
// the query's lack of effects, the registry's life and the whizz-by.
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kovo_project_system_sounds_test
{
using System = Kovo_Project_System;

// Sources the registration finds, and what it asks of the unbuilt
// systems; the registration itself is the real one.
class World : public Kovo_Project_Neighbours
{
public:
    // What the registration can learn about a source, looked up by its guid in m_xSources.
    struct Source
    {
        unsigned short usClass;
        unsigned int uOwner;   // the projectile's owner or the turret's user (999 none)
    };
    bool FindSoundSource(unsigned int uGuid, unsigned short& rusClass, Tolva_Vector_3& rxPosition) override
    {
        auto const it = m_xSources.find(uGuid);
        // An unlisted guid is a valid case: the sound is still registered, with class 0 and the
        // guid itself as owner (guid 14 below).
        if (it == m_xSources.end())
            return false;
        rusClass = it->second.usClass;
        rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return true;
    }
    // at() throws for an unlisted guid, so this may be asked only about sources that
    // FindSoundSource has found.
    unsigned int GetProjectileOwner(unsigned int uGuid) override { return m_xSources.at(uGuid).uOwner; }
    bool GetTurretUser(unsigned int uGuid, unsigned int& ruUser, unsigned short& rusClass) override
    {
        ruUser = m_xSources.at(uGuid).uOwner;
        // The user's class is fixed and differs from the turret's 0x8018, so a test can tell which
        // of the two an entry took.
        rusClass = 0x8001;
        return ruUser != 999;
    }
    void RegisterVisualEventTest(unsigned int, unsigned int uInstigator, Tolva_Vector_3 const&, unsigned int uKind) override
    {
        // Recorded and not acted on; the guid and the position are dropped because no test looks
        // at them.
        m_axTests.push_back({uInstigator, uKind});
    }
    void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const&, bool, float) override
    {
        m_auStimuli.push_back(uType);
    }
    struct Test
    {
        unsigned int uInstigator, uKind;
    };
    std::map<unsigned int, Source> m_xSources;
    std::vector<Test> m_axTests;
    std::vector<unsigned int> m_auStimuli;
};

// Runs each test against a started AI system with World installed as its neighbour. The masking
// timer, the game time and the transient masks outlive a test, so SetUp and TearDown put them
// back.
class Kovo_Project_System_SoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the system starts, so that whatever it asks of its neighbours goes to
        // m_xWorld.
        Kovo_Project_Neighbours::Install(&m_xWorld);
        Kovo_System::Initialise();
        m_pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry*>(Kovo_System::GetSoundRegistry());
        ASSERT_NE(m_pxRegistry, nullptr);
        // 60 is where the timer stops counting, so no test begins inside a masking period left by
        // an earlier one.
        System::TimeSinceLastFullMaskSound() = 60.0f;
    }
    void TearDown() override
    {
        Kovo_System::Shutdown();
        // Loud sounds leave transient masks, which only a level reset clears.
        ZT_ServerEntity_SoundMasker::ClearTransientMasks();
        // m_xWorld dies with the fixture, so the installed pointer must not outlast it.
        Kovo_Project_Neighbours::Install(nullptr);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    // Returns the identifier of this registration: 0xFFFFFFFF when the sound was masked, 0 when
    // its type takes no identifiers.
    unsigned int Register(unsigned int uGuid, unsigned int uType)
    {
        System::RegisterSound(uGuid, Tolva_Vector_3(1.0f, 0.0f, 2.0f), uType, 5.0f);
        return System::GetLastRegisteredSoundID();
    }
    size_t Entries() const { return m_pxRegistry->GetProjectEntries().size(); }

    World m_xWorld;
    Kovo_Project_Sound_Registry* m_pxRegistry = nullptr;
};

TEST_F(Kovo_Project_System_SoundsTest, AFullMaskSoundMasksAllButTwoTypesForItsTimeOut)
{
    // The sound restarts the masking timer before its own mask check, so it is dropped too and
    // adds no entry.
    EXPECT_EQ(Register(5, 0x10004), 0xFFFFFFFFu) << "the full mask sound masks itself";
    EXPECT_EQ(Entries(), 0u);
    Tolva_TimersTestAccess::SetGameTime(0.1f);
    System::UpdateSoundMaskingTimer();
    struct Case
    {
        unsigned int uType;
        bool bKept;
        unsigned int uVisualKind;   // 0: no visual-event test
    };
    // The visual-event test does not depend on masking: 0x10005 and 0x10018 are dropped and still
    // raise kinds 5 and 6, while 0x10010 is kept and raises none.
    Case const axCases[] = {
        {0x10000, false, 0}, {0x1000D, true, 4}, {0x10010, true, 0}, {0x10005, false, 5}, {0x10018, false, 6},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uType);
        m_xWorld.m_axTests.clear();
        // The registry is not cleared between cases, so the count is compared with the one just
        // before.
        size_t const uBefore = Entries();
        unsigned int const uID = Register(5, rxCase.uType);
        EXPECT_EQ(Entries(), uBefore + (rxCase.bKept ? 1 : 0));
        if (!rxCase.bKept)
        {
            EXPECT_EQ(uID, 0xFFFFFFFFu);
        }
        // Fatal on a mismatch, because the check below reads element 0.
        ASSERT_EQ(m_xWorld.m_axTests.size(), rxCase.uVisualKind ? 1u : 0u);
        if (rxCase.uVisualKind)
        {
            EXPECT_EQ(m_xWorld.m_axTests[0].uKind, rxCase.uVisualKind);
        }
    }
    // Past the time-out the timer stops at 60 and sounds pass again.
    Tolva_TimersTestAccess::SetGameTime(0.15f);
    System::UpdateSoundMaskingTimer();
    EXPECT_NE(Register(5, 0x10000), 0xFFFFFFFFu);
    Tolva_TimersTestAccess::SetGameTime(100.0f);
    // Set just short of the limit and followed by a huge step: the timer must end at exactly 60,
    // not beyond it.
    System::TimeSinceLastFullMaskSound() = 0.19f;
    System::UpdateSoundMaskingTimer();
    EXPECT_FLOAT_EQ(System::TimeSinceLastFullMaskSound(), 60.0f);
}

TEST_F(Kovo_Project_System_SoundsTest, SoundsAreAttributedToProjectileOwnersAndTurretUsers)
{
    // Each source is a guid with its class and its owner or user: 10 is a projectile, 11 a turret
    // in use, 12 a turret without a user, 13 neither. Guid 14 is left out on purpose.
    m_xWorld.m_xSources = {{10, {0x800B, 77}}, {11, {0x8018, 78}}, {12, {0x8018, 999}}, {13, {0x8001, 999}}};
    struct Case
    {
        unsigned int uGuid;
        bool bKept;
        unsigned int uOwner, uClass;
    };
    // The projectile's sound goes to owner 77 but keeps class 0x800B; the turret's takes both guid
    // and class from its user. An unused turret's sound is dropped, and other sources own their
    // sounds.
    Case const axCases[] = {
        {10, true, 77, 0x800B}, {11, true, 78, 0x8001}, {12, false, 0, 0}, {13, true, 13, 0x8001}, {14, true, 14, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        // Leaves the new sound as the sole entry, so index 0 below is the one from this case.
        m_pxRegistry->Clear();
        Register(rxCase.uGuid, 0x10002);
        ASSERT_EQ(Entries(), rxCase.bKept ? 1u : 0u);
        if (!rxCase.bKept)
            continue;
        Kovo_Project_Sound_Registry::Entry const& rxEntry = m_pxRegistry->GetProjectEntries()[0];
        EXPECT_EQ(rxEntry.uOwnerGuid, rxCase.uOwner);
        EXPECT_EQ(rxEntry.uClassID, rxCase.uClass);
        // The source stays the emitting object even where the owner is someone else.
        EXPECT_EQ(rxEntry.uSourceGuid, rxCase.uGuid);
    }
}

// A mortar's sound comes from its server container's placement; a gone
// container has none.
TEST(Kovo_Project_NeighboursDefault, AContainersPositionIsItsPlacement)
{
    ZT_ServerEntity_Container xContainer(9746u);
    xContainer.SetPlacement(Tolva_Vector_3(3.0f, -1.0f, 7.0f), Tolva_Quat());
    // The plain class and not World, since its own lookup is under test. The container only has to
    // exist to be found by its guid.
    Kovo_Project_Neighbours xDefault;
    Tolva_Vector_3 xAt;
    ASSERT_TRUE(xDefault.FindContainerPosition(9746u, xAt));
    EXPECT_EQ(xAt, Tolva_Vector_3(3.0f, -1.0f, 7.0f));
    EXPECT_FALSE(xDefault.FindContainerPosition(9747u, xAt));
}

TEST_F(Kovo_Project_System_SoundsTest, IdentifiersGoToTheirTypesAndAQueryChangesNothing)
{
    // Reading the next identifier does not use it up. The test counts from this value because the
    // counter need not start at a known number.
    unsigned int const uFirst = System::GetNextUniqueSoundID();
    EXPECT_EQ(Register(5, 0x10000), uFirst);
    // Both types draw from one counter, so the second sound gets the next number.
    EXPECT_EQ(Register(5, 2), uFirst + 1);
    EXPECT_EQ(Register(5, 0x10003), 0u) << "a type without identifiers";
    // Type 0 is refused altogether: four calls leave three entries and three stimuli.
    EXPECT_EQ(Register(5, 0), 0u);
    ASSERT_EQ(Entries(), 3u);
    EXPECT_EQ(m_pxRegistry->GetProjectEntries()[0].uType, 0x10003u) << "newest first";
    EXPECT_EQ(m_xWorld.m_auStimuli, (std::vector<unsigned int>{0x10000, 2, 0x10003}));

    unsigned int const uNext = System::GetNextUniqueSoundID();
    EXPECT_TRUE(System::QueryRegisterSound(5, Tolva_Vector_3(), 0x10000, 1.0f));
    EXPECT_FALSE(System::QueryRegisterSound(5, Tolva_Vector_3(), 0, 1.0f));
    // Puts the system inside the masking period without registering a full mask sound, which would
    // disturb the state compared below.
    System::TimeSinceLastFullMaskSound() = 0.0f;
    EXPECT_FALSE(System::QueryRegisterSound(5, Tolva_Vector_3(), 0x10000, 1.0f)) << "masked";
    EXPECT_EQ(Entries(), 3u);
    EXPECT_EQ(System::GetNextUniqueSoundID(), uNext);
    // Still the 0 left by the type 0 registration above; the successful query did not replace it.
    EXPECT_EQ(System::GetLastRegisteredSoundID(), 0u);
    EXPECT_EQ(m_xWorld.m_auStimuli.size(), 3u);
}

TEST_F(Kovo_Project_System_SoundsTest, TheSoundEventHookIsSetWhileTheAISystemRuns)
{
    Tolva_Sound_Event_System::SoundRegistryFn const pfnHook = Tolva_Sound_Event_System::GetSoundRegistryFn();
    ASSERT_NE(pfnHook, nullptr);
    EXPECT_TRUE(Tolva_Sound_Event_System::SoundRegistryIgnoresCulling());
    Tolva_Vector_3 const xAt(1.0f, 2.0f, 3.0f);
    pfnHook(5, &xAt, 0x10000, 8.0f);
    pfnHook(5, nullptr, 0x10000, 8.0f);
    ASSERT_EQ(Entries(), 2u);
    // Newest first, so index 1 is the first call, the one with a position.
    EXPECT_EQ(m_pxRegistry->GetProjectEntries()[1].xPosition.y, 2.0f);
    EXPECT_EQ(m_pxRegistry->GetProjectEntries()[0].xPosition.y, 0.0f) << "no position: the origin";
    Kovo_System::Shutdown();
    EXPECT_EQ(Tolva_Sound_Event_System::GetSoundRegistryFn(), nullptr);
    EXPECT_FALSE(Tolva_Sound_Event_System::SoundRegistryIgnoresCulling());
    // Started again so that TearDown shuts down a running system. The registry is fetched anew
    // because the earlier pointer belongs to the system that was shut down.
    Kovo_System::Initialise();
    m_pxRegistry = dynamic_cast<Kovo_Project_Sound_Registry*>(Kovo_System::GetSoundRegistry());
}

TEST_F(Kovo_Project_System_SoundsTest, EntriesLiveHalfASecondOfGameTime)
{
    Register(5, 0x10000);
    // 0.25 + 0.25 is exactly 0.5 in floating point, so this pins the limit itself: an entry aged
    // 0.5 stays, and one aged 0.51 goes.
    for (float fStep : {0.25f, 0.25f})
    {
        m_pxRegistry->Update(fStep);
        EXPECT_EQ(Entries(), 1u);
    }
    m_pxRegistry->Update(0.01f);
    EXPECT_EQ(Entries(), 0u);
    EXPECT_TRUE(m_pxRegistry->GetEntries().empty()) << "the framework's list ages with it";
}
} // namespace kovo_project_system_sounds_test
