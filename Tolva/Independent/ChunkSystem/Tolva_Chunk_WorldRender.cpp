/*
 * Reads and writes five kinds of world chunk and passes their contents to the environment, fog,
 * lighting-solution, irradiance and instance code. One registration function serves all five. The
 * file-handle handlers wrap the handle in a stream and go on to their stream overload, so both
 * routes share one parser. The environment and lighting readers change the engine's state after
 * their input has been read whole, while the fog reader resets first. The Create functions write
 * the layouts that the readers expect.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WorldRender.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Time.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include <string>
#include <vector>

// Process has two overloads in the first three classes; the parameter type of the registration
// function picks the one whose address is taken.
void Tolva_Chunk_Environment_ModuleList::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_Fog::kuID, &Tolva_Chunk_Fog::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_GI_Solution::kuID, &Tolva_Chunk_GI_Solution::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_IrradianceTextures::kuID, &Tolva_Chunk_IrradianceTextures::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Instance::kuID, &Tolva_Chunk_Instance::Process);
}

bool Tolva_Chunk_Environment_ModuleList::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_Environment_ModuleList::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_String xName;
    if (!xIn.ReadString(xName))
    {
        Tolva_CommandConsole::Printf("Chunk \"EMOD\": the environment name is cut short; the environment is unchanged");
        return false;
    }
    // The copy guards against a null c_str(), from which a std::string must not be built, and
    // gives a string that can be cut: of a 600-character name the first 511 are looked up.
    std::string xKept(xName.c_str() ? xName.c_str() : "");
    if (xKept.size() > kuMaxNameLength)
        xKept.resize(kuMaxNameLength);
    // When no environment comes back, the current one stays in place.
    if (Tolva_Environment* pxEnvironment = Tolva_Environment_System::CreateEnvironment(xKept.c_str()))
        Tolva_Environment_System::s_pxCurrentEnvironment = pxEnvironment;
    // False is returned even after a successful switch, so the answer cannot be used to detect a
    // failure; the console line above marks the name that could not be read.
    return false;
}

void Tolva_Chunk_Environment_ModuleList::Create(Tolva_Chunk_Stream& rxStream, char const* szName)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    // Fills the extra header word that precedes the name; leaving it out would shift the name by
    // four bytes.
    rxStream << 0u;
    rxStream.WriteString(Tolva_String(szName));
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Fog::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_Fog::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Resetting before the version check means that a declined or short chunk leaves default fog
    // and not the fog of the world loaded before.
    Tolva_Fog::Reset();
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"FOG \": version %d not known; the fog stays at its defaults", iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    // Version 2 is read by Tolva_Fog itself; the code below handles versions 0 and 1.
    if (iVersion == 2)
    {
        if (Tolva_Fog::ReadFromChunkStream(xIn))
            return true;
        Tolva_CommandConsole::Printf("Chunk \"FOG \": the fog record is damaged or cut short");
        return false;
    }
    Tolva_Fog_DistanceFogParams xDistance;
    xIn.Read(xDistance.m_xColour.r);
    xIn.Read(xDistance.m_xColour.g);
    xIn.Read(xDistance.m_xColour.b);
    xIn.Read(xDistance.m_xColour.a);
    xIn.Read(xDistance.m_fStart);
    xIn.Read(xDistance.m_fEnd);
    xIn.Read(xDistance.m_fMaxDensity);
    xIn.Read(xDistance.m_fSkyFactor);
    Tolva_Vector_2 xPoint(0.5f, 0.5f);
    if (iVersion == 1)
        xIn.Read(xPoint);
    // One check covers all the reads above. Nothing has been passed to Tolva_Fog yet, so a record
    // cut in the middle cannot leave half its values behind.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"FOG \" (version %d): cut short; the fog stays at its defaults", iVersion);
        return false;
    }
    // Start and end must both be set by now, as the inverse range is derived from them.
    xDistance.UpdateInvRange();
    xDistance.m_bEnabled = (rxHeader.m_uFlags & kuFlagDistanceFog) != 0;
    Tolva_Fog_HeightFogParams const xHeight;
    Tolva_Fog::InitialiseData(xDistance, xHeight, 0.6f, (rxHeader.m_uFlags & kuFlagUseGraph) != 0);
    // The curve point's value is a density; the graph holds fractions of the maximum.
    xPoint.y = xDistance.m_fMaxDensity != 0.0f ? xPoint.y / xDistance.m_fMaxDensity : 0.0f;
    // With a maximum density of 0.8, a curve point at 0.4 enters the graph as 0.5. A maximum of 0
    // would divide by zero, so the point's height becomes 0 instead.
    Tolva_Fog::s_xFogGraph.CreateGraph(xPoint);
    return true;
}

void Tolva_Chunk_Fog::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    Tolva_Fog::WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_GI_Solution::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_GI_Solution::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    int const iVersion = rxHeader.m_iVersion;
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    // These cases end without a console line and keep the present solution; a chunk with zero
    // nodes therefore does not clear it.
    if (iVersion < 0 || iVersion > kiVersion || !(rxHeader.m_uFlags & kuFlagHasSolution) || uCount == 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (iVersion >= 3)
        xIn.Skip(4);
    // The count comes from the file, so it is checked against the bytes left before the vector is
    // sized by it. A version 4 chunk of 10 nodes holds 4 + 600 + 8 payload bytes.
    if (!xIn.IsOk() || !xIn.HasRoomFor(uCount, sizeof(Tolva_GI_SampleNode)))
    {
        Tolva_CommandConsole::Printf("Chunk \"GISN\": %u nodes cannot fit the chunk; the solution is unchanged", uCount);
        return false;
    }
    std::vector<Tolva_GI_SampleNode> xNodes(uCount);
    xIn.ReadBytes(xNodes.data(), uCount * static_cast<unsigned int>(sizeof(Tolva_GI_SampleNode)));
    if (iVersion >= 4)
        xIn.Skip(8);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"GISN\" (version %d): cut short; the solution is unchanged", iVersion);
        return false;
    }
    // The old solution is dropped at this late point so that a chunk failing any check above
    // leaves it whole. The vector is moved, sparing a second copy of the nodes.
    Tolva_GI_Solution::s_xHandler.Reset();
    Tolva_GI_Solution::s_xHandler.SetNodes(std::move(xNodes));
    return true;
}

void Tolva_Chunk_GI_Solution::CreateFromNodes(Tolva_Chunk_Stream& rxStream, Tolva_GI_SampleNode const* pxNodes, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, static_cast<int>(kuFlagHasSolution));
    // The count lands in the extra header word, where Process looks for it; the 0 is the word that
    // versions from 3 on skip.
    rxStream << uCount << 0u;
    rxStream.Write(uCount * static_cast<unsigned int>(sizeof(Tolva_GI_SampleNode)), pxNodes);
    // Takes the place of the eight bytes that the version 4 reader passes over after the nodes.
    rxStream << Tolva_Time();
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_IrradianceTextures::Process(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (Tolva_Environment_Renderer::ReadIrradianceTextureHashes(xIn))
        return true;
    Tolva_CommandConsole::Printf("Chunk \"IRTX\": the hash count cannot be right or the hashes are cut short; unchanged");
    return false;
}

void Tolva_Chunk_IrradianceTextures::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    // The count goes first because the reader checks it before taking the hashes.
    rxStream << static_cast<unsigned int>(Tolva_Environment_Renderer::s_xIrradianceTextureHashes.size());
    for (unsigned int const u : Tolva_Environment_Renderer::s_xIrradianceTextureHashes)
        rxStream << u;
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Instance::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Both ends are checked here, since the body's layout depends on the version that is handed to
    // Load.
    if (rxHeader.m_iVersion > kiVersion || rxHeader.m_iVersion < Tolva_Instance_System::kiMinVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"INST\": version %d is not read; the instances are unchanged", rxHeader.m_iVersion);
        return false;
    }
    return Tolva_Instance_System::Load(rxStream, rxHeader.m_iVersion);
}

void Tolva_Chunk_Instance::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    Tolva_Instance_System::Write(rxStream);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Environment_ModuleList::RegisterHandlers);
