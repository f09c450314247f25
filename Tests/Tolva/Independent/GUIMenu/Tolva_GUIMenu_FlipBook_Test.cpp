// The flip-book widget: stepping by frame rate, the play modes, the play
// commands, its one-quad draw and its record.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_guimenu_flipbook_test
{
using namespace Tolva_TestMenuRecords;
using Flip = Tolva_GUIMenu_Widget_AnimatingImage;
using QR = Tolva_RUVO_QuadRenderer;
using Rect = Tolva_Bounding_Rectangle;

class GUIMenuFlipBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        Tolva_GUIMenu_System::Reset();
        Tolva_Texture_Management::Initialise();
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
    }
    void TearDown() override
    {
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_Texture_Management::Shutdown();
        Tolva_GUIMenu_System::Reset();
        Tolva_CommandConsole::Shutdown();
    }
    // A child image showing "\GUI\<name>"; answers its texture index.
    static int AddImage(Flip& rxFlip, char const* szName)
    {
        auto* pxImage = new Tolva_GUIMenu_Element_Image();
        pxImage->SetTexture(Tolva_String(szName), false);
        EXPECT_TRUE(rxFlip.AddToThisContainer(pxImage));
        return pxImage->GetTextureIndex();
    }
    // Frames 0..n-1 of one texture, one sequence of them all at fFPS.
    static void Build(Flip& rxFlip, unsigned int uFrames, float fFPS)
    {
        int const iTexture = AddImage(rxFlip, "Flip.dds");
        for (unsigned int u = 0; u < uFrames; ++u)
            ASSERT_EQ(rxFlip.AddFrame(iTexture, 0.0f, 0.0f, 1.0f, 1.0f, Rect(0, 0, 10, 10)), u);
        ASSERT_EQ(rxFlip.CreateSequence(static_cast<unsigned short>(uFrames), fFPS), 0u);
        for (unsigned int u = 0; u < uFrames; ++u)
            ASSERT_TRUE(rxFlip.AddFrameToSequence(0, u));
    }
    // Positions after each of n one-step updates (10 fps, 0.11 s each).
    static std::vector<unsigned int> Steps(Flip& rxFlip, unsigned int uSteps)
    {
        std::vector<unsigned int> xOut;
        for (unsigned int u = 0; u < uSteps; ++u)
        {
            rxFlip.Update(0.11f);
            xOut.push_back(rxFlip.GetPosition());
        }
        return xOut;
    }
    static bool Read(Bytes const& rxBytes, Flip& rxFlip)
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
        Tolva_RecordReader xIn(xStream);
        return rxFlip.ReadFromChunkStream(xIn, nullptr, 0);
    }
};

TEST_F(GUIMenuFlipBookTest, StepsByTheFrameRateAndRatesThatCannotEndTheStepsDoNothing)
{
    // 10 fps over 0.35 s: three steps, 0.05 s carried.
    {
        Flip xFlip;
        Build(xFlip, 8, 10.0f);
        xFlip.StartAnim(0, Flip::eMODE_LOOP, Flip::kusEndless);
        xFlip.Update(0.35f);
        EXPECT_EQ(xFlip.GetPosition(), 3u);
        EXPECT_NEAR(xFlip.GetFrameTimer(), 0.05f, 1e-5f);
        // Half the scale: one step per 0.2 s.
        xFlip.SetFPSScale(0.5f);
        xFlip.SetFPSScale(-1.0f); // refused
        EXPECT_EQ(xFlip.GetFPSScale(), 0.5f);
        xFlip.Update(0.2f);
        EXPECT_EQ(xFlip.GetPosition(), 4u);
    }
    float const kfInf = std::numeric_limits<float>::infinity();
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    for (float fFPS : {0.0f, -10.0f, kfInf, kfNaN})
    {
        Flip xFlip;
        Build(xFlip, 3, fFPS);
        xFlip.StartAnim(0, Flip::eMODE_LOOP, Flip::kusEndless);
        xFlip.Update(1.0f);
        EXPECT_EQ(xFlip.GetPosition(), 0u) << fFPS;
    }
    // A rate so high that a step no longer changes the timer ends the
    // update after one step (the time is dropped), and an empty sequence is
    // never stepped.
    {
        Flip xFlip;
        Build(xFlip, 3, 1e30f);
        xFlip.StartAnim(0, Flip::eMODE_ONCE, 0);
        xFlip.Update(1.0f);
        EXPECT_EQ(xFlip.GetPosition(), 1u);
        EXPECT_EQ(xFlip.GetFrameTimer(), 0.0f);
        Flip xEmpty;
        AddImage(xEmpty, "Flip.dds");
        ASSERT_EQ(xEmpty.CreateSequence(4, 10.0f), 0u);
        xEmpty.StartAnim(0, Flip::eMODE_LOOP, Flip::kusEndless);
        xEmpty.Update(1.0f);
        EXPECT_EQ(xEmpty.GetPosition(), 0u);
    }
}

TEST_F(GUIMenuFlipBookTest, PlayModesStepWrapBounceAndCountRepeats)
{
    struct Case
    {
        char const* szName;
        unsigned short usMode;
        bool bReversed;
        unsigned int uRepeats;
        unsigned int uStart;
        std::vector<unsigned int> xPositions;
        unsigned short usFinalMode;
    };
    Case const axCases[] = {
        // Three frames looped twice rest on the last after the second wrap.
        {"loop twice", Flip::eMODE_LOOP, false, 2, 0, {1, 2, 0, 1, 2, 2, 2}, Flip::eMODE_STOPPED},
        // Backwards from the first position the loop goes on at the last.
        {"loop backwards", Flip::eMODE_LOOP, true, Flip::kusEndless, 0, {2, 1, 0, 2}, Flip::eMODE_LOOP},
        {"once", Flip::eMODE_ONCE, false, 0, 0, {1, 2, 2}, Flip::eMODE_STOPPED},
        {"once backwards", Flip::eMODE_ONCE, true, 0, 2, {1, 0, 0}, Flip::eMODE_STOPPED},
        // Forwards a bounce counts at the first frame, reversed at the last.
        {"back and forth", Flip::eMODE_BACK_AND_FORTH, false, 1, 0, {1, 2, 1, 0, 0}, Flip::eMODE_STOPPED},
        {"back and forth reversed", Flip::eMODE_BACK_AND_FORTH, true, 1, 2, {1, 0, 1, 2, 2}, Flip::eMODE_STOPPED},
        {"loop without repeats", Flip::eMODE_LOOP, false, 0, 0, {0, 0}, Flip::eMODE_LOOP},
    };
    for (Case const& rxCase : axCases)
    {
        Flip xFlip;
        Build(xFlip, 3, 10.0f);
        if (rxCase.bReversed)
        {
            // The widget's last frame, direction backwards; then the start.
            xFlip.StartAnimReversed(0, rxCase.usMode, rxCase.uRepeats);
            EXPECT_EQ(xFlip.GetDirection(), -1);
        }
        else
            xFlip.StartAnim(0, rxCase.usMode, rxCase.uRepeats);
        xFlip.SetPosition(rxCase.uStart);
        std::vector<unsigned int> const xGot = Steps(xFlip, static_cast<unsigned int>(rxCase.xPositions.size()));
        EXPECT_EQ(xGot, rxCase.xPositions) << rxCase.szName;
        EXPECT_EQ(xFlip.GetMode(), rxCase.usFinalMode) << rxCase.szName;
    }
    // Starts on a sequence out of range or without frames are ignored.
    Flip xFlip;
    Build(xFlip, 3, 10.0f);
    xFlip.StartAnim(3, Flip::eMODE_LOOP, 1);
    xFlip.StartAnim(9, Flip::eMODE_LOOP, 1);
    EXPECT_EQ(xFlip.GetCurrentSequence(), Flip::kusNoSequence);
    EXPECT_FALSE(xFlip.IsValidAnimSequence(1));
}

TEST_F(GUIMenuFlipBookTest, DataChangesFromAnAnimatingImageStartReverseAndStop)
{
    Flip xFlip;
    Build(xFlip, 3, 10.0f);
    xFlip.SetID(0x55);
    Tolva_Message_GUIMenu_Notify xNotify;
    xNotify.uType = (Flip::kuCommandStart << 16) | Tolva_Message_GUIMenu_Notify::kuDataChange;
    xNotify.uSenderType = Flip::kuType;
    xNotify.uSenderID = 0x66;
    xNotify.uValue = (7u << 16) | (Flip::eMODE_LOOP << 8) | 0u; // sequence 0, loop, 7 repeats
    // From another sender type nothing happens; handled all the same.
    xNotify.uSenderType = 1001;
    EXPECT_TRUE(xFlip.HandleMessage(&xNotify));
    EXPECT_EQ(xFlip.GetMode(), Flip::eMODE_STOPPED);
    xNotify.uSenderType = Flip::kuType;
    EXPECT_TRUE(xFlip.HandleMessage(&xNotify));
    EXPECT_EQ(xFlip.GetMode(), Flip::eMODE_LOOP);
    EXPECT_EQ(xFlip.GetRepeatsLeft(), 7u);
    EXPECT_EQ(xFlip.GetCurrentSequence(), 0u);
    xNotify.uType = (Flip::kuCommandStartReversed << 16) | Tolva_Message_GUIMenu_Notify::kuDataChange;
    xFlip.HandleMessage(&xNotify);
    EXPECT_EQ(xFlip.GetDirection(), -1);
    EXPECT_EQ(xFlip.GetPosition(), 2u);
    xNotify.uType = (Flip::kuCommandStop << 16) | Tolva_Message_GUIMenu_Notify::kuDataChange;
    xFlip.HandleMessage(&xNotify);
    EXPECT_EQ(xFlip.GetMode(), Flip::eMODE_STOPPED);
    EXPECT_EQ(xFlip.GetRepeatsLeft(), 0u);
}

TEST_F(GUIMenuFlipBookTest, DrawsTheFrameAtThePositionAsOneQuadAndNothingPastTheFrames)
{
    Flip xFlip;
    int const iA = AddImage(xFlip, "FlipA.dds");
    int const iB = AddImage(xFlip, "FlipB.dds");
    xFlip.SetScaledWorldBounds(Rect(100, 50, 300, 250));
    xFlip.SetColour(1.0f, 0.5f, 0.0f, 0.25f);
    ASSERT_EQ(xFlip.AddFrame(iA, 0.0f, 0.0f, 0.5f, 1.0f, Rect(0, 0, 20, 10)), 0u);
    ASSERT_EQ(xFlip.AddFrame(iB, 0.5f, 0.25f, 1.0f, 0.75f, Rect(10, 20, 50, 60)), 1u);
    // A texture no child shows, and a ninth frame, are dropped.
    EXPECT_EQ(xFlip.AddFrame(iB + 40, 0.0f, 0.0f, 1.0f, 1.0f, Rect()), Flip::kusNoFrame);
    for (unsigned int u = 2; u < Flip::kuMaxFrames; ++u)
        xFlip.AddFrame(iA, 0.0f, 0.0f, 1.0f, 1.0f, Rect());
    EXPECT_EQ(xFlip.AddFrame(iA, 0.0f, 0.0f, 1.0f, 1.0f, Rect()), Flip::kusNoFrame);
    // Nothing without a current sequence; the children are not drawn.
    xFlip.Render(0);
    EXPECT_EQ(QR::GetQuadCount(), 0u);
    ASSERT_EQ(xFlip.CreateSequence(2, 10.0f), 0u);
    xFlip.AddFrameToSequence(0, 0);
    xFlip.StartAnim(0, Flip::eMODE_STOPPED, 0);
    xFlip.SetPosition(1);
    xFlip.Render(0);
    ASSERT_EQ(QR::GetQuadCount(), 1u);
    QR::Quad const& rxQuad = *QR::GetQuad(0);
    EXPECT_EQ(rxQuad.m_iTextureIndex, iB);
    EXPECT_FLOAT_EQ(rxQuad.m_afX[0], 109.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afY[0], 69.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afX[2], 149.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afY[2], 109.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afU[0], 0.5f);
    EXPECT_FLOAT_EQ(rxQuad.m_afV[0], 0.25f);
    EXPECT_FLOAT_EQ(rxQuad.m_afU[2], 1.0f);
    EXPECT_FLOAT_EQ(rxQuad.m_afV[2], 0.75f);
    EXPECT_EQ(rxQuad.m_auColour[0], 0x3FFF7F00u);
    // A sequence may count past the 8 frames: nothing is drawn there.
    QR::Test_Reset();
    xFlip.SetPosition(Flip::kuMaxFrames);
    xFlip.Render(0);
    xFlip.SetPosition(60000);
    xFlip.Render(0);
    EXPECT_EQ(QR::GetQuadCount(), 0u);
}

TEST_F(GUIMenuFlipBookTest, RecordKeepsImageChildrenFramesTheyShowAndFourSequences)
{
    Flip xSource;
    int const iTexture = AddImage(xSource, "Record.dds");
    // Only images are taken as children.
    auto* pxText = new Tolva_GUIMenu_Element_Text();
    EXPECT_FALSE(xSource.AddToThisContainer(pxText));
    delete pxText;
    xSource.AddFrame(iTexture, 0.0f, 0.0f, 0.5f, 1.0f, Rect(1, 2, 11, 22));
    xSource.AddFrame(iTexture, 0.5f, 0.0f, 1.0f, 1.0f, Rect(3, 4, 13, 24));
    for (unsigned int u = 0; u < Flip::kuMaxSequences; ++u)
        ASSERT_EQ(xSource.CreateSequence(2, 5.0f + static_cast<float>(u)), u);
    EXPECT_EQ(xSource.CreateSequence(2, 1.0f), Flip::kuNoSequenceSlot);
    xSource.AddFrameToSequence(0, 1);
    xSource.AddFrameToSequence(0, 0);
    EXPECT_FALSE(xSource.AddFrameToSequence(0, 1)); // full
    Bytes const xRecord = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteToChunkStream(rxOut, "Flip"); });

    Flip xRead;
    ASSERT_TRUE(Read(xRecord, xRead));
    ASSERT_EQ(xRead.GetNumContainerItems(), 1u);
    ASSERT_EQ(xRead.GetFrameCount(), 2u);
    EXPECT_EQ(xRead.GetFrame(1)->iTextureIndex, iTexture);
    EXPECT_FLOAT_EQ(xRead.GetFrame(1)->fHeight, 20.0f);
    EXPECT_FLOAT_EQ(xRead.GetFrame(1)->fU0, 0.5f);
    EXPECT_EQ(xRead.GetSequence(0)->xFrames, (std::vector<unsigned int>{1, 0}));
    EXPECT_EQ(xRead.GetSequence(0)->GetFrameIndex(2), Flip::kuEmptySlot);
    EXPECT_FLOAT_EQ(xRead.GetSequence(3)->fFPS, 8.0f);
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut, "Flip"); }), xRecord);

    // Counts past the bytes left and cut records are refused with a line.
    // The same children with no frames and no sequences: where the frame
    // count stands.
    Flip xBare;
    AddImage(xBare, "Record.dds");
    size_t const uFramesAt = Written([&](Tolva_Chunk_Stream& rxOut) { xBare.WriteToChunkStream(rxOut, "Flip"); }).size() - 8;
    // Sequences: one of two indices, three empty ones.
    size_t const uSequencesBytes = (8 + 8) + 3 * 8;
    struct Damage
    {
        char const* szName;
        Bytes xBytes;
    };
    Bytes xHugeFrames = xRecord;
    xHugeFrames[uFramesAt + 3] = 0x10;
    Bytes xHugeSequenceSize(xRecord.begin(), xRecord.end() - static_cast<std::ptrdiff_t>(uSequencesBytes));
    // One sequence of 10 fps whose 65,535 indices are not there.
    xHugeSequenceSize.insert(xHugeSequenceSize.end(), {0, 0, 0x20, 0x41, 0xFF, 0xFF, 0xFF, 0xFF});
    xHugeSequenceSize[xHugeSequenceSize.size() - 12] = 1;
    Damage const axDamage[] = {
        {"frames past the bytes", xHugeFrames},
        {"sequence past the bytes", xHugeSequenceSize},
        {"cut", Bytes(xRecord.begin(), xRecord.end() - 3)},
    };
    for (Damage const& rxDamage : axDamage)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Flip xDamaged;
        EXPECT_FALSE(Read(rxDamage.xBytes, xDamaged)) << rxDamage.szName;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("animating image record")) << rxDamage.szName;
    }
}
} // namespace tolva_guimenu_flipbook_test
