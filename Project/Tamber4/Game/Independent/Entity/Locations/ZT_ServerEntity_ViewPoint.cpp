/*
 * Keeps three kinds of level marker findable by guid and moves them to and from their records.
 * Each constructor enters the marker in its class's own table and the destructor takes it out.
 * Loading runs in one order for all three: the version word, the base class's record, then the
 * marker's own fields, which go into locals first and reach the members only when complete. The
 * writers must put out the same order. Shoot-at markers also resolve a marker guid to the guid to
 * aim at.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

// One table for each kind, so each Find searches only markers of its own class.
Tolva_EntityHashTable<ZT_ServerEntity_ViewPoint> ZT_ServerEntity_ViewPoint::s_xList(16);
Tolva_EntityHashTable<ZT_ServerEntity_LookAt> ZT_ServerEntity_LookAt::s_xList(16);
Tolva_EntityHashTable<ZT_ServerEntity_ShootAt> ZT_ServerEntity_ShootAt::s_xList(16);

namespace ZT_ServerEntity_ViewPoint_Local
{
namespace
{
// The version word that opens a marker's record; false (a console line)
// when the record is cut short before it.
template <class T>
bool ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szKind, unsigned int uGuid, T& rxVersion)
{
    // The reader lives only for this call; the caller then hands the same stream to its base
    // class, which reads on after the version word. T is the caller's version type: signed for
    // view points, unsigned for the two node markers.
    Tolva_RecordReader xIn(rxStream);
    if (xIn.Read(rxVersion))
        return true;
    Tolva_CommandConsole::Printf("%s %u record: cut short before its version", szKind, uGuid);
    return false;
}
} // namespace
} // namespace ZT_ServerEntity_ViewPoint_Local

// ---------------------------------------------------------------- view points

ZT_ServerEntity_ViewPoint::ZT_ServerEntity_ViewPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    // Listed from construction on, so Find can return a view point whose record has not been read
    // yet; both its flags are then false.
    s_xList.AddEntity(this);
}

ZT_ServerEntity_ViewPoint::~ZT_ServerEntity_ViewPoint() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_ViewPoint::Create(unsigned int uGuid) { return new ZT_ServerEntity_ViewPoint(kusClassID, uGuid); }

void ZT_ServerEntity_ViewPoint::SetView(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xViewPosition = rxPosition;
    m_xViewOrientation = rxOrientation;
}

bool ZT_ServerEntity_ViewPoint::ReadViewFields(Tolva_Chunk_Stream& rxStream, int iVersion, unsigned int uGuid, ViewFields& rxOut)
{
    // The cast lets one comparison refuse negative versions too: -1 becomes 0xFFFFFFFF, which is
    // above 2.
    if (static_cast<unsigned int>(iVersion) > static_cast<unsigned int>(kiRecordVersion))
    {
        Tolva_CommandConsole::Printf("View point %u record: version %d not known; its view is not read", uGuid, iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    float afPosition[3] = {};
    ViewFields xFields;
    // The chain stops at the first failed read. A version 0 view ends after these twelve floats,
    // 48 bytes, and both flags keep their default of false.
    bool bOk = xIn.Read(afPosition) && xIn.Read(xFields.xOrientation.m);
    int iViewFlag = 0;
    if (bOk && iVersion >= 1)
        bOk = xIn.Read(iViewFlag);
    if (bOk && iVersion == 2)
        bOk = xIn.ReadBool(xFields.bNotSpectatorTarget);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("View point %u record: cut short in its view", uGuid);
        return false;
    }
    // Infinities are refused as well as NaN, and one bad value among the twelve refuses the whole
    // view.
    bool bFinite = std::isfinite(afPosition[0]) && std::isfinite(afPosition[1]) && std::isfinite(afPosition[2]);
    for (float const f : xFields.xOrientation.m)
        bFinite = bFinite && std::isfinite(f);
    if (!bFinite)
    {
        Tolva_CommandConsole::Printf("View point %u record: its view is not a number; refused", uGuid);
        return false;
    }
    xFields.xPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    // Any non-zero word counts as set, and the writer saves it as 1, so a stored 5 comes back as 1
    // after a load and a save.
    xFields.bViewFlag = iViewFlag != 0;
    // rxOut is written only here, so when the result is false the caller's fields are as they
    // were.
    rxOut = xFields;
    return true;
}

bool ZT_ServerEntity_ViewPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = -1;
    if (!ZT_ServerEntity_ViewPoint_Local::ReadVersion(rxStream, "View point", GetGuid(), iVersion))
        return false;
    // The server's record lies between the version and the view, so it must be read first; it has
    // already been read when the view is refused.
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    ViewFields xFields;
    if (!ReadViewFields(rxStream, iVersion, GetGuid(), xFields))
        return false;
    m_xViewPosition = xFields.xPosition;
    m_xViewOrientation = xFields.xOrientation;
    m_bViewFlag = xFields.bViewFlag;
    m_bNotSpectatorTarget = xFields.bNotSpectatorTarget;
    return true;
}

void ZT_ServerEntity_ViewPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_xViewPosition.x << m_xViewPosition.y << m_xViewPosition.z;
    for (float const f : m_xViewOrientation.m)
        rxStream << f;
    // The first flag takes a whole int and the second a bool, as ReadViewFields expects them;
    // changing either type or their order would break the version 2 layout.
    rxStream << static_cast<int>(m_bViewFlag ? 1 : 0) << m_bNotSpectatorTarget;
}

// ---------------------------------------------------------------- look-at markers

ZT_ServerEntity_LookAt::ZT_ServerEntity_LookAt(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerEntity_Node(usClassID, uGuid)
{
    SetNeverUpdates(true);
    s_xList.AddEntity(this);
}

ZT_ServerEntity_LookAt::~ZT_ServerEntity_LookAt() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_LookAt::Create(unsigned int uGuid) { return new ZT_ServerEntity_LookAt(kusClassID, uGuid); }

bool ZT_ServerEntity_LookAt::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    // True for this class's id and for each id the node class accepts, so a look-at marker also
    // passes wherever a plain node is asked for.
    return usClassID == kusClassID || Tolva_ServerEntity_Node::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerEntity_LookAt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_ServerEntity_ViewPoint_Local::ReadVersion(rxStream, "Look-at marker", GetGuid(), uVersion))
        return false;
    // Tested before the node's record is read, so a marker with an unknown version keeps its node
    // fields too.
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Look-at marker %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    return Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream);
}

void ZT_ServerEntity_LookAt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------- shoot-at markers

ZT_ServerEntity_ShootAt::ZT_ServerEntity_ShootAt(unsigned short usClassID, unsigned int uGuid) : Tolva_ServerEntity_Node(usClassID, uGuid)
{
    SetNeverUpdates(true);
    s_xList.AddEntity(this);
}

ZT_ServerEntity_ShootAt::~ZT_ServerEntity_ShootAt() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_ShootAt::Create(unsigned int uGuid) { return new ZT_ServerEntity_ShootAt(kusClassID, uGuid); }

bool ZT_ServerEntity_ShootAt::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_Node::IsBaseOrDerivativeOf(usClassID);
}

void ZT_ServerEntity_ShootAt::Set(bool bIgnored, bool bRedirect, unsigned int uRedirectGuid)
{
    m_bIgnored = bIgnored;
    m_bRedirect = bRedirect;
    m_uRedirectGuid = uRedirectGuid;
}

bool ZT_ServerEntity_ShootAt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_ServerEntity_ViewPoint_Local::ReadVersion(rxStream, "Shoot-at marker", GetGuid(), uVersion))
        return false;
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Held in locals so that a record cut between two fields changes none of the three. The
    // version read above does not alter this layout.
    bool bIgnored = false, bRedirect = false;
    unsigned int uRedirect = kuNoGuid;
    if (!xIn.ReadBool(bIgnored) || !xIn.ReadBool(bRedirect) || !xIn.Read(uRedirect))
    {
        Tolva_CommandConsole::Printf("Shoot-at marker %u record: cut short in its fields", GetGuid());
        return false;
    }
    Set(bIgnored, bRedirect, uRedirect);
    return true;
}

void ZT_ServerEntity_ShootAt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    rxStream << m_bIgnored << m_bRedirect << m_uRedirectGuid;
}

unsigned int ZT_ServerEntity_ShootAt::GetAimGuid(unsigned int uMarkerGuid)
{
    ZT_ServerEntity_ShootAt const* const pxMarker = Find(uMarkerGuid);
    if (!pxMarker || pxMarker->m_bIgnored)
        return kuNoGuid;
    // The redirect guid is returned as stored, without a lookup, so a redirect to another marker
    // is not followed further. Marker 40 redirecting to 55 gives 55, even if 55 is itself a marker
    // that redirects. A redirect whose guid was left at its default gives 999, the same answer as
    // no target.
    return pxMarker->m_bRedirect ? pxMarker->m_uRedirectGuid : pxMarker->GetGuid();
}
