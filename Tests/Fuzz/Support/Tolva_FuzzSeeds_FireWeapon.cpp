// Seeds of the fire_weapon_records harness (part of tolva_fuzz_seeds): the
// authored record and the node's save record as they are written, a node
// firing on the move, older node versions (2, 5, 6, 8, 11), a record of
// version 1, a newer version of each and a node record cut short.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Serialises an authored record and two behaviour nodes, then derives the other seeds from their
// bytes. Each seed starts with a kind byte, 0 for the authored record and 1 for a node, so the
// version word sits at offset 1 in both. Old node versions are assembled from the present action
// base and a literal list of field bytes. Newer and cut forms are patched or trimmed copies of
// fresh output.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_FireWeapon_Local
{
namespace
{
constexpr char const* kszHarness = "fire_weapon_records";

// The kind byte is not in the stream; it shifts every offset in the record by one.
Bytes Take(unsigned char ucKind, Tolva_Chunk_Memory_Stream const& rxStream)
{
    Bytes xBytes{ucKind};
    xBytes.insert(xBytes.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    return xBytes;
}

// Uses memcpy because offset 1 is not aligned for a word. The bytes from uAt to uAt + 3 must
// already exist, as nothing is grown here.
void SetWord(Bytes& rxBytes, size_t uAt, unsigned int uWord) { std::memcpy(&rxBytes[uAt], &uWord, 4); }

// The node's record of an older version: its word, the action base, then
// that version's fields.
Bytes OldNode(unsigned int uVersion, Bytes const& rxBase, Bytes const& rxFields)
{
    // Kind 1 and four zero bytes that hold the place of the version word, filled in on the next
    // line.
    Bytes xBytes{1, 0, 0, 0, 0};
    SetWord(xBytes, 1, uVersion);
    xBytes.insert(xBytes.end(), rxBase.begin(), rxBase.end());
    xBytes.insert(xBytes.end(), rxFields.begin(), rxFields.end());
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_FireWeapon_Local

void FireWeaponRecords()
{
    using namespace Tolva_FuzzSeeds_FireWeapon_Local;
    ZT_BehaviourParams_BTA_FireWeapon xRecord;
    xRecord.m_bFinishOnTargetDeath = false;
    Tolva_Chunk_Memory_Stream xRecordOut(256u);
    xRecord.WriteToChunkStream(xRecordOut);
    Bytes const xRecordBytes = Take(0, xRecordOut);
    Put(kszHarness, "seed_record", xRecordBytes);
    // The fields added after version 1 are the last 3 bytes, so trimming them and then setting the
    // word to 1 makes length and version agree.
    Bytes xRecordV1(xRecordBytes.begin(), xRecordBytes.end() - 3);
    SetWord(xRecordV1, 1, 1);
    Put(kszHarness, "seed_record_v1", xRecordV1);
    Bytes xRecordNewer = xRecordBytes;
    SetWord(xRecordNewer, 1, 5);
    Put(kszHarness, "seed_record_newer", xRecordNewer);

    Kovo_Brain xBrain;
    ZT_Behaviour_BTA_FireWeapon xNode(xBrain);
    // A request is made before writing, so the saved node holds a firing request and not just its
    // starting state.
    xNode.RequestStartFiring(false, false, 7);
    Tolva_Chunk_Memory_Stream xNodeOut(256u);
    xNode.WriteToChunkStream(xNodeOut);
    Bytes const xNodeBytes = Take(1, xNodeOut);
    Put(kszHarness, "seed_node", xNodeBytes);
    ZT_Behaviour_BTA_FireWeapon xMoving(xBrain);
    // The stop request follows the start request, so the record shows a node that was asked to
    // fire and then to stop aiming.
    xMoving.RequestStartFiring(true, true, 8);
    xMoving.RequestStopAiming();
    Tolva_Chunk_Memory_Stream xMovingOut(256u);
    xMoving.WriteToChunkStream(xMovingOut);
    Put(kszHarness, "seed_node_on_the_move", Take(1, xMovingOut));

    Tolva_Chunk_Memory_Stream xBaseOut(64u);
    // The qualified name bypasses the override in the fire weapon node, so only the base part is
    // written; OldNode needs it without the node's own fields.
    xNode.Kovo_Behaviour_BTA_Base::WriteToChunkStream(xBaseOut);
    Bytes const xBase(xBaseOut.GetBuffer(), xBaseOut.GetBuffer() + xBaseOut.GetPosition());
    // The round brackets matter: this is 44 bytes of filler, whereas braces would make a list of
    // two bytes.
    Put(kszHarness, "seed_node_v2", OldNode(2, xBase, Bytes(44, 0x5A)));
    Put(kszHarness, "seed_node_v5",
        OldNode(5, xBase, {7, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 3, 0, 0, 0}));
    // The field lists differ in length as well as content: 22 bytes for version 5, 17 here, 20 for
    // version 8 and 32 for version 11.
    Put(kszHarness, "seed_node_v6", OldNode(6, xBase, {7, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x80, 0x3F, 1, 0, 0, 0}));
    Put(kszHarness, "seed_node_v8",
        OldNode(8, xBase, {7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x40, 1, 1, 0, 0, 0, 0, 0, 0x20, 0x41}));
    Put(kszHarness, "seed_node_v11",
        OldNode(11, xBase, {7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 1, 1, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0x80, 0x3E}));
    Bytes xNewer = xNodeBytes;
    // Only the version word changes; the fields behind it are still those of the present layout.
    SetWord(xNewer, 1, 15);
    Put(kszHarness, "seed_node_newer", xNewer);
    // Nine bytes short with the version left alone, so the record ends before its fields do.
    Put(kszHarness, "seed_node_cut", Bytes(xNodeBytes.begin(), xNodeBytes.end() - 9));
}
} // namespace Tolva_FuzzSeeds
