#pragma once
// ZT_ClientEntity_VolumeTrigger: the client half of the game's volume
// trigger (class 78). It exists for triggers whose mask has bit 10 (the
// server half then sets the engine's client-side flag): the volume is
// occupied when the wire end of a tripwire trap lies inside, and the client
// sends its events' static messages itself. Create data: the engine's, then
// the occupier mask (u32); damaged data gets a console line.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"

class ZT_ClientEntity_VolumeTrigger : public Tolva_ClientEntity_VolumeTrigger
{
public:
    ZT_ClientEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_VolumeTrigger() override;
    // Class 78 from create message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    bool SendMessagesOnClient() const override;
    bool IsVolumeOccupied() const override;

    unsigned int GetOccupierMask() const { return m_uOccupierMask; }

    static Tolva_EntityHashTable<ZT_ClientEntity_VolumeTrigger> const& GetList();

private:
    unsigned int m_uOccupierMask = 0;
};
