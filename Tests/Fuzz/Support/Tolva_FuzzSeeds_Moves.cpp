// Seeds of the move_records harness (part of tolva_fuzz_seeds): a movement
// system with a current move and parts, a move record, each part's record,
// a template move start, and the refused shapes: cut short, counts past the
// bytes, another version.
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Fills a movement system, its moves and three kinds of move data, writes them out and puts a kind
// byte in front of each record: 0 system, 1 move, 2 animation, 3 position, 4 orientation, 5
// template start. PutWithCuts turns the first five into a whole, a shortened and a re-versioned
// seed, while the huge counts are patched in by hand. Those patches use fixed offsets, so they
// depend on the layout the records are written in.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Moves_Local
{
namespace
{
// The kind byte sits at index 0, so offset n of the record is index n + 1 of the result.
template <class T>
Bytes Tagged(unsigned char ucKind, T const& rxRecord)
{
    return Tolva_FuzzRecordBytes(rxRecord, &ucKind);
}
// axBytes must hold at least five bytes, as the short seed ends at end() - 5.
void PutWithCuts(char const* szName, Bytes const& axBytes)
{
    std::string const szBase = szName;
    Put("move_records", ("seed_" + szBase).c_str(), axBytes);
    Put("move_records", ("seed_" + szBase + "_cut_short").c_str(), Bytes(axBytes.begin(), axBytes.end() - 5));
    Bytes axOther = axBytes;
    // Index 1 is the first byte of the version, right behind the kind byte.
    axOther[1] = 2;
    Put("move_records", ("seed_" + szBase + "_version_2").c_str(), axOther);
}
} // namespace
} // namespace Tolva_FuzzSeeds_Moves_Local

void MoveRecords()
{
    using namespace Tolva_FuzzSeeds_Moves_Local;
    Tolva_MoveData_PositionInterpolation xPosition;
    xPosition.SetDuration(1.5f);
    xPosition.SetTarget(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xPosition.SetLocalSpaceMode(3);
    Tolva_MoveData_OrientationInterpolation xOrientation;
    xOrientation.SetTarget(Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f));
    xOrientation.SetPreferredAxis(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    Tolva_MoveData_Animation xAnimation(0x1234u, 0x10000u, 0x8000u, 0x99u);

    Tolva_Movement_System xSystem(nullptr);
    Tolva_Move* const pxA = new Tolva_Move(xSystem, 0xA);
    Tolva_Move* const pxB = new Tolva_Move(xSystem, 0xB);
    // Linked before anything is written, so that the record of pxA has a next move to count.
    pxA->AddNextMove(pxB);
    pxA->InitialisePositionInterpolation(&xPosition);
    pxA->InitialiseOrientationInterpolation(&xOrientation);
    pxA->InitialiseAnimation(&xAnimation);
    PutWithCuts("system", Tagged(0, xSystem));
    Bytes axSystem = Tagged(0, xSystem);
    // The move count (offset 8 of the record) past the bytes left.
    axSystem[9] = 0xFF;
    // With the two low bytes at 0xFF the count is at least 65535.
    axSystem[10] = 0xFF;
    Put("move_records", "seed_system_huge_count", axSystem);
    PutWithCuts("move", Tagged(1, *pxA));
    Bytes axMove = Tagged(1, *pxA);
    // Index 5 is offset 4 of the record, where the count of next moves follows the four-byte
    // version.
    axMove[5] = 0xFF;
    axMove[6] = 0xFF;
    Put("move_records", "seed_move_huge_next_count", axMove);
    PutWithCuts("animation", Tagged(2, xAnimation));
    PutWithCuts("position", Tagged(3, xPosition));
    PutWithCuts("orientation", Tagged(4, xOrientation));
    pxA->Reset();

    Tolva_Msg_AnimTemplateMove xStart;
    xStart.m_xHeader.m_uMoveID = Tolva_Move_AnimTemplateAnim::GetID();
    xStart.m_uTemplateID = 0x7E3u;
    xStart.m_fStartTime = 0.25f;
    xStart.m_bHasTarget = true;
    // One byte more than the message for the kind, and zero-filled, so a byte that Write might
    // leave alone has a fixed value.
    Bytes axStart(1 + Tolva_Msg_AnimTemplateMove::kuSentBytes, 0);
    axStart[0] = 5;
    // Written from index 1 on, which keeps the kind byte.
    xStart.Write(axStart.data() + 1);
    Put("move_records", "seed_template_start", axStart);
    // Forty bytes are the kind byte and the first 39 of the message, so kuSentBytes must be above
    // 39 for this to be a cut.
    Put("move_records", "seed_template_start_cut_short", Bytes(axStart.begin(), axStart.begin() + 40));
}
} // namespace Tolva_FuzzSeeds
