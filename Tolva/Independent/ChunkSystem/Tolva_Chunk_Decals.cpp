/*
 * Turns the two decal chunks into live decal data and writes that data back out. Each chunk is
 * read whole into local storage and handed over in one step at the end, so a damaged one leaves
 * the current decals as they were. Counts are checked against the room left in the chunk before
 * memory is taken for them. The Create methods write the fields in the order the readers expect,
 * so a change of format has to be made on both sides.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Decals.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>
#include <vector>

namespace Tolva_Chunk_Decals_Local
{
namespace
{
// Smallest stored material (empty strings, no optional fields) and set.
constexpr unsigned int kuMinMaterialBytes = 4 + 4 + 4 + 4 + 4 + 1 + 12;
// 17 bytes: an empty name 4, two hashes 8, one bool and the decal count 4. It is the floor for the
// set count check; a set with 3 decals takes at least 17 + 3 * 28 = 101.
constexpr unsigned int kuMinSetBytes = 4 + 4 + 4 + 1 + 4;
constexpr unsigned int kuDecalBytes = 16 + 4 + 8;

// The sign is tested before the cast, because -1 would turn into 4294967295. On failure riCount
// may hold the bad value, so callers use it only after a true result.
bool ReadCount(Tolva_RecordReader& rxIn, int& riCount, unsigned int uMinBytes)
{
    return rxIn.Read(riCount) && riCount >= 0 && rxIn.HasRoomFor(static_cast<unsigned int>(riCount), uMinBytes);
}

// Has no result of its own; Process tests the reader once after the last material. A field the
// version lacks gets a fixed value, so no member depends on what the array was made with. Strings
// skipped after the name: three for version 0 or 1, four for version 2 or 3, one from version 4
// on.
void ReadMaterial(Tolva_RecordReader& rxIn, Tolva_DecalManager_Material& rx, int iVersion)
{
    rxIn.ReadString(rx.m_xName);
    rxIn.SkipString();
    if (iVersion <= 3)
    {
        rxIn.SkipString();
        rxIn.SkipString();
    }
    if (iVersion == 2 || iVersion == 3)
        rxIn.SkipString();
    rxIn.Read(rx.m_uHash);
    if (iVersion >= 4)
        rxIn.Read(rx.m_uResponseHash);
    else
        rx.m_uResponseHash = 0;
    rxIn.Read(rx.m_iCount);
    rxIn.Skip(4);
    if (iVersion >= 5)
        rxIn.ReadBool(rx.m_bFlagA);
    else
        rx.m_bFlagA = false;
    rxIn.ReadBool(rx.m_bFlagB);
    rxIn.Read(rx.m_fFadeIn);
    rxIn.Read(rx.m_fFadeOut);
    rxIn.Read(rx.m_fLifetime);
    for (bool& rb : rx.m_abSwitches)
        if (iVersion >= 1)
            rxIn.ReadBool(rb);
        else
            rb = true;
    for (float& rf : rx.m_afValues)
        if (iVersion >= 3)
            rxIn.Read(rf);
        else
            rf = 0.0f;
}

bool ReadSet(Tolva_RecordReader& rxIn, Tolva_DecalManager_DecalSet& rx)
{
    rxIn.ReadString(rx.m_xName);
    rxIn.Read(rx.m_uHash);
    rxIn.Read(rx.m_uMaterialHash);
    rxIn.ReadBool(rx.m_bRandomRotation);
    int iCount = 0;
    if (!ReadCount(rxIn, iCount, kuDecalBytes))
        return false;
    // Sized only after ReadCount has accepted the count, so a damaged one cannot ask for a huge
    // array.
    rx.m_xDecals.resize(static_cast<unsigned int>(iCount));
    for (Tolva_DecalManager_DecalSetEntry& rxDecal : rx.m_xDecals)
    {
        for (float& rf : rxDecal.m_afRect)
            rxIn.Read(rf);
        rxIn.Read(rxDecal.m_iFlags);
        rxIn.Read(rxDecal.m_fSizeA);
        rxIn.Read(rxDecal.m_fSizeB);
    }
    // One test covers the name and hashes above as well as the decals.
    return rxIn.IsOk();
}
} // namespace
} // namespace Tolva_Chunk_Decals_Local

void Tolva_Chunk_Decals::RegisterHandlers()
{
    // The two chunks use different handler kinds: this one is given a file handle, the static
    // decals a ready stream.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_StaticDeferredDecals::kuID, &Tolva_Chunk_StaticDeferredDecals::Process);
}

bool Tolva_Chunk_Decals::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // Only puts a stream over the handle; the overload below does the reading and works on any
    // chunk stream.
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_Decals::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Decals_Local;
    int const iVersion = rxHeader.m_iVersion;
    Tolva_RecordReader xIn(rxStream);
    int iNumMaterials = 0;
    if (!ReadCount(xIn, iNumMaterials, kuMinMaterialBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"DCAL\": the material count cannot be right; the decals are unchanged");
        return false;
    }
    // Both arrays stay owned here until the hand-over, so each early return frees them. A count of
    // zero still gives a non-null array, so a chunk without materials is accepted and replaces the
    // old ones with none.
    std::unique_ptr<Tolva_DecalManager_Material[]> xMaterials(new (std::nothrow) Tolva_DecalManager_Material[static_cast<unsigned int>(iNumMaterials)]);
    if (!xMaterials)
        return false;
    for (int i = 0; i < iNumMaterials; ++i)
        ReadMaterial(xIn, xMaterials[i], iVersion);
    int iNumSets = 0;
    // IsOk is asked first because ReadMaterial reports nothing, and a set count read after a
    // failed material would mean nothing.
    if (!xIn.IsOk() || !ReadCount(xIn, iNumSets, kuMinSetBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"DCAL\" (version %d): the materials are cut short or the set count cannot be right; the decals are unchanged",
                                     iVersion);
        return false;
    }
    std::unique_ptr<Tolva_DecalManager_DecalSet[]> xSets(new (std::nothrow) Tolva_DecalManager_DecalSet[static_cast<unsigned int>(iNumSets)]);
    if (!xSets)
        return false;
    for (int i = 0; i < iNumSets; ++i)
        if (!ReadSet(xIn, xSets[i]))
        {
            Tolva_CommandConsole::Printf("Chunk \"DCAL\": decal set %d is cut short or its count cannot be right; the decals are unchanged", i);
            return false;
        }
    // After release nothing here frees the arrays; the manager takes them as raw pointers with
    // their counts. The rebuild comes second so that it works from the new materials and sets.
    Tolva_Decal_Manager::SetMaterialsAndSets(xMaterials.release(), iNumMaterials, xSets.release(), iNumSets);
    Tolva_Decal_Manager::RebuildTemplates(true);
    return true;
}

// iVersion goes into the chunk header and also picks the fields, so ReadMaterial takes the same
// branches on the way back. An old version loses what it cannot hold: written at version 2, the
// response hash, flag A and the four values come back as 0, false and 0.
void Tolva_Chunk_Decals::Create(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    rxStream << Tolva_Decal_Manager::s_iNumMaterials;
    Tolva_String const xEmpty("");
    for (int i = 0; i < Tolva_Decal_Manager::s_iNumMaterials; ++i)
    {
        Tolva_DecalManager_Material const& rx = Tolva_Decal_Manager::s_pxMaterials[i];
        rxStream.WriteString(rx.m_xName);
        rxStream.WriteString(xEmpty);
        if (iVersion <= 3)
        {
            rxStream.WriteString(xEmpty);
            rxStream.WriteString(xEmpty);
        }
        if (iVersion == 2 || iVersion == 3)
            rxStream.WriteString(xEmpty);
        rxStream << rx.m_uHash;
        if (iVersion >= 4)
            rxStream << rx.m_uResponseHash;
        // The plain 0 is an int and fills the four bytes that ReadMaterial skips.
        rxStream << rx.m_iCount << 0;
        if (iVersion >= 5)
            rxStream << rx.m_bFlagA;
        rxStream << rx.m_bFlagB << rx.m_fFadeIn << rx.m_fFadeOut << rx.m_fLifetime;
        if (iVersion >= 1)
            for (bool const b : rx.m_abSwitches)
                rxStream << b;
        if (iVersion >= 3)
            for (float const f : rx.m_afValues)
                rxStream << f;
    }
    rxStream << Tolva_Decal_Manager::s_iNumSets;
    for (int i = 0; i < Tolva_Decal_Manager::s_iNumSets; ++i)
    {
        Tolva_DecalManager_DecalSet const& rx = Tolva_Decal_Manager::s_pxSets[i];
        rxStream.WriteString(rx.m_xName);
        rxStream << rx.m_uHash << rx.m_uMaterialHash << rx.m_bRandomRotation << static_cast<int>(rx.m_xDecals.size());
        for (Tolva_DecalManager_DecalSetEntry const& rxDecal : rx.m_xDecals)
        {
            for (float const f : rxDecal.m_afRect)
                rxStream << f;
            rxStream << rxDecal.m_iFlags << rxDecal.m_fSizeA << rxDecal.m_fSizeB;
        }
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_StaticDeferredDecals::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"SDDC\": version %d not known; the static decals are unchanged", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // The count is unsigned, so there is no sign to test; the room check alone bounds the vector
    // made from it.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, Tolva_DeferredDecal::kuStoredBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDDC\": the decal count cannot be right; the static decals are unchanged");
        return false;
    }
    std::vector<Tolva_DeferredDecal> xDecals(uCount);
    for (Tolva_DeferredDecal& rx : xDecals)
        if (!rx.ReadFromChunkStream(xIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"SDDC\": cut short; the static decals are unchanged");
            return false;
        }
    Tolva_DeferredDecals_System::SetStaticDecals(std::move(xDecals));
    return true;
}

void Tolva_Chunk_StaticDeferredDecals::Create(Tolva_Chunk_Stream& rxStream, Tolva_DeferredDecal const* pxDecals, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    // With uCount 0 the loop never touches pxDecals.
    for (unsigned int u = 0; u < uCount; ++u)
        pxDecals[u].WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Decals::RegisterHandlers);
