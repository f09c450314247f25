// The light GUI layer: the render step, element layout and drawing,
// transitions, property overrides, parameters, the registries, the GUI flow
// graphs' nodes, console variables and the stored forms by version.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"
#include "Tolva/Independent/GUI/Tolva_GUI_FlowGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_System.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tests/Tolva/Independent/Core/FlowGraph/Tolva_FG2_TestRecords.h"
#include "Tests/Tolva/Independent/GUI/Tolva_TestGUIRecords.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tolva_gui_system_test
{
using Tolva_TestGUIRecords::StateRecord;
using QR = Tolva_RUVO_QuadRenderer;
using System = Tolva_GUI_System;
using Element = Tolva_GUI_Element;
using Bytes = std::vector<unsigned char>;
using Override = Tolva_GUI_PropertyOverride;

// Shared ground for the tests below: a 640 by 480 viewport, captured quads and a fixed frame time.
// The expected positions and sizes are worked out from these numbers, so changing one here means
// recomputing them there.
class GUISystemTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Texture_Management::Initialise();
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        // Update takes no time argument, so this is what moves transitions on: each element update
        // adds 0.25, a quarter of a transition whose duration is 1.
        Tolva_TimersTestAccess::SetFrameTime(0.25f);
    }
    void TearDown() override
    {
        // Graphs, parameters and root elements are registered through static calls on System, so
        // they have to be dropped here or the next test would find them.
        System::Shutdown();
        // The first render test ends with the switch off; without this, later tests that expect
        // drawn quads would depend on the order in which tests run.
        Tolva_Render::SetSystemEnabled(System::kuRenderSwitch, true);
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Fixture::TearDown();
    }

    // A registered graph whose state 10 has a transition of that duration to
    // state 11, with a size curve from x1 to x3 when asked.
    static Tolva_GUI_AnimationGraph* MakeGraph(char const* szName, float fDuration, bool bSizeCurve, int iDefault = 10)
    {
        // The graph is held by System once created, so callers look it up by the hash of its name
        // and leave its release to the Shutdown in TearDown.
        Tolva_GUI_AnimationGraph* pxGraph = System::CreateAnimationGraph(Tolva_String(szName));
        int const iFrom = pxGraph->CreateNode(Tolva_GUI_AnimationNode::kuTypeHash);
        auto* pxTimeline = new Tolva_GUI_AnimationTimeline();
        pxTimeline->m_fDuration = fDuration;
        // The curve runs over the elapsed share of the duration, not over seconds: at 0 it gives
        // 1, at 0.25 it gives 1.5 and at 1 it gives 3. Without a curve the pointer keeps its
        // default.
        if (bSizeCurve)
            pxTimeline->m_pxSizeCurve =
                new Tolva_Graph<Tolva_Vector_2>(16, Tolva_Vector_2(1.0f, 1.0f), Tolva_Vector_2(3.0f, 3.0f), 0.0f, 1.0f);
        pxGraph->GetAnimNode(iFrom)->AddTransition(11, pxTimeline);
        // The index of the new node is only known after CreateNode, so an iDefault of 10 stands
        // for "the node just made". Another value is stored as given, even if no such node exists.
        pxGraph->m_iDefaultNode = iDefault == 10 ? iFrom : iDefault;
        // Kept for tests that must compare a transition's start with the real node index. It holds
        // the node of the latest MakeGraph call only.
        s_iFromNode = iFrom;
        return pxGraph;
    }
    // Inline, so the static member can be defined inside the class.
    static inline int s_iFromNode = -1;
};

template <class T>
Bytes Written(T const& xRecord)
{
    // The position after writing marks the end of the record, so bytes of the buffer beyond it
    // never reach the result.
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
bool Read(Bytes const& xBytes, T& rxRecord)
{
    // Reads through a Tolva_RecordReader over exactly these bytes, so a test can shorten or alter
    // a record and see whether the type refuses it.
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxRecord.ReadFromRecord(xReader);
}

inline void Put(Bytes& rxBytes, unsigned int uWord)
{
    // Copies the word in the machine's own byte order. Tests that patch element 0 of a record to
    // change its version rely on the low byte coming first.
    unsigned char auc[4];
    std::memcpy(auc, &uWord, 4);
    rxBytes.insert(rxBytes.end(), auc, auc + 4);
}

// ---------------------------------------------------------------------------
// The render step

TEST_F(GUISystemTest, RenderFlushesEachFrameWhileTheSwitchIsOnEvenWithoutElements)
{
    // The quad is queued directly on the overlay, with no element registered. With the switch on,
    // Render must leave batch 0 empty; with it off, the quad must still be waiting, which is why
    // the result is compared with bOn.
    for (bool bOn : {true, false})
    {
        SCOPED_TRACE(bOn);
        Tolva_Render::SetSystemEnabled(System::kuRenderSwitch, bOn);
        Tolva_Overlay_Quad& rxQuad = Tolva_Render::Overlay;
        rxQuad.m_iTextureIndex = -1;
        rxQuad.SetRectXY(0.0f, 0.0f, 10.0f, 10.0f);
        rxQuad.Render(true);
        // Without this check an empty batch would pass the switched-on case even if nothing had
        // ever been queued.
        ASSERT_GT(QR::GetBatch(0).m_uQuadCount, 0u);
        System::Render();
        EXPECT_EQ(QR::GetBatch(0).m_uQuadCount == 0u, bOn);
        // The switched-off pass leaves its quad in the batch, so it is cleared before anything
        // else counts quads.
        QR::Test_Reset();
    }
}

TEST_F(GUISystemTest, RootElementsArePlacedOnTheViewportAndDrawnWithTheirImage)
{
    auto* pxRoot = new Element();
    // A root with no offset lands on the middle of the viewport: 640 / 2 = 320 and 480 / 2 = 240.
    // Its size of 40 by 20 is centred there, so the first corner of the quad is at 320 - 20 = 300
    // and 240 - 10 = 230.
    pxRoot->m_xProperties.m_iTextureIndex = 3;
    pxRoot->m_xProperties.m_uColour = 0x80FF0000u;
    pxRoot->m_xProperties.m_xSize = Tolva_Vector_2(40.0f, 20.0f);
    ASSERT_TRUE(System::Test_AddRootElement(7, pxRoot));
    EXPECT_EQ(System::FindRootElement(7), pxRoot);
    EXPECT_EQ(System::FindRootElement(8), nullptr);
    // Update has to come before Render, as it computes the position that drawing uses.
    System::Update();
    EXPECT_EQ(pxRoot->GetComputedPosition().x, 320.0f);
    EXPECT_EQ(pxRoot->GetComputedPosition().y, 240.0f);
    System::Render();
    ASSERT_EQ(QR::GetQuadCount(), 1u);
    QR::Quad const* pxQuad = QR::GetQuad(0);
    ASSERT_NE(pxQuad, nullptr);
    EXPECT_EQ(pxQuad->m_iTextureIndex, 3);
    EXPECT_EQ(pxQuad->m_auColour[0], 0x80FF0000u);
    EXPECT_EQ(pxQuad->m_iTranslucencyMode, 1);
    EXPECT_NEAR(pxQuad->m_afX[0], 300.0f, 1e-3f);
    EXPECT_NEAR(pxQuad->m_afY[0], 230.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Elements

TEST_F(GUISystemTest, ElementLayoutFollowsOffsetsRotationAndParentSize)
{
    Element xParent;
    // A quarter turn makes the axes easy to tell apart: an offset along the parent's x axis must
    // show up only in the child's y. An implementation that ignored the parent's rotation would
    // move x instead.
    xParent.m_fRotation = static_cast<float>(M_PI / 2.0);
    xParent.m_xProperties.m_xSize = Tolva_Vector_2(100.0f, 50.0f);
    auto* pxChild = new Element();
    pxChild->m_xOffset = Tolva_Vector_2(10.0f, 0.0f);
    pxChild->m_xRelativeOffset = Tolva_Vector_2(0.5f, 0.0f);
    // The child sets no size of its own, so the 100 by 50 checked below can only come from the
    // parent.
    pxChild->m_xProperties.m_bSizeFromParent = true;
    pxChild->m_fRotation = 0.5f;
    xParent.AddChild(pxChild);
    xParent.Update(Tolva_Vector_2(100.0f, 100.0f), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    // x = 100 * 0.5 + 10 = 60 along the parent's turned x axis.
    EXPECT_NEAR(pxChild->GetComputedPosition().x, 100.0f, 1e-3f);
    // Turned by a quarter, the local offset (60, 0) becomes (0, 60). Added to the parent's
    // position (100, 100) it gives (100, 160).
    EXPECT_NEAR(pxChild->GetComputedPosition().y, 160.0f, 1e-3f);
    // Rotations add up down the tree: about 1.571 from the parent plus the child's own 0.5.
    EXPECT_NEAR(pxChild->GetComputedRotation(), M_PI / 2.0 + 0.5, 1e-5f);
    EXPECT_EQ(pxChild->GetComputedSize().x, 100.0f);
    EXPECT_EQ(pxChild->GetComputedSize().y, 50.0f);

    // A hidden element neither updates nor draws its subtree.
    pxChild->m_xProperties.m_iTextureIndex = 2;
    xParent.m_bVisible = false;
    xParent.Update(Tolva_Vector_2(0.0f, 0.0f), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    // Had the hidden parent passed on its new position (0, 0), the child's x would now be 0. It
    // still holds the value of the earlier update.
    EXPECT_NEAR(pxChild->GetComputedPosition().x, 100.0f, 1e-3f);
    // The child has an image and is itself still visible, so only the parent's flag can keep the
    // quad count at 0.
    xParent.Render();
    EXPECT_EQ(QR::GetQuadCount(), 0u);
}

TEST_F(GUISystemTest, FindElementSearchesDepthFirstAndSkipsASubtree)
{
    // IDs need not be unique: two elements carry 5, one below pxA and one directly below the root.
    // The deeper one comes first in depth-first order, while a search level by level would find
    // pxB.
    Element xRoot;
    xRoot.m_uID = 1;
    auto* pxA = new Element();
    pxA->m_uID = 2;
    auto* pxDeep = new Element();
    pxDeep->m_uID = 5;
    pxA->AddChild(pxDeep);
    auto* pxB = new Element();
    pxB->m_uID = 5;
    xRoot.AddChild(pxA);
    xRoot.AddChild(pxB);
    EXPECT_EQ(xRoot.FindElement(1, nullptr), &xRoot);
    EXPECT_EQ(xRoot.FindElement(5, nullptr), pxDeep);
    // Skipping pxA leaves out its children too, so the first match is passed over and pxB is
    // found.
    EXPECT_EQ(xRoot.FindElement(5, pxA), pxB);
    EXPECT_EQ(xRoot.FindElement(9, nullptr), nullptr);
}

TEST_F(GUISystemTest, ConsoleVariableShowsTheElementAndLeavesWithIt)
{
    // The name ends in the ID as eight hexadecimal digits, padded with zeros: 0xABCD becomes
    // 0x0000ABCD.
    wchar_t const* const wszName = L"GUI.Show.0x0000ABCD";
    {
        Element xElement;
        // Registration also hides the element, which then stays hidden until the variable is set.
        xElement.RegisterWithConsole(0xABCD);
        EXPECT_FALSE(xElement.m_bVisible);
        ASSERT_TRUE(Tolva_CommandConsole::VarExists(wszName));
        Tolva_CommandConsole::Execute(L"GUI.Show.0x0000ABCD 1");
        EXPECT_TRUE(xElement.m_bVisible);
    }
    // The variable would otherwise point into a destroyed element.
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(wszName));
}

// ---------------------------------------------------------------------------
// Transitions

TEST_F(GUISystemTest, TriggersChainTransitionsAndTimeStopsAtTheDuration)
{
    MakeGraph("Pulse", 1.0f, true);
    unsigned int const uGraph = Tolva_GetHashID("Pulse");
    Element xElement;
    xElement.m_xProperties.m_xSize = Tolva_Vector_2(10.0f, 20.0f);
    // Names the graph by hash and the state to go to. The starting state is not given: a first
    // trigger takes the graph's default node, here the one made by MakeGraph.
    xElement.TriggerAnimation({uGraph, 11});
    // This pointer is used to the end of the test, so later triggers and updates must change the
    // entry in place instead of replacing it.
    Element::RunningAnimation const* pxRunning = xElement.GetRunningAnimations().Find(uGraph);
    ASSERT_NE(pxRunning, nullptr);
    EXPECT_EQ(pxRunning->m_iFromNode, s_iFromNode);
    EXPECT_EQ(pxRunning->m_iToNode, 11);
    xElement.Update(Tolva_Vector_2(), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    // A quarter of the way: the size curve gives x1.5.
    EXPECT_NEAR(xElement.GetComputedSize().x, 15.0f, 1e-3f);
    EXPECT_NEAR(xElement.GetComputedSize().y, 30.0f, 1e-3f);
    // Eight more steps would bring the time to 0.25 + 8 * 0.25 = 2.25, but it is held at the
    // duration of 1. The curve then stays at its end value 3, so the width is 10 * 3 = 30.
    for (int i = 0; i < 8; ++i)
        xElement.Update(Tolva_Vector_2(), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    EXPECT_EQ(pxRunning->m_fElapsed, 1.0f);
    EXPECT_NEAR(xElement.GetComputedSize().x, 30.0f, 1e-3f);
    // The next trigger of the graph starts from the last target, at 0.
    xElement.TriggerAnimation({uGraph, 12});
    EXPECT_EQ(pxRunning->m_iFromNode, 11);
    EXPECT_EQ(pxRunning->m_iToNode, 12);
    EXPECT_EQ(pxRunning->m_fElapsed, 0.0f);
    // No state 11 in the graph: the entry is left as it is.
    xElement.Update(Tolva_Vector_2(), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    EXPECT_EQ(pxRunning->m_fElapsed, 0.0f);
    // With no transition to apply, the size falls back to the element's own 10. The scaling is
    // worked out anew from that size on each update and does not build up.
    EXPECT_EQ(xElement.GetComputedSize().x, 10.0f);
}

TEST_F(GUISystemTest, ZeroDurationShowsTheEndAndUnknownGraphsAnimateNothing)
{
    // With a duration of 0 there is no share of elapsed time to compute, so the end of the curve
    // applies at once: 10 * 3 = 30 after a single update.
    MakeGraph("Snap", 0.0f, true);
    Element xElement;
    xElement.m_xProperties.m_xSize = Tolva_Vector_2(10.0f, 10.0f);
    xElement.TriggerAnimation({Tolva_GetHashID("Snap"), 11});
    xElement.Update(Tolva_Vector_2(), Tolva_Vector_2(640.0f, 480.0f), 0.0f);
    EXPECT_NEAR(xElement.GetComputedSize().x, 30.0f, 1e-3f);

    Element xOther;
    // No graph has this hash, yet the trigger is still recorded. With no default node to ask for,
    // the start is -1.
    xOther.TriggerAnimation({0x1234u, 4});
    Element::RunningAnimation const* pxRunning = xOther.GetRunningAnimations().Find(0x1234u);
    ASSERT_NE(pxRunning, nullptr);
    EXPECT_EQ(pxRunning->m_iFromNode, -1);
    xOther.TriggerAnimation({0x1234u, 6});
    // The next trigger chains from the last target just as for a known graph.
    EXPECT_EQ(pxRunning->m_iFromNode, 4);
    EXPECT_EQ(pxRunning->m_iToNode, 6);
}

TEST_F(GUISystemTest, ColourCurvesTintTheDrawnColours)
{
    Tolva_GUI_AnimationTimeline xTimeline;
    xTimeline.m_fDuration = 2.0f;
    xTimeline.m_pxColourCurve =
        new Tolva_Graph<Tolva_RGBA>(16, Tolva_RGBA(1, 1, 1, 1), Tolva_RGBA(0.0f, 0.5f, 1.0f, 0.0f), 0.0f, 1.0f);
    Tolva_GUI_ElementProperties xProperties;
    xProperties.m_uColour = 0xFFFFFFFFu;
    xProperties.m_uTextColour = 0x80402010u;
    // The elapsed time equals the duration, so the curve gives its end value (0, 0.5, 1, 0).
    // Against white, red and alpha drop to 0, blue stays 0xFF and green is 255 * 0.5 = 127.5, cut
    // to 0x7F. With alpha in the top byte that makes 0x00007FFF.
    xProperties.BlendColours(xTimeline, 2.0f);
    EXPECT_EQ(xProperties.m_uColour, 0x00007FFFu);
    // The colour curve acts on m_uColour alone; the text colour comes through unchanged.
    EXPECT_EQ(xProperties.m_uTextColour, 0x80402010u);
}

TEST_F(GUISystemTest, TextNeedsBothWordsOfItsIdBeforeTheParameterIsRead)
{
    // Static, because the lambda is turned into a plain function pointer by the unary plus and so
    // cannot capture a local.
    static int s_iGets = 0;
    auto const Getter = [](Tolva_Any_Type& rx) {
        ++s_iGets;
        rx = 1.5f;
    };
    System::CreateCallbackParameter("Hud.Value", Tolva_Callback_Void<void, Tolva_Any_Type&>(+Getter));
    struct Case
    {
        unsigned int uPage, uString;
        int iGets;
    };
    // Only the ID with both words set makes a usable text, and then the parameter is left alone.
    // If either word is 0, drawing asks the parameter for its value once.
    for (Case const& rxCase : {Case{5, 6, 0}, Case{5, 0, 1}, Case{0, 6, 1}, Case{0, 0, 1}})
    {
        SCOPED_TRACE(rxCase.uPage * 10 + rxCase.uString);
        // The counter outlives each pass, so it starts again from 0 for every case.
        s_iGets = 0;
        Tolva_GUI_ElementProperties xProperties;
        xProperties.m_xTextID.m_uPageHash = rxCase.uPage;
        xProperties.m_xTextID.m_uStringHash = rxCase.uString;
        xProperties.m_uParameterHash = Tolva_GetHashID("Hud.Value");
        xProperties.Render(Tolva_Vector_2(10.0f, 10.0f), 0.0f);
        EXPECT_EQ(s_iGets, rxCase.iGets);
    }
}

// ---------------------------------------------------------------------------
// Property overrides

TEST_F(GUISystemTest, OverridesApplyOnlyValuesOfTheirKindsType)
{
    struct Case
    {
        int iKind;
        Tolva_Any_Type xValue;
        bool bChanges;
    };
    Tolva_LocalisedTextID xID;
    xID.m_uPageHash = 5;
    xID.m_uStringHash = 6;
    // Each row pairs a kind with a value and tells whether the properties may change. Kinds 1 and
    // 4 to 7 take an int, 2 a vector and 3 a text ID. A bool is not taken for an int, an empty
    // value changes nothing, and kinds outside 1 to 7 are ignored even with a valid int.
    Case const axCases[] = {
        {1, Tolva_Any_Type(42), true},     {1, Tolva_Any_Type(), false},
        {1, Tolva_Any_Type(4.0f), false},  {2, Tolva_Any_Type(Tolva_Vector_2(3.0f, 4.0f)), true},
        {2, Tolva_Any_Type(7), false},     {3, Tolva_Any_Type(xID), true},
        {4, Tolva_Any_Type(0x11), true},   {5, Tolva_Any_Type(0x22), true},
        {6, Tolva_Any_Type(2), true},      {7, Tolva_Any_Type(9), true},
        {7, Tolva_Any_Type(true), false},  {8, Tolva_Any_Type(9), false},
        {-1, Tolva_Any_Type(9), false},    {0, Tolva_Any_Type(9), false},
    };
    // Flattens the properties into one comparable list, so a change to any field an override can
    // reach shows up. One member stands for each pair: x for the size and the page hash for the
    // text ID.
    auto const Snapshot = [](Tolva_GUI_ElementProperties const& rx) {
        return std::vector<float>{static_cast<float>(rx.m_uParameterHash), rx.m_xSize.x,
                                  static_cast<float>(rx.m_xTextID.m_uPageHash), static_cast<float>(rx.m_uColour),
                                  static_cast<float>(rx.m_uTextColour), static_cast<float>(rx.m_iFontHandle),
                                  static_cast<float>(rx.m_iTextureIndex)};
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iKind);
        Tolva_GUI_ElementProperties xProperties;
        auto const xBefore = Snapshot(xProperties);
        Override xOverride;
        xOverride.m_iKind = rxCase.iKind;
        xOverride.m_xValue = rxCase.xValue;
        // Applied to fresh properties each time, so one case cannot hide or cause a change in the
        // next.
        xProperties.ApplyOverride(xOverride);
        EXPECT_EQ(Snapshot(xProperties) != xBefore, rxCase.bChanges);
    }
}

// ---------------------------------------------------------------------------
// Parameters and the registries

TEST_F(GUISystemTest, ParametersKeepTheFirstOfANameAndCallTheirCallbacks)
{
    static float s_fStored = 0.0f;
    static int s_iSecondGets = 0;
    // The callback's argument type tells the two directions apart: a setter takes a const value, a
    // getter a writable one. A value that is not a float gives a null pointer here and leaves
    // s_fStored as it was.
    auto const Setter = [](Tolva_Any_Type const& rx) {
        if (float const* pf = rx.GetValuePointer<float>())
            s_fStored = *pf;
    };
    auto const Getter = [](Tolva_Any_Type& rx) { rx = s_fStored; };
    auto const SecondGetter = [](Tolva_Any_Type& rx) {
        ++s_iSecondGets;
        rx = 1.0f;
    };
    System::CreateCallbackParameter("Hud.Fade", Tolva_Callback_Void<void, Tolva_Any_Type const&>(+Setter),
                                    Tolva_Callback_Void<void, Tolva_Any_Type&>(+Getter));
    // The name is already taken, so this call must neither replace the first getter nor add an
    // entry. With Hud.ReadOnly that leaves two parameters.
    System::CreateCallbackParameter("Hud.Fade", Tolva_Callback_Void<void, Tolva_Any_Type&>(+SecondGetter));
    System::CreateCallbackParameter("Hud.ReadOnly", Tolva_Callback_Void<void, Tolva_Any_Type&>(+SecondGetter));
    EXPECT_EQ(System::GetParameters().GetCount(), 2u);
    Tolva_GUI_Parameter* pxParameter = System::FindParameter(Tolva_GetHashID("Hud.Fade"));
    ASSERT_NE(pxParameter, nullptr);
    EXPECT_EQ(pxParameter->GetType(), Tolva_GUI_Parameter::TYPE_CODE_CALLBACK);
    // The value makes a round trip: Set passes 0.75 to the setter, which stores it, and Get has
    // the getter read it back.
    pxParameter->Set(Tolva_Any_Type(0.75f));
    Tolva_Any_Type xValue;
    pxParameter->Get(xValue);
    ASSERT_NE(xValue.GetValuePointer<float>(), nullptr);
    EXPECT_EQ(*xValue.GetValuePointer<float>(), 0.75f);
    // SecondGetter counts its calls, so 0 proves that the first registration answered. The
    // returned value alone would show it less directly.
    EXPECT_EQ(s_iSecondGets, 0);
    // Without a setter, Set does nothing.
    System::FindParameter(Tolva_GetHashID("Hud.ReadOnly"))->Set(Tolva_Any_Type(3.0f));
    EXPECT_EQ(s_fStored, 0.75f);
}

TEST_F(GUISystemTest, AnimationGraphRegistryByNameAndFromStreams)
{
    Tolva_GUI_AnimationGraph* pxFirst = System::CreateAnimationGraph(Tolva_String("Fade"));
    ASSERT_NE(pxFirst, nullptr);
    // A taken name answers the graph already held.
    EXPECT_EQ(System::CreateAnimationGraph(Tolva_String("Fade")), pxFirst);
    EXPECT_EQ(System::FindAnimationGraph(Tolva_GetHashID("Fade")), pxFirst);

    // Built locally and never registered; it only supplies the bytes. The graph read from them is
    // registered under the hash of its stored name.
    Tolva_GUI_AnimationGraph xSource;
    xSource.m_xName = "Slide";
    xSource.m_iDefaultNode = xSource.CreateNode(Tolva_GUI_AnimationNode::kuTypeHash);
    Bytes const xBytes = Written(xSource);
    {
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        Tolva_GUI_AnimationGraph* pxRead = System::CreateAnimationGraph(xIn, 0);
        ASSERT_NE(pxRead, nullptr);
        EXPECT_EQ(System::FindAnimationGraph(Tolva_GetHashID("Slide")), pxRead);
        EXPECT_EQ(pxRead->m_iDefaultNode, xSource.m_iDefaultNode);
        ASSERT_NE(pxRead->GetAnimNode(xSource.m_iDefaultNode), nullptr);
    }
    // Version 0 has no default node: it stays -1.
    Bytes xOld = xBytes;
    // The record opens with its version, so setting the first byte to 0 turns version 1 into
    // version 0.
    xOld[0] = 0;
    // The default node is the last word of the newer form. Its 4 bytes have to go as well, to give
    // the record the length of the older one.
    xOld.resize(xOld.size() - 4);
    Tolva_GUI_AnimationGraph xOldGraph;
    ASSERT_TRUE(Read(xOld, xOldGraph));
    EXPECT_STREQ(xOldGraph.m_xName.c_str(), "Slide");
    EXPECT_EQ(xOldGraph.m_iDefaultNode, -1);
    EXPECT_EQ(xOldGraph.GetNumNodes(), 1u);
    // A failed read registers nothing.
    Bytes xNewer = xBytes;
    // Version 2 is one past the newest form this graph reads, so the stream is refused before a
    // graph is registered.
    xNewer[0] = 2;
    Tolva_Chunk_Memory_Stream xIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
    EXPECT_EQ(System::CreateAnimationGraph(xIn, 0), nullptr);
    // Fade and Slide only: xOldGraph was read into a local, and the refused stream added nothing.
    EXPECT_EQ(System::GetAnimationGraphs().GetCount(), 2u);
    System::Shutdown();
    EXPECT_EQ(System::GetAnimationGraphs().GetCount(), 0u);
}

// ---------------------------------------------------------------------------
// GUI flow graphs

TEST_F(GUISystemTest, FlowGraphNodesMoveParametersAndShowElements)
{
    static float s_fSet = 0.0f;
    auto const Getter = [](Tolva_Any_Type& rx) { rx = 2.5f; };
    auto const Setter = [](Tolva_Any_Type const& rx) {
        if (float const* pf = rx.GetValuePointer<float>())
            s_fSet = *pf;
    };
    // Each parameter has one direction only: In can just be read and Out just be written. The 2.5
    // can therefore reach s_fSet only if the graph carries it from one to the other.
    System::CreateCallbackParameter("In", Tolva_Callback_Void<void, Tolva_Any_Type&>(+Getter));
    System::CreateCallbackParameter("Out", Tolva_Callback_Void<void, Tolva_Any_Type const&>(+Setter));
    Bytes const xBytes = Tolva_TestGUIRecords::FlowGraphRecord();

    // The target sits outside the owner, under root 0x99: found there.
    auto* pxRoot = new Element();
    auto* pxOwner = new Element();
    auto* pxTarget = new Element();
    pxTarget->m_uID = 0x44;
    pxTarget->m_bVisible = false;
    pxRoot->AddChild(pxOwner);
    pxRoot->AddChild(pxTarget);
    // The graph looks the target up under this root ID, so the root must be registered before the
    // graph runs.
    ASSERT_TRUE(System::Test_AddRootElement(0x99, pxRoot));
    auto* pxGraph = new Tolva_GUI_FlowGraph();
    ASSERT_TRUE(tolva_fg2_records::Read(xBytes, *pxGraph));
    EXPECT_STREQ(pxGraph->m_xName.c_str(), "Intro");
    // Attaching the graph sets its owning element, so this comes before Execute.
    pxOwner->AddFlowGraph(1, pxGraph);
    EXPECT_EQ(pxGraph->GetOwningElement(), pxOwner);
    pxGraph->Execute();
    // The effects are checked only after four updates, which must be enough for the graph to move
    // the value and show the target.
    for (int i = 0; i < 4; ++i)
        pxGraph->Update();
    EXPECT_EQ(s_fSet, 2.5f);
    EXPECT_TRUE(pxTarget->m_bVisible);

    // Written back, the graph reads again to the same bytes.
    Bytes const xAgain = Written(*pxGraph);
    Tolva_GUI_FlowGraph xCopy;
    ASSERT_TRUE(tolva_fg2_records::Read(xAgain, xCopy));
    EXPECT_EQ(Written(xCopy), xAgain);
}

// ---------------------------------------------------------------------------
// Stored forms

TEST_F(GUISystemTest, AnimationStatesReadByVersion)
{
    // Versions 0 to 2 are readable; 3 is one past the newest and must be refused, so the remaining
    // checks are skipped for it.
    for (unsigned int uVersion : {0u, 1u, 2u, 3u})
    {
        SCOPED_TRACE(uVersion);
        Bytes const xBytes = StateRecord(uVersion);
        Tolva_GUI_AnimationNode xNode;
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        ASSERT_EQ(xNode.ReadFromChunkStream(xIn), uVersion <= 2);
        if (uVersion > 2)
            continue;
        // The whole record must be used up, whatever its version. Bytes left over would shift
        // whatever is read next from the same stream.
        EXPECT_EQ(xIn.GetPosition(), xBytes.size());
        EXPECT_STREQ(xNode.m_xName.c_str(), "Hi");
        ASSERT_EQ(xNode.GetOverrides().GetCount(), 1u);
        Tolva_GUI_AnimationTimeline const* pxTimeline = xNode.FindTransition(7);
        // Only version 2 keeps its transitions, so the lookup of state 7 finds nothing in the
        // older forms.
        EXPECT_EQ(pxTimeline != nullptr, uVersion == 2);
        // Written as the newest version, it reads back the same.
        Bytes const xWritten = Written(xNode);
        Tolva_GUI_AnimationNode xAgain;
        Tolva_Chunk_Memory_Stream xIn2(xWritten.data(), static_cast<unsigned int>(xWritten.size()));
        ASSERT_TRUE(xAgain.ReadFromChunkStream(xIn2));
        // Compared with the first writing and not with xBytes, since versions 0 and 1 come back in
        // the newest form.
        EXPECT_EQ(Written(xAgain), xWritten);
    }
}

TEST_F(GUISystemTest, DamagedRecordsAreRefusedWithoutReadingPastTheirBytes)
{
    struct Case
    {
        char const* szName;
        Bytes xBytes;
        char const* szLine;
        // Kept apart from szLine because a report does not always mean a refusal: the damaged
        // legacy table is reported although the state reads.
        bool bReads;
    };
    Bytes xCut = StateRecord(2);
    // Three bytes is less than a word, so the record ends in the middle of a value and not neatly
    // between two.
    xCut.resize(xCut.size() - 3);
    // The legacy table of an old state is discarded: its damage is reported
    // and the state still reads.
    Bytes xLegacy = StateRecord(1);
    // Sets the legacy entry count to 0xFFFFFFFF, far more than the few bytes behind it can hold.
    std::memset(&xLegacy[xLegacy.size() - 20], 0xFF, 4);
    // The huge counts have to be checked against the remaining bytes before entries are read. For
    // instance 0x10000000 * 16 wraps to 0 in 32 bits, so a test on such a product would let the
    // count through.
    std::vector<Case> const axCases = {
        {"overrides past the bytes", StateRecord(2, 0x10000000u), "cannot fit", false},
        {"transitions past the bytes", StateRecord(2, 1, 0x10000000u), "cannot fit", false},
        {"cut short", xCut, "GUI: ", false},
        {"legacy entries past the bytes", xLegacy, "legacy entries cannot fit", true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Clears the stored console lines, so a message from an earlier case cannot satisfy the
        // check of this one.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_GUI_AnimationNode xNode;
        Tolva_Chunk_Memory_Stream xIn(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        EXPECT_EQ(xNode.ReadFromChunkStream(xIn), rxCase.bReads);
        // Holds for refused and accepted records alike: the reading position never passes the end
        // of the data.
        EXPECT_LE(xIn.GetPosition(), rxCase.xBytes.size());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(rxCase.szLine));
    }
    // Other forms refuse versions they do not read.
    Bytes xVersion1;
    Put(xVersion1, 1);
    Put(xVersion1, 0);
    Override xOverride;
    Tolva_GUI_AnimationTimeline xTimeline;
    Tolva_GUI_FlowGraph xGraph;
    EXPECT_FALSE(Read(xVersion1, xOverride));
    EXPECT_FALSE(Read(xVersion1, xTimeline));
    EXPECT_FALSE(Read(xVersion1, xGraph));
    Bytes xVersion2 = xVersion1;
    // Element properties do read version 1, so they need version 2 to be refused. Only the low
    // byte of the version word changes.
    xVersion2[0] = 2;
    Tolva_GUI_ElementProperties xProperties;
    EXPECT_FALSE(Read(xVersion2, xProperties));
}

TEST_F(GUISystemTest, ElementPropertiesReadByVersionWithTexturesAndOverridesByName)
{
    for (unsigned int uVersion : {0u, 1u})
    {
        SCOPED_TRACE(uVersion);
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << uVersion;
        xOut.WriteString(Tolva_String("Score"));
        // Each value is a separate write: the size 50 by 60, the parameter hash, the page and
        // string hashes of the text ID, then the colour and the text colour. The order must match
        // the reader, as the record holds no field names.
        xOut << 50.0f << 60.0f << 0x77u << 1u << 2u << 0x11223344u << 0x55667788u;
        xOut.WriteString(Tolva_String(""));
        xOut.WriteString(Tolva_String(uVersion ? "gui_panel" : ""));
        // The size-from-parent flag exists from version 1 on; a version 0 record ends before it
        // and leaves the property false.
        if (uVersion)
            xOut << true;
        Bytes const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        Tolva_GUI_ElementProperties xProperties;
        ASSERT_TRUE(Read(xBytes, xProperties));
        EXPECT_STREQ(xProperties.m_xText.c_str(), "Score");
        EXPECT_EQ(xProperties.m_xSize.y, 60.0f);
        EXPECT_EQ(xProperties.m_uParameterHash, 0x77u);
        EXPECT_EQ(xProperties.m_xTextID.m_uStringHash, 2u);
        EXPECT_EQ(xProperties.m_uTextColour, 0x55667788u);
        // The texture is stored by name, and the name in the version 1 record is turned into an
        // index other than -1 while reading.
        EXPECT_EQ(xProperties.m_iTextureIndex == -1, uVersion == 0);
        EXPECT_EQ(xProperties.m_bSizeFromParent, uVersion == 1);
        Bytes xCut = xBytes;
        // Without its last byte the record must be refused, not filled in with a default. The read
        // reuses xProperties, so it comes after the checks on its values.
        xCut.pop_back();
        EXPECT_FALSE(Read(xCut, xProperties));
    }
    // A texture override stores the texture by name and reads back its index.
    Override xOverride;
    xOverride.m_iKind = Override::KIND_TEXTURE_INDEX;
    // The texture has to be registered first, so that writing can find a name for the index and
    // reading can turn that name back into the same index.
    xOverride.m_xValue = Tolva_Texture_Management::AddTextureWithResetGroup("gui_icon", Tolva_Texture_Management::s_uCurResetGroup);
    Bytes const xBytes = Written(xOverride);
    Override xRead;
    ASSERT_TRUE(Read(xBytes, xRead));
    // The value must come back as an int; another type would give a null pointer, which the next
    // line would dereference.
    ASSERT_NE(xRead.m_xValue.GetValuePointer<int>(), nullptr);
    EXPECT_EQ(*xRead.m_xValue.GetValuePointer<int>(), *xOverride.m_xValue.GetValuePointer<int>());
}
} // namespace tolva_gui_system_test
