/*
 * Loads material records and override maps into the shared material system, and writes both back
 * as chunks. One template lists a material's fields in file order and runs with a reader, a writer
 * or a byte counter, so loading, saving and sizing follow the same layout. Texture lines are
 * loaded ahead of the materials, because a material's line hash is turned into an index as soon as
 * its record has been read. The material table and the overrides are changed under the same write
 * gate.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Window_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"

namespace Tolva_Chunk_MaterialResponse_Local
{
namespace
{
template <class A>
void Floats(A& a, float* pf, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        a.V(pf[u]);
}

// The record after its size word.
template <class A>
bool TransferMaterial(A& a, Tolva_MaterialResponse& rx, int iVersion)
{
    float* const pf = rx.m_afParameters;
    unsigned int* const puTex = rx.m_auTextureHashes;
    // The order of the V calls is the file format, which is why texture hashes and pf values are
    // interleaved; moving a line would misread stored chunks. pf is used from 0 to 31 in rising
    // order, for example 19 to 26 in the run of eight.
    a.V(rx.m_uTextureLineHash);
    for (unsigned int u = 0; u < 5; ++u)
        a.V(puTex[u]);
    a.V(rx.m_uTextureAnimationHash);
    Floats(a, rx.m_afTextureOffset, 2);
    Floats(a, rx.m_afParallaxScaleOffset, 2);
    Floats(a, rx.m_afParallaxScroll, 2);
    a.V(rx.m_auParameters[0]);
    a.V(rx.m_auParameters[1]);
    a.V(puTex[5]);
    a.V(rx.m_fSelfIllumination);
    a.V(rx.m_xSelfIlluminationColour);
    a.V(pf[0]);
    a.V(rx.m_auParameters[2]);
    for (unsigned int u = 0; u < 3; ++u)
        a.V(rx.m_axColourParameters[u]);
    Floats(a, pf + 1, 16); // 1 + 6 + 3 + 6
    a.V(rx.m_uSurfaceType);
    a.V(puTex[6]);
    a.V(pf[17]);
    a.V(puTex[7]);
    a.V(pf[18]);
    a.V(puTex[8]);
    a.V(puTex[9]);
    Floats(a, pf + 19, 8);
    a.V(puTex[10]);
    // Version 37 adds two hashes, 8 bytes in all; with version 36, elements 11 and 12 keep what
    // the material already held.
    if (iVersion >= 37)
    {
        a.V(puTex[11]);
        a.V(puTex[12]);
    }
    a.V(rx.m_auParameters[3]);
    a.V(rx.m_uFlags);
    a.V(rx.m_uRenderMode);
    a.V(pf[27]);
    a.V(rx.m_ullShaderBits);
    a.V(pf[28]);
    a.V(rx.m_axColourParameters[3]);
    Floats(a, pf + 29, 2);
    a.V(rx.m_xAlbedoModifier);
    a.V(pf[31]);
    return a.Ok();
}

// Counts the bytes a record takes.
struct SizeCounter
{
    unsigned int m_uSize = 0;
    template <class T>
    void V(T&)
    {
        // Fields are added one at a time, so padding between the material's members is not
        // counted.
        m_uSize += sizeof(T);
    }
    bool Ok() const { return true; }
};

unsigned int RecordSize(int iVersion)
{
    // The default material only supplies the fields: the counter never looks at their values, so
    // the size depends on the version alone.
    Tolva_MaterialResponse xMaterial;
    SizeCounter xCounter;
    TransferMaterial(xCounter, xMaterial, iVersion);
    return xCounter.m_uSize;
}

bool Damaged(char const* szWhat)
{
    // The fixed false lets a caller report and leave in one statement. Materials filed before the
    // damage stay in the table.
    Tolva_CommandConsole::Printf("Chunk \"MARE\": %s; the rest of the chunk is refused", szWhat);
    return false;
}
} // namespace
} // namespace Tolva_Chunk_MaterialResponse_Local

void Tolva_Chunk_MaterialResponse::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Tolva_Chunk_MaterialResponse::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuOverridesID, &Tolva_Chunk_MaterialResponseOverrides::Process);
}

bool Tolva_Chunk_MaterialResponse::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_MaterialResponse_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion != 36 && iVersion != 37)
        return false;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    int iCount = 0;
    unsigned int uLineFormat = 0, uLines = 0;
    if (!xIn.Read(iCount) || !xIn.Read(uLineFormat) || !xIn.Read(uLines) || !xIn.HasRoomFor(uLines, kuTextureLineSize + 4))
        return Damaged("its header is cut short");
    bool const bLines = Tolva_MaterialResponse_TextureLineManager::ReadFromChunkStream(uLines, uLineFormat, xStream);
    // The line manager read from xStream directly, so xIn has to catch up with the stream before
    // its next check or read.
    xIn.Resynchronise();
    if (!bLines || !xIn.IsOk())
        return Damaged("its texture lines are cut short");
    // A negative count is taken as 0: the texture lines are still loaded and the result is true.
    // The 8 bytes checked next are the hash and size words, the least a material can take.
    unsigned int const uCount = iCount > 0 ? static_cast<unsigned int>(iCount) : 0u;
    if (!xIn.HasRoomFor(uCount, 8))
        return Damaged("its material count does not fit");
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0, uSize = 0;
        if (!xIn.Read(uHash) || !xIn.Read(uSize))
            return Damaged("a material is cut short");
        // One material at a time, so readers wait for a record, not a chunk.
        Tolva_ReaderGate::WriteScope const xWrite(Tolva_MaterialResponse_System::GetTableGate());
        bool bExisted = false;
        // Read aside first, so a damaged record leaves no half material.
        Tolva_MaterialResponse xRecord;
        if (Tolva_MaterialResponse* pxExisting = Tolva_MaterialResponse_System::GetMaterial(uHash))
        {
            // The record's fields are not applied to a material already in the table; its uSize
            // bytes are skipped so that the next hash is read from the right place.
            pxExisting->ValidateTextureIDs();
            Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
            if (!xIn.Skip(uSize))
                return Damaged("a material's size runs past the chunk");
            continue;
        }
        // The record takes the bytes its size word gives: its fields are read
        // within them, and what follows the fields is passed over.
        if (!xIn.HasRoomFor(1, uSize))
            return Damaged("a material's size runs past the chunk");
        {
            // The window holds the field reads to this record's uSize bytes. With a size word 8
            // above what the fields take, SkipRest passes those 8 and the next read starts on the
            // following hash; with one 8 below, the field reads fail.
            Tolva_Chunk_Window_Stream xRecordBytes(xStream, uSize);
            Tolva_RecordReader xRecordIn(xRecordBytes);
            Tolva_RecordTransfer_Reader xReader{xRecordIn};
            bool const bRead = TransferMaterial(xReader, xRecord, iVersion);
            bool const bPassed = xRecordBytes.SkipRest();
            // Needed before IsOk and the next material's reads, as the window moved xStream
            // without going through xIn.
            xIn.Resynchronise();
            if (!bRead)
                return Damaged("a material record is shorter than its fields");
            if (!bPassed || !xIn.IsOk())
                return Damaged("a material's size runs past the chunk");
        }
        Tolva_MaterialResponse* pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
        if (!pxMaterial)
            return false;
        // The assignment below overwrites the whole table entry, so the hash, which is not among
        // the transferred fields, has to be put in here.
        xRecord.m_uHash = uHash;
        // Applied after the fields are read, so it wins over the stored surface type.
        if (uHash == kuFixedSurfaceMaterial)
            xRecord.m_uSurfaceType = kuFixedSurfaceType;
        int const iLine = Tolva_MaterialResponse_TextureLineManager::GetTextureLineIndexFromHash(xRecord.m_uTextureLineHash);
        xRecord.m_uTextureLine = iLine > 0 ? static_cast<unsigned int>(iLine) : 0u;
        xRecord.ValidateTextureIDs();
        *pxMaterial = xRecord;
        Tolva_MaterialResponse_System::s_bMaterialChanged = true;
        // Takes the table's entry, not xRecord, which is gone at the end of this pass; the write
        // gate is still held.
        Tolva_MaterialResponse_System::Platform_InitialiseMaterial(*pxMaterial);
    }
    return true;
}

void Tolva_Chunk_MaterialResponse::Create(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_MaterialResponse const* const* ppxMaterials,
                                          unsigned int uCount)
{
    using namespace Tolva_Chunk_MaterialResponse_Local;
    // iVersion has to be 36 or 37 for Process to accept the chunk.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    // The two zeros stand where Process reads the line format and the line count, so a chunk
    // written here carries no texture lines.
    rxStream << static_cast<int>(uCount) << 0u << 0u;
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The size word covers only the fields after it, not the hash or itself, which is the span
        // Process skips or reads through its window.
        rxStream << ppxMaterials[u]->m_uHash << RecordSize(iVersion);
        // The cast is needed because TransferMaterial takes a non-const reference, through which
        // its reading pass fills the material.
        TransferMaterial(xWriter, const_cast<Tolva_MaterialResponse&>(*ppxMaterials[u]), iVersion);
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_MaterialResponseOverrides::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > 1)
        return false;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    // Held for the whole read, since ReadFromRecord is called on the shared maps themselves rather
    // than on a copy set aside.
    Tolva_ReaderGate::WriteScope const xWrite(Tolva_MaterialResponse_System::GetTableGate());
    if (!Tolva_MaterialResponse_System::s_xOverrides.ReadFromRecord(xIn))
    {
        Tolva_CommandConsole::Printf("Chunk \"AMRO\": override maps are damaged; the rest is refused");
        return false;
    }
    return true;
}

void Tolva_Chunk_MaterialResponseOverrides::Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount)
{
    // Version 1 is the newest that Process accepts.
    rxStream.WriteChunk_Start(static_cast<int>(Tolva_Chunk_MaterialResponse::kuOverridesID), 1, 0);
    Tolva_OverrideMaps::Write(rxStream, pxEntries, uCount);
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_MaterialResponse::RegisterHandlers);
