// Console output: the store of lines, splitting, scrolling, timed lines, and
// the default panel's slide and layout as drawn on a recording canvas.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_commandconsole_output_test
{

using Tolva_CommandConsole_TestSupport::StoredLines;
typedef std::vector<std::wstring> Lines;
typedef Tolva_CommandConsole_HeadlessCanvas Headless;

struct DrawnText
{
    float m_fX;
    float m_fY;
    unsigned int m_uColour;
    unsigned int m_uFlags;
    std::wstring m_xText;
};

// Headless metrics; remembers what was drawn.
class RecordingCanvas : public Tolva_CommandConsole_HeadlessCanvas
{
public:
    int LoadTexture(char const* szName) override
    {
        m_xTextures.emplace_back(szName);
        return 7;
    }
    void DrawQuad(unsigned int uARGB, int iTexture, float fX, float fY, float fWidth, float fHeight, float fU, float fV,
                  float fUWidth, float fVHeight) override
    {
        m_uQuadColour = uARGB;
        m_iQuadTexture = iTexture;
        m_afQuad = {fX, fY, fWidth, fHeight, fU, fV, fUWidth, fVHeight};
        ++m_uQuads;
    }
    void PrintText(int, float fX, float fY, float, unsigned int uARGB, unsigned int uFlags, wchar_t const* wszText) override
    {
        m_xTexts.push_back(DrawnText{fX, fY, uARGB, uFlags, wszText});
    }

    std::vector<std::string> m_xTextures;
    unsigned int m_uQuads = 0;
    unsigned int m_uQuadColour = 0;
    int m_iQuadTexture = 0;
    std::vector<float> m_afQuad;
    std::vector<DrawnText> m_xTexts;
};

class Tolva_CommandConsole_OutputTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    Tolva_CommandConsole_OutputTest() : Fixture(true) {}

    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_CommandConsole_IO_Default::SetCanvas(&m_xCanvas);
    }
    void TearDown() override
    {
        Tolva_CommandConsole_IO_Default::SetCanvas(nullptr);
        Fixture::TearDown();
    }

    static Tolva_CommandConsole_IO_Default& Panel() { return *static_cast<Tolva_CommandConsole_IO_Default*>(g_pxIO); }

    static void PrintNumbered(unsigned int uCount)
    {
        for (unsigned int i = 1; i <= uCount; ++i)
            Tolva_CommandConsole::Printf(L"line %u", i);
    }

    static unsigned int FirstLineToDisplay()
    {
        unsigned int uFirst = 0;
        Tolva_CommandConsole::GetOutputBfrInfo(nullptr, nullptr, nullptr, &uFirst);
        return uFirst;
    }

    // Lets fSeconds pass, with a console update every frame.
    static void Frame(float fSeconds)
    {
        Tolva_TestClock::Run(fSeconds, [] { Tolva_CommandConsole::Update(); });
    }

    Tolva_TestClock m_xClock;
    RecordingCanvas m_xCanvas;
};

class Tolva_CommandConsole_OutputNoPanelTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(Tolva_CommandConsole_OutputTest, TheStoreKeepsTheNewest128Lines)
{
    PrintNumbered(130);
    Lines const xLines = StoredLines();
    ASSERT_EQ(128u, xLines.size());
    EXPECT_EQ(L"line 3", xLines.front());
    EXPECT_EQ(L"line 130", xLines.back());
}

TEST_F(Tolva_CommandConsole_OutputTest, WideTextIsSplitWhereThePanelEnds)
{
    // Headless metrics: 1280 pixels less a border of 3.25 spaces each side,
    // 8 pixels a character, at scale 1: 153 characters a line.
    std::wstring const xText(400, L'x');
    Tolva_CommandConsole::PrintRaw(xText.c_str());
    EXPECT_EQ((Lines{std::wstring(153, L'x'), std::wstring(153, L'x'), std::wstring(94, L'x')}), StoredLines());

    // Printf cuts its line at 255 characters and drops trailing blanks.
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_CommandConsole::SetFontScale(0.5f);
    Tolva_CommandConsole::Printf(L"%s   ", xText.c_str());
    EXPECT_EQ((Lines{std::wstring(255, L'x')}), StoredLines());
}

TEST_F(Tolva_CommandConsole_OutputNoPanelTest, WithoutAPanelLinesAreStoredWhole)
{
    std::wstring const xText(300, L'y');
    Tolva_CommandConsole::PrintRaw(xText.c_str());
    Tolva_CommandConsole::PrintRaw(L"");
    EXPECT_EQ((Lines{std::wstring(255, L'y'), L""}), StoredLines());
    EXPECT_FALSE(Tolva_CommandConsole::SetFont(0));
    EXPECT_EQ(0.0f, Tolva_CommandConsole::GetFontScale());
}

TEST_F(Tolva_CommandConsole_OutputTest, PageKeysScrollByTenWithinTheStore)
{
    PrintNumbered(20);
    EXPECT_EQ(6u, FirstLineToDisplay());   // the view follows the newest line
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_PAGE_UP);
    EXPECT_EQ(0u, FirstLineToDisplay());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_PAGE_UP);
    EXPECT_EQ(0u, FirstLineToDisplay());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_PAGE_DOWN);
    EXPECT_EQ(6u, FirstLineToDisplay());

    PrintNumbered(20);
    EXPECT_EQ(26u, FirstLineToDisplay());
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_PAGE_UP);
    EXPECT_EQ(16u, FirstLineToDisplay());
    // Home and End scroll only with their modifier held.
    EXPECT_FALSE(Tolva_CommandConsole::KeyPressOverride(Tolva_CommandConsole::kKEY_HOME));

    Tolva_CommandConsole::Execute(L"Clear");
    EXPECT_TRUE(StoredLines().empty());
    EXPECT_EQ(0u, FirstLineToDisplay());
}

TEST_F(Tolva_CommandConsole_OutputTest, TimedLinesOpenThePanelPartway)
{
    // 16-pixel font at scale 1: n lines need 16 n + 2 pixels.
    Tolva_CommandConsole::TimedShowOutputLine(5.0f);
    EXPECT_FLOAT_EQ(18.0f, Panel().GetTargetY());
    EXPECT_FALSE(Panel().IsPromptVisible());
    for (int i = 0; i < 13; ++i)
        Tolva_CommandConsole::TimedShowOutputLine(1.0f);
    EXPECT_FLOAT_EQ(226.0f, Panel().GetTargetY());

    // Full: a shorter line changes nothing, a longer one replaces the shortest.
    Tolva_CommandConsole::TimedShowOutputLine(0.5f);
    Tolva_CommandConsole::TimedShowOutputLine(10.0f);
    EXPECT_FLOAT_EQ(226.0f, Panel().GetTargetY());
    Tolva_CommandConsole::TimedShowOutputLine(0.0f);

    Frame(1.5f);   // the twelve 1 s lines expire; 3.5 s and 8.5 s are left
    EXPECT_FLOAT_EQ(34.0f, Panel().GetTargetY());
    Frame(4.0f);
    EXPECT_FLOAT_EQ(18.0f, Panel().GetTargetY());
    Frame(5.0f);
    EXPECT_FLOAT_EQ(0.0f, Panel().GetTargetY());

    // Nothing while the console is open.
    g_bConsoleDown = true;
    Tolva_CommandConsole::TimedShowOutputLine(5.0f);
    EXPECT_FLOAT_EQ(0.0f, Panel().GetTargetY());
    g_bConsoleDown = false;
}

TEST_F(Tolva_CommandConsole_OutputTest, ThePanelSlidesTowardsItsTarget)
{
    Panel().SetDown(true, false);
    EXPECT_FLOAT_EQ(400.0f, Panel().GetTargetY());
    EXPECT_TRUE(Panel().IsPromptVisible());
    Frame(0.25f);   // 2 x 400 pixels a second
    EXPECT_FLOAT_EQ(200.0f, Tolva_CommandConsole::GetBottomY());
    Frame(0.4f);
    EXPECT_FLOAT_EQ(400.0f, Tolva_CommandConsole::GetBottomY());
    Panel().SetDown(false, false);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(320.0f, Tolva_CommandConsole::GetBottomY());
    Panel().SetDown(false, true);
    EXPECT_FLOAT_EQ(0.0f, Tolva_CommandConsole::GetBottomY());

    // Never past the view.
    Tolva_CommandConsole::SetFullyDownPosY(1000.0f);
    Panel().SetDown(true, true);
    EXPECT_FLOAT_EQ(Headless::kfHeight, Tolva_CommandConsole::GetBottomY());
}

TEST_F(Tolva_CommandConsole_OutputTest, RenderLaysOutTheBackgroundPromptAndNewestLines)
{
    PrintNumbered(20);
    for (wchar_t wc : std::wstring(L"ab"))
        Tolva_CommandConsole::KeyPressedCallback(wc);
    Panel().SetDown(true, true);
    Frame(0.7f);   // the cursor's hidden time is over: it shows
    ASSERT_TRUE(Panel().IsCursorShown());
    Tolva_CommandConsole::Render();

    EXPECT_EQ(std::vector<std::string>{"\\console\\consbk.dds"}, m_xCanvas.m_xTextures);
    EXPECT_EQ(0xC0FFFFFFu, m_xCanvas.m_uQuadColour);
    EXPECT_EQ(7, m_xCanvas.m_iQuadTexture);
    float const fShown = 400.0f / Headless::kfHeight;
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, Headless::kfWidth, 400.0f, 0.0f, 1.0f - fShown, 1.0f, fShown}),
              m_xCanvas.m_afQuad);

    // Prompt row at 400 - (16 + 2); x = 3.25 spaces of 8 pixels.
    std::vector<DrawnText> const& xTexts = m_xCanvas.m_xTexts;
    ASSERT_EQ(22u, xTexts.size());
    EXPECT_EQ(L"> ab", xTexts[0].m_xText);
    EXPECT_FLOAT_EQ(26.0f, xTexts[0].m_fX);
    EXPECT_FLOAT_EQ(382.0f, xTexts[0].m_fY);
    EXPECT_EQ(0x1002u, xTexts[0].m_uFlags);
    EXPECT_EQ(L"|", xTexts[1].m_xText);
    EXPECT_FLOAT_EQ(26.0f + 16.0f + 16.0f, xTexts[1].m_fX);
    EXPECT_EQ(0xFFEF2222u, xTexts[1].m_uColour);
    // Lines upwards from the newest, two rows above the prompt.
    EXPECT_EQ(L"line 20", xTexts[2].m_xText);
    EXPECT_FLOAT_EQ(350.0f, xTexts[2].m_fY);
    EXPECT_EQ(L"line 1", xTexts[21].m_xText);
    EXPECT_FLOAT_EQ(350.0f - 19 * 16.0f, xTexts[21].m_fY);

    // Scrolled up by 6: the newest shown is line 14.
    m_xCanvas.m_xTexts.clear();
    Tolva_CommandConsole::KeyPressedCallback(Tolva_CommandConsole::kKEY_PAGE_UP);
    Tolva_CommandConsole::Render();
    ASSERT_LE(3u, m_xCanvas.m_xTexts.size());
    EXPECT_EQ(L"line 14", m_xCanvas.m_xTexts[2].m_xText);

    // Nothing while rendering is disabled, or with the panel closed.
    m_xCanvas.m_uQuads = 0;
    Tolva_CommandConsole::DisableRendering();
    Tolva_CommandConsole::Render();
    EXPECT_EQ(0u, m_xCanvas.m_uQuads);
    Tolva_CommandConsole::EnableRendering();
    Tolva_CommandConsole::EnableRendering();   // never below zero
    Tolva_CommandConsole::Render();
    EXPECT_EQ(1u, m_xCanvas.m_uQuads);
    Panel().SetDown(false, true);
    Tolva_CommandConsole::Render();
    EXPECT_EQ(1u, m_xCanvas.m_uQuads);
}

TEST_F(Tolva_CommandConsole_OutputTest, FontsAndResetsOfThePanel)
{
    Tolva_CommandConsole::SetFont("\\Fonts\\Missing");
    EXPECT_TRUE(Tolva_CommandConsole::SetFont(0));
    EXPECT_FALSE(Tolva_CommandConsole::SetFont(-1));
    EXPECT_FALSE(Tolva_CommandConsole::SetFont(5));   // not a loaded font
    EXPECT_EQ(0, Panel().GetFontHandle());

    Tolva_CommandConsole::SetTexture(-1);
    Panel().SetDown(true, true);
    Tolva_CommandConsole::Reset();
    EXPECT_EQ(-1, Panel().GetTexture());   // "none" survives a reset
    EXPECT_FALSE(Panel().IsDown());
    EXPECT_EQ(0.0f, Tolva_CommandConsole::GetBottomY());
    EXPECT_FALSE(Tolva_CommandConsole::IsConsoleDown());
    Tolva_CommandConsole::SetTexture(3);
    Tolva_CommandConsole::Reset();
    EXPECT_EQ(-2, Panel().GetTexture());   // reloaded at the next render

    // The game's hook may refuse closing, unless forced.
    EXPECT_FALSE(Tolva_CommandConsole::Hide(false, true));
    EXPECT_TRUE(Tolva_CommandConsole::Hide(true, true));
    // Disabling an open console closes it at once.
    g_bConsoleDown = true;
    Panel().SetDown(true, true);
    Tolva_CommandConsole::SetConsoleEnabled(false);
    EXPECT_FALSE(Tolva_CommandConsole::IsConsoleDown());
    EXPECT_FALSE(Tolva_CommandConsole::IsConsoleEnabled());
    EXPECT_EQ(0.0f, Tolva_CommandConsole::GetBottomY());
}

}  // namespace tolva_commandconsole_output_test
