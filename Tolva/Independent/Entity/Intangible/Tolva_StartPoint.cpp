/*
 * Reads, writes and registers the server and client halves of a start point, which share one
 * record parser. ReadStartRecord calls ReadPlacement, and a callback decides whether the embedded
 * server record is loaded into the entity or skipped. Each half copies the parsed placement into
 * its members only after the whole parse has succeeded. Constructors and destructors keep each
 * half's static table in step with the live objects.
 */
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_StartPoint> Tolva_ServerEntity_StartPoint::s_xList(16);
Tolva_EntityHashTable<Tolva_ClientEntity_StartPoint> Tolva_ClientEntity_StartPoint::s_xList(16);

namespace Tolva_StartPoint_Local
{
namespace
{
// The qualified call bypasses virtual dispatch. A plain call would enter the start point's own
// ReadFromChunkStream again and recurse.
bool ReadServerRecord(void* pContext, Tolva_Chunk_Stream& rxStream)
{
    return static_cast<Tolva_Entity_Server*>(pContext)->Tolva_Entity_Server::ReadFromChunkStream(rxStream);
}

struct ClientContext
{
    Tolva_Entity_Server::SkippedServerData xSkipped;
};

// Moves past the server record without loading it into the client entity. What the skip collects
// stays in the context, where the caller picks up the blueprint hashes.
bool SkipServerRecord(void* pContext, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Entity_Server::SkipDataInChunkStream(rxStream, &static_cast<ClientContext*>(pContext)->xSkipped);
}

// The placement and, for versions 0 and 1, the legacy active flag; false
// (a console line) when the record is cut short or damaged.
bool ReadStartRecord(Tolva_Chunk_Stream& rxStream, Tolva_PlacedPointRecord::Fields& rxFields, unsigned int& ruLegacyActive,
                     bool (*pfnServerRecord)(void* pContext, Tolva_Chunk_Stream& rxStream), void* pContext, unsigned int uGuid,
                     char const* szHalf)
{
    Tolva_RecordReader xIn(rxStream);
    ruLegacyActive = 0;
    // The order of these tests matters: ReadPlacement has to fill in the version and bEnded before
    // they are examined. Version 1 goes on to read the legacy flag, version 2 stops at iVersion >
    // 1 and leaves the flag 0, and an ended record reads nothing more.
    if (Tolva_PlacedPointRecord::ReadPlacement(xIn, rxFields, pfnServerRecord, pContext) &&
        (rxFields.bEnded || rxFields.iVersion > 1 || xIn.Read(ruLegacyActive)))
        return true;
    Tolva_CommandConsole::Printf("Start point %u (%s, version %d): record cut short or damaged", uGuid, szHalf, rxFields.iVersion);
    return false;
}
} // namespace
} // namespace Tolva_StartPoint_Local

bool Tolva_PlacedPointRecord::ReadPlacement(Tolva_RecordReader& rxIn, Fields& rxOut,
                                            bool (*pfnServerRecord)(void* pContext, Tolva_Chunk_Stream& rxStream), void* pContext)
{
    rxOut.bEnded = false;
    // A version that cannot be read becomes -1, which skips the server record and takes the early
    // end below. The result then depends on the reader's state.
    if (!rxIn.Read(rxOut.iVersion))
        rxOut.iVersion = -1;
    // Tested before the upper limit, so a version 3 record still has its server record consumed
    // before it ends. Version 0 has none and goes straight to the position.
    if (rxOut.iVersion >= 1)
    {
        if (!pfnServerRecord(pContext, rxIn.GetStream()))
            return false;
        // The callback takes its bytes from the stream directly, behind the reader's back, so the
        // reader must catch up before it reads the position.
        rxIn.Resynchronise();
    }
    if (rxOut.iVersion > kiRecordVersion || rxOut.iVersion < 0)
    {
        rxOut.bEnded = true;
        return rxIn.IsOk();
    }
    return rxIn.Read(rxOut.xPosition) && rxIn.Read(rxOut.xOrientation);
}

// Writes version 2, which has no legacy flag after the orientation. The server record is written
// through a qualified call, because the virtual one would come back here through the start point's
// WriteToChunkStream.
void Tolva_PlacedPointRecord::WritePlacement(Tolva_Chunk_Stream& rxStream, Tolva_Entity_Server const& rxServer,
                                             Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    rxStream << kiRecordVersion;
    rxServer.Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << xPosition << xOrientation;
}

// ---------------------------------------------------------------------------

Tolva_ServerEntity_StartPoint::Tolva_ServerEntity_StartPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    // Paired with LeaveTable in the destructor, so the table does not keep a pointer to a
    // destroyed start point. GetStartPointEntity walks this table.
    Tolva_Entity_ListMembership<Tolva_ServerEntity_StartPoint>::JoinTable(s_xList, this, "start point");
}

Tolva_ServerEntity_StartPoint::~Tolva_ServerEntity_StartPoint()
{
    Tolva_Entity_ListMembership<Tolva_ServerEntity_StartPoint>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* Tolva_ServerEntity_StartPoint::Create(unsigned int uGuid)
{
    // With std::nothrow a failed allocation returns null instead of throwing, so callers have to
    // expect null.
    return new (std::nothrow) Tolva_ServerEntity_StartPoint(kusClassID, uGuid);
}

void Tolva_ServerEntity_StartPoint::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr, nullptr, &Tolva_ClientEntity_StartPoint::Create,
                                                           false);
}

bool Tolva_ServerEntity_StartPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_PlacedPointRecord::Fields xFields;
    unsigned int uLegacyActive = 0;
    if (!Tolva_StartPoint_Local::ReadStartRecord(rxStream, xFields, uLegacyActive, &Tolva_StartPoint_Local::ReadServerRecord, this, GetGuid(),
                                                 "server"))
        return false;
    // A record that ended early counts as a success but carries no placement, so the current
    // position and orientation stay as they were.
    if (xFields.bEnded)
        return true;
    m_xPosition = xFields.xPosition;
    m_xOrientation = xFields.xOrientation;
    // Only a flag other than 0 has an effect; 0 does not make the entity inactive. The template
    // instance status is passed back unchanged.
    if (uLegacyActive != 0)
        SetStoredStatus(kStatusActive, GetTemplateInstanceStatus());
    return true;
}

void Tolva_ServerEntity_StartPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_PlacedPointRecord::WritePlacement(rxStream, *this, m_xPosition, m_xOrientation);
}

// ---------------------------------------------------------------------------

Tolva_ClientEntity_StartPoint::Tolva_ClientEntity_StartPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
    // Tolva_Entity is a virtual base, which is why this constructor initialises it directly as
    // well as Tolva_Entity_Renderable.
    SetInterpolator(nullptr);
    SetInvisibleFlag(true);
    Tolva_Entity_ListMembership<Tolva_ClientEntity_StartPoint>::JoinTable(s_xList, this, "client start point");
}

Tolva_ClientEntity_StartPoint::~Tolva_ClientEntity_StartPoint()
{
    Tolva_Entity_ListMembership<Tolva_ClientEntity_StartPoint>::LeaveTable(s_xList, this);
}

Tolva_Entity_Client* Tolva_ClientEntity_StartPoint::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ClientEntity_StartPoint(kusClassID, uGuid);
}

Tolva_ClientEntity_StartPoint* Tolva_ClientEntity_StartPoint::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ClientEntity_StartPoint>(rxStream, Tolva_ClientEntity_StartPoint::kusClassID, uGuid);
}

bool Tolva_ClientEntity_StartPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_StartPoint_Local::ClientContext xContext;
    Tolva_PlacedPointRecord::Fields xFields;
    unsigned int uLegacyActive = 0;
    if (!Tolva_StartPoint_Local::ReadStartRecord(rxStream, xFields, uLegacyActive, &Tolva_StartPoint_Local::SkipServerRecord, &xContext,
                                                 GetGuid(), "client"))
        return false;
    // Done before the bEnded test, so a version 3 record still passes on its blueprint hashes
    // although its placement is not read. Version 0 is left out because it has no server record to
    // take them from.
    if (xFields.iVersion >= 1)
        SetBlueprint(xContext.xSkipped.uBlueprintTypeHash, xContext.xSkipped.uBlueprintHash);
    if (xFields.bEnded)
        return true;
    m_xPosition = xFields.xPosition;
    m_xOrientation = xFields.xOrientation;
    if (uLegacyActive != 0)
        SetStoredStatus(kStatusActive, GetTemplateInstanceStatus());
    return true;
}
