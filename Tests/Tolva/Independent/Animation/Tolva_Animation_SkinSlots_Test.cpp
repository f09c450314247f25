// An animation's skin slots: a later slot takes a skin only while slot 0
// holds one, and the skin count follows the filled slots.
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"

namespace Tolva_Animation_SkinSlots_Test
{
TEST(Tolva_Animation_SkinSlots, LaterSlotsNeedSlotZeroAndTheCountFollowsTheFilledSlots)
{
    Tolva_Hierarchy_Skin xA, xB;
    struct Step
    {
        unsigned int m_uSlot;
        Tolva_Hierarchy_Skin const* m_pxSkin;
        bool m_bTaken;
        unsigned int m_uCount;
    } const axSteps[] = {
        {3, &xB, false, 0},   // slot 0 is empty
        {0, &xA, true, 1},
        {3, &xB, true, 2},
        {5, &xB, true, 3},
        {6, &xB, false, 3},   // past the slots
        {3, nullptr, true, 2},
        {0, nullptr, true, 1},   // slot 0 emptied: slot 5 keeps its skin
        {5, nullptr, false, 1},  // but no later slot changes without slot 0
    };
    Tolva_Animation xAnimation;
    for (Step const& rxStep : axSteps)
    {
        EXPECT_EQ(rxStep.m_bTaken, xAnimation.SetSkinSlot(rxStep.m_uSlot, rxStep.m_pxSkin)) << rxStep.m_uSlot;
        EXPECT_EQ(rxStep.m_uCount, xAnimation.GetSkinCount()) << rxStep.m_uSlot;
    }
    EXPECT_EQ(&xB, xAnimation.GetSkinLOD(5));
    EXPECT_EQ(nullptr, xAnimation.GetSkinLOD(Tolva_Animation::kuMaxSkinSlots));
}
}  // namespace Tolva_Animation_SkinSlots_Test
