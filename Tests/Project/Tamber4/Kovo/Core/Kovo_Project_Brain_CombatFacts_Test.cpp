// The actor brain's combat facts by default: the actor, its target's vision
// record as this brain knows it, and the brain's own answers.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kovo_project_brain_combat_facts_test
{
constexpr unsigned int kuSoldier = 0x40007201u;
constexpr unsigned int kuPlayer = 0x40007202u;

// A sniper knows a target it could see lately; others one they were aware
// of lately (a sighting through optics or rousing only makes them aware).
// The facts carry the record's state and where the target was seen.
TEST(Kovo_Project_BrainCombatFactsTest, TheFactsAreTheActorTheTargetsRecordAndTheBrain)
{
    // The neighbours and the vision records are shared by the whole process, so the test starts by
    // putting both back to their defaults; leftovers from another test could otherwise answer for
    // this target.
    Kovo_Project_BrainNeighbours::Install(nullptr);
    ZT_Knowledge_Vision::Reset();
    Kovo_Project_BrainNeighbours const& rxDefault = Kovo_Project_BrainNeighbours::Get();
    Kovo_Project_BrainNeighbours::CombatFacts xFacts;
    EXPECT_FALSE(rxDefault.GetCombatFacts(kuSoldier, kuPlayer, xFacts)) << "no actor";
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    // The constructor alone gives the actor no brain; it takes CreateAndInitialiseBrain, and until
    // then the facts are refused.
    EXPECT_FALSE(rxDefault.GetCombatFacts(kuSoldier, kuPlayer, xFacts)) << "no brain";
    xSoldier.CreateAndInitialiseBrain();
    xSoldier.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Matrix_3x3(), false);
    ASSERT_TRUE(rxDefault.GetCombatFacts(kuSoldier, kuPlayer, xFacts));
    // A missing vision record doesn't fail the call. The actor and brain facts are still filled
    // in, and bSighting says that the rest is absent.
    EXPECT_FALSE(xFacts.bSighting) << "no record";
    EXPECT_FLOAT_EQ(xFacts.afOwnPosition[2], 2.0f);
    EXPECT_FALSE(xFacts.bReactionRunning);

    ZT_Knowledge_Vision::RegisterTarget(kuPlayer);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(kuPlayer);
    ASSERT_NE(pxRecord, nullptr);
    pxRecord->GetRelocationData().m_eState = LKP_STATE_COMBAT;
    // Sighting knowledge is kept per observer, so it has to be allocated under the soldier's guid
    // for his brain to find it.
    ZT_Knowledge_Vision::SightingKnowledge* const pxSighting = pxRecord->AllocateSightingKnowledge(kuSoldier);
    ASSERT_NE(pxSighting, nullptr);
    pxSighting->xPosition = Tolva_Vector_3(7.0f, 0.0f, 8.0f);
    // Handled at 12 s: aware since 10 s, last seen unaided at 5 s.
    pxSighting->fLastHandledTime = 12.0f;
    pxSighting->fLastSightingTime = 10.0f;
    pxSighting->fLastUnaidedSightingTime = 5.0f;
    struct Case
    {
        char const* szWhat;
        unsigned char ucEnemyType;
        bool bRecent;
    };
    // Ages are measured against fLastHandledTime. Enemy type 0 goes by fLastSightingTime, 12 - 10
    // = 2 s, which is recent; type 1 goes by fLastUnaidedSightingTime, 12 - 5 = 7 s, which isn't.
    // bAwareWithin10s holds for both.
    for (Case const& rxCase : {Case{"a grunt, aware 2 s ago", 0, true}, Case{"a sniper, last saw it 7 s ago", 1, false}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        xSoldier.SetEnemyType(rxCase.ucEnemyType);
        ASSERT_TRUE(rxDefault.GetCombatFacts(kuSoldier, kuPlayer, xFacts));
        EXPECT_EQ(xFacts.uEnemyType, rxCase.ucEnemyType);
        EXPECT_TRUE(xFacts.bSighting);
        EXPECT_EQ(xFacts.bRecentSighting, rxCase.bRecent);
        EXPECT_TRUE(xFacts.bAwareWithin10s);
        EXPECT_EQ(xFacts.uValidationState, static_cast<unsigned int>(LKP_STATE_COMBAT));
        EXPECT_FLOAT_EQ(xFacts.afSightingPosition[0], 7.0f);
        EXPECT_FLOAT_EQ(xFacts.fLastSightingTime, 10.0f);
    }
    // The graph is handed to the reaction map and the test keeps no pointer to it. One pushed
    // reaction is enough to turn bReactionRunning on.
    xSoldier.GetProjectBrain()->GetReactionMap().PushReaction(0x1234u, new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    ASSERT_TRUE(rxDefault.GetCombatFacts(kuSoldier, kuPlayer, xFacts));
    EXPECT_TRUE(xFacts.bReactionRunning);
    xSoldier.ShutdownAndDestroyBrain();
    ZT_Knowledge_Vision::Reset();
}

// The squad's threat, at a place of the test's choosing.
class SquadThreat : public Kovo_Project_BrainNeighbours
{
public:
    // Named for whichever soldier asks, yet the first check in the test below still finds no
    // threat: the brain has to know the player as well.
    unsigned int GetSquadBestThreat(unsigned int) const override { return kuPlayer; }
    // Supplies the position itself, so the angle can be set without a player actor in the world.
    bool GetSquadBestThreatPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = m_xAt;
        return true;
    }
    Tolva_Vector_3 m_xAt;
};

// At the end of a dismount the brain is alarmed by a threat more than 30
// degrees off its look (a dot below about 0.866); none without a threat.
TEST(Kovo_Project_BrainCombatFactsTest, AThreatOffTheLookIsOutsideIt)
{
    // Declared before the soldier so that it outlives him, and uninstalled at the end, before the
    // installed pointer would be left dangling.
    SquadThreat xWorld;
    Kovo_Project_BrainNeighbours::Install(&xWorld);
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    xSoldier.CreateAndInitialiseBrain();
    Kovo_Project_Brain& rxBrain = *xSoldier.GetProjectBrain();
    rxBrain.CreateKnowledgeSystem();
    xSoldier.SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    ZT_Actor_Neighbours const& rxActors = ZT_Actor_Neighbours::Get();
    // The cosine of 30 degrees, since the check compares a dot product of unit directions with it.
    constexpr float kfDot = 0.8660254f;
    EXPECT_FALSE(rxActors.IsBestThreatOutsideLook(xSoldier, kfDot)) << "no threat";
    ZT_ProxyEntityData* const pxPlayer = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxPlayer, nullptr);
    pxPlayer->m_uGuid = kuPlayer;
    pxPlayer->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
    rxTable.Publish(*pxPlayer);
    rxBrain.SetKnownLKPState(kuPlayer, 2);
    // Without this the rows that expect false would pass for the wrong reason, as no threat gives
    // false too.
    ASSERT_EQ(rxBrain.GetBestThreatGuid(false), kuPlayer);
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xAt;
        bool bOutside;
    };
    // The offsets are tan(angle) * 10 to the side at 10 ahead. 0.506 rad is 29.0 degrees with a
    // dot of about 0.875, above the limit, so inside; 0.541 rad is 31.0 degrees with about 0.857,
    // so outside. A threat on the actor's own spot has no direction and counts as inside.
    Case const axCases[] = {
        {"straight ahead", Tolva_Vector_3(0.0f, 0.0f, 10.0f), false},
        {"29 degrees off", Tolva_Vector_3(std::tan(0.506f) * 10.0f, 0.0f, 10.0f), false},
        {"31 degrees off", Tolva_Vector_3(std::tan(0.541f) * 10.0f, 0.0f, 10.0f), true},
        {"behind", Tolva_Vector_3(0.0f, 0.0f, -10.0f), true},
        {"where the actor stands", Tolva_Vector_3(0.0f, 0.0f, 0.0f), false},
    };
    for (Case const& rxCase : axCases)
    {
        xWorld.m_xAt = rxCase.xAt;
        EXPECT_EQ(rxActors.IsBestThreatOutsideLook(xSoldier, kfDot), rxCase.bOutside) << rxCase.szWhat;
    }
    rxTable.Reset();
    xSoldier.ShutdownAndDestroyBrain();
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

// The dressing angle's first player seen: the first player whose actor an
// observer could see in the last vision frame.
TEST(Kovo_Project_BrainCombatFactsTest, TheFirstPlayerSeenIsOneAnObserverCouldSee)
{
    constexpr unsigned int kuInfo = 0x40007211u, kuPuppet = 0x40007212u;
    Kovo_Project_BrainNeighbours::Install(nullptr);
    ZT_Knowledge_Vision::Reset();
    ZT_ServerEntity_PlayerInfo xInfo(kuInfo, false);
    // The player is reached through this link: the info entity names the puppet, and the puppet's
    // guid is the one the vision records are kept under.
    ASSERT_TRUE(xInfo.ChangePuppetGuid(kuPuppet));
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuPuppet);
    xPlayer.TeleportTo(Tolva_Vector_3(6.0f, 0.0f, 9.0f), Tolva_Matrix_3x3(), false);
    Kovo_Project_BrainNeighbours const& rxDefault = Kovo_Project_BrainNeighbours::Get();
    Tolva_Vector_3 xAt;
    EXPECT_FALSE(rxDefault.GetFirstPlayerSeenByAI(xAt)) << "no vision record";
    ZT_Knowledge_Vision::RegisterTarget(kuPuppet);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(kuPuppet);
    ASSERT_NE(pxRecord, nullptr);
    ZT_Knowledge_Vision::ZT_Vision_Data xEntry;
    xEntry.uObserverGuid = kuSoldier;
    // bCanSee is still false here, so an observer that merely has an entry for the player doesn't
    // count. The same entry with the flag set then turns the answer to true.
    ASSERT_TRUE(pxRecord->AddVisionData(0, xEntry));
    EXPECT_FALSE(rxDefault.GetFirstPlayerSeenByAI(xAt)) << "looked at, not seen";
    xEntry.bCanSee = true;
    ASSERT_TRUE(pxRecord->AddVisionData(1, xEntry));
    ASSERT_TRUE(rxDefault.GetFirstPlayerSeenByAI(xAt));
    // The position is the puppet actor's own, where TeleportTo put it.
    EXPECT_FLOAT_EQ(xAt.x, 6.0f);
    EXPECT_FLOAT_EQ(xAt.z, 9.0f);
    ZT_Knowledge_Vision::Reset();
}
} // namespace kovo_project_brain_combat_facts_test
