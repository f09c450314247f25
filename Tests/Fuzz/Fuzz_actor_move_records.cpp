// Actor move records: the first byte picks the reader (below the member
// count a member of the family, then the animation part, then the AI
// placement move's 112-byte data, then the vehicle deaths' 68- and 64-byte
// blocks), the rest is the record. An accepted record must come back the same through the writer and
// a second reader; a refused one must leave nothing broken.
// Seeds: every member's record written with its writer, cut short, other
// versions, the older layouts, the placement data whole and cut short
// (Tolva_FuzzSeeds_ActorMoves.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <vector>

namespace Fuzz_actor_move_records_Local
{
namespace
{
template <class T>
std::vector<unsigned char> Written(T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord);
}

template <class T>
bool ReadInto(T& rxRecord, uint8_t const* pData, unsigned int uBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
    return rxRecord.ReadFromChunkStream(xIn);
}

void CheckMember(unsigned int uIndex, uint8_t const* pData, unsigned int uBytes)
{
    unsigned int const uMoveID = ZT_Move_Members::GetTable()[uIndex].uMoveID;
    ZT_Actor_Movement_System xSystem(nullptr, nullptr);
    ZT_Move_Members::CreateEveryMember(xSystem);
    Tolva_Move* const pxMove = xSystem.GetMove(uMoveID);
    if (ReadInto(*pxMove, pData, uBytes))
    {
        std::vector<unsigned char> const aucOnce = Written(*pxMove);
        ZT_Actor_Movement_System xAgain(nullptr, nullptr);
        ZT_Move_Members::CreateEveryMember(xAgain);
        Tolva_Move* const pxAgain = xAgain.GetMove(uMoveID);
        if (!ReadInto(*pxAgain, aucOnce.data(), static_cast<unsigned int>(aucOnce.size())) || Written(*pxAgain) != aucOnce)
            __builtin_trap();
        pxAgain->Reset();
    }
    pxMove->Reset();
}

void CheckAnimationPart(uint8_t const* pData, unsigned int uBytes)
{
    ZT_MoveData_Animation xPart(nullptr, 0x55u);
    std::vector<unsigned char> const aucBefore = Written(xPart);
    if (!ReadInto(xPart, pData, uBytes))
    {
        // A version the part does not know, or a cut before the engine
        // part's record, leaves it as it was.
        if (uBytes < 8 && Written(xPart) != aucBefore)
            __builtin_trap();
        return;
    }
    std::vector<unsigned char> const aucOnce = Written(xPart);
    ZT_MoveData_Animation xAgain(nullptr, 0);
    if (!ReadInto(xAgain, aucOnce.data(), static_cast<unsigned int>(aucOnce.size())) || Written(xAgain) != aucOnce)
        __builtin_trap();
}
// Shorter data is refused; whole data starts the move or leaves it unstarted.
void CheckPlacementData(uint8_t const* pData, unsigned int uBytes)
{
    ZT_Msg_MoveWithTargetPosAndOri xData;
    bool const bRead = ZT_Msg_MoveWithTargetPosAndOri::Read(pData, uBytes, xData);
    if (bRead != (uBytes >= ZT_Msg_MoveWithTargetPosAndOri::kuBytes))
        __builtin_trap();
    if (xData.uPositionBlendKind > 15u || xData.uOrientationBlendKind > 15u)
        __builtin_trap();
    ZT_Actor_Movement_System xSystem(nullptr, nullptr);
    ZT_Move_MoveWithTargetPosAndOri* const pxMove = new ZT_Move_MoveWithTargetPosAndOri(xSystem);
    std::vector<unsigned char> aucData(pData, pData + uBytes);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = aucData.data();
    xMessage.uDataSize = uBytes;
    // The engine's header decides whether the data is the message's own.
    bool const bOwnData = uBytes >= 8 && !(aucData[4] & Tolva_Msg_Move::kuAnimationLayer);
    if (pxMove->Start(&xMessage) && !(bRead && bOwnData))
        __builtin_trap();
    pxMove->Reset();
}
// Blocks shorter than a death's are refused.
void CheckVehicleDeathData(uint8_t const* pData, unsigned int uBytes)
{
    ZT_Actor_Movement_System xSystem(nullptr, nullptr);
    ZT_Move_VehicleDeathIdle* const pxIdle = new ZT_Move_VehicleDeathIdle(xSystem);
    ZT_Move_VehicleDeath* const pxDeath = new ZT_Move_VehicleDeath(xSystem);
    ZT_Move_VehicleDeathIdleFromCheckPoint* const pxCheckPoint = new ZT_Move_VehicleDeathIdleFromCheckPoint(xSystem);
    std::vector<unsigned char> aucData(pData, pData + uBytes);
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
    xMessage.pData = aucData.data();
    xMessage.uDataSize = uBytes;
    if (pxDeath->Start(&xMessage) && uBytes < ZT_Move_VehicleDeath::kuDataBytes)
        __builtin_trap();
    if (pxCheckPoint->Start(&xMessage) && uBytes < ZT_Move_VehicleDeathIdleFromCheckPoint::kuDataBytes)
        __builtin_trap();
    pxDeath->Reset();
    pxCheckPoint->Reset();
    pxIdle->Reset();
}
} // namespace
} // namespace Fuzz_actor_move_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_actor_move_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    unsigned int const uKind = pData[0] % (ZT_Move_Members::kuNumMembers + 3);
    if (uKind < ZT_Move_Members::kuNumMembers)
        CheckMember(uKind, pData + 1, uBytes);
    else if (uKind == ZT_Move_Members::kuNumMembers)
        CheckAnimationPart(pData + 1, uBytes);
    else if (uKind == ZT_Move_Members::kuNumMembers + 1)
        CheckPlacementData(pData + 1, uBytes);
    else
        CheckVehicleDeathData(pData + 1, uBytes);
    return 0;
}
