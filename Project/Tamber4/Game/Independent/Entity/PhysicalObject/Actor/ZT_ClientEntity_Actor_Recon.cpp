// The client actor's contribution to analytics reports: who it is, what it
// carries, its stance, health and state, written into a report some other
// event is filling. A field the report cannot take only counts as a failure
// in the report; the record goes on.
//
// Threads: main thread, inside the report callbacks.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_ReconNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"

namespace ZT_ClientEntity_Actor_Recon_Local
{
namespace
{
// Not owned here: nothing in this code deletes it, and null selects the default object in Get.
ZT_ClientActor_ReconNeighbours* s_pxNeighbours = nullptr;

typedef Tolva_Recon_Identifier const& Id;

// Truncated toward zero; the report keeps the low 8 bits. Out of the int
// range (or NaN) gives 0 rather than an undefined conversion.
int TruncatedInt(float fValue)
{
    // Both bounds are exact as floats, while 2147483647 is not, hence the strict comparison with
    // 2147483648. A NaN fails both tests. So 87.9 gives 87, -0.5 gives 0 and 3e9 gives 0.
    return fValue > -2147483648.0f && fValue < 2147483648.0f ? static_cast<int>(fValue) : 0;
}

// Hands back one of its two arguments by reference, so both must outlive the call; the callers
// pass static identifiers.
Tolva_Recon_Identifier const& Pick(bool bEnemy, Id rxOwn, Id rxEnemy) { return bEnemy ? rxEnemy : rxOwn; }

constexpr unsigned int kuBinocularsCategory = 1;

// An item type's "ItemTypes" blueprint name, or the unknown value.
void AddItemName(Tolva_Recon_Report& rxReport, Id rxId, unsigned int uType)
{
    // A type without a blueprint still writes the field, so a report can tell an unknown item from
    // one that was not recorded.
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uType))
        rxReport.AddStaticString(rxId, pxBlueprint->GetHashID());
    else
        rxReport.AddStaticString(rxId, Tolva_Recon_Value::xUNKNOWN);
}

// A server half without a brain and a state past the table both end as the unknown value, so the
// result can be written without a further test.
Tolva_Recon_Identifier const* AlertStateIdentifier(ZT_ServerEntity_Actor const& rxServer)
{
    Kovo_Project_Brain const* const pxBrain = rxServer.GetProjectBrain();
    if (!pxBrain)
        return &Tolva_Recon_Value::xUNKNOWN;
    unsigned int const uState = pxBrain->GetAnimAlertState();
    // The table is indexed only for states 0 to 4; state 5 and up give the unknown value.
    return uState < 5 ? ZT_Recon_Value::apxAlertStateIdentifiers[uState] : &Tolva_Recon_Value::xUNKNOWN;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Recon_Local

// The installed object must stay alive until another call replaces it, since Get hands out
// references to it. Passing null brings the default back.
void ZT_ClientActor_ReconNeighbours::Set(ZT_ClientActor_ReconNeighbours* pxNeighbours)
{
    ZT_ClientEntity_Actor_Recon_Local::s_pxNeighbours = pxNeighbours;
}

ZT_ClientActor_ReconNeighbours& ZT_ClientActor_ReconNeighbours::Get()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid even when nothing has been installed.
    static ZT_ClientActor_ReconNeighbours s_xDefault;
    return ZT_ClientEntity_Actor_Recon_Local::s_pxNeighbours ? *ZT_ClientEntity_Actor_Recon_Local::s_pxNeighbours : s_xDefault;
}

bool ZT_ClientActor_ReconNeighbours::IsEmptyLungActive() { return ZT_Actor_HUDGauges::IsEmptyLungActive(); }

// Writes one actor's fields into the report, under the own or the enemy identifiers as bEnemy
// says. A set bit in uMask leaves its field out; the player flag alone has no bit and is written
// each time. Fields that do not apply, such as an AI's type for a player, are skipped without a
// placeholder.
void ZT_ClientEntity_Actor::RecordReconData(Tolva_Recon_Report& rxReport, bool bEnemy, unsigned int uMask) const
{
    using namespace ZT_ClientEntity_Actor_Recon_Local;
    typedef ZT_Recon_Param P;
    ZT_ClientActor_ReconNeighbours& rxNeighbours = ZT_ClientActor_ReconNeighbours::Get();
    // The mask lists what to drop, not what to send. With uMask 0x2010, bits 4 and 13 are set, so
    // Keep(4) and Keep(13) are false and the rest are true; a mask of 0 keeps everything. The bit
    // number must stay below 32 for the shift to be defined.
    auto Keep = [uMask](unsigned int uBit) { return (uMask & (1u << uBit)) == 0; };
    bool const bPlayer = IsPlayer();
    // 1. Who it is.
    rxReport.AddBool(Pick(bEnemy, P::xIS_PLAYER, P::xENEMY_IS_PLAYER), bPlayer);
    // 2. A player's sight range, weapons, obstacle state and lungs; an AI's type.
    if (bPlayer)
    {
        if (Keep(13))
            rxReport.AddFloat(Pick(bEnemy, P::xVISIBLE_AT, P::xENEMY_VISIBLE_AT), GetRangeAtWhichAICanSee());
        if (Keep(15))
        {
            // Indexed by slot number, so the order has to follow the inventory slots 0, 1 and 2.
            static Tolva_Recon_Identifier const* const kapxSlots[3] = {&P::xINVENTORY_PRIMARY_WEAPON_NAME, &P::xINVENTORY_SECONDARY_WEAPON_NAME,
                                                                       &P::xINVENTORY_TERTIARY_WEAPON_NAME};
            for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
            {
                ZT_EINVENTORYSLOT const eSlot = static_cast<ZT_EINVENTORYSLOT>(uSlot);
                // An empty slot writes nothing, while a filled slot whose type or blueprint is
                // null writes the unknown value below. The two cases stay distinct in the report.
                if (!GetInventory().HasUniqueItem(eSlot))
                    continue;
                ZT_ItemType const* const pxType = GetInventory().GetInventoryTypeInSlot(eSlot);
                Tolva_Blueprint const* const pxBlueprint = pxType ? pxType->GetBlueprint() : nullptr;
                if (pxBlueprint)
                    rxReport.AddStaticString(*kapxSlots[uSlot], pxBlueprint->GetHashID());
                else
                    rxReport.AddStaticString(*kapxSlots[uSlot], Tolva_Recon_Value::xUNKNOWN);
            }
        }
        // The identifier table is read for states 0 to 48 only; 49 and above report the unknown
        // value.
        if (Keep(7))
        {
            // The traversal state names the move that enters it.
            Tolva_Recon_Identifier const* const pxState =
                m_uTraversalState < 49 ? ZT_Recon_Value::apxActorMoveIdentifiers[m_uTraversalState] : &Tolva_Recon_Value::xUNKNOWN;
            rxReport.AddStaticString(Pick(bEnemy, P::xOBSTACLE_STATE, P::xENEMY_OBSTACLE_STATE), pxState);
        }
        if (Keep(3))
            rxReport.AddBool(Pick(bEnemy, P::xEMPTY_LUNG, P::xENEMY_EMPTY_LUNG), rxNeighbours.IsEmptyLungActive());
    }
    else if (Keep(0))
        rxReport.AddStaticString(Pick(bEnemy, P::xAI_TYPE, P::xENEMY_AI_TYPE), GetBlueprintHash());
    // 3-4. Position and health: an enemy's health in hundredths unless bit
    // 4, which sends it as plain health instead.
    float const fHealth = GetHealth();
    // Keeps the two health forms exclusive. An enemy at 0.5 with bit 4 clear writes 50 as enemy
    // health, and the plain field below is then skipped.
    bool bHealthWritten = false;
    if (bEnemy)
    {
        // The position goes out only for an AI enemy; an enemy player's is left out whatever the
        // mask says.
        if (Keep(8) && !bPlayer)
            rxReport.AddVector(P::xENEMY_POS, GetCurrentPosition());
        if (Keep(4))
        {
            rxReport.AddChar(P::xENEMY_HEALTH, TruncatedInt(fHealth * 100.0f));
            bHealthWritten = true;
        }
    }
    // Reached by the actor's own record, and by an enemy whose hundredths were masked out. Bit 17
    // must be clear as well, so setting bits 4 and 17 drops an enemy's health entirely.
    if (!bHealthWritten && Keep(17))
        rxReport.AddChar(P::xHEALTH, TruncatedInt(fHealth));
    // 5. An AI enemy's speed.
    if (bEnemy && Keep(9) && !bPlayer)
        rxReport.AddFloat(P::xENEMY_SPEED, GetSpeedFromAnimation());
    // 6. Stance: the hands' forced one (4: none) over the actor's.
    ZT_Equipment_Interface const& rxHands = GetEquipment(0);
    // The stance does not wait for rxHands.Exists(), which gates only the next step.
    if (Keep(10))
    {
        // The value is signed, so both ends are tested before it is used as an index. A forced 2
        // over an actor stance of 0 reports stance 2; a forced 4 or a negative value reports the
        // actor's 0.
        int const iForced = rxHands.CurrentForcedStance();
        unsigned int const uStance = iForced >= 0 && iForced < 4 ? static_cast<unsigned int>(iForced) : m_uStance;
        rxReport.AddStaticString(Pick(bEnemy, P::xSTANCE, P::xENEMY_STANCE),
                                 uStance < 4 ? ZT_Recon_Value::apxStanceIdentifiers[uStance] : &Tolva_Recon_Value::xUNKNOWN);
    }
    // 7. What the hands hold: binoculars, the weapon, its ammunition (carried
    // and loaded) and the off-hand item.
    if (rxHands.Exists())
    {
        if (Keep(2) && bPlayer)
            rxReport.AddBool(Pick(bEnemy, P::xBINOS, P::xENEMY_BINOS), rxHands.CurrentCategory() == kuBinocularsCategory);
        // Bit 15 also gates the three inventory slots above, so masking it removes the held
        // weapon's name together with theirs.
        if (Keep(15) && rxHands.OnHandType())
            rxReport.AddStaticString(Pick(bEnemy, P::xWEAPON_NAME, P::xENEMY_WEAPON_NAME), rxHands.OnHandTypeID());
        // Ammunition is looked up only for a hand item with the firearm component; other items
        // leave both the count and the name out.
        if (Keep(1) && rxHands.OnHandHasComponent(ZT_ITEMCOMPONENT_FIREARM))
        {
            unsigned int const uAmmo = rxHands.CurrentAmmoTypeID();
            // 90 rounds carried and 12 loaded give 102. The mask on the next line keeps the low 16
            // bits, so a sum of 65540 would be reported as 4.
            unsigned int const uCount = GetInventory().GetItemQuantity(uAmmo) + rxHands.OnHandAmmoQuantity();
            rxReport.AddInt(Pick(bEnemy, P::xAMMO_COUNT, P::xENEMY_AMMO_COUNT), uCount & 0xFFFFu);
            AddItemName(rxReport, Pick(bEnemy, P::xAMMO_NAME, P::xENEMY_AMMO_NAME), uAmmo);
        }
        if (Keep(6) && rxHands.OffHandType())
            AddItemName(rxReport, Pick(bEnemy, P::xITEM_NAME, P::xENEMY_ITEM_NAME), rxHands.OffHandTypeID());
    }
    // 8. The server half's waypoint space.
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid());
    // Where FindActor has no server half for this guid, the field is left out rather than written
    // as false.
    if (Keep(14) && pxServer)
        rxReport.AddBool(Pick(bEnemy, P::xWAYPOINT_SPACE, P::xENEMY_WAYPOINT_SPACE),
                         pxServer->GetCurrentWaypoint() != Tolva_ServerEntity_PhysicalObject::kuNoWaypoint);
    // 9-10. Tagged, time alive.
    if (Keep(11))
        rxReport.AddBool(Pick(bEnemy, P::xTAGGED, P::xENEMY_TAGGED), rxNeighbours.IsTagged(GetGuid()));
    // The creation time has to be on the server's absolute clock for this difference to mean
    // anything: created at 100 and recorded at 130 gives 30.
    if (Keep(12))
        rxReport.AddFloat(Pick(bEnemy, P::xTIME_ALIVE, P::xENEMY_TIME_ALIVE), Tolva_Timers::GetServerAbsoluteTime() - m_fCreationTime);
    // 11. An AI enemy's alert state.
    if (bEnemy && Keep(18) && !bPlayer && pxServer)
        rxReport.AddStaticString(P::xENEMY_ALERT_STATE, AlertStateIdentifier(*pxServer));
}

// Called on the actor that was killed. The damage is written first, then this actor as the enemy,
// then the local player's actor as the reporting side, both under the same mask.
void ZT_ClientEntity_Actor::RecordEnemyKilledReconData(ZT_EntityDamage_ApplyToEntity const& rxDamage, Tolva_Recon_Report& rxReport) const
{
    using namespace ZT_ClientEntity_Actor_Recon_Local;
    rxDamage.RecordReconData(rxReport);
    RecordReconData(rxReport, true, kuEnemyKilledReconMask);
    // Without a player actor the report simply lacks the own-side fields.
    if (ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor())
        pxPlayer->RecordReconData(rxReport, false, kuEnemyKilledReconMask);
    // This write does not consult the mask. It needs a brain, so an actor without one gets no
    // field from here instead of the unknown value.
    if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()); pxServer && pxServer->GetProjectBrain())
        rxReport.AddStaticString(ZT_Recon_Param::xENEMY_ALERT_STATE, AlertStateIdentifier(*pxServer));
    unsigned int uLines = 0;
    // The count is written only when the lookup succeeds, so a missing field differs from a count
    // of zero.
    if (ZT_ClientActor_ReconNeighbours::Get().GetNumOfRevealedInfo(GetGuid(), uLines))
        rxReport.AddInt(ZT_Recon_Param::xTARGET_FOCUS_INFO_NUM_LINES, uLines);
}
