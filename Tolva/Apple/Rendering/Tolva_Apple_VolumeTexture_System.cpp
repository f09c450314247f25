// This platform's half of Tolva_VolumeTexture_System: a chained table of
// 3D textures keyed by hash, and the look-up full-screen effects use.
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace Tolva_Apple_VolumeTexture_System_Local
{
namespace
{
// The sizes are kept beside the texture because the texture can be null, with no device or with an
// entry of no texels, while Test_StoredSize still has to answer.
struct Node
{
    unsigned int m_uHash = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    unsigned int m_uDepth = 0;
    Tolva_RUVO::TexturePtr m_pxTexture;
};

// Newest first in each bucket.
std::unique_ptr<std::vector<Node>[]> g_pxBuckets;
// Points into one of the bucket vectors, so any insert or clear can leave it dangling.
// Platform_Reset therefore nulls it before clearing, and Load resets before it inserts; only the
// look-up by hash sets it.
Node const* g_pxCached = nullptr;

// The mask picks a bucket evenly only if kuBuckets is a power of two: with 256 buckets, hash
// 0x1234 would go to bucket 0x34. The table must exist, as there is no test here.
std::vector<Node>& BucketOf(unsigned int uHash)
{
    return g_pxBuckets[uHash & (Tolva_VolumeTexture_System::kuBuckets - 1)];
}

Node const* Find(unsigned int uHash)
{
    if (!g_pxBuckets)
        return nullptr;
    for (Node const& rxNode : BucketOf(uHash))
        if (rxNode.m_uHash == uHash)
            return &rxNode;
    return nullptr;
}

// Returns false so that Load can report and leave in one statement. Entries stored before the bad
// one stay in the table.
bool Refuse(char const* szWhat, unsigned int uEntry)
{
    Tolva_CommandConsole::Printf("Volume textures: %s at entry %u; the rest refused\n", szWhat, uEntry);
    return false;
}

Tolva_RUVO::TexturePtr CreateVolume(Node const& rxNode, void const* pTexels, uint32_t uBytes)
{
    if (!Tolva_RUVO::GetDevice())
        return nullptr;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat =
        Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_B8G8R8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    xInfo.m_uWidth = rxNode.m_uWidth;
    xInfo.m_uHeight = rxNode.m_uHeight;
    xInfo.m_uDepth = rxNode.m_uDepth;
    xInfo.m_uDimension = 3;
    return Tolva_RUVO::CreateTexture(xInfo, pTexels, uBytes);
}
} // namespace
} // namespace Tolva_Apple_VolumeTexture_System_Local

// A second call keeps the table and what it holds, and only drops the cached node.
void Tolva_VolumeTexture_System::Platform_Initialise()
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    if (!g_pxBuckets)
        g_pxBuckets = std::make_unique<std::vector<Node>[]>(kuBuckets);
    g_pxCached = nullptr;
}

void Tolva_VolumeTexture_System::Platform_Reset()
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    g_pxCached = nullptr;
    if (!g_pxBuckets)
        return;
    for (unsigned int u = 0; u < kuBuckets; ++u)
        g_pxBuckets[u].clear();
}

void Tolva_VolumeTexture_System::Platform_Shutdown()
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    if (!g_pxBuckets)
        return;
    Platform_Reset();
    g_pxBuckets.reset();
}

// Replaces the whole content of the table with the chunk's. It returns false before
// initialisation, and at the first entry that does not fit.
bool Tolva_VolumeTexture_System::Load(Tolva_Chunk_Stream& rxStream, int)
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    if (!g_pxBuckets)
        return false;
    Platform_Reset();
    Tolva_RecordReader xIn(rxStream);
    int iCount = 0;
    // 16 bytes is the least an entry can take: its four header words with no texels. A count that
    // could not fit even so is refused before the loop starts, and the sign is tested before the
    // cast to unsigned.
    if (!xIn.Read(iCount) || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 16))
        return Refuse("the entry count runs past the chunk", 0);
    std::vector<unsigned char> aucTexels;
    for (unsigned int uEntry = 0; uEntry < static_cast<unsigned int>(iCount); ++uEntry)
    {
        Node xNode;
        if (!xIn.Read(xNode.m_uHash) || !xIn.Read(xNode.m_uWidth) || !xIn.Read(xNode.m_uHeight) ||
            !xIn.Read(xNode.m_uDepth))
            return Refuse("the entry header is cut short", uEntry);
        // Four bytes a texel; the product is taken in 64 bits so that sizes
        // whose 32-bit product wraps cannot pass for a small volume.
        uint64_t const uBytes = uint64_t(xNode.m_uWidth) * xNode.m_uHeight * xNode.m_uDepth * 4u;
        // The 64-bit comparison comes first, so a product larger than what remains never reaches
        // the narrowing cast.
        if (uBytes > xIn.GetRemaining() || !xIn.HasRoomFor(1, static_cast<unsigned int>(uBytes)))
            return Refuse("the texels run past the chunk", uEntry);
        unsigned int const uSize = static_cast<unsigned int>(uBytes);
        // The first entry with a given hash wins. The texels of a later one must still be skipped,
        // or the next header would be read from the middle of them: a 16x16x16 duplicate has 16384
        // bytes to pass over.
        if (Find(xNode.m_uHash))
        {
            if (!xIn.Skip(uSize))
                return Refuse("the texels are cut short", uEntry);
            continue;
        }
        aucTexels.resize(uSize);
        if (uSize && !xIn.ReadBytes(aucTexels.data(), uSize))
            return Refuse("the texels are cut short", uEntry);
        // An entry with a zero side is stored without a texture, so looking it up gives null just
        // as an unknown hash does.
        if (uSize)
            xNode.m_pxTexture = CreateVolume(xNode, aucTexels.data(), uSize);
        std::vector<Node>& rxBucket = BucketOf(xNode.m_uHash);
        rxBucket.insert(rxBucket.begin(), std::move(xNode));
    }
    return true;
}

// Repeated requests for one hash are answered from the cached node without a search; a miss leaves
// the cache null. The last three arguments are not used. The table keeps ownership, so the pointer
// is good only until the next load, reset or shutdown.
Tolva_RUVO_Resource_Texture* Tolva_RUVO_FSFX_VolumeTexture_System::GetVolumeTextureByHash(unsigned int uHash, unsigned int,
                                                                                         unsigned int, unsigned int)
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    if (g_pxCached && g_pxCached->m_uHash == uHash)
        return g_pxCached->m_pxTexture.get();
    g_pxCached = Find(uHash);
    return g_pxCached ? g_pxCached->m_pxTexture.get() : nullptr;
}

unsigned int Tolva_VolumeTexture_System::Test_StoredCount()
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    unsigned int uCount = 0;
    if (g_pxBuckets)
        for (unsigned int u = 0; u < kuBuckets; ++u)
            uCount += static_cast<unsigned int>(g_pxBuckets[u].size());
    return uCount;
}

// The three outputs are left untouched when the hash is unknown.
bool Tolva_VolumeTexture_System::Test_StoredSize(unsigned int uHash, unsigned int& ruWidth, unsigned int& ruHeight,
                                                      unsigned int& ruDepth)
{
    using namespace Tolva_Apple_VolumeTexture_System_Local;
    Node const* pxNode = Find(uHash);
    if (!pxNode)
        return false;
    ruWidth = pxNode->m_uWidth;
    ruHeight = pxNode->m_uHeight;
    ruDepth = pxNode->m_uDepth;
    return true;
}
