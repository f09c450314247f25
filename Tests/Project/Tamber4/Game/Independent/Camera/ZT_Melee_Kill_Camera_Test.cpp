// The melee kill camera: how often a melee is filmed, the variant draw, the
// begin (room, always-play), phases (time-out, parameters), the handler's
// blend rules, the x-ray (body parts, values, feed, weapon), bone damage,
// hit effects, the neighbours' defaults and the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_Melee_Kill_Camera_Test
{
constexpr unsigned int kuAttacker = 7;
constexpr unsigned int kuVictim = 500;
constexpr unsigned int kuPhase = ZT_Melee_Kill_Camera::kuPhasePrefix;
constexpr unsigned int kuTimeScale = 0x0E0B302Cu;
constexpr unsigned int kuAlwaysPlay = 0xB59BEBBFu;
constexpr unsigned int kuTimeOutMode = 0x0732E87Fu;
constexpr unsigned int kuTimeOut = 0xB2B8B386u;

unsigned int H(char const* sz) { return Tolva_GetHashID(sz); }

class World final : public ZT_Melee_Kill_Camera_Neighbours
{
public:
    void SweepBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const&, float, bool& rbHit, bool& rbBlocked,
                  Tolva_Vector_3& rxReached) override
    {
        rbHit = rbBlocked = m_bWalled;
        rxReached = rxFrom;
    }
    void QueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(uPreset); }
    void UnqueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(~uPreset); }
    void ReportKillCam(unsigned int uAttacker, unsigned int uVictim, unsigned int uType, unsigned int uPhases) override
    {
        m_auReports.push_back({uAttacker, uVictim, uType, uPhases});
    }
    bool IsPlayingMeleeSequence(unsigned int) override { return m_bPlaying; }
    bool m_bPlaying = false;
    bool BeginXRay(unsigned int uVictim, XRayFeed const& rxFeed) override
    {
        m_auXRay.push_back(uVictim);
        m_axFeeds.push_back(rxFeed);
        return true;
    }
    void EndXRay(unsigned int) override { ++m_iXRayEnds; }
    void FeedXRay(unsigned int, XRayFeed const& rxFeed) override { m_axFeeds.push_back(rxFeed); }
    bool AddXRayAttachment(unsigned int, unsigned int uAttacker, unsigned int uId) override
    {
        m_auXRayAttachments.push_back(uAttacker * 1000 + uId);
        return true;
    }
    void RemoveXRayAttachment(unsigned int, unsigned int uAttacker, unsigned int uId) override
    {
        m_auXRayAttachments.push_back(~(uAttacker * 1000 + uId));
    }
    void SetXRaySkins(unsigned int, bool bSet) override { m_aiSkins.push_back(bSet ? 1 : 0); }
    void SetSkinElementVisible(unsigned int, int iElement, bool bVisible) override
    {
        m_aiElements.push_back(bVisible ? iElement : ~iElement);
    }
    bool GetBonePosition(unsigned int uGuid, int iBone, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, -1.4f, 0.2f);
        return m_bHandKnown && uGuid == kuAttacker && iBone == 25;
    }
    bool FindSkinMarker(unsigned int, unsigned int uMarker, int& riBone, Tolva_Vector_3& rxOffset, Tolva_Matrix_3x3& rxOrientation) override
    {
        riBone = 40;
        rxOffset = Tolva_Vector_3(0.0f, 0.0f, 0.5f);
        rxOrientation = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0, 0, 1), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(-1, 0, 0));
        return uMarker == Tolva_GetHashID("Wound");
    }
    bool GetBonePose(unsigned int, int, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) override
    {
        // A quarter turn about the up axis: z goes to x, x to -z.
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        rxOrientation = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(0, 0, -1), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(1, 0, 0));
        return m_bBonesKnown;
    }
    bool GetAttachmentMarkerPosition(unsigned int, unsigned int, unsigned int uMarker, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
        return uMarker == Tolva_GetHashID("Blade");
    }
    struct Effect
    {
        unsigned int uGuid, uEffect;
        int iBone;
        Tolva_Vector_3 xPosition, xDirection;
    };
    void PlayBoneEffect(unsigned int uGuid, unsigned int uEffect, int iBone, Tolva_Vector_3 const& rxPosition,
                        Tolva_Vector_3 const& rxDirection) override
    {
        m_axEffects.push_back({uGuid, uEffect, iBone, rxPosition, rxDirection});
    }
    void ApplyBoneDamage(unsigned int uGuid, int iBone, float fValue) override
    {
        m_axBoneDamage.push_back({uGuid, iBone, fValue, m_fClock});
    }
    struct BoneDamage
    {
        unsigned int uGuid;
        int iBone;
        float fValue, fClock;
    };
    bool GetContainerPosition(unsigned int, unsigned int uId, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, -1.0f, 1.5f);
        return m_bContainerPlaced && uId == ZT_Melee_Kill_Camera::kuContainerIdBase;
    }
    std::vector<XRayFeed> m_axFeeds;
    int m_iXRayEnds = 0;
    std::vector<unsigned int> m_auXRayAttachments;
    std::vector<int> m_aiSkins, m_aiElements;
    std::vector<Effect> m_axEffects;
    std::vector<BoneDamage> m_axBoneDamage;
    float m_fClock = 0.0f;
    bool m_bHandKnown = true, m_bBonesKnown = true, m_bContainerPlaced = false;
    bool GetMarkerPosition(unsigned int, unsigned int uMarker, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(0.0f, -1.2f, 1.0f);
        return uMarker == Tolva_GetHashID("Spine");
    }
    bool AttachContainer(unsigned int, unsigned int uContainer, unsigned int, unsigned int uState, unsigned int uId) override
    {
        m_axAttached.push_back({uContainer, uState, uId});
        return true;
    }
    struct Attached
    {
        unsigned int uContainer, uState, uId;
        bool operator==(Attached const&) const = default;
    };
    std::vector<unsigned int> m_auXRay;
    std::vector<Attached> m_axAttached;
    struct Report
    {
        unsigned int uAttacker, uVictim, uType, uPhases;
    };
    bool m_bWalled = false;
    std::vector<unsigned int> m_auMixer;
    std::vector<Report> m_auReports;
};

// A body part of an x-ray phase, each found at the victim's
// "Spine" marker unless it says otherwise.
struct PartSpec
{
    char const* szName;
    float fWeight;
    char const* szLocation = "Spine";
};

class ZT_MeleeKillCamera : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        Tolva_Blueprint_System::CreateType(ZT_Melee_Kill_Camera::kuMeleeBlueprintType)->GetBlueprints().AllocateBuckets(8);
        // A fresh recording for each set-up (tables of cases set up again).
        std::destroy_at(&m_xWorld);
        std::construct_at(&m_xWorld);
        ZT_Melee_Kill_Camera_Neighbours::Install(&m_xWorld);
        Tolva_Random::s_xSharedGenerator.Seed(1, 2);
        ResetStatics();
        m_pxAttacker = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuAttacker);
        m_pxVictim = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        m_pxAttacker->SetMarkerPositions(Tolva_Vector_3(0.0f, -1.6f, 0.0f), Tolva_Vector_3(0.0f, -1.3f, 0.0f));
        m_pxVictim->SetMarkerPositions(Tolva_Vector_3(0.0f, -1.6f, 1.0f), Tolva_Vector_3(0.0f, -1.3f, 1.0f));
        // "Back": Variant_01 of two phases, the first ending by a 2 s time-out.
        Tolva_Blueprint& rxType = Make("Back");
        AddHash(rxType, H("Variant_01"), H("Back.V1"));
        Tolva_Blueprint& rxVariant = Make("Back.V1");
        AddHash(rxVariant, Tolva_ConcatenateHashID(kuPhase, "00"), H("P0"));
        AddHash(rxVariant, Tolva_ConcatenateHashID(kuPhase, "01"), H("P1"));
        Tolva_Blueprint& rxP0 = Make("P0");
        Add(rxP0, kuTimeScale, 0.25f);
        AddBool(rxP0, kuTimeOutMode, true);
        Add(rxP0, kuTimeOut, 2.0f);
        Make("P1");
    }
    void TearDown() override
    {
        m_xCamera.End();
        delete m_pxVictim;
        delete m_pxAttacker;
        ResetStatics();
        ZT_Melee_Kill_Camera_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    static void ResetStatics()
    {
        ZT_Melee_Kill_Camera::Test_Reset();
        ZT_MeshRenderEffect_XRay::Test_Reset();
    }
    Tolva_Blueprint& Make(char const* szName)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(H(szName), 0);
        Tolva_Blueprint_System::GetType(ZT_Melee_Kill_Camera::kuMeleeBlueprintType)->GetBlueprints().Insert(H(szName), pxBP);
        return *pxBP;
    }
    static void Add(Tolva_Blueprint& rxBP, unsigned int uName, float f)
    {
        Tolva_Value xValue;
        xValue.SetValue(f);
        rxBP.AddParameter(uName, xValue);
    }
    static void AddBool(Tolva_Blueprint& rxBP, unsigned int uName, bool b)
    {
        Tolva_Value xValue;
        xValue.SetValue(b);
        rxBP.AddParameter(uName, xValue);
    }
    static void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
    {
        Tolva_Value xValue;
        xValue.SetValue(u);
        rxBP.AddParameter(uName, xValue);
    }
    static void AddInt(Tolva_Blueprint& rxBP, unsigned int uName, int i)
    {
        Tolva_Value xValue;
        xValue.SetValue(i);
        rxBP.AddParameter(uName, xValue);
    }
    // P0 made an x-ray phase naming the parts; part n (from 0) carries
    // weight, inner radius 10 (n + 1), muscle radius 20 (n + 1), SH
    // multiplier 2 (n + 1), SH offset n + 1 and sphere fade width 101 + n.
    Tolva_Blueprint& XRayPhase(std::vector<PartSpec> const& rxParts);
    // Hangs the attacker's weapon (attachment 31, the animation store's skin
    // at its marker) and hands back its model; the store must be ready.
    void AttachWeaponModel(Tolva_Animation*& rpxModel)
    {
        using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
        auto* const pxManager = static_cast<ZT_PhysicalObject_AttachmentManager*>(m_pxAttacker->CreateAttachmentManager());
        ASSERT_NE(nullptr, pxManager);
        m_xWeapon.SetHashIDs(31, 0);
        AddHash(m_xWeapon, ZT_PhysicalObject_AttachmentManager::kuParamSkin, Store::Skin());
        ASSERT_EQ(31u, pxManager->AddAttachment(&m_xWeapon, 31, Store::Marker(), 0));
        m_pxWeaponManager = pxManager;
        rpxModel = pxManager->GetAnimationAttachment(31)->GetAttachedAnimation();
        ASSERT_NE(nullptr, rpxModel);
    }
    void DetachWeapon() { m_pxWeaponManager->DestroyAttachment(31); }
    // Sets the back melee up and begins it between the two soldiers.
    bool Begin()
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
        return m_xCamera.BeginUsing(kuAttacker, kuVictim);
    }

    World m_xWorld;
    ZT_Melee_Kill_Camera m_xCamera;
    ZT_ClientEntity_Actor* m_pxAttacker = nullptr;
    ZT_ClientEntity_Actor* m_pxVictim = nullptr;
    // The weapon blueprint an attachment made by AttachWeaponModel names.
    Tolva_Blueprint m_xWeapon;
    ZT_PhysicalObject_AttachmentManager* m_pxWeaponManager = nullptr;
};

Tolva_Blueprint& ZT_MeleeKillCamera::XRayPhase(std::vector<PartSpec> const& rxParts)
{
    Tolva_Blueprint& rxP0 = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("P0")));
    AddBool(rxP0, 0x9402AC0Du, true);
    for (size_t u = 0; u < rxParts.size(); ++u)
    {
        float const fK = static_cast<float>(u + 1);
        AddHash(rxP0, Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, static_cast<unsigned int>(u), 2),
                H(rxParts[u].szName));
        Tolva_Blueprint& rxPart = Make(rxParts[u].szName);
        AddHash(rxPart, 0x714F9FB5u, H(rxParts[u].szLocation));
        Add(rxPart, 0x46713247u, rxParts[u].fWeight);
        Add(rxPart, 0x116E2512u, 10.0f * fK);
        Add(rxPart, 0x238EC235u, 20.0f * fK);
        Add(rxPart, 0x4E2A2F88u, 2.0f * fK);
        Add(rxPart, 0x783011DAu, fK);
        Add(rxPart, 0xB77B94ABu, 100.0f + fK);
    }
    return rxP0;
}

// At "normal" (option 3: 60 % once 5 s have passed) a melee 3 s after the
// last is never filmed and one 5 s after is filmed about 60 % of the time;
// option 0, a co-operative game or no local player never films, 5 always.
TEST_F(ZT_MeleeKillCamera, HowOftenAMeleeIsFilmed)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    struct Case
    {
        unsigned int uOption;
        float fSinceLast;
        bool bCoop;
        int iMinShown, iMaxShown; // of 1000
    };
    Case const axCases[] = {
        {3, 3.0f, false, 0, 0},      {3, 5.0f, false, 560, 640}, {1, 19.0f, false, 0, 0},
        {4, 1.0f, false, 760, 840},  {0, 100.0f, false, 0, 0},   {5, 0.0f, false, 1000, 1000},
        {5, 100.0f, true, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        ruOption = rxCase.uOption;
        ZT_Multiplayer_Game::SetCOOPGame(rxCase.bCoop);
        ZT_Melee_Kill_Camera::Test_SetLastMeleeTime(10.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f + rxCase.fSinceLast);
        int iShown = 0;
        for (int i = 0; i < 1000; ++i)
            iShown += ZT_Melee_Kill_Camera::ShouldShow() ? 1 : 0;
        EXPECT_GE(iShown, rxCase.iMinShown) << rxCase.uOption << " after " << rxCase.fSinceLast;
        EXPECT_LE(iShown, rxCase.iMaxShown) << rxCase.uOption << " after " << rxCase.fSinceLast;
    }
    ZT_Multiplayer_Game::SetCOOPGame(false);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ruOption = 5;
    EXPECT_FALSE(ZT_Melee_Kill_Camera::ShouldShow());
    ruOption = uSaved;
    Tolva_Environment_System::Shutdown();
}

// The camera blueprint's pairs replace the defaults: with "normal" at 100 %
// every melee 5 s after the last is filmed, one 3 s after still none.
TEST_F(ZT_MeleeKillCamera, TheCameraBlueprintsFrequencyPairs)
{
    constexpr unsigned int kuNormalPercentage = 0x77EFF1AFu;
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    ruOption = 3;
    auto CountShown = [](float fSinceLast) {
        ZT_Melee_Kill_Camera::Test_SetLastMeleeTime(10.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f + fSinceLast);
        int iShown = 0;
        for (int i = 0; i < 1000; ++i)
            iShown += ZT_Melee_Kill_Camera::ShouldShow() ? 1 : 0;
        return iShown;
    };
    Tolva_Blueprint xAlways;
    Add(xAlways, kuNormalPercentage, 100.0f);
    m_xCamera.InitialiseFromBlueprint(xAlways);
    EXPECT_EQ(1000, CountShown(5.0f));
    EXPECT_EQ(0, CountShown(3.0f));
    Tolva_Blueprint xDefault;
    Add(xDefault, kuNormalPercentage, 60.0f);
    m_xCamera.InitialiseFromBlueprint(xDefault);
    int const iShown = CountShown(5.0f);
    EXPECT_GE(iShown, 560);
    EXPECT_LE(iShown, 640);
    ruOption = uSaved;
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// Two alternatives and the base variant are each drawn a third of the time;
// ".Safe" is the base of the draw when asked; a lookup of numbered names
// stops at 99 however many the blueprint has.
TEST_F(ZT_MeleeKillCamera, TheVariantDraw)
{
    Tolva_Blueprint& rxType = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back")));
    unsigned int const uBase = H("Variant_02");
    AddHash(rxType, uBase, 1u);
    AddHash(rxType, H("Variant_02.Alternative00"), 1u);
    AddHash(rxType, H("Variant_02.Alternative01"), 1u);
    AddHash(rxType, H("Variant_02.Safe"), 1u);
    int aiSeen[3] = {};
    for (int i = 0; i < 3000; ++i)
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 1, false, true, false);
        unsigned int const uPicked = ZT_Melee_Kill_Camera::GetCurrentVariantBPHash();
        aiSeen[uPicked == uBase ? 0 : uPicked == H("Variant_02.Alternative00") ? 1 : uPicked == H("Variant_02.Alternative01") ? 2 : 0]++;
        ASSERT_TRUE(uPicked == uBase || uPicked == H("Variant_02.Alternative00") || uPicked == H("Variant_02.Alternative01"));
    }
    for (int iSeen : aiSeen)
    {
        EXPECT_GT(iSeen, 900);
        EXPECT_LT(iSeen, 1100);
    }
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 1, true, false, false);
    EXPECT_EQ(H("Variant_02.Safe"), ZT_Melee_Kill_Camera::GetCurrentVariantBPHash());
    EXPECT_TRUE(ZT_Melee_Kill_Camera::IsRunScriptOnly());

    Tolva_Blueprint& rxMany = Make("Many");
    for (unsigned int u = 0; u < 120; ++u)
        AddHash(rxMany, Tolva_ConcatenateHashID(kuPhase, u, 2), 1u);
    EXPECT_EQ(99u, ZT_Melee_Kill_Camera::CountNumbered(rxMany, kuPhase));
    EXPECT_EQ(2u, ZT_Melee_Kill_Camera::CountNumbered(
                      *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back.V1")), kuPhase));
}

// A victim pinned against a wall (no room) plays script only unless the
// variant's always-play flag is set; a missing variant resets the set-up.
TEST_F(ZT_MeleeKillCamera, BeginNeedsRoomUnlessAlwaysPlay)
{
    struct Case
    {
        bool bWalled, bAlways, bFilmed;
    };
    for (Case const& rxCase : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}})
    {
        m_xWorld.m_bWalled = rxCase.bWalled;
        Tolva_Blueprint& rxVariant = *const_cast<Tolva_Blueprint*>(
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back.V1")));
        if (rxCase.bAlways)
            AddBool(rxVariant, kuAlwaysPlay, true);
        EXPECT_EQ(rxCase.bFilmed, Begin()) << rxCase.bWalled << rxCase.bAlways;
        EXPECT_EQ(!rxCase.bFilmed, ZT_Melee_Kill_Camera::IsRunScriptOnly());
        EXPECT_EQ(kuVictim, m_xCamera.GetVictimGuid());
        EXPECT_EQ(1u, m_xCamera.GetPhaseCount());
        EXPECT_EQ(rxCase.bFilmed, m_xCamera.IsMixerPresetQueued());
        m_xCamera.End();
        EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    }
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 3, false, true, false); // Variant_04: none
    EXPECT_FALSE(m_xCamera.BeginUsing(kuAttacker, kuVictim));
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiVariantNone, ZT_Melee_Kill_Camera::GetInitialMeleeVariant());
}

// A phase in time-out mode of 2 s triggers the next when its clock reaches
// 2 s of real time; the time scale eases from the phase's start value by
// its progress; past the last phase a script-only camera ends.
TEST_F(ZT_MeleeKillCamera, ATimeOutTriggersTheNextPhase)
{
    ASSERT_TRUE(Begin());
    Tolva_TimersTestAccess::SetActualFrame(0.5f, 2.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    float const afScale[] = {0.8125f, 0.625f, 0.4375f};
    for (float fScale : afScale)
    {
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        m_xCamera.UpdateCameraPositions(*m_pxAttacker);
        EXPECT_EQ(1u, m_xCamera.GetPhaseCount());
        EXPECT_FLOAT_EQ(fScale, ZT_Melee_Kill_Camera::GetCurrentTimeScale());
    }
    m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
    EXPECT_EQ(2u, m_xCamera.GetPhaseCount());
    EXPECT_FLOAT_EQ(0.0f, m_xCamera.GetPhaseClock());
    EXPECT_FLOAT_EQ(1.0f, m_xCamera.GetTargetTimeScale());

    ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(true);
    m_xCamera.HandlePhaseTrigger();
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    ASSERT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(2u, m_xWorld.m_auReports[0].uPhases);
}

// The phase clock counts the frames' own time (a fixed frame time on a
// host that steps the frames), not how long each frame took to run: the
// 2 s time-out ends the phase on its fifth frame of 0.5 s whether the
// frames were measured fast, exact or slow, and so the slow motion the
// phase eases lasts the same frames on every run.
TEST_F(ZT_MeleeKillCamera, ThePhaseClockCountsTheFramesTimeNotTheMeasuredTime)
{
    float const afMeasured[] = {0.01f, 0.5f, 3.0f};
    for (float const& rfMeasured : afMeasured)
    {
        float const fMeasured = rfMeasured;
        SCOPED_TRACE(fMeasured);
        if (&rfMeasured != afMeasured)
        {
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(Begin());
        Tolva_TimersTestAccess::SetFrameTime(0.5f);
        Tolva_TimersTestAccess::SetActualFrame(fMeasured, 1.0f / fMeasured);
        for (int i = 0; i < 3; ++i)
        {
            m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
            m_xCamera.UpdateCameraPositions(*m_pxAttacker);
        }
        EXPECT_EQ(1u, m_xCamera.GetPhaseCount());
        EXPECT_FLOAT_EQ(1.5f, m_xCamera.GetPhaseClock());
        EXPECT_FLOAT_EQ(0.4375f, ZT_Melee_Kill_Camera::GetCurrentTimeScale());
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        EXPECT_EQ(2u, m_xCamera.GetPhaseCount());
    }
}

// Phase values: the time scale is clamped to [0.01, 5]; a time-out length
// without the mode is cleared, a non-positive one switches the mode off.
TEST_F(ZT_MeleeKillCamera, PhaseValues)
{
    struct Case
    {
        float fScale, fExpected;
        bool bMode;
        float fTimeOut;
        bool bTimeOut;
        float fTimeOutKept;
    };
    Case const axCases[] = {
        {0.0f, 0.01f, true, 2.0f, true, 2.0f}, {9.0f, 5.0f, true, 0.0f, false, 0.0f},
        {0.5f, 0.5f, false, 3.0f, false, 0.0f}, {-1.0f, 0.01f, true, -1.0f, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint xPhase;
        Add(xPhase, kuTimeScale, rxCase.fScale);
        AddBool(xPhase, kuTimeOutMode, rxCase.bMode);
        Add(xPhase, kuTimeOut, rxCase.fTimeOut);
        ZT_Melee_Kill_Camera::Phase xRead;
        ZT_Melee_Kill_Camera::ReadPhase(xPhase, ZT_Melee_Kill_Camera::Phase(), xRead);
        EXPECT_FLOAT_EQ(rxCase.fExpected, xRead.fTargetTimeScale) << rxCase.fScale;
        EXPECT_EQ(rxCase.bTimeOut, xRead.bTimeOut) << rxCase.fScale;
        EXPECT_FLOAT_EQ(rxCase.fTimeOutKept, xRead.fTimeOut) << rxCase.fScale;
    }
}

// EndMeleeCamera asks to end: the first End only clears the request, the
// second cleans up (type, variant, time scale, mixer) and reports once.
TEST_F(ZT_MeleeKillCamera, ASecondEndCleansUpAndReports)
{
    ASSERT_TRUE(Begin());
    ZT_Melee_Kill_Camera::Test_SetCurrentTimeScale(0.3f);
    m_xCamera.EndMeleeCamera();
    EXPECT_TRUE(m_xCamera.IsEndingRequested());
    EXPECT_TRUE(m_xCamera.CanEnd());
    EXPECT_TRUE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    m_xCamera.End();
    EXPECT_FALSE(m_xCamera.IsEndingRequested());
    EXPECT_TRUE(m_xWorld.m_auReports.empty());
    EXPECT_EQ(2, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    m_xCamera.End();
    ASSERT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(kuAttacker, m_xWorld.m_auReports[0].uAttacker);
    EXPECT_EQ(kuVictim, m_xWorld.m_auReports[0].uVictim);
    EXPECT_EQ(H("Back"), m_xWorld.m_auReports[0].uType);
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiVariantNone, ZT_Melee_Kill_Camera::GetInitialMeleeVariant());
    EXPECT_EQ(1.0f, ZT_Melee_Kill_Camera::GetCurrentTimeScale());
    EXPECT_FALSE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    EXPECT_EQ((std::vector<unsigned int>{ZT_Melee_Kill_Camera::kuMixerPreset, ~ZT_Melee_Kill_Camera::kuMixerPreset}),
              m_xWorld.m_auMixer);
    m_xCamera.End();
    EXPECT_EQ(1u, m_xWorld.m_auReports.size());
}
// The handler's type 9 is the melee kill camera: it begins on the followed
// actor and its melee target once a melee is set up, and is left only once
// the attacker's melee sequence is over, ending it.
TEST_F(ZT_MeleeKillCamera, TheHandlersTypeNineFilmsTheSetUpMelee)
{
    ZT_Camera_Handler xHandler;
    xHandler.SetOwnerGuid(kuAttacker);
    xHandler.Reset();
    m_pxAttacker->SetMeleeTarget(kuVictim);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());

    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    EXPECT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType());
    EXPECT_EQ(kuAttacker, xHandler.GetMeleeKillCamera().GetAttackerGuid());
    EXPECT_EQ(kuVictim, xHandler.GetMeleeKillCamera().GetVictimGuid());
    m_xWorld.m_bPlaying = true;
    xHandler.BlendToCameraType(CAMERA_THIRDPERSON, false);
    EXPECT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType());
    EXPECT_TRUE(m_xWorld.m_auReports.empty());
    m_xWorld.m_bPlaying = false;
    xHandler.BlendToCameraType(CAMERA_THIRDPERSON, false);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());
    EXPECT_EQ(1u, m_xWorld.m_auReports.size());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
}

// A player's melee camera runs while its handler's current camera is the
// melee kill camera, from the handler's update that takes it; a melee that
// films no support call is no cut-away.
TEST_F(ZT_MeleeKillCamera, ThePlayersMeleeCameraIsItsHandlersCurrentOne)
{
    ZT_Camera_Handler xHandler;
    xHandler.SetOwnerGuid(kuAttacker);
    xHandler.Reset();
    ZT_Player xPlayer(kuAttacker + 1);
    xPlayer.SetCameraHandler(&xHandler);
    m_pxAttacker->SetMeleeTarget(kuVictim);
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    ASSERT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType());
    EXPECT_FALSE(xPlayer.IsMeleeCamActive()) << "not before the handler takes it";
    xHandler.Update();
    ASSERT_EQ(CAMERA_MELEE_KILL, xHandler.GetCurrentCameraType());
    EXPECT_TRUE(xPlayer.IsMeleeCamActive());
    EXPECT_FALSE(xPlayer.IsCutawayCamActive());
    ZT_Player xWithout(kuAttacker + 2);
    EXPECT_FALSE(xWithout.IsMeleeCamActive()) << "no handler";
    xPlayer.SetCameraHandler(nullptr);
}

// The handler around the melee: the variant's instant start and return
// flags take the blend out of the way in and out; a forced change leaves a
// melee still playing; a script-only melee is not taken as the view (the
// actor asks for the old type again and the melee plays on, its phases run
// by the handler's update); a kept exit direction is the next camera's.
TEST_F(ZT_MeleeKillCamera, TheHandlersBlendRulesAroundTheMelee)
{
    struct Case
    {
        bool bInstantStart, bInstantReturn;
        float fIn, fOut;
    };
    Case const axCases[] = {{false, false, 0.5f, 0.75f}, {true, false, 0.0f, 0.75f}, {false, true, 0.5f, 0.0f}};
    Tolva_Blueprint xIn, xOut;
    Add(xIn, 0x87AB2BC6u, 0.5f);
    Add(xOut, 0x87AB2BC6u, 0.75f);
    for (size_t uCase = 0; uCase < std::size(axCases); ++uCase)
    {
        if (uCase)
        {
            TearDown();
            SetUp();
        }
        Tolva_Blueprint& rxVariant = *const_cast<Tolva_Blueprint*>(
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("Back.V1")));
        AddBool(rxVariant, 0xCFA1ED60u, axCases[uCase].bInstantStart);
        AddBool(rxVariant, 0x5C6D24B6u, axCases[uCase].bInstantReturn);
        ZT_Camera_Handler xHandler;
        xHandler.SetOwnerGuid(kuAttacker);
        xHandler.Reset();
        xHandler.GetCamera(CAMERA_MELEE_KILL).InitialiseFromBlueprint(xIn);
        xHandler.GetCamera(CAMERA_THIRDPERSON).InitialiseFromBlueprint(xOut);
        m_pxAttacker->SetMeleeTarget(kuVictim);
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
        xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
        ASSERT_EQ(CAMERA_MELEE_KILL, xHandler.GetNextCameraType()) << uCase;
        EXPECT_FLOAT_EQ(axCases[uCase].fIn, xHandler.GetBlendDuration()) << uCase;
        Tolva_Vector_3 const xExit(1.0f, 0.0f, 0.0f);
        if (uCase == 0)
            xHandler.GetMeleeKillCamera().Test_SetExitDirection(xExit);
        xHandler.BlendToCameraType(CAMERA_THIRDPERSON, false);
        ASSERT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType()) << uCase;
        EXPECT_FLOAT_EQ(axCases[uCase].fOut, xHandler.GetBlendDuration()) << uCase;
        if (uCase == 0)
        {
            EXPECT_FLOAT_EQ(1.0f, xHandler.GetCurrentCamera()->GetDirection().x);
            EXPECT_FALSE(xHandler.GetMeleeKillCamera().HasExitDirection());
        }
    }

    m_xWorld.m_auReports.clear();
    ZT_Camera_Handler xHandler;
    xHandler.SetOwnerGuid(kuAttacker);
    xHandler.Reset();
    m_pxAttacker->SetMeleeTarget(kuVictim);
    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, true, false);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    m_xWorld.m_bPlaying = true;
    xHandler.BlendToCameraType(CAMERA_THIRDPERSON, true);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());
    EXPECT_EQ(1u, m_xWorld.m_auReports.size());

    ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, false, false);
    m_pxAttacker->RequestCameraType(CAMERA_MELEE_KILL);
    xHandler.BlendToCameraType(CAMERA_MELEE_KILL, false);
    EXPECT_EQ(CAMERA_THIRDPERSON, xHandler.GetNextCameraType());
    EXPECT_EQ(CAMERA_THIRDPERSON, m_pxAttacker->GetRequestedCameraType());
    EXPECT_EQ(kuVictim, xHandler.GetMeleeKillCamera().GetVictimGuid());
    EXPECT_TRUE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    // Its phases still run through the handler's update: the first phase's
    // 2 s time-out passes and the second begins; past it the run ends.
    Tolva_TimersTestAccess::SetActualFrame(0.5f, 2.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    m_pxAttacker->RequestCameraType(CAMERA_THIRDPERSON);
    for (int i = 0; i < 4; ++i)
        xHandler.Update();
    EXPECT_EQ(2u, xHandler.GetMeleeKillCamera().GetPhaseCount());
    xHandler.GetMeleeKillCamera().HandlePhaseTrigger();
    EXPECT_FALSE(ZT_Melee_Kill_Camera::IsRunScriptOnly());
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
}

// The local player's actor without a melee target ends a script-only melee
// camera that is set up (so the next melee sets it up again); a filmed one
// is left to the handler.
TEST_F(ZT_MeleeKillCamera, TheActorEndsAScriptOnlySetUp)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    ASSERT_NE(nullptr, pxPlayer->GetCameraHandler());
    ZT_ClientActor_FrameNeighbours xDefault;
    struct Case
    {
        bool bPlayCamera;
        int iTypeAfter;
    };
    for (Case const& rxCase : {Case{true, 2}, Case{false, ZT_Melee_Kill_Camera::kiTypeNone}})
    {
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(2, 0, false, rxCase.bPlayCamera, false);
        xDefault.EndMeleeKillCamera(*m_pxAttacker);
        EXPECT_EQ(rxCase.iTypeAfter, ZT_Melee_Kill_Camera::GetInitialMeleeType()) << rxCase.bPlayCamera;
        ResetStatics();
    }
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// An x-ray phase's body part with delay 0.5 s gets its container in its
// state when the phase clock passes 0.5 s, once; a part whose marker the
// victim lacks is not kept; with the profile's x-ray option off no x-ray
// starts and the list stays empty.
TEST_F(ZT_MeleeKillCamera, BodyPartsAreDamagedOnceAtTheirDelay)
{
    Tolva_Blueprint& rxP0 = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("P0")));
    AddBool(rxP0, 0x9402AC0Du, true);
    unsigned int const uPart = Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, "00");
    AddHash(rxP0, uPart, H("Ribcage"));
    AddHash(rxP0, Tolva_ConcatenateHashID(uPart, ".State"), H("Broken"));
    Add(rxP0, Tolva_ConcatenateHashID(uPart, ".DamageDelay"), 0.5f);
    AddBool(rxP0, Tolva_ConcatenateHashID(uPart, ".Damage"), true);
    AddHash(rxP0, Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, "01"), H("Skull"));
    Tolva_Blueprint& rxRibcage = Make("Ribcage");
    AddHash(rxRibcage, 0x714F9FB5u, H("Spine"));
    AddHash(rxRibcage, 0xE7814C81u, H("Ribs"));
    AddHash(Make("Skull"), 0x714F9FB5u, H("Head"));

    ASSERT_TRUE(Begin());
    EXPECT_EQ(std::vector<unsigned int>{kuVictim}, m_xWorld.m_auXRay);
    ASSERT_EQ(1u, m_xCamera.GetBodyParts().size());
    Tolva_TimersTestAccess::SetActualFrame(0.25f, 4.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    size_t const auAttachedAfter[] = {0, 1, 1, 1};
    for (size_t uExpected : auAttachedAfter)
    {
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        m_xCamera.UpdateCameraPositions(*m_pxAttacker);
        EXPECT_EQ(uExpected, m_xWorld.m_axAttached.size()) << m_xCamera.GetPhaseClock();
    }
    EXPECT_EQ((World::Attached{H("Ribs"), H("Broken"), ZT_Melee_Kill_Camera::kuContainerIdBase}), m_xWorld.m_axAttached[0]);
    m_xCamera.End();
    EXPECT_TRUE(m_xCamera.GetBodyParts().empty());

    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    bool& rbXRay = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowXRayBulletCam;
    bool const bSaved = rbXRay;
    rbXRay = false;
    ASSERT_TRUE(Begin());
    EXPECT_TRUE(m_xCamera.GetBodyParts().empty());
    EXPECT_FALSE(m_xCamera.IsXRayOn());
    EXPECT_EQ(1u, m_xWorld.m_auXRay.size());
    rbXRay = bSaved;
    m_xCamera.End();
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

// The x-ray values are the heaviest body part's (the first of equals, none
// without weight: the level's SH values alone); the view begins centred on
// the attacker's hand, and each frame the first body part's place (its
// container's when known) centres it, or the hand when the phase says so.
TEST_F(ZT_MeleeKillCamera, TheHeaviestBodyPartGivesTheXRayValues)
{
    struct Case
    {
        std::vector<PartSpec> axParts;
        int iHeaviest; // -1: no part weighs
    };
    std::vector<Case> const axCases = {
        {{{"A", 0.5f}, {"B", 2.0f}, {"C", 1.0f}}, 1},
        {{{"A", 2.0f}, {"B", 2.0f}, {"C", 1.0f}}, 0},
        {{{"A", 0.0f}, {"B", 0.0f}}, -1},
        {{{"A", 9.0f, "Head"}, {"B", -1.0f}, {"C", 0.25f}}, 2},
    };
    for (size_t uCase = 0; uCase < axCases.size(); ++uCase)
    {
        if (uCase)
        {
            TearDown();
            SetUp();
        }
        XRayPhase(axCases[uCase].axParts);
        ASSERT_TRUE(Begin());
        ASSERT_EQ(1u, m_xWorld.m_axFeeds.size());
        ZT_Melee_Kill_Camera::XRayValues xExpected;
        int const iHeaviest = axCases[uCase].iHeaviest;
        if (iHeaviest >= 0)
        {
            float const fK = static_cast<float>(iHeaviest + 1);
            xExpected.fWeight = axCases[uCase].axParts[static_cast<size_t>(iHeaviest)].fWeight;
            xExpected.fRadiusInner = 10.0f * fK;
            xExpected.fRadiusMuscle = 20.0f * fK;
            xExpected.fSHMultiplier = 2.0f * fK;
            xExpected.fSHOffset = fK;
            xExpected.fSphereFadeWidth = 100.0f + fK;
        }
        EXPECT_EQ(xExpected, m_xCamera.GetXRayValues()) << uCase;
        EXPECT_EQ(xExpected, m_xWorld.m_axFeeds[0].xValues) << uCase;
        EXPECT_TRUE(m_xWorld.m_axFeeds[0].bEnabled);
        EXPECT_FLOAT_EQ(0.2f, m_xWorld.m_axFeeds[0].xCentre.z) << "the attacker's hand";
        EXPECT_EQ(ZT_ServerEntity_Actor::kusClassID, ZT_MeshRenderEffect_XRay::GetVictimClassification());
    }

    // The frame's centre: the first part's stored place, its container's,
    // or the hand.
    TearDown();
    SetUp();
    Tolva_Blueprint& rxP0 = XRayPhase({{"A", 1.0f}});
    ASSERT_TRUE(Begin());
    Tolva_TimersTestAccess::SetActualFrame(0.1f, 1.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_FLOAT_EQ(1.0f, m_xWorld.m_axFeeds.back().xCentre.z);
    EXPECT_FLOAT_EQ(-1.2f, m_xWorld.m_axFeeds.back().xCentre.y);
    m_xWorld.m_bContainerPlaced = true;
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_FLOAT_EQ(1.0f, m_xWorld.m_axFeeds.back().xCentre.z) << "no container attached yet";
    m_xCamera.End();
    AddBool(rxP0, 0x7A02D2F9u, false);
    ASSERT_TRUE(Begin());
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_FLOAT_EQ(0.2f, m_xWorld.m_axFeeds.back().xCentre.z);
    m_xWorld.m_bHandKnown = false;
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_FLOAT_EQ(0.0f, m_xWorld.m_axFeeds.back().xCentre.z) << "the attacker's chest stands in";
}

// Container, skins and skin elements: the x-ray skins are set with the
// body parts and cleared at the end; a part attached at the start hides its
// two listed elements and shows its third, every part shows its numbered
// elements at once; a pre-damaged part starts in its state and is not
// damaged again; the first part's container centres the x-ray once placed.
TEST_F(ZT_MeleeKillCamera, BodyPartsAttachedAtTheStart)
{
    Tolva_Blueprint& rxP0 = XRayPhase({{"A", 1.0f}, {"B", 0.5f}});
    unsigned int const uPart = Tolva_ConcatenateHashID(ZT_Melee_Kill_Camera::kuBodyPartPrefix, "00");
    AddHash(rxP0, Tolva_ConcatenateHashID(uPart, ".State"), H("Open"));
    AddBool(rxP0, Tolva_ConcatenateHashID(uPart, ".Damage"), true);
    AddBool(rxP0, Tolva_ConcatenateHashID(uPart, ".PreDamaged"), true);
    Tolva_Blueprint& rxA = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("A")));
    AddHash(rxA, 0xE7814C81u, H("Heart"));
    AddBool(rxA, 0xF7CFB16Cu, true);
    AddInt(rxA, 0x0F7091E0u, 4);
    AddInt(rxA, 0xF5939FA4u, -1);
    AddInt(rxA, 0x6BDA574Eu, 6);
    AddInt(rxA, Tolva_ConcatenateHashID(0x54C49B67u, "00"), 7);
    AddInt(rxA, Tolva_ConcatenateHashID(0x54C49B67u, "01"), 8);
    Tolva_Blueprint& rxB = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("B")));
    AddInt(rxB, Tolva_ConcatenateHashID(0x54C49B67u, "00"), 9);

    ASSERT_TRUE(Begin());
    EXPECT_EQ((std::vector<int>{1, 1}), m_xWorld.m_aiSkins);
    EXPECT_EQ((std::vector<int>{~4, 6, 7, 8, 9}), m_xWorld.m_aiElements);
    ASSERT_EQ(1u, m_xWorld.m_axAttached.size());
    EXPECT_EQ((World::Attached{H("Heart"), H("Open"), ZT_Melee_Kill_Camera::kuContainerIdBase}), m_xWorld.m_axAttached[0]);
    EXPECT_FALSE(m_xCamera.GetBodyParts()[0].bDamagePending);
    m_xWorld.m_bContainerPlaced = true;
    Tolva_TimersTestAccess::SetActualFrame(0.1f, 1.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_EQ(1u, m_xWorld.m_axAttached.size());
    EXPECT_FLOAT_EQ(1.5f, m_xWorld.m_axFeeds.back().xCentre.z);
    m_xCamera.End();
    EXPECT_EQ((std::vector<int>{1, 1, 0}), m_xWorld.m_aiSkins);
    EXPECT_EQ(1, m_xWorld.m_iXRayEnds);
}

// The attacker's weapon joins the victim's x-ray once: at the start when it
// is already attached, else at the first x-ray update after the actor
// reports it; the detachment takes it out of the effect and forgets it, as
// does a new weapon reported in its place.
TEST_F(ZT_MeleeKillCamera, TheWeaponJoinsTheXRayOnce)
{
    XRayPhase({{"A", 1.0f}});
    unsigned int const uWeapon = kuAttacker * 1000 + 31;
    Tolva_TimersTestAccess::SetActualFrame(0.1f, 1.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    m_xCamera.HandleAttachment(31);
    ASSERT_TRUE(Begin());
    EXPECT_EQ(std::vector<unsigned int>{uWeapon}, m_xWorld.m_auXRayAttachments);
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_EQ(1u, m_xWorld.m_auXRayAttachments.size());
    m_xCamera.HandleDetachment();
    EXPECT_EQ((std::vector<unsigned int>{uWeapon, ~uWeapon}), m_xWorld.m_auXRayAttachments);
    EXPECT_EQ(ZT_Melee_Kill_Camera::kuNoGuid, m_xCamera.GetAttachmentId());
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_EQ(2u, m_xWorld.m_auXRayAttachments.size());
    m_xCamera.HandleAttachment(31);
    EXPECT_EQ(2u, m_xWorld.m_auXRayAttachments.size()) << "not yet";
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_EQ((std::vector<unsigned int>{uWeapon, ~uWeapon, uWeapon}), m_xWorld.m_auXRayAttachments);
    // A new weapon reported while the first is drawn takes its place: the
    // first leaves the effect's list before the new one joins it.
    unsigned int const uOther = kuAttacker * 1000 + 32;
    m_xCamera.HandleAttachment(32);
    m_xCamera.UpdateCameraPositions(*m_pxAttacker);
    EXPECT_EQ((std::vector<unsigned int>{uWeapon, ~uWeapon, uWeapon, ~uWeapon, uOther}), m_xWorld.m_auXRayAttachments);
    m_xCamera.End();
    EXPECT_EQ(ZT_Melee_Kill_Camera::kuNoGuid, m_xCamera.GetAttachmentId());
}

// On the default neighbours an x-ray phase draws the victim through its
// x-ray effect, the weapon reported before the start in the effect's list;
// the end removes the effect and the victim's custom renderer.
TEST_F(ZT_MeleeKillCamera, TheDefaultXRayViewIsMadeAndRemoved)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    for (ZT_ClientEntity_Actor* pxActor : {m_pxAttacker, m_pxVictim})
    {
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Still();
        pxActor->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    }
    Tolva_Animation* pxWeaponModel = nullptr;
    ASSERT_NO_FATAL_FAILURE(AttachWeaponModel(pxWeaponModel));

    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    ZT_Melee_Kill_Camera_Neighbours::Install(&xDefaults);
    XRayPhase({});
    m_xCamera.HandleAttachment(31);
    ASSERT_TRUE(Begin());
    EXPECT_TRUE(m_xCamera.IsAttachmentInXRay());
    ZT_MeshRenderEffect* const pxEffect = m_pxVictim->GetProjectData().GetMeshRenderEffect();
    ASSERT_NE(nullptr, pxEffect);
    ASSERT_EQ(ZT_MESHRENDEREFFECT_TYPE_XRAY, pxEffect->GetType());
    EXPECT_TRUE(pxEffect->IsInUse());
    EXPECT_EQ(&m_pxVictim->GetProjectData(), m_pxVictim->GetAnimation()->GetCustomRenderer());
    EXPECT_TRUE(static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect)->HasAttachedAnimation(pxWeaponModel));
    m_xCamera.End();
    EXPECT_EQ(nullptr, m_pxVictim->GetProjectData().GetMeshRenderEffect());
    EXPECT_EQ(nullptr, m_pxVictim->GetAnimation()->GetCustomRenderer());
    EXPECT_EQ(0u, xDefaults.GetHeldXRayWeaponCount());
    ZT_Melee_Kill_Camera_Neighbours::Install(&m_xWorld);
    DetachWeapon();
    Tolva_NetMsg::UnregisterAll();
}

// The phase's victim bone is damaged (1.0) once, when its clock reaches the
// damage time; a phase without a bone damages nothing.
TEST_F(ZT_MeleeKillCamera, TheVictimBoneIsDamagedOnceAtItsTime)
{
    Tolva_Blueprint& rxP0 = *const_cast<Tolva_Blueprint*>(
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("P0")));
    AddInt(rxP0, 0xF940CB3Du, 12);
    Add(rxP0, 0x716476E0u, 0.5f);
    ASSERT_TRUE(Begin());
    Tolva_TimersTestAccess::SetActualFrame(0.25f, 4.0f);
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    for (int i = 0; i < 4; ++i)
    {
        m_xCamera.UpdateOffsetPositions(*m_pxAttacker);
        m_xWorld.m_fClock = m_xCamera.GetPhaseClock();
    }
    ASSERT_EQ(1u, m_xWorld.m_axBoneDamage.size());
    EXPECT_EQ(kuVictim, m_xWorld.m_axBoneDamage[0].uGuid);
    EXPECT_EQ(12, m_xWorld.m_axBoneDamage[0].iBone);
    EXPECT_FLOAT_EQ(1.0f, m_xWorld.m_axBoneDamage[0].fValue);
    EXPECT_FLOAT_EQ(0.25f, m_xWorld.m_axBoneDamage[0].fClock) << "applied on the frame the clock reached 0.5 s";
    EXPECT_EQ(-1, m_xCamera.GetPhase().iDamageBone);
}

// The hit effect at a phase's start: on the victim's marker (the bone's
// place plus the turned offset, facing the turned marker direction), else
// on the weapon's marker riding the attacker's hand; the weapon marker is
// ignored when the victim marker is named; nothing without an effect, a
// found marker, a known bone or an attached weapon.
TEST_F(ZT_MeleeKillCamera, TheHitEffectOnAMarkerOrTheWeapon)
{
    struct Case
    {
        char const* szVictimMarker;
        char const* szWeaponMarker;
        bool bEffect, bBones, bWeapon;
        unsigned int uGuid; // 0: no effect
        int iBone;
        Tolva_Vector_3 xPosition, xDirection;
    };
    Case const axCases[] = {
        {"Wound", nullptr, true, true, false, kuVictim, 40, {1.5f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}},
        {"Wound", "Blade", true, true, true, kuVictim, 40, {1.5f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}},
        {nullptr, "Blade", true, true, true, kuAttacker, 25, {4.0f, 5.0f, 6.0f}, {}},
        {nullptr, "Blade", true, true, false, 0, 0, {}, {}},
        {nullptr, "Hilt", true, true, true, 0, 0, {}, {}},
        {"Wound", nullptr, false, true, false, 0, 0, {}, {}},
        {"Elbow", nullptr, true, true, false, 0, 0, {}, {}},
        {"Wound", nullptr, true, false, false, 0, 0, {}, {}},
    };
    for (size_t uCase = 0; uCase < std::size(axCases); ++uCase)
    {
        Case const& rxCase = axCases[uCase];
        if (uCase)
        {
            TearDown();
            SetUp();
        }
        Tolva_Blueprint& rxP0 = *const_cast<Tolva_Blueprint*>(
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Melee_Kill_Camera::kuMeleeBlueprintType, H("P0")));
        if (rxCase.szVictimMarker)
            AddHash(rxP0, 0xBAA404C3u, H(rxCase.szVictimMarker));
        if (rxCase.szWeaponMarker)
            AddHash(rxP0, 0xA0D435ACu, H(rxCase.szWeaponMarker));
        if (rxCase.bEffect)
            AddHash(rxP0, 0x3727CF35u, H("Blood"));
        m_xWorld.m_bBonesKnown = rxCase.bBones;
        if (rxCase.bWeapon)
            m_xCamera.HandleAttachment(31);
        ASSERT_TRUE(Begin());
        if (!rxCase.uGuid)
        {
            EXPECT_TRUE(m_xWorld.m_axEffects.empty()) << uCase;
            continue;
        }
        ASSERT_EQ(1u, m_xWorld.m_axEffects.size()) << uCase;
        World::Effect const& rxEffect = m_xWorld.m_axEffects[0];
        EXPECT_EQ(rxCase.uGuid, rxEffect.uGuid) << uCase;
        EXPECT_EQ(H("Blood"), rxEffect.uEffect) << uCase;
        EXPECT_EQ(rxCase.iBone, rxEffect.iBone) << uCase;
        EXPECT_NEAR(0.0f, (rxCase.xPosition - rxEffect.xPosition).Magnitude(), 1e-5f) << uCase;
        EXPECT_NEAR(0.0f, (rxCase.xDirection - rxEffect.xDirection).Magnitude(), 1e-5f) << uCase;
    }
}

// A support call films its soldier through the local player's actor: the
// cut-away takes melee types 1 and 2 only, once while a melee type is set,
// never with the kill camera off or with a dead player; the actor asks for
// camera type 9 only when the camera took it. No local player: nothing.
TEST_F(ZT_MeleeKillCamera, ASupportCallFilmsItsSoldierThroughThePlayersActor)
{
    ZT_SupportCall_Neighbours xCalls;
    xCalls.StartKillCamera(kuVictim, 2);
    EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());

    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    pxPlayer->SetActor(kuAttacker, m_pxAttacker);
    unsigned int& ruOption = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uMeleeKillCamFrequency;
    unsigned int const uSaved = ruOption;
    struct Case
    {
        unsigned int uMeleeType;
        unsigned int uOption;
        float fHealth;
        bool bFilmed;
    };
    Case const axCases[] = {
        {2, 3, 100.0f, true}, {1, 3, 100.0f, true}, {3, 3, 100.0f, false}, {0, 3, 100.0f, false},
        {2, 0, 100.0f, false}, {2, 3, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        ResetStatics();
        ruOption = rxCase.uOption;
        m_pxAttacker->InitialiseHealth(rxCase.fHealth);
        m_pxAttacker->RequestCameraType(0);
        xCalls.StartKillCamera(kuVictim, rxCase.uMeleeType);
        EXPECT_EQ(rxCase.bFilmed ? 9 : 0, m_pxAttacker->GetRequestedCameraType()) << rxCase.uMeleeType << " " << rxCase.uOption;
        EXPECT_EQ(rxCase.bFilmed ? static_cast<int>(rxCase.uMeleeType) : ZT_Melee_Kill_Camera::kiTypeNone,
                  ZT_Melee_Kill_Camera::GetInitialMeleeType());
        if (!rxCase.bFilmed)
            continue;
        // The call's second start while the first is set up is refused.
        EXPECT_TRUE(ZT_Melee_Kill_Camera::IsSpecialType());
        m_pxAttacker->RequestCameraType(0);
        xCalls.StartKillCamera(kuVictim, rxCase.uMeleeType);
        EXPECT_EQ(0, m_pxAttacker->GetRequestedCameraType());
        // No cut-away blueprint: it cannot begin, and the player's own
        // melee after it is an ordinary one again.
        EXPECT_FALSE(m_xCamera.BeginUsingWithActor(*m_pxAttacker));
        EXPECT_FALSE(ZT_Melee_Kill_Camera::IsSpecialType());
        EXPECT_EQ(ZT_Melee_Kill_Camera::kiTypeNone, ZT_Melee_Kill_Camera::GetInitialMeleeType());
        EXPECT_TRUE(Begin());
        m_xCamera.End();
    }
    ruOption = uSaved;
    m_pxAttacker->InitialiseHealth(100.0f);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}
// The attacker's weapon model: a marker's place is the one its attachment's
// model gives (none for a missing marker, an unknown attachment or a guid
// without an actor); an actor without hands neither aims through a scope
// nor has a firing item to return to idle.
TEST_F(ZT_MeleeKillCamera, TheDefaultsReadTheWeaponAttachmentsMarker)
{
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.xPosition = Tolva_Vector_3(-3.0f, 0.0f, 6.0f);
    xUpdate.auSkinIDs[0] = Store::Skin();
    xUpdate.uAnimHash = Store::Still();
    m_pxAttacker->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    Tolva_Animation* pxWeaponModel = nullptr;
    ASSERT_NO_FATAL_FAILURE(AttachWeaponModel(pxWeaponModel));
    Tolva_Vector_3 xExpected;
    Tolva_Matrix_3x3 xTurn;
    ASSERT_TRUE(pxWeaponModel->GetMarkerLocationInWorldSpace(Store::Marker(), xExpected, xTurn));
    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    Tolva_Vector_3 xGot(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(xDefaults.GetAttachmentMarkerPosition(kuAttacker, 31, Store::Marker(), xGot));
    EXPECT_FLOAT_EQ(xExpected.x, xGot.x);
    EXPECT_FLOAT_EQ(xExpected.y, xGot.y);
    EXPECT_FLOAT_EQ(xExpected.z, xGot.z);
    EXPECT_FALSE(xDefaults.GetAttachmentMarkerPosition(kuAttacker, 31, Tolva_GetHashID("no_such_marker"), xGot));
    EXPECT_FALSE(xDefaults.GetAttachmentMarkerPosition(kuAttacker, 32, Store::Marker(), xGot));
    EXPECT_FALSE(xDefaults.GetAttachmentMarkerPosition(kuAttacker + 77u, 31, Store::Marker(), xGot));
    EXPECT_FALSE(xDefaults.IsAimingThroughScope(kuAttacker));
    EXPECT_FALSE(xDefaults.IsAimingThroughScope(kuAttacker + 77u));
    xDefaults.ReturnHeldItemToIdle(kuAttacker);
    xDefaults.ReturnHeldItemToIdle(kuAttacker + 77u);
    DetachWeapon();
    Tolva_NetMsg::UnregisterAll();
}

// The defaults that are the built systems': the victim's skin markers are
// the client actor's world-space marker points (none for marker 0 or a
// guid with no actor), the mission's base hash the game settings'.
TEST_F(ZT_MeleeKillCamera, TheDefaultsReadTheActorsMarkersAndTheMissionHash)
{
    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.xPosition = Tolva_Vector_3(4.0f, 0.0f, 2.0f);
    xUpdate.auSkinIDs[0] = Store::Skin();
    xUpdate.uAnimHash = Store::Still();
    m_pxVictim->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    Tolva_Vector_3 xExpected;
    ASSERT_TRUE(m_pxVictim->GetWorldSpaceMarkerPoint(Store::Marker(), &xExpected, nullptr));
    Tolva_Vector_3 xGot(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(xDefaults.GetMarkerPosition(kuVictim, Store::Marker(), xGot));
    EXPECT_FLOAT_EQ(xExpected.x, xGot.x);
    EXPECT_FLOAT_EQ(xExpected.y, xGot.y);
    EXPECT_FLOAT_EQ(xExpected.z, xGot.z);
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim, 0u, xGot));
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim, Tolva_GetHashID("no_such_marker"), xGot));
    EXPECT_FALSE(xDefaults.GetMarkerPosition(kuVictim + 77u, Store::Marker(), xGot));
    // The victim's bone damage is its animation's damage map.
    ASSERT_NE(nullptr, m_pxVictim->GetAnimation());
    EXPECT_FLOAT_EQ(0.0f, m_pxVictim->GetAnimation()->GetBoneDamageMapValue(0));
    xDefaults.ApplyBoneDamage(kuVictim, 0, 1.0f);
    EXPECT_FLOAT_EQ(1.0f, m_pxVictim->GetAnimation()->GetBoneDamageMapValue(0));
    xDefaults.ApplyBoneDamage(kuVictim + 77u, 0, 1.0f);
    xDefaults.RemoveMeleeAttachment(kuAttacker);
    EXPECT_EQ(ZT_ClientEntity_Actor::kuNoGuid, m_pxAttacker->GetMeleeAttachment());
    Tolva_NetMsg::UnregisterAll();
    unsigned int const uSaved = ZT_Settings::GetBaseMissionHashID();
    for (unsigned int uMission : {0u, 0x0D578846u, 0x12345678u})
    {
        ZT_Settings::SetBaseMissionHashID(uMission);
        EXPECT_EQ(uMission, xDefaults.GetMissionBaseHash());
    }
    ZT_Settings::SetBaseMissionHashID(uSaved);
}

// The defaults on the victim's skin: a marker on a bone gives that bone, its
// offset and its turn; a marker on no bone, a missing marker or a guid
// without an actor gives none; the bone's pose is the actor's; body-part
// containers are client container attachments at their marker.
TEST_F(ZT_MeleeKillCamera, TheDefaultsFindTheHitMarkerOnItsBone)
{
    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("melee_skin", pxSkin));
    pxSkin->Initialise(0, 1);
    pxSkin->m_piParents[0] = -1;
    pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    auto* const pxMarkers = new Tolva_Hierarchy_Marker[2]{
        {{0.5f, 0.25f, 0.0f}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, 0u, H("Wound")},
        {{1.0f, 2.0f, 3.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, H("Loose")}};
    ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 2));
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.xPosition = Tolva_Vector_3(4.0f, 0.0f, 2.0f);
    xUpdate.auSkinIDs[0] = H("melee_skin");
    xUpdate.uAnimHash = Store::Still();
    m_pxVictim->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    ASSERT_NE(nullptr, m_pxVictim->GetAnimation());

    int iBone = -1;
    Tolva_Vector_3 xOffset;
    Tolva_Matrix_3x3 xTurn;
    ASSERT_TRUE(xDefaults.FindSkinMarker(kuVictim, H("Wound"), iBone, xOffset, xTurn));
    EXPECT_EQ(0, iBone);
    EXPECT_FLOAT_EQ(0.5f, xOffset.x);
    EXPECT_FLOAT_EQ(0.25f, xOffset.y);
    EXPECT_FLOAT_EQ(-1.0f, xTurn.GetColumn(0).y);
    EXPECT_FLOAT_EQ(1.0f, xTurn.GetColumn(1).x);
    EXPECT_FALSE(xDefaults.FindSkinMarker(kuVictim, H("Loose"), iBone, xOffset, xTurn));
    EXPECT_FALSE(xDefaults.FindSkinMarker(kuVictim, H("Missing"), iBone, xOffset, xTurn));
    EXPECT_FALSE(xDefaults.FindSkinMarker(kuVictim + 77u, H("Wound"), iBone, xOffset, xTurn));

    Tolva_Vector_3 xExpected, xGot;
    Tolva_Matrix_3x3 xExpectedTurn;
    ASSERT_TRUE(m_pxVictim->GetBonePosition(0, xExpected, &xExpectedTurn));
    ASSERT_TRUE(xDefaults.GetBonePose(kuVictim, 0, xGot, xTurn));
    EXPECT_FLOAT_EQ(xExpected.x, xGot.x);
    EXPECT_FLOAT_EQ(xExpected.z, xGot.z);
    EXPECT_FALSE(xDefaults.GetBonePose(kuVictim + 77u, 0, xGot, xTurn));
    EXPECT_FALSE(xDefaults.GetBonePose(kuVictim, 500, xGot, xTurn));

    // Body-part containers ride the victim's marker under their id until
    // removed; a second under the same id, a missing marker or no actor
    // makes none; what is still held goes with the neighbours.
    unsigned int const uId = ZT_Melee_Kill_Camera::kuContainerIdBase;
    ASSERT_TRUE(xDefaults.AttachContainer(kuVictim, H("Heart"), H("Wound"), H("Open"), uId));
    EXPECT_FALSE(xDefaults.AttachContainer(kuVictim, H("Heart"), H("Wound"), H("Open"), uId));
    EXPECT_FALSE(xDefaults.AttachContainer(kuVictim, H("Heart"), H("Missing"), H("Open"), uId + 1));
    EXPECT_FALSE(xDefaults.AttachContainer(kuVictim + 77u, H("Heart"), H("Wound"), H("Open"), uId + 1));
    EXPECT_EQ(1u, xDefaults.GetHeldContainerCount());
    Tolva_Vector_3 xMarker;
    ASSERT_TRUE(m_pxVictim->GetWorldSpaceMarkerPoint(H("Wound"), &xMarker, nullptr));
    ASSERT_TRUE(xDefaults.GetContainerPosition(kuVictim, uId, xGot));
    EXPECT_NEAR(0.0f, (xMarker - xGot).Magnitude(), 1e-4f);
    EXPECT_FALSE(xDefaults.GetContainerPosition(kuVictim, uId + 1, xGot));
    xDefaults.SetContainerState(kuVictim, uId, H("Broken"));
    xDefaults.SetContainerState(kuVictim, uId + 1, H("Broken"));
    xDefaults.DetachContainer(kuVictim, uId);
    xDefaults.DetachContainer(kuVictim, uId);
    EXPECT_EQ(0u, xDefaults.GetHeldContainerCount());
    EXPECT_FALSE(xDefaults.GetContainerPosition(kuVictim, uId, xGot));
    {
        ZT_Melee_Kill_Camera_Neighbours xShortLived;
        ASSERT_TRUE(xShortLived.AttachContainer(kuVictim, H("Heart"), H("Wound"), 0, uId));
    }
    Tolva_NetMsg::UnregisterAll();
}

namespace
{
// Hands out effect handles and keeps what each was made with; installed
// for its lifetime.
class EffectRecorder final : public Tolva_AnimationAttachment_Neighbours
{
public:
    EffectRecorder() { Tolva_AnimationAttachment_Neighbours::Install(this); }
    ~EffectRecorder() override { Tolva_AnimationAttachment_Neighbours::Install(nullptr); }
    EffectRecorder(EffectRecorder const&) = delete;
    EffectRecorder& operator=(EffectRecorder const&) = delete;
    unsigned int CreateEffect(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int uEffectHash, unsigned int,
                              unsigned int uExtra) override
    {
        m_auHashes.push_back(uEffectHash);
        m_auExtras.push_back(uExtra);
        return static_cast<unsigned int>(m_auHashes.size()) + 40u;
    }
    std::vector<unsigned int> m_auHashes;
    std::vector<unsigned int> m_auExtras;
};

int CountAttachments(Tolva_Animation const& rxAnimation)
{
    int iCount = 0;
    for (Tolva_AnimationAttachment const* px = rxAnimation.GetAttachments(); px; px = px->GetNext())
        ++iCount;
    return iCount;
}
} // namespace

// The default bone effect rides the actor's bone: its offset and turn are
// the world place and facing taken into the bone's frame (a turned bone
// shows a wrong frame at once); no effect, a bone outside the skin, a
// negative bone or a guid without an actor attach nothing.
TEST_F(ZT_MeleeKillCamera, TheDefaultBoneEffectRidesTheBone)
{
    ZT_Melee_Kill_Camera_Neighbours xDefaults;
    EffectRecorder xRecorder;
    using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
    Store const xStore;
    ASSERT_TRUE(xStore.IsReady());
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("melee_fx_skin", pxSkin));
    pxSkin->Initialise(0, 1);
    pxSkin->m_piParents[0] = -1;
    // A quarter turn about y, so the bone's frame differs from the world's.
    pxSkin->m_pxRestPose[0] = {{0.0f, 1.0f, 0.0f}, {0.0f, 0.70710678f, 0.0f, 0.70710678f}};
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, ZT_ServerEntity_Actor::kusClassID);
    Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
    xUpdate.fHealth = 1.0f;
    xUpdate.xPosition = Tolva_Vector_3(4.0f, 0.0f, 2.0f);
    xUpdate.auSkinIDs[0] = H("melee_fx_skin");
    xUpdate.uAnimHash = Store::Still();
    m_pxVictim->Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate, 1.0f, true, 168);
    Tolva_Animation* const pxAnimation = m_pxVictim->GetAnimation();
    ASSERT_NE(nullptr, pxAnimation);
    Tolva_Vector_3 xBone;
    Tolva_Matrix_3x3 xBoneTurn;
    ASSERT_TRUE(m_pxVictim->GetBonePosition(0, xBone, &xBoneTurn));
    int const iBefore = CountAttachments(*pxAnimation);

    struct Case
    {
        unsigned int uGuid;
        unsigned int uEffect;
        int iBone;
    };
    for (Case const& rxCase : {Case{kuVictim, 0u, 0}, Case{kuVictim, H("Spark"), 500}, Case{kuVictim, H("Spark"), -1},
                               Case{kuVictim + 77u, H("Spark"), 0}})
        xDefaults.PlayBoneEffect(rxCase.uGuid, rxCase.uEffect, rxCase.iBone, xBone, Tolva_Vector_3());
    EXPECT_EQ(iBefore, CountAttachments(*pxAnimation));
    EXPECT_TRUE(xRecorder.m_auHashes.empty());

    Tolva_Vector_3 const xPlace = xBone + Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xDefaults.PlayBoneEffect(kuVictim, H("Spark"), 0, xPlace, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(iBefore + 1, CountAttachments(*pxAnimation));
    ASSERT_EQ(1u, xRecorder.m_auHashes.size());
    EXPECT_EQ(H("Spark"), xRecorder.m_auHashes[0]);
    EXPECT_EQ(kuVictim, xRecorder.m_auExtras[0]);
    Tolva_AnimationAttachment_BoneRelativePFX const* pxEffect = nullptr;
    for (Tolva_AnimationAttachment* px = pxAnimation->GetAttachments(); px; px = px->GetNext())
        if (px->GetClassHash() == Tolva_AnimationAttachment_BoneRelativePFX::kuClassHash)
            pxEffect = static_cast<Tolva_AnimationAttachment_BoneRelativePFX const*>(px);
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_EQ(0, pxEffect->GetBoneID());
    EXPECT_EQ(41u, pxEffect->GetEffectHandle());
    // Back through the bone's pose, the offset lands on the place and the
    // turn's forward axis on the facing.
    Tolva_Vector_3 const xBack = xBone + xBoneTurn.Transform(pxEffect->GetBoneRelativePosition());
    EXPECT_NEAR(xPlace.x, xBack.x, 1e-4f);
    EXPECT_NEAR(xPlace.y, xBack.y, 1e-4f);
    EXPECT_NEAR(xPlace.z, xBack.z, 1e-4f);
    Tolva_Vector_3 const xForward =
        xBoneTurn.Transform(Tolva_AnimationAttachment_QuatMatrix(pxEffect->GetBoneRelativeOrientation()).GetColumn(2));
    EXPECT_NEAR(0.0f, xForward.x, 1e-4f);
    EXPECT_NEAR(0.0f, xForward.y, 1e-4f);
    EXPECT_NEAR(1.0f, xForward.z, 1e-4f);
    const_cast<Tolva_AnimationAttachment_BoneRelativePFX*>(pxEffect)->UnlinkAttachment(true);
    EXPECT_EQ(iBefore, CountAttachments(*pxAnimation));
    Tolva_NetMsg::UnregisterAll();
}

// The actor's melee attachment reaches the local player's melee kill camera
// through its camera handler; without a local player or handler nothing.
TEST_F(ZT_MeleeKillCamera, TheActorHandsItsMeleeAttachmentToTheCamera)
{
    ZT_ClientActor_AnimFlagNeighbours xActorDefaults;
    xActorDefaults.HandleMeleeCameraAttachment(*m_pxAttacker, 31);
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    ZT_Camera_Handler* const pxSaved = pxPlayer->GetCameraHandler();
    pxPlayer->SetCameraHandler(nullptr);
    xActorDefaults.HandleMeleeCameraAttachment(*m_pxAttacker, 31);
    ZT_Camera_Handler xHandler;
    pxPlayer->SetCameraHandler(&xHandler);
    xActorDefaults.HandleMeleeCameraAttachment(*m_pxAttacker, 31);
    EXPECT_EQ(31u, xHandler.GetMeleeKillCamera().GetAttachmentId());
    pxPlayer->SetCameraHandler(pxSaved);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}

} // namespace ZT_Melee_Kill_Camera_Test
