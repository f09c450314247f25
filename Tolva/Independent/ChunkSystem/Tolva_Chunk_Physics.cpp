/*
 * Loads the static collision mesh, ragdoll descriptions and placed box bodies, and writes each of
 * them back as a chunk. The mesh is read by the physics environment itself, and this code only
 * checks the version and supplies the stream. A ragdoll is built in a local object first and
 * reaches the ragdoll system once it has passed every check. Bodies are placed one by one as they
 * are read, so a refused body does not undo the earlier ones.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

void Tolva_Chunk_PhysicsEnvironment::RegisterHandlers()
{
    // The mesh handler takes a file handle, the other two a stream, hence the different
    // registration calls.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_RagdollDescription::kuID, &Tolva_Chunk_RagdollDescription::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_PhysicsBodies::kuID, &Tolva_Chunk_PhysicsBodies::Process);
}

bool Tolva_Chunk_PhysicsEnvironment::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    if (rxHeader.m_iVersion != Tolva_Physics_Environment::kiChunkVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"PHEN\": version %d is not read", rxHeader.m_iVersion);
        return false;
    }
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Tolva_Physics_Environment::ReadFromChunkStream(xStream, rxHeader.m_iVersion);
}

void Tolva_Chunk_PhysicsEnvironment::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), Tolva_Physics_Environment::kiChunkVersion, 0);
    unsigned int const uPolys = Tolva_Physics_Environment::s_uTotalNumberOfPolys;
    unsigned int const uVertices = Tolva_Physics_Environment::s_uTotalNumberOfVertices;
    // The counts come first because they give the sizes of the three arrays behind them: 100
    // polygons and 60 vertices mean 1600 bytes of polygons, 100 of edge flags and 720 of vertices.
    // Each array must hold at least as many elements as its total says.
    rxStream << uPolys << uVertices;
    rxStream.Write(uPolys * 16, Tolva_Physics_Environment::s_xPolys.data());
    rxStream.Write(uPolys, Tolva_Physics_Environment::s_xEdgeFlags.data());
    rxStream.Write(uVertices * 12, Tolva_Physics_Environment::s_xVertices.data());
    Tolva_StaticBVH xTree;
    // The tree is made from the polygons in memory, so the nodes written always belong to the
    // polygons written above.
    Tolva_Physics_Environment::BuildPolyBVH(xTree);
    rxStream << 2u << xTree.GetNodeCount() << xTree.GetFirstLeafNode();
    for (unsigned int u = 0; u < xTree.GetNodeCount(); ++u)
        rxStream.Write(sizeof(Tolva_QuadAABB), &xTree.GetNode(u));
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_RagdollDescription::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > Tolva_Physics_Ragdoll_Description::kiNewestVersion)
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_String xName;
    if (!xIn.ReadString(xName))
    {
        Tolva_CommandConsole::Printf("Chunk \"RAGD\": cut short; no description made");
        return false;
    }
    // A taken name is declined without a console line and before the record is parsed; the first
    // description stays as it is.
    if (Tolva_Physics_Ragdoll_System::GetRagdollDescription(xName))
        return false;
    // Read whole before the description is made.
    Tolva_Physics_Ragdoll_Description xRead;
    if (!xRead.ReadFromChunkStream(xIn, rxHeader.m_iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"RAGD\": \"%s\" is damaged or cut short; no description made", xName.c_str());
        return false;
    }
    // Indices the simulation follows are checked once here, so that no
    // ragdoll ever walks past an array.
    char szFault[128];
    if (xRead.FindIndexFault(szFault, sizeof(szFault)))
    {
        Tolva_CommandConsole::Printf("Chunk \"RAGD\": \"%s\" refused: %s", xName.c_str(), szFault);
        return false;
    }
    // Creation comes last because it makes the name known to the ragdoll system. No step after it
    // can fail except creation itself, so a failed read never leaves an empty description holding
    // the name.
    Tolva_Physics_Ragdoll_Description* pxNew = Tolva_Physics_Ragdoll_System::CreateNewRagdollDescription(xName);
    if (!pxNew)
        return false;
    // Swapping moves the lists over without copying their elements. Only these four are carried
    // across, so a list newly added to the record needs its own swap here.
    pxNew->m_xNodes.swap(xRead.m_xNodes);
    pxNew->m_xObjects.swap(xRead.m_xObjects);
    pxNew->m_xJoints.swap(xRead.m_xJoints);
    pxNew->m_xSelfCollisionPairs.swap(xRead.m_xSelfCollisionPairs);
    return true;
}

void Tolva_Chunk_RagdollDescription::Create(Tolva_Chunk_Stream& rxStream, char const* szName,
                                            Tolva_Physics_Ragdoll_Description const& rxDescription)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), Tolva_Physics_Ragdoll_Description::kiNewestVersion, 0);
    rxStream.WriteString(Tolva_String(szName));
    rxDescription.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_PhysicsBodies::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using Bodies = Tolva_Physics_PlacedBodies;
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"PHBD\": version %d is not read", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // The limit and the room test both come before the loop, so a bad count places nothing. A
    // count of 0 passes and returns true.
    if (!xIn.Read(uCount) || uCount > Bodies::kuMaxBodies || !xIn.HasRoomFor(uCount, Bodies::kuRecordBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"PHBD\": a count of %u bodies the chunk cannot hold; no body placed", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Bodies::Record xRecord;
        // The bytes go straight over the struct, which makes its memory layout the stored layout;
        // Create relies on the same when it writes.
        if (!xIn.ReadBytes(&xRecord, Bodies::kuRecordBytes))
            return false;   // cannot happen after the room test; kept so a short stream never places garbage
        char szFault[96];
        // Place fills in the reason when it refuses. With three records and the second refused,
        // the console names body 1, bodies 0 and 2 are placed, and the chunk still counts as read.
        if (!Bodies::Place(xRecord, szFault, sizeof szFault))
            Tolva_CommandConsole::Printf("Chunk \"PHBD\": body %u skipped: %s", u, szFault);
    }
    return true;
}

void Tolva_Chunk_PhysicsBodies::Create(Tolva_Chunk_Stream& rxStream, Tolva_Physics_PlacedBodies::Record const* pxRecords,
                                       unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    // Process refuses a count above kuMaxBodies, so a caller with more bodies than that has to
    // split them over several chunks.
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
        rxStream.Write(Tolva_Physics_PlacedBodies::kuRecordBytes, &pxRecords[u]);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_PhysicsEnvironment::RegisterHandlers);
