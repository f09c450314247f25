// Seeds of the actor_move_records harness (part of tolva_fuzz_seeds): every
// member's record with an animation part and blends, each cut short and with
// another first version word, the older layouts of the search, mount,
// dismount and generic records, the animation part's record, the placement
// and vehicle-death data.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Takes the finished bytes of a seed. The first byte selects the reader: 0 up to kuNumMembers - 1
// is a member's index in the move table, and the next three numbers stand for the animation part,
// the placement data and the vehicle-death data. Member records come from live moves in a movement
// system, the older layouts are put together from a base record and a literal tail, and the last
// two blocks are filled in at fixed offsets.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_ActorMoves_Local
{
namespace
{
// The kind's address goes along as the lead of the record, so byte 0 is the kind and the record's
// version word starts at byte 1. The offsets used below rest on this.
template <class T>
Bytes Tagged(unsigned char ucKind, T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord, &ucKind);
}

// Copies the word in the machine's own byte order.
void PutU32(Bytes& raxBytes, unsigned int uValue)
{
    unsigned char auc[4];
    std::memcpy(auc, &uValue, 4);
    raxBytes.insert(raxBytes.end(), auc, auc + 4);
}

// Changes only A to Z, whatever the locale, and reads up to the terminator, so the name must not
// be null.
std::string Lower(char const* szName)
{
    std::string szOut;
    for (char const* pc = szName; *pc; ++pc)
        szOut += static_cast<char>(*pc >= 'A' && *pc <= 'Z' ? *pc - 'A' + 'a' : *pc);
    return szOut;
}

// The member's old layout: its version word 1, the base record (taken from
// the generic record of a fresh leap), then the given tail.
Bytes OldRecord(unsigned int uIndex, Bytes const& axBase, Bytes const& axTail)
{
    // The braces make a vector of one byte holding the index, not a vector of uIndex bytes.
    Bytes axBytes{static_cast<unsigned char>(uIndex)};
    PutU32(axBytes, 1);
    axBytes.insert(axBytes.end(), axBase.begin(), axBase.end());
    axBytes.insert(axBytes.end(), axTail.begin(), axTail.end());
    return axBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_ActorMoves_Local

void ActorMoveRecords()
{
    using namespace Tolva_FuzzSeeds_ActorMoves_Local;
    ZT_Actor_Movement_System xSystem(nullptr, nullptr);
    // The members must exist before the loop asks the system for them by move ID.
    ZT_Move_Members::CreateEveryMember(xSystem);
    for (unsigned int u = 0; u < ZT_Move_Members::kuNumMembers; ++u)
    {
        ZT_Move_MemberInfo const& rxInfo = ZT_Move_Members::GetTable()[u];
        // The cast is not checked at run time; it relies on each ID in the table belonging to a
        // ZT_Move.
        auto* const pxMove = static_cast<ZT_Move*>(xSystem.GetMove(rxInfo.uMoveID));
        pxMove->SetAnimHash(0x4444u);
        pxMove->SetTweenData(0.0f, 0.1f, true);
        // Comes after the hash and tween setters, as the interpolation call comes after the blend
        // setter, so the record is taken with both parts set up.
        pxMove->InitialiseAnimation(pxMove->GetMoveAnimation());
        pxMove->SetPositionBlend(Tolva_Vector_3(1.0f, 2.0f, 3.0f), 2, 0.5f);
        pxMove->InitialisePositionInterpolation(pxMove->GetOwnPositionInterpolation());
        Bytes const axBytes = Tagged(static_cast<unsigned char>(u), *pxMove);
        std::string const szBase = "seed_" + Lower(rxInfo.szName);
        Put("actor_move_records", szBase.c_str(), axBytes);
        Put("actor_move_records", (szBase + "_cut_short").c_str(), Bytes(axBytes.begin(), axBytes.end() - 3));
        Bytes axOther = axBytes;
        // Byte 0 is the kind, so this is the first byte of the version word.
        axOther[1] = 9;
        Put("actor_move_records", (szBase + "_version_9").c_str(), axOther);
        // Needed for the code after the loop: the leap is fetched again there and must give a
        // plain record, without the animation and blend set above.
        pxMove->Reset();
    }
    Bytes const axGeneric = Tagged(0, *xSystem.GetMove(ZT_Move_Leap::kuMoveID));
    // Skips the kind byte and the four-byte version word, 1 + 4 = 5, and leaves the base that
    // OldRecord puts behind its own index and version.
    Bytes const axBase(axGeneric.begin() + 5, axGeneric.end());
    Put("actor_move_records", "seed_search_corpse_version_1",
        OldRecord(ZT_Move_SearchCorpse::kuTableIndex, axBase, Bytes{0xAD, 0xDE, 0, 0, 1}));
    Put("actor_move_records", "seed_mount_version_1",
        OldRecord(ZT_Move_Mount::kuTableIndex, axBase, Bytes{0x7D, 0x15, 0, 0, 0xAD, 0xDE, 0, 0}));
    // The same two four-byte groups as in the mount tail, in the opposite order.
    Put("actor_move_records", "seed_dismount_version_1",
        OldRecord(ZT_Move_Dismount::kuTableIndex, axBase, Bytes{0xAD, 0xDE, 0, 0, 0x7D, 0x15, 0, 0}));
    Put("actor_move_records", "seed_leap_generic_version_1", OldRecord(ZT_Move_Leap::kuTableIndex, axBase, Bytes{0x5A}));
    ZT_MoveData_Animation xPart(nullptr, 0x9876u);
    xPart.SetTweenTimes(0.3f, 0.2f);
    Bytes const axPart = Tagged(static_cast<unsigned char>(ZT_Move_Members::kuNumMembers), xPart);
    Put("actor_move_records", "seed_animation_part", axPart);
    Put("actor_move_records", "seed_animation_part_cut_short", Bytes(axPart.begin(), axPart.end() - 1));
    // Filled with zeros, so whatever isn't set below reads as 0. Offsets are written as 1 + n,
    // where the 1 is the kind byte and n the place in the data.
    Bytes axPlacement(1 + ZT_Msg_MoveWithTargetPosAndOri::kuBytes, 0);
    axPlacement[0] = static_cast<unsigned char>(ZT_Move_Members::kuNumMembers + 1);
    unsigned int const uID = ZT_Move_MoveWithTargetPosAndOri::kuMoveID;
    std::memcpy(axPlacement.data() + 1, &uID, 4);
    // The first three floats are copied to offset 8. The fourth is a filler that is never copied,
    // and the nine from index 4 form an identity matrix of 36 bytes, which fills offsets 24 to 59.
    float const afPlacement[13] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(axPlacement.data() + 1 + 8, afPlacement, 12);
    std::memcpy(axPlacement.data() + 1 + 24, afPlacement + 4, 36);
    axPlacement[1 + 20] = 2;
    axPlacement[1 + 60] = 2;
    axPlacement[1 + 84] = 1;
    float const fDuration = 0.75f;
    // The furthest write, ending at offset 108, so kuBytes must not be less than that.
    std::memcpy(axPlacement.data() + 1 + 104, &fDuration, 4);
    Put("actor_move_records", "seed_placement_data", axPlacement);
    Put("actor_move_records", "seed_placement_data_cut_short", Bytes(axPlacement.begin(), axPlacement.end() - 1));
    Bytes axDeath(1 + ZT_Move_VehicleDeath::kuDataBytes, 0);
    axDeath[0] = static_cast<unsigned char>(ZT_Move_Members::kuNumMembers + 2);
    unsigned int const auAnimations[2] = {0xD1Eu, 0x1D1Eu};
    // Two four-byte hashes at offsets 60 to 67; the rest of the block stays 0.
    std::memcpy(axDeath.data() + 1 + 60, auAnimations, 8);
    Put("actor_move_records", "seed_vehicle_death_data", axDeath);
    Put("actor_move_records", "seed_vehicle_death_data_cut_short", Bytes(axDeath.begin(), axDeath.end() - 5));
}
} // namespace Tolva_FuzzSeeds
