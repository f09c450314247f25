/*
 * Writes three sample archives under DLCData through a writer the caller supplies: a header with
 * one item blueprint, an asset archive with one 16-byte texture, and a streaming index naming that
 * texture. Each has a small function that fills the stream it is given, and Write runs them in
 * that order.
 */
#include "Tools/ContentBuilder/tamber4_dlc_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ExtraBlueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include <sys/stat.h>

namespace Tamber4_DLCSamples
{
namespace
{
void WriteDLCSampleHeader(Tolva_Chunk_Stream& out)
{
    Tolva_Blueprint xItem;
    xItem.SetHashIDs(Tolva_GetHashID("DLC_SampleRifle"), 0);
    Tolva_Chunk_ExtraBlueprint::Create(out, kuItemType, xItem);
}

void WriteDLCSampleAssets(Tolva_Chunk_Stream& out)
{
    unsigned char const aucTexels[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\dlc_sample.dds",
                                     aucTexels, sizeof aucTexels);
}

void WriteDLCSampleIndex(Tolva_Chunk_Stream& out)
{
    // The index chunk is built from global texture state, so that is reset first to keep earlier
    // registrations out, and again afterwards to keep the sample's out of later chunks.
    Tolva_Texture_Management::Reset();
    Tolva_Texture_Management::RegisterStreamingFile("DLCData\\Tamber4_SamplePack.str");
    Tolva_Streaming_Texture xStreamed;
    xStreamed.m_uNameHash = Tolva_GetHashID_IgnoreExtension("dlc_sample.dds");
    xStreamed.m_uOffset = 0;
    xStreamed.m_uSize = 16;
    Tolva_Texture_Streaming_System::AddStreamingTexture(xStreamed);
    Tolva_Chunk_Texture_Streaming::Create(out);
    Tolva_Texture_Management::Reset();
}
} // namespace

// The result of mkdir is ignored, so a folder left by an earlier run is no obstacle. The root
// itself must exist already, as mkdir makes only one level.
bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)))
{
    ::mkdir((root + "/DLCData").c_str(), 0755);
    // && stops at the first archive that fails: later ones are not written and the result is
    // false.
    return pfnWriteArchive(root + "/" + kszHeaderArchive, &WriteDLCSampleHeader) &&
           pfnWriteArchive(root + "/" + kszAssetArchive, &WriteDLCSampleAssets) &&
           pfnWriteArchive(root + "/" + kszAssetIndex, &WriteDLCSampleIndex);
}
} // namespace Tamber4_DLCSamples
