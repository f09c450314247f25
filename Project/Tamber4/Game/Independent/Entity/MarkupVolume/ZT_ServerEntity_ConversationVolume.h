#pragma once
// ZT_ServerEntity_ConversationVolume (class 0x8044): a server-only shape
// marking where a scripted conversation happens; it never updates. When the
// AI's dialogue ends a conversation (TriggerConversationEnd with the
// conversation's hash), every conversation volume of that blueprint hash
// sends the blocks of its event 10082, then sends itself the deactivate
// message (4).
//
// Record (version 2): u32 version, the server record, position, the volume
// group. Any other version ends the read after the version word; a record
// cut short or with damaged volumes is refused with a console line.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"

class ZT_ServerEntity_ConversationVolume : public ZT_ServerEntity_ShapeVolume
{
public:
    static constexpr unsigned short kusClassID = 0x8044;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr int kiEventConversationEnd = 10082;

    explicit ZT_ServerEntity_ConversationVolume(unsigned int uGuid);
    ~ZT_ServerEntity_ConversationVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The volume of that guid when it exists, is active and contains the
    // point; else the first active one (guid order) that contains it.
    static ZT_ServerEntity_ConversationVolume* GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid);
    static void TriggerConversationEnd(unsigned int uConversationHash);

    static Tolva_EntityHashTable<ZT_ServerEntity_ConversationVolume>& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_ConversationVolume> s_xList;
};
