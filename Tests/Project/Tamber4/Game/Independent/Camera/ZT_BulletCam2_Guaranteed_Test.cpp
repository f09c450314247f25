// The concrete guaranteed sections: the view-firer startup (stance and
// marker refusals, the camera line's validation and shortening, mirroring)
// and the cutscene hand-over (lookup, activation message, constant view).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Startup.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"

namespace ZT_BulletCam2_Guaranteed_Test
{
static_assert(Tolva_GetHashID("Startup.ViewFirer") == ZT_BulletCam2_Guaranteed_Startup_ViewFirer::kuClassHash);

// The firer's markers come from its equipment's percept; sweeps along -x
// (start towards end) and +x (back) reach the fractions set; lines are
// clear unless blocked by name.
struct Neighbours : ZT_BulletCam2_Neighbours
{
    bool GetPerceptMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                          Tolva_Matrix_3x3* pxOrientation) override
    {
        if (uGuid != 7 || (uMarker != Tolva_GetHashID("Target") && uMarker != Tolva_GetHashID("Anchor")))
            return false;
        rxPosition = Tolva_Vector_3(0.0f, -1.5f, uMarker == Tolva_GetHashID("Target") ? 1.0f : 0.0f);
        if (pxOrientation)
            *pxOrientation = m_xTargetOrientation;
        return true;
    }
    Tolva_Vector_3 SweepBox(Sweep const& rxSweep) override
    {
        ++m_uSweeps;
        return rxSweep.xMove * (rxSweep.xMove.x < 0.0f ? m_fForward : m_fBackward);
    }
    bool IsLineClear(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int) override { return m_bLinesClear; }
    bool CrossesAIVisionRestriction(Tolva_Vector_3 const&, Tolva_Vector_3 const&) override { return false; }
    void PlayMuzzleFlashEffect(unsigned int uGuid, unsigned int uEffect) override { m_auFlashes.push_back(uGuid ^ uEffect); }
    bool CurrentHasSuppressorAttached(unsigned int) override { return m_bSuppressed; }
    unsigned int GetCutsceneEntityGuid(unsigned int uHash) override
    {
        return uHash == Tolva_GetHashID("Intro") ? 4321u : ZT_BulletCam2_Neighbours::GetCutsceneEntityGuid(uHash);
    }
    Tolva_Matrix_3x3 m_xTargetOrientation; // facing +z
    float m_fForward = 1.0f;
    float m_fBackward = 1.0f;
    bool m_bLinesClear = true;
    bool m_bSuppressed = false;
    unsigned int m_uSweeps = 0;
    std::vector<unsigned int> m_auFlashes;
};

void Add(Tolva_Blueprint& rxBP, unsigned int uName, float f)
{
    Tolva_Value xValue;
    xValue.SetValue(f);
    rxBP.AddParameter(uName, xValue);
}
void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
{
    Tolva_Value xValue;
    xValue.SetValue(u);
    rxBP.AddParameter(uName, xValue);
}
void AddBool(Tolva_Blueprint& rxBP, unsigned int uName, bool b)
{
    Tolva_Value xValue;
    xValue.SetValue(b);
    rxBP.AddParameter(uName, xValue);
}

class ZT_BulletCam2Guaranteed : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuPhaseType);
        m_pxType->GetBlueprints().AllocateBuckets(8);
        ZT_BulletCam2_Neighbours::Install(&m_xNeighbours);
        ZT_BulletCam2::RestoreTimeScale();
        m_pxFirer = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 7);
        m_pxFirer->SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f);
        // A straight shot along +z: the muzzle, a hit at 20 m.
        ZT_Ballistics_PathNodeExtended axNodes[2];
        axNodes[0].m_usType = 0x0001;
        axNodes[1].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
        axNodes[1].m_fDistance = 20.0f;
        axNodes[1].m_usType = 0x0024;
        axNodes[1].m_uEntityGuid = 500;
        ASSERT_TRUE(m_xCamera.SetPath(axNodes, 2, 7));
    }
    void TearDown() override
    {
        delete m_pxFirer;
        ZT_BulletCam2_Neighbours::Install(nullptr);
        ZT_BulletCam2::RestoreTimeScale();
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    Tolva_Blueprint& Phase(char const* szName, unsigned int uClass)
    {
        auto* const pxBP = new Tolva_Blueprint();
        unsigned int const uHash = Tolva_GetHashID(szName);
        pxBP->SetHashIDs(uHash, 0);
        AddHash(*pxBP, ZT_BulletCam2_Guaranteed_Section::kuClassParameter, uClass);
        m_pxType->GetBlueprints().Insert(uHash, pxBP);
        return *pxBP;
    }
    // A view-firer startup: 1 s, the bullet 2 m from the muzzle, the camera
    // 2 m then 3 m off the anchor along the aim turned 90 degrees (-x).
    Tolva_Blueprint& ViewFirerBP(char const* szName, bool bViewFromFirer)
    {
        Tolva_Blueprint& rxBP = Phase(szName, ZT_BulletCam2_Guaranteed_Startup_ViewFirer::kuClassHash);
        Add(rxBP, Tolva_GetHashID("Duration"), 1.0f);
        Add(rxBP, Tolva_GetHashID("TimeScale"), 0.25f);
        Add(rxBP, 0x41ACA56Bu, 2.0f);
        Add(rxBP, Tolva_GetHashID("Camera.Offset.Initial"), 2.0f);
        Add(rxBP, Tolva_GetHashID("Camera.Offset.Final"), 3.0f);
        Add(rxBP, 0x05E5DE52u, 0.5f);
        Add(rxBP, 0xAC5BBE08u, 90.0f);
        AddHash(rxBP, Tolva_GetHashID("Camera.Target"), Tolva_GetHashID("Target"));
        AddHash(rxBP, 0xFB68191Du, Tolva_GetHashID("Anchor"));
        AddHash(rxBP, 0x4800EFDFu, 0x100u);
        AddHash(rxBP, 0x3E05451Bu, 0x200u);
        AddBool(rxBP, 0x827C8D6Eu, bViewFromFirer);
        return rxBP;
    }
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* ViewFirer(Tolva_Blueprint const& rxBP, bool bSynchronised)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 0, bSynchronised))
            return static_cast<ZT_BulletCam2_Guaranteed_Startup_ViewFirer*>(pxSection);
        delete pxSection;
        return nullptr;
    }

    Tolva_BlueprintType* m_pxType = nullptr;
    Neighbours m_xNeighbours;
    ZT_BulletCam2 m_xCamera;
    ZT_ClientEntity_Actor* m_pxFirer = nullptr;
};

// ---- view firer --------------------------------------------------------------

TEST_F(ZT_BulletCam2Guaranteed, ViewFirerRefusesAProneFirerAndATargetFacingAway)
{
    Tolva_Blueprint const& rxPlain = ViewFirerBP("Plain", false);
    Tolva_Blueprint const& rxAllowed = ViewFirerBP("Allowed", true);
    struct Case
    {
        unsigned int uStance;
        Tolva_Blueprint const* pxBP;
        float fTargetYaw; // radians the target marker faces away from the shot
        bool bSynchronised;
        bool bAccepted;
    } const axCases[] = {
        {0, &rxPlain, 0.0f, false, true},
        {2, &rxPlain, 0.3f, false, true},
        {1, &rxPlain, 0.0f, false, false},  // prone, no switch
        {1, &rxAllowed, 0.0f, false, true}, // prone, switch set
        {0, &rxPlain, 0.4f, false, false},  // past 0.35 rad
        {0, &rxPlain, 0.4f, true, true},    // ... but synchronised
    };
    for (Case const& rxCase : axCases)
    {
        m_pxFirer->SetStance(rxCase.uStance);
        Tolva_Matrix_3x3& rxM = m_xNeighbours.m_xTargetOrientation;
        rxM = Tolva_Matrix_3x3();
        rxM.SetRow(2, Tolva_Vector_3(std::sin(rxCase.fTargetYaw), 0.0f, std::cos(rxCase.fTargetYaw)));
        ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSection = ViewFirer(*rxCase.pxBP, rxCase.bSynchronised);
        EXPECT_EQ(rxCase.bAccepted, pxSection != nullptr) << rxCase.uStance << " " << rxCase.fTargetYaw;
        delete pxSection;
    }
    // No firer: nothing to view.
    delete m_pxFirer;
    m_pxFirer = nullptr;
    EXPECT_EQ(nullptr, ViewFirer(rxPlain, false));
}

TEST_F(ZT_BulletCam2Guaranteed, ViewFirerCameraLineIsValidatedAndShortened)
{
    Tolva_Blueprint const& rxBP = ViewFirerBP("Line", false);
    struct Case
    {
        float fForward, fBackward;
        bool bLinesClear;
        bool bAccepted;
        float fInitial, fFinal; // the offsets kept
    } const axCases[] = {
        {1.0f, 1.0f, true, true, 2.0f, 3.0f},
        {0.6f, 0.0f, true, true, 2.0f, 2.6f}, // blocked at 60 %: the line ends there
        {0.0f, 0.7f, true, true, 2.3f, 3.0f}, // from the end: the line starts there
        {0.4f, 0.3f, true, false, 0.0f, 0.0f}, // neither side reaches the path blend
        {0.0f, 0.0f, true, false, 0.0f, 0.0f}, // blocked both ways
        {1.0f, 1.0f, false, false, 0.0f, 0.0f}, // the target cannot be seen
    };
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_fForward = rxCase.fForward;
        m_xNeighbours.m_fBackward = rxCase.fBackward;
        m_xNeighbours.m_bLinesClear = rxCase.bLinesClear;
        ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSection = ViewFirer(rxBP, false);
        ASSERT_EQ(rxCase.bAccepted, pxSection != nullptr) << rxCase.fForward << " " << rxCase.fBackward;
        if (!pxSection)
            continue;
        EXPECT_NEAR(rxCase.fInitial, pxSection->GetCameraOffsetInitial(), 1e-4f);
        EXPECT_NEAR(rxCase.fFinal, pxSection->GetCameraOffsetFinal(), 1e-4f);
        EXPECT_NEAR(1.0f, pxSection->GetSideDirection().x, 1e-5f);
        delete pxSection;
    }
    // A synchronised section keeps a line no side of which is free.
    m_xNeighbours.m_fForward = m_xNeighbours.m_fBackward = 0.0f;
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSynchronised = ViewFirer(rxBP, true);
    EXPECT_NE(nullptr, pxSynchronised);
    delete pxSynchronised;
}

TEST_F(ZT_BulletCam2Guaranteed, ViewFirerPlaysFromTheMuzzleAndMirrorsByRevalidating)
{
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSection = ViewFirer(ViewFirerBP("Play", false), false);
    ASSERT_NE(nullptr, pxSection);
    EXPECT_FALSE(pxSection->CanHaveStretchSection());
    EXPECT_EQ(0.0f, pxSection->GetDistanceFromTime(0.0f));
    EXPECT_NEAR(1.0f, pxSection->GetDistanceFromTime(0.5f), 1e-5f);
    // A suppressed weapon flashes its own way.
    m_xNeighbours.m_bSuppressed = true;
    pxSection->Begin();
    ASSERT_EQ(1u, m_xNeighbours.m_auFlashes.size());
    EXPECT_EQ(7u ^ 0x200u, m_xNeighbours.m_auFlashes[0]);
    EXPECT_TRUE(pxSection->Update(0.5f, 0.1f));
    EXPECT_EQ(0.25f, ZT_BulletCam2::s_fBulletCamTimeScale);
    // Half way: the bullet 1 m out from the muzzle, the camera 2.5 m off the
    // anchor on -x, looking at the target.
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxSection->UpdatePositions(0.5f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(1.0f, xBullet.z, 1e-4f);
    EXPECT_NEAR(-2.5f, xCamera.x, 1e-4f);
    EXPECT_NEAR(1.0f, xLook.z, 1e-5f);
    pxSection->InitialiseCameraSidedness();
    bool const bStart = pxSection->GetIsCameraStartRightSided();
    // Mirroring negates the side angle and validates the line again.
    unsigned int const uSweeps = m_xNeighbours.m_uSweeps;
    EXPECT_TRUE(pxSection->ToggleMirrorSection(false));
    EXPECT_GT(m_xNeighbours.m_uSweeps, uSweeps);
    EXPECT_NEAR(-1.5707964f, pxSection->GetSideAngle(), 1e-5f);
    EXPECT_NEAR(-1.0f, pxSection->GetSideDirection().x, 1e-5f);
    EXPECT_NE(bStart, pxSection->GetIsCameraStartRightSided());
    m_xNeighbours.m_fForward = m_xNeighbours.m_fBackward = 0.0f;
    EXPECT_FALSE(pxSection->ToggleMirrorSection(true));
    delete pxSection;
}

// ---- cutscene ----------------------------------------------------------------

TEST_F(ZT_BulletCam2Guaranteed, CutsceneHandsOverAtOnceWithoutAStretch)
{
    Tolva_Blueprint& rxMissing = Phase("Missing", ZT_BulletCam2_Guaranteed_Cutscene::kuClassHash);
    AddHash(rxMissing, ZT_BulletCam2_Guaranteed_Cutscene::kuCutsceneParameter, Tolva_GetHashID("Nowhere"));
    ZT_BulletCam2_Guaranteed_Section* const pxMissing = ZT_BulletCam2_Guaranteed_Section::Create(rxMissing);
    ASSERT_NE(nullptr, pxMissing);
    EXPECT_FALSE(pxMissing->Initialise(&m_xCamera, rxMissing, 1, false));
    delete pxMissing;

    Tolva_Blueprint& rxBP = Phase("Cut", ZT_BulletCam2_Guaranteed_Cutscene::kuClassHash);
    AddHash(rxBP, ZT_BulletCam2_Guaranteed_Cutscene::kuCutsceneParameter, Tolva_GetHashID("Intro"));
    Add(rxBP, Tolva_GetHashID("Duration"), 2.0f);
    Add(rxBP, Tolva_GetHashID("Camera.FieldOfView.Initial"), 30.0f);
    Add(rxBP, Tolva_GetHashID("Camera.FieldOfView.Final"), 90.0f);
    auto* const pxSection = static_cast<ZT_BulletCam2_Guaranteed_Cutscene*>(ZT_BulletCam2_Guaranteed_Section::Create(rxBP));
    ASSERT_NE(nullptr, pxSection);
    ASSERT_TRUE(pxSection->Initialise(&m_xCamera, rxBP, 1, true));
    EXPECT_EQ(4321u, pxSection->GetCutsceneEntity());
    for (float fTime : {0.0f, 1.0f, 2.0f})
        EXPECT_NEAR(30.0f * 0.017453292f, pxSection->GetFieldOfView(fTime), 1e-5f);
    // The first update activates the cutscene's entity and ends the sequence.
    m_xEntities.Create();
    Tolva_TestNetwork::g_xLog.clear();
    EXPECT_FALSE(pxSection->Update(0.1f, 0.1f));
    Tolva_Network::Update();
    std::string strLog;
    for (std::string const& rxLine : Tolva_TestNetwork::g_xLog)
        strLog += rxLine + "\n";
    EXPECT_NE(std::string::npos, strLog.find("3 to 4321 about 999")) << strLog;
    // A copy is a cutscene section of its own.
    ZT_BulletCam2_Guaranteed_Section* const pxCopy = pxSection->Duplicate();
    ASSERT_NE(nullptr, pxCopy);
    EXPECT_EQ(ZT_BulletCam2_Guaranteed_Cutscene::kuClassHash, pxCopy->GetClassHash());
    EXPECT_EQ(4321u, static_cast<ZT_BulletCam2_Guaranteed_Cutscene*>(pxCopy)->GetCutsceneEntity());
    delete pxCopy;
    delete pxSection;
}

// The default answer reads the loaded cutscene's end-message sender.
TEST_F(ZT_BulletCam2Guaranteed, CutsceneEntityIsTheLoadedCutscenesSender)
{
    ZT_BulletCam2_Neighbours xDefault;
    auto* const pxCutscene = new Tolva_Cutscene(Tolva_String("Outro"));
    pxCutscene->m_uNameHash = Tolva_GetHashID("Outro");
    pxCutscene->m_auWords[2] = 77;
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
    EXPECT_EQ(77u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Outro")));
    EXPECT_EQ(999u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Elsewhere")));
    pxCutscene->m_auWords[2] = 0;
    EXPECT_EQ(999u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Outro")));
    Tolva_Cutscene_System::s_xHandler.RemoveAllCutscenes();
}
} // namespace ZT_BulletCam2_Guaranteed_Test
