// Full-screen effect components and templates as records: every kind's
// record read back as written, the old versions' conversions, unknown
// versions passed over by their size, the blend rule and merge tests, and
// the template's per-kind drawing limits.
#include "Tests/Tolva/Independent/FSFX/Tolva_FSFX_TestComponent.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tolva_FSFX_Records_Test
{
using Bytes = std::vector<unsigned char>;

// Runs the writer on a memory stream and copies the result out before the stream is destroyed. The
// write position marks the end of the data; the buffer itself may be larger.
Bytes Written(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(xOut);
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

// Reads one component record (header and body) of the type; null when the
// reader refused it. puUsed: the bytes consumed.
std::unique_ptr<Tolva_FSFX_Component> ReadComponent(unsigned int uType, Bytes const& xBytes, unsigned int* puUsed = nullptr)
{
    // A type that CreateOfType does not make gives null here. The chain below then stops before
    // any read, and the caller gets null with 0 bytes used.
    std::unique_ptr<Tolva_FSFX_Component> px(Tolva_FSFX_Component::CreateOfType(uType));
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    unsigned int uVersion = 0, uSize = 0;
    // The header has to be read first: it yields the version and size that Deserialize needs, and
    // a refused header keeps the body from being read at all.
    bool const bOk = px && px->ReadStandardHeader(xReader, uVersion, uSize) && px->Deserialize(xReader, uVersion, uSize);
    // Reported for a refused record too, so the count alone does not say that the read succeeded.
    if (puUsed)
        *puUsed = xReader.GetPosition();
    return bOk ? std::move(px) : nullptr;
}

// A record of the version with the body fnBody writes (size filled in).
Bytes Record(unsigned int uVersion, std::function<void(Tolva_Chunk_Stream&)> const& fnBody)
{
    // The body is written into its own buffer first because its size has to stand in front of it.
    Bytes const xBody = Written(fnBody);
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        // Twelve bytes of header: version, body size, and the value that comes back as
        // m_iHeaderValue. The size leaves the header out, so a body of 12 bytes makes a record of
        // 24.
        rxOut << uVersion << static_cast<unsigned int>(xBody.size()) << -1;
        rxOut.Write(static_cast<unsigned int>(xBody.size()), xBody.data());
    });
}

TEST(Tolva_FSFX_RecordsTest, EveryKindReadsBackWhatItWrites)
{
    Tolva_FSFX_Component_RadialBlur xBlur;
    xBlur.m_xParams = {3.0f, 40.0f, 10.0f, -5.0f};
    Tolva_FSFX_Component_SM30_Bloom xBloom;
    xBloom.m_xParams.m_fP1 = 0.25f;
    xBloom.m_xParams.m_iBlurIterations = 4;
    xBloom.m_xParams.m_fP7 = 0.9f;
    Tolva_FSFX_Component_SM30_MotionBlur xMotion;
    xMotion.m_xParams.m_fUnused = 7.0f;
    Tolva_FSFX_Component_SM30_FishEye xLens;
    xLens.m_xParams.m_iVariant = 2;
    xLens.m_xParams.m_fPulseThreshold = 0.5f;
    Tolva_FSFX_Component_ColourCorrection xGrade;
    xGrade.m_xTableName = "dusk.tga";
    // The hash is taken from "dusk" although the name is "dusk.tga"; the last check of this test
    // relies on that pair.
    xGrade.m_xParams.m_uTableHash = Tolva_GetHashID("dusk");
    xGrade.m_xParams.m_fStrength = 0.5f;
    Tolva_FSFX_Component_Bokeh xBokeh;
    xBokeh.m_xParams.m_fFarFocusEnd = 80.0f;
    xBokeh.m_uIntegerValue = 5;
    xBokeh.m_bSecondFlag = false;
    Tolva_FSFX_Component_MobileCombinedEffects xMobile;
    xMobile.m_afValue[41] = 2.0f;
    xMobile.m_abValue[46] = true;
    xMobile.m_auValue[20] = 9;
    Tolva_FSFX_Component const* apx[] = {&xBlur, &xBloom, &xMotion, &xLens, &xGrade, &xBokeh, &xMobile};
    for (Tolva_FSFX_Component const* px : apx)
    {
        SCOPED_TRACE(px->GetType());
        // Comparing bytes covers the fields that Serialize writes without listing them. A field
        // that Serialize leaves out would go unnoticed here.
        Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { px->Serialize(rxOut); });
        unsigned int uUsed = 0;
        std::unique_ptr<Tolva_FSFX_Component> pxRead = ReadComponent(px->GetType(), xBytes, &uUsed);
        ASSERT_NE(pxRead, nullptr);
        // The reader has to stop exactly at the end of the record, or the next component in a
        // template would be read from the wrong place.
        EXPECT_EQ(uUsed, xBytes.size());
        EXPECT_EQ(pxRead->m_iHeaderValue, -1);
        EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { pxRead->Serialize(rxOut); }), xBytes);
    }
    EXPECT_EQ(ReadComponent(17, Written([&](Tolva_Chunk_Stream& rxOut) { xGrade.Serialize(rxOut); }))
                  ->ShouldInterpolateInInterpolatedTemplate(xGrade),
              true); // the hash was computed from the name without its extension
}

TEST(Tolva_FSFX_RecordsTest, LensRecordsOfOldVersions)
{
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        int iStoredVariant;
        float fStrength, fScaleY;
        int iVariant;
    };
    // Stored variants below version 7 are one higher, so 2 becomes 1 and 1 becomes 0. A stored 0
    // has no lower value to go to: it meant no distortion, so the strength of 0.8 turns into 0 and
    // the variant stays 0. The versions 1 and 3 also get their y scale multiplied by 9/16, from
    // 2.0 to 1.125.
    Case const axCases[] = {
        {"v1, variant 0: no distortion, 16:9 scale", 1, 0, 0.0f, 2.0f * 0.5625f, 0},
        {"v3, variant 2 stored one higher", 3, 2, 0.8f, 2.0f * 0.5625f, 1},
        {"v6: scale kept, variant still one higher", 6, 1, 0.8f, 2.0f, 0},
        {"v7, variant 0 kept", 7, 0, 0.8f, 2.0f, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Bytes const xBytes = Record(c.uVersion, [&](Tolva_Chunk_Stream& rxOut) {
            // These five values open the body in each version. The second float is the y scale and
            // the fourth the strength that the checks look at.
            rxOut << 1.0f << 2.0f << 1.5f << 0.8f << c.iStoredVariant;
            // Later versions append their fields at the end, so the blocks must stay in ascending
            // order. Versions 6 and 7 have the layout of version 5 and differ in how the values
            // are converted.
            if (c.uVersion >= 2)
                rxOut << 1u << 0.5f << 1.5f << 2.0f;
            if (c.uVersion >= 3)
                rxOut << 0.25f;
            if (c.uVersion >= 4)
            {
                rxOut.WriteString(Tolva_String(""));
                rxOut << 0.0f << 0.0f << 1.0f << 1.0f;
            }
            if (c.uVersion >= 5)
                rxOut << true;
        });
        auto pxLens = ReadComponent(13, xBytes);
        ASSERT_NE(pxLens, nullptr);
        // The cast relies on type 13 being the fish-eye component.
        auto const& rxParams = static_cast<Tolva_FSFX_Component_SM30_FishEye&>(*pxLens).m_xParams;
        EXPECT_FLOAT_EQ(rxParams.m_afP[3], c.fStrength);
        EXPECT_FLOAT_EQ(rxParams.m_afP[1], c.fScaleY);
        EXPECT_EQ(rxParams.m_iVariant, c.iVariant);
    }
}

// Every kind passes over a version it does not know by the record's size,
// so the next record is read from its start.
TEST(Tolva_FSFX_RecordsTest, UnknownVersionsArePassedOverBySize)
{
    unsigned int const auTypes[] = {4, 10, 13, 15, 16, 17, 18, 19};
    for (unsigned int const uType : auTypes)
    {
        SCOPED_TRACE(uType);
        // Version 99 with a 12-byte body that matches no kind's layout. The reader has to get past
        // it from the size alone, and 24 bytes used means header plus body.
        Bytes const xBytes = Record(99, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1.0f << 2.0f << 3u; });
        unsigned int uUsed = 0;
        auto px = ReadComponent(uType, xBytes, &uUsed);
        // An unknown version is not an error: the component is still returned, and only its body
        // is passed over.
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(uUsed, xBytes.size());
    }
    // A body shorter than its fields is refused.
    EXPECT_EQ(ReadComponent(4, Record(2, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1.0f; })), nullptr);
}

TEST(Tolva_FSFX_RecordsTest, BlendRuleAndWhatItLeavesAlone)
{
    struct Case
    {
        float fT, fExpected;
    };
    // Between the ends the mix is linear, 1 + (3 - 1) x 0.5 = 2. Factors outside 0 to 1 are held
    // at the nearer end, so 1.2 gives 3.0 and not 3.4.
    Case const axCases[] = {{0.5f, 2.0f}, {1.2f, 3.0f}, {-0.1f, 1.0f}, {0.0f, 1.0f}, {1.0f, 3.0f}};
    Tolva_FSFX_Component_RadialBlur xA, xB;
    xA.m_xParams.m_fStrength = 1.0f;
    xB.m_xParams.m_fStrength = 3.0f;
    for (Case const& c : axCases)
    {
        Tolva_FSFX_Component_RadialBlur xOut;
        xOut.Interpolate(xA, xB, c.fT);
        EXPECT_FLOAT_EQ(xOut.m_xParams.m_fStrength, c.fExpected) << c.fT;
    }
    Tolva_FSFX_Component_SM30_MotionBlur xMA, xMB, xMOut;
    xMB.m_xParams.m_fUnused = 5.0f;
    xMB.m_xParams.m_fDepth1 = 2.2f;
    // A third value, different from both inputs, so the check can tell a field left alone (9) from
    // one that was copied or mixed.
    xMOut.m_xParams.m_fUnused = 9.0f;
    xMOut.Interpolate(xMA, xMB, 0.5f);
    EXPECT_FLOAT_EQ(xMOut.m_xParams.m_fUnused, 9.0f);
    // Half way between the default of 1.2 and 2.2.
    EXPECT_FLOAT_EQ(xMOut.m_xParams.m_fDepth1, 1.7f);
    Tolva_FSFX_Component_SM30_Bloom xBA, xBB, xBOut;
    xBB.m_xParams.m_iBlurIterations = 6;
    xBOut.Interpolate(xBA, xBB, 0.5f);
    // The iteration count is a whole number and takes no part in the mix; half way from 1 to 6
    // would have given 3 or 4.
    EXPECT_EQ(xBOut.m_xParams.m_iBlurIterations, 1);
}

TEST(Tolva_FSFX_RecordsTest, TypeIndicesAndMergeTests)
{
    struct Case
    {
        unsigned int uType, uIndex;
    };
    // Type 1000 takes index 21, the slot after type 20, so a type numbered 21 must not land there
    // and goes to 0 with the other types that have no index. The results fit arrays of 22
    // counters, the size the render test uses.
    Case const axCases[] = {{4, 4}, {20, 20}, {21, 0}, {1000, 21}, {1001, 0}, {0xFFFFFFFFu, 0}};
    for (Case const& c : axCases)
        EXPECT_EQ(Tolva_FSFX_Component::GetIndexFromType(c.uType), c.uIndex) << c.uType;
    Tolva_FSFX_Component_TextureBlend xA, xB;
    // Two texture blends merge when they show the same texture, since a texture number has no
    // half-way value.
    xA.m_xParams.m_iTexture = 3;
    xB.m_xParams.m_iTexture = 4;
    EXPECT_FALSE(xA.ShouldInterpolateInInterpolatedTemplate(xB));
    xB.m_xParams.m_iTexture = 3;
    EXPECT_TRUE(xA.ShouldInterpolateInInterpolatedTemplate(xB));
    Tolva_FSFX_Component_RadialBlur xBlur;
    // A component of another kind is refused as well, which matters because Interpolate casts its
    // inputs to its own kind.
    EXPECT_FALSE(xA.ShouldInterpolateInInterpolatedTemplate(xBlur));
    EXPECT_TRUE(xBlur.ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component_RadialBlur()));
    EXPECT_EQ(xBlur.GetTextureIndex(0), -2);
    EXPECT_EQ(Tolva_FSFX_Component::CreateOfType(3), nullptr);
}

TEST(Tolva_FSFX_RecordsTest, TemplateRecordKeepsItsComponentsAndSkipsUnknownTypes)
{
    Tolva_FSFX_Template xTemplate;
    xTemplate.SetName("night");
    xTemplate.m_iPriority = 3;
    // The template takes over the components handed to it, so the test does not delete them.
    auto* pxBlur = new Tolva_FSFX_Component_RadialBlur;
    pxBlur->m_xParams.m_fWeightPercent = 30.0f;
    xTemplate.AddComponent(pxBlur);
    xTemplate.AddComponent(new Tolva_FSFX_Component_SM30_Bloom);
    Bytes xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { xTemplate.WriteToChunkStream(rxOut, 5); });
    // One more component of a type nobody makes: count 3, then its record.
    Bytes const xExtra = Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 77 << 1u << 4u << 0 << 1.0f; });
    // Finds where the component count is stored. The list ends the record, so its length is
    // measured by writing the same types and components again; total size minus that length, minus
    // 4 for the count itself, is the offset. This holds as long as the count stands directly
    // before the list and nothing follows it.
    unsigned int const uCountAt = static_cast<unsigned int>(xBytes.size()) - static_cast<unsigned int>(
        Written([&](Tolva_Chunk_Stream& rxOut) {
            for (Tolva_FSFX_Component const* px : xTemplate.GetComponentList())
            {
                rxOut << static_cast<int>(px->GetType());
                px->Serialize(rxOut);
            }
        }).size()) - 4;
    // Changes the count from 2 to 3 through its lowest byte, which comes first in the stream; the
    // other three bytes are 0 already.
    xBytes[uCountAt] = 3;
    xBytes.insert(xBytes.end(), xExtra.begin(), xExtra.end());
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    Tolva_FSFX_Template xRead;
    // The unknown type 77 must not fail the template. Its record is passed over by its size of 4.
    ASSERT_TRUE(xRead.ReadFromChunkStream(xReader, 5));
    EXPECT_EQ(xRead.m_uNameHash, Tolva_GetHashID("night"));
    ASSERT_EQ(xRead.GetComponentList().size(), 2u);
    // The skipped component is counted apart, so the list holds only usable objects and its order
    // still matches the record.
    EXPECT_EQ(xRead.m_uNumSkippedComponents, 1u);
    EXPECT_FLOAT_EQ(static_cast<Tolva_FSFX_Component_RadialBlur const*>(xRead.GetComponentList()[0])->m_xParams.m_fWeightPercent,
                    30.0f);
    // A copy owns copies; reading again clears the old list first.
    Tolva_FSFX_Template const xCopy = xRead;
    // Different addresses show that the copy duplicated its components. Shared pointers would be
    // freed twice.
    EXPECT_NE(xCopy.GetComponentList()[0], xRead.GetComponentList()[0]);
    // The first stream has been read to its end, so the second read needs one that starts at the
    // beginning.
    Tolva_Chunk_Memory_Stream xAgain(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReaderAgain(xAgain);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xReaderAgain, 5));
    // Still 2 and not 4: the earlier components were removed before the new ones were added.
    EXPECT_EQ(xRead.GetComponentList().size(), 2u);
    // A component body cut short refuses the template.
    Bytes const xCut(xBytes.begin(), xBytes.begin() + static_cast<long>(uCountAt) + 20);
    // The cut keeps 20 bytes from the count on: the count (4), the first component's type (4) and
    // its header (12). The header thus announces a body of which nothing is left.
    Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>(xCut.data()), static_cast<unsigned int>(xCut.size()));
    Tolva_RecordReader xShortReader(xShort);
    EXPECT_FALSE(Tolva_FSFX_Template().ReadFromChunkStream(xShortReader, 5));
}

// Counters by type index: only occurrences from first[i] on, and at most
// limit[i] of them, are drawn, each with its index among those drawn.
TEST(Tolva_FSFX_RecordsTest, TemplateRenderCountsFirstsAndLimits)
{
    Tolva_FSFX_Template xTemplate;
    for (unsigned int u = 0; u < 3; ++u)
        xTemplate.AddComponent(new Tolva_FSFX_TestComponent(16, u));
    xTemplate.AddComponent(new Tolva_FSFX_TestComponent(10, 9));
    xTemplate.GetComponentList()[0]->m_fIntensityScale = 0.5f;
    // One entry per type index, 0 to 21. A limit of 0 means that nothing of that type is drawn, so
    // both types used here need a limit.
    int aiCounts[22] = {}, aiFirst[22] = {}, aiLimits[22] = {};
    // Of the three components of type 16, number 0 lies before the first, number 1 is drawn, and
    // number 2 is over the limit of 1.
    aiFirst[16] = 1;
    aiLimits[16] = 1;
    aiLimits[10] = 1;
    // The list of draws is shared by the whole program, so it is emptied before each render that
    // is checked.
    Tolva_FSFX_TestComponent::Draws().clear();
    xTemplate.Render(0.8f, aiCounts, aiFirst, aiLimits);
    auto const& rxDraws = Tolva_FSFX_TestComponent::Draws();
    ASSERT_EQ(rxDraws.size(), 2u);
    EXPECT_EQ(rxDraws[0].uTag, 1u);
    // The index counts the drawn ones: the second occurrence is the first to be drawn and gets 0.
    EXPECT_EQ(rxDraws[0].uIndex, 0u);
    EXPECT_EQ(rxDraws[1].uTag, 9u);
    // The count covers the occurrences met, drawn or not: 3 here, although one was drawn.
    EXPECT_EQ(aiCounts[16], 3);
    // The scale applies only to templates that ask for it.
    xTemplate.m_bScaleByComponentIntensity = true;
    // Lets component 0 be drawn, the one that carries the scale of 0.5.
    aiFirst[16] = 0;
    // Render goes on from the counts it is given. Left at 3, the next component of type 16 would
    // already be past the limit, and the draw expected below would not happen.
    std::fill(aiCounts, aiCounts + 22, 0);
    Tolva_FSFX_TestComponent::Draws().clear();
    xTemplate.Render(0.8f, aiCounts, aiFirst, aiLimits);
    // 0.8 x 0.5; without the template's flag the scale would be ignored and 0.8 passed on.
    EXPECT_FLOAT_EQ(Tolva_FSFX_TestComponent::Draws()[0].fIntensity, 0.4f);
    xTemplate.m_fFixedIntensity = 0.3f;
    std::fill(aiCounts, aiCounts + 22, 0);
    Tolva_FSFX_TestComponent::Draws().clear();
    xTemplate.RenderWithFixedIntensity(aiCounts, aiFirst, aiLimits);
    // The fixed intensity goes through unscaled although the flag is still set; with the scale it
    // would be 0.15.
    EXPECT_FLOAT_EQ(Tolva_FSFX_TestComponent::Draws()[0].fIntensity, 0.3f);
    // Leaves the shared list empty for the tests that run after this one.
    Tolva_FSFX_TestComponent::Draws().clear();
}
} // namespace Tolva_FSFX_Records_Test
