#include "StandIn/Metal/MTL_Device.h"

#include <sys/mman.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"

namespace MTL_Device_Local
{
namespace
{
std::atomic<unsigned> s_uErrors{0};
// Guards s_strLastError; the count is atomic and can be read without it.
std::mutex s_xLastErrorMutex;
std::string s_strLastError;

// Works for an alignment that is not a power of two, but not for 0. 300 to 256 gives 555 / 256 =
// 2, so 512; a value already on a multiple stays as it is.
uint64_t RoundUp(uint64_t uValue, uint64_t uAlign) { return (uValue + uAlign - 1) / uAlign * uAlign; }

constexpr uint64_t kuTimestampStep = 1000000; // 1 ms
std::atomic<bool> s_bSteppedTimestamps{false};
std::atomic<uint64_t> s_uSteppedClock{0};
constexpr uint64_t kuTextureAlign = 64 * 1024;
}  // namespace
}  // namespace MTL_Device_Local

// Takes printf arguments, so each argument's type must match the format; that is why callers cast
// 64-bit values to unsigned long long. The text is cut to 511 characters. Callers go on after a
// report and usually answer null.
void MTL::StandIn_ReportError(char const* szFormat, ...)
{
    char acLine[512];
    va_list xArgs;
    va_start(xArgs, szFormat);
    vsnprintf(acLine, sizeof acLine, szFormat, xArgs);
    va_end(xArgs);
    std::fprintf(stderr, "Metal: %s\n", acLine);
    // Held over the count as well, so of two threads reporting at once, each stores its text and
    // counts it before the other starts.
    std::lock_guard<std::mutex> xLock(MTL_Device_Local::s_xLastErrorMutex);
    MTL_Device_Local::s_strLastError = acLine;
    ++MTL_Device_Local::s_uErrors;
}

unsigned MTL::StandIn_ErrorCount() { return MTL_Device_Local::s_uErrors.load(); }

// Returns a copy made under the lock, since another thread's report may replace the string at any
// moment.
std::string MTL::StandIn_LastError()
{
    std::lock_guard<std::mutex> xLock(MTL_Device_Local::s_xLastErrorMutex);
    return MTL_Device_Local::s_strLastError;
}

// True for both channel orders, so a caller that reads the bytes must still tell RGBA from BGRA.
// The signed and integer 8-bit formats are left out although they have the same size.
bool MTL::StandIn_IsRGBA8(PixelFormat eFormat)
{
    return eFormat == PixelFormat::RGBA8Unorm || eFormat == PixelFormat::RGBA8Unorm_sRGB ||
           eFormat == PixelFormat::BGRA8Unorm || eFormat == PixelFormat::BGRA8Unorm_sRGB;
}

// Answers 0 for block-compressed and unlisted formats; use BlockOf for a size that covers those
// too.
unsigned MTL::BytesPerPixel(PixelFormat eFormat)
{
    switch (eFormat)
    {
    case PixelFormat::R8Unorm:
    case PixelFormat::A8Unorm:
    case PixelFormat::R8Snorm:
    case PixelFormat::R8Uint:
    case PixelFormat::R8Sint:
        return 1;
    case PixelFormat::RG8Unorm:
    case PixelFormat::RG8Snorm:
    case PixelFormat::RG8Uint:
    case PixelFormat::RG8Sint:
    case PixelFormat::R16Unorm:
    case PixelFormat::R16Snorm:
    case PixelFormat::R16Uint:
    case PixelFormat::R16Sint:
    case PixelFormat::R16Float:
    case PixelFormat::Depth16Unorm:
        return 2;
    case PixelFormat::RGBA8Unorm:
    case PixelFormat::RGBA8Unorm_sRGB:
    case PixelFormat::RGBA8Snorm:
    case PixelFormat::RGBA8Uint:
    case PixelFormat::RGBA8Sint:
    case PixelFormat::BGRA8Unorm:
    case PixelFormat::BGRA8Unorm_sRGB:
    case PixelFormat::RG11B10Float:
    case PixelFormat::RGB9E5Float:
    case PixelFormat::RGB10A2Unorm:
    case PixelFormat::RGB10A2Uint:
    case PixelFormat::RG16Unorm:
    case PixelFormat::RG16Snorm:
    case PixelFormat::RG16Uint:
    case PixelFormat::RG16Sint:
    case PixelFormat::RG16Float:
    case PixelFormat::R32Uint:
    case PixelFormat::R32Sint:
    case PixelFormat::R32Float:
    case PixelFormat::Depth32Float:
        return 4;
    case PixelFormat::Depth32Float_Stencil8:
    case PixelFormat::RGBA16Unorm:
    case PixelFormat::RGBA16Snorm:
    case PixelFormat::RGBA16Uint:
    case PixelFormat::RGBA16Sint:
    case PixelFormat::RGBA16Float:
    case PixelFormat::RG32Uint:
    case PixelFormat::RG32Sint:
    case PixelFormat::RG32Float:
        return 8;
    case PixelFormat::RGBA32Uint:
    case PixelFormat::RGBA32Sint:
    case PixelFormat::RGBA32Float:
        return 16;
    default:
        return 0;
    }
}

MTL::PixelFormatBlock MTL::BlockOf(PixelFormat eFormat)
{
    unsigned const uValue = static_cast<unsigned>(eFormat);
    // Has to come before the range test below, whose lower bound is BC1_RGBA itself: these formats
    // take 8 bytes per 4x4 block, the rest of the range 16.
    if (eFormat == PixelFormat::BC1_RGBA || eFormat == PixelFormat::BC1_RGBA_sRGB ||
        eFormat == PixelFormat::BC4_RUnorm || eFormat == PixelFormat::BC4_RSnorm)
        return {8, 4, 4};
    if (uValue >= static_cast<unsigned>(PixelFormat::BC1_RGBA) &&
        uValue <= static_cast<unsigned>(PixelFormat::BC7_RGBAUnorm_sRGB))
        return {16, 4, 4};
    if (uValue >= static_cast<unsigned>(PixelFormat::ASTC_4x4_LDR) &&
        uValue <= static_cast<unsigned>(PixelFormat::ASTC_12x12_sRGB))
    {
        // Two values (LDR, sRGB) per block size, in the order of the enumeration.
        static constexpr unsigned char kauBlock[][2] = {{4, 4}, {5, 4},  {5, 5},   {6, 5},   {6, 6},   {8, 5},  {8, 6},
                                                        {8, 8}, {10, 5}, {10, 6},  {10, 8},  {10, 10}, {12, 10}, {12, 12}};
        // Relies on the LDR and sRGB values of a size being neighbours. The values 2 and 3 past
        // ASTC_4x4_LDR both give entry 1, a 5x4 block.
        unsigned const uBlock = (uValue - static_cast<unsigned>(PixelFormat::ASTC_4x4_LDR)) / 2;
        return {16, kauBlock[uBlock][0], kauBlock[uBlock][1]};
    }
    // An uncompressed texel is a 1x1 block, so callers need no separate path. An unknown format
    // has 0 bytes but still a width and height of 1, which keeps the divisions by block size
    // valid.
    return {BytesPerPixel(eFormat), 1, 1};
}

// ---------------------------------------------------------------------------
MTL::Buffer::Buffer(Heap* pxHeap, void* pMemory, uint64_t uLength, uint64_t uOffset, bool bShared)
    : NS::Object("MTLBuffer"), m_pxHeap(pxHeap), m_pMemory(pMemory), m_uLength(uLength), m_uOffset(uOffset),
      m_bShared(bShared)
{
    // The reference keeps the heap's mapping in place for as long as the buffer points into it. A
    // null heap means the memory comes from elsewhere.
    if (m_pxHeap)
    {
        m_pxHeap->retain();
        ++m_pxHeap->m_uLive;
    }
}

MTL::Buffer::~Buffer()
{
    // Set only by Device::newBuffer, whose memory comes from calloc. Heap memory goes with the
    // heap's mapping and must not be freed here.
    if (m_bOwnsMemory)
        std::free(m_pMemory);
    if (m_pxHeap)
    {
        // The count goes down first because the release may destroy the heap.
        --m_pxHeap->m_uLive;
        m_pxHeap->release();
    }
}

MTL::Texture::Texture(TextureDescriptor const& xDesc, Heap* pxHeap, void* pMemory, uint64_t uOffset)
    : NS::Object("MTLTexture"), m_xDesc(xDesc), m_pxHeap(pxHeap), m_pMemory(pMemory), m_uOffset(uOffset)
{
    if (m_pxHeap)
    {
        m_pxHeap->retain();
        ++m_pxHeap->m_uLive;
    }
}

MTL::Texture::~Texture()
{
    // Set only on views, which have no heap of their own: they keep the parent, and the parent
    // keeps the heap.
    if (m_pxParent)
        m_pxParent->release();
    if (m_pxHeap)
    {
        --m_pxHeap->m_uLive;
        m_pxHeap->release();
    }
}

// Adds up every level of one slice, tightly packed, then multiplies by the slices, a cube having
// 6. A 10x10 BC1 texture with two levels takes 3x3 blocks (72 bytes) and, at 5x5, 2x2 blocks (32
// bytes), 104 per slice. An unknown format gives 0.
uint64_t MTL::Texture::StandIn_ByteSize() const
{
    uint64_t uBytes = 0;
    PixelFormatBlock const xBlock = BlockOf(m_xDesc.pixelFormat);
    uint64_t const uSlices = m_xDesc.arrayLength * (m_xDesc.textureType == TextureType::TypeCube ||
                                                            m_xDesc.textureType == TextureType::TypeCubeArray
                                                        ? 6
                                                        : 1);
    // The limit of 64 keeps the shifts below defined, as a 64-bit value cannot be shifted by 64 or
    // more.
    for (uint64_t uMip = 0; uMip < m_xDesc.mipmapLevelCount && uMip < 64; ++uMip)
    {
        uint64_t const uW = std::max<uint64_t>(1, m_xDesc.width >> uMip);
        uint64_t const uH = std::max<uint64_t>(1, m_xDesc.height >> uMip);
        uint64_t const uD = std::max<uint64_t>(1, m_xDesc.depth >> uMip);
        uBytes += (uW + xBlock.width - 1) / xBlock.width * ((uH + xBlock.height - 1) / xBlock.height) * uD *
                  xBlock.bytes;
    }
    return uBytes * uSlices;
}

uint64_t MTL::Texture::StandIn_SliceCount() const
{
    bool const bCube = m_xDesc.textureType == TextureType::TypeCube || m_xDesc.textureType == TextureType::TypeCubeArray;
    return m_xDesc.arrayLength * (bCube ? 6 : 1);
}

// Bytes in one row of blocks, not of texels, when the format is compressed. A level that does not
// exist gives 0.
uint64_t MTL::Texture::StandIn_RowBytes(uint64_t uLevel) const
{
    if (uLevel >= m_xDesc.mipmapLevelCount || uLevel >= 64)
        return 0;
    PixelFormatBlock const xBlock = BlockOf(m_xDesc.pixelFormat);
    uint64_t const uW = std::max<uint64_t>(1, m_xDesc.width >> uLevel);
    return (uW + xBlock.width - 1) / xBlock.width * xBlock.bytes;
}

// One depth plane of a level; a 3D texture has several of them per level, which
// StandIn_LevelOffset multiplies in.
uint64_t MTL::Texture::StandIn_PlaneBytes(uint64_t uLevel) const
{
    if (uLevel >= m_xDesc.mipmapLevelCount || uLevel >= 64)
        return 0;
    PixelFormatBlock const xBlock = BlockOf(m_xDesc.pixelFormat);
    uint64_t const uH = std::max<uint64_t>(1, m_xDesc.height >> uLevel);
    return StandIn_RowBytes(uLevel) * ((uH + xBlock.height - 1) / xBlock.height);
}

// Slices follow one another, each holding all of its levels from the largest down. For 4x4 RGBA8
// with two levels a slice is 64 + 16 = 80 bytes, so slice 1, level 1 starts at 80 + 64 = 144. A
// slice or level out of range also gives 0, the same answer as the very first level, so check the
// range beforehand.
uint64_t MTL::Texture::StandIn_LevelOffset(uint64_t uSlice, uint64_t uLevel) const
{
    if (uSlice >= StandIn_SliceCount() || uLevel >= m_xDesc.mipmapLevelCount || uLevel >= 64)
        return 0;
    uint64_t uSliceBytes = 0;
    uint64_t uBefore = 0;
    // Runs through all levels, even past the wanted one, because the full slice size is needed to
    // step over earlier slices.
    for (uint64_t uMip = 0; uMip < m_xDesc.mipmapLevelCount && uMip < 64; ++uMip)
    {
        if (uMip == uLevel)
            uBefore = uSliceBytes;
        uSliceBytes += StandIn_PlaneBytes(uMip) * std::max<uint64_t>(1, m_xDesc.depth >> uMip);
    }
    return uSlice * uSliceBytes + uBefore;
}

// The arguments come in as a slice and level of this texture and go out as those of the root.
// Slice 0, level 0 of a view at slice 3, level 1, made from a view at slice 2, level 1, ends as
// slice 5, level 2.
MTL::Texture const* MTL::Texture::StandIn_Root(uint64_t& ruSlice, uint64_t& ruLevel) const
{
    Texture const* pxTexture = this;
    for (; pxTexture->parentTexture(); pxTexture = pxTexture->parentTexture())
    {
        ruSlice += pxTexture->parentRelativeSlice();
        ruLevel += pxTexture->parentRelativeLevel();
    }
    return pxTexture;
}

MTL::Texture* MTL::Texture::newTextureView(PixelFormat eFormat, TextureType eType, uint64_t uLevel, uint64_t uLevels,
                                           uint64_t uSlice, uint64_t uSlices)
{
    if (uLevel + uLevels > m_xDesc.mipmapLevelCount || uLevels == 0 || uSlices == 0 ||
        uSlice + uSlices > m_xDesc.arrayLength * 6)
    {
        StandIn_ReportError("texture view of levels %llu+%llu outside the texture's %llu levels",
                            static_cast<unsigned long long>(uLevel), static_cast<unsigned long long>(uLevels),
                            static_cast<unsigned long long>(m_xDesc.mipmapLevelCount));
        return nullptr;
    }
    TextureDescriptor xDesc = m_xDesc;
    xDesc.pixelFormat = eFormat;
    xDesc.textureType = eType;
    // The view's level 0 is the parent's uLevel, so the size shrinks with it: level 2 of 256x128
    // makes a 64x32 view.
    xDesc.width = std::max<uint64_t>(1, m_xDesc.width >> uLevel);
    xDesc.height = std::max<uint64_t>(1, m_xDesc.height >> uLevel);
    xDesc.mipmapLevelCount = uLevels;
    xDesc.arrayLength = uSlices;
    // Memory and offset are the parent's start, not moved to the viewed level. Finding the view's
    // texels therefore goes through StandIn_Root and the root's StandIn_LevelOffset.
    Texture* const pxView = new Texture(xDesc, nullptr, m_pMemory, m_uOffset);
    pxView->m_pxParent = this;
    pxView->m_uLevel = uLevel;
    pxView->m_uSlice = uSlice;
    // Pairs with the release of m_pxParent in the view's destructor.
    retain();
    return pxView;
}

// ---------------------------------------------------------------------------
MTL::Heap::Heap(HeapDescriptor const& xDesc) : NS::Object("MTLHeap"), m_xDesc(xDesc)
{
    // mmap refuses a length of 0, so an empty heap simply has no base.
    if (m_xDesc.size == 0)
        return;
    // Address space only: pages are committed when first touched.
    void* const pMemory =
        mmap(nullptr, m_xDesc.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pMemory == MAP_FAILED)
    {
        StandIn_ReportError("heap of %llu bytes could not be reserved", static_cast<unsigned long long>(m_xDesc.size));
        // With the size at 0, later newBuffer calls fail their fit check instead of handing out
        // pointers from a null base.
        m_xDesc.size = 0;
        return;
    }
    m_pBase = static_cast<unsigned char*>(pMemory);
}

MTL::Heap::~Heap()
{
    if (m_pBase)
        munmap(m_pBase, m_xDesc.size);
}

MTL::Buffer* MTL::Heap::newBuffer(uint64_t uLength, ResourceOptions eOptions, uint64_t uOffset)
{
    // Subtracting from the size, after the offset is known to lie within it, avoids the wraparound
    // that offset + length could have. In a heap of 1000 bytes, 200 at 900 is refused since only
    // 100 are left.
    if (uLength == 0 || uOffset > m_xDesc.size || uLength > m_xDesc.size - uOffset)
    {
        StandIn_ReportError("buffer of %llu bytes at %llu does not fit a heap of %llu bytes",
                            static_cast<unsigned long long>(uLength), static_cast<unsigned long long>(uOffset),
                            static_cast<unsigned long long>(m_xDesc.size));
        return nullptr;
    }
    // Both must agree: a private buffer in a shared heap is not shared, nor is any buffer in a
    // heap of another storage mode.
    bool const bShared = (eOptions & ResourceStorageModePrivate) == 0 && m_xDesc.storageMode == StorageMode::Shared;
    return new Buffer(this, m_pBase + uOffset, uLength, uOffset, bShared);
}

MTL::Texture* MTL::Heap::newTexture(TextureDescriptor const& xDesc, uint64_t uOffset)
{
    // A throwaway texture used only for its size; with a null heap it leaves the heap's references
    // and live count alone.
    Texture xProbe(xDesc, nullptr, nullptr, 0);
    uint64_t const uBytes = xProbe.StandIn_ByteSize();
    if (uOffset > m_xDesc.size || uBytes > m_xDesc.size - uOffset)
    {
        StandIn_ReportError("texture of %llu bytes at %llu does not fit a heap of %llu bytes",
                            static_cast<unsigned long long>(uBytes), static_cast<unsigned long long>(uOffset),
                            static_cast<unsigned long long>(m_xDesc.size));
        return nullptr;
    }
    return new Texture(xDesc, this, m_pBase + uOffset, uOffset);
}

// ---------------------------------------------------------------------------
MTL::CommandQueue* MTL::Device::newCommandQueue(unsigned uMaxCommandBufferCount)
{
    return new CommandQueue(uMaxCommandBufferCount);
}

MTL::Heap* MTL::Device::newHeap(HeapDescriptor const& xDesc) { return new Heap(xDesc); }

void MTL::Buffer::addDebugMarker(char const* szName, uint64_t uLocation, uint64_t uLength)
{
    if (!uLength || uLocation > m_uLength || uLength > m_uLength - uLocation)
    {
        StandIn_ReportError("debug marker [%llu, +%llu) outside a buffer of %llu bytes",
                            static_cast<unsigned long long>(uLocation), static_cast<unsigned long long>(uLength),
                            static_cast<unsigned long long>(m_uLength));
        return;
    }
    // A new marker replaces each one it overlaps, whole and not just the shared part. Ranges are
    // half open: with [0, 64) present, adding 16 bytes at 32 removes it, while adding 16 at 64
    // keeps both.
    std::erase_if(m_axMarkers, [&](DebugMarker const& x) {
        return x.location < uLocation + uLength && uLocation < x.location + x.length;
    });
    m_axMarkers.push_back({szName ? szName : "", uLocation, uLength});
}

MTL::Texture* MTL::Device::newTexture(TextureDescriptor const& xDesc) { return new Texture(xDesc, nullptr, nullptr, 0); }

MTL::Fence* MTL::Device::newFence() { return new Fence; }

MTL::Buffer* MTL::Device::newBuffer(uint64_t uLength, ResourceOptions eOptions)
{
    // A length of 0 still gets one byte, so the buffer has a real pointer while its length stays
    // 0.
    void* const pMemory = std::calloc(1, uLength ? uLength : 1);
    Buffer* const pxBuffer =
        new Buffer(nullptr, pMemory, uLength, 0, (eOptions & ResourceStorageModePrivate) == 0);
    pxBuffer->m_bOwnsMemory = true;
    return pxBuffer;
}

MTL::SizeAndAlign MTL::Device::heapBufferSizeAndAlign(uint64_t uLength, ResourceOptions eOptions) const
{
    // A shared buffer of 300 bytes answers 512 with alignment 256; a private one of any length up
    // to 64 KiB answers 64 KiB.
    uint64_t const uAlign = (eOptions & ResourceStorageModePrivate) ? 64 * 1024 : 256;
    return {MTL_Device_Local::RoundUp(uLength ? uLength : 1, uAlign), uAlign};
}

MTL::SizeAndAlign MTL::Device::heapTextureSizeAndAlign(TextureDescriptor const& xDesc) const
{
    Texture xProbe(xDesc, nullptr, nullptr, 0);
    uint64_t const uBytes = xProbe.StandIn_ByteSize();
    // A texture whose format has no known size still answers one full 64 KiB unit rather than 0.
    return {MTL_Device_Local::RoundUp(uBytes ? uBytes : 1, MTL_Device_Local::kuTextureAlign),
            MTL_Device_Local::kuTextureAlign};
}

void MTL::StandIn_SetSteppedTimestamps(bool bStepped)
{
    MTL_Device_Local::s_bSteppedTimestamps.store(bStepped);
    // Cleared when turned on or off, so each stepped run begins at the same value.
    MTL_Device_Local::s_uSteppedClock.store(0);
}

void MTL::Device::sampleTimestamps(uint64_t* pCpu, uint64_t* pGpu) const
{
    using namespace MTL_Device_Local;
    uint64_t const uNow =
        s_bSteppedTimestamps.load()
            ? s_uSteppedClock.fetch_add(kuTimestampStep) + kuTimestampStep
            : static_cast<uint64_t>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                      .count());
    // Both clocks get the same reading, so they never drift apart here. Either pointer may be
    // null.
    if (pCpu)
        *pCpu = uNow;
    if (pGpu)
        *pGpu = uNow;
}

// ---------------------------------------------------------------------------
CA::MetalDrawable::MetalDrawable(MTL::Texture* pxTexture) : NS::Object("CAMetalDrawable"), m_pxTexture(pxTexture)
{
    // The drawable shares ownership of its texture, which may be null.
    if (m_pxTexture)
        m_pxTexture->retain();
}

CA::MetalDrawable::~MetalDrawable()
{
    if (m_pxTexture)
        m_pxTexture->release();
}

void CA::MetalDrawable::present()
{
    // Presenting again does nothing, so s_uPresents counts drawables presented and not calls.
    if (m_bPresented)
        return;
    m_bPresented = true;
    ++s_uPresents;
}
