#pragma once
// ZT_ServerEntity_MarkupVolume (class 0x801B) and
// ZT_ServerEntity_EngagementVolume (class 0x8032): server-only shapes that
// collect the valid cover points inside them and may scale the navigation's
// visibility cost of positions in them. They never update and have no
// client half.
//
// Markup volume: blueprint parameter 0x05FD8121 (no cover list) set keeps
// the visibility values at their defaults and builds no cover list. Record
// (version 2): u32 version, the server record, position, (version 1 only)
// an int32 dropped, the volume group. Other versions are passed over after
// the version word. Post-load: blueprint, then the cover list.
//
// Engagement volume: the same values without the no-cover-list flag, plus
// an int32 engagement value. Record (version 1): u32 version, the server
// record, then for versions 0 and 1 position, value, volume group; the
// blueprint is read in every case.
//
// A record cut short or with a damaged volume group is refused with a
// console line and leaves the shape as it was.
//
// GetVolumeThatContainsPosition(point, guid): the volume of that guid when
// it exists, is active and contains the point; else, for markup volumes,
// the navigation's markup-volume tree at the point (the last volume it
// met), for engagement volumes the first active one of the class list.
//
// Threads: main thread; the cover tables are read by AI workers.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"

class ZT_ServerEntity_MarkupVolume : public ZT_ServerEntity_CoverListVolume
{
public:
    static constexpr unsigned short kusClassID = 0x801B;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuNoCoverListParam = 0x05FD8121u;

    explicit ZT_ServerEntity_MarkupVolume(unsigned int uGuid);
    ~ZT_ServerEntity_MarkupVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PostLoadInitialise() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void ReadFromBlueprint();

    static ZT_ServerEntity_MarkupVolume* GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid);

    bool HasNoCoverList() const { return m_bNoCoverList; }

    static Tolva_EntityHashTable<ZT_ServerEntity_MarkupVolume>& GetList() { return s_xList; }

private:
    bool m_bNoCoverList = false;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_MarkupVolume> s_xList;
};

class ZT_ServerEntity_EngagementVolume : public ZT_ServerEntity_CoverListVolume
{
public:
    static constexpr unsigned short kusClassID = 0x8032;
    static constexpr unsigned int kuRecordVersion = 1;

    explicit ZT_ServerEntity_EngagementVolume(unsigned int uGuid);
    ~ZT_ServerEntity_EngagementVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void PostLoadInitialise() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void ReadFromBlueprint() { m_xShape.ReadBlueprintValues(GetBlueprint()); }
    float GetVolumeRadius() const { return m_xShape.GetRadius(); }

    static ZT_ServerEntity_EngagementVolume* GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid);

    int GetEngagementValue() const { return m_iEngagementValue; }
    void SetEngagementValue(int iValue) { m_iEngagementValue = iValue; }

    static Tolva_EntityHashTable<ZT_ServerEntity_EngagementVolume>& GetList() { return s_xList; }
    static ZT_Entity_LinkedList<ZT_ServerEntity_EngagementVolume>& GetClassList() { return s_xClassList; }

private:
    int m_iEngagementValue = 0;
    ZT_Entity_LinkedList<ZT_ServerEntity_EngagementVolume>::Node* m_pxClassNode = nullptr;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_EngagementVolume> s_xList;
    static ZT_Entity_LinkedList<ZT_ServerEntity_EngagementVolume> s_xClassList;
};
