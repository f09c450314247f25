// The client actor's named properties: the animation layers' state machines
// and blend parameters, and scripts, read the actor through these hashes.
// The names behind the hashes are not kept; the hashes are the data's.
//
// Threads: asked from the actor's threaded update and from scripts; reads
// only, no lock.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_ClientEntity_Actor_Properties_Local
{
namespace
{
// Workers read properties while the animation layers update.
std::atomic<unsigned int> g_uPropertyReads{0};

// The position in this array becomes the index FindPropertyBlueprint works with, so the order
// decides which blueprint a hash leads to. The property tables answer all four with the same
// percept type.
constexpr unsigned int kuItemPercepts[4] = {0x15BEA84Fu, 0x2B915E0Du, 0x413AB19Cu, 0xCBECA5BFu};
// These stand in slot order 0 to 2, but FindPropertyBlueprint folds all three onto index 3.
constexpr unsigned int kuSlotItems[3] = {0x42710BECu, 0x4425E48Bu, 0x45DABD2Au};
// This hash is also a row of the high table. GetProperty answers it separately because it reports
// failure without a flinch handler, where the table gives 0.0.
constexpr unsigned int kuFlinchAngle = 0xFBE04E5Fu;
constexpr unsigned int kuTagMarker = 0x6FAF69AEu;
constexpr unsigned int kuDescriptionType = 0xF36E87CBu;

// A 6-bit field as a signed value (63 reads -1).
int SignedSixBits(unsigned int uValue)
{
    // Higher bits are dropped first, so a wider word can be passed in. The range is -32 to 31: 31
    // stays 31 and 32 becomes 32 - 64 = -32.
    uValue &= 63u;
    return uValue >= 32u ? static_cast<int>(uValue) - 64 : static_cast<int>(uValue);
}

// uBit must be below 32, since a longer shift of a 32-bit word is undefined.
bool Bit(unsigned int uWord, unsigned int uBit) { return ((uWord >> uBit) & 1u) != 0; }

// A remote player's cover emerge leads with the next aiming state when its
// sequence graph carries flag bit 7 and has entered a state.
bool LeadsWithNextAimingState(ZT_ClientEntity_Actor const& rxActor)
{
    constexpr unsigned int kuLeadingAimFlag = 1u << 7;
    // AI actors, the local player and actors outside the emerge sequence stop here, before any
    // graph is looked up.
    if (!rxActor.IsPlayer() || rxActor.IsLocalPlayer() || !rxActor.IsSequenceInProgress(ZT_ClientEntity_Actor::kuSequenceCoverEmerge))
        return false;
    Tolva_Animation_Layer_SequenceGraph const* const pxGraph = Tolva_Animation_Layer_System::FindSequence(ZT_ClientEntity_Actor::kuSequenceCoverEmerge);
    return pxGraph && (pxGraph->m_uSequenceFlags & kuLeadingAimFlag) != 0;
}

// Folds the equipment category into four classes for one table row, while a neighbouring row gives
// the raw category. Unlisted categories, 0 among them, read 3.
int CategoryClass(unsigned int uCategory)
{
    switch (uCategory)
    {
    case 2: return 2;
    case 3:
    case 8: return 1;
    case 4: return 0;
    default: return 3;
    }
}

// The blueprint named by a (type, name) parameter pair of rxBlueprint; null
// when the name is 0 or the blueprint is missing.
Tolva_Blueprint const* Linked(Tolva_Blueprint const& rxBlueprint, unsigned int uTypeParameter, unsigned int uNameParameter)
{
    // The name is read before the type, so a pair without a name costs no blueprint lookup. The
    // arguments come in the order type, name, and swapping them would still compile.
    unsigned int const uName = rxBlueprint.GetParameterAsHash(uNameParameter, 0u);
    if (uName == 0)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(rxBlueprint.GetParameterAsHash(uTypeParameter, 0u), uName);
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Properties_Local

// Answers the states that need nothing but their number, which lets it be static. A state of 24 or
// more reads 0, the same as state 0, so a caller can't tell the two apart.
int ZT_ClientEntity_Actor::GetSimpleTraversalAnimationState(unsigned int uState)
{
    // Index: traversal state 0-23; -1 marks the states that read the actor.
    static constexpr signed char kacStates[24] = {0,  6,  -1, 4,  7,  5,  10, 9,  24, 8,  11, 25,
                                                  26, -1, -1, -1, 17, -1, 22, 23, -1, 9,  30, 30};
    // The entries are signed char because plain char may be unsigned, and the -1 marker would then
    // come back as 255 and pass for an animation state.
    return uState < 24 ? kacStates[uState] : 0;
}

// The fixed table is tried first, and only its -1 entries (2, 13, 14, 15, 17 and 20) go on to the
// switch. The two must be kept in step: a new -1 without a case would fall to the default and read
// 0.
int ZT_ClientEntity_Actor::GetTraversalAnimationState() const
{
    unsigned int const uState = m_uTraversalState;
    int const iSimple = GetSimpleTraversalAnimationState(uState);
    if (iSimple >= 0)
        return iSimple;
    // A negative index means no attractor and is not looked up. The pointer can be null below, so
    // each case that uses it has an answer without it.
    Tolva_Attractor_Compiled const* const pxAttractor =
        m_xTraversal.iAttractor >= 0 ? Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor) : nullptr;
    int const iRung = m_xTraversal.iRung;
    int const iLastRung = m_xTraversal.iRungCount - 1;
    switch (uState)
    {
    case 2:
        // Hanging still is 1; moving along the ledge needs the move tests'
        // ledge-movement threshold, which arrives with them.
        return 1;
    // Rung 0 has its own state, 15, and other rungs read 16.
    case 13: return iRung != 0 ? 16 : 15;
    case 14:
        // The ladder direction only tells AI actors apart; other actors read 12 whichever way they
        // go.
        if (IsAIActor())
            return m_xPropertyMembers.bLadderDirection ? 13 : 14;
        return 12;
    // The test against 0 matters on a ladder with one rung, where the first rung is also the last:
    // rung 0 then reads 20, not 21.
    case 15: return (iRung == iLastRung && iRung != 0) ? 21 : 20;
    case 17:
    {
        if (!pxAttractor)
            return 19;
        // The sign of a flat cross product tells which side of the normal the actor is on, and
        // height plays no part. With normal (0, 0, 1), a relative x of 1 gives 1 and reads 19,
        // while -1 reads 18. Exactly in line gives 0 and reads 19, as a missing attractor does.
        Tolva_Vector_3 const xNormal = pxAttractor->GetNormal();
        Tolva_Vector_3 xRelative;
        pxAttractor->GetRelativePosition(GetCurrentPosition(), 0.0f, nullptr, nullptr, nullptr, &xRelative, true);
        return xNormal.z * xRelative.x - xNormal.x * xRelative.z >= 0.0f ? 19 : 18;
    }
    case 20:
        // The attractor's type picks between two special states; another type, or no attractor,
        // reads 27.
        if (pxAttractor && pxAttractor->GetTypeHash() == ZT_AttractorKind::kuCylinderLadder)
            return 29;
        if (pxAttractor && pxAttractor->GetTypeHash() == ZT_AttractorKind::kuVaultLedge)
            return 28;
        return 27;
    default: return 0;
    }
}

// Signed angle in radians, in the ground plane, between the forward direction and the reversed
// cover normal. Facing straight against the normal gives 0 and facing along it gives pi. With
// normal (0, 0, 1) and forward (1, 0, 0) the cosine is 0 and the sign term is -1, so the result is
// -pi/2.
float ZT_ClientEntity_Actor::GetCoverFacingAngle(Tolva_Vector_3 const& rxForward, Tolva_Vector_3 const& rxNormal)
{
    Tolva_Vector_3 xFlat(rxForward.x, 0.0f, rxForward.z);
    float const fLength = xFlat.Magnitude();
    // A forward vector pointing straight up or down has no flat length. It stays zero instead of
    // being divided by zero, and the result is then +pi/2.
    if (fLength > 0.0f)
        xFlat = xFlat * (1.0f / fLength);
    // Rounding can push the product of two unit vectors slightly past 1, where acos would return
    // NaN. The normal is used as given, so the angle is exact only for a flat normal of unit
    // length.
    float const fCos = std::clamp(-(rxNormal.x * xFlat.x + rxNormal.z * xFlat.z), -1.0f, 1.0f);
    float const fAngle = std::acos(fCos);
    return xFlat.z * rxNormal.x - rxNormal.z * xFlat.x < 0.0f ? -fAngle : fAngle;
}

// The table is one switch cut in two at the middle of the hash range: the
// same comparison tree the compiler builds for the whole switch, each half in
// its own function.
unsigned int ZT_ClientEntity_Actor::GetNumPropertyReads()
{
    // Only the overloads that return an unsigned int or a float add to this count. Reads into a
    // Tolva_Value, including those made by GetPropertyBlueprint, are not in it. Relaxed order is
    // enough because no other data is published through the counter.
    return ZT_ClientEntity_Actor_Properties_Local::g_uPropertyReads.load(std::memory_order_relaxed);
}

// The top bit of the hash picks the half. A row must stand in the half that matches its hash,
// because a case placed in the other one would never be reached.
bool ZT_ClientEntity_Actor::GetPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const
{
    if (uHash < 0x80000000u)
        return GetLowHashPropertyValue(uHash, rxOut);
    return GetHighHashPropertyValue(uHash, rxOut);
}

// Hashes 0x00000000-0x7FFFFFFF.
bool ZT_ClientEntity_Actor::GetLowHashPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const
{
    using namespace ZT_ClientEntity_Actor_Properties_Local;
    PropertyMembers const& m = m_xPropertyMembers;
    // Only what a row needs is read: the layers ask many rows per update.
    bool const bMirroredDecides = m.abMirroredCDEF[0] || m.abMirroredCDEF[1];
    // When either of the first two mirrored flags is set, the carry rows answer from the mirrored
    // flags alone. Otherwise they use the actor's own state.
    bool const bE = m.abMirroredCDEF[2];
    bool const bF = m.abMirroredCDEF[3];
    switch (uHash)
    {
    // Stance, health, movement and role.
    case 0x430C5911u: rxOut.SetValue(IsPlayer()); return true;
    // The comparison is strict, so an actor at exactly full health reads false.
    case 0x27993359u: rxOut.SetValue(GetHealth() < m_fMaximumHealth); return true;
    // The low two bits are compared as one number: bit 1 must be set and bit 0 clear, so a value
    // of 3 reads false.
    case 0x195E8C4Cu: rxOut.SetValue((m_uRoleFlags & 3u) == 2u); return true;
    // The cast to int fixes the type stored in the value, and the typed overloads of
    // GetPropertyValue choose their conversion by that type.
    case 0x1FF060ADu: rxOut.SetValue(static_cast<int>(m_uInteractState)); return true;
    case 0x1700D451u: rxOut.SetValue(m_uInteractState == 2u); return true;
    // Alert state 4 is reported as 0 while the mirrored flag is set; other states pass through
    // unchanged.
    case 0x2423AA43u: rxOut.SetValue(m_uAlertState == 4u && m.bMirroredH ? 0 : static_cast<int>(m_uAlertState)); return true;
    // Cover, traversal and ladders.
    case 0x139546B2u: rxOut.SetValue(static_cast<int>(m_uCoverState)); return true;
    case 0x33C04EFCu: rxOut.SetValue(m_iLadderKind); return true;
    case 0x1BFC60ABu: rxOut.SetValue(m_iLadderKind == 1); return true;
    case 0x18BC8966u: rxOut.SetValue(m.iLadderContext); return true;
    // Aim, body rig and animation: without a rig or layer handler, the
    // neutral answers.
    case 0x17A2FCFCu: rxOut.SetValue(static_cast<int>(GetEquipment(0).CurrentAimingStateForAnimLayer(LeadsWithNextAimingState(*this)))); return true;
    case 0x2D6FF464u:
    case 0x0CF58F5Cu:
    case 0x10E2DF9Bu:
    case 0x495E6B84u: rxOut.SetValue(0.0f); return true;
    case 0x593B8373u: rxOut.SetValue(0.5f); return true;
    case 0x1E709A8Au:
    case 0x54A9B21Fu:
    case 0x667B5405u: rxOut.SetValue(false); return true;
    case 0x7EF850BCu: rxOut.SetValue(static_cast<int>(m_uDressingAnimation)); return true;
    case 0x42E0099Du: rxOut.SetValue(m_fDressingParameter); return true;
    case 0x368AFD0Eu: rxOut.SetValue(static_cast<int>(m_uAimMoveType)); return true;
    case 0x3917E988u: rxOut.SetValue(m_fAimMoveAngle); return true;
    // Equipment and inventory: the hands' equipment copy (its neutral
    // answers without one).
    case 0x0FEAE12Fu: rxOut.SetValue(static_cast<int>(GetEquipment(0).CurrentCategory())); return true;
    case 0x30F4E5D2u: rxOut.SetValue(CategoryClass(GetEquipment(0).CurrentCategory())); return true;
    case 0x2B4DC7C9u: rxOut.SetValue(static_cast<int>(GetEquipment(0).CurrentInventorySlot())); return true;
    case 0x6E77CC1Du:
        // An incapacitated player whose weapon is stowed reads 0, whatever state the equipment
        // copy holds.
        rxOut.SetValue(IsPlayer() && IsIncapacitated() && (m_uStateFlags & kuStateWeaponStowed) ? 0 : GetEquipment(0).CurrentStateVisible());
        return true;
    // The three hashes read the same value here. They differ only in FindPropertyBlueprint, where
    // each leads to a different blueprint of the item.
    case 0x15BEA84Fu:
    case 0x2B915E0Du:
    case 0x413AB19Cu: rxOut.SetValue(GetEquipment(0).CurrentPerceptTypeID()); return true;
    // The slot items are passed on without a cast to int, because GetPropertyBlueprint refuses a
    // value that is not of the hash type.
    case 0x42710BECu: rxOut.SetValue(GetInventory().GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(0))); return true;
    case 0x4425E48Bu: rxOut.SetValue(GetInventory().GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(1))); return true;
    case 0x45DABD2Au: rxOut.SetValue(GetInventory().GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(2))); return true;
    // Melee, carrying and rescue.
    case 0x43B26CC1u: rxOut.SetValue(static_cast<int>(m.uMeleeVariant)); return true;
    // The mirrored test is the same as in row 0xFCBD81CA of the high table, but the fallback
    // differs: the lifted flag here, an interaction flag there.
    case 0x20D6C33Au: rxOut.SetValue(bMirroredDecides ? (bE && !bF) : m.bLifted); return true;
    // Flags and values mirrored from the server half.
    case 0x5EFD9903u:
    case 0x5EFD9904u:
    case 0x5EFD9905u:
    case 0x5EFD9906u:
    case 0x5EFD9907u: rxOut.SetValue(Bit(m.uDesignerFlags, uHash - 0x5EFD9903u)); return true;
    case 0x7FD6C73Au: rxOut.SetValue(SignedSixBits(m_uPassengerType)); return true;
    case 0x63578C9Bu: rxOut.SetValue(Bit(m_uStateFlags, 5)); return true;
    case 0x07074ADAu: rxOut.SetValue(Bit(m_uInteractionFlags, 4)); return true;
    case 0x1510CEA7u: rxOut.SetValue(Bit(m_uInteractionFlags, 25)); return true;
    case 0x3543BFD6u: rxOut.SetValue(m_abBlueprintFlags[1]); return true;
    // A constant row still returns true, which keeps the base class from being asked for the hash.
    case 0x3539EEBFu: rxOut.SetValue(false); return true;
    case 0x4ED0E88Cu: rxOut.SetValue(0); return true;
    // A hash without a row goes to the base class, whose result decides whether the property
    // exists.
    default: return ZT_ClientEntity_PhysicalObject::GetPropertyValue(uHash, rxOut);
    }
}

// Hashes 0x80000000-0xFFFFFFFF.
bool ZT_ClientEntity_Actor::GetHighHashPropertyValue(unsigned int uHash, Tolva_Value& rxOut) const
{
    using namespace ZT_ClientEntity_Actor_Properties_Local;
    PropertyMembers const& m = m_xPropertyMembers;
    // Only what a row needs is read: the layers ask many rows per update.
    auto Dead = [this]() { return GetHealth() <= 0.0f; };
    bool const bMirroredDecides = m.abMirroredCDEF[0] || m.abMirroredCDEF[1];
    bool const bE = m.abMirroredCDEF[2];
    bool const bF = m.abMirroredCDEF[3];
    switch (uHash)
    {
    // Stance, health, movement and role.
    case 0xF59BE7A6u:
    {
        int const iForced = GetEquipment(0).CurrentForcedStance();
        // A forced stance counts only from 0 to 3. Anything else, such as -1 or 4, leaves the
        // actor's own stance in place.
        rxOut.SetValue(iForced >= 0 && iForced < 4 ? iForced : static_cast<int>(m_uStance));
        return true;
    }
    case 0x8AB9ED80u: rxOut.SetValue(IsAIActor() && IsIncapacitated()); return true;
    case 0xC80E4B21u: rxOut.SetValue(IsIncapacitated()); return true;
    case 0xC1B68694u: rxOut.SetValue(Dead()); return true;
    case 0xAAE6E4A3u:
        // Both conditions are needed: a carried actor that is still alive reports its own movement
        // speed.
        if (m_uCarryState == ZT_CARRYSTATE_CARRIED && Dead())
        {
            // A carried body moves at its carrier's speed; without the
            // carrier the caller keeps what it holds.
            if (ZT_ClientEntity_Actor const* const pxCarrier = FindActor(m_uCarrierGuid))
                rxOut.SetValue(static_cast<int>(pxCarrier->GetMovementSpeed()));
            return true;
        }
        rxOut.SetValue(static_cast<int>(m_uMovementSpeed));
        return true;
    case 0xD2BA58B2u: rxOut.SetValue(static_cast<int>(m_uPreviousMovementSpeed)); return true;   // no body rig
    case 0x8C8315FEu: rxOut.SetValue(0.0f); return true;                                          // no body rig: no turn
    case 0xE63D3731u: rxOut.SetValue(m_fTargetMoveDirectionAngle); return true;
    // Column 2 of the orientation serves as the forward direction. The row does not check that the
    // actor is in cover; it uses whatever cover normal is stored.
    case 0xFA16EC7Eu: rxOut.SetValue(GetCoverFacingAngle(GetCurrentOrientation().GetColumn(2), m_xCoverNormal)); return true;
    case 0xF2A9FA84u: rxOut.SetValue(GetSlopeOrPitch(Tolva_Timers::GetServerAbsoluteTime())); return true;
    case 0x8CC32CDFu: rxOut.SetValue(static_cast<int>(m_xTraversal.uLandingKind)); return true;
    case 0xC68BC6A0u: rxOut.SetValue(static_cast<int>(m_ucRandomValue)); return true;
    case 0xD2A883EDu: rxOut.SetValue(IsCurrentlyRousing()); return true;
    case 0xCC7FFB60u: rxOut.SetValue(static_cast<int>(m.uLastKnownPositionState)); return true;
    // Cover, traversal and ladders.
    case 0xEC4BE59Cu: rxOut.SetValue(GetTraversalAnimationState()); return true;
    case 0xB237B2DEu: rxOut.SetValue(m.bLadderDirection); return true;
    case 0xC1D8A506u: rxOut.SetValue(m.bLowDrop); return true;
    // Aim, body rig and animation: without a rig or layer handler, the
    // neutral answers.
    case 0x90C93BF5u:
    case 0x9397F58Bu: rxOut.SetValue(0.0f); return true;
    case 0xBA70D5D3u: rxOut.SetValue(0.5f); return true;
    case 0xC7E940E0u:
    case 0xB353E950u:
    case 0xEFC42E3Fu: rxOut.SetValue(false); return true;
    case 0xAD6C8825u:
        // This is false only when the actor stands still, has no aim move, is in aiming state 0
        // and has a dressing animation other than 0. Any one of the four failing makes it true.
        rxOut.SetValue(m_uMovementSpeed != 0 || m_uAimMoveType != 0 || GetEquipment(0).CurrentAimingState() != 0 || m_uDressingAnimation == 0);
        return true;
    case 0x87EA64B4u: rxOut.SetValue(static_cast<int>(m_uAimMoveVariant)); return true;
    case 0xFBE04E5Fu:
    {
        ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(*this);
        rxOut.SetValue(pxFlinch ? pxFlinch->GetLastFlinchAngle() : 0.0f);
        return true;
    }
    case 0xF11E963Cu:
    {
        ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(*this);
        // Without a handler the type reads 8. Type 1 is folded into 0, so a reader of this row
        // can't tell those two apart.
        int const iType = pxFlinch ? static_cast<int>(pxFlinch->GetFlinchType()) : 8;
        rxOut.SetValue(iType == 1 ? 0 : iType);
        return true;
    }
    // Equipment: the hands' equipment copy.
    case 0xF6F9B08Du: rxOut.SetValue(GetEquipment(0).CurrentAmmoQuantity() == 0); return true;
    case 0xCBECA5BFu: rxOut.SetValue(GetEquipment(0).CurrentPerceptTypeID()); return true;
    // Melee, carrying and rescue.
    case 0x9FFB6CB5u: rxOut.SetValue(static_cast<int>(m.uMeleeType)); return true;
    case 0xC860515Du: rxOut.SetValue(m.bSafeMelee); return true;
    case 0xCA09B2C5u: rxOut.SetValue(m_uMeleeTarget != kuNoGuid); return true;
    case 0xFCBD81CAu: rxOut.SetValue(bMirroredDecides ? (bE && !bF) : Bit(m_uInteractionFlags, 29)); return true;
    // On the mirrored path this needs the second flag clear, which leaves the first as the one
    // that is set, plus either of the last two. With the first and fourth set it reads true, while
    // the row above reads false.
    case 0x931B749Cu: rxOut.SetValue(bMirroredDecides ? (!m.abMirroredCDEF[1] && (bE || bF)) : Bit(m_uStateFlags, 23)); return true;
    case 0xC1B5C3D2u:
    {
        // An actor that carries a body itself does not count as held, even in a grabbed or carried
        // state. A living, conscious actor that is grabbed reads true with bit 23 clear and false
        // with it set. On the mirrored path being held is left out, and only incapacitated or dead
        // counts.
        bool const bCarryingBody = Bit(m_uStateFlags, 23);
        bool const bHeld = (m_uCarryState == ZT_CARRYSTATE_GRABBED || m_uCarryState == ZT_CARRYSTATE_CARRIED) && !bCarryingBody;
        rxOut.SetValue(bMirroredDecides ? (IsIncapacitated() || Dead()) : (Dead() || IsIncapacitated() || bHeld));
        return true;
    }
    // Flags and values mirrored from the server half.
    case 0x9E99F89Au: rxOut.SetValue(SignedSixBits(m_uVehicleType)); return true;
    case 0xADC5BBF1u: rxOut.SetValue(static_cast<int>(m.uPassengerState)); return true;
    case 0x840F2B0Cu: rxOut.SetValue(Bit(m_uRoleFlags, 19)); return true;
    case 0x92C28C4Fu: rxOut.SetValue(Bit(m_uStateFlags, 31)); return true;
    case 0xF873C22Cu: rxOut.SetValue(Bit(m_uStateFlags, 26)); return true;
    case 0xADCBF567u: rxOut.SetValue(Bit(m_uInteractionFlags, 19)); return true;
    case 0xC33672B9u: rxOut.SetValue(Bit(m_uInteractionFlags, 13)); return true;
    // This bit is given as the int 0 or 1, unlike the bool rows around it, so the stored type
    // differs.
    case 0x83FB5780u: rxOut.SetValue(static_cast<int>((m_uInteractionFlags >> 16) & 1u)); return true;
    case 0xB8C614EEu: rxOut.SetValue(Bit(m_uInteractionFlags, 28)); return true;
    case 0xD576172Bu: rxOut.SetValue(Bit(m_uInteractionFlags, 30)); return true;
    case 0xBDB6A8B4u: rxOut.SetValue(Bit(m_uInteractionFlags, 31)); return true;
    case 0xBEC45D7Au: rxOut.SetValue(Bit(m_uStateBitsB, 28)); return true;
    // Players read 0.0 whatever the mirrored value holds.
    case 0xBBF95427u: rxOut.SetValue(IsPlayer() ? 0.0f : m.fAIFloatA); return true;
    case 0xB256BC87u: rxOut.SetValue(m.iKeptIntD); return true;
    case 0x91299FC8u: rxOut.SetValue(m.bDefuseCompletion); return true;
    default: return ZT_ClientEntity_PhysicalObject::GetPropertyValue(uHash, rxOut);
    }
}

// Reads the property into a local value and converts it by its stored type. When the property is
// unknown, ruValue is left untouched.
bool ZT_ClientEntity_Actor::GetPropertyValue(unsigned int uHash, unsigned int& ruValue) const
{
    Tolva_Value xValue;
    // The read is counted before the lookup, so a hash that nobody answers is counted too.
    ZT_ClientEntity_Actor_Properties_Local::g_uPropertyReads.fetch_add(1, std::memory_order_relaxed);
    if (!GetPropertyValue(uHash, xValue))
        return false;
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_FLOAT:
    {
        // Out of the int range (or NaN) reads 0 rather than an undefined conversion.
        float const f = xValue.GetFloat();
        // The float goes through int because converting a negative float straight to unsigned is
        // undefined. 2.9 becomes 2, and -1.0 becomes -1 and then 0xFFFFFFFF. Both limits are
        // exclusive, so exactly -2147483648.0 also reads 0.
        ruValue = f > -2147483648.0f && f < 2147483648.0f ? static_cast<unsigned int>(static_cast<int>(f)) : 0u;
        break;
    }
    case Tolva_Value::VALUE_TYPE_BOOL: ruValue = xValue.GetBool() ? 1u : 0u; break;
    // Ints and hashes both leave as a raw 32-bit word here; the float overload has to separate
    // them.
    default: ruValue = xValue.GetHash(); break;
    }
    return true;
}

bool ZT_ClientEntity_Actor::GetPropertyValue(unsigned int uHash, float& rfValue) const
{
    Tolva_Value xValue;
    ZT_ClientEntity_Actor_Properties_Local::g_uPropertyReads.fetch_add(1, std::memory_order_relaxed);
    if (!GetPropertyValue(uHash, xValue))
        return false;
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_FLOAT: rfValue = xValue.GetFloat(); break;
    case Tolva_Value::VALUE_TYPE_BOOL: rfValue = xValue.GetBool() ? 1.0f : 0.0f; break;
    // Hashes are converted as unsigned, since one with the top bit set would turn negative as an
    // int. A float holds whole numbers exactly only up to 16777216, so most hashes are rounded and
    // can't be compared for equality afterwards.
    case Tolva_Value::VALUE_TYPE_HASH: rfValue = static_cast<float>(xValue.GetHash()); break;
    default: rfValue = static_cast<float>(xValue.GetInt()); break;
    }
    return true;
}

// Answers two names itself and hands the rest to the base class; the property tables are not
// consulted here.
bool ZT_ClientEntity_Actor::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    using namespace ZT_ClientEntity_Actor_Properties_Local;
    if (uNameHash == kuFlinchAngle)
    {
        ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(*this);
        // Failure is reported with rxOut untouched, so a script can tell a missing handler from an
        // angle of 0.
        if (!pxFlinch)
            return false;
        rxOut = pxFlinch->GetLastFlinchAngle();
        return true;
    }
    if (uNameHash == kuTagMarker)
    {
        Tolva_Vector_3 xMarker;
        GetTagMarkerPosition(xMarker);
        rxOut = xMarker;
        return true;
    }
    return ZT_ClientEntity_PhysicalObject::GetProperty(uNameHash, rxOut, xArgument);
}

Tolva_Blueprint const* ZT_ClientEntity_Actor::GetPropertyBlueprint(unsigned int uHash) const
{
    Tolva_Value xValue;
    // The read has to come first because it fills the value that the other tests look at. An item
    // hash of 0 stops here, as FindPropertyBlueprint does not test for it.
    if (!GetPropertyValue(uHash, xValue) || xValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH || xValue.GetHash() == 0)
        return nullptr;
    return FindPropertyBlueprint(uHash, xValue.GetHash());
}

// Finds the blueprint by one of two routes: the item type store, which answers directly, or the
// item's description blueprint, whose parameters name the result. It is static and depends only on
// its two arguments and the global stores.
Tolva_Blueprint const* ZT_ClientEntity_Actor::FindPropertyBlueprint(unsigned int uHash, unsigned int uItemHash)
{
    using namespace ZT_ClientEntity_Actor_Properties_Local;
    // 0-2: the three percept properties; 3: the group of the fourth and
    // the slot items.
    unsigned int uIndex = 4;
    // The index starts at 4, which means no match, so a hash outside both lists ends in null
    // before any store is asked.
    for (unsigned int i = 0; i < 4; ++i)
        if (uHash == kuItemPercepts[i])
            uIndex = i;
    for (unsigned int uSlotItem : kuSlotItems)
        if (uHash == uSlotItem)
            uIndex = 3;
    if (uIndex == 4)
        return nullptr;
    // Empty hands skip the store. A missing store or an unknown item type falls through to the
    // description route, but once a type is found its answer is final, even if it is null.
    if (uItemHash != ZT_Equipment_Interface::kuEmptyHands)
        if (ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance())
            if (ZT_ActiveType const* const pxType = pxStore->GetActiveType(uItemHash))
                return pxType->GetAnimationBlueprint(uIndex);
    Tolva_Blueprint const* pxDescription = nullptr;
    // If the hash names an item blueprint, a type and name pair in it leads to the description. If
    // not, the hash is taken as the name of a description itself.
    if (Tolva_Blueprint const* const pxItem = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, uItemHash))
        pxDescription = Tolva_Blueprint_System::GetBlueprintByHashID(pxItem->GetParameterAsHash(0x5A299763u, 0u),
                                                                     pxItem->GetParameterAsHash(0x680784A9u, 0u));
    else
        pxDescription = Tolva_Blueprint_System::GetBlueprintByHashID(kuDescriptionType, uItemHash);
    if (!pxDescription)
        return nullptr;
    switch (uIndex)
    {
    case 0: return Linked(*pxDescription, 0x055A0BA0u, 0xBD6D9F66u);
    case 1: return Linked(*pxDescription, 0xF4C52FD4u, 0x7BDAFD9Au);
    case 2:
        // The first pair wins as soon as its name is not 0. If that name leads to no blueprint the
        // result is null; the second pair is not tried.
        return pxDescription->GetParameterAsHash(0xCA1162DAu, 0u) != 0 ? Linked(*pxDescription, 0xCAC6F514u, 0xCA1162DAu)
                                                                       : Linked(*pxDescription, 0x05F5F1D3u, 0x45829719u);
    default:
        // Index 3 is the only one left for this branch, since 4 has already returned. The choice
        // between its two pairs works as for index 2.
        return pxDescription->GetParameterAsHash(0x90A8F5BCu, 0u) != 0 ? Linked(*pxDescription, 0x83B646F6u, 0x90A8F5BCu)
                                                                       : Linked(*pxDescription, 0xBC91796Au, 0x8D478230u);
    }
}

namespace ZT_ClientEntity_Actor_Properties_Local
{
namespace
{
// Every hash the table answers, in table order.
constexpr unsigned int kauTableHashes[] = {
    0xF59BE7A6u, 0x8AB9ED80u, 0xC80E4B21u, 0x430C5911u, 0xC1B68694u, 0x27993359u, 0x195E8C4Cu, 0xAAE6E4A3u,
    0xD2BA58B2u, 0x8C8315FEu, 0xE63D3731u, 0xFA16EC7Eu, 0xF2A9FA84u, 0x8CC32CDFu, 0xC68BC6A0u, 0xD2A883EDu,
    0x1FF060ADu, 0x1700D451u, 0x2423AA43u, 0xCC7FFB60u, 0x139546B2u, 0xEC4BE59Cu, 0x33C04EFCu, 0x1BFC60ABu,
    0xB237B2DEu, 0x18BC8966u, 0xC1D8A506u, 0x17A2FCFCu, 0x2D6FF464u, 0x90C93BF5u, 0x9397F58Bu, 0x0CF58F5Cu,
    0x10E2DF9Bu, 0x495E6B84u, 0x593B8373u, 0xBA70D5D3u, 0x1E709A8Au, 0xC7E940E0u, 0x54A9B21Fu, 0x667B5405u,
    0xB353E950u, 0xEFC42E3Fu, 0xAD6C8825u, 0x7EF850BCu, 0x42E0099Du, 0x368AFD0Eu, 0x87EA64B4u, 0x3917E988u,
    0xFBE04E5Fu, 0xF11E963Cu, 0x0FEAE12Fu, 0x30F4E5D2u, 0x2B4DC7C9u, 0x6E77CC1Du, 0xF6F9B08Du, 0x15BEA84Fu,
    0x2B915E0Du, 0x413AB19Cu, 0xCBECA5BFu, 0x42710BECu, 0x4425E48Bu, 0x45DABD2Au, 0x9FFB6CB5u, 0x43B26CC1u,
    0xC860515Du, 0xCA09B2C5u, 0x20D6C33Au, 0xFCBD81CAu, 0x931B749Cu, 0xC1B5C3D2u, 0x5EFD9903u, 0x5EFD9904u,
    0x5EFD9905u, 0x5EFD9906u, 0x5EFD9907u, 0x9E99F89Au, 0x7FD6C73Au, 0xADC5BBF1u, 0x840F2B0Cu, 0x92C28C4Fu,
    0xF873C22Cu, 0x63578C9Bu, 0x07074ADAu, 0xADCBF567u, 0xC33672B9u, 0x83FB5780u, 0x1510CEA7u, 0xB8C614EEu,
    0xD576172Bu, 0xBDB6A8B4u, 0xBEC45D7Au, 0xBBF95427u, 0xB256BC87u, 0x3543BFD6u, 0x91299FC8u, 0x3539EEBFu,
    0x4ED0E88Cu,
};
} // namespace
} // namespace ZT_ClientEntity_Actor_Properties_Local

// Taken from the size of the array, now 97 entries. The array is separate from the two switches,
// so a row added to a switch needs its hash added there as well to be listed.
unsigned int ZT_ClientEntity_Actor::GetNumPropertyTableHashes()
{
    return static_cast<unsigned int>(sizeof ZT_ClientEntity_Actor_Properties_Local::kauTableHashes / sizeof(unsigned int));
}

unsigned int ZT_ClientEntity_Actor::GetPropertyTableHash(unsigned int uIndex)
{
    // An index past the end gives 0, which is not a hash in the list and so can mark the end:
    // index 96 gives 0x4ED0E88C and 97 gives 0.
    return uIndex < GetNumPropertyTableHashes() ? ZT_ClientEntity_Actor_Properties_Local::kauTableHashes[uIndex] : 0u;
}
