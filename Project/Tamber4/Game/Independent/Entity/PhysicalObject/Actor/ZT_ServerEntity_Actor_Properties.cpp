// The server actor's properties: designer and AI queries by name hash.
// GetProperty may run on AI workers: it reads fields and looks entities up
// under the entity table's reader count, and changes nothing.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"

namespace ZT_ServerEntity_Actor_Properties_Local
{
namespace
{
constexpr unsigned int kuPropChest = 0x119E3493u;
constexpr unsigned int kuPropAimingState = 0x17A2FCFCu;
constexpr unsigned int kuAimingStateEnum = 0x227F8C45u;
constexpr unsigned int kuPropLastInteractionContainer = 0x3312FF86u;
constexpr unsigned int kuPropEyes = 0x48F62EFAu;
constexpr unsigned int kuPropFlag2Bit9 = 0x57692A30u;
constexpr unsigned int kuPropDesignerFlag0 = 0x5EFD9903u;   // to 0x5EFD9907: bits 0-4
constexpr unsigned int kuPropBlueprintHash = 0x6AEF3AEFu;
constexpr unsigned int kuParamBlueprintHash = 0x13527DB7u;
constexpr unsigned int kuPropPassengerSeat = 0x7FD6C73Au;
constexpr unsigned int kuPropIsPlayer = 0x811D042Au;
constexpr unsigned int kuPropVehicleType = 0x9E99F89Au;
constexpr unsigned int kuPropMovementSpeed = 0xAAE6E4A3u;
constexpr unsigned int kuMovementSpeedEnum = 0x5A2EBF53u;
constexpr unsigned int kuPropPassengerState = 0xADC5BBF1u;
constexpr unsigned int kuPropSquad = 0xBD989904u;
constexpr unsigned int kuPropAnchorPoint = 0xBFF55F7Cu;
constexpr unsigned int kuPropIncapacitated = 0xC80E4B21u;
constexpr unsigned int kuPropAimMoveType1 = 0xDD5F5C95u;
constexpr unsigned int kuPropTurret = 0xF0226B0Du;
constexpr unsigned int kuPropStance = 0xF59BE7A6u;
constexpr unsigned int kuPropAimPoint = 0xC2631EDBu;
constexpr unsigned int kuStanceEnum = 0x3E341F83u;
// Tested against m_uFlags, while the bit 9 below belongs to the separate word m_uFlags2; the two
// masks are not interchangeable.
constexpr unsigned int kuFlagPassengerFlagged = 1u << 25;
constexpr unsigned int kuFlag2Bit9 = 1u << 9;

// Pairs a guid with a class number as user data for the container, squad, anchor point and turret
// properties. The guid goes out as stored, without a lookup, so an unset kuNoGuid is returned like
// any other.
Tolva_GuidAndUserData GuidAndClass(unsigned int uGuid, int iClass)
{
    Tolva_GuidAndUserData x;
    x.m_uGuid = uGuid;
    x.m_iUserData = iClass;
    return x;
}
// A bool, or an enumeration read as non-zero; false for other kinds.
bool ReadBoolOrEnum(Tolva_Any_Type const& xValue, bool& rbOut)
{
    // The bool is tried before the enumeration. When neither kind fits, rbOut is left as it was,
    // so callers must act on the return value and not on rbOut.
    if (bool b = false; xValue.GetValue(b))
    {
        rbOut = b;
        return true;
    }
    if (Tolva_Enum_Wrapper x; xValue.GetValue(x))
    {
        // Negative enumeration values count as true as well; zero alone reads as false.
        rbOut = x.iValue != 0;
        return true;
    }
    return false;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Properties_Local

// The first state that holds wins: dismounting, then the passenger flag, then what the vehicle is
// doing. Reordering the tests changes the answer for an actor to whom several apply, such as one
// dismounting from a moving vehicle.
int ZT_ServerEntity_Actor::GetPassengerState() const
{
    using namespace ZT_ServerEntity_Actor_Properties_Local;
    if (m_uDismountingVehicleGuid != kuNoGuid)
        return ZT_PASSENGER_STATE_DISMOUNTING;
    if (m_uFlags & kuFlagPassengerFlagged)
        return ZT_PASSENGER_STATE_FLAGGED;
    bool bMoving = false;
    bool bBackfiring = false;
    // The vehicle is asked for its motion only when there is a guid to ask with. A query that
    // fails gives NONE, so the two bools are read further down only after it succeeded.
    if (m_uVehicleGuid == kuNoGuid || !ZT_Actor_Neighbours::Get().GetVehicleMotion(m_uVehicleGuid, bMoving, bBackfiring))
        return ZT_PASSENGER_STATE_NONE;
    // The seat is the six-bit field from bit 6 up: 0x00C5 >> 6 is 3, so seat 3. Backfiring is
    // reported to seat 0 alone; other seats go on to the moving test.
    if (bBackfiring && ((m_usVehicleSeat >> 6) & 63u) == 0u)
        return ZT_PASSENGER_STATE_BACKFIRING;
    return bMoving ? ZT_PASSENGER_STATE_MOVING : ZT_PASSENGER_STATE_NONE;
}

// Asks in a fixed order: the designer flags, the actor's own names, the physical object base, and
// last the squad. A name answered early never reaches the later ones, so a new case here hides the
// same hash in the base and in the squad.
bool ZT_ServerEntity_Actor::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    using namespace ZT_ServerEntity_Actor_Properties_Local;
    // The five hashes are consecutive, so the distance from the first is the bit number:
    // 0x5EFD9905 is 2 past it and reads bit 2. The range test must come before the shift, which
    // relies on a distance of 0 to 4.
    if (uNameHash >= kuPropDesignerFlag0 && uNameHash <= kuPropDesignerFlag0 + 4u)
    {
        rxOut = ((m_ucDesignerFlags >> (uNameHash - kuPropDesignerFlag0)) & 1u) != 0;
        return true;
    }
    switch (uNameHash)
    {
    case kuPropChest:
    case kuPropEyes:
    {
        Tolva_Vector_3 x;
        if (uNameHash == kuPropChest)
            GetChestPosition(x);
        else
            GetEyesPosition(x);
        rxOut = x;
        return true;
    }
    case kuPropAimPoint:
    {
        // Aiming (states 1-3): the aim marker; otherwise, or without the
        // marker, the eyes.
        Tolva_Vector_3 x;
        if (!(m_iAimingState >= 1 && m_iAimingState <= 3 && ZT_Actor_Neighbours::Get().GetAimMarkerPosition(*this, x)))
            GetEyesPosition(x);
        rxOut = x;
        return true;
    }
    case kuPropAimingState:
        rxOut = Tolva_Enum_Wrapper{m_iAimingState, kuAimingStateEnum};
        return true;
    case kuPropLastInteractionContainer:
        rxOut = GuidAndClass(m_uLastInteractionContainerGuid, 83);
        return true;
    case kuPropFlag2Bit9:
        rxOut = (m_uFlags2 & kuFlag2Bit9) != 0;
        return true;
    case kuPropBlueprintHash:
        // No value when the blueprint does not name one.
        if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
        {
            // With no blueprint or a zero hash rxOut keeps what the caller passed in, yet the
            // answer is still true: the name counts as handled and is not offered to the base or
            // the squad.
            unsigned int const uHash = pxBlueprint->GetParameterAsHash(kuParamBlueprintHash, 0);
            if (uHash)
                rxOut = Tolva_Hash_ID_Wrapper{uHash, 0u};
        }
        return true;
    case kuPropPassengerSeat:
        rxOut = Tolva_Enum_Wrapper{static_cast<int>((m_usVehicleSeat >> 6) & 63u), 0u};
        return true;
    case kuPropIsPlayer:
        rxOut = IsPlayer();
        return true;
    case kuPropVehicleType:
        rxOut = Tolva_Enum_Wrapper{GetVehicleTypeSigned(), 0u};
        return true;
    case kuPropMovementSpeed:
        rxOut = Tolva_Enum_Wrapper{m_iMovementSpeed, kuMovementSpeedEnum};
        return true;
    case kuPropPassengerState:
        rxOut = Tolva_Enum_Wrapper{GetPassengerState(), 0u};
        return true;
    case kuPropSquad:
        rxOut = GuidAndClass(m_uSquadGuid, 0x8010);
        return true;
    case kuPropAnchorPoint:
        rxOut = GuidAndClass(m_uAnchorPointGuid, 0x800E);
        return true;
    case kuPropIncapacitated:
        // Derived from the stance and not stored on its own, so it follows each stance change by
        // itself.
        rxOut = m_iStance == ZT_ACTORSTANCE_INCAPACITATED;
        return true;
    case kuPropAimMoveType1:
        rxOut = m_uAimMoveType == 1u;
        return true;
    case kuPropTurret:
        rxOut = GuidAndClass(m_uTurretGuid, 0x8018);
        return true;
    case kuPropStance:
        rxOut = Tolva_Enum_Wrapper{m_iStance, kuStanceEnum};
        return true;
    default:
        break;
    }
    if (ZT_ServerEntity_PhysicalObject::GetProperty(uNameHash, rxOut, xArgument))
        return true;
    // A squad guid equal to the actor's own would find this same actor again and repeat the query
    // without end, hence the second test.
    if (m_uSquadGuid == kuNoGuid || m_uSquadGuid == GetGuid())
        return false;
    Tolva_Entity_Server const* const pxSquad = Tolva_Entity_Server::s_xList.FindEntity(m_uSquadGuid, true);
    // The squad receives this actor's guid as the argument, which tells it who is being asked
    // about; the caller's xArgument is not passed on.
    return pxSquad && pxSquad->GetProperty(uNameHash, rxOut, Tolva_Any_Type(Tolva_Guid_Wrapper{GetGuid()}));
}

// Designer flags, aiming state, movement speed and stance can be written here; other names go to
// the base class. A value of the wrong kind returns false before anything is changed.
bool ZT_ServerEntity_Actor::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    using namespace ZT_ServerEntity_Actor_Properties_Local;
    if (uNameHash >= kuPropDesignerFlag0 && uNameHash <= kuPropDesignerFlag0 + 4u)
    {
        bool bSet = false;
        if (!xValue.GetValue(bSet))
            return false;
        // The same distance as in GetProperty, turned into a mask: 0x5EFD9906 is 3 past the first
        // hash, giving 0x08. The other designer bits are kept.
        unsigned char const ucBit = static_cast<unsigned char>(1u << (uNameHash - kuPropDesignerFlag0));
        m_ucDesignerFlags = bSet ? static_cast<unsigned char>(m_ucDesignerFlags | ucBit) : static_cast<unsigned char>(m_ucDesignerFlags & ~ucBit);
        return true;
    }
    switch (uNameHash)
    {
    case kuPropAimingState:
    {
        bool bAim = false;
        if (!ReadBoolOrEnum(xValue, bAim))
            return false;
        // The value is reduced to on or off, so writing state 1 or 3 also asks for state 2; the
        // exact number is not carried through.
        SetAimingState(bAim ? 2 : 0);
        return true;
    }
    case kuPropMovementSpeed:
    {
        Tolva_Enum_Wrapper x;
        if (!xValue.GetValue(x))
            return false;
        SetMovementSpeed(x.iValue);
        return true;
    }
    case kuPropStance:
    {
        Tolva_Enum_Wrapper x;
        if (!xValue.GetValue(x))
            return false;
        // An incapacitated actor keeps its stance.
        if (m_iStance != ZT_ACTORSTANCE_INCAPACITATED)
            SetStance(x.iValue, false, false);
        // True also when the stance was left alone, so the caller cannot tell a refused change
        // from an applied one. A value of the wrong kind has already failed above, whatever the
        // stance.
        return true;
    }
    default:
        break;
    }
    // Unlike a read, a write the base class does not take is not passed on to the squad.
    return ZT_ServerEntity_PhysicalObject::SetProperty(uNameHash, xValue, xArgument);
}
