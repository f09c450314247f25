// The skin effect's particle part: which source template a bone's volume
// picks, the sets of sources over a model's bones, the box around them, its
// states and sound events.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace ZT_PFX_SkinEffect_Test
{
using Effect = ZT_PFX_SkinEffect;

// Takes the place of the sound system and keeps a record of plays and stops. Handles count up from
// 1 and are not reused, so a sound started anew can be told from an earlier one; -1 means no
// sound.
struct SkinSoundRecorder final : Tolva_Sound_Event_System::Placeholder
{
    void PlayEvent(Tolva_Sound_Event const*, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        ++m_iPlays;
        // A caller that passes no handle is still counted as a play, but its sound cannot be
        // followed or stopped later.
        if (piHandle)
        {
            *piHandle = m_iNextHandle;
            m_xPlaying[m_iNextHandle++] = true;
        }
    }
    // The test for -1 comes first so that it is not added to the map. Any other unknown handle is
    // added by the lookup as false and so reads as not playing.
    bool IsPlaying(int iHandle) override { return iHandle != -1 && m_xPlaying[iHandle]; }
    void Release(int iHandle) override { m_xPlaying[iHandle] = false; }
    // The fade is kept as passed, negative values included, because the stopping test looks at its
    // sign.
    void Stop(int iHandle, float fFade, bool) override
    {
        m_xPlaying[iHandle] = false;
        m_afStopFades.push_back(fFade);
    }
    int m_iPlays = 0;
    std::map<int, bool> m_xPlaying;
    std::vector<float> m_afStopFades;
    int m_iNextHandle = 1;
};

// A model of four bones: boxes of volume 0.001 (0.1 cubed), 8, none and 1.
class ZT_PFX_SkinEffectTest : public ::testing::Test
{
protected:
    // Sets up the systems, a four-bone model and the sound recorder. The sound event has to exist
    // before AddTemplate is called, which writes its hash into each template.
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // The bone count has to agree with the four boxes handed over below.
        m_xSkin.m_iNumBones = 4;
        // The third box is the largest by far, 18 cubed or 5832, but its second field is 0 where
        // the others have 1, which marks the bone as having no box. A test that ignored the mark
        // would see this bone qualify at once.
        m_xSkin.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[4]{{Tolva_Bounding_Box(0, 0.1f, 0, 0.1f, 0, 0.1f), 1},
                                                            {Tolva_Bounding_Box(-1, 1, -1, 1, -1, 1), 1},
                                                            {Tolva_Bounding_Box(-9, 9, -9, 9, -9, 9), 0},
                                                            {Tolva_Bounding_Box(0, 1, 0, 1, 0, 1), 1}},
                             4);
        m_xModel.SetSkin(&m_xSkin);
        bool bExists = false;
        m_uSound = Tolva_Sound_Event_Storage::CreateEvent("skin_pfx_sound", bExists, 0)->GetHash();
        // The static pointer refers to a member of this fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xSounds;
    }
    void TearDown() override
    {
        // Effects go first, while the recorder and the event storage they may still use are in
        // place.
        Tolva_PFX_System::Shutdown();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_Sound_Event_Storage::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    static Effect* Make()
    {
        // The dynamic_cast gives null if the created effect is of another type, so a wrong type
        // shows up as a null pointer in the tests.
        return dynamic_cast<Effect*>(Tolva_PFX_System::GetEffect(Effect::Create()));
    }
    // An effect template of two source records (slots 0 and 1) and a sound.
    Tolva_PFX_Effect_Template* AddTemplate(uint32_t uFlags, uint32_t uHash = 0xE1u)
    {
        auto* pxTemplate = new Tolva_PFX_Effect_Template;
        pxTemplate->m_xSources.resize(2);
        // These two hashes have no source template behind them in this fixture, so sources are
        // made but nothing runs. ZT_PFX_SkinEffectFrameTest registers both.
        pxTemplate->m_xSources[0].m_uTemplateHash = 0x51u;
        pxTemplate->m_xSources[1].m_uTemplateHash = 0x52u;
        pxTemplate->m_uSoundEventHash = m_uSound;
        pxTemplate->m_uFlags = uFlags;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(uHash, pxTemplate);
        return pxTemplate;
    }

    Tolva_Hierarchy_Skin m_xSkin;
    Tolva_Animation m_xModel;
    SkinSoundRecorder m_xSounds;
    unsigned int m_uSound = 0;
};

TEST_F(ZT_PFX_SkinEffectTest, ANewPartIsADormantMainThreadEffectWithAllCameras)
{
    Effect* const pxEffect = Make();
    ASSERT_NE(pxEffect, nullptr);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_DORMANT);
    EXPECT_EQ(pxEffect->GetCreationFlags(), 0x8Fu);
    Tolva_Vector_3 xGravity(1.0f, 1.0f, 1.0f);
    // Only the answer is checked, not the position written: true when there is somewhere to write
    // it, false for a null pointer.
    EXPECT_TRUE(pxEffect->GetGravityPosition(xGravity));
    EXPECT_FALSE(pxEffect->GetGravityPosition(static_cast<Tolva_Vector_3*>(nullptr)));
}

TEST_F(ZT_PFX_SkinEffectTest, TheLargestMinimumBelowTheVolumeChoosesTheSlotsTemplate)
{
    Effect* const pxEffect = Make();
    pxEffect->AddSourceTemplate(0xA, 0.5f, 0);
    pxEffect->AddSourceTemplate(0xB, 2.0f, 0);
    pxEffect->AddSourceTemplate(0xC, 2.0f, 0); // equal minimums: the later one
    pxEffect->AddSourceTemplate(0xD, 0.0f, 1);
    struct Case
    {
        uint32_t uSlot;
        float fVolume;
        uint32_t uExpected;
    };
    // The volume has to be strictly above a minimum. In slot 0, 2.0 only equals the minimum of 0xB
    // and 0xC and so falls back to 0xA, while 3.0 passes all three and takes 0xC, added last. In
    // slot 1 even a minimum of 0 keeps out -1.
    Case const axCases[] = {
        {0, 0.5f, 0u},    // not above its minimum
        {0, 0.6f, 0xAu},  {0, 2.0f, 0xAu}, {0, 3.0f, 0xCu},
        {1, 0.01f, 0xDu}, {1, -1.0f, 0u}, // a bone without a box
        {2, 9.0f, 0u},    // no template for the slot
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(pxEffect->GetSourceTemplateForVolume(rxCase.uSlot, rxCase.fVolume), rxCase.uExpected)
            << rxCase.uSlot << " " << rxCase.fVolume;
}

TEST_F(ZT_PFX_SkinEffectTest, BonesAboveTheMinimumVolumeGetASetEachAndTheBoxTakesThemAllGrown)
{
    Effect* const pxEffect = Make();
    // One call adds both source records, as slots 0 and 1, each with this minimum of 0.001.
    pxEffect->AddPFXEffectTemplate(AddTemplate(0), 0.001f);
    EXPECT_EQ(pxEffect->GetSlotCount(), 2u);
    // Bone 0 (0.001) does not pass the default minimum; bones 1 and 3 do.
    EXPECT_EQ(pxEffect->GetNumberOfSourcesRequired(&m_xModel), 2u);
    // Without a model the count is 1, not 0. An actor's model, in a later test, does give 0.
    EXPECT_EQ(pxEffect->GetNumberOfSourcesRequired(nullptr), 1u);
    // The set of sources is matched to the model's bones here, so GetSources is read only after
    // this call.
    pxEffect->UpdatePosition(&m_xModel);
    ASSERT_EQ(pxEffect->GetSetCount(), 2u);
    std::vector<Effect::SourceEntry> const& rxSources = pxEffect->GetSources();
    ASSERT_EQ(rxSources.size(), 4u);
    // Entries run bone by bone with the slots inside: two bones times two slots gives four. Bone 2
    // is passed over because it has no box.
    uint32_t const auBones[] = {1, 1, 3, 3};
    for (size_t u = 0; u < rxSources.size(); ++u)
    {
        EXPECT_EQ(rxSources[u].m_uBone, auBones[u]) << u;
        EXPECT_NE(rxSources[u].m_pxSource, nullptr) << u;
    }
    // The bones' boxes are where the model is (no pose): -1..1 with 0..1,
    // grown 0.1, as the particle effect's own box.
    Tolva_PFX_Effect const& rxBase = *pxEffect;
    // The box is read through the base class, since that is the one the particle system sees.
    // Bones 1 and 3 span -1 to 1 in x, so growing by 0.1 gives -1.1 to 1.1; had bone 2 been
    // counted, it would be -9.1 to 9.1.
    EXPECT_TRUE(rxBase.IsBoundingBoxValid());
    Tolva_Bounding_Box const& rxBox = rxBase.GetBoundingBox();
    EXPECT_FLOAT_EQ(rxBox.minX, -1.1f);
    EXPECT_FLOAT_EQ(rxBox.maxX, 1.1f);
    EXPECT_FLOAT_EQ(rxBox.minZ, -1.1f);
    // Each source releases inside its own bone's box.
    EXPECT_FLOAT_EQ(rxSources[2].m_pxSource->GetVolume().m_afShape[0], 0.0f);
    // Entry 2 is bone 3 in slot 0, whose box runs from 0 to 1. Bone 1's box would have given -1 as
    // the first value.
    EXPECT_FLOAT_EQ(rxSources[2].m_pxSource->GetVolume().m_afShape[1], 1.0f);
    EXPECT_EQ(rxSources[2].m_pxSource->GetVolume().m_iType, Tolva_PFX_Volume::TYPE_BOX);
}

TEST_F(ZT_PFX_SkinEffectTest, TinyBonesNullTemplatesAndActorsGetNoSources)
{
    Effect* const pxTiny = Make();
    // The largest box that counts has a volume of 8, so a minimum of 10 rules out every bone.
    pxTiny->AddPFXEffectTemplate(AddTemplate(0), 10.0f);
    pxTiny->UpdatePosition(&m_xModel);
    EXPECT_TRUE(pxTiny->GetSources().empty()) << "no bone is above 10";

    Effect* const pxNull = Make();
    pxNull->AddPFXEffectTemplate(nullptr, 0.001f);
    // A null template still takes up an entry in the list, but it yields no source even for bones
    // that pass the minimum.
    ASSERT_EQ(pxNull->GetSourceTemplates().size(), 1u);
    pxNull->UpdatePosition(&m_xModel);
    EXPECT_TRUE(pxNull->GetSources().empty());

    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 15310u);
    // The owner is the only thing that changes: the same model, template and minimum give two sets
    // when no actor owns the model.
    m_xModel.SetOwnerGuid(15310u);
    Effect* const pxOnActor = Make();
    // Fetches the template that the first part of this test registered under AddTemplate's default
    // hash, so that hash is not added twice.
    pxOnActor->AddPFXEffectTemplate(Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(0xE1u, false), 0.001f);
    EXPECT_EQ(pxOnActor->GetNumberOfSourcesRequired(&m_xModel), 0u);
    pxOnActor->UpdatePosition(&m_xModel);
    EXPECT_TRUE(pxOnActor->GetSources().empty());
}

TEST_F(ZT_PFX_SkinEffectTest, AnotherNumberOfQualifyingBonesRecreatesTheSources)
{
    Effect* const pxEffect = Make();
    pxEffect->AddPFXEffectTemplate(AddTemplate(0), 0.001f);
    pxEffect->UpdatePosition(&m_xModel);
    ASSERT_EQ(pxEffect->GetSetCount(), 2u);
    // The address is kept only to be compared. It must not be used after an update that recreates
    // the sources.
    Tolva_PFX_Particle_Source const* const pxBefore = pxEffect->GetSources()[0].m_pxSource;
    pxEffect->UpdatePosition(&m_xModel);
    EXPECT_EQ(pxEffect->GetSources()[0].m_pxSource, pxBefore) << "the same bones: kept";
    // Bone 0 grows past the minimum: three sets, from bone 0 on.
    m_xSkin.m_pxBoneBoxes[0].m_xBox = Tolva_Bounding_Box(0, 1, 0, 1, 0, 1);
    // Bone 0 now has a volume of 1, so three bones qualify. Three sets of two slots make six
    // entries in the bone order 0, 0, 1, 1, 3, 3, which puts bone 3 at entry 4.
    pxEffect->UpdatePosition(&m_xModel);
    ASSERT_EQ(pxEffect->GetSetCount(), 3u);
    EXPECT_EQ(pxEffect->GetSources().size(), 6u);
    EXPECT_EQ(pxEffect->GetSources()[0].m_uBone, 0u);
    EXPECT_EQ(pxEffect->GetSources()[4].m_uBone, 3u);
}

TEST_F(ZT_PFX_SkinEffectTest, PlayingTwiceStartsTheSoundOnceAndStoppingFinishesDormant)
{
    Effect* const pxEffect = Make();
    // The light flag is what makes this template the effect's photon template; the tests that pass
    // no flags get no light.
    Tolva_PFX_Effect_Template const* const pxTemplate = AddTemplate(Tolva_PFX_Effect_Template::kuFlagLights);
    pxEffect->AddPFXEffectTemplate(pxTemplate, 0.001f);
    EXPECT_EQ(pxEffect->GetPhotonTemplate(), pxTemplate);
    ASSERT_EQ(pxEffect->GetSoundEvents().size(), 1u);
    pxEffect->SetState(Tolva_PFX_Effect::STATE_PLAYING);
    pxEffect->UpdatePosition(&m_xModel);
    // Setting the state it already has must not ask for the sound again, so the recorder still
    // shows one play after both position updates.
    pxEffect->SetState(Tolva_PFX_Effect::STATE_PLAYING);
    pxEffect->UpdatePosition(&m_xModel);
    EXPECT_EQ(m_xSounds.m_iPlays, 1);
    EXPECT_FALSE(pxEffect->AreSoundsPending());
    pxEffect->SetState(7); // not a state: ignored
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_PLAYING);

    // The sources' templates are not loaded, so nothing runs: stopping
    // finishes at the next update, the sound faded out, the effect dormant.
    pxEffect->SetState(Tolva_PFX_Effect::STATE_STOPPING);
    // Stopping is finished by Update and not by SetState. It also puts the handle back to -1,
    // which lets the next play start a fresh sound.
    pxEffect->Update(0.1f);
    EXPECT_EQ(pxEffect->GetState(), Tolva_PFX_Effect::STATE_DORMANT);
    ASSERT_EQ(m_xSounds.m_afStopFades.size(), 1u);
    EXPECT_LT(m_xSounds.m_afStopFades[0], 0.0f) << "with the event's fade";
    EXPECT_EQ(pxEffect->GetSoundEvents()[0].m_iHandle, -1);

    // Played again after a pause: the sound starts anew.
    pxEffect->SetState(Tolva_PFX_Effect::STATE_PLAYING);
    pxEffect->UpdatePosition(&m_xModel);
    EXPECT_EQ(m_xSounds.m_iPlays, 2);
}

// The two source records loaded (10 and 20 particles a second, each living
// a second) and the photon template's light: radius 4 all its life.
class ZT_PFX_SkinEffectFrameTest : public ZT_PFX_SkinEffectTest
{
protected:
    // The base fixture comes first because the templates added here go into the resource storage
    // it sets up.
    void SetUp() override
    {
        ZT_PFX_SkinEffectTest::SetUp();
        Tolva_Photon_System::Initialise();
        auto* pxParticle = new Tolva_PFX_Particle_Template;
        pxParticle->m_fLifetime = 1.0f;
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(0x61u, pxParticle);
        AddSource(0x51u, 10.0f);
        AddSource(0x52u, 20.0f);
        // Moving the model away from the origin lets a test tell an effect that follows it from
        // one left at zero.
        m_xModel.SetPositionAndOrientation(Tolva_Vector_3(5.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    }
    void TearDown() override
    {
        // The effects, which may hold lights, are shut down before the photon system, in the
        // reverse of the order in SetUp.
        ZT_PFX_SkinEffectTest::TearDown();
        Tolva_Photon_System::Shutdown();
    }
    static void AddSource(uint32_t uHash, float fRate)
    {
        auto* pxSource = new Tolva_PFX_Source_Template;
        pxSource->m_uParticleTemplateHash = 0x61u;
        pxSource->m_fReleaseRateScale = 1.0f;
        // A life of 100 s outlasts every test here. At 20 particles a second living 1 s, a source
        // holds about 20, so it stays under the 40 set below.
        pxSource->m_fSourceLifetime = 100.0f;
        pxSource->m_uMaxParticles = 40;
        pxSource->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        pxSource->m_xReleaseRateGraph.Initialise(2, fRate, fRate, 0.0f, 1.0f);
        pxSource->m_xSpeedGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(uHash, pxSource);
    }
    // Each under a hash of its own.
    Tolva_PFX_Effect_Template* AddLitTemplate(uint32_t uFlags, int32_t iLightSource)
    {
        // The counter gives each template a new hash, because the tests add several to the same
        // resource set in one run.
        Tolva_PFX_Effect_Template* const pxTemplate = AddTemplate(uFlags, 0xE100u + m_uNextTemplate++);
        pxTemplate->m_iLightSourceIndex = iLightSource;
        pxTemplate->m_xLightColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
        pxTemplate->m_xLightRadiusGraph.Initialise(2, 4.0f, 4.0f, 0.0f, 1.0f);
        // The discrete samples are filled by hand with the same 4 as the graph, so the radius is 4
        // whichever of the two is read.
        pxTemplate->m_xLightRadiusGraph.SetNumDiscreteSamples(2);
        float* const pf = pxTemplate->m_xLightRadiusGraph.GetDiscreteSamplesForEdit();
        pf[0] = pf[1] = 4.0f;
        return pxTemplate;
    }
    // Played and run for the frames, following the model.
    void Play(Effect& rxEffect, int iFrames)
    {
        rxEffect.SetState(Tolva_PFX_Effect::STATE_PLAYING);
        for (int i = 0; i < iFrames; ++i)
        {
            // The position is updated before each frame, so the frame runs with sources already
            // made and placed for the model.
            rxEffect.UpdatePosition(&m_xModel);
            Tolva_PFX_TestFrame(0.1f);
        }
    }
    uint32_t m_uNextTemplate = 0;
    static uint32_t PhotonTable() { return Tolva_PFX_System::GetTableCount(Tolva_PFX_System::TABLE_PHOTON_UPDATE); }
};

TEST_F(ZT_PFX_SkinEffectFrameTest, APlayingPartWithAPhotonTemplateLightsAtTheModelUntilDormant)
{
    // The two passes differ only in the light flag, so a photon entry in the second pass comes
    // from that flag and not from playing as such.
    for (bool bLights : {false, true})
    {
        Effect* const pxEffect = Make();
        pxEffect->AddPFXEffectTemplate(AddLitTemplate(bLights ? Tolva_PFX_Effect_Template::kuFlagLights : 0u, -1), 0.001f);
        EXPECT_EQ(PhotonTable(), 0u) << "not before it plays";
        Play(*pxEffect, 2);
        EXPECT_EQ(pxEffect->GetPosition(), Tolva_Vector_3(5.0f, 0.0f, 0.0f)) << "at the model (no pose for bone 0)";
        ASSERT_EQ(PhotonTable(), bLights ? 1u : 0u) << bLights;
        ASSERT_EQ(pxEffect->GetLights().size(), bLights ? 1u : 0u) << bLights;
        // The unlit effect is left playing into the next pass. It adds no photon entry, so the
        // counts there still belong to the lit effect alone.
        if (!bLights)
            continue;
        ASSERT_NE(pxEffect->GetLights()[0], nullptr);
        EXPECT_EQ(pxEffect->GetLights()[0]->m_xPosition, Tolva_Vector_3(5.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(pxEffect->GetLights()[0]->m_fRange, 4.0f);
        EXPECT_EQ(pxEffect->GetTemplate(), nullptr) << "the photon template is lent for the light's update only";

        pxEffect->SetState(Tolva_PFX_Effect::STATE_DORMANT);
        EXPECT_TRUE(pxEffect->GetLights().empty()) << "gone at once";
        // The lights go as soon as the state is set, but the photon table is checked only after
        // another frame has run.
        Tolva_PFX_TestFrame(0.1f);
        EXPECT_EQ(PhotonTable(), 0u);
        Play(*pxEffect, 1);
        EXPECT_EQ(PhotonTable(), 1u) << "played again: lit again";
        EXPECT_EQ(pxEffect->GetLights().size(), 1u);
        Tolva_PFX_System::ClearAllEffects();
    }
}

TEST_F(ZT_PFX_SkinEffectFrameTest, LightsPerParticleComeFromTheEntriesOfTheLightsRecord)
{
    struct Case
    {
        int32_t iLightSource;
        bool bSlot0;
        bool bSlot1;
    };
    // -1 lights the particles of both slots, while 0 or 1 keeps to that source record.
    Case const axCases[] = {{-1, true, true}, {0, true, false}, {1, false, true}};
    for (Case const& rxCase : axCases)
    {
        Effect* const pxEffect = Make();
        pxEffect->AddPFXEffectTemplate(
            AddLitTemplate(Tolva_PFX_Effect_Template::kuFlagLights | Tolva_PFX_Effect::kuTemplateFlagLightPerParticle, rxCase.iLightSource),
            0.001f);
        // Four frames make 0.4 s, time for about 4 particles at 10 a second and 8 at 20. The
        // differing counts let the test notice lights taken from the wrong slot.
        Play(*pxEffect, 4);
        // Two bone sets of the two slots: entries 0 and 2 are slot 0, 1 and 3 slot 1.
        std::vector<Effect::SourceEntry> const& rxSources = pxEffect->GetSources();
        ASSERT_EQ(rxSources.size(), 4u);
        uint32_t uExpected = 0;
        // Adds up the particles of the lit slots over both bone sets; for light source 0 that is
        // entries 0 and 2 only.
        for (size_t u = 0; u < rxSources.size(); ++u)
            if ((u % 2 == 0) ? rxCase.bSlot0 : rxCase.bSlot1)
                uExpected += rxSources[u].m_pxSource->GetCount();
        ASSERT_GT(rxSources[0].m_pxSource->GetCount(), 0u);
        ASSERT_NE(rxSources[0].m_pxSource->GetCount(), rxSources[1].m_pxSource->GetCount()) << "the slots release at other rates";
        // The lights were laid at the frame's start, before its particles moved on.
        pxEffect->UpdatePhotons();
        EXPECT_EQ(pxEffect->GetLights().size(), uExpected) << rxCase.iLightSource;
        // Clears the effect so that the next case starts without its sources and lights.
        Tolva_PFX_System::ClearAllEffects();
    }
}

TEST_F(ZT_PFX_SkinEffectFrameTest, APlayingPartsSourcesAreQueuedForItsRenderType)
{
    Effect* const pxEffect = Make();
    pxEffect->AddPFXEffectTemplate(AddTemplate(0), 0.001f);
    Play(*pxEffect, 3);
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(0).GetCount(), 4u) << "every source of both bone sets";
    EXPECT_TRUE(Tolva_PFX_System::SetEffectInvisibleByAttachment(pxEffect->GetHandle(), true));
    // One more frame is needed for the hiding to show. The queue then holds nothing, so the
    // entries of earlier frames do not stay in it.
    Play(*pxEffect, 1);
    EXPECT_EQ(Tolva_PFX_System::GetRenderQueue(0).GetCount(), 0u) << "hidden by its attachment";
}
} // namespace ZT_PFX_SkinEffect_Test
