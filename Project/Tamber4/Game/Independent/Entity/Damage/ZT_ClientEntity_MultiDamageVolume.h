#pragma once
// ZT_ClientEntity_MultiDamageVolume: the client half of a kill volume (class
// 32): only its volume group, read from create message 169, which the
// player's movement tests ask whether a box would enter it.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include <memory>

class Tolva_Chunk_Stream;
class Tolva_OBB;
class Tolva_VolumeGroup;

class ZT_ClientEntity_MultiDamageVolume : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = 32;

    explicit ZT_ClientEntity_MultiDamageVolume(unsigned int uGuid);
    ~ZT_ClientEntity_MultiDamageVolume() override;
    // Only from 169: null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 (again) re-reads the create data; the rest as the client entity.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The volume group; false (a console line, the group kept) when damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // Active, with a group that meets the box.
    bool IntersectsOBB(Tolva_OBB const& xBox) const;

    Tolva_VolumeGroup const& GetVolumeGroup() const { return *m_pxVolumes; }

    // Every volume of this half by guid.
    static Tolva_EntityHashTable<ZT_ClientEntity_MultiDamageVolume> const& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_MultiDamageVolume> s_xList;
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
};
