#pragma once
// Three small server markers placed in levels, none updating or updating
// clients:
//
//   ZT_ServerEntity_ViewPoint (0x800C): a spectator camera position (its
//   client half, ZT_ClientEntity_ViewPoint, joins the spectator list). Record
//   i32 2, the server record, position (3 f32), orientation (9 f32), i32 view
//   flag, bool not-a-spectator-target (v1 no bool, v0 neither flag; above 2
//   the placement stays as made).
//   ZT_ServerEntity_LookAt (0x8007): a node the AI turns its head towards.
//   Record u32 0 and the node's record.
//   ZT_ServerEntity_ShootAt (0x801C): a node an AI gunner aims at instead of
//   its target, or that sends the aim to uRedirectGuid. Record u32 1, the
//   node's record, bool ignored, bool redirect, u32 redirect guid (every
//   version reads them all). GetAimGuid answers how a user reads it.
//
// Records cut short or of unknown versions are refused with a console line
// and keep what the marker had.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class ZT_ServerEntity_ViewPoint : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x800C;
    static constexpr int kiRecordVersion = 2;

    ZT_ServerEntity_ViewPoint(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_ViewPoint() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetViewPosition() const { return m_xViewPosition; }
    Tolva_Matrix_3x3 const& GetViewOrientation() const { return m_xViewOrientation; }
    void SetView(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    bool GetViewFlag() const { return m_bViewFlag; }
    void SetViewFlag(bool bFlag) { m_bViewFlag = bFlag; }
    bool IsNotSpectatorTarget() const { return m_bNotSpectatorTarget; }
    void SetNotSpectatorTarget(bool bNot) { m_bNotSpectatorTarget = bNot; }

    static ZT_ServerEntity_ViewPoint* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

    // The fields after the server record, shared with the client half: what
    // a version reads (position and orientation, then the flags).
    struct ViewFields
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bViewFlag = false;
        bool bNotSpectatorTarget = false;
    };
    // False (a console line naming the guid) when cut short, a value is not
    // finite or the version is unknown.
    static bool ReadViewFields(Tolva_Chunk_Stream& rxStream, int iVersion, unsigned int uGuid, ViewFields& rxOut);

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_ViewPoint> s_xList;

    Tolva_Vector_3 m_xViewPosition;
    Tolva_Matrix_3x3 m_xViewOrientation;
    bool m_bViewFlag = false;
    bool m_bNotSpectatorTarget = false;
};

class ZT_ServerEntity_LookAt : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 0x8007;
    static constexpr unsigned int kuRecordVersion = 0;

    ZT_ServerEntity_LookAt(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_LookAt() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    static ZT_ServerEntity_LookAt* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_LookAt> s_xList;
};

class ZT_ServerEntity_ShootAt : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 0x801C;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;

    ZT_ServerEntity_ShootAt(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_ShootAt() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool IsIgnored() const { return m_bIgnored; }
    bool IsRedirect() const { return m_bRedirect; }
    unsigned int GetRedirectGuid() const { return m_uRedirectGuid; }
    void Set(bool bIgnored, bool bRedirect, unsigned int uRedirectGuid);

    // What a gunner told to shoot at the marker of the guid aims at: no
    // target (999) for an ignored marker (ignored wins over redirect), the
    // redirect guid for a redirecting one, else the marker itself; 999 for
    // no such marker.
    static unsigned int GetAimGuid(unsigned int uMarkerGuid);
    static ZT_ServerEntity_ShootAt* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_ShootAt> s_xList;

    bool m_bIgnored = false;
    bool m_bRedirect = false;
    unsigned int m_uRedirectGuid = kuNoGuid;
};
