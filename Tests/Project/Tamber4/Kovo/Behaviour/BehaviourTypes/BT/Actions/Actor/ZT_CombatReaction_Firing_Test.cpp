// The combat reactions' firing reaches the soldier's own fire-weapon node:
// a real actor brain, the reactions' built world for firing, and only the
// threat and the route answered by the test. The built world's cover is the
// soldier's cover peek helper's, with its cover point's linked entity.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChargeReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SecondaryThreat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_combat_reaction_firing_test
{
constexpr unsigned int kuSoldier = 8740;
constexpr unsigned int kuThreat = 8749;

// The built world with a threat 3 m away that the soldier knows and can
// fire at, a squad of his own, and a route to the threat found at once.
class ThreatWorld final : public ZT_CombatReaction_Neighbours
{
public:
    unsigned int GetBestThreat(Kovo_Project_Brain const&) const override { return kuThreat; }
    Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain&) const override { return Tolva_Vector_3(4.0f, 0.0f, 1.0f); }
    bool IsAwareOf(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    bool CanFireAt(Kovo_Project_Brain&, unsigned int) const override { return true; }
    bool HasFiringLine(Kovo_Project_Brain const&, unsigned int) const override { return true; }
    bool IsInRange(Kovo_Project_Brain&, unsigned int) const override { return true; }
    bool CanSee(Kovo_Project_Brain const&, unsigned int, float) const override { return true; }
    unsigned int GetSecondaryThreat(Kovo_Project_Brain const&) const override { return kuThreat; }
    bool IsPlayingSequence(Kovo_Project_Brain const&) const override { return false; }
    bool HasSquad(Kovo_Project_Brain const&) const override { return true; }
    bool IsSquadNearAnother(Kovo_Project_Brain const&, float) const override { return false; }
    bool GetWeaponRange(Kovo_Project_Brain const&, float& rfRange) const override
    {
        rfRange = 50.0f;
        return true;
    }
    bool HasMovement(Kovo_Project_Brain const&) const override { return bMovement; }
    bool StopMovement(Kovo_Project_Brain&) override { return true; }
    void StopTraversal(Kovo_Project_Brain&) override {}
    bool CanTerminateMovement(Kovo_Project_Brain const&) const override { return true; }
    bool IsMovementFinished(Kovo_Project_Brain const&) const override { return false; }
    void GetPathPoints(Kovo_Project_Brain const&, std::vector<Tolva_Vector_3>& raxOut) const override { raxOut.clear(); }
    void StartWalk(Kovo_Project_Brain&, int, float, float) override {}
    void StartRouteTo(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    int GetRouteStatus(Kovo_Project_Brain const&, int& riPoints) const override
    {
        riPoints = 3;
        return 1;
    }
    void ReleaseSearches(Kovo_Project_Brain&) override {}
    void LeaveMovement(Kovo_Project_Brain&, Tolva_Vector_3 const&) override {}
    bool bMovement = true;
};

class ZT_CombatReactionFiringTest : public ZT_SquadActionTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        ZT_CombatReaction_Neighbours::Install(&m_xWorld);
        m_pxBrain = MakeActor(kuSoldier, Tolva_Vector_3(1.0f, 0.0f, 1.0f)).GetProjectBrain();
        ASSERT_NE(m_pxBrain, nullptr);
        if (!m_pxBrain->GetFireWeaponBehaviour())
            m_pxBrain->CreateStaticBehaviours();
        m_pxFire = m_pxBrain->GetFireWeaponBehaviour();
        ASSERT_NE(m_pxFire, nullptr);
    }
    void TearDown() override
    {
        ZT_CombatReaction_Neighbours::Install(nullptr);
        ZT_SquadActionTestFixture::TearDown();
    }
    ThreatWorld m_xWorld;
    Kovo_Project_Brain* m_pxBrain = nullptr;
    ZT_Behaviour_BTA_FireWeapon* m_pxFire = nullptr;
};

// A charge fires on the move while it runs at the threat and standing when
// it holds where it is; leaving the reaction stops the firing.
TEST_F(ZT_CombatReactionFiringTest, TheChargeRequestsFiringThroughTheFireWeaponNode)
{
    struct Case
    {
        char const* szName;
        bool bMovement;
        bool bOnTheMove;
    };
    for (Case const& rxCase : {Case{"a route to the threat: charging", true, true}, Case{"no movement: holding", false, false}})
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.bMovement = rxCase.bMovement;
        ZT_Behaviour_BTA_ChargeReaction xCharge(*m_pxBrain);
        ASSERT_TRUE(xCharge.Activate());
        ASSERT_FALSE(xCharge.IsFinished());
        EXPECT_FALSE(m_pxFire->IsFiringRequested());
        xCharge.Update(0.1f);
        xCharge.Update(0.1f);
        EXPECT_TRUE(m_pxFire->IsFiringRequested());
        EXPECT_EQ(m_pxFire->IsFireOnTheMove(), rxCase.bOnTheMove);
        xCharge.Deactivate();
        EXPECT_FALSE(m_pxFire->IsFiringRequested());
    }
}

// The secondary threat fires standing at the second threat itself.
TEST_F(ZT_CombatReactionFiringTest, TheSecondaryThreatFiresAtTheSecondThreat)
{
    ZT_Behaviour_BTA_SecondaryThreat xSecondary(*m_pxBrain);
    ASSERT_TRUE(xSecondary.Activate());
    xSecondary.Update(0.1f);
    EXPECT_TRUE(m_pxFire->IsFiringRequested());
    EXPECT_FALSE(m_pxFire->IsFireOnTheMove());
    EXPECT_EQ(m_pxFire->GetTargetGuid(), kuThreat);
    xSecondary.Deactivate();
    EXPECT_FALSE(m_pxFire->IsFiringRequested());
}

// The walk to cover ends standing only at a cover point that names a linked
// entity: the world reads it from the cover the soldier registered.
TEST_F(ZT_CombatReactionFiringTest, TheCoverNamesItsLinkedEntityFromTheRegisteredCoverPoint)
{
    constexpr unsigned int kuCover = 8745;
    struct Case
    {
        char const* szName;
        bool bCover;
        unsigned int uLinked;
        bool bLinked;
    };
    for (Case const& rxCase : {Case{"a linked entity", true, 8746u, true}, Case{"none linked", true, ZT_ServerNode_Coverpoint::kuNoEntity, false},
                               Case{"no cover point registered", false, 8746u, false}})
    {
        SCOPED_TRACE(rxCase.szName);
        auto const pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
        pxCover->SetPosition(Tolva_Vector_3(1.0f, 0.0f, 1.5f));
        pxCover->SetLinkedEntityGuid(rxCase.uLinked);
        if (rxCase.bCover)
            m_pxBrain->GetCoverPeekHelper().RegisterUsingCoverpoint(kuCover);
        ZT_CombatReaction_Neighbours::Cover xCover;
        m_xWorld.GetCover(*m_pxBrain, xCover);
        EXPECT_EQ(xCover.bRegistered, rxCase.bCover);
        EXPECT_EQ(xCover.bLinkedEntity, rxCase.bLinked);
        m_pxBrain->GetCoverPeekHelper().Reset();
    }
}
} // namespace zt_combat_reaction_firing_test
