/*
 * Turns texture-related chunks into engine state and writes such chunks back out. Registration
 * ties each chunk ID to a Process function, which reads the payload, branches on the header's
 * version where older layouts differ, and passes the results to the texture, animation, streaming,
 * tile or projector system. Counts are checked against the data left before they drive a loop or
 * an allocation. Order matters between chunks: the flags chunk finds its textures through the
 * conversion list that the names chunk sets up, so names must come first. Entries already handed
 * over when a chunk is refused stay in place.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"

#include <algorithm>

#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/Animation/Tolva_TextureAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_ProjectorTextureLUT_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

namespace Tolva_Chunk_Texture_Local
{
namespace
{
// Reads a string and keeps at most uSize - 1 of its characters in pcDst.
bool ReadName(Tolva_RecordReader& rxIn, char* pcDst, unsigned int uSize)
{
    // The full string is read before it is shortened, so the reader ends up behind the whole name
    // even when pcDst holds only part of it. On failure pcDst is not written, and callers must not
    // use it.
    Tolva_String xName;
    if (!rxIn.ReadString(xName))
        return false;
    Tolva_StringUtil::Copy(pcDst, xName.c_str(), uSize);
    return true;
}

// Logs the chunk's ID and version and returns false in each case, so a Process function can report
// and refuse in one return statement.
bool Damaged(Tolva_Chunk_Header const& rxHeader)
{
    Tolva_CommandConsole::Printf("Chunk \"%s\" (version %d): damaged or cut short; refused",
                                 Tolva_ChunkIDText(rxHeader.m_uID).acText, rxHeader.m_iVersion);
    return false;
}

void WriteName(Tolva_Chunk_Stream& rxStream, char const* szName) { rxStream.WriteString(Tolva_String(szName)); }
} // namespace
} // namespace Tolva_Chunk_Texture_Local

void Tolva_Chunk_Texture::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuTextureNamesID, &Tolva_Chunk_TextureNames::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuTextureFlagsID, &Tolva_Chunk_TextureFlags::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuTextureAnimationID, &Tolva_Chunk_TextureAnimation::Process);
    // The streaming chunk is the one registered by file handle: its Process needs the handle to
    // fix up the paths of the files it refers to.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuTextureStreamingID, &Tolva_Chunk_Texture_Streaming::Process);
    // Process has two overloads in this class; the cast picks the one that takes a stream.
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuTiledTextureID,
                                                     static_cast<Tolva_ChunkLoading_System::StreamHandler>(&Tolva_Chunk_TiledTexture::Process));
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuProjectorLUTID, &Tolva_Chunk_ProjectorLookUpTexture::Process);
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_TextureNames::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Texture_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = rxHeader.m_auExtraWords[0];
    // Checks for at least 4 bytes a name before the count is used to size the conversion list, so
    // a corrupt count is refused before anything changes.
    if (!xIn.HasRoomFor(uCount, 4))
        return Damaged(rxHeader);
    // From here on the previous list is replaced, even if a later name turns out to be damaged.
    Tolva_Texture_Management::NewConversionList(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        char acName[200];
        if (!ReadName(xIn, acName, sizeof acName))
            return Damaged(rxHeader);
        // The position in the chunk is the number under which the texture is entered, so the order
        // of names matters: other chunks, such as the flags, refer to textures by it. Names longer
        // than 199 characters arrive here cut.
        Tolva_Texture_Management::AddTexture(acName, static_cast<int>(u), Tolva_Texture_Management::s_uCurResetGroup);
    }
    return true;
}

// The count precedes the names, and the order of pszNames becomes the numbering that Process gives
// the textures.
void Tolva_Chunk_TextureNames::Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuTextureNamesID), 0, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
        Tolva_Chunk_Texture_Local::WriteName(rxStream, pszNames[u]);
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_TextureFlags::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Texture_Local;
    // One word of flags per texture, matched by position to the names chunk processed before this
    // one.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = rxHeader.m_auExtraWords[0];
    if (!xIn.HasRoomFor(uCount, 4))
        return Damaged(rxHeader);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uFlags = 0;
        if (!xIn.Read(uFlags))
            return Damaged(rxHeader);
        // A zero word would add nothing, so the lookup is saved.
        if (!uFlags)
            continue;
        // Before version 2 only the bits in kuOldFlagsMask are taken over; the others are dropped.
        if (rxHeader.m_iVersion < 2)
            uFlags &= kuOldFlagsMask;
        // Numbers the conversion list does not hold name no texture (the
        // conversion answers slot 0 for them): skipped.
        if (u >= Tolva_Texture_Management::GetConversionListSize())
            continue;
        int iIndex = Tolva_Texture_Management::ConvertIndex(u);
        // Flags are added to those already set and never cleared, so processing the same chunk
        // twice gives the same result. A null texture is passed over.
        if (Tolva_Texture_Management::Texture* pxTexture = Tolva_Texture_Management::GetTexture(iIndex))
            pxTexture->m_uFlags |= uFlags;
    }
    return true;
}

// The version is the caller's choice and decides whether Process masks the flags when it reads
// them back; the words themselves are written unmasked.
void Tolva_Chunk_TextureFlags::Create(Tolva_Chunk_Stream& rxStream, int iVersion, int const* piFlags, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuTextureFlagsID), iVersion, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
        rxStream << piFlags[u];
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_TextureAnimation::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Texture_Local;
    Tolva_RecordReader xIn(rxStream);
    char acName[128];
    if (!ReadName(xIn, acName, sizeof acName))
        return Damaged(rxHeader);
    // The hash is taken from the shortened name, so two names that agree in their first 127
    // characters count as the same animation.
    unsigned int uHash = Tolva_GetHashID(acName);
    // The first definition stays.
    if (Tolva_TextureAnimation_System::FindAnimation(uHash))
        return false;
    int const iVersion = rxHeader.m_iVersion;
    unsigned int uSequences = 0;
    // From version 3 a second string follows the name and is skipped. The 12 bytes are the least a
    // sequence takes: duration, flags and frame count, 4 bytes each.
    if ((iVersion >= 3 && !xIn.SkipString()) || !xIn.Read(uSequences) || !xIn.HasRoomFor(uSequences, 12))
        return Damaged(rxHeader);
    // Filled aside and moved in whole, so a damaged record leaves no half animation.
    std::vector<Tolva_TextureAnimation_System::Sequence> xSequences(uSequences);
    // A frame is three floats, 12 bytes; from version 1 two flag words follow, which makes 20.
    unsigned int const uFrameSize = iVersion >= 1 ? 20u : 12u;
    for (Tolva_TextureAnimation_System::Sequence& rxSequence : xSequences)
    {
        unsigned int uFrames = 0;
        // The frame count is checked before the resize, so a corrupt count cannot cause a huge
        // allocation.
        if (!xIn.Read(rxSequence.m_fDuration) || !xIn.Read(rxSequence.m_uFlags) || !xIn.Read(uFrames) ||
            !xIn.HasRoomFor(uFrames, uFrameSize))
            break;
        rxSequence.m_xFrames.resize(uFrames);
        for (Tolva_TextureAnimation_System::Frame& rxFrame : rxSequence.m_xFrames)
        {
            unsigned int uSet = 0, uClear = 0;
            if (!xIn.Read(rxFrame.m_fU) || !xIn.Read(rxFrame.m_fV) || !xIn.Read(rxFrame.m_fStart))
                break;
            // Version 1 has the two words, but they are read only to step over them; the frame
            // takes them from version 2 on.
            if (iVersion >= 1 && (!xIn.Read(uSet) || !xIn.Read(uClear)))
                break;
            if (iVersion >= 2)
            {
                rxFrame.m_uSetFlags = uSet;
                rxFrame.m_uClearFlags = uClear;
            }
        }
    }
    // The breaks above leave the loops without reporting anything, so this test decides whether
    // the sequences are complete. It must stay ahead of NewAnimation.
    if (!xIn.IsOk())
        return Damaged(rxHeader);
    Tolva_TextureAnimation_System::Animation* pxAnimation = Tolva_TextureAnimation_System::NewAnimation(uHash);
    if (!pxAnimation)
        return false;
    pxAnimation->m_xSequences = std::move(xSequences);
    return true;
}

// Process derives the hash from the stored name, so szName should hash to uAnimationHash if the
// animation is to be found again under the same key.
void Tolva_Chunk_TextureAnimation::Create(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int uAnimationHash)
{
    Tolva_TextureAnimation_System::Animation const* pxAnimation = Tolva_TextureAnimation_System::FindAnimation(uAnimationHash);
    rxStream.WriteChunk_Start(static_cast<int>(kuTextureAnimationID), kiVersion, 0);
    Tolva_Chunk_Texture_Local::WriteName(rxStream, szName);
    // Holds the place of the second string that Process skips from version 3 on.
    Tolva_Chunk_Texture_Local::WriteName(rxStream, "");
    // An unknown hash still gives a well-formed chunk, with zero sequences.
    unsigned int uSequences = pxAnimation ? static_cast<unsigned int>(pxAnimation->m_xSequences.size()) : 0u;
    rxStream << uSequences;
    for (unsigned int u = 0; u < uSequences; ++u)
    {
        Tolva_TextureAnimation_System::Sequence const& rxSequence = pxAnimation->m_xSequences[u];
        rxStream << rxSequence.m_fDuration << rxSequence.m_uFlags << static_cast<unsigned int>(rxSequence.m_xFrames.size());
        for (Tolva_TextureAnimation_System::Frame const& rxFrame : rxSequence.m_xFrames)
            rxStream << rxFrame.m_fU << rxFrame.m_fV << rxFrame.m_fStart << rxFrame.m_uSetFlags << rxFrame.m_uClearFlags;
    }
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_Texture_Streaming::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_Texture_Local;
    // The table can only be extended before streaming starts; after that the chunk is refused
    // without a message.
    if (Tolva_Texture_Streaming_System::HasStartedStreaming())
        return false;
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    int const iVersion = rxHeader.m_iVersion;
    // Before version 2 no file count is stored and exactly one file name follows, hence the
    // default of 1.
    unsigned int uFiles = 1, uTextures = 0;
    if (iVersion >= 2 && !xIn.Read(uFiles))
        return Damaged(rxHeader);
    // Keeps the index into aiFiles below within its fixed size.
    if (uFiles > Tolva_Texture_Management::kuMaxStreamingFiles)
        return false;
    if (!xIn.Read(uTextures) || !xIn.HasRoomFor(uFiles, 4))
        return Damaged(rxHeader);
    int aiFiles[Tolva_Texture_Management::kuMaxStreamingFiles];
    for (unsigned int u = 0; u < uFiles; ++u)
    {
        char acName[512];
        if (!ReadName(xIn, acName, sizeof acName))
            return Damaged(rxHeader);
        // The path is adjusted in place, relative to the file being loaded, and must be final
        // before it is registered. aiFiles then maps the chunk's own file numbers to the
        // registered ones.
        Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(iFileHandle, acName);
        aiFiles[u] = Tolva_Texture_Management::RegisterStreamingFile(acName);
    }
    // Bytes in one record: three words at first, one more word each from versions 1, 2 and 3, then
    // a word and a byte from version 4. Version 2 gives 12 + 4 + 4 = 20, version 4 gives 29. A new
    // field needs its size added here and its read below.
    unsigned int uRecordSize = 12 + (iVersion >= 1 ? 4 : 0) + (iVersion >= 2 ? 4 : 0) + (iVersion >= 3 ? 4 : 0) + (iVersion >= 4 ? 5 : 0);
    if (!xIn.HasRoomFor(uTextures, uRecordSize))
        return Damaged(rxHeader);
    for (unsigned int u = 0; u < uTextures; ++u)
    {
        if (Tolva_Texture_Streaming_System::GetNumberOfStreamingTextures() >= Tolva_Texture_Streaming_System::kuMaxStreamingTextures)
            return false;
        Tolva_Streaming_Texture xRecord;
        unsigned int uLocalFile = 0;
        // The results of these reads are not tested one by one; the IsOk test after them covers
        // the whole record before it is used.
        xIn.Read(xRecord.m_uNameHash);
        xIn.Read(xRecord.m_uOffset);
        xIn.Read(xRecord.m_uSize);
        if (iVersion >= 1)
            xIn.Read(xRecord.m_uFlags);
        if (iVersion >= 2)
            xIn.Read(uLocalFile);
        if (iVersion >= 3)
            xIn.Read(xRecord.m_uSecondWord);
        if (iVersion >= 4)
        {
            xIn.Read(xRecord.m_uExtraWord);
            xIn.Read(xRecord.m_uCompressed);
            // Any non-zero byte becomes 1.
            xRecord.m_uCompressed = xRecord.m_uCompressed != 0;
        }
        if (!xIn.IsOk())
            return Damaged(rxHeader);
        xRecord.m_uFileIndex = uLocalFile;
        // Translates a chunk-local number into a registered one. With aiFiles holding 3 and 5,
        // local file 1 becomes 5. Numbers beyond the table are kept as stored, which lets
        // kuOwnFileIndex through.
        if (uLocalFile < uFiles)
            xRecord.m_uFileIndex = static_cast<unsigned int>(aiFiles[uLocalFile]);
        if (xRecord.m_uFileIndex != Tolva_Texture_Management::kuOwnFileIndex &&
            xRecord.m_uFileIndex >= Tolva_Texture_Management::GetNumStreamingFiles())
            continue;
        // If the system takes no more, loading stops here and the records added so far remain.
        if (!Tolva_Texture_Streaming_System::AddStreamingTexture(xRecord))
            return false;
    }
    return true;
}

void Tolva_Chunk_Texture_Streaming::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuTextureStreamingID), kiVersion, 0);
    unsigned int uFiles = Tolva_Texture_Management::GetNumStreamingFiles();
    unsigned int const uTextures = Tolva_Texture_Streaming_System::GetNumberOfStreamingTextures();
    rxStream << uFiles << uTextures;
    // Files are written in registration order, so the file index stored in each record below is
    // also the position in this table, and Process can map it through aiFiles.
    for (unsigned int u = 0; u < uFiles; ++u)
        Tolva_Chunk_Texture_Local::WriteName(rxStream, Tolva_Texture_Management::GetStreamingFile(u));
    for (unsigned int u = 0; u < uTextures; ++u)
    {
        Tolva_Streaming_Texture const& rxRecord = *Tolva_Texture_Streaming_System::GetStreamingTexture(u);
        // Field order and widths must match the version 4 record in Process, including the single
        // byte at the end.
        rxStream << rxRecord.m_uNameHash << rxRecord.m_uOffset << rxRecord.m_uSize << rxRecord.m_uFlags << rxRecord.m_uFileIndex
                 << rxRecord.m_uSecondWord << rxRecord.m_uExtraWord << static_cast<unsigned char>(rxRecord.m_uCompressed != 0);
    }
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_TiledTexture::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_Texture_Local;
    Tolva_RecordReader xIn(rxStream);
    int const iVersion = rxHeader.m_iVersion;
    unsigned int uCount = rxHeader.m_auExtraWords[0];
    // One tile object serves the whole loop: the atlas name and hash are set once, and the
    // remaining fields are overwritten for each tile.
    Tolva_Texture_Management::Tile xTile;
    if (!xIn.ReadString(xTile.m_xAtlasName))
        return Damaged(rxHeader);
    // Newer data carries the atlas hash; for older data it is worked out from the name without its
    // extension.
    if (iVersion >= 2)
        xIn.Read(xTile.m_uAtlasHash);
    else
        xTile.m_uAtlasHash = Tolva_GetHashID_IgnoreExtension(xTile.m_xAtlasName.c_str());
    // Six floats take 24 bytes and 4 more are allowed for the name. From version 2 a hash follows
    // as well, so 28 is a lower bound and not the exact size.
    if (!xIn.IsOk() || !xIn.HasRoomFor(uCount, 28))
        return Damaged(rxHeader);
    // Looked up once for all tiles. Versions below 2 get -1 and so carry the atlas by name and
    // hash alone.
    int const iAtlasSlot = iVersion >= 2 ? Tolva_Texture_Management::FindTexture(xTile.m_uAtlasHash) : -1;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        for (float& rf : xTile.m_afRect)
            xIn.Read(rf);
        xIn.Read(xTile.m_afSize[0]);
        xIn.Read(xTile.m_afSize[1]);
        if (iVersion < 3)
        {
            // Older data gave the texel edges, not the centres.
            float fHalfU = xTile.m_afSize[0] != 0.0f ? 0.5f / xTile.m_afSize[0] : 0.0f;
            // Half a texel is 0.5 divided by the size: 256 texels give 0.001953125. A size of zero
            // gives no shift, which avoids the division.
            float fHalfV = xTile.m_afSize[1] != 0.0f ? 0.5f / xTile.m_afSize[1] : 0.0f;
            // Elements 0 and 2 are shifted along U, 1 and 3 along V.
            xTile.m_afRect[0] -= fHalfU;
            xTile.m_afRect[1] -= fHalfV;
            xTile.m_afRect[2] -= fHalfU;
            xTile.m_afRect[3] -= fHalfV;
        }
        // Older tiles are identified by hashing their name; later ones store the hash, and the
        // name is only skipped. Unlike the atlas, the tile name is hashed as it stands.
        if (iVersion < 2)
        {
            Tolva_String xTileName;
            xIn.ReadString(xTileName);
            xTile.m_uTileHash = Tolva_GetHashID(xTileName.c_str());
        }
        else
        {
            xIn.SkipString();
            xIn.Read(xTile.m_uTileHash);
        }
        // Tested before AddTile, so a tile that was cut short is not added; the tiles before it
        // stay.
        if (!xIn.IsOk())
            return Damaged(rxHeader);
        Tolva_TiledTextureInfo xInfo;
        xInfo.m_xName = xTile.m_xAtlasName;
        xInfo.m_iTextureIndex = iAtlasSlot;
        std::copy(xTile.m_afRect, xTile.m_afRect + 4, xInfo.m_afRect);
        std::copy(xTile.m_afSize, xTile.m_afSize + 2, xInfo.m_afSize);
        xInfo.m_uTileHash = xTile.m_uTileHash;
        xInfo.m_uTextureHash = xTile.m_uAtlasHash;
        // A tile hash met before keeps its first tile.
        Tolva_TiledTextureManagement::AddTile(xInfo);
    }
    return true;
}

bool Tolva_Chunk_TiledTexture::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    // The cast to the base stream selects the other overload; it also keeps this from being a call
    // with a file handle.
    Process(rxHeader, static_cast<Tolva_Chunk_Stream&>(xStream));
    return true;
}

// Each entry of pafTiles holds four rectangle values followed by two sizes, written without any
// half-texel shift. The arrays need uCount entries each.
void Tolva_Chunk_TiledTexture::Create(Tolva_Chunk_Stream& rxStream, char const* szAtlas, unsigned int uAtlasHash,
                                      float const (*pafTiles)[6], unsigned int const* puTileHashes, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuTiledTextureID), kiVersion, 0);
    rxStream << uCount;
    Tolva_Chunk_Texture_Local::WriteName(rxStream, szAtlas);
    rxStream << uAtlasHash;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        for (float f : pafTiles[u])
            rxStream << f;
        // An empty name, since Process skips this string and relies on the hash written after it.
        Tolva_Chunk_Texture_Local::WriteName(rxStream, "");
        rxStream << puTileHashes[u];
    }
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_ProjectorLookUpTexture::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Other versions are refused without a message and before anything is read from the stream.
    if (rxHeader.m_iVersion != 0)
        return false;
    // Damaged runs only if Load fails, and its false then becomes the result.
    return Tolva_ProjectorTextureLUT_System::Load(rxStream, rxHeader.m_iVersion) || Tolva_Chunk_Texture_Local::Damaged(rxHeader);
}

void Tolva_Chunk_ProjectorLookUpTexture::Create(Tolva_Chunk_Stream& rxStream)
{
    // Version 0 is the only one Process accepts, so the two must change together.
    rxStream.WriteChunk_Start(static_cast<int>(kuProjectorLUTID), 0, 0);
    Tolva_ProjectorTextureLUT_System::Write(rxStream);
    rxStream.WriteChunk_End();
}

// Passes RegisterHandlers to the handler catalogue; nothing else here refers to that function.
TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Texture::RegisterHandlers);
