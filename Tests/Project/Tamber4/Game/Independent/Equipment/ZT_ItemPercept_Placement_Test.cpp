/*
 * Checks the placement side of an item percept: aiming arc, trap ghosts and their wire, validity
 * effects, albedo override and action indication. Each percept is built with its own owner and
 * inventory, as the master client's copy or a remote one. Trails and HUD calls are recorded by the
 * installed neighbours, effect creation, moves and stops by a particle host, and drawing by the
 * animation system's render list. The override and the indicated action are static state shared by
 * the percepts, so setup ends a leftover indication and teardown destroys the percepts before the
 * neighbours are removed.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_itempercept_placement_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using P = ZT_ItemPercept;

constexpr unsigned int kuTripmine = 0xAA000001u, kuSpike = 0xAA000002u, kuLandmine = 0xAA000003u;
constexpr unsigned int kuMineSkin = 0xAB000001u, kuSpikeSkin = 0xAB000002u, kuWire = 0xAB000003u;
constexpr unsigned int kuValidFx = 0xAB000010u, kuInvalidFx = 0xAB000011u, kuLandmineSkin = 0xAB000004u;
constexpr unsigned int kuVisibleBlueprintType = 0xF36E87CBu, kuVisibleOneHash = 0xB6BCC2D5u, kuSkinHash = 0x0035E57Du;
constexpr unsigned int kuSpikeSwitch = 0xC6C4C4A2u, kuWireModelHash = 0xD3A4E3BDu, kuWiredHash = 0x3A2F9EB5u;
constexpr float kfMineHeight = 0.2f, kfSpikeHeight = 0.5f;

// Records the trails and the HUD's indications; the HUD indicates while told.
struct World final : ZT_ItemPercept_Neighbours
{
    // Holds up to two points by value, while m_uCount keeps the count that was passed, even if it
    // was larger.
    struct Trail
    {
        unsigned int m_uHandle, m_uCount;
        float m_fAlpha;
        Tolva_Vector_3 m_axPath[2];
    };
    void SetEffectTrail(unsigned int uHandle, Tolva_Vector_3 const* pxPath, unsigned int uCount, float fAlpha) override
    {
        Trail xTrail{uHandle, uCount, fAlpha, {}};
        // Points are copied because the caller's array need not outlive the call. The second bound
        // protects the two-element array.
        for (unsigned int u = 0; u < uCount && u < 2; ++u)
            xTrail.m_axPath[u] = pxPath[u];
        m_axTrails.push_back(xTrail);
    }
    void StartHudIndication(unsigned int uCategory, float, float) override { m_auStarted.push_back(uCategory); }
    void EndHudIndication(unsigned int uCategory) override { m_auEnded.push_back(uCategory); }
    // Set by hand in the tests and not tied to the start and end calls, so the HUD can be made to
    // lag behind an end request.
    bool IsHudIndicating() const override { return m_bIndicating; }
    Trail const* LastTrail(unsigned int uHandle) const
    {
        // Searches from the newest entry back, as a handle gets a new entry with each update. The
        // returned pointer is good only until the next trail is recorded, since the vector may
        // then move its storage.
        for (auto it = m_axTrails.rbegin(); it != m_axTrails.rend(); ++it)
            if (it->m_uHandle == uHandle)
                return &*it;
        return nullptr;
    }
    std::vector<Trail> m_axTrails;
    std::vector<unsigned int> m_auStarted, m_auEnded;
    bool m_bIndicating = false;
};

class ZT_ItemPerceptPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint& rxTripmine = zt_equipment_testtypes::ItemType(kuTripmine, 0, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(rxTripmine, kuWiredHash, true);
        Set(rxTripmine, kuWireModelHash, kuWire);
        Set(rxTripmine, 0xCB60F98Eu, kuValidFx);
        Set(rxTripmine, 0x0D9CB9C9u, kuInvalidFx);
        Set(rxTripmine, 0xA5C40D46u, kfMineHeight);
        Set(rxTripmine, 0x0E631C6Eu, kfSpikeHeight);
        // Links the spike as visible index 1. Index 0 is the tripmine's own visible blueprint,
        // added next under the item's hash.
        Set(rxTripmine, kuVisibleOneHash, kuSpike);
        Set(tolva_testblueprints::Add(kuVisibleBlueprintType, kuTripmine), kuSkinHash, kuMineSkin);
        Tolva_Blueprint& rxSpike = tolva_testblueprints::Add(kuVisibleBlueprintType, kuSpike);
        Set(rxSpike, kuSkinHash, kuSpikeSkin);
        Set(rxSpike, kuSpikeSwitch, true);
        zt_equipment_testtypes::ItemType(kuLandmine, 0, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(tolva_testblueprints::Add(kuVisibleBlueprintType, kuLandmine), kuSkinHash, kuLandmineSkin);
        m_xHost.AddTemplate(kuValidFx, false);
        m_xHost.AddTemplate(kuInvalidFx, false);
        Store::InitialiseStatic();
        // Installed before the first percept is made, because the check that follows already asks
        // the HUD whether it is indicating.
        ZT_ItemPercept_Neighbours::Set(&m_xWorld);
        // An indication another test left is over (the HUD is not indicating).
        EXPECT_TRUE(Make(kuLandmine, true).HasActionIndicationFinished());
        // The percept used for that check is dropped again. Inventories go before owners, since
        // each was built on a reference to its owner.
        m_apxInventories.clear();
        m_apxOwners.clear();
    }
    void TearDown() override
    {
        // Destroys the percepts while the recorder is still installed, so calls made on their way
        // out still have somewhere to go.
        m_apxInventories.clear();
        ZT_ItemPercept_Neighbours::Set(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_Animation_System::Test_Reset();
        // Game time is global and the arc test moves it to 0.3, so it goes back to 0 for the next
        // test.
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    // A client copy's item: the master copy when asked, else a remote one.
    P& Make(unsigned int uType, bool bMaster, unsigned int uGuid = 4700u)
    {
        // Owners and inventories are held by pointer, so a growing vector does not move them.
        // Percepts from earlier calls stay valid, which lets a test use a remote and a master
        // percept side by side.
        m_apxOwners.push_back(std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, uGuid));
        auto pxInventory = std::make_unique<ZT_Inventory>(*m_apxOwners.back(), bMaster);
        pxInventory->Initialise(nullptr, 1.0f);
        pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_ActiveItem& rxItem = *dynamic_cast<ZT_ActiveItem*>(pxInventory->GetActiveItem(uType, false));
        rxItem.Initialise(false);
        // Only the pointer moves; the inventory and the item inside it stay where they are, so
        // rxItem can still be used below.
        m_apxInventories.push_back(std::move(pxInventory));
        return *dynamic_cast<P*>(rxItem.GetPercept());
    }
    // The height is fixed at 1, which the expected trail heights subtract from.
    static Tolva_Vector_3 At(float fX) { return Tolva_Vector_3(fX, 1.0f, 0.0f); }

    Tolva_PFX_EffectTestHost::RecordingHost m_xHost;
    World m_xWorld;
    // Declared before the inventories, so the owners are destroyed after them when the fixture
    // goes.
    std::vector<std::unique_ptr<ZT_ClientEntity_PhysicalObject>> m_apxOwners;
    std::vector<std::unique_ptr<ZT_Inventory>> m_apxInventories;
};

// Only the master client's percept makes an arc; it fades in from 0.01 at
// the frame's pace while the state runs, fades out when told, and goes.
TEST_F(ZT_ItemPerceptPlacementTest, ArcOnlyOnTheMasterClient)
{
    ZT_Projectile_Arc_Data xData;
    xData.m_fLaunchVelocity = 10.0f;
    xData.m_afPitch[1] = -1.0f;
    xData.m_afPitch[2] = 1.0f;
    // Gets another GUID than the default one of the master's owner, so the two owners stay
    // distinct.
    P& rxRemote = Make(kuLandmine, false, 4800u);
    rxRemote.StartAimingArc(xData, At(0.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(rxRemote.GetAimingArc(), nullptr);

    P& rxMaster = Make(kuLandmine, true);
    rxMaster.StartAimingArc(xData, At(0.0f), Tolva_Matrix_3x3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    ASSERT_NE(rxMaster.GetAimingArc(), nullptr);
    EXPECT_EQ(rxMaster.GetAimingArc()->GetFadeState(), ZT_Projectile_Arc::FADE_IN);
    EXPECT_FLOAT_EQ(rxMaster.GetAimingArc()->GetAlpha(), 0.01f);
    // The clock has to move before the state runs, as the fade is driven by elapsed game time. A
    // full fade takes 0.75, so 0.3 adds 0.4 and the alpha becomes 0.41.
    Tolva_TimersTestAccess::SetGameTime(0.3f);
    rxMaster.ExecuteState(ZT_ITEMSTATE_HOLD);
    EXPECT_NEAR(rxMaster.GetAimingArc()->GetAlpha(), 0.01f + 0.3f / 0.75f, 1e-5f);
    EXPECT_GE(rxMaster.GetAimingArc()->GetPointCount(), ZT_Projectile_Arc::kuMinPoints) << "the state's frame sweeps the arc";
    // Fading only switches the state and leaves the arc in place; it takes the destroy call below
    // to remove it.
    rxMaster.FadeAimingArc();
    EXPECT_EQ(rxMaster.GetAimingArc()->GetFadeState(), ZT_Projectile_Arc::FADE_OUT);
    rxMaster.DestroyAimingArc();
    EXPECT_EQ(rxMaster.GetAimingArc(), nullptr);
}

// A wired trap's parts: the first part's ghost, the next part's ghost with
// its wire from there, and at the third part the second part's ghost takes
// the first's place with the mine's model while the next shows the spike.
TEST_F(ZT_ItemPerceptPlacementTest, WiredTrapGhostChain)
{
    P& rxPercept = Make(kuTripmine, true);
    // Created up front so that the end of the test can show the ghosts' destruction stopping these
    // effects too.
    rxPercept.CreatePlacementValidityPFX();
    // The same call serves each part of the trap. With no ghost yet it makes the first one, from
    // visible index 0.
    rxPercept.CreateGhostTripmine();
    ASSERT_NE(rxPercept.GetGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetGhost()->GetModel(), kuMineSkin);
    EXPECT_EQ(rxPercept.GetTripmineGhost(), nullptr);
    EXPECT_EQ(P::CurrentAlbedoModifierItem(), rxPercept.GetGhost());
    EXPECT_TRUE(rxPercept.HasFlag(P::FLAG_STOWED)) << "the model in hand is stowed while its ghost shows";
    // Moves whichever part is being placed: the first ghost while it stands alone, the next part's
    // ghost once there is one.
    rxPercept.UpdateCurrentTrap(At(1.0f), Tolva_Matrix_3x3());
    EXPECT_FLOAT_EQ(rxPercept.GetGhost()->GetPosition().x, 1.0f);

    // The first part is down: the spike is next.
    rxPercept.RequestTripmineSpikeAttachment();
    EXPECT_EQ(rxPercept.GetCurrentVisibleIndex(), 1u) << "stowed: the current index follows the request";
    EXPECT_FALSE(rxPercept.HasFlag(P::FLAG_WAS_SPIKE));
    // A first ghost exists now, so this call adds the second one and starts its wire at the
    // first's position, x = 1.
    rxPercept.CreateGhostTripmine();
    ASSERT_NE(rxPercept.GetTripmineGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetTripmineGhost()->GetModel(), kuSpikeSkin);
    EXPECT_FLOAT_EQ(rxPercept.GetTripmineGhost()->GetWireStartPosition().x, 1.0f);
    Tolva_Vector_3 xWireStart;
    Tolva_Matrix_3x3 xWireOrientation;
    rxPercept.GetCurrentWireStartPosition(xWireStart, xWireOrientation);
    EXPECT_FLOAT_EQ(xWireStart.x, 1.0f);
    // The wire now spans from x = 1 to x = 4, with only its far end following the placement.
    rxPercept.UpdateCurrentTrap(At(4.0f), Tolva_Matrix_3x3());
    EXPECT_FLOAT_EQ(rxPercept.GetTripmineGhost()->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(rxPercept.GetGhost()->GetPosition().x, 1.0f) << "the placed part's ghost stays";
    // Every frame the next part follows, the placed part's ghost and the wire
    // draw (rendering hides the wire until the next update).
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        // Empties the render list so that each frame is counted alone; otherwise the second pass
        // would find four entries.
        Tolva_Animation_System::Test_Reset();
        rxPercept.UpdateCurrentTrap(At(4.0f), Tolva_Matrix_3x3());
        rxPercept.Render(true);
        ASSERT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 2u) << "frame " << iFrame;
        EXPECT_EQ(Tolva_Animation_System::GetRenderListAnimation(1), rxPercept.GetTripmineGhost()->GetWireAnimation());
        // Rendering has just hidden the wire, so the update at the top of the loop is what brings
        // it back for the second frame.
        EXPECT_FALSE(rxPercept.GetTripmineGhost()->IsWireVisible());
    }

    // The third part begins at the second.
    rxPercept.CreateGhostTripmine();
    ASSERT_NE(rxPercept.GetGhost(), nullptr);
    // The ghosts stood at 1 and 4 before the third call. The first slot now holds the part at 4,
    // and the spike's slot is filled anew for the part to come.
    EXPECT_FLOAT_EQ(rxPercept.GetGhost()->GetPosition().x, 4.0f);
    EXPECT_EQ(rxPercept.GetGhost()->GetModel(), kuMineSkin);
    EXPECT_EQ(P::CurrentAlbedoModifierItem(), rxPercept.GetGhost());
    ASSERT_NE(rxPercept.GetTripmineGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetTripmineGhost()->GetModel(), kuSpikeSkin);
    // No further request was made: once the spike is current it stays so for later parts.
    EXPECT_EQ(rxPercept.GetCurrentVisibleIndex(), 1u);

    // One call ends the whole placement: both ghosts, the override, the validity effects and the
    // requested and current part indices.
    rxPercept.DestroyGhostTripmine();
    EXPECT_EQ(rxPercept.GetGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetTripmineGhost(), nullptr);
    EXPECT_EQ(P::CurrentAlbedoModifierItem(), nullptr);
    EXPECT_EQ(rxPercept.GetValidEffect(), 0u);
    EXPECT_EQ(rxPercept.GetCurrentVisibleIndex(), 0u);
    EXPECT_EQ(rxPercept.GetRequestedVisibleIndex(), 0u);
}

// The validity effects follow the wire lowered by each end's height (a
// spike's or an ordinary part's): the valid one shows the 2-point path while
// the placement is valid and the invalid one is fully transparent, and the
// other way round.
TEST_F(ZT_ItemPerceptPlacementTest, ValidityEffectsFollowTheFlag)
{
    P& rxPercept = Make(kuTripmine, true);
    rxPercept.CreatePlacementValidityPFX();
    unsigned int const uValid = rxPercept.GetValidEffect(), uInvalid = rxPercept.GetInvalidEffect();
    ASSERT_NE(uValid, 0u);
    ASSERT_NE(uInvalid, 0u);
    EXPECT_EQ(m_xHost.m_xCreated[0].m_usFlags, P::kuPlacementEffectFlags);
    // Running both values makes each effect take its turn at alpha 1 and at alpha 0.
    for (bool bValid : {true, false})
    {
        rxPercept.SetPlacementValid(bValid);
        // The flags say which end is a spike: not the start at x = 0, but the target at x = 3. The
        // path begins at the target, so its first height is 1 - 0.5 = 0.5 and its second 1 - 0.2 =
        // 0.8.
        rxPercept.UpdatePlacementValidityPFXPosition(At(0.0f), At(3.0f), false, true);
        World::Trail const* pxShown = m_xWorld.LastTrail(bValid ? uValid : uInvalid);
        World::Trail const* pxHidden = m_xWorld.LastTrail(bValid ? uInvalid : uValid);
        // LastTrail returns null for a handle without a trail, so both pointers are checked before
        // they are read.
        ASSERT_TRUE(pxShown && pxHidden);
        EXPECT_FLOAT_EQ(pxShown->m_fAlpha, 1.0f) << bValid;
        EXPECT_FLOAT_EQ(pxHidden->m_fAlpha, 0.0f) << bValid;
        ASSERT_EQ(pxShown->m_uCount, 2u);
        EXPECT_FLOAT_EQ(pxShown->m_axPath[0].x, 3.0f) << "the path runs from the target";
        EXPECT_FLOAT_EQ(pxShown->m_axPath[0].y, 1.0f - kfSpikeHeight);
        EXPECT_FLOAT_EQ(pxShown->m_axPath[1].y, 1.0f - kfMineHeight);
        // The last move the host holds belongs to the effect being shown, and it goes to the
        // target end.
        EXPECT_EQ(m_xHost.m_uMovedHandle, bValid ? uValid : uInvalid);
        EXPECT_FLOAT_EQ(m_xHost.m_xMovedTo.x, 3.0f);
    }
    rxPercept.StopPlacementValidityPFX();
    EXPECT_EQ(rxPercept.GetValidEffect(), 0u);
    // One stop for each of the two effects.
    EXPECT_EQ(m_xHost.m_xStops.size(), 2u);
}

// The albedo override answers only for the newest ghost's own animation,
// and never outlives it: a percept that goes takes its override with it.
TEST_F(ZT_ItemPerceptPlacementTest, AlbedoOverrideFollowsTheNewestGhost)
{
    P& rxPercept = Make(kuLandmine, true);
    rxPercept.CreateGhostTrap();
    ASSERT_NE(rxPercept.GetGhost(), nullptr);
    rxPercept.UpdateCurrentTrap(At(2.0f), Tolva_Matrix_3x3());
    Tolva_Animation const* pxGhost = rxPercept.GetGhost()->GetAnimation();
    ASSERT_NE(pxGhost, nullptr);
    // Belongs to no ghost, so the override has to refuse it and leave the colour at 0.5.
    Tolva_Animation xOther;
    Tolva_RGBA xColour(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(P::SetAlbedoModifier(&xOther, 0, xColour));
    EXPECT_FLOAT_EQ(xColour.r, 0.5f);
    // The ghost's own animation is accepted and red goes from 0.5 to 1, a change the grey starting
    // colour makes visible.
    EXPECT_TRUE(P::SetAlbedoModifier(pxGhost, 0, xColour));
    EXPECT_FLOAT_EQ(xColour.r, 1.0f);

    rxPercept.Render(true);
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u);
    rxPercept.Render(false);
    // The list was not reset between the two calls, so a ghost drawn by the second one would have
    // made this 2.
    EXPECT_EQ(Tolva_Animation_System::GetNumRenderListEntries(), 1u) << "drawn only in hand";

    // Destroyed in the middle of the test because the override is static and can still be queried
    // with no percept left.
    m_apxInventories.clear();
    EXPECT_EQ(P::CurrentAlbedoModifierItem(), nullptr) << "the percept's destruction ends the override";
    EXPECT_FALSE(P::SetAlbedoModifier(pxGhost, 0, xColour));
}

// A remote percept shows no ghost and starts no indication, but a new
// indication anywhere ends the running one; the record clears only once the
// HUD has finished.
TEST_F(ZT_ItemPerceptPlacementTest, ActionIndicationIsTheMasterClients)
{
    P& rxRemote = Make(kuLandmine, false, 4800u);
    rxRemote.CreateGhostTrap();
    EXPECT_EQ(rxRemote.GetGhost(), nullptr);

    P& rxMaster = Make(kuLandmine, true);
    EXPECT_TRUE(rxMaster.HasActionIndicationFinished()) << "nothing recorded";
    // The master's start does two things: it tells the HUD and it records category 18 in the
    // shared state.
    rxMaster.StartIndicatingAction(18u, 1.0f, 2.0f);
    EXPECT_EQ(m_xWorld.m_auStarted, std::vector<unsigned int>{18u});
    EXPECT_EQ(P::CurrentIndicatedAction(), 18u);
    rxRemote.StartIndicatingAction(11u, 1.0f, 2.0f);
    EXPECT_EQ(m_xWorld.m_auEnded, std::vector<unsigned int>{18u}) << "the remote ends the running one";
    EXPECT_EQ(m_xWorld.m_auStarted.size(), 1u) << "and starts none";
    // The remote's call neither wrote its own 11 nor cleared the record, so the shared state still
    // names the master's action.
    EXPECT_EQ(P::CurrentIndicatedAction(), 18u);

    // While the HUD is busy the query answers false and leaves the record alone.
    m_xWorld.m_bIndicating = true;
    EXPECT_FALSE(rxMaster.HasActionIndicationFinished());
    rxMaster.EndIndicatingCurrentAction();
    EXPECT_EQ(P::CurrentIndicatedAction(), 18u) << "ending keeps the record";
    m_xWorld.m_bIndicating = false;
    // This query has a side effect: when it answers true it also resets the record to 0. The
    // fixture's setup relies on that to drop an indication left by an earlier test.
    EXPECT_TRUE(rxMaster.HasActionIndicationFinished());
    EXPECT_EQ(P::CurrentIndicatedAction(), 0u);
}
// Entering the stowed state ends a placeable's placement (ghosts, wire,
// effects) and the running indication.
TEST_F(ZT_ItemPerceptPlacementTest, StowingEndsThePlacement)
{
    // Builds up both ghosts, the wire, the effects and an indication, so that the single state
    // change below has each of them to end.
    P& rxPercept = Make(kuTripmine, true);
    rxPercept.CreatePlacementValidityPFX();
    rxPercept.CreateGhostTripmine();
    rxPercept.RequestTripmineSpikeAttachment();
    rxPercept.CreateGhostTripmine();
    rxPercept.StartIndicatingAction(11u, 0.0f, 0.0f);
    ASSERT_NE(rxPercept.GetTripmineGhost(), nullptr);
    rxPercept.EnterState(ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(rxPercept.GetGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetTripmineGhost(), nullptr);
    EXPECT_EQ(rxPercept.GetValidEffect(), 0u);
    EXPECT_EQ(P::CurrentAlbedoModifierItem(), nullptr);
    // Exactly one end call, for the category started above.
    EXPECT_EQ(m_xWorld.m_auEnded, std::vector<unsigned int>{11u});
    m_xWorld.m_auEnded.clear();
    // Also clears the shared record, so category 11 does not carry over into another test.
    EXPECT_TRUE(rxPercept.HasActionIndicationFinished());
}
} // namespace zt_itempercept_placement_test
