// The first-generation bullet camera: the phase base (curve, factory, the
// camera path), the kill phase (body parts, wound effects, timing), travel
// and hit phases, the camera's preparation (picks, mirrored retries, the
// dropped start), its play, the phase selector, the synchronised message and
// the local player's ownership and message handling.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_HitPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Phase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_TravelPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_Core_FSFXTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

namespace ZT_Bullet_Camera_Test
{
// Shot numbers its victims upwards from this guid, and the fake Neighbours takes each guid from
// here up as a physical object and an actor. The firer's 7 lies below and is neither.
constexpr unsigned int kuVictim = 500;
constexpr unsigned int kuFirer = 7;

// Test phases whose validation the fixture decides.
bool g_bStartValid = true;
// Read by TestTravel on each validation, so a test can make a travel phase fail during preparation
// without building a path that fails.
bool g_bTravelValid = true;
// Counts the Validate calls of both test phases, and so shows how many tries a preparation made.
unsigned int g_uValidations = 0;

// A start phase whose verdict comes from a global instead of from the path. Timing, time scale and
// camera handling stay those of the real base class, so the camera runs it like any other start.
class TestStart final : public ZT_BulletCam_StartPhase
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Test.Start");
    using ZT_BulletCam_StartPhase::ZT_BulletCam_StartPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool Validate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int, bool) override
    {
        ++g_uValidations;
        // The flag does not override a missing duration: a blueprint that gives none still fails
        // here.
        return g_bStartValid && HasDuration(m_fDuration);
    }
};
// The travel phase with the same kind of switch. It has no duration check, so the flag alone
// decides.
class TestTravel final : public ZT_BulletCam_TravelPhase
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Test.Travel");
    using ZT_BulletCam_TravelPhase::ZT_BulletCam_TravelPhase;
    unsigned int GetClassHash() const override { return kuClassHash; }
    bool Validate(ZT_Ballistics_PathNodeExtended const*, unsigned int, unsigned int, bool) override
    {
        ++g_uValidations;
        return g_bTravelValid;
    }
};
// Static objects that enter the test classes in the phase factory before any test runs. A
// blueprint whose type parameter holds one of these hashes then makes the test class by the normal
// route.
Tolva_AbstractClassFactory_CreationFunctor<TestStart, ZT_BulletCam_Phase> s_xStart(ZT_BulletCam_Phase::GetClassFactory(),
                                                                                   TestStart::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<TestTravel, ZT_BulletCam_Phase> s_xTravel(ZT_BulletCam_Phase::GetClassFactory(),
                                                                                     TestTravel::kuClassHash);

// The world: a wall across z at m_fWall (a box is stopped there and cannot
// be placed beyond it), markers by guid and hash, clear sight.
struct World : ZT_BulletCam2_Neighbours
{
    // Cuts a move at the wall in proportion. From z 0 with a move of 10 and a wall at 6 the factor
    // is (6 - 0) / 10 = 0.6, so the box ends at z 6.
    Tolva_Vector_3 SweepBox(Sweep const& rxSweep) override
    {
        ++m_uSweeps;
        Tolva_Vector_3 const xEnd = rxSweep.xStart + rxSweep.xMove;
        // Moves that end before the wall, or that do not go towards +z, pass whole. The second
        // test also keeps a zero z move out of the division below.
        if (xEnd.z <= m_fWall || rxSweep.xMove.z <= 0.0f)
            return rxSweep.xMove;
        return rxSweep.xMove * ((m_fWall - rxSweep.xStart.z) / rxSweep.xMove.z);
    }
    bool CanPlaceBox(Sweep const& rxSweep) override { return rxSweep.xStart.z <= m_fWall; }
    bool IsLineClear(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int) override { return m_bSightClear; }
    // Fails for a marker the test did not register and leaves the position untouched then. The
    // orientation may be null; when asked for, it is the identity.
    bool GetEntityMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                         Tolva_Matrix_3x3* pxOrientation) override
    {
        auto const xFound = m_xMarkers.find({uGuid, uMarker});
        if (xFound == m_xMarkers.end())
            return false;
        rxPosition = xFound->second;
        if (pxOrientation)
            pxOrientation->SetIdentity();
        return true;
    }
    void PlayImpactSound(unsigned int uSound, Tolva_Vector_3 const&, bool, bool) override { m_auSounds.push_back(uSound); }
    void ReleaseDeferredMessagesUpTo(int iPosition, unsigned int) override { m_aiReleased.push_back(iPosition); }
    void QueueMixerPreset(unsigned int uPreset, float, float) override { m_auMixer.push_back(uPreset); }
    // Stored as the complement, so that one list shows both the order of the calls and which
    // preset was taken back: a queued value is followed by its own complement.
    void UnqueueMixerPreset(unsigned int uPreset) override { m_auMixer.push_back(~uPreset); }
    // Far beyond any path in these tests, so by default nothing is blocked.
    float m_fWall = 1e30f;
    bool m_bSightClear = true;
    unsigned int m_uSweeps = 0;
    std::map<std::pair<unsigned int, unsigned int>, Tolva_Vector_3> m_xMarkers;
    std::vector<unsigned int> m_auSounds;
    std::vector<int> m_aiReleased;
    std::vector<unsigned int> m_auMixer;
};

// The unbuilt neighbours: physical objects and actors by guid, recorded hits.
struct Neighbours : ZT_Bullet_Camera_Neighbours
{
    bool IsServer() override { return m_bServer; }
    bool IsPhysicalObject(unsigned int uGuid) override { return uGuid >= kuVictim; }
    bool IsActor(unsigned int uGuid) override { return uGuid >= kuVictim; }
    unsigned int GetBodyPartRoot(unsigned int) override { return m_uBodyRoot; }
    // Keeps the whole hit record, not just the guid, because the reactions test checks firer,
    // place, direction, bone and damage.
    void ActivateActorHitEffects(unsigned int uGuid, HitRecord const& rxHit) override
    {
        m_auHit.push_back(uGuid);
        m_axHits.push_back(rxHit);
    }
    void RegisterControlledByBulletCam(unsigned int uGuid, bool bOn) override { m_axControl.push_back({uGuid, bOn}); }
    void ReleaseVictim(unsigned int uGuid, bool, HitRecord const& rxHit) override
    {
        m_auReleased.push_back(uGuid);
        m_axReleasedHits.push_back(rxHit);
    }
    // With the default m_uXRayable of 0 no victim can be x-rayed; a test opts in by storing the
    // victim's guid there.
    bool BeginXRay(unsigned int uGuid) override { return uGuid == m_uXRayable; }
    void FeedXRay(unsigned int uGuid, XRayFeed const& rxFeed) override
    {
        m_auFed.push_back(uGuid);
        m_fFedRadius = rxFeed.fRadius;
        m_pxFedModel = rxFeed.pxBulletModel;
    }
    // Only attachment 3 has a bone; the others answer 0, which the explosion phase must treat as
    // no bone.
    unsigned int GetAttachmentBone(unsigned int, int iAttachment) override { return iAttachment == 3 ? m_uAttachmentBone : 0u; }
    unsigned int m_uAttachmentBone = 0;
    Tolva_Animation const* m_pxFedModel = nullptr;
    std::vector<HitRecord> m_axHits, m_axReleasedHits;
    unsigned int m_uXRayable = 0;
    std::vector<unsigned int> m_auFed;
    float m_fFedRadius = 0.0f;
    // The tests run as the server unless one clears this. The cutscene phase gives different
    // verdicts on the two sides.
    bool m_bServer = true;
    unsigned int m_uBodyRoot = 0;
    std::vector<unsigned int> m_auHit;
    std::vector<std::pair<unsigned int, bool>> m_axControl;
    std::vector<unsigned int> m_auReleased;
};

// The stored value takes its type from the argument of SetValue, so each type has its own helper.
// A hash handed to this one would be converted to a float and no longer be found as a hash.
void Add(Tolva_Blueprint& rxBP, unsigned int uName, float f)
{
    Tolva_Value xValue;
    xValue.SetValue(f);
    rxBP.AddParameter(uName, xValue);
}
void AddInt(Tolva_Blueprint& rxBP, unsigned int uName, int i)
{
    Tolva_Value xValue;
    xValue.SetValue(i);
    rxBP.AddParameter(uName, xValue);
}
void AddBool(Tolva_Blueprint& rxBP, unsigned int uName, bool b)
{
    Tolva_Value xValue;
    xValue.SetValue(b);
    rxBP.AddParameter(uName, xValue);
}
void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int u)
{
    Tolva_Value xValue;
    xValue.SetValue(u);
    rxBP.AddParameter(uName, xValue);
}
unsigned int H(char const* sz) { return Tolva_GetHashID(sz); }

// A straight shot along +z: the muzzle at 0, then entity entries at the
// given distances (the first the victim's), an exit 0.3 m behind the first
// when asked, and the flight's end 10 m past the last.
std::vector<ZT_Ballistics_PathNodeExtended> Shot(std::vector<float> const& rafVictims, bool bExit)
{
    // Shot({20}, true) gives four nodes: the muzzle, the entry at z 20 (index 1), the exit at z
    // 20.3 (index 2) and the end at z 30 (index 3). Tests refer to these indices directly.
    std::vector<ZT_Ballistics_PathNodeExtended> axNodes(1);
    axNodes[0].m_usType = 0x01;
    for (size_t i = 0; i < rafVictims.size(); ++i)
    {
        ZT_Ballistics_PathNodeExtended xNode;
        xNode.m_usType = 0x24;
        xNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rafVictims[i]);
        xNode.m_fDistance = rafVictims[i];
        xNode.m_uEntityGuid = kuVictim + static_cast<unsigned int>(i);
        // Marks the first entity as the shot's victim. The others carry 0; changing this value on
        // the first node makes preparation find no victim.
        xNode.m_ucHitDetail = i == 0 ? 0x10 : 0x00;
        xNode.m_iBoneIndex = 20;
        axNodes.push_back(xNode);
        if (i == 0 && bExit)
        {
            // The entry has already been copied into the vector, so reusing the variable alters
            // only the exit. The exit keeps the entry's guid, which ties both wounds to the same
            // victim.
            xNode.m_usType = 0x44;
            xNode.m_xPosition.z += 0.3f;
            xNode.m_ucHitDetail = 0;
            // A bone index of 135 or more means no bone to the code under test, which stores it as
            // -1.
            xNode.m_iBoneIndex = 135;
            axNodes.push_back(xNode);
        }
    }
    ZT_Ballistics_PathNodeExtended xEnd;
    xEnd.m_usType = 0x10;
    // With no victims there is no last entry to measure from, so the end lies at a fixed 10 m.
    xEnd.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, rafVictims.empty() ? 10.0f : rafVictims.back() + 10.0f);
    axNodes.push_back(xEnd);
    // Numbered after the path is complete, because an exit pushes the later entries back: with
    // one, the second victim is node 3 instead of node 2.
    for (size_t i = 0; i < axNodes.size(); ++i)
        axNodes[i].m_ucIndex = static_cast<unsigned char>(i);
    return axNodes;
}

// Gives each test a camera, fake neighbours and one playable set of blueprints: Main leads to
// Seq1, which leads to Start1 and Travel1. Together these last 1.5 s, the figure behind the frame
// counts in the run tests.
class ZT_BulletCamera : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        for (unsigned int uType : {ZT_BulletCam2_Neighbours::kuPhaseType, ZT_BulletCam2_Neighbours::kuBulletCamType,
                                   ZT_BulletCam_KillPhase::kuBodyPartType})
            Tolva_Blueprint_System::CreateType(uType)->GetBlueprints().AllocateBuckets(8);
        // The fakes go in before any phase or camera work, since phases ask them for sweeps,
        // markers and sight.
        ZT_BulletCam2_Neighbours::Install(&m_xWorld);
        ZT_Bullet_Camera_Neighbours::Install(&m_xNeighbours);
        // The time scale and the analyser's state are static, so they are put back here as well as
        // in TearDown.
        ZT_Bullet_Camera::RestoreTimeScale();
        ZT_Rotating_Camera_Analyser::Shutdown();
        g_bStartValid = g_bTravelValid = true;
        g_uValidations = 0;
        // Phase picks are random by weight. A fixed seed makes every test draw the same sequence
        // each time.
        Tolva_Random::s_xSharedGenerator.Seed(1, 2);
        // A main blueprint of one sequence: the test start (0.5 s) and
        // travel (1 s, the hit at 0.4 s) phases.
        Tolva_Blueprint& rxStart = Phase("Start1", TestStart::kuClassHash);
        Add(rxStart, 0x89444D94u, 0.5f);
        // The game's time scale while the start phase plays. Travel1 sets none, so the change from
        // 0.5 to the lowest allowed scale shows when the travel begins.
        Add(rxStart, 0x03416E9Du, 0.5f);
        Tolva_Blueprint& rxTravel = Phase("Travel1", TestTravel::kuClassHash);
        Add(rxTravel, 0x89444D94u, 1.0f);
        // The hit comes 0.4 s into the travel and the exit at 0.6 s, both inside its 1 s, so a run
        // reaches the victim before it ends.
        Add(rxTravel, 0xE750C9ADu, 0.4f);
        Add(rxTravel, 0x1A8BF805u, 0.6f);
        AddHash(rxTravel, 0x4347BF02u, H("MainImpact"));
        Tolva_Blueprint& rxSequence = Cam("Seq1");
        // Entries are found by a prefix and a two-digit number from 01. Seq1 has one start and one
        // travel, so every pick gives the same phases.
        AddHash(rxSequence, H("Startup.01"), H("Start1"));
        AddHash(rxSequence, H("Travel.01"), H("Travel1"));
        Tolva_Blueprint& rxMain = Cam("Main");
        AddHash(rxMain, H("Sequence.01"), H("Seq1"));
        AddHash(rxMain, 0xB6827FD3u, H("BulletSkin"));
    }
    void TearDown() override
    {
        // The camera is shut down first, while the fakes and blueprints its phases use are still
        // in place. Passing false skips the restoring end, so the time scale is put back
        // separately below.
        m_xCamera.Shutdown(false);
        ZT_Rotating_Camera_Analyser::Shutdown();
        // The arc test replaces this static function pointer. Left in place it would bend the
        // probe moves of later tests.
        ZT_Rotating_Camera_Analyser::s_pfnMove = &ZT_Rotating_Camera_Analyser::DefaultMove;
        ZT_Bullet_Camera_Neighbours::Install(nullptr);
        ZT_BulletCam2_Neighbours::Install(nullptr);
        ZT_Bullet_Camera::RestoreTimeScale();
        Tolva_Timers::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
    // Inserts a blueprint under the hash of its name, so names must differ within a type during a
    // test. Loops that make several therefore build the name from the case.
    Tolva_Blueprint& Make(unsigned int uType, char const* szName, unsigned int uParent = 0)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(H(szName), uParent);
        Tolva_Blueprint_System::GetType(uType)->GetBlueprints().Insert(H(szName), pxBP);
        return *pxBP;
    }
    // A phase blueprint is told apart by its type parameter, which holds the class hash the
    // factory looks up.
    Tolva_Blueprint& Phase(char const* szName, unsigned int uClass)
    {
        Tolva_Blueprint& rxBP = Make(ZT_BulletCam2_Neighbours::kuPhaseType, szName);
        AddHash(rxBP, ZT_BulletCam_Phase::kuTypeParameter, uClass);
        return rxBP;
    }
    Tolva_Blueprint& Cam(char const* szName) { return Make(ZT_BulletCam2_Neighbours::kuBulletCamType, szName); }
    bool PrepareShot(std::vector<ZT_Ballistics_PathNodeExtended> const& raxNodes, float fScore = 8.0f)
    {
        // The path is copied into the fixture because the tests pass the same nodes to Activate
        // later, when the caller's temporary is gone.
        m_axNodes = raxNodes;
        return m_xCamera.Prepare(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), kuFirer, 3, H("Main"),
                                 fScore, true, 0, nullptr);
    }
    // Makes a phase directly, past the factory and the camera's preparation, and ties it to
    // m_xCamera. A test can then drive one phase alone; if it needs the shot's nodes, it must
    // prepare the camera first.
    template <class T>
    std::unique_ptr<T> MakePhase(Tolva_Blueprint const& rxBP)
    {
        auto pxPhase = std::make_unique<T>(&m_xCamera);
        pxPhase->InitialiseFromMainBlueprint(rxBP);
        return pxPhase;
    }

    World m_xWorld;
    Neighbours m_xNeighbours;
    ZT_Bullet_Camera m_xCamera;
    std::vector<ZT_Ballistics_PathNodeExtended> m_axNodes;
};

// ---- phase base ---------------------------------------------------------------

TEST_F(ZT_BulletCamera, PhaseBaseCurveFactoryAndViewQueries)
{
    // Points out of order and past the eighth are ignored.
    Tolva_Blueprint& rxBP = Phase("Curve", TestStart::kuClassHash);
    Add(rxBP, 0x89444D94u, 2.0f);
    Add(rxBP, 0x03416E9Du, 0.5f);
    Add(rxBP, 0x5495D783u, 40.0f);
    Add(rxBP, 0xC1944575u, 60.0f);
    // Point 1, at 0.1 s, comes after one at 0.2 s and is dropped. Points 0 and 2 to 8 then fill
    // the eight places, and point 9, the one with scale 0.9, finds no room.
    float const afTimes[] = {0.2f, 0.1f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int i = 0; i < 10; ++i)
    {
        std::string const strName = "TimeScale." + std::to_string(i);
        Add(rxBP, H(strName.c_str()), i == 9 ? 0.9f : 0.1f);
        Add(rxBP, H((strName + ".Time").c_str()), afTimes[i]);
    }
    ZT_BulletCam_Phase* pxPhase = nullptr;
    ASSERT_TRUE(ZT_BulletCam_Phase::CreatePhaseFromBlueprint(&rxBP, pxPhase, false));
    // The factory hands over a raw pointer that the caller must delete.
    std::unique_ptr<ZT_BulletCam_Phase> const xOwned(pxPhase);
    pxPhase->SetCamera(&m_xCamera);
    pxPhase->InitialiseFromBlueprints(&rxBP, nullptr, nullptr);
    EXPECT_EQ(8u, pxPhase->GetTimeScaleCurve().GetCount());
    struct Case
    {
        float fTime, fScale;
    };
    // From the base 0.5 at 0 to the first point's 0.1 at 0.2; the ninth
    // point's 0.9 never shows.
    for (Case const& rxCase : {Case{0.0f, 0.5f}, Case{0.1f, 0.3f}, Case{0.2f, 0.1f}, Case{1.5f, 0.1f}})
        EXPECT_NEAR(rxCase.fScale, pxPhase->GetGameTimeScale(rxCase.fTime), 1e-5f) << rxCase.fTime;
    // The field of view runs from 40 to 60 degrees over the 2 s, so it is 50 degrees at 1 s. The
    // phase returns it in radians.
    EXPECT_NEAR(50.0f * 0.017453292f, pxPhase->GetFieldOfView(1.0f), 1e-5f);
    EXPECT_TRUE(pxPhase->Validate(nullptr, 0, 0, false));
    // The copy is a separate object with its own owner and keeps both the class and the values
    // read from the blueprint.
    std::unique_ptr<ZT_BulletCam_Phase> const xCopy(pxPhase->Duplicate());
    ASSERT_NE(nullptr, xCopy);
    EXPECT_TRUE(xCopy->MatchClassHash(TestStart::kuClassHash));
    EXPECT_EQ(2.0f, xCopy->GetDuration());

    // The seven classes are registered under their hashes; a blueprint
    // without a known class makes nothing.
    for (unsigned int uClass : {0x087F2022u, 0x455DCAA3u, 0xEBC70853u, 0x7950B47Cu, 0xE7E93471u, 0xF2B8EFD4u, 0x43DB4F0Bu})
    {
        ZT_BulletCam_Phase* pxMade = nullptr;
        ASSERT_TRUE(ZT_BulletCam_Phase::GetClassFactory().Create(uClass, pxMade)) << std::hex << uClass;
        EXPECT_EQ(uClass, pxMade->GetClassHash());
        delete pxMade;
    }
    Tolva_Blueprint& rxUnknown = Phase("Unknown", H("No.Such.Class"));
    for (Tolva_Blueprint const* pxBP : {static_cast<Tolva_Blueprint const*>(nullptr), &static_cast<Tolva_Blueprint const&>(rxUnknown)})
    {
        // Starts as null and must still be null after the failure, so a caller can test the
        // pointer as well as the result.
        ZT_BulletCam_Phase* pxNone = nullptr;
        EXPECT_FALSE(ZT_BulletCam_Phase::CreatePhaseFromBlueprint(pxBP, pxNone, false));
        EXPECT_EQ(nullptr, pxNone);
    }
}

TEST_F(ZT_BulletCamera, CameraPathIsCutToItsClearShareOrFails)
{
    // A moving camera from z 0 to 10 looking at a point beside it.
    struct Case
    {
        float fWall;          // the box stops here (and cannot start beyond)
        float fMinClear;
        bool bSight;
        bool bValid;
        float fEndZ;          // of the accepted path
    } const axCases[] = {
        {-1.0f, 0.5f, true, false, 0.0f}, // blocked at both ends
        {6.0f, 0.5f, true, true, 6.0f},   // clear for 60 % from its start: cut there
        {6.0f, 0.7f, true, false, 0.0f},  // 60 % is below the least share
        {1e30f, 1.0f, true, true, 10.0f}, // clear all the way
        {1e30f, 1.0f, false, false, 0.0f},
    };
    int iCase = 0;
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_fWall = rxCase.fWall;
        m_xWorld.m_bSightClear = rxCase.bSight;
        Tolva_Blueprint& rxBP = Phase(("Path" + std::to_string(iCase++)).c_str(), TestStart::kuClassHash);
        // The least share of the path that must be clear. With the wall at 6 the share is 6 / 10:
        // enough for 0.5, too little for 0.7.
        Add(rxBP, 0x05E5DE52u, rxCase.fMinClear);
        auto const pxPhase = MakePhase<TestStart>(rxBP);
        Tolva_Vector_3 xStart, xEnd;
        // The point looked at lies 3 m to the side of the middle of the path, so the camera moves
        // past it and sight must hold along the way.
        bool const bValid = pxPhase->ValidateCameraPath(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 10),
                                                        Tolva_Vector_3(3, 0, 5), kuVictim, xStart, xEnd);
        EXPECT_EQ(rxCase.bValid, bValid) << rxCase.fWall << " " << rxCase.fMinClear;
        if (bValid)
        {
            EXPECT_NEAR(0.0f, xStart.z, 1e-4f);
            EXPECT_NEAR(rxCase.fEndZ, xEnd.z, 1e-4f);
        }
    }
    // A still camera needs sight both ways only.
    m_xWorld.m_fWall = -1.0f;
    m_xWorld.m_bSightClear = true;
    // The camera moves 0.1 mm, which counts as standing still. It passes although the wall at -1
    // would block any box here, so neither sweep nor placement is asked of a still camera.
    auto const pxStill = MakePhase<TestStart>(Phase("Still", TestStart::kuClassHash));
    Tolva_Vector_3 xStart, xEnd;
    EXPECT_TRUE(pxStill->ValidateCameraPath(Tolva_Vector_3(0, 0, 5), Tolva_Vector_3(0, 0, 5.0001f), Tolva_Vector_3(3, 0, 5),
                                            kuVictim, xStart, xEnd));
}

// ---- kill phase ---------------------------------------------------------------

TEST_F(ZT_BulletCamera, BodyPartsNearestTheLineExclusiveAndBones)
{
    auto const pxPhase = MakePhase<ZT_BulletCam_HitPhase_CircleImpact>(Phase("Kill", 0x7950B47Cu));
    // Shortens the case table. The line distance decides which parts are kept, the distance along
    // the bullet decides their order.
    auto Part = [](unsigned int uHash, float fLine, float fAlong, bool bExclusive) {
        ZT_BulletCam_KillPhase::DamagedBodyPart xPart;
        xPart.uBlueprint = uHash;
        xPart.fLineDistance = fLine;
        xPart.fAlong = fAlong;
        xPart.bExclusive = bExclusive;
        return xPart;
    };
    // At most three parts are held. In the first case part 4 (0.05 m off the line) pushes out part
    // 1 (0.3 m), and the rest are listed by distance along the bullet: 0.5, 2 and 3.
    struct Case
    {
        std::vector<ZT_BulletCam_KillPhase::DamagedBodyPart> axOffered;
        std::vector<unsigned int> auHeld; // in order along the bullet
    } const axCases[] = {
        // A fourth part nearer the line replaces the farthest; a farther one is ignored.
        {{Part(1, 0.3f, 1.0f, false), Part(2, 0.1f, 2.0f, false), Part(3, 0.2f, 3.0f, false), Part(4, 0.05f, 0.5f, false)},
         {4, 2, 3}},
        {{Part(1, 0.3f, 1.0f, false), Part(2, 0.1f, 2.0f, false), Part(3, 0.2f, 3.0f, false), Part(4, 0.5f, 0.5f, false)},
         {1, 2, 3}},
        // An exclusive part drops the others and admits only exclusive ones after it.
        {{Part(1, 0.3f, 1.0f, false), Part(2, 0.1f, 2.0f, true), Part(3, 0.0f, 3.0f, false), Part(4, 0.2f, 0.5f, true)},
         {4, 2}},
    };
    for (Case const& rxCase : axCases)
    {
        pxPhase->ClearDamagedBodyParts();
        // Each case gets a new phase, so parts held from the case before cannot take places. The
        // name comes from the expected result: 43, 13 and 42.
        auto pxFresh = MakePhase<ZT_BulletCam_HitPhase_CircleImpact>(Phase(("K" + std::to_string(rxCase.auHeld[0] * 10 + rxCase.auHeld.size())).c_str(), 0x7950B47Cu));
        for (ZT_BulletCam_KillPhase::DamagedBodyPart const& rxPart : rxCase.axOffered)
            pxFresh->OfferBodyPart(rxPart);
        // In the exclusive case part 2 drops part 1, part 3 is turned away although it lies on the
        // line itself, and part 4 joins because it is exclusive too. That leaves 4 at 0.5 and 2 at
        // 2.0.
        ASSERT_EQ(rxCase.auHeld.size(), pxFresh->GetNumDamagedParts());
        for (size_t i = 0; i < rxCase.auHeld.size(); ++i)
            EXPECT_EQ(rxCase.auHeld[i], pxFresh->GetDamagedPart(static_cast<unsigned int>(i)).uBlueprint) << i;
    }
    // Wound records of the victim's entry and exit; bone 135 is stored as -1.
    std::vector<ZT_Ballistics_PathNodeExtended> const axNodes = Shot({20.0f}, true);
    pxPhase->SetupExternalDamageEffects(kuVictim, axNodes.data(), static_cast<unsigned int>(axNodes.size()));
    ASSERT_EQ(2u, pxPhase->GetNumExternalEffects());
    // The records follow the order of the path: the entry first, with its bone, then the exit.
    EXPECT_EQ(20, pxPhase->GetExternalEffect(0).iBone);
    EXPECT_FALSE(pxPhase->GetExternalEffect(0).bExit);
    EXPECT_EQ(-1, pxPhase->GetExternalEffect(1).iBone);
    EXPECT_TRUE(pxPhase->GetExternalEffect(1).bExit);
}

TEST_F(ZT_BulletCamera, WoundTimingAndExitTimes)
{
    // With an exit wound the exit time stays; without one it is the impact
    // time, and with no wound length every effect fires at the impact.
    struct Case
    {
        bool bExit;
        float fExitTime;
        float fSecondEffect;
    } const axCases[] = {{true, 0.6f, 0.6f}, {false, 0.4f, 0.4f}};
    for (Case const& rxCase : axCases)
    {
        // Without an exit the bullet enters the victim twice (arm, then chest).
        std::vector<ZT_Ballistics_PathNodeExtended> axNodes = Shot({20.0f, 30.0f}, rxCase.bExit);
        // Without an exit the second entry is node 2. Giving it the victim's guid makes two wounds
        // on one body, so both cases have two effects to time.
        if (!rxCase.bExit)
            axNodes[2].m_uEntityGuid = kuVictim;
        ASSERT_TRUE(PrepareShot(axNodes)) << rxCase.bExit;
        Tolva_Blueprint& rxBP = Phase(rxCase.bExit ? "WoundA" : "WoundB", 0x7950B47Cu);
        // Both cases set the same impact and exit times, 0.4 s and 0.6 s. Only the path differs,
        // so the changed exit time must come from the missing exit wound.
        Add(rxBP, 0xE750C9ADu, 0.4f);
        Add(rxBP, 0x1A8BF805u, 0.6f);
        // The bullet's offsets at the start and the end of the phase. They differ, which gives the
        // bullet a real line through the victim; the "Flat" phase below sets neither.
        Add(rxBP, 0x431CA205u, -0.5f);
        Add(rxBP, 0x18EFC877u, 0.8f);
        auto const pxPhase = MakePhase<ZT_BulletCam_HitPhase_CircleImpact>(rxBP);
        pxPhase->SetupExternalDamageEffects(kuVictim, m_xCamera.GetNodes(), m_xCamera.GetNodeCount());
        pxPhase->Prepare();
        EXPECT_NEAR(rxCase.fExitTime, pxPhase->GetExitTime(), 1e-6f);
        ASSERT_EQ(2u, pxPhase->GetNumExternalEffects());
        EXPECT_NEAR(0.4f, pxPhase->GetExternalEffectTime(0), 1e-6f);
        EXPECT_NEAR(rxCase.fSecondEffect, pxPhase->GetExternalEffectTime(1), 1e-4f);
        // The entry and exit points come from a division by the bullet's travel, so a zero length
        // would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(pxPhase->GetEntryPoint().z) && std::isfinite(pxPhase->GetExitPoint().z));
        m_xCamera.Shutdown(false);
    }
    // Equal bullet offsets give no segment: the entry and exit stay finite.
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
    auto const pxFlat = MakePhase<ZT_BulletCam_HitPhase_CircleImpact>(Phase("Flat", 0x7950B47Cu));
    pxFlat->Prepare();
    EXPECT_TRUE(std::isfinite(pxFlat->GetEntryPoint().z) && std::isfinite(pxFlat->GetExitPoint().z));
}

// ---- travel and hit phases ----------------------------------------------------

TEST_F(ZT_BulletCamera, ChaseSpeedLimitsAndFlatSections)
{
    // The victim 1 m away over 2 s: too slow for a minimum of 1 m/s, the
    // impact comes at 1 s and the duration keeps its 0.5 s after it.
    struct Case
    {
        // The speed limits move the impact. At 1 m in 1.5 s the speed is 0.67 m/s: within 0.1 and
        // no upper limit nothing changes, while a maximum of 0.25 m/s stretches the flight to 1 /
        // 0.25 = 4 s and the phase to 4.5 s.
        float fMin, fMax;
        float fImpact, fDuration;
    } const axCases[] = {{1.0f, 1e30f, 1.0f, 1.5f}, {0.1f, 1e30f, 1.5f, 2.0f}, {0.1f, 0.25f, 4.0f, 4.5f}};
    std::vector<ZT_Ballistics_PathNodeExtended> const axNear = Shot({1.0f}, false);
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint& rxBP = Phase(("Chase" + std::to_string(rxCase.fImpact)).c_str(), 0x455DCAA3u);
        Add(rxBP, 0x89444D94u, 2.0f);
        Add(rxBP, 0xE750C9ADu, 1.5f);
        Add(rxBP, 0x57E7F23Fu, rxCase.fMin);
        Add(rxBP, 0x57E7F151u, rxCase.fMax);
        auto const pxChase = MakePhase<ZT_BulletCam_TravelPhase_Chase>(rxBP);
        // The limits are applied during validation, so the times read below are valid only after
        // this call. The node range is given by first and last index, hence the size less one.
        ASSERT_TRUE(pxChase->Validate(axNear.data(), 0, static_cast<unsigned int>(axNear.size()) - 1, true));
        EXPECT_NEAR(rxCase.fImpact, pxChase->GetImpactTime(), 1e-5f) << rxCase.fMin;
        EXPECT_NEAR(rxCase.fDuration, pxChase->GetDuration(), 1e-5f) << rxCase.fMin;
    }
    // Zero angles do not weave; a weave stopped by a wall flattens its section.
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, false)));
    Tolva_Blueprint& rxStill = Phase("Still", 0x455DCAA3u);
    Add(rxStill, 0x89444D94u, 2.0f);
    // Two weaves are asked for but no angle is given, so the count falls back to 0 and all
    // sections are flat.
    AddInt(rxStill, 0x02FAA6F6u, 2);
    auto const pxStill = MakePhase<ZT_BulletCam_TravelPhase_Chase>(rxStill);
    ASSERT_TRUE(pxStill->Validate(m_xCamera.GetNodes(), 0, m_xCamera.GetNodeCount() - 1, true));
    EXPECT_EQ(0, pxStill->GetWeaveCount());
    EXPECT_TRUE(pxStill->IsSectionFlat(0) && pxStill->IsSectionFlat(1));
    // A flat path needs no room to the side, so the phase must not have spent any box sweeps on
    // it.
    EXPECT_EQ(0u, m_xWorld.m_uSweeps);

    // The wall stands between the muzzle and the victim at 20 m, so part of the weave has no room.
    // The phase must stay valid and give up the weave there instead of failing.
    m_xWorld.m_fWall = 12.0f;
    Tolva_Blueprint& rxWeave = Phase("Weave", 0x455DCAA3u);
    Add(rxWeave, 0x89444D94u, 2.0f);
    AddInt(rxWeave, 0x02FAA6F6u, 1);
    Add(rxWeave, 0xF33CA6ADu, 30.0f);
    Add(rxWeave, 0xB0F28484u, 3.0f);
    Add(rxWeave, 0xE5608ED2u, 3.0f);
    Add(rxWeave, 0x3D28DFDFu, 0.3f);
    auto const pxWeave = MakePhase<ZT_BulletCam_TravelPhase_Chase>(rxWeave);
    EXPECT_TRUE(pxWeave->Validate(m_xCamera.GetNodes(), 0, m_xCamera.GetNodeCount() - 1, true));
    EXPECT_EQ(3u, pxWeave->GetNumSections());
    EXPECT_GT(m_xWorld.m_uSweeps, 0u);
    EXPECT_TRUE(pxWeave->IsSectionFlat(1) || pxWeave->IsSectionFlat(2));
    // The clear stretch must be shorter than the travel: the blocked part is left out of it.
    EXPECT_LT(pxWeave->GetClearStretchEnd() - pxWeave->GetClearStretchStart(),
              pxWeave->GetTravelEnd() - pxWeave->GetTravelStart());
}

// Probe moves that start past a world angle are stopped half way.
float g_fOpenArc = 0.0f;
// A free function, since the analyser calls moves through a plain function pointer. For the same
// reason its limit is a global and not a parameter.
Tolva_Vector_3 ArcMove(Tolva_Physics_MovementQuery const& rxQuery)
{
    Tolva_Vector_3 const xStart(rxQuery.GetStartPosition());
    Tolva_Vector_3 const xMove(rxQuery.GetDisplacement());
    // The angle around the hit at z 20, with 0 on the muzzle's side. Taking the absolute value
    // leaves the same room to the left and to the right.
    float const fAngle = std::fabs(std::atan2(xStart.x, -(xStart.z - 20.0f)));
    return fAngle > g_fOpenArc ? xMove * 0.5f : xMove;
}

TEST_F(ZT_BulletCamera, HitPhasesArcPartsVictimsAndCutscene)
{
    std::vector<ZT_Ballistics_PathNodeExtended> const axNodes = Shot({20.0f}, true);
    unsigned int const uLast = static_cast<unsigned int>(axNodes.size()) - 1;
    // A circle of 90 degrees with room for about 0.5 rad: a minimum of 60
    // degrees fails, one of 10 takes the arc at a lower rate.
    ZT_Rotating_Camera_Analyser::s_pfnMove = &ArcMove;
    // 0.5 rad is about 29 degrees, which lies between the two minimums of the cases, 10 and 60.
    g_fOpenArc = 0.5f;
    struct Case
    {
        float fMinimum;
        bool bValid;
    } const axArcs[] = {{60.0f, false}, {10.0f, true}};
    for (Case const& rxCase : axArcs)
    {
        Tolva_Blueprint& rxBP = Phase(("Circle" + std::to_string(rxCase.fMinimum)).c_str(), 0x7950B47Cu);
        Add(rxBP, 0x89444D94u, 1.0f);
        Add(rxBP, 0x71AEA3EDu, 90.0f);
        Add(rxBP, 0xE5608ED2u, 2.0f);
        Add(rxBP, 0xB0F28484u, 2.0f);
        Add(rxBP, 0xE59168C3u, rxCase.fMinimum);
        auto const pxCircle = MakePhase<ZT_BulletCam_HitPhase_CircleImpact>(rxBP);
        EXPECT_EQ(rxCase.bValid, pxCircle->Validate(axNodes.data(), 0, uLast, true)) << rxCase.fMinimum;
        if (rxCase.bValid)
        {
            // The duration stays 1 s, so an arc shorter than the 90 degrees asked for must turn
            // more slowly than 90 degrees per second.
            EXPECT_LT(pxCircle->GetRotationRate(), 90.0f * 0.017453292f);
        }
    }

    // Part counts: the maximum is at most 10, the minimum at most the maximum.
    struct Parts
    {
        int iMin, iMax;
        // A maximum of 12 is cut to 10 first. The minimum is then held to the result, so 8 and 5
        // give 5 and 5, not 8 and 8.
        unsigned int uMin, uMax;
    } const axParts[] = {{2, 12, 2, 10}, {8, 5, 5, 5}, {0, 3, 0, 3}};
    for (Parts const& rxCase : axParts)
    {
        Tolva_Blueprint& rxBP = Phase(("Explode" + std::to_string(rxCase.iMax * 100 + rxCase.iMin)).c_str(), 0xE7E93471u);
        AddInt(rxBP, 0xF486D62Du, rxCase.iMin);
        AddInt(rxBP, 0xF486D53Fu, rxCase.iMax);
        auto const pxExplode = MakePhase<ZT_BulletCam_HitPhase_ExplosiveXRay>(rxBP);
        EXPECT_EQ(rxCase.uMin, pxExplode->GetMinParts()) << rxCase.iMax;
        EXPECT_EQ(rxCase.uMax, pxExplode->GetMaxParts()) << rxCase.iMax;
    }

    // Five victims show four.
    ASSERT_TRUE(PrepareShot(Shot({20.0f, 22.0f, 24.0f, 26.0f, 28.0f}, false)));
    // Names four victim durations of 1 s. The fifth victim has none and no place either, so the
    // phase lasts 4 s and the fourth kill starts at 3 s.
    Tolva_Blueprint& rxMany = Phase("Many", 0xF2B8EFD4u);
    Add(rxMany, 0x431CA205u, -2.0f);
    Add(rxMany, 0x18EFC877u, 1.0f);
    for (char const* szDuration : {"Victim.01.Duration", "Victim.02.Duration", "Victim.03.Duration", "Victim.04.Duration"})
        Add(rxMany, H(szDuration), 1.0f);
    auto const pxMany = MakePhase<ZT_BulletCam_HitPhase_MultipleKill>(rxMany);
    ASSERT_TRUE(pxMany->Validate(m_xCamera.GetNodes(), 0, m_xCamera.GetNodeCount() - 1, true));
    ASSERT_EQ(4u, pxMany->GetNumKills());
    EXPECT_NEAR(4.0f, pxMany->GetDuration(), 1e-5f);
    EXPECT_NEAR(3.0f, pxMany->GetKill(3).fStartTime, 1e-5f);
    // Kills are stored as node indices. The fourth is the entity with guid 503; 504 is the one
    // left out.
    EXPECT_EQ(kuVictim + 3, m_xCamera.GetNodes()[pxMany->GetKill(3).uNode].m_uEntityGuid);

    // A cutscene with no controller: invalid on the server, valid on a
    // client that validates.
    struct Cut
    {
        // A server fails with an unknown cutscene even when asked to validate, and a client that
        // is not asked to validate fails as well. The pass for the validating client shows that it
        // does not insist on the cutscene.
        bool bServer, bValidate, bValid;
    } const axCuts[] = {{true, true, false}, {false, true, true}, {false, false, false}};
    for (Cut const& rxCase : axCuts)
    {
        m_xNeighbours.m_bServer = rxCase.bServer;
        // The bools are promoted to integers, which gives the names Cut3, Cut1 and Cut0.
        Tolva_Blueprint& rxBP = Phase(("Cut" + std::to_string(rxCase.bServer * 2 + rxCase.bValidate)).c_str(), 0x43DB4F0Bu);
        Add(rxBP, 0x89444D94u, 1.0f);
        AddHash(rxBP, 0x1E9F5515u, H("NoSuchCutscene"));
        auto const pxCut = MakePhase<ZT_BulletCam_HitPhase_Cutscene>(rxBP);
        EXPECT_EQ(rxCase.bValid, pxCut->Validate(axNodes.data(), 0, uLast, rxCase.bValidate));
    }
}

TEST_F(ZT_BulletCamera, ExplosionPartsNearestFirstWithTheirTimes)
{
    // Body parts of the "Actor" hierarchy at 0.1, 0.3 and 2 m from the hit; a
    // radius of 1 takes two. A zero damage time scale sets them off at once.
    Make(ZT_BulletCam_KillPhase::kuBodyPartType, "Actor");
    // Part0 is 0.3 m from the hit and Part1 just 0.1 m, so the parts are made in the wrong order
    // on purpose of the check: the phase has to sort them by distance.
    float const afAt[] = {20.3f, 20.1f, 22.0f};
    for (int i = 0; i < 3; ++i)
    {
        std::string const strName = "Part" + std::to_string(i);
        Tolva_Blueprint& rxPart = Make(ZT_BulletCam_KillPhase::kuBodyPartType, strName.c_str(), H("Actor"));
        // A part has no position of its own. It names a marker on the victim, and the phase asks
        // the world for that marker's place.
        AddHash(rxPart, 0x714F9FB5u, H(("Marker" + strName).c_str()));
        m_xWorld.m_xMarkers[{kuVictim, H(("Marker" + strName).c_str())}] = Tolva_Vector_3(0.0f, 0.0f, afAt[i]);
    }
    // Parts name "Actor" as their parent by hash. The links are made once all parts exist; a part
    // added later would not be linked by this call.
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_BulletCam_KillPhase::kuBodyPartType);
    std::vector<ZT_Ballistics_PathNodeExtended> const axNodes = Shot({20.0f}, false);
    struct Case
    {
        float fScale;
        // At a scale of 2 the parts follow the impact at 0.5 s by 0.1 / 2 = 0.05 s and 0.3 / 2 =
        // 0.15 s. At scale 0 that division has no result, so both go off at the impact.
        float afTimes[2];
    } const axCases[] = {{0.0f, {0.5f, 0.5f}}, {2.0f, {0.5f + 0.05f, 0.5f + 0.15f}}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Blueprint& rxBP = Phase(("Blast" + std::to_string(rxCase.fScale)).c_str(), 0xE7E93471u);
        Add(rxBP, 0x89444D94u, 1.5f);
        Add(rxBP, 0xE750C9ADu, 0.5f);
        // Three parts are asked for as the minimum, but just two lie within the radius. The phase
        // stays valid and uses those two.
        AddInt(rxBP, 0xF486D62Du, 3);
        AddInt(rxBP, 0xF486D53Fu, 3);
        Add(rxBP, 0xD76FDF46u, 1.0f);
        Add(rxBP, 0x701CF342u, rxCase.fScale);
        auto const pxBlast = MakePhase<ZT_BulletCam_HitPhase_ExplosiveXRay>(rxBP);
        ASSERT_TRUE(pxBlast->Validate(axNodes.data(), 0, static_cast<unsigned int>(axNodes.size()) - 1, true));
        // Uses the hit that Validate has stored, so it must come after it.
        pxBlast->SetupBodyPartDamage();
        ASSERT_EQ(2u, pxBlast->GetNumExplodingParts());
        for (unsigned int u = 0; u < 2; ++u)
            EXPECT_NEAR(rxCase.afTimes[u], pxBlast->GetExplodingPartTime(u), 1e-4f) << rxCase.fScale << " " << u;
    }

    // The explosion container hangs at the hit attachment's bone; a hit on
    // no attachment, or on one without a bone, keeps the default bone.
    m_xNeighbours.m_uAttachmentBone = H("weakspot_1");
    struct Bone
    {
        int iAttachment;
        unsigned int uBone;
    } const axBones[] = {{3, H("weakspot_1")}, {-1, ZT_BulletCam_HitPhase_ExplosiveXRay::kuDefaultContainerBone},
                         {5, ZT_BulletCam_HitPhase_ExplosiveXRay::kuDefaultContainerBone}};
    Tolva_Blueprint& rxBoneBP = Phase("BlastBone", 0xE7E93471u);
    Add(rxBoneBP, 0x89444D94u, 1.5f);
    Add(rxBoneBP, 0xE750C9ADu, 0.5f);
    auto const pxBoned = MakePhase<ZT_BulletCam_HitPhase_ExplosiveXRay>(rxBoneBP);
    for (Bone const& rxCase : axBones)
    {
        std::vector<ZT_Ballistics_PathNodeExtended> axHit = Shot({20.0f}, false);
        axHit[1].m_iAttachmentIndex = rxCase.iAttachment;
        // One phase is validated for all three hits. The bone found for attachment 3 must not
        // remain when the next hit has none, hence the two default cases after it.
        ASSERT_TRUE(pxBoned->Validate(axHit.data(), 0, static_cast<unsigned int>(axHit.size()) - 1, true));
        EXPECT_EQ(rxCase.uBone, pxBoned->GetContainerBone()) << rxCase.iAttachment;
    }
}

// ---- the camera ---------------------------------------------------------------

TEST_F(ZT_BulletCamera, PreparationNeedsAVictimAndSpendsPicks)
{
    // One node, or no victim's node, prepares nothing.
    EXPECT_FALSE(PrepareShot(Shot({}, false)));
    std::vector<ZT_Ballistics_PathNodeExtended> axOne = Shot({20.0f}, false);
    // Leaves the muzzle alone, which is too short to be a flight.
    axOne.resize(1);
    EXPECT_FALSE(PrepareShot(axOne));
    std::vector<ZT_Ballistics_PathNodeExtended> axNoVictim = Shot({20.0f}, false);
    // The entry is still there but is no longer marked as the victim's, so there is nobody to
    // show.
    axNoVictim[1].m_ucHitDetail = 0x14;
    EXPECT_FALSE(PrepareShot(axNoVictim));
    EXPECT_EQ(0u, m_xCamera.GetNumPhases());

    // Three failed picks, each retried mirrored, halve the score twice and fail.
    g_bTravelValid = false;
    EXPECT_FALSE(PrepareShot(Shot({20.0f}, false), 8.0f));
    // Preparation gives up after three picks instead of trying until one succeeds.
    EXPECT_EQ(3u, m_xCamera.GetPicksMade());
    // The score drops between picks: 8 for the first, 4 for the second, 2 for the third. The last
    // failure does not halve it again.
    EXPECT_FLOAT_EQ(2.0f, m_xCamera.GetScore());
    // Three picks, two tries each and two phases per try make 12. The counter was 0 before, so the
    // three refused paths above were turned away without validating a phase.
    EXPECT_EQ(12u, g_uValidations); // start and travel, twice per pick

    // A start phase that fails is dropped while the travel remains.
    g_bTravelValid = true;
    g_bStartValid = false;
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
    ASSERT_EQ(1u, m_xCamera.GetNumPhases());
    EXPECT_TRUE(m_xCamera.GetSkipStart());
    EXPECT_EQ(TestTravel::kuClassHash, m_xCamera.GetPhase(0)->GetClassHash());
    // With no hit phase in the sequence the travel phase takes that role, so both getters give the
    // same object. The cast is needed to compare the two pointer types.
    EXPECT_EQ(m_xCamera.GetPhase(0), static_cast<ZT_BulletCam_Phase*>(m_xCamera.GetKillPhase()));
    // The node indices from Shot: the entry is node 1 and the exit behind it node 2.
    EXPECT_EQ(1, m_xCamera.GetVictimNodeIndex());
    EXPECT_EQ(2, m_xCamera.GetExitNodeIndex());
}

TEST_F(ZT_BulletCamera, ARunPlaysItsPhasesAndRestoresTheTimeScale)
{
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
    ASSERT_EQ(2u, m_xCamera.GetNumPhases());
    // The score and phases come from the preparation. The nodes and the main blueprint are passed
    // again, and they must be those of the prepared shot.
    m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
    ASSERT_TRUE(m_xCamera.IsRunning());
    EXPECT_FLOAT_EQ(0.5f, ZT_Bullet_Camera::GetBulletCamTimeScale());
    EXPECT_EQ(1u, m_xWorld.m_auMixer.size());
    // Frames of 0.3 s: the start ends at 0.5 (its surplus goes on into the
    // travel), the hit comes at 0.4 into the travel, the run ends after it.
    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    unsigned int uFrames = 0;
    bool bSawTravel = false;
    // The frame limit ends the loop if the run does not, so a fault shows as a failed check and
    // not as a test that hangs.
    while (m_xCamera.IsRunning() && uFrames < 20)
    {
        m_xCamera.Update();
        ++uFrames;
        // The running check leaves out the frame on which the run ends, since the time scale is
        // back at 1 by then.
        if (m_xCamera.GetCurrentPhaseIndex() == 1 && m_xCamera.IsRunning())
        {
            bSawTravel = true;
            // The travel has no time scale: the published one stays above 0.
            EXPECT_FLOAT_EQ(ZT_Bullet_Camera::kfMinTimeScale, ZT_Bullet_Camera::GetBulletCamTimeScale());
        }
    }
    EXPECT_TRUE(bSawTravel);
    // The time left over from the start is not lost: after two frames (0.6 s) the travel is 0.1 s
    // old, after three it reaches the hit at 0.4 s, and the fifth completes 0.5 + 1.0 s.
    EXPECT_EQ(5u, uFrames); // 1.5 s of phases in 0.3 s frames
    EXPECT_FALSE(m_xCamera.IsRunning());
    // A list with one entry shows two things: the victim was hit, and it was hit once, although
    // two more frames follow the impact.
    EXPECT_EQ(std::vector<unsigned int>{kuVictim}, m_xNeighbours.m_auHit);
    EXPECT_EQ(std::vector<unsigned int>{H("MainImpact")}, m_xWorld.m_auSounds);
    EXPECT_EQ(1.0f, ZT_Bullet_Camera::GetBulletCamTimeScale());
    ASSERT_FALSE(m_xWorld.m_aiReleased.empty());
    EXPECT_EQ(-1, m_xWorld.m_aiReleased.back()); // a restoring end releases the shot's messages
    ASSERT_EQ(2u, m_xWorld.m_auMixer.size());
    // The fake stores a removal as the complement, so this shows that the preset taken back is the
    // one that was queued.
    EXPECT_EQ(~m_xWorld.m_auMixer[0], m_xWorld.m_auMixer[1]);
    EXPECT_NEAR(0.1f, m_xCamera.GetCameraData().m_fNearClipDistance, 1e-6f);
    // The scale is held above zero because a game stopped completely would give the rest of the
    // game no time to run on.
    ZT_Bullet_Camera::ApplyTimeScale(0.0f);
    EXPECT_EQ(ZT_Bullet_Camera::kfMinTimeScale, ZT_Bullet_Camera::GetBulletCamTimeScale());
    EXPECT_FALSE(ZT_Bullet_Camera::IsForceEnabled());
}

// The main blueprint's full-screen effect is raised in the game's effect
// handler while the run plays and faded to its restore value when it ends,
// both over the blueprint's fade time.
TEST_F(ZT_BulletCamera, ARunRaisesItsFullScreenEffectAndFadesItBack)
{
    unsigned int const uEffect = H("BulletLook");
    // Makes the effect known to the effect handler for the length of this test; without it the
    // handler has no value to report.
    ZT_Core_FSFXTestScope const xEffects({uEffect});
    Tolva_Blueprint* const pxMain = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType, H("Main"));
    ASSERT_NE(nullptr, pxMain);
    // Added to the Main blueprint that SetUp made. It has to be there before the shot is prepared
    // and the run started.
    AddHash(*pxMain, H("FsfxTemplate"), uEffect);
    Add(*pxMain, H("FsfxIntensity"), 0.8f);
    Add(*pxMain, 0x6F20D560u, 0.2f);  // restore value
    Add(*pxMain, 0xE839D6A8u, 0.5f);  // fade time
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
    m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
    ASSERT_TRUE(m_xCamera.IsRunning());

    Tolva_TimersTestAccess::SetFrameTime(0.25f);
    float fValue = -1.0f;
    // One frame of 0.25 s is half of the 0.5 s fade, so the value is half of 0.8. The handler
    // moves the fade, not the camera, so the camera needs no update here.
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(uEffect, fValue));
    EXPECT_NEAR(0.4f, fValue, 1e-5f); // half way up
    // The handler holds the end value from the frame after the fade's.
    Tolva_FSFX_System::Update();
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(uEffect, fValue));
    EXPECT_NEAR(0.8f, fValue, 1e-5f);

    // Ending with true starts the fade back. It runs from 0.8 to the restore value 0.2, not to 0,
    // so half way it stands at 0.5.
    m_xCamera.Shutdown(true);
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(uEffect, fValue));
    EXPECT_NEAR(0.5f, fValue, 1e-5f); // half way down
    Tolva_FSFX_System::Update();
    Tolva_FSFX_System::Update();
    ASSERT_TRUE(ZT_Core::GetFSFXValue(uEffect, fValue));
    EXPECT_NEAR(0.2f, fValue, 1e-5f);
}

// A travel phase that damages body parts shows its victim x-rayed: the
// render feeds the victim's x-ray while the phase plays, and only then.
TEST_F(ZT_BulletCamera, RenderFeedsTheXRayOfAPhaseThatShowsItsVictim)
{
    // Turns on body-part damage for the travel phase, which is what makes it show its victim. The
    // phase copies its blueprint when prepared, so this comes first.
    AddBool(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, H("Travel1")), 0x92BD37C1u, true);
    struct Case
    {
        unsigned int uXRayable;
        size_t uFeeds;
    } const axCases[] = {{kuVictim, 1}, {0, 0}};
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_uXRayable = rxCase.uXRayable;
        m_xNeighbours.m_auFed.clear();
        ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
        m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
        m_xCamera.Render(); // the start phase shows no victim
        // One frame of 0.6 s passes the whole start phase and lands 0.1 s into the travel, so the
        // next render belongs to the travel.
        Tolva_TimersTestAccess::SetFrameTime(0.6f);
        m_xCamera.Update();
        ASSERT_EQ(1u, m_xCamera.GetCurrentPhaseIndex());
        m_xCamera.Render();
        // Render ran twice, once in each phase, so a count of 1 shows that the start phase fed
        // nothing. A victim that refuses the x-ray is not fed at all.
        EXPECT_EQ(rxCase.uFeeds, m_xNeighbours.m_auFed.size()) << rxCase.uXRayable;
        if (rxCase.uFeeds)
        {
            EXPECT_EQ(kuVictim, m_xNeighbours.m_auFed[0]);
            // No radius is set in the blueprint, so this is the phase's default.
            EXPECT_FLOAT_EQ(0.2f, m_xNeighbours.m_fFedRadius);
        }
        m_xCamera.Shutdown(true);
    }
}

// The bullet model is made from the bullet skin when the run starts: the
// x-ray view of the victim draws it, it is drawn along the bullet's line at
// the bullet, and it goes with the run's end.
TEST_F(ZT_BulletCamera, TheBulletModelFliesWithTheRunAndRidesTheXRay)
{
    AddBool(*Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, H("Travel1")), 0x92BD37C1u, true);
    m_xNeighbours.m_uXRayable = kuVictim;
    ASSERT_TRUE(PrepareShot(Shot({20.0f}, true)));
    // Preparation alone makes no model, so a shot that is prepared but not played costs none.
    EXPECT_EQ(nullptr, m_xCamera.GetBulletModel());
    m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
    Tolva_Animation const* const pxModel = m_xCamera.GetBulletModel();
    ASSERT_NE(nullptr, pxModel);
    Tolva_TimersTestAccess::SetFrameTime(0.6f);
    m_xCamera.Update();
    ASSERT_EQ(1u, m_xCamera.GetCurrentPhaseIndex());
    m_xCamera.Render();
    // The x-ray is given the camera's own model and not a copy, so both views show the same
    // bullet.
    EXPECT_EQ(pxModel, m_xNeighbours.m_pxFedModel);
    m_xCamera.Render_Deferred();
    EXPECT_NEAR(0.0f, (pxModel->GetPosition() - m_xCamera.GetBulletPosition()).Magnitude(), 1e-5f);
    // Along the shot (+z), rolled by the spin about that line.
    EXPECT_NEAR(1.0f, pxModel->GetOrientation().GetColumn(2).z, 1e-4f);
    m_xCamera.Shutdown(true);
    EXPECT_EQ(nullptr, m_xCamera.GetBulletModel());
    // Drawing after the end must cope with a missing model; the call has no check of its own
    // beyond not crashing.
    m_xCamera.Render_Deferred();
}

// The victim's reactions are built from its node: the firer and ticket,
// the node's place, the way on to the next node, its bone (one of 135 or
// more is none) and damage.
TEST_F(ZT_BulletCamera, TheVictimsReactionsComeFromItsNode)
{
    std::vector<ZT_Ballistics_PathNodeExtended> axShot = Shot({20.0f}, true);
    // Shot leaves the damage at its default, so a value is set that the hit record can be checked
    // against.
    axShot[1].m_fDamage = 40.0f;
    ASSERT_TRUE(PrepareShot(axShot));
    m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    for (unsigned int u = 0; u < 20 && m_xCamera.IsRunning(); ++u)
        m_xCamera.Update();
    ASSERT_EQ(1u, m_xNeighbours.m_axHits.size());
    ZT_Bullet_Camera_Neighbours::HitRecord const& rxHit = m_xNeighbours.m_axHits[0];
    EXPECT_EQ(kuFirer, rxHit.uFirerGuid);
    EXPECT_EQ(3u, rxHit.uShotTicket);
    EXPECT_FLOAT_EQ(20.0f, rxHit.xPosition.z);
    // The direction is the plain difference to the next node, 20.3 - 20 = 0.3 m, and is not scaled
    // to length 1.
    EXPECT_NEAR(0.3f, rxHit.xDirection.z, 1e-5f); // on to the exit
    EXPECT_EQ(20, rxHit.iBone);
    EXPECT_FLOAT_EQ(40.0f, rxHit.fDamage);
    // The victim is released with a hit record as well, and it carries the same damage as the
    // reaction.
    ASSERT_EQ(1u, m_xNeighbours.m_axReleasedHits.size());
    EXPECT_EQ(kuVictim, m_xNeighbours.m_auReleased[0]);
    EXPECT_FLOAT_EQ(40.0f, m_xNeighbours.m_axReleasedHits[0].fDamage);
    // A bone past the rig's is none.
    m_xCamera.Shutdown(false);
    axShot[1].m_iBoneIndex = 135;
    // The records add up over runs, so the first run's hit is removed before the second is
    // counted.
    m_xNeighbours.m_axHits.clear();
    ASSERT_TRUE(PrepareShot(axShot));
    m_xCamera.Activate(m_axNodes.data(), static_cast<unsigned int>(m_axNodes.size()), H("Main"), false, nullptr);
    for (unsigned int u = 0; u < 20 && m_xCamera.IsRunning(); ++u)
        m_xCamera.Update();
    ASSERT_EQ(1u, m_xNeighbours.m_axHits.size());
    EXPECT_EQ(-1, m_xNeighbours.m_axHits[0].iBone);
}

TEST_F(ZT_BulletCamera, SelectorKeepsThirtyCandidatesInTheScoreWindow)
{
    Tolva_Blueprint& rxSequence = Cam("Big");
    for (int i = 1; i <= 31; ++i)
    {
        char acName[32];
        // Two digits with a leading zero, since the selector looks the entries up by the hash of
        // the exact name.
        std::snprintf(acName, sizeof(acName), "Travel.%02d", i);
        AddHash(rxSequence, H(acName), H("Travel1"));
    }
    // One entry's window leaves the score out; its weight never counts.
    Add(rxSequence, H("Travel.05.MinScore"), 50.0f);
    Add(rxSequence, H("Travel.06.Weight"), 3.0f);
    struct Case
    {
        float fScore;
        unsigned int uCount;
        // At score 10 entry 5 is out, which leaves 29 weights of 1 and one of 3: 32. At score 60
        // all 31 fit, but the list stops at 30, and the sum is again 32.
        float fTotal;
    } const axCases[] = {{10.0f, 30, 32.0f}, {60.0f, 30, 32.0f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Blueprint_ParameterEnumerator_PhaseSelector xSelector(H("Big"), rxCase.fScore);
        EXPECT_EQ(H("Travel1"), xSelector.Choose(H("Travel.")));
        EXPECT_EQ(rxCase.uCount, xSelector.GetCandidateCount());
        EXPECT_FLOAT_EQ(rxCase.fTotal, xSelector.GetTotalWeight());
        // Entries are numbered from 1, so an index of 0 is free to mean that nothing was chosen.
        EXPECT_GE(xSelector.GetChosenIndex(), 1u);
    }
    // No candidate (no entries of the prefix): 0.
    ZT_Blueprint_ParameterEnumerator_PhaseSelector xNone(H("Big"), 10.0f);
    EXPECT_EQ(0u, xNone.Choose(H("Hit.")));
    EXPECT_EQ(0u, xNone.GetChosenIndex());
}
} // namespace ZT_Bullet_Camera_Test

namespace ZT_Bullet_Camera_Test
{
// The local player's camera is made with the player and reset with its
// actor; a run another player sends (0x80DF through the player info) is
// prepared from the message, played out by the player's camera step without
// taking the view, and ends restoring the time scale.
TEST_F(ZT_BulletCamera, TheLocalPlayerPlaysARunItReceives)
{
    ZT_Player_Manager::Test_Reset();
    // Set up before the player is made and shut down after it is gone. The fixture does not do
    // this, as the other tests need no player.
    Tolva_Environment_System::Initialise();
    ZT_Player* const pxPlayer = ZT_Player_Manager::CreateLocalPlayer();
    ASSERT_NE(nullptr, pxPlayer);
    ZT_Bullet_Camera* const pxCamera = pxPlayer->GetPhaseBulletCam();
    ASSERT_NE(nullptr, pxCamera);
    ZT_ClientEntity_PlayerInfo* const pxInfo =
        ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(ZT_Player_Manager::kuStandInPlayerGuid, true);
    // The message is addressed to this entity, which passes it on to the local player's camera.
    ASSERT_NE(nullptr, pxInfo);

    auto const pxSync = std::make_unique<ZT_SynchronisedBulletCam_Data>();
    std::vector<ZT_Ballistics_PathNodeExtended> const axNodes = Shot({20.0f}, true);
    pxSync->uFirerGuid = kuFirer;
    pxSync->uNodeCount = static_cast<unsigned int>(axNodes.size());
    for (unsigned int u = 0; u < pxSync->uNodeCount; ++u)
        pxSync->axNodes[u] = axNodes[u];
    pxSync->fScore = 4.0f;
    pxSync->uMainBlueprint = H("Main");
    // The sender's choices for the sequence, counted from 1 as in "Startup.01". The receiver uses
    // them as they are, which is why one pick is enough below.
    pxSync->auIndices[0] = pxSync->auIndices[1] = pxSync->auIndices[2] = 1;
    ZT_Msg_SynchronisedBulletCam xOut;
    ASSERT_TRUE(xOut.Pack(*pxSync));
    // The message only points at its data, so the packed bytes are copied into a vector that lives
    // until after the handling.
    std::vector<unsigned char> axBytes(xOut.GetPackedData(), xOut.GetPackedData() + xOut.GetPackedDataSize());
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Msg_SynchronisedBulletCam::kusMsgID;
    xMessage.uEntityGuid = ZT_Player_Manager::kuStandInPlayerGuid;
    xMessage.uTargetGuid = 0;
    xMessage.pData = axBytes.data();
    xMessage.uDataSize = static_cast<unsigned int>(axBytes.size());
    EXPECT_TRUE(pxInfo->HandleMessage(&xMessage));
    ASSERT_TRUE(pxCamera->IsRunning());
    // The receiver builds both phases from its own blueprints; the message carries just the names
    // and the path.
    EXPECT_EQ(2u, pxCamera->GetNumPhases());
    EXPECT_EQ(1u, pxCamera->GetPicksMade());
    EXPECT_FLOAT_EQ(0.5f, ZT_Bullet_Camera::GetBulletCamTimeScale());

    Tolva_TimersTestAccess::SetFrameTime(0.3f);
    // Ten frames of 0.3 s are 3 s, twice the length of the run, so a run still going after them
    // has failed to end.
    for (int i = 0; i < 10 && pxCamera->IsRunning(); ++i)
        ZT_Player_Manager::UpdateCameras();
    EXPECT_FALSE(pxCamera->IsRunning());
    // The run played through the player's camera step but did not count as the player's own bullet
    // camera, so the view was left alone.
    EXPECT_FALSE(pxPlayer->IsBulletCamActive());
    EXPECT_EQ(std::vector<unsigned int>{kuVictim}, m_xNeighbours.m_auHit);
    EXPECT_EQ(1.0f, ZT_Bullet_Camera::GetBulletCamTimeScale());

    // The player goes while the fakes are still installed, and the static pointer to it is cleared
    // so that no later test finds it.
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    Tolva_Environment_System::Shutdown();
}
} // namespace ZT_Bullet_Camera_Test

namespace ZT_Bullet_Camera_Test
{
// A recorded shot from one soldier at another (client actors 7 and 500):
// the view-firer start looks at the firer from beside it unless the firer
// lies prone, then the travel plays to the hit.
class ZT_BulletCameraSoldiers : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // Uses the real view-firer phase with two real client actors, since its verdict depends on the
    // firer's stance. Only the travel is a test phase, so the start flag is not needed here.
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Blueprint_System::Initialise();
        for (unsigned int uType : {ZT_BulletCam2_Neighbours::kuPhaseType, ZT_BulletCam2_Neighbours::kuBulletCamType})
            Tolva_Blueprint_System::CreateType(uType)->GetBlueprints().AllocateBuckets(8);
        ZT_BulletCam2_Neighbours::Install(&m_xWorld);
        g_bTravelValid = true;
        m_pxFirer = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuFirer);
        m_pxVictim = new ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuVictim);
        // The phase places its camera from the shoulder and aims it at the eyes. Without these two
        // markers the fake would report neither place.
        m_xWorld.m_xMarkers[{kuFirer, H("Eyes")}] = Tolva_Vector_3(0.0f, -1.6f, 0.0f);
        m_xWorld.m_xMarkers[{kuFirer, H("Shoulder")}] = Tolva_Vector_3(0.3f, -1.5f, 0.0f);
        Tolva_Blueprint& rxStart = Make(ZT_BulletCam2_Neighbours::kuPhaseType, "ViewFirer");
        AddHash(rxStart, ZT_BulletCam_Phase::kuTypeParameter, ZT_BulletCam_Phase::kuClassViewFirer);
        Add(rxStart, 0x89444D94u, 0.5f);
        Add(rxStart, 0x03416E9Du, 0.5f);
        AddHash(rxStart, 0x9CFD707Au, H("Eyes"));
        AddHash(rxStart, 0xFB68191Du, H("Shoulder"));
        // The camera's distance from the shoulder at the start and at the end of the phase; it
        // moves from 1 m to 2 m during the 0.5 s.
        Add(rxStart, 0xE5608ED2u, 1.0f);
        Add(rxStart, 0xB0F28484u, 2.0f);
        Tolva_Blueprint& rxTravel = Make(ZT_BulletCam2_Neighbours::kuPhaseType, "Travel1");
        AddHash(rxTravel, ZT_BulletCam_Phase::kuTypeParameter, TestTravel::kuClassHash);
        Add(rxTravel, 0x89444D94u, 1.0f);
        Add(rxTravel, 0xE750C9ADu, 0.4f);
        AddHash(rxTravel, 0x4347BF02u, H("MainImpact"));
        Tolva_Blueprint& rxSequence = Make(ZT_BulletCam2_Neighbours::kuBulletCamType, "Seq1");
        AddHash(rxSequence, H("Startup.01"), H("ViewFirer"));
        AddHash(rxSequence, H("Travel.01"), H("Travel1"));
        AddHash(Make(ZT_BulletCam2_Neighbours::kuBulletCamType, "Main"), H("Sequence.01"), H("Seq1"));
    }
    void TearDown() override
    {
        // The camera is shut down before the actors are deleted, as its phases refer to them by
        // guid.
        m_xCamera.Shutdown(false);
        delete m_pxVictim;
        delete m_pxFirer;
        ZT_BulletCam2_Neighbours::Install(nullptr);
        ZT_Bullet_Camera::RestoreTimeScale();
        Tolva_Blueprint_System::Shutdown();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    Tolva_Blueprint& Make(unsigned int uType, char const* szName)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(H(szName), 0);
        Tolva_Blueprint_System::GetType(uType)->GetBlueprints().Insert(H(szName), pxBP);
        return *pxBP;
    }

    World m_xWorld;
    ZT_ClientEntity_Actor* m_pxFirer = nullptr;
    ZT_ClientEntity_Actor* m_pxVictim = nullptr;
    ZT_Bullet_Camera m_xCamera;
};

TEST_F(ZT_BulletCameraSoldiers, AShotAtASoldierPlaysFromTheFirersSide)
{
    std::vector<ZT_Ballistics_PathNodeExtended> const axNodes = Shot({20.0f}, true);
    struct Case
    {
        unsigned int uStance;
        // Standing, the start and the travel both play. Prone, the start fails its own validation
        // and is dropped, which leaves the travel.
        unsigned int uPhases;
    } const axCases[] = {{0, 2}, {1, 1}};
    for (Case const& rxCase : axCases)
    {
        m_pxFirer->SetStance(rxCase.uStance);
        // Cleared for each case so that the single impact sound checked at the end belongs to this
        // run.
        m_xWorld.m_auSounds.clear();
        ASSERT_TRUE(m_xCamera.Prepare(axNodes.data(), static_cast<unsigned int>(axNodes.size()), kuFirer, 3, H("Main"), 5.0f,
                                      true, 0, nullptr));
        ASSERT_EQ(rxCase.uPhases, m_xCamera.GetNumPhases()) << rxCase.uStance;
        EXPECT_EQ(rxCase.uPhases == 1, m_xCamera.GetSkipStart());
        m_xCamera.Activate(axNodes.data(), static_cast<unsigned int>(axNodes.size()), H("Main"), false, nullptr);
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        m_xCamera.Update();
        if (rxCase.uPhases == 2)
        {
            // Beside the shoulder, 1 to 2 m out along the firer's facing, looking at the eyes.
            Tolva_Vector_3 const xCamera = m_xCamera.GetCameraData().m_xPosition;
            EXPECT_NEAR(0.3f, xCamera.x, 1e-4f);
            // After 0.1 s of 0.5 s the camera has done a fifth of its way from 1 m to 2 m, so it
            // stands at 1.2. The x of 0.3 is the shoulder's.
            EXPECT_NEAR(1.2f, xCamera.z, 1e-3f);
            // The third column is the viewing direction. The camera stands in front of the firer,
            // so it must look back towards -z, against the shot.
            EXPECT_GT(m_xCamera.GetCameraData().m_xOrientation.GetColumn(2).Dot(Tolva_Vector_3(0.0f, 0.0f, -1.0f)), 0.5f);
        }
        for (int i = 0; i < 30 && m_xCamera.IsRunning(); ++i)
            m_xCamera.Update();
        EXPECT_FALSE(m_xCamera.IsRunning());
        // The hit is played in both cases, so dropping the start phase does not cost the run its
        // impact.
        EXPECT_EQ(std::vector<unsigned int>{H("MainImpact")}, m_xWorld.m_auSounds) << rxCase.uStance;
        EXPECT_EQ(1.0f, ZT_Bullet_Camera::GetBulletCamTimeScale());
    }
}
} // namespace ZT_Bullet_Camera_Test
