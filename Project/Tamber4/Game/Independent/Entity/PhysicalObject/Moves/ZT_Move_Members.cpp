/*
 * Holds the static table behind the actor's scripted moves, the code that saves and loads each
 * move's own fields, and the constructors that set each move's defaults. A constructor picks its
 * table entry by kuTableIndex; the entry supplies the name, id, kind and record form, and the
 * constructor body then lays the move's settings on top. Saving runs WriteBefore, the base's
 * record, then WriteAfter; loading mirrors that order, and the version found on the way selects
 * the current or the older field layout. CreateEveryMember builds the whole family on one movement
 * system, with a chained move built after the moves it names. The static choosers near the end map
 * a few flags and a ladder type to parameter hashes and touch no state.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cctype>
#include <cstring>

namespace ZT_Move_Members_Local
{
namespace
{
using Form = ZT_Move_RecordForm;
// Short names for the table rows below. The braces at the end of a row hold, in order: where the
// version goes, the current version, the current fields, the older version and the older fields.
constexpr Form::Placement N = Form::PLACEMENT_NONE;
constexpr Form::Placement B = Form::PLACEMENT_BEFORE;
constexpr Form::Placement A = Form::PLACEMENT_AFTER;
// Stands in the older-version column of rows that have one layout only; their older field string
// is empty.
constexpr unsigned int X = Form::kuNoOldVersion;
constexpr char kszEmerge[] = "bbbfffffbbffffffffffffffffffffffffu";
// Position in this string is the field index: the u32 at 0 is the turret guid, and the floats at 1
// and 2 are the horizontal and vertical times that ZT_Move_TurretParam reads back. Inserting a
// code anywhere but at the end shifts the getters and changes the saved layout.
constexpr char kszTurret[] = "uffffffffffff";

// Row order is a contract: each class indexes this array with its own kuTableIndex, so a new row
// goes at the end or every later index must move with it. The id in a row must equal the class's
// kuMoveID, since registration uses the row while AddNextMove and message checks use the constant.
// With fewer rows than kuNumMembers the rest would be filled with empty names and id 0. Members
// keep references to their rows, which works because the array lives as long as the program.
ZT_Move_MemberInfo const s_axTable[ZT_Move_Members::kuNumMembers] = {
    {"ZT_Move_GrabBody", 0x05FCBD8Au, 17, {B, 1, "uu", X, ""}},
    {"ZT_Move_Grabbed", 0x852891E3u, 19, {B, 2, "", 1, "U"}},
    {"ZT_Move_PickupBody", 0xF9385C30u, 18, {B, 1, "u", X, ""}},
    {"ZT_Move_Pickedup", 0xD4B8F6B7u, 20, {B, 1, "u", X, ""}},
    {"ZT_Move_Carried", 0x95843218u, 20, {B, 2, "", 1, "U"}},
    {"ZT_Move_DropBody", 0x00EF6BA3u, 21, {N, 0, "", X, ""}},
    {"ZT_Move_TeleportDropBody", 0x5A7AEF0Fu, 0, {N, 0, "", X, ""}},
    {"ZT_Move_Dropped", 0xE741BAEEu, 22, {B, 1, "u", X, ""}},
    {"ZT_Move_ResuscitationStart", 0xD57A5870u, 14, {B, 1, "b", X, ""}},
    {"ZT_Move_ResuscitationLoop", 0xEE1978D6u, 14, {B, 1, "b", X, ""}},
    {"ZT_Move_ResuscitationEnd", 0x5A42C869u, 14, {B, 2, "", 1, "C"}},
    {"ZT_Move_SearchCorpse", 0x82147CB6u, 25, {B, 2, "b", 1, "Ub"}},
    {"ZT_Move_PickUpTrap", 0x49EA73BCu, 36, {B, 1, "b", X, ""}},
    {"ZT_Move_UseCrate", 0x0A090D2Eu, 26, {B, 2, "", 1, "U"}},
    {"ZT_Move_Leap", 0xEC4C7DBBu, 31, {N, 0, "", X, ""}},
    {"ZT_Move_ClimbUp", 0xA7C84F3Eu, 3, {N, 0, "", X, ""}},
    {"ZT_Move_MantleOn", 0x2317FD04u, 2, {N, 0, "", X, ""}},
    {"ZT_Move_DropDown", 0x5ACBC0E4u, 35, {N, 0, "", X, ""}},
    {"ZT_Move_Vault", 0x961CF8E0u, 1, {A, 1, "f", X, ""}},
    {"ZT_Move_Prone_EdgeTurn", 0x06C39587u, 23, {N, 0, "", X, ""}},
    {"ZT_Move_Ladder_TeleportOff", 0xE0F032DAu, 0, {N, 0, "", X, ""}},
    {"ZT_Move_Ladder_GetOn", 0x60E580ABu, 27, {N, 0, "", X, ""}},
    {"ZT_Move_Ladder_GetOff", 0xBBCA9423u, 30, {N, 0, "", X, ""}},
    {"ZT_Move_Ladder_Climb", 0x60B027ABu, 32, {B, 1, "f", X, ""}},
    {"ZT_Move_Fall", 0x5765030Du, 12, {N, 0, "", X, ""}},
    {"ZT_Move_Impact", 0x17F9CC58u, 12, {A, 2, "fc", 1, "Ufc"}},
    {"ZT_MoveCover_EmergeParam", 0xAAA04C66u, 11, {A, 1, kszEmerge, X, ""}},
    {"ZT_Move_PreMount", 0x28243429u, 15, {B, 0, "u", X, ""}},
    {"ZT_Move_Mount", 0x95A482C7u, 15, {B, 2, "u", 1, "uU"}},
    {"ZT_Move_TurretParam", 0xF9C2ABEAu, 24, {B, 1, kszTurret, X, ""}},
    {"ZT_Move_Dismount", 0x8561DD1Eu, 16, {B, 2, "u", 1, "Uu"}},
    {"ZT_GenericMove_With_Pos_And_Ori", 0x12FDFE6Du, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehiclePassengerIdle", 0xF12BF754u, 0, {A, 1, "uub", X, ""}},
    {"ZT_Move_VehiclePassengerDismount", 0x0EA857CBu, 0, {A, 1, "b", X, ""}},
    {"ZT_Move_VehiclePassengerDismountStand", 0xB0E892EBu, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehiclePassengerDismountLand", 0x50040C36u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehiclePassengerDismountLandSide", 0x5A4CDE8Du, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehiclePassengerDismountWalk", 0x50090C14u, 0, {A, 1, "fff", X, ""}},
    {"ZT_Move_VehiclePassengerDismountJump", 0x50036E79u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehiclePassengerDismountJumpSide", 0xAB7B6750u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_TankCommanderIdle", 0x0A457210u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_TankCommanderEmerge", 0x8859AE2Fu, 0, {N, 0, "", X, ""}},
    {"ZT_Move_TankCommanderEmergedIdle", 0x08694569u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_TankCommanderUnemerge", 0x8B58C708u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehicleDeath", 0xE725185Au, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehicleDeathIdle", 0x23FE9B2Eu, 0, {A, 1, "u", X, ""}},
    {"ZT_Move_VehicleDeathIdleFromCheckPoint", 0x2066D360u, 0, {N, 0, "", X, ""}},
    {"ZT_Move_VehicleDeathSpecial", 0xDEE2EF1Fu, 0, {N, 0, "", X, ""}},
    {"ZT_Move_AIOperateSearchLight", 0x48C5DEE5u, 0, {A, 2, "", 1, "UU"}},
};

// Size of a field in the stream, not in memory, where each field takes 32 bits. It knows
// lower-case codes only: 'U' would count as one byte, so ReadFields lowers a code before asking.
unsigned int FieldBytes(char cCode)
{
    return (cCode == 'u' || cCode == 'f') ? 4u : 1u;
}

// Reads the fields of a layout; dropped (upper-case) ones are passed over.
bool ReadFields(Tolva_Chunk_Stream& rxStream, char const* szLayout, std::vector<uint32_t>& rauOut)
{
    // Fields are taken strictly in layout order. For "Ufc" this reads 4 + 4 + 1 = 9 bytes and
    // appends two values, the float's bits and the byte. On a short stream rauOut may already hold
    // some values, so callers pass a scratch vector.
    for (char const* pc = szLayout; *pc; ++pc)
    {
        // The cast to unsigned char matters because tolower and isupper are undefined for negative
        // char values.
        char const cCode = static_cast<char>(std::tolower(static_cast<unsigned char>(*pc)));
        uint32_t uValue = 0;
        if (FieldBytes(cCode) == 4u)
        {
            if (!rxStream.ReadWhole(uValue))
                return false;
        }
        else
        {
            unsigned char ucValue = 0;
            if (!rxStream.ReadWhole(ucValue))
                return false;
            // A bool is brought to exactly 0 or 1, so a stored 7 loads as 1; a 'c' byte keeps its
            // value from 0 to 255.
            uValue = cCode == 'b' ? (ucValue != 0 ? 1u : 0u) : ucValue;
        }
        // The test looks at the original code, not the lowered one, as the case is what marks a
        // dropped field. Its bytes are consumed either way, which keeps the following fields
        // aligned.
        if (!std::isupper(static_cast<unsigned char>(*pc)))
            rauOut.push_back(uValue);
    }
    return true;
}
} // namespace
} // namespace ZT_Move_Members_Local

// ---------------------------------------------------------------- records

ZT_Move_MemberRecord::ZT_Move_MemberRecord(ZT_Move_RecordForm const& rxForm) : m_rxForm(rxForm), m_auFields(std::strlen(rxForm.szFields), 0u)
{
}

// Reinterprets the stored pattern instead of converting the number: 0x3F800000 gives 1.0f. An
// index past the last field gives 0.0f, because GetU32 answers 0 there.
float ZT_Move_MemberRecord::GetF32(unsigned int uIndex) const
{
    uint32_t const uBits = GetU32(uIndex);
    float fValue = 0.0f;
    // Copying the bytes is the defined way to view one type's bits as another; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

// An index past the last field is ignored without a message. The vector never grows here, so its
// length stays that of szFields, which WriteAfter relies on.
void ZT_Move_MemberRecord::SetU32(unsigned int uIndex, uint32_t uValue)
{
    if (uIndex < m_auFields.size())
        m_auFields[uIndex] = uValue;
}

// Stores the float's bits, so a value set here and read with GetF32 comes back unchanged, through
// a save as well when the field's code is 'f'.
void ZT_Move_MemberRecord::SetF32(unsigned int uIndex, float fValue)
{
    uint32_t uBits = 0;
    std::memcpy(&uBits, &fValue, 4);
    SetU32(uIndex, uBits);
}

// Writes at most the version; the fields themselves follow the base's record in WriteAfter. A
// GrabBody record thus runs: u32 version 1, the base's record, two u32 fields.
void ZT_Move_MemberRecord::WriteBefore(Tolva_Chunk_Stream& rxStream) const
{
    if (m_rxForm.ePlacement == ZT_Move_RecordForm::PLACEMENT_BEFORE)
        rxStream << m_rxForm.uVersion;
}

void ZT_Move_MemberRecord::WriteAfter(Tolva_Chunk_Stream& rxStream) const
{
    // Members without a part of their own add nothing to the stream, not even a version, so giving
    // such a member a field later changes what its existing records look like to the reader.
    if (m_rxForm.ePlacement == ZT_Move_RecordForm::PLACEMENT_NONE)
        return;
    // The current version is written whatever version was loaded, so loading an older record and
    // saving it again brings it to the current layout.
    if (m_rxForm.ePlacement == ZT_Move_RecordForm::PLACEMENT_AFTER)
        rxStream << m_rxForm.uVersion;
    char const* const szFields = m_rxForm.szFields;
    // The index is not checked against m_auFields; it holds because the vector was sized from the
    // length of this same string and is only ever swapped for one of equal size.
    for (unsigned int u = 0; szFields[u]; ++u)
    {
        if (ZT_Move_Members_Local::FieldBytes(szFields[u]) == 4u)
            rxStream << m_auFields[u];
        else
            rxStream << static_cast<unsigned char>(m_auFields[u]);
    }
}

// Runs before the base reads its record and changes nothing in the member: the version goes out
// through ruVersion, and the caller hands it to ReadAfter once the base is done.
bool ZT_Move_MemberRecord::ReadBefore(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int& ruVersion) const
{
    // ruVersion is left alone here, so the caller's starting value, the current version, stands
    // for the other two placements.
    if (m_rxForm.ePlacement != ZT_Move_RecordForm::PLACEMENT_BEFORE)
        return true;
    if (!rxStream.ReadWhole(ruVersion))
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", szName);
        return false;
    }
    // Refusing now stops the load before the base has read anything, since the size and order of
    // what follows depend on the version.
    if (!IsKnownVersion(ruVersion))
    {
        Tolva_CommandConsole::Printf("Moves: %s record version %u not read", szName, ruVersion);
        return false;
    }
    return true;
}

// Second half of a load, called only after the base's record was read successfully. For the
// version-before form uVersion is the value ReadBefore found and has already accepted; for the
// version-after form it is replaced by the one read here.
bool ZT_Move_MemberRecord::ReadAfter(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int uVersion)
{
    if (m_rxForm.ePlacement == ZT_Move_RecordForm::PLACEMENT_NONE)
        return true;
    if (m_rxForm.ePlacement == ZT_Move_RecordForm::PLACEMENT_AFTER)
    {
        if (!rxStream.ReadWhole(uVersion))
        {
            Tolva_CommandConsole::Printf("Moves: %s record cut short", szName);
            return false;
        }
        if (!IsKnownVersion(uVersion))
        {
            Tolva_CommandConsole::Printf("Moves: %s record version %u not read", szName, uVersion);
            return false;
        }
    }
    // The fields are gathered in a separate vector so that a stream ending halfway leaves
    // m_auFields as it was. The base's part has been read by then and is not rolled back here.
    std::vector<uint32_t> auFields;
    auFields.reserve(m_auFields.size());
    // Example: a Mount record of version 2 uses "u" and reads 4 bytes; one of version 1 uses "uU",
    // reads 8 and keeps the first value, the turret guid. Dismount's version 1 is "Uu", so there
    // the second value is kept.
    char const* const szLayout = uVersion == m_rxForm.uVersion ? m_rxForm.szFields : m_rxForm.szOldFields;
    // The size comparison ties the two layouts together: the lower-case codes of an older layout
    // must be as many as the current fields, otherwise the record is refused with the same message
    // as a short one.
    if (!ZT_Move_Members_Local::ReadFields(rxStream, szLayout, auFields) || auFields.size() != m_auFields.size())
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", szName);
        return false;
    }
    // Reached only with a complete set, so the fields change all at once or not at all.
    m_auFields.swap(auFields);
    return true;
}

// ---------------------------------------------------------------- table

ZT_Move_MemberInfo const* ZT_Move_Members::GetTable()
{
    // Points at the first of kuNumMembers rows; no bound is checked, so callers must index below
    // that count.
    return ZT_Move_Members_Local::s_axTable;
}

ZT_Move_MemberInfo const* ZT_Move_Members::FindInfo(unsigned int uMoveID)
{
    // Searches by the id in the row. The engine's vehicle move has no row, so its id gives null,
    // as does any other id not listed; callers must test the result.
    for (ZT_Move_MemberInfo const& rxInfo : ZT_Move_Members_Local::s_axTable)
        if (rxInfo.uMoveID == uMoveID)
            return &rxInfo;
    return nullptr;
}

unsigned int ZT_Move_Members::CreateEveryMember(ZT_Actor_Movement_System& rxSystem)
{
    // The count is taken from the system before and after instead of being tallied here, so moves
    // already registered by others do not enter the answer.
    unsigned int const uBefore = rxSystem.GetNumMoves();
    // The chained resuscitation moves come before the moves that name them.
    new ZT_Move_GrabBody(rxSystem);
    new ZT_Move_Grabbed(rxSystem);
    new ZT_Move_PickupBody(rxSystem);
    new ZT_Move_Pickedup(rxSystem);
    new ZT_Move_Carried(rxSystem);
    new ZT_Move_DropBody(rxSystem);
    new ZT_Move_TeleportDropBody(rxSystem);
    new ZT_Move_Dropped(rxSystem);
    // Built in reverse of the table order: the loop names the end, and the start names both. The
    // table index is fixed per class, so construction order has no effect on which row a member
    // gets.
    new ZT_Move_ResuscitationEnd(rxSystem);
    new ZT_Move_ResuscitationLoop(rxSystem);
    new ZT_Move_ResuscitationStart(rxSystem);
    new ZT_Move_SearchCorpse(rxSystem);
    new ZT_Move_PickUpTrap(rxSystem);
    new ZT_Move_UseCrate(rxSystem);
    new ZT_Move_Leap(rxSystem);
    new ZT_Move_ClimbUp(rxSystem);
    new ZT_Move_MantleOn(rxSystem);
    new ZT_Move_DropDown(rxSystem);
    new ZT_Move_Vault(rxSystem);
    new ZT_Move_Prone_EdgeTurn(rxSystem);
    new ZT_Move_Ladder_TeleportOff(rxSystem);
    new ZT_Move_Ladder_GetOn(rxSystem);
    new ZT_Move_Ladder_GetOff(rxSystem);
    new ZT_Move_Ladder_Climb(rxSystem);
    new ZT_Move_Fall(rxSystem);
    new ZT_Move_Impact(rxSystem);
    new ZT_MoveCover_EmergeParam(rxSystem);
    new ZT_Move_PreMount(rxSystem);
    new ZT_Move_Mount(rxSystem);
    new ZT_Move_TurretParam(rxSystem);
    new ZT_Move_Dismount(rxSystem);
    new ZT_Move_MoveWithTargetPosAndOri(rxSystem);
    new ZT_Move_VehiclePassengerIdle(rxSystem);
    new ZT_Move_VehiclePassengerDismount(rxSystem);
    new ZT_Move_VehiclePassengerDismountStand(rxSystem);
    new ZT_Move_VehiclePassengerDismountLand(rxSystem);
    new ZT_Move_VehiclePassengerDismountLandSide(rxSystem);
    new ZT_Move_VehiclePassengerDismountWalk(rxSystem);
    new ZT_Move_VehiclePassengerDismountJump(rxSystem);
    new ZT_Move_VehiclePassengerDismountJumpSide(rxSystem);
    new ZT_Move_TankCommanderIdle(rxSystem);
    new ZT_Move_TankCommanderEmerge(rxSystem);
    new ZT_Move_TankCommanderEmergedIdle(rxSystem);
    new ZT_Move_TankCommanderUnemerge(rxSystem);
    new ZT_Move_VehicleDeath(rxSystem);
    new ZT_Move_VehicleDeathIdle(rxSystem);
    new ZT_Move_VehicleDeathIdleFromCheckPoint(rxSystem);
    new ZT_Move_VehicleDeathSpecial(rxSystem);
    new ZT_Move_AIOperateSearchLight(rxSystem);
    // Brings its own id and name from its class instead of a table row, and has no record part of
    // its own. It still counts in the result.
    new ZT_Move_Vehicle(rxSystem);
    // 49 table members and the vehicle move give 50 when each registration adds one move.
    return rxSystem.GetNumMoves() - uBefore;
}

// ---------------------------------------------------------------- members

ZT_Move_GrabBody::ZT_Move_GrabBody(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    // By the time a constructor body like this one runs, the base constructors have passed the
    // row's id to the system and set the row's kind, so these calls override base defaults. They
    // are made once per member, not per start.
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.2f, 0.0f, true);
}

ZT_Move_Grabbed::ZT_Move_Grabbed(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
}

ZT_Move_PickupBody::ZT_Move_PickupBody(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetMoveFlags(0x1001);
    // SetFlag takes a different set of constants from SetMoveFlags, AddMoveFlags and
    // ClearMoveFlags: kuFlagNoStartMsg and kuTypeHandOver go through SetFlag, while
    // kuFlagMayEndEarly, kuFlagSolverOff and the like go through the move-flag calls. Both kinds
    // are named kuFlag, so check which call a constant belongs to before copying a line.
    SetFlag(kuFlagNoStartMsg, true);
    SetLeaveAnimAtEnd(false);
    SetTweenData(0.1f, 0.2f, true);
}

ZT_Move_Pickedup::ZT_Move_Pickedup(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetMoveFlags(0x1001);
    SetFlag(kuFlagNoStartMsg, true);
    SetOrientationControl(kuOrientationControlled);
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.1f, 0.0f, true);
}

ZT_Move_Carried::ZT_Move_Carried(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetFlag(kuFlagNoStartMsg, true);
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetLeaveAnimAtEnd(true);
    // The defaults for starts without a message; a start by message sets both tweens to 0.
    SetTweenData(0.1f, 0.0f, true);
}

ZT_Move_DropBody::ZT_Move_DropBody(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.1f, 0.2f, true);
}

ZT_Move_TeleportDropBody::ZT_Move_TeleportDropBody(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
}

ZT_Move_Dropped::ZT_Move_Dropped(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    // The move steers the body itself while it blends to the carrier's marker, hence control of
    // both orientation and position.
    SetOrientationControl(kuOrientationControlled);
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.1f, 0.0f, true);
}

ZT_Move_ResuscitationStart::ZT_Move_ResuscitationStart(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    // Both possible successors are listed, so the end can follow the start directly with no loop
    // between them. The loop asks for the resuscitating state before it starts, and the end for
    // state bit 19.
    AddNextMove(ZT_Move_ResuscitationLoop::kuMoveID);
    AddNextMove(ZT_Move_ResuscitationEnd::kuMoveID);
    SetAnimHash(0);
    SetTweenData(0.2f, 0.0f, true);
    SetLeaveAnimAtEnd(true);
}

ZT_Move_ResuscitationLoop::ZT_Move_ResuscitationLoop(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    // The end is the loop's one successor; the repetition comes from the looped controller set
    // below, not from chaining the loop to itself.
    AddNextMove(ZT_Move_ResuscitationEnd::kuMoveID);
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetTweenData(0.1f, 0.0f, true);
}

ZT_Move_ResuscitationEnd::ZT_Move_ResuscitationEnd(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetMoveFlags(0x1001);
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_SearchCorpse::ZT_Move_SearchCorpse(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.3f, 0.2f, true);
}

ZT_Move_PickUpTrap::ZT_Move_PickUpTrap(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.3f, 0.2f, true);
}

ZT_Move_UseCrate::ZT_Move_UseCrate(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.3f, 0.2f, true);
}

ZT_Move_Leap::ZT_Move_Leap(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_ClimbUp::ZT_Move_ClimbUp(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_MantleOn::ZT_Move_MantleOn(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_DropDown::ZT_Move_DropDown(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_Vault::ZT_Move_Vault(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_Prone_EdgeTurn::ZT_Move_Prone_EdgeTurn(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetMoveFlags(0x1030);
    SetAimDirectionUsage(0);
    SetAnimHash(0);
    SetTweenData(0.1f, 0.1f, true);
}

ZT_Move_Ladder_TeleportOff::ZT_Move_Ladder_TeleportOff(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
}

ZT_Move_Ladder_GetOn::ZT_Move_Ladder_GetOn(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_Ladder_GetOff::ZT_Move_Ladder_GetOff(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_Ladder_Climb::ZT_Move_Ladder_Climb(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagMayEndEarly);
}

ZT_Move_Fall::ZT_Move_Fall(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetAimDirectionUsage(4);
}

ZT_Move_Impact::ZT_Move_Impact(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetAimDirectionUsage(4);
}

ZT_MoveCover_EmergeParam::ZT_MoveCover_EmergeParam(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(0x0810);
    // Cleared explicitly so the flag is off whatever the base constructor set; this move ends
    // through its own return to cover or the player's stick.
    ClearMoveFlags(kuFlagMayEndEarly);
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.2f, 0.2f, true);
    SetAimDirectionUsage(4);
    // Pi radians, the same value by which ParametricTimeForCameraAngle divides the camera's angle.
    SetAimLimitAngle(3.14159265f);
}

ZT_Move_PreMount::ZT_Move_PreMount(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
}

ZT_Move_Mount::ZT_Move_Mount(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetTweenData(0.2f, 0.0f, true);
}

ZT_Move_TurretParam::ZT_Move_TurretParam(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(0x0810);
    // As with the cover emerge, ending early is switched off: operating a turret ends on the
    // conditions checked in Update.
    ClearMoveFlags(kuFlagMayEndEarly);
    SetAimDirectionUsage(4);
}

ZT_Move_Dismount::ZT_Move_Dismount(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagMayEndEarly);
    SetTweenData(0.2f, 0.2f, true);
    SetPositionControl(kuPositionControlled);
}

ZT_Move_MoveWithTargetPosAndOri::ZT_Move_MoveWithTargetPosAndOri(ZT_Actor_Movement_System& rxSystem)
    : ZT_Move_MoveWithTargetPosAndOri(rxSystem, kuMoveID)
{
}

// Lets the same behaviour be registered under a second id. Name, kind and record form still come
// from this class's row, so GetInfo().uMoveID keeps the row's id even when the member is
// registered under another.
ZT_Move_MoveWithTargetPosAndOri::ZT_Move_MoveWithTargetPosAndOri(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID)
    : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex], uMoveID)
{
    AddMoveFlags(0x0A00);
    AddMoveFlags(kuFlagMayEndEarly | kuFlagAllowsWeapon);
    SetTweenData(0.2f, 0.2f, true);
}

ZT_Move_VehiclePassengerIdle::ZT_Move_VehiclePassengerIdle(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.0f, 0.0f, true);
    SetPlayInMovementGroup(true);
    // Set for the idles of living occupants, the passenger's and the two tank commander ones; the
    // vehicle death idles loop as well but do not set it.
    SetFlag(kuTypeHandOver, true);
    // Keeps the solver off while the actor sits in the vehicle; the commander, vehicle death and
    // later dismount moves add the same flag.
    AddMoveFlags(kuFlagSolverOff);
}

ZT_Move_VehiclePassengerDismount::ZT_Move_VehiclePassengerDismount(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetTweenData(0.1f, 0.1f, false);
    SetPlayInMovementGroup(true);
    SetPositionControl(kuPositionControlled);
    // Every stage of the passenger's dismount clears this flag, so a new stage should do so too or
    // weapon use would depend on the base's default.
    ClearMoveFlags(kuFlagAllowsWeapon);
}

ZT_Move_VehiclePassengerDismountStand::ZT_Move_VehiclePassengerDismountStand(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.1f, 0.1f, true);
}

ZT_Move_VehiclePassengerDismountLand::ZT_Move_VehiclePassengerDismountLand(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    // The two landing moves do not ask for controlled position as the stand, walk and jump stages
    // do; they add 0x0A00 instead, the bits ZT_Move_MoveWithTargetPosAndOri also uses.
    AddMoveFlags(kuFlagSolverOff | 0x0A00);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.1f, 0.2f, true);
}

ZT_Move_VehiclePassengerDismountLandSide::ZT_Move_VehiclePassengerDismountLandSide(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff | 0x0A00);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.1f, 0.2f, true);
}

ZT_Move_VehiclePassengerDismountWalk::ZT_Move_VehiclePassengerDismountWalk(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.1f, 0.1f, false);
}

ZT_Move_VehiclePassengerDismountJump::ZT_Move_VehiclePassengerDismountJump(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.2f, 0.1f, false);
}

ZT_Move_VehiclePassengerDismountJumpSide::ZT_Move_VehiclePassengerDismountJumpSide(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetPositionControl(kuPositionControlled);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    ClearMoveFlags(kuFlagAllowsWeapon);
    SetTweenData(0.2f, 0.1f, false);
}

ZT_Move_TankCommanderIdle::ZT_Move_TankCommanderIdle(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagSolverOff);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    SetTweenData(0.0f, 0.0f, true);
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetFlag(kuTypeHandOver, true);
}

ZT_Move_TankCommanderEmerge::ZT_Move_TankCommanderEmerge(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagSolverOff);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    SetTweenData(0.0f, 0.0f, true);
}

ZT_Move_TankCommanderEmergedIdle::ZT_Move_TankCommanderEmergedIdle(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagSolverOff);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    SetTweenData(0.0f, 0.0f, true);
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetFlag(kuTypeHandOver, true);
    // The one setting that tells this idle from ZT_Move_TankCommanderIdle; the rest of the two
    // constructors must be kept in step.
    AddMoveFlags(kuFlagCommanderEmerged);
}

ZT_Move_TankCommanderUnemerge::ZT_Move_TankCommanderUnemerge(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    AddMoveFlags(kuFlagSolverOff);
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    SetTweenData(0.0f, 0.0f, true);
}

ZT_Move_VehicleDeath::ZT_Move_VehicleDeath(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    SetTweenData(0.2f, 0.0f, false);
}

ZT_Move_VehicleDeathIdle::ZT_Move_VehicleDeathIdle(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    // This idle and the checkpoint one below share all their defaults and differ in where the
    // animation comes from: here it is record field 0, handed over by the death move and saved
    // with the member, while the checkpoint idle takes it from its start data.
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetTweenData(0.0f, 0.0f, true);
}

ZT_Move_VehicleDeathIdleFromCheckPoint::ZT_Move_VehicleDeathIdleFromCheckPoint(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    SetAnimFlags(Tolva_MoveData_Animation::kuControllerLooped);
    SetTweenData(0.0f, 0.0f, true);
}

ZT_Move_VehicleDeathSpecial::ZT_Move_VehicleDeathSpecial(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
    SetLeaveAnimAtEnd(true);
    SetPlayInMovementGroup(true);
    AddMoveFlags(kuFlagSolverOff);
    SetTweenData(0.2f, 0.0f, false);
}

ZT_Move_AIOperateSearchLight::ZT_Move_AIOperateSearchLight(ZT_Actor_Movement_System& rxSystem) : ZT_Move_Member(rxSystem, ZT_Move_Members::GetTable()[kuTableIndex])
{
}

unsigned int ZT_Move_SearchCorpse::GetBlueprintHash() const
{
    // The string is data, not a label: a changed spelling gives another hash and so names another
    // blueprint.
    return Tolva_GetHashID("SearchCorpse");
}

unsigned int ZT_Move_UseCrate::GetBlueprintHash() const
{
    return Tolva_GetHashID("UseCrate");
}

// A repeated start of the mount must not abort the mount in progress, because Abort forces the
// actor off the turret. A null message, another message type, a start whose header cannot be read
// and a start of another move all answer true.
bool ZT_Move_Mount::CanBeAborted(Tolva_Message const* pxMessage) const
{
    Tolva_Msg_Move xHeader;
    // The order of the tests matters: the pointer is checked before its fields are used, and the
    // header's move id is looked at only after Read has filled it.
    bool const bStartsThis = pxMessage && pxMessage->usMsgID == Tolva_Msg_Move::kusMsgStart &&
                             Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xHeader) && xHeader.m_uMoveID == kuMoveID;
    return !bStartsThis;
}

// ---------------------------------------------------------------- hash choosers

unsigned int ZT_Move_Ladder_GetOn::GetMoveParamHash(bool bUpperEnd, ZT_LADDER_TYPE eType)
{
    // One type is tilted and every other value falls into the second column, so a new ladder type
    // would get the cylinder hashes until it is given its own.
    bool const bTilted = eType == ZT_LADDER_TILTED;
    if (bUpperEnd)
        return bTilted ? 0x9BBFE66Eu : 0xF90429EEu;
    return bTilted ? 0x1CB4D3EAu : 0x2CD7BEF2u;
}

unsigned int ZT_Move_Ladder_GetOn::GetAnimParamHash(bool bFirst, ZT_LADDER_TYPE eType)
{
    bool const bTilted = eType == ZT_LADDER_TILTED;
    // These two pairs are also used by ZT_Move_Ladder_GetOff::GetAnimParamHash, for its bB case
    // and its last case; a change here probably belongs there too.
    if (bFirst)
        return bTilted ? 0xFE9BE083u : 0x7EFF4861u;
    return bTilted ? 0xD4D7CD63u : 0x60E16145u;
}

unsigned int ZT_Move_Ladder_GetOff::GetMoveParamHash(bool bUpperEnd, ZT_LADDER_TYPE eType)
{
    bool const bTilted = eType == ZT_LADDER_TILTED;
    if (bUpperEnd)
        return bTilted ? 0xA7DB5C70u : 0x1A337AACu;
    return bTilted ? 0x0C5E86A8u : 0xEDFCCD74u;
}

unsigned int ZT_Move_Ladder_GetOff::GetAnimParamHash(bool bA, bool bB, ZT_LADDER_TYPE eType)
{
    bool const bTilted = eType == ZT_LADDER_TILTED;
    // bB is tested first and hides bA. On a tilted ladder bA and bB together give 0xFE9BE083, bA
    // alone gives 0x47139122, and neither gives 0xD4D7CD63.
    if (bB)
        return bTilted ? 0xFE9BE083u : 0x7EFF4861u;
    if (bA)
        return bTilted ? 0x47139122u : 0x95A3DA00u;
    return bTilted ? 0xD4D7CD63u : 0x60E16145u;
}

unsigned int ZT_Move_Ladder_Climb::GetAnimParamHash(bool bUp, ZT_LADDER_TYPE eType)
{
    bool const bTilted = eType == ZT_LADDER_TILTED;
    // The downward pair looks much like the last pair of the get-on and get-off choosers but has
    // different values, so they cannot be merged.
    if (bUp)
        return bTilted ? 0xE72E51ADu : 0x5EEF760Fu;
    return bTilted ? 0xD4D8EB34u : 0x60E27F16u;
}

unsigned int ZT_Move_ClimbUp::GetMoveParamHash(bool bA, bool bB)
{
    // bB decides alone; bA counts only when bB is false, so four inputs give three hashes.
    // ZT_Move_MantleOn follows the same rule with its own values.
    if (bB)
        return 0x9644E1ADu;
    return bA ? 0x9B764E01u : 0x451AEDB1u;
}

unsigned int ZT_Move_MantleOn::GetMoveParamHash(bool bA, bool bB)
{
    if (bB)
        return 0x317411CBu;
    return bA ? 0x8A4EED9Fu : 0x0FD1C153u;
}

unsigned int ZT_Move_DropDown::GetMoveParamHash(bool bA, bool bB)
{
    // Unlike the climb and the mantle, each of the four combinations has its own hash, so neither
    // flag hides the other.
    if (bA)
        return bB ? 0xA9745578u : 0xAB292E17u;
    return bB ? 0x72C821ACu : 0x72C821CBu;
}

unsigned int ZT_Move_DropDown::GetAnimParamHash(bool bA, bool bB, bool bC)
{
    // bA hides bB, while bC chooses within each pair, so the eight inputs give six hashes: bA and
    // bC give 0xD825BEE1 whether or not bB is set.
    if (bA)
        return bC ? 0xD825BEE1u : 0xD825BF00u;
    if (bB)
        return bC ? 0x1029EDB7u : 0x1029EDD6u;
    return bC ? 0xFBF6109Eu : 0xFBF610BDu;
}

unsigned int ZT_Move_Impact::GetAnimParamHash(float, bool)
{
    return 0;
}
