/*
 * Checks how graphics options get from console lines into the current set, how a set and its
 * detail level follow from each other, and what a recon report says about the requested set. A
 * console line reaches the current set only through GO::Update, and only while
 * s_bApplyRequestedSettingsOnUpdate is true, so the tests run a line, update, and then read. The
 * options are static members, which the fixture puts back to their defaults around each test. The
 * report tests write into a data buffer and split its bytes again with ReadFields, so they check
 * the encoding as well as the values.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tolva_GraphicsOptions_Test
{
using GO = Tolva_GraphicsOptions;

class Tolva_GraphicsOptionsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Shadow_System::s_bInitialised = false;
        // Initialise has to start from default sets and cleared flags, whatever an earlier test
        // left behind. The Update after it deals with the initial changes, so that a test's own
        // Update shows only what that test asked for.
        Reset();
        GO::Initialise();
        GO::Update();
    }
    void TearDown() override
    {
        Reset();
        Fixture::TearDown();
    }
    // Also run from TearDown, so that later tests don't inherit these options. The apply flag is
    // the one set to true, as Update applies nothing without it.
    static void Reset()
    {
        GO::s_xCurrentOptions = Tolva_BaseGraphicsOptionsSet{};
        GO::s_xRequestedOptions = Tolva_BaseGraphicsOptionsSet{};
        GO::s_bInitialisedOptions = false;
        GO::s_bRequestedOptionsChanged = false;
        GO::s_bGraphicsDetailChanged = false;
        GO::s_bNeedToUpdateGraphicsDetails = false;
        GO::s_bApplyRequestedSettingsOnUpdate = true;
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    static void Set(wchar_t const* wszLine) { ASSERT_TRUE(Tolva_CommandConsole::Execute(wszLine)); }
    Tolva_BaseGraphicsOptionsSet& Current() { return GO::s_xCurrentOptions; }
};

TEST_F(Tolva_GraphicsOptionsTest, DetailLevelSetsItsPresetAtTheNextUpdate)
{
    Set(L"Frontend.Options.Display.GraphicDetail 2");
    EXPECT_NE(Current().m_uGraphicDetail, 2u);   // not before the update
    GO::Update();
    Tolva_BaseGraphicsOptionsSet const& x = Current();
    EXPECT_EQ(x.m_uTextureDetail, 2u);
    EXPECT_EQ(x.m_uShadowDetail, 2u);
    EXPECT_EQ(x.m_uAntiAliasing, 2u);
    EXPECT_EQ(x.m_uDrawDistance, 2u);
    EXPECT_EQ(x.m_uSSReflectionsQuality, 2u);
    EXPECT_EQ(x.m_uMaxAnisotropy, 8u);
    EXPECT_TRUE(x.m_bAmbientOcclusion && x.m_bTessellation && x.m_bMotionBlur && x.m_bObscuranceFields);
    EXPECT_FLOAT_EQ(x.m_fLODMultiplier, 2.0f);
    EXPECT_EQ(x.m_uGraphicDetail, 2u);
    // The level has to agree in both sets, the requested one as well as the current one.
    EXPECT_EQ(GO::s_xRequestedOptions.m_uGraphicDetail, 2u);
    EXPECT_EQ(GO::GetSSReflectionStride(), 4u);
    EXPECT_EQ(GO::GetWaterReflectionStride(), 10u);

    // Anisotropy alone away from the preset: custom.
    Set(L"Frontend.Options.Display.AnisotropicFiltering 4");
    GO::Update();
    EXPECT_EQ(Current().m_uMaxAnisotropy, 4u);
    EXPECT_EQ(Current().m_uGraphicDetail, Tolva_BaseGraphicsOptionsSet::kuCustomDetail);
    EXPECT_EQ(GO::s_xRequestedOptions.m_uGraphicDetail, Tolva_BaseGraphicsOptionsSet::kuCustomDetail);
}

// The rows build on each other and can't be reordered: the current set carries over, so each row
// also expects the value that an earlier one left. The refused scale of 5 leaves the 0.5 from the
// row before, and the draw distance stays at 2, from detail level 2, until the multiplier rows
// change it.
TEST_F(Tolva_GraphicsOptionsTest, ConsoleValuesAreQuantisedAndBounded)
{
    struct Case
    {
        wchar_t const* wszLine;
        float fRenderScale;
        uint32_t uDrawDistance;
    };
    Case const axCases[] = {
        {L"Frontend.Options.Display.RenderScale 1.234", 1.25f, 2},
        {L"Frontend.Options.Display.RenderScale 0.52", 0.5f, 2},
        {L"Frontend.Options.Display.RenderScale 5", 0.5f, 2},   // out of bounds: refused
        {L"Camera.LODMultiplier 1.5", 0.5f, 1},   // halfway between 1 and 2: the lower level
        {L"Camera.LODMultiplier 2.6", 0.5f, 3},
    };
    Set(L"Frontend.Options.Display.GraphicDetail 2");
    GO::Update();
    for (Case const& xCase : axCases)
    {
        // Called directly and not through Set, which would assert success; the out-of-bounds line
        // is only expected to change nothing.
        Tolva_CommandConsole::Execute(xCase.wszLine);
        GO::Update();
        EXPECT_FLOAT_EQ(Current().m_fRenderScale, xCase.fRenderScale) << xCase.wszLine;
        EXPECT_EQ(Current().m_uDrawDistance, xCase.uDrawDistance) << xCase.wszLine;
    }
}

TEST_F(Tolva_GraphicsOptionsTest, HeldBackUpdatesApplyNothingAndReturn)
{
    GO::s_bApplyRequestedSettingsOnUpdate = false;
    Set(L"Frontend.Options.Display.FXAAQuality 4");
    GO::Update();   // returns although the flag stays cleared
    EXPECT_NE(Current().m_uAntiAliasing, 4u);
    GO::s_bApplyRequestedSettingsOnUpdate = true;
    // No new console line is given: the request held back above is still pending, and this update
    // applies it and clears the changed flag.
    GO::Update();
    EXPECT_EQ(Current().m_uAntiAliasing, 4u);
    EXPECT_FALSE(GO::s_bRequestedOptionsChanged);
}

// Applies a preset, optionally changes one field, and has the level worked out again from the
// fields. An untouched preset gives back its own number. High with anisotropy 16 in place of 8
// matches no preset and gives 4.
TEST_F(Tolva_GraphicsOptionsTest, SetsInferTheirLevel)
{
    struct Case
    {
        char const* szName;
        uint32_t uPreset;
        uint32_t uAnisotropy; // 0: keep the preset's
        uint32_t uExpected;
    };
    Case const axCases[] = {
        {"low", 0, 0, 0}, {"medium", 1, 0, 1}, {"high", 2, 0, 2}, {"ultra", 3, 0, 3},
        {"high with anisotropy 16", 2, 16, 4}, {"level past the table", 9, 0, 4},
    };
    for (Case const& xCase : axCases)
    {
        Tolva_BaseGraphicsOptionsSet xSet;
        xSet.SetGraphicsDetail(xCase.uPreset);
        if (xCase.uAnisotropy)
            xSet.m_uMaxAnisotropy = xCase.uAnisotropy;
        // Level 9 has no preset of its own, so a texture detail of 7 makes sure that the set can't
        // match one of the four by chance.
        if (xCase.uPreset > 3)
            xSet.m_uTextureDetail = 7;
        xSet.SetGraphicsDetailFromOtherSettings();
        EXPECT_EQ(xSet.m_uGraphicDetail, xCase.uExpected) << xCase.szName;
    }
    // Tables refuse levels past 3.
    Tolva_BaseGraphicsOptionsSet xSet;
    xSet.SetDrawDistance(2);
    xSet.SetDrawDistance(4);
    EXPECT_EQ(xSet.m_uDrawDistance, 2u);
    // Writing the field directly goes round the setter's check. The multiplier must still be the
    // 2.0 that SetDrawDistance(2) gave, after both the refused level 4 and the unknown detail
    // level 7.
    xSet.m_uDrawDistance = 9;
    xSet.SetGraphicsDetail(7);
    EXPECT_FLOAT_EQ(xSet.m_fLODMultiplier, 2.0f);
}

// These are also the values that the fixture's Reset puts back into both sets.
TEST(Tolva_BaseGraphicsOptionsSet, ConstructorValues)
{
    Tolva_BaseGraphicsOptionsSet const xSet;
    EXPECT_EQ(xSet.m_uWindowedState, 0u);
    EXPECT_EQ(xSet.m_uMaxAnisotropy, 0u);
    EXPECT_FLOAT_EQ(xSet.m_fLODMultiplier, 0.75f);
    EXPECT_TRUE(xSet.m_bMetalFX);
    EXPECT_FLOAT_EQ(xSet.m_fBrightness, 0.5f);
    EXPECT_FLOAT_EQ(xSet.m_fRenderScale, 1.0f);
    EXPECT_FLOAT_EQ(xSet.m_fStereo3DStrength, 1.0f);
    EXPECT_EQ(xSet.m_uReverbQuality, 2u);
    EXPECT_EQ(xSet.m_uGraphicDetail, 0u);
}

// One field of a written report: its key, the value's type marker and value.
struct ReconField
{
    unsigned int uKey;
    // The raw marker byte is kept, so that a test can tell a signed byte from an unsigned one even
    // where the value is the same.
    unsigned int uMarker;
    // Wide enough for an unsigned 32-bit key as well as for negative numbers, so one comparison
    // serves all the forms.
    int64_t iValue;
};

// Splits the report's bytes into key/value pairs (the item forms a report
// writes); an unknown marker ends the list.
std::vector<ReconField> ReadFields(Tolva_Data_Buffer const& rxBuffer)
{
    unsigned char const* p = reinterpret_cast<unsigned char const*>(rxBuffer.GetStart());
    unsigned char const* const pEnd = p + rxBuffer.GetNumBytesWritten();
    // Joins the bytes with the lowest first: D0 02 gives 0x02D0, which is 720.
    auto Little = [](unsigned char const* q, unsigned int uSize) {
        uint64_t u = 0;
        for (unsigned int i = 0; i < uSize; ++i)
            u |= static_cast<uint64_t>(q[i]) << (8 * i);
        return u;
    };
    std::vector<ReconField> axFields;
    // A pair takes at least six bytes: marker 155, four bytes of key, and the value's marker.
    // Anything shorter, or not starting with 155, ends the list.
    while (pEnd - p >= 6 && p[0] == 155)
    {
        ReconField xField{static_cast<unsigned int>(Little(p + 1, 4)), p[5], 0};
        p += 6;
        // The marker decides how many bytes follow and whether they are signed. Markers 117 and 55
        // are the value themselves, 1 and 0, and have no bytes after them.
        switch (xField.uMarker)
        {
        case 155: xField.iValue = static_cast<int64_t>(Little(p, 4)); p += 4; break;
        case 210: xField.iValue = static_cast<int8_t>(p[0]); p += 1; break;
        case 81: xField.iValue = p[0]; p += 1; break;
        case 85: xField.iValue = static_cast<int64_t>(Little(p, 2)); p += 2; break;
        case 114: xField.iValue = static_cast<int32_t>(Little(p, 4)); p += 4; break;
        case 117: xField.iValue = 1; break;
        case 55: xField.iValue = 0; break;
        // The unknown field isn't added, so the list comes out short and the callers' size checks
        // notice it.
        default: return axFields;
        }
        axFields.push_back(xField);
    }
    return axFields;
}

TEST_F(Tolva_GraphicsOptionsTest, ReconReportCarriesTheRequestedSet)
{
    Tolva_BaseGraphicsOptionsSet& rxSet = GO::s_xRequestedOptions;
    // Comes first, as the preset would overwrite the fields set by hand below. It supplies those
    // left alone, such as texture detail, draw distance and an anisotropy of 8.
    rxSet.SetGraphicsDetail(2);
    rxSet.m_uGraphicDetail = Tolva_BaseGraphicsOptionsSet::kuCustomDetail;
    rxSet.m_uShadowDetail = 3;   // reported as at most 2
    rxSet.m_uAntiAliasing = 4;
    rxSet.m_uWindowedState = 2;
    rxSet.m_uResolutionWidth = 1280;
    rxSet.m_uResolutionHeight = 720;
    rxSet.m_fBrightness = 0.5f;
    rxSet.m_fStereo3DStrength = 1.2f;
    rxSet.m_bStereo3D = false;
    rxSet.m_bVerticalSync = true;
    rxSet.m_bAsyncCompute = false;
    rxSet.m_fRenderScale = 1.5f;

    // The report writes through the writer into the buffer. Twenty fields of at most ten bytes
    // need no more than 200 of the 512.
    Tolva_Data_Buffer xBuffer(512, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    Tolva_Recon_Report xReport(&xWriter);
    GO::RecordReconData(xReport);
    EXPECT_EQ(xReport.GetErrorCount(), 0u);

    using P = Tolva_Recon_Param;
    using V = Tolva_Recon_Value;
    // The order counts, since fields are compared by index. Brightness 0.5 goes out as 50 under
    // the gamma key, and the stereo strength of 1.2 as 120, which still fits a signed byte.
    ReconField const axExpected[] = {
        {P::xOPTION_GRAPHICS_GAMMA.uValue, 210, 50},
        {P::xOPTION_GRAPHICS_RESOLUTION_HEIGHT.uValue, 85, 720},
        {P::xOPTION_GRAPHICS_RESOLUTION_WIDTH.uValue, 85, 1280},
        {P::xOPTION_GRAPHICS_RENDER_SCALE.uValue, 81, 150},
        {P::xOPTION_GRAPHICS_WINDOWED.uValue, 155, V::xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW.uValue},
        {P::xOPTION_GRAPHICS_DETAIL.uValue, 155, V::xGRAPHICS_CUSTOM.uValue},
        {P::xOPTION_GRAPHICS_TEXTURE_DETAIL.uValue, 155, V::xGRAPHICS_HIGH.uValue},
        {P::xOPTION_GRAPHICS_SHADOW_DETAIL.uValue, 155, V::xGRAPHICS_HIGH.uValue},
        {P::xOPTION_GRAPHICS_REFLECTION_DETAIL.uValue, 155, V::xGRAPHICS_HIGH.uValue},
        {P::xOPTION_GRAPHICS_DRAW_DISTANCE.uValue, 155, V::xGRAPHICS_HIGH.uValue},
        {P::xOPTION_GRAPHICS_ANTI_ALIASING.uValue, 155, V::xGRAPHICS_ULTRA.uValue},
        {P::xOPTION_GRAPHICS_ANISOTROPIC_FILTERING.uValue, 210, 8},
        {P::xOPTION_GRAPHICS_MOTION_BLUR.uValue, 117, 1},
        {P::xOPTION_GRAPHICS_AMBIENT_OCCLUSION.uValue, 117, 1},
        {P::xOPTION_GRAPHICS_TESSELLATION.uValue, 117, 1},
        {P::xOPTION_GRAPHICS_OBSCURANCE_FIELDS.uValue, 117, 1},
        {P::xOPTION_GRAPHICS_STEREO3D.uValue, 55, 0},
        {P::xOPTION_GRAPHICS_STEREO3D_STRENGTH.uValue, 210, 120},
        {P::xOPTION_GRAPHICS_USE_VSYNC.uValue, 117, 1},
        {P::xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE.uValue, 55, 0},
    };
    std::vector<ReconField> const axFields = ReadFields(xBuffer);
    // Must stop the test on a mismatch, because the loop indexes the expected table by the number
    // of fields read.
    ASSERT_EQ(axFields.size(), std::size(axExpected));
    for (unsigned int u = 0; u < axFields.size(); ++u)
    {
        SCOPED_TRACE(u);
        EXPECT_EQ(axFields[u].uKey, axExpected[u].uKey);
        EXPECT_EQ(axFields[u].uMarker, axExpected[u].uMarker);
        EXPECT_EQ(axFields[u].iValue, axExpected[u].iValue);
    }
}

TEST_F(Tolva_GraphicsOptionsTest, ReconRenderScaleIsAnUnsignedPercentage)
{
    struct Case
    {
        float fScale;
        int64_t iPercent;
    };
    // Past 1.27 a signed 8-bit item would wrap (1.5 as -106).
    Case const axCases[] = {{0.5f, 50}, {0.95f, 95}, {1.0f, 100}, {1.15f, 115}, {1.5f, 150}, {2.0f, 200}};
    // Values such as 1.15 have no exact float, so these rows also catch a percentage cut off one
    // too low. The largest, 200, still fits an unsigned byte.
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.fScale);
        GO::s_xRequestedOptions.m_fRenderScale = xCase.fScale;
        Tolva_Data_Buffer xBuffer(512, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        GO::RecordReconData(xReport);
        std::vector<ReconField> const axFields = ReadFields(xBuffer);
        // The render scale is the fourth field in the order checked by the test above, hence index
        // 3.
        ASSERT_GT(axFields.size(), 3u);
        EXPECT_EQ(axFields[3].uKey, Tolva_Recon_Param::xOPTION_GRAPHICS_RENDER_SCALE.uValue);
        EXPECT_EQ(axFields[3].uMarker, 81u);
        EXPECT_EQ(axFields[3].iValue, xCase.iPercent);
    }
}
} // namespace Tolva_GraphicsOptions_Test
