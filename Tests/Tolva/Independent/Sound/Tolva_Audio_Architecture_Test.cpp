#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Sound/Tolva_AA_BackgroundSound.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tolva_audio_architecture_test
{
namespace
{
Tolva_Audio_Listener g_xListener;
Tolva_Audio_Listener const& TestListener() { return g_xListener; }

Tolva_Volume* Box(float fMinX, float fMaxX, float fMinZ, float fMaxZ)
{
    return new Tolva_Volume_Cuboid(Tolva_Bounding_Box(fMinX, fMaxX, -5.0f, 5.0f, fMinZ, fMaxZ), Tolva_Quat());
}

} // namespace

class Tolva_Audio_ArchitectureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Audio_Architecture::Reset();
        Tolva_Callback_Void<Tolva_Audio_Listener const&> const xCallback(&TestListener);
        Tolva_Audio_Architecture::SetGetListenerCallback(&xCallback);
        Listen(0.0f, 0.0f);
    }
    void TearDown() override
    {
        Tolva_Audio_Architecture::Reset();
        Tolva_Audio_Architecture::SetGetListenerCallback(nullptr);
    }

    static void Listen(float fX, float fZ) { g_xListener.SetPosition(Tolva_Vector_3(fX, 0.0f, fZ)); }
    // A volume of the given shapes, appended; the tree is rebuilt by Finish.
    static Tolva_Audio_ArchitectureVolume* Add(unsigned int uHash, float fPriority, std::initializer_list<Tolva_Volume*> axShapes)
    {
        auto* pxVolume = new Tolva_Audio_ArchitectureVolume;
        pxVolume->m_uVolumeHash = uHash;
        pxVolume->m_fPriority = fPriority;
        for (Tolva_Volume* pxShape : axShapes)
            pxVolume->m_xGeometry.AddVolume(pxShape);
        Tolva_Audio_Architecture::s_xVolumes.push_back(pxVolume);
        return pxVolume;
    }
    static void Finish()
    {
        for (Tolva_Audio_ArchitectureVolume* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
        {
            pxVolume->m_xGeometry.RegenerateCalculationOrderArray();
            pxVolume->m_xGeometry.GenerateCoarseBB();
        }
        Tolva_Audio_Architecture::BuildVolumeBVH(Tolva_Audio_Architecture::s_xVolumeBVH);
    }
    static void Relate(unsigned int uA, unsigned int uB, float fOcclusion)
    {
        auto* pxRelationship = new Tolva_Audio_ArchitectureVolume_Relationship;
        pxRelationship->m_uVolumeAHash = uA;
        pxRelationship->m_uVolumeBHash = uB;
        pxRelationship->m_fOcclusionValue = fOcclusion;
        pxRelationship->RefreshVolumePointers();
        Tolva_Audio_Architecture::s_xVolumeRelationships.push_back(pxRelationship);
    }
    static void WithAmbience(Tolva_Audio_ArchitectureVolume* pxVolume, unsigned int uWave)
    {
        pxVolume->m_bHasBackgroundSound = true;
        pxVolume->m_uBackgroundWaveHash = uWave;
    }
};

// Geometry: exclusion, the crossfade flag, order entries naming no shape,
// and the parametric value by kind and operation.
TEST_F(Tolva_Audio_ArchitectureTest, GeometryContainsAndParametric)
{
    Tolva_Audio_ArchitectureGeometry xGeometry;
    xGeometry.AddVolume(Box(-10.0f, 10.0f, -10.0f, 10.0f));
    xGeometry.AddVolume(Box(-2.0f, 2.0f, -2.0f, 2.0f));
    xGeometry.AddVolume(Box(5.0f, 10.0f, -10.0f, 10.0f));
    xGeometry.m_axDescriptors[1].m_bExclude = true;
    xGeometry.m_axDescriptors[2].m_bCrossfade = true;
    // The exclude shape is evaluated last and still wins.
    xGeometry.m_axDescriptors[1].m_iOrder = 9;
    xGeometry.RegenerateCalculationOrderArray();
    xGeometry.GenerateCoarseBB();
    struct Case
    {
        float fX, fZ;
        bool bInside, bCrossfade;
    } const axCases[] = {
        {0.0f, 0.0f, false, false},  // inside the exclude shape
        {-5.0f, 0.0f, true, false},
        {7.0f, 0.0f, true, true},    // the last containing shape's flag
        {20.0f, 0.0f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        bool bCrossfade = false;
        EXPECT_EQ(xGeometry.Contains(Tolva_Vector_3(rxCase.fX, 0.0f, rxCase.fZ), &bCrossfade), rxCase.bInside) << rxCase.fX;
        EXPECT_EQ(bCrossfade, rxCase.bCrossfade) << rxCase.fX;
    }
    // An order entry naming a shape the group lacks is passed over.
    xGeometry.m_aiCalculationOrder[0] = 31;
    xGeometry.m_aiCalculationOrder[1] = -4;
    EXPECT_FALSE(xGeometry.Contains(Tolva_Vector_3(0.0f, 0.0f, 0.0f), nullptr));

    // Radial: full while d <= 1/11, falling to the minimum at the edge; a
    // zero-extent shape gives the minimum.
    Tolva_Audio_ArchitectureGeometry xRadial;
    xRadial.AddVolume(Box(-11.0f, 11.0f, -11.0f, 11.0f));
    xRadial.m_axDescriptors[0].m_iKind = 1;
    xRadial.m_axDescriptors[0].m_fMinimum = 0.2f;
    xRadial.m_axDescriptors[0].m_fMaximum = 0.8f;
    xRadial.GenerateCoarseBB();
    struct Radial
    {
        float fDistance, fValue;
    } const axRadial[] = {{0.0f, 0.8f}, {0.5f, 0.8f}, {1.0f, 0.8f}, {5.5f, 0.2f + 0.6f * 0.55f}, {10.999f, 0.2f}, {12.0f, 0.0f}};
    for (Radial const& rxCase : axRadial)
        EXPECT_NEAR(xRadial.GetParametricAt(Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f)), rxCase.fValue, 1e-3f) << rxCase.fDistance;
    Tolva_Audio_ArchitectureGeometry xFlat;
    xFlat.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0.0f, 0.0f, -1.0f, 1.0f, -3.0f, 3.0f), Tolva_Quat()));
    xFlat.m_axDescriptors[0] = xRadial.m_axDescriptors[0];
    EXPECT_NEAR(xFlat.GetParametricAt(Tolva_Vector_3(0.0f, 0.0f, 0.0f)), 0.2f, 1e-6f);

    // Linear: the share along the shape between the rays' entry points.
    Tolva_Audio_ArchitectureGeometry xLinear;
    xLinear.AddVolume(Box(0.0f, 10.0f, -1.0f, 1.0f));
    xLinear.m_axDescriptors[0].m_iKind = 2;
    xLinear.GenerateCoarseBB();
    // The coarse centre is x 5: from x 7.5 the ray from +x enters at 10.
    EXPECT_NEAR(xLinear.GetParametricAt(Tolva_Vector_3(7.5f, 0.0f, 0.0f)), 0.25f, 1e-4f);

    // Operations fold the shapes in order; no containing shape gives 0.
    Tolva_Audio_ArchitectureGeometry xFold;
    xFold.AddVolume(Box(-10.0f, 10.0f, -10.0f, 10.0f));
    xFold.AddVolume(Box(-10.0f, 10.0f, -10.0f, 10.0f));
    xFold.m_axDescriptors[0].m_fMaximum = 0.5f;
    struct Fold
    {
        int iOperation;
        float fSecond, fValue;
    } const axFold[] = {{0, 0.3f, 0.3f}, {1, 0.3f, 0.15f}, {2, 0.3f, 0.5f}, {3, 0.3f, 0.3f},
                        {4, 0.8f, 1.0f}, {5, 0.8f, 0.0f}, {5, 0.2f, 0.3f}, {9, 0.2f, 0.5f}};
    for (Fold const& rxCase : axFold)
    {
        xFold.m_axDescriptors[1].m_iCombineOperation = rxCase.iOperation;
        xFold.m_axDescriptors[1].m_fMaximum = rxCase.fSecond;
        EXPECT_NEAR(xFold.GetParametricAt(Tolva_Vector_3()), rxCase.fValue, 1e-6f) << rxCase.iOperation;
    }
    EXPECT_EQ(xFold.GetParametricAt(Tolva_Vector_3(50.0f, 0.0f, 0.0f)), 0.0f);
}

// A geometry of more than 32 shapes cannot be described: refused.
TEST_F(Tolva_Audio_ArchitectureTest, GeometryOfMoreThan32ShapesIsRefused)
{
    for (unsigned int uCount : {32u, 33u})
    {
        Tolva_Audio_ArchitectureGeometry xGeometry;
        for (unsigned int u = 0; u < uCount; ++u)
            xGeometry.AddVolume(Box(0.0f, 1.0f, 0.0f, 1.0f));
        Tolva_Chunk_Memory_Stream xOut(65536u);
        xGeometry.WriteToChunkStream(xOut);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        Tolva_Audio_ArchitectureGeometry xRead;
        EXPECT_EQ(xRead.ReadFromChunkStream(xReader), uCount == 32u) << uCount;
    }
}

// FindVolumeAt: priorities, equal priority (first met), filters, disabled
// volumes, the default volume outside every shape.
TEST_F(Tolva_Audio_ArchitectureTest, FindVolumeAtByPriorityAndFilters)
{
    Tolva_Audio_ArchitectureVolume* pxHall = Add(1, 10.0f, {Box(-10.0f, 10.0f, -10.0f, 10.0f)});
    Tolva_Audio_ArchitectureVolume* pxTwin = Add(2, 10.0f, {Box(-10.0f, 10.0f, -10.0f, 10.0f)});
    Tolva_Audio_ArchitectureVolume* pxCell = Add(3, 20.0f, {Box(5.0f, 10.0f, 5.0f, 10.0f)});
    Tolva_Audio_ArchitectureVolume* pxOff = Add(4, 90.0f, {Box(-10.0f, -5.0f, -10.0f, -5.0f)});
    pxOff->m_bEnabled = false;
    pxTwin->m_bHasReverb = true;
    WithAmbience(pxCell, 7);
    Finish();
    Tolva_Audio_ArchitectureVolume* pxDefault = Tolva_Audio_Architecture::GetDefaultVolume();
    struct Case
    {
        float fX, fZ;
        bool bReverb, bBackground;
        Tolva_Audio_ArchitectureVolume* pxWant;
    } const axCases[] = {
        {0.0f, 0.0f, false, false, pxHall},      // equal priority: the first met
        {7.0f, 7.0f, false, false, pxCell},      // higher priority
        {-7.0f, -7.0f, false, false, pxHall},    // a disabled volume is never found
        {50.0f, 0.0f, false, false, pxDefault},  // outside every shape
        {0.0f, 0.0f, true, false, pxTwin},       // reverb only
        {50.0f, 0.0f, true, false, nullptr},     // the default volume has no reverb
        {7.0f, 7.0f, false, true, pxCell},
        {0.0f, 0.0f, false, true, nullptr},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_Audio_Architecture::FindVolumeAt(Tolva_Vector_3(rxCase.fX, 0.0f, rxCase.fZ), rxCase.bReverb, rxCase.bBackground),
                  rxCase.pxWant)
            << rxCase.fX << "," << rxCase.fZ << " " << rxCase.bReverb << rxCase.bBackground;
}

// More than 16 overlapping volumes: only the first 16 are considered.
TEST_F(Tolva_Audio_ArchitectureTest, AtMost16VolumesAPoint)
{
    for (unsigned int u = 0; u < 20; ++u)
        Add(u + 1, 10.0f + static_cast<float>(u), {Box(-1.0f, 1.0f, -1.0f, 1.0f)});
    Finish();
    Tolva_Audio_Architecture_BVHResults xResults;
    Tolva_Audio_Architecture::QueryVolumes(Tolva_Vector_3(), xResults);
    EXPECT_EQ(xResults.m_uCount, 16u);
    float fBest = 0.0f;
    for (unsigned int u = 0; u < xResults.m_uCount; ++u)
        fBest = std::max(fBest, Tolva_Audio_Architecture::s_xVolumes[xResults.m_auIndices[u]]->m_fPriority);
    Tolva_Audio_ArchitectureVolume const* pxFound = Tolva_Audio_Architecture::FindVolumeAt(Tolva_Vector_3(), false, false);
    ASSERT_NE(pxFound, nullptr);
    EXPECT_EQ(pxFound->m_fPriority, fBest);
}

// The listener's volumes, and the occlusion answers: own volume 0 (or its
// own value), elsewhere 1 unless a relationship says otherwise, and the
// crossfade blend by the listener's place in the doorway.
TEST_F(Tolva_Audio_ArchitectureTest, OcclusionByVolumesAndRelationships)
{
    Tolva_Audio_ArchitectureVolume* pxRoom = Add(0xA, 10.0f, {Box(-10.0f, 10.0f, -10.0f, 10.0f)});
    Add(0xB, 10.0f, {Box(20.0f, 40.0f, -10.0f, 10.0f)});
    Add(0xC, 10.0f, {Box(50.0f, 60.0f, -10.0f, 10.0f)});
    Tolva_Audio_ArchitectureVolume* pxDoor = Add(0xD, 30.0f, {Box(8.0f, 22.0f, -2.0f, 2.0f)});
    pxDoor->m_xGeometry.m_axDescriptors[0].m_bCrossfade = true;
    pxDoor->m_xGeometry.m_axDescriptors[0].m_iKind = 2;
    Relate(0xA, 0xB, 0.3f);
    Relate(0xD, 0xB, 0.9f);
    Relate(0xA, 0x999, 0.0f);  // names no volume: never matches
    Finish();

    Listen(0.0f, 0.0f);
    Tolva_Audio_Architecture::Update();
    EXPECT_EQ(Tolva_Audio_Architecture::GetMainListenerVolume(), pxRoom);
    EXPECT_EQ(Tolva_Audio_Architecture::GetMainListenerCrossfadeVolume(), nullptr);
    Tolva_Vector_3 const xInRoom(1.0f, 0.0f, 1.0f), xInYard(30.0f, 0.0f, 0.0f), xInShed(55.0f, 0.0f, 0.0f), xOutside(0.0f, 0.0f, 90.0f);
    EXPECT_TRUE(Tolva_Audio_Architecture::ShouldIgnoreOcclusion(xInRoom));
    EXPECT_FALSE(Tolva_Audio_Architecture::ShouldIgnoreOcclusion(xInYard));
    EXPECT_EQ(Tolva_Audio_Architecture::GetOcclusionModifier(xInRoom), 0.0f);
    EXPECT_FLOAT_EQ(Tolva_Audio_Architecture::GetOcclusionModifier(xInYard), 0.3f);
    EXPECT_EQ(Tolva_Audio_Architecture::GetOcclusionModifier(xInShed), 1.0f);
    EXPECT_EQ(Tolva_Audio_Architecture::GetOcclusionModifier(xOutside), 1.0f);
    // A volume that overrides occlusion gives its own value, and needs tests.
    pxRoom->m_bOverridesOcclusion = true;
    pxRoom->m_fOcclusionValue = 0.4f;
    EXPECT_FALSE(Tolva_Audio_Architecture::ShouldIgnoreOcclusion(xInRoom));
    EXPECT_FLOAT_EQ(Tolva_Audio_Architecture::GetOcclusionModifier(xInRoom), 0.4f);
    pxRoom->m_bOverridesOcclusion = false;

    // In the doorway (room main, door crossfade): seen from the door's
    // centre (x 15) the listener at x 9 is 1 of the door's 14 in from the
    // room's side.
    Listen(9.0f, 0.0f);
    Tolva_Audio_Architecture::Update();
    EXPECT_EQ(Tolva_Audio_Architecture::GetMainListenerVolume(), pxRoom);
    EXPECT_EQ(Tolva_Audio_Architecture::GetMainListenerCrossfadeVolume(), pxDoor);
    float const fShare = pxDoor->m_xGeometry.GetParametricAtListener();
    EXPECT_NEAR(fShare, 1.0f / 14.0f, 1e-4f);
    EXPECT_FALSE(Tolva_Audio_Architecture::ShouldIgnoreOcclusion(xInRoom));
    // Room sound: own 0, blend towards the door's relationship with the room (none: 1).
    EXPECT_NEAR(Tolva_Audio_Architecture::GetOcclusionModifier(xInRoom), fShare, 1e-5f);
    // Yard sound: room-yard 0.3 blended towards door-yard 0.9.
    EXPECT_NEAR(Tolva_Audio_Architecture::GetOcclusionModifier(xInYard), 0.3f + 0.6f * fShare, 1e-5f);
    // A sound in the doorway itself: the door's own 0 at the blend end.
    EXPECT_NEAR(Tolva_Audio_Architecture::GetOcclusionModifier(Tolva_Vector_3(15.0f, 0.0f, 0.0f)), 1.0f - fShare, 1e-5f);
}

// Ambience: the room and doorway crossfade by the parametric value; one
// wave shares one stream; a third waits for a slot; key-off fades.
TEST_F(Tolva_Audio_ArchitectureTest, AmbienceSlotsCrossfadeAndShare)
{
    Tolva_Audio_ArchitectureVolume* pxRoom = Add(0xA, 10.0f, {Box(-10.0f, 10.0f, -10.0f, 10.0f)});
    Tolva_Audio_ArchitectureVolume* pxDoor = Add(0xD, 30.0f, {Box(6.0f, 10.0f, -2.0f, 2.0f)});
    Tolva_Audio_ArchitectureVolume* pxYard = Add(0xB, 10.0f, {Box(20.0f, 40.0f, -10.0f, 10.0f)});
    pxDoor->m_xGeometry.m_axDescriptors[0].m_bCrossfade = true;
    pxDoor->m_xGeometry.m_axDescriptors[0].m_iKind = 1;  // radial: half size 2 about x 8
    WithAmbience(pxRoom, 0x100);
    WithAmbience(pxDoor, 0x200);
    WithAmbience(pxYard, 0x100);
    Finish();

    Listen(0.0f, 0.0f);
    Tolva_Audio_Architecture::Update();
    Tolva_AA_BackgroundSound const* pxFirst = Tolva_Audio_Architecture::GetActiveBackgroundSound(0);
    ASSERT_NE(pxFirst, nullptr);
    EXPECT_EQ(pxFirst->GetVolume(), pxRoom);
    EXPECT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(1), nullptr);

    Listen(8.5f, 0.0f);
    for (int i = 0; i < 2; ++i)
        Tolva_Audio_Architecture::Update();
    float const fShare = pxDoor->m_xGeometry.GetParametricAtListener();
    EXPECT_NEAR(fShare, 0.825f, 1e-5f);
    Tolva_AA_BackgroundSound const* pxDoorSound = Tolva_Audio_Architecture::GetActiveBackgroundSound(1);
    ASSERT_NE(pxDoorSound, nullptr);
    EXPECT_EQ(pxDoorSound->GetVolume(), pxDoor);
    EXPECT_FLOAT_EQ(pxDoorSound->GetAmplitudeScale(), fShare);
    EXPECT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(0), pxFirst);
    EXPECT_FLOAT_EQ(pxFirst->GetAmplitudeScale(), 1.0f - fShare);

    // Into the yard: its wave is the room's, so the room's sound adopts the
    // yard without a new stream; the door's is keyed off.
    Listen(30.0f, 0.0f);
    Tolva_Audio_Architecture::Update();
    EXPECT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(0), pxFirst);
    EXPECT_EQ(pxFirst->GetVolume(), pxYard);
    ASSERT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(1), pxDoorSound);
    EXPECT_TRUE(pxDoorSound->IsKeyedOff());
    // With no voice it has nothing to fade: it finishes and its slot empties.
    Tolva_Audio_Architecture::Update();
    EXPECT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(1), nullptr);
    EXPECT_EQ(Tolva_Audio_Architecture::GetActiveBackgroundSound(0), pxFirst);
}

// A background sound's own life: placeholders, key-off and its clamps.
TEST_F(Tolva_Audio_ArchitectureTest, BackgroundSoundStates)
{
    Tolva_Audio_ArchitectureVolume xSilent;
    Tolva_AA_BackgroundSound xPlaceholder(&xSilent);
    xPlaceholder.CreateAudioVoice();
    EXPECT_EQ(xPlaceholder.GetState(), Tolva_AA_BackgroundSound::STATE_PLAYING);
    xPlaceholder.KeyOff();
    EXPECT_TRUE(xPlaceholder.CanDelete());

    Tolva_Audio_ArchitectureVolume xWind;
    xWind.m_uBackgroundWaveHash = 0x12345u;  // no stream: no voice
    xWind.m_fBackgroundFadeTime = 0.0f;      // a fade of 0 steps at once
    Tolva_AA_BackgroundSound xSound(&xWind);
    xSound.CreateAudioVoice();
    EXPECT_EQ(xSound.GetState(), Tolva_AA_BackgroundSound::STATE_STARTING);
    xSound.SetAmplitudeScale(3.0f);
    EXPECT_EQ(xSound.GetAmplitudeScale(), 1.0f);
    xSound.SetAmplitudeScale(-1.0f);
    EXPECT_EQ(xSound.GetAmplitudeScale(), 0.0f);
    xSound.SetAmplitudeScale(0.5f);
    xSound.UpdateAmplitude();
    EXPECT_EQ(xSound.GetAmplitudeNow(), 0.5f);
    // Not started: it fades (at once, with no voice and no fade time).
    xSound.KeyOff();
    EXPECT_EQ(xSound.GetState(), Tolva_AA_BackgroundSound::STATE_KEYED_OFF);
    xSound.Update();
    EXPECT_EQ(xSound.GetState(), Tolva_AA_BackgroundSound::STATE_FINISHED);
    EXPECT_EQ(xSound.GetAmplitudeNow(), 0.0f);
}
} // namespace tolva_audio_architecture_test
