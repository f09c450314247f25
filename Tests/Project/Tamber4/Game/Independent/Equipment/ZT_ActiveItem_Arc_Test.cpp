#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_arc_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using zt_equipment_testtypes::ItemType;
using Item = ZT_ActiveItem;

constexpr unsigned int kuGrenade = 0xA7000001u, kuLauncher = 0xA7000002u, kuOffHandLauncher = 0xA7000003u;
constexpr unsigned int kuOffHandHash = 0xA3B01E5Eu, kuRifle = 0xA7000004u;
constexpr unsigned int kuPitchHashes[3] = {0xD8D8CA40u, 0xB37D1C1Bu, 0xA663422Du}; // adjustment, minimum, maximum
constexpr unsigned int kuStandHash = 0xD8630724u, kuCrouchHash = 0x64657300u, kuProneHash = 0x370BF0F2u;
constexpr unsigned int kuBandLowHash = 0x60A6B472u, kuBandHighHash = 0xCA8550A0u;
constexpr unsigned int kuInsideHash = 0x8D199761u, kuOutsideHash = 0x0BF1C0E9u;
constexpr unsigned int kuQuickPitchHash = 0x25551919u, kuQuickAddsAimHash = 0x426C840Cu;
constexpr unsigned int kuCategoryHash = 0x982F5D50u, kuLaunchMarkerHash = 0xD71E3ADAu, kuMarker = 0x0000BEEFu;
constexpr float kfDeg = 3.14159265f / 180.0f;

struct Holder final : ZT_ActiveItem_Holder
{
    bool IsLayerReady() const override { return true; }
    bool IsLayerDone() const override { return true; }
    float GetMinLayerProgress() const override { return 1.0f; }
    void ResetLayerState() override {}
    unsigned int GetRequestedAimingState() const override { return m_uAiming; }
    bool IsClientSide() const override { return true; }
    unsigned int GetOwnerGuid() const override { return 4700u; }
    bool GetOwnerStanceAndSpeed(unsigned int& ruStance, unsigned int& ruSpeed) const override
    {
        ruStance = m_uStance;
        ruSpeed = 0;
        return m_bActor;
    }
    bool GetOwnerAimDirection(Tolva_Vector_3& rxAim) const override
    {
        rxAim = m_xAim;
        return true;
    }
    bool GetOwnerPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
    {
        rxPosition = m_xOwner;
        rxOrientation = Tolva_Matrix_3x3();
        return true;
    }
    bool GetProjectileTarget(Tolva_Vector_3& rxTarget) const override
    {
        rxTarget = m_xTarget;
        return m_bTarget;
    }
    void GetShotAndPathOriginsAndOrientations(unsigned int, unsigned int, Tolva_Vector_3& rxShot, Tolva_Vector_3&, Tolva_Vector_3&,
                                              bool) const override
    {
        rxShot = m_xShot;
    }
    unsigned int m_uStance = 2;
    unsigned int m_uAiming = 0;
    bool m_bActor = true;
    bool m_bTarget = false;
    Tolva_Vector_3 m_xAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xOwner{10.0f, 0.0f, 20.0f};
    Tolva_Vector_3 m_xTarget;
    Tolva_Vector_3 m_xShot;
};

// Records what the item asks of its arc; its launch marker and the hand
// marker are found at (7, 7, 7).
struct Percept final : ZT_ActiveItem_Percept
{
    void StartAimingArc(ZT_Projectile_Arc_Data const&, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const&,
                        Tolva_Vector_3 const&) override
    {
        ++m_uStarts;
        m_xAt = rxAt;
    }
    void UpdateAimingArcPosition(Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&) override
    {
        ++m_uMoves;
        m_xAt = rxAt;
    }
    void SetAimingArc(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&) override { ++m_uFrozen; }
    void FadeAimingArc() override { ++m_uFades; }
    void DestroyAimingArc() override { ++m_uDestroys; }
    bool GetMarkerLocation(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = Tolva_Vector_3(7.0f, 7.0f, 7.0f);
        return true;
    }
    unsigned int m_uStarts = 0, m_uMoves = 0, m_uFrozen = 0, m_uFades = 0, m_uDestroys = 0;
    Tolva_Vector_3 m_xAt;
};

struct Neighbours final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Percept> CreatePercept(ZT_ActiveItem&) const override { return std::make_unique<Percept>(); }
};

// The orientation's pitch (positive up) and the forward axis of a pitch.
float PitchOf(Tolva_Vector_3 const& rxForward) { return std::asin(-rxForward.y); }
Tolva_Vector_3 AimAt(float fPitch, float fYaw = 0.0f)
{
    return Tolva_Vector_3(std::sin(fYaw) * std::cos(fPitch), -std::sin(fPitch), std::cos(fYaw) * std::cos(fPitch));
}

class ZT_ArcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetGameTime(0.25f);
        Tolva_Blueprint& rxGrenade = ItemType(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE);
        Set(rxGrenade, kuPitchHashes[1], -1.0f / kfDeg);
        Set(rxGrenade, kuPitchHashes[2], 0.5f / kfDeg);
        Set(rxGrenade, kuBandLowHash, -50.0f);
        Set(rxGrenade, kuBandHighHash, 60.0f);
        Set(rxGrenade, kuInsideHash, 2.0f);
        Set(rxGrenade, kuOutsideHash, 0.5f);
        Set(rxGrenade, kuQuickPitchHash, 20.0f);
        for (unsigned int u = 0; u < 3; ++u)
        {
            Set(rxGrenade, kuStandHash + u, 1.0f);
            Set(rxGrenade, kuCrouchHash + u, 2.0f);
            Set(rxGrenade, kuProneHash + u, 3.0f);
        }
        Tolva_Blueprint& rxLauncher = ItemType(kuLauncher, 1, ZT_ITEMCOMPONENT_FIREARM);
        Set(rxLauncher, kuCategoryHash, 9);
        Set(rxLauncher, kuLaunchMarkerHash, kuMarker);
        Tolva_Blueprint& rxOffHand = ItemType(kuOffHandLauncher, 8, ZT_ITEMCOMPONENT_FIREARM);
        Set(rxOffHand, kuCategoryHash, 9);
        Set(rxOffHand, kuOffHandHash, true);
        Set(ItemType(kuRifle, 0, ZT_ITEMCOMPONENT_FIREARM), kuOffHandHash, true);
        Store::InitialiseStatic();
        ZT_ActiveItem::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        m_xInventories.clear();
        ZT_ActiveItem::SetNeighbours(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    // A local player's item (client master, with a percept); a client copy
    // that is not the master; a server item.
    enum Side
    {
        MASTER_CLIENT,
        SLAVE_CLIENT,
        SERVER,
    };
    Item& Make(unsigned int uType, Side eSide = MASTER_CLIENT)
    {
        if (eSide == SERVER)
        {
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xServerOwner, true, true));
            m_xInventories.back()->Initialise(nullptr, 1.0f);
        }
        else
        {
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xClientOwner, eSide == MASTER_CLIENT));
            m_xInventories.back()->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        }
        ZT_Inventory& rxInventory = *m_xInventories.back();
        rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        auto* pxItem = dynamic_cast<Item*>(rxInventory.GetActiveItem(uType, false));
        EXPECT_NE(pxItem, nullptr);
        pxItem->SetHolder(&m_xHolder);
        return *pxItem;
    }
    static Percept& PerceptOf(Item& rxItem) { return *static_cast<Percept*>(rxItem.GetPercept()); }

    Neighbours m_xNeighbours;
    Holder m_xHolder;
    ZT_ServerEntity_PhysicalObject m_xServerOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4700u};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4700u};
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
};

// The arc's states: a fade or release without an arc is ignored; start
// creates the arc once per hold (a start while tracking changes nothing);
// a fade or release lasts 0.75 s of game time (0.25 s frames), a release
// frozen at the last tracked values; then the arc is destroyed each frame.
TEST_F(ZT_ArcTest, StatesAndFades)
{
    Item& rxItem = Make(kuGrenade);
    Percept& rxPercept = PerceptOf(rxItem);
    enum Op
    {
        START = Item::ZT_ARCSTATE_START,
        RELEASE = Item::ZT_ARCSTATE_RELEASE,
        FADE = Item::ZT_ARCSTATE_FADE,
        NONE = Item::ZT_ARCSTATE_NONE,
        UPDATE,
        STOP,
    };
    struct Step
    {
        int m_iOp;
        int m_iState;
        float m_fFade;
    };
    Step const axSteps[] = {
        {FADE, NONE, 0.0f},    {RELEASE, NONE, 0.0f},  {START, START, 0.0f},     {UPDATE, Item::ZT_ARCSTATE_TRACK, 0.0f},
        {START, Item::ZT_ARCSTATE_TRACK, 0.0f},        {UPDATE, Item::ZT_ARCSTATE_TRACK, 0.0f},
        {RELEASE, RELEASE, 0.75f}, {UPDATE, RELEASE, 0.5f}, {UPDATE, RELEASE, 0.25f}, {UPDATE, RELEASE, 0.0f},
        {UPDATE, NONE, 0.0f},  {UPDATE, NONE, 0.0f},   {START, START, 0.0f},     {UPDATE, Item::ZT_ARCSTATE_TRACK, 0.0f},
        {FADE, FADE, 0.75f},   {NONE, NONE, 0.0f},     {START, START, 0.0f},     {STOP, NONE, 0.0f},
    };
    for (Step const& rxStep : axSteps)
    {
        if (rxStep.m_iOp == UPDATE)
            rxItem.HandleArcUpdate();
        else if (rxStep.m_iOp == STOP)
            rxItem.ForceArcStop();
        else
            rxItem.RequestArcState(rxStep.m_iOp);
        EXPECT_EQ(rxItem.GetArcState(), rxStep.m_iState) << "after op " << rxStep.m_iOp;
        EXPECT_NEAR(rxItem.GetArcFadeTime(), rxStep.m_fFade, 1e-6f) << "after op " << rxStep.m_iOp;
    }
    EXPECT_EQ(rxPercept.m_uStarts, 2u);
    EXPECT_EQ(rxPercept.m_uMoves, 1u);
    EXPECT_EQ(rxPercept.m_uFrozen, 4u) << "released for three frames and the frame it ends";
    EXPECT_EQ(rxPercept.m_uFades, 3u);
    EXPECT_EQ(rxPercept.m_uDestroys, 2u) << "a frame without an arc and the forced stop";
    EXPECT_EQ(rxItem.GetRequestedArcState(), NONE);

    for (Side eSide : {SLAVE_CLIENT, SERVER})
    {
        Item& rxOther = Make(kuGrenade, eSide);
        rxOther.RequestArcState(START);
        rxOther.HandleArcUpdate();
        EXPECT_EQ(rxOther.GetArcState(), NONE) << "only the master client shows an arc";
        EXPECT_EQ(rxOther.GetRequestedArcState(), NONE);
    }
}

// A throwable's preview starts at the owner plus its stance's offset even
// though its hand marker is found; a launcher's starts at its launch marker.
// Crouching takes the second offset, prone the third, any other stance or an
// owner that is no actor the first.
TEST_F(ZT_ArcTest, PreviewStartPoints)
{
    Item& rxGrenade = Make(kuGrenade);
    struct Case
    {
        unsigned int m_uStance;
        bool m_bActor;
        float m_fOffset;
    };
    Case const axCases[] = {{2, true, 1.0f}, {0, true, 2.0f}, {1, true, 3.0f}, {3, true, 1.0f}, {0, false, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xHolder.m_uStance = rxCase.m_uStance;
        m_xHolder.m_bActor = rxCase.m_bActor;
        rxGrenade.RequestArcState(Item::ZT_ARCSTATE_NONE);
        rxGrenade.RequestArcState(Item::ZT_ARCSTATE_START);
        rxGrenade.HandleArcUpdate();
        Tolva_Vector_3 const xAt = PerceptOf(rxGrenade).m_xAt;
        EXPECT_FLOAT_EQ(xAt.x, 10.0f + rxCase.m_fOffset) << rxCase.m_uStance;
        EXPECT_FLOAT_EQ(xAt.z, 20.0f + rxCase.m_fOffset) << rxCase.m_uStance;
    }
    Item& rxLauncher = Make(kuLauncher);
    rxLauncher.RequestArcState(Item::ZT_ARCSTATE_START);
    rxLauncher.HandleArcUpdate();
    rxLauncher.HandleArcUpdate();
    EXPECT_FLOAT_EQ(PerceptOf(rxLauncher).m_xAt.x, 7.0f);
    EXPECT_FLOAT_EQ(rxLauncher.GetArcLaunchPosition().y, 7.0f) << "tracked values are kept";
}

// The arc pitch follows changes of the aim pitch times the sensitivity (2
// inside the band, 0.5 outside), never past the pitch limits (-1, 0.5); a
// real throw uses the control the last preview left.
TEST_F(ZT_ArcTest, ControlSensitivityAndLimits)
{
    Item& rxItem = Make(kuGrenade);
    rxItem.ResetArcControlAdjustment();
    Tolva_Vector_3 xDirection;
    Tolva_Matrix_3x3 xOrientation;
    struct Step
    {
        float m_fAim;
        float m_fArc;
    };
    // 0.1 rad steps inside the band move 0.2; past 0.5 the limit holds; the
    // way back (aim 0.3, then 0.2) moves 0.2 a step again. Below the band
    // (-50 degrees) a change counts half: 0.2 to -0.9 is -1.1, so -0.55;
    // an aim of -1.3 is held to -1 first, so -0.1 more counts -0.05.
    Step const axSteps[] = {{0.1f, 0.2f}, {0.2f, 0.4f}, {0.3f, 0.5f}, {0.4f, 0.5f}, {0.3f, 0.3f}, {0.2f, 0.1f},
                            {-0.9f, -0.45f}, {-1.3f, -0.5f}};
    for (Step const& rxStep : axSteps)
    {
        rxItem.ApplyProjectileArcLimits(AimAt(rxStep.m_fAim, 0.3f), xDirection, xOrientation, false, true);
        EXPECT_NEAR(PitchOf(xDirection), rxStep.m_fArc, 1e-4f) << rxStep.m_fAim;
        EXPECT_NEAR(std::atan2(xDirection.x, xDirection.z), 0.3f, 1e-4f) << "the yaw follows the aim";
    }
    rxItem.ApplyProjectileArcLimits(AimAt(0.4f), xDirection, xOrientation, false, false);
    EXPECT_NEAR(PitchOf(xDirection), -0.5f, 1e-4f) << "no preview: the control stays";
    Tolva_Matrix_3x3 xControl;
    rxItem.GetArcAimOrientation(xControl);
    EXPECT_NEAR(PitchOf(xControl.GetColumn(2)), -0.5f, 1e-4f);
}

// A quick throw ignores the limits and the control: the quick-throw pitch,
// plus the aim pitch when the type says so. A type without a throwable part
// throws along the aim.
TEST_F(ZT_ArcTest, QuickThrowPitch)
{
    Item& rxItem = Make(kuGrenade);
    Tolva_Vector_3 xDirection;
    Tolva_Matrix_3x3 xOrientation;
    rxItem.ApplyProjectileArcLimits(AimAt(-0.2f), xDirection, xOrientation, true, false);
    EXPECT_NEAR(PitchOf(xDirection), 20.0f * kfDeg, 1e-4f);
    auto* pxThrowable = const_cast<ZT_ActiveType_Throwable*>(rxItem.CurrentActiveType()->GetThrowable());
    pxThrowable->m_bSwitch = true;
    rxItem.ApplyProjectileArcLimits(AimAt(-0.2f), xDirection, xOrientation, true, false);
    EXPECT_NEAR(PitchOf(xDirection), 20.0f * kfDeg - 0.2f, 1e-4f);
    pxThrowable->m_bSwitch = false;

    Item& rxLauncher = Make(kuLauncher);
    Tolva_Vector_3 const xAim = AimAt(1.2f, 0.5f);
    rxLauncher.ApplyProjectileArcLimits(xAim, xDirection, xOrientation, false, true);
    EXPECT_FLOAT_EQ(xDirection.y, xAim.y);
    EXPECT_NEAR(xOrientation.GetColumn(2).y, xAim.y, 1e-5f);
}

// A thrower given a target 10 away at its own height (drop -1, the aim
// point is 1 above the target) with gravity 9.81 and apex 2: flight time
// sqrt(4/9.81) + sqrt(2/9.81), vertical speed -sqrt(2 x 9.81 x 2). Without a
// target or gravity the velocity is zero.
TEST_F(ZT_ArcTest, TargetVelocity)
{
    Item& rxItem = Make(kuGrenade);
    m_xHolder.m_xShot = Tolva_Vector_3(1.0f, -2.0f, 3.0f);
    m_xHolder.m_xTarget = Tolva_Vector_3(11.0f, -2.0f, 3.0f);
    m_xHolder.m_bTarget = true;
    Tolva_Vector_3 xLaunch, xSpawn, xVelocity(5.0f, 5.0f, 5.0f);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Quat xSpawnOrientation;
    rxItem.ProjectileSpawnValues(9.81f, 2.0f, xLaunch, xOrientation, xSpawn, xSpawnOrientation, xVelocity, false);
    float const fTime = std::sqrt(4.0f / 9.81f) + std::sqrt(2.0f / 9.81f);
    EXPECT_FLOAT_EQ(xLaunch.x, 1.0f) << "the launch position is the shot origin";
    EXPECT_NEAR(xVelocity.x, 10.0f / fTime, 1e-4f);
    EXPECT_NEAR(xVelocity.y, -std::sqrt(39.24f), 1e-4f);
    EXPECT_NEAR(xVelocity.z, 0.0f, 1e-6f);

    m_xHolder.m_xTarget = Tolva_Vector_3(1.0f, 10.0f, 3.0f); // the aim point 11 below the launch
    rxItem.ProjectileSpawnValues(9.81f, 2.0f, xLaunch, xOrientation, xSpawn, xSpawnOrientation, xVelocity, false);
    EXPECT_NEAR(xVelocity.y, -std::sqrt(2.0f * 9.81f * 2.0f), 1e-4f) << "apex 2 stays above a drop of 11";
    for (bool bTarget : {false, true})
    {
        m_xHolder.m_bTarget = bTarget;
        xVelocity = Tolva_Vector_3(5.0f, 5.0f, 5.0f);
        rxItem.ProjectileSpawnValues(bTarget ? 0.0f : 9.81f, 2.0f, xLaunch, xOrientation, xSpawn, xSpawnOrientation, xVelocity, false);
        EXPECT_EQ(xVelocity.x, 0.0f);
        EXPECT_EQ(xVelocity.y, 0.0f);
    }
}
// A firearm's hold asks for the preview only for a launcher that is aimed
// (aiming state 2) or held in the off-hand; its shot releases the arc shown
// and a reload ends it.
TEST_F(ZT_ArcTest, FirearmHoldRequestsTheLaunchersArc)
{
    struct Case
    {
        unsigned int m_uType, m_uAiming;
        int m_iArc;
    };
    Case const axCases[] = {{kuLauncher, 2, Item::ZT_ARCSTATE_START},         {kuLauncher, 0, Item::ZT_ARCSTATE_NONE},
                            {kuLauncher, 3, Item::ZT_ARCSTATE_NONE},          {kuOffHandLauncher, 0, Item::ZT_ARCSTATE_START},
                            {kuRifle, 2, Item::ZT_ARCSTATE_NONE}};
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType);
        ASSERT_NE(rxItem.GetFirearm(), nullptr);
        m_xHolder.m_uAiming = rxCase.m_uAiming;
        rxItem.GetFirearm()->ThreadedHoldWork();
        EXPECT_EQ(rxItem.GetArcState(), rxCase.m_iArc) << std::hex << rxCase.m_uType << " aiming " << rxCase.m_uAiming;
    }
    Item& rxLauncher = Make(kuLauncher);
    m_xHolder.m_uAiming = 2;
    rxLauncher.GetFirearm()->ThreadedHoldWork();
    rxLauncher.GetFirearm()->ExecuteState(ZT_ITEMSTATE_FIRE);
    EXPECT_EQ(rxLauncher.GetArcState(), Item::ZT_ARCSTATE_RELEASE);
    rxLauncher.GetFirearm()->EnterState(ZT_ITEMSTATE_RELOAD);
    EXPECT_EQ(rxLauncher.GetArcState(), Item::ZT_ARCSTATE_NONE);
}
} // namespace zt_arc_test
