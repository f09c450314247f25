#pragma once
// Metal stand-in: the system's GPU device, its placement heaps, resources,
// command queue and fences.
//
// Memory: a heap reserves its whole size as address space on creation and
// the host commits pages only when something touches them, so a 750 MiB heap
// costs nothing until used. Buffers and textures placed in a heap point into
// that memory (shared-storage buffers expose it through contents(); private
// ones answer null there, as on the device, but blits still move their bytes).
//
// Heap size-and-alignment answers are fixed so that tests can rely on them:
//   buffers:  alignment 256 (64 KiB with private storage), size = length rounded to it;
//   textures: alignment 64 KiB, size = sum over mips and slices of
//             blocks across * blocks down * max(1, d >> mip) * bytes per block,
//             rounded to 64 KiB; blocks across = ceil(max(1, w >> mip) / block
//             width) (one-texel blocks of the pixel's bytes for plain formats).
//
// Misuse (a copy out of range, a draw without pipeline, recording into an
// ended or foreign encoder ...) is never a crash: the call does nothing, a
// line "Metal: ..." goes to standard error and StandIn_ErrorCount() counts it.
//
// Threads: any thread; a heap's resources may be made from several threads,
// one thread at a time records into one encoder.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
enum class PixelFormat : unsigned
{
    Invalid = 0,
    R8Unorm = 10,
    RGBA8Unorm = 70,
    RGBA8Unorm_sRGB = 71,
    RGBA8Snorm = 72,
    RGBA8Uint = 73,
    RGBA8Sint = 74,
    BGRA8Unorm = 80,
    RGBA16Unorm = 110,
    RGBA16Snorm = 112,
    RGBA16Uint = 113,
    RGBA16Sint = 114,
    RGBA16Float = 115,
    RGBA32Uint = 123,
    RGBA32Sint = 124,
    RGBA32Float = 125,
    Depth32Float = 252,
    Depth32Float_Stencil8 = 260,
    A8Unorm = 300,
    R8Snorm = 301,
    R8Uint = 302,
    R8Sint = 303,
    RG8Unorm = 304,
    RG8Snorm = 305,
    RG8Uint = 306,
    RG8Sint = 307,
    RG11B10Float = 308,
    RGB9E5Float = 309,
    BGRA8Unorm_sRGB = 310,
    RGB10A2Unorm = 311,
    RGB10A2Uint = 312,
    R16Unorm = 313,
    R16Snorm = 314,
    R16Uint = 315,
    R16Sint = 316,
    R16Float = 317,
    RG16Unorm = 318,
    RG16Snorm = 319,
    RG16Uint = 320,
    RG16Sint = 321,
    RG16Float = 322,
    R32Uint = 323,
    R32Sint = 324,
    R32Float = 325,
    RG32Uint = 326,
    RG32Sint = 327,
    RG32Float = 328,
    Depth16Unorm = 329,
    BC1_RGBA = 330,
    BC1_RGBA_sRGB = 331,
    BC2_RGBA = 332,
    BC2_RGBA_sRGB = 333,
    BC3_RGBA = 334,
    BC3_RGBA_sRGB = 335,
    BC4_RUnorm = 336,
    BC4_RSnorm = 337,
    BC5_RGUnorm = 338,
    BC5_RGSnorm = 339,
    BC6H_RGBFloat = 340,
    BC6H_RGBUfloat = 341,
    BC7_RGBAUnorm = 342,
    BC7_RGBAUnorm_sRGB = 343,
    ASTC_4x4_LDR = 400,
    ASTC_4x4_sRGB = 401,
    ASTC_5x4_LDR = 402,
    ASTC_5x4_sRGB = 403,
    ASTC_5x5_LDR = 404,
    ASTC_5x5_sRGB = 405,
    ASTC_6x5_LDR = 406,
    ASTC_6x5_sRGB = 407,
    ASTC_6x6_LDR = 408,
    ASTC_6x6_sRGB = 409,
    ASTC_8x5_LDR = 410,
    ASTC_8x5_sRGB = 411,
    ASTC_8x6_LDR = 412,
    ASTC_8x6_sRGB = 413,
    ASTC_8x8_LDR = 414,
    ASTC_8x8_sRGB = 415,
    ASTC_10x5_LDR = 416,
    ASTC_10x5_sRGB = 417,
    ASTC_10x6_LDR = 418,
    ASTC_10x6_sRGB = 419,
    ASTC_10x8_LDR = 420,
    ASTC_10x8_sRGB = 421,
    ASTC_10x10_LDR = 422,
    ASTC_10x10_sRGB = 423,
    ASTC_12x10_LDR = 424,
    ASTC_12x10_sRGB = 425,
    ASTC_12x12_LDR = 426,
    ASTC_12x12_sRGB = 427,
};

// Bytes per pixel of the plain (one-texel) formats (0 for block formats and
// for any format not listed above).
unsigned BytesPerPixel(PixelFormat eFormat);

// A format's block: texels across and down and bytes. Plain formats are
// 1 x 1 blocks of their pixel's bytes; BC formats 4 x 4 blocks of 8 or 16
// bytes; ASTC formats 16-byte blocks of their size. 0 bytes: unknown.
struct PixelFormatBlock
{
    unsigned bytes = 0;
    unsigned width = 1;
    unsigned height = 1;
};
PixelFormatBlock BlockOf(PixelFormat eFormat);

enum class StorageMode : unsigned
{
    Shared = 0,
    Managed = 1,
    Private = 2,
    Memoryless = 3,
};
enum class HazardTrackingMode : unsigned
{
    Default = 0,
    Untracked = 1,
    Tracked = 2,
};
enum class HeapType : unsigned
{
    Automatic = 0,
    Placement = 1,
};
enum class TextureType : unsigned
{
    Type1D = 0,
    Type1DArray = 1,
    Type2D = 2,
    Type2DArray = 3,
    TypeCube = 5,
    TypeCubeArray = 6,
    Type3D = 7,
};
// Resource options: storage mode << 4 | hazard tracking mode << 8.
using ResourceOptions = unsigned;
constexpr ResourceOptions ResourceStorageModePrivate = 32;
constexpr ResourceOptions ResourceHazardTrackingModeUntracked = 256;
constexpr ResourceOptions ResourceHazardTrackingModeTracked = 512;

struct ClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

struct SizeAndAlign
{
    uint64_t size = 0;
    uint64_t align = 0;
};

// Counts misuse reports of every Metal stand-in object (see above).
void StandIn_ReportError(char const* szFormat, ...) __attribute__((format(printf, 1, 2)));
unsigned StandIn_ErrorCount();
std::string StandIn_LastError();

// Texture usage bits.
using TextureUsage = unsigned;
constexpr TextureUsage TextureUsageShaderRead = 1;
constexpr TextureUsage TextureUsageShaderWrite = 2;
constexpr TextureUsage TextureUsageRenderTarget = 4;

enum class TextureSwizzle : unsigned
{
    Zero = 0,
    One = 1,
    Red = 2,
    Green = 3,
    Blue = 4,
    Alpha = 5,
};
struct TextureSwizzleChannels
{
    TextureSwizzle red = TextureSwizzle::Red;
    TextureSwizzle green = TextureSwizzle::Green;
    TextureSwizzle blue = TextureSwizzle::Blue;
    TextureSwizzle alpha = TextureSwizzle::Alpha;
};

struct TextureDescriptor
{
    TextureType textureType = TextureType::Type2D;
    PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
    uint64_t width = 1;
    uint64_t height = 1;
    uint64_t depth = 1;
    uint64_t mipmapLevelCount = 1;
    uint64_t arrayLength = 1;
    StorageMode storageMode = StorageMode::Private;
    TextureUsage usage = TextureUsageShaderRead;
    TextureSwizzleChannels swizzle;
};

struct HeapDescriptor
{
    HeapType type = HeapType::Placement;
    StorageMode storageMode = StorageMode::Private;
    HazardTrackingMode hazardTrackingMode = HazardTrackingMode::Default;
    uint64_t size = 0;
};

class Heap;

class Buffer : public NS::Object
{
public:
    uint64_t length() const { return m_uLength; }
    // Null for private storage.
    void* contents() const { return m_bShared ? m_pMemory : nullptr; }
    uint64_t gpuAddress() const { return reinterpret_cast<uint64_t>(m_pMemory); }
    Heap* heap() const { return m_pxHeap; }
    uint64_t heapOffset() const { return m_uOffset; }
    // The bytes behind the buffer whatever its storage (blits and tests).
    unsigned char* StandIn_Memory() const { return static_cast<unsigned char*>(m_pMemory); }
    ~Buffer() override;

private:
    friend class Heap;
    friend class Device;
    Buffer(Heap* pxHeap, void* pMemory, uint64_t uLength, uint64_t uOffset, bool bShared);
    Heap* m_pxHeap;
    void* m_pMemory;
    uint64_t m_uLength;
    uint64_t m_uOffset;
    bool m_bShared;
    bool m_bOwnsMemory = false;
};

class Texture : public NS::Object
{
public:
    PixelFormat pixelFormat() const { return m_xDesc.pixelFormat; }
    TextureType textureType() const { return m_xDesc.textureType; }
    uint64_t width() const { return m_xDesc.width; }
    uint64_t height() const { return m_xDesc.height; }
    uint64_t depth() const { return m_xDesc.depth; }
    uint64_t arrayLength() const { return m_xDesc.arrayLength; }
    uint64_t mipmapLevelCount() const { return m_xDesc.mipmapLevelCount; }
    StorageMode storageMode() const { return m_xDesc.storageMode; }
    Heap* heap() const { return m_pxHeap; }
    uint64_t heapOffset() const { return m_uOffset; }
    // Bytes of the whole texture (its heap size answer before rounding).
    uint64_t StandIn_ByteSize() const;
    unsigned char* StandIn_Memory() const { return static_cast<unsigned char*>(m_pMemory); }
    // How the bytes lie (what blits write and tests read): slice after slice
    // (a cube's six faces per array element), in each slice its levels from
    // 0, in each level its depth planes, each plane its rows of blocks
    // without padding. Slices and levels out of range answer 0.
    uint64_t StandIn_SliceCount() const;
    uint64_t StandIn_LevelOffset(uint64_t uSlice, uint64_t uLevel) const;
    uint64_t StandIn_RowBytes(uint64_t uLevel) const;   // one row of blocks
    uint64_t StandIn_PlaneBytes(uint64_t uLevel) const; // one depth plane
    // A view of levels [uLevel, uLevel + uLevels) and slices [uSlice, uSlice + uSlices).
    Texture* newTextureView(PixelFormat eFormat, TextureType eType, uint64_t uLevel, uint64_t uLevels, uint64_t uSlice,
                            uint64_t uSlices);
    Texture* parentTexture() const { return m_pxParent; }
    uint64_t parentRelativeSlice() const { return m_uSlice; }
    void setLabel(char const* szLabel) { m_strLabel = szLabel ? szLabel : ""; }
    std::string const& label() const { return m_strLabel; }
    uint64_t parentRelativeLevel() const { return m_uLevel; }
    ~Texture() override;

    Texture(TextureDescriptor const& xDesc, Heap* pxHeap, void* pMemory, uint64_t uOffset);

private:
    TextureDescriptor m_xDesc;
    Heap* m_pxHeap;
    void* m_pMemory;
    uint64_t m_uOffset;
    Texture* m_pxParent = nullptr;
    uint64_t m_uLevel = 0;
    uint64_t m_uSlice = 0;
    std::string m_strLabel;
};

class Heap : public NS::Object
{
public:
    uint64_t size() const { return m_xDesc.size; }
    StorageMode storageMode() const { return m_xDesc.storageMode; }
    HazardTrackingMode hazardTrackingMode() const { return m_xDesc.hazardTrackingMode; }
    HeapType type() const { return m_xDesc.type; }
    // Placement: the resource lies at uOffset; null (and a report) when it
    // would pass the end of the heap.
    Buffer* newBuffer(uint64_t uLength, ResourceOptions eOptions, uint64_t uOffset);
    Texture* newTexture(TextureDescriptor const& xDesc, uint64_t uOffset);
    // Resources currently placed in the heap.
    unsigned StandIn_LiveResources() const { return m_uLive.load(); }
    unsigned char* StandIn_Base() const { return m_pBase; }
    ~Heap() override;

private:
    friend class Device;
    friend class Buffer;
    friend class Texture;
    explicit Heap(HeapDescriptor const& xDesc);
    HeapDescriptor m_xDesc;
    unsigned char* m_pBase = nullptr;
    std::atomic<unsigned> m_uLive{0};
};

class Fence : public NS::Object
{
public:
    Fence() : NS::Object("MTLFence") {}
};

class CommandQueue;
class DepthStencilState;
struct DepthStencilDescriptor;
class SamplerState;
struct SamplerDescriptor;
class Library;
class RenderPipelineState;
struct RenderPipelineDescriptor;
struct TileRenderPipelineDescriptor;
class ComputePipelineState;
class Function;

class Device : public NS::Object
{
public:
    Device() : NS::Object("MTLDevice") {}
    char const* name() const { return "Stand-in GPU"; }

    CommandQueue* newCommandQueue(unsigned uMaxCommandBufferCount);
    Heap* newHeap(HeapDescriptor const& xDesc);
    // A buffer of its own memory (shared storage unless the options say private).
    Buffer* newBuffer(uint64_t uLength, ResourceOptions eOptions);
    // A texture outside any heap; memoryless ones have no memory at all, and
    // so have the others here (nothing reads them back).
    Texture* newTexture(TextureDescriptor const& xDesc) { return new Texture(xDesc, nullptr, nullptr, 0); }
    Fence* newFence() { return new Fence; }
    // A new depth-stencil state (one reference, the caller's).
    DepthStencilState* newDepthStencilState(DepthStencilDescriptor const& xDesc);
    SamplerState* newSamplerState(SamplerDescriptor const& xDesc);
    // A library from compiled library bytes (MTL_Library.h), or null when refused.
    Library* newLibrary(void const* pData, size_t uSize);
    // Null without a vertex function (the device refuses such a state).
    RenderPipelineState* newRenderPipelineState(RenderPipelineDescriptor const& xDesc);
    // Null without a tile function.
    RenderPipelineState* newRenderPipelineState(TileRenderPipelineDescriptor const& xDesc);
    // Null without a function.
    ComputePipelineState* newComputePipelineState(Function* pxFunction);
    SizeAndAlign heapBufferSizeAndAlign(uint64_t uLength, ResourceOptions eOptions) const;
    SizeAndAlign heapTextureSizeAndAlign(TextureDescriptor const& xDesc) const;
    // CPU and GPU clocks in nanoseconds (one monotonic clock here).
    void sampleTimestamps(uint64_t* pCpu, uint64_t* pGpu) const;
};

// A new device (one reference, the caller's); this host always has one.
inline Device* CreateSystemDefaultDevice() { return new Device; }
}  // namespace MTL
