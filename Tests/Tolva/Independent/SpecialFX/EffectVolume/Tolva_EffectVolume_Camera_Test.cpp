// The camera in effect volumes: strengths ramped by game time, the total
// shared from the highest priority down, FSFX intensities beside the world's
// effect, fog folded into one state, negative fade times, leaving volumes.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"

#include <gtest/gtest.h>

namespace Tolva_EffectVolume_Camera_Test
{
// Runs the effect volume system on a local server with the camera at the origin, inside the test
// volumes. A test adds templates and volumes, calls Update once per time step and reads the
// outcome through Weight and Intensity.
class Tolva_EffectVolumeCameraTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_EffectVolume_System::Reset();
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        // Each Update now advances the ramps by 0.5 s, on which the expected strengths in these
        // tests rest.
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    void TearDown() override
    {
        // The systems keep static state, so anything left here would be met by the next test. The
        // base class goes down last, as it was set up first.
        Tolva_EffectVolume_System::Reset();
        Tolva_FSFX_System::ClearAllHandlerTemplates();
        Tolva_FSFX_System::s_xTemplateContainer.DestroyAllResourceBanks();
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // The hash is all that sets one template apart here; AddVolume names it and Intensity looks it
    // up by the same number.
    static void AddTemplate(unsigned int uHash)
    {
        auto* pxTemplate = new Tolva_FSFX_Template;
        pxTemplate->m_uNameHash = uHash;
        Tolva_FSFX_System::AddTemplate(pxTemplate);
    }
    // A client volume around the origin (radius 10) with an FSFX effect of
    // the template at intensity 1.
    static void AddVolume(unsigned int uGuid, unsigned int uPriority, unsigned int uTemplate, float fFadeIn = 0.0f,
                          float fFadeOut = 0.0f, bool bFog = false)
    {
        // Parameters are built here, written to a stream and read back by the client entity, so
        // the volume comes about through its create data and not through direct access to its
        // fields.
        Tolva_EffectVolume_EntityParameters xParams;
        xParams.m_uPriority = uPriority;
        xParams.m_fFadeInTime = fFadeIn;
        xParams.m_fFadeOutTime = fFadeOut;
        auto* pxSphere = new Tolva_Volume_Sphere;
        pxSphere->m_fRadius = 10.0f;
        xParams.GetMainVolume().AddVolume(pxSphere);
        auto* pxEffect = static_cast<Tolva_EffectVolume_Effect_FSFX*>(Tolva_EffectVolume_Effect::CreateOfType(
            Tolva_EffectVolume_Effect_FSFX::kuTypeHash));
        pxEffect->m_xParams.m_uTemplateHash = uTemplate;
        pxEffect->m_xParams.m_fTemplateValue = 1.0f;
        xParams.AddNewEffect(pxEffect);
        if (bFog)
        {
            auto* pxFog = static_cast<Tolva_EffectVolume_Effect_Fog*>(
                Tolva_EffectVolume_Effect::CreateOfType(Tolva_EffectVolume_Effect_Fog::kuTypeHash));
            pxFog->m_xParams.m_xDistance.m_fEnd = 50.0f;
            xParams.AddNewEffect(pxFog);
        }
        Tolva_Chunk_Memory_Stream xOut(512u);
        xParams.WriteToChunkStream(xOut);
        // The position after writing is the length of the record, so the input stream ends where
        // the record does.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        // Not deleted here; the tests rely on DestroyAllEntities to remove the volumes.
        auto* pxVolume = new Tolva_ClientEntity_EffectVolume(uGuid);
        // A failed ASSERT leaves just this helper, and the calling test goes on. It also requires
        // the helper to return void.
        ASSERT_TRUE(pxVolume->ReadFromClientCreateStream(xIn));
    }
    // Gives 0 both for a hash without an entry and for an entry of intensity 0, so a check for 0
    // does not tell the two apart.
    static float Intensity(unsigned int uHash)
    {
        Tolva_FSFX_InterpolatedTemplate const& rx = Tolva_EffectVolume_System::GetInterpolatedFSFX();
        for (unsigned int u = 0; u < rx.GetNumEntries(); ++u)
            if (rx.GetEntry(u).m_uHash == uHash)
                return rx.GetEntry(u).m_fIntensity;
        return 0.0f;
    }
    // -1 means that the camera holds no data for the volume, which keeps it distinct from a known
    // volume whose weight is 0.
    static float Weight(unsigned int uGuid)
    {
        Tolva_EffectVolume_Camera_EntityData const* px = Tolva_EffectVolume_System::GetCamera().FindEntityData(uGuid);
        return px ? px->m_fWeight : -1.0f;
    }
};

TEST_F(Tolva_EffectVolumeCameraTest, HigherPriorityTakesItsStrengthFirst)
{
    AddTemplate(0xA5);
    AddTemplate(0xA9);
    AddVolume(5005, 5, 0xA5);
    // The fade time is 0.5 / 0.6, about 0.833 s, so a step of 0.5 s brings the strength to 0.6.
    AddVolume(5009, 9, 0xA9, 1.0f / 0.6f * 0.5f); // reaches 0.6 after one step of 0.5 s
    Tolva_EffectVolume_System::Update();
    EXPECT_NEAR(Weight(5009), 0.6f, 1e-6f);
    // Without a fade the lower volume is at full strength at once, but just 1 - 0.6 = 0.4 of the
    // total is left for it.
    EXPECT_NEAR(Weight(5005), 0.4f, 1e-6f);
    EXPECT_NEAR(Intensity(0xA9), 0.6f, 1e-6f);
    EXPECT_NEAR(Intensity(0xA5), 0.4f, 1e-6f);
    // The second step would bring the upper volume to 1.2; it stops at 1 and leaves nothing. The
    // lower volume is still known to the camera, with weight 0 and not -1.
    Tolva_EffectVolume_System::Update();
    EXPECT_FLOAT_EQ(Weight(5009), 1.0f);
    EXPECT_FLOAT_EQ(Weight(5005), 0.0f);
    EXPECT_EQ(Tolva_EffectVolume_System::GetInterpolatedFSFX().GetHandler(), Tolva_FSFX_System::GetDefaultHandler());
    // The game paused: nothing ramps.
    Tolva_EffectVolume_System::Reset();
    AddVolume(5010, 9, 0xA9, 2.0f);
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    Tolva_EffectVolume_System::Update();
    // 0 and not -1: the camera has taken the volume in, but a step of no time adds no strength.
    EXPECT_FLOAT_EQ(Weight(5010), 0.0f);
}

TEST_F(Tolva_EffectVolumeCameraTest, WorldEffectTakesWhatTheVolumesLeave)
{
    AddTemplate(0xB0);
    AddTemplate(0xB1);
    Tolva_EffectVolume_System::s_uWorldFSFX = 0xB0;
    Tolva_EffectVolume_System::s_fWorldFSFXIntensity = 0.8f;
    Tolva_EffectVolume_System::Update();
    // With no volume about, the world's effect gets its full intensity.
    EXPECT_FLOAT_EQ(Intensity(0xB0), 0.8f);
    AddVolume(5100, 5, 0xB1, 2.0f); // 0.25 after one step of 0.5 s
    Tolva_EffectVolume_System::Update();
    EXPECT_FLOAT_EQ(Intensity(0xB1), 0.25f);
    // The volume leaves 1 - 0.25 = 0.75 of the total, and the world's own 0.8 is scaled by it:
    // 0.75 * 0.8 = 0.6.
    EXPECT_FLOAT_EQ(Intensity(0xB0), 0.6f);
}

// A negative fade time counts as none (it never moves away for ever); a
// fade-out of 0 or below drops the volume as soon as the camera leaves.
TEST_F(Tolva_EffectVolumeCameraTest, FadeTimesAndLeaving)
{
    AddTemplate(0xC0);
    for (float const fFadeOut : {0.0f, -2.0f})
    {
        SCOPED_TRACE(fFadeOut);
        // A guid of its own for each pass keeps the second volume from being taken for the first.
        unsigned int const uGuid = fFadeOut < 0.0f ? 5201u : 5200u;
        AddVolume(uGuid, 5, 0xC0, -3.0f, fFadeOut, true);
        Tolva_EffectVolume_System::Update();
        EXPECT_FLOAT_EQ(Weight(uGuid), 1.0f);
        // The world fog blended all the way to the volume's.
        EXPECT_FLOAT_EQ(Tolva_Fog::s_xFogParamsGroupOverwrite.m_xDistance.m_fEnd, 50.0f);
        // 100 units out, well beyond the radius of 10.
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
        Tolva_EffectVolume_System::Update();
        // The entry itself must be gone after a single update, not merely faded to weight 0.
        EXPECT_EQ(Tolva_EffectVolume_System::GetCamera().FindEntityData(uGuid), nullptr);
        EXPECT_FLOAT_EQ(Intensity(0xC0), 0.0f);
        // Back inside before the next pass, whose volume must be entered afresh and without the
        // previous one beside it.
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        Tolva_EffectVolume_System::Reset();
        Tolva_Entity_System::DestroyAllEntities();
    }
}
// Records of versions 0 and 1 read; another version, a cut end or a strength
// that is not a number change nothing.
TEST(Tolva_EffectVolumeCameraRecordTest, VersionsAndRefusals)
{
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        // The strength is kept as raw bits so that a NaN can be written exactly: 0x3F000000 is
        // 0.5f and 0x7FC00000 is a quiet NaN.
        unsigned int uStrengthBits;
        bool bCut, bRead;
    };
    Case const axCases[] = {{"v0", 0, 0x3F000000u, false, true},        {"v1", 1, 0x3F000000u, false, true},
                            {"v2", 2, 0x3F000000u, false, false},       {"cut", 1, 0x3F000000u, true, false},
                            {"not a number", 1, 0x7FC00000u, false, false}};
    for (Case const& c : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(32u);
        // The cut record ends after these three words. Its version and guid are still complete, so
        // a reader storing fields as it goes would already have changed the guid.
        xOut << c.uVersion << 13300u << 9;
        if (!c.bCut)
            xOut << c.uStrengthBits;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        // Starts with guid 7, so a refused record must leave 7 and strength 0, while an accepted
        // one gives 13300 and 0.5.
        Tolva_EffectVolume_Camera_EntityData xData(7);
        EXPECT_EQ(xData.ReadFromChunkStream(xReader), c.bRead) << c.szName;
        EXPECT_EQ(xData.m_uGuid, c.bRead ? 13300u : 7u) << c.szName;
        EXPECT_FLOAT_EQ(xData.m_fStrength, c.bRead ? 0.5f : 0.0f) << c.szName;
    }
}
} // namespace Tolva_EffectVolume_Camera_Test
