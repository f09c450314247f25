#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zt_serverentity_pickup_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Pickup = ZT_ServerEntity_Pickup;
using Bytes = std::vector<unsigned char>;

// The fixture adds the blueprints for the box, the flag and the marker. The rifle's is added only
// by the weapon case, so any other case that wants kuRifle has to add it first.
constexpr unsigned int kuAmmoBox = 0x91C0001u, kuFlag = 0x91C0002u, kuRifle = 0x91C0003u, kuMarker = 0x91C0004u;

// Players stand where a test puts them; the game mode is the test's.
class Players : public ZT_Pickup_Neighbours
{
public:
    // The search starts from the cap, so the result is never above it. With no players, or with
    // all of them farther off, the cap itself comes back: a player at the origin and a pickup at x
    // = 900 with a cap of 200 gives 200.
    float NearestPlayerDistance(Tolva_Vector_3 const& xAt, float fCap) const override
    {
        float fNearest = fCap;
        for (Tolva_Vector_3 const& rxPlayer : axPlayers)
        {
            Tolva_Vector_3 const xOffset = rxPlayer - xAt;
            fNearest = std::fmin(fNearest, std::sqrt(xOffset.Dot(xOffset)));
        }
        return fNearest;
    }
    unsigned int PlayerCount() const override { return static_cast<unsigned int>(axPlayers.size()); }
    // An index past the last player returns false and leaves rxOut as it was.
    bool PlayerActorPosition(unsigned int uIndex, Tolva_Vector_3& rxOut) const override
    {
        if (uIndex >= axPlayers.size())
            return false;
        rxOut = axPlayers[uIndex];
        return true;
    }
    unsigned int GameMode() const override { return uMode; }
    // Any team gets the same home and the call never fails, so a case can tell that a flag went
    // home by looking for x = 100.
    bool FlagStartPosition(unsigned int, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xFlagHome;
        return true;
    }
    float TeamFlagValue(unsigned int) const override { return 0.0f; }
    // Exactly one guid counts as a volume. The damage case sets it to 5600 and then hits the flag
    // from 5601 and from 5600 to tell the two apart.
    bool IsMultiDamageVolume(unsigned int uGuid) const override { return uGuid == uVolume; }
    unsigned int ContainerType(unsigned int) const override { return ~0u; }
    // The box and place asked about are ignored. The answer is whatever the case put in
    // bVolumeFree, and the call is counted so that a case can check that room was really tested.
    bool IsVolumeFree(Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, int) const override
    {
        ++uVolumeTests;
        return bVolumeFree;
    }
    // Mutable because IsVolumeFree is const in the interface but still has to count its calls.
    mutable unsigned int uVolumeTests = 0;
    bool bVolumeFree = true;

    std::vector<Tolva_Vector_3> axPlayers;
    unsigned int uMode = 0;
    Tolva_Vector_3 xFlagHome{100.0f, 0.0f, 100.0f};
    unsigned int uVolume = 0;
};

class ZT_ServerEntityPickupTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture is set up first, as the steps after it work on the server it provides. With
    // the clocks at zero, a pickup made straight away has an age equal to whatever local time the
    // case sets later.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The pickup class holds this pointer statically while m_xPlayers is a member of one test,
        // so TearDown has to clear it before the fixture goes.
        Pickup::SetNeighbours(&m_xPlayers);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_Blueprint& rxAmmo = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuAmmoBox);
        Set(rxAmmo, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_AMMO));
        // Thirty differs from the 5 that Make passes by default, which lets a case see whether the
        // quantity came from the blueprint or from the caller.
        Set(rxAmmo, Pickup::kuParamQuantity, 30);
        Tolva_Blueprint& rxFlag = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag);
        Set(rxFlag, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_FLAG));
        Tolva_Blueprint& rxMarker = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuMarker);
        Set(rxMarker, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_EFFECT_MARKER));
    }
    void TearDown() override
    {
        // Pickups are deleted while the neighbours, blueprints and server are still in place. The
        // list also holds those the game has marked destroyed, which is why a case may still ask
        // an evicted pickup whether IsDestroyed holds.
        for (Pickup* pxPickup : m_axMade)
            delete pxPickup;
        Pickup::SetNeighbours(nullptr);
        Tolva_Blueprint_System::Reset();
        // A set-off box's blast damage is held in the message buffer: give
        // it back to the network's pool before the pool goes, so no later
        // test finds the buffer naming freed messages.
        ZT_MessageBuffer::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Returns null when Create refuses. A guid is used up by each call, even a failed one, and the
    // pickup belongs to no team. With the default dropper a flag starts at its base; a dropper
    // guid makes it a dropped one.
    Pickup* Make(unsigned int uBlueprint, Tolva_Vector_3 const& xAt, int iQuantity = 5, bool bTransient = false,
                 unsigned int uDropper = Pickup::kuNoGuid)
    {
        Pickup* const pxPickup = Pickup::Create(m_uNextGuid++, xAt, Tolva_Matrix_3x3(), {}, {}, uBlueprint, iQuantity, Pickup::kuTeamNone,
                                                bTransient, true, uDropper, 0, 0);
        // A refused creation is not recorded, so loops over m_axMade need no null check.
        if (pxPickup)
            m_axMade.push_back(pxPickup);
        return pxPickup;
    }
    // Counts the entries of the dropped list that are not destroyed. Cases compare it with the
    // list's own GetCount to see that an evicted pickup has left the list as well.
    unsigned int LiveDropped() const
    {
        unsigned int uCount = 0;
        Pickup::GetDroppedList().ForEach([&](Pickup const* pxPickup) { uCount += pxPickup->IsDestroyed() ? 0u : 1u; });
        return uCount;
    }

    Players m_xPlayers;
    // Owns the pickups on the heap. One made by a direct Create, or by the game on an actor's
    // behalf, must be pushed here too or it is never deleted.
    std::vector<Pickup*> m_axMade;
    // Numbering starts at 9100, so 9099 can serve in the cases as a guid that no pickup has.
    unsigned int m_uNextGuid = 9100;
};

// Five pickups are made after the refused one: a box, a dropped flag, a flag at home, a marker and
// a transient box. Only the first box may count towards the dropped limit, hence the single live
// entry, while both flags are in the flag list.
TEST_F(ZT_ServerEntityPickupTest, CreateNeedsAPickupBlueprintAndCountsOnlyDroppedKinds)
{
    // No blueprint was added under this hash, so Create has nothing to build from.
    EXPECT_EQ(Make(0x91C0FFFu, {}), nullptr);
    EXPECT_EQ(Pickup::GetList().GetCount(), 0u) << "nothing made without a blueprint";
    Pickup* const pxAmmo = Make(kuAmmoBox, {});
    ASSERT_NE(pxAmmo, nullptr);
    EXPECT_EQ(pxAmmo->GetKind(), Pickup::KIND_AMMO);
    EXPECT_EQ(pxAmmo->GetPickupQuantity(), 5) << "the quantity given wins over the blueprint's";
    EXPECT_EQ(pxAmmo->GetStateBits() & Pickup::kucCreated, Pickup::kucCreated);
    EXPECT_EQ(pxAmmo->GetTeam(), Pickup::kuTeamNone);
    Pickup* const pxFlag = Make(kuFlag, {}, 1, false, 5501u);
    ASSERT_NE(pxFlag, nullptr);
    EXPECT_FALSE(pxFlag->IsFlagAtHome()) << "a dropped flag is away";
    EXPECT_EQ(Make(kuFlag, {})->IsFlagAtHome(), true) << "a flag nobody dropped is home";
    Make(kuMarker, {});
    Make(kuAmmoBox, {}, 5, true);
    EXPECT_EQ(LiveDropped(), 1u) << "flags, effect markers and transient pickups never count";
    EXPECT_EQ(Pickup::GetFlagList().GetCount(), 2u);
    // A transient pickup is left out of saved chunks as well as out of the dropped count.
    EXPECT_FALSE(Make(kuAmmoBox, {}, 5, true)->CanBeSavedToChunk());
}

// The 33rd dropped pickup first evicts the one whose age x nearest-player
// distance (capped at 200) is largest; flags are never evicted.
// What a server actor touching a pickup is told, and its taking, come from
// the pickup itself: a taken pickup is hidden, so it is not taken twice.
TEST_F(ZT_ServerEntityPickupTest, AnActorTouchesAndTakesTheRealPickup)
{
    ZT_Actor_Neighbours& rxActorWorld = ZT_Actor_Neighbours::Get();
    ZT_Actor_Neighbours::PickupFacts xFacts;
    EXPECT_FALSE(rxActorWorld.GetPickup(9099, xFacts)) << "no such pickup";
    // Create is called directly because Make passes kuTeamNone, and this case needs a flag of team
    // 2. The pickup must then be handed to m_axMade by hand.
    Pickup* const pxFlag = Pickup::Create(m_uNextGuid++, {}, Tolva_Matrix_3x3(), {}, {}, kuFlag, 1, 2, false, true, Pickup::kuNoGuid, 0, 0);
    ASSERT_NE(pxFlag, nullptr);
    m_axMade.push_back(pxFlag);
    ASSERT_TRUE(rxActorWorld.GetPickup(pxFlag->GetGuid(), xFacts));
    EXPECT_EQ(xFacts.iKind, static_cast<int>(Pickup::KIND_FLAG));
    // The flag byte packs the team into bits 4 to 6 and the at-base mark into bit 3. Team 2 at its
    // base therefore sets 0x20 and 0x08, and the shift and mask give back 2.
    EXPECT_EQ((xFacts.ucFlagByte >> 4) & 7u, 2u);
    EXPECT_NE(xFacts.ucFlagByte & 0x08u, 0u) << "at its base";
    EXPECT_FALSE(xFacts.bHidden);
    EXPECT_TRUE(xFacts.bVisible);
    Pickup* const pxAmmo = Make(kuAmmoBox, {});
    ASSERT_NE(pxAmmo, nullptr);
    // Taking hides the pickup but does not remove it, so the same guid can still be looked up and
    // now reports bHidden.
    rxActorWorld.TakePickup(pxAmmo->GetGuid());
    ASSERT_TRUE(rxActorWorld.GetPickup(pxAmmo->GetGuid(), xFacts));
    EXPECT_EQ(xFacts.iKind, static_cast<int>(Pickup::KIND_AMMO));
    EXPECT_TRUE(xFacts.bHidden);
}

// Sets up four kinds of candidate and makes one more box: the rightful choice, one that scores
// less, one that scores more but is already counting down, and a flag. The score is age times
// distance, so both the clock and the positions matter, and the clock is set to 40 only after the
// boxes are in place.
TEST_F(ZT_ServerEntityPickupTest, TheThirtyThirdDroppedPickupEvictsTheTopScore)
{
    m_xPlayers.axPlayers = {Tolva_Vector_3(0.0f, 0.0f, 0.0f)};
    // As old as the oldest box and beyond the cap, this flag would score 40 x 200 = 8000 too if
    // flags took part.
    Make(kuFlag, Tolva_Vector_3(5000.0f, 0.0f, 0.0f), 1, false, 5501u);
    std::vector<Pickup*> axDropped;
    for (unsigned int u = 0; u < Pickup::kuMaxDropped; ++u)
    {
        // The boxes get spawn times 0, 1, 2 and so on, at x = 10, 11, 12 and so on. At time 40 an
        // unmoved box scores (40 - u) x (10 + u), which peaks at 25 x 25 = 625 for u = 15, so none
        // of them can win.
        Tolva_TimersTestAccess::SetLocalScaledTime(static_cast<float>(u));
        axDropped.push_back(Make(kuAmmoBox, Tolva_Vector_3(10.0f + static_cast<float>(u), 0.0f, 0.0f)));
    }
    // Far beyond the cap it scores as at 200: the oldest (age 40) far one
    // scores 8000, more than the 1000 (age 37, at 270 -> 200) of the next.
    axDropped[0]->SetPosition(Tolva_Vector_3(900.0f, 0.0f, 0.0f));
    axDropped[3]->SetPosition(Tolva_Vector_3(270.0f, 0.0f, 0.0f));
    // A spawn time of 35 makes the age 5 at time 40, so this box scores 5 x 200 = 1000. With its
    // first spawn time of 3 it would score 37 x 200 = 7400.
    axDropped[3]->SetSpawnTime(35.0f);
    // The oldest of all runs its removal countdown: never chosen.
    axDropped[1]->SetPosition(Tolva_Vector_3(900.0f, 0.0f, 0.0f));
    // An age of 140 at the capped distance would be 28000, far above the rest, so only the running
    // countdown can keep this box from being picked.
    axDropped[1]->SetSpawnTime(-100.0f);
    axDropped[1]->Pickup();
    // Without a running countdown the box would be an ordinary candidate and the checks below
    // would prove nothing about the exemption.
    ASSERT_GT(axDropped[1]->GetRemovalTimer(), 0.0f);
    Tolva_TimersTestAccess::SetLocalScaledTime(40.0f);
    // The box in its countdown still counts as live, so the table is exactly full and the next
    // Make has to evict.
    ASSERT_EQ(LiveDropped(), Pickup::kuMaxDropped);
    ASSERT_NE(Make(kuAmmoBox, {}), nullptr);
    EXPECT_TRUE(axDropped[0]->IsDestroyed());
    EXPECT_FALSE(axDropped[1]->IsDestroyed());
    EXPECT_FALSE(axDropped[3]->IsDestroyed());
    EXPECT_EQ(LiveDropped(), Pickup::kuMaxDropped);
    EXPECT_EQ(Pickup::GetDroppedList().GetCount(), Pickup::kuMaxDropped) << "the evicted one left the table";
    for (Pickup const* pxPickup : m_axMade)
    {
        if (pxPickup->GetKind() == Pickup::KIND_FLAG)
        {
            EXPECT_FALSE(pxPickup->IsDestroyed());
        }
    }
}

// A box is evicted only if its score is above zero. The clock stays at 0, so each age and thus
// each score is 0, nobody is chosen, and the new box is let in over the limit. The limit is
// therefore not a hard bound on the list's size.
TEST_F(ZT_ServerEntityPickupTest, NothingScoringAboveZeroIsEvicted)
{
    for (unsigned int u = 0; u < Pickup::kuMaxDropped; ++u)
        Make(kuAmmoBox, {});
    Make(kuAmmoBox, {}) ; // every age is 0
    EXPECT_EQ(LiveDropped(), Pickup::kuMaxDropped + 1);
}

// Equal bounds give that number, and a lower bound above the upper one gives the lower: 3 and 1
// always roll 3. Only 2 and 4 leave a real range.
TEST_F(ZT_ServerEntityPickupTest, RolledQuantitiesStayWithinTheBounds)
{
    struct Case
    {
        unsigned int uLower, uUpper;
        int iMin, iMax;
    };
    for (Case const& rxCase : {Case{3, 1, 3, 3}, Case{1, 1, 1, 1}, Case{2, 4, 2, 4}, Case{0, 0, 0, 0}})
        for (unsigned int uSeed = 1; uSeed < 60; ++uSeed)
        {
            // Seeding the shared generator before each roll makes a failure repeatable. The
            // product wraps around, which is well defined for unsigned numbers.
            Tolva_Random::s_xSharedGenerator.Seed(uSeed * 2654435761u, uSeed);
            int const iRolled = Pickup::RollQuantity(rxCase.uLower, rxCase.uUpper);
            ASSERT_GE(iRolled, rxCase.iMin) << rxCase.uLower << ", " << rxCase.uUpper;
            ASSERT_LE(iRolled, rxCase.iMax) << rxCase.uLower << ", " << rxCase.uUpper;
        }
    // A negative quantity is rolled from the blueprint's bounds.
    Tolva_Blueprint* const pxAmmo = Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuAmmoBox);
    // With the lower bound above the upper one the roll is bound to be 3, so the result can be
    // compared exactly without seeding.
    Set(*pxAmmo, Pickup::kuParamRollLower, 3);
    Set(*pxAmmo, Pickup::kuParamRollUpper, 1);
    EXPECT_EQ(Make(kuAmmoBox, {}, -1)->GetPickupQuantity(), 3);
}

// The three values combine as 0x00FF0F0F ^ 0x0F000001 = 0x0FFF0F0E, then ^ 0x00000100 =
// 0x0FFF0E0E. Exclusive or does not depend on the order of the upgrades, and the same upgrade
// given twice would cancel out.
TEST_F(ZT_ServerEntityPickupTest, AWeaponsItemIsItsBaseHashXorEachUpgrade)
{
    Tolva_Blueprint& rxRifle = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuRifle);
    Set(rxRifle, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_WEAPON));
    Set(rxRifle, Pickup::kuParamWeaponBase, 0x00FF0F0Fu);
    // Upgrades are stored as indexed parameters: the array's hash is joined with the index to form
    // the key of each slot.
    Set(rxRifle, Tolva_ConcatenateHashID(Pickup::kuParamWeaponUpgrades, 0, 2), 0x0F000001u);
    Set(rxRifle, Tolva_ConcatenateHashID(Pickup::kuParamWeaponUpgrades, 1, 2), 0x00000100u);
    EXPECT_EQ(Pickup::WeaponVariantHash(rxRifle), 0x00FF0F0Fu ^ 0x0F000001u ^ 0x00000100u);
    Pickup* const pxRifle = Make(kuRifle, {});
    ASSERT_NE(pxRifle, nullptr);
    // The pickup must report the same hash as the static function, so the two ways to a weapon's
    // item cannot drift apart.
    EXPECT_EQ(pxRifle->GetItemTypeHash(), 0x00FF0F0Fu ^ 0x0F000001u ^ 0x00000100u);
}

// A dropped flag lies its return time (60 by default), then goes home,
// except in touch-the-flag; falling out of the world or a multi-damage
// volume's hit sends it home at once.
class Carrier final : public ZT_ServerEntity_Actor
{
public:
    // Tolva_ServerEntity_PhysicalObject is a virtual base, so the most derived class has to
    // construct it. The call inside the actor's own constructor is skipped for a Carrier, and both
    // are therefore given the same guid.
    explicit Carrier(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
};

// A flag a player sends home stands at its base held by that player; a
// dropped flag is a "Flag" pickup of the carrier's making (at its base, held
// by no one, when it goes straight back).
TEST_F(ZT_ServerEntityPickupTest, AnActorsFlagsAreTheRealPickups)
{
    ZT_Actor_Neighbours& rxActorWorld = ZT_Actor_Neighbours::Get();
    Pickup* const pxFlag = Make(kuFlag, Tolva_Vector_3(1.0f, 0.0f, 1.0f), 1, false, 5501u);
    ASSERT_FALSE(pxFlag->IsFlagAtHome());
    rxActorWorld.ReturnFlagPickupToBase(pxFlag->GetGuid(), 2, 7100u);
    EXPECT_TRUE(pxFlag->IsFlagAtHome());
    EXPECT_EQ(pxFlag->GetFlagHolderGuid(), 7100u);
    // The pickup asks its own neighbours for the home, here the fixture's, whose x is 100.
    EXPECT_FLOAT_EQ(pxFlag->GetPosition().x, 100.0f);
    rxActorWorld.ClearFlagAtBase(pxFlag->GetGuid());
    EXPECT_FALSE(pxFlag->IsFlagAtHome());

    // CreateFlagPickup is given no blueprint, so the one it builds the flag from has to exist
    // beforehand.
    Set(Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, 0x002FFF6Cu), Pickup::kuParamKind, static_cast<int>(Pickup::KIND_FLAG));
    Carrier xCarrier(5501u);
    for (bool bAtBase : {false, true})
    {
        SCOPED_TRACE(bAtBase ? "back to base" : "where it fell");
        // Flags pile up over the two passes, so the check is on the increase and not on a fixed
        // number.
        unsigned int const uBefore = Pickup::GetFlagList().GetCount();
        rxActorWorld.CreateFlagPickup(xCarrier, 1, Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3(), bAtBase);
        ASSERT_EQ(Pickup::GetFlagList().GetCount(), uBefore + 1);
        Pickup* pxDropped = nullptr;
        // The call gives nothing back, so the new flag has to be searched for. The dropper guid
        // alone is not enough: the first flag was also dropped by 5501, and so was the one from
        // the first pass. Whatever is not yet in m_axMade is the new one.
        Pickup::GetList().ForEach([&](Pickup* pxPickup) {
            if (pxPickup->GetDropperGuid() == 5501u && pxPickup != pxFlag && std::find(m_axMade.begin(), m_axMade.end(), pxPickup) == m_axMade.end())
                pxDropped = pxPickup;
        });
        ASSERT_NE(pxDropped, nullptr);
        // Adopted here so that TearDown deletes it and the next pass no longer takes it for new.
        m_axMade.push_back(pxDropped);
        EXPECT_EQ(pxDropped->GetTeam(), 1u);
        EXPECT_EQ(pxDropped->IsFlagAtHome(), bAtBase);
        EXPECT_EQ(pxDropped->GetFlagHolderGuid(), Pickup::kuNoGuid);
        // The flag stays where the caller put it even when it counts as at base. Had it been moved
        // to the fixture's home, z would be 100.
        EXPECT_FLOAT_EQ(pxDropped->GetPosition().z, 4.0f);
    }
    // The base places and respawn timers are the played game mode's.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // Base places and respawn countdowns are looked up through the real game mode system by the
    // current setting, not through the fixture's Players, so the setting has to name a mode that
    // has flags.
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ASSERT_NE(pxMode, nullptr);
    float const afBase[3] = {7.0f, 0.0f, -2.0f};
    ASSERT_TRUE(pxMode->SetFlagStartPosition(0, afBase));
    Tolva_Vector_3 xBase;
    EXPECT_TRUE(rxActorWorld.GetFlagBasePosition(0, xBase));
    EXPECT_FLOAT_EQ(xBase.x, 7.0f);
    // Teams are 0 and 1 here, and an index past them is refused.
    EXPECT_FALSE(rxActorWorld.GetFlagBasePosition(2, xBase)) << "no third team";
    rxActorWorld.StartFlagRespawn(1);
    EXPECT_GT(pxMode->GetFlagRespawnCountdown(1), 0.0f);
    pxMode->OnFlagReturnedToBase(1);
    // The setting is global, so the value saved above is put back for the cases that follow.
    ZT_Settings::SetGameMode(uMode);
}

// A pouch gives a master inventory the count of each item nobody has taken
// (its value -1) and marks it taken (1); a copy inventory qualifies but
// takes nothing. An item's category is its item type's.
TEST_F(ZT_ServerEntityPickupTest, AnActorCollectsAPouchsUntakenItems)
{
    constexpr unsigned int kuRounds = 0xA4450001u, kuLauncher = 0xA4450002u;
    for (unsigned int uItem : {kuRounds, kuLauncher})
    {
        Tolva_Blueprint& rxItem = Add(ZT_ItemTypeStore::kuItemBlueprintType, uItem);
        Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
        Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(uItem == kuRounds ? ZT_ITEMMETATYPE_AMMO : ZT_ITEMMETATYPE_PLAIN));
        Set(rxItem, ZT_ItemType::kuCategoryHash, uItem == kuLauncher ? 9 : 25);
    }
    // The store is started after the item blueprints are in, and it is shut down at the end of the
    // case because it is static and would otherwise carry these items over.
    ZT_ItemTypeStore::InitialiseStatic();
    ZT_Actor_Neighbours& rxActorWorld = ZT_Actor_Neighbours::Get();
    EXPECT_EQ(rxActorWorld.GetItemCategory(kuLauncher), 9);
    // An item the store does not know has category -1.
    EXPECT_EQ(rxActorWorld.GetItemCategory(0xBAD0u), -1);
    for (bool bMaster : {true, false})
    {
        SCOPED_TRACE(bMaster ? "master" : "copy");
        // A fresh actor and inventory for each pass, so rounds collected by the master cannot be
        // counted for the copy.
        Carrier xActor(5502u);
        ZT_Inventory_Interface& rxInventory = xActor.GetInventory();
        rxInventory.CreateNew(xActor, bMaster, false);
        rxInventory.InitialiseFromLoadout(0u, 1.0f, 1.0f, 0);
        Pickup* const pxPouch = Make(kuAmmoBox, {});
        // An entry is the item's hash, the value that says whether it was taken, and the count.
        // The rounds are still untaken at -1, while the launcher at 1 is already gone.
        pxPouch->GetPouchContents() = {{kuRounds, -1.0f, 12u}, {kuLauncher, 1.0f, 1u}};
        EXPECT_TRUE(rxActorWorld.CollectItemBundle(xActor, pxPouch->GetGuid()));
        EXPECT_EQ(rxInventory.GetItemQuantity(kuRounds), bMaster ? 12u : 0u);
        EXPECT_EQ(rxInventory.GetItemQuantity(kuLauncher), 0u) << "already taken";
        // The master's first call marked the rounds as taken, so its second finds nothing and
        // returns false. The copy changed nothing, so the rounds are still untaken and it
        // qualifies again.
        EXPECT_EQ(rxActorWorld.CollectItemBundle(xActor, pxPouch->GetGuid()), !bMaster) << "a master took them all";
        rxInventory.Shutdown();
    }
    Carrier xNobody(5503u);
    EXPECT_FALSE(rxActorWorld.CollectItemBundle(xNobody, 9099)) << "no such pickup";
    ZT_ItemTypeStore::ShutdownStatic();
}

// The clock is set just short of the 60 and just past it, with an explicit Update each time, since
// the flag's time is only looked at there. Both passes use the same times, so only the mode can
// explain the different outcome.
TEST_F(ZT_ServerEntityPickupTest, DroppedFlagsGoHomeAfterTheirReturnTime)
{
    for (unsigned int uMode : {0u, Pickup::kuTouchTheFlagMode})
    {
        m_xPlayers.uMode = uMode;
        // The first pass left the clock at 60.1, and the second flag needs to be dropped at 0 for
        // the same times to apply.
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        Pickup* const pxFlag = Make(kuFlag, Tolva_Vector_3(1.0f, 0.0f, 1.0f), 1, false, 5501u);
        ASSERT_NE(pxFlag, nullptr);
        // A holder is given so that the return home can be seen to clear it.
        pxFlag->SetFlagHolderGuid(5501u);
        EXPECT_EQ(pxFlag->GetFlagReturnTime(), 60.0f);
        Tolva_TimersTestAccess::SetLocalScaledTime(59.9f);
        pxFlag->Update();
        EXPECT_FALSE(pxFlag->IsFlagAtHome());
        Tolva_TimersTestAccess::SetLocalScaledTime(60.1f);
        pxFlag->Update();
        EXPECT_EQ(pxFlag->IsFlagAtHome(), uMode != Pickup::kuTouchTheFlagMode) << "mode " << uMode;
        if (uMode != Pickup::kuTouchTheFlagMode)
        {
            EXPECT_EQ(pxFlag->GetFlagHolderGuid(), Pickup::kuNoGuid);
            EXPECT_FLOAT_EQ(pxFlag->GetPosition().x, 100.0f);
        }
    }
    // The mode is still touch-the-flag from the last pass, so leaving the world sends a flag home
    // even where the timer does not.
    Pickup* const pxFallen = Make(kuFlag, {}, 1, false, 5501u);
    pxFallen->OnOutOfWorld();
    EXPECT_TRUE(pxFallen->IsFlagAtHome());
}

// A simulated flag with room stands upright; without room it stops
// simulating.
TEST_F(ZT_ServerEntityPickupTest, APlacedFlagStandsUprightOnlyWhereItHasRoom)
{
    for (bool bFree : {true, false})
    {
        m_xPlayers.bVolumeFree = bFree;
        // Set back to zero so the check below counts this flag's tests alone: exactly one for each
        // placed flag.
        m_xPlayers.uVolumeTests = 0;
        // Declared before the flag, so it is destroyed after it. The flag's body is given the
        // address of this box.
        Tolva_Collision_Box const xPole(Tolva_Bounding_Box(-0.1f, 0.1f, 0.0f, 1.5f, -0.1f, 0.1f));
        // Built on the stack and not through Create, so the case itself decides when the body, the
        // blueprint and the post-load step come.
        Pickup xFlag(9180u + (bFree ? 1u : 0u));
        xFlag.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        ASSERT_NE(xFlag.GetPhysicsObject(), nullptr);
        xFlag.GetPhysicsObject()->SetCollisionObject(&xPole, false);
        xFlag.InitialiseFromBlueprint(*Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag));
        // The body, its shape and the blueprint must all be in place by now: this step needs the
        // kind to know it has a flag and the shape to test for room.
        xFlag.PostLoadInitialise();
        ASSERT_NE(xFlag.GetPhysicsObject()->GetCollisionObject(), nullptr);
        EXPECT_EQ(m_xPlayers.uVolumeTests, 1u);
        // IsIgnore is how a body that no longer simulates shows itself, so it must be the opposite
        // of having room.
        EXPECT_EQ(xFlag.GetPhysicsObject()->IsIgnore(), !bFree);
        if (bFree)
        {
            EXPECT_EQ(xFlag.GetPhysicsObject()->GetAxisConstraint(), Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT);
        }
    }
    Pickup xBare(9182u);
    xBare.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    xBare.InitialiseFromBlueprint(*Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag));
    xBare.PostLoadInitialise();
    EXPECT_TRUE(xBare.GetPhysicsObject()->IsIgnore()) << "no shape to test";
}

// A simulated flag stops simulating once the ground is within 0.05 below
// it (y points down); a ceiling as near above it settles nothing.
TEST_F(ZT_ServerEntityPickupTest, AFlagSettlesOnlyOnTheGroundJustBelowIt)
{
    Tolva_Physics_QueryTestScene::Scene xScene;
    xScene.AddQuad({-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f});
    // The ceiling lies at y = -2, above the floor because up is -y. Its corners run the other way
    // round from the floor's, so the two faces are turned towards each other.
    xScene.AddQuad({-10.0f, -2.0f, -10.0f}, {-10.0f, -2.0f, 10.0f}, {10.0f, -2.0f, 10.0f}, {10.0f, -2.0f, -10.0f});
    xScene.InstallEnvironment();
    m_xPlayers.bVolumeFree = true;
    struct Case
    {
        float fHeight;   // y of the flag's base: the floor is at 0, the ceiling at -2
        bool bSettles;
    };
    // The pole reaches from its base at y = 0 up to y = -1.5, so the height in each case is the
    // height of the flag's foot.
    Tolva_Collision_Box const xPole(Tolva_Bounding_Box(-0.1f, 0.1f, -1.5f, 0.0f, -0.1f, 0.1f));
    unsigned int uGuid = 9185u;
    // At -0.03 the floor is 0.03 below, within 0.05, and the flag settles. At -0.5 it is too far
    // off. At -1.97 the ceiling is only 0.03 away but above, and the floor is 1.97 below, so a
    // check of plain distance would settle it wrongly.
    for (Case const& rxCase : {Case{-0.03f, true}, Case{-0.5f, false}, Case{-1.97f, false}})
    {
        Pickup xFlag(uGuid++);
        xFlag.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        ASSERT_NE(xFlag.GetPhysicsObject(), nullptr);
        xFlag.GetPhysicsObject()->SetCollisionObject(&xPole, false);
        xFlag.InitialiseFromBlueprint(*Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag));
        xFlag.PostLoadInitialise();
        // The flag has to be simulating still, or IsIgnore after Update would say nothing about
        // the ground.
        ASSERT_FALSE(xFlag.GetPhysicsObject()->IsIgnore());
        xFlag.SetPosition(Tolva_Vector_3(0.0f, rxCase.fHeight, 0.0f));
        xFlag.Update();
        EXPECT_EQ(xFlag.GetPhysicsObject()->IsIgnore(), rxCase.bSettles) << "flag at height " << rxCase.fHeight;
    }
}

// A loose pickup's body reports its impacts with the environment and meets
// no polygons of flag 0x200, as the level's post-load step sets it; a
// checkpoint load, which runs no such step, resumes the pickup to set them
// on the body it made anew.
TEST_F(ZT_ServerEntityPickupTest, ALoosePickupResumedFromACheckpointReportsItsImpacts)
{
    // Both get the same body and blueprint, but only xLevel goes through the post-load step. It is
    // the pattern that xRead must match after resuming.
    Pickup xLevel(9190u), xRead(9191u);
    for (Pickup* pxPickup : {&xLevel, &xRead})
    {
        pxPickup->SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        ASSERT_NE(pxPickup->GetPhysicsObject(), nullptr);
        pxPickup->InitialiseFromBlueprint(*Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuAmmoBox));
    }
    xLevel.PostLoadInitialise();
    ASSERT_TRUE(xLevel.GetPhysicsObject()->GetReportEnvironmentCollisionFX());
    // Shows that the blueprint step does not set the reporting, so the change after the resume can
    // only come from the resume.
    EXPECT_FALSE(xRead.GetPhysicsObject()->GetReportEnvironmentCollisionFX());
    xRead.ResumeAfterCheckpointLoad();
    EXPECT_TRUE(xRead.GetPhysicsObject()->GetReportEnvironmentCollisionFX());
    EXPECT_EQ(xRead.GetPhysicsObject()->GetFlagsOfPolysToIgnore() & 0x200u, 0x200u);
    // Comparing the whole masks also catches any other polygon flag that one route sets and the
    // other does not.
    EXPECT_EQ(xRead.GetPhysicsObject()->GetFlagsOfPolysToIgnore(), xLevel.GetPhysicsObject()->GetFlagsOfPolysToIgnore());
}

// Draws the throw from 399 seeds and looks at the spread, not only at the limits. A constant
// strength of 12 would pass the limits but fail the checks that some draws come below 10 and some
// above 14.
TEST_F(ZT_ServerEntityPickupTest, AShotHuskIsThrownWithStrengthBetween9_6And14_4)
{
    // Starting beyond either end of the range makes the first draw replace both.
    float fLeast = 100.0f, fMost = 0.0f;
    for (unsigned int uSeed = 1; uSeed < 400; ++uSeed)
    {
        Tolva_Random::s_xSharedGenerator.Seed(uSeed * 40503u, uSeed * 7u);
        Tolva_Vector_3 const xImpulse = Pickup::HuskImpulse(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        float const fStrength = std::sqrt(xImpulse.Dot(xImpulse));
        fLeast = std::fmin(fLeast, fStrength);
        fMost = std::fmax(fMost, fStrength);
        ASSERT_LT(xImpulse.y, 0.0f) << "lifted away from the blast (up is -y)";
    }
    // The strength is worked back from the vector with a square root, so a small tolerance allows
    // for rounding at the ends.
    EXPECT_GE(fLeast, 9.6f - 1e-4f);
    EXPECT_LE(fMost, 14.4f + 1e-4f);
    EXPECT_LT(fLeast, 10.0f) << "the draws cover the range";
    EXPECT_GT(fMost, 14.0f);
    // A husk 0.6 below the blast, where the lift cancels the way from it,
    // is thrown straight up all the same.
    Tolva_Vector_3 const xAtCentre = Pickup::HuskImpulse(Tolva_Vector_3(0.0f, 0.6f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(xAtCentre.x) && xAtCentre.y < 0.0f && xAtCentre.x == 0.0f && xAtCentre.z == 0.0f)
        << "a blast at the lifted point still throws upwards";
}

// A detonable pickup out of health blows up: shot, it stays as a husk at
// health 1; set off by anything else it goes. A flag ignores every damage
// but a multi-damage volume's, which sends it home.
TEST_F(ZT_ServerEntityPickupTest, ADetonablePickupShotStaysAsAHuskOtherwiseGoes)
{
    constexpr unsigned int kuShell = 0x91C0010u, kuShellBox = 0x91C0011u;
    Tolva_Blueprint& rxShell = Add(ZT_ItemTypeStore::kuItemBlueprintType, kuShell);
    Set(rxShell, ZT_ItemTypeStore::kuPublishedHash, true);
    Set(rxShell, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_AMMO));
    // The explosive component on the ammunition is what makes a box of it detonable; the box's own
    // blueprint only names the ammunition.
    Set(rxShell, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_EXPLOSIVE));
    Set(rxShell, 0x7D86C198u, 50.0f); // blast damage
    Set(rxShell, 0xFF68741Du, 3.0f);  // and reach
    ZT_ItemTypeStore::InitialiseStatic();
    Tolva_Blueprint& rxBox = Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuShellBox);
    Set(rxBox, Pickup::kuParamKind, static_cast<int>(Pickup::KIND_AMMO));
    Set(rxBox, Pickup::kuParamAmmoType, kuShell);
    for (bool bShot : {true, false})
    {
        Pickup* const pxBox = Make(kuShellBox, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
        ASSERT_EQ(pxBox->GetAmmoTypeHash(), kuShell);
        ZT_EntityDamage_ApplyToEntity xDamage;
        // An item hash other than 0 marks the damage as a shot. Zero stands for damage that no
        // item caused, such as another blast.
        xDamage.m_uItemHash = bShot ? 0x91C0FFEu : 0u;
        xDamage.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 1.0f);
        // The case sets the health itself, so the same damage can be applied once with health left
        // and once with none. Only the second may set the box off.
        pxBox->SetHealth(5.0f);
        pxBox->OnApplyDamage(xDamage);
        EXPECT_FALSE(pxBox->IsDestroyed()) << "health left";
        pxBox->SetHealth(0.0f);
        pxBox->OnApplyDamage(xDamage);
        EXPECT_EQ(pxBox->IsDestroyed(), !bShot) << (bShot ? "shot" : "set off");
        if (bShot)
        {
            EXPECT_EQ(pxBox->GetHealth(), 1.0f);
        }
    }
    m_xPlayers.uVolume = 5600u;
    Pickup* const pxFlag = Make(kuFlag, {}, 1, false, 5501u);
    ZT_EntityDamage_ApplyToEntity xHit;
    xHit.m_uSourceGuid = 5601u;
    // With no health left a detonable pickup would blow up, so a flag that survives this shows
    // that flags are handled apart from the rest.
    pxFlag->SetHealth(0.0f);
    pxFlag->OnApplyDamage(xHit);
    EXPECT_FALSE(pxFlag->IsDestroyed());
    EXPECT_FALSE(pxFlag->IsFlagAtHome()) << "other damage never hurts a flag";
    xHit.m_uSourceGuid = 5600u;
    pxFlag->OnApplyDamage(xHit);
    EXPECT_TRUE(pxFlag->IsFlagAtHome());
    ZT_ItemTypeStore::ShutdownStatic();
}

// Each pickup refreshes one player slot per 30 frames, on its own frame of
// the cycle; it is active while a slot is.
TEST_F(ZT_ServerEntityPickupTest, ActivityRefreshesOnePlayerSlotPerCycle)
{
    // The box stands at x = 10, so the players are 10 and 490 away. Only the first is within the
    // 40 that keeps a slot active.
    m_xPlayers.axPlayers = {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(500.0f, 0.0f, 0.0f)};
    Pickup* const pxBox = Make(kuAmmoBox, Tolva_Vector_3(10.0f, 0.0f, 0.0f));
    // The offset depends on how many pickups were made before, so the frames below are worked out
    // from it instead of being assumed.
    int const iOffset = pxBox->GetFrameCycleOffset();
    Tolva_TimersTestAccess::SetFrameNumber(0);
    pxBox->IsEntityActive();
    // Slot 1's player is 490 away: cleared on frame 30 + offset.
    Tolva_TimersTestAccess::SetFrameNumber(30 + static_cast<unsigned int>(iOffset));
    pxBox->IsEntityActive();
    EXPECT_FALSE(pxBox->IsPlayerSlotActive(1));
    EXPECT_FALSE(pxBox->IsPlayerSlotActive(2)) << "slots past the player count are cleared";
    EXPECT_TRUE(pxBox->IsPlayerSlotActive(0)) << "slot 0 waits for its own frame";
    m_xPlayers.axPlayers[0] = Tolva_Vector_3(60.0f, 0.0f, 0.0f);
    // One frame past the pickup's own. Player 0 is now 50 away, but the slot keeps its old value
    // until its turn comes.
    Tolva_TimersTestAccess::SetFrameNumber(31 + static_cast<unsigned int>(iOffset));
    pxBox->IsEntityActive();
    EXPECT_TRUE(pxBox->IsPlayerSlotActive(0)) << "not this pickup's frame";
    // Counted from the offset, 30 frames are one cycle: cycle 1 refreshed slot 1, and cycles 4 and
    // 8, at 120 and 240, both come round to slot 0. A refresh can therefore be several cycles late
    // for any one player.
    Tolva_TimersTestAccess::SetFrameNumber(120 + static_cast<unsigned int>(iOffset));
    EXPECT_FALSE(pxBox->IsEntityActive()) << "both players beyond 40";
    // The player is now 10 away, so the next refresh of slot 0 makes the pickup active again.
    m_xPlayers.axPlayers[0] = Tolva_Vector_3(20.0f, 0.0f, 0.0f);
    Tolva_TimersTestAccess::SetFrameNumber(240 + static_cast<unsigned int>(iOffset));
    EXPECT_TRUE(pxBox->IsEntityActive());
    Pickup* const pxNext = Make(kuAmmoBox, {});
    // Pickups made one after the other get neighbouring offsets, wrapping at the cycle's length,
    // which spreads the refreshes over the frames.
    EXPECT_EQ(pxNext->GetFrameCycleOffset(), (iOffset + 1) % Pickup::kiFrameCycle);
}

// ---- Messages and records ----------------------------------------------------------

Tolva_Message Message(unsigned short usID, Bytes const& axPayload, unsigned int uGuid)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = uGuid;
    // The message points into the caller's bytes and does not copy them, so the payload has to
    // outlive the message and stay unchanged until it is handled. The cast is needed because pData
    // is not const.
    xMessage.pData = axPayload.empty() ? nullptr : const_cast<unsigned char*>(axPayload.data());
    xMessage.uDataSize = static_cast<unsigned int>(axPayload.size());
    return xMessage;
}

// A good pouch message is handled first so that the refused ones have something to spoil. After
// them both the two entries and the quantity of 5 must be as before.
TEST_F(ZT_ServerEntityPickupTest, PouchContentsAndZeroQuantityMessages)
{
    Pickup* const pxPouch = Make(kuAmmoBox, {});
    ZT_Pickup_PouchContents xContents;
    xContents.axEntries = {{0xA1u, -1.0f, 2}, {0xA2u, 0.5f, 7}};
    Bytes axPayload;
    xContents.Write(axPayload);
    Tolva_Message const xPouch = Message(Pickup::kusMsgPouchContents, axPayload, pxPouch->GetGuid());
    EXPECT_TRUE(pxPouch->HandleMessage(&xPouch));
    ASSERT_EQ(pxPouch->GetPouchContents().size(), 2u);
    // The entries were sent as 0xA1 then 0xA2 and are stored the other way round, so index 1 is
    // the first one sent, with its count of 2.
    EXPECT_EQ(pxPouch->GetPouchContents()[0].uItemHash, 0xA2u) << "each entry is pushed to the front";
    EXPECT_EQ(pxPouch->GetPouchContents()[1].uQuantity, 2u);

    struct Bad
    {
        unsigned short usID;
        Bytes axPayload;
    };
    Bytes axShortPouch = axPayload;
    axShortPouch.pop_back();
    // A count of 4 bytes and 21 entries of 12 bytes make 256 bytes. The length agrees with the
    // count, so the message can only be refused for having too many entries.
    Bytes axTooMany(4u + 21u * 12u, 0);
    axTooMany[0] = 21;
    for (Bad const& rxBad : {Bad{Pickup::kusMsgPouchContents, axShortPouch}, Bad{Pickup::kusMsgPouchContents, axTooMany},
                             Bad{Pickup::kusMsgZeroQuantity, Bytes(7, 0)}})
    {
        // Cleared for each message, so a line left by the one before cannot satisfy the check.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Message const xBad = Message(rxBad.usID, rxBad.axPayload, pxPouch->GetGuid());
        pxPouch->HandleMessage(&xBad);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused")) << rxBad.usID;
    }
    EXPECT_EQ(pxPouch->GetPouchContents().size(), 2u) << "a refused message changes nothing";
    EXPECT_EQ(pxPouch->GetPickupQuantity(), 5);

    // Writes into the buffer that xPouch points at, so xPouch must not be handled again from here
    // on.
    ZT_Pickup_ZeroQuantity{0, 0}.Write(axPayload);
    Tolva_Message const xZero = Message(Pickup::kusMsgZeroQuantity, axPayload, pxPouch->GetGuid());
    EXPECT_TRUE(pxPouch->HandleMessage(&xZero));
    EXPECT_EQ(pxPouch->GetPickupQuantity(), 0);
}

TEST_F(ZT_ServerEntityPickupTest, CreateDataReadsBackAndRefusesAShortStream)
{
    ZT_Pickup_CreateData xData;
    xData.uKind = Pickup::KIND_FLAG;
    xData.uQuantity = 3;
    xData.auPresentationHashes[1] = 0x5A5Au;
    xData.bFlagAtHome = true;
    xData.iCollectibleIndex = 4;
    xData.fAdversarialHighlightDistance = 12.5f;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xData.Write(xOut);
    // The parts add up to 24 + 16 + 2 + 8 + 1 + 8 + 1 + 8 = 68 bytes. The fields are packed
    // without padding, so a new or wider field has to be added to this sum, and to Write and Read
    // alike.
    EXPECT_EQ(xOut.GetPosition(), 4u * 6u + 16u + 2u + 8u + 1u + 8u + 1u + 8u);
    ZT_Pickup_CreateData xBack;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xBack.Read(xIn));
    EXPECT_EQ(xBack.uKind, Pickup::KIND_FLAG);
    EXPECT_EQ(xBack.auPresentationHashes[1], 0x5A5Au);
    EXPECT_TRUE(xBack.bFlagAtHome);
    EXPECT_EQ(xBack.iCollectibleIndex, 4);
    EXPECT_EQ(xBack.fAdversarialHighlightDistance, 12.5f);
    ZT_Pickup_CreateData xShort;
    // One byte less than was written, so the read fails only at the very end, when nearly all the
    // fields have already been seen.
    Tolva_Chunk_Memory_Stream xCut(xOut.GetBuffer(), xOut.GetPosition() - 1);
    EXPECT_FALSE(xShort.Read(xCut));
    EXPECT_EQ(xShort.uKind, 0u) << "a cut stream leaves the data as it was";
}

// Runs one record three ways: whole, with a newer version number and with its last byte missing. A
// newer version is skipped and still counts as success, while a cut record is a failure; in both
// the pickup keeps KIND_NONE.
TEST_F(ZT_ServerEntityPickupTest, SaveRecordRoundTripsAndANewerVersionReadsOnlyItsVersion)
{
    Pickup* const pxBox = Make(kuAmmoBox, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 17, false, 5501u);
    // The clock moves on from the spawn time of 0 and then stays at 8, so both records are written
    // at the same moment and can be compared byte for byte.
    Tolva_TimersTestAccess::SetLocalScaledTime(8.0f);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    pxBox->WriteToChunkStream(xOut);
    Pickup xCopy(9190u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // Reading has to end exactly where writing did, or whatever follows the record in the same
    // stream would be read from the wrong place.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(xCopy.GetKind(), Pickup::KIND_AMMO);
    EXPECT_EQ(xCopy.GetPickupQuantity(), 17);
    EXPECT_EQ(xCopy.GetDropperGuid(), 5501u);
    Tolva_Chunk_Memory_Stream xAgain(4096u);
    xCopy.WriteToChunkStream(xAgain);
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    // Comparing the bytes also covers the fields that have no getter. The two pickups have
    // different guids and still match, so the record does not hold the guid.
    EXPECT_EQ(std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()), 0);

    Bytes axNewer(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // The record opens with a version of 4 bytes, lowest byte first, so this turns it into version
    // 15.
    axNewer[0] = 15;
    Pickup xNewer(9191u);
    Tolva_Chunk_Memory_Stream xNewerIn(axNewer.data(), static_cast<unsigned int>(axNewer.size()));
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xNewerIn));
    // Only the version is consumed. The rest is left unread because its layout cannot be known.
    EXPECT_EQ(xNewerIn.GetPosition(), 4u);
    EXPECT_EQ(xNewer.GetKind(), Pickup::KIND_NONE);

    Pickup xCut(9192u);
    Tolva_Chunk_Memory_Stream xCutIn(xOut.GetBuffer(), xOut.GetPosition() - 1);
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(xCut.ReadFromChunkStream(xCutIn));
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("cut short"));
    EXPECT_EQ(xCut.GetKind(), Pickup::KIND_NONE);
}

// Appends the raw bytes of a value, so the type of the argument decides how many are written. In
// the records below each field is 4 bytes, and passing 2.5 in place of 2.5f would add 8 and shift
// all that follows. T must be a type that can be copied as plain bytes.
template <class T>
void Append(Bytes& raxOut, T const& xValue)
{
    unsigned char aucBytes[sizeof(T)];
    std::memcpy(aucBytes, &xValue, sizeof(T));
    raxOut.insert(raxOut.end(), aucBytes, aucBytes + sizeof(T));
}

// Older records: up to version 10 the kind and quantity sit among skipped
// words; a version-8 record with index -1 and type 9 means no collectible
// and ends there; version 11 has the fields of today up to the dropper.
TEST_F(ZT_ServerEntityPickupTest, OlderRecordVersionsReadTheirOwnLayouts)
{
    Pickup xWriter(9193u);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xWriter.WriteToChunkStream(xOut);
    // The size of the pickup's own fields at the end of today's record: 20 + 4 + 8 + 8 + 1 + 8 + 4
    // + 8 = 61 bytes. It has to change with the fields that WriteToChunkStream puts there.
    constexpr unsigned int kuOwnBytes = 5u * 4u + 4u + 8u + 8u + 1u + 8u + 4u + 8u;
    // Taking the version off the front and the 61 bytes off the end leaves what the base classes
    // wrote, which the older records made below share.
    Bytes const axBases(xOut.GetBuffer() + 4, xOut.GetBuffer() + xOut.GetPosition() - kuOwnBytes);
    struct Case
    {
        unsigned int uVersion;
        int iCollectibleType; // as stored
        int iExpectedType;
    };
    // The collectible index is -1 in all four. Only type 9 in version 8 is turned into -1; type 3
    // in the same version is kept.
    for (Case const& rxCase : {Case{8, 9, -1}, Case{8, 3, 3}, Case{9, 2, 2}, Case{11, 4, 4}})
    {
        Bytes axRecord;
        Append(axRecord, rxCase.uVersion);
        axRecord.insert(axRecord.end(), axBases.begin(), axBases.end());
        Append(axRecord, 0xA1u); // ammunition
        Append(axRecord, 0xB2u); // item
        // The older layout has six words here against three in the newer one. The zeros are the
        // words that are read and dropped, so a reader using the wrong layout would take a zero
        // for the kind.
        if (rxCase.uVersion <= 10)
        {
            Append(axRecord, 0u);
            Append(axRecord, static_cast<unsigned int>(Pickup::KIND_ITEM));
            Append(axRecord, 0u);
            Append(axRecord, 0u);
            Append(axRecord, 7u);    // quantity
            Append(axRecord, 5501u); // dropper
        }
        else
        {
            Append(axRecord, static_cast<unsigned int>(Pickup::KIND_ITEM));
            Append(axRecord, 7u);
            Append(axRecord, 5501u);
        }
        Append(axRecord, 2.5f); // spawn time
        Append(axRecord, 0x11u);
        Append(axRecord, 0x22u);
        Append(axRecord, -1);   // collectible index
        Append(axRecord, rxCase.iCollectibleType);
        // Records before version 10 end with the collectible type, so the respawn time expected
        // for them below is 0.
        if (rxCase.uVersion >= 10)
        {
            Append(axRecord, 4.0f); // respawn time
            Append(axRecord, 2);    // spawn limit
        }
        Pickup xRead(9194u + rxCase.uVersion);
        Tolva_Chunk_Memory_Stream xIn(axRecord.data(), static_cast<unsigned int>(axRecord.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn)) << "version " << rxCase.uVersion;
        // Ending exactly at the record's length shows that the reader used the layout of this
        // version, with no field too many or too few.
        EXPECT_EQ(xIn.GetPosition(), axRecord.size()) << "version " << rxCase.uVersion;
        EXPECT_EQ(xRead.GetKind(), Pickup::KIND_ITEM);
        EXPECT_EQ(xRead.GetPickupQuantity(), 7);
        EXPECT_EQ(xRead.GetDropperGuid(), 5501u);
        EXPECT_EQ(xRead.GetSpawnTime(), 2.5f);
        EXPECT_EQ(xRead.GetPresentationHash(1), 0x22u);
        EXPECT_EQ(xRead.GetCollectibleType(), rxCase.iExpectedType) << "version " << rxCase.uVersion;
        EXPECT_EQ(xRead.GetRespawnTime(), rxCase.uVersion >= 10 ? 4.0f : 0.0f);
    }
}

// The update is checked as bytes and not through its members, because the places of the fields in
// the message are what must not move: the at-home mark at 64 and the holder at 68.
TEST_F(ZT_ServerEntityPickupTest, ClientUpdateCarriesTheFlagFieldsAtTheirOffsets)
{
    // Made without a dropper, so the flag is at home and its mark is 1.
    Pickup* const pxFlag = Make(kuFlag, {});
    pxFlag->SetFlagHolderGuid(5502u);
    ZT_Message_Pickup_ClientUpdate xUpdate;
    xUpdate.FillPickup(pxFlag);
    unsigned char aucBytes[ZT_Message_Pickup_ClientUpdate::kuBytes];
    std::memcpy(aucBytes, &xUpdate, sizeof aucBytes);
    unsigned int uHolder = 0;
    // Copied out instead of read through a cast pointer, since the byte array need not be aligned
    // for an unsigned int.
    std::memcpy(&uHolder, aucBytes + 68, 4);
    EXPECT_EQ(aucBytes[64], 1u);
    EXPECT_EQ(uHolder, 5502u);
}
} // namespace zt_serverentity_pickup_test
