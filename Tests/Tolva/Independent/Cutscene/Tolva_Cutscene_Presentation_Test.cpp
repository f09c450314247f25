// The default cutscene presentation's subtitle line: printed through the
// font system in the box under the bars, white at the line's alpha, and
// nothing for a line the text pages do not hold.
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolva_cutscene_presentation_test
{
// Drives the default presentation from a cutscene's subtitle call through to the quads that reach
// the renderer. The fixture sets up a font system with a test font and a 640 by 480 viewport, on
// which the pixel checks depend.
class Tolva_CutscenePresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        // With nothing installed, the default presentation is the one in use.
        Tolva_Cutscene_Presentation::Install(nullptr);
        Tolva_Viewport::Test_SetSize(640, 480);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Font_System::Test_Reset();
        Tolva_Font_System::Initialise();
        ASSERT_TRUE(Tolva_Font_System::StoreFontDetails(Tolva_Font_TestFont::MakeTestFont(false)));
    }
    void TearDown() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Font_System::Shutdown();
        Tolva_Font_System::Test_Reset();
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_HashedLocalisedText::Shutdown();
    }
};

TEST_F(Tolva_CutscenePresentationTest, SubtitleLinesPrintUnderTheBarsInWhiteAtTheirAlpha)
{
    Tolva_Cutscene* const pxCutscene = new Tolva_Cutscene(Tolva_String("talk"));
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
    // Called directly with an alpha, so no clock or text page is involved yet.
    pxCutscene->RenderSubtitle(L"Go %d", 0.5f);
    std::vector<Tolva_Font_TestFont::PixelQuad> const axQuads = Tolva_Font_TestFont::Submitted();
    // One quad for each of the five characters, with the space among them.
    ASSERT_EQ(5u, axQuads.size());
    EXPECT_FLOAT_EQ(static_cast<float>((L'%' % 16) * 16 + 4) / 256.0f, axQuads[3].fU) << "the line is printed as it is, not as a format";
    // The text starts at the lower bar's upper edge, or at 0.875 of the height, 420 pixels, if
    // that is higher.
    float const fTop = std::min(1.0f - Tolva_Cutscene_System::GetWidescreenBarHeight(), 0.875f) * 480.0f;
    EXPECT_GE(axQuads[0].fX, 0.06f * 640.0f - 0.5f);
    EXPECT_LE(axQuads[4].fX + axQuads[4].fW, 0.94f * 640.0f);
    EXPECT_GE(axQuads[0].fY, fTop - 0.5f);
    // Half of 255 is 127.5, cut down to 127.
    EXPECT_EQ(0x7Fu, axQuads[0].uColour >> 24);
    EXPECT_EQ(0xFFFFFFu, axQuads[0].uColour & 0xFFFFFFu);

    EXPECT_EQ(nullptr, Tolva_Cutscene_Presentation::Get().GetSubtitleText(0x1234u)) << "no text page holds it";
    // Removes the first line's quads, so the final check sees just this attempt.
    Tolva_RUVO_QuadRenderer::Test_Reset();
    pxCutscene->Initialise(false);
    pxCutscene->SetSubtitle(0x1234u, 5.0f);
    // At 1 s of 5 the line would be fully visible, so nothing is drawn because its text is
    // missing, not because it has faded.
    pxCutscene->Update(1.0f);
    pxCutscene->RenderSubtitles();
    EXPECT_TRUE(Tolva_Font_TestFont::Submitted().empty());
}
} // namespace tolva_cutscene_presentation_test
