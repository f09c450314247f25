// The concrete guaranteed sections: the view-firer startup (stance and
// marker refusals, the camera line's validation and shortening, mirroring)
// and the cutscene hand-over (lookup, activation message, constant view).
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_CircleImpact.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ShrapnelKill.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Startup.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ViewBoth.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Statistics.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Instance.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"

namespace ZT_BulletCam2_Guaranteed_Test
{
// Checked while compiling: if the constant and the name drift apart the build stops, where
// otherwise blueprints carrying the hash of "Startup.ViewFirer" would no longer find this class.
static_assert(Tolva_GetHashID("Startup.ViewFirer") == ZT_BulletCam2_Guaranteed_Startup_ViewFirer::kuClassHash);

// The firer's markers come from its equipment's percept; sweeps along -x
// (start towards end) and +x (back) reach the fractions set; lines are
// clear unless blocked by name.
struct Neighbours : ZT_BulletCam2_Neighbours
{
    // Only guid 7 has markers, and only these two. Both sit 1.5 m up at x = 0, with "Target" 1 m
    // further along +z than "Anchor", and both share one orientation. Any other request returns
    // false and leaves the outputs untouched.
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
    // Gives back the part of the move that is free. A move of (-1, 0, 0) with m_fForward at 0.6
    // returns (-0.6, 0, 0). A move with no x component counts as backward. The counter lets a test
    // prove that a line was swept again.
    Tolva_Vector_3 SweepBox(Sweep const& rxSweep) override
    {
        ++m_uSweeps;
        return rxSweep.xMove * (rxSweep.xMove.x < 0.0f ? m_fForward : m_fBackward);
    }
    // A line reaching below the floor (m_fFloor; up is -y) is blocked.
    bool IsLineClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, unsigned int) override
    {
        // Both ends are compared with the floor, and a larger y is lower. With the floor at 0.01,
        // a point at y = -1.5 passes and one at y = 0.2 blocks the line. The default floor of 1e30
        // blocks nothing.
        return m_bLinesClear && !(rxFrom.y > m_fFloor) && !(rxTo.y > m_fFloor);
    }
    bool CrossesAIVisionRestriction(Tolva_Vector_3 const&, Tolva_Vector_3 const&) override { return false; }
    // Guid and effect are folded into one number, so a test can check both at once: the suppressed
    // flash of firer 7 is recorded as 7 ^ 0x200.
    void PlayMuzzleFlashEffect(unsigned int uGuid, unsigned int uEffect) override { m_auFlashes.push_back(uGuid ^ uEffect); }
    bool CurrentHasSuppressorAttached(unsigned int) override { return m_bSuppressed; }
    // Only "Intro" is answered here. Other hashes go on to the base class, so its lookup among the
    // loaded cutscenes stays in use.
    unsigned int GetCutsceneEntityGuid(unsigned int uHash) override
    {
        return uHash == Tolva_GetHashID("Intro") ? 4321u : ZT_BulletCam2_Neighbours::GetCutsceneEntityGuid(uHash);
    }
    // The victim's body-part markers, by hash.
    bool GetEntityMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                         Tolva_Matrix_3x3* pxOrientation) override
    {
        // The first entry with this guid and hash wins. A test that moves a marker has to erase
        // the old entry first, as Stand and Firer do, or the old place keeps being returned.
        for (Marker const& rxMarker : m_axMarkers)
            if (rxMarker.uGuid == uGuid && rxMarker.uHash == uMarker)
            {
                rxPosition = rxMarker.xAt;
                if (pxOrientation)
                    *pxOrientation = rxMarker.xOrientation;
                return true;
            }
        return false;
    }
    // The same axis is returned whatever the guid or attachment; a test turns the attachment by
    // setting m_xAttachmentFacing.
    bool GetAttachmentFacing(unsigned int, int, Tolva_Vector_3& rxAxis) override
    {
        rxAxis = m_xAttachmentFacing;
        return true;
    }
    // This and the calls around it record what the section asked for, in call order. The container
    // is always reported as attached, so the section goes on to set states on it and detach it
    // later.
    bool AttachBodyPartContainer(unsigned int uGuid, unsigned int uContainer, unsigned int, unsigned int uState,
                                 unsigned int uIdentifier) override
    {
        m_axContainers.push_back({uGuid, uContainer, uState, uIdentifier});
        return true;
    }
    void DetachBodyPartContainer(unsigned int, unsigned int uIdentifier) override { m_auDetached.push_back(uIdentifier); }
    void ApplyDamageMapsNearContainer(unsigned int, unsigned int uIdentifier) override { m_auDamageMaps.push_back(uIdentifier); }
    void SetBodyPartContainerState(unsigned int, unsigned int uIdentifier, unsigned int uState) override
    {
        m_axStates.push_back({uIdentifier, uState});
    }
    bool AttachWound(unsigned int uVictim, unsigned int uModel, unsigned int uContainer, int iBone, Tolva_Vector_3 const& rxAt,
                     Tolva_Matrix_3x3 const& rxOrientation) override
    {
        m_axWounds.push_back({uVictim, uModel, uContainer, iBone, rxAt, rxOrientation});
        return true;
    }
    // One record for each wound asked for. The tests read the entry wound from the front of the
    // list and the exit wound from the back.
    struct Wound
    {
        unsigned int uVictim, uModel, uContainer;
        int iBone;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation;
    };
    std::vector<Wound> m_axWounds;
    // Guid and attachment are packed in decimal: attachment 2 of victim 500 is recorded as 5002.
    // This stays readable for attachment numbers of one digit.
    void DestroyAttachment(unsigned int uGuid, int iAttachment) override { m_aiDestroyed.push_back(static_cast<int>(uGuid) * 10 + iAttachment); }
    std::vector<std::pair<unsigned int, unsigned int>> m_axStates;
    std::vector<int> m_aiDestroyed;
    // A sound that is not the main one is stored as its complement, so the list shows both which
    // sound was played and how. Sound 0x52 played as not main appears as ~0x52.
    void PlayImpactSound(unsigned int uSound, Tolva_Vector_3 const&, bool bMain, bool) override
    {
        m_auSounds.push_back(bMain ? uSound : ~uSound);
    }
    void ReleaseDeferredMessagesUpTo(int iPosition, unsigned int) override { m_aiReleased.push_back(iPosition); }
    struct Marker
    {
        // With this constructor three values in braces are enough to add a marker, and the
        // orientation falls back to identity. A test that needs a turned marker sets xOrientation
        // afterwards.
        Marker(unsigned int uMarkerGuid, unsigned int uMarkerHash, Tolva_Vector_3 const& rxAt,
               Tolva_Matrix_3x3 const& rxOrientation = Tolva_Matrix_3x3())
            : uGuid(uMarkerGuid), uHash(uMarkerHash), xAt(rxAt), xOrientation(rxOrientation)
        {
        }
        unsigned int uGuid, uHash;
        Tolva_Vector_3 xAt;
        Tolva_Matrix_3x3 xOrientation; // identity unless a test turns it
    };
    struct Container
    {
        unsigned int uGuid, uContainer, uState, uIdentifier;
    };
    std::vector<Marker> m_axMarkers;
    Tolva_Vector_3 m_xAttachmentFacing{0.0f, 0.0f, -1.0f};
    std::vector<Container> m_axContainers;
    std::vector<unsigned int> m_auDetached;
    std::vector<unsigned int> m_auDamageMaps;
    std::vector<unsigned int> m_auSounds;
    std::vector<int> m_aiReleased;
    // The explosive's damage containers and the bystanders near it.
    bool GetDamageContainers(unsigned int uGuid, DamageContainer* pxOut, unsigned int uMax, unsigned int& ruCount) override
    {
        // Entity 500 is the only one with containers, and only while m_bContainer is set. On
        // refusal ruCount is not written. Otherwise it restarts at 0 and stops at uMax, so the
        // caller's array is never overrun.
        if (uGuid != 500 || !m_bContainer)
            return false;
        ruCount = 0;
        for (DamageContainer const& rxContainer : m_axDamageContainers)
            if (ruCount < uMax)
                pxOut[ruCount++] = rxContainer;
        return true;
    }
    unsigned int FindActorsInBox(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int* puOut, unsigned int uMax) override
    {
        // The box is ignored and all bystanders are offered, up to uMax. Deciding who is too near,
        // too far or no actor at all is therefore left to the section under test.
        unsigned int u = 0;
        for (unsigned int uGuid : m_auBystanders)
            if (u < uMax)
                puOut[u++] = uGuid;
        return u;
    }
    int GetMarkerBone(unsigned int, unsigned int) override { return 5; }
    // The x-ray view: begun when m_bXRayTaken, ended, skin elements.
    struct XRayBegin
    {
        unsigned int uVictim;
        XRayValues xValues;
        Tolva_Vector_3 xCentre;
    };
    // The request is recorded even when it is refused, so a test can tell a view that was never
    // asked for from one that was asked for and not taken.
    bool BeginXRay(unsigned int uVictim, XRayValues const& rxValues, Tolva_Vector_3 const& rxCentre, Tolva_Animation*) override
    {
        m_axXRayBegins.push_back({uVictim, rxValues, rxCentre});
        return m_bXRayTaken;
    }
    void EndXRay(unsigned int uVictim) override { m_auXRayEnded.push_back(uVictim); }
    void SetSkinElementVisible(unsigned int uGuid, int iElement, bool bVisible) override
    {
        m_axSkinElements.push_back({uGuid, iElement, bVisible});
    }
    struct SkinElement
    {
        unsigned int uGuid;
        int iElement;
        bool bVisible;
        // The defaulted comparison works member by member and lets a whole vector of skin changes
        // be compared in one expectation, order included.
        bool operator==(SkinElement const&) const = default;
    };
    bool m_bXRayTaken = true;
    std::vector<XRayBegin> m_axXRayBegins;
    std::vector<unsigned int> m_auXRayEnded;
    std::vector<SkinElement> m_axSkinElements;
    // Every effect gets the handle 77. Finding 77 in m_auStopped later proves that the section
    // stopped the effect it had started itself.
    unsigned int CreateParticleEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        m_auEffects.push_back(uEffect);
        return 77;
    }
    void StopParticleEffect(unsigned int uHandle) override { m_auStopped.push_back(uHandle); }
    // The fragments' models the victim's x-ray draws (victim, model).
    void AddFragmentToXRay(unsigned int uVictim, Tolva_Animation* pxModel) override { m_axXRayFragments.emplace_back(uVictim, pxModel); }
    // Added and removed models are kept in separate lists, so a test can compare each with the
    // fragments in flight and see that every model drawn was let go again.
    void RemoveFragmentFromXRay(unsigned int uVictim, Tolva_Animation const* pxModel) override
    {
        m_axXRayFragmentsLetGo.emplace_back(uVictim, pxModel);
    }
    std::vector<std::pair<unsigned int, Tolva_Animation const*>> m_axXRayFragments, m_axXRayFragmentsLetGo;
    bool m_bContainer = false;
    std::vector<DamageContainer> m_axDamageContainers;
    std::vector<unsigned int> m_auBystanders;
    std::vector<unsigned int> m_auEffects;
    std::vector<unsigned int> m_auStopped;
    Tolva_Matrix_3x3 m_xTargetOrientation; // facing +z
    // Shares of a sweep that are free, from 0 (blocked at once) to 1 (the whole way). Two values
    // are needed because the camera line is tried from both of its ends.
    float m_fForward = 1.0f;
    float m_fBackward = 1.0f;
    bool m_bLinesClear = true;
    float m_fFloor = 1e30f;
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
// The helpers are named by type instead of being overloads, so each call spells out the type
// stored in the value. A literal such as 4 then cannot silently become a hash where an integer is
// meant.
void AddBool(Tolva_Blueprint& rxBP, unsigned int uName, bool b)
{
    Tolva_Value xValue;
    xValue.SetValue(b);
    rxBP.AddParameter(uName, xValue);
}
void AddInt(Tolva_Blueprint& rxBP, unsigned int uName, int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    rxBP.AddParameter(uName, xValue);
}

// Common ground for every section test: a local server, the blueprint type the phases live in,
// recording neighbours and a camera with a path. Tests write a phase blueprint, let the section
// factory build the class it names, and initialise it against m_xCamera. The neighbours then show
// what the section asked of the world. The later fixtures add a victim, a probe for the camera's
// turn or a bystander on top.
class ZT_BulletCam2Guaranteed : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        // The blueprint system has to run before a type can be created in it, and the type needs
        // its buckets before Phase inserts anything.
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuPhaseType);
        m_pxType->GetBlueprints().AllocateBuckets(8);
        ZT_BulletCam2_Neighbours::Install(&m_xNeighbours);
        // The time scale is static and is changed by a section's Update, so it is restored both
        // before and after each test to keep one test from slowing the next.
        ZT_BulletCam2::RestoreTimeScale();
        // Guid 7 is the firer throughout: the markers answer to it and SetPath below names it as
        // the shooter.
        m_pxFirer = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 7);
        m_pxFirer->SetAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f);
        // A straight shot along +z: the muzzle, a hit at 20 m.
        ZT_Ballistics_PathNodeExtended axNodes[2];
        // Distance and position are set separately and have to agree; here both say 20 m along +z.
        // The hit's guid, 500, is the entity the later fixtures fill with a victim.
        axNodes[0].m_usType = 0x0001;
        axNodes[1].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
        axNodes[1].m_fDistance = 20.0f;
        axNodes[1].m_usType = 0x0024;
        axNodes[1].m_uEntityGuid = 500;
        ASSERT_TRUE(m_xCamera.SetPath(axNodes, 2, 7));
    }
    void TearDown() override
    {
        // A test may already have deleted the firer and set the pointer to null, which delete
        // accepts. The neighbours are members of this fixture, so they are withdrawn before it
        // goes.
        delete m_pxFirer;
        ZT_BulletCam2_Neighbours::Install(nullptr);
        ZT_BulletCam2::RestoreTimeScale();
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Adds a phase blueprint under the hash of its name. The class parameter is what
    // ZT_BulletCam2_Guaranteed_Section::Create reads to choose the class. The blueprint is handed
    // to the type and is not deleted here, and the returned reference lets callers add more. Each
    // name is used once within a test.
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
        // The numbers are chosen for easy sums. The camera's line runs from 2 m to 3 m, so a point
        // at share s of it lies at 2 + s. The bullet covers its 2 m in the section's one second.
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
    // Builds and initialises in one go. A refused section is deleted and null is returned, so
    // tests read null as "refused". The cast is made only after the factory has built the class
    // the blueprint names. The caller owns what comes back.
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* ViewFirer(Tolva_Blueprint const& rxBP, bool bSynchronised)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 0, bSynchronised))
            return static_cast<ZT_BulletCam2_Guaranteed_Startup_ViewFirer*>(pxSection);
        delete pxSection;
        return nullptr;
    }

    // The type belongs to the blueprint system and goes with its Shutdown. The firer is a plain
    // owning pointer because one test has to delete it half way through.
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
    // The rows come in pairs around each rule: a yaw of 0.3 and one of 0.4 on either side of 0.35
    // rad, prone without and with the switch, and the refused yaw again as synchronised, which
    // accepts it.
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
        // Column 2 is the marker's local z. At a yaw of 0.4 it is (0.389, 0, 0.921), which stands
        // 0.4 rad from the shot's +z.
        rxM.SetColumn(2, Tolva_Vector_3(std::sin(rxCase.fTargetYaw), 0.0f, std::cos(rxCase.fTargetYaw)));
        ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSection = ViewFirer(*rxCase.pxBP, rxCase.bSynchronised);
        EXPECT_EQ(rxCase.bAccepted, pxSection != nullptr) << rxCase.uStance << " " << rxCase.fTargetYaw;
        delete pxSection;
    }
    // No firer: nothing to view.
    delete m_pxFirer;
    // Cleared so that TearDown's delete finds null and does not free the firer twice.
    m_pxFirer = nullptr;
    EXPECT_EQ(nullptr, ViewFirer(rxPlain, false));
}

TEST_F(ZT_BulletCam2Guaranteed, ViewFirerCameraLineIsValidatedAndShortened)
{
    Tolva_Blueprint const& rxBP = ViewFirerBP("Line", false);
    // With offsets 2 and 3, a forward share of 0.6 ends the line at 2 + 0.6 = 2.6, and a backward
    // share of 0.7 starts it at 3 - 0.7 = 2.3. The blueprint's path blend is 0.5, so shares of 0.4
    // and 0.3 both fall short and the section is refused.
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
        // An assertion and not an expectation, because the checks below use the section. A refused
        // one is null and is skipped.
        ASSERT_EQ(rxCase.bAccepted, pxSection != nullptr) << rxCase.fForward << " " << rxCase.fBackward;
        if (!pxSection)
            continue;
        EXPECT_NEAR(rxCase.fInitial, pxSection->GetCameraOffsetInitial(), 1e-4f);
        EXPECT_NEAR(rxCase.fFinal, pxSection->GetCameraOffsetFinal(), 1e-4f);
        // The side direction reads +1 in x while the camera stands on -x: the offset is laid off
        // against it. A change of sign in one of the two has to be matched in the other.
        EXPECT_NEAR(1.0f, pxSection->GetSideDirection().x, 1e-5f);
        delete pxSection;
    }
    // A synchronised section keeps a line no side of which is free.
    m_xNeighbours.m_fForward = m_xNeighbours.m_fBackward = 0.0f;
    // Both sweeps now give 0, the same state that was refused in the table. A receiver has to show
    // what the firer's machine chose, so the synchronised section is kept all the same.
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSynchronised = ViewFirer(rxBP, true);
    EXPECT_NE(nullptr, pxSynchronised);
    delete pxSynchronised;
}

TEST_F(ZT_BulletCam2Guaranteed, ViewFirerPlaysFromTheMuzzleAndMirrorsByRevalidating)
{
    ZT_BulletCam2_Guaranteed_Startup_ViewFirer* const pxSection = ViewFirer(ViewFirerBP("Play", false), false);
    ASSERT_NE(nullptr, pxSection);
    EXPECT_FALSE(pxSection->CanHaveStretchSection());
    // The startup begins at the muzzle, so time 0 gives exactly 0 m. Half of the one second gives
    // half of the 2 m.
    EXPECT_EQ(0.0f, pxSection->GetDistanceFromTime(0.0f));
    EXPECT_NEAR(1.0f, pxSection->GetDistanceFromTime(0.5f), 1e-5f);
    // A suppressed weapon flashes its own way.
    m_xNeighbours.m_bSuppressed = true;
    // The flash is played by Begin, so the suppressor has to be set before it. With it the second
    // effect, 0x200, is played in place of 0x100.
    pxSection->Begin();
    ASSERT_EQ(1u, m_xNeighbours.m_auFlashes.size());
    EXPECT_EQ(7u ^ 0x200u, m_xNeighbours.m_auFlashes[0]);
    EXPECT_TRUE(pxSection->Update(0.5f, 0.1f));
    // Update applies the phase's TimeScale to the camera's static time scale, and that is why the
    // fixture restores it afterwards.
    EXPECT_EQ(0.25f, ZT_BulletCam2::GetBulletCamTimeScale());
    // Half way: the bullet 1 m out from the muzzle, the camera 2.5 m off the
    // anchor on -x, looking at the target.
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    // Half way along the line from 2 to 3 is 2.5 m, laid off on -x. The look-at point is the
    // "Target" marker at z = 1, not the bullet, which happens to be at z = 1 as well.
    pxSection->UpdatePositions(0.5f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(1.0f, xBullet.z, 1e-4f);
    EXPECT_NEAR(-2.5f, xCamera.x, 1e-4f);
    EXPECT_NEAR(1.0f, xLook.z, 1e-5f);
    // The sidedness is worked out on request. It is set up here first, so that the value
    // remembered in bStart can be compared after mirroring.
    pxSection->InitialiseCameraSidedness();
    bool const bStart = pxSection->GetIsCameraStartRightSided();
    // Mirroring negates the side angle and validates the line again.
    unsigned int const uSweeps = m_xNeighbours.m_uSweeps;
    // The angle goes from 90 to -90 degrees, -1.5707964 rad, and the side direction changes sign
    // with it. The sweep count must grow because the mirrored line runs through other space, and
    // the old result says nothing about it.
    EXPECT_TRUE(pxSection->ToggleMirrorSection(false));
    EXPECT_GT(m_xNeighbours.m_uSweeps, uSweeps);
    EXPECT_NEAR(-1.5707964f, pxSection->GetSideAngle(), 1e-5f);
    EXPECT_NEAR(-1.0f, pxSection->GetSideDirection().x, 1e-5f);
    EXPECT_NE(bStart, pxSection->GetIsCameraStartRightSided());
    m_xNeighbours.m_fForward = m_xNeighbours.m_fBackward = 0.0f;
    // With both sweeps blocked the mirrored line fails its check, and the toggle reports that with
    // false.
    EXPECT_FALSE(pxSection->ToggleMirrorSection(true));
    delete pxSection;
}

// ---- cutscene ----------------------------------------------------------------

TEST_F(ZT_BulletCam2Guaranteed, CutsceneHandsOverAtOnceWithoutAStretch)
{
    // "Nowhere" is known neither to the test's neighbours nor among loaded cutscenes, so
    // Initialise refuses. Without an entity to activate there would be nothing to hand over to.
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
    // The final field of view is 90 degrees, but the section stays at its initial 30 degrees,
    // 0.5236 rad, at the start, the middle and the end.
    for (float fTime : {0.0f, 1.0f, 2.0f})
        EXPECT_NEAR(30.0f * 0.017453292f, pxSection->GetFieldOfView(fTime), 1e-5f);
    // The first update activates the cutscene's entity and ends the sequence.
    m_xEntities.Create();
    // The log and the hand-over count are static, so they are cleared just before the one update
    // that is under test.
    Tolva_TestNetwork::g_xLog.clear();
    ZT_BulletCam2_Guaranteed_Cutscene::Test_Reset();
    // False tells the camera that the sequence is over. The activation goes out as a network
    // message, which reaches the log only once Tolva_Network::Update has run.
    EXPECT_FALSE(pxSection->Update(0.1f, 0.1f));
    EXPECT_EQ(1u, ZT_BulletCam2_Guaranteed_Cutscene::GetNumHandovers());
    Tolva_Network::Update();
    std::string strLog;
    // The lines are joined so that a failed search prints the whole log.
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
    // The base class is used directly here, since the fixture's neighbours answer for "Intro"
    // themselves and would hide the default lookup.
    ZT_BulletCam2_Neighbours xDefault;
    auto* const pxCutscene = new Tolva_Cutscene(Tolva_String("Outro"));
    pxCutscene->m_uNameHash = Tolva_GetHashID("Outro");
    // Word 2 is where the default lookup reads the sender from. 999 is the answer for no entity;
    // it is returned both for an unknown cutscene and, further down, for a known one whose word 2
    // is 0.
    pxCutscene->m_auWords[2] = 77;
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
    EXPECT_EQ(77u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Outro")));
    EXPECT_EQ(999u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Elsewhere")));
    pxCutscene->m_auWords[2] = 0;
    EXPECT_EQ(999u, xDefault.GetCutsceneEntityGuid(Tolva_GetHashID("Outro")));
    // The handler is static, so the cutscene is removed again before another test can find it.
    Tolva_Cutscene_System::s_xHandler.RemoveAllCutscenes();
}

// ---- hit ---------------------------------------------------------------------

// A hit section with nothing of its own.
class PlainHit final : public ZT_BulletCam2_Guaranteed_Hit
{
public:
    // A class hash of its own keeps the test class apart from the sections the game registers.
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Test.PlainHit");
    unsigned int GetClassHash() const override { return kuClassHash; }
};
// The functor registers PlainHit with the section factory while the program starts, before any
// test runs. Without it Create would have no class to build for kuClassHash.
Tolva_AbstractClassFactory_CreationFunctor<PlainHit, ZT_BulletCam2_Guaranteed_Section>
    s_xPlainHitFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(), PlainHit::kuClassHash);

// Attachment 0 of the victim is a helmet whose body-part data limit the
// angle it may be hit at (60 degrees); attachment 1 lets the bullet
// through.
struct Attachments : ZT_EntityDamage_IntakeNeighbours
{
    Attachments()
    {
        // Each blueprint names its body-part data under "BulletCam". Those names have to match the
        // parts that the hit fixture's SetUp, or the test itself, adds to the body-part type.
        m_axBPs[0].SetHashIDs(1, 0);
        AddHash(m_axBPs[0], Tolva_GetHashID("BulletCam"), Tolva_GetHashID("HelmetPart"));
        m_axBPs[1].SetHashIDs(2, 0);
        AddHash(m_axBPs[1], Tolva_GetHashID("BulletCam"), Tolva_GetHashID("ThroughPart"));
        // Attachment 2: a charge of an explosive item type.
        m_axBPs[2].SetHashIDs(3, 0);
        AddHash(m_axBPs[2], Tolva_GetHashID("BulletCam"), Tolva_GetHashID("ChargePart"));
        // Only attachment 2 names an item type, and "Satchel" is the one type GetItemType knows.
        // This is what makes the charge explosive and leaves the helmet and the through attachment
        // plain.
        AddHash(m_axBPs[2], 0x22A5B7D3u, Tolva_GetHashID("Satchel"));
    }
    Tolva_Blueprint const* GetAttachmentBP(unsigned int, int iAttachment) const override
    {
        // The range check also covers -1, the index a node carries when no attachment was hit.
        return iAttachment >= 0 && iAttachment < 3 ? &m_axBPs[iAttachment] : nullptr;
    }
    bool GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const override
    {
        // Unknown item types return false and leave rxOut as it was.
        if (uHash != Tolva_GetHashID("Satchel"))
            return false;
        rxOut.uHash = uHash;
        rxOut.uTypeFlags = ZT_EntityDamage_IntakeItemType::kuFlagExplosive;
        return true;
    }
    Tolva_Blueprint m_axBPs[3];
};

// A victim (guid 500) hit at z = 20 and leaving at z = 20.5, with a group
// of body parts: four boxes on the line (z 20.1 to 20.4), one beside it.
class ZT_BulletCam2Hit : public ZT_BulletCam2Guaranteed
{
protected:
    static constexpr unsigned int kuActorType = Tolva_GetHashID("TestActors");
    void SetUp() override
    {
        // The base fixture comes first because it starts the blueprint system in which the types
        // below are created.
        ZT_BulletCam2Guaranteed::SetUp();
        m_pxParts = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType);
        m_pxParts->GetBlueprints().AllocateBuckets(16);
        Tolva_BlueprintType* const pxActors = Tolva_Blueprint_System::CreateType(kuActorType);
        pxActors->GetBlueprints().AllocateBuckets(4);
        auto* const pxVictimBP = new Tolva_Blueprint();
        pxVictimBP->SetHashIDs(Tolva_GetHashID("Soldier"), 0);
        // The victim's blueprint names the group "Body", and the parts name "Body" as their
        // parent. The hit section gets from the victim to its parts through these two references.
        AddHash(*pxVictimBP, ZT_BulletCam2_Guaranteed_Hit::kuBodyPartGroupParameter, Tolva_GetHashID("Body"));
        pxActors->GetBlueprints().Insert(Tolva_GetHashID("Soldier"), pxVictimBP);
        Part("Body", 0, 0.0f, 0.0f);
        char const* const aszParts[] = {"Heart", "Lung", "Liver", "Spine"};
        // The centres lie at z = 20.1, 20.2, 20.3 and 20.4, all between the entry at 20 and the
        // exit at 20.5. "Arm" shares a depth with "Lung" but stands 1 m aside, far outside its
        // half-width of 0.05.
        for (int i = 0; i < 4; ++i)
            Part(aszParts[i], Tolva_GetHashID("Body"), 0.0f, 20.1f + 0.1f * static_cast<float>(i));
        Part("Arm", Tolva_GetHashID("Body"), 1.0f, 20.2f);
        Part("HelmetPart", 0, 0.0f, 0.0f);
        Add(Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType,
                                                         Tolva_GetHashID("HelmetPart")),
            0x992AD69Bu, 60.0f);
        Tolva_Blueprint& rxThrough = Part("ThroughPart", 0, 0.0f, 0.0f);
        AddBool(rxThrough, 0x9ABFCA52u, true);
        // Linking turns the parent hashes into the group's children, so it has to follow the last
        // Part call. A test that adds parts to the group later links again.
        Tolva_Blueprint_System::EstablishAllLinkage(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType);
        m_pxVictim = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 500);
        m_pxVictim->SetBlueprint(kuActorType, Tolva_GetHashID("Soldier"));
        ZT_EntityDamage_IntakeNeighbours::Install(&m_xAttachments);
        // Replaces the base fixture's path of two nodes with one that enters and leaves the
        // victim, here with no attachment hit.
        SetShot(-1);
        m_xCamera.SetShotTicket(3);
    }
    void TearDown() override
    {
        // The attachments are a member of this fixture and are withdrawn first. The victim goes
        // before the base fixture closes the server it was created on.
        ZT_EntityDamage_IntakeNeighbours::Install(nullptr);
        delete m_pxVictim;
        ZT_BulletCam2Guaranteed::TearDown();
    }
    // This member hides the free function of the same name, so calls inside the class that mean
    // the free one have to spell out the namespace. It takes a pointer because a blueprint lookup
    // returns one.
    Tolva_Blueprint* Add(Tolva_Blueprint* pxBP, unsigned int uName, float f)
    {
        ZT_BulletCam2_Guaranteed_Test::Add(*pxBP, uName, f);
        return pxBP;
    }
    // A part (a 0.1 m box, or fHalfZ each way along its local z) on a marker
    // named after it at (x, 0, z).
    Tolva_Blueprint& Part(char const* szName, unsigned int uParent, float fX, float fZ, float fHalfZ = 0.05f)
    {
        // One hash serves as the part's key, as its "Location" marker and as the start of its
        // container's name, so "Heart" gets the container "Heart.Organ". The blueprint is handed
        // over to the type.
        auto* const pxBP = new Tolva_Blueprint();
        unsigned int const uHash = Tolva_GetHashID(szName);
        pxBP->SetHashIDs(uHash, uParent);
        AddHash(*pxBP, Tolva_GetHashID("Location"), uHash);
        for (unsigned int uExtent : {0xF1543DD3u, 0x263A7914u})
            ZT_BulletCam2_Guaranteed_Test::Add(*pxBP, uExtent, 0.05f);
        ZT_BulletCam2_Guaranteed_Test::Add(*pxBP, 0x5B20B455u, fHalfZ);
        AddHash(*pxBP, Tolva_GetHashID("Container"), Tolva_ConcatenateHashID(uHash, ".Organ"));
        m_pxParts->GetBlueprints().Insert(uHash, pxBP);
        // The marker is added to victim 500 at the end of the list, so straight after a Part call
        // the back of m_axMarkers is that part's marker. Some tests rely on this to turn it.
        m_xNeighbours.m_axMarkers.push_back({500, uHash, Tolva_Vector_3(fX, 0.0f, fZ)});
        return *pxBP;
    }
    // Muzzle, impact on the victim (attachment iAttachment), exit, and a
    // later hit on the same victim.
    void SetShot(int iAttachment, unsigned int uDamagedPart = 0, int iEntryBone = -1, int iExitBone = -1)
    {
        ZT_Ballistics_PathNodeExtended axNodes[4];
        axNodes[0].m_usType = 0x0001;
        // Node 1 is the entry at 20 m, node 2 the exit at 20.5 m and node 3 a second hit on the
        // same victim at 30 m. The muzzle carries 999, which stands for no entity.
        float const afAt[] = {0.0f, 20.0f, 20.5f, 30.0f};
        unsigned short const ausTypes[] = {0x0001, 0x0024, 0x0044, 0x0024};
        for (unsigned int u = 0; u < 4; ++u)
        {
            axNodes[u].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, afAt[u]);
            axNodes[u].m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
            axNodes[u].m_fDistance = afAt[u];
            axNodes[u].m_usType = ausTypes[u];
            axNodes[u].m_uEntityGuid = u ? 500u : 999u;
        }
        axNodes[1].m_iAttachmentIndex = iAttachment;
        axNodes[1].m_iBoneIndex = iEntryBone;
        axNodes[2].m_iBoneIndex = iExitBone;
        // A hash of 0 means no damaged part, and the count then stays 0, so the zero written into
        // the array is not taken for a part.
        axNodes[1].m_uDamagedPartCount = uDamagedPart ? 1u : 0u;
        axNodes[1].m_auDamagedParts[0] = uDamagedPart;
        // The look-ahead index 2 points at the exit node. Together with the message offset of 1 it
        // gives 3, the position up to which messages are released at the impact.
        axNodes[1].m_ucLookAheadIndex = 2;
        axNodes[1].m_uMessageOffset = 1;
        ASSERT_TRUE(m_xCamera.SetPath(axNodes, 4, 7));
    }
    // A 1 s hit: impact at 0.2 s, exit at 0.6 s (or as given).
    Tolva_Blueprint& HitBP(char const* szName, float fImpact, float fExit, unsigned int uClass = PlainHit::kuClassHash)
    {
        Tolva_Blueprint& rxBP = Phase(szName, uClass);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Duration"), 1.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("TimeScale"), 0.5f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x1B1048A2u, 0.1f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x301611F9u, -1.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x41ACA56Bu, 1.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Duration.ImpactTime"), fImpact);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Duration.ExitTime"), fExit);
        AddHash(rxBP, 0x4347BF02u, 0x51u);
        AddHash(rxBP, Tolva_GetHashID("Sound.Impact.Entry"), 0x52u);
        AddHash(rxBP, Tolva_GetHashID("Sound.Impact.Exit"), 0x53u);
        return rxBP;
    }
    // Works as ViewFirer does, but places the section at node 1, the impact. Null means refused,
    // and the caller owns the result.
    PlainHit* Hit(Tolva_Blueprint const& rxBP)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 1, false))
            return static_cast<PlainHit*>(pxSection);
        delete pxSection;
        return nullptr;
    }

    Tolva_BlueprintType* m_pxParts = nullptr;
    ZT_ClientEntity_Actor* m_pxVictim = nullptr;
    Attachments m_xAttachments;
};

TEST_F(ZT_BulletCam2Hit, TimesExitNoEarlierThanImpactAndScaleAfterIt)
{
    struct Case
    {
        // The second row asks for an exit at 0.3 s, before its impact at 0.5 s, and the exit is
        // raised to 0.5. The third puts both at 0, so there is no time to divide by.
        float fImpact, fExit, fExpectedExit;
    } const axCases[] = {{0.2f, 0.6f, 0.6f}, {0.5f, 0.3f, 0.5f}, {0.0f, 0.0f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        // The exit time goes into the name to keep the three blueprints apart. The temporary
        // string lives until the end of the statement, long enough for c_str.
        PlainHit* const pxHit = Hit(HitBP(("Times" + std::to_string(rxCase.fExit)).c_str(), rxCase.fImpact, rxCase.fExit));
        ASSERT_NE(nullptr, pxHit);
        EXPECT_EQ(rxCase.fExpectedExit, pxHit->GetExitTime());
        EXPECT_TRUE(pxHit->IsGuaranteedHit());
        // Every part's effect lies between impact and exit, however thin the body.
        for (unsigned int u = 0; u < pxHit->GetInternalParts().size(); ++u)
        {
            EXPECT_GE(pxHit->GetInternalPartTime(u), rxCase.fImpact);
            EXPECT_LE(pxHit->GetInternalPartTime(u), rxCase.fExpectedExit);
        }
        // For the row with its impact at 0, a plain time divided by impact time would not be
        // finite. The check pins that the section avoids it.
        EXPECT_TRUE(std::isfinite(pxHit->GetPSAParameter(0.1f)));
        delete pxHit;
    }
    PlainHit* const pxHit = Hit(HitBP("Scale", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    // The parameter is the share of the way to the impact: 0.1 of 0.2 s gives 0.5. At 0.5 s the
    // share would be 2.5, and it is held at 1.
    EXPECT_NEAR(0.5f, pxHit->GetPSAParameter(0.1f), 1e-6f);
    EXPECT_EQ(1.0f, pxHit->GetPSAParameter(0.5f));
    pxHit->Update(0.1f, 0.1f);
    EXPECT_EQ(0.5f, pxHit->GetGameTimeScale(0.1f));
    // Crossing 0.2 s between two updates is enough for the impact to be processed; no update has
    // to fall exactly on it.
    pxHit->Update(0.3f, 0.2f);
    EXPECT_TRUE(pxHit->IsImpactProcessed());
    EXPECT_EQ(0.1f, pxHit->GetGameTimeScale(0.3f));
    delete pxHit;
}

// The impact PSA plays from the start to the impact, its parameter the
// share of the way there; a quiet shot plays the quiet one when it has
// one; a copy holds none of its own, so the original's is destroyed once.
TEST_F(ZT_BulletCam2Hit, TheImpactPSAPlaysUpToTheImpact)
{
    constexpr unsigned int kuLoud = 0x1A0Du, kuQuiet = 0x1A0Eu;
    // Only the loud preset exists. kuQuiet is named by the last case but never registered, and the
    // expected silence there shows that a named quiet PSA does not fall back to the loud one.
    Tolva_Audio_PSA_System::s_xPSAPresets[kuLoud] = std::make_unique<Tolva_Audio_PSA_Preset>();
    Tolva_Blueprint& rxBP = HitBP("PSA", 0.2f, 0.6f);
    AddHash(rxBP, 0xEC646429u, kuLoud);
    struct Case
    {
        char const* szName;
        bool bQuiet;
        unsigned int uQuietPreset; // the quiet PSA named by the section (0: none)
        bool bPlays;
    } const axCases[] = {
        {"a loud shot", false, 0, true},
        {"a quiet shot without a quiet PSA", true, 0, true},
        {"a quiet shot with one that does not exist", true, kuQuiet, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_Blueprint& rxCaseBP = HitBP((std::string("PSA.") + c.szName).c_str(), 0.2f, 0.6f);
        AddHash(rxCaseBP, 0xEC646429u, kuLoud);
        if (c.uQuietPreset)
            AddHash(rxCaseBP, 0x52FECC08u, c.uQuietPreset);
        // The camera's quiet mark is set before the section is built, so the section sees it
        // whether it reads it while being set up or in Begin.
        m_xCamera.SetQuietShot(c.bQuiet);
        PlainHit* const pxHit = Hit(rxCaseBP);
        ASSERT_NE(nullptr, pxHit) << c.szName;
        pxHit->Begin();
        ASSERT_EQ(c.bPlays, pxHit->GetPSAInstance() != nullptr) << c.szName;
        // The system's own count is checked as well as the section's pointer, so an instance that
        // was created but lost would be noticed.
        EXPECT_EQ(c.bPlays ? 1u : 0u, Tolva_Audio_PSA_System::GetNumInstances()) << c.szName;
        if (c.bPlays)
        {
            EXPECT_EQ(0.0f, pxHit->GetPSAInstance()->GetParameter()) << c.szName;
            pxHit->Update(0.1f, 0.1f);
            ASSERT_NE(nullptr, pxHit->GetPSAInstance()) << c.szName;
            EXPECT_NEAR(0.5f, pxHit->GetPSAInstance()->GetParameter(), 1e-6f) << c.szName;
            {
                // The copy constructor takes over the instance pointer, and ResetOnCopy drops it
                // again. Without that step the copy's end at the closing brace would destroy the
                // original's instance, which the count after it would show.
                PlainHit xCopy(*pxHit);
                xCopy.ResetOnCopy();
                EXPECT_EQ(nullptr, xCopy.GetPSAInstance()) << c.szName;
            }
            EXPECT_EQ(1u, Tolva_Audio_PSA_System::GetNumInstances()) << c.szName;
            // The impact ends it.
            pxHit->Update(0.3f, 0.2f);
            EXPECT_TRUE(pxHit->IsImpactProcessed()) << c.szName;
            EXPECT_EQ(nullptr, pxHit->GetPSAInstance()) << c.szName;
        }
        EXPECT_EQ(0u, Tolva_Audio_PSA_System::GetNumInstances()) << c.szName;
        delete pxHit;
    }
    // Ended with the section when the impact never came.
    m_xCamera.SetQuietShot(false);
    PlainHit* const pxHit = Hit(rxBP);
    ASSERT_NE(nullptr, pxHit);
    pxHit->Begin();
    EXPECT_EQ(1u, Tolva_Audio_PSA_System::GetNumInstances());
    // No update was made, so the impact never ended the PSA. The section's destructor has to, or
    // the instance would outlive it.
    delete pxHit;
    EXPECT_EQ(0u, Tolva_Audio_PSA_System::GetNumInstances());
    // Presets are kept in a static table, so they are cleared for the tests that follow.
    Tolva_Audio_PSA_System::Shutdown();
}

TEST_F(ZT_BulletCam2Hit, AttachmentHitsAreRefusedFromBehindOrPastTheirAngle)
{
    Tolva_Blueprint const& rxBP = HitBP("Helmet", 0.2f, 0.6f);
    // The angle is measured against the reversed shot, -z. A z of -0.436 gives an arc cosine of
    // about 64 degrees, over the helmet's 60, and -0.866 gives 30. The last row faces away like
    // the second, yet is accepted, because its part data let the bullet through.
    struct Case
    {
        int iAttachment;
        Tolva_Vector_3 xFacing; // the helmet's facing axis (the shot flies +z)
        bool bAccepted;
    } const axCases[] = {
        {0, Tolva_Vector_3(0.0f, 0.0f, -1.0f), true},         // head on
        {0, Tolva_Vector_3(0.0f, 0.0f, 1.0f), false},         // from behind
        {0, Tolva_Vector_3(0.9f, 0.0f, -0.436f), false},      // 64 degrees: past the limit
        {0, Tolva_Vector_3(0.5f, 0.0f, -0.866f), true},       // 30 degrees
        {1, Tolva_Vector_3(0.0f, 0.0f, 1.0f), true},          // through: the victim is hit again later
    };
    for (Case const& rxCase : axCases)
    {
        // The attachment index sits on the path's impact node, so the path is laid again for each
        // case before the section is built.
        SetShot(rxCase.iAttachment);
        m_xNeighbours.m_xAttachmentFacing = rxCase.xFacing;
        PlainHit* const pxHit = Hit(rxBP);
        EXPECT_EQ(rxCase.bAccepted, pxHit != nullptr) << rxCase.iAttachment << " " << rxCase.xFacing.x;
        if (pxHit)
        {
            EXPECT_EQ(rxCase.iAttachment == 1, pxHit->IsThroughAttachment());
        }
        delete pxHit;
    }
}

TEST_F(ZT_BulletCam2Hit, FourCrossedPartsKeepThreeInPathOrderAndAnExclusiveOneTakesOver)
{
    PlainHit* const pxHit = Hit(HitBP("Parts", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    // Four boxes lie on the line and three are kept. The test does not say which one is dropped,
    // only that the rest are in order along the path and that their times do not run backwards.
    std::vector<ZT_BulletCam2_DamagedBodyPart> const& rxParts = pxHit->GetInternalParts();
    ASSERT_EQ(3u, rxParts.size());
    for (unsigned int u = 0; u + 1 < rxParts.size(); ++u)
    {
        EXPECT_LT(rxParts[u].m_xPosition.z, rxParts[u + 1].m_xPosition.z);
        EXPECT_LE(pxHit->GetInternalPartTime(u), pxHit->GetInternalPartTime(u + 1));
    }
    for (ZT_BulletCam2_DamagedBodyPart const& rxPart : rxParts)
        EXPECT_NE(Tolva_GetHashID("Arm"), rxPart.m_uBodyPartHash);
    EXPECT_FALSE(pxHit->IsExclusivePartFound());
    // Index 3 is one past the last part kept. The answer is NaN instead of a read beyond the
    // vector.
    EXPECT_TRUE(std::isnan(pxHit->GetDamagedBodyPartCentre(3).x));
    delete pxHit;

    // An exclusive part drops the others and keeps only exclusive ones.
    ZT_BulletCam2_Guaranteed_Test::AddBool(
        *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, Tolva_GetHashID("Liver")),
        0x7CFA60ABu, true);
    // The flag was added to "Liver" after the first section had been built, so only sections made
    // from here on see it. The blueprint stays changed for the rest of the test.
    PlainHit* const pxExclusive = Hit(HitBP("Exclusive", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxExclusive);
    ASSERT_EQ(1u, pxExclusive->GetInternalParts().size());
    EXPECT_EQ(Tolva_GetHashID("Liver"), pxExclusive->GetInternalParts()[0].m_uBodyPartHash);
    EXPECT_TRUE(pxExclusive->IsExclusivePartFound());
    delete pxExclusive;

    // Parts from another machine are taken as they are.
    PlainHit* const pxSynchronised = static_cast<PlainHit*>(
        ZT_BulletCam2_Guaranteed_Section::Create(*Tolva_Blueprint_System::GetBlueprintByHashID(
            ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("Parts"))));
    // Twelve entries are passed, of which ten are 0. "Nothing" has no blueprint and the zeros name
    // no part, so one part is left.
    unsigned int const auParts[12] = {Tolva_GetHashID("Arm"), Tolva_GetHashID("Nothing")};
    // The parts have to be given before Initialise, which then takes them instead of searching the
    // line. "Arm" lies 1 m beside the shot and is kept all the same, and the exclusive mark on
    // "Liver" changes nothing.
    pxSynchronised->SetSynchronisedDamagedBodyParts(12, auParts);
    ASSERT_TRUE(pxSynchronised->Initialise(&m_xCamera, *Tolva_Blueprint_System::GetBlueprintByHashID(
                                                          ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("Parts")),
                                           1, true));
    ASSERT_EQ(1u, pxSynchronised->GetInternalParts().size());
    EXPECT_EQ(Tolva_GetHashID("Arm"), pxSynchronised->GetInternalParts()[0].m_uBodyPartHash);
    delete pxSynchronised;
}

// A part's box lies along its marker's axes: a rod 3 m long on a marker
// 1 m aside, turned so its local z points (-1, 0, 1) / sqrt 2, crosses the
// shot 1 m past its centre (z 20.25, inside the victim); turned the other
// way it would cross behind the entry and be missed.
TEST_F(ZT_BulletCam2Hit, APartsBoxLiesAlongItsMarkersAxes)
{
    // The rod is marked exclusive so that it alone is left if it is found, which makes the check
    // independent of the four parts already on the line.
    ZT_BulletCam2_Guaranteed_Test::AddBool(Part("Rib", Tolva_GetHashID("Body"), 1.0f, 19.25f, 1.5f), 0x7CFA60ABu, true);
    // Half of the rod is 1.5 m. From x = 1 it reaches x = 0 after 1 / 0.7071 = 1.414 m, still
    // within that half, at z = 19.25 + 1 = 20.25. Mirrored it would cross at z = 18.25, ahead of
    // the entry at 20.
    float const fHalf = std::sqrt(0.5f);
    m_xNeighbours.m_axMarkers.back().xOrientation = Tolva_Matrix_3x3::FromColumns(
        Tolva_Vector_3(fHalf, 0.0f, fHalf), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(-fHalf, 0.0f, fHalf));
    // "Rib" was added after the fixture had linked the parts, so they are linked again to make it
    // a child of "Body".
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType);
    PlainHit* const pxHit = Hit(HitBP("Rod", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    ASSERT_EQ(1u, pxHit->GetInternalParts().size());
    EXPECT_EQ(Tolva_GetHashID("Rib"), pxHit->GetInternalParts()[0].m_uBodyPartHash);
    delete pxHit;
}

// A part's preferred camera direction starts from the victim's facing on
// the ground (its orientation's local z): a victim turned 30 degrees and
// pitched gives its turned heading, flattened.
TEST_F(ZT_BulletCam2Hit, PreferredDirectionsStartFromTheVictimsGroundFacing)
{
    float const fYaw = 0.5235988f, fPitch = 0.3f;
    // Up is -y, so the pitch makes y negative. The forward's x is 0.5 x 0.955 = 0.478, while 0.5
    // is expected below: the direction must be brought back to unit length after it is flattened,
    // not just have its y removed.
    Tolva_Vector_3 const xForward(std::sin(fYaw) * std::cos(fPitch), -std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch));
    Tolva_Matrix_3x3 xTurned;
    Tolva_Maths::OrientationFromDirection(xTurned, xForward);
    Tolva_PosAndOriInterpolator* const pxInterpolator = m_pxVictim->GetInterpolator();
    ASSERT_NE(nullptr, pxInterpolator);
    // The victim is turned before the section is built, since the preferred directions are read
    // from the parts as soon as it exists.
    pxInterpolator->InitialiseMovingObject(Tolva_Vector_3(0.0f, 0.0f, 20.0f), Tolva_Quat(xTurned), Tolva_Vector_3(), 0.0f);
    PlainHit* const pxHit = Hit(HitBP("Facing", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(pxHit->GetInternalParts().empty());
    for (ZT_BulletCam2_DamagedBodyPart const& rxPart : pxHit->GetInternalParts())
    {
        EXPECT_NEAR(std::sin(fYaw), rxPart.m_xPreferredCameraDirection.x, 1e-4f);
        EXPECT_NEAR(0.0f, rxPart.m_xPreferredCameraDirection.y, 1e-4f);
        EXPECT_NEAR(std::cos(fYaw), rxPart.m_xPreferredCameraDirection.z, 1e-4f);
    }
    delete pxHit;
}

TEST_F(ZT_BulletCam2Hit, AVictimPicksTheSameContainerOnEveryMachine)
{
    Tolva_Blueprint& rxHeart = *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType,
                                                                             Tolva_GetHashID("Heart"));
    // With no "ContainerSet" the part's own "Container" is the answer, whatever the victim.
    EXPECT_EQ(Tolva_GetHashID("Heart.Organ"), ZT_BulletCam2_Guaranteed_Hit::ChooseBodyPartContainer(rxHeart, 500));
    Tolva_Blueprint& rxSet = Part("HeartSet", 0, 0.0f, 0.0f);
    // Each of the five entries is a possible pick. Giving each the hash of its own name makes them
    // different from one another and from "Heart.Organ".
    for (char const* szEntry : {"A", "B", "C", "D", "E"})
        AddHash(rxSet, Tolva_GetHashID(szEntry), Tolva_GetHashID(szEntry));
    AddHash(rxHeart, Tolva_GetHashID("ContainerSet"), Tolva_GetHashID("HeartSet"));
    // Whatever the shared generator did before, a victim draws the same.
    std::vector<unsigned int> auFirst;
    for (unsigned int uGuid : {500u, 501u, 777u, 123456u})
        auFirst.push_back(ZT_BulletCam2_Guaranteed_Hit::ChooseBodyPartContainer(rxHeart, uGuid));
    // The shared generator is put into another state between the two passes. Equal picks then show
    // that the choice follows from the part and the victim's guid, which every machine knows, and
    // not from random numbers, which differ between machines.
    Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    Tolva_Random::s_xSharedGenerator.Step();
    unsigned int u = 0;
    for (unsigned int uGuid : {500u, 501u, 777u, 123456u})
    {
        unsigned int const uPick = ZT_BulletCam2_Guaranteed_Hit::ChooseBodyPartContainer(rxHeart, uGuid);
        EXPECT_EQ(auFirst[u++], uPick);
        EXPECT_NE(Tolva_GetHashID("Heart.Organ"), uPick);
    }
}

TEST_F(ZT_BulletCam2Hit, PlaysImpactPartsAndExitThenRagdollsAfterTheLastPart)
{
    PlainHit* const pxHit = Hit(HitBP("Play", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    ASSERT_EQ(3u, pxHit->GetInternalParts().size());
    // With true the wound points come from the path nodes alone: the entry and the exit.
    pxHit->SetupExternalDamageEffects(true);
    EXPECT_EQ(2u, pxHit->GetNumWoundPoints());
    EXPECT_TRUE(pxHit->GetWoundPoint(1).m_bExit);
    // The victim has no health left in this test, and it is in this state that IsRagdolled is
    // checked after the exit.
    m_pxVictim->InitialiseHealth(0.0f);
    float fTime = 0.0f;
    // Update takes the section's time and the step that led to it, so the two are advanced
    // together here.
    auto Step = [&](float fStep) {
        fTime += fStep;
        pxHit->Update(fTime, fStep);
    };
    // At 0.1 s the impact at 0.2 s is still ahead: no sound, and the messages are still held back.
    Step(0.1f);
    EXPECT_TRUE(m_xNeighbours.m_auSounds.empty());
    EXPECT_TRUE(m_xNeighbours.m_aiReleased.empty());
    // The impact: the entry sound (there are parts), the held messages up
    // to the hit sequence's end (look-ahead 2 + offset 1).
    Step(0.15f);
    ASSERT_FALSE(m_xNeighbours.m_auSounds.empty());
    EXPECT_EQ(~0x52u, m_xNeighbours.m_auSounds[0]);
    ASSERT_EQ(1u, m_xNeighbours.m_aiReleased.size());
    EXPECT_EQ(3, m_xNeighbours.m_aiReleased[0]);
    // The parts' containers attach in path order as the bullet reaches them.
    for (int i = 0; i < 4; ++i)
        Step(0.1f);
    ASSERT_EQ(3u, m_xNeighbours.m_axContainers.size());
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_EQ(500u, m_xNeighbours.m_axContainers[u].uGuid);
        // A part's identifier is the base plus its index in path order. Detaching later goes by
        // these identifiers, so the order must not change while containers are attached.
        EXPECT_EQ(ZT_BulletCam2_Guaranteed_Hit::kuContainerIdentifierBase + u, m_xNeighbours.m_axContainers[u].uIdentifier);
        EXPECT_EQ(Tolva_ConcatenateHashID(pxHit->GetInternalParts()[u].m_uBodyPartHash, ".Organ"),
                  m_xNeighbours.m_axContainers[u].uContainer);
    }
    // The exit: its sound and messages up to the victim's last node.
    Step(0.1f);
    EXPECT_TRUE(pxHit->IsRagdolled());
    EXPECT_EQ(~0x53u, m_xNeighbours.m_auSounds.back());
    // One release at the impact and one at the exit. Letting messages go earlier would show their
    // results before the bullet has arrived.
    EXPECT_EQ(2u, m_xNeighbours.m_aiReleased.size());
    // A copy detaches nothing; the original detaches each container once.
    ZT_BulletCam2_Guaranteed_Section* const pxCopy = pxHit->Duplicate();
    ASSERT_NE(nullptr, pxCopy);
    // The copy knows the same parts but did not attach the containers. If it detached them, the
    // original would lose them half way through its section.
    delete pxCopy;
    EXPECT_TRUE(m_xNeighbours.m_auDetached.empty());
    delete pxHit;
    EXPECT_EQ(3u, m_xNeighbours.m_auDetached.size());
}

// The x-ray view: with the section's switch, Begin shows the impact node's
// victim with the widest kept part's values; a part that attaches at once
// gets its container and its skin elements; End ends the view once and
// empties the parts, a copy ends nothing. A victim that takes no x-ray is
// not shown and nothing attaches.
TEST_F(ZT_BulletCam2Hit, TheXRayShowsTheVictimWithTheWidestPartsValuesUntilTheEnd)
{
    char const* const aszParts[] = {"Heart", "Lung", "Liver", "Spine"};
    // Part i gets a radius of 0.1 x (i + 1), an offset of the opposite sign and a fade width of 1
    // + i. All three rise together, so any kept part's values can be worked out from its radius,
    // with the fade width always ten times it.
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Blueprint& rxPart =
            *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, Tolva_GetHashID(aszParts[i]));
        ZT_BulletCam2_Guaranteed_Test::Add(rxPart, 0x46713247u, 0.1f * static_cast<float>(i + 1));
        ZT_BulletCam2_Guaranteed_Test::Add(rxPart, Tolva_GetHashID("XRaySHOffset"), -0.1f * static_cast<float>(i + 1));
        ZT_BulletCam2_Guaranteed_Test::Add(rxPart, 0xB77B94ABu, 1.0f + static_cast<float>(i));
    }
    Tolva_Blueprint& rxLung =
        *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, Tolva_GetHashID("Lung"));
    // "Lung" alone is marked to attach at once. It also lists skin elements: 4 is expected to be
    // hidden, then 6, 11 and 12 to be shown. The last two are read from keys numbered from 0.
    AddBool(rxLung, 0xF7CFB16Cu, true);
    AddInt(rxLung, 0x0F7091E0u, 4);
    AddInt(rxLung, 0x6BDA574Eu, 6);
    AddInt(rxLung, Tolva_ConcatenateHashID(0x54C49B67u, 0u, 2), 11);
    AddInt(rxLung, Tolva_ConcatenateHashID(0x54C49B67u, 1u, 2), 12);
    Tolva_Blueprint& rxBP = HitBP("XRay", 0.2f, 0.6f);
    AddBool(rxBP, 0x92BD37C1u, true);
    using Skin = Neighbours::SkinElement;
    for (bool bTaken : {true, false})
    {
        SCOPED_TRACE(bTaken);
        m_xNeighbours.m_bXRayTaken = bTaken;
        // The same neighbours serve both rounds, so everything they recorded in the first has to
        // be emptied.
        m_xNeighbours.m_axXRayBegins.clear();
        m_xNeighbours.m_auXRayEnded.clear();
        m_xNeighbours.m_axSkinElements.clear();
        m_xNeighbours.m_axContainers.clear();
        m_xNeighbours.m_auDetached.clear();
        // The counts are reset before the section is built, because setting up the hit and finding
        // its parts are already counted.
        ZT_BulletCam2_Guaranteed_Hit::Test_Reset();
        PlainHit* const pxHit = Hit(rxBP);
        ASSERT_NE(nullptr, pxHit);
        ASSERT_EQ(3u, pxHit->GetInternalParts().size());
        // The per-second counts: one hit set up with its three parts.
        EXPECT_EQ(1u, ZT_BulletCam2_Guaranteed_Hit::GetNumHitsSetUp());
        EXPECT_EQ(3u, ZT_BulletCam2_Guaranteed_Hit::GetNumBodyPartsFound());
        // One of the four parts is dropped, and this test does not assume which. It works out the
        // widest radius from the parts actually kept and looks for the index of "Lung", with 99
        // meaning not found.
        unsigned int uLung = 99;
        float fWidest = 0.0f;
        for (unsigned int u = 0; u < 3; ++u)
        {
            unsigned int const uHash = pxHit->GetInternalParts()[u].m_uBodyPartHash;
            for (int i = 0; i < 4; ++i)
                if (uHash == Tolva_GetHashID(aszParts[i]))
                    fWidest = std::fmax(fWidest, 0.1f * static_cast<float>(i + 1));
            if (uHash == Tolva_GetHashID("Lung"))
                uLung = u;
        }
        ASSERT_NE(99u, uLung);
        EXPECT_TRUE(m_xNeighbours.m_axXRayBegins.empty()) << "nothing is shown before the section begins";
        pxHit->Begin();
        ASSERT_EQ(1u, m_xNeighbours.m_axXRayBegins.size());
        // An x-ray counts as begun only when its victim's effect takes it.
        EXPECT_EQ(bTaken ? 1u : 0u, ZT_BulletCam2_Guaranteed_Hit::GetNumXRaysBegun());
        Neighbours::XRayBegin const& rxBegin = m_xNeighbours.m_axXRayBegins[0];
        EXPECT_EQ(500u, rxBegin.uVictim);
        EXPECT_TRUE(rxBegin.xValues.bRead);
        EXPECT_FLOAT_EQ(fWidest, rxBegin.xValues.fRadius);
        EXPECT_FLOAT_EQ(-fWidest, rxBegin.xValues.fSHOffset);
        // Holds because part i has the radius 0.1 x (i + 1) and the fade width i + 1.
        EXPECT_FLOAT_EQ(fWidest * 10.0f, rxBegin.xValues.fSphereFadeWidth);
        EXPECT_LT(rxBegin.xCentre.z, 20.0f) << "the bullet's start";
        EXPECT_EQ(bTaken ? static_cast<ZT_ClientEntity_PhysicalObject*>(m_pxVictim) : nullptr, pxHit->GetXRayVictim());
        if (bTaken)
        {
            ASSERT_EQ(1u, m_xNeighbours.m_axContainers.size());
            EXPECT_EQ(0x0688A6ABu, m_xNeighbours.m_axContainers[0].uState);
            // The container keeps the identifier of its place in path order although it is
            // attached first, out of turn.
            EXPECT_EQ(ZT_BulletCam2_Guaranteed_Hit::kuContainerIdentifierBase + uLung, m_xNeighbours.m_axContainers[0].uIdentifier);
            EXPECT_EQ((std::vector<Skin>{{500, 4, false}, {500, 6, true}, {500, 11, true}, {500, 12, true}}),
                      m_xNeighbours.m_axSkinElements);
            ZT_BulletCam2_Guaranteed_Section* const pxCopy = pxHit->Duplicate();
            delete pxCopy;
            EXPECT_TRUE(m_xNeighbours.m_auXRayEnded.empty()) << "a copy ends nothing";
        }
        else
        {
            EXPECT_TRUE(m_xNeighbours.m_axContainers.empty());
            EXPECT_TRUE(m_xNeighbours.m_axSkinElements.empty());
        }
        // End closes the view, detaches the container and empties the parts. The destructor runs
        // after it and must not do this again, which the last check in the loop confirms.
        pxHit->End();
        EXPECT_EQ(bTaken ? std::vector<unsigned int>{500u} : std::vector<unsigned int>{}, m_xNeighbours.m_auXRayEnded);
        EXPECT_EQ(bTaken ? 1u : 0u, m_xNeighbours.m_auDetached.size());
        EXPECT_TRUE(pxHit->GetInternalParts().empty());
        EXPECT_EQ(nullptr, pxHit->GetXRayVictim());
        delete pxHit;
        EXPECT_EQ(bTaken ? 1u : 0u, m_xNeighbours.m_auXRayEnded.size()) << "ended once";
    }
    // A hit attachment's own part data give the values, however wide the parts.
    Tolva_Blueprint& rxThrough =
        *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, Tolva_GetHashID("ThroughPart"));
    // A radius of 0.05 is smaller than that of every part on the line. It is returned
    // nevertheless, so the attachment's data take precedence and are not merely one more candidate
    // for the widest.
    ZT_BulletCam2_Guaranteed_Test::Add(rxThrough, 0x46713247u, 0.05f);
    ZT_BulletCam2_Guaranteed_Test::Add(rxThrough, Tolva_GetHashID("XRaySHOffset"), 7.0f);
    SetShot(1);
    PlainHit* const pxThrough = Hit(rxBP);
    ASSERT_NE(nullptr, pxThrough);
    EXPECT_FLOAT_EQ(0.05f, pxThrough->GetXRayValues().fRadius);
    EXPECT_FLOAT_EQ(7.0f, pxThrough->GetXRayValues().fSHOffset);
    delete pxThrough;
}

// Radial parts with the x-ray: as many as drawn between the hit part's
// minimum and maximum (a maximum below the minimum counts as the minimum),
// only parts within the x-ray radius of the impact, nearest first, each
// starting as the x-ray's spread reaches it; they open from the exit side
// under their own identifiers once the impact is processed.
TEST_F(ZT_BulletCam2Hit, RadialPartsAroundTheImpactOpenAsTheSpreadReachesThem)
{
    // The radius is 0.35, and the parts lie 0.1, 0.2, 0.3 and 0.4 m from the impact. "Spine" is
    // outside, which leaves three that can be radial parts.
    for (char const* szPart : {"Heart", "Lung", "Liver", "Spine"})
    {
        Tolva_Blueprint& rxPart =
            *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType, Tolva_GetHashID(szPart));
        ZT_BulletCam2_Guaranteed_Test::Add(rxPart, 0x46713247u, 0.35f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxPart, 0xA9420D5Eu, 0.5f);
    }
    // "Range31" has its maximum below its minimum and gives 3. "Range99" asks for nine and gets
    // the three within reach. The last row differs from the first only in the x-ray switch, and
    // without the x-ray there are no radial parts.
    struct Case
    {
        char const* szRange;
        int iMinimum, iMaximum;
        bool bXRay;
        unsigned int uExpected;
    } const axCases[] = {
        {"Range22", 2, 2, true, 2u},
        {"Range31", 3, 1, true, 3u},
        {"Range00", 0, 0, true, 0u},
        {"Range99", 9, 9, true, 3u}, // only three parts lie within the radius
        {"Range22NoXRay", 2, 2, false, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szRange);
        // The count and the visit's start are drawn: from a known state,
        // whatever ran before.
        Tolva_Random::s_xSharedGenerator = Tolva_RandomGenerator();
        // The part holding the range stands 5 m aside, so it is never on the line itself. It
        // counts only because the impact node names it as the damaged part.
        Tolva_Blueprint& rxRange = Part(rxCase.szRange, 0, 5.0f, 0.0f);
        AddInt(rxRange, 0xF486D62Du, rxCase.iMinimum);
        AddInt(rxRange, 0xF486D53Fu, rxCase.iMaximum);
        SetShot(-1, rxRange.GetHashID());
        Tolva_Blueprint& rxBP = HitBP(rxCase.szRange, 0.2f, 0.6f);
        AddBool(rxBP, 0x92BD37C1u, rxCase.bXRay);
        m_xNeighbours.m_axContainers.clear();
        PlainHit* const pxHit = Hit(rxBP);
        ASSERT_NE(nullptr, pxHit);
        std::vector<ZT_BulletCam2_DamagedBodyPart> const& rxRadial = pxHit->GetRadialParts();
        ASSERT_EQ(rxCase.uExpected, rxRadial.size());
        float fLast = 0.0f;
        for (unsigned int u = 0; u < rxRadial.size(); ++u)
        {
            // Distances are measured from the impact at z = 20. The small allowance on the radius
            // is for rounding.
            float const fDistance = (rxRadial[u].m_xPosition - Tolva_Vector_3(0.0f, 0.0f, 20.0f)).Magnitude();
            EXPECT_LE(fDistance, 0.35f + 1e-5f);
            EXPECT_GE(fDistance, fLast) << "nearest first";
            fLast = fDistance;
            // impact + (duration - impact) x distance / (spread x radius)
            EXPECT_NEAR(0.2f + 0.8f * fDistance / (0.5f * 0.35f), pxHit->GetRadialPartTime(u), 1e-4f);
        }
        if (rxCase.uExpected)
        {
            pxHit->Begin();
            // The limit is 1.05 and not 1.0, because adding 0.1 ten times in floats may end a
            // little above 1 and the last step would be lost.
            for (float fTime = 0.1f; fTime < 1.05f; fTime += 0.1f)
                pxHit->Update(fTime, 0.1f);
            unsigned int uRadialContainers = 0;
            // Containers of parts on the line are recorded in the same list. Only identifiers from
            // the radial base upwards are counted here.
            for (Neighbours::Container const& rxContainer : m_xNeighbours.m_axContainers)
                if (rxContainer.uIdentifier >= ZT_BulletCam2_Guaranteed_Hit::kuRadialContainerIdentifierBase)
                {
                    EXPECT_LT(rxContainer.uIdentifier, ZT_BulletCam2_Guaranteed_Hit::kuRadialContainerIdentifierBase + rxCase.uExpected);
                    ++uRadialContainers;
                }
            // Parts due within the section's second.
            unsigned int uDue = 0;
            for (unsigned int u = 0; u < rxRadial.size(); ++u)
                uDue += pxHit->GetRadialPartTime(u) <= 0.95f ? 1u : 0u;
            EXPECT_EQ(uDue, uRadialContainers);
            EXPECT_GT(uDue, 0u);
        }
        delete pxHit;
    }
}

// A struck charge of an explosive item type: its part data give the x-ray
// values and the radial parts, its remains ride the victim (destroyed at the
// impact, detached with the section, marking the body about them as they
// go), the path moves onto the victim's explosive marker and the charge
// itself is destroyed. A plain attachment
// is none of this.
TEST_F(ZT_BulletCam2Hit, AStruckExplosiveAttachmentLeavesItsContainerOnTheVictim)
{
    Tolva_Blueprint& rxCharge = Part("ChargePart", 0, 0.0f, 0.0f);
    ZT_BulletCam2_Guaranteed_Test::Add(rxCharge, 0x46713247u, 0.6f);
    AddInt(rxCharge, 0xF486D62Du, 2);
    AddInt(rxCharge, 0xF486D53Fu, 2);
    AddHash(rxCharge, 0x0E875596u, Tolva_GetHashID("Belt"));
    // The marker stands 0.2 m beside the shot's line. That sideways step is how the test later
    // recognises that the path has been moved onto it.
    m_xNeighbours.m_axMarkers.push_back({500, 0x22D0E283u, Tolva_Vector_3(0.2f, 0.0f, 20.25f)});
    Tolva_Blueprint& rxBP = HitBP("Charge", 0.2f, 0.6f);
    AddBool(rxBP, 0x92BD37C1u, true);
    SetShot(2);
    PlainHit* const pxHit = Hit(rxBP);
    ASSERT_NE(nullptr, pxHit);
    EXPECT_EQ(nullptr, pxHit->GetExplosiveAttachmentBP()) << "taken as the path is laid out";
    // Building the section does not yet touch the charge. This call takes it over: it attaches the
    // remains, destroys the attachment and moves the path.
    ASSERT_TRUE(pxHit->GenerateBulletPathThroughDamage(false));
    EXPECT_EQ(&m_xAttachments.m_axBPs[2], pxHit->GetExplosiveAttachmentBP());
    EXPECT_FLOAT_EQ(0.6f, pxHit->GetXRayRadius());
    // The range is 2 to 2, and with a radius of 0.6 all four parts on the line are within reach,
    // so exactly two are drawn.
    EXPECT_EQ(2u, pxHit->GetRadialParts().size());
    ASSERT_FALSE(m_xNeighbours.m_axContainers.empty());
    Neighbours::Container const& rxContainer = m_xNeighbours.m_axContainers.back();
    EXPECT_EQ(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartContainerIdentifier, rxContainer.uIdentifier);
    EXPECT_EQ(Tolva_GetHashID("ChargePart.Organ"), rxContainer.uContainer);
    EXPECT_EQ(0x0688A6ABu, rxContainer.uState);
    // 5002 is victim 500 with attachment 2. It is the only entry, so the charge is destroyed once.
    EXPECT_EQ(std::vector<int>{5002}, m_xNeighbours.m_aiDestroyed);
    EXPECT_NEAR(0.2f, pxHit->GetPathStart().x, 1e-5f);
    EXPECT_NEAR(0.2f, pxHit->GetPathEnd().x, 1e-5f);
    // The update passes the impact at 0.2 s, and the remains change to their "Destroyed" state.
    pxHit->Update(0.3f, 0.3f);
    ASSERT_FALSE(m_xNeighbours.m_axStates.empty());
    EXPECT_EQ(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartContainerIdentifier, m_xNeighbours.m_axStates[0].first);
    EXPECT_EQ(Tolva_GetHashID("Destroyed"), m_xNeighbours.m_axStates[0].second);
    EXPECT_TRUE(m_xNeighbours.m_auDamageMaps.empty());
    delete pxHit;
    EXPECT_NE(std::find(m_xNeighbours.m_auDetached.begin(), m_xNeighbours.m_auDetached.end(),
                        ZT_BulletCam2_Guaranteed_Hit::kuBodyPartContainerIdentifier),
              m_xNeighbours.m_auDetached.end());
    // The damage is marked when the section goes and not at the impact, where the list was still
    // empty. It needs the container's place, so it belongs together with the detaching.
    EXPECT_EQ(std::vector<unsigned int>{ZT_BulletCam2_Guaranteed_Hit::kuBodyPartContainerIdentifier}, m_xNeighbours.m_auDamageMaps)
        << "worn on the body: its remains mark the body as they go";
    // The through attachment belongs to no explosive type.
    SetShot(1);
    m_xNeighbours.m_aiDestroyed.clear();
    PlainHit* const pxThrough = Hit(rxBP);
    ASSERT_NE(nullptr, pxThrough);
    // Attachment 1 names no item type, so the same call leaves it alone: nothing is destroyed and
    // no blueprint is taken.
    pxThrough->GenerateBulletPathThroughDamage(true);
    EXPECT_EQ(nullptr, pxThrough->GetExplosiveAttachmentBP());
    EXPECT_TRUE(m_xNeighbours.m_aiDestroyed.empty());
    delete pxThrough;
}

// The wounds open at their bones as the bullet reaches them: the victim's
// wound models for the bone and the section's wound containers, facing the
// bullet at the entry and along it at the exit; a bone past 134 shows none.
TEST_F(ZT_BulletCam2Hit, WoundsOpenAtTheirBonesFacingTheBullet)
{
    // Lets the wound blueprint go into the body-part type the fixture already made. If the two
    // types ever part, this stops the build and the test needs a type of its own.
    static_assert(ZT_ClientEntity_Actor::kuWoundBlueprintType == ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType);
    Tolva_BlueprintType* const pxWounds = m_pxParts;
    auto* const pxWoundBP = new Tolva_Blueprint();
    pxWoundBP->SetHashIDs(ZT_ClientEntity_Actor::kuWoundBlueprint, 0);
    // Only these two entries exist: an entry wound for bone 9 and an exit wound for bone 12. A
    // section that mixed up entry and exit would look under a key that is not there.
    AddHash(*pxWoundBP, ZT_ClientEntity_Actor::GetEntryWoundParameterFromBoneID(9), 0xE9u);
    AddHash(*pxWoundBP, ZT_ClientEntity_Actor::GetExitWoundParameterFromBoneID(12), 0xE12u);
    pxWounds->GetBlueprints().Insert(ZT_ClientEntity_Actor::kuWoundBlueprint, pxWoundBP);
    Tolva_Blueprint& rxBP = HitBP("Wounds", 0.2f, 0.6f);
    AddHash(rxBP, 0xF0BDD07Du, 0xC0E1u);
    AddHash(rxBP, 0x70DC7299u, 0xC0E2u);
    // In the second row the entry bone is 200, over 134, so only the exit wound opens. The exit is
    // last in both rows, and that is why it is read from the back of the list.
    struct Case
    {
        int iEntryBone, iExitBone;
        unsigned int uWounds;
    } const axCases[] = {{9, 12, 2u}, {200, 12, 1u}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iEntryBone);
        m_xNeighbours.m_axWounds.clear();
        SetShot(-1, 0, rxCase.iEntryBone, rxCase.iExitBone);
        PlainHit* const pxHit = Hit(rxBP);
        ASSERT_NE(nullptr, pxHit);
        pxHit->SetupExternalDamageEffects(true);
        for (float fTime = 0.1f; fTime < 1.05f; fTime += 0.1f)
            pxHit->Update(fTime, 0.1f);
        ASSERT_EQ(rxCase.uWounds, m_xNeighbours.m_axWounds.size());
        Neighbours::Wound const& rxExit = m_xNeighbours.m_axWounds.back();
        EXPECT_EQ(500u, rxExit.uVictim);
        EXPECT_EQ(12, rxExit.iBone);
        EXPECT_EQ(0xE12u, rxExit.uModel);
        EXPECT_EQ(0xC0E2u, rxExit.uContainer);
        EXPECT_NEAR(20.5f, rxExit.xAt.z, 1e-5f);
        // Column 2 is the wound's local z. The shot flies along +z, so the exit gives +1 and the
        // entry -1.
        EXPECT_NEAR(1.0f, rxExit.xOrientation.GetColumn(2).z, 1e-4f) << "along the bullet";
        if (rxCase.uWounds == 2u)
        {
            Neighbours::Wound const& rxEntry = m_xNeighbours.m_axWounds[0];
            EXPECT_EQ(9, rxEntry.iBone);
            EXPECT_EQ(0xE9u, rxEntry.uModel);
            EXPECT_EQ(0xC0E1u, rxEntry.uContainer);
            EXPECT_NEAR(-1.0f, rxEntry.xOrientation.GetColumn(2).z, 1e-4f) << "facing the bullet";
        }
        delete pxHit;
    }
}

TEST_F(ZT_BulletCam2Hit, WoundsFollowTheEntityHitRecordsCrossings)
{
    // The record: the entry (at the impact node, skipped), an exit from a
    // lung and an entry into the heart on the way; the body's exit node after.
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes(4);
    // The nodes are copied from the camera's path, changed and set again, so all that is not
    // mentioned here stays as in the fixture's shot.
    for (unsigned int u = 0; u < 4; ++u)
        axNodes[u] = *m_xCamera.GetPathNode(u);
    axNodes[2].m_iBoneIndex = 12;
    auto* const pxRecord = new ZT_Ballistics_EntityHit();
    // The record's first attachment, 4, must not appear at the impact, where the wound point keeps
    // the node's own -1. The final bone, 9, belongs to the exit.
    pxRecord->m_iAttachmentIndex = 4;
    pxRecord->m_iFinalAttachmentBone = 9;
    float const afAt[] = {20.0f, 20.2f, 20.3f};
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_Ballistics_SurfaceIntersection xCrossing;
        xCrossing.m_fDistance = afAt[u];
        xCrossing.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, afAt[u]);
        // Of the three crossings only the middle one is an exit. The first lies at 20 m, on the
        // impact node itself, and is skipped so that the entry wound is not opened twice.
        xCrossing.m_bExit = u == 1;
        pxRecord->m_xBoneIntersections.AddIntersection(xCrossing);
    }
    axNodes[1].m_pxEntityHit = pxRecord;
    ASSERT_TRUE(m_xCamera.SetPath(axNodes.data(), 4, 7));
    PlainHit* const pxHit = Hit(HitBP("Wounds", 0.2f, 0.6f));
    ASSERT_NE(nullptr, pxHit);
    struct Case
    {
        bool bFromNodesOnly;
        // From the nodes alone there are two points. With the record there are four: the impact,
        // the crossings at 20.2 and 20.3 m, and the exit. This case runs last because the checks
        // after the loop read its four points.
        unsigned int uPoints;
    } const axCases[] = {{true, 2}, {false, 4}};
    for (Case const& rxCase : axCases)
    {
        pxHit->SetupExternalDamageEffects(rxCase.bFromNodesOnly);
        ASSERT_EQ(rxCase.uPoints, pxHit->GetNumWoundPoints()) << rxCase.bFromNodesOnly;
        ZT_BulletCam2_WoundPoint const& rxExit = pxHit->GetWoundPoint(rxCase.uPoints - 1);
        EXPECT_TRUE(rxExit.m_bExit);
        EXPECT_NEAR(20.5f, rxExit.m_xPosition.z, 1e-5f);
        EXPECT_EQ(12, rxExit.m_iBone);
    }
    // Point 0 stays the impact node's; the crossings keep their exit flags,
    // open in path order, and the exit carries the record's final bone.
    EXPECT_EQ(-1, pxHit->GetWoundPoint(0).m_iAttachment);
    EXPECT_TRUE(pxHit->GetWoundPoint(1).m_bExit);
    EXPECT_FALSE(pxHit->GetWoundPoint(2).m_bExit);
    EXPECT_EQ(9, pxHit->GetWoundPoint(3).m_iAttachment);
    for (unsigned int u = 0; u + 1 < 4; ++u)
        EXPECT_LE(pxHit->GetWoundPointTime(u), pxHit->GetWoundPointTime(u + 1));
    delete pxHit;
}

// ---- circle impact -------------------------------------------------------------

// Around the impact at z = 20, the camera's probe moves are blocked once
// they start more than g_fClearArc from the +z side; every sight is clear.
float g_fClearArc = 10.0f;
// Counts the probe moves. Comparing counts shows how much of the circle was analysed without
// looking inside the analyser.
unsigned int g_uMoves = 0;
// Takes the place of the physics sweep. The angle is measured about the impact from +z, to either
// side. A start at (3, 0, 20) stands at 1.57 rad, so it is free with an arc of 2.0 and blocked
// with 1.2. A blocked move comes back halved, a free one whole.
Tolva_Vector_3 ArcMove(Tolva_Physics_MovementQuery const& rxQuery)
{
    ++g_uMoves;
    Tolva_Vector_3 const xFrom = Tolva_Vector_3(rxQuery.GetStartPosition()) - Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    Tolva_Vector_3 const xMove(rxQuery.GetDisplacement());
    return std::fabs(std::atan2(xFrom.x, xFrom.z)) > g_fClearArc ? xMove * 0.5f : xMove;
}
// Reports no obstacle for any line, so that the arc alone decides what is blocked.
bool NoHit(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

class ZT_BulletCam2CircleImpact : public ZT_BulletCam2Hit
{
protected:
    void SetUp() override
    {
        ZT_BulletCam2Hit::SetUp();
        // The sight populations and the move function are static and shared with every other test,
        // so the old populations are kept here and put back in TearDown.
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &NoHit;
        Tolva_LOS::s_xPopulations.pfnInstances = &NoHit;
        Tolva_LOS::s_xPopulations.pfnEntities = &NoHit;
        ZT_Rotating_Camera_Analyser::s_pfnMove = &ArcMove;
        // The analyser is shut down on both sides of a test, so no state from an earlier analysis
        // is carried over.
        ZT_Rotating_Camera_Analyser::Shutdown();
        // No angle from atan2 exceeds 3.15, so an arc of 10 leaves the whole circle free.
        g_fClearArc = 10.0f;
        g_uMoves = 0;
    }
    void TearDown() override
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        ZT_Rotating_Camera_Analyser::s_pfnMove = &ZT_Rotating_Camera_Analyser::DefaultMove;
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        ZT_BulletCam2Hit::TearDown();
    }
    // 1 s turning 90 degrees a second at 3 m, at least 60 degrees of it clear.
    ZT_BulletCam2_Guaranteed_Hit_CircleImpact* Circle(char const* szName, bool bSynchronised = false, float fImpact = 0.2f,
                                                      float fExit = 0.6f)
    {
        // The minimum of 60 degrees is 1.047 rad, the figure the clear arc is held against. Equal
        // first and last offsets keep the camera on a true circle of 3 m.
        Tolva_Blueprint& rxBP = HitBP(szName, fImpact, fExit, ZT_BulletCam2_Guaranteed_Hit_CircleImpact::kuClassHash);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x71AEA3EDu, -90.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.MinimumRotation"), 60.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Initial"), 3.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Final"), 3.0f);
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 1, bSynchronised))
            return static_cast<ZT_BulletCam2_Guaranteed_Hit_CircleImpact*>(pxSection);
        delete pxSection;
        return nullptr;
    }
    Tolva_LOS::Populations m_xSavedLOS{};
};

TEST_F(ZT_BulletCam2CircleImpact, TheClearArcDecidesTheTurn)
{
    constexpr float kfQuarter = 1.5707964f;
    // The planned turn is 1.571 rad in one second. An arc of 2.0 holds all of it. One of 1.2 is
    // over the minimum of 1.047, and the turn slows to about 1.15 rad per second. One of 0.8 is
    // under the minimum.
    struct Case
    {
        float fClearArc;
        bool bAccepted;
        float fSpeed; // radians per second kept
    } const axCases[] = {
        {2.0f, true, kfQuarter},  // the whole planned quarter turn is clear
        {1.2f, true, 1.15f},      // shorter: the turn slows to end at the arc's end (0.05 rad steps)
        {0.8f, false, 0.0f},      // under the minimum rotation: refused
    };
    for (Case const& rxCase : axCases)
    {
        g_fClearArc = rxCase.fClearArc;
        ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxSection = Circle(("Arc" + std::to_string(rxCase.fClearArc)).c_str());
        ASSERT_EQ(rxCase.bAccepted, pxSection != nullptr) << rxCase.fClearArc;
        if (!pxSection)
            continue;
        EXPECT_NEAR(rxCase.fSpeed, pxSection->GetAngularSpeed(), 0.06f) << rxCase.fClearArc;
        // The total angle stays the planned quarter turn even when the arc is shorter. Only the
        // speed is reduced.
        EXPECT_NEAR(kfQuarter, pxSection->GetTotalAngle(), 1e-5f);
        delete pxSection;
    }
    // A synchronised section has no minimum.
    g_fClearArc = 0.3f;
    ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxSynchronised = Circle("ArcSync", true);
    ASSERT_NE(nullptr, pxSynchronised);
    EXPECT_EQ(0.0f, pxSynchronised->GetMinimumRotation());
    delete pxSynchronised;
}

// Spans of no time (impact at the start, exit at the impact or at the end
// of the 1 s section) are crossed at once: the bullet's place stays finite
// and ends at the path's end.
TEST_F(ZT_BulletCam2CircleImpact, SpansOfNoTimeAreCrossedAtOnce)
{
    // Each row makes at least one span empty: start to impact, impact to exit, or exit to end. A
    // share worked out as elapsed time over the span would divide by zero there.
    struct Case
    {
        char const* szName;
        float fImpact, fExit;
    } const axCases[] = {{"ZeroImpact", 0.0f, 0.0f}, {"ExitAtImpact", 0.4f, 0.4f}, {"ExitAtEnd", 0.5f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxCircle = Circle(rxCase.szName, false, rxCase.fImpact, rxCase.fExit);
        ASSERT_NE(nullptr, pxCircle);
        // The times asked are the ends of the spans, where an empty one would give an infinity or
        // NaN.
        for (float const fTime : {0.0f, rxCase.fImpact, rxCase.fExit, 1.0f})
        {
            Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
            Tolva_Matrix_3x3 xOrientation;
            pxCircle->UpdatePositions(fTime, xBullet, xDirection, xCamera, xOrientation, xLook);
            EXPECT_TRUE(std::isfinite(xBullet.x) && std::isfinite(xBullet.y) && std::isfinite(xBullet.z)) << fTime;
            Tolva_Vector_3 xInner;
            float fInner = 0.0f;
            pxCircle->GetInnerXRayPosition(fTime, xInner, xOrientation, fInner);
            EXPECT_TRUE(std::isfinite(fInner)) << fTime;
        }
        Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        pxCircle->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
        // Whichever span was empty, the bullet has to have covered the whole path by the end.
        EXPECT_NEAR(0.0f, (xBullet - pxCircle->GetPathEnd()).Magnitude(), 1e-3f);
        delete pxCircle;
    }
}

// The victim's bone nearest the exit wound is taken when the section is
// set up; once the bullet is in, a live victim whose exit bone has moved
// further than the bullet pushes the bullet on along its line.
TEST_F(ZT_BulletCam2CircleImpact, AMovingLiveVictimsExitBonePushesTheBulletOn)
{
    Tolva_TestSkin xSkin(1);
    auto* const pxBody = new Tolva_Animation(&xSkin);
    m_pxVictim->GetRenderInstance().SetAnimationPointer(pxBody);
    // A new position does not reach the bones by itself. The timers and then the bones have to be
    // updated before a bone's place is read.
    auto Place = [pxBody](float fZ) {
        pxBody->SetPositionAndOrientation(Tolva_Vector_3(0.0f, 0.0f, fZ), Tolva_Matrix_3x3());
        pxBody->UpdateTimers(0.0f, true);
        pxBody->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    };
    // The body starts at z = 20.5. Moving it by 5 m is enough to push the bullet, moving it by 2
    // cm is not, and the same 5 m do nothing when the victim is dead.
    struct Case
    {
        char const* szName;
        float fMovedTo; // where the body stands when the bullet is placed
        float fHealth;
        bool bPushed;
    } const axCases[] = {
        {"Still", 20.5f, 100.0f, false},
        {"MovedAlittle", 20.52f, 100.0f, false}, // the bullet has gone further than three times the bone
        {"MovedFar", 25.5f, 100.0f, true},
        {"MovedFarDead", 25.5f, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Place(20.5f);
        m_pxVictim->InitialiseHealth(100.0f);
        ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxCircle = Circle(rxCase.szName);
        ASSERT_NE(nullptr, pxCircle);
        EXPECT_EQ(0, pxCircle->GetExitBone());
        Tolva_Vector_3 xBefore, xAfter, xDirection, xCamera, xLook;
        Tolva_Matrix_3x3 xOrientation;
        // 0.4 s lies between the impact at 0.2 s and the exit at 0.6 s, so the bullet is inside
        // the body. The stretch duration is added because UpdatePositions counts from the start of
        // the stretch.
        float const fTime = pxCircle->GetStretchDuration() + 0.4f;
        pxCircle->UpdatePositions(fTime, xBefore, xDirection, xCamera, xOrientation, xLook);
        Place(rxCase.fMovedTo);
        m_pxVictim->InitialiseHealth(rxCase.fHealth);
        // The same time is asked a second time with only the body and its health changed, so any
        // difference between the two bullet places is the push itself.
        pxCircle->UpdatePositions(fTime, xAfter, xDirection, xCamera, xOrientation, xLook);
        float const fAhead = (xAfter - xBefore).Dot(xDirection);
        if (rxCase.bPushed)
            EXPECT_GT(fAhead, 1e-3f);
        else
            EXPECT_NEAR(0.0f, fAhead, 1e-5f);
        // What is left after taking out the part along the flight must be nothing: the push may
        // lengthen the bullet's way but not bend it.
        EXPECT_NEAR(0.0f, (xAfter - xBefore - xDirection * fAhead).Magnitude(), 1e-4f) << "along the same line";
        delete pxCircle;
    }
    // The skin is local and the victim lives until TearDown, so the animation is taken off the
    // victim while the skin still exists.
    m_pxVictim->GetRenderInstance().SetAnimationPointer(nullptr);
}

// The x-ray's entry and exit points are tied to the victim's nearest bone
// when the path is made; after the exit they ride that bone as a live
// victim moves and turns, and stay put for a dead one and before the exit.
TEST_F(ZT_BulletCam2CircleImpact, AfterTheExitTheXRayPointsRideTheLiveVictimsBone)
{
    Tolva_TestSkin xSkin(1);
    auto* const pxBody = new Tolva_Animation(&xSkin);
    m_pxVictim->GetRenderInstance().SetAnimationPointer(pxBody);
    auto Place = [pxBody](Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxTurn) {
        pxBody->SetPositionAndOrientation(rxAt, rxTurn);
        pxBody->UpdateTimers(0.0f, true);
        pxBody->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    };
    Tolva_Vector_3 const xHome(0.0f, 0.0f, 20.5f);
    Tolva_Matrix_3x3 const xStraight;
    // A quarter turn about the vertical: +z becomes +x.
    Tolva_Matrix_3x3 xQuarter;
    xQuarter.SetRow(0, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xQuarter.SetRow(1, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xQuarter.SetRow(2, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    // All but one row ask at 0.8 s, after the exit at 0.6 s. "BeforeTheExit" makes the same move
    // but asks at 0.1 s, and "Dead" asks late enough but has no health. Both must leave the points
    // where they were.
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xMovedTo;
        bool bTurned;
        float fHealth;
        float fLocal;  // section-local time asked
        bool bCarried;
    } const axCases[] = {
        {"Moved", Tolva_Vector_3(1.0f, 0.0f, 20.5f), false, 100.0f, 0.8f, true},
        {"MovedAndTurned", Tolva_Vector_3(1.0f, 0.0f, 20.5f), true, 100.0f, 0.8f, true},
        {"BeforeTheExit", Tolva_Vector_3(1.0f, 0.0f, 20.5f), false, 100.0f, 0.1f, false},
        {"Dead", Tolva_Vector_3(1.0f, 0.0f, 20.5f), false, 0.0f, 0.8f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Every case starts from the home pose with a live victim, because the points are tied to
        // the bone as the section is built and the offset to the bone is fixed then.
        Place(xHome, xStraight);
        m_pxVictim->InitialiseHealth(100.0f);
        ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxCircle = Circle(rxCase.szName);
        ASSERT_NE(nullptr, pxCircle);
        EXPECT_EQ(0, pxCircle->GetXRayPointBone(0));
        EXPECT_EQ(0, pxCircle->GetXRayPointBone(1));
        Tolva_Vector_3 xOuterBefore, xInnerBefore, xOuter, xInner;
        Tolva_Matrix_3x3 xOrientation;
        float fRadius = 0.0f, fFade = 0.0f;
        pxCircle->GetDefaultXRayPositions(rxCase.fLocal, xOuterBefore, xInnerBefore, xOrientation, fRadius, fFade);
        EXPECT_NEAR(0.0f, (xOuterBefore - pxCircle->GetXRayEntry()).Magnitude(), 1e-4f) << "in place while the body stands";
        Tolva_Matrix_3x3 const& rxTurn = rxCase.bTurned ? xQuarter : xStraight;
        Place(rxCase.xMovedTo, rxTurn);
        m_pxVictim->InitialiseHealth(rxCase.fHealth);
        pxCircle->GetDefaultXRayPositions(rxCase.fLocal, xOuter, xInner, xOrientation, fRadius, fFade);
        if (rxCase.bCarried)
        {
            // A carried point keeps its offset from the body, turned along with it. A point at (0,
            // 0, 20) is 0.5 m before home; after the quarter turn that offset becomes (-0.5, 0,
            // 0), so with the body at (1, 0, 20.5) the point is at (0.5, 0, 20.5).
            Tolva_Vector_3 const xEntry = rxCase.xMovedTo + rxTurn.Transform(pxCircle->GetXRayEntry() - xHome);
            Tolva_Vector_3 const xExit = rxCase.xMovedTo + rxTurn.Transform(pxCircle->GetXRayExit() - xHome);
            EXPECT_NEAR(0.0f, (xOuter - xEntry).Magnitude(), 1e-3f);
            EXPECT_NEAR(0.0f, (xInner - xExit).Magnitude(), 1e-3f);
        }
        else
        {
            EXPECT_NEAR(0.0f, (xOuter - xOuterBefore).Magnitude(), 1e-5f);
            EXPECT_NEAR(0.0f, (xInner - xInnerBefore).Magnitude(), 1e-5f);
        }
        delete pxCircle;
    }
    m_pxVictim->GetRenderInstance().SetAnimationPointer(nullptr);
}

// A live victim in a vehicle seat (neither half of its vehicle/passenger
// word all ones) is analysed over the whole circle; a dead one, or one in
// no seat, over the planned turn.
TEST_F(ZT_BulletCam2CircleImpact, ASeatedVictimIsAnalysedOverAFullTurn)
{
    m_pxVictim->InitialiseHealth(0.0f);
    // The dead victim sits in the same seat as the live one later, so health is the only
    // difference. Its count of moves is the measure for a planned quarter turn.
    m_pxVictim->SetVehicle(2, 1);
    ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxDead = Circle("Dead");
    ASSERT_NE(nullptr, pxDead);
    unsigned int const uQuarterMoves = g_uMoves;
    delete pxDead;
    m_pxVictim->InitialiseHealth(100.0f);
    struct Unseated
    {
        char const* szName;
        unsigned int uVehicle;
        unsigned int uPassenger;
    };
    unsigned int const uNone = ZT_ClientEntity_Actor::kuNoVehicle;
    for (Unseated const& rxCase : {Unseated{"NoVehicle", uNone, 1u}, Unseated{"NoSeat", 2u, uNone}})
    {
        m_pxVictim->SetVehicle(rxCase.uVehicle, rxCase.uPassenger);
        // The counter only ever grows, so it is cleared before each section that is measured.
        g_uMoves = 0;
        delete Circle(rxCase.szName);
        EXPECT_EQ(uQuarterMoves, g_uMoves) << rxCase.szName;
    }
    g_uMoves = 0;
    m_pxVictim->SetVehicle(2, 1);
    ZT_BulletCam2_Guaranteed_Hit_CircleImpact* const pxSeated = Circle("Seated");
    ASSERT_NE(nullptr, pxSeated);
    // Four times the steps (in both directions), the planned turn unchanged.
    EXPECT_GT(g_uMoves, 3 * uQuarterMoves);
    EXPECT_NEAR(1.5707964f, pxSeated->GetAngularSpeed(), 1e-4f);
    // The camera circles the impact at 3 m, from the victim's facing side;
    // the bullet flies the straight line through the body.
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxSeated->UpdatePositions(0.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    // The camera circles the impact shifted by the path's offset, so the offset has to be taken
    // off before the distance is 3 m.
    EXPECT_NEAR(3.0f, (xCamera - Tolva_Vector_3(0.0f, 0.0f, 20.0f) - pxSeated->GetPathOffset()).Magnitude(), 1e-3f);
    EXPECT_NEAR(1.0f, xDirection.z, 1e-4f);
    EXPECT_NEAR(pxSeated->GetPathStart().z, xBullet.z, 1e-4f);
    pxSeated->UpdatePositions(0.5f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(3.0f, (xCamera - Tolva_Vector_3(0.0f, 0.0f, 20.0f) - pxSeated->GetPathOffset()).Magnitude(), 1e-3f);
    EXPECT_TRUE(std::isfinite(xLook.x) && std::isfinite(xBullet.z));
    // Mirroring reflects the side across the shot's plane and keeps a valid arc.
    EXPECT_TRUE(pxSeated->ToggleMirrorSection(true));
    EXPECT_TRUE(pxSeated->IsMirrored());
    delete pxSeated;
}

// ---- shrapnel kill --------------------------------------------------------------

TEST(ZT_BulletCam2ShrapnelKill, TheBlastsDamageFallsOffPastTheInnerRadius)
{
    struct Case
    {
        // Between 2 m and 10 m the damage falls in a straight line: at 6 m, 100 x (10 - 6) / (10 -
        // 2) = 50. Up to 2 m it is full, and at 10 m nothing is left.
        float fDistance, fDamage;
    } const axCases[] = {{0.0f, 100.0f}, {1.9f, 100.0f}, {2.0f, 100.0f}, {6.0f, 50.0f}, {10.0f, 0.0f}};
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fDamage, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::PredictDamage(rxCase.fDistance, 100.0f, 2.0f, 10.0f),
                    1e-4f)
            << rxCase.fDistance;
    // No fall-off span (inner radius = radius): full inside, nothing outside, no division.
    EXPECT_EQ(100.0f, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::PredictDamage(5.0f, 100.0f, 10.0f, 10.0f));
    EXPECT_EQ(0.0f, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::PredictDamage(10.0f, 100.0f, 10.0f, 10.0f));
}

// The shot sets off a barrel (the victim node's entity, guid 500) at z = 20
// whose one explosive damage container deals 100 inside 2 m, to 0 at 10 m.
// A bystander (guid 800, health 30) stands x metres to its side.
class ZT_BulletCam2Shrapnel : public ZT_BulletCam2Hit
{
protected:
    void SetUp() override
    {
        ZT_BulletCam2Hit::SetUp();
        // The blast is found through a chain: the damage container names "Barrel.Force", that
        // names the damage type "Blast", and "Blast" is marked explosive. A break in any link
        // leaves no explosion to show.
        Tolva_BlueprintType* const pxForces = Tolva_Blueprint_System::CreateType(0xB45FD2E8u);
        pxForces->GetBlueprints().AllocateBuckets(4);
        auto* const pxForce = new Tolva_Blueprint();
        pxForce->SetHashIDs(Tolva_GetHashID("Barrel.Force"), 0);
        AddHash(*pxForce, 0x2E590A59u, Tolva_GetHashID("Blast"));
        ZT_BulletCam2_Guaranteed_Test::Add(*pxForce, 0x6DD81B43u, 100.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(*pxForce, 0x911AC639u, 2.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(*pxForce, 0xD321C6E6u, 10.0f);
        pxForces->GetBlueprints().Insert(Tolva_GetHashID("Barrel.Force"), pxForce);
        Tolva_BlueprintType* const pxDamage = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("DamageType"));
        pxDamage->GetBlueprints().AllocateBuckets(4);
        auto* const pxBlast = new Tolva_Blueprint();
        pxBlast->SetHashIDs(Tolva_GetHashID("Blast"), 0);
        AddBool(*pxBlast, Tolva_GetHashID("IsExplosive"), true);
        pxDamage->GetBlueprints().Insert(Tolva_GetHashID("Blast"), pxBlast);
        Tolva_BlueprintType* const pxCams = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuBulletCamType);
        pxCams->GetBlueprints().AllocateBuckets(4);
        for (char const* szSet : {"Shards", "NoShards"})
        {
            auto* const pxSet = new Tolva_Blueprint();
            pxSet->SetHashIDs(Tolva_GetHashID(szSet), 0);
            // Only the set whose name begins with S gets models, so "NoShards" exists but is
            // empty. It tests an empty set, not an unknown one.
            if (szSet[0] == 'S')
                for (char const* szModel : {"ShardA", "ShardB"})
                    AddHash(*pxSet, Tolva_GetHashID(szModel), Tolva_GetHashID(szModel));
            pxCams->GetBlueprints().Insert(Tolva_GetHashID(szSet), pxSet);
        }
        m_xNeighbours.m_bContainer = true;
        // The first container is the blast. The second, of type 3 and without a force, has to be
        // passed over, or it would count as a second one.
        m_xNeighbours.m_axDamageContainers = {{15, Tolva_GetHashID("Barrel.Force"), Tolva_Vector_3(0.0f, 0.0f, 20.0f), {}, nullptr},
                                              {3, 0, Tolva_Vector_3(), {}, nullptr}};
        // 999 is no actor and comes first in the list, so the search has to skip it and go on to
        // 800.
        m_xNeighbours.m_auBystanders = {999, 800};
        m_pxBystander = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 800);
        m_pxBystander->InitialiseHealth(30.0f);
        m_pxBystander->SetBlueprint(kuActorType, Tolva_GetHashID("Soldier"));
        // The server's damage switch, as its client update brings it: only
        // an actor that takes damage can die in the blast.
        ZT_Message_ActorPhysicalObject_ClientUpdate xDamageable;
        xDamageable.uFlags = ZT_Message_ActorPhysicalObject_ClientUpdate::kuFlagDamageEnabled;
        xDamageable.fHealth = 30.0f;
        m_pxBystander->ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(xDamageable, 1.0f, false);
        // The bystander is placed last, since Stand moves the actor and sets its anchor marker
        // together.
        Stand(3.0f);
    }
    void TearDown() override
    {
        delete m_pxBystander;
        ZT_BulletCam2Hit::TearDown();
    }
    void Stand(float fX)
    {
        // Body and marker have to move together. The old marker is erased because GetEntityMarker
        // returns the first match and would otherwise keep giving the old place.
        m_pxBystander->TeleportTo(Tolva_Vector_3(fX, 0.0f, 20.0f), Tolva_Matrix_3x3());
        std::erase_if(m_xNeighbours.m_axMarkers, [](Neighbours::Marker const& rxMarker) { return rxMarker.uGuid == 800; });
        m_xNeighbours.m_axMarkers.push_back({800, Tolva_GetHashID("Anchor"), Tolva_Vector_3(fX, -1.5f, 20.0f)});
    }
    Tolva_Blueprint& ShrapnelBP(char const* szName, char const* szSet = "Shards")
    {
        Tolva_Blueprint& rxBP = HitBP(szName, 0.2f, 0.6f, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::kuClassHash);
        AddHash(rxBP, 0xFB68191Du, Tolva_GetHashID("Anchor"));
        AddHash(rxBP, 0xD5E5D4A4u, Tolva_GetHashID(szSet));
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x7C234E42u, 1.05f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0xFCBEFBDEu, 5.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Initial"), -2.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Final"), -3.0f);
        AddHash(rxBP, 0xC82B6A3Du, 0xB1A57u);
        // The limit is written as an integer of 100, above what the section allows, so that the
        // cap can be seen.
        Tolva_Value xLimit;
        xLimit.SetValue(100);
        rxBP.AddParameter(0xAA031610u, xLimit);
        return rxBP;
    }
    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill* Shrapnel(Tolva_Blueprint const& rxBP)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 1, false))
            return static_cast<ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill*>(pxSection);
        delete pxSection;
        return nullptr;
    }
    ZT_ClientEntity_Actor* m_pxBystander = nullptr;
};

TEST_F(ZT_BulletCam2Shrapnel, TheNearestKillableBystanderIsTheVictim)
{
    Tolva_Blueprint const& rxBP = ShrapnelBP("Blast");
    // The health of 30 decides the last row: at 9 m the fall-off leaves 100 x 1 / 8 = 12.5 at
    // most, while 3 m gives well over 30. The factor of 1.05 brings 1 m to 1.05 and 10 / 1.05 m
    // exactly to the radius.
    struct Case
    {
        float fX;
        bool bTaken;
    } const axCases[] = {
        {3.0f, true},
        {1.0f, false},          // 1.05 x 1: at the minimum distance
        {10.0f / 1.05f, false}, // at the radius
        {9.0f, false},          // the fall-off leaves it alive
    };
    for (Case const& rxCase : axCases)
    {
        Stand(rxCase.fX);
        ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill* const pxSection = Shrapnel(rxBP);
        EXPECT_EQ(rxCase.bTaken, pxSection != nullptr) << rxCase.fX;
        if (pxSection)
        {
            EXPECT_EQ(800u, pxSection->GetExplosionVictimGuid());
            EXPECT_NEAR(20.0f, pxSection->GetExplosionCentre().z, 1e-5f);
            // The data's 100 fragments are capped.
            EXPECT_EQ(ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::kuMaxFragments, pxSection->GetFragmentLimit());
            EXPECT_EQ(2u, pxSection->GetShrapnelTypes().size());
        }
        delete pxSection;
    }
    // Two explosive damage containers, or a set without types, refuse it.
    Stand(3.0f);
    // A second blast of the same kind 1 m further on makes it unclear which one to show, so the
    // section is refused. It is removed again before the next check, so that each refusal has one
    // cause.
    m_xNeighbours.m_axDamageContainers.push_back({15, Tolva_GetHashID("Barrel.Force"), Tolva_Vector_3(0.0f, 0.0f, 21.0f), {}, nullptr});
    EXPECT_EQ(nullptr, Shrapnel(rxBP));
    m_xNeighbours.m_axDamageContainers.pop_back();
    EXPECT_EQ(nullptr, Shrapnel(ShrapnelBP("Bare", "NoShards")));
    // With its type changed to 3 the barrel's container no longer counts as the blast, although it
    // still names an explosive force.
    m_xNeighbours.m_axDamageContainers[0].uType = 3;
    EXPECT_EQ(nullptr, Shrapnel(rxBP));
}

// The camera must see the victim's body from its animation's root down: a
// character's own position is at its feet, and samples lowered from there
// lie in the floor. Without an animation the position stands in.
TEST_F(ZT_BulletCam2Shrapnel, TheCameraSeesTheVictimsBodyDownFromItsRoot)
{
    Tolva_Blueprint const& rxBP = ShrapnelBP("Body");
    // The bystander's feet are at y = 0 and down is +y, so every sample lowered from there by more
    // than 1 cm is under this floor and its line is blocked.
    m_xNeighbours.m_fFloor = 0.01f;
    EXPECT_EQ(nullptr, Shrapnel(rxBP)) << "from the feet down";
    // A body whose one bone, its root, rests 0.95 m over its feet.
    struct RootSkin : Tolva_TestSkin
    {
        // The root is raised by 0.95 m, negative because up is -y. Samples lowered from there stay
        // above the floor for most of a body's height.
        RootSkin() : Tolva_TestSkin(1) { m_pxRestPose[0].m_afPosition[1] = -0.95f; }
    } xSkin;
    auto* const pxBody = new Tolva_Animation(&xSkin);
    m_pxBystander->GetRenderInstance().SetAnimationPointer(pxBody);
    // The animation has to be placed and its bones updated before the section is built. Until then
    // the root bone is not where the actor stands.
    pxBody->SetPositionAndOrientation(m_pxBystander->GetCurrentPosition(), Tolva_Matrix_3x3());
    pxBody->UpdateTimers(0.0f, true);
    pxBody->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill* const pxSection = Shrapnel(rxBP);
    EXPECT_NE(nullptr, pxSection) << "from the root down";
    delete pxSection;
    // The skin is local to this test, so the victim's animation is unhooked before it goes out of
    // scope.
    m_pxBystander->GetRenderInstance().SetAnimationPointer(nullptr);
}

TEST_F(ZT_BulletCam2Shrapnel, FragmentsFlyFromTheBlastIntoTheVictimsParts)
{
    // The victim's parts: one under the first group, ten under "actor".
    for (unsigned int uGroup : {0xC3E0B082u, Tolva_GetHashID("actor")})
    {
        auto* const pxGroup = new Tolva_Blueprint();
        pxGroup->SetHashIDs(uGroup, 0);
        m_pxParts->GetBlueprints().Insert(uGroup, pxGroup);
    }
    std::vector<Tolva_Blueprint*> apxParts;
    apxParts.push_back(&Part("Face", 0xC3E0B082u, 3.0f, 20.0f));
    for (int i = 0; i < 10; ++i)
        apxParts.push_back(&Part(("Limb" + std::to_string(i)).c_str(), Tolva_GetHashID("actor"), 3.0f, 20.1f + 0.01f * i));
    // Part gives every marker to victim 500, but these parts belong to the bystander. They are the
    // ones added at x = 3, and 3.0f is stored exactly, so an equality test finds them.
    for (auto& rxMarker : m_xNeighbours.m_axMarkers)
        if (rxMarker.uGuid == 500 && rxMarker.xAt.x == 3.0f)
            rxMarker.uGuid = 800;
    // The two groups and their parts are new, so the parents are linked again before the section
    // looks for children.
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_BulletCam2_Guaranteed_Hit::kuBodyPartType);
    Tolva_Blueprint& rxBP = ShrapnelBP("Shards.Play");
    AddBool(rxBP, 0x92BD37C1u, true);
    ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x4D4F652Bu, 0.1f);
    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill* const pxSection = Shrapnel(rxBP);
    ASSERT_NE(nullptr, pxSection);
    // Reset after the section is built and before Begin, so the count of 1 belongs to Begin.
    ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::Test_Reset();
    pxSection->Begin();
    // One kill shown, on its victim.
    EXPECT_EQ(1u, ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetNumKillsShown());
    std::vector<ZT_BulletCam2_Shrapnel_Effect> const& rxFragments = pxSection->GetFragments();
    // One fragment for each part: one for "Face" and ten for the limbs. Eleven is below the
    // section's limit, so none is cut off.
    ASSERT_EQ(11u, rxFragments.size());
    // The first from the first group, without delay; only eight are timed parts.
    EXPECT_EQ(Tolva_GetHashID("Face"), rxFragments[0].GetOrganMarker());
    EXPECT_EQ(0.2f, rxFragments[0].GetStartTime());
    EXPECT_EQ(0.6f, rxFragments[0].GetArrivalTime());
    EXPECT_EQ(8u, pxSection->GetInternalParts().size());
    for (ZT_BulletCam2_Shrapnel_Effect const& rxFragment : rxFragments)
    {
        // The impact is at 0.2 s and the delay is at most 0.1 s. Only fragment 0 is certain to
        // start at the impact itself, and that makes it the one the checks and the x-ray can
        // follow.
        EXPECT_GE(rxFragment.GetStartTime(), 0.2f);
        EXPECT_LE(rxFragment.GetStartTime(), 0.3f + 1e-6f);
        EXPECT_NEAR(3.0f, rxFragment.GetTarget().x, 1e-5f);
    }
    EXPECT_EQ(pxSection->GetExplosionVictim()->IsBulletCamControlled(), true);
    // The blast plays at the impact; fragment 0 follows its power curve.
    pxSection->Update(0.1f, 0.15f);
    EXPECT_EQ(std::vector<unsigned int>{0xB1A57u}, m_xNeighbours.m_auEffects);
    // Fragment 0 flies from 0.2 to 0.6 s, so at 0.4 s it is half way, and its position must equal
    // its own interpolation at 0.5.
    pxSection->Update(0.4f, 0.01f);
    Tolva_Vector_3 const xHalf = rxFragments[0].GetInterpolatedPosition(0.5f);
    EXPECT_NEAR(xHalf.x, rxFragments[0].GetPosition().x, 1e-4f);
    EXPECT_NEAR(0.5f, pxSection->GetGameTimeScale(0.1f), 1e-6f);
    EXPECT_NEAR(0.1f, pxSection->GetGameTimeScale(0.3f), 1e-6f);
    EXPECT_FALSE(pxSection->ShouldRenderBullet(0.3f));
    // Each fragment in flight is drawn with its victim's x-ray, once.
    std::vector<std::pair<unsigned int, Tolva_Animation const*>> axFlying;
    // Only fragments with a model can be drawn. The list is built in fragment order and compared
    // whole, so a model added twice or out of order fails.
    for (ZT_BulletCam2_Shrapnel_Effect const& rxFragment : rxFragments)
        if (rxFragment.GetAnimation())
            axFlying.emplace_back(800u, rxFragment.GetAnimation());
    EXPECT_FALSE(axFlying.empty());
    EXPECT_EQ(axFlying, m_xNeighbours.m_axXRayFragments);
    // The x-ray shows the blast's victim and follows fragment 0: at the
    // blast (faded out) before the impact, along its flight, then at its
    // organ on the victim.
    ASSERT_FALSE(m_xNeighbours.m_axXRayBegins.empty());
    EXPECT_EQ(800u, m_xNeighbours.m_axXRayBegins.back().uVictim);
    struct Case
    {
        float fTime;
        Tolva_Vector_3 xAt;
        float fFade;
    } const axCases[] = {{0.1f, pxSection->GetExplosionCentre(), 0.0f},
                         {0.4f, rxFragments[0].GetInterpolatedPosition(0.5f), 0.5f},
                         {0.7f, Tolva_Vector_3(3.0f, 0.0f, 20.0f), 7.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fTime);
        Tolva_Vector_3 xPos, xPos2, xInner;
        Tolva_Matrix_3x3 xOrientation, xInnerOrientation;
        // The fade goes in as 7 and is changed only when the section has a reason to. It becomes 0
        // before the blast and 0.5 half way through the flight, and after the arrival it comes
        // back as 7.
        float fRadius = 1.0f, fFade = 7.0f, fInnerRadius = 1.0f;
        pxSection->GetXRayPositions(rxCase.fTime, xPos, xPos2, xOrientation, fRadius, fFade);
        EXPECT_NEAR(0.0f, (xPos - rxCase.xAt).Magnitude(), 1e-4f);
        EXPECT_EQ(xPos, xPos2);
        EXPECT_NEAR(rxCase.fFade, fFade, 1e-5f);
        EXPECT_EQ(pxSection->GetXRayRadius(), fRadius);
        pxSection->GetInnerXRayPosition(rxCase.fTime, xInner, xInnerOrientation, fInnerRadius);
        EXPECT_EQ(pxSection->GetXRayRadius(), fInnerRadius);
        // The inner position is compared only after the impact; before it, just the radius is
        // checked.
        if (rxCase.fTime > 0.2f)
        {
            EXPECT_NEAR(0.0f, (xInner - rxCase.xAt).Magnitude(), 1e-4f);
        }
    }
    // A copy shares no model and no running blast.
    ZT_BulletCam2_Guaranteed_Section* const pxCopy = pxSection->Duplicate();
    ASSERT_NE(nullptr, pxCopy);
    delete pxCopy;
    EXPECT_TRUE(m_xNeighbours.m_auStopped.empty());
    EXPECT_TRUE(m_xNeighbours.m_axXRayFragmentsLetGo.empty());
    // Deleting the original stops the blast, takes each model out of the view and gives the
    // bystander back from the camera's control.
    delete pxSection;
    EXPECT_EQ(std::vector<unsigned int>{77u}, m_xNeighbours.m_auStopped);
    // The view lets go of every model before it is destroyed.
    EXPECT_EQ(axFlying, m_xNeighbours.m_axXRayFragmentsLetGo);
    EXPECT_FALSE(m_pxBystander->IsBulletCamControlled());
}

// ---- view both ---------------------------------------------------------------------

class ZT_BulletCam2ViewBoth : public ZT_BulletCam2Hit
{
protected:
    void SetUp() override
    {
        ZT_BulletCam2Hit::SetUp();
        // The firer's head is at the origin and the victim's markers are at z = 20, so the axis
        // from victim to firer points along -z. The expected camera places further down follow
        // from that.
        Firer(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_xNeighbours.m_axMarkers.push_back({500, Tolva_GetHashID("Chest"), Tolva_Vector_3(0.0f, -1.5f, 20.0f)});
        m_xNeighbours.m_axMarkers.push_back({500, Tolva_GetHashID("Side"), Tolva_Vector_3(0.0f, -1.5f, 20.0f)});
    }
    void Firer(Tolva_Vector_3 const& rxAt)
    {
        // Erased before it is added for the same reason as in Stand: the first match wins.
        std::erase_if(m_xNeighbours.m_axMarkers, [](Neighbours::Marker const& rxMarker) { return rxMarker.uGuid == 7; });
        m_xNeighbours.m_axMarkers.push_back({7, Tolva_GetHashID("Head"), rxAt});
    }
    // 1 s, impact at 0.2 s; the camera 1 m then 3 m right of the anchor and
    // 2 m then 4 m along the axis towards the firer.
    Tolva_Blueprint& ViewBothBP(char const* szName)
    {
        // The exit stays at 0.6 s on purpose. This section opens its wounds at the impact, and a
        // different exit time shows that it does not use it.
        Tolva_Blueprint& rxBP = HitBP(szName, 0.2f, 0.6f, ZT_BulletCam2_Guaranteed_Hit_ViewBoth::kuClassHash);
        AddHash(rxBP, Tolva_GetHashID("Camera.Target.Firer"), Tolva_GetHashID("Head"));
        AddHash(rxBP, Tolva_GetHashID("Camera.Target.Victim"), Tolva_GetHashID("Chest"));
        AddHash(rxBP, 0xFB68191Du, Tolva_GetHashID("Side"));
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Initial"), 2.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, Tolva_GetHashID("Camera.Offset.Final"), 4.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x2769AB69u, 1.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x5EF7DADBu, 3.0f);
        ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x667C32FCu, 1.0f);
        return rxBP;
    }
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* ViewBoth(Tolva_Blueprint const& rxBP, bool bSynchronised)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        EXPECT_NE(nullptr, pxSection);
        if (pxSection && pxSection->Initialise(&m_xCamera, rxBP, 1, bSynchronised))
            return static_cast<ZT_BulletCam2_Guaranteed_Hit_ViewBoth*>(pxSection);
        delete pxSection;
        return nullptr;
    }
};

TEST_F(ZT_BulletCam2ViewBoth, FramesFirerAndVictimWithoutAStretchWoundsAtTheImpact)
{
    Tolva_Blueprint& rxBP = ViewBothBP("Both");
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* const pxSection = ViewBoth(rxBP, false);
    ASSERT_NE(nullptr, pxSection);
    EXPECT_FALSE(pxSection->CanHaveStretchSection());
    ASSERT_EQ(2u, pxSection->GetNumWoundPoints());
    // Both wounds, the exit one included, open at 0.2 s, because the view has no stretch in which
    // the bullet is followed through the body.
    for (unsigned int u = 0; u < 2; ++u)
        EXPECT_EQ(0.2f, pxSection->GetWoundPointTime(u));
    EXPECT_EQ(0.5f, pxSection->GetGameTimeScale(0.19f));
    EXPECT_EQ(0.1f, pxSection->GetGameTimeScale(0.2f));
    // Half way to the impact the bullet is half way from the muzzle; the
    // camera starts 2 m towards the firer and 1 m aside, looking at the firer.
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    // 0.1 s of the 0.2 s to the impact is half the way, so the bullet is at 10 of its 20 m.
    pxSection->UpdatePositions(0.1f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(10.0f, xBullet.z, 1e-3f);
    pxSection->UpdatePositions(0.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    // From z = 20, 2 m towards the firer is 18, and at the end 4 m is 16. The sign of the side
    // offset is left open by taking the absolute value.
    EXPECT_NEAR(18.0f, xCamera.z, 1e-3f);
    EXPECT_NEAR(1.0f, std::fabs(xCamera.x), 1e-3f);
    // The look-at point moves from the firer at z = 0 to the hit at z = 20 over the section.
    EXPECT_NEAR(0.0f, xLook.z, 1e-3f);
    // At the end: 4 m along, 3 m aside, looking at the victim's hit.
    pxSection->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(16.0f, xCamera.z, 1e-3f);
    EXPECT_NEAR(3.0f, std::fabs(xCamera.x), 1e-3f);
    EXPECT_NEAR(20.0f, xLook.z, 1e-3f);
    // Mirrored twice, the sides come back.
    pxSection->ToggleMirrorSection(false);
    EXPECT_EQ(-1.0f, pxSection->GetSideOffsetInitial());
    EXPECT_EQ(-3.0f, pxSection->GetSideOffsetFinal());
    pxSection->ToggleMirrorSection(false);
    EXPECT_EQ(1.0f, pxSection->GetSideOffsetInitial());
    EXPECT_EQ(3.0f, pxSection->GetSideOffsetFinal());
    delete pxSection;

    // Blocked at 60 % from the start with a path blend of 0.5: the line ends there.
    ZT_BulletCam2_Guaranteed_Test::Add(rxBP, 0x05E5DE52u, 0.5f);
    // Both shares are set because the line may run either way in x, and the sweep chooses between
    // them by that sign.
    m_xNeighbours.m_fForward = m_xNeighbours.m_fBackward = 0.6f;
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* const pxShort = ViewBoth(rxBP, false);
    ASSERT_NE(nullptr, pxShort);
    EXPECT_NEAR(1.0f + 2.0f * 0.6f, std::fabs(pxShort->GetSideOffsetFinal()), 1e-3f);
    EXPECT_NEAR(2.0f + 2.0f * 0.6f, pxShort->GetCameraOffsetFinal(), 1e-3f);
    delete pxShort;
    m_xNeighbours.m_bLinesClear = false;
    EXPECT_EQ(nullptr, ViewBoth(rxBP, false));
}

// A victim that is no physical object frames only when it is a container.
TEST_F(ZT_BulletCam2ViewBoth, AContainerVictimIsFramedLikeAPhysicalObject)
{
    Tolva_Blueprint& rxBP = ViewBothBP("Container");
    delete m_pxVictim;
    // Null keeps TearDown from deleting the victim again.
    m_pxVictim = nullptr;
    EXPECT_EQ(nullptr, ViewBoth(rxBP, false)) << "nothing to frame";
    // The container takes over guid 500 for as long as it is in scope. The markers still answer to
    // that guid, so only the kind of entity has changed between the two tries.
    ZT_ClientEntity_Container const xContainer(500);
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* const pxSection = ViewBoth(rxBP, false);
    EXPECT_NE(nullptr, pxSection);
    delete pxSection;
}

// The frame's forward is the victim-to-firer axis and its right the axis
// turned a quarter about the vertical, whichever way the pair lies: a firer
// due +x of the victim puts the camera 2 m towards +x and 1 m aside in z.
TEST_F(ZT_BulletCam2ViewBoth, TheFrameFollowsAnAxisAcrossTheWorld)
{
    // The firer stands 20 m along +x from the victim at z = 20. The axis is now +x, and the
    // sideways step falls on z.
    Firer(Tolva_Vector_3(20.0f, 0.0f, 20.0f));
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* const pxSection = ViewBoth(ViewBothBP("Across"), false);
    ASSERT_NE(nullptr, pxSection);
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxSection->UpdatePositions(0.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    // The anchor is at x = 0, so 2 m along the axis gives x = 2, and at the end 4 m gives x = 4.
    EXPECT_NEAR(2.0f, xCamera.x, 1e-3f);
    EXPECT_NEAR(1.0f, std::fabs(xCamera.z - 20.0f), 1e-3f);
    pxSection->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(4.0f, xCamera.x, 1e-3f);
    EXPECT_NEAR(3.0f, std::fabs(xCamera.z - 20.0f), 1e-3f);
    delete pxSection;
}

TEST_F(ZT_BulletCam2ViewBoth, FirerAndVictimAtOnePointFaceAlongZ)
{
    Firer(Tolva_Vector_3(0.0f, 0.0f, 20.0f));
    Tolva_Blueprint& rxBP = ViewBothBP("OnePoint");
    // No axis to frame the pair: refused, unless synchronised.
    EXPECT_EQ(nullptr, ViewBoth(rxBP, false));
    ZT_BulletCam2_Guaranteed_Hit_ViewBoth* const pxSection = ViewBoth(rxBP, true);
    ASSERT_NE(nullptr, pxSection);
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxSection->UpdatePositions(0.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    // The frame falls back to +z, so the camera is at 20 + 2 = 22 and 1 m along +x. Here the sign
    // is checked too, as the fallback is fixed.
    EXPECT_NEAR(22.0f, xCamera.z, 1e-4f);
    EXPECT_NEAR(1.0f, xCamera.x, 1e-4f);
    // One element of the orientation is enough to show a NaN spreading from an axis without
    // length.
    EXPECT_TRUE(std::isfinite(xOrientation.GetRow(2).z));
    delete pxSection;
}

// ---- statistics and requirements -----------------------------------------------

TEST_F(ZT_BulletCam2Hit, TwoKillsInTheShotMakeAMultikill)
{
    struct Case
    {
        // Nodes 1 and 3 are the impacts of the fixture's shot; node 0 is the muzzle and node 2 the
        // exit. With all four flags set the count is therefore 2, not 4.
        unsigned char aucFlags[4];
        unsigned int uKills;
    } const axCases[] = {{{0, 1, 0, 0}, 1}, {{0, 1, 0, 1}, 2}, {{1, 1, 1, 1}, 2}};
    for (Case const& rxCase : axCases)
    {
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes(4);
        for (unsigned int u = 0; u < 4; ++u)
        {
            axNodes[u] = *m_xCamera.GetPathNode(u);
            axNodes[u].m_ucExtendedFlags = rxCase.aucFlags[u];
        }
        ASSERT_TRUE(m_xCamera.SetPath(axNodes.data(), 4, 7));
        ZT_BulletCam2_Shot_Statistics xStatistics;
        xStatistics.Initialise(&m_xCamera);
        // Only impacts count (the muzzle and the exit do not).
        EXPECT_EQ(rxCase.uKills, xStatistics.GetCount());
    }
    // Node 3 lies at 30 m and the exit before it at 20.5, which gives 9.5. Before node 1 there is
    // only the muzzle, so its whole 20 m count. Index 9 is past the path and gives 0.
    EXPECT_NEAR(9.5f, ZT_BulletCam2_Statistics::GetDistanceSinceLastHit(m_xCamera, 3), 1e-5f);
    EXPECT_NEAR(20.0f, ZT_BulletCam2_Statistics::GetDistanceSinceLastHit(m_xCamera, 1), 1e-5f);
    EXPECT_EQ(0.0f, ZT_BulletCam2_Statistics::GetDistanceSinceLastHit(m_xCamera, 9));
    // The statistics the requirements read are the shot's.
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Statistics::kuRequirementsType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto* const pxMulti = new Tolva_Blueprint();
    pxMulti->SetHashIDs(Tolva_GetHashID("Multi"), 0);
    AddBool(*pxMulti, Tolva_GetHashID("IsMultikill"), true);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("Multi"), pxMulti);
    Tolva_Blueprint& rxSection = HitBP("NeedsTwo", 0.2f, 0.6f);
    AddHash(rxSection, Tolva_GetHashID("SectionRequirements"), Tolva_GetHashID("Multi"));
    // After the reset the statistics hold no kills, so the requirement fails. Read again from the
    // last path of the table, they hold two and it passes. The requirement looks at these shared
    // statistics, so they must be filled before sections are validated.
    ZT_BulletCam2_Statistics::GetShotStatistics().Reset();
    EXPECT_FALSE(ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_xCamera, rxSection, 1));
    ZT_BulletCam2_Statistics::GetShotStatistics().Initialise(&m_xCamera);
    EXPECT_TRUE(ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_xCamera, rxSection, 1));
    ZT_BulletCam2_Statistics::GetShotStatistics().Reset();
    // Without a local player's camera nothing validates.
    EXPECT_FALSE(ZT_BulletCam2_Statistics::ValidateSectionRequirements(rxSection, 1));
    // A section that names no requirements passes.
    EXPECT_TRUE(ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_xCamera, HitBP("Free", 0.2f, 0.6f), 1));
}

TEST_F(ZT_BulletCam2Hit, RequirementsAllMustPassUnlessOrganHitAsksForAny)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Statistics::kuRequirementsType);
    pxType->GetBlueprints().AllocateBuckets(8);
    // The victim has to be alive for the organ hit to count, as the end of this test shows with a
    // dead one.
    m_pxVictim->InitialiseHealth(100.0f);
    // The hit node (20 m from the muzzle) damaged "Heart" at shot location 3.
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes(4);
    for (unsigned int u = 0; u < 4; ++u)
        axNodes[u] = *m_xCamera.GetPathNode(u);
    // These fields are set on the impact node only. The requirements are later asked about node 1,
    // so they read this part and not one from another node.
    axNodes[1].m_ucShotLocation = 3;
    axNodes[1].m_uDamagedPartCount = 1;
    axNodes[1].m_auDamagedParts[0] = Tolva_GetHashID("Heart");
    ASSERT_TRUE(m_xCamera.SetPath(axNodes.data(), 4, 7));
    // The hit is 20 m from the muzzle, so 10 is met and 30 is not. In "AnyFirstPasses" the actor,
    // distance and part tests all fail, and the organ hit alone carries it. "OrganMissed" differs
    // from "AllPass" only in asking for no organ hit, and is refused.
    struct Case
    {
        char const* szName;
        int iOrganHit; // -1 absent
        bool bActorHit;
        float fDistance;       // 0x6F9CCA91: at least this far since the last exit
        char const* szPart;    // 0x272D15C6
        bool bValid;
    } const axCases[] = {
        {"AllPass", -1, true, 10.0f, "Heart", true},
        {"OneFails", -1, true, 30.0f, "Heart", false},
        {"OtherPart", -1, true, 10.0f, "Lung", false},
        {"AnyFirstPasses", 1, false, 30.0f, "Lung", true}, // the organ hit itself agrees
        {"OrganMissed", 0, true, 10.0f, "Heart", false},   // asked for no organ hit: refused at once
    };
    for (Case const& rxCase : axCases)
    {
        auto* const pxBP = new Tolva_Blueprint();
        unsigned int const uHash = Tolva_GetHashID(rxCase.szName);
        pxBP->SetHashIDs(uHash, 0);
        // Absence has to be told apart from false, since a parameter set to false asks for
        // something. Only 0 and 1 are written.
        if (rxCase.iOrganHit >= 0)
            AddBool(*pxBP, Tolva_GetHashID("OrganHit"), rxCase.iOrganHit != 0);
        AddBool(*pxBP, Tolva_GetHashID("ActorHit"), rxCase.bActorHit);
        ZT_BulletCam2_Guaranteed_Test::Add(*pxBP, 0x6F9CCA91u, rxCase.fDistance);
        AddHash(*pxBP, 0x272D15C6u, Tolva_GetHashID(rxCase.szPart));
        pxType->GetBlueprints().Insert(uHash, pxBP);
        Tolva_Blueprint& rxSection = HitBP((std::string("Needs") + rxCase.szName).c_str(), 0.2f, 0.6f);
        AddHash(rxSection, Tolva_GetHashID("SectionRequirements"), uHash);
        EXPECT_EQ(rxCase.bValid, ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_xCamera, rxSection, 1))
            << rxCase.szName;
    }
    // With OrganHit true and every test failing (a dead victim hits no organ): refused.
    m_pxVictim->InitialiseHealth(0.0f);
    Tolva_Blueprint& rxAny = HitBP("NeedsAnyDead", 0.2f, 0.6f);
    AddHash(rxAny, Tolva_GetHashID("SectionRequirements"), Tolva_GetHashID("AnyFirstPasses"));
    EXPECT_FALSE(ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_xCamera, rxAny, 1));
}

// ---- synchronisation -----------------------------------------------------------

bool ConsoleSays(char const* szText)
{
    // The console keeps wide strings. The text is widened character by character, which is right
    // for the plain ASCII phrases used here.
    std::wstring const strText(szText, szText + std::char_traits<char>::length(szText));
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        if (rxLine.find(strText) != std::wstring::npos)
            return true;
    return false;
}

// A payload of one section (naming uParts parts and node uNode) over one
// node, claiming uStatuses statuses (none follow).
std::vector<unsigned char> RawPayload(unsigned int uParts, unsigned int uNode, unsigned int uStatuses)
{
    // Written by hand and not through Pack, so that counts beyond the limits can be put in. The
    // fields have to follow the exact order and widths Unpack reads; when the message changes,
    // this has to change with it.
    Tolva_BitPacker xOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    ZT_Compression::PackGuid(xOut, 7);
    ZT_Compression::PackUInt(xOut, 3);
    ZT_Compression::PackHashID(xOut, 0);
    ZT_Compression::PackHashID(xOut, Tolva_GetHashID("Main"));
    xOut.Pack(1, 5);
    ZT_Compression::PackHashID(xOut, Tolva_GetHashID("SyncHit"));
    ZT_Compression::PackHashID(xOut, 0);
    // The node index has 5 bits, so values up to 31 can be written. With only one node in the
    // payload, index 1 already points past the end.
    xOut.Pack(uNode, 5);
    ZT_Compression::PackBool(xOut, false);
    ZT_Compression::PackUInt(xOut, uParts);
    for (unsigned int u = 0; u < uParts; ++u)
        ZT_Compression::PackHashID(xOut, 0x1000u + u);
    xOut.Pack(1, 5);
    ZT_Ballistics_PathNodeExtended xNode;
    xNode.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    ZT_Compression::PackBallisticsPathNode(xOut, xNode, true);
    // Three bits hold up to 7, so a count of 5 can travel although more than 4 is refused.
    xOut.Pack(uStatuses, 3);
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    // The bytes are copied out because the packer they lie in ends with this function.
    return std::vector<unsigned char>(puc, puc + uBytes);
}

class ZT_BulletCam2Synchronisation : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(ZT_BulletCam2Synchronisation, RoundTripAndWholeRefusalOfDamagedPayloads)
{
    ZT_BulletCam_Synchronisation_Data xData;
    xData.uFirerGuid = 7;
    // The top digit is lost on the way: 0x12345 in 16 bits is 0x2345, the value checked after
    // reading.
    xData.uShotTicket = 0x12345; // travels in 16 bits
    xData.uItemHash = 0xABCDu;
    xData.uCameraHash = Tolva_GetHashID("Main");
    xData.xNodes.resize(3);
    // Each node differs from the others in place, guid, flags and number of parts, so a reader
    // that mixed up nodes or fields would be caught. Only node 2 has an attachment.
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = xData.xNodes[u];
        rxNode.m_xPosition = Tolva_Vector_3(0.5f, -1.25f, 20.0f * static_cast<float>(u));
        rxNode.m_fDistance = 20.0f * static_cast<float>(u);
        rxNode.m_usType = u ? 0x0024 : 0x0001;
        rxNode.m_uEntityGuid = u ? 500 + u : 999;
        rxNode.m_iAttachmentIndex = u == 2 ? 1 : -1;
        rxNode.m_ucExtendedFlags = static_cast<unsigned char>(u);
        rxNode.m_ucLookAheadIndex = static_cast<unsigned char>(u);
        rxNode.m_uDamagedPartCount = u;
        for (unsigned int v = 0; v < u; ++v)
            rxNode.m_auDamagedParts[v] = 0x100u + v;
    }
    // The hit node's record: the reduced form carries its position and
    // attachment values only.
    xData.xNodes[2].m_pxEntityHit = new ZT_Ballistics_EntityHit();
    xData.xNodes[2].m_pxEntityHit->m_xEntityPosition = Tolva_Vector_3(0.5f, 0.0f, 40.0f);
    // Set to something other than 0 so that the later check for 0 proves the value was left behind
    // and not simply never set.
    xData.xNodes[2].m_pxEntityHit->m_uBodyEntrySurface = 0x51u;
    xData.xNodes[2].m_pxEntityHit->m_iAttachmentIndex = 1;
    xData.xNodes[2].m_pxEntityHit->m_iFinalAttachmentBone = 9;
    xData.xSections.resize(2);
    xData.xSections[0].uSectionHash = Tolva_GetHashID("Start");
    xData.xSections[1].uSectionHash = Tolva_GetHashID("SyncHit");
    xData.xSections[1].uStretchHash = Tolva_GetHashID("Chase");
    xData.xSections[1].ucImpactNode = 2;
    xData.xSections[1].bMirrored = true;
    xData.xSections[1].uPartCount = 2;
    xData.xSections[1].auParts[0] = Tolva_GetHashID("Heart");
    xData.xSections[1].auParts[1] = Tolva_GetHashID("Lung");
    Tolva_BitPacker xOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    ASSERT_TRUE(ZT_Message_Synchronise_BulletCam::Pack(xData, xOut));
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    // Kept as a vector of its own, since the table below cuts the last three bytes off it to make
    // a payload that ends too soon.
    std::vector<unsigned char> const axPayload(puc, puc + uBytes);
    ZT_BulletCam_Synchronisation_Data xRead;
    ASSERT_TRUE(ZT_Message_Synchronise_BulletCam::Unpack(xRead, axPayload.data(), uBytes));
    EXPECT_EQ(7u, xRead.uFirerGuid);
    EXPECT_EQ(0x2345u, xRead.uShotTicket);
    EXPECT_EQ(0xABCDu, xRead.uItemHash);
    ASSERT_EQ(2u, xRead.xSections.size());
    EXPECT_EQ(Tolva_GetHashID("Chase"), xRead.xSections[1].uStretchHash);
    EXPECT_EQ(2u, xRead.xSections[1].ucImpactNode);
    EXPECT_TRUE(xRead.xSections[1].bMirrored);
    EXPECT_EQ(Tolva_GetHashID("Lung"), xRead.xSections[1].auParts[1]);
    ASSERT_EQ(3u, xRead.xNodes.size());
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_NEAR(xData.xNodes[u].m_xPosition.z, xRead.xNodes[u].m_xPosition.z, 0.01f);
        EXPECT_EQ(xData.xNodes[u].m_uEntityGuid, xRead.xNodes[u].m_uEntityGuid);
        EXPECT_EQ(xData.xNodes[u].m_ucLookAheadIndex, xRead.xNodes[u].m_ucLookAheadIndex);
        EXPECT_NEAR(xData.xNodes[u].m_fDistance, xRead.xNodes[u].m_fDistance, 0.01f);
        EXPECT_EQ(xData.xNodes[u].m_usType, xRead.xNodes[u].m_usType);
        // Only node 2 was given a record, and the others must come back without one.
        EXPECT_EQ(u == 2, xRead.xNodes[u].m_pxEntityHit != nullptr);
    }
    ASSERT_NE(nullptr, xRead.xNodes[2].m_pxEntityHit);
    EXPECT_EQ(1, xRead.xNodes[2].m_pxEntityHit->m_iAttachmentIndex);
    EXPECT_EQ(9, xRead.xNodes[2].m_pxEntityHit->m_iFinalAttachmentBone);
    EXPECT_EQ(0u, xRead.xNodes[2].m_pxEntityHit->m_uBodyEntrySurface);

    // Damaged payloads are refused whole, with a line saying why.
    struct Case
    {
        std::vector<unsigned char> axBytes;
        char const* szWhy; // null: taken
    } const axCases[] = {
        {RawPayload(10, 0, 0), nullptr},
        {RawPayload(11, 0, 0), "more than 10 body parts"},
        {RawPayload(0, 1, 0), "past the node count"},
        {RawPayload(0, 0, 5), "more than 4 animation statuses"},
        {std::vector<unsigned char>(axPayload.begin(), axPayload.end() - 3), "cut short"},
        {std::vector<unsigned char>(), "no payload"},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_BulletCam_Synchronisation_Data xCase;
        // The guid starts as 1 so that a refused read can be seen to have cleared the data: it
        // must end as 999 with no sections and no nodes, not half filled.
        xCase.uFirerGuid = 1;
        bool const bTaken = ZT_Message_Synchronise_BulletCam::Unpack(xCase, rxCase.axBytes.data(),
                                                                     static_cast<unsigned int>(rxCase.axBytes.size()));
        EXPECT_EQ(rxCase.szWhy == nullptr, bTaken) << (rxCase.szWhy ? rxCase.szWhy : "taken");
        if (rxCase.szWhy)
        {
            EXPECT_TRUE(ConsoleSays(rxCase.szWhy)) << rxCase.szWhy;
            EXPECT_TRUE(xCase.xSections.empty() && xCase.xNodes.empty() && xCase.uFirerGuid == 999u);
        }
    }
    // More nodes than the count can carry are not sent.
    xData.xNodes.resize(32);
    Tolva_BitPacker xTooMany(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    EXPECT_FALSE(ZT_Message_Synchronise_BulletCam::Pack(xData, xTooMany));
}

// "BulletCam" data: every node of victim 500 may show the plain hit "SyncHit".
class ZT_BulletCam2Sync : public ZT_BulletCam2Hit
{
protected:
    void SetUp() override
    {
        ZT_BulletCam2Hit::SetUp();
        Tolva_BlueprintType* const pxCams = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuBulletCamType);
        pxCams->GetBlueprints().AllocateBuckets(8);
        // The camera finds its section through a chain: node blueprint "Main", then "Sets", then
        // "HitList", then "SyncHit". With a weight of 1 and no rival entry, the draw can end in
        // only one way.
        HitBP("SyncHit", 0.2f, 0.6f);
        Tolva_Blueprint& rxList = Cam(*pxCams, "HitList");
        AddHash(rxList, Tolva_GetHashID("Hit.00"), Tolva_GetHashID("SyncHit"));
        ZT_BulletCam2_Guaranteed_Test::Add(rxList, Tolva_GetHashID("Hit.00.Weight"), 1.0f);
        AddHash(Cam(*pxCams, "Sets"), Tolva_GetHashID("List"), Tolva_GetHashID("HitList"));
        AddHash(Cam(*pxCams, "Main"), 0xBC673582u, Tolva_GetHashID("Sets"));
    }
    static Tolva_Blueprint& Cam(Tolva_BlueprintType& rxType, char const* szName)
    {
        // The blueprint is passed to the type, and the reference is returned for its entries.
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(Tolva_GetHashID(szName), 0);
        rxType.GetBlueprints().Insert(Tolva_GetHashID(szName), pxBP);
        return *pxBP;
    }
    // The fixture's shot (muzzle, hit, exit, hit), each hit naming uParts parts
    // (10 or more: with entity-hit records too).
    std::vector<ZT_Ballistics_PathNodeExtended> Shot(unsigned int uNodes, unsigned int uParts)
    {
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes(uNodes);
        for (unsigned int u = 0; u < uNodes; ++u)
        {
            // Only four nodes exist in the fixture's shot, so longer shots repeat the last one.
            // The muzzle gets no camera blueprint, and the hits and the exit get "Main".
            axNodes[u] = *m_xCamera.GetPathNode(u < 4 ? u : 3);
            axNodes[u].m_uBulletCamBlueprint = u ? Tolva_GetHashID("Main") : 0;
            axNodes[u].m_uDamagedPartCount = uParts;
            for (unsigned int v = 0; v < uParts; ++v)
                axNodes[u].m_auDamagedParts[v] = 0x1000u + v;
            // A heavy shot's hits carry entity-hit records (what makes a
            // node's wire form long).
            if (uParts >= ZT_BulletCam_Synchronisation_Data::kuMaxParts && u)
            {
                axNodes[u].m_pxEntityHit = new ZT_Ballistics_EntityHit();
                axNodes[u].m_pxEntityHit->m_xEntityPosition = axNodes[u].m_xPosition;
                axNodes[u].m_pxEntityHit->m_iAttachmentIndex = 0x7000 + static_cast<int>(u);
                axNodes[u].m_pxEntityHit->m_iFinalAttachmentBone = 0x7100 + static_cast<int>(u);
            }
        }
        return axNodes;
    }
};

TEST_F(ZT_BulletCam2Sync, AnOversizedSequenceIsNotSentAndStopsTheFirersCamera)
{
    ZT_BulletCam2 xFirer;
    // 31 nodes is still a count the message can express. What refuses this shot is its size in
    // bytes, not the limit on the number of nodes.
    std::vector<ZT_Ballistics_PathNodeExtended> axHeavy = Shot(31, 10);
    EXPECT_FALSE(xFirer.TryInitialise(axHeavy.data(), 31, 7, 3, 0, true, 0.0f));
    // The firer's own camera stops too, and the time scale is back at 1. If it played on, the
    // firer would see a sequence that no other machine shows.
    EXPECT_FALSE(xFirer.IsActive());
    EXPECT_FALSE(xFirer.GetLastReport().bValidated);
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
    // A sequence that fits is sent and plays.
    std::vector<ZT_Ballistics_PathNodeExtended> axLight = Shot(4, 1);
    // The same camera object is used again, which shows that the refused try left nothing behind
    // that blocks a new one.
    ASSERT_TRUE(xFirer.TryInitialise(axLight.data(), 4, 7, 3, 0, true, 0.0f));
    EXPECT_TRUE(xFirer.IsSynchronised());
    ASSERT_NE(nullptr, xFirer.GetSynchronisationData());
    // What is sent has to list exactly the sections that play here.
    EXPECT_EQ(xFirer.GetNumSections(), xFirer.GetSynchronisationData()->xSections.size());
    xFirer.Shutdown(true);
}

TEST_F(ZT_BulletCam2Sync, ALoopbackReceiverPlaysTheSameSectionsOnALaterFrame)
{
    ZT_BulletCam2 xFirer;
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot(4, 0);
    ASSERT_TRUE(xFirer.TryInitialise(axNodes.data(), 4, 7, 3, 0, true, 0.0f));
    Tolva_BitPacker xOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    ASSERT_TRUE(ZT_Message_Synchronise_BulletCam::Pack(*xFirer.GetSynchronisationData(), xOut));
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    // The firer's data are packed and wrapped in a message by hand, so one process can play both
    // the sender and the receiver.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Message_Synchronise_BulletCam::kusMsgID, uBytes, 0, puc);
    ASSERT_NE(nullptr, pxMessage);
    pxMessage->uEntityGuid = 7;

    ZT_BulletCam2 xReceiver;
    // Null is refused, and so is a message given to a camera that is already playing, as the next
    // check shows.
    EXPECT_FALSE(xReceiver.InitialiseSynchronisedBulletCamFromMessage(nullptr));
    // A camera that plays its own sequence takes none.
    EXPECT_FALSE(xFirer.InitialiseSynchronisedBulletCamFromMessage(pxMessage));
    // The frame number is fixed because a received sequence does not start in the frame it arrived
    // in. While it waits, a second message is turned away.
    Tolva_TimersTestAccess::SetFrameNumber(40);
    ASSERT_TRUE(xReceiver.InitialiseSynchronisedBulletCamFromMessage(pxMessage));
    EXPECT_TRUE(xReceiver.IsSynchronisedStartPending());
    EXPECT_FALSE(xReceiver.InitialiseSynchronisedBulletCamFromMessage(pxMessage));
    // Still frame 40: the update must not start the sequence. It starts only once the number has
    // moved on to 41.
    xReceiver.Update();
    EXPECT_FALSE(xReceiver.IsActive());
    Tolva_TimersTestAccess::SetFrameNumber(41);
    xReceiver.Update();
    ASSERT_TRUE(xReceiver.IsActive());
    EXPECT_TRUE(xReceiver.IsSynchronised());
    // The counts are compared with an assertion first, because the loop below uses the firer's
    // count to index the receiver's sections.
    ASSERT_EQ(xFirer.GetNumSections(), xReceiver.GetNumSections());
    for (unsigned int u = 0; u < xFirer.GetNumSections(); ++u)
    {
        ZT_BulletCam2_Guaranteed_Section const& rxSent = *xFirer.GetSection(u);
        ZT_BulletCam2_Guaranteed_Section const& rxPlayed = *xReceiver.GetSection(u);
        EXPECT_EQ(rxSent.GetBlueprintHash(), rxPlayed.GetBlueprintHash());
        EXPECT_EQ(rxSent.GetImpactNodeIndex(), rxPlayed.GetImpactNodeIndex());
        EXPECT_EQ(rxSent.IsMirrored(), rxPlayed.IsMirrored());
        // The distance is worked out from positions that went through the message, so a centimetre
        // of difference is allowed. Hashes, indices and mirroring must match exactly.
        EXPECT_NEAR(rxSent.GetImpactDistance(), rxPlayed.GetImpactDistance(), 0.01f);
    }
    EXPECT_EQ(xFirer.GetCameraBlueprintHash(), xReceiver.GetCameraBlueprintHash());
    xReceiver.Shutdown(true);
    EXPECT_TRUE(xReceiver.GetLastReport().bSynchronised);
    xFirer.Shutdown(true);
    Tolva_Network::DestroyMessage(pxMessage);
    // The frame number is static and goes back to 0 for later tests.
    Tolva_TimersTestAccess::SetFrameNumber(0);
}

// A whole sequence from the camera's start request: the view-firer startup
// the hit's "StartSet" names, then the hit; a prone firer gets no startup.
TEST_F(ZT_BulletCam2Sync, TheStartRequestDrawsTheViewFirerUnlessTheFirerIsProne)
{
    Tolva_BlueprintType* const pxCams = Tolva_Blueprint_System::GetType(ZT_BulletCam2_Neighbours::kuBulletCamType);
    ASSERT_NE(nullptr, pxCams);
    Tolva_Blueprint& rxStarts = Cam(*pxCams, "Starts");
    // The list pairs an entry "00" with its "00.Weight". With only one entry, the draw has nothing
    // else to choose.
    AddHash(rxStarts, Tolva_GetHashID("00"), Tolva_GetHashID("Firer"));
    ZT_BulletCam2_Guaranteed_Test::Add(rxStarts, Tolva_GetHashID("00.Weight"), 1.0f);
    // The startup set is named by the hit section and not by the camera's data, so the start is
    // chosen to suit the hit it leads to.
    AddHash(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("SyncHit")),
            Tolva_GetHashID("StartSet"), Tolva_GetHashID("Starts"));
    ViewFirerBP("Firer", false);
    // Stance 0 gives two sections, startup and hit. The prone firer, stance 1, is refused the
    // startup, but the request still succeeds with the hit alone.
    struct Case
    {
        unsigned int uStance;
        unsigned int uSections;
    } const axCases[] = {{0, 2}, {1, 1}};
    for (Case const& rxCase : axCases)
    {
        m_pxFirer->SetStance(rxCase.uStance);
        ZT_BulletCam2 xCamera;
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot(4, 0);
        ASSERT_TRUE(xCamera.TryInitialise(axNodes.data(), 4, 7, 3, 0, false, 0.0f)) << rxCase.uStance;
        ASSERT_EQ(rxCase.uSections, xCamera.GetNumSections()) << rxCase.uStance;
        // The first section differs between the rows: the startup when there is one, else the hit
        // moves up to index 0.
        EXPECT_EQ(rxCase.uSections == 2 ? ZT_BulletCam2_Guaranteed_Startup_ViewFirer::kuClassHash : PlainHit::kuClassHash,
                  xCamera.GetSection(0)->GetClassHash());
        // Played out in real time to a validated end.
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        // Sixty updates of 0.1 s are 6 s, ample for a startup and a hit of 1 s each. The limit
        // keeps a sequence that never ends from hanging the test; it fails the check below
        // instead.
        for (int i = 0; i < 60 && xCamera.IsActive(); ++i)
            xCamera.Update();
        EXPECT_FALSE(xCamera.IsActive());
        EXPECT_TRUE(xCamera.GetLastReport().bValidated);
        EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
    }
    // The frame time was changed for this test only, so the timers are reset.
    Tolva_Timers::Test_Reset();
}
} // namespace ZT_BulletCam2_Guaranteed_Test
