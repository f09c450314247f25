#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cylinder.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace tolva_effectvolume_test
{
typedef std::vector<unsigned char> Bytes;
typedef std::function<void(Tolva_Chunk_Stream&)> Writer;

Bytes Write(Writer const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Reads the parameter record from the bytes; the bytes consumed go to *puUsed.
bool ReadParams(Tolva_EffectVolume_EntityParameters& rxParams, Bytes const& xBytes, unsigned int* puUsed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    bool const bRead = rxParams.ReadFromChunkStream(xReader);
    if (puUsed)
        *puUsed = xReader.GetPosition();
    return bRead;
}

Bytes Written(Tolva_EffectVolume_EntityParameters const& rxParams)
{
    return Write([&](Tolva_Chunk_Stream& o) { rxParams.WriteToChunkStream(o); });
}

// An empty group record (version 1, no tree, no entries).
void EmptyGroup(Tolva_Chunk_Stream& o) { o << 1u << 0u << 0u; }
// The head of a parameter record: version, times 1 and 2, priority 7, count.
void Head(Tolva_Chunk_Stream& o, unsigned int uVersion, unsigned int uCount) { o << uVersion << 1.0f << 2.0f << 7u << uCount; }
// A fog effect of version 2: base, then a distance record.
void Fog2(Tolva_Chunk_Stream& o)
{
    o << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 2u << 1u << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 0u;
    o << 0u << true << 0.5f << 0.5f << 0.5f << 1.0f << 10.0f << 30.0f << 0.8f << 0.9f;
}

Tolva_Volume_Sphere* Sphere(Tolva_Vector_3 const& xCentre, float fRadius)
{
    auto* const pxSphere = new Tolva_Volume_Sphere;
    pxSphere->m_xCentre = xCentre;
    pxSphere->m_fRadius = fRadius;
    return pxSphere;
}

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void TearDown() override
    {
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
};
using Tolva_EffectVolumeTest = Fixture;

// Every kind goes out through the server record and back, giving the same
// bytes; the client half reads the create data the server half writes.
TEST_F(Tolva_EffectVolumeTest, EveryKindRoundTripsThroughTheServerRecordAndTheCreateData)
{
    auto* const pxServer = new Tolva_ServerEntity_EffectVolume(4100u);
    Tolva_EffectVolume_EntityParameters& rxParams = pxServer->GetParameters();
    rxParams.m_fFadeInTime = 0.5f;
    rxParams.m_uPriority = 9;
    auto* const pxFog = static_cast<Tolva_EffectVolume_Effect_Fog*>(pxServer->AddEffect(Tolva_EffectVolume_Effect_Fog::kuTypeHash));
    ASSERT_NE(pxFog, nullptr);
    pxFog->m_xParams.m_xDistance.m_fEnd = 40.0f;
    pxFog->m_xParams.m_xHeight.m_bEnabled = true;
    static_cast<Tolva_EffectVolume_Effect_FSFX*>(pxServer->AddEffect(Tolva_EffectVolume_Effect_FSFX::kuTypeHash))->m_xParams = {0x1234u, 0.25f};
    static_cast<Tolva_EffectVolume_Effect_PFX*>(pxServer->AddEffect(Tolva_EffectVolume_Effect_PFX::kuTypeHash))->SetGuid(4200u);
    auto* const pxWeather = new Tolva_EffectVolume_Effect_Weather;
    pxWeather->m_uWeather = 3;
    rxParams.AddNewEffect(pxWeather);
    rxParams.AddNewEffect(new Tolva_EffectVolume_Effect_Shelter);
    rxParams.GetMainVolume().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(0, 1, 0, 1, 0, 1), Tolva_Quat()));
    rxParams.GetTransitionVolume().AddVolume(Sphere(Tolva_Vector_3(1.0f, 2.0f, 3.0f), 4.0f));

    Bytes const xRecord = Write([&](Tolva_Chunk_Stream& o) { pxServer->WriteToChunkStream(o); });
    auto* const pxReread = new Tolva_ServerEntity_EffectVolume(4101u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
    ASSERT_TRUE(pxReread->ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), xRecord.size());
    EXPECT_EQ(Write([&](Tolva_Chunk_Stream& o) { pxReread->WriteToChunkStream(o); }), xRecord);
    ASSERT_EQ(pxReread->GetNumOfEffects(), 5u);
    EXPECT_EQ(static_cast<Tolva_EffectVolume_Effect_Fog*>(pxReread->GetEffect(0))->m_xParams.m_xDistance.m_fEnd, 40.0f);
    EXPECT_TRUE(static_cast<Tolva_EffectVolume_Effect_Fog*>(pxReread->GetEffect(0))->m_xParams.m_xDistance.m_bEnabled);
    EXPECT_EQ(static_cast<Tolva_EffectVolume_Effect_FSFX*>(pxReread->GetEffect(1))->m_xParams.m_fTemplateValue, 0.25f);
    EXPECT_EQ(static_cast<Tolva_EffectVolume_Effect_PFX*>(pxReread->GetEffect(2))->GetGuid(), 4200u);
    EXPECT_EQ(static_cast<Tolva_EffectVolume_Effect_Weather*>(pxReread->GetEffect(3))->m_uWeather, 3u);
    EXPECT_EQ(pxReread->GetEffect(5), nullptr);
    EXPECT_EQ(Tolva_ServerEntity_EffectVolume::s_xList.FindEntity(4101u, true), pxReread);

    // Create message 169 through the registry makes the client half.
    Tolva_Chunk_Memory_Stream xCreate(256u);
    pxServer->WriteToClientCreateStream(xCreate);
    Tolva_Message xMessage;
    xMessage.usMsgID = 169;
    xMessage.uEntityGuid = 4100u;
    xMessage.usEntityClassification = Tolva_ServerEntity_EffectVolume::kusClassID;
    xMessage.pData = const_cast<unsigned char*>(xCreate.GetBuffer());
    xMessage.uDataSize = xCreate.GetPosition();
    Tolva_EntityClass_Registry::Initialise();
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(87, &szName));
    EXPECT_STREQ(szName, "TolvaEntityClass_EffectVolume");
    ASSERT_TRUE(Tolva_EntityClass_Registry::CreateClientEntityFromMessage(&xMessage));
    Tolva_ClientEntity_EffectVolume* const pxClient = Tolva_ClientEntity_EffectVolume::s_xList.FindEntity(4100u, true);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_EQ(Written(pxClient->GetParameters()), Written(rxParams));
    xMessage.usMsgID = 170;
    EXPECT_EQ(Tolva_ClientEntity_EffectVolume::CreateFromCreateMessage(&xMessage), nullptr);
    Tolva_EntityClass_Registry::Shutdown();
}

// Older parameter and effect versions, the skipped bloom, and damaged
// records that leave the parameters cleared.
TEST_F(Tolva_EffectVolumeTest, OlderVersionsSkippedBloomAndDamagedRecords)
{
    Tolva_EffectVolume_EntityParameters xParams;
    unsigned int uUsed = 0;
    // A version 2 bloom and a fog: one effect, exactly 71 bytes after the bloom's version.
    Bytes const xBloom = Write([](Tolva_Chunk_Stream& o) {
        Head(o, 2, 2);
        o << Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash << 2u;
        o.WritePadding(71, 0xEE);
        Fog2(o);
        EmptyGroup(o);
        EmptyGroup(o);
    });
    ASSERT_TRUE(ReadParams(xParams, xBloom, &uUsed));
    EXPECT_EQ(uUsed, xBloom.size());
    ASSERT_EQ(xParams.GetNumOfEffects(), 1u);
    auto const& rxFog = static_cast<Tolva_EffectVolume_Effect_Fog&>(*xParams.GetEffect(0));
    EXPECT_EQ(rxFog.GetTypeHash(), Tolva_EffectVolume_Effect_Fog::kuTypeHash);
    // Version 2 fog: the distance fog read (inverse range recomputed), the height fog at its defaults.
    EXPECT_EQ(rxFog.m_xParams.m_xDistance.m_fStart, 10.0f);
    EXPECT_FLOAT_EQ(rxFog.m_xParams.m_xDistance.m_fInvRange, 0.05f);
    EXPECT_EQ(rxFog.m_xParams.m_xHeight.m_fHeight, 10.0f);
    EXPECT_EQ(xParams.m_uPriority, 7u);

    // Version 1 bloom (62 bytes); parameter version 1 skips a word and has no transition group.
    ASSERT_TRUE(ReadParams(xParams, Write([](Tolva_Chunk_Stream& o) {
        Head(o, 1, 1);
        o << Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash << 1u;
        o.WritePadding(62, 0);
        o << 0xDEADBEEFu;
        o << 1u << 0u << 1u << 2 << 0u << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 2.0f << 0.0f << 0.0f << 0.0f << 1.0f;
    })));
    EXPECT_EQ(xParams.GetNumOfEffects(), 0u);
    EXPECT_EQ(xParams.GetMainVolume().GetNumVolumes(), 1u);
    EXPECT_EQ(xParams.GetTransitionVolume().GetNumVolumes(), 0u);

    // Version 0: no skipped word; legacy fog (sub-version 1) with a curve and end = start.
    ASSERT_TRUE(ReadParams(xParams, Write([](Tolva_Chunk_Stream& o) {
        Head(o, 0, 1);
        o << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 1u << 0u << 0u << 0u;
        o << 1u << 0.1f << 0.2f << 0.3f << 0.4f << 25.0f << 25.0f << 0.7f << 0.6f;
        o << 9.0f << 9u << true << Tolva_Vector_2(1.0f, 2.0f) << true;
        Tolva_Graph<float> xCurve;
        xCurve.WriteToChunkStream(o, false, false);
        EmptyGroup(o);
    })));
    ASSERT_EQ(xParams.GetNumOfEffects(), 1u);
    auto const& rxLegacy = static_cast<Tolva_EffectVolume_Effect_Fog&>(*xParams.GetEffect(0)).m_xParams.m_xDistance;
    EXPECT_EQ(rxLegacy.m_fInvRange, 1.0f);
    EXPECT_EQ(rxLegacy.m_fMaxDensity, 0.7f);
    EXPECT_EQ(rxLegacy.m_fSkyFactor, 0.6f);
    EXPECT_EQ(rxLegacy.m_xColour.a, 0.4f);
    EXPECT_TRUE(rxLegacy.m_bEnabled);

    // The same after a bloom: the fields that follow need no alignment.
    ASSERT_TRUE(ReadParams(xParams, Write([](Tolva_Chunk_Stream& o) {
        Head(o, 1, 2);
        o << Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash << 2u;
        o.WritePadding(71, 0);
        o << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 0u << 1u << 0u << 0u;
        o << 0u << 0.1f << 0.2f << 0.3f << 0.4f << 10.0f << 50.0f << 0.7f << 0.6f;
        o << 9.0f << 9u << false << Tolva_Vector_2(1.0f, 2.0f) << true;
        Tolva_Graph<float> xCurve;
        xCurve.WriteToChunkStream(o, false, false);
        o << 0u;
        EmptyGroup(o);
    })));
    EXPECT_EQ(xParams.GetNumOfEffects(), 1u);

    // Damaged: each fails and leaves nothing behind.
    Writer const axDamaged[] = {
        // A hash no kind carries cannot be skipped.
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 2); o << 0x12345678u << 1u << 0u << 0u; Fog2(o); EmptyGroup(o); EmptyGroup(o); },
        // Bloom version 3.
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 1); o << Tolva_EffectVolume_Effect_HDRBloom_Obsolete::kuTypeHash << 3u; o.WritePadding(80, 0); },
        // Parameter version 3; a count the bytes cannot hold.
        [](Tolva_Chunk_Stream& o) { Head(o, 3, 0); EmptyGroup(o); EmptyGroup(o); },
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 0x40000000u); EmptyGroup(o); },
        // An effect of a newer version; a fog whose base is newer; a legacy fog sub-version 2.
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 1); o << Tolva_EffectVolume_Effect_PFX::kuTypeHash << 2u << 1u << 0u << 0u << 5u; EmptyGroup(o); EmptyGroup(o); },
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 1); o << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 3u << 2u << 0u << 0u; o.WritePadding(80, 0); },
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 1); o << Tolva_EffectVolume_Effect_Fog::kuTypeHash << 1u << 1u << 0u << 0u << 2u; o.WritePadding(80, 0); },
        // Cut short inside the main group.
        [](Tolva_Chunk_Stream& o) { Head(o, 2, 0); EmptyGroup(o); o << 1u << 0u; },
    };
    for (Writer const& fnDamaged : axDamaged)
    {
        ASSERT_TRUE(ReadParams(xParams, xBloom));
        EXPECT_FALSE(ReadParams(xParams, Write(fnDamaged)));
        EXPECT_EQ(xParams.GetNumOfEffects(), 0u);
        EXPECT_EQ(xParams.GetMainVolume().GetNumVolumes(), 0u);
    }

    // A newer server record reads nothing and is not an error.
    Tolva_ServerEntity_EffectVolume xServer(4300u);
    Bytes const xNewer = Write([](Tolva_Chunk_Stream& o) { o << 2u << 0u; });
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xNewer.data()), static_cast<unsigned int>(xNewer.size()));
    EXPECT_TRUE(xServer.ReadFromChunkStream(xIn));
    EXPECT_EQ(xIn.GetPosition(), 4u);
}

TEST_F(Tolva_EffectVolumeTest, TransitionStrength)
{
    Tolva_EffectVolume_EntityParameters xParams;
    Tolva_VolumeGroup& rxGroup = xParams.GetTransitionVolume();
    rxGroup.AddVolume(Sphere(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f));
    struct Case
    {
        Tolva_Vector_3 xPoint;
        float fStrength;
    };
    for (Case const& rxCase : {Case{{0, 0, 0}, 1.0f}, Case{{5, 0, 0}, 0.75f}, Case{{0, 10, 0}, 0.0f}, Case{{0, 0, 12}, 0.0f}})
        EXPECT_FLOAT_EQ(xParams.CalculateStrengthFromTransitionVolume(rxCase.xPoint), rxCase.fStrength);

    // A cuboid 0 to 4 along its local z: a ramp from its min-z face.
    rxGroup.Clear();
    rxGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1, 1, -1, 1, 0, 4), Tolva_Quat()));
    EXPECT_FLOAT_EQ(xParams.CalculateStrengthFromTransitionVolume(Tolva_Vector_3(0, 0, 1)), 0.25f);
    EXPECT_EQ(xParams.CalculateStrengthFromTransitionVolume(Tolva_Vector_3(2, 0, 1)), 0.0f);
    rxGroup.Clear();
    // Turned a quarter about y: the ramp follows the box's own z.
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.5707963f);
    rxGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1, 1, -1, 1, 0, 4), xTurn));
    Tolva_Vector_3 const xAlongLocalZ = Tolva_Vector_3(0, 0, 2) + xTurn.Rotate(Tolva_Vector_3(0, 0, 1));
    EXPECT_NEAR(xParams.CalculateStrengthFromTransitionVolume(xAlongLocalZ), 0.75f, 1e-5f);

    // A point above a cylinder member ends with 0 though a sphere gave 0.5.
    rxGroup.Clear();
    rxGroup.AddVolume(Sphere(Tolva_Vector_3(0.0f, 0.0f, 0.0f), 10.0f));
    auto* const pxCylinder = new Tolva_Volume_Cylinder(Tolva_Vector_3(0, 0, 0), Tolva_Quat(), 2.0f, 3.0f);
    rxGroup.AddVolume(pxCylinder);
    Tolva_Vector_3 const xHalf(0.0f, 7.0710678f, 0.0f); // 1 - 50 / 100
    EXPECT_EQ(xParams.CalculateStrengthFromTransitionVolume(xHalf), 0.0f);
    // Inside the band (the cylinder rises along -y): 1 - d^2 / R^2 beats the sphere.
    EXPECT_NEAR(xParams.CalculateStrengthFromTransitionVolume(Tolva_Vector_3(0.2f, -1.0f, 0.0f)), 0.99f, 1e-6f);
    // A cylinder of radius 0 gives nothing: the sphere's candidate stays.
    pxCylinder->m_fRadius = 0.0f;
    EXPECT_NEAR(xParams.CalculateStrengthFromTransitionVolume(Tolva_Vector_3(0.2f, -1.0f, 0.0f)), 0.9896f, 1e-6f);
}

TEST_F(Tolva_EffectVolumeTest, EditingAndTheParticleEffectList)
{
    EXPECT_FALSE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4400u));
    {
        Tolva_ServerEntity_EffectVolume xServer(4301u);
        EXPECT_EQ(xServer.AddEffect(Tolva_EffectVolume_Effect_Weather::kuTypeHash), nullptr);
        EXPECT_EQ(xServer.AddEffect(Tolva_EffectVolume_Effect_Shelter::kuTypeHash), nullptr);
        auto* const pxPFX = static_cast<Tolva_EffectVolume_Effect_PFX*>(xServer.AddEffect(Tolva_EffectVolume_Effect_PFX::kuTypeHash));
        EXPECT_EQ(pxPFX->GetGuid(), 999u);
        xServer.AddEffect(Tolva_EffectVolume_Effect_FSFX::kuTypeHash);
        xServer.AddEffect(Tolva_EffectVolume_Effect_Fog::kuTypeHash);
        pxPFX->SetGuid(4400u);
        EXPECT_TRUE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4400u));
        pxPFX->SetGuid(4401u);
        EXPECT_FALSE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4400u));
        EXPECT_TRUE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4401u));
        std::unique_ptr<Tolva_EffectVolume_EffectState> pxState(pxPFX->CreateEffectState());
        EXPECT_EQ(static_cast<Tolva_EffectVolume_EffectState_PFX*>(pxState.get())->m_uGuid, 4401u);

        xServer.RemoveEffect(7);
        ASSERT_EQ(xServer.GetNumOfEffects(), 3u);
        xServer.RemoveEffect(1);
        ASSERT_EQ(xServer.GetNumOfEffects(), 2u);
        EXPECT_EQ(xServer.GetEffect(1)->GetTypeHash(), Tolva_EffectVolume_Effect_Fog::kuTypeHash);
        xServer.RemoveEffect(0);
        EXPECT_FALSE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4401u));
        std::unique_ptr<Tolva_EffectVolume_EffectState> pxFog(xServer.GetEffect(0)->CreateEffectState());
        EXPECT_TRUE(static_cast<Tolva_EffectVolume_EffectState_Fog*>(pxFog.get())->m_xParams.m_xDistance.m_bEnabled);
        // The same guid twice is listed twice and leaves once per effect.
        Tolva_EffectVolume_Effect_PFX xA, xB;
        xA.SetGuid(4402u);
        xB.SetGuid(4402u);
        xA.SetGuid(4403u);
        EXPECT_TRUE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4402u));
    }
    EXPECT_FALSE(Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(4402u));
    // The shelter and weather effects keep no state.
    EXPECT_EQ(Tolva_EffectVolume_Effect_Shelter().CreateEffectState(), nullptr);
    EXPECT_EQ(Tolva_EffectVolume_Effect_PFX::s_xPFXGuidList.GetCount(), 0u);
}
} // namespace tolva_effectvolume_test
