// Object decals from a decal set: cut out of an animation's loaded skin as
// it is posed, refused without template, material or a plain first skin,
// gone with their animation, and at most a bounded number on the worker.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_Skin_TestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Apple/Decals/Tolva_Platform_ObjectDecal_System.h"
#include "Tolva/Apple/Decals/Tolva_Platform_SkinDecal_Instance.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_Instance.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

namespace tolva_objectdecal_fromset_test
{
using Instance = Tolva_Platform_SkinDecal_Instance;
using System = Tolva_ObjectDecal_System;

constexpr uint32_t kuSkin = 0x5100u;
constexpr uint32_t kuAuxiliarySkin = 0x5101u;
constexpr uint32_t kuSet = 0x5200u;
constexpr uint32_t kuBareSet = 0x5201u;   // its material draws nothing
constexpr uint32_t kuMaterial = 0x5300u;
constexpr uint32_t kuBareMaterial = 0x5301u;

// A square of two triangles in the skin's plane z = 0.5, x and y from 0.25
// to 0.75, facing +z, every vertex on bone 0.
Tolva_RUVO_Skin_TestSupport::Record SquareRecord()
{
    Tolva_RUVO_Skin_TestSupport::Record xRecord;
    xRecord.m_axStrips = {{0x10, 0, 6, -1}};
    xRecord.m_uVertices = 4;
    // Both triangles run counter-clockwise seen from +z, which makes the square face +z; the other
    // way round, a decal projected along that side would find only its back and cut nothing.
    xRecord.m_ausIndices = {0, 1, 2, 1, 3, 2};
    // Three scales of 1 and three offsets of 0: a stored 16-bit coordinate then unpacks to its
    // share of the full range, 16384 / 65535 giving about 0.25 and 49151 / 65535 about 0.75.
    float const afUnpack[6] = {1, 1, 1, 0, 0, 0};
    std::memcpy(xRecord.m_afUnpack, afUnpack, sizeof afUnpack);
    uint16_t const auCorners[4][2] = {{16384, 16384}, {49151, 16384}, {16384, 49151}, {49151, 49151}};
    for (auto const& rauCorner : auCorners)
    {
        unsigned char aucVertex[40] = {};
        uint16_t const auPosition[4] = {rauCorner[0], rauCorner[1], 32768, 0};
        std::memcpy(aucVertex, auPosition, sizeof auPosition);
        xRecord.m_aucStoredVertices.insert(xRecord.m_aucStoredVertices.end(), aucVertex, aucVertex + 40);
    }
    return xRecord;
}

// Gives each test an animation over the square that has no decals yet, with the resource, skin and
// decal systems started around it. System::Initialise brings in the worker, so a test has to go
// through Finish before it looks at placed decals.
class Tolva_ObjectDecal_FromSetTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Tolva_Resource_System::Initialise();
        Tolva_TestClock::Run(10.0);
        AddSkin(kuSkin, 0);
        AddSkin(kuAuxiliarySkin, 2);
        SetDecals();
        Tolva_Platform_ObjectDecal_System::Initialise();
        System::Initialise();
        m_pxAnimation = std::make_unique<Tolva_Animation>(Tolva_Animation_System::GetSkin(kuSkin));
    }
    void TearDown() override
    {
        // Takes SetUp apart in reverse. The animation goes first, while the decal system is still
        // up, because its destruction also detaches its decals; the skins and their records go
        // only after both decal systems are down.
        m_pxAnimation.reset();
        System::Shutdown();
        Tolva_Platform_ObjectDecal_System::Shutdown();
        System::ClearMaterials();
        Tolva_Decal_Manager::Reset();
        Tolva_RUVO_Skin::Reset();
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_Resource_System::Shutdown();
        DeviceFixture::TearDown();
    }
    static void AddSkin(uint32_t uHash, int iAuxiliaryRecords)
    {
        auto* const pxSkin = new Tolva_Hierarchy_Skin;
        ASSERT_TRUE(pxSkin->Initialise(iAuxiliaryRecords, 1));
        pxSkin->m_uNameHash = uHash;
        // The bone sits at the origin with the identity rotation, so at rest the square lies where
        // its vertices say. CalculateRestPose works from this entry and has to come after it.
        pxSkin->m_pxRestPose[0] = {{0, 0, 0}, {0, 0, 0, 1}};
        pxSkin->CalculateRestPose();
        ASSERT_TRUE(Tolva_Animation_System::AddSkin(pxSkin));
        ASSERT_TRUE(Tolva_RUVO_Skin_TestSupport::Load(uHash, SquareRecord()));
    }
    // Material 0 lives 1 + 1 + 6 = 8 s; material 1 has no response.
    static void SetDecals()
    {
        auto* const pxMaterials = new Tolva_DecalManager_Material[2];
        pxMaterials[0].m_uHash = kuMaterial;
        pxMaterials[0].m_uResponseHash = 0x1234;
        pxMaterials[0].m_fFadeIn = pxMaterials[0].m_fFadeOut = 1.0f;
        pxMaterials[0].m_fLifetime = 6.0f;
        pxMaterials[1].m_uHash = kuBareMaterial;
        auto* const pxSets = new Tolva_DecalManager_DecalSet[2];
        for (int i = 0; i < 2; ++i)
        {
            // The tests expect exactly 6 vertices. A random turn could lay a box edge across the
            // square, and clipping would then change that count.
            pxSets[i].m_bRandomRotation = false;
            pxSets[i].m_xDecals.resize(1);
            pxSets[i].m_xDecals[0].m_fSizeA = pxSets[i].m_xDecals[0].m_fSizeB = 0.5f;
        }
        pxSets[0].m_uHash = kuSet;
        pxSets[0].m_uMaterialHash = kuMaterial;
        pxSets[1].m_uHash = kuBareSet;
        pxSets[1].m_uMaterialHash = kuBareMaterial;
        Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 2, pxSets, 2);
        Tolva_Decal_Manager::RebuildTemplates(false);
        Tolva_Decal_Manager::PostLoadInitialise();
    }
    // Bone 0 posed moved along x.
    void PoseBone(float fX)
    {
        // Writes the model-space pose directly, with no animation update. The bone is set back to
        // a default transform first, so a move left by an earlier case doesn't stay in it.
        Tolva_Animation_ModelSpaceTransforms& rxPose = m_pxAnimation->GetModelSpaceTransforms();
        rxPose.m_axBones.resize(1);
        rxPose.m_axBones[0] = Tolva_Animation_Transform{};
        // Row 3 holds the translation. With fX = 2 the square spans 2.25 to 2.75 in x, so a hit at
        // 0.5 misses it and one at 2.5 lands in its centre.
        rxPose.m_axBones[0].m_aafRows[3][0] = fX;
    }
    static void AddAt(float fX, Tolva_Animation& rxAnimation, uint32_t uSet = kuSet)
    {
        System::AddDecalFromSet(Tolva_Vector_3(fX, 0.5f, 0.5f), Tolva_Vector_3(0, 0, 1),
                                Tolva_DecalSet_Properties(uSet, 0, 1.0f, 0.0f, 0), rxAnimation);
    }
    // The worker's steps done and finished on the main thread.
    static void Finish()
    {
        // Waiting first makes the outcome independent of the worker's speed: Update places only
        // decals already handed back, so on its own it could find none.
        System::WaitForWorker();
        System::Update();
    }

    Tolva_TestClock m_xClock;
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
};

TEST_F(Tolva_ObjectDecal_FromSetTest, CutFromTheSkinWhereItIsPosedAndLivesForItsMaterialsDurations)
{
    struct Case
    {
        char const* m_szWhat;
        float m_fBoneX;
        float m_fDecalX;
        bool m_bPlaced;
    } const axCases[] = {{"at rest, hit on the square", 0.0f, 0.5f, true},
                         {"moved away, hit where it rested", 2.0f, 0.5f, false},
                         {"moved away, hit where it is now", 2.0f, 2.5f, true}};
    // Compared as a difference, so requests made before this test don't matter. A request counts
    // even when its decal finds nothing to cut: the second case is one of the 3.
    uint32_t const uRequests = System::GetNumSetDecalRequests();
    for (Case const& rxCase : axCases)
    {
        PoseBone(rxCase.m_fBoneX);
        AddAt(rxCase.m_fDecalX, *m_pxAnimation);
        Finish();
        ASSERT_EQ(rxCase.m_bPlaced ? 1u : 0u, System::CountInstances()) << rxCase.m_szWhat;
        if (!rxCase.m_bPlaced)
            continue;
        auto const* const pxInstance = static_cast<Instance const*>(Tolva_ObjectDecal_Instance::s_pxFirst);
        EXPECT_EQ(m_pxAnimation.get(), pxInstance->GetAnimation()) << rxCase.m_szWhat;
        ASSERT_NE(nullptr, pxInstance->GetFinal(0)) << rxCase.m_szWhat;
        // Two triangles with three vertices of their own each: the cut shares no vertices between
        // triangles, although the skin stores only 4.
        EXPECT_EQ(6u, pxInstance->GetFinal(0)->m_uVertexCount) << rxCase.m_szWhat;
        EXPECT_EQ(8.0f, pxInstance->GetLifetime()) << rxCase.m_szWhat;
        EXPECT_TRUE(System::DoesAnimationContainActiveDecals(*m_pxAnimation)) << rxCase.m_szWhat;
        // 7.875 + 0.125 is exactly the 8 second lifetime, and both steps are exact in binary, so
        // the check can't turn on rounding: alive just before the end, gone in the Update that
        // reaches it.
        Tolva_TestClock::Run(7.875);
        System::Update();
        EXPECT_EQ(1u, System::CountInstances()) << rxCase.m_szWhat;
        Tolva_TestClock::Run(0.125);
        System::Update();
        EXPECT_EQ(0u, System::CountInstances()) << rxCase.m_szWhat;
    }
    EXPECT_EQ(uRequests + 3u, System::GetNumSetDecalRequests());
}

// The refusal happens within AddDecalFromSet itself: the counts are read right after the call with
// no Finish in between, and nothing has been queued. The request counter still goes up by 4.
TEST_F(Tolva_ObjectDecal_FromSetTest, NothingWithoutTemplateMaterialOrPlainFirstSkin)
{
    Tolva_Animation xNoSkin;
    Tolva_Animation xAuxiliary(Tolva_Animation_System::GetSkin(kuAuxiliarySkin));
    struct Case
    {
        char const* m_szWhat;
        Tolva_Animation* m_pxAnimation;
        uint32_t m_uSet;
    } const axCases[] = {{"an unknown set", m_pxAnimation.get(), 0x9999u},
                         {"a material without response", m_pxAnimation.get(), kuBareSet},
                         {"no first skin", &xNoSkin, kuSet},
                         {"a first skin with auxiliary records", &xAuxiliary, kuSet}};
    uint32_t const uRequests = System::GetNumSetDecalRequests();
    for (Case const& rxCase : axCases)
    {
        AddAt(0.5f, *rxCase.m_pxAnimation, rxCase.m_uSet);
        EXPECT_EQ(0u, System::CountInstances()) << rxCase.m_szWhat;
        EXPECT_EQ(0u, System::GetNumInFlight()) << rxCase.m_szWhat;
    }
    EXPECT_EQ(uRequests + 4u, System::GetNumSetDecalRequests());
}

TEST_F(Tolva_ObjectDecal_FromSetTest, DecalsGoWithTheirAnimationFinishedOrStillOnTheWorker)
{
    Tolva_Animation xOther(Tolva_Animation_System::GetSkin(kuSkin));
    // The creation order matters: first animation, other, first again. The last decal is younger
    // than xOther's and so can't be released before it.
    AddAt(0.5f, *m_pxAnimation);
    AddAt(0.5f, xOther);
    AddAt(0.5f, *m_pxAnimation);
    Finish();
    ASSERT_EQ(3u, System::CountInstances());

    // Finished: they leave the animation at once; the oldest goes now, the
    // younger one waits behind the other animation's decal.
    Tolva_Animation const* const pxGone = m_pxAnimation.get();
    // Only the address is kept, as a key to look up; it is not followed after the object is gone.
    m_pxAnimation.reset();
    EXPECT_EQ(nullptr, Tolva_ObjectDecal_Instance::GetFirstOfAnimation(pxGone));
    EXPECT_EQ(2u, System::CountInstances());
    EXPECT_TRUE(System::DoesAnimationContainActiveDecals(xOther));
    System::Update();
    EXPECT_EQ(2u, System::CountInstances());
    // The decal of xOther is the oldest left by now and goes at once. The younger orphan then
    // becomes the head of the list, but it takes another Update to release it.
    System::RemoveDecalDataFromAnimation(xOther);
    EXPECT_EQ(1u, System::CountInstances());
    System::Update();
    EXPECT_EQ(0u, System::CountInstances());

    // Back from the worker after its animation went: released on arrival.
    auto pxGoing = std::make_unique<Tolva_Animation>(Tolva_Animation_System::GetSkin(kuSkin));
    AddAt(0.5f, *pxGoing);
    // There is no Update yet, so the decal is calculated but not placed when its animation goes.
    // Releasing it is left to the main thread's next Update, hence the count of 1 in between.
    System::WaitForWorker();
    pxGoing.reset();
    EXPECT_EQ(1u, System::CountInstances());
    System::Update();
    EXPECT_EQ(0u, System::CountInstances());
    EXPECT_EQ(0u, System::GetNumInFlight());
}

// A decal counts as in flight until Update takes it back, however fast the worker is, so with no
// Update in the loop the count reaches the limit reliably. The one beyond it leaves no instance
// behind either.
TEST_F(Tolva_ObjectDecal_FromSetTest, AtMostSixtyFourWaitForTheWorkerTheNextIsDroppedWhole)
{
    for (uint32_t u = 0; u < System::kuMaxInFlight + 1; ++u)
        AddAt(0.5f, *m_pxAnimation);
    EXPECT_EQ(System::kuMaxInFlight, System::GetNumInFlight());
    EXPECT_EQ(System::kuMaxInFlight, System::CountInstances());

    Finish();
    EXPECT_EQ(0u, System::GetNumInFlight());
    EXPECT_EQ(System::kuMaxInFlight, System::CountInstances());
    // The limit bounds decals in flight, not living ones: with none in flight, one more is
    // accepted on top of kuMaxInFlight placed decals.
    AddAt(0.5f, *m_pxAnimation);
    Finish();
    EXPECT_EQ(System::kuMaxInFlight + 1, System::CountInstances());
}
// A level reset returns only once every decal on the worker came back; it
// releases them all, and the next level's decals are cut as before.
TEST_F(Tolva_ObjectDecal_FromSetTest, ResetWaitsForTheWorkerAndReleasesEveryDecal)
{
    // One placed decal and then three that may still be on the worker, so Reset meets both kinds.
    AddAt(0.5f, *m_pxAnimation);
    Finish();
    for (int i = 0; i < 3; ++i)
        AddAt(0.5f, *m_pxAnimation);
    System::Reset();
    EXPECT_EQ(0u, System::GetNumInFlight());
    EXPECT_EQ(0u, System::CountInstances());
    EXPECT_FALSE(System::DoesAnimationContainActiveDecals(*m_pxAnimation));

    AddAt(0.5f, *m_pxAnimation);
    Finish();
    EXPECT_TRUE(System::DoesAnimationContainActiveDecals(*m_pxAnimation));
}
// The worker cuts from the system's own copy of the skin: a record unloaded
// while its decal waits takes nothing from under it.
TEST_F(Tolva_ObjectDecal_FromSetTest, AQueuedDecalOutlivesItsSkinRecord)
{
    AddAt(0.5f, *m_pxAnimation);
    // The record goes right after the request, whether or not the worker has begun, and the cut
    // must still yield both triangles.
    Tolva_RUVO_Skin::Reset();
    Finish();
    ASSERT_EQ(1u, System::CountInstances());
    auto const* const pxInstance = static_cast<Instance const*>(Tolva_ObjectDecal_Instance::s_pxFirst);
    ASSERT_NE(nullptr, pxInstance->GetFinal(0));
    EXPECT_EQ(6u, pxInstance->GetFinal(0)->m_uVertexCount);
    // Without the record there is nothing to cut the next one from.
    AddAt(0.5f, *m_pxAnimation);
    EXPECT_EQ(1u, System::CountInstances());
}
}  // namespace tolva_objectdecal_fromset_test
