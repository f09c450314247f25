#pragma once
// ZT_ServerNode_GS2Spline: the game's gamescene spline (class 0x0051): the
// engine's, with a reservation. A spline kept for one entity (any guid but
// 999) is available to that entity alone and only while active, whether or
// not it is occupied; an unkept one follows the engine's rule (enabled,
// active, and free unless bit 0x400 lets it be shared). The engine's CanUse
// and EnterSpline refuse every other entity while it is kept, and while an
// actor holds the spline's network (the network occupier, 999 none, set by
// the gamescene actor behaviour over every node and spline joined together;
// the engine's occupier stays the one entity on the spline). The visited
// mark is scratch for walks over a network (main thread only).
//
// Record (1000 written): u32 version, the engine spline's record, u32 kept
// guid. A record whose first word is 999 or less is the engine's alone (the
// spline is then kept for nobody); versions above 1000 and records cut short
// are refused with a console line.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"

class ZT_ServerNode_GS2Spline : public Tolva_ServerNode_GS2Spline
{
public:
    static constexpr unsigned short kusClassID = 0x0051;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_GS2SPLINE";
    static constexpr unsigned int kuRecordVersion = 1000;

    ZT_ServerNode_GS2Spline(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_GS2Spline() override;
    static Tolva_Entity_Server* CreateTamberEntity(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsReservedForOther(unsigned int uGuid) const override
    {
        return (m_uReservedGuid != kuNoGuid && m_uReservedGuid != uGuid) ||
               (m_uNetworkOccupierGuid != kuNoGuid && m_uNetworkOccupierGuid != uGuid);
    }
    bool IsAvailableForGuid(unsigned int uGuid) const;

    unsigned int GetReservedGuid() const { return m_uReservedGuid; }
    void SetReservedGuid(unsigned int uGuid) { m_uReservedGuid = uGuid; }
    unsigned int GetNetworkOccupierGuid() const { return m_uNetworkOccupierGuid; }
    void SetNetworkOccupierGuid(unsigned int uGuid) { m_uNetworkOccupierGuid = uGuid; }
    bool IsVisited() const { return m_bVisited; }
    void SetVisited(bool bVisited) { m_bVisited = bVisited; }

    static Tolva_EntityHashTable<ZT_ServerNode_GS2Spline>& GetList() { return s_xList; }

private:
    unsigned int m_uReservedGuid = kuNoGuid;
    unsigned int m_uNetworkOccupierGuid = kuNoGuid;
    bool m_bVisited = false;

private:
    static Tolva_EntityHashTable<ZT_ServerNode_GS2Spline> s_xList;
};
