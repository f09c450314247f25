// Seeds of the game_markup_nodes harness (part of tolva_fuzz_seeds): the
// game's cover point, oriented node and sniper point records as their
// writers write them, and their older versions built field by field.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_OrientedNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Makes seeds for three game node types in two ways. Current records come from real objects that
// are set up and passed to Written, while older layouts are put together with Append, or by
// trimming a current record. Oriented supplies the framework node record that the hand-built
// layouts embed right after their version word. Field order and field width in those layouts are
// the format itself, so a changed type or a moved line gives a different record.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_GameMarkupNodes_Local
{
namespace
{
constexpr char const* kszHarness = "game_markup_nodes";

// The stream position after the write bounds the copy, so unused room in the 1024-byte buffer
// stays out of the seed.
template <class T>
Bytes Written(T const& rxNode)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxNode.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Copies the value's bytes as they lie in memory, so T fixes the width: 7u adds four bytes,
// whereas flags go in through push_back as one. Use it just for plain values without pointers.
template <class T>
void Append(Bytes& rxBytes, T const& xValue)
{
    unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
    rxBytes.insert(rxBytes.end(), puc, puc + sizeof(T));
}

Bytes Oriented()
{
    Tolva_ServerNode_OrientedNode xNode(Tolva_ServerNode_OrientedNode::kusClassID, 840u);
    xNode.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    return Written(xNode);
}

// A version 10-12 sniper record: three blocks of sectors (one active in the
// middle block), the mask, the switched-off sectors, the dropped count and
// words (10, 11), three dropped bools and the sweep-end blocks (11, 12).
Bytes OldSniperPoint(unsigned int uVersion)
{
    Bytes xBytes;
    Append(xBytes, uVersion);
    Bytes const xNode = Oriented();
    xBytes.insert(xBytes.end(), xNode.begin(), xNode.end());
    Append(xBytes, 0.0f);
    Append(xBytes, 0.0f);
    // Gives 24 entries of index, two vectors and a flag byte. The single set flag is at block 1,
    // sector 2.
    for (int iBlock = 0; iBlock < 3; ++iBlock)
        for (int k = 0; k < 8; ++k)
        {
            Append(xBytes, k);
            Append(xBytes, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
            Append(xBytes, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
            xBytes.push_back(iBlock == 1 && k == 2 ? 1 : 0);
        }
    xBytes.push_back(1);
    for (int k = 0; k < 8; ++k)
        xBytes.push_back(k == 4 ? 1 : 0);
    if (uVersion <= 11)
    {
        // The count must equal the number of words after it: 2, then 7 and 8.
        Append(xBytes, 2);
        Append(xBytes, 7u);
        Append(xBytes, 8u);
    }
    for (int k = 0; k < 3; ++k)
        xBytes.push_back(0);
    // The version test sits in the loop condition, so version 10 writes nothing here. Versions 11
    // and 12 add 24 ints, 96 bytes, which makes 11 longer than 10 by 96 and 12 shorter than 11 by
    // the 12 bytes of count and words.
    for (int k = 0; uVersion >= 11 && k < 24; ++k)
        Append(xBytes, 8);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_GameMarkupNodes_Local

void GameMarkupNodeRecords()
{
    using namespace Tolva_FuzzSeeds_GameMarkupNodes_Local;
    {
        ZT_ServerNode_Coverpoint xCover(ZT_ServerNode_Coverpoint::kusClassID, 841u);
        xCover.SetPosition(Tolva_Vector_3(3.0f, 0.0f, 4.0f));
        xCover.SetLinkedEntityGuid(77u);
        xCover.AddUser(ZT_ServerNode_Coverpoint::kuAxisAllegiance);
        Bytes const xV2 = Written(xCover);
        Put(kszHarness, "seed_coverpoint", xV2);
        // Version 0 is the current record without its last 12 bytes. Setting byte 0 alone gives
        // version 0 as long as the rest of the version word is already zero.
        Bytes xV0(xV2.begin(), xV2.end() - 12);
        xV0[0] = 0;
        Put(kszHarness, "seed_coverpoint_version0", xV0);
    }
    {
        ZT_ServerNode_OrientedNode xNode(ZT_ServerNode_OrientedNode::kusClassID, 842u);
        xNode.SetWords({3u, 4u, 1.5f, 2.5f, 5u, 1u});
        Put(kszHarness, "seed_oriented_node", Written(xNode));
        Bytes xV1;
        Append(xV1, 1u);
        Bytes const xNodeRecord = Oriented();
        xV1.insert(xV1.end(), xNodeRecord.begin(), xNodeRecord.end());
        // Seven unsigned words, 28 bytes, close the version 1 record after the version and the
        // node.
        for (unsigned int const u : {1u, 2u, 0x41200000u, 0x40A00000u, 0u, 9u, 3u})
            Append(xV1, u);
        Put(kszHarness, "seed_oriented_node_version1", xV1);
    }
    {
        ZT_ServerNode_SniperPoint xPoint(ZT_ServerNode_SniperPoint::kusClassID, 843u);
        bool const abDisabled[8] = {false, false, true, true, false, false, false, true};
        xPoint.SetSectorMask(true, abDisabled);
        xPoint.SetStance(ZT_ServerNode_SniperPoint::kiStanceStand);
        // Runs before the write, so that what it works out can reach the record.
        xPoint.CalculateFOVSectors(xPoint.GetPosition());
        Put(kszHarness, "seed_sniper_point", Written(xPoint));
        Put(kszHarness, "seed_sniper_point_version12", OldSniperPoint(12));
        Put(kszHarness, "seed_sniper_point_version11", OldSniperPoint(11));
        Put(kszHarness, "seed_sniper_point_version10", OldSniperPoint(10));
    }
}
} // namespace Tolva_FuzzSeeds
