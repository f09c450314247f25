// A soldier that flinches while at its cover point marks itself threatened
// there (its cover peek helper's under-threat flag); one that flinches away
// from its cover point, or does not flinch, leaves the flag as it was. A
// soldier at a cover point that faces its best threat looks along the
// cover's forward axis.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kovo_project_brain_flinch_at_cover_test
{
namespace
{
class FlinchAtCoverTest : public ZT_SoldierOnGridTestFixture
{
protected:
    void TearDown() override
    {
        m_pxBrain->GetCoverPeekHelper().Reset();
        m_pxCover.reset();
        ZT_SoldierOnGridTestFixture::TearDown();
    }
    std::unique_ptr<ZT_ServerNode_Coverpoint> m_pxCover;
};

TEST_F(FlinchAtCoverTest, AFlinchAtTheCoverPointMarksItUnderThreat)
{
    constexpr unsigned int kuCover = 8763;
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xCover;
        float fSourceDistance;
        bool bThreatened;
    };
    // The soldier stands at (2, 0, 2); a flinch needs a source within 4 m.
    Case const axCases[] = {{"at the cover point", Tolva_Vector_3(2.5f, 0.0f, 2.0f), 2.0f, true},
                            {"away from it", Tolva_Vector_3(5.0f, 0.0f, 2.0f), 2.0f, false},
                            {"no flinch past 4 m", Tolva_Vector_3(2.5f, 0.0f, 2.0f), 4.5f, false}};
    for (Case const& rxCase : axCases)
    {
        m_pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
        m_pxCover->SetPosition(rxCase.xCover);
        ZT_Behaviour_Helper_CoverPeek& rxPeek = m_pxBrain->GetCoverPeekHelper();
        rxPeek.Reset();
        rxPeek.RegisterUsingCoverpoint(kuCover);
        ASSERT_FALSE(rxPeek.underThreat) << rxCase.szName;
        Tolva_Vector_3 const xSource = Tolva_Vector_3(2.0f, 0.0f, 2.0f) + Tolva_Vector_3(rxCase.fSourceDistance, 0.0f, 0.0f);
        m_pxBrain->AttemptBehaviourDressingFlinchReaction(xSource, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
        EXPECT_EQ(rxPeek.underThreat, rxCase.bThreatened) << rxCase.szName;
        rxPeek.Reset();
        m_pxCover.reset();
    }
}

// Hearing's flinch request reaches the listener's brain: a sound within 4 m
// of the soldier at its cover point marks it threatened; a farther one, or a
// listener without a brain, does nothing.
TEST_F(FlinchAtCoverTest, HearingsFlinchRequestGoesToTheListenersBrain)
{
    constexpr unsigned int kuCover = 8764;
    ZT_Knowledge_HearingNeighbours xHearing;
    struct Case
    {
        float fSoundDistance;
        unsigned int uListener;
        bool bThreatened;
    };
    Case const axCases[] = {{3.0f, m_pxBrain->GetOwnerGuid(), true}, {4.5f, m_pxBrain->GetOwnerGuid(), false}, {1.0f, 8765, false}};
    for (Case const& rxCase : axCases)
    {
        m_pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
        m_pxCover->SetPosition(Tolva_Vector_3(2.5f, 0.0f, 2.0f));
        ZT_Behaviour_Helper_CoverPeek& rxPeek = m_pxBrain->GetCoverPeekHelper();
        rxPeek.Reset();
        rxPeek.RegisterUsingCoverpoint(kuCover);
        Tolva_Vector_3 const xSound = Tolva_Vector_3(2.0f, 0.0f, 2.0f + rxCase.fSoundDistance);
        xHearing.FlinchReaction(rxCase.uListener, xSound, Tolva_Vector_3(2.0f, 0.0f, 20.0f));
        EXPECT_EQ(rxPeek.underThreat, rxCase.bThreatened) << rxCase.fSoundDistance << " m, listener " << rxCase.uListener;
        rxPeek.Reset();
        m_pxCover.reset();
    }
}

TEST_F(FlinchAtCoverTest, AtACoverFacingTheThreatTheLookIsTheCoversForward)
{
    constexpr unsigned int kuCover = 8764, kuTarget = 8765;
    // Nothing is known of the best threat: its place is the origin, to the
    // soldier's -x and -z from (2, 0, 2).
    m_pxBrain->SetKnownLKPState(kuTarget, 2);
    struct Case
    {
        char const* szName;
        Tolva_Quat xFacing;
        bool bAlongCover;
    };
    float const fHalf = 0.70710678f;
    Case const axCases[] = {{"facing -x, toward the threat", Tolva_Quat(0.0f, -fHalf, 0.0f, fHalf), true},
                            {"facing +x, away from it", Tolva_Quat(0.0f, fHalf, 0.0f, fHalf), false}};
    for (Case const& rxCase : axCases)
    {
        m_pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
        m_pxCover->SetPosition(Tolva_Vector_3(2.5f, 0.0f, 2.0f));
        m_pxCover->SetOrientation(rxCase.xFacing);
        Tolva_Matrix_3x3 xCover;
        m_pxCover->GetOrientation(xCover);
        Tolva_Vector_3 const xCoverForward = xCover.GetColumn(2);
        ZT_Behaviour_Helper_CoverPeek& rxPeek = m_pxBrain->GetCoverPeekHelper();
        rxPeek.Reset();
        rxPeek.RegisterUsingCoverpoint(kuCover);
        Tolva_Vector_3 xLook;
        ASSERT_TRUE(m_pxBrain->GetAppropriateLookDirectionForTarget(kuTarget, xLook)) << rxCase.szName;
        EXPECT_EQ((xLook - xCoverForward).MagnitudeSqd() < 1e-6f, rxCase.bAlongCover) << rxCase.szName;
        rxPeek.Reset();
        m_pxCover.reset();
    }
}
} // namespace
} // namespace kovo_project_brain_flinch_at_cover_test
