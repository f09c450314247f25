/*
 * Pins down which skin elements count as shown, first in the static default table and then in an
 * animation, whose own flags start from that table once Initialise has run. The two answer
 * differently outside the table: for -1 the static query says hidden, while an animation says
 * shown.
 */
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Skin_Elements.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Rendering/Tolva_Project_Skin_Elements.h"

#include <gtest/gtest.h>

namespace zt_skin_elements_test
{
// Element 0 and 16 to 138 are shown by default, 1 to 15 and negative ones not.
TEST(ZT_Skin_Elements, DefaultVisibility)
{
    struct Case
    {
        int iElement;
        bool bVisible;
    };
    Case const axCases[] = {{-1, false}, {0, true}, {1, false}, {15, false}, {16, true}, {138, true}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Project_Skin_Elements::GetDefaultElementVisibility(rxCase.iElement), rxCase.bVisible)
            << rxCase.iElement;
    // All 19 body parts give 139 from both lookups. That is one past the last element, 138, and
    // equals kiNumElements, so it must not be used as an element index.
    for (int iPart = 0; iPart < 19; ++iPart)
    {
        EXPECT_EQ(Tolva_Project_Skin_Elements::GetStandardElementFromBodyPart(static_cast<ZT_BODY_PART>(iPart)), 139);
        EXPECT_EQ(Tolva_Project_Skin_Elements::GetDestroyedElementFromBodyPart(static_cast<ZT_BODY_PART>(iPart)), 139);
    }
    EXPECT_EQ(Tolva_Project_Skin_Elements::GetParentBodyPartFromElement(static_cast<ZT_SKIN_ELEMENT>(0)), 12);
    EXPECT_EQ(Tolva_Project_Skin_Elements::GetParentBodyPartFromElement(static_cast<ZT_SKIN_ELEMENT>(138)), 12);
}

// An initialised animation carries the 139 defaults; elements outside them
// read as shown and cannot be hidden.
TEST(ZT_Skin_Elements, AnimationsStartWithTheDefaults)
{
    Tolva_Animation xAnimation;
    // This write has no flag to land in and is not remembered: 16 reads as shown both straight
    // after it and once Initialise has set the defaults.
    xAnimation.SetSkinElementVisibility(16, false);
    EXPECT_TRUE(xAnimation.GetSkinElementVisibility(16)); // no flags before Initialise
    xAnimation.Initialise();
    struct Case
    {
        int iElement;
        bool bVisible;
    };
    Case const axCases[] = {{-1, true}, {0, true}, {15, false}, {16, true}, {138, true}, {139, true}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xAnimation.GetSkinElementVisibility(rxCase.iElement), rxCase.bVisible) << rxCase.iElement;
    // 139 and -1 lie just outside the flags on either side, so these writes change nothing, while
    // 15 and 16 are both turned away from their defaults.
    xAnimation.SetSkinElementVisibility(139, false);
    xAnimation.SetSkinElementVisibility(-1, false);
    xAnimation.SetSkinElementVisibility(15, true);
    xAnimation.SetSkinElementVisibility(16, false);
    EXPECT_TRUE(xAnimation.GetSkinElementVisibility(139));
    EXPECT_TRUE(xAnimation.GetSkinElementVisibility(-1));
    EXPECT_TRUE(xAnimation.GetSkinElementVisibility(15));
    EXPECT_FALSE(xAnimation.GetSkinElementVisibility(16));
    EXPECT_EQ(ZT_Skin_Elements::kiNumElements, 139);
}
} // namespace zt_skin_elements_test
