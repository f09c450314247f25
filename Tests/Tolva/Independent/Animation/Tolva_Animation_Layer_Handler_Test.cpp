/*
 * Builds chains of animation layer handlers from a static registry of graphs and checks their
 * behaviour. A test that needs graphs fills the registry first, ties a primary handler to graph 0
 * and lets Initialise create the secondaries, which share the primary's handler list and full-body
 * data. State indices are then written straight into the layer data, so masks, waits and property
 * queries can be asked without playing anything. An index of 0xFFFF means none throughout.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <gtest/gtest.h>

#include <string>

namespace tolva_animation_layer_handler_test
{
using Handler = Tolva_Animation_Layer_Handler;
using System = Tolva_Animation_Layer_System;
using Secondary = Tolva_Animation_Layer_Secondary;

// A registry of one full-body graph ("Body", three keys) and secondary
// graphs "Layer1".."LayerN" (one key each); the body's state 0 carries
// shared data 0.
class Tolva_Animation_Layer_HandlerTest : public ::testing::Test
{
protected:
    // The registry lives in static lists and would carry over into the next test. Handlers are
    // locals of the test bodies and are already destroyed when this runs, so the graphs outlive
    // them.
    void TearDown() override { System::Shutdown(); }

    // Loads the body at index 0 and the secondary graphs at 1 to N. A Secondary's first member is
    // an index into this order, so {3, ...} means "Layer3" and the push order must stay.
    // PostLoadInitialise comes after the last graph is in. uMask applies while the body is in
    // state 0, which carries the shared data.
    void BuildRegistry(unsigned int uSecondaryGraphs, std::vector<Secondary> const& axSecondaries, unsigned int uMask)
    {
        ASSERT_TRUE(System::InitialiseArrays(1, 1 + uSecondaryGraphs, 0));
        Tolva_Animation_Layer_Graph xBody;
        SetName(xBody, "Body");
        Tolva_TestLayerGraphs::AddStates(xBody, 2);
        xBody.m_xStates[0].m_uSharedDataIndex = 0;
        for (unsigned int u = 0; u < 3; ++u)
            xBody.m_xLookupTable.m_xKeys.PushBack({100 + u, 0, 1});
        Tolva_Animation_Layer_SharedData xShared;
        xShared.m_uActiveMask = uMask;
        xBody.m_xSharedData.PushBack(xShared);
        for (Secondary const& rxSecondary : axSecondaries)
            xBody.m_xSecondaries.PushBack(rxSecondary);
        System::s_xLayerList.PushBack(std::move(xBody));
        for (unsigned int u = 1; u <= uSecondaryGraphs; ++u)
        {
            Tolva_Animation_Layer_Graph xLayer;
            SetName(xLayer, ("Layer" + std::to_string(u)).c_str());
            Tolva_TestLayerGraphs::AddStates(xLayer, 1);
            xLayer.m_xLookupTable.m_xKeys.PushBack({200 + u, 0, 3});
            System::s_xLayerList.PushBack(std::move(xLayer));
        }
        System::PostLoadInitialise();
    }
    // Name and hash have to agree, since the tests look handlers and groups up by Tolva_GetHashID
    // of the name.
    static void SetName(Tolva_Animation_Layer_Graph& rxGraph, char const* pcName)
    {
        rxGraph.m_xName = pcName;
        rxGraph.m_uNameHash = Tolva_GetHashID(pcName);
    }
    // Follows the next pointers but leaves out the primary, so element 0 is the first secondary
    // that got a handler. The pointers are borrowed and must not be used after the primary's
    // Shutdown.
    static std::vector<Handler*> Chain(Handler& rxPrimary)
    {
        std::vector<Handler*> apxChain;
        for (Handler* pxHandler = rxPrimary.GetNextHandler(); pxHandler; pxHandler = pxHandler->GetNextHandler())
            apxChain.push_back(pxHandler);
        return apxChain;
    }

    // Declared before m_xAnimation, which takes its address: members are built in this order and
    // destroyed in reverse.
    Tolva_TestSkin m_xSkin{4};
    Tolva_Animation m_xAnimation{&m_xSkin};
};

// A fresh handler has no graph, so its indices read 0xFFFF and its property range is empty: the
// end is inclusive, and 0 to -1 holds -1 - 0 + 1 = 0 properties.
TEST_F(Tolva_Animation_Layer_HandlerTest, ANewHandlerStartsWithTheDefaults)
{
    Handler xHandler;
    EXPECT_EQ(xHandler.GetFlags(), 0x9u);
    EXPECT_EQ(xHandler.GetForcedTweenTime(), 0.2f);
    EXPECT_EQ(xHandler.GetTriggerWeight(), 1.0f);
    EXPECT_EQ(xHandler.GetSequenceHash(), 0u);
    EXPECT_EQ(xHandler.GetSequenceState(), 0xFFFF);
    EXPECT_EQ(xHandler.GetActiveSharedDataIndex(), 0xFFFF);
    EXPECT_EQ(xHandler.GetPropertyStart(), 0);
    EXPECT_EQ(xHandler.GetPropertyEnd(), -1);
    EXPECT_EQ(xHandler.GetLayerData().GetCurrent(), 0xFFFF);
    EXPECT_FALSE(xHandler.IsActive());
    EXPECT_FALSE(xHandler.HasAnimation());
}

// Secondary 2 names no secondary graph: it gets no handler, but its entry in
// the handler list stays so that secondary 3 still answers to its own hash.
TEST_F(Tolva_Animation_Layer_HandlerTest, InitialiseBuildsTheChainAndKeepsSkippedLayersInTheList)
{
    // The chain follows the order of this list, not that of the graphs: Layer1, Layer3, Layer2.
    // Index 77 lies past the four graphs loaded and is skipped. Layer3 starts inactive and is
    // expected to be still off after Initialise, although the mask has its bit set.
    BuildRegistry(3, {{1, Secondary::FLAG_DELTA}, {77, 0}, {3, Secondary::FLAG_SYNCED | Secondary::FLAG_STARTS_INACTIVE}, {2, Secondary::FLAG_SHARES_TWEENS}},
                  0xFFFFFFFFu);
    Handler xPrimary;
    xPrimary.SetAnimation(&m_xAnimation, 0);
    xPrimary.Initialise();
    Tolva_Animation_Layer_Graph const& rxBody = System::s_xLayerList[0];

    EXPECT_EQ(xPrimary.GetGraphNameHash(), Tolva_GetHashID("Body"));
    EXPECT_EQ(xPrimary.GetFlags() & 0x1FFu, Handler::FLAG_PRIMARY | Handler::FLAG_HAS_SYNCED_LAYERS | Handler::FLAG_COMPOUND_UPDATES | Handler::FLAG_ACTIVE);
    EXPECT_EQ(xPrimary.GetPropertyStart(), 0);
    EXPECT_EQ(xPrimary.GetPropertyEnd(), 2);
    EXPECT_EQ(xPrimary.GetLayerGroupID(), Tolva_GetHashID("Body"));
    Tolva_AnimationController_Group const* pxBodyGroup = xPrimary.FindLayerGroup();
    ASSERT_NE(pxBodyGroup, nullptr);
    EXPECT_EQ(pxBodyGroup->GetOrderKey(), Handler::s_uGroupPriority);
    EXPECT_EQ(pxBodyGroup->GetControllerFlags(), 5u);

    std::vector<Handler*> const apxChain = Chain(xPrimary);
    ASSERT_EQ(apxChain.size(), 3u);
    // Rows are in chain order. Property starts run on from the body's 0 to 2 with one key a layer,
    // 3, 4, 5; the skipped secondary uses up no number. Group flags of 0 mark a layer without a
    // group of its own.
    struct Expected
    {
        char const* m_pcName;
        int16_t m_iStart;
        unsigned int m_uFlags;   // of 0x1, 0x4, 0x10, 0x100, 0x400
        unsigned int m_uGroupFlags;
    } const axExpected[] = {
        {"Layer1", 3, Handler::FLAG_DELTA | Handler::FLAG_ACTIVE, 5u},
        {"Layer3", 4, Handler::FLAG_SYNCED, 0u},
        {"Layer2", 5, Handler::FLAG_SHARES_TWEENS | Handler::FLAG_ACTIVE, 0x40005u},
    };
    for (unsigned int u = 0; u < 3; ++u)
    {
        Handler const& rxHandler = *apxChain[u];
        EXPECT_EQ(rxHandler.GetGraphNameHash(), Tolva_GetHashID(axExpected[u].m_pcName)) << u;
        EXPECT_EQ(rxHandler.GetPropertyStart(), axExpected[u].m_iStart) << u;
        EXPECT_EQ(rxHandler.GetPropertyEnd(), axExpected[u].m_iStart) << u;
        EXPECT_EQ(rxHandler.GetFlags() & 0x515u, axExpected[u].m_uFlags) << u;
        Tolva_AnimationController_Group const* pxGroup = rxHandler.FindLayerGroup();
        if (!axExpected[u].m_uGroupFlags)
        {
            EXPECT_EQ(pxGroup, nullptr) << "a synced layer plays inside the body's groups";
            continue;
        }
        ASSERT_NE(pxGroup, nullptr) << u;
        EXPECT_EQ(pxGroup->GetID(), Tolva_GetHashID(axExpected[u].m_pcName));
        EXPECT_EQ(pxGroup->GetOrderKey(), Handler::s_uSecondaryGroupPriority);
        EXPECT_EQ(pxGroup->GetControllerFlags(), axExpected[u].m_uGroupFlags);
    }
    // Synced handlers form a second chain through the same objects: it passes over Layer1, reaches
    // Layer3 and ends there, since Layer2 is not synced.
    EXPECT_EQ(xPrimary.GetNextSyncedHandler(), apxChain[1]);
    EXPECT_EQ(apxChain[1]->GetNextSyncedHandler(), nullptr);

    Tolva_Animation_Layer_HandlerList const& rxList = xPrimary.GetHandlerList();
    // The list and m_xLayerHashes run in parallel, which is why FindHandler needs the graph as
    // well. Closing the gap at index 2 would shift the later handlers onto the wrong hashes.
    ASSERT_EQ(rxList.GetCount(), rxBody.m_xLayerHashes.GetCount());
    EXPECT_EQ(rxList.Get(2), nullptr);
    EXPECT_EQ(rxList.FindHandler(rxBody, Tolva_GetHashID("Body")), &xPrimary);
    EXPECT_EQ(rxList.FindHandler(rxBody, Tolva_GetHashID("Layer1")), apxChain[0]);
    EXPECT_EQ(rxList.FindHandler(rxBody, Tolva_GetHashID("Layer3")), apxChain[1]);
    EXPECT_EQ(rxList.FindHandler(rxBody, Tolva_GetHashID("Layer2")), apxChain[2]);
    EXPECT_EQ(rxList.FindHandler(rxBody, 0u), nullptr);
    // The chain shares the primary's full-body data, which answers for the
    // same graph.
    Tolva_Animation_Layer_FullBodyData const& rxBodyData = xPrimary.GetFullBodyData();
    EXPECT_EQ(rxBodyData.GetPrimaryHandler(), &xPrimary);
    EXPECT_EQ(rxBodyData.GetGraph(), &rxBody);
    for (Handler* pxHandler : apxChain)
        EXPECT_EQ(&pxHandler->GetFullBodyData(), &rxBodyData);
    EXPECT_EQ(rxBodyData.FindHandler(Tolva_GetHashID("Layer3")), apxChain[1]);
    EXPECT_EQ(rxBodyData.FindHandler(Tolva_GetHashID("Layer2")), apxChain[2]);
    EXPECT_EQ(rxBodyData.FindHandler(Tolva_GetHashID("NoSuchLayer")), nullptr);

    // A secondary destroyed from the middle leaves the list there, not only
    // when it is last; the others keep their places.
    Tolva_Animation_Layer_HandlerList xList = rxList;
    // rxList is const and belongs to the living chain, so the removal is tried on a copy. Layer3
    // and Layer2 are still found by hash only if the entry is emptied in place and the rest do not
    // move up.
    xList.Remove(apxChain[0]);
    EXPECT_EQ(xList.FindHandler(rxBody, Tolva_GetHashID("Layer1")), nullptr);
    EXPECT_EQ(xList.FindHandler(rxBody, Tolva_GetHashID("Layer3")), apxChain[1]);
    EXPECT_EQ(xList.FindHandler(rxBody, Tolva_GetHashID("Layer2")), apxChain[2]);
    {
        Handler* const pxStray = new Handler(&xPrimary);   // shares the primary's list
        delete pxStray;
    }
    EXPECT_EQ(xPrimary.GetHandlerList().FindHandler(rxBody, Tolva_GetHashID("Layer2")), apxChain[2]);

    xPrimary.Shutdown();
    EXPECT_EQ(xPrimary.GetNextHandler(), nullptr);
    EXPECT_EQ(xPrimary.GetHandlerList().GetCount(), 0u);
    EXPECT_FALSE(xPrimary.IsActive());
    EXPECT_EQ(xPrimary.GetLayerGroupID(), 0u);
}

// Mask 0x5: the first and third secondaries on, the second off; from the
// 33rd on every secondary is on whatever the mask says.
TEST_F(Tolva_Animation_Layer_HandlerTest, TheActiveMaskSwitchesSecondariesAndThe33rdIsAlwaysOn)
{
    // All 34 secondaries name graph 1, which still gives 34 separate handlers. The mask has bits
    // for indices 0 to 31; 32 and 33 have none. With 0x5, binary 101, the indices 0, 2, 32 and 33
    // end up active.
    std::vector<Secondary> axSecondaries;
    for (unsigned int u = 0; u < 34; ++u)
        axSecondaries.push_back({1, Secondary::FLAG_STARTS_INACTIVE});
    // Bit 1 of the mask is clear, so this layer goes from on to off, the one transition here that
    // has something to fade out.
    axSecondaries[1].m_uFlags = 0;   // the second starts active and is switched off
    BuildRegistry(1, axSecondaries, 0x5u);
    Handler xPrimary;
    xPrimary.SetAnimation(&m_xAnimation, 0);
    xPrimary.Initialise();
    std::vector<Handler*> const apxChain = Chain(xPrimary);
    ASSERT_EQ(apxChain.size(), 34u);
    // The second one has content to fade out.
    Tolva_AnimationController_Group* pxSecond = apxChain[1]->FindLayerGroup();
    ASSERT_NE(pxSecond, nullptr);
    Tolva_Animation_ControllerData& rxControllers = m_xAnimation.GetControllerData();
    ASSERT_NE(rxControllers.CreateControllerGroup(4242u, 5u, Handler::s_uAnimPriority, nullptr, pxSecond, &m_xAnimation), nullptr);

    // Slot 1 holds the current state. The mask is reached from it in steps, state 0 to shared data
    // index 0 to m_uActiveMask, so the slot has to be set before the update.
    xPrimary.GetLayerData().m_auStates[1] = 0;   // the state with shared data 0
    EXPECT_TRUE(xPrimary.UpdateActiveStatus(nullptr));
    for (unsigned int u = 0; u < 34; ++u)
    {
        bool const bWanted = u == 0 || u == 2 || u >= 32;
        EXPECT_EQ(apxChain[u]->IsActive(), bWanted) << u;
    }
    EXPECT_EQ(xPrimary.GetActiveSharedDataIndex(), 0);
    // Activated layers are forced to change with the link's time.
    EXPECT_TRUE(apxChain[0]->GetFlags() & Handler::FLAG_FORCE_CHANGE);
    // A null link was passed to the update, and the time is then 0.2 s, the same as a new
    // handler's default.
    EXPECT_EQ(apxChain[0]->GetForcedTweenTime(), 0.2f);
    EXPECT_NE(apxChain[0]->FindLayerGroup()->GetFirstChild(), nullptr) << "a null controller fades the layer in";
    // The switched-off layer gets a fading null over its content.
    ASSERT_EQ(pxSecond->GetNumChildren(), 2u);
    Tolva_AnimationController const* pxFade = pxSecond->GetFirstChild()->GetNextController();
    ASSERT_NE(pxFade, nullptr);
    EXPECT_TRUE(pxFade->IsNullController()) << "mixed over the content";
    ASSERT_NE(pxFade->GetPreviousBlend(), nullptr);
    EXPECT_TRUE(pxFade->GetPreviousBlend()->IsTween());
    // The same shared data again changes nothing.
    EXPECT_FALSE(xPrimary.UpdateActiveStatus(nullptr));
    EXPECT_FALSE(apxChain[0]->UpdateActiveStatus(nullptr)) << "secondaries apply no mask";
}

// A primary waits while four controllers of earlier changes remain; a link
// interrupt leaves 0.1 s of the newest tween.
TEST_F(Tolva_Animation_Layer_HandlerTest, ControllerWaitAndLinkInterrupt)
{
    BuildRegistry(0, {}, 0xFFFFFFFFu);
    Handler xPrimary;
    xPrimary.SetAnimation(&m_xAnimation, 0);
    xPrimary.Initialise();
    Tolva_AnimationController_Group* pxGroup = xPrimary.FindLayerGroup();
    ASSERT_NE(pxGroup, nullptr);
    Tolva_Animation_ControllerData& rxControllers = m_xAnimation.GetControllerData();
    unsigned int const uFlags = 5 | Tolva_AnimationController::kuFlagAutomaticID;
    // Below the animation priority: not counted.
    rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, uFlags, Handler::s_uSecondaryAnimPriority, false, nullptr, pxGroup,
                                       &m_xAnimation);
    EXPECT_EQ(xPrimary.CountLayerControllers(), 0u);
    Tolva_AnimationBlend_Tween* pxNewest = nullptr;
    // Before round u the group holds u counted controllers, so the wait must be false for 0 to 3
    // and turns true after the fourth. The order keys are s_uAnimPriority plus 4, 3, 2 and 1: a
    // newer controller has a smaller key but stays above the priority that counts.
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_FALSE(xPrimary.MustWaitForControllers()) << u;
        // The first controller gets no blend; the other three carry a tween. pxNewest ends up as a
        // plain pointer to the last tween handed over and does not own it.
        auto* pxTween = u ? new Tolva_AnimationBlend_Tween(0u, 1.0f, 0.0f, 1.0f, 0.0f) : nullptr;
        ASSERT_NE(rxControllers.CreateControllerNull(Tolva_AnimationController::kuFlagAutomaticID, uFlags, Handler::s_uAnimPriority + 4 - u, false,
                                                     pxTween, pxGroup, &m_xAnimation),
                  nullptr);
        if (pxTween)
            pxNewest = pxTween;
    }
    EXPECT_EQ(xPrimary.CountLayerControllers(), 4u);
    EXPECT_TRUE(xPrimary.MustWaitForControllers());

    ASSERT_NE(pxNewest, nullptr);
    // The tween from the last round is cut to 0.1 s. The second call finds no more than that left
    // and returns false, so repeated interrupts do not shorten it further.
    EXPECT_TRUE(xPrimary.ModifyTweenForLinkInterrupt());
    EXPECT_NEAR(pxNewest->GetTweenInDuration(), 0.1f, 1e-6f);
    EXPECT_FALSE(xPrimary.ModifyTweenForLinkInterrupt()) << "0.1 s left: nothing more to shorten";
}

// Results are compared as addresses inside xGraph.m_xLinks, which tells the two links from 0 to 2
// apart. Exit hash 55 picks the link carrying 55; 9 matches none and falls back to the link with
// hash 0. No target, a state without links and an index past the three states give null.
TEST_F(Tolva_Animation_Layer_HandlerTest, LinksPreferTheExitHash)
{
    Tolva_Animation_Layer_Graph xGraph;
    Tolva_TestLayerGraphs::AddStates(xGraph, 3);
    Tolva_TestLayerGraphs::SetLinks(xGraph, {{0, 1, 1.0f, 0}, {0, 2, 1.0f, 0}, {0, 2, 1.0f, 55}});
    EXPECT_EQ(Handler::GetLinkFromGraph(xGraph, 0, 2, 55), &xGraph.m_xLinks[2]);
    EXPECT_EQ(Handler::GetLinkFromGraph(xGraph, 0, 2, 9), &xGraph.m_xLinks[1]);
    EXPECT_EQ(Handler::GetLinkFromGraph(xGraph, 0, 0xFFFF, 0), nullptr);
    EXPECT_EQ(Handler::GetLinkFromGraph(xGraph, 1, 2, 0), nullptr);
    EXPECT_EQ(Handler::GetLinkFromGraph(xGraph, 9, 2, 0), nullptr);
}
} // namespace tolva_animation_layer_handler_test

namespace tolva_animation_layer_handler_test
{
// A body graph whose second key (minimum 1) state 0 lists as 2 and state 1
// as 3; state 2 is a sequence state.
TEST_F(Tolva_Animation_Layer_HandlerTest, TheCurrentStateSpecifiesAPropertyValueAndTheNextMayHaveTo)
{
    constexpr unsigned int kuStance = 0xF59BE7A6u;
    ASSERT_TRUE(System::InitialiseArrays(1, 1, 0));
    Tolva_Animation_Layer_Graph xBody;
    SetName(xBody, "Body");
    Tolva_TestLayerGraphs::AddStates(xBody, 3);
    xBody.m_xLookupTable.m_xKeys.PushBack({100u, 0, 1});
    xBody.m_xLookupTable.m_xKeys.PushBack({kuStance, 1, 4});
    // m_auSpecifiedKeys holds indices into the lookup table, and the value beside it is relative
    // to that key's minimum. State 0 lists key 1 with 1, meaning 1 + 1 = 2; state 1 lists it with
    // 2, meaning 1 + 2 = 3. Key 0 comes first in state 0, so the search has to go past the first
    // entry.
    xBody.m_xStates[0].m_auSpecifiedKeys[0] = 0;
    xBody.m_xStates[0].m_auSpecifiedValues[0] = 0;
    xBody.m_xStates[0].m_auSpecifiedKeys[1] = 1;
    xBody.m_xStates[0].m_auSpecifiedValues[1] = 1;
    xBody.m_xStates[1].m_auSpecifiedKeys[0] = 1;
    xBody.m_xStates[1].m_auSpecifiedValues[0] = 2;
    xBody.m_xStates[2].m_uKind = Tolva_Animation_Layer_State::KIND_SEQUENCE;
    System::s_xLayerList.PushBack(std::move(xBody));
    System::PostLoadInitialise();

    struct Case
    {
        bool bActive;
        uint16_t uCurrent, uNext;
        unsigned int uHash;
        int iValue;
        bool bCheckNext, bSpecified;
    };
    // The current state has to list the value before the next one matters. With bCheckNext the
    // next state may veto: 0 followed by 1 fails for value 2, because state 1 lists 3. A next of
    // 0xFFFF or a sequence state has no say, while index 9 counts as a refusal.
    Case const axCases[] = {
        {true, 0, 0xFFFF, kuStance, 2, false, true},
        {false, 0, 0xFFFF, kuStance, 2, false, false},  // inactive
        {true, 0, 0xFFFF, kuStance, 1, false, false},   // the raw relative value is not the value
        {true, 0, 0xFFFF, 0x1234u, 2, false, false},    // no such key
        {true, 1, 0xFFFF, kuStance, 3, false, true},
        {true, 2, 0xFFFF, kuStance, 2, false, false},   // lists nothing
        {true, 9, 0xFFFF, kuStance, 2, false, false},   // outside the graph
        {true, 0, 1, kuStance, 2, false, true},         // the next one not asked
        {true, 0, 1, kuStance, 2, true, false},         // the next lists another value
        {true, 0, 0, kuStance, 2, true, true},
        {true, 0, 0xFFFF, kuStance, 2, true, true},     // no next state
        {true, 0, 2, kuStance, 2, true, true},          // a sequence state next
        {true, 0, 9, kuStance, 2, true, false},         // a next index outside the graph
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.uCurrent << " " << rxCase.uNext << " " << rxCase.iValue << " " << rxCase.bCheckNext);
        // Built without a primary and not initialised, so the graph index, the states and the
        // active flag are set directly: slot 1 is the current state, slot 2 the next.
        Handler xHandler(nullptr);
        xHandler.GetLayerData().m_uGraphIndex = 0;
        xHandler.GetLayerData().m_auStates[1] = rxCase.uCurrent;
        xHandler.GetLayerData().m_auStates[2] = rxCase.uNext;
        xHandler.SetFlags(rxCase.bActive ? (xHandler.GetFlags() | Handler::FLAG_ACTIVE) : (xHandler.GetFlags() & ~Handler::FLAG_ACTIVE));
        EXPECT_EQ(xHandler.IsPropertyValueSpecifiedForCurrentState(rxCase.uHash, rxCase.iValue, rxCase.bCheckNext), rxCase.bSpecified);
    }
}
} // namespace tolva_animation_layer_handler_test
