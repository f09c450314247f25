// Move records: the first byte picks the reader (0 the movement system with
// moves 0xA and 0xB, 1 a move of such a system, 2 an animation part, 3 a
// position interpolation, 4 an orientation interpolation, 5 a template move
// start payload), the rest is the record. A refused part must be left as it
// was; an accepted record must come back the same through its own writer.
// Seeds: records written with the writers, cut short, counts past the bytes
// (Tolva_FuzzSeeds_Moves.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

#include <cstring>
#include <vector>

namespace Fuzz_move_records_Local
{
namespace
{
template <class T>
std::vector<unsigned char> Written(T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord);
}

// A refused read leaves the part as it was; an accepted one survives its
// writer.
template <class T>
void CheckPart(uint8_t const* pData, unsigned int uBytes)
{
    T xPart;
    std::vector<unsigned char> const aucBefore = Written(xPart);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
    if (!xPart.ReadFromChunkStream(xIn))
    {
        if (Written(xPart) != aucBefore)
            __builtin_trap();
        return;
    }
    std::vector<unsigned char> const aucOnce = Written(xPart);
    T xAgain;
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(aucOnce.data()), static_cast<unsigned int>(aucOnce.size()));
    if (!xAgain.ReadFromChunkStream(xBack) || Written(xAgain) != aucOnce)
        __builtin_trap();
}

void CheckSystem(uint8_t const* pData, unsigned int uBytes, bool bMoveOnly)
{
    Tolva_Movement_System xSystem(nullptr);
    Tolva_Move* const pxA = new Tolva_Move(xSystem, 0xA);
    new Tolva_Move(xSystem, 0xB);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), uBytes);
    bool const bRead = bMoveOnly ? pxA->ReadFromChunkStream(xIn) : xSystem.ReadFromChunkStream(xIn);
    if (bRead)
    {
        std::vector<unsigned char> aucOnce;
        if (bMoveOnly)
            aucOnce = Written(*pxA);
        else
            aucOnce = Written(xSystem);
        Tolva_Movement_System xAgain(nullptr);
        Tolva_Move* const pxAgainA = new Tolva_Move(xAgain, 0xA);
        new Tolva_Move(xAgain, 0xB);
        Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(aucOnce.data()), static_cast<unsigned int>(aucOnce.size()));
        bool const bAgain = bMoveOnly ? pxAgainA->ReadFromChunkStream(xBack) : xAgain.ReadFromChunkStream(xBack);
        // A record of another version is passed over and writes version 1.
        if (!bAgain)
            __builtin_trap();
        xAgain.Reset();
    }
    // The parts a record made stay with their moves; release the current one.
    xSystem.Reset();
}
} // namespace
} // namespace Fuzz_move_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_move_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    uint8_t const* const pRecord = pData + 1;
    switch (pData[0] % 6u)
    {
    case 0:
        CheckSystem(pRecord, uBytes, false);
        break;
    case 1:
        CheckSystem(pRecord, uBytes, true);
        break;
    case 2:
        CheckPart<Tolva_MoveData_Animation>(pRecord, uBytes);
        break;
    case 3:
        CheckPart<Tolva_MoveData_PositionInterpolation>(pRecord, uBytes);
        break;
    case 4:
        CheckPart<Tolva_MoveData_OrientationInterpolation>(pRecord, uBytes);
        break;
    default:
    {
        Tolva_Msg_AnimTemplateMove xStart;
        if (!Tolva_Msg_AnimTemplateMove::Read(pRecord, uBytes, xStart))
            break;
        unsigned char aucOut[Tolva_Msg_AnimTemplateMove::kuSentBytes];
        xStart.Write(aucOut);
        // The two flag bytes read as bools; the words come back as they were.
        if (std::memcmp(aucOut, pRecord, 52) != 0)
            __builtin_trap();
        break;
    }
    }
    return 0;
}
