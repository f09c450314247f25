// Full-screen effect handlers and the system: envelopes and removal at 0,
// environmental resets, the item limit, saved records (old item records
// too), message 39, the reset before a load, the per-kind limits across
// handlers, the override handler, and interpolated templates.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/FSFX/Tolva_FSFX_TestComponent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_InterpolatedTemplate.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Tolva_FSFX_Handler_Test
{
class Tolva_FSFX_HandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Started afresh: a default handler an earlier test left standing
        // would be taken over with its items.
        Tolva_FSFX_System::Shutdown();
        Tolva_FSFX_System::Initialise();
        // A quarter of a second per frame makes four frames one second, and 0.25 is exact in
        // binary, so the times add up without rounding.
        Tolva_TimersTestAccess::SetFrameTime(0.25f);
        // The list of draws is static and outlives each test, so it is emptied before and after.
        Tolva_FSFX_TestComponent::Draws().clear();
    }
    void TearDown() override
    {
        Tolva_FSFX_System::Shutdown();
        Tolva_FSFX_TestComponent::Draws().clear();
    }
    // A stored template with one recording component of the type.
    static Tolva_FSFX_Template* Add(unsigned int uHash, bool bEnvironmental = false, int iPriority = 5,
                                    unsigned int uType = 10)
    {
        auto* pxTemplate = new Tolva_FSFX_Template;
        pxTemplate->m_uNameHash = uHash;
        pxTemplate->m_bEnvironmental = bEnvironmental;
        pxTemplate->m_iPriority = iPriority;
        pxTemplate->AddComponent(new Tolva_FSFX_TestComponent(uType, uHash));
        EXPECT_TRUE(Tolva_FSFX_System::AddTemplate(pxTemplate));
        return pxTemplate;
    }
    // The pointer is not checked, so this can only be used while the system has a default handler,
    // as it does after Initialise in SetUp.
    static Tolva_FSFX_Handler& Default() { return *Tolva_FSFX_System::GetDefaultHandler(); }
    static float Value(unsigned int uHash)
    {
        // -1 lies outside the values the tests set, so a GetValue that writes nothing can't pass
        // for a real result.
        float f = -1.0f;
        Default().GetValue(uHash, f);
        return f;
    }
    // Updates only; nothing is rendered, so a test that looks at draws has to call Render itself.
    static void Frames(unsigned int uCount)
    {
        for (unsigned int u = 0; u < uCount; ++u)
            Tolva_FSFX_System::Update();
    }
};

TEST_F(Tolva_FSFX_HandlerTest, ValueRisesHoldsThenFadesOutAndIsRemoved)
{
    Add(0x10);
    // The rise is 0.8 x 0.25 / 2 = 0.1 a frame: 0.4 after four frames and 0.7 after seven.
    Tolva_FSFX_System::SetValueInDefaultHandler(0x10, 0.8f, 2.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(Value(0x10), 0.4f);
    Frames(4); // the last frame of the rise leaves the value; the next sets the end value
    EXPECT_FLOAT_EQ(Value(0x10), 0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(Value(0x10), 0.8f);
    // Two more seconds, as long as the rise took: a value that has arrived stays until it is set
    // again.
    Frames(8);
    EXPECT_FLOAT_EQ(Value(0x10), 0.8f);
    EXPECT_EQ(Default().GetNumItems(), 1u);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x10, 0.0f, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(Value(0x10), 0.4f);
    // The fade falls by 0.2 a frame. The third frame gives 0.2, the fourth is the last of the fade
    // and leaves that value, and the fifth reaches 0 and removes the item, so two frames would not
    // be enough here.
    Frames(3);
    EXPECT_EQ(Default().GetHandlerItemByHash(0x10), nullptr);
    // Not stored, or nothing to fade: no item.
    Tolva_FSFX_System::SetValueInDefaultHandler(0x99, 1.0f, 0.0f);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x10, 0.0f, 1.0f);
    EXPECT_EQ(Default().GetNumItems(), 0u);
}

TEST_F(Tolva_FSFX_HandlerTest, LookupsFollowTheCurrentOverrideMap)
{
    Tolva_FSFX_Template* pxDay = Add(0x90);
    Tolva_FSFX_Template* pxNight = Add(0x91);
    // While 0x77 is the current map, a lookup of 0x90 yields the template of 0x91. Adding the
    // entry changes nothing by itself, as the next check shows.
    Tolva_FSFX_System::s_xTemplateContainer.AddOverride(0x77, 0x90, 0x91);
    EXPECT_EQ(Tolva_FSFX_System::FindTemplate(0x90), pxDay);
    Tolva_FSFX_System::SetCurrentOverride(0x77);
    EXPECT_EQ(Tolva_FSFX_System::FindTemplate(0x90), pxNight);
    // The current override belongs to the whole system, not to this test, so it is put back to
    // none.
    Tolva_FSFX_System::SetCurrentOverride(0);
}

TEST_F(Tolva_FSFX_HandlerTest, AttackSustainDecayEnvelope)
{
    Add(0x20);
    // Peak 1 and end value 0.2, then 0.5 s of attack, 1 s of sustain and 0.5 s of decay.
    Default().SetAttackSustainDecayValues(0x20, 1.0f, 0.2f, 0.5f, 1.0f, 0.5f);
    struct Step
    {
        unsigned int uFrames;
        float fValue;
    };
    // The attack reaches the peak on its last frame, at 0.5 s, and the sustain lasts until 1.5 s.
    // The decay is half way at 1.75 s: 1 - 0.5 x 0.8 = 0.6. Its last frame, at 2 s, leaves that
    // value, and the end value comes one frame later, at 2.25 s.
    Step const axSteps[] = {{1, 0.5f}, {1, 1.0f}, {4, 1.0f}, {1, 0.6f}, {1, 0.6f}, {1, 0.2f}, {4, 0.2f}};
    float fTime = 0.0f;
    for (Step const& s : axSteps)
    {
        Frames(s.uFrames);
        fTime += 0.25f * static_cast<float>(s.uFrames);
        EXPECT_NEAR(Value(0x20), s.fValue, 1e-6f) << "at " << fTime << " s";
    }
    // Only a fade that ends at 0 removes its item; this one ends at 0.2 and stays.
    EXPECT_NE(Default().GetHandlerItemByHash(0x20), nullptr);
}

TEST_F(Tolva_FSFX_HandlerTest, EnvironmentalResetsAndTheItemLimit)
{
    Add(0x30, true);
    Add(0x31, true);
    Add(0x32, false);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x30, 1.0f, 0.0f);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x32, 1.0f, 0.0f);
    Frames(1);
    // 0x31 itself is not raised yet: the answer is true because of 0x30, another environmental
    // effect.
    EXPECT_TRUE(Default().IsEnviromentalEffectActive(0x31));
    // Raising a second environmental effect takes the first one away; 0x32 is not environmental
    // and keeps its value.
    Tolva_FSFX_System::SetValueInDefaultHandler(0x31, 1.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Default().GetHandlerItemByHash(0x30), nullptr);
    EXPECT_FLOAT_EQ(Value(0x32), 1.0f);
    for (unsigned int u = 0; u < 8; ++u)
        Add(0x40 + u);
    // 0x31 and 0x32 already take two of the eight places, so 0x40 to 0x45 fit and the last two are
    // dropped without an error. The limit is on items, not on stored templates, all of which were
    // accepted above.
    for (unsigned int u = 0; u < 8; ++u)
        Default().SetAttackSustainDecayValues(0x40 + u, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Default().GetNumItems(), 8u);
    EXPECT_EQ(Default().GetHandlerItemByHash(0x47), nullptr);
    Tolva_FSFX_InterpolatedTemplate xBlend("blend");
    // An interpolated template takes a place as well, so a full handler refuses it.
    EXPECT_FALSE(Default().AddInterpolatedTemplate(&xBlend));
}

TEST_F(Tolva_FSFX_HandlerTest, SavedRecordsOfBothItemVersions)
{
    Add(0x50);
    Add(0x51);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x50, 0.8f, 2.0f);
    Frames(4);
    Tolva_Chunk_Memory_Stream xOut(256u);
    Default().WriteToChunkStream(xOut);
    // An old item of 0x51: target 0.5 from a third value of 0 (no time) and
    // a damaged version that is read no further.
    xOut << 0x51u << 1u << 0.5f << 0.1f << 0.0f;
    unsigned char* puc = static_cast<unsigned char*>(xOut.GetBuffer());
    // The record opens with a four-byte version and then the number of items. Setting the low byte
    // of that number, first in little-endian order, from 1 to 2 makes the reader go on to the item
    // appended by hand.
    puc[4] = 2;
    // Emptied so that any item found after the read must have come from the record.
    Default().ResetAllTemplates();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    ASSERT_TRUE(Default().ReadFromChunkStream(xReader));
    Tolva_FSFX_HandlerItem const* pxItem = Default().GetHandlerItemByHash(0x50);
    ASSERT_NE(pxItem, nullptr);
    // Checked before any further frame: the item returns in the middle of its rise, at 1 s of 2 s,
    // with its end time intact.
    EXPECT_FLOAT_EQ(pxItem->m_fValue, 0.4f);
    EXPECT_FLOAT_EQ(pxItem->m_fDecayEnd, 2.0f);
    // With no time to rise over, the old item takes its target on the first update after the read.
    Frames(1);
    EXPECT_FLOAT_EQ(Value(0x51), 0.5f);
    // Another handler version reads nothing.
    Tolva_Chunk_Memory_Stream xBad(16u);
    xBad << 2u << 0u;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    Tolva_RecordReader xBadReader(xBadIn);
    EXPECT_FALSE(Default().ReadFromChunkStream(xBadReader));
    // Four bytes is the version alone; the number of items behind it has not been read.
    EXPECT_EQ(xBadReader.GetPosition(), 4u);
}

TEST_F(Tolva_FSFX_HandlerTest, ValueMessageNeedsTwelveBytesOfFiniteValues)
{
    // The template is stored, so a case without an item was refused for its size or its values and
    // not for an unknown hash.
    Add(0x60);
    struct Case
    {
        char const* szName;
        unsigned int uSize;
        float fValue, fTime;
        bool bItem;
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    // The buffer holds 16 bytes in every case and only the stated size changes, so the short and
    // long cases carry good values and fail on size alone.
    Case const axCases[] = {{"short", 8, 1.0f, 0.5f, false},        {"long", 16, 1.0f, 0.5f, false},
                            {"not a number", 12, fNaN, 0.5f, false}, {"time not a number", 12, 1.0f, fNaN, false},
                            {"endless time", 12, 1.0f, fInf, false}, {"good", 12, 1.0f, 0.5f, true}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The item of one case must not be mistaken for that of the next.
        Default().ResetAllTemplates();
        unsigned char auc[16] = {};
        unsigned int const uHash = 0x60;
        // Hash, value and time lie one after the other, four bytes each.
        std::memcpy(auc, &uHash, 4);
        std::memcpy(auc + 4, &c.fValue, 4);
        std::memcpy(auc + 8, &c.fTime, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = 39;
        xMessage.uDataSize = c.uSize;
        xMessage.pData = auc;
        // The handler returns true for refused messages too, so the return value does not tell
        // whether the value was taken; only the item does.
        EXPECT_TRUE(Tolva_FSFX_System::HandleValueMessage(&xMessage));
        EXPECT_EQ(Default().GetHandlerItemByHash(0x60) != nullptr, c.bItem);
    }
}

// A load starts from no raised effect: the reset before it empties every
// handler, the default one and the others alike.
TEST_F(Tolva_FSFX_HandlerTest, TheResetBeforeALoadEmptiesEveryHandler)
{
    Add(0x68);
    Tolva_FSFX_Handler* const pxOther = Tolva_FSFX_System::AddHandler(3);
    ASSERT_NE(pxOther, nullptr);
    Tolva_FSFX_System::SetValueInDefaultHandler(0x68, 1.0f, 0.0f);
    pxOther->SetValue(0x68, 0.5f, 0.0f);
    // Both handlers must hold an item first, or finding them empty after the reset would prove
    // nothing.
    ASSERT_EQ(Default().GetNumItems(), 1u);
    ASSERT_EQ(pxOther->GetNumItems(), 1u);
    Tolva_LoadAndSave::ResetBeforeLoad();
    EXPECT_EQ(Default().GetNumItems(), 0u);
    // The reset empties this handler but does not remove it: the pointer still works and the
    // handler is taken out by hand below.
    EXPECT_EQ(pxOther->GetNumItems(), 0u);
    Tolva_FSFX_System::RemoveHandler(pxOther);
}

// Two handlers with a bloom each: only the later one's is drawn; two colour
// corrections are both drawn. An override handler alone of the handlers is
// drawn; the fixed-intensity slots still are.
TEST_F(Tolva_FSFX_HandlerTest, KindLimitsAcrossHandlersAndTheOverrideHandler)
{
    Add(0x70, false, 5, 10);
    Add(0x71, false, 5, 10);
    Add(0x72, false, 5, 17);
    Add(0x73, false, 5, 17);
    Tolva_FSFX_Handler* pxGame = Tolva_FSFX_System::AddHandler(2);
    ASSERT_NE(pxGame, nullptr);
    // The number 2 is taken by pxGame, and a second handler with it is refused.
    EXPECT_EQ(Tolva_FSFX_System::AddHandler(2), nullptr);
    Default().SetValue(0x70, 1.0f, 0.0f);
    Default().SetValue(0x72, 1.0f, 0.0f);
    pxGame->SetValue(0x71, 0.5f, 0.0f);
    pxGame->SetValue(0x73, 0.5f, 0.0f);
    // Values set with no rise time need an update to take hold before they can be drawn.
    Frames(1);
    Tolva_FSFX_System::Render();
    // Reads the recorded draws and clears them, so each call reports just the renders since the
    // last one.
    auto Tags = [] {
        std::vector<unsigned int> xTags;
        for (Tolva_FSFX_TestDraw const& d : Tolva_FSFX_TestComponent::Draws())
            xTags.push_back(d.uTag);
        Tolva_FSFX_TestComponent::Draws().clear();
        return xTags;
    };
    // The default handler draws first and pxGame after it. 0x70 is missing because 0x71, of the
    // same type 10, comes later; type 17 has no such limit, so 0x72 and 0x73 both appear.
    EXPECT_EQ(Tags(), (std::vector<unsigned int>{0x72, 0x71, 0x73}));
    // Returns the slot, here 0, which the later update and removal calls take; the removal returns
    // -1.
    EXPECT_EQ(Tolva_FSFX_System::AddExistingTemplate(0x70), 0);
    Tolva_FSFX_System::UpdateExistingTemplate(0, 0.25f);
    Tolva_FSFX_Handler* pxOverride = Tolva_FSFX_System::AddOverrideHandler(3);
    ASSERT_NE(pxOverride, nullptr);
    // There is one override handler at a time: a second is refused even under another number.
    EXPECT_EQ(Tolva_FSFX_System::AddOverrideHandler(4), nullptr);
    pxOverride->SetValue(0x72, 1.0f, 0.0f);
    Frames(1);
    Tolva_FSFX_System::Render();
    // 0x72 appears once, from the override handler, although the default handler still holds it
    // too. 0x70 comes from its slot, at the intensity set there.
    EXPECT_EQ(Tags(), (std::vector<unsigned int>{0x72, 0x70}));
    EXPECT_EQ(Tolva_FSFX_System::RemoveExistingTemplate(0), -1);
    Tolva_FSFX_System::RemoveHandler(pxOverride);
    Tolva_FSFX_System::RemoveHandler(pxGame);
    // Removing the handler has to clear the override as well, or the ordinary handlers would stay
    // undrawn.
    EXPECT_EQ(Tolva_FSFX_System::GetOverrideHandler(), nullptr);
}

// The cutscene's template is drawn last, through the cutscene system, at its
// own intensity (not at 0), and enumerated with intensity -2.
TEST_F(Tolva_FSFX_HandlerTest, TheCutscenesTemplateIsDrawnLastAtItsIntensity)
{
    Add(0x90, false, 5, 17);
    Tolva_FSFX_Template* pxCutscene = Add(0x91, false, 5, 17);
    Default().SetValue(0x90, 1.0f, 0.0f);
    Frames(1);
    Tolva_FSFX_TestComponent::Draws().clear();
    for (float fIntensity : {0.0f, 0.6f})
    {
        SCOPED_TRACE(fIntensity);
        Tolva_Cutscene_System::SetFSFX(pxCutscene, fIntensity);
        Tolva_FSFX_System::Render();
        // Copied before the shared list is cleared on the next line.
        std::vector<Tolva_FSFX_TestDraw> const xDraws = Tolva_FSFX_TestComponent::Draws();
        Tolva_FSFX_TestComponent::Draws().clear();
        // At intensity 0 the cutscene's template is left out entirely, not drawn with no effect.
        // The check also stops the test before a missing second draw is indexed.
        ASSERT_EQ(xDraws.size(), fIntensity == 0.0f ? 1u : 2u);
        EXPECT_EQ(xDraws[0].uTag, 0x90u);
        if (fIntensity != 0.0f)
        {
            EXPECT_EQ(xDraws[1].uTag, 0x91u);
            EXPECT_FLOAT_EQ(xDraws[1].fIntensity, fIntensity);
        }
    }
    std::vector<float> xReported;
    // The callback captures nothing and gets the vector through the user pointer. The cutscene is
    // still at 0.6 here, yet it is reported as -2, so the reported number can't be read as its
    // intensity.
    Tolva_FSFX_System::EnumerateRenderedTemplates(
        [](void* pUser, unsigned int, float fIntensity, Tolva_FSFX_Template const*) {
            static_cast<std::vector<float>*>(pUser)->push_back(fIntensity);
        },
        &xReported, 0);
    EXPECT_EQ(xReported, (std::vector<float>{1.0f, -2.0f}));
    // The fixture does not reset the cutscene system itself, so the template is withdrawn before
    // TearDown shuts down the system that stores it.
    Tolva_Cutscene_System::SetFSFX(nullptr, 0.0f);
}

TEST_F(Tolva_FSFX_HandlerTest, InterpolatedTemplateBlendsMergingComponents)
{
    Tolva_FSFX_Template* pxA = Add(0x80, false, 2, 4);
    Tolva_FSFX_Template* pxB = Add(0x81, false, 7, 4);
    // The recording components are dropped, as blending is tested on real ones.
    pxA->ClearComponentList();
    pxB->ClearComponentList();
    auto* pxBlurA = new Tolva_FSFX_Component_RadialBlur;
    pxBlurA->m_xParams.m_fStrength = 1.0f;
    auto* pxBlurB = new Tolva_FSFX_Component_RadialBlur;
    pxBlurB->m_xParams.m_fStrength = 5.0f;
    pxA->AddComponent(pxBlurA);
    pxB->AddComponent(pxBlurB);
    auto* pxTexA = new Tolva_FSFX_Component_TextureBlend;
    // Different textures can't be blended into one component, which is why these two stay separate
    // below while the radial blurs merge.
    pxTexA->m_xParams.m_iTexture = 1;
    auto* pxTexB = new Tolva_FSFX_Component_TextureBlend;
    pxTexB->m_xParams.m_iTexture = 2;
    pxA->AddComponent(pxTexA);
    pxB->AddComponent(pxTexB);
    pxA->SetViewport(0.0f, 0.0f, 1.0f, 1.0f);
    pxB->SetViewport(0.4f, 0.0f, 0.6f, 1.0f);
    Tolva_FSFX_InterpolatedTemplate xBlend("blend");
    xBlend.SetTemplateIntensity(0x80, 0.25f);
    xBlend.SetTemplateIntensity(0x81, 0.75f);
    xBlend.ValidateTemplate();
    Tolva_FSFX_Template const* pxBuilt = xBlend.GetTemplate();
    ASSERT_NE(pxBuilt, nullptr);
    // One merged blur and the two texture blends, in the order in which they were added.
    ASSERT_EQ(pxBuilt->GetComponentList().size(), 3u);
    auto const* pxBlur = static_cast<Tolva_FSFX_Component_RadialBlur const*>(pxBuilt->GetComponentList()[0]);
    // 0.25 x 1 + 0.75 x 5 = 4. The weights are used up in the merged values, so its scale is 1,
    // while each unmerged component carries its template's weight as its scale.
    EXPECT_FLOAT_EQ(pxBlur->m_xParams.m_fStrength, 4.0f);
    EXPECT_FLOAT_EQ(pxBlur->m_fIntensityScale, 1.0f);
    EXPECT_FLOAT_EQ(pxBuilt->GetComponentList()[1]->m_fIntensityScale, 0.25f);
    EXPECT_FLOAT_EQ(pxBuilt->GetComponentList()[2]->m_fIntensityScale, 0.75f);
    // The left edge is blended by the same weights: 0.25 x 0 + 0.75 x 0.4 = 0.3.
    EXPECT_FLOAT_EQ(pxBuilt->m_afViewport[0], 0.3f);
    EXPECT_EQ(pxBuilt->m_iPriority, 7);
    EXPECT_TRUE(pxBuilt->m_bScaleByComponentIntensity);
    // A fifth template while four are on is dropped; zeroing frees every entry.
    xBlend.SetTemplateIntensity(0x82, 0.1f);
    // 0x82 and 0x83 take entries although no template is stored under them, so 0x84 is the fifth.
    xBlend.SetTemplateIntensity(0x83, 0.1f);
    xBlend.SetTemplateIntensity(0x84, 0.1f);
    EXPECT_EQ(xBlend.GetNumEntries(), 4u);
    xBlend.ZeroIntensities();
    xBlend.ValidateTemplate();
    EXPECT_EQ(xBlend.GetTemplate(), nullptr);
    // One template: no built template, the stored one with its intensity.
    xBlend.SetTemplateIntensity(0x80, 0.5f);
    // Passing nullptr as the handler selects the default one, as the check on GetHandler shows.
    xBlend.SetActive(true, nullptr);
    EXPECT_EQ(xBlend.GetTemplate(), pxA);
    EXPECT_FLOAT_EQ(xBlend.GetIntensity(), 0.5f);
    EXPECT_EQ(xBlend.GetHandler(), &Default());
    Frames(1);
    // The item in the handler, kept under the blend's own name hash, stands at 1, while the 0.5
    // remains the intensity of the blend.
    EXPECT_FLOAT_EQ(Value(xBlend.GetNameHash()), 1.0f);
    xBlend.SetActive(false, nullptr);
    // The item is gone at once, without a fade or another frame.
    EXPECT_EQ(Default().GetHandlerItemByHash(xBlend.GetNameHash()), nullptr);
}
} // namespace Tolva_FSFX_Handler_Test
