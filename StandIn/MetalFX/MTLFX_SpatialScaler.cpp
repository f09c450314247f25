/*
 * Enlarges a rectangle of an 8-bit four-channel texture bilinearly on the CPU, as work recorded
 * into a command buffer. The descriptor checks support, formats and sizes, then makes a scaler
 * that works out its column spans once. Encoding checks the textures, bundles them with the
 * settings and spans in a Scaling that keeps them alive, and gives the command buffer a callback
 * that runs the pixel loop. The support answers and the encode count are atomics shared by the
 * whole process.
 */
#include "StandIn/MetalFX/MTLFX_SpatialScaler.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"

// The output columns' spans: the sizes are the scaler's for good, so they
// are worked out once, when it is made, and every frame's scaling shares
// them.
struct MTLFX::StandIn_ColumnSpans
{
    // The two source texels an output texel lies between on one axis
    // (texel indices; byte offsets into a row for the columns), and the
    // weight of the second (0 to 256).
    struct Span
    {
        uint64_t u0, u1;
        uint32_t uW;
    };
    // One entry per output column, so the loop over it in Run also sets how many texels a row
    // writes.
    std::vector<Span> axColumns;
};

namespace MTLFX_SpatialScaler_Local
{
namespace
{
std::atomic<bool> g_bSpatial{true};
std::atomic<bool> g_bTemporal{true};
std::atomic<unsigned> g_uEncodes{0};

// Spread, Pack and the row strides all count on four bytes a texel, so a format accepted here must
// have that layout.
bool IsScalable(MTL::PixelFormat eFormat) { return MTL::StandIn_IsRGBA8(eFormat); }

// Takes a reference to the new texture, then gives back the old one's.
void Hold(MTL::Texture*& rpxHeld, MTL::Texture* pxTexture)
{
    // Retaining first matters when the same texture is set again: releasing first could drop its
    // last reference and destroy it before it is retained.
    if (pxTexture)
        pxTexture->retain();
    if (rpxHeld)
        rpxHeld->release();
    rpxHeld = pxTexture;
}

using Span = MTLFX::StandIn_ColumnSpans::Span;

Span MakeSpan(uint64_t uOut, uint64_t uInSize, uint64_t uOutSize)
{
    // Enlarging 2 texels to 4 gives a scale of 0.5. Output 1 lands at 1.5 x 0.5 - 0.5 = 0.25, so
    // it mixes texels 0 and 1 with weight 64. Output 0 lands at -0.25 and is clamped to 0; output
    // 3 lands at 1.25 and is clamped to 1. uInSize must not be 0, or uInSize - 1 wraps.
    float const fScale = static_cast<float>(uInSize) / static_cast<float>(uOutSize);
    float const fAt = std::clamp((static_cast<float>(uOut) + 0.5f) * fScale - 0.5f, 0.0f, static_cast<float>(uInSize - 1));
    uint64_t const u0 = static_cast<uint64_t>(fAt);
    // Rounding can bring the weight up to 256, which leaves the first texel a weight of 0. On the
    // last texel u1 equals u0, so nothing past the edge is read.
    auto const uW = static_cast<uint32_t>((fAt - static_cast<float>(u0)) * 256.0f + 0.5f);
    return Span{u0, std::min(u0 + 1, uInSize - 1), uW};
}

// A texel's four channels, each in a 16-bit lane, so that one multiply
// weighs all four (a lane holds at most 255 x 256).
uint64_t Spread(unsigned char const* pTexel)
{
    uint32_t uTexel;
    std::memcpy(&uTexel, pTexel, 4);
    uint64_t u = uTexel;
    // Two steps open gaps between the bytes: 0xDDCCBBAA becomes 0x0000DDCC0000BBAA, then
    // 0x00DD00CC00BB00AA.
    u = (u | (u << 16)) & 0x0000FFFF0000FFFFull;
    return (u | (u << 8)) & 0x00FF00FF00FF00FFull;
}
// Weighted lanes (8 fraction bits) back to rounded 8-bit values.
uint64_t Narrow(uint64_t u) { return ((u + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull; }
// Undoes Spread by closing the gaps in reverse order; each lane must already be at most 255, as
// Narrow leaves it.
void Pack(uint64_t u, unsigned char* pTexel)
{
    u = (u | (u >> 8)) & 0x0000FFFF0000FFFFull;
    auto const uTexel = static_cast<uint32_t>(u | (u >> 16));
    std::memcpy(pTexel, &uTexel, 4);
}
// Holds both textures (and the scaler's column spans) until the command
// buffer goes.
struct Scaling
{
    Scaling(MTL::Texture* pxColourIn, MTL::Texture* pxOutputIn, MTLFX::SpatialScalerSettings const& xIn,
            std::shared_ptr<MTLFX::StandIn_ColumnSpans const> pxColumnsIn)
        : pxColour(pxColourIn), pxOutput(pxOutputIn), xSettings(xIn), pxColumns(std::move(pxColumnsIn))
    {
        pxColour->retain();
        pxOutput->retain();
    }
    ~Scaling()
    {
        pxColour->release();
        pxOutput->release();
    }
    // A copy would release both textures a second time without having retained them.
    Scaling(Scaling const&) = delete;
    Scaling& operator=(Scaling const&) = delete;

    // Bilinear, texel centres mapped onto texel centres, per 8-bit channel,
    // with weights in 1/256ths: a whole frame is enlarged every frame, so the
    // per-texel work is integer arithmetic over spans worked out once.
    void Run() const
    {
        unsigned char const* const pSource = pxColour->StandIn_Memory();
        unsigned char* const pDest = pxOutput->StandIn_Memory();
        // Strides come from the textures' full widths, not from the rectangles, because a texture
        // may be larger than its rectangle, which starts at the first texel.
        uint64_t const uSourceRow = pxColour->width() * 4, uDestRow = pxOutput->width() * 4;
        for (uint64_t uY = 0; uY < xSettings.uOutputHeight; ++uY)
        {
            // Row spans are worked out here, once per output row, and stay in texel rows; only the
            // column spans are stored as byte offsets.
            Span const xY = MakeSpan(uY, xSettings.uInputHeight, xSettings.uOutputHeight);
            uint64_t const uWY = xY.uW, uKY = 256u - uWY;
            unsigned char const* const pRow0 = pSource + xY.u0 * uSourceRow;
            unsigned char const* const pRow1 = pSource + xY.u1 * uSourceRow;
            unsigned char* pOut = pDest + uY * uDestRow;
            for (Span const& xX : pxColumns->axColumns)
            {
                uint64_t const uWX = xX.uW, uKX = 256u - uWX;
                // The two weights add up to 256, so a lane reaches at most 255 x 256 = 65280 and
                // never carries into its neighbour.
                uint64_t const uTop = Spread(pRow0 + xX.u0) * uKX + Spread(pRow0 + xX.u1) * uWX;
                uint64_t const uBottom = Spread(pRow1 + xX.u0) * uKX + Spread(pRow1 + xX.u1) * uWX;
                // Both rows are narrowed to 8 bits before the vertical weights are applied;
                // multiplying the 16-bit sums again would overflow the lanes.
                uint64_t const uMixed = Narrow(uTop) * uKY + Narrow(uBottom) * uWY;
                Pack(Narrow(uMixed), pOut);
                pOut += 4;
            }
        }
    }

    MTL::Texture* pxColour;
    MTL::Texture* pxOutput;
    MTLFX::SpatialScalerSettings xSettings;
    std::shared_ptr<MTLFX::StandIn_ColumnSpans const> pxColumns;
};
} // namespace
}  // namespace MTLFX_SpatialScaler_Local

bool MTLFX::SpatialScalerDescriptor::supportsDevice(MTL::Device* pxDevice)
{
    return pxDevice && MTLFX_SpatialScaler_Local::g_bSpatial.load();
}

bool MTLFX::TemporalScalerDescriptor::supportsDevice(MTL::Device* pxDevice)
{
    return pxDevice && MTLFX_SpatialScaler_Local::g_bTemporal.load();
}

MTLFX::SpatialScaler* MTLFX::SpatialScalerDescriptor::newSpatialScaler(MTL::Device* pxDevice) const
{
    using namespace MTLFX_SpatialScaler_Local;
    if (!supportsDevice(pxDevice))
    {
        MTL::StandIn_ReportError("spatial scaler asked of a device without support");
        return nullptr;
    }
    if (!IsScalable(m_x.eColourFormat) || !IsScalable(m_x.eOutputFormat))
    {
        MTL::StandIn_ReportError("spatial scaler formats %u -> %u are not supported",
                                 static_cast<unsigned>(m_x.eColourFormat), static_cast<unsigned>(m_x.eOutputFormat));
        return nullptr;
    }
    // An output size of 0 is refused too, since the input must be at least 1 and no larger than
    // the output. MakeSpan relies on this for its division and its clamp.
    if (m_x.uInputWidth == 0 || m_x.uInputHeight == 0 || m_x.uInputWidth > m_x.uOutputWidth ||
        m_x.uInputHeight > m_x.uOutputHeight)
    {
        MTL::StandIn_ReportError("spatial scaler sizes %llux%llu -> %llux%llu are not supported",
                                 static_cast<unsigned long long>(m_x.uInputWidth),
                                 static_cast<unsigned long long>(m_x.uInputHeight),
                                 static_cast<unsigned long long>(m_x.uOutputWidth),
                                 static_cast<unsigned long long>(m_x.uOutputHeight));
        return nullptr;
    }
    return new SpatialScaler(m_x);
}

MTLFX::SpatialScaler::SpatialScaler(SpatialScalerSettings const& xSettings)
    : NS::Object("MTLFXSpatialScaler"), m_x(xSettings)
{
    using namespace MTLFX_SpatialScaler_Local;
    auto pxColumns = std::make_shared<StandIn_ColumnSpans>();
    pxColumns->axColumns.resize(m_x.uOutputWidth);
    for (uint64_t uX = 0; uX < m_x.uOutputWidth; ++uX)
    {
        Span& rxColumn = pxColumns->axColumns[uX];
        rxColumn = MakeSpan(uX, m_x.uInputWidth, m_x.uOutputWidth);
        // Texel indices become byte offsets here, so Run adds them to a row pointer directly.
        rxColumn.u0 *= 4;
        rxColumn.u1 *= 4;
    }
    m_pxColumns = std::move(pxColumns);
}

MTLFX::SpatialScaler::~SpatialScaler()
{
    // Setting null gives back the scaler's own references; scalings already recorded hold theirs
    // separately.
    setColorTexture(nullptr);
    setOutputTexture(nullptr);
}

void MTLFX::SpatialScaler::setColorTexture(MTL::Texture* pxTexture)
{
    MTLFX_SpatialScaler_Local::Hold(m_pxColour, pxTexture);
}

void MTLFX::SpatialScaler::setOutputTexture(MTL::Texture* pxTexture)
{
    MTLFX_SpatialScaler_Local::Hold(m_pxOutput, pxTexture);
}

void MTLFX::SpatialScaler::encodeToCommandBuffer(MTL::CommandBuffer* pxBuffer)
{
    using namespace MTLFX_SpatialScaler_Local;
    auto const bFits = [](MTL::Texture const* pxTexture, MTL::PixelFormat eFormat, uint64_t uWidth, uint64_t uHeight) {
        // Larger textures pass, as only the rectangle is read or written.
        return pxTexture && pxTexture->StandIn_Memory() && pxTexture->pixelFormat() == eFormat &&
               pxTexture->width() >= uWidth && pxTexture->height() >= uHeight;
    };
    if (!pxBuffer || !bFits(m_pxColour, m_x.eColourFormat, m_x.uInputWidth, m_x.uInputHeight) ||
        !bFits(m_pxOutput, m_x.eOutputFormat, m_x.uOutputWidth, m_x.uOutputHeight))
    {
        MTL::StandIn_ReportError("spatial scaler encoded without a command buffer or with textures that do not "
                                 "match its formats and sizes");
        return;
    }
    // Takes the textures as they are set now, so setting others on the scaler afterwards does not
    // change this recorded scaling. The callback shares ownership, which keeps textures and spans
    // alive even if the scaler is destroyed first.
    auto const pxScaling = std::make_shared<Scaling>(m_pxColour, m_pxOutput, m_x, m_pxColumns);
    MTL::StandIn_ExternalCopy xCopy;
    xCopy.pxReads = m_pxColour;
    xCopy.pxWrites = m_pxOutput;
    xCopy.uReadWidth = m_x.uInputWidth;
    xCopy.uReadHeight = m_x.uInputHeight;
    xCopy.uWrittenWidth = m_x.uOutputWidth;
    xCopy.uWrittenHeight = m_x.uOutputHeight;
    // Only encodes the command buffer accepts are counted; a refused one leaves the count as it
    // was.
    if (pxBuffer->StandIn_EncodeExternal([pxScaling] { pxScaling->Run(); }, "spatial scaler", xCopy))
        ++g_uEncodes;
}

void MTLFX::StandIn_SetSupport(bool bSpatial, bool bTemporal)
{
    // Affects later supportsDevice answers and newSpatialScaler calls; scalers already made go on
    // encoding.
    MTLFX_SpatialScaler_Local::g_bSpatial = bSpatial;
    MTLFX_SpatialScaler_Local::g_bTemporal = bTemporal;
}

unsigned MTLFX::StandIn_EncodeCount()
{
    return MTLFX_SpatialScaler_Local::g_uEncodes.load();
}
