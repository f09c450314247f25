// The actor brain's hearing answers by default: the sound a hit leaves in
// the victim's hearing list, and which heard sounds let it learn its
// target's state; and whose sounds hearing keeps at all.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

namespace kovo_project_brain_hearing_test
{
constexpr unsigned int kuSoldier = 0x40007101u;
constexpr unsigned int kuPlayer = 0x40007102u;
constexpr unsigned int kuOtherSoldier = 0x40007103u;

class Kovo_Project_BrainHearingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Knowledge_HearingNeighbours::Install(nullptr);
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Knowledge_Hearing::Get().Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(20.0f);
    }
    void TearDown() override
    {
        ZT_Knowledge_Hearing::Get().Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    static void Hear(unsigned int uListener, unsigned int uSource, unsigned int uType, float fTime)
    {
        Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
        ZT_Knowledge_Hearing::Get().RegisterSoundInternally(uSource, uSource, uListener, xAt, xAt, uType, 7, fTime, 0.0f);
    }
};

// Hearing keeps a soldier's and a trigger's sounds as well as a player's;
// only no one (999) and a container without an owner are dropped.
TEST_F(Kovo_Project_BrainHearingTest, HearingKeepsEverySourceButNoOne)
{
    ZT_Knowledge_HearingNeighbours& rxDefault = ZT_Knowledge_HearingNeighbours::Get();
    EXPECT_EQ(rxDefault.GetPlayerGuidFromSourceGuid(999), 999u);
    EXPECT_EQ(rxDefault.GetPlayerGuidFromSourceGuid(kuOtherSoldier), kuOtherSoldier) << "a soldier is its own source";
    {
        ZT_ServerEntity_Container xCrate(0x40007110u);
        EXPECT_EQ(rxDefault.GetPlayerGuidFromSourceGuid(0x40007110u), 999u) << "no container keeps an owner";
    }
    Hear(kuSoldier, kuOtherSoldier, 0x10001, 19.0f);
    Hear(kuSoldier, 999, 2, 19.0f);
    ZT_Knowledge_Hearing::SoundList const* const pxList = ZT_Knowledge_Hearing::Get().GetSoundListForEntity(kuSoldier);
    ASSERT_NE(pxList, nullptr);
    ASSERT_EQ(pxList->size(), 1u);
    EXPECT_EQ(pxList->front().uSourceGuid, kuOtherSoldier);
}

// A hit leaves the damage sound (0x10006) from the attacker in the victim's
// list, each with an identifier of its own.
TEST_F(Kovo_Project_BrainHearingTest, AHitIsRememberedAsTheAttackersDamageSound)
{
    Kovo_Project_BrainNeighbours& rxBrains = Kovo_Project_BrainNeighbours::Get();
    unsigned int const uFirstID = Kovo_Project_System::GetNextUniqueSoundID();
    rxBrains.RegisterHeardSound(kuSoldier, kuPlayer, Kovo_Project_Brain::kuDamageSoundType, Tolva_Vector_3(4.0f, 0.0f, 5.0f));
    ZT_Knowledge_Hearing::SoundData const* pxSound =
        ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntityByType(kuSoldier, Kovo_Project_Brain::kuDamageSoundType);
    ASSERT_NE(pxSound, nullptr);
    EXPECT_EQ(pxSound->uSourceGuid, kuPlayer);
    EXPECT_EQ(pxSound->uSoundID, uFirstID);
    EXPECT_FLOAT_EQ(pxSound->xPosition.x, 4.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(21.0f);
    rxBrains.RegisterHeardSound(kuOtherSoldier, kuPlayer, Kovo_Project_Brain::kuDamageSoundType, Tolva_Vector_3(4.0f, 0.0f, 5.0f));
    pxSound = ZT_Knowledge_Hearing::Get().GetMostRecentSoundForEntityByType(kuOtherSoldier, Kovo_Project_Brain::kuDamageSoundType);
    ASSERT_NE(pxSound, nullptr);
    EXPECT_NE(pxSound->uSoundID, uFirstID) << "a new identifier for every hit";
}

// Which heard sound from the target lets the brain learn the target's state:
// one made before now whose cause the target hides from (a shot, a hit), or
// any made before now when any will do.
TEST_F(Kovo_Project_BrainHearingTest, OnlyADueSoundTheTargetHidesFromGivesItsStateAway)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uSource;
        unsigned int uType;
        float fTime;
        bool bAny;
        bool bLearns;
    };
    Case const axCases[] = {
        {"its gunshot", kuPlayer, 2, 19.0f, false, true},
        {"its hit", kuPlayer, 0x10006, 19.0f, false, true},
        {"its footstep", kuPlayer, 1, 19.0f, false, false},
        {"its footstep, any sound will do", kuPlayer, 1, 19.0f, true, true},
        {"its gunshot, made only now", kuPlayer, 2, 20.0f, false, false},
        {"another's gunshot", kuOtherSoldier, 2, 19.0f, true, false},
    };
    Kovo_Project_BrainNeighbours const& rxBrains = Kovo_Project_BrainNeighbours::Get();
    EXPECT_FALSE(rxBrains.HasDueSoundFrom(kuSoldier, kuPlayer, true)) << "nothing heard";
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_Knowledge_Hearing::Get().Reset();
        Hear(kuSoldier, rxCase.uSource, rxCase.uType, rxCase.fTime);
        EXPECT_EQ(rxBrains.HasDueSoundFrom(kuSoldier, kuPlayer, rxCase.bAny), rxCase.bLearns);
    }
}
} // namespace kovo_project_brain_hearing_test
