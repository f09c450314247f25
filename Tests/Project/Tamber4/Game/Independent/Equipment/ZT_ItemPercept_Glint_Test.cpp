/*
 * Checks how an item percept starts, keeps, updates and stops its glint, with effect creation and
 * control replaced by a recorder. The fixture registers one firearm with a glint effect and marker
 * and one without, and a helper puts either into a fresh inventory and returns its percept. What
 * the percept asks of its neighbours lands in the recorder, which hands out handles, logs the
 * calls and tracks which handles are live. The tests compare those logs with the percept's
 * getters. Percepts have to be destroyed while the recorder is still installed, because their end
 * can stop a glint.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace zt_itemperceptglint_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using P = ZT_ItemPercept;

constexpr unsigned int kuRifle = 0xA9100001u, kuBare = 0xA9100002u, kuRounds = 0xA9100010u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuSemiHash = 0x2E8CBEF5u;
constexpr unsigned int kuGlintHash = 0x2411959Cu, kuGlint = 0xC1000001u, kuOtherGlint = 0xC1000002u;
constexpr unsigned int kuGlintMarkerHash = 0xD5A142BEu, kuGlintMarker = 0xC1000003u, kuDefaultGlintMarker = 0x05DE24EAu;
constexpr unsigned int kuOwner = 4900u;

// The effects the glint makes, live until stopped; markers are found only
// where the test says.
struct World final : ZT_ItemPercept_Neighbours
{
    // One creation by either route. bGlint tells the routes apart, since a plain effect has no age
    // or limit and carries zeros there.
    struct Made
    {
        unsigned int uHandle, uEffect;
        float fAge, fLimit, fScale;
        bool bGlint;
    };
    // One update of a live glint. bMoved holds whether a position was passed, as the pointer
    // itself may not outlive the call.
    struct Setting
    {
        unsigned int uHandle;
        float fAge, fScale;
        bool bMoved;
    };
    bool HasAttachmentManager(ZT_ItemPercept const&) const override { return true; }
    unsigned int AddAttachment(ZT_ItemPercept const&, unsigned int, unsigned int uID, unsigned int, unsigned int) override { return uID; }
    bool MarkerLocation(ZT_ItemPercept const&, unsigned int, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                        Tolva_Matrix_3x3&) const override
    {
        // The position is written even for an absent marker, so the return value alone says
        // whether it was found.
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return m_xMarkers.count(uMarker) != 0;
    }
    unsigned int CreateGlint(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, float fAge, float fLimit,
                             float fScale, unsigned int) override
    {
        // The increment comes first, so the first handle is 1 and 0 stays free to mean that the
        // percept keeps no glint.
        m_axMade.push_back({++m_uLast, uEffect, fAge, fLimit, fScale, true});
        m_xLive.insert(m_uLast);
        return m_uLast;
    }
    unsigned int CreateScaledEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, float fScale,
                                    unsigned int) override
    {
        m_axMade.push_back({++m_uLast, uEffect, 0.0f, 0.0f, fScale, false});
        m_xLive.insert(m_uLast);
        return m_uLast;
    }
    void SetGlint(unsigned int uHandle, Tolva_Vector_3 const* pxPosition, Tolva_Matrix_3x3 const&, float fAge, float fScale) override
    {
        m_axSet.push_back({uHandle, fAge, fScale, pxPosition != nullptr});
    }
    bool GlintAlive(unsigned int uHandle) const override { return m_xLive.count(uHandle) != 0; }
    void StopGlint(unsigned int uHandle) override
    {
        m_auStopped.push_back(uHandle);
        // From here GlintAlive answers false for this handle. A test can also empty the set
        // directly, to play an effect that ended without being stopped.
        m_xLive.erase(uHandle);
    }
    void GlintSteps(float& rfFade, float& rfGrow) const override
    {
        // The two steps differ, so a percept that grew by the fade step, or faded by the grow
        // step, would miss the expected ages.
        rfFade = 0.5f;
        rfGrow = 0.25f;
    }
    bool IsAdversarialMultiplayer() const override { return m_bAdversarial; }

    std::set<unsigned int> m_xMarkers{kuGlintMarker, kuDefaultGlintMarker};
    std::set<unsigned int> m_xLive;
    std::vector<Made> m_axMade;
    std::vector<Setting> m_axSet;
    std::vector<unsigned int> m_auStopped;
    unsigned int m_uLast = 0;
    bool m_bAdversarial = false;
};

class ZT_ItemPerceptGlintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ammunition type is registered first, as both firearms name it as their default, and
        // the store is initialised only after all three types exist.
        zt_equipment_testtypes::ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO);
        Tolva_Blueprint& rxRifle = Firearm(kuRifle);
        Set(rxRifle, kuGlintHash, kuGlint);
        Set(rxRifle, kuGlintMarkerHash, kuGlintMarker);
        // Same firearm settings but no glint entries, which leaves this type with no effect and
        // with the default marker.
        Firearm(kuBare);
        Store::InitialiseStatic();
        ZT_ItemPercept_Neighbours::Set(&m_xWorld);
        m_xOwner.InitialiseHealth(100.0f);
    }
    void TearDown() override
    {
        // The inventory goes first, taking the percept with it, so a glint stopped by that
        // destruction still reaches the recorder.
        m_pxInventory.reset();
        ZT_ItemPercept_Neighbours::Set(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    static Tolva_Blueprint& Firearm(unsigned int uHash)
    {
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uHash, 0, ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL);
        Set(rxBP, kuMagazineHash, 5);
        Set(rxBP, kuDefaultAmmoHash, kuRounds);
        Set(rxBP, kuSemiHash, true);
        return rxBP;
    }
    // An AI's client copy of the item.
    P& Percept(unsigned int uType)
    {
        // Replacing the inventory destroys the previous one, so a percept reference from an
        // earlier call is no longer valid after this.
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, false);
        m_pxInventory->Initialise(nullptr, 1.0f);
        m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        // Both casts are dereferenced unchecked: uType has to be an active item type whose item
        // has an item percept.
        ZT_ActiveItem& rxItem = *dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(uType, false));
        rxItem.Initialise(false);
        return *dynamic_cast<P*>(rxItem.GetPercept());
    }

    World m_xWorld;
    ZT_ClientEntity_PhysicalObject m_xOwner{ZT_ClientEntity_PhysicalObject::kusClassID, kuOwner};
    std::unique_ptr<ZT_Inventory> m_pxInventory;
};

// What a start makes and whether the percept keeps it: a glint effect
// standing at the strength (0 and grown later when it has no lifetime), a
// plain one for a negative strength; kept without a lifetime or in
// adversarial play.
TEST_F(ZT_ItemPerceptGlintTest, AStartMakesTheGlintAndKeepsOnlyAGlintWithoutALifetime)
{
    // The first four columns after the braces open are the call's arguments, followed by the play
    // mode and the expected results. A uEffect of 0 leaves the choice to the item type, which
    // gives kuGlint for the rifle.
    struct Case
    {
        float fStrength, fSpread, fLifetime;
        unsigned int uEffect;
        bool bAdversarial;
        bool bGlint;
        unsigned int uMade;
        float fAge;
        bool bKept;
    } const axCases[] = {
        {0.6f, 2.0f, 0.25f, 0, false, true, kuGlint, 0.6f, false},          // a one-shot glint plays on its own
        {1.5f, 2.0f, 0.25f, 0, false, true, kuGlint, 1.0f, false},          // the strength is held to 1
        {0.6f, 3.0f, 0.0f, 0, false, true, kuGlint, 0.0f, true},            // a lasting glint starts dark and is kept
        {0.6f, 2.0f, 1.0f, 0, true, true, kuGlint, 0.6f, true},             // adversarial play keeps any
        {-1.0f, 1.0f, 0.0f, kuOtherGlint, false, false, kuOtherGlint, 0.0f, true}, // the sniper warning's plain glint
    };
    for (Case const& rxCase : axCases)
    {
        // Only the creations are cleared, so index 0 below belongs to this case. Handles keep
        // counting up across the cases.
        m_xWorld.m_axMade.clear();
        m_xWorld.m_bAdversarial = rxCase.bAdversarial;
        P& rxPercept = Percept(kuRifle);
        EXPECT_EQ(rxPercept.GetGlintMarkerID(), kuGlintMarker);
        EXPECT_TRUE(rxPercept.PlayGlintEffect(rxCase.fStrength, rxCase.fSpread, rxCase.fLifetime, rxCase.uEffect));
        ASSERT_EQ(m_xWorld.m_axMade.size(), 1u) << rxCase.fStrength << " " << rxCase.fLifetime;
        World::Made const& rxMade = m_xWorld.m_axMade[0];
        EXPECT_EQ(rxMade.bGlint, rxCase.bGlint);
        EXPECT_EQ(rxMade.uEffect, rxCase.uMade);
        EXPECT_FLOAT_EQ(rxMade.fAge, rxCase.fAge);
        EXPECT_FLOAT_EQ(rxMade.fScale, rxCase.fSpread);
        // The plain effect is created without a limit, so there is nothing to compare with the
        // lifetime.
        if (rxCase.bGlint)
            EXPECT_FLOAT_EQ(rxMade.fLimit, rxCase.fLifetime);
        EXPECT_EQ(rxPercept.IsGlintValidForUpdate(), rxCase.bKept);
    }
}

// Without an effect or a marker nothing shows; a new kept glint replaces
// the kept one, and stowing or losing the percept stops it.
TEST_F(ZT_ItemPerceptGlintTest, AKeptGlintIsReplacedAndStopsWithTheItem)
{
    EXPECT_FALSE(Percept(kuBare).PlayGlintEffect(0.5f, 1.0f, 0.0f, 0)) << "a firearm without a glint effect";
    EXPECT_EQ(Percept(kuBare).GetGlintMarkerID(), kuDefaultGlintMarker);
    // Removes the default marker as well, so there is no fallback to find.
    m_xWorld.m_xMarkers.clear();
    EXPECT_FALSE(Percept(kuRifle).PlayGlintEffect(0.5f, 1.0f, 0.0f, 0)) << "no glint marker to hang it on";
    // Covers both refusals above: each returned false before any effect was created.
    EXPECT_TRUE(m_xWorld.m_axMade.empty());
    m_xWorld.m_xMarkers.insert(kuGlintMarker);

    P& rxPercept = Percept(kuRifle);
    ASSERT_TRUE(rxPercept.PlayGlintEffect(0.5f, 1.0f, 0.0f, 0));
    unsigned int const uFirst = rxPercept.GetGlintEffect();
    // The replacement is a plain effect, which shows that the one kept slot serves both kinds.
    // Handle 1 is stopped and handle 2 takes its place.
    ASSERT_TRUE(rxPercept.PlayGlintEffect(-1.0f, 1.0f, 0.0f, kuOtherGlint));
    EXPECT_EQ(m_xWorld.m_auStopped, std::vector<unsigned int>{uFirst});
    unsigned int const uSecond = rxPercept.GetGlintEffect();
    EXPECT_NE(uSecond, uFirst);
    // This one gets handle 3 in the recorder, but the percept does not store it, so handle 2 is
    // still the one to stop later.
    ASSERT_TRUE(rxPercept.PlayGlintEffect(0.5f, 1.0f, 0.25f, 0)) << "a one-shot glint leaves the kept one";
    EXPECT_EQ(rxPercept.GetGlintEffect(), uSecond);

    rxPercept.EnterState(ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(m_xWorld.m_auStopped.back(), uSecond);
    EXPECT_FALSE(rxPercept.IsGlintValidForUpdate());

    ASSERT_TRUE(Percept(kuRifle).PlayGlintEffect(0.5f, 1.0f, 0.0f, 0));
    // Handle 4 by now. It is read before the inventory goes, because the percept cannot be asked
    // afterwards.
    unsigned int const uLast = m_xWorld.m_uLast;
    m_pxInventory.reset();
    EXPECT_EQ(m_xWorld.m_auStopped.back(), uLast) << "the percept's end stops its glint";
}

// A kept glint grows by the grow step up to the limit (held below 1), takes
// the value as its scale, fades by the fade step and stops at 0; an
// effect that ran out is forgotten.
TEST_F(ZT_ItemPerceptGlintTest, UpdatesGrowToTheLimitAndFadeOut)
{
    P& rxPercept = Percept(kuRifle);
    rxPercept.UpdateGlintEffect(1.0f, 1.0f, false);
    EXPECT_TRUE(m_xWorld.m_axSet.empty()) << "nothing kept, nothing updated";
    ASSERT_TRUE(rxPercept.PlayGlintEffect(0.8f, 1.0f, 0.0f, 0));
    unsigned int const uGlint = rxPercept.GetGlintEffect();
    // The glint starts at 0 despite its strength of 0.8, as it has no lifetime. Steps of 0.25 give
    // 0.25 and 0.5, then 0.75 is cut to the limit 0.6. With the limit at 2 it reaches 0.85, then
    // 1.10 is cut to 0.999 and stays there.
    float const afLimits[] = {0.6f, 0.6f, 0.6f, 2.0f, 2.0f, 2.0f};
    float const afAges[] = {0.25f, 0.5f, 0.6f, 0.85f, 0.999f, 0.999f};
    for (unsigned int u = 0; u < 6; ++u)
    {
        rxPercept.UpdateGlintEffect(afLimits[u], 4.0f, false);
        ASSERT_EQ(m_xWorld.m_axSet.size(), u + 1);
        EXPECT_EQ(m_xWorld.m_axSet.back().uHandle, uGlint);
        EXPECT_NEAR(m_xWorld.m_axSet.back().fAge, afAges[u], 1e-5f) << u;
        EXPECT_FLOAT_EQ(m_xWorld.m_axSet.back().fScale, 4.0f);
        EXPECT_TRUE(m_xWorld.m_axSet.back().bMoved) << "it follows its marker";
    }
    // With the fade flag set, 0.999 - 0.5 leaves 0.499 and the glint lives on. The second call
    // would go below 0, so the effect is stopped and the handle cleared.
    rxPercept.UpdateGlintEffect(0.0f, 4.0f, true);
    EXPECT_NEAR(rxPercept.GetGlintAge(), 0.499f, 1e-5f);
    EXPECT_TRUE(m_xWorld.m_auStopped.empty());
    rxPercept.UpdateGlintEffect(0.0f, 4.0f, true);
    EXPECT_EQ(m_xWorld.m_auStopped, std::vector<unsigned int>{uGlint});
    EXPECT_EQ(rxPercept.GetGlintEffect(), 0u);

    ASSERT_TRUE(rxPercept.PlayGlintEffect(0.8f, 1.0f, 0.0f, 0));
    // Ends the effect behind the percept's back: the handle is still stored but no longer alive,
    // which the next update has to notice.
    m_xWorld.m_xLive.clear();
    rxPercept.UpdateGlintEffect(1.0f, 1.0f, false);
    EXPECT_EQ(rxPercept.GetGlintEffect(), 0u) << "a glint the particle system ended is let go";
}

// The glint blueprint's steps, 1 and 1 without it.
TEST(ZT_ItemPerceptGlintNeighbours, StepsComeFromTheGlintBlueprint)
{
    // Uses the base implementation instead of the recorder. There is no fixture here, so the test
    // resets the blueprint system itself at the end.
    ZT_ItemPercept_Neighbours xDefault;
    float fFade = 0.0f, fGrow = 0.0f;
    xDefault.GlintSteps(fFade, fGrow);
    EXPECT_FLOAT_EQ(fFade, 1.0f);
    EXPECT_FLOAT_EQ(fGrow, 1.0f);
    // Added after the first query, so the second one also shows that the fallback of 1 and 1 is
    // not remembered.
    Tolva_Blueprint& rxBase = tolva_testblueprints::Add(0xC41C0D5Bu, Tolva_GetHashID("Base"));
    Set(rxBase, 0x0F94567Eu, 0.1f);
    Set(rxBase, 0x7216DA22u, 0.05f);
    xDefault.GlintSteps(fFade, fGrow);
    EXPECT_FLOAT_EQ(fFade, 0.1f);
    EXPECT_FLOAT_EQ(fGrow, 0.05f);
    Tolva_Blueprint_System::Reset();
}
} // namespace zt_itemperceptglint_test
