#pragma once
// The screen and font every text bench draws with: a 1,280 x 720 viewport,
// the quad renderer emptied, the font system holding the test font.
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

struct Bench_FontScene
{
    Bench_FontScene()
    {
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Font_System::Test_Reset();
        Tolva_Font_System::Initialise();
        Tolva_Font_System::StoreFontDetails(Tolva_Font_TestFont::MakeTestFont(false));
    }
    ~Bench_FontScene()
    {
        Tolva_Font_System::Shutdown();
        Tolva_Font_System::Test_Reset();
        Tolva_RUVO_QuadRenderer::Test_Reset();
    }
    Bench_FontScene(Bench_FontScene const&) = delete;
    Bench_FontScene& operator=(Bench_FontScene const&) = delete;
};
