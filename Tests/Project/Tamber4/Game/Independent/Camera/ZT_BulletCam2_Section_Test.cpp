// The bullet camera's start data, its sections and stretches: the path
// copy and time scale, the section base (curve, timer, distances, views,
// overlap, mirroring, copies), the stretch base (distance, view, points of
// interest, time steps), the chase (swings, collision passes, whoosh), and
// what the camera holds while it plays and gives back at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <memory>
#include <set>
#include <vector>

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Stretch_Chase.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

namespace ZT_BulletCam2_Section_Test
{
// Blueprints name a section's class by hash, so the chase's own hash has to equal the hash of its
// data name. A mismatch stops the build here instead of making Create find no class at run time.
static_assert(Tolva_GetHashID("Stretch.Chase") == ZT_BulletCam2_Stretch_Chase::kuClassHash);
// Pins the hash function itself: the hash of this string must come out as this exact value,
// whatever the classes above do.
static_assert(Tolva_GetHashID("Startup.ViewFirer") == 0x56B9D346u);

// A guaranteed section with nothing of its own.
class PlainSection final : public ZT_BulletCam2_Guaranteed_Section
{
public:
    // The same value has to appear in three places: here, in the functor that registers the class,
    // and in the class parameter that Phase() writes. Create only reaches this class when the
    // blueprint's hash matches the registered one.
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Test.PlainSection");
    unsigned int GetClassHash() const override { return kuClassHash; }
    // Shows its victim in the x-ray view while the test asks for it.
    ZT_ClientEntity_PhysicalObject* GetXRayVictim() const override
    {
        // The victim is looked up by guid on each call and no pointer is kept, so the section
        // holds nothing that could outlive the actor.
        return s_bShowsXRay ? ZT_ClientEntity_PhysicalObject::Find(GetVictimGuid()) : nullptr;
    }
    // The switches are static because the camera makes its sections itself from blueprints, so a
    // test has no instance to set up beforehand. They apply to every PlainSection, the startup one
    // included, and they outlive a test, so a test that changes one has to put the default back.
    static inline bool s_bShowsXRay = false;
    // Its victim's ragdoll push and the explosive attachment it shows.
    float GetRagdollImpulseScale() const override { return s_fImpulseScale; }
    Tolva_Blueprint const* GetExplosiveAttachmentBP() const override { return s_pxExplosiveAttachmentBP; }
    static inline float s_fImpulseScale = 1.0f;
    // Not owned. It points at a blueprint local to the test that sets it, so it has to go back to
    // null before that blueprint leaves its scope.
    static inline Tolva_Blueprint const* s_pxExplosiveAttachmentBP = nullptr;
    // Its x-ray fade graph and an inner sphere of 0.3 m.
    unsigned int GetRadiusGraphHash() const override { return s_uRadiusGraph; }
    // Goes with the inner view: the x-ray test turns it on and expects the inner sphere on an
    // actor, while the feed test leaves it off and expects bInnerView to be false.
    bool HasAttachImmediatePart() const override { return s_bAttachImmediate; }
    void GetInnerXRayPosition(float, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation, float& rfRadius) const override
    {
        // The same place and radius are given at any time. The inner radius of 0.3 differs from
        // the 0.2 of the outer sphere, so a mix-up of the two would show in the x-ray test.
        rxPos = Tolva_Vector_3(0.0f, 1.0f, 20.0f);
        rxOrientation.SetIdentity();
        rfRadius = 0.3f;
    }
    static inline unsigned int s_uRadiusGraph = 0;
    static inline bool s_bAttachImmediate = false;
};
// Constructing this object at namespace scope registers PlainSection before a test runs. Without
// it Create would return null for these phases, as the overlap test expects for the hash of
// "Nope".
Tolva_AbstractClassFactory_CreationFunctor<PlainSection, ZT_BulletCam2_Guaranteed_Section>
    s_xPlainFunctor(ZT_BulletCam2_Guaranteed_Section::GetClassFactory(), PlainSection::kuClassHash);

// A stretch that places the camera a metre right of the bullet.
class PlainStretch final : public ZT_BulletCam2_Stretch_Section
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Test.PlainStretch");
    unsigned int GetClassHash() const override { return kuClassHash; }
    // Needs an initialised stretch, since both the camera pointer and the mapping from time to
    // distance are used at once. The orientation is left as the caller passed it; only the bullet,
    // its direction, the camera and the look target are written.
    void UpdatePositions(float fTime, Tolva_Vector_3& rxBulletPos, Tolva_Vector_3& rxBulletDir,
                         Tolva_Vector_3& rxCameraPos, Tolva_Matrix_3x3&, Tolva_Vector_3& rxLookTarget) override
    {
        m_pxCamera->GetTrajectoryPoint(GetDistanceFromTime(fTime), rxBulletPos, &rxBulletDir);
        rxCameraPos = rxBulletPos + Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        rxLookTarget = rxBulletPos;
    }
    // A point of interest at that distance, with the tracking window.
    void AddPointOfInterest(float fDistance, float fWeightScale)
    {
        // Writes the tracking fields directly, with no POISet blueprint behind them. For a point
        // at 75 m the window opens at 65, reaches full weight at 69, starts to fade at 73 and is
        // closed at 77.
        m_bPOITracking = true;
        m_fStartOffset = 10.0f;
        m_fStartSmoothOffset = 4.0f;
        m_fEndPreOffset = 2.0f;
        m_fEndOffset = 4.0f;
        m_fTargetTimeScale = 0.5f;
        m_fTimeScale = 1.0f;
        m_fTargetFOV = 80.0f;
        // The window, the targets and this scale are shared by all points of the stretch, so a
        // second call with another scale would change the first point's weight too.
        m_fWeightScale = fWeightScale;
        m_axPOIs[m_uNumPOIs++] = ZT_BulletCam2_StretchPOI_Info{fDistance, Tolva_Vector_3(3.0f, 0.0f, fDistance),
                                                               Tolva_Vector_3(0.0f, 0.0f, fDistance), true};
    }
    // Sets both weights by hand so that ScaleTimeIncrement can be checked alone, without moving a
    // bullet through a window. Turning tracking on is part of it; the target time scales are not
    // touched.
    void SetTracking(float fWeight, float fRicochet)
    {
        m_bPOITracking = true;
        m_fTrackingWeight = fWeight;
        m_fRicochetWeight = fRicochet;
    }
};
// Registered with the stretch factory, which is separate from the one for guaranteed sections.
// Each Create therefore finds classes of its own kind.
Tolva_AbstractClassFactory_CreationFunctor<PlainStretch, ZT_BulletCam2_Stretch_Section>
    s_xPlainStretchFunctor(ZT_BulletCam2_Stretch_Section::GetClassFactory(), PlainStretch::kuClassHash);

// A corridor |x| < fWall: a sweep whose box ends outside it is stopped
// half way; sweeps are counted.
struct Neighbours : ZT_BulletCam2_Neighbours
{
    // The firer's firing run to its end: who, and whether the camera still
    // held it then.
    bool RunFiringAnimationToEnd(unsigned int uFirerGuid) override
    {
        ZT_ClientEntity_Actor const* const pxFirer = ZT_ClientEntity_Actor::FindActor(uFirerGuid);
        // Whether the firer is still held is read at the moment of the call, which is what proves
        // the order: the animation has to be run out before the camera releases the firer, or the
        // recorded flag would be false.
        m_axFiringRunOut.push_back({uFirerGuid, pxFirer && pxFirer->IsBulletCamControlled()});
        return false;
    }
    std::vector<std::pair<unsigned int, bool>> m_axFiringRunOut;
    Tolva_Vector_3 SweepBox(Sweep const& rxSweep) override
    {
        // The result is the part of the move the box can make. Only the end point is judged: with
        // a wall at 1 and half-size 0.1, an end at x = 0.8 gives the whole move and one at 0.95
        // gives half. Touching the wall exactly counts as stopped. A wall of 0 or below stops
        // every sweep, and the default of 1e30 stops none of the chases here.
        ++m_uSweeps;
        m_fMinHalfSize = std::fmin(m_fMinHalfSize, rxSweep.fHalfSize);
        m_fMaxHalfSize = std::fmax(m_fMaxHalfSize, rxSweep.fHalfSize);
        Tolva_Vector_3 const xEnd = rxSweep.xStart + rxSweep.xMove;
        if (std::fabs(xEnd.x) + rxSweep.fHalfSize < m_fWall)
            return rxSweep.xMove;
        return rxSweep.xMove * 0.5f;
    }
    void StartParticleEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fScale) override
    {
        // Effects started here, created with a handle or attached to a model all go into one list,
        // so a test can check their order across the three calls.
        m_auEffects.push_back(uEffect);
        m_fEffectTimeScale = fScale;
    }
    // What the camera holds while it plays: pages 0-33 exist (page 3
    // already hidden), the rest is recorded.
    void PostKillCamReport(int iScore, unsigned int uPhases, bool bSkipped, bool bTrap, bool bSynchronised,
                           bool bValidated, unsigned int uFirer, unsigned int uXRayVictim) override
    {
        // The values follow the field order of ZT_BulletCam2::Report. The firer is not one of the
        // seven, so it is kept beside the list and holds only the last report's.
        m_axReports.push_back({iScore, uPhases, bSkipped, bTrap, bSynchronised, bValidated, uXRayVictim});
        m_uReportFirer = uFirer;
    }
    // Recorded, then fed to the effect FindXRayEffect gives (when a test installs one).
    void FeedXRay(unsigned int uVictim, XRayFeed const& rxFeed) override
    {
        // Recorded before it is passed on, so a test without an effect still sees the feed. The
        // base version then finds its effect through the FindXRayEffect override of this struct.
        m_axFeeds.push_back({uVictim, rxFeed});
        ZT_BulletCam2_Neighbours::FeedXRay(uVictim, rxFeed);
    }
    struct Feed
    {
        unsigned int uVictim;
        XRayFeed xFeed;
    };
    std::vector<Feed> m_axFeeds;
    void SetMaterialTexturePriority(unsigned int uMaterial, unsigned int uPriority) override
    {
        // Stored flat as material, priority, material, priority. Five materials give ten entries
        // at the start of a sequence and twenty once the end has set them again.
        m_auPriorities.push_back(uMaterial);
        m_auPriorities.push_back(uPriority);
    }
    // A call for a page other than the overlay clears the flag as well, whatever it asks for. The
    // flag therefore tells that the last page set was the overlay and that it was opened.
    void SetMenuPageOpen(unsigned int uPage, bool bOpen) override { m_bOverlayOpen = uPage == ZT_BulletCam2::kuOverlayPage && bOpen; }
    bool IsMenuPageOpen(unsigned int uPage) override { return uPage == ZT_BulletCam2::kuOverlayPage && m_bOverlayOpen; }
    bool GetMenuPageRenderingDisabled(unsigned int uPage, bool& rbDisabled) override
    {
        // The page number indexes the array directly, so it has to be below kuNumMenuPages.
        // Returning true says that the page exists.
        rbDisabled = m_abPagesHidden[uPage];
        return true;
    }
    void SetMenuPageRenderingDisabled(unsigned int uPage, bool bDisabled) override { m_abPagesHidden[uPage] = bDisabled; }
    bool IsMenuPausingGame() override { return m_bMenuPausing; }
    void OpenHUDOverlay() override { ++m_uHUDOverlayOpens; }
    void RefreshMaterialResponseOverrides() override { ++m_uMaterialRefreshes; }
    void RefreshPlayerControlMap() override { ++m_uControlMapRefreshes; }
    void ResetPlayerPostBulletCamInvulnerability() override { ++m_uInvulnerabilityResets; }
    unsigned int m_uInvulnerabilityResets = 0;
    unsigned int m_uMaterialRefreshes = 0;
    unsigned int m_uControlMapRefreshes = 0;
    bool m_bMenuPausing = false;
    unsigned int m_uHUDOverlayOpens = 0;
    // Queueing records the preset and unqueueing records its complement, so one list shows both
    // calls and their order.
    void QueueMixerPreset(unsigned int uPreset, float, float) override { m_auMixer.push_back(uPreset); }
    void UnqueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(~uPreset); }
    void SendEntityEvent(unsigned int uGuid, int iEvent) override { m_axEvents.push_back({uGuid, iEvent}); }
    unsigned int CreateParticleEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        m_auEffects.push_back(uEffect);
        // A fixed nonzero handle: the trail test expects the camera to keep 42, to hand 42 back
        // when it stops the trail, and to hold 0 when there is no trail.
        return 42;
    }
    void StopParticleEffect(unsigned int uHandle) override { m_auStopped.push_back(uHandle); }
    void AttachParticleEffect(Tolva_Animation&, unsigned int uEffect) override { m_auEffects.push_back(uEffect); }
    // With the default of 0 none of the victims used here is a vehicle; a test makes one by
    // storing its guid.
    bool IsVehicle(unsigned int uGuid) override { return uGuid == m_uVehicle; }
    ZT_MeshRenderEffect_XRay* FindXRayEffect(unsigned int uGuid) override { return uGuid == m_uXRayGuid ? m_pxXRay : nullptr; }
    // Sounds as +event (main), ~event (other), kept handles 1, 2, ... and
    // their stops; hit reactions as (guid, death).
    void PlayImpactSound(unsigned int uSound, Tolva_Vector_3 const&, bool bMain, bool) override
    {
        m_auSounds.push_back(bMain ? uSound : ~uSound);
    }
    int PlayKeptImpactSound(unsigned int uSound, Tolva_Vector_3 const&) override
    {
        // A kept sound is recorded like a main one, by its plain value. Handles count up from 1,
        // so they cannot be mistaken for the -1 the camera gives when it keeps no sound.
        m_auSounds.push_back(uSound);
        return ++m_iLastHandle;
    }
    void StopImpactSound(int iHandle) override { m_aiStopped.push_back(iHandle); }
    void PlayActorHitReaction(ZT_ClientEntity_Actor& rxActor, ZT_ClientPhysicalObject_Neighbours::DamageResult const& rxHit,
                              bool bDeath) override
    {
        m_axReactions.push_back({rxActor.GetGuid(), bDeath});
        // Only the latest hit is kept, so its fields have to be checked before the next reaction
        // replaces them.
        m_xLastHit = rxHit;
    }
    std::vector<unsigned int> m_auSounds;
    int m_iLastHandle = 0;
    std::vector<int> m_aiStopped;
    std::vector<std::pair<unsigned int, bool>> m_axReactions;
    ZT_ClientPhysicalObject_Neighbours::DamageResult m_xLastHit;
    unsigned int m_uXRayGuid = 0;
    ZT_MeshRenderEffect_XRay* m_pxXRay = nullptr;
    std::vector<unsigned int> m_auStopped;
    unsigned int m_uVehicle = 0;
    float m_fWall = 1e30f;
    unsigned int m_uSweeps = 0;
    // The extremes start the wrong way round, very large for the minimum and zero for the maximum,
    // so the first sweep sets both. A test that compares several chases has to reset them in
    // between.
    float m_fMinHalfSize = 1e30f;
    float m_fMaxHalfSize = 0.0f;
    std::vector<unsigned int> m_auEffects;
    float m_fEffectTimeScale = 0.0f;
    std::vector<ZT_BulletCam2::Report> m_axReports;
    unsigned int m_uReportFirer = 0;
    std::vector<unsigned int> m_auPriorities;
    bool m_bOverlayOpen = false;
    // Page 3 starts hidden so that giving back the earlier state can be told apart from simply
    // showing every page: after the camera ends, page 3 must still be hidden and the others
    // visible.
    bool m_abPagesHidden[ZT_BulletCam2::kuNumMenuPages] = {false, false, false, true};
    std::vector<unsigned int> m_auMixer;
    std::vector<std::pair<unsigned int, int>> m_axEvents;
};

struct SoundRecorder : Tolva_Sound_Event_System::Placeholder
{
    // Counts plays and hands back a handle, while IsPlaying below answers false throughout. The
    // chase's one whoosh per contact therefore has to come from its own flag; a check for a sound
    // still playing would let the second touch play again.
    void PlayEvent(Tolva_Sound_Event const*, int* piHandle, Tolva_Vector_3 const*, float, unsigned int, float) override
    {
        ++m_uPlays;
        if (piHandle)
            *piHandle = 1;
    }
    bool IsPlaying(int) override { return false; }
    void Release(int) override {}
    void Stop(int, float, bool) override {}
    unsigned int m_uPlays = 0;
};

void Add(Tolva_Blueprint& rxBP, unsigned int uName, float f)
{
    Tolva_Value xValue;
    xValue.SetValue(f);
    rxBP.AddParameter(uName, xValue);
}
// Kept under a name of its own: a hash passed to Add would be converted to float without an error
// and stored as the wrong kind of value.
void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
{
    Tolva_Value xValue;
    xValue.SetValue(u);
    rxBP.AddParameter(uName, xValue);
}
void Add(Tolva_Blueprint& rxBP, char const* szName, float f) { Add(rxBP, Tolva_GetHashID(szName), f); }

// The shared ground for the tests below: a blueprint system with the phase type, a recorder in
// place of the game's services, and a camera that has not been started. Tests either give the
// camera a path and build sections by hand or, in the fixtures derived from this one, load data
// and start it.
class ZT_BulletCam2Sections : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The console fixture comes up first and goes down last, so the blueprint system and the
        // camera live entirely inside it.
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuPhaseType);
        m_pxType->GetBlueprints().AllocateBuckets(8);
        // The installed pointer is global and points at a member of this fixture, so TearDown has
        // to remove it before the fixture is destroyed. The time scale is static as well; it is
        // restored both before and after a test, so a test that stops half way cannot slow the
        // next one.
        ZT_BulletCam2_Neighbours::Install(&m_xNeighbours);
        ZT_BulletCam2::RestoreTimeScale();
    }
    void TearDown() override
    {
        ZT_BulletCam2_Neighbours::Install(nullptr);
        ZT_BulletCam2::RestoreTimeScale();
        Tolva_Blueprint_System::Shutdown();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
    // A straight shot along +z through nodes at these distances.
    void MakePath(std::vector<float> const& rafAt)
    {
        // The shot starts at the origin and runs straight, so a node's distance and its z are the
        // same number. Node i is a hit on guid 100 + i, which is why the section on node 1 reports
        // victim 101.
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes(rafAt.size());
        for (size_t i = 0; i < rafAt.size(); ++i)
        {
            axNodes[i].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rafAt[i]);
            axNodes[i].m_fDistance = rafAt[i];
            axNodes[i].m_usType = 0x0024;
            axNodes[i].m_uEntityGuid = 100 + static_cast<unsigned int>(i);
        }
        // ASSERT_TRUE needs a function that returns nothing, and on failure it leaves only this
        // helper; the test that called it goes on.
        ASSERT_TRUE(m_xCamera.SetPath(axNodes.data(), static_cast<unsigned int>(axNodes.size()), 7));
    }
    Tolva_Blueprint& Phase(char const* szName, unsigned int uClass)
    {
        // The phase type's collection takes the blueprint, and no test deletes one. The reference
        // stays usable after the insert, so callers go on adding parameters, which works as long
        // as they do so before a section is initialised from it.
        auto* const pxBP = new Tolva_Blueprint();
        unsigned int const uHash = Tolva_GetHashID(szName);
        pxBP->SetHashIDs(uHash, 0);
        // A class of 0 is stored like any other. That serves both the case of a phase without a
        // class and plain tuning data such as the ricochet's.
        AddHash(*pxBP, ZT_BulletCam2_Guaranteed_Section::kuClassParameter, uClass);
        m_pxType->GetBlueprints().Insert(uHash, pxBP);
        return *pxBP;
    }
    // A plain section on node uNode with a duration and start/end offsets.
    ZT_BulletCam2_Guaranteed_Section* Section(char const* szName, unsigned int uNode, float fDuration, float fStart,
                                              float fEnd)
    {
        // The offsets are relative to the node's distance. With node 1 at 50 m, a duration of 2 s
        // and offsets of -2 and 2, the section runs from 48 m to 52 m at 2 m a second. The caller
        // owns the result until it adds it to the camera.
        Tolva_Blueprint& rxBP = Phase(szName, PlainSection::kuClassHash);
        Add(rxBP, "Duration", fDuration);
        Add(rxBP, 0x301611F9u, fStart);
        Add(rxBP, 0x41ACA56Bu, fEnd);
        // Fixed ranges that give round values half way: an offset of 3 between 2 and 4, and a view
        // of 50 degrees between 40 and 60.
        Add(rxBP, "Camera.Offset.Initial", 2.0f);
        Add(rxBP, "Camera.Offset.Final", 4.0f);
        Add(rxBP, "Camera.FieldOfView.Initial", 40.0f);
        Add(rxBP, "Camera.FieldOfView.Final", 60.0f);
        ZT_BulletCam2_Guaranteed_Section* pxSection = ZT_BulletCam2_Guaranteed_Section::Create(rxBP);
        // EXPECT and not ASSERT, because this function returns a value; the null check that
        // follows guards the use.
        EXPECT_NE(pxSection, nullptr);
        // A refusal, for example for an overlap with a section already added, ends as null. The
        // section is deleted here because the caller never receives it.
        if (pxSection && !pxSection->Initialise(&m_xCamera, rxBP, uNode, false))
        {
            delete pxSection;
            return nullptr;
        }
        return pxSection;
    }

    Tolva_BlueprintType* m_pxType = nullptr;
    Neighbours m_xNeighbours;
    // Declared after the recorder, so it is destroyed before it.
    ZT_BulletCam2 m_xCamera;
};

TEST_F(ZT_BulletCam2Sections, StartPathCopyAndTimeScale)
{
    // A null node array is refused even with a nonzero count, and the real path is set afterwards
    // on the same camera.
    EXPECT_FALSE(m_xCamera.SetPath(nullptr, 3, 7));
    std::vector<float> afAt;
    for (int i = 0; i < 40; ++i)
        afAt.push_back(static_cast<float>(i));
    MakePath(afAt);
    // 40 nodes keep 32; the bullet flies straight between them.
    EXPECT_EQ(32u, m_xCamera.GetPathNodeCount());
    EXPECT_EQ(nullptr, m_xCamera.GetPathNode(32));
    EXPECT_NEAR(31.0f, m_xCamera.GetTrajectory().GetLength(), 1e-4f);
    Tolva_Vector_3 xAt, xDirection;
    ASSERT_TRUE(m_xCamera.GetTrajectoryPoint(10.5f, xAt, &xDirection));
    EXPECT_NEAR(10.5f, xAt.z, 1e-4f);
    EXPECT_NEAR(1.0f, xDirection.z, 1e-5f);
    EXPECT_EQ(7u, m_xCamera.GetFirerGuid());
    // The search includes the node it starts from, so node 3 finds itself. In the next check the
    // two types share the bit 0x0004 and still do not match, so a single common bit is not enough.
    EXPECT_EQ(m_xCamera.GetPathNode(3), m_xCamera.GetNextNodeOfType(3, 0x0024));
    EXPECT_EQ(nullptr, m_xCamera.GetNextNodeOfType(0, 0x0044));

    struct Case
    {
        float fIn, fOut;
    };
    // Zero and negative scales come back as 0.00001, so the scale in force stays above zero. A
    // normal value passes unchanged.
    for (Case const& rxCase : {Case{0.0f, 0.00001f}, Case{-1.0f, 0.00001f}, Case{0.25f, 0.25f}})
    {
        ZT_BulletCam2::ApplyTimeScale(rxCase.fIn);
        EXPECT_EQ(rxCase.fOut, ZT_BulletCam2::GetBulletCamTimeScale());
    }
    ZT_BulletCam2::RestoreTimeScale();
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
}

TEST_F(ZT_BulletCam2Sections, TimeScaleCurveAndProgressTimer)
{
    ZT_BulletCamSection_TimeScaleCurve xCurve;
    // Points have to come in strictly rising time order. The third insert repeats the time 1.0 and
    // is refused, which leaves the first value at 1.0 in place.
    ASSERT_TRUE(xCurve.Insert(0.5f, 0.2f));
    ASSERT_TRUE(xCurve.Insert(1.0f, 1.0f));
    EXPECT_FALSE(xCurve.Insert(1.0f, 0.5f));
    struct Case
    {
        float fTime, fExpected;
    };
    // The second argument of Evaluate is the value at time 0. From 1.0 the curve falls to 0.2 at
    // 0.5 s, so 0.25 s gives 0.6; it then climbs back to 1.0, so 0.75 s gives 0.6 again. Past the
    // last point its value holds.
    for (Case const& rxCase : {Case{0.25f, 0.6f}, Case{0.75f, 0.6f}, Case{2.0f, 1.0f}, Case{0.0f, 1.0f},
                               Case{0.5f, 0.2f}})
        EXPECT_NEAR(rxCase.fExpected, xCurve.Evaluate(rxCase.fTime, 1.0f), 1e-6f) << rxCase.fTime;

    // From blueprint: a point not after the previous one is skipped; past
    // eight, the first eight are kept with a console line.
    Tolva_Blueprint xBP;
    // Ten points are offered. The one at 0.05 comes after 0.1 and is skipped, which leaves nine;
    // the first eight, 0.1 to 0.8, are kept and the one at 0.9 is dropped with the console line.
    float const afTimes[] = {0.1f, 0.05f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    for (int i = 0; i < 10; ++i)
    {
        std::string const strName = "TimeScale." + std::to_string(i);
        Add(xBP, strName.c_str(), 2.0f);
        Add(xBP, (strName + ".Time").c_str(), afTimes[i]);
    }
    // Emptied first, so that a line found below can only come from this read.
    Tolva_CommandConsole_TestSupport::ClearStore();
    ZT_BulletCamSection_TimeScaleCurve xRead;
    xRead.ReadFromBlueprint(xBP);
    EXPECT_EQ(8u, xRead.GetCount());
    // Values are clamped to 1.
    EXPECT_EQ(1.0f, xRead.Evaluate(0.85f, 0.5f));
    bool bReported = false;
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bReported = bReported || rxLine.find(L"time-scale points") != std::wstring::npos;
    EXPECT_TRUE(bReported);

    ZT_BulletCamSection_ProgressTimer xTimer;
    // A disabled timer gives 0, and so does one that is enabled but not started.
    EXPECT_EQ(0.0f, xTimer.GetCompletionFactor(1.0f));
    xTimer.m_bEnabled = true;
    xTimer.m_fDuration = 2.0f;
    EXPECT_EQ(0.0f, xTimer.GetCompletionFactor(1.0f));
    // Started at 1 with a duration of 2: a time of 0.5 is before the start and gives 0, 2.0 gives
    // (2 - 1) / 2 = 0.5, and 5.0 is held at 1.
    xTimer.Start(1.0f);
    EXPECT_EQ(0.0f, xTimer.GetCompletionFactor(0.5f));
    EXPECT_EQ(0.5f, xTimer.GetCompletionFactor(2.0f));
    EXPECT_EQ(1.0f, xTimer.GetCompletionFactor(5.0f));
    // With no duration the timer is complete at its very start; the plain quotient would be 0 / 0
    // there.
    xTimer.m_fDuration = 0.0f;
    EXPECT_EQ(1.0f, xTimer.GetCompletionFactor(1.0f));
}

TEST_F(ZT_BulletCam2Sections, SectionDistanceViewOffsetsAndZeroDuration)
{
    MakePath({0.0f, 50.0f, 100.0f});
    ZT_BulletCam2_Guaranteed_Section* const pxSection = Section("Hit", 1, 2.0f, -2.0f, 2.0f);
    ASSERT_NE(pxSection, nullptr);
    EXPECT_EQ(50.0f, pxSection->GetImpactDistance());
    EXPECT_EQ(101u, pxSection->GetVictimGuid());
    // From 48 m to 52 m in 2 s is 2 m a second, so 1.5 s gives 48 + 3 = 51 m.
    EXPECT_EQ(2.0f, pxSection->GetBulletSpeed());
    EXPECT_EQ(48.0f, pxSection->GetDistanceFromTime(0.0f));
    EXPECT_EQ(51.0f, pxSection->GetDistanceFromTime(1.5f));
    // Half way the view is 50 degrees, and the result is in radians, hence the factor. The offset
    // is 3 at the same moment, and at 3 s, past the 2 s duration, it stays at its final 4.
    EXPECT_NEAR(50.0f * 0.017453292f, pxSection->GetFieldOfView(1.0f), 1e-5f);
    EXPECT_EQ(3.0f, pxSection->GetCameraOffsetFromTime(1.0f));
    EXPECT_EQ(4.0f, pxSection->GetCameraOffsetFromTime(3.0f));
    // The camera beside the bullet, looking at it.
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxSection->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(50.0f, xBullet.z, 1e-4f);
    EXPECT_NEAR(3.0f, (xCamera - xBullet).Magnitude(), 1e-4f);
    EXPECT_EQ(xBullet, xLook);
    // The side has to be initialised before it is read. Which side it picks is not fixed here; the
    // checks compare it only with itself after one mirroring and after two.
    pxSection->InitialiseCameraSidedness();
    bool const bStart = pxSection->GetIsCameraStartRightSided();
    // Mirroring twice restores the section.
    pxSection->ToggleMirrorSection(false);
    EXPECT_NE(bStart, pxSection->GetIsCameraStartRightSided());
    EXPECT_TRUE(pxSection->IsMirrored());
    pxSection->ToggleMirrorSection(false);
    EXPECT_EQ(bStart, pxSection->GetIsCameraStartRightSided());
    EXPECT_FALSE(pxSection->IsMirrored());

    // Duration 0: the bullet holds at the impact, the camera on the line,
    // the initial view, no speed (rather than a division by zero).
    ZT_BulletCam2_Guaranteed_Section* const pxStill = Section("Still", 2, 0.0f, -2.0f, 2.0f);
    ASSERT_NE(pxStill, nullptr);
    EXPECT_EQ(0.0f, pxStill->GetBulletSpeed());
    // Although the start offset is -2, a section without a duration does not begin at 98 m but
    // sits on the impact at 100 m at any time.
    EXPECT_EQ(100.0f, pxStill->GetDistanceFromTime(1.0f));
    EXPECT_EQ(0.0f, pxStill->GetCameraOffsetFromTime(1.0f));
    EXPECT_EQ(Tolva_Vector_3(), pxStill->GetCameraYOffsetVectorFromTime(1.0f));
    EXPECT_NEAR(40.0f * 0.017453292f, pxStill->GetFieldOfView(1.0f), 1e-5f);
    EXPECT_TRUE(std::isfinite(pxStill->GetDistanceFromTime(5.0f)));
    delete pxStill;

    // The time scale the section publishes: its curve over section time.
    Tolva_Blueprint& rxSlow = Phase("Slow", PlainSection::kuClassHash);
    Add(rxSlow, "TimeScale", 0.1f);
    Add(rxSlow, "Duration", 1.0f);
    ZT_BulletCam2_Guaranteed_Section* const pxSlow = ZT_BulletCam2_Guaranteed_Section::Create(rxSlow);
    // The earlier section covers 48 m to 52 m but was only initialised, never added to the camera.
    // It stays the test's own to delete, as do the two others here.
    ASSERT_TRUE(pxSlow && pxSlow->Initialise(&m_xCamera, rxSlow, 2, false));
    // Update takes the section time and the step. The single "TimeScale" value makes a flat curve,
    // so 0.5 s into the section the camera-wide scale reads 0.1.
    EXPECT_TRUE(pxSlow->Update(0.5f, 0.1f));
    EXPECT_NEAR(0.1f, ZT_BulletCam2::GetBulletCamTimeScale(), 1e-6f);
    delete pxSlow;
    delete pxSection;
}

TEST_F(ZT_BulletCam2Sections, OverlapRefusalUnknownClassAndCopiesOwnNoStretch)
{
    MakePath({0.0f, 50.0f, 100.0f});
    ZT_BulletCam2_Guaranteed_Section* const pxFirst = Section("First", 1, 1.0f, -2.0f, 5.0f);
    ASSERT_NE(pxFirst, nullptr);
    // From here the camera owns the first section: the test deletes the copy and the second
    // section, but not this one. It is also what later sections are now checked against for
    // overlap.
    ASSERT_TRUE(m_xCamera.AddSection(pxFirst));
    EXPECT_TRUE(m_xCamera.PhaseExistsForNode(1));
    // 50 + 5 is not before 100 - 60: refused; 100 - 40 is after it: taken.
    EXPECT_EQ(nullptr, Section("TooEarly", 2, 1.0f, -60.0f, 0.0f));
    ZT_BulletCam2_Guaranteed_Section* const pxSecond = Section("Later", 2, 1.0f, -40.0f, 0.0f);
    ASSERT_NE(pxSecond, nullptr);
    // Initialise refuses a null camera, and in the next check a node index of 9 on a path of three
    // nodes. It returns false both times and the section can still be deleted normally.
    EXPECT_FALSE(pxSecond->Initialise(nullptr, *Tolva_Blueprint_System::GetBlueprintByHashID(
                                                   ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("Later")),
                                      2, false));
    EXPECT_FALSE(pxSecond->Initialise(&m_xCamera, *Tolva_Blueprint_System::GetBlueprintByHashID(
                                                     ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("Later")),
                                      9, false));
    // A phase whose class is 0 and one whose class is not registered both give null from Create,
    // so the camera can skip such data without a special case.
    EXPECT_EQ(nullptr, ZT_BulletCam2_Guaranteed_Section::Create(Phase("NoClass", 0)));
    EXPECT_EQ(nullptr, ZT_BulletCam2_Guaranteed_Section::Create(Phase("Unknown", Tolva_GetHashID("Nope"))));

    // A stretch owned by the first section; its copy owns none, so each is
    // destroyed once (the sanitiser would catch a second delete).
    Tolva_Blueprint& rxStretchBP = Phase("Stretch", PlainStretch::kuClassHash);
    Add(rxStretchBP, "Duration", 2.0f);
    ZT_BulletCam2_Stretch_Section* const pxStretch = ZT_BulletCam2_Stretch_Section::Create(rxStretchBP);
    ASSERT_NE(pxStretch, nullptr);
    // With no section before it the stretch starts at the muzzle, and it ends where the first
    // section begins, at 50 - 2 = 48 m. Over 2 s that is 24 m a second.
    ASSERT_TRUE(pxStretch->Initialise(&m_xCamera, rxStretchBP, nullptr, pxFirst, false));
    // The first section takes the stretch over and destroys it with itself, so the test must not
    // delete pxStretch.
    pxFirst->SetStretchSection(pxStretch);
    ZT_BulletCam2_Guaranteed_Section* const pxCopy = pxFirst->Duplicate();
    ASSERT_NE(pxCopy, nullptr);
    EXPECT_EQ(nullptr, pxCopy->GetStretchSection());
    EXPECT_EQ(pxFirst->GetDuration(), pxCopy->GetDuration());
    EXPECT_EQ(pxStretch, pxFirst->GetStretchSection());
    delete pxCopy;
    // With its stretch, section time below 2 belongs to the stretch.
    EXPECT_EQ(3.0f, pxFirst->GetRemainingDuration(0.0f));
    EXPECT_NEAR(0.0f, pxFirst->GetDistanceFromTime(0.0f), 1e-5f);
    EXPECT_NEAR(24.0f, pxFirst->GetDistanceFromTime(1.0f), 1e-4f);
    EXPECT_NEAR(48.0f, pxFirst->GetDistanceFromTime(2.0f), 1e-4f);
    delete pxSecond;
}

TEST_F(ZT_BulletCam2Sections, StretchDistanceViewWeightsAndTimeSteps)
{
    MakePath({0.0f, 50.0f, 100.0f});
    ZT_BulletCam2_Guaranteed_Section* const pxFirst = Section("First", 1, 1.0f, -2.0f, 5.0f);
    ZT_BulletCam2_Guaranteed_Section* const pxNext = Section("Next", 2, 1.0f, -5.0f, 0.0f);
    ASSERT_TRUE(pxFirst && pxNext);
    Tolva_Blueprint& rxBP = Phase("Stretch", PlainStretch::kuClassHash);
    Add(rxBP, "Duration", 4.0f);
    Add(rxBP, "Camera.Offset.Final", 3.0f);
    Add(rxBP, "Camera.FieldOfView.Initial", 30.0f);
    Add(rxBP, "Camera.FieldOfView.Final", 50.0f);
    // The cast holds because the class hash in this blueprint is PlainStretch's, so the factory
    // makes that type.
    auto* const pxStretch = static_cast<PlainStretch*>(ZT_BulletCam2_Stretch_Section::Create(rxBP));
    ASSERT_NE(pxStretch, nullptr);
    ASSERT_TRUE(pxStretch->Initialise(&m_xCamera, rxBP, pxFirst, pxNext, false));
    // From 55 (the first's end) to 95 (the next's start) over 4 s.
    EXPECT_EQ(55.0f, pxStretch->GetDistanceFromTime(0.0f));
    EXPECT_EQ(75.0f, pxStretch->GetDistanceFromTime(2.0f));
    EXPECT_NEAR(40.0f * 0.017453292f, pxStretch->GetFieldOfView(2.0f), 1e-5f);
    // Without a POISet it never tracks; weight scale 1 until a set says otherwise.
    EXPECT_FALSE(pxStretch->IsTrackingPointOfInterest());
    EXPECT_EQ(1.0f, pxStretch->GetWeightScale());
    pxStretch->InitialiseCameraSidedness();
    EXPECT_TRUE(pxStretch->GetIsCameraStartRightSided());
    pxStretch->ToggleMirrorSection(false);
    pxStretch->ToggleMirrorSection(false);
    EXPECT_TRUE(pxStretch->GetIsCameraStartRightSided());
    EXPECT_FALSE(pxStretch->IsMirrored());

    struct Case
    {
        char const* szName;
        float fTracking, fRicochet, fExpectedStep;
    };
    // Target time scales are 0 here: a weight w scales the step by 1 - w.
    Case const axCases[] = {
        {"neither", 0.0f, 0.0f, 1.0f},
        {"tracking wins", 0.5f, 0.25f, 0.5f},
        {"ricochet wins", 0.25f, 0.75f, 0.25f},
        {"equal weights leave it", 0.5f, 0.5f, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        pxStretch->SetTracking(rxCase.fTracking, rxCase.fRicochet);
        // The step is changed in place, so it starts again at 1 for each case.
        float fStep = 1.0f;
        pxStretch->ScaleTimeIncrement(fStep);
        EXPECT_NEAR(rxCase.fExpectedStep, fStep, 1e-6f) << rxCase.szName;
    }
    // A point of interest at 75 m: full weight from 10 m before it (eased in
    // over 4 m) until 2 m before it, faded out over 4 m; the weight eases
    // (smoothstep). The stretch covers 10 m a second from 55 m.
    auto* const pxTracked = static_cast<PlainStretch*>(ZT_BulletCam2_Stretch_Section::Create(rxBP));
    // A fresh stretch, because the weights of the one above were set by hand.
    ASSERT_TRUE(pxTracked && pxTracked->Initialise(&m_xCamera, rxBP, pxFirst, pxNext, false));
    pxTracked->AddPointOfInterest(75.0f, 1.0f);
    struct Weight
    {
        float fDistance, fExpected;
    };
    // The weights follow from the window 65, 69, 73, 77. 67 m is half way through the first ramp
    // and 75 m half way through the second, and smoothstep gives 0.5 at the middle of a ramp. 64 m
    // and 78 m are outside, and 70 m lies on the plateau.
    for (Weight const& rxCase : {Weight{64.0f, 0.0f}, Weight{67.0f, 0.5f}, Weight{70.0f, 1.0f}, Weight{75.0f, 0.5f},
                                 Weight{78.0f, 0.0f}})
    {
        // Turns a distance into the time at which the stretch reaches it: 67 m gives (67 - 55) /
        // 10 = 1.2 s.
        pxTracked->UpdatePointOfInterestTracking((rxCase.fDistance - 55.0f) / 10.0f);
        EXPECT_NEAR(rxCase.fExpected, pxTracked->GetTrackingWeight(), 1e-4f) << rxCase.fDistance;
    }
    // 1.5 s is 70 m, where the weight is full, so the targets replace the stretch's own values:
    // the time scale is 0.5 and the view 80 degrees instead of the 37.5 that 30 to 50 would give
    // there.
    pxTracked->UpdatePointOfInterestTracking(1.5f);
    EXPECT_NEAR(0.5f, pxTracked->GetGameTimeScale(), 1e-5f);
    EXPECT_NEAR(80.0f * 0.017453292f, pxTracked->GetFieldOfView(1.5f), 1e-5f);
    EXPECT_EQ(Tolva_Vector_3(3.0f, 0.0f, 75.0f), pxTracked->GetPointOfInterestPosition());
    delete pxTracked;
    // Weight scale 0 (the parameter missing from the chosen set) keeps the weight at 0.
    auto* const pxUnweighted = static_cast<PlainStretch*>(ZT_BulletCam2_Stretch_Section::Create(rxBP));
    ASSERT_TRUE(pxUnweighted && pxUnweighted->Initialise(&m_xCamera, rxBP, pxFirst, pxNext, false));
    pxUnweighted->AddPointOfInterest(75.0f, 0.0f);
    pxUnweighted->UpdatePointOfInterestTracking(1.5f);
    EXPECT_EQ(0.0f, pxUnweighted->GetTrackingWeight());
    delete pxUnweighted;

    // A zero-duration stretch holds its initial view and start distance.
    Tolva_Blueprint& rxStill = Phase("StillStretch", PlainStretch::kuClassHash);
    // No duration is given, which reads as 0. The view and the distance then stay at their start
    // values, 30 degrees and 55 m, and never reach a division by the duration.
    Add(rxStill, "Camera.FieldOfView.Initial", 30.0f);
    Add(rxStill, "Camera.FieldOfView.Final", 50.0f);
    ZT_BulletCam2_Stretch_Section* const pxStill = ZT_BulletCam2_Stretch_Section::Create(rxStill);
    ASSERT_TRUE(pxStill && pxStill->Initialise(&m_xCamera, rxStill, pxFirst, pxNext, false));
    EXPECT_NEAR(30.0f * 0.017453292f, pxStill->GetFieldOfView(1.0f), 1e-5f);
    EXPECT_EQ(55.0f, pxStill->GetDistanceFromTime(1.0f));
    delete pxStill;
    // Nothing here was added to the camera or handed to a section, so the test deletes everything
    // itself, the stretches before the two sections they were initialised with.
    delete pxStretch;
    delete pxFirst;
    delete pxNext;
}

// Adds a builder for chases between two sections that do nothing themselves. The sections and the
// result of the last Initialise are members, so a test can look at a refused chase as well as at
// an accepted one.
class ZT_BulletCam2Chase : public ZT_BulletCam2Sections
{
protected:
    // A chase from the first section's end to the next one's start, 10 m
    // behind the bullet, swinging by the given angles (degrees).
    ZT_BulletCam2_Stretch_Chase* Chase(float fStart, float fEnd, float fSwing, int iCount, float fMinClear,
                                       float fFOV = 40.0f, float fDuration = 2.0f)
    {
        MakePath({0.0f, 10.0f, 110.0f});
        // The sections are made once and used again for later chases of the same test. Their
        // offsets are 0, so the chase runs from 10 m to 110 m, which is 100 m.
        if (!m_pxFirst)
        {
            m_pxFirst = Section("First", 1, 1.0f, 0.0f, 0.0f);
            m_pxNext = Section("Next", 2, 1.0f, 0.0f, 0.0f);
        }
        // Each chase needs a blueprint name of its own, since Phase inserts under the name's hash
        // into one shared collection. The counter is static, so the names also differ between
        // tests.
        static int s_iName = 0;
        std::string const strName = "Chase" + std::to_string(++s_iName);
        Tolva_Blueprint& rxBP = Phase(strName.c_str(), ZT_BulletCam2_Stretch_Chase::kuClassHash);
        Add(rxBP, "Duration", fDuration);
        // A negative offset lies behind the bullet: with -3 the camera is at 57 m when the bullet
        // is at 60 m.
        Add(rxBP, "Camera.Offset.Initial", -3.0f);
        Add(rxBP, "Camera.Offset.Final", -3.0f);
        Add(rxBP, "Camera.FieldOfView.Initial", fFOV);
        Add(rxBP, "Camera.FieldOfView.Final", fFOV);
        Add(rxBP, 0x9EE8AACCu, fStart);
        Add(rxBP, 0x5BE556FEu, fEnd);
        Add(rxBP, 0xF33CA6ADu, fSwing);
        // The count is stored as an integer. Going through Add would turn it into a float value.
        Tolva_Value xCount;
        xCount.SetValue(iCount);
        rxBP.AddParameter(0x02FAA6F6u, xCount);
        Add(rxBP, 0x3D28DFDFu, fMinClear);
        AddHash(rxBP, Tolva_GetHashID("Sound.Whoosh"), Tolva_GetHashID("Whoosh"));
        auto* const pxChase = static_cast<ZT_BulletCam2_Stretch_Chase*>(ZT_BulletCam2_Stretch_Section::Create(rxBP));
        EXPECT_NE(pxChase, nullptr);
        // Kept in a member because the pointer is returned even when Initialise refuses. The
        // caller deletes the chase in both cases and reads this flag to learn which one it was.
        m_bInitialised = pxChase && pxChase->Initialise(&m_xCamera, rxBP, m_pxFirst, m_pxNext, false);
        return pxChase;
    }
    void TearDown() override
    {
        // The sections go before the base class shuts the blueprint system down that they were
        // made from. Deleting null is fine for a test that made none.
        delete m_pxFirst;
        delete m_pxNext;
        ZT_BulletCam2Sections::TearDown();
    }
    ZT_BulletCam2_Guaranteed_Section* m_pxFirst = nullptr;
    ZT_BulletCam2_Guaranteed_Section* m_pxNext = nullptr;
    bool m_bInitialised = false;
};

TEST_F(ZT_BulletCam2Chase, AnglesZeroSkipCollisionsAndRideTheLine)
{
    // A wall at 0 would stop every sweep, so a chase that swept at all could not come through with
    // its full line. Accepted, with no sweeps counted, shows that the pass was skipped.
    m_xNeighbours.m_fWall = 0.0f;
    ZT_BulletCam2_Stretch_Chase* const pxChase = Chase(0.0f, 0.0f, 0.0f, 2, 1.0f);
    ASSERT_TRUE(m_bInitialised);
    EXPECT_EQ(0u, m_xNeighbours.m_uSweeps);
    // Two swings were asked for, but at an angle of 0 there is nothing to swing, so none is laid
    // out.
    EXPECT_EQ(0u, pxChase->GetSwingCount());
    EXPECT_EQ(10.0f, pxChase->GetClearStart());
    EXPECT_EQ(110.0f, pxChase->GetClearEnd());
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    // 1 s of 2 s is half of the 100 m, so the bullet is at 60 m. The camera is 3 m behind it and,
    // with no angle, has no sideways offset.
    pxChase->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(60.0f, xBullet.z, 1e-3f);
    EXPECT_NEAR(57.0f, xCamera.z, 1e-3f);
    EXPECT_NEAR(0.0f, xCamera.x, 1e-4f);
    // The default keeps the chase on its side.
    EXPECT_FALSE(pxChase->CanMirror());
    bool const bStart = pxChase->GetIsCameraStartRightSided();
    // A chase that cannot mirror ignores the toggle, so the side read before has to be the side
    // read after.
    pxChase->ToggleMirrorSection(true);
    EXPECT_EQ(bStart, pxChase->GetIsCameraStartRightSided());
    delete pxChase;
}

TEST_F(ZT_BulletCam2Chase, SwingLayoutFlatteningAndClearFraction)
{
    struct Case
    {
        char const* szName;
        int iCount;
        unsigned int uExpectedSwings;
        int iExpectedInterpolators;
    };
    // One interpolator per swing (count + 1 of them) while no boundary is flattened.
    Case const axCases[] = {
        {"no swings", 0, 0, 1},
        {"two", 2, 2, 3},
        {"five acts as three", 5, 3, 4},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // In an open world even a minimum clear fraction of 1 is met, so only the layout is at
        // stake here. Five swings are cut to three, which gives four interpolators.
        ZT_BulletCam2_Stretch_Chase* const pxChase = Chase(30.0f, -30.0f, 20.0f, rxCase.iCount, 1.0f);
        ASSERT_TRUE(m_bInitialised);
        EXPECT_EQ(rxCase.uExpectedSwings, pxChase->GetSwingCount());
        EXPECT_EQ(rxCase.iExpectedInterpolators, pxChase->GetTrackingPath().GetNumInterpolators());
        EXPECT_GT(m_xNeighbours.m_uSweeps, 0u);
        delete pxChase;
        m_xNeighbours.m_uSweeps = 0;
    }

    // A corridor 1 m wide each way: the camera swung 60 degrees out meets
    // its wall, so the boundaries are flattened and the line left is clear.
    m_xNeighbours.m_fWall = 1.0f;
    // Three metres behind the bullet, a swing of 60 degrees puts the camera about 2.6 m to the
    // side, well outside a wall at 1 m. Flattening brings it back to the line, and the minimum of
    // 0.5 asks for 50 of the 100 m to be clear.
    ZT_BulletCam2_Stretch_Chase* const pxFlat = Chase(60.0f, 0.0f, 0.0f, 0, 0.5f);
    EXPECT_TRUE(m_bInitialised);
    EXPECT_TRUE(pxFlat->IsBoundaryFlattened(0));
    EXPECT_GE(pxFlat->GetClearEnd() - pxFlat->GetClearStart(), 50.0f);
    delete pxFlat;
    // A world that stops every sweep: nothing flattening can clear, so the
    // default minimum (all of it) refuses the stretch.
    m_xNeighbours.m_fWall = -10.0f;
    // No box can end inside a wall of -10, not even one on the bullet's line, so flattening does
    // not help and Initialise returns false. The object still exists and has to be deleted.
    ZT_BulletCam2_Stretch_Chase* const pxBlocked = Chase(60.0f, 0.0f, 0.0f, 0, 1.0f);
    EXPECT_FALSE(m_bInitialised);
    delete pxBlocked;
}

// The sweep box grows with the view's tangent but stays within 1 m in both
// passes even for a view of nearly a quarter turn; a chase of no duration
// sweeps nothing, keeps its whole (empty) line and its initial view.
TEST_F(ZT_BulletCam2Chase, SweepBoxStaysBoundedAndAStillChaseSweepsNothing)
{
    struct Case
    {
        char const* szName;
        float fFOV;
        float fMaxHalfSize;
    };
    Case const axCases[] = {{"40 degrees", 40.0f, 0.1f}, {"nearly a quarter turn", 89.99f, 1.0f}};
    m_xNeighbours.m_fWall = 1.0f;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Reset for each view, or the second case would be judged together with the boxes of the
        // first.
        m_xNeighbours.m_fMinHalfSize = 1e30f;
        m_xNeighbours.m_fMaxHalfSize = 0.0f;
        ZT_BulletCam2_Stretch_Chase* const pxChase = Chase(60.0f, 0.0f, 0.0f, 0, 0.5f, rxCase.fFOV);
        EXPECT_TRUE(pxChase->IsBoundaryFlattened(0)) << "both passes ran";
        EXPECT_GE(m_xNeighbours.m_fMinHalfSize, 0.01f);
        // Checked from both sides. At 40 degrees the largest box lies between 0.05 and 0.1 and at
        // 89.99 degrees between 0.5 and 1, so a box of one fixed size would fail one of the two
        // cases. The floor of 0.01 applies to both.
        EXPECT_LE(m_xNeighbours.m_fMaxHalfSize, rxCase.fMaxHalfSize);
        EXPECT_GT(m_xNeighbours.m_fMaxHalfSize, rxCase.fMaxHalfSize * 0.5f);
        delete pxChase;
    }

    m_xNeighbours.m_uSweeps = 0;
    // The angles and swings would normally call for sweeps; the duration of 0 alone prevents them.
    // The clear line starts and ends at one finite distance, which counts as clear even with a
    // minimum of 1.
    ZT_BulletCam2_Stretch_Chase* const pxStill = Chase(60.0f, -60.0f, 20.0f, 2, 1.0f, 40.0f, 0.0f);
    EXPECT_TRUE(m_bInitialised);
    EXPECT_EQ(0u, m_xNeighbours.m_uSweeps);
    EXPECT_TRUE(std::isfinite(pxStill->GetClearStart()));
    EXPECT_EQ(pxStill->GetClearStart(), pxStill->GetClearEnd());
    EXPECT_NEAR(40.0f * 0.017453292f, pxStill->GetFieldOfView(1.0f), 1e-5f) << "the initial view";
    delete pxStill;
}

TEST_F(ZT_BulletCam2Chase, RicochetsPullTheCameraAndStartTheirEffectOnce)
{
    // The shot ricochets off a wall at 60 m (normal +x) between sections at
    // 10 m and 110 m; the chase covers that 100 m in 2 s.
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes(4);
    float const afAt[] = {0.0f, 10.0f, 60.0f, 110.0f};
    for (int i = 0; i < 4; ++i)
    {
        axNodes[i].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, afAt[i]);
        axNodes[i].m_usType = 0x0024;
        axNodes[i].m_uEntityGuid = 100 + static_cast<unsigned int>(i);
    }
    // MakePath gives all its nodes one type, so this path is built by hand. Node 2 becomes the
    // ricochet, and its normal is the direction the camera is pulled in.
    axNodes[2].m_usType = 0x0082;
    axNodes[2].m_xNormal = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_xCamera.SetPath(axNodes.data(), 4, 7));
    m_pxFirst = Section("First", 1, 1.0f, 0.0f, 0.0f);
    m_pxNext = Section("Next", 3, 1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_pxFirst && m_pxNext);
    // Plain data, hence the class of 0. The chase's blueprint names it by hash further down, so it
    // has to be in the collection before the chase is initialised.
    Tolva_Blueprint& rxRicochet = Phase("RicochetTuning", 0);
    Add(rxRicochet, "StartOffset", 10.0f);
    Add(rxRicochet, "StartSmoothOffset", 4.0f);
    Add(rxRicochet, "EndOffset", 10.0f);
    Add(rxRicochet, "EndPreOffset", 4.0f);
    Add(rxRicochet, "TargetTimeScale", 0.5f);
    Add(rxRicochet, "CameraOffsetDistance", 2.0f);
    AddHash(rxRicochet, Tolva_GetHashID("RicochetPFX"), Tolva_GetHashID("Sparks"));
    Tolva_Blueprint& rxBP = Phase("RicochetChase", ZT_BulletCam2_Stretch_Chase::kuClassHash);
    Add(rxBP, "Duration", 2.0f);
    Add(rxBP, "Camera.Offset.Initial", -3.0f);
    Add(rxBP, "Camera.Offset.Final", -3.0f);
    // The link from the chase to its ricochet tuning. The chase looks the name up when it is
    // initialised.
    AddHash(rxBP, 0xF58B7347u, Tolva_GetHashID("RicochetTuning"));
    auto* const pxChase = static_cast<ZT_BulletCam2_Stretch_Chase*>(ZT_BulletCam2_Stretch_Section::Create(rxBP));
    ASSERT_TRUE(pxChase && pxChase->Initialise(&m_xCamera, rxBP, m_pxFirst, m_pxNext, false));

    struct Case
    {
        float fDistance, fWeight;
    };
    // Eased in over 4 m from 10 m before, held, eased out over the last 4 m
    // of the 10 m after.
    for (Case const& rxCase : {Case{45.0f, 0.0f}, Case{52.0f, 0.5f}, Case{60.0f, 1.0f}, Case{68.0f, 0.5f},
                               Case{71.0f, 0.0f}})
    {
        // The chase covers 50 m a second from 10 m, so 60 m is reached at 1 s. The distances rise
        // from case to case, which moves the bullet past the node once, as in play.
        pxChase->UpdateRicochetTracking((rxCase.fDistance - 10.0f) / 50.0f, 0.5f);
        EXPECT_NEAR(rxCase.fWeight, pxChase->GetRicochetWeight(), 1e-4f) << rxCase.fDistance;
        // The normal is +x with length 1, so the offset's x is the weight itself. The 2 m of the
        // tuning are not in it yet; they come in with UpdatePositions.
        EXPECT_NEAR(rxCase.fWeight, pxChase->GetRicochetOffset().x, 1e-4f);
    }
    // The effect started once, when the step first reached the node.
    ASSERT_EQ(1u, m_xNeighbours.m_auEffects.size());
    EXPECT_EQ(Tolva_GetHashID("Sparks"), m_xNeighbours.m_auEffects[0]);
    EXPECT_EQ(0.2f, m_xNeighbours.m_fEffectTimeScale);
    // At full weight the camera is pulled 2 m along the normal and the
    // step slowed to the ricochet's time scale.
    pxChase->UpdateRicochetTracking(1.0f, 0.5f);
    Tolva_Vector_3 xBullet, xDirection, xCamera, xLook;
    Tolva_Matrix_3x3 xOrientation;
    pxChase->UpdatePositions(1.0f, xBullet, xDirection, xCamera, xOrientation, xLook);
    EXPECT_NEAR(2.0f, xCamera.x, 1e-3f);
    float fStep = 1.0f;
    pxChase->ScaleTimeIncrement(fStep);
    EXPECT_NEAR(0.5f, fStep, 1e-5f);
    delete pxChase;
}

TEST_F(ZT_BulletCam2Chase, WhooshOncePerContact)
{
    SoundRecorder xSounds;
    // The sound system is reached through a global pointer. The old one is saved and put back at
    // the end, since the recorder is a local of this test.
    Tolva_Sound_Event_System::Placeholder* const pxSaved = Tolva_Sound_Event_System::s_pxPlaceholder;
    Tolva_Sound_Event_System::s_pxPlaceholder = &xSounds;
    bool bExists = false;
    Tolva_Sound_Event_Storage::CreateEvent("Whoosh", bExists, Tolva_GetHashID("Whoosh"));
    ZT_BulletCam2_Stretch_Chase* const pxChase = Chase(0.0f, 0.0f, 0.0f, 0, 1.0f);
    ASSERT_TRUE(m_bInitialised);
    // Begin readies the chase for play before its first frame. The wall is only moved in
    // afterwards, so it cannot have affected how the chase was laid out.
    pxChase->Begin();
    m_xNeighbours.m_fWall = 2.5f;
    // Grazing the corridor's wall (radius 1): played once, however many
    // frames touch.
    pxChase->UpdateWhooshSound(Tolva_Vector_3(2.0f, 0.0f, 20.0f));
    pxChase->UpdateWhooshSound(Tolva_Vector_3(2.2f, 0.0f, 21.0f));
    EXPECT_EQ(1u, xSounds.m_uPlays);
    EXPECT_TRUE(pxChase->HasWhooshPlayed());
    // A frame without contact, then contact again: once more.
    pxChase->UpdateWhooshSound(Tolva_Vector_3(0.0f, 0.0f, 22.0f));
    EXPECT_FALSE(pxChase->HasWhooshPlayed());
    pxChase->UpdateWhooshSound(Tolva_Vector_3(2.0f, 0.0f, 23.0f));
    EXPECT_EQ(2u, xSounds.m_uPlays);
    // Deleted while the recorder is still installed, so a sound handle the chase gives back cannot
    // reach the other sound system.
    delete pxChase;
    Tolva_Sound_Event_System::s_pxPlaceholder = pxSaved;
    Tolva_Sound_Event_Storage::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// "BulletCam" data: a main blueprint whose section set lists one hit
// candidate list ("Hit.00" = the plain hit section), a startup set and no
// stretch set.
class ZT_BulletCam2Start : public ZT_BulletCam2Sections
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because it brings up the blueprint system and the phase
        // type that the data below goes into.
        ZT_BulletCam2Sections::SetUp();
        m_pxCamType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2_Neighbours::kuBulletCamType);
        m_pxCamType->GetBlueprints().AllocateBuckets(8);
        // The data forms a chain of hashes: "Main" names "Sets", whose "List" names "HitList",
        // whose "Hit.00" names the phase "PlainHit"; that phase's "StartSet" names "Starts", whose
        // "00" names "PlainStart". A break in any link would leave the camera without that
        // section.
        Tolva_Blueprint& rxHit = Phase("PlainHit", PlainSection::kuClassHash);
        Add(rxHit, "Duration", 1.0f);
        Add(rxHit, "TimeScale", 0.2f);
        Add(rxHit, 0x301611F9u, -1.0f);
        Add(rxHit, 0x41ACA56Bu, 1.0f);
        AddHash(rxHit, Tolva_GetHashID("StartSet"), Tolva_GetHashID("Starts"));
        Tolva_Blueprint& rxStart = Phase("PlainStart", PlainSection::kuClassHash);
        Add(rxStart, "Duration", 0.5f);
        // The startup's scale of 0.5 and the hit's 0.2 differ, so the scale in force tells which
        // section is playing.
        Add(rxStart, "TimeScale", 0.5f);
        Tolva_Blueprint& rxHits = Cam("HitList");
        AddHash(rxHits, Tolva_GetHashID("Hit.00"), Tolva_GetHashID("PlainHit"));
        // A list with a single weighted entry leaves the choice no alternative, so tests can rely
        // on which phase is picked.
        Add(rxHits, "Hit.00.Weight", 1.0f);
        Tolva_Blueprint& rxSet = Cam("Sets");
        AddHash(rxSet, Tolva_GetHashID("List"), Tolva_GetHashID("HitList"));
        Tolva_Blueprint& rxStarts = Cam("Starts");
        AddHash(rxStarts, Tolva_GetHashID("00"), Tolva_GetHashID("PlainStart"));
        Add(rxStarts, "00.Weight", 1.0f);
        Tolva_Blueprint& rxMain = Cam("Main");
        AddHash(rxMain, 0xBC673582u, Tolva_GetHashID("Sets"));
        AddHash(rxMain, Tolva_GetHashID("Skin.Initial"), Tolva_GetHashID("BulletSkin"));
    }
    Tolva_Blueprint& Cam(char const* szName)
    {
        // The same pattern as Phase, but for the camera type and without a class parameter, since
        // these blueprints are lists and settings and not sections.
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(Tolva_GetHashID(szName), 0);
        m_pxCamType->GetBlueprints().Insert(Tolva_GetHashID(szName), pxBP);
        return *pxBP;
    }
    // Nodes along +z: the muzzle, then hits on these guids (0: no camera data).
    std::vector<ZT_Ballistics_PathNodeExtended> Shot(std::vector<unsigned int> const& rauVictims, bool bCamera)
    {
        // One node more than there are victims, for the muzzle at index 0. Victim k of the list,
        // counted from 0, is therefore node k + 1 and lies at 20 * (k + 1) metres.
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes(rauVictims.size() + 1);
        axNodes[0].m_usType = 0x0001;
        for (size_t i = 1; i < axNodes.size(); ++i)
        {
            axNodes[i].m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 20.0f * static_cast<float>(i));
            axNodes[i].m_usType = 0x0024;
            axNodes[i].m_uEntityGuid = rauVictims[i - 1];
            // Each hit carries the camera's blueprint itself, so a test can clear it on one node
            // and leave that victim without a section.
            axNodes[i].m_uBulletCamBlueprint = bCamera ? Tolva_GetHashID("Main") : 0;
        }
        return axNodes;
    }
    Tolva_BlueprintType* m_pxCamType = nullptr;
};

TEST_F(ZT_BulletCam2Start, SectionsPerVictimStartupAndPlayToTheEnd)
{
    // No camera hash on any node: no sequence, the scale stays 1.
    std::vector<ZT_Ballistics_PathNodeExtended> axNone = Shot({500}, false);
    EXPECT_FALSE(m_xCamera.TryInitialise(axNone.data(), 2, 7, 1, 0, false, 50.0f));
    EXPECT_FALSE(m_xCamera.IsActive());
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
    EXPECT_FALSE(m_xCamera.GetLastReport().bValidated);
    // A refused start reports, never validated.
    unsigned int const uPostedBefore = m_xCamera.GetReportsPosted();
    EXPECT_EQ(0u, m_xCamera.GetValidatedReports());

    // Two hits on one victim and one on another: a startup section, then
    // one section per victim.
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 500, 600}, true);
    // Of the four nodes the muzzle gives the startup section, node 1 the section for 500 and node
    // 3 the one for 600. Node 2 is a second hit on 500 and gets none.
    ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 4, 7, 1, 0, false, 55.9f));
    EXPECT_TRUE(m_xCamera.IsActive());
    ASSERT_EQ(3u, m_xCamera.GetNumSections());
    EXPECT_EQ(0u, m_xCamera.GetSection(0)->GetImpactNodeIndex());
    EXPECT_EQ(1u, m_xCamera.GetSection(1)->GetImpactNodeIndex());
    EXPECT_TRUE(m_xCamera.GetSection(1)->IsFirstHitSection());
    EXPECT_EQ(3u, m_xCamera.GetSection(2)->GetImpactNodeIndex());
    EXPECT_EQ(Tolva_GetHashID("Main"), m_xCamera.GetCameraBlueprintHash());
    EXPECT_EQ(Tolva_GetHashID("BulletSkin"), m_xCamera.GetBulletSkin());
    EXPECT_EQ(1u, m_xCamera.GetSidePriorityIndex());

    // Played in real time: the startup's scale, then the hit's, then shut
    // down validated with the scale back at 1.
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    m_xCamera.Update();
    EXPECT_NEAR(0.5f, ZT_BulletCam2::GetBulletCamTimeScale(), 1e-6f);
    // With the first update this makes five frames of 0.25 s. That is past the 0.5 s startup but
    // not past the 1 s hit section after it, so section 1 is playing.
    for (int i = 0; i < 4; ++i)
        m_xCamera.Update();
    EXPECT_EQ(1u, m_xCamera.GetCurrentSectionIndex());
    EXPECT_NEAR(0.2f, ZT_BulletCam2::GetBulletCamTimeScale(), 1e-6f);
    // The bound keeps the test finite if the camera should not end by itself.
    for (int i = 0; i < 20 && m_xCamera.IsActive(); ++i)
        m_xCamera.Update();
    EXPECT_FALSE(m_xCamera.IsActive());
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
    EXPECT_TRUE(m_xCamera.GetLastReport().bValidated);
    EXPECT_EQ(uPostedBefore + 1u, m_xCamera.GetReportsPosted());
    EXPECT_EQ(1u, m_xCamera.GetValidatedReports());
    // The report still tells of three phases although the camera holds none afterwards, so the
    // count has to be taken before the sections are dropped.
    EXPECT_EQ(3u, m_xCamera.GetLastReport().uNumPhases);
    // The score of 55.9 is cut to a whole number, not rounded.
    EXPECT_EQ(55, m_xCamera.GetLastReport().iScore);
    EXPECT_FALSE(m_xCamera.GetLastReport().bTrap);
    EXPECT_EQ(0u, m_xCamera.GetNumSections());
    // 999 is what the camera gives when there is no firer; the x-ray victim in the reports uses
    // the same value for none.
    EXPECT_EQ(999u, m_xCamera.GetFirerGuid());
    // The frame time is global and would otherwise carry over into later tests.
    Tolva_Timers::Test_Reset();
}

TEST_F(ZT_BulletCam2Start, SingleNodeHasNoStartupAndReportsATrap)
{
    // The main blueprint's full-screen effect set: one weighted pair.
    Tolva_BlueprintType* const pxFXType = Tolva_Blueprint_System::CreateType(ZT_BulletCam2::kuFSFXType);
    pxFXType->GetBlueprints().AllocateBuckets(4);
    auto* const pxSet = new Tolva_Blueprint();
    pxSet->SetHashIDs(Tolva_GetHashID("FXSet"), 0);
    // A set pairs a weight and an effect through a shared suffix: "Weight.01" belongs to the key
    // formed from the prefix hash and "01". With one pair the choice is certain.
    Add(*pxSet, "Weight.01", 1.0f);
    AddHash(*pxSet, Tolva_ConcatenateHashID(0x9525797Cu, "01"), Tolva_GetHashID("FXOne"));
    pxFXType->GetBlueprints().Insert(Tolva_GetHashID("FXSet"), pxSet);
    auto* const pxOne = new Tolva_Blueprint();
    pxOne->SetHashIDs(Tolva_GetHashID("FXOne"), 0);
    AddHash(*pxOne, 0x34B1B5ABu, Tolva_GetHashID("Effect.Hit"));
    Add(*pxOne, 0x09295522u, 0.7f);
    pxFXType->GetBlueprints().Insert(Tolva_GetHashID("FXOne"), pxOne);
    // The main blueprint is already in its collection, so the link to the set is added to it in
    // place. This has to happen before TryInitialise reads it.
    AddHash(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType,
                                                          Tolva_GetHashID("Main")),
            Tolva_GetHashID("FSFXSet"), Tolva_GetHashID("FXSet"));

    Add(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("PlainHit")),
        "GravityMultiplier", 0.5f);
    // Read before the start, because the section halves it as soon as it begins. The exact
    // comparison after the shutdown asks for this very value back.
    float const fGravity = Tolva_Physics_System::GetPhysicsGravityScalar();
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
    // The single node is the hit itself (an explosion or an AI event).
    ASSERT_TRUE(m_xCamera.TryInitialise(&axNodes[1], 1, 7, 1, 0, false, 0.0f));
    EXPECT_EQ(nullptr, m_xCamera.GetBulletModel());
    EXPECT_NEAR(fGravity * 0.5f, Tolva_Physics_System::GetPhysicsGravityScalar(), 1e-6f);
    ASSERT_EQ(1u, m_xCamera.GetNumSections());
    EXPECT_EQ(0u, m_xCamera.GetSection(0)->GetImpactNodeIndex());
    EXPECT_EQ(Tolva_GetHashID("FXOne"), m_xCamera.GetFSFXSet());
    EXPECT_EQ(Tolva_GetHashID("Effect.Hit"), m_xCamera.GetSection(0)->GetFSFX());
    // Cancelled mid-section: the section's gravity change is undone.
    EXPECT_NE(nullptr, m_xCamera.GetCurrentGuaranteedSection());
    m_xCamera.Shutdown(true);
    EXPECT_EQ(fGravity, Tolva_Physics_System::GetPhysicsGravityScalar());
    EXPECT_TRUE(m_xCamera.GetLastReport().bTrap);
    ASSERT_EQ(1u, m_xNeighbours.m_axReports.size());
    EXPECT_TRUE(m_xNeighbours.m_axReports[0].bTrap);
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
}

// While it plays the camera holds the x-ray textures, the overlay and the
// in-game pages, the mixer preset and the victims (told once each); the
// end gives all of it back, telling the victims how it ended, and a
// validated end releases the shot's held messages.
TEST_F(ZT_BulletCam2Start, HoldsTheGameWhilePlayingAndGivesItBack)
{
    using Event = std::pair<unsigned int, int>;
    // The release counter and the last ticket are static, so they have to start from zero for the
    // counts below to hold.
    ZT_MessageBuffer::Test_Reset();
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 500, 600}, true);
    struct Case
    {
        bool bValidated;
        int iEndEvent;
        unsigned int uReleases; // so far: a cancelled end adds none
        bool bMenuPausing;      // the HUD overlay comes back only without it
    };
    // Both cases run on one camera, so the second also shows that it can start again after an end.
    // The releases stay at 1 because a cancelled end adds none.
    for (Case const& rxCase : {Case{true, 10087, 1, false}, Case{false, 10088, 1, true}})
    {
        SCOPED_TRACE(rxCase.iEndEvent);
        m_xNeighbours.m_bMenuPausing = rxCase.bMenuPausing;
        m_xNeighbours.m_uHUDOverlayOpens = 0;
        // The records are emptied for each case, so the exact lists below cover one sequence. The
        // reports are not, which is why the checks read the last one.
        m_xNeighbours.m_axEvents.clear();
        m_xNeighbours.m_auPriorities.clear();
        m_xNeighbours.m_auMixer.clear();
        ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 4, 7, 77, 0, false, 12.0f));
        // Five materials, each with its priority: 1000000 while the camera plays and 0 once it has
        // ended, which brings the list to twenty.
        ASSERT_EQ(10u, m_xNeighbours.m_auPriorities.size());
        for (unsigned int u = 0; u < 5; ++u)
        {
            EXPECT_EQ(ZT_BulletCam2::kauXRayMaterials[u], m_xNeighbours.m_auPriorities[2 * u]);
            EXPECT_EQ(1000000u, m_xNeighbours.m_auPriorities[2 * u + 1]);
        }
        EXPECT_TRUE(m_xNeighbours.m_bOverlayOpen);
        EXPECT_EQ(std::vector<unsigned int>{0x1E6CC312u}, m_xNeighbours.m_auMixer);
        // Pages 4, 20 and 24 are left as they are and the rest are hidden. Page 3 was hidden
        // beforehand, so it is the one page still hidden after the end.
        for (unsigned int u = 0; u < ZT_BulletCam2::kuNumMenuPages; ++u)
            EXPECT_EQ(u != 4 && u != 20 && u != 24, m_xNeighbours.m_abPagesHidden[u]) << u;
        // Victim 500 was hit twice and is told once, in the order in which the shot met the
        // victims.
        EXPECT_EQ((std::vector<Event>{{500, 10067}, {600, 10067}}), m_xNeighbours.m_axEvents);
        EXPECT_NE(nullptr, m_xCamera.GetBulletModel());

        EXPECT_EQ(0u, m_xNeighbours.m_uHUDOverlayOpens);
        // Zeroed right before the end, so that the counts of 1 belong to the shutdown and not to
        // the start.
        m_xNeighbours.m_uMaterialRefreshes = m_xNeighbours.m_uControlMapRefreshes = m_xNeighbours.m_uInvulnerabilityResets = 0;
        m_xCamera.Shutdown(rxCase.bValidated);
        EXPECT_EQ(rxCase.bMenuPausing ? 0u : 1u, m_xNeighbours.m_uHUDOverlayOpens);
        // The player's materials and controls are refreshed, either way.
        EXPECT_EQ(1u, m_xNeighbours.m_uMaterialRefreshes);
        EXPECT_EQ(1u, m_xNeighbours.m_uControlMapRefreshes);
        // Only a validated end gives the player's actor its invulnerability again.
        EXPECT_EQ(rxCase.bValidated ? 1u : 0u, m_xNeighbours.m_uInvulnerabilityResets);
        EXPECT_EQ(nullptr, m_xCamera.GetBulletModel());
        // The start events are still in the list. Each victim gets its ending once, 10087 for a
        // validated end and 10088 for a cancelled one.
        EXPECT_EQ((std::vector<Event>{{500, 10067}, {600, 10067}, {500, rxCase.iEndEvent}, {600, rxCase.iEndEvent}}),
                  m_xNeighbours.m_axEvents);
        ASSERT_EQ(20u, m_xNeighbours.m_auPriorities.size());
        EXPECT_EQ(0u, m_xNeighbours.m_auPriorities.back());
        EXPECT_FALSE(m_xNeighbours.m_bOverlayOpen);
        // The preset queued at the start is followed by its complement, so the same preset was
        // taken off again and nothing else was queued in between.
        EXPECT_EQ((std::vector<unsigned int>{0x1E6CC312u, ~0x1E6CC312u}), m_xNeighbours.m_auMixer);
        for (unsigned int u = 0; u < ZT_BulletCam2::kuNumMenuPages; ++u)
            EXPECT_EQ(u == 3, m_xNeighbours.m_abPagesHidden[u]) << u;
        EXPECT_EQ(rxCase.uReleases, ZT_MessageBuffer::GetTriggers());
        EXPECT_EQ(7u, m_xNeighbours.m_uReportFirer);
        ASSERT_FALSE(m_xNeighbours.m_axReports.empty());
        EXPECT_EQ(rxCase.bValidated, m_xNeighbours.m_axReports.back().bValidated);
        EXPECT_EQ(12, m_xNeighbours.m_axReports.back().iScore);
    }
    // The second case released nothing, so the last trigger is still the validated one, with the
    // ticket 77 that the shot was started with.
    EXPECT_EQ(77u, ZT_MessageBuffer::GetLastTriggerTicket());
    EXPECT_EQ(-1, ZT_MessageBuffer::GetLastTriggerNode());
    // A refused start takes nothing and tells no one.
    m_xNeighbours.m_axEvents.clear();
    std::vector<ZT_Ballistics_PathNodeExtended> axNone = Shot({500}, false);
    EXPECT_FALSE(m_xCamera.TryInitialise(axNone.data(), 2, 7, 1, 0, false, 0.0f));
    EXPECT_TRUE(m_xNeighbours.m_axEvents.empty());
    ZT_MessageBuffer::Test_Reset();
}

TEST(ZT_BulletCam2, WideScreensWidenTheViewUpToItsLimit)
{
    struct Case
    {
        float fFOV, fAspect, fExpected;
    };
    // Up to 16:9 the view is unchanged. At 2.33 it grows by the ratio of the two aspects, so 0.8
    // becomes about 1.05. For 1.4 the result would be about 1.83, which the limit holds at
    // 1.5700114, just under a quarter turn.
    Case const axCases[] = {
        {0.8f, 1.7777778f, 0.8f},
        {0.8f, 1.5f, 0.8f},
        {0.8f, 2.33f, 0.8f * 2.33f / 1.7777778f},
        {1.4f, 2.33f, 1.5700114f},
    };
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fExpected, ZT_BulletCam2::WidenFieldOfView(rxCase.fFOV, rxCase.fAspect), 1e-5f);
    // States the widened value as a plain number, so this check does not depend on the formula
    // used in the table.
    EXPECT_NEAR(1.05f, ZT_BulletCam2::WidenFieldOfView(0.8f, 2.33f), 0.005f);
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// The local player owns the camera and its console question; a shot with
// camera data starts it (and marks the player's camera active).
TEST_F(ZT_BulletCam2Start, LocalPlayerOwnsItAndAnswersTheWideViewQuestion)
{
    // The player manager and the local player are static. They are cleared before the test and
    // again after it, so that no other test sees this player.
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(pxPlayer, nullptr);
    ASSERT_NE(pxPlayer->GetBulletCam(), nullptr);
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.BulletCam.SupportsWideFOV"));
    std::vector<std::wstring> axLines = Tolva_CommandConsole_TestSupport::TakeLines();
    ASSERT_FALSE(axLines.empty());
    // The player's creation has registered the question, and with no sequence running the answer
    // is 0. Starting a shot turns the same question to 1.
    EXPECT_EQ(L"0", axLines.back());

    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
    ASSERT_TRUE(pxPlayer->SetBulletCamera(nullptr, axNodes.data(), 2, 7, 1, 0, 0, 10.0f, false, false, 0, 0));
    EXPECT_TRUE(pxPlayer->IsBulletCamActive());
    EXPECT_EQ(2u, pxPlayer->GetBulletCamShotPathNodeCount());
    // The camera's end has the player's input handler choose its map again.
    {
        // The fixture's recorder only counts control map refreshes, so a plain
        // ZT_BulletCam2_Neighbours is used here to run the real choice of the map.
        ZT_BulletCam2_Neighbours xDefault;
        ZT_Actor_InputHandler* const pxInput = pxPlayer->GetInputHandler();
        ASSERT_NE(pxInput, nullptr);
        xDefault.RefreshPlayerControlMap();
        EXPECT_EQ(pxInput->GetControlMap(ZT_Actor_InputHandler::kMapBulletCam), pxInput->GetCurrentControlMap());
        pxPlayer->SetBulletCamActive(false);
        xDefault.RefreshPlayerControlMap();
        EXPECT_NE(pxInput->GetControlMap(ZT_Actor_InputHandler::kMapBulletCam), pxInput->GetCurrentControlMap());
        // The flag is set back, because the sequence itself is still running and the question
        // below expects the answer 1.
        pxPlayer->SetBulletCamActive(true);
    }
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.BulletCam.SupportsWideFOV"));
    axLines = Tolva_CommandConsole_TestSupport::TakeLines();
    ASSERT_FALSE(axLines.empty());
    EXPECT_EQ(L"1", axLines.back());
    // The player's going cancels the sequence and its question.
    ZT_Player_Manager::DestroyLocalPlayer();
    EXPECT_EQ(1.0f, ZT_BulletCam2::GetBulletCamTimeScale());
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.BulletCam.SupportsWideFOV"));
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// Skip input counts only for the local player's own shot: a fresh key press
// starts the counter and asks for the prompt; the input handler's clear
// forgets it. One press alone never skips.
TEST_F(ZT_BulletCam2Start, SkipInputCountsOnlyForTheLocalPlayersOwnShot)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    Tolva_Input::Test_Reset();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(pxPlayer, nullptr);
    // Makes guid 7 the local player's actor. This is the guid the camera's firer is compared with,
    // so the shot of 7 counts as the player's own and the shot of 8 does not.
    pxPlayer->SetActor(7, nullptr);
    ZT_BulletCam2& rxCamera = *pxPlayer->GetBulletCam();
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
    {
        // Scoped so that the controller is gone before the input system is reset.
        Tolva_Input_TestSupport::TestController xPad(0, 4, 2);
        struct Case
        {
            unsigned int uFirer;
            unsigned int uCount;
        };
        for (Case const& rxCase : {Case{7, 1}, Case{8, 0}})
        {
            SCOPED_TRACE(rxCase.uFirer);
            // The request for the prompt is a static flag, so the first case would otherwise leave
            // it set for the second.
            ZT_Actor_InputHandler::SetBulletCamRequestedSkipPrompt(false);
            ASSERT_TRUE(rxCamera.TryInitialise(axNodes.data(), 2, rxCase.uFirer, 1, 0, false, 0.0f));
            xPad.Set(1, 1.0f);
            // The order matters: the pad is set, the input system takes it in, and only then does
            // the camera look for a fresh press.
            Tolva_Input::Update();
            rxCamera.Update();
            EXPECT_EQ(rxCase.uCount, rxCamera.GetSkipCounter());
            EXPECT_EQ(rxCase.uCount != 0, rxCamera.ShouldDisplaySkipPrompt());
            EXPECT_EQ(rxCase.uCount != 0, ZT_Actor_InputHandler::IsSkipRequested(1));
            EXPECT_FALSE(rxCamera.ShouldSkip());
            EXPECT_TRUE(rxCamera.IsActive());
            // Still held: a held key is not a fresh press.
            Tolva_Input::Update();
            rxCamera.Update();
            EXPECT_EQ(rxCase.uCount, rxCamera.GetSkipCounter());
            // Goes through the input handler's services and not through the camera, which shows
            // that clearing a skip request there reaches the camera's counter.
            ZT_Actor_InputHandler_Neighbours::Get().ClearBulletCamSkipRequest();
            EXPECT_EQ(0u, rxCamera.GetSkipCounter());
            rxCamera.Shutdown(false);
            // The control is released and the release is taken in, or the next case would see a
            // held key and no press.
            xPad.Set(1, 0.0f);
            Tolva_Input::Update();
        }
    }
    ZT_Actor_InputHandler::SetBulletCamRequestedSkipPrompt(false);
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Input::Test_Reset();
    Tolva_Environment_System::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// The trail starts with the first section past the muzzle and gives way to
// the hit effect at the first actor hit (once); a vehicle victim ends the
// section list.
TEST_F(ZT_BulletCam2Start, TrailUntilTheFirstActorHitAndVehiclesEndTheList)
{
    Tolva_Blueprint& rxMain = *Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType,
                                                                             Tolva_GetHashID("Main"));
    // The trail and the hit effect are named by the main blueprint, so they are added to it before
    // the camera starts.
    AddHash(rxMain, 0x6AB0ED0Au, Tolva_GetHashID("Trail"));
    AddHash(rxMain, 0x35061706u, Tolva_GetHashID("HitFX"));
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
    ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 2, 7, 1, 0, false, 0.0f));
    ASSERT_NE(nullptr, m_xCamera.GetBulletModel());
    EXPECT_EQ(0u, m_xCamera.GetTrailEffect()); // the startup shows the muzzle
    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    // At 0.25 s a frame the 0.5 s startup ends well within eight updates; the bound only keeps the
    // loop finite.
    for (int i = 0; i < 8 && m_xCamera.GetCurrentSectionIndex() == 0; ++i)
        m_xCamera.Update();
    ASSERT_EQ(1u, m_xCamera.GetCurrentSectionIndex());
    EXPECT_EQ(42u, m_xCamera.GetTrailEffect());
    m_xCamera.ProcessFirstActorHit();
    // The second call must change nothing: the trail is stopped once and the hit effect appears
    // once in the list.
    m_xCamera.ProcessFirstActorHit();
    EXPECT_TRUE(m_xCamera.IsFirstActorHitProcessed());
    EXPECT_EQ(0u, m_xCamera.GetTrailEffect());
    EXPECT_EQ(std::vector<unsigned int>{42u}, m_xNeighbours.m_auStopped);
    EXPECT_EQ((std::vector<unsigned int>{Tolva_GetHashID("Trail"), Tolva_GetHashID("HitFX")}), m_xNeighbours.m_auEffects);
    m_xCamera.Shutdown(true);
    Tolva_Timers::Test_Reset();

    m_xNeighbours.m_uVehicle = 600;
    std::vector<ZT_Ballistics_PathNodeExtended> axVehicle = Shot({600, 700}, true);
    // Victim 700 carries camera data as well and would get a section of its own, but the vehicle
    // before it closes the list, so two sections remain instead of three.
    ASSERT_TRUE(m_xCamera.TryInitialise(axVehicle.data(), 3, 7, 1, 0, false, 0.0f));
    ASSERT_EQ(2u, m_xCamera.GetNumSections()); // the startup and the vehicle's
    EXPECT_EQ(1u, m_xCamera.GetSection(1)->GetImpactNodeIndex());
    m_xCamera.Shutdown(false);
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// The firer and the victims the sections show are the camera's while it
// plays (a victim no section shows is not); the end releases them.
TEST_F(ZT_BulletCam2Start, ControlsTheFirerAndTheShownVictims)
{
    // Actors are found by guid through these lists, so the lists come up before the first actor
    // and go down after the inner block has destroyed the last one.
    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xFirer(ZT_ServerEntity_Actor::kusClassID, 7);
        ZT_ClientEntity_Actor xShown(ZT_ServerEntity_Actor::kusClassID, 500);
        ZT_ClientEntity_Actor xUnshown(ZT_ServerEntity_Actor::kusClassID, 600);
        xShown.InitialiseHealth(100.0f);
        xUnshown.InitialiseHealth(100.0f);
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 600}, true);
        // Node 2 is the hit on 600. Without its camera data no section is made for it, so that
        // actor must not be taken over although the shot hit it.
        axNodes[2].m_uBulletCamBlueprint = 0; // no camera data: no section
        ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 3, 7, 1, 0, false, 0.0f));
        ASSERT_EQ(2u, m_xCamera.GetNumSections());
        EXPECT_TRUE(xFirer.IsBulletCamControlled());
        EXPECT_TRUE(xShown.IsBulletCamControlled());
        EXPECT_FALSE(xUnshown.IsBulletCamControlled());
        EXPECT_TRUE(m_xNeighbours.m_axFiringRunOut.empty());
        // The end runs the firing animation out and then lets the actors go. The recorded pair of
        // 7 and true would read false if the two steps changed places.
        m_xCamera.Shutdown(true);
        EXPECT_FALSE(xFirer.IsBulletCamControlled());
        EXPECT_FALSE(xShown.IsBulletCamControlled());
        // The firer's firing animation is run out while the camera still holds it.
        EXPECT_EQ((std::vector<std::pair<unsigned int, bool>>{{7u, true}}), m_xNeighbours.m_axFiringRunOut);
    }
    Tolva_ClassifiedList_System::Shutdown();
}

// The report names the x-ray victim of the section playing when the camera
// ends: a section with the x-ray view shows its victim, one without none.
TEST_F(ZT_BulletCam2Start, TheReportNamesTheCurrentSectionsXRayVictim)
{
    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xVictim(ZT_ServerEntity_Actor::kusClassID, 500);
        xVictim.InitialiseHealth(100.0f);
        for (bool bXRay : {false, true})
        {
            SCOPED_TRACE(bXRay);
            PlainSection::s_bShowsXRay = bXRay;
            std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
            // With the hit as the only node there is no startup section, so the section that knows
            // the victim is the current one at once and no updates are needed.
            ASSERT_TRUE(m_xCamera.TryInitialise(&axNodes[1], 1, 7, 1, 0, false, 0.0f));
            ASSERT_NE(nullptr, m_xCamera.GetCurrentGuaranteedSection());
            m_xCamera.Shutdown(true);
            ASSERT_FALSE(m_xNeighbours.m_axReports.empty());
            // 500 is the victim the section shows, and 999 stands for none. The report passed on
            // and the one the camera keeps have to agree.
            EXPECT_EQ(bXRay ? 500u : 999u, m_xNeighbours.m_axReports.back().uXRayVictimGuid);
            EXPECT_EQ(bXRay ? 500u : 999u, m_xCamera.GetLastReport().uXRayVictimGuid);
        }
        // The switch is static, so leaving it on would give later tests an x-ray victim they do
        // not expect.
        PlainSection::s_bShowsXRay = false;
    }
    Tolva_ClassifiedList_System::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// Attachments: "Grenade" is explosive, "Helmet" is not; blasts and score
// marks are recorded.
struct AttachmentDamage : ZT_EntityDamage_IntakeNeighbours
{
    AttachmentDamage()
    {
        for (unsigned int u = 0; u < 2; ++u)
        {
            m_axBPs[u].SetHashIDs(u, 0);
            AddHash(m_axBPs[u], Tolva_GetHashID("Item"), Tolva_GetHashID(u ? "Helmet" : "Grenade"));
        }
    }
    Tolva_Blueprint const* GetAttachmentBP(unsigned int, int iAttachment) const override
    {
        // Any index outside 0 and 1 gives null, so a node that hit no attachment sets off nothing.
        return iAttachment >= 0 && iAttachment < 2 ? &m_axBPs[iAttachment] : nullptr;
    }
    bool GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const override
    {
        rxOut = ZT_EntityDamage_IntakeItemType();
        rxOut.uHash = uHash;
        // The helmet gets the same damage and radius as the grenade, so it is the flag alone that
        // tells the explosive item apart.
        rxOut.uTypeFlags = uHash == Tolva_GetHashID("Grenade") ? ZT_EntityDamage_IntakeItemType::kuFlagExplosive : 0u;
        rxOut.fExplosionDamage = 80.0f;
        rxOut.fExplosionOuterRadius = 6.0f;
        return true;
    }
    void SendRadialRequest(ZT_EntityDamage_RequestRadial const& rxRadial, unsigned int uSource) override
    {
        m_axBlasts.push_back(rxRadial);
        m_uSource = uSource;
    }
    void SetExplosiveAttachmentHitForScoreNode(unsigned int uAttack, unsigned int uItem) override
    {
        m_axMarks.push_back({uAttack, uItem});
    }
    Tolva_Blueprint m_axBPs[2];
    std::vector<ZT_EntityDamage_RequestRadial> m_axBlasts;
    unsigned int m_uSource = 0;
    std::vector<std::pair<unsigned int, unsigned int>> m_axMarks;
};

// At the end an explosive attachment the shot hit on a living victim goes
// off from the firer at the hit; other attachments and dead wearers do not.
TEST_F(ZT_BulletCam2Start, ExplosiveAttachmentsGoOffAtTheEnd)
{
    AttachmentDamage xDamage;
    // Installed globally for the length of the test and removed at the end, since the object is a
    // local.
    ZT_EntityDamage_IntakeNeighbours::Install(&xDamage);
    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xAlive(ZT_ServerEntity_Actor::kusClassID, 500);
        ZT_ClientEntity_Actor xAlso(ZT_ServerEntity_Actor::kusClassID, 600);
        ZT_ClientEntity_Actor xDead(ZT_ServerEntity_Actor::kusClassID, 700);
        xAlive.InitialiseHealth(100.0f);
        xAlso.InitialiseHealth(100.0f);
        // A health of 0 makes this wearer dead before the shot, so its grenade must not go off
        // although the attachment is explosive.
        xDead.InitialiseHealth(0.0f);
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 600, 700}, true);
        axNodes[1].m_iAttachmentIndex = 0; // a grenade on a living victim
        axNodes[2].m_iAttachmentIndex = 1; // a helmet
        axNodes[3].m_iAttachmentIndex = 0; // a grenade on a dead one
        ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 4, 7, 77, 0, false, 0.0f));
        // Nothing may go off at the start; the blast belongs to the end of the sequence.
        EXPECT_TRUE(xDamage.m_axBlasts.empty());
        m_xCamera.Shutdown(true);
        ASSERT_EQ(1u, xDamage.m_axBlasts.size());
        EXPECT_EQ(7u, xDamage.m_uSource);
        // The firer is the source in both places, and the attack id is the ticket of 77 the shot
        // was started with, which ties the blast and the score mark to the same shot.
        EXPECT_EQ(7u, xDamage.m_axBlasts[0].m_uSourceGuid);
        EXPECT_EQ(77u, xDamage.m_axBlasts[0].m_uAttackID);
        EXPECT_EQ(axNodes[1].m_xPosition, xDamage.m_axBlasts[0].m_xCentre);
        EXPECT_EQ(80.0f, xDamage.m_axBlasts[0].m_fDamage);
        EXPECT_EQ(6.0f, xDamage.m_axBlasts[0].m_fOuterRadius);
        EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{77u, Tolva_GetHashID("Grenade")}}), xDamage.m_axMarks);
    }
    Tolva_ClassifiedList_System::Shutdown();
    ZT_EntityDamage_IntakeNeighbours::Install(nullptr);
}
// Each frame's feed of the x-ray view goes to the current section's x-ray
// victim with the section's positions (the base's: at the bullet, radius
// 0.2, full fade, no inner view); a section without one feeds nothing.
TEST_F(ZT_BulletCam2Start, TheCameraFeedsTheCurrentSectionsXRayVictim)
{
    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xVictim(ZT_ServerEntity_Actor::kusClassID, 500);
        xVictim.InitialiseHealth(100.0f);
        for (bool bXRay : {false, true})
        {
            SCOPED_TRACE(bXRay);
            PlainSection::s_bShowsXRay = bXRay;
            // The recorder lives for the whole test, so the feeds of the case before are dropped
            // first.
            m_xNeighbours.m_axFeeds.clear();
            std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
            ASSERT_TRUE(m_xCamera.TryInitialise(&axNodes[1], 1, 7, 1, 0, false, 0.0f));
            ZT_BulletCam2_Guaranteed_Section const* const pxSection = m_xCamera.GetCurrentGuaranteedSection();
            ASSERT_NE(nullptr, pxSection);
            // One call stands for one frame, so exactly one feed is expected with a victim and
            // none without.
            m_xCamera.Render();
            ASSERT_EQ(bXRay ? 1u : 0u, m_xNeighbours.m_axFeeds.size());
            if (bXRay)
            {
                Neighbours::Feed const& rxFeed = m_xNeighbours.m_axFeeds[0];
                EXPECT_EQ(500u, rxFeed.uVictim);
                EXPECT_FALSE(rxFeed.xFeed.bStretchPlaying);
                EXPECT_FALSE(rxFeed.xFeed.bInnerView);
                EXPECT_FLOAT_EQ(0.2f, rxFeed.xFeed.fRadius);
                EXPECT_FLOAT_EQ(1.0f, rxFeed.xFeed.fFade);
                Tolva_Vector_3 xCentre, xSecond;
                Tolva_Matrix_3x3 xOrientation;
                float fRadius = 1.0f, fScale = 1.0f;
                // Asks the section itself, at the time the camera used, and compares exactly. The
                // feed has to carry the section's positions unchanged.
                pxSection->GetXRayPositions(m_xCamera.GetSectionTime(), xCentre, xSecond, xOrientation, fRadius, fScale);
                EXPECT_EQ(xCentre, rxFeed.xFeed.xCentre);
                EXPECT_EQ(xSecond, rxFeed.xFeed.xSecond);
                EXPECT_EQ(m_xCamera.GetBulletModel(), rxFeed.xFeed.pxBulletModel);
            }
            m_xCamera.Shutdown(true);
            // After the end there is no current section, so a further frame must add no feed.
            m_xCamera.Render();
            EXPECT_EQ(bXRay ? 1u : 0u, m_xNeighbours.m_axFeeds.size()) << "nothing once shut down";
        }
        PlainSection::s_bShowsXRay = false;
    }
    Tolva_ClassifiedList_System::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// What other systems ask of the local player's camera: whether it runs (a
// kill goes limp at once, no scope glints, and in adversarial play no one
// stays emerged from cover), the shot it follows (its score node waits;
// attacks are keyed on the ticket's low 24 bits), the push of the ragdoll
// its current section shows and that section's explosive attachment.
TEST_F(ZT_BulletCam2Start, TheLocalPlayersCameraAnswersWhatOthersAsk)
{
    ZT_Player_Manager::Test_Reset();
    Tolva_Environment_System::Initialise();
    Tolva_ClassifiedList_System::Initialise();
    // The game mode is global and Ask changes it on each call, so the mode found here is put back
    // at the end.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    {
        ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
        ASSERT_NE(pxPlayer, nullptr);
        ZT_BulletCam2& rxCamera = *pxPlayer->GetBulletCam();
        ZT_ClientEntity_Actor xVictim(ZT_ServerEntity_Actor::kusClassID, 500);
        xVictim.InitialiseHealth(100.0f);
        Tolva_Blueprint xGrenade;
        PlainSection::s_fImpulseScale = 2.5f;
        PlainSection::s_pxExplosiveAttachmentBP = &xGrenade;
        unsigned int const uInfo = pxPlayer->GetPlayerGuid();
        // The low 24 bits are 0x002A05. The question below uses 0x00002A05, which differs only
        // above them and so counts as the same shot, while 0x01002B05 differs inside them and does
        // not.
        unsigned int const uTicket = 0x01002A05u;

        struct Answers
        {
            bool bRunning;      // the flinch facts, the glint, the statistics
            bool bFollowsShot;  // the same shot, another sub-shot
            bool bPushes;       // the victim's ragdoll push
            float fPush;
            bool bExplosive;    // the section's explosive attachment
            bool bEmergeBlocked;
        };
        // Puts one question to each system that looks at the camera. It sets the game mode as a
        // side effect and leaves it in force until the next call.
        auto Ask = [&](bool bAdversarial) {
            ZT_Settings::SetGameMode(bAdversarial ? unsigned(GAMEMODE_TEAM_DEATHMATCH) : uMode);
            Answers xOut{};
            ZT_Actor_FlinchFacts xFlinch;
            ZT_Actor_FlinchNeighbours::Get().GatherFacts(xVictim, xFlinch);
            bool const bGlintBlocked = ZT_ClientActor_PresentationNeighbours::Get().IsBulletOrMeleeCameraActive();
            bool const bStatistics = ZT_StatTracker_Neighbours::Get().IsBulletCameraActive();
            // Three systems ask the same thing by different routes, and they have to agree at each
            // stage, so a single flag can stand for all of them.
            EXPECT_EQ(xFlinch.bBulletCameraRunning, bGlintBlocked);
            EXPECT_EQ(xFlinch.bBulletCameraRunning, bStatistics);
            xOut.bRunning = xFlinch.bBulletCameraRunning;
            ZT_StatTracker_Neighbours const& rxStats = ZT_StatTracker_Neighbours::Get();
            xOut.bFollowsShot = rxStats.IsBulletCameraFollowing(uInfo, 0x00002A05u);
            EXPECT_FALSE(rxStats.IsBulletCameraFollowing(uInfo, 0x01002B05u)) << "another shot";
            EXPECT_FALSE(rxStats.IsBulletCameraFollowing(uInfo + 1, uTicket)) << "another player";
            // A value no section gives, so a push that was never written cannot pass for a real
            // one.
            xOut.fPush = -1.0f;
            xOut.bPushes = ZT_ClientActor_AnimFlagNeighbours::Get().GetBulletCamImpulseMultiplier(xVictim, xOut.fPush);
            xOut.bExplosive = ZT_EntityDamage_IntakeNeighbours::Get().GetBulletCamExplosiveAttachmentBP() == &xGrenade;
            xOut.bEmergeBlocked = ZT_Actor_MoveTestsHandler_Neighbours::Get().GetEmergeItemFacts(xVictim).bAdversarialBulletCam;
            return xOut;
        };
        auto Expect = [](Answers const& rxGot, Answers const& rxWant) {
            EXPECT_EQ(rxWant.bRunning, rxGot.bRunning);
            EXPECT_EQ(rxWant.bFollowsShot, rxGot.bFollowsShot);
            EXPECT_EQ(rxWant.bPushes, rxGot.bPushes);
            // The push is compared only where one is expected; otherwise its value has no meaning.
            if (rxWant.bPushes)
                EXPECT_EQ(rxWant.fPush, rxGot.fPush);
            EXPECT_EQ(rxWant.bExplosive, rxGot.bExplosive);
            EXPECT_EQ(rxWant.bEmergeBlocked, rxGot.bEmergeBlocked);
        };

        {
            SCOPED_TRACE("idle");
            // Asked in the adversarial mode on purpose: the mode alone must not keep anyone in
            // cover while no camera runs.
            Expect(Ask(true), Answers{false, false, false, 0.0f, false, false});
        }
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
        ASSERT_TRUE(pxPlayer->SetBulletCamera(nullptr, axNodes.data(), 2, 7, uTicket, 0, 0, 10.0f, false, false, 0, 0));
        {
            SCOPED_TRACE("the startup section shows the muzzle");
            ASSERT_EQ(0u, rxCamera.GetCurrentSectionIndex());
            // The startup shows the muzzle and not the victim, so there is no push yet. The
            // attachment is already there because the static pointer answers for every
            // PlainSection, the startup one included.
            Expect(Ask(false), Answers{true, true, false, 0.0f, true, false});
            Expect(Ask(true), Answers{true, true, false, 0.0f, true, true});
        }
        Tolva_TimersTestAccess::SetFrameTime(0.25f);
        for (int i = 0; i < 10 && rxCamera.GetCurrentSectionIndex() == 0; ++i)
            rxCamera.Update();
        {
            SCOPED_TRACE("the hit section shows the victim");
            ASSERT_EQ(1u, rxCamera.GetCurrentSectionIndex());
            // Once the hit section plays, the victim it shows gets the section's push of 2.5.
            Expect(Ask(false), Answers{true, true, true, 2.5f, true, false});
        }
        rxCamera.Shutdown(true);
        {
            SCOPED_TRACE("ended");
            Answers const xEnded = Ask(false);
            EXPECT_FALSE(xEnded.bFollowsShot);
            EXPECT_FALSE(xEnded.bPushes);
            EXPECT_FALSE(xEnded.bExplosive);
        }
        // The cut-away melee camera is the local player's too.
        EXPECT_FALSE(ZT_ClientActor_DamageNeighbours::Get().IsCutawayCameraRunning());
        pxPlayer->Test_ForceCutawayCamActive(true);
        EXPECT_TRUE(ZT_ClientActor_DamageNeighbours::Get().IsCutawayCameraRunning());
        // Put back before xGrenade goes out of scope at the end of this block, or the sections of
        // later tests would hand out a dangling pointer.
        PlainSection::s_fImpulseScale = 1.0f;
        PlainSection::s_pxExplosiveAttachmentBP = nullptr;
        ZT_Player_Manager::DestroyLocalPlayer();
    }
    ZT_Settings::SetGameMode(uMode);
    Tolva_Timers::Test_Reset();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_ClassifiedList_System::Shutdown();
    Tolva_Environment_System::Shutdown();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// The x-ray view of the section playing: closed on the victim while the
// stretch brings the bullet there; then the effect draws the bullet model
// at the section's x-ray place, with its inner sphere (not for a vehicle)
// and the fade of its radius graph over the rest of the section; the end
// lets go of the bullet model before destroying it.
TEST_F(ZT_BulletCam2Start, TheXRayViewOpensAfterTheStretchAndLetsGoOfTheBullet)
{
    // Gives the hit section a stretch through the same chain as the other data: "PlainHit" names
    // "Stretches", whose "00" names the stretch phase.
    AddHash(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, Tolva_GetHashID("PlainHit")),
            Tolva_GetHashID("StretchSet"), Tolva_GetHashID("Stretches"));
    Tolva_Blueprint& rxStretches = Cam("Stretches");
    AddHash(rxStretches, Tolva_GetHashID("00"), Tolva_GetHashID("PlainStretchPhase"));
    Add(rxStretches, "00.Weight", 1.0f);
    Add(Phase("PlainStretchPhase", PlainStretch::kuClassHash), "Duration", 1.0f);
    // A graph rising from 0 to 1 over the section, so the fade read back equals the part of the
    // section that has passed. The store takes the node; the test does not delete it.
    auto* const pxFade = new Tolva_GraphStoreNode_Graph<float>();
    pxFade->GetGraph().Initialise(2, 0.0f, 1.0f, 0.0f, 1.0f);
    m_pxType->GetGraphStore().AddNode(Tolva_GetHashID("Fade"), pxFade);

    using EffectPtr = std::unique_ptr<ZT_MeshRenderEffect, void (*)(ZT_MeshRenderEffect*)>;
    // The effect comes from Create and has to go back through Release, so the pointer carries that
    // as its deleter. It goes back also when an ASSERT leaves the test early.
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY), &ZT_MeshRenderEffect::Release);
    ASSERT_NE(nullptr, pxEffect);
    ZT_MeshRenderEffect_XRay& rxXRay = *static_cast<ZT_MeshRenderEffect_XRay*>(pxEffect.get());
    m_xNeighbours.m_uXRayGuid = 500;
    m_xNeighbours.m_pxXRay = &rxXRay;
    PlainSection::s_bShowsXRay = true;
    PlainSection::s_bAttachImmediate = true;
    PlainSection::s_uRadiusGraph = Tolva_GetHashID("Fade");
    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xVictim(ZT_ServerEntity_Actor::kusClassID, 500);
        xVictim.InitialiseHealth(100.0f);
        struct Case
        {
            char const* szName;
            unsigned int uVehicle; // the victim counts as a vehicle when 500
        };
        for (Case const& rxCase : {Case{"actor", 0}, Case{"vehicle", 500}})
        {
            SCOPED_TRACE(rxCase.szName);
            m_xNeighbours.m_uVehicle = rxCase.uVehicle;
            rxXRay.SetInUse(true);
            // The effect starts fully open and without a bullet, so the closed state checked
            // during the stretch can only come from the camera's feed.
            rxXRay.SetOverallScale(1.0f);
            rxXRay.SetInnerEnabled(false);
            rxXRay.ClearAttachedAnimations();
            std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500}, true);
            ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 2, 7, 1, 0, false, 0.0f));
            ASSERT_NE(nullptr, m_xCamera.GetSection(1));
            ASSERT_EQ(1.0f, m_xCamera.GetSection(1)->GetStretchDuration());
            Tolva_TimersTestAccess::SetFrameTime(0.25f);
            for (int i = 0; i < 8 && m_xCamera.GetCurrentSectionIndex() == 0; ++i)
                m_xCamera.Update();
            ASSERT_EQ(1u, m_xCamera.GetCurrentSectionIndex());
            // The stretch fills the first second of the section's time, so below 1 it is still the
            // stretch that plays.
            ASSERT_LT(m_xCamera.GetSectionTime(), 1.0f);

            // The stretch plays: closed on the victim, the bullet not drawn.
            m_xCamera.Render();
            EXPECT_EQ(0.0f, rxXRay.GetOverallScale());
            EXPECT_FALSE(rxXRay.IsInnerEnabled());
            EXPECT_EQ(xVictim.GetCurrentPosition(), rxXRay.GetCapsuleStart());
            EXPECT_EQ(xVictim.GetCurrentPosition(), rxXRay.GetInnerPosition());
            EXPECT_TRUE(rxXRay.GetAttachedAnimations().IsEmpty());

            // Half way through the section after it: open, at the bullet.
            while (m_xCamera.GetSectionTime() < 1.5f)
                m_xCamera.Update();
            ASSERT_TRUE(m_xCamera.IsActive());
            m_xCamera.Render();
            // Drawn twice, so that binding the bullet model on each frame would show as two
            // attached animations.
            m_xCamera.Render();
            EXPECT_NEAR(0.5f, rxXRay.GetOverallScale(), 1e-5f);
            EXPECT_EQ(0.2f, rxXRay.GetSphereScale());
            EXPECT_GT(rxXRay.GetCapsuleStart().z, 0.0f);
            // The inner sphere is for actors. With the vehicle case all else is the same, so the
            // victim's kind alone turns it off.
            EXPECT_EQ(rxCase.uVehicle == 0, rxXRay.IsInnerEnabled());
            if (rxCase.uVehicle == 0)
                EXPECT_EQ(0.3f, rxXRay.GetInnerSphereScale());
            ASSERT_EQ(1u, rxXRay.GetAttachedAnimations().GetCount()) << "bound once";
            EXPECT_EQ(m_xCamera.GetBulletModel(), rxXRay.GetAttachedAnimations()[0]);

            // Kept so that the check after the end can ask for this very model. It is only
            // compared there by address, as the camera has destroyed it by then.
            Tolva_Animation const* const pxModel = m_xCamera.GetBulletModel();
            m_xCamera.Shutdown(true);
            EXPECT_FALSE(rxXRay.HasAttachedAnimation(pxModel));
            rxXRay.SetInUse(false);
        }
    }
    Tolva_ClassifiedList_System::Shutdown();
    // The effect is a local, while the recorder belongs to the fixture and lives longer, so its
    // pointer is cleared.
    m_xNeighbours.m_pxXRay = nullptr;
    PlainSection::s_bShowsXRay = false;
    PlainSection::s_bAttachImmediate = false;
    PlainSection::s_uRadiusGraph = 0;
    Tolva_Timers::Test_Reset();
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// The services the sections call: impact sounds (one main sound's handle
// kept at a time and stopped at the end), a shown hit on an actor (a death
// or a flinch with the camera's mark, from the node; nothing for a ragdoll
// or a hit without damage) and the suffix of a hit attachment's vehicle.
TEST_F(ZT_BulletCam2Start, SoundsHitReactionsAndAttachmentSuffixesForTheSections)
{
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 600, 700}, true);
    // Three kinds of hit: node 1 hurts a living actor at bone 12, node 2 does no damage, and node
    // 3 names bone 140, which lies beyond the valid range.
    axNodes[1].m_fDamage = 40.0f;
    axNodes[1].m_iBoneIndex = 12;
    axNodes[1].m_xNormal = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    axNodes[2].m_fDamage = 0.0f;
    axNodes[3].m_fDamage = 40.0f;
    axNodes[3].m_iBoneIndex = 140;
    ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 4, 7, 77, 0, false, 0.0f));

    Tolva_Vector_3 const xAt(0.0f, 0.0f, 20.0f);
    m_xCamera.PlayOtherImpactSound(11, xAt);
    // Without the last argument set the sound plays and is not kept, so the handle stays at -1.
    // Sound 13 is then kept as handle 1, and sound 14 replaces it as handle 2 and stops 1.
    m_xCamera.PlayMainImpactSound(12, xAt, false);
    EXPECT_EQ(-1, m_xCamera.GetMainImpactSoundHandle());
    m_xCamera.PlayMainImpactSound(13, xAt, true);
    m_xCamera.PlayMainImpactSound(14, xAt, true);
    EXPECT_EQ(2, m_xCamera.GetMainImpactSoundHandle());
    EXPECT_EQ((std::vector<unsigned int>{~11u, 12u, 13u, 14u}), m_xNeighbours.m_auSounds);
    EXPECT_EQ(std::vector<int>{1}, m_xNeighbours.m_aiStopped) << "the earlier kept sound stops";

    Tolva_ClassifiedList_System::Initialise();
    {
        ZT_ClientEntity_Actor xAlive(ZT_ServerEntity_Actor::kusClassID, 500);
        ZT_ClientEntity_Actor xUnhurt(ZT_ServerEntity_Actor::kusClassID, 600);
        ZT_ClientEntity_Actor xDead(ZT_ServerEntity_Actor::kusClassID, 700);
        xAlive.InitialiseHealth(100.0f);
        xUnhurt.InitialiseHealth(100.0f);
        xDead.InitialiseHealth(0.0f);
        m_xCamera.ActivateActorHitEffects(xAlive, 1);
        EXPECT_TRUE(xAlive.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleBulletCamBit16);
        EXPECT_EQ(7u, m_xNeighbours.m_xLastHit.uSourceGuid);
        EXPECT_EQ(axNodes[1].m_xPosition, m_xNeighbours.m_xLastHit.xPosition);
        // The direction is the step from the hit to the next node, here 20 m along z, and is not
        // brought to length 1.
        EXPECT_EQ(axNodes[2].m_xPosition - axNodes[1].m_xPosition, m_xNeighbours.m_xLastHit.xDirection);
        EXPECT_EQ(axNodes[1].m_xNormal, m_xNeighbours.m_xLastHit.xNormal);
        EXPECT_EQ(40.0f, m_xNeighbours.m_xLastHit.fDamage);
        EXPECT_EQ(12, m_xNeighbours.m_xLastHit.iHitBone);
        // No damage means neither the mark nor a reaction, which is why 600 is absent from the
        // list of reactions.
        m_xCamera.ActivateActorHitEffects(xUnhurt, 2);
        EXPECT_FALSE(xUnhurt.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleBulletCamBit16);
        // A dead actor gets the death reaction and no mark. Its bone of 140 comes out as -1.
        m_xCamera.ActivateActorHitEffects(xDead, 3);
        EXPECT_EQ(-1, m_xNeighbours.m_xLastHit.iHitBone) << "bones from 135 on are none";
        EXPECT_FALSE(xDead.GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleBulletCamBit16);
        // Node 40 does not exist on a path of four, so the call does nothing and the list stays at
        // two reactions.
        m_xCamera.ActivateActorHitEffects(xAlive, 40);
        EXPECT_EQ((std::vector<std::pair<unsigned int, bool>>{{500, false}, {700, true}}), m_xNeighbours.m_axReactions);
    }
    Tolva_ClassifiedList_System::Shutdown();

    // The second hit on 600 struck attachment 0x31; the section's blueprint
    // names that attachment's vehicle, whose suffix is read.
    Tolva_BlueprintType* const pxVehicles = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("Vehicle"));
    pxVehicles->GetBlueprints().AllocateBuckets(4);
    auto* const pxTurret = new Tolva_Blueprint();
    pxTurret->SetHashIDs(Tolva_GetHashID("Turret"), 0);
    Tolva_Value xSuffix;
    xSuffix.SetValue(Tolva_String("_turret"));
    pxTurret->AddParameter(0x766983F9u, xSuffix);
    pxVehicles->GetBlueprints().Insert(Tolva_GetHashID("Turret"), pxTurret);
    Tolva_Blueprint xSection;
    // The attachment's index is itself the key in the section's blueprint, and the value found
    // there names the vehicle whose suffix is wanted.
    AddHash(xSection, 0x31u, Tolva_GetHashID("Turret"));
    axNodes[2].m_pxEntityHit = new ZT_Ballistics_EntityHit();
    axNodes[2].m_pxEntityHit->m_iAttachmentIndex = 0x31;
    m_xCamera.Shutdown(true);
    EXPECT_EQ((std::vector<int>{1, 2}), m_xNeighbours.m_aiStopped) << "the kept sound stops at the end";
    EXPECT_EQ(-1, m_xCamera.GetMainImpactSoundHandle());
    // The camera works on its own copy of the path, so the attachment hit added to node 2 only
    // counts after a new start.
    ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 4, 7, 77, 0, false, 0.0f));
    // From guid 600 to its node, from there to attachment 0x31, to "Turret", and to its suffix.
    // The hit on 500 has no such record, so it gives null.
    char const* const szSuffix = m_xCamera.GetAttachmentSuffix(xSection, 600);
    ASSERT_NE(nullptr, szSuffix);
    EXPECT_STREQ("_turret", szSuffix);
    EXPECT_EQ(nullptr, m_xCamera.GetAttachmentSuffix(xSection, 500)) << "no attachment hit";
    m_xCamera.Shutdown(false);
}
} // namespace ZT_BulletCam2_Section_Test

namespace ZT_BulletCam2_Section_Test
{
// Ragdolls are made at once and kept by guid; the damage side lets every
// actor ragdoll and keeps which ragdolls sleep.
struct RagdollWorld : ZT_ClientActor_Neighbours
{
    bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_auRagdolls.count(rxActor.GetGuid()) != 0; }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_auRagdolls.insert(rxActor.GetGuid()); }
    std::set<unsigned int> m_auRagdolls;
};
struct SleepingRagdolls : ZT_ClientActor_DamageNeighbours
{
    // Lets every actor ragdoll, so in this test only the camera's own choice decides who falls and
    // who is woken.
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    bool IsRagdollAsleep(ZT_ClientEntity_Actor const& rxActor) override { return m_auAsleep.count(rxActor.GetGuid()) != 0; }
    void SetRagdollAsleep(ZT_ClientEntity_Actor& rxActor, bool bAsleep) override
    {
        if (bAsleep)
            m_auAsleep.insert(rxActor.GetGuid());
        else
            m_auAsleep.erase(rxActor.GetGuid());
    }
    std::set<unsigned int> m_auAsleep;
};

// At the end a dead actor the shot hit falls into a ragdoll and a hit
// ragdoll that had gone to sleep is woken; a sleeping ragdoll the shot
// never hit sleeps on.
TEST_F(ZT_BulletCam2Start, TheEndWakesTheSleepingRagdollsItHit)
{
    RagdollWorld xWorld;
    SleepingRagdolls xSleep;
    // Both services are installed globally and point at locals, so they are set back to null at
    // the end, after the actors that use them are gone.
    ZT_ClientActor_Neighbours::Set(&xWorld);
    ZT_ClientActor_DamageNeighbours::Set(&xSleep);
    Tolva_ClassifiedList_System::Initialise();
    {
        std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> apxActors;
        for (unsigned int const uGuid : {500u, 600u, 800u})
        {
            apxActors.push_back(std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
            ZT_ClientEntity_Actor& rxActor = *apxActors.back();
            rxActor.MakeAI(uGuid + 1000);
            rxActor.SetBlueprint(0x1111u, 0x2222u);
            rxActor.PostCreateInitialise();
            // All three are dead before the shot. They differ only in whether they are already
            // ragdolls and whether the shot hits them.
            rxActor.InitialiseHealth(0.0f);
        }
        ZT_ClientEntity_Actor& rxDead = *apxActors[0];
        ZT_ClientEntity_Actor& rxAsleep = *apxActors[1];
        ZT_ClientEntity_Actor& rxMissed = *apxActors[2];
        // 600 and 800 become ragdolls and are put to sleep, while 500 is left standing dead. The
        // sleep is checked here, so the later checks cannot pass on ragdolls that were awake from
        // the start.
        for (ZT_ClientEntity_Actor* const pxActor : {&rxAsleep, &rxMissed})
        {
            ASSERT_TRUE(pxActor->MakeRagdollWithImpactBoneID(1.0f));
            pxActor->SetRagDollAsleep();
            ASSERT_TRUE(pxActor->IsRagDollAsleep());
        }
        // The path holds 500 and 600 only, which makes 800 the control: same state as 600, but
        // never hit.
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({500, 600}, true);
        ASSERT_TRUE(m_xCamera.TryInitialise(axNodes.data(), 3, 7, 77, 0, false, 0.0f));
        // A cancelled end is used, so the falling and waking do not depend on the shot being
        // validated.
        m_xCamera.Shutdown(false);
        EXPECT_TRUE(rxDead.IsRagdoll());
        EXPECT_FALSE(rxAsleep.IsRagDollAsleep());
        EXPECT_TRUE(rxMissed.IsRagDollAsleep());
    }
    Tolva_ClassifiedList_System::Shutdown();
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
    ZT_ClientActor_Neighbours::Set(nullptr);
}
} // namespace ZT_BulletCam2_Section_Test
