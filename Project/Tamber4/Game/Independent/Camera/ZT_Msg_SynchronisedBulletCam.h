#pragma once
// ZT_Msg_SynchronisedBulletCam: what one player sends (engine message
// 0x80DF, to everyone, target 0, source the firer's player-info guid) so
// that the other players replay the same first-generation bullet-camera
// run: the shot, the score, the main blueprint, the four 1-based picks
// (sequence, start, travel, hit), the skip-start flag, the kill phase's
// damaged body parts and the victims' animation statuses.
//
// Payload, bits in order (ZT_Compression forms): firer Guid, node count (5
// bits), each node (ZT_Compression's full path-node form), score Float,
// main blueprint HashID, the four
// indices (6 bits each), skip-start (1 bit), body-part count (4 bits) and
// that many HashIDs, status count (3 bits) and that many statuses.
//
// Packing fails (nothing is sent) past 31 nodes, 10 parts or 4 statuses,
// when a status cannot pack or the 1,024-byte packer overflows. A received
// payload is refused whole, with a console line, when it is cut short or
// longer than 1,024 bytes, names more than 10 body parts or 4 statuses, a
// node is cut short or damaged or a sequence index is 0.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

class Tolva_Message;

struct ZT_SynchronisedBulletCam_Data
{
    static constexpr unsigned int kuMaxNodes = 31; // a 5-bit count
    static constexpr unsigned int kuMaxBodyParts = 10;
    static constexpr unsigned int kuMaxStatuses = 4;

    unsigned int uFirerGuid = 999;
    unsigned int uNodeCount = 0;
    ZT_Ballistics_PathNodeExtended axNodes[ZT_Ballistics_PathNode::kuMaxNodes];
    float fScore = 0.0f;
    unsigned int uMainBlueprint = 0;
    unsigned int auIndices[4] = {}; // sequence, start, travel, hit
    bool bSkipStart = false;
    unsigned int uNumBodyParts = 0;
    unsigned int auBodyParts[kuMaxBodyParts] = {};
    unsigned int uNumStatuses = 0;
    ZT_Vertebrate_AnimationStatus axStatuses[kuMaxStatuses];
};

class ZT_Msg_SynchronisedBulletCam
{
public:
    static constexpr unsigned short kusMsgID = 0x80DF;
    static constexpr unsigned int kuBufferBytes = 1024;

    ZT_Msg_SynchronisedBulletCam() : m_xPacker(kuBufferBytes) {}

    // False when the data cannot be sent whole (see the header).
    bool Pack(ZT_SynchronisedBulletCam_Data const& rxData);
    // False (with a console line) for a refused payload; rxData then holds nothing.
    bool Unpack(ZT_SynchronisedBulletCam_Data& rxData, void const* pData, unsigned int uBytes);
    // Packs and sends to all; false (nothing sent) when packing fails.
    bool Send(ZT_SynchronisedBulletCam_Data const& rxData, unsigned int uSourceGuid);
    bool Receive(ZT_SynchronisedBulletCam_Data& rxData, Tolva_Message const& rxMessage);
    unsigned char const* GetPackedData() const;
    unsigned int GetPackedDataSize() const { return m_xPacker.GetBytesUsed(); }

private:
    Tolva_BitPacker m_xPacker;
};
