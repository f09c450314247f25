#pragma once
// What the menu text tests share: a live console, a 640 x 480 viewport, the
// printing tests' font loaded (glyphs 10 pixels wide), the quad renderer to
// read drawn glyphs back from, and the reading of a record whole.
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestTextRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Rendering/Tolva_Font_TestFont.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_TestMenuRecords
{
// The whole record read (the local header's version given).
template <class T>
bool ReadWhole(T& rxObject, Bytes const& rxBytes, unsigned int uVersion, Tolva_GUIMenu_Root* pxParent = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxObject.ReadFromChunkStream(xReader, pxParent, uVersion) && xReader.GetPosition() == rxBytes.size();
}

class MenuTextFixture : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Viewport::Test_SetSize(640, 480);
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Font_System::Test_Reset();
        Tolva_Font_System::Initialise();
        ASSERT_TRUE(Tolva_Font_System::StoreFontDetails(Tolva_Font_TestFont::MakeTestFont(false)));
    }
    void TearDown() override
    {
        Tolva_Font_System::Shutdown();
        Tolva_Font_System::Test_Reset();
        Tolva_RUVO_QuadRenderer::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_Timers::Test_Reset();
        Fixture::TearDown();
    }
    // The glyph quads of one draw in the default state.
    static std::vector<Tolva_Font_TestFont::PixelQuad> Draw(Tolva_GUIMenu_Root& rxObject)
    {
        Tolva_RUVO_QuadRenderer::Test_Reset();
        rxObject.Render(0x2);
        return Tolva_Font_TestFont::Submitted();
    }
};
} // namespace Tolva_TestMenuRecords
