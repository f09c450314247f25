/*
 * Loads and saves the attractors ("ATRT") and, separately, their current states for saved games
 * ("ATIG"). The attractor reader builds the link pool and both kinds of attractor in local arrays
 * and hands them to the attractor system only after the whole chunk has passed its checks, so a
 * refused chunk changes nothing. Each attractor names its links as a run inside the shared pool,
 * which is why the pool comes first. States are matched to attractors by position alone, so the
 * same attractors must be loaded before the states are read.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WholeInMemory.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>
#include <vector>

namespace Tolva_Chunk_Attractors_Local
{
namespace
{
// The smallest stored records: no links, no normal, no state.
constexpr unsigned int kuMinCompiledBytes = 4 + 4 + 12 + 12 + 4 + 4;
// The sums are 40 bytes for a compiled attractor and 68 for a relative one, which adds a guid and
// two local points. They are lower bounds that limit a stored count before memory is allocated for
// it.
constexpr unsigned int kuMinRelativeBytes = kuMinCompiledBytes + 4 + 12 + 12;

// Reads the fields both kinds share up to the link run; false when cut short
// or the run does not lie inside the link pool.
bool ReadCommon(Tolva_RecordReader& rxIn, Tolva_Attractor_Compiled& rx, unsigned int uNumLinks)
{
    // The reads are not tested one by one; a failed one shows in the IsOk test below, before the
    // link run is judged.
    rxIn.Read(rx.m_uAttractorWord);
    rxIn.Read(rx.m_fRadius);
    rxIn.Read(rx.m_xStart);
    rxIn.Read(rx.m_xEnd);
    rxIn.Read(rx.m_uAttractorWord2);
    rxIn.Read(rx.m_uNumLinks);
    // The first link is stored only when there are links, so this part takes 40 bytes without
    // links and 44 with them.
    if (rx.m_uNumLinks != 0)
        rxIn.Read(rx.m_uFirstLink);
    if (!rxIn.IsOk())
        return false;
    // The count is compared with what remains after the first link, because a sum could wrap. With
    // a pool of 10 and a first link of 8, a count of 2 fits and 3 does not. A count of 0xFFFFFFFF
    // would make the sum 7 and seem to fit. The first comparison keeps the subtraction from going
    // below zero.
    return rx.m_uNumLinks == 0 || (rx.m_uFirstLink < uNumLinks && rx.m_uNumLinks <= uNumLinks - rx.m_uFirstLink);
}

// Reads the fields that follow a record's own: normal, state and hook data
// as the version has them; false, with the reason for the console line,
// when the hook data cannot be right.
bool ReadTail(Tolva_RecordReader& rxIn, Tolva_Attractor_Compiled& rx, Tolva_Vector_3& rxNormal, int iVersion, char const*& rszReason)
{
    // Each version adds to the end of the record: 5 the normal, 6 the state, 7 the hook data.
    // Fields that a version lacks keep the values the object was built with.
    if (iVersion >= 5)
        rxIn.Read(rxNormal);
    if (iVersion >= 6)
    {
        rxIn.Read(rx.m_uState);
        // The stored state is also kept as the initial one. Reading "ATIG" later replaces m_uState
        // only, so the initial state survives it.
        rx.m_uInitialState = rx.m_uState;
    }
    // Before version 7 a normal or state cut short still answers true here; the caller's later
    // IsOk test refuses the chunk.
    if (iVersion < 7)
        return true;
    unsigned int uBytes = 0;
    if (!rxIn.Read(uBytes))
    {
        rszReason = "is cut short";
        return false;
    }
    if (uBytes == 0)
        return true;
    if (!rxIn.HasRoomFor(uBytes, 1))
    {
        rszReason = "has hook data past the chunk";
        return false;
    }
    unsigned int uHookVersion = 0, uLadderType = 0;
    // Only the exact size is taken, since two words are read and nothing here would skip a
    // remainder.
    if (uBytes != Tolva_Chunk_Attractors::kuEnvHookBytes || !rxIn.Read(uHookVersion) || !rxIn.Read(uLadderType))
    {
        rszReason = "has hook data of a size not known";
        return false;
    }
    if (uHookVersion != Tolva_Chunk_Attractors::kuEnvHookVersion || uLadderType >= Tolva_Attractor_Compiled::kuNumLadderTypes)
    {
        rszReason = "has hook data of a version or ladder type not known";
        return false;
    }
    // Set only after size, version and ladder type have all passed. A record with a size of 0
    // returns earlier and does not touch it.
    rx.m_bHasEnvHookData = true;
    rx.m_uLadderType = uLadderType;
    return true;
}

void WriteCommon(Tolva_Chunk_Stream& rxOut, Tolva_Attractor_Compiled const& rx)
{
    rxOut << rx.m_uAttractorWord << rx.m_fRadius << rx.m_xStart << rx.m_xEnd << rx.m_uAttractorWord2 << rx.m_uNumLinks;
    if (rx.m_uNumLinks != 0)
        rxOut << rx.m_uFirstLink;
}

// Must write the same fields for a version as ReadTail expects. Writing an old version loses data:
// version 4 keeps neither normal, state nor hook data.
void WriteTail(Tolva_Chunk_Stream& rxOut, Tolva_Attractor_Compiled const& rx, Tolva_Vector_3 const& xNormal, int iVersion)
{
    if (iVersion >= 5)
        rxOut << xNormal;
    if (iVersion >= 6)
        rxOut << rx.m_uState;
    if (iVersion < 7)
        return;
    // From version 7 on the size word is always written; 0 tells the reader that no hook data
    // follows.
    if (!rx.m_bHasEnvHookData)
        rxOut << 0u;
    else
        rxOut << Tolva_Chunk_Attractors::kuEnvHookBytes << Tolva_Chunk_Attractors::kuEnvHookVersion << rx.m_uLadderType;
}

// The entity-relative attractors of version 4 and later; false (console
// line given) when they cannot be right.
bool ReadRelatives(Tolva_RecordReader& rxIn, unsigned int uNumLinks, int iVersion, std::unique_ptr<Tolva_Attractor_EntityRelative[]>& rxRelative,
                   int& riNumRelative)
{
    rxIn.Read(riNumRelative);
    // A negative count is treated as none, which also keeps the cast to unsigned below from
    // turning it into a huge number.
    if (riNumRelative < 1)
        riNumRelative = 0;
    // Three relative attractors, for example, need at least 204 bytes left in the chunk.
    if (!rxIn.IsOk() || !rxIn.HasRoomFor(static_cast<unsigned int>(riNumRelative), kuMinRelativeBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"ATRT\": the relative attractor count cannot be right; the attractors are unchanged");
        return false;
    }
    if (riNumRelative)
    {
        rxRelative.reset(new (std::nothrow) Tolva_Attractor_EntityRelative[riNumRelative]);
        if (!rxRelative)
            return false;
    }
    for (int i = 0; i < riNumRelative; ++i)
    {
        Tolva_Attractor_EntityRelative& rx = rxRelative[i];
        // This reason holds for a failure in ReadCommon. ReadTail replaces it whenever it answers
        // false.
        char const* szReason = "is cut short or links outside the pool";
        bool bRead = ReadCommon(rxIn, rx, uNumLinks);
        if (bRead)
        {
            // The entity's guid and local points stand between the common fields and the tail, so
            // the tail cannot be read together with the common part.
            rxIn.Read(rx.m_uEntityGuid);
            rxIn.Read(rx.m_xLocalStart);
            rxIn.Read(rx.m_xLocalEnd);
            bRead = ReadTail(rxIn, rx, rx.m_xLocalNormal, iVersion, szReason);
        }
        if (!bRead)
        {
            Tolva_CommandConsole::Printf("Chunk \"ATRT\": relative attractor %d %s; the attractors are unchanged", i, szReason);
            return false;
        }
    }
    return true;
}

bool ReadStates(Tolva_RecordReader& rxIn, int iLoaded, std::vector<unsigned int>& rxStates)
{
    int iCount = 0;
    // The count must equal the number loaded, since the states carry no identifiers. Five stored
    // states for four attractors are refused. Testing before the resize also keeps a damaged count
    // from deciding how much is allocated.
    if (!rxIn.Read(iCount) || iCount != iLoaded)
        return false;
    rxStates.resize(static_cast<unsigned int>(iCount));
    for (unsigned int& ru : rxStates)
        rxIn.Read(ru);
    return rxIn.IsOk();
}
} // namespace
} // namespace Tolva_Chunk_Attractors_Local

// The registration's parameter type picks the Process overload that takes a file handle.
void Tolva_Chunk_Attractors::RegisterHandlers()
{
    // "ATIG" is save data: the save system reads it itself.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
}

bool Tolva_Chunk_Attractors::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_Attractors::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Attractors_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < kiMinVersion || iVersion > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"ATRT\": version %d is not known; the attractors are unchanged", iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uNumLinks = 0;
    // Each link takes 4 bytes, so the count is held to what the chunk can contain before the pool
    // is allocated.
    if (!xIn.Read(uNumLinks) || !xIn.HasRoomFor(uNumLinks, 4))
    {
        Tolva_CommandConsole::Printf("Chunk \"ATRT\": the link count cannot be right; the attractors are unchanged");
        return false;
    }
    std::unique_ptr<unsigned int[]> xLinks(uNumLinks ? new (std::nothrow) unsigned int[uNumLinks] : nullptr);
    if (uNumLinks && !xLinks)
        return false;
    // Reads that fail here are caught by the IsOk test after the attractor count.
    for (unsigned int u = 0; u < uNumLinks; ++u)
        xIn.Read(xLinks[u]);

    int iNumCompiled = 0;
    xIn.Read(iNumCompiled);
    if (iNumCompiled < 1)
        iNumCompiled = 0;
    // At 40 bytes each, 100 attractors need at least 4000 bytes left.
    if (!xIn.IsOk() || !xIn.HasRoomFor(static_cast<unsigned int>(iNumCompiled), kuMinCompiledBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"ATRT\": the attractor count cannot be right; the attractors are unchanged");
        return false;
    }
    std::unique_ptr<Tolva_Attractor_Compiled[]> xCompiled(iNumCompiled ? new (std::nothrow) Tolva_Attractor_Compiled[iNumCompiled] : nullptr);
    if (iNumCompiled && !xCompiled)
        return false;
    for (int i = 0; i < iNumCompiled; ++i)
    {
        Tolva_Attractor_Compiled& rx = xCompiled[i];
        char const* szReason = "is cut short or links outside the pool";
        if (!ReadCommon(xIn, rx, uNumLinks) || !ReadTail(xIn, rx, rx.m_xNormal, iVersion, szReason))
        {
            Tolva_CommandConsole::Printf("Chunk \"ATRT\": attractor %d %s; the attractors are unchanged", i, szReason);
            return false;
        }
    }

    int iNumRelative = 0;
    std::unique_ptr<Tolva_Attractor_EntityRelative[]> xRelative;
    // Versions below 4 hold no relative attractors, so the count stays 0 and the array null.
    if (iVersion >= 4 && !ReadRelatives(xIn, uNumLinks, iVersion, xRelative, iNumRelative))
        return false;
    if (iVersion >= 4 && iVersion <= 6)
    {
        // The old bounds tree, no longer used.
        unsigned int uNodes = 0;
        if (xIn.Read(uNodes))
        {
            // Two nodes share 12 bytes and an odd one takes a full 12. Seven nodes make 4 pairs,
            // so 24 + 48 bytes are skipped. Halving before adding the odd node avoids the wrap
            // that uNodes + 1 would have at the largest count.
            unsigned int const uPairs = uNodes / 2 + (uNodes & 1u);
            // The room is tested before the multiplication, so uPairs * 12 cannot wrap. Nothing is
            // read after the tree; stepping over it only shows whether the chunk is whole.
            if (xIn.HasRoomFor(uPairs, 12) && xIn.Skip(24))
                xIn.Skip(uPairs * 12);
            else
                xIn.Fail();
        }
    }
    // The last gate before the loaded attractors are replaced. It also catches short reads that
    // the record readers passed over.
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"ATRT\" (version %d): cut short; the attractors are unchanged", iVersion);
        return false;
    }
    // The release calls give the three arrays up to the attractor system; otherwise the local
    // owners would delete them on return.
    Tolva_Attractor_System::SetAttractors(xLinks.release(), uNumLinks, xCompiled.release(), iNumCompiled, xRelative.release(),
                                          iNumRelative);
    // The bounds trees are built from the new attractors, so this must follow SetAttractors. No
    // stored tree is used.
    Tolva_Attractor_System::CreateBVHs();
    return true;
}

// The version chooses the layout as well as the number in the header, so an older form of the
// chunk can be written from the attractors now loaded.
void Tolva_Chunk_Attractors::Create(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_Chunk_Attractors_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    rxStream << Tolva_Attractor_System::GetNumLinks();
    for (unsigned int u = 0; u < Tolva_Attractor_System::GetNumLinks(); ++u)
        rxStream << Tolva_Attractor_System::GetLinks()[u];
    rxStream << Tolva_Attractor_System::GetNumCompiledAttractors();
    for (int i = 0; i < Tolva_Attractor_System::GetNumCompiledAttractors(); ++i)
    {
        Tolva_Attractor_Compiled const& rx = Tolva_Attractor_System::GetCompiledAttractors()[i];
        WriteCommon(rxStream, rx);
        WriteTail(rxStream, rx, rx.m_xNormal, iVersion);
    }
    if (iVersion >= 4)
    {
        rxStream << Tolva_Attractor_System::GetNumRelativeAttractors();
        for (int i = 0; i < Tolva_Attractor_System::GetNumRelativeAttractors(); ++i)
        {
            Tolva_Attractor_EntityRelative const& rx = Tolva_Attractor_System::GetRelativeAttractors()[i];
            WriteCommon(rxStream, rx);
            rxStream << rx.m_uEntityGuid << rx.m_xLocalStart << rx.m_xLocalEnd;
            WriteTail(rxStream, rx, rx.m_xLocalNormal, iVersion);
        }
    }
    if (iVersion >= 4 && iVersion <= 6)
    {
        // Versions 4 to 6 must still hold a tree, so an empty one is written: a node count of 0
        // and six floats. Those are the 24 bytes Process skips even when there are no nodes.
        rxStream << 0u;
        for (int i = 0; i < 6; ++i)
            rxStream << 0.0f;
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Attractors_InGame::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Attractors_Local;
    if (rxHeader.m_iVersion != 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"ATIG\": version %d not known; the attractor states are unchanged", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    std::vector<unsigned int> xCompiled, xRelative;
    // Both lists are read in full before any state is assigned, so a mismatch in the second leaves
    // the first kind unchanged too.
    if (!ReadStates(xIn, Tolva_Attractor_System::GetNumCompiledAttractors(), xCompiled) ||
        !ReadStates(xIn, Tolva_Attractor_System::GetNumRelativeAttractors(), xRelative))
    {
        Tolva_CommandConsole::Printf("Chunk \"ATIG\": the states do not match the loaded attractors; unchanged");
        return false;
    }
    for (unsigned int u = 0; u < xCompiled.size(); ++u)
        Tolva_Attractor_System::GetCompiledAttractors()[u].m_uState = xCompiled[u];
    for (unsigned int u = 0; u < xRelative.size(); ++u)
        Tolva_Attractor_System::GetRelativeAttractors()[u].m_uState = xRelative[u];
    return true;
}

bool Tolva_Chunk_Attractors_InGame::Process(char const* pcChunk, unsigned int uSize)
{
    // The callback's type picks the stream overload of Process, so a chunk in memory goes through
    // the same checks as one from a stream.
    return Tolva_Chunk_ProcessWholeInMemory(pcChunk, uSize, "ATIG", &Tolva_Chunk_Attractors_InGame::Process);
}

// Writes both counts even when they are 0, because ReadStates compares each with the number
// loaded.
void Tolva_Chunk_Attractors_InGame::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << Tolva_Attractor_System::GetNumCompiledAttractors();
    for (int i = 0; i < Tolva_Attractor_System::GetNumCompiledAttractors(); ++i)
        rxStream << Tolva_Attractor_System::GetCompiledAttractors()[i].m_uState;
    rxStream << Tolva_Attractor_System::GetNumRelativeAttractors();
    for (int i = 0; i < Tolva_Attractor_System::GetNumRelativeAttractors(); ++i)
        rxStream << Tolva_Attractor_System::GetRelativeAttractors()[i].m_uState;
    rxStream.WriteChunk_End();
}

void Tolva_Chunk_Attractors_InGame::Create(Tolva_SaveBlock_Base* pxBlock)
{
    if (!pxBlock)
        return;
    Tolva_Chunk_SaveBlock_Stream xStream(pxBlock);
    Create(xStream);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Attractors::RegisterHandlers);
