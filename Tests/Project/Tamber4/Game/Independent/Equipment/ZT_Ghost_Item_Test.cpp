#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_ghostitem_test
{
constexpr unsigned int kuModel = 0xC1000001u, kuOther = 0xC1000002u, kuWire = 0xC1000003u;

class ZT_GhostItemTest : public ::testing::Test
{
protected:
    void TearDown() override { Tolva_Animation_System::Test_Reset(); }
    static Tolva_Matrix_3x3 QuarterTurn()
    {
        // x goes to z, z to -x (a turn about the vertical axis).
        Tolva_Matrix_3x3 xTurn;
        xTurn.m[0] = 0.0f;
        xTurn.m[2] = 1.0f;
        xTurn.m[6] = -1.0f;
        xTurn.m[8] = 0.0f;
        return xTurn;
    }
};

// The model is made at the first update after construction or a change of
// model, never for model 0; it is drawn and takes the albedo override only
// while it exists.
TEST_F(ZT_GhostItemTest, AnimationIsMadeLazilyAndFollowsTheModel)
{
    ZT_Ghost_Item xNone(0);
    xNone.Update();
    EXPECT_EQ(xNone.GetAnimation(), nullptr);
    Tolva_RGBA xColour(0.2f, 0.2f, 0.2f, 0.5f);
    xNone.SetAlbedoModifier(nullptr, 0, xColour);
    EXPECT_FLOAT_EQ(xColour.r, 0.2f) << "no animation: the colour stays";

    ZT_Ghost_Item xGhost(kuModel);
    xGhost.SetParameters(Tolva_Vector_3(1.0f, 2.0f, 3.0f), QuarterTurn());
    EXPECT_EQ(xGhost.GetAnimation(), nullptr);
    xGhost.Update();
    ASSERT_NE(xGhost.GetAnimation(), nullptr);
    EXPECT_FLOAT_EQ(xGhost.GetAnimation()->GetPosition().z, 3.0f);
    xGhost.SetAlbedoModifier(xGhost.GetAnimation(), 0, xColour);
    EXPECT_FLOAT_EQ(xColour.r, 1.0f);
    EXPECT_FLOAT_EQ(xColour.a, 1.0f);
    xGhost.Render();
    ASSERT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u);
    EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(0), xGhost.GetAnimation());

    xGhost.ChangeAnimation(kuOther);
    EXPECT_EQ(xGhost.GetAnimation(), nullptr);
    EXPECT_EQ(xGhost.GetModel(), kuOther);
    xGhost.Update();
    EXPECT_NE(xGhost.GetAnimation(), nullptr);
}

// The wire is made once and only with a wire model; without a previous
// ghost's marker it hangs at the given place, its far end on the ghost. Only
// the wire is drawn, and only while it is marked visible.
TEST_F(ZT_GhostItemTest, TripmineWireIsMadeOnceAndOnlyTheWireIsDrawn)
{
    ZT_Ghost_Item_Tripmine xNoWire(0, kuModel);
    xNoWire.CreateWire(Tolva_Vector_3(), Tolva_Matrix_3x3(), nullptr);
    EXPECT_EQ(xNoWire.GetWireAnimation(), nullptr);

    ZT_Ghost_Item xPrevious(kuModel);
    xPrevious.SetParameters(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    xPrevious.Update();
    ZT_Ghost_Item_Tripmine xGhost(kuWire, kuModel);
    xGhost.SetParameters(Tolva_Vector_3(9.0f, 0.0f, 0.0f), QuarterTurn());
    xGhost.CreateWire(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), &xPrevious);
    ASSERT_NE(xGhost.GetWireAnimation(), nullptr);
    ASSERT_NE(xGhost.GetConnector(), nullptr);
    EXPECT_FLOAT_EQ(xGhost.GetWireAnchorPosition().x, 5.0f) << "no marker on the previous ghost: the given place";
    EXPECT_FLOAT_EQ(xGhost.GetWireStartPosition().x, 5.0f);
    Tolva_Animation const* pxWire = xGhost.GetWireAnimation();
    xGhost.CreateWire(Tolva_Vector_3(7.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), nullptr);
    EXPECT_EQ(xGhost.GetWireAnimation(), pxWire) << "made once";
    EXPECT_FLOAT_EQ(xGhost.GetWireStartPosition().x, 5.0f);

    xGhost.Update();
    EXPECT_FLOAT_EQ(xGhost.GetWireOrientation().m[2], 1.0f) << "the wire turns with the ghost";
    EXPECT_FLOAT_EQ(pxWire->GetPosition().x, 5.0f) << "and stays anchored";
    Tolva_Vector_3 xEnd;
    xGhost.GetWireEndPosition(xEnd);
    EXPECT_FLOAT_EQ(xEnd.x, 9.0f) << "no marker on the ghost: its own position";

    xGhost.Render();
    ASSERT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u);
    EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(0), pxWire);
    xGhost.SetWireVisible(false);
    xGhost.Render();
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u);
}

// The connector moves the wire's end bone onto the ghost, in the wire's own
// frame: the second record of a longer wire, the first of one or two
// bones, none without bones, and only in a bone stage that includes 2.
TEST_F(ZT_GhostItemTest, ConnectorMovesTheEndBoneWhereItExists)
{
    struct Case
    {
        unsigned int uBones;
        int iFirst, iLast;
        int iMoved; // -1: none
    };
    Case const axCases[] = {{3, 0, 5, 1}, {5, 2, 2, 1}, {2, 0, 5, 0}, {1, 0, 5, 0}, {0, 0, 5, -1}, {3, 3, 5, -1}, {3, 0, 1, -1}};
    for (Case const& rxCase : axCases)
    {
        ZT_Ghost_Item_Tripmine xOwner(kuWire, kuModel);
        xOwner.SetParameters(Tolva_Vector_3(4.0f, 1.0f, 2.0f), Tolva_Matrix_3x3());
        Tolva_Animation xWire;
        xWire.SetPositionAndOrientation(Tolva_Vector_3(1.0f, 1.0f, 2.0f), QuarterTurn());
        Tolva_Hierarchy_Tween* pxStore = xWire.GetControllerData().GetRootGroup()->GetTweenStore();
        ASSERT_NE(pxStore, nullptr);
        if (rxCase.uBones)
        {
            ASSERT_TRUE(pxStore->SetNumberOfBones(rxCase.uBones));
        }
        for (unsigned int u = 0; u < rxCase.uBones; ++u)
            pxStore->GetBoneData()[u] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        ZT_ItemPercept_Connector xConnector(&xWire, &xOwner);
        xConnector.UpdateBoneData(rxCase.iFirst, rxCase.iLast);
        for (int i = 0; i < static_cast<int>(rxCase.uBones); ++i)
        {
            float const* pf = pxStore->GetBoneData()[i].m_afPosition;
            if (i == rxCase.iMoved)
            {
                // (3, 0, 0) as a row vector times the quarter turn.
                EXPECT_FLOAT_EQ(pf[0], 0.0f) << rxCase.uBones;
                EXPECT_FLOAT_EQ(pf[2], 3.0f) << rxCase.uBones;
            }
            else
            {
                EXPECT_FLOAT_EQ(pf[2], 0.0f) << rxCase.uBones << " bone " << i;
            }
        }
    }
}
} // namespace zt_ghostitem_test
