/*
 * Keeps conversation volumes in a static table by guid, which each volume joins on construction
 * and leaves on destruction. Position lookups and the end-of-conversation broadcast both walk that
 * table. Loading reads the version, then the server record, then the shape, in the order in which
 * saving writes them.
 */
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_ConversationVolume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_ConversationVolume> ZT_ServerEntity_ConversationVolume::s_xList(16);

ZT_ServerEntity_ConversationVolume::ZT_ServerEntity_ConversationVolume(unsigned int uGuid)
    : ZT_ServerEntity_ShapeVolume(kusClassID, uGuid, false)
{
    s_xList.AddEntity(this);
}

ZT_ServerEntity_ConversationVolume::~ZT_ServerEntity_ConversationVolume() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_ConversationVolume::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_ConversationVolume(uGuid);
}

bool ZT_ServerEntity_ConversationVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader's scope ends before the base class reads from the same stream; a second
        // reader is opened for the shape afterwards.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Conversation volume %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // Reported as success although the rest of the record is unread and the volume unchanged, so
    // the caller cannot tell this case from a full load.
    if (uVersion != kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (m_xShape.ReadRecord(xIn, false))
        return true;
    Tolva_CommandConsole::Printf("Conversation volume %u: record cut short or its volumes damaged; shape unchanged\n", GetGuid());
    return false;
}

void ZT_ServerEntity_ConversationVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xShape.WriteRecord(rxStream);
}

ZT_ServerEntity_ConversationVolume* ZT_ServerEntity_ConversationVolume::GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint,
                                                                                                      unsigned int uGuid)
{
    // The volume asked for by guid wins even when others overlap it at that point. A guid that
    // finds nothing, or a volume that is not live there, falls through to the search.
    ZT_ServerEntity_ConversationVolume* const pxOwn = s_xList.FindEntity(uGuid, true);
    if (pxOwn && pxOwn->IsLiveAndHolds(xPoint))
        return pxOwn;
    ZT_ServerEntity_ConversationVolume* pxFound = nullptr;
    s_xList.ForEach([&](ZT_ServerEntity_ConversationVolume* pxVolume) {
        // ForEach runs on over the whole table, so the null test is what keeps the first match
        // from being replaced by a later one.
        if (!pxFound && pxVolume->IsLiveAndHolds(xPoint))
            pxFound = pxVolume;
    });
    return pxFound;
}

void ZT_ServerEntity_ConversationVolume::TriggerConversationEnd(unsigned int uConversationHash)
{
    s_xList.ForEach([uConversationHash](ZT_ServerEntity_ConversationVolume* pxVolume) {
        // Only this volume is skipped, as the return leaves the lambda and not the walk. Activity
        // is not tested: an inactive volume with the hash sends its event too.
        if (pxVolume->IsDestroyed() || pxVolume->GetBlueprintHash() != uConversationHash)
            return;
        // The event goes out before the deactivate message. If no message can be created, the
        // event has still been sent and the walk goes on.
        pxVolume->SendMessagesForEvent(kiEventConversationEnd);
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgDeactivate, 0, 0, nullptr))
            pxVolume->Send(pxMessage, pxVolume->GetGuid());
    });
}
