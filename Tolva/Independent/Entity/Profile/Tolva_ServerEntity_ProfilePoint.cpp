/*
 * Loads and saves placed points of this class and keeps each live one in a shared table, joined in
 * the constructor and left in the destructor. Reading goes through a local field set: the shared
 * placement reader fills it, the tail that depends on the version follows, and the point's own
 * pose, mode and name change only once everything has been read.
 */
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

// Indexed by the saved mode number (0 Standard, 1 Advanced), so reordering the names would relabel
// modes in existing records.
char const* const Tolva_ServerEntity_ProfilePoint::s_aszProfileModeNames[kuNumProfileModes] = {"Standard", "Advanced"};
Tolva_EntityHashTable<Tolva_ServerEntity_ProfilePoint> Tolva_ServerEntity_ProfilePoint::s_xList(4096);

namespace Tolva_ServerEntity_ProfilePoint_Local
{
namespace
{
// Callback for the placement reader. The qualified call bypasses virtual dispatch; a plain call
// would land in this class's override and recurse.
bool ReadServerRecord(void* pContext, Tolva_Chunk_Stream& rxStream)
{
    return static_cast<Tolva_Entity_Server*>(pContext)->Tolva_Entity_Server::ReadFromChunkStream(rxStream);
}
} // namespace
} // namespace Tolva_ServerEntity_ProfilePoint_Local

Tolva_ServerEntity_ProfilePoint::Tolva_ServerEntity_ProfilePoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    Tolva_Entity_ListMembership<Tolva_ServerEntity_ProfilePoint>::JoinTable(s_xList, this, "profile point");
}

Tolva_ServerEntity_ProfilePoint::~Tolva_ServerEntity_ProfilePoint()
{
    Tolva_Entity_ListMembership<Tolva_ServerEntity_ProfilePoint>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* Tolva_ServerEntity_ProfilePoint::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_ProfilePoint(kusClassID, uGuid);
}

void Tolva_ServerEntity_ProfilePoint::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

bool Tolva_ServerEntity_ProfilePoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_PlacedPointRecord::Fields xFields;
    xFields.xPosition = m_xPosition;
    xFields.xOrientation = m_xOrientation;
    bool bOk = Tolva_PlacedPointRecord::ReadPlacement(xIn, xFields, &Tolva_ServerEntity_ProfilePoint_Local::ReadServerRecord, this);
    unsigned int uMode = m_uMode, uLegacyActive = 0;
    Tolva_String xName;
    if (bOk && !xFields.bEnded)
        bOk = xFields.iVersion == 2 ? xIn.Read(uMode) && xIn.ReadString(xName) : xIn.Read(uLegacyActive);
    // Leaves before the assignments below, so a short record cannot leave half a pose or a mode
    // without its name.
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Profile point %u (version %d): record cut short or damaged", GetGuid(), xFields.iVersion);
        return false;
    }
    if (xFields.bEnded)
        return true;
    m_xPosition = xFields.xPosition;
    m_xOrientation = xFields.xOrientation;
    // Older records carry neither field, so the current mode and name stay; their flag, when not
    // zero, sets the active status instead.
    if (xFields.iVersion == 2)
    {
        m_uMode = uMode;
        m_xName = std::move(xName);
    }
    if (uLegacyActive != 0)
        SetStoredStatus(kStatusActive, GetTemplateInstanceStatus());
    return true;
}

void Tolva_ServerEntity_ProfilePoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromChunkStream: placement, mode, name.
    Tolva_PlacedPointRecord::WritePlacement(rxStream, *this, m_xPosition, m_xOrientation);
    rxStream << m_uMode;
    rxStream.WriteString(m_xName);
}
