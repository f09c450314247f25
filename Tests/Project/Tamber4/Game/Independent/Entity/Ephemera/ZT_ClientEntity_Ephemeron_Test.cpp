#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_ephemeron_test
{
typedef ZT_ClientEntity_Ephemeron Ephemeron;

// The game as the ephemera see it: the floor contact of each body is
// what the test says, sounds are recorded.
struct Game
{
    static inline bool s_bOnFloor = false;
    static inline std::vector<unsigned int> s_auSounds;
    static inline bool s_bBulletCam = false;
    static inline float s_fTimeScale = 1.0f;
    static bool BulletCam() { return s_bBulletCam; }
    static float TimeScale() { return s_fTimeScale; }
    static void Play(unsigned int uHash, Tolva_Vector_3 const&) { s_auSounds.push_back(uHash); }
    static bool OnFloor(Tolva_Physics_Object const*) { return s_bOnFloor; }
};

class ZT_EphemeronTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_xSavedCamera = Tolva_Camera::GetCurrentCamera();
        // A fresh record: its 90 degree view is what the reaches below are
        // worked from, whatever view an earlier test's game left.
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData();
        Tolva_Camera::GetCurrentCamera().SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        Tolva_Camera::GetCurrentCamera().SetOrientation(Tolva_Matrix_3x3());
        Game::s_bOnFloor = false;
        Game::s_auSounds.clear();
        Game::s_bBulletCam = false;
        Game::s_fTimeScale = 1.0f;
        ZT_Ephemeron_Neighbours::Install({&Game::BulletCam, &Game::TimeScale, &Game::Play, &Game::OnFloor});
    }
    void TearDown() override
    {
        for (Ephemeron* pxEphemeron : m_apxMade)
            if (!pxEphemeron->IsDestroyed())
                pxEphemeron->SetAsDestroyed();
        Tolva_Entity_System::PruneEntityLists();
        ZT_Ephemeron_Neighbours::Test_Reset();
        Tolva_Camera::GetCurrentCamera() = m_xSavedCamera;
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    Ephemeron* Make(Ephemeron::Params xParams)
    {
        Ephemeron* const pxMade = Ephemeron::Create(xParams);
        if (pxMade)
            m_apxMade.push_back(pxMade);
        return pxMade;
    }
    static Ephemeron::Params Thrown(float fLifetime = Ephemeron::kfUnlimitedLifetime)
    {
        Ephemeron::Params xParams;
        xParams.uModelHash = 0x12345678u;
        xParams.xPosition = Tolva_Vector_3(0.0f, 0.0f, 3.0f);
        xParams.fLifetime = fLifetime;
        xParams.fMaxDistance = 10.0f;
        return xParams;
    }
    // Frames of the game time step; the ephemeron stays where it is.
    static void Run(Ephemeron& rxEphemeron, unsigned int uFrames, float fStep)
    {
        Tolva_TimersTestAccess::SetGameTime(fStep);
        for (unsigned int u = 0; u < uFrames && !rxEphemeron.IsDestroyed(); ++u)
        {
            rxEphemeron.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 3.0f));
            rxEphemeron.Update();
        }
    }
    Tolva_CameraData m_xSavedCamera;
    std::vector<Ephemeron*> m_apxMade;
};

TEST_F(ZT_EphemeronTest, OnlyPlacesTheCameraSeesAreMade)
{
    // A 90 degree square view from the origin looking along +z; a maximum
    // distance of 10 reaches 10 x 50 / 90 degrees there.
    struct Case
    {
        char const* szWhat;
        Tolva_Vector_3 xAt;
        float fHalfVertical;
        bool bSeen;
    };
    Case const axCases[] = {
        {"ahead", {0.0f, 0.0f, 3.0f}, 0.785398f, true},
        {"just behind the eye", {0.0f, 0.0f, -0.5f}, 0.785398f, true},
        {"behind", {0.0f, 0.0f, -2.0f}, 0.785398f, false},
        {"off to the side", {5.0f, 0.0f, 3.0f}, 0.785398f, false},
        {"above the view", {0.0f, -5.0f, 3.0f}, 0.785398f, false},
        {"beyond the reach", {0.0f, 0.0f, 6.0f}, 0.785398f, false},
        {"beyond it, zoomed in", {0.0f, 0.0f, 6.0f}, 0.2f, true},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_CameraData xCamera = Tolva_Camera::GetCurrentCamera();
        xCamera.m_fHalfVerticalFOV = rxCase.fHalfVertical;
        float fReachSqd = 0.0f;
        EXPECT_EQ(Ephemeron::IsSeenByCamera(xCamera, rxCase.xAt, 10.0f, fReachSqd), rxCase.bSeen) << rxCase.szWhat;
        float const fReach = 10.0f * 0.87266463f / (2.0f * rxCase.fHalfVertical);
        EXPECT_FLOAT_EQ(fReachSqd, fReach * fReach) << rxCase.szWhat;
    }

    Ephemeron::Params xBehind = Thrown();
    xBehind.xPosition = Tolva_Vector_3(0.0f, 0.0f, -2.0f);
    EXPECT_EQ(Make(xBehind), nullptr);
    Ephemeron::Params xNoModel = Thrown();
    xNoModel.uModelHash = 0;
    EXPECT_EQ(Make(xNoModel), nullptr);
    EXPECT_EQ(Ephemeron::Create(nullptr, Tolva_Vector_3(0.0f, 0.0f, 3.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(), Tolva_Vector_3(),
                                ZT_EPHEMERON_CASE, Ephemeron::kuNoAttachment),
              nullptr);
    EXPECT_EQ(Ephemeron::GetNumLive(), 0u);
}

TEST_F(ZT_EphemeronTest, AModelWithoutSkinFallsAsASmallCubeOfTheWorldsGroup)
{
    Ephemeron* const pxEphemeron = Make(Thrown());
    ASSERT_NE(pxEphemeron, nullptr);
    Tolva_Physics_Object const* const pxBody = pxEphemeron->GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    ASSERT_NE(pxBody->GetCollisionObject(), nullptr);
    Tolva_Bounding_Box const& rxBox = pxBody->GetCollisionObject()->GetBoundingBox();
    EXPECT_FLOAT_EQ(rxBox.GetSize().x, 0.04f);
    EXPECT_FLOAT_EQ(rxBox.GetSize().y, 0.04f);
    EXPECT_FLOAT_EQ(rxBox.GetSize().z, 0.04f);
    EXPECT_FLOAT_EQ(pxEphemeron->GetCurrentPosition().z, 3.0f);
    EXPECT_EQ(Ephemeron::GetNumLive(), 1u);
}

TEST_F(ZT_EphemeronTest, ALifetimeEndsInATenSecondShrink)
{
    struct Probe
    {
        unsigned int uFrames;  // of 0.5 s, counted from the start
        bool bFading;
        float fScale;
        bool bGone;
    };
    Probe const axProbes[] = {
        {9, false, 1.0f, false},    // 4.5 s
        {10, true, 1.0f, false},    // 5 s: the shrink begins
        {20, true, 0.5f, false},    // 10 s
        {29, true, 0.05f, false},   // 14.5 s
        {30, true, 0.0f, true},     // 15 s: gone
    };
    Ephemeron* const pxEphemeron = Make(Thrown(5.0f));
    ASSERT_NE(pxEphemeron, nullptr);
    unsigned int uDone = 0;
    for (Probe const& rxProbe : axProbes)
    {
        Run(*pxEphemeron, rxProbe.uFrames - uDone, 0.5f);
        uDone = rxProbe.uFrames;
        EXPECT_EQ(pxEphemeron->IsDestroyed(), rxProbe.bGone) << rxProbe.uFrames;
        if (rxProbe.bGone)
            continue;
        EXPECT_EQ(pxEphemeron->IsFading(), rxProbe.bFading) << rxProbe.uFrames;
        EXPECT_NEAR(pxEphemeron->GetScale(), rxProbe.fScale, 1e-5f) << rxProbe.uFrames;
    }
    EXPECT_EQ(Ephemeron::GetNumLive(), 0u);

    // Unending: kept until the camera leaves it behind.
    Ephemeron* const pxKept = Make(Thrown());
    ASSERT_NE(pxKept, nullptr);
    Run(*pxKept, 400, 0.5f);
    EXPECT_FALSE(pxKept->IsDestroyed());
    EXPECT_FLOAT_EQ(pxKept->GetScale(), 1.0f);
    Tolva_Camera::GetCurrentCamera().SetPosition(Tolva_Vector_3(0.0f, 0.0f, -10.0f));
    Run(*pxKept, 1, 0.5f);
    EXPECT_TRUE(pxKept->IsDestroyed());
}

TEST_F(ZT_EphemeronTest, FloorContactsWithinTheCooldownPlayOneSound)
{
    Ephemeron::Params xParams = Thrown();
    xParams.uImpactSoundHash = 0xABCDu;
    Ephemeron* const pxEphemeron = Make(xParams);
    ASSERT_NE(pxEphemeron, nullptr);
    // Frames of 1/16 s: contacts start at 0.25 s, 0.375 s (within 0.2 s of
    // the sound) and 0.5625 s; the cooldown starts at 0.2 s.
    bool const abContact[] = {false, false, false, true, false, true, false, false, true, true};
    for (bool const bContact : abContact)
    {
        Game::s_bOnFloor = bContact;
        Run(*pxEphemeron, 1, 0.0625f);
    }
    EXPECT_EQ(Game::s_auSounds, (std::vector<unsigned int>{0xABCDu, 0xABCDu}));

    // Without a sound hash contacts are silent.
    Game::s_auSounds.clear();
    Ephemeron* const pxSilent = Make(Thrown());
    for (bool const bContact : abContact)
    {
        Game::s_bOnFloor = bContact;
        Run(*pxSilent, 1, 0.0625f);
    }
    EXPECT_TRUE(Game::s_auSounds.empty());
}

TEST_F(ZT_EphemeronTest, UnendingEphemeraAreCappedOldestFirst)
{
    std::vector<Ephemeron*> apxMade;
    for (unsigned int u = 0; u < Ephemeron::kuMaxLive + 2; ++u)
    {
        apxMade.push_back(Make(Thrown()));
        ASSERT_NE(apxMade.back(), nullptr);
    }
    EXPECT_EQ(Ephemeron::GetNumLive(), Ephemeron::kuMaxLive);
    EXPECT_TRUE(apxMade[0]->IsDestroyed());
    EXPECT_TRUE(apxMade[1]->IsDestroyed());
    EXPECT_FALSE(apxMade[2]->IsDestroyed());
    EXPECT_FALSE(apxMade.back()->IsDestroyed());
}

TEST_F(ZT_EphemeronTest, DeepSlowMotionAndSpinDownMoveItThemselves)
{
    // The bullet camera at a time scale of 0.05, frames of 0.1 s real time:
    // a slow-motion ephemeron moves 3 x its velocity x 0.1; one without the
    // flag, or at a scale of 0.1, is left to the physics.
    struct Case
    {
        bool bSlowMotion;
        float fScale;
        float fMoved;
    };
    Case const axCases[] = {{true, 0.05f, 0.3f}, {false, 0.05f, 0.0f}, {true, 0.1f, 0.0f}, {true, 0.0f, 0.0f}};
    Game::s_bBulletCam = true;
    Tolva_TimersTestAccess::SetFrameTime(0.1f);
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    for (Case const& rxCase : axCases)
    {
        Game::s_fTimeScale = rxCase.fScale;
        Ephemeron::Params xParams = Thrown();
        xParams.bSlowMotion = rxCase.bSlowMotion;
        xParams.xVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        Ephemeron* const pxEphemeron = Make(xParams);
        ASSERT_NE(pxEphemeron, nullptr);
        pxEphemeron->Update();
        EXPECT_NEAR(pxEphemeron->GetCurrentPosition().x, rxCase.fMoved, 1e-4f) << rxCase.bSlowMotion << " " << rxCase.fScale;
    }

    // A spin-down of 1 lasts 3 s of game time: the first frame takes the
    // spin, later ones push the body along by 3k x velocity x step and set
    // the spin to (1 + 3k) x the first, k = (time left / 3)^2.
    Game::s_bBulletCam = false;
    Ephemeron::Params xParams = Thrown();
    xParams.fSpinDownDuration = 1.0f;
    xParams.xVelocity = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xParams.xAngularVelocity = Tolva_Vector_3(0.0f, 2.0f, 0.0f);
    Ephemeron* const pxSpinning = Make(xParams);
    ASSERT_NE(pxSpinning, nullptr);
    Tolva_Vector_3 xLinear, xInitialSpin;
    pxSpinning->GetPhysicsObject()->GetVelocities(xLinear, xInitialSpin);
    ASSERT_GT(std::fabs(xInitialSpin.y), 0.5f);
    ASSERT_GT(xLinear.z, 0.5f);
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    struct Step
    {
        float fTimeLeft;
        float fK;  // of the frame's push and spin (-1: the first frame)
    };
    Step const axSteps[] = {{3.0f, -1.0f}, {2.5f, 1.0f}, {2.0f, (2.5f / 3.0f) * (2.5f / 3.0f)}};
    for (Step const& rxStep : axSteps)
    {
        float const fZ = pxSpinning->GetCurrentPosition().z;
        pxSpinning->Update();
        EXPECT_FLOAT_EQ(pxSpinning->GetSpinDownTimeLeft(), rxStep.fTimeLeft);
        if (rxStep.fK < 0.0f)
            continue;
        Tolva_Vector_3 xSpin;
        pxSpinning->GetPhysicsObject()->GetVelocities(xLinear, xSpin);
        EXPECT_NEAR(pxSpinning->GetCurrentPosition().z - fZ, 3.0f * rxStep.fK * xLinear.z * 0.5f, 1e-4f);
        EXPECT_NEAR(xSpin.y, xInitialSpin.y * (1.0f + 3.0f * rxStep.fK), 1e-4f);
    }
}

TEST_F(ZT_EphemeronTest, TheItemTypesRecordShapesTheThrow)
{
    // Components 0x100: the ephemeron record. Case model, reach 10, upward
    // bias 1, velocity x2, spin x0.5.
    using tolva_testblueprints::Set;
    Tolva_Blueprint& rxItem = tolva_testblueprints::Add(ZT_ItemTypeInitialiser::kuUpgradeBlueprintType, 0xA0000031u);
    Set(rxItem, ZT_ItemType::kuComponentsHash, 0x100);
    Set(rxItem, 0xD0E44A74u, 0x5151u);
    Set(rxItem, 0x929EC8AEu, 10.0f);
    Set(rxItem, 0x39FF691Au, 1.0f);
    Set(rxItem, 0xBBBC9F19u, 2.0f);
    Set(rxItem, 0x2FF38ED1u, 0.5f);
    ZT_ItemType xType(ZT_ITEMMETATYPE_ACTIVE);
    xType.InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxItem, 0, nullptr));
    ASSERT_NE(xType.GetEphemeron(), nullptr);
    // The magazine's model is 0: nothing is made.
    EXPECT_EQ(Ephemeron::Create(&xType, Tolva_Vector_3(0.0f, 0.0f, 3.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, 0.0f, 2.0f),
                                Tolva_Vector_3(), ZT_EPHEMERON_MAGAZINE, Ephemeron::kuNoAttachment),
              nullptr);
    Ephemeron* const pxCase = Ephemeron::Create(&xType, Tolva_Vector_3(0.0f, 0.0f, 3.0f), Tolva_Matrix_3x3(),
                                                Tolva_Vector_3(0.0f, 0.0f, 2.0f), Tolva_Vector_3(), ZT_EPHEMERON_CASE,
                                                Ephemeron::kuNoAttachment);
    ASSERT_NE(pxCase, nullptr);
    m_apxMade.push_back(pxCase);
    // Speed 2 along normalise((0, 0, 1) - (0, 1, 0)), doubled.
    Tolva_Vector_3 xLinear, xAngular;
    pxCase->GetPhysicsObject()->GetVelocities(xLinear, xAngular);
    float const fLeg = 4.0f / std::sqrt(2.0f);
    EXPECT_NEAR(xLinear.x, 0.0f, 1e-4f);
    EXPECT_NEAR(xLinear.y, -fLeg, 1e-4f);
    EXPECT_NEAR(xLinear.z, fLeg, 1e-4f);
    EXPECT_NEAR(pxCase->GetMaxDistanceSqd(), 10.0f * 0.87266463f / 1.570796f * (10.0f * 0.87266463f / 1.570796f), 1e-3f);
    Tolva_Blueprint_System::Reset();
}

// A client physical object whose animation is a chain of three bones
// resting at x = 0, 1 and 3 from the animation's place.
class Carrier final : public Tolva_ClientEntity_PhysicalObject
{
public:
    explicit Carrier(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid)
    {
        GetRenderInstance().SetAnimationPointer(new Tolva_Animation(&m_xSkin));
        MoveTo(Tolva_Vector_3(0.0f, 0.0f, 3.0f));
    }
    void MoveTo(Tolva_Vector_3 const& rxAt)
    {
        GetAnimation()->SetPositionAndOrientation(rxAt, Tolva_Matrix_3x3());
        GetAnimation()->UpdateTimers(0.0f, true);
        GetAnimation()->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    }

private:
    Tolva_TestSkin m_xSkin{3};
};

// Made with the guid of an animated object, it rides on that object's bone
// nearest to it until it first lands, sound or none; a guid of nothing
// animated leaves it free; the bone's animation going frees it too.
TEST_F(ZT_EphemeronTest, ItRidesOnTheNearestBoneOfItsObjectUntilItLands)
{
    constexpr unsigned int kuCarrier = 9870u, kuBare = 9871u;
    auto pxCarrier = std::make_unique<Carrier>(kuCarrier);
    Carrier xBare(kuBare);
    xBare.GetRenderInstance().SetAnimationPointer(nullptr);
    struct Case
    {
        char const* szWhat;
        unsigned int uGuid;
        bool bBound;
    };
    Case const axCases[] = {
        {"no object named", Ephemeron::kuNoAttachment, false},
        {"a guid of nothing", 9872u, false},
        {"an object without animation", kuBare, false},
        {"an animated object", kuCarrier, true},
    };
    for (Case const& rxCase : axCases)
    {
        Ephemeron::Params xParams = Thrown();
        xParams.xPosition = Tolva_Vector_3(1.2f, 0.0f, 3.0f);
        xParams.uAttachToGuid = rxCase.uGuid;
        Ephemeron* const pxEphemeron = Make(xParams);
        ASSERT_NE(pxEphemeron, nullptr) << rxCase.szWhat;
        ASSERT_EQ(pxEphemeron->GetBoneAttachment() != nullptr, rxCase.bBound) << rxCase.szWhat;
    }

    // Bound to bone 1, 0.2 along x from it: it follows the bone, and is
    // left out of the update and render lists (the parent carries it).
    Ephemeron::Params xParams = Thrown();
    xParams.xPosition = Tolva_Vector_3(1.2f, 0.0f, 3.0f);
    xParams.uAttachToGuid = kuCarrier;
    for (unsigned int const uSound : {0xABCDu, 0u})
    {
        SCOPED_TRACE(uSound);
        Game::s_bOnFloor = false;
        xParams.uImpactSoundHash = uSound;
        Ephemeron* const pxEphemeron = Make(xParams);
        ASSERT_NE(pxEphemeron, nullptr);
        ASSERT_NE(pxEphemeron->GetBoneAttachment(), nullptr);
        EXPECT_EQ(pxEphemeron->GetBoneAttachment()->GetBoneID(), 1);
        EXPECT_EQ(pxEphemeron->GetAnimation()->GetAttachedTo(), pxCarrier->GetAnimation());
        pxCarrier->MoveTo(Tolva_Vector_3(0.0f, 0.0f, 4.0f));
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        pxEphemeron->Update();
        EXPECT_NEAR(pxEphemeron->GetCurrentPosition().x, 1.2f, 1e-4f);
        EXPECT_NEAR(pxEphemeron->GetCurrentPosition().z, 4.0f, 1e-4f);
        ASSERT_NE(pxEphemeron->GetBoneAttachment(), nullptr);
        // The first landing past the cooldown lets go.
        Game::s_bOnFloor = true;
        pxEphemeron->Update();
        EXPECT_EQ(pxEphemeron->GetBoneAttachment(), nullptr);
        EXPECT_EQ(pxEphemeron->GetAnimation()->GetAttachedTo(), nullptr);
        pxCarrier->MoveTo(Tolva_Vector_3(0.0f, 0.0f, 3.0f));
    }
    EXPECT_EQ(Game::s_auSounds, (std::vector<unsigned int>{0xABCDu}));

    // The carrier's animation goes first: the ephemeron falls free, intact.
    Game::s_bOnFloor = false;
    Ephemeron* const pxLeft = Make(xParams);
    ASSERT_NE(pxLeft, nullptr);
    ASSERT_NE(pxLeft->GetBoneAttachment(), nullptr);
    pxCarrier.reset();
    EXPECT_EQ(pxLeft->GetAnimation()->GetAttachedTo(), nullptr);
    pxLeft->Update();
    EXPECT_EQ(pxLeft->GetBoneAttachment(), nullptr);
    EXPECT_FALSE(pxLeft->IsDestroyed());

    // One still riding when it goes leaves its bone's list at once.
    Carrier xOther(9873u);
    xParams.uAttachToGuid = 9873u;
    Ephemeron* const pxRiding = Make(xParams);
    ASSERT_NE(pxRiding, nullptr);
    ASSERT_NE(pxRiding->GetBoneAttachment(), nullptr);
    pxRiding->SetAsDestroyed();
    EXPECT_EQ(xOther.GetAnimation()->GetAttachments(), nullptr);
    m_apxMade.pop_back();
    Tolva_Entity_System::PruneEntityLists();
}
} // namespace zt_ephemeron_test
