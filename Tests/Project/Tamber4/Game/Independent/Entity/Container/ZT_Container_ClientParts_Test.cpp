// The game's client container parts: the mesh definition's record, the
// mesh's skin effect and line-of-sight options, the functors, and what the
// client container keeps of them (line-of-sight box, resistance ids, the
// tagged list, smoothing of externally controllable containers).
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_container_client_parts_test
{
namespace K = Tolva_ContainerClass;
using Client = ZT_ClientEntity_Container;
using Mesh = ZT_ClientContainerInstance_Mesh;
using Phase = ZT_SkinEffect::ZT_SKIN_EFFECT_STATE;

constexpr unsigned int kuGuid = 4300;
constexpr unsigned int kuEffect = 0xEFFu;
constexpr unsigned int kuResistance = 0x4E5u;

// ---------------------------------------------------------------- the record

struct RecordCase
{
    unsigned int uVersion;
    ZT_ContainerMesh_GameFields xExpected;
};

// u32 version, an engine mesh record of version 8, then the game's fields
// as that version wrote them.
std::vector<unsigned char> MeshRecord(unsigned int uVersion, int iEngineVersion = Tolva_Container_Mesh::kiVersion)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Container_Mesh xEngine;
    xEngine.m_uSkinHash = 0x5C1Au;
    xOut << uVersion;
    Tolva_Chunk_Memory_Stream xMesh(256u);
    xEngine.WriteToChunkStream(xMesh);
    std::vector<unsigned char> x(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                 static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    unsigned char const* const pucMesh = static_cast<unsigned char const*>(xMesh.GetBuffer());
    x.insert(x.end(), pucMesh, pucMesh + xMesh.GetPosition());
    std::memcpy(x.data() + 4, &iEngineVersion, 4);
    // Hash, tag-driven, trigger, line of sight, left out, material overrides.
    unsigned char const aucFields[] = {0xEF, 0x0E, 0, 0, 1, 1, 1, 1, 1};
    if (uVersion <= 1000)
        x.push_back(1);
    else if (uVersion == 1001)
        x.insert(x.end(), {0xEF, 0x0E, 0, 0, 1, 1});
    else
        x.insert(x.end(), aucFields, aucFields + (uVersion == 1002 ? 7 : uVersion == 1003 ? 8 : 9));
    return x;
}

bool Read(std::vector<unsigned char> const& xBytes, ZT_Container_Mesh& rxMesh)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxMesh.ReadFromChunkStream(xReader);
}

TEST(ZT_Container_MeshRecord, EveryVersionReadsItsFields)
{
    RecordCase const axCases[] = {
        {1000, {0, false, false, true, false, false}},
        {1001, {0xEEF, false, true, true, false, false}},
        {1002, {0xEEF, true, true, true, false, false}},
        {1003, {0xEEF, true, true, true, true, false}},
        {1004, {0xEEF, true, true, true, true, true}},
    };
    for (RecordCase const& c : axCases)
    {
        ZT_Container_Mesh xMesh;
        ASSERT_TRUE(Read(MeshRecord(c.uVersion), xMesh)) << c.uVersion;
        ZT_ContainerMesh_GameFields const& rx = xMesh.GetGameFields();
        EXPECT_EQ(xMesh.m_uSkinHash, 0x5C1Au) << c.uVersion;
        EXPECT_EQ(rx.uSkinEffectHash, c.xExpected.uSkinEffectHash) << c.uVersion;
        EXPECT_EQ(rx.bTagDriven, c.xExpected.bTagDriven) << c.uVersion;
        EXPECT_EQ(rx.bSkinEffectTrigger, c.xExpected.bSkinEffectTrigger) << c.uVersion;
        EXPECT_EQ(rx.bIgnoreFlaggedLOS, c.xExpected.bIgnoreFlaggedLOS) << c.uVersion;
        EXPECT_EQ(rx.bLeftOutOfLOSBox, c.xExpected.bLeftOutOfLOSBox) << c.uVersion;
        EXPECT_EQ(rx.bRespectsMaterialOverrides, c.xExpected.bRespectsMaterialOverrides) << c.uVersion;
    }
}

TEST(ZT_Container_MeshRecord, WrittenRecordsReadBackAndOldOrDamagedOnesKeepDefaults)
{
    ZT_Container_Mesh xWritten;
    xWritten.m_uAnimationHash = 0xA11u;
    xWritten.GetGameFields() = {0x77u, true, false, true, false, true};
    Tolva_Chunk_Memory_Stream xOut(256u);
    xWritten.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                            static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    ZT_Container_Mesh xBack;
    ASSERT_TRUE(Read(xBytes, xBack));
    EXPECT_EQ(xBack.m_uAnimationHash, 0xA11u);
    EXPECT_EQ(xBack.GetGameFields().uSkinEffectHash, 0x77u);
    EXPECT_TRUE(xBack.GetGameFields().bRespectsMaterialOverrides);
    EXPECT_FALSE(xBack.GetGameFields().bSkinEffectTrigger);

    // The engine's own record (its version word first) carries no game fields.
    ZT_Container_Mesh xEngine;
    ASSERT_TRUE(Read(std::vector<unsigned char>(xBytes.begin() + 4, xBytes.end() - 9), xEngine));
    EXPECT_EQ(xEngine.m_uAnimationHash, 0xA11u);
    EXPECT_EQ(xEngine.GetGameFields().uSkinEffectHash, 0u);

    // An engine version this build cannot size: the game's fields are not
    // read from the middle of it.
    ZT_Container_Mesh xNewer;
    EXPECT_TRUE(Read(MeshRecord(1004, Tolva_Container_Mesh::kiVersion + 1), xNewer));
    EXPECT_EQ(xNewer.GetGameFields().uSkinEffectHash, 0u);
    EXPECT_FALSE(xNewer.GetGameFields().bIgnoreFlaggedLOS);

    // Cut inside the game's fields: refused, the fields untouched.
    ZT_Container_Mesh xCut;
    EXPECT_FALSE(Read(std::vector<unsigned char>(xBytes.begin(), xBytes.end() - 2), xCut));
    EXPECT_EQ(xCut.GetGameFields().uSkinEffectHash, 0u);
}

// ---------------------------------------------------------------- the tree

// Root 0x100 (on): meshes 0x110 and 0x120, resistance blueprint 0x130 and a
// sub-collection 0x140 holding mesh 0x150. Every model is made on a skin
// with a 2 x 4 x 6 box centred at (0, 1, 0).
class ClientPartsTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Settings::Test_Reset();
        ZT_Container_RegisterProjectContainerTypeOverides();
        m_xSkin.SetCollisionBB(Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 3.0f, -3.0f, 3.0f));
        m_xModels.m_pxSkin = &m_xSkin;
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        m_pxRoot = AddCollection(0x100u, {0x110u, 0x120u, 0x130u, 0x140u});
        m_pxSubCollection = AddCollection(0x140u, {0x150u});
        m_apxMeshes[0] = AddGameMesh(0x110u);
        m_apxMeshes[1] = AddGameMesh(0x120u);
        m_apxMeshes[2] = AddGameMesh(0x150u);
        m_pxResistance = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x130u);
        m_pxResistance->m_uBlueprintTypeHash = Client::kuResistanceBlueprintType;
        m_pxResistance->SetBlueprintHash(kuResistance);
        ZT_TestBlueprints::Add(ZT_Container_Mesh::kuSkinEffectBlueprintType, kuEffect);
    }
    void TearDown() override
    {
        m_pxClient.reset();
        ZT_Settings::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        ZT_SkinEffect::Test_Reset();
        EntityFixture::TearDown();
    }
    static ZT_Container_Mesh* AddGameMesh(unsigned int uHash)
    {
        auto* const pxMesh = Add<ZT_Container_Mesh>(K::kuMesh, uHash);
        pxMesh->m_uSkinHash = 0x5C1Au;
        pxMesh->m_uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics;
        return pxMesh;
    }
    // The client half with its tree built, placed at the pose.
    Client& Build(Tolva_Vector_3 const& rxAt = Tolva_Vector_3(), Tolva_Matrix_3x3 const& rxTurn = Tolva_Matrix_3x3())
    {
        m_pxClient.reset();
        m_pxClient = std::make_unique<Client>(kuGuid);
        m_pxClient->SetContainerHash(0x100u);
        m_pxClient->TeleportTo(rxAt, rxTurn);
        EXPECT_TRUE(m_pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 1.0f));
        m_pxClient->ProcessStateChange();
        return *m_pxClient;
    }
    // Mesh 0, 1 (root's children 0, 1) and 2 (in the sub-collection).
    Mesh* Part(unsigned int uIndex) const
    {
        auto* const pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(m_pxClient->GetRoot());
        Tolva_ClientContainerInstance* const pxPart =
            uIndex < 2 ? pxRoot->GetChild(uIndex) : static_cast<Tolva_ClientContainerInstance_Collection*>(pxRoot->GetChild(3))->GetChild(0);
        return dynamic_cast<Mesh*>(pxPart);
    }
    static Phase EffectState(Mesh const* pxMesh)
    {
        return pxMesh->GetSkinEffect() ? pxMesh->GetSkinEffect()->GetState() : static_cast<Phase>(-1);
    }
    void Effects(std::initializer_list<bool> xTagDriven)
    {
        unsigned int u = 0;
        for (bool const bTagDriven : xTagDriven)
        {
            m_apxMeshes[u]->GetGameFields().uSkinEffectHash = kuEffect;
            m_apxMeshes[u++]->GetGameFields().bTagDriven = bTagDriven;
        }
    }

    tolva_container_test_support::RecordingMeshAnimation m_xModels;
    Tolva_Hierarchy_Skin m_xSkin;
    ZT_Container_Mesh* m_apxMeshes[3] = {};
    Tolva_Container_Blueprint* m_pxResistance = nullptr;
    Tolva_Container_Collection* m_pxRoot = nullptr;
    Tolva_Container_Collection* m_pxSubCollection = nullptr;
    std::unique_ptr<Client> m_pxClient;
};

TEST_F(ClientPartsTest, TheGamesMeshPartReplacesTheEngines)
{
    std::unique_ptr<Tolva_Container> const pxDefinition(Tolva_ContainerRegistry::CreateTolvaClass(K::kuMesh));
    EXPECT_NE(dynamic_cast<ZT_Container_Mesh*>(pxDefinition.get()), nullptr);
    Build();
    for (unsigned int u = 0; u < 3; ++u)
        ASSERT_NE(Part(u), nullptr) << u;
}

// The part's effect comes from its blueprint and runs on the part's ticks:
// a 0.5 s transition takes four ticks of 0.25 s, a plane sweep follows the model.
TEST_F(ClientPartsTest, ASkinEffectFromItsBlueprintRunsOnThePartsTicks)
{
    Tolva_Blueprint* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Container_Mesh::kuSkinEffectBlueprintType, kuEffect);
    ASSERT_NE(pxBlueprint, nullptr);
    Tolva_Value xTime;
    xTime.SetValue(0.5f);
    pxBlueprint->AddParameter(Tolva_GetHashID("Transition.Time"), xTime);
    Effects({false});
    Build();
    Mesh* const pxMesh = Part(0);
    ASSERT_NE(pxMesh->GetSkinEffect(), nullptr);
    EXPECT_EQ(pxMesh->GetSkinEffect()->GetParameters().m_fTransitionTime, 0.5f);
    EXPECT_EQ(pxMesh->GetSkinEffect()->GetIdentifier(), kuEffect);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    for (int i = 0; i < 3; ++i)
        pxMesh->OnTick();
    EXPECT_EQ(EffectState(pxMesh), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
    EXPECT_FLOAT_EQ(pxMesh->GetSkinEffect()->GetProgress(), 0.75f);
    pxMesh->OnTick();
    EXPECT_EQ(EffectState(pxMesh), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE);
    // While the effect is in effect the model draws through the part's project data.
    ASSERT_NE(pxMesh->GetAnimation(), nullptr);
    EXPECT_EQ(pxMesh->GetAnimation()->GetCustomRenderer(), &pxMesh->GetProjectData());
    pxMesh->ResetSkinEffect();
    pxMesh->OnTick();
    EXPECT_EQ(pxMesh->GetAnimation()->GetCustomRenderer(), nullptr) << "idle: the skin renderer draws it";
    // The project data holds the model and the effect it made; a blueprint
    // that is not there takes the effect away and clears the stored flag.
    EXPECT_EQ(pxMesh->GetProjectData().GetAnimation(), pxMesh->GetAnimation());
    EXPECT_EQ(pxMesh->GetProjectData().GetSkinEffect(), pxMesh->GetSkinEffect());
    pxMesh->SetSkinEffectFromHash(kuEffect + 1u, true);
    EXPECT_EQ(pxMesh->GetSkinEffect(), nullptr);
    EXPECT_FALSE(pxMesh->GetSkinEffectTrigger());
    Tolva_Timers::Test_Reset();
}

TEST_F(ClientPartsTest, TagDrivenSkinEffectsWaitForTheTagOrBinoculars)
{
    ZT_TestBlueprints::Add(0x1234u, 0x5678u);
    Effects({true, false});
    m_apxMeshes[2]->GetGameFields().uSkinEffectHash = 0x5678u; // not a skin-effect blueprint
    Client& rxClient = Build();
    Mesh* const pxTagged = Part(0);
    EXPECT_EQ(EffectState(pxTagged), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_EQ(EffectState(Part(1)), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
    EXPECT_EQ(Part(2)->GetSkinEffect(), nullptr);

    ZT_Container_ClientFunctor_SetBinoculars xOn(true);
    rxClient.GetRoot()->TraverseWith(xOn);
    EXPECT_TRUE(xOn.m_bAnyTagDriven);
    EXPECT_EQ(EffectState(pxTagged), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
    // Triggered once: a running effect is not started again.
    pxTagged->GetSkinEffect()->SetProgress(0.5f);
    pxTagged->UpdateSkinEffect(true);
    EXPECT_FLOAT_EQ(pxTagged->GetSkinEffect()->GetProgress(), 0.5f);
    // Untagging resets it; the other mesh keeps its own.
    rxClient.SetRespectMaterialOverridesAndSkinEffect(false);
    EXPECT_EQ(EffectState(pxTagged), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_FLOAT_EQ(pxTagged->GetSkinEffect()->GetProgress(), 0.0f);
    EXPECT_EQ(EffectState(Part(1)), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD);
}

TEST_F(ClientPartsTest, TheTagLookTriggersIdleEffectsOnlyBeforeTheFirstTagDrivenMesh)
{
    struct Case
    {
        bool abTagDriven[3];
        bool abRespects[3];
        bool bOn;
        Phase aeExpected[3];
        bool abRespect[3];
    };
    Phase const Off = ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF;
    Phase const Fwd = ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD;
    Case const axCases[] = {
        // Not tag-driven first: it triggers; the tag-driven one follows bOn;
        // the last, visited after it, is left idle.
        {{false, true, false}, {false, false, true}, true, {Fwd, Fwd, Off}, {false, true, true}},
        {{false, true, false}, {false, false, true}, false, {Fwd, Off, Off}, {false, false, false}},
        {{true, false, false}, {false, true, false}, true, {Fwd, Off, Off}, {true, true, false}},
    };
    for (Case const& c : axCases)
    {
        for (unsigned int u = 0; u < 3; ++u)
            m_apxMeshes[u]->GetGameFields() = {kuEffect, c.abTagDriven[u], false, false, false, c.abRespects[u]};
        Build();
        // Idle to start with: the test resets the ones triggered at creation.
        for (unsigned int u = 0; u < 3; ++u)
            Part(u)->ResetSkinEffect();
        ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect xLook(c.bOn, true);
        m_pxClient->GetRoot()->TraverseWith(xLook);
        EXPECT_TRUE(xLook.m_bAnyTagDriven);
        for (unsigned int u = 0; u < 3; ++u)
        {
            EXPECT_EQ(EffectState(Part(u)), c.aeExpected[u]) << u;
            EXPECT_EQ(Part(u)->GetAnimation()->GetRespectMaterialOverrides(), c.abRespect[u]) << u;
        }
    }
}

TEST_F(ClientPartsTest, TheTagLookFollowsWhoOwnsTheTag)
{
    Effects({true});
    struct Case
    {
        bool bHasOwner;
        unsigned int uOwner;
        Phase eExpected;
    };
    // No owner counts as the local player's; someone else's tag (no team
    // play, no co-operative play) shows nothing.
    Case const axCases[] = {{false, 999, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD}, {true, 120, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF}};
    for (Case const& c : axCases)
    {
        Client& rxClient = Build();
        // Move tests, two hashes, three switches, the owner, tagged, two tag bits.
        std::vector<unsigned char> xData(12, 0);
        xData.push_back(c.bHasOwner ? 1 : 0);
        if (c.bHasOwner)
        {
            xData.resize(xData.size() + 4);
            std::memcpy(xData.data() + 13, &c.uOwner, 4);
            xData.insert(xData.end(), {1, 0});
        }
        xData.insert(xData.end(), {0, 0});
        Tolva_Container_Create_Stream xIn(xData.data(), static_cast<unsigned int>(xData.size()));
        rxClient.ProcessCreateMessageProjectData(xIn, 0.0f);
        Tolva_Any_Type xTagged;
        xTagged = true;
        rxClient.SetProperty(Client::kuPropTagged, xTagged, Tolva_Any_Type());
        EXPECT_EQ(EffectState(Part(0)), c.eExpected) << c.uOwner;
        xTagged = false;
        rxClient.SetProperty(Client::kuPropTagged, xTagged, Tolva_Any_Type());
        EXPECT_EQ(EffectState(Part(0)), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    }
}

// The local tagging system as the container reports to it.
class TaggingRecorder final : public ZT_ClientContainer_Neighbours
{
public:
    struct Report
    {
        unsigned int uContainer, uOwner;
        bool bTagged, bFocusComplete;
    };
    bool HasLocalTaggingSystem() const override { return true; }
    void OnTagReported(unsigned int uContainer, unsigned int uOwner, bool bTagged, bool bFocusComplete) override
    {
        xReports.push_back({uContainer, uOwner, bTagged, bFocusComplete});
    }
    void RemoveInteractable(unsigned int uContainer) override { xRemoved.push_back(uContainer); }
    std::vector<Report> xReports;
    std::vector<unsigned int> xRemoved;
};

TEST_F(ClientPartsTest, CreationReportsTheTagToTheLocalTaggingSystem)
{
    TaggingRecorder xTagging;
    ZT_ClientContainer_Neighbours::Install(&xTagging);
    ZT_Player xLocal(77);
    struct Case
    {
        bool bLocalPlayer;
        std::vector<unsigned char> xTail; // has-owner onwards
        bool bReported;
        unsigned int uOwner;
        bool bTagged, bFocusComplete;
    };
    Case const axCases[] = {
        {false, {1, 120, 0, 0, 0, 1, 0, 0, 0}, false, 0, false, false},
        {true, {1, 120, 0, 0, 0, 1, 0, 0, 0}, true, 120, true, false},
        {true, {0, 0, 1}, true, 999, false, true},
    };
    for (Case const& c : axCases)
    {
        ZT_Game_Core::SetLocalPlayer(c.bLocalPlayer ? &xLocal : nullptr);
        xTagging.xReports.clear();
        Client& rxClient = Build();
        std::vector<unsigned char> xData(12, 0);
        xData.insert(xData.end(), c.xTail.begin(), c.xTail.end());
        Tolva_Container_Create_Stream xIn(xData.data(), static_cast<unsigned int>(xData.size()));
        rxClient.ProcessCreateMessageProjectData(xIn, 0.0f);
        rxClient.PostCreateInitialise();
        ASSERT_EQ(xTagging.xReports.size(), c.bReported ? 1u : 0u) << c.bLocalPlayer;
        if (!c.bReported)
            continue;
        EXPECT_EQ(xTagging.xReports[0].uContainer, kuGuid);
        EXPECT_EQ(xTagging.xReports[0].uOwner, c.uOwner);
        EXPECT_EQ(xTagging.xReports[0].bTagged, c.bTagged);
        EXPECT_EQ(xTagging.xReports[0].bFocusComplete, c.bFocusComplete);
        EXPECT_EQ(rxClient.IsTagged(), c.bTagged);
    }
    // Shutting the container down takes it off the interactable containers.
    m_pxClient->PreDestructionShutdown();
    EXPECT_EQ(xTagging.xRemoved, std::vector<unsigned int>{kuGuid});
    m_pxClient.reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientContainer_Neighbours::Install(nullptr);
}

TEST_F(ClientPartsTest, LineOfSightOptionsOfMeshesAndTheContainer)
{
    m_apxMeshes[0]->GetGameFields().bIgnoreFlaggedLOS = true;
    Client& rxClient = Build();
    Tolva_LOS_InputData xFlagged;
    xFlagged.ucOptions = 1;
    Tolva_LOS_InputData const xPlain;
    Tolva_LOS_OutputData xOut;
    EXPECT_FALSE(Part(0)->LOSTest(&xFlagged, &xOut));
    EXPECT_TRUE(Part(0)->LOSTest(&xPlain, &xOut));
    EXPECT_TRUE(Part(1)->LOSTest(&xFlagged, &xOut));

    // A detailed request answers through its test object, none without one.
    Tolva_LOS_InputData xDetailed;
    xDetailed.uFlags = Tolva_LOS_InputData::kuFlagDetailed;
    rxClient.AddToLineOfSightList();
    EXPECT_FALSE(rxClient.LOSTest(&xDetailed, nullptr));
}

// Every model is a wall across x at m_fWallX: a ray along +x meets it there.
class WallMeshAnimation : public tolva_container_test_support::RecordingMeshAnimation
{
public:
    bool LOSTest(Tolva_Animation&, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override
    {
        float const fDistance = m_fWallX - pxInput->origin.x;
        if (!pxOutput || fDistance < 0.0f || !(fDistance < pxInput->fReach) || !(fDistance < pxOutput->fHitDistance))
            return false;
        pxOutput->fHitDistance = fDistance;
        return true;
    }
    float m_fWallX = 5.0f;
};

// The part the container's test reports is, to the round, the attachment it
// struck.
TEST_F(ClientPartsTest, ADetailedRequestRunsTheContainersOwnTestAndTheNearestEntityWins)
{
    WallMeshAnimation xWall;
    xWall.m_pxSkin = &m_xSkin;
    Tolva_ContainerMeshAnimation::Set(&xWall);
    Client& rxClient = Build(Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    rxClient.AddToLineOfSightList();
    Tolva_LOS_InputData xRay;
    xRay.Initialise(Tolva_Vector_3(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0, 20.0f);
    xRay.uFlags = Tolva_LOS_InputData::kuFlagBallistic | Tolva_LOS_InputData::kuFlagDetailed;
    struct Case
    {
        char const* szName;
        unsigned int uIgnore;
        float fBestBefore; // the nearest entity found before this one
        bool bHit;
    };
    Case const axCases[] = {
        {"alone on the ray", 0, ZT_Ballistics_DetailedLOSTest::kfNoDistance, true},
        {"behind a nearer entity", 0, 3.0f, false},
        {"in front of a farther one", 0, 8.0f, true},
        {"the ignored guid", kuGuid, ZT_Ballistics_DetailedLOSTest::kfNoDistance, false},
    };
    for (Case const& c : axCases)
    {
        ZT_Ballistics_DetailedLOSTest xTest(true, false, Tolva_Vector_3(), 100.0f);
        xTest.ResetValues();
        xTest.GetValues().m_fBestDistance = c.fBestBefore;
        xTest.fHitDistance = c.fBestBefore;
        xTest.uHitGuid = 77;
        xRay.uIgnoreGuid = c.uIgnore;
        EXPECT_EQ(rxClient.LOSTest(&xRay, &xTest), c.bHit) << c.szName;
        EXPECT_EQ(xTest.uHitGuid, c.bHit ? kuGuid : 77u) << c.szName;
        if (!c.bHit)
            continue;
        EXPECT_FLOAT_EQ(xTest.GetValues().m_fBestDistance, 5.0f) << c.szName;
        EXPECT_FLOAT_EQ(xTest.GetValues().m_xEntityPosition.x, 5.0f) << c.szName;
        EXPECT_FALSE(xTest.GetValues().m_bHit) << c.szName; // no bones walked
        // The part struck is the attachment the round hit (its damage goes
        // to that part), not a bone.
        EXPECT_EQ(xTest.aiPartIndex[1], static_cast<int>(Part(0)->GetUniqueID())) << c.szName;
        EXPECT_EQ(xTest.aiPartIndex[0], -1) << c.szName;
    }
    m_pxClient.reset();
    Tolva_ContainerMeshAnimation::Set(&m_xModels);
}

// The throw preview's landing test takes a game container's body only when
// it is one of its parts, the container is damageable and it has its game
// blueprint; any other body of it is passed over, whatever its flags.
TEST_F(ClientPartsTest, TheThrowPreviewLandsOnDamageablePartsOfGameContainersOnly)
{
    m_apxMeshes[0]->m_uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagDynamic;
    AddHealth(0x160u);
    ZT_TestBlueprints::Add(Client::kuGameBlueprintType, 0xB1u);
    auto* const pxGame = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x170u);
    pxGame->m_uBlueprintTypeHash = Client::kuGameBlueprintType;
    pxGame->SetBlueprintHash(0xB1u);
    auto* const pxRoot = static_cast<Tolva_Container_Collection*>(Tolva_Container_System::FindContainer(0x100u));
    struct Case
    {
        char const* szName;
        bool bHealthy, bGameBlueprint, bPartsBody;
        bool bBlocked;
    };
    Case const axCases[] = {
        {"a damageable part", true, true, true, true},
        {"no game blueprint", true, false, true, false},
        {"nothing left to damage", false, true, true, false},
        {"a body that is no part", true, true, false, false},
    };
    for (Case const& c : axCases)
    {
        std::vector<unsigned int> xChildren = {0x110u, 0x120u, 0x130u, 0x140u};
        if (c.bHealthy)
            xChildren.push_back(0x160u);
        if (c.bGameBlueprint)
            xChildren.push_back(0x170u);
        pxRoot->GetChildren() = xChildren;
        Client& rxClient = Build(Tolva_Vector_3(10.0f, 0.0f, 10.0f));
        rxClient.SetEntityActive(true);
        ASSERT_EQ(rxClient.HasGameBlueprint(), c.bGameBlueprint) << c.szName;
        Tolva_Physics_Object* const pxPartBody = Part(0)->GetBody();
        ASSERT_NE(pxPartBody, nullptr) << c.szName;
        int const iPartHandle = pxPartBody->GetInstanceHandle();
        EXPECT_EQ(rxClient.FindUniqueIDFromRigidBodyHandle(iPartHandle), static_cast<int>(Part(0)->GetUniqueID())) << c.szName;
        EXPECT_EQ(rxClient.FindUniqueIDFromRigidBodyHandle(iPartHandle + 1000), -1) << c.szName;
        // The broad phase holds one body of the container's: the part's or another.
        Tolva_Physics_Broadphase_System::Test_Reset();
        Tolva_Physics_RigidBodyInstance* pxBody = pxPartBody->GetInstance();
        if (!c.bPartsBody)
            pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
        pxBody->SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}));
        pxBody->InitialiseFromDefinition();
        pxBody->SetAssociatedEntityGuid(kuGuid);
        Tolva_AVector3 const xCentre(10.0f, 0.0f, 10.0f);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(*pxBody, xCentre, xCentre);
        pxBody->SetCollisionTestAABB(false);
        // A part's body blocks even flagged 0x0040; the other body, unflagged, does not.
        if (c.bPartsBody)
            pxBody->SetFlags(pxBody->GetFlags() | 0x0040u);
        Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(pxBody, true, true);
        EXPECT_EQ(ZT_Projectile_Arc_Neighbours::Get().IsLandingBlocked(Tolva_Vector_3(10.0f, 0.0f, 10.0f), 1.0f), c.bBlocked)
            << c.szName;
    }
    Tolva_Physics_Broadphase_System::Test_Reset();
}

// A server actor's interaction finds the container's markers on its client
// half, and a charge placement takes the offering trigger away.
TEST_F(ClientPartsTest, TheActorsInteractionsFindMarkersAndRemoveTheOfferingTrigger)
{
    constexpr unsigned int kuMarker = 0xA8DDFBDCu;
    m_xModels.m_uLocatedMarker = kuMarker;
    m_xModels.m_xMarkerPosition = Tolva_Vector_3(2.0f, -1.0f, 3.0f);
    Build();
    ZT_Actor_Neighbours::Install(nullptr);
    ZT_Actor_Neighbours& rxDefault = ZT_Actor_Neighbours::Get();
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xTurn;
    ASSERT_TRUE(rxDefault.GetContainerMarker(kuGuid, kuMarker, xAt, xTurn));
    EXPECT_FLOAT_EQ(xAt.z, 3.0f);
    EXPECT_FALSE(rxDefault.GetContainerMarker(kuGuid, kuMarker + 1, xAt, xTurn)) << "no such marker";
    EXPECT_FALSE(rxDefault.GetContainerMarker(kuGuid + 1, kuMarker, xAt, xTurn)) << "no such container";

    std::unique_ptr<ZT_ServerEntity_InteractionTrigger> const pxTrigger(
        ZT_ServerEntity_InteractionTrigger::Create(kuGuid, Tolva_Vector_3(), Tolva_Quat()));
    ASSERT_NE(pxTrigger, nullptr);
    rxDefault.RemoveInteractionTrigger(kuGuid); // the container is no trigger
    EXPECT_FALSE(pxTrigger->IsDestroyed());
    rxDefault.RemoveInteractionTrigger(pxTrigger->GetGuid());
    EXPECT_TRUE(pxTrigger->IsDestroyed());
    EXPECT_FALSE(pxTrigger->IsEntityActive());
}

// A tagged container's awareness icon stands at its models' TagMarker
// marker; without one the awareness system raises its position instead.
TEST_F(ClientPartsTest, TheAwarenessIconOfAContainerStandsAtItsTagMarker)
{
    constexpr unsigned int kuTagMarker = 0x9382B854u;
    m_xModels.m_uLocatedMarker = kuTagMarker + 1;
    m_xModels.m_xMarkerPosition = Tolva_Vector_3(2.0f, -1.0f, 3.0f);
    Build();
    ZT_HUD_Awareness_Neighbours xDefault;
    ZT_HUD_Awareness_Neighbours::Container xContainer;
    ASSERT_TRUE(xDefault.GetContainer(kuGuid, xContainer));
    EXPECT_FALSE(xContainer.bHasTagMarker) << "another marker";
    m_xModels.m_uLocatedMarker = kuTagMarker;
    ASSERT_TRUE(xDefault.GetContainer(kuGuid, xContainer));
    EXPECT_TRUE(xContainer.bHasTagMarker);
    EXPECT_FLOAT_EQ(xContainer.xTagMarker.x, 2.0f);
    EXPECT_FLOAT_EQ(xContainer.xTagMarker.y, -1.0f);
    EXPECT_FLOAT_EQ(xContainer.xTagMarker.z, 3.0f);
    EXPECT_FALSE(xDefault.GetContainer(kuGuid + 1, xContainer));
}

// A container's focus status is the "tagging" blueprint its enabled
// blueprint part names: none while the part names another type, or names a
// blueprint that is not loaded.
TEST_F(ClientPartsTest, AContainersFocusStatusIsItsTaggingBlueprintParts)
{
    constexpr unsigned int kuTagging = Tolva_GetHashID("tagging");
    ZT_Tagging_Neighbours xDefault;
    ZT_Tagging_Neighbours::FocusContainer xFocus;
    EXPECT_FALSE(xDefault.GetFocusContainer(kuGuid, xFocus)) << "no container yet";
    Build();
    ASSERT_TRUE(xDefault.GetFocusContainer(kuGuid, xFocus));
    EXPECT_FALSE(xFocus.bStatusBlueprint) << "a resistance blueprint part";
    m_pxResistance->m_uBlueprintTypeHash = kuTagging;
    Build();
    ASSERT_TRUE(xDefault.GetFocusContainer(kuGuid, xFocus));
    EXPECT_FALSE(xFocus.bStatusBlueprint) << "not loaded";
    Tolva_Blueprint& rxStatus = ZT_TestBlueprints::Add(kuTagging, kuResistance);
    ZT_TestBlueprints::Set(rxStatus, 0xBF738AB0u, 0x5A6Eu);
    ZT_TestBlueprints::Set(rxStatus, 0xB6EB03F2u, 0x5717u);
    ASSERT_TRUE(xDefault.GetFocusContainer(kuGuid, xFocus));
    ASSERT_TRUE(xFocus.bStatusBlueprint);
    EXPECT_EQ(xFocus.xStatus.uPage, 0x5A6Eu);
    EXPECT_EQ(xFocus.xStatus.uString, 0x5717u);
    EXPECT_EQ(xFocus.uFocusKind, 0u);
}

TEST_F(ClientPartsTest, TheLineOfSightBoxIsContainerLocalOverTheMeshesKeptInIt)
{
    m_apxMeshes[2]->GetGameFields().bLeftOutOfLOSBox = true;
    // Turned a quarter about y: container x is world -z.
    Tolva_Matrix_3x3 xTurn;
    xTurn(0, 0) = 0.0f;
    xTurn(0, 2) = 1.0f;
    xTurn(2, 0) = -1.0f;
    xTurn(2, 2) = 0.0f;
    Client& rxClient = Build(Tolva_Vector_3(10.0f, 0.0f, 0.0f), xTurn);
    Tolva_Bounding_Box const& rxBox = rxClient.GetLOSBox();
    // Both kept meshes sit at the container's place with its turn: the
    // skin's own box, in container axes.
    EXPECT_NEAR(rxBox.minX, -1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.maxX, 1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.minY, -1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.maxY, 3.0f, 1e-5f);
    EXPECT_NEAR(rxBox.minZ, -3.0f, 1e-5f);
    EXPECT_NEAR(rxBox.maxZ, 3.0f, 1e-5f);

    // A model moved 5 along world -z is 5 along container x.
    ZT_LOS_Container_BoundingBoxFunctor xBox(Tolva_Vector_3(10.0f, 0.0f, 5.0f), xTurn);
    rxClient.GetRoot()->TraverseWith(xBox);
    EXPECT_NEAR(xBox.m_xBox.minX, 4.0f, 1e-5f);
    EXPECT_NEAR(xBox.m_xBox.maxX, 6.0f, 1e-5f);
    EXPECT_NEAR(xBox.m_xBox.minZ, -3.0f, 1e-5f);
}

TEST_F(ClientPartsTest, ResistanceIdsComeFromTheHitPartsCollection)
{
    Client& rxClient = Build();
    struct Case
    {
        unsigned int uUniqueID;
        unsigned int uExpected;
    };
    // Root 0, its children 1-4, the sub-collection's mesh 0x401.
    Case const axCases[] = {{0, kuResistance}, {1, kuResistance}, {4, kuResistance}, {0x401, 0}, {0x77, 0}};
    for (Case const& c : axCases)
        EXPECT_EQ(rxClient.GetDamageResistanceID(c.uUniqueID), c.uExpected) << c.uUniqueID;
    // A disabled resistance part counts for nothing.
    rxClient.GetRoot()->FindFromUniqueID(3)->SetFlag(Tolva_ClientContainerInstance::kuFlagDisabled, true);
    EXPECT_EQ(rxClient.GetDamageResistanceID(1), 0u);
}

TEST_F(ClientPartsTest, FunctorsFindTheNearestMeshAndBlueprintsByType)
{
    Client& rxClient = Build();
    ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer xNearest(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxClient.GetRoot()->TraverseWith(xNearest);
    // All three models sit at the origin: the first visited wins.
    EXPECT_EQ(xNearest.m_uBestID, Part(0)->GetUniqueID());
    EXPECT_FLOAT_EQ(xNearest.m_fBestDistanceSq, 1.0f);

    ZT_Container_FindAIReactionBlueprint xNone;
    rxClient.GetRoot()->TraverseWith(xNone);
    EXPECT_FALSE(xNone.m_bFound);
    ZT_Container_ClientFunctor_FindBlueprintOfType xResistance(Client::kuResistanceBlueprintType, true);
    rxClient.GetRoot()->TraverseWith(xResistance);
    EXPECT_TRUE(xResistance.m_bFound);
    EXPECT_EQ(xResistance.m_uHash, kuResistance);
}

TEST_F(ClientPartsTest, TheTaggedListKeepsSixteen)
{
    std::vector<std::unique_ptr<Client>> xClients;
    for (unsigned int u = 0; u < Client::kuMaxTagged + 1; ++u)
    {
        xClients.push_back(std::make_unique<Client>(kuGuid + 1 + u));
        xClients.back()->AddIsTagged();
        xClients.back()->AddIsTagged();
    }
    EXPECT_TRUE(xClients[Client::kuMaxTagged - 1]->IsInTaggedList());
    EXPECT_FALSE(xClients[Client::kuMaxTagged]->IsInTaggedList());
    // A destroyed one makes room.
    xClients[0].reset();
    xClients[Client::kuMaxTagged]->AddIsTagged();
    EXPECT_TRUE(xClients[Client::kuMaxTagged]->IsInTaggedList());
}

TEST_F(ClientPartsTest, ExternallyControllableContainersSmoothWhereTheServerRuns)
{
    struct Case
    {
        bool bControllable;
        bool bSmoothing;
    };
    Case const axCases[] = {{true, true}, {false, false}};
    for (Case const& c : axCases)
    {
        Client& rxClient = Build();
        Tolva_Any_Type xValue;
        xValue = c.bControllable;
        rxClient.SetProperty(Client::kuPropExternallyControllable, xValue, Tolva_Any_Type());
        Tolva_Message xOn;
        xOn.usMsgID = 213;
        EXPECT_TRUE(rxClient.HandleMessage(&xOn));
        EXPECT_EQ(rxClient.GetInterpolator() != nullptr, c.bSmoothing) << c.bControllable;
        EXPECT_TRUE(rxClient.GetInterface().IsExternallyControlled());
        if (c.bSmoothing)
        {
            rxClient.TeleportFromMessage(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Quat(), 5.0f);
            EXPECT_FLOAT_EQ(rxClient.GetLastReportedPosition().x, 3.0f);
        }
        Tolva_Message xOff;
        xOff.usMsgID = 214;
        EXPECT_TRUE(rxClient.HandleMessage(&xOff));
        EXPECT_EQ(rxClient.GetInterpolator(), nullptr);
        EXPECT_FALSE(rxClient.GetInterface().IsExternallyControlled());
    }
}

// The rotating camera's probe passes over a hit container's first body (the
// lowest block id), named as movement queries compare bodies; none before
// the container has one.
int g_iIgnoredHandle = -2;
Tolva_Vector_3 RecordIgnored(Tolva_Physics_MovementQuery const& rxQuery)
{
    g_iIgnoredHandle = rxQuery.GetHandleToIgnore();
    return Tolva_Vector_3(rxQuery.GetDisplacement());
}

TEST_F(ClientPartsTest, TheRotatingCameraIgnoresTheHitContainersFirstBody)
{
    ZT_Rotating_Camera_Analyser::s_pfnMove = &RecordIgnored;
    auto const IgnoredFor = [](unsigned int uGuid) {
        g_iIgnoredHandle = -2;
        ZT_Rotating_Camera_Analyser::Analyse(Tolva_Vector_3(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.1f, 2.0f, 4.0f, 0.0f, 0.0f, uGuid,
                                             true, false);
        ZT_Rotating_Camera_Analyser::Shutdown();
        return g_iIgnoredHandle;
    };
    Client& rxClient = Build();
    EXPECT_EQ(-1, IgnoredFor(kuGuid)) << "no body yet";
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    Tolva_Physics_Object* const pxSecond = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    Tolva_Physics_Object* const pxFirst = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxFirst, nullptr);
    ASSERT_NE(pxSecond, nullptr);
    ASSERT_NE(pxFirst->GetInstance(), nullptr);
    ASSERT_NE(pxFirst->GetHandle(), pxFirst->GetInstanceHandle());
    rxClient.AddDynamicPhysics(pxSecond, 2u, Part(1), false, false);
    rxClient.AddDynamicPhysics(pxFirst, 1u, Part(0), false, false);
    EXPECT_EQ(pxFirst->GetInstanceHandle(), IgnoredFor(kuGuid));
    ZT_Rotating_Camera_Analyser::s_pfnMove = &ZT_Rotating_Camera_Analyser::DefaultMove;
    rxClient.ResetPhysicsBlocks();
    Tolva_Physics_Object::Destroy(pxFirst);
    Tolva_Physics_Object::Destroy(pxSecond);
}
} // namespace zt_container_client_parts_test

namespace zt_container_client_parts_test
{
// What the bullet camera and the player's bullets read of a container: the
// create data's camera hash wins, then the struck part's collection's camera
// (not through a mesh left out of damage), then the game blueprint's; the
// impact sound of its "BulletCamSounds" part; the create data's first two
// bools are the camera's synchronise and force flags.
TEST_F(ClientPartsTest, BulletCameraAnswersComeFromTheCreateDataAndTheBlueprints)
{
    constexpr unsigned int kuBulletCam = Tolva_GetHashID("BulletCam");
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(m_pxSubCollection->GetBlueprintTypeHash(), 0xC011u), kuBulletCam, 0xCA01u);
    m_pxSubCollection->SetBlueprintHash(0xC011u);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Client::kuGameBlueprintType, 0x6A3Eu), kuBulletCam, 0xCA02u);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Client::kuBulletCamSoundsType, 0x50D5u), Client::kuParamMainImpactSound, 0x5D01u);
    auto* const pxGame = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x160u);
    pxGame->m_uBlueprintTypeHash = Client::kuGameBlueprintType;
    pxGame->SetBlueprintHash(0x6A3Eu);
    auto* const pxSounds = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x170u);
    pxSounds->m_uBlueprintTypeHash = Client::kuBulletCamSoundsType;
    pxSounds->SetBlueprintHash(0x50D5u);
    m_pxRoot->GetChildren().insert(m_pxRoot->GetChildren().end(), {0x160u, 0x170u});

    struct Case
    {
        unsigned int uCreateHash;
        bool bSync, bForce;
        bool bIgnoredMesh;  // the sub-collection's mesh is left out of damage
        int iPart;
        unsigned int uExpected;
    };
    // Root 0 and its children 1-4 have no camera of their own; the
    // sub-collection is 4, its mesh 0x401.
    Case const axCases[] = {
        {0xCA00u, true, false, false, 0x401, 0xCA00u}, {0, false, true, false, 0x401, 0xCA01u},
        {0, true, true, false, 4, 0xCA01u},            {0, false, false, true, 0x401, 0xCA02u},
        {0, false, false, false, 1, 0xCA02u},          {0, false, false, false, -1, 0xCA02u},
        {0, false, false, false, 0x77, 0xCA02u},
    };
    ZT_BulletCam2_Neighbours& rxCamera = ZT_BulletCam2_Neighbours::Get();
    for (Case const& c : axCases)
    {
        m_apxMeshes[2]->m_uMeshFlags = c.bIgnoredMesh ? (m_apxMeshes[2]->m_uMeshFlags | Tolva_Container_Mesh::kuFlagIgnoreForDamage)
                                                      : (m_apxMeshes[2]->m_uMeshFlags & ~Tolva_Container_Mesh::kuFlagIgnoreForDamage);
        Client& rxClient = Build(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        // Tag byte, camera hash, objective, synchronise, flag 2, flag 3, no owner, flag bit 0, focus.
        std::vector<unsigned char> xData(15, 0);
        std::memcpy(xData.data() + 1, &c.uCreateHash, 4);
        xData[9] = c.bSync;
        xData[10] = c.bForce;
        Tolva_Container_Create_Stream xIn(xData.data(), static_cast<unsigned int>(xData.size()));
        rxClient.ProcessCreateMessageProjectData(xIn, 0.0f);
        rxClient.PostChangeInitialisation();
        EXPECT_EQ(rxCamera.GetOtherEntityBulletCamHash(kuGuid, c.iPart), c.uExpected) << c.iPart << " " << c.uCreateHash;
        EXPECT_EQ(ZT_Ballistics_PlayerHit_Neighbours::Get().ContainerCameraBlueprint(kuGuid, c.iPart), c.uExpected);
        EXPECT_EQ(rxCamera.GetOtherEntityImpactSound(kuGuid), 0x5D01u);
        bool bForce = !c.bForce, bSync = !c.bSync;
        EXPECT_TRUE(ZT_BulletCam_Score_Neighbours::Get().GetObjectBulletCamFlags(kuGuid, bForce, bSync));
        EXPECT_EQ(bForce, c.bForce);
        EXPECT_EQ(bSync, c.bSync);
    }
    // The player's bullets see a container at its place; one with parts is
    // no victim by itself.
    ZT_Ballistics_HitVictim xVictim;
    ASSERT_TRUE(ZT_Ballistics_PlayerHit_Neighbours::Get().DescribeVictim(kuGuid, 999, xVictim));
    EXPECT_TRUE(xVictim.m_bContainer);
    EXPECT_FALSE(xVictim.m_bPhysicalObject);
    EXPECT_EQ(xVictim.m_xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_uEntityGuid = kuGuid;
    ZT_Ballistics_ShotVictims xShot;
    ZT_Ballistics_PlayerHit_Neighbours::Get().CountObjectVictims(xNode, xShot);
    EXPECT_EQ(xShot.m_uVictims, 0u);
    // Another guid is neither camera, sound nor flags.
    bool bForce = true, bSync = true;
    EXPECT_FALSE(ZT_BulletCam_Score_Neighbours::Get().GetObjectBulletCamFlags(kuGuid + 1, bForce, bSync));
    EXPECT_FALSE(bForce || bSync);
    EXPECT_EQ(rxCamera.GetOtherEntityBulletCamHash(kuGuid + 1, -1), 0u);
    EXPECT_EQ(rxCamera.GetOtherEntityImpactSound(kuGuid + 1), 0u);
    EXPECT_FALSE(ZT_Ballistics_PlayerHit_Neighbours::Get().DescribeVictim(kuGuid + 1, 999, xVictim));
}
} // namespace zt_container_client_parts_test

namespace zt_container_client_parts_test
{
// A container's damage containers are its force parts, wherever they sit
// in the tree, at their place; the caller's room bounds them.
TEST_F(ClientPartsTest, DamageContainersAreTheForcePartsOfTheTree)
{
    Add<Tolva_Container_RadialForce>(K::kuRadialForce, 0x180u)->SetBlueprintHash(0xF0C1u);
    Tolva_Container_LinearForce* const pxLinear = Add<Tolva_Container_LinearForce>(K::kuLinearForce, 0x190u);
    pxLinear->SetBlueprintHash(0xF0C2u);
    pxLinear->m_xVolumes.AddVolume(new Tolva_Volume_Sphere);
    m_pxRoot->GetChildren().push_back(0x180u);
    m_pxSubCollection->GetChildren().push_back(0x190u);
    Build(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    ZT_BulletCam2_Neighbours::DamageContainer axOut[4];
    unsigned int uCount = 99;
    ASSERT_TRUE(ZT_BulletCam2_Neighbours::Get().GetDamageContainers(kuGuid, axOut, 4, uCount));
    ASSERT_EQ(uCount, 2u);
    unsigned int auTypes[2] = {axOut[0].uType, axOut[1].uType};
    unsigned int auBlueprints[2] = {axOut[0].uBlueprint, axOut[1].uBlueprint};
    if (auTypes[0] != K::kuRadialForce)
    {
        std::swap(auTypes[0], auTypes[1]);
        std::swap(auBlueprints[0], auBlueprints[1]);
    }
    EXPECT_EQ(auTypes[0], K::kuRadialForce);
    EXPECT_EQ(auTypes[1], K::kuLinearForce);
    EXPECT_EQ(auBlueprints[0], 0xF0C1u);
    EXPECT_EQ(auBlueprints[1], 0xF0C2u);
    EXPECT_EQ(axOut[0].xPosition, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // The linear force with volumes is shaped by them; the radial one is not.
    ZT_BulletCam2_Neighbours::DamageContainer const& rxLinear = axOut[0].uType == K::kuLinearForce ? axOut[0] : axOut[1];
    ZT_BulletCam2_Neighbours::DamageContainer const& rxRadial = axOut[0].uType == K::kuLinearForce ? axOut[1] : axOut[0];
    ASSERT_NE(rxLinear.pxShape, nullptr);
    EXPECT_EQ(rxLinear.pxShape->GetNumVolumes(), 1u);
    EXPECT_EQ(rxRadial.pxShape, nullptr);
    ASSERT_TRUE(ZT_BulletCam2_Neighbours::Get().GetDamageContainers(kuGuid, axOut, 1, uCount));
    EXPECT_EQ(uCount, 1u);
    EXPECT_FALSE(ZT_BulletCam2_Neighbours::Get().GetDamageContainers(kuGuid + 1, axOut, 4, uCount));
    EXPECT_EQ(uCount, 0u);
}
} // namespace zt_container_client_parts_test

namespace zt_container_client_parts_test
{
// A blast sees the client half, its meshes near the centre that are not left
// out of damage, and which parts can take damage: those whose collection
// has health left (the sub-collection's mesh 0x401 here).
TEST_F(ClientPartsTest, ABlastSeesTheMeshesNearItAndTheirHealth)
{
    Tolva_Container_Health* const pxHealth = Add<Tolva_Container_Health>(K::kuHealth, 0x1B0u);
    m_pxSubCollection->GetChildren().push_back(0x1B0u);
    m_apxMeshes[0]->m_uMeshFlags |= Tolva_Container_Mesh::kuFlagIgnoreForDamage;
    Build(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    ZT_EntityDamage_AreaNeighbours xArea;
    ZT_EntityDamage_ContainerFacts xFacts;
    EXPECT_FALSE(xArea.GetClientContainer(kuGuid + 1, xFacts));
    ASSERT_TRUE(xArea.GetClientContainer(kuGuid, xFacts));
    EXPECT_FALSE(xFacts.bDestroyed);
    EXPECT_TRUE(xFacts.bHasInstance);
    struct Case
    {
        int iPart;
        bool bDamageable;
    };
    // Mesh 1 (root, no health), 2 left out of damage, the sub-collection's mesh, unknown ids.
    Case const axCases[] = {{2, false}, {1, false}, {0x401, true}, {0x77, false}, {-1, false}};
    for (Case const& c : axCases)
        EXPECT_EQ(xArea.IsContainerPartDamageable(kuGuid, c.iPart), c.bDamageable) << c.iPart;
    EXPECT_FALSE(xArea.IsContainerPartDamageable(kuGuid + 1, 0x401));

    ZT_EntityDamage_ContainerMesh axMeshes[4];
    ASSERT_EQ(xArea.GetDamageableMeshes(kuGuid, Tolva_Vector_3(10.5f, 0.0f, 0.0f), 1.0f, axMeshes, 4), 2u);
    EXPECT_EQ(axMeshes[0].iPart, 2);
    EXPECT_FALSE(axMeshes[0].bDamageable);
    EXPECT_EQ(axMeshes[1].iPart, 0x401);
    EXPECT_TRUE(axMeshes[1].bDamageable);
    EXPECT_TRUE(axMeshes[1].bFound);
    EXPECT_FALSE(axMeshes[1].bHasBody);
    EXPECT_EQ(axMeshes[1].xBodyPosition, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(xArea.GetDamageableMeshes(kuGuid, Tolva_Vector_3(10.5f, 0.0f, 0.0f), 1.0f, axMeshes, 1), 1u);
    EXPECT_EQ(xArea.GetDamageableMeshes(kuGuid, Tolva_Vector_3(12.0f, 0.0f, 0.0f), 1.0f, axMeshes, 4), 0u);
    EXPECT_EQ(xArea.GetDamageableMeshes(kuGuid + 1, Tolva_Vector_3(10.0f, 0.0f, 0.0f), 1.0f, axMeshes, 4), 0u);
    EXPECT_EQ(xArea.FindPartFromBody(kuGuid, 12345), -1);
    // A collection without health left takes no damage.
    pxHealth->m_fInitialHealth = 0.0f;
    Build(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(xArea.IsContainerPartDamageable(kuGuid, 0x401));
}
} // namespace zt_container_client_parts_test

namespace zt_container_client_parts_test
{
// One living enemy beside the container, for its force's reach.
class OneBystander : public ZT_Ballistics_PlayerHit_Neighbours
{
public:
    unsigned int FindBlastCandidates(Tolva_Vector_3 const& rxCentre, float, ZT_Ballistics_BlastCandidate* pxOut,
                                     unsigned int uMax) override
    {
        if (uMax == 0)
            return 0;
        pxOut[0] = ZT_Ballistics_BlastCandidate();
        pxOut[0].m_uGuid = 5100;
        pxOut[0].m_xPosition = rxCentre + Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        pxOut[0].m_bActor = true;
        pxOut[0].m_bAlive = true;
        pxOut[0].m_usStateWord = 0x0FC0u;
        return 1;
    }
};

// A shot's bullet camera counts a container whose struck part this hit's
// damage moves into a destroyed state, once per shot, with the bystanders
// its force reaches; a camera blueprint with the multi-part bool marks the
// shot multi-part instead. The sub-collection (mesh 0x401, health 100)
// breaks into the destroyed state 0x766B9619 at 30% health.
TEST_F(ClientPartsTest, AShotCountsTheContainersItsDamageDestroys)
{
    constexpr unsigned int kuRootState = 0x2007u, kuIntact = 0x1A7AC7u, kuDestroyed = 0x766B9619u, kuCamera = 0xCA11u,
                           kuMultiPartCamera = 0xCA12u;
    AddHealth(0x1B0u);
    Add<Tolva_Container_RadialForce>(K::kuRadialForce, 0x180u)->SetBlueprintHash(0xF0C1u);
    m_pxSubCollection->GetChildren() = {0x150u, 0x1B0u, 0x180u};
    Tolva_ContainerState xRoot(kuRootState);
    xRoot.GetChildEntries() = {{0x110u, Tolva_ContainerStateHash::kuOn, 0}, {0x140u, kuIntact, 0}};
    m_pxRoot->GetStateMachine().GetStates().push_back(xRoot);
    Tolva_ContainerState xIntact(kuIntact);
    xIntact.GetChildEntries() = {{0x150u, Tolva_ContainerStateHash::kuOn, 0}, {0x1B0u, Tolva_ContainerStateHash::kuOn, 0},
                                 {0x180u, Tolva_ContainerStateHash::kuOn, 0}};
    xIntact.GetDamageOverrides().push_back({kuDestroyed, 30.0f});
    m_pxSubCollection->GetStateMachine().GetStates().push_back(xIntact);
    AddState(*m_pxSubCollection, kuDestroyed, {0x1B0u});
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(0xB45FD2E8u, 0xF0C1u), 0xD321C6E6u, 3.0f);
    ZT_TestBlueprints::Add(ZT_BulletCam_Score_System::kuBulletCamType, kuCamera);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(ZT_BulletCam_Score_System::kuBulletCamType, kuMultiPartCamera),
                           ZT_Ballistics_PlayerHit_Neighbours::kuMultiPartCamera, true);
    OneBystander xNeighbours;
    ZT_Ballistics_PlayerHit_Neighbours::Set(&xNeighbours);
    struct Case
    {
        char const* szName;
        int iPart;
        float fDamage;
        unsigned int uNodes; // nodes on the container in the shot
        bool bMultiPartCamera;
        unsigned int uVictims, uContainers;
        bool bMultiPart;
    };
    Case const axCases[] = {
        {"damage that leaves it whole", 0x401, 50.0f, 1, false, 0, 0, false},
        {"damage that destroys it: it and the bystander", 0x401, 80.0f, 1, false, 2, 1, false},
        {"struck again in the same shot", 0x401, 80.0f, 3, false, 2, 1, false},
        {"a part without health", 1, 80.0f, 1, false, 0, 0, false},
        {"no part", -1, 80.0f, 1, false, 0, 0, false},
        {"the camera's multi-part bool", 0x401, 80.0f, 2, true, 0, 0, true},
    };
    for (Case const& c : axCases)
    {
        m_pxClient.reset();
        m_pxClient = std::make_unique<Client>(kuGuid);
        m_pxClient->SetContainerHash(0x100u);
        ASSERT_TRUE(m_pxClient->SetInputState(State(kuRootState), 1.0f));
        m_pxClient->ProcessStateChange();
        std::vector<unsigned char> xData(15, 0);
        unsigned int const uCamera = c.bMultiPartCamera ? kuMultiPartCamera : kuCamera;
        std::memcpy(xData.data() + 1, &uCamera, 4);
        Tolva_Container_Create_Stream xIn(xData.data(), static_cast<unsigned int>(xData.size()));
        m_pxClient->ProcessCreateMessageProjectData(xIn, 0.0f);
        ZT_Ballistics_PathNodeExtended xNode;
        xNode.m_uEntityGuid = kuGuid;
        xNode.m_iAttachmentIndex = c.iPart;
        xNode.m_fDamage = c.fDamage;
        ZT_Ballistics_ShotVictims xShot;
        for (unsigned int u = 0; u < c.uNodes; ++u)
            xNeighbours.CountObjectVictims(xNode, xShot);
        EXPECT_EQ(xShot.m_uVictims, c.uVictims) << c.szName;
        EXPECT_EQ(xShot.m_uContainers, c.uContainers) << c.szName;
        EXPECT_EQ(xShot.m_bMultiPart, c.bMultiPart) << c.szName;
    }
    // Once the health has put it in its destroyed state, no damage moves it there.
    m_pxClient->SetHealth(0x401u, 20.0f, false, false, 2.0f);
    EXPECT_FALSE(ZT_Ballistics_PlayerHit_Neighbours::DoesDamageDestroyPart(*m_pxClient, 0x401, 10.0f));
    ZT_Ballistics_PlayerHit_Neighbours::Set(nullptr);
}
} // namespace zt_container_client_parts_test
