// The progress bar widget: the fraction from its three sources (clamping,
// spinning, invert, an empty range), the values read from variables and
// command output, steps and the sub-commands of other bars, its overlay
// slots drawn as cut bars and pies, and its records by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tolva_guimenu_progressbar_test
{
using namespace Tolva_TestMenuRecords;
using Bar = Tolva_GUIMenu_Widget_ProgressBar;
using Image = Tolva_GUIMenu_Element_Image;
using Notify = Tolva_Message_GUIMenu_Notify;
using QR = Tolva_RUVO_QuadRenderer;
using Rect = Tolva_Bounding_Rectangle;

// Text that BarPrintingCmd prints. The console takes a plain function pointer, which cannot carry
// a test's state, so the text is passed through this global.
std::wstring g_xBarPrint;
bool BarPrintingCmd(bool bHelp)
{
    // A help request prints nothing. The text goes through "%s", so a percent sign in it is not
    // taken as a format.
    if (!bHelp)
        Tolva_CommandConsole::Printf(L"%s", g_xBarPrint.c_str());
    return true;
}

// Adds to the console fixture what a bar needs to be updated and drawn: menu system, textures, a
// viewport and a quad renderer whose quads can be read back.
class GUIMenuProgressBarTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The console must be set up before the command and the variables below are added to it.
        Fixture::SetUp();
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
        Tolva_Texture_Management::Initialise();
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        // With capture on, the tests can inspect the drawn quads through GetQuadCount and GetQuad.
        QR::Test_SetCapture(true);
        Tolva_CommandConsole::AddCmd(L"Test.BarValue", &BarPrintingCmd);
        // The variables are bound to the addresses of fixture members, so a test changes what the
        // bar reads by assigning to m_fFloat or m_iInt.
        Tolva_CommandConsole::AddVar(L"Test.BarFloat", &m_fFloat);
        Tolva_CommandConsole::AddVar(L"Test.BarInt", &m_iInt);
    }
    void TearDown() override
    {
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Texture_Management::Shutdown();
        Tolva_GUIMenu_System::Reset();
        // The spinning test sets a frame time; left in place it would carry over into later tests.
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        // The console goes last, the reverse of SetUp.
        Fixture::TearDown();
    }
    // A bar of range 0..200 with one image child 0x11 at (100,100)-(200,200)
    // in slot 0 moving as given.
    static Image& Setup(Bar& rxBar, unsigned int uMovement, unsigned int uFlags = 0)
    {
        rxBar.SetMinAndMaxValue(0.0f, 200.0f);
        auto* pxImage = new Image();
        pxImage->SetID(0x11);
        pxImage->SetFlags(pxImage->GetFlags() | 0x43F);
        pxImage->SetScaledWorldBounds(Rect(100, 100, 200, 200));
        // Corner 1 gets the UV (1, 1), so a crop to a quarter shows up there as u = 0.25.
        pxImage->SetUV(1, 1.0f, 1.0f);
        // The image has to be a child before the slot names it, because a slot given an ID that no
        // child has is left empty.
        rxBar.AddToThisContainer(pxImage);
        rxBar.SetActiveOverlayImageData(0, 0x11, uMovement, uFlags, 0.0f);
        return *pxImage;
    }
    static void MinMaxX(unsigned int uQuad, float& rfMin, float& rfMax)
    {
        // The corners are not assumed to come in a fixed order, so the extent is taken over all
        // four.
        float const* pfX = QR::GetQuad(uQuad)->m_afX;
        rfMin = *std::min_element(pfX, pfX + 4);
        rfMax = *std::max_element(pfX, pfX + 4);
    }
    float m_fFloat = 0.0f;
    int m_iInt = 0;
};

TEST_F(GUIMenuProgressBarTest, FractionClampsSpinsAndInverts)
{
    struct Case
    {
        // The fraction is (value - min) / (max - min), so 50 of 200 gives 0.25, or 0.75 inverted.
        // Out of range, the value is pulled to the nearest end: 250 becomes 200 and -5 becomes 0.
        // With spinning allowed, 250 is kept, the fraction is 0 and the bar reports that it spins.
        float fMin, fMax, fValue;
        bool bInvert, bSpin;
        float fFraction, fValueAfter;
        bool bSpinning;
    } const axCases[] = {
        {0, 200, 50, false, false, 0.25f, 50, false},  {0, 200, 50, true, false, 0.75f, 50, false},
        {0, 200, 250, false, false, 1.0f, 200, false}, {0, 200, 250, false, true, 0.0f, 250, true},
        {0, 200, -5, false, false, 0.0f, 0, false},    {0, 200, -5, true, false, 1.0f, 0, false},
        {7, 7, 7, false, false, 0.0f, 7, false}, // an empty range: no division by zero
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fValue);
        Bar xBar;
        xBar.SetMinAndMaxValue(rxCase.fMin, rxCase.fMax);
        xBar.SetInvertConsoleValue(rxCase.bInvert);
        xBar.SetSpinWhenOutOfRange(rxCase.bSpin);
        xBar.SetValue(rxCase.fValue);
        EXPECT_FLOAT_EQ(xBar.GetFraction(), rxCase.fFraction);
        EXPECT_FLOAT_EQ(xBar.GetValue(), rxCase.fValueAfter);
        EXPECT_EQ(xBar.IsSpinning(), rxCase.bSpinning);
    }
    // The range and the step refuse what does not fit.
    Bar xBar;
    // A new bar has the range 0 to 1, so a step of 5 is larger than the whole range and the step
    // stays 0.
    xBar.SetStepValue(5.0f);
    EXPECT_EQ(xBar.GetStepValue(), 0.0f);
    // A minimum of 2 would lie above the maximum of 1, and a maximum of -1 below the minimum of 0.
    // Both are refused and the range is unchanged.
    xBar.SetMinimumValue(2.0f);
    xBar.SetMaximumValue(-1.0f);
    EXPECT_EQ(xBar.GetMinimumValue(), 0.0f);
    EXPECT_EQ(xBar.GetMaximumValue(), 1.0f);
    xBar.SetValue(0.5f);
    // NaN compares false with everything, so comparing it with the range's ends would not show it
    // to be out of range; the bar keeps its last value.
    xBar.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(xBar.GetValue(), 0.5f);
}

TEST_F(GUIMenuProgressBarTest, SourcesReadVariablesAndCommandOutput)
{
    Bar xBar;
    xBar.SetMinAndMaxValue(0.0f, 200.0f);
    auto& rxValue = xBar.GetValueSource();
    rxValue.xCommand.SetName("Test.BarValue");
    // Setting a name does not choose the source by itself; this call derives uKind from the names.
    // Here 2 stands for the command and 1 for a variable.
    rxValue.UpdateUseVarOrCmd();
    ASSERT_EQ(rxValue.uKind, 2u);
    // The order matters: after 150, text that is no number and "nan" must leave 150 standing, and
    // the final 40 shows that the output is still being read after those failures.
    for (auto const& [wszPrint, fExpected] : {std::pair{L"150", 150.0f}, {L"loading", 150.0f}, {L"nan", 150.0f}, {L"40", 40.0f}})
    {
        g_xBarPrint = wszPrint;
        xBar.Update(0.1f);
        EXPECT_FLOAT_EQ(xBar.GetValue(), fExpected);
    }
    EXPECT_FLOAT_EQ(xBar.GetFraction(), 0.2f);
    // A maximum from an int variable, the value from a float one (a value
    // that is not finite is refused).
    xBar.GetMaximumSource().xVariable.SetName("Test.BarInt");
    xBar.GetMaximumSource().UpdateUseVarOrCmd();
    rxValue.xVariable.SetName("Test.BarFloat");
    // The command is still named, but the variable takes precedence once both are set.
    rxValue.UpdateUseVarOrCmd();
    m_iInt = 80;
    m_fFloat = 20.0f;
    xBar.Update(0.1f);
    // The minimum is still 0, so the variables give 20 / 80 = 0.25.
    EXPECT_FLOAT_EQ(xBar.GetFraction(), 0.25f);
    m_fFloat = std::numeric_limits<float>::infinity();
    xBar.Update(0.1f);
    EXPECT_FLOAT_EQ(xBar.GetValue(), 20.0f);
}

TEST_F(GUIMenuProgressBarTest, SubCommandsFromOtherBars)
{
    Bar xBar;
    xBar.SetID(0x20);
    xBar.SetMinAndMaxValue(0.0f, 10.0f);
    xBar.SetStepValue(2.0f);
    auto Send = [&](unsigned int uSub, unsigned int uSenderType, unsigned int uValue, unsigned int uSender = 0x30) {
        Notify xNotify;
        // The sub-command sits in the upper 16 bits of the type and the kind of message in the
        // lower ones.
        xNotify.uType = (uSub << 16) | Notify::kuDataChange;
        xNotify.uSenderType = uSenderType;
        xNotify.uSenderID = uSender;
        xNotify.uValue = uValue;
        return xBar.OnDataChange(&xNotify);
    };
    // Values arrive as whole hundredths, since the message carries an unsigned integer: 450 means
    // 4.5.
    EXPECT_TRUE(Send(Bar::kuSubSetValue, Bar::kuType, 450));
    EXPECT_FLOAT_EQ(xBar.GetValue(), 4.5f);
    EXPECT_TRUE(Send(Bar::kuSubAddStep, Bar::kuType, 0));
    EXPECT_FLOAT_EQ(xBar.GetValue(), 6.5f);
    // Takes the bar from 6.5 back to 4.5, the value that the following messages must not change.
    EXPECT_TRUE(Send(Bar::kuSubSubtractStep, Bar::kuType, 0));
    EXPECT_TRUE(Send(Bar::kuSubAddStep, 2002, 0)); // not from a bar: nothing
    EXPECT_TRUE(Send(0, Bar::kuType, 900));        // no sub-command: nothing
    // The sender has the bar's own ID 0x20. The message is not handled, which the false tells
    // apart from the two ignored ones above.
    EXPECT_FALSE(Send(Bar::kuSubSetValue, Bar::kuType, 100, 0x20)); // itself
    EXPECT_FLOAT_EQ(xBar.GetValue(), 4.5f);
    // Five steps of 2 from 4.5 would reach 14.5; the value stops at the maximum of 10.
    for (int i = 0; i < 5; ++i)
        xBar.AddStep();
    EXPECT_FLOAT_EQ(xBar.GetValue(), 10.0f);
}

TEST_F(GUIMenuProgressBarTest, BarSlotsDrawCutAndPiesDrawSectors)
{
    // Left to right at a quarter: a quarter of the width, UVs cropped.
    {
        Bar xBar;
        Setup(xBar, eAXIS_LEFT_RIGHT, Tolva_GUIMenu_ProgressBar_Overlay_Info::kuFlagCropUVs);
        xBar.SetValue(50.0f);
        xBar.Render(0);
        ASSERT_EQ(QR::GetQuadCount(), 1u);
        float fMin = 0, fMax = 0;
        MinMaxX(0, fMin, fMax);
        EXPECT_NEAR(fMin, 100.0f, 1e-3f);
        EXPECT_NEAR(fMax, 125.0f, 1e-3f);
        // The UV is cut in the same ratio as the width, so the image is cropped and not squeezed
        // into the quarter.
        EXPECT_NEAR(xBar.GetActiveOverlayImageData(0).axWorkingUV[1].u, 0.25f, 1e-5f);
        // The image keeps its own bounds after the draw.
        EXPECT_EQ(xBar.GetContainerItem(0)->GetScaledWorldBounds().x1, 200.0f);
    }
    // Pies: at 1 the plain image, at 0 nothing, between a sector.
    for (float fValue : {200.0f, 0.0f, 100.0f})
    {
        SCOPED_TRACE(fValue);
        // Clears the quads of the pass before, so that the count of 0 for the empty pie means
        // something.
        QR::Test_Reset();
        Bar xBar;
        Setup(xBar, eAXIS_PIE_INCREASING);
        xBar.SetValue(fValue);
        xBar.Render(0);
        if (fValue == 0.0f)
        {
            EXPECT_EQ(QR::GetQuadCount(), 0u);
            continue;
        }
        ASSERT_GE(QR::GetQuadCount(), 1u);
        float fMin = 0, fMax = 0;
        MinMaxX(0, fMin, fMax);
        // The full image starts at its left edge, 100. At one half the first quad starts at the
        // centre, 150, because the sector covers the right side.
        EXPECT_NEAR(fMin, fValue == 200.0f ? 100.0f : 150.0f, 1e-3f);
    }
    // Spinning: a 10 % segment; two spinning slots advance twice a frame.
    Bar xBar;
    Setup(xBar, eAXIS_LEFT_RIGHT);
    auto* pxSecond = new Image();
    pxSecond->SetID(0x12);
    pxSecond->SetFlags(pxSecond->GetFlags() | 0x43F);
    // Same bounds as the first image, so both slots draw over the same 100 units.
    pxSecond->SetScaledWorldBounds(Rect(100, 100, 200, 200));
    xBar.AddToThisContainer(pxSecond);
    xBar.SetActiveOverlayImageData(1, 0x12, eAXIS_LEFT_RIGHT, 0, 0.0f);
    xBar.SetActiveOverlayImageData(2, 0x99, eAXIS_LEFT_RIGHT, 0, 0.0f); // no such image
    // The refused slot keeps the image ID 0 and draws nothing, which is why only two quads are
    // expected below.
    EXPECT_EQ(xBar.GetActiveOverlayImageData(2).uImageID, 0u);
    xBar.SetSpinWhenOutOfRange(true);
    xBar.SetValue(250.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    QR::Test_Reset();
    xBar.Render(0);
    // Each of the two drawn slots advances the position by 0.1 for this frame time, which makes
    // 0.2 after one Render.
    EXPECT_NEAR(xBar.GetSpinPosition(), 0.2f, 1e-5f);
    ASSERT_EQ(QR::GetQuadCount(), 2u);
    float fMin = 0, fMax = 0;
    MinMaxX(0, fMin, fMax);
    EXPECT_NEAR(fMax - fMin, 10.0f, 1e-3f);
    // The first slot is drawn after the first advance only, at position 0.1. The segment takes a
    // tenth of the width and travels over the other 0.9, so it starts at 100 + 100 * 0.1 * 0.9 =
    // 109 and ends at 119.
    EXPECT_NEAR(fMin, 100.0f + 100.0f * 0.1f * 0.9f, 1e-3f);
}

TEST_F(GUIMenuProgressBarTest, RecordsByVersionAndCopies)
{
    Bar xSource;
    xSource.SetName("Bar");
    Image& rxImage = Setup(xSource, eAXIS_TOP_DOWN, 1);
    rxImage.SetName("Fill");
    xSource.SetStepValue(5.0f);
    xSource.GetValueSource().xVariable.SetName("Test.BarFloat");
    xSource.GetValueSource().UpdateUseVarOrCmd();
    xSource.SetInvertConsoleValue(true);
    xSource.SetSpinWhenOutOfRange(true);
    xSource.SetSpin(2.0f, 20.0f);
    Bytes const xNewest = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteChildRecord(rxOut); });
    // Builds the record of each version by hand and reads it back. Version 6 is the newest, and 7
    // must be refused.
    for (unsigned int v = 0; v <= 7; ++v)
    {
        SCOPED_TRACE(v);
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << v << Bar::kuType;
            // The qualified call writes the widget base's part alone, without the bar's own
            // fields, which follow below by version.
            xSource.Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxOut, "");
            xSource.WriteAllChildObjects(rxOut);
            if (v >= 5)
            {
                // From version 5 on the maximum and minimum are full sources; before that they are
                // plain floats. The maximum comes first in both forms.
                xSource.GetMaximumSource().WriteToChunkStream(rxOut);
                xSource.GetMinimumSource().WriteToChunkStream(rxOut);
            }
            else
                rxOut << 200.0f << 0.0f;
            rxOut << 5.0f;
            if (v >= 5)
                xSource.GetValueSource().WriteToChunkStream(rxOut);
            // Versions 1 to 4 store only the variable, joined by a command from version 2; version
            // 5 replaces both with the whole source.
            if (v >= 1 && v <= 4)
                xSource.GetValueSource().xVariable.WriteToChunkStream(rxOut);
            if (v >= 2 && v <= 4)
                Command(rxOut, "Test.BarValue");
            if (v >= 3)
                rxOut << true;
            for (unsigned int u = 0; u < 4; ++u)
            {
                // Image ID, movement and flags of each slot. Only slot 0 is filled, with the
                // values Setup gave the source bar; the others are zero.
                rxOut << (u ? 0u : 0x11u) << (u ? 0u : 3u) << (u ? 0u : 1u);
                if (v >= 4)
                    rxOut << 0.0f;
            }
            if (v >= 6)
                rxOut << true << 2.0f << 20.0f;
        });
        if (v == 6)
            EXPECT_EQ(xBytes, xNewest);
        Tolva_GUIMenu_Root xParent(2);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        bool const bRead = Tolva_GUIMenu_Root::ReadChildObject(xReader, &xParent);
        ASSERT_EQ(bRead, v <= 6);
        if (!bRead)
            continue;
        // The parent is new for each version, so the bar is its first item.
        auto& rxRead = *dynamic_cast<Bar*>(xParent.GetContainerItem(0));
        EXPECT_EQ(rxRead.GetMaximumValue(), 200.0f);
        EXPECT_EQ(rxRead.GetStepValue(), 5.0f);
        // Version 2 has a variable and a command: the named variable wins.
        EXPECT_EQ(rxRead.GetValueSource().uKind, v >= 1 ? 1u : 0u);
        // The invert flag is stored from version 3 on; older records give false.
        EXPECT_EQ(rxRead.GetInvertConsoleValue(), v >= 3);
        EXPECT_EQ(rxRead.GetActiveOverlayImageData(0).uImageID, 0x11u);
        EXPECT_EQ(rxRead.GetActiveOverlayImageData(0).uMovement, 3u);
        EXPECT_EQ(xReader.GetPosition(), xBytes.size());
        // Any cut of the record fails the read.
        for (size_t uCut : {xBytes.size() - 1, xBytes.size() - 9})
        {
            // A separate parent, so a read that fails half way cannot disturb the bar checked
            // above. The stream is told the shorter size while the bytes stay the same.
            Tolva_GUIMenu_Root xOther(2);
            Tolva_Chunk_Memory_Stream xCutIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(uCut));
            Tolva_RecordReader xCutReader(xCutIn);
            EXPECT_FALSE(Tolva_GUIMenu_Root::ReadChildObject(xCutReader, &xOther)) << uCut;
        }
    }
    // A copy finds its slot image by local name.
    Bar xCopy;
    auto* pxMine = new Image();
    pxMine->SetID(0x77);
    pxMine->SetName("Fill");
    xCopy.AddToThisContainer(pxMine);
    xCopy.Copy(&xSource);
    // The slot takes the ID of the copy's own "Fill" image, not the source's 0x11, which no child
    // of the copy has.
    EXPECT_EQ(xCopy.GetActiveOverlayImageData(0).uImageID, 0x77u);
    EXPECT_EQ(xCopy.GetActiveOverlayImageData(0).uMovement, 3u);
    EXPECT_EQ(xCopy.GetStepValue(), 5.0f);
    EXPECT_TRUE(xCopy.GetInvertConsoleValue());
}
} // namespace tolva_guimenu_progressbar_test
