/*
 * Puts a damaged object and a timeline trigger into the level, builds the message that changes the
 * object's health, and checks all three after loading the level back. MakeMessageBlock fills the
 * block, and Write stores only that block's index in the trigger, so the caller must pass the
 * index at which the block really sits. SetHealthPayload serves both the writer and the check,
 * which keeps the two byte layouts identical. Check gathers its findings through ReadRecord into
 * file statics and resets them before each load. The game-record writers here wrap the engine's
 * records in the game's version words.
 */
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_ObjectSamples
{
namespace
{
constexpr uint32_t kuSetHealthPayloadVersion = 1;

// The set-health payload as the game stores it (little-endian, unaligned).
std::vector<unsigned char> SetHealthPayload()
{
    // Bytes are pushed low byte first by shifting, so the layout does not depend on the host's
    // byte order. The factor's bits are copied unchanged: 0.5f is 0x3F000000 and is stored as 00
    // 00 00 3F. Five words and the closing byte make 21 bytes.
    std::vector<unsigned char> aucBytes;
    auto const Word = [&aucBytes](uint32_t uWord) {
        for (int k = 0; k < 4; ++k)
            aucBytes.push_back(static_cast<unsigned char>(uWord >> (8 * k)));
    };
    uint32_t uValue = 0;
    std::memcpy(&uValue, &kfHealthFactor, sizeof uValue);
    Word(kuSetHealthPayloadVersion);
    Word(uValue);
    Word(static_cast<uint32_t>(kiSetHealthMode));
    Word(0);          // no damage type
    Word(kuNoGuid);   // no source
    aucBytes.push_back(0); // players too
    return aucBytes;
}

// Overrides the record writer so that a virtual call on the object yields the game's record
// instead of the engine's bare one.
class GameObject : public Tolva_ServerEntity_PhysicalObject
{
public:
    using Tolva_ServerEntity_PhysicalObject::Tolva_ServerEntity_PhysicalObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteGameRecord(rxStream, *this); }
};

// What the check found among the level's entity records.
unsigned int s_uObjects = 0;
std::vector<Tolva_TimelineTrigger_MessageBlock> s_axTimelineEntries;
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    // Guid and class must both match, so an entity of another class that reused the guid would not
    // be counted.
    if (uGuid == kuObjectGuid && usClass == kusObjectClass)
        ++s_uObjects;
    if (uGuid == kuTimelineGuid && usClass == Tolva_ServerEntity_TimelineTrigger::kusClassID)
        Tamber4_WorldSamples::ReadTimelineEntries(acRecord, uGuid, s_axTimelineEntries);
    return true;
}

// Whether the block holds exactly the set-health message, payload and all.
bool SetsHealth(Tolva_StaticMessageBlock const* pxBlock)
{
    // A null block covers an index with no block. An extra message is refused as well, since the
    // trigger sends the block as a whole.
    if (!pxBlock || pxBlock->GetNumMessages() != 1)
        return false;
    Tolva_StaticMessage const* const pxMessage = pxBlock->GetMessagePointer(0);
    std::vector<unsigned char> const aucPayload = SetHealthPayload();
    // The order of the tests matters: the data pointer and the length are settled before memcmp,
    // which would otherwise read through null or past a shorter payload.
    return pxMessage->m_usMessageID == kusMsgSetHealth && pxMessage->m_uTargetGuid == kuObjectGuid && pxMessage->GetData() &&
           pxMessage->m_usDataLength == aucPayload.size() &&
           std::memcmp(pxMessage->GetData(), aucPayload.data(), aucPayload.size()) == 0;
}
} // namespace

// The game's physical-object record: its own version word around the
// engine's record; version 1 keeps only the status bits after it.
void WriteGameRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerEntity_PhysicalObject const& rxObject)
{
    constexpr uint32_t kuGameRecordVersion = 1;
    rxStream << kuGameRecordVersion;
    // The qualified name bypasses virtual dispatch. A plain call on a GameObject would come
    // straight back here through its override and never end.
    rxObject.Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    rxStream << static_cast<uint32_t>(0); // no status bits
}

void PhysicsProp::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The layers go out from the outside in: the prop's version 6, the physics object's part, the
    // nested game record with its own version, then the switches. The nested version is separate
    // from the 6.
    rxStream << kuGameRecordVersion;
    Tolva_ServerEntity_PhysicsObject::WriteToChunkStream(rxStream);
    // One non-zero hash is enough for version 2, which then stores both. With only a surface type
    // set, the tail is a zero status word, a zero effect hash and the surface hash; with neither,
    // version 1 ends after the status word.
    if (m_uCFXHash || m_uSurfaceTypeHash)
    {
        // The game record's version 2: status bits, then the two hashes.
        rxStream << static_cast<uint32_t>(2);
        Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
        rxStream << static_cast<uint32_t>(0) << m_uCFXHash << m_uSurfaceTypeHash;
    }
    else
        WriteGameRecord(rxStream, *this);
    // Switch 4 is written before switch 3; this is the record's order, so the names must not be
    // sorted.
    bool const bMoveSwitch1 = false, bMoveSwitch2 = false, bDestroyOnDeath = true, bSwitch4 = false, bSwitch3 = true;
    rxStream << bMoveSwitch1 << bMoveSwitch2 << bDestroyOnDeath << bSwitch4 << bSwitch3;
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    std::vector<unsigned char> const aucPayload = SetHealthPayload();
    // Ties the header's published length to the sum of the field sizes, so changing one without
    // the other stops the build.
    static_assert(kuPayloadBytes == 4 + 4 + 4 + 4 + 4 + 1);
    Tolva_StaticMessage xSetHealth;
    xSetHealth.m_usMessageID = kusMsgSetHealth;
    xSetHealth.m_uTargetGuid = kuObjectGuid;
    xSetHealth.AllocateMessageData(static_cast<unsigned int>(aucPayload.size()), true);
    std::memcpy(xSetHealth.GetData(), aucPayload.data(), aucPayload.size());
    rxBlock.AddMessage(xSetHealth);
}

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    GameObject xObject(kusObjectClass, kuObjectGuid);
    // With a maximum of 200 and a health of 150, the message's factor of 0.5 asks for 100, a drop
    // of 50 that shows the message took effect.
    xObject.SetMaxHealth(kfMaxHealth);
    xObject.SetHealth(kfHealth);
    // Damage enabled: the set-health message's change goes through the
    // damage intake, which lowers the health of a destructible object only.
    xObject.SetDestructible(true);
    Tamber4_WorldSamples::WriteServerHalf(out, xObject);

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID(kszSetHealthEvent);
    xEntry.fTime = kfSetHealthTime;
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

int Check(unsigned short usBlock)
{
    // Handlers are cleared before the message system starts, because the reverse order would drop
    // any that Initialise had registered.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_StaticMessage_System::Initialise();
    // The description of the set-health message is registered before the load, so it is in place
    // when the level's blocks are read.
    Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<Tamber4_WorldSamples::StoredPayload>(kusMsgSetHealth));
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uObjects = 0;
    s_axTimelineEntries.clear();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The size test comes first and guards the indexing after it.
    bool const bTimeline = s_axTimelineEntries.size() == 1 && s_axTimelineEntries[0].fTime == kfSetHealthTime &&
                           s_axTimelineEntries[0].xBlock.GetIndex() == usBlock;
    // The block has to be looked up between the load and Shutdown.
    bool const bMessage = SetsHealth(Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(usBlock));
    bool const bOk = bLoaded && s_uObjects == 1 && bTimeline && bMessage;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u objects, timeline %s, message %s)",
                                 bOk ? "sets its object's health" : "DOES NOT set its object's health", s_uObjects,
                                 bTimeline ? "read" : "MISSING", bMessage ? "read" : "MISSING");
    s_axTimelineEntries.clear();
    Tolva_StaticMessage_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ObjectSamples
