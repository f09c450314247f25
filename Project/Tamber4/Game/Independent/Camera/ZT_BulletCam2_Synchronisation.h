#pragma once
// The bullet-camera sequence shared with the other players of a co-operative
// game (message 0x80E0, sent reliably to everyone, guid = the firer): the
// shot, the main "BulletCam" blueprint, one record per section (its
// blueprint, its stretch's, its path node, whether it is mirrored and the
// body parts a hit section damages), the path and up to four victims'
// animation statuses, so every player watches the same sections without
// drawing any.
//
// Payload, bits in order (ZT_Compression forms): firer Guid, shot ticket
// UInt (16 bits: larger tickets arrive truncated), item HashID, camera
// HashID, section count (5 bits); per section: HashID, stretch HashID,
// impact node (5 bits), mirrored Bool, part count UInt, that many HashIDs;
// node count (5 bits), per node the path node form below; status count (3
// bits), per status its own packing.
//
// A path node: ZT_Compression's reduced path-node form.
//
// A payload above 1,024 bytes is not sent. A received payload is refused
// whole (and says why on the console) when it is cut short, a section names
// more than 10 parts or a node past the node count, a node is cut short
// or damaged, or it carries more than 4 statuses.
//
// Threads: main thread.
#include <vector>

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationStatus.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Message;

struct ZT_BulletCam_Synchronisation_Data
{
    static constexpr unsigned int kuMaxNodes = 31;    // a 5-bit count
    static constexpr unsigned int kuMaxSections = 31; // a 5-bit count
    static constexpr unsigned int kuMaxParts = 10;
    static constexpr unsigned int kuMaxStatuses = 4;

    struct Section
    {
        unsigned int uSectionHash = 0;
        unsigned int uStretchHash = 0; // 0 none
        unsigned char ucImpactNode = 0;
        bool bMirrored = false;
        unsigned int uPartCount = 0;
        unsigned int auParts[kuMaxParts] = {};
    };

    unsigned int uFirerGuid = 999;
    unsigned int uShotTicket = 0;
    unsigned int uItemHash = 0;
    unsigned int uCameraHash = 0;
    std::vector<ZT_Ballistics_PathNodeExtended> xNodes;
    std::vector<Section> xSections;
    std::vector<ZT_Vertebrate_AnimationStatus> xStatuses;
};

class ZT_Message_Synchronise_BulletCam
{
public:
    static constexpr unsigned short kusMsgID = 0x80E0;
    static constexpr unsigned int kuBufferBytes = 2048;
    static constexpr unsigned int kuMaxPayloadBytes = 1024;

    // False when something cannot be written (too many nodes or sections,
    // a status that cannot pack, the packer overflowing).
    static bool Pack(ZT_BulletCam_Synchronisation_Data const& rxData, Tolva_BitPacker& rxPacker);
    // False (rxData cleared) for a payload refused as the header says.
    static bool Unpack(ZT_BulletCam_Synchronisation_Data& rxData, void const* pData, unsigned int uBytes);
    // Packs, checks the size and sends; false (nothing sent) when packing
    // fails, the payload is above 1,024 bytes or no message can be made.
    static bool Send(ZT_BulletCam_Synchronisation_Data const& rxData, unsigned int uGuid);
    static bool Receive(ZT_BulletCam_Synchronisation_Data& rxData, Tolva_Message const& rxMessage);

};
