#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

namespace zt_actor_brain_view_test
{
using View = ZT_Actor_Neighbours::BrainView;
using Player = ZT_Actor_Neighbours::BrainViewPlayer;
using Vision = ZT_Knowledge_Vision;
constexpr unsigned int kuOwner = 71;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

class ZT_Actor_BrainViewTest : public testing::Test
{
protected:
    void SetUp() override { Vision::Reset(); }
    void TearDown() override { Vision::Reset(); }
    // A sighting by this brain, last unaided at 10 s, its record handled at 10 + age.
    static void See(unsigned int uTarget, unsigned int uObserver, float fAge)
    {
        Vision::SightingKnowledge* const pxSighting = Vision::Find(uTarget)->AllocateSightingKnowledge(uObserver);
        ASSERT_NE(pxSighting, nullptr);
        pxSighting->fLastSightingTime = pxSighting->fLastUnaidedSightingTime = 10.0f;
        pxSighting->fLastHandledTime = 10.0f + fAge;
    }
    Owner m_xOwner;
    Kovo_Project_Brain m_xBrain{&m_xOwner};
};

// Each player's part of the view: its record, this brain's sighting and timer.
TEST_F(ZT_Actor_BrainViewTest, PlayersAreSeenAndTimedByThisBrainOnly)
{
    // Actors 201-205 belong to player infos 1-5; 203 is no vision target.
    for (unsigned int uActor : {201u, 202u, 204u, 205u})
        Vision::RegisterTarget(uActor);
    See(201, kuOwner, 0.0f);         // seen in the latest pass
    See(202, kuOwner, 0.5f);         // seen half a second ago: known, not seen now
    See(204, kuOwner + 1, 0.0f);     // another brain's sighting
    Vision::Find(202)->AddVisionTimer(kuOwner, Vision::TIMER_REACQUIRING).fProgress = 0.25f;
    Vision::Find(204)->AddVisionTimer(kuOwner + 1, Vision::TIMER_PROPAGATING);
    Vision::Find(201)->AddVisionTimer(kuOwner, Vision::TIMER_PROPAGATING).fProgress = 0.5f;
    Player const axPlayers[] = {{1, 201, 0}, {2, 202, 1}, {3, 203, 2}, {4, 204, 3}, {5, 205, 0}};
    View xView;
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, axPlayers, 5, xView);
    ASSERT_EQ(xView.uPlayers, 4u) << "four slots at most";

    struct Case
    {
        unsigned int uPlayerGuid;
        int iSlot;
        bool bRecord, bCouldSee, bTimer;
        unsigned int uKind;
        float fValue;
    };
    Case const axCases[] = {
        {1, 0, true, true, true, Vision::TIMER_PROPAGATING, 0.5f},
        {2, 1, true, false, true, Vision::TIMER_REACQUIRING, 0.25f},
        {3, 2, false, false, false, 0, 0.0f},
        {4, 3, true, false, false, 0, 0.0f},
    };
    for (unsigned int u = 0; u < 4; ++u)
    {
        View::PlayerView const& rxPlayer = xView.axPlayers[u];
        Case const& rxCase = axCases[u];
        EXPECT_EQ(rxPlayer.uPlayerGuid, rxCase.uPlayerGuid) << u;
        EXPECT_EQ(rxPlayer.iSlot, rxCase.iSlot) << u;
        EXPECT_EQ(rxPlayer.bVisionRecord, rxCase.bRecord) << u;
        EXPECT_EQ(rxPlayer.bCouldSee, rxCase.bCouldSee) << u;
        EXPECT_EQ(rxPlayer.bTimerRecord, rxCase.bTimer) << u;
        EXPECT_EQ(rxPlayer.uTimerKind, rxCase.uKind) << u;
        EXPECT_EQ(rxPlayer.fTimerValue, rxCase.fValue) << u;
    }

    // No players, and a player list left out, both give none; a player of
    // no actor has no record.
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, axPlayers, 0, xView);
    EXPECT_EQ(xView.uPlayers, 0u);
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 3, xView);
    EXPECT_EQ(xView.uPlayers, 0u);
    Player const xNoActor{6, 999, 0};
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, &xNoActor, 1, xView);
    ASSERT_EQ(xView.uPlayers, 1u);
    EXPECT_FALSE(xView.axPlayers[0].bVisionRecord);
}

// The brain's own answers: alert state and flag, threat, awareness, combat,
// the threat's known state and the look pitch.
TEST_F(ZT_Actor_BrainViewTest, TheBrainsAnswersAndLookPitch)
{
    View xView;
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_EQ(xView.uBestThreatGuid, 999u) << "no knowledge: no threat";
    EXPECT_FALSE(xView.bAwareOfAnyone);
    EXPECT_FALSE(xView.bCombatOrPropagating);
    EXPECT_FALSE(xView.bBrainFlag1) << "constructed, not alert";
    EXPECT_EQ(xView.uAlertState, Kovo_Project_Brain::kuAlertPassive);
    EXPECT_FLOAT_EQ(xView.fLookPitch, 0.0f) << "looking along +z";
    EXPECT_FALSE(xView.bAlertIcon || xView.bCombatReaction || xView.bInvestigating || xView.bThreatSightTargetIsActor ||
                 xView.bHoldsCoverPoint || xView.bAtCoverPoint || xView.uInvestigationIcon != 0);

    // The alert icon is the grenade reaction, the combat reaction the
    // was-alerted flag, the investigating bit the investigation manager's.
    m_xBrain.SetReactingToGrenade(true);
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_TRUE(xView.bAlertIcon);
    EXPECT_FALSE(xView.bCombatReaction || xView.bInvestigating);
    m_xBrain.SetReactingToGrenade(false);
    m_xBrain.MarkWasAlerted();
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    rxManager.MapSoldier(kuOwner + 1, 5);
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_TRUE(xView.bCombatReaction);
    EXPECT_FALSE(xView.bAlertIcon || xView.bInvestigating) << "another soldier investigates";
    rxManager.MapSoldier(kuOwner, 5);
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_TRUE(xView.bInvestigating);
    EXPECT_EQ(xView.uInvestigationIcon, 0u);
    rxManager.Reset();

    // A propagating timer of this brain on any record sets the combat bit.
    Vision::RegisterTarget(301);
    Vision::Find(301)->AddVisionTimer(kuOwner, Vision::TIMER_PROPAGATING);
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_TRUE(xView.bCombatOrPropagating);
    Vision::Find(301)->GetVisionTimer(kuOwner)->eType = Vision::TIMER_ACQUIRING;
    ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
    EXPECT_FALSE(xView.bCombatOrPropagating) << "acquiring is not propagating";

    // Up is -y: looking up is a positive pitch, down negative.
    struct Case
    {
        Tolva_Vector_3 xLook;
        float fPitch;
    };
    Case const axCases[] = {
        {Tolva_Vector_3(0.0f, -1.0f, 1.0f), 0.7853982f},
        {Tolva_Vector_3(1.0f, 1.0f, 0.0f), -0.7853982f},
        {Tolva_Vector_3(0.0f, -1.0f, 0.0f), 1.5707964f},
    };
    Kovo_Brain::SetParams xParams;
    xParams.m_bOverride = true;
    for (Case const& rxCase : axCases)
    {
        m_xBrain.SetLookDirection(rxCase.xLook, xParams);
        ZT_Actor_Neighbours::FillBrainView(m_xBrain, nullptr, 0, xView);
        EXPECT_NEAR(xView.fLookPitch, rxCase.fPitch, 1e-3f) << rxCase.xLook.x << " " << rxCase.xLook.y << " " << rxCase.xLook.z;
    }
}
} // namespace zt_actor_brain_view_test
