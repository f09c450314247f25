/*
 * Checks that the render state setters store their values, that the translucency mode decides
 * alpha blending, and that an out-of-range texture slot is refused with a console line. The
 * console fixture supplies the store from which that line is read back.
 */
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include <gtest/gtest.h>

#include <string>

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

namespace Tolva_Render_States_Test
{
class Tolva_Render_StatesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(Tolva_Render_StatesTest, SettersStoreAndTranslucencyDrivesBlending)
{
    Tolva_Render_States xStates;
    // Slot 15 is the last valid one, the counterpart of the refused slot 16 in the next test.
    xStates.SetTextureIndex(15, 42);
    xStates.SetZBufferCompareMode(static_cast<TOLVA_ZBUFFERCMP_ID>(3));
    xStates.SetCullMode(static_cast<TOLVA_CULLMODE_ID>(2));
    xStates.SetWireFrameMode(true);
    EXPECT_EQ(xStates.m_aiTextureIndices[15], 42);
    EXPECT_EQ(xStates.m_eZBufferCompare, 3u);
    EXPECT_EQ(xStates.m_eCullMode, 2u);
    EXPECT_TRUE(xStates.m_bWireFrame);

    xStates.SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(1));
    EXPECT_TRUE(xStates.m_bAlphaBlending);
    xStates.SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(0));
    EXPECT_FALSE(xStates.m_bAlphaBlending);
    EXPECT_EQ(xStates.m_eTranslucency, 0u);
}

TEST_F(Tolva_Render_StatesTest, TextureSlotPastTheRecordIsRefused)
{
    Tolva_Render_States xStates;
    // Emptied first, so that the line found below can only come from this call.
    Tolva_CommandConsole_TestSupport::ClearStore();
    xStates.SetTextureIndex(16, 7);
    for (int32_t iIndex : xStates.m_aiTextureIndices)
        EXPECT_EQ(iIndex, 0);
    // A write to slot 16 would land just past the array, so this neighbour is checked too.
    EXPECT_FALSE(xStates.m_bWireFrame);   // the field after the slots
    bool bReported = false;
    for (std::wstring const& strLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bReported |= strLine.find(L"texture slot 16 refused") != std::wstring::npos;
    EXPECT_TRUE(bReported);
}
}  // namespace Tolva_Render_States_Test
