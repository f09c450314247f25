/*
 * Replays recorded command buffers on the CPU into RGBA8 pictures and depth planes, with a text
 * line for what was painted and what was merely listed, and writes the result as PNG files and a
 * list. StandIn_ViewFrame feeds the commands in recorded order to Painter::Replay, which opens
 * passes, keeps the DrawState and hands draws to DrawCommand. A draw passes through input setup,
 * vertex listing, vertex stage and rasteriser; a step that cannot go on gives a reason string, and
 * the draw is listed with it. Pictures live across passes and buffers, so a later pass can read
 * what an earlier one painted. Shader constants are found by the debug markers on bound buffers.
 */
#include "StandIn/Metal/MTL_FrameView.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Function.h"
#include "StandIn/QuartzCore/CA_MetalDrawable.h"

namespace MTL_FrameView_Local
{
namespace
{
using ull = unsigned long long;

// Limit for one picture or depth plane: 67,108,864 pixels, which is 256 MiB of RGBA8. Fits applies
// it to the product and to each side.
constexpr uint64_t kuMaxPixels = uint64_t{1} << 26;
// Byte offset of the matrix within the frame constants; FindViewProjection reads 64 bytes from
// here, sixteen floats.
constexpr uint64_t kuViewProjectionOffset = 128;
// Markers are compared by their exact name in ReadMarked, so this text and the marker put on the
// buffer must change together. A draw whose marker is not found loses the matrix and has its
// positions taken as clip coordinates.
constexpr char const* kszFrameConstantsMarker = "Tolva_RUVO_FrameConstants";
// The procedural sky's constant block: the inverse of the view (without its
// translation) times the projection at its start, then the sky's six rows of
// Perez coefficients and zenith values (x, y, Y, pad), then the sun's
// direction.
constexpr char const* kszSkyConstantsMarker = "Tolva_ProceduralSky_Constants";
// The three sky numbers hang together: six rows of 16 bytes from 128 end at 224, where the sun's
// row starts, and that row ends at 240, the size of the whole block. SkyColour divides the offsets
// by 4 to index floats, so they must stay multiples of 4.
constexpr uint64_t kuSkyPerezOffset = 128;
constexpr uint64_t kuSkySunOffset = 224;
constexpr uint64_t kuSkyConstantBytes = 240;
// Slots kept for each stage, as many as Metal's buffer argument table has. Replay ignores a higher
// slot and MakeReader refuses an attribute that names one, which keeps the arrays of DrawState in
// range.
constexpr unsigned kuBindings = 31;
// A skin's unpack constants: the snorm position is scaled by the first
// vector and moved by the second (x, y, z, pad each).
constexpr char const* kszSkinUnpackMarker = "Tolva_RUVO_SkinUnpackConstants";
// The instanced skins' blocks, one bound per draw: rows of four floats,
// rows 4-6 the animation's root transform (one row per world axis), then
// three rows a bone from row 7 (its model-space transform, same form).
constexpr char const* kszSkinBlocksMarker = "Tolva_RUVO_InstancedSkinBlocks";
// Row 4 of the block, at 16 bytes a row.
constexpr uint64_t kuSkinRootOffset = 64;
// Row 7 of the block: 7 * 16 = 112. Bone 2 thus starts at 112 + 2 * 48 = 208.
constexpr uint64_t kuSkinBoneOffset = 112;
// Three rows of four floats, the twelve floats that ApplyRows takes.
constexpr uint64_t kuSkinBoneBytes = 48;
// The tone-mapping apply pass's constants, floats: the metering window in
// texture space (left, top, width, height) at 0-3, the key value at 8 and
// the white point squared at 9.
constexpr char const* kszToneMapConstantsMarker = "Tolva_ToneMapping_ApplyConstants";
// One more than the highest float read, the squared white point at 9. The whole run must lie
// inside the marked range or ReadMarked fails and the draw becomes a plain copy.
constexpr unsigned kuToneMapConstantFloats = 10;
// The full-screen effects' constants: the colour correction's blend
// (float 0: 1 or more takes the table's colour, less blends towards it) with
// its 3D table bound at fragment slot 2; the radial blur's tap weights
// (centre, then three outer taps) and, in the vertex stage's block, its four
// tap matrices (4 x 4, row vectors) from the pixel's place to the tap's.
constexpr char const* kszGradeConstantsMarker = "Tolva_FSFX_ColourCorrectionConstants";
// Must stay below kuTextureSlots, since PaintEffect indexes the remembered textures with it.
constexpr unsigned kuGradeTableSlot = 2;
constexpr char const* kszBlurWeightsMarker = "Tolva_FSFX_RadialBlurWeights";
constexpr char const* kszBlurTapsMarker = "Tolva_FSFX_RadialBlurTaps";
// Sets the size of both blocks that are read: four weights are 16 bytes, four matrices of sixteen
// floats are 256 bytes.
constexpr unsigned kuBlurTaps = 4;
constexpr unsigned kuTextureSlots = 4;
// The largest size_t, which cannot be an index into the picture list; callers must test for it
// before indexing.
constexpr size_t kuNoPicture = ~size_t{0};

// Four floats used for positions, colours, texture coordinates and bone data alike; for a colour,
// x, y, z and w hold red, green, blue and alpha.
struct Vec4
{
    // A w of 1 makes a default or three-component value a point, so that a matrix's translation
    // applies to it and the division by w leaves it unchanged.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

// A borrowed buffer and the byte offset bound with it. A null buffer means an empty slot, which
// both MakeReader and ReadMarked test before they use the offset.
struct Binding
{
    MTL::Buffer const* pxBuffer = nullptr;
    uint64_t uOffset = 0;
};

// The state an encoder's draws read.
struct DrawState
{
    // Everything pointed to here belongs to the recorded commands and must stay alive while they
    // are replayed.
    MTL::RenderPipelineState const* pxPipeline = nullptr;
    Binding axVertex[kuBindings];
    Binding axFragment[kuBindings];
    // The same texture as apxTextures[0]; Replay sets both from one command.
    MTL::Texture const* pxTexture0 = nullptr;
    MTL::Texture const* apxTextures[kuTextureSlots] = {};
    // While false, the draw covers the whole target with a depth range of 0 to 1, and xViewport is
    // not read.
    bool bViewport = false;
    MTL::Viewport xViewport;
    bool bScissor = false;
    MTL::ScissorRect xScissor;
    // Cull mode and winding start at Metal's own encoder defaults, because an encoder that sets
    // neither records no command for them.
    MTL::CullMode eCull = MTL::CullMode::None;
    MTL::Winding eWinding = MTL::Winding::Clockwise;
    // Null stands for no state set: the depth comparison then passes everywhere and no depth is
    // written.
    MTL::DepthStencilDescriptor const* pxDepthStencil = nullptr;
};

// Widens an IEEE half float. The 25 below is the exponent bias of 15 plus the ten mantissa bits,
// as the mantissa is taken as a whole number: 0x3C00 has exponent 15 and mantissa 0, so 0x400 *
// 2^(15 - 25) = 1024 / 1024 = 1.
float HalfToFloat(uint16_t u)
{
    uint32_t const uSign = (u >> 15) & 1u;
    int const iExponent = (u >> 10) & 0x1F;
    uint32_t const uMantissa = u & 0x3FFu;
    float fValue;
    // Exponent 0 holds zero and the subnormals, which lack the implied leading bit: 0x0001 becomes
    // 2^-24. Exponent 31 holds infinity, or NaN when the mantissa is not zero.
    if (iExponent == 0)
        fValue = std::ldexp(static_cast<float>(uMantissa), -24);
    else if (iExponent == 31)
        fValue = uMantissa ? NAN : INFINITY;
    else
        fValue = std::ldexp(static_cast<float>(uMantissa | 0x400u), iExponent - 25);
    // The sign is applied last, so that zero and infinity keep theirs too.
    return uSign ? -fValue : fValue;
}

// Bytes and components of the formats the view reads (0: not read).
struct FormatInfo
{
    // Also the bound AttributeReader::Read checks against the end of the buffer, so it must equal
    // what Decode reads for the format.
    unsigned uBytes = 0;
    unsigned uComponents = 0;
};
// Decides which formats can be read: a format missing here gives zero bytes and MakeReader turns
// the attribute down. A new entry also needs the right branch in Decode, which otherwise takes
// two-byte components for half floats and the rest for 32-bit floats.
FormatInfo InfoOf(MTL::VertexFormat eFormat)
{
    using F = MTL::VertexFormat;
    switch (eFormat)
    {
    case F::Float: return {4, 1};
    case F::Float2: return {8, 2};
    case F::Float3: return {12, 3};
    case F::Float4: return {16, 4};
    case F::Half: return {2, 1};
    case F::Half2: return {4, 2};
    case F::Half3: return {6, 3};
    case F::Half4: return {8, 4};
    case F::UChar4Normalized: return {4, 4};
    case F::UChar4: return {4, 4};
    case F::ShortNormalized: return {2, 1};
    case F::Short2Normalized: return {4, 2};
    case F::Short4Normalized: return {8, 4};
    default: return {};
    }
}

// Turns one stored attribute into floats. Components the format lacks keep 0, 0, 0, 1, so a Float3
// position comes out with w = 1. The caller must have checked that the format's bytes are there.
Vec4 Decode(MTL::VertexFormat eFormat, unsigned char const* pucBytes)
{
    float afValue[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    FormatInfo const xInfo = InfoOf(eFormat);
    for (unsigned i = 0; i < xInfo.uComponents; ++i)
    {
        // The byte and short formats are picked out by name before the test on component size.
        // Otherwise shorts would be decoded as half floats, and a byte format, with one byte a
        // component, would be copied as 32-bit floats and read 16 bytes instead of 4.
        if (eFormat == MTL::VertexFormat::UChar4Normalized)
            afValue[i] = static_cast<float>(pucBytes[i]) / 255.0f;
        else if (eFormat == MTL::VertexFormat::UChar4)
            afValue[i] = static_cast<float>(pucBytes[i]);
        else if (eFormat == MTL::VertexFormat::ShortNormalized || eFormat == MTL::VertexFormat::Short2Normalized ||
                 eFormat == MTL::VertexFormat::Short4Normalized)
        {
            int16_t iValue;
            std::memcpy(&iValue, pucBytes + 2 * i, 2);
            // The most negative short is one step beyond the range: -32768 / 32767 is about
            // -1.00003, so it is held at -1 and shares that value with -32767.
            afValue[i] = std::max(static_cast<float>(iValue) / 32767.0f, -1.0f);
        }
        else if (xInfo.uBytes / xInfo.uComponents == 2)
        {
            // Copied with memcpy because offset and stride may put the component at an address
            // that is not aligned for its type.
            uint16_t uHalf;
            std::memcpy(&uHalf, pucBytes + 2 * i, 2);
            afValue[i] = HalfToFloat(uHalf);
        }
        else
            std::memcpy(&afValue[i], pucBytes + 4 * i, 4);
    }
    return {afValue[0], afValue[1], afValue[2], afValue[3]};
}

// Finds the first attribute with this semantic and index 0, so a second set such as TEXCOORD with
// index 1 is passed over. The answer points into the pipeline's descriptor and lives as long as
// it; null means the pipeline has no such attribute.
MTL::VertexAttributeDescriptor const* FindAttribute(MTL::RenderPipelineDescriptor const& xDesc, char const* szSemantic)
{
    for (MTL::VertexAttributeDescriptor const& x : xDesc.vertexAttributes)
        if (x.semantic == szSemantic && x.semanticIndex == 0)
            return &x;
    return nullptr;
}

// One attribute of one vertex, or false when it lies outside its buffer.
struct AttributeReader
{
    // Filled by MakeReader, which must have succeeded before Read is called: Read uses the
    // attribute and the base pointer without testing them.
    MTL::VertexAttributeDescriptor const* pxAttribute = nullptr;
    unsigned char const* pucBase = nullptr;
    uint64_t uLength = 0;
    uint64_t uStart = 0;  // binding offset + attribute offset
    // Zero when the pipeline has no layout for the buffer; each vertex then reads the same
    // element.
    uint64_t uStride = 0;
    bool bPerInstance = false;

    // Reads element number uVertex, or uInstance for per-instance data. With stride 24 and start
    // 12, vertex 2 lies at 2 * 24 + 12 = 60, and a Float3 there needs a buffer of at least 72
    // bytes. On false rxOut is left as it was.
    bool Read(uint64_t uVertex, uint64_t uInstance, Vec4& rxOut) const
    {
        uint64_t const uIndex = bPerInstance ? uInstance : uVertex;
        uint64_t uAt = 0;
        unsigned const uBytes = InfoOf(pxAttribute->format).uBytes;
        // Both steps of the address are checked for 64-bit overflow, as an index can be very large
        // through the base vertex. The start is compared with the length before the subtraction,
        // which would wrap round for a start past the end.
        if (__builtin_mul_overflow(uIndex, uStride, &uAt) || __builtin_add_overflow(uAt, uStart, &uAt) ||
            uAt > uLength || uLength - uAt < uBytes)
            return false;
        rxOut = Decode(pxAttribute->format, pucBase + uAt);
        return true;
    }
};

// Sets up a reader; a reason when the attribute cannot be read.
char const* MakeReader(DrawState const& xState, MTL::VertexAttributeDescriptor const* pxAttribute,
                       AttributeReader& rxReader)
{
    MTL::RenderPipelineDescriptor const& xDesc = xState.pxPipeline->StandIn_Descriptor();
    // Tested first so that a reader that was set up has a format Decode knows and a byte count
    // that is not zero.
    if (!InfoOf(pxAttribute->format).uBytes)
        return "an attribute format the view does not read";
    // The slot number is checked before it indexes the array; the order of the two halves matters.
    if (pxAttribute->bufferIndex >= kuBindings || !xState.axVertex[pxAttribute->bufferIndex].pxBuffer)
        return "no vertex buffer bound";
    Binding const& xBinding = xState.axVertex[pxAttribute->bufferIndex];
    // A private buffer may still have readable bytes here, since this asks for the memory itself
    // and not for contents().
    if (!xBinding.pxBuffer->StandIn_Memory())
        return "a vertex buffer without memory";
    rxReader.pxAttribute = pxAttribute;
    rxReader.pucBase = xBinding.pxBuffer->StandIn_Memory();
    rxReader.uLength = xBinding.pxBuffer->length();
    if (__builtin_add_overflow(xBinding.uOffset, pxAttribute->offset, &rxReader.uStart))
        return "a vertex past its buffer";
    // Step and rate come from the pipeline's layout for the slot. An index past the layouts leaves
    // the reader's defaults: stride 0 and one step per vertex.
    if (pxAttribute->bufferIndex < xDesc.vertexBufferLayouts.size())
    {
        rxReader.uStride = xDesc.vertexBufferLayouts[pxAttribute->bufferIndex].stride;
        rxReader.bPerInstance = xDesc.vertexBufferLayouts[pxAttribute->bufferIndex].perInstance;
    }
    return nullptr;
}

// uBytes bytes at uOffset into a bound range that starts inside a range
// marked szMarker (and holds them all), or false.
bool ReadMarked(DrawState const& xState, char const* szMarker, uint64_t uOffset, uint64_t uBytes, void* pOut)
{
    // Vertex slots are searched before fragment slots, each from 0 upwards, and the first range
    // that fits wins. The slot number plays no part, so a shader may bind its block anywhere. When
    // nothing fits, pOut is left untouched.
    for (Binding const* pxBindings : {xState.axVertex, xState.axFragment})
        for (unsigned i = 0; i < kuBindings; ++i)
        {
            Binding const& x = pxBindings[i];
            if (!x.pxBuffer || !x.pxBuffer->StandIn_Memory())
                continue;
            for (MTL::Buffer::DebugMarker const& rxMarker : x.pxBuffer->StandIn_DebugMarkers())
            {
                // The binding must begin inside the marked range, and the read starts from the
                // binding rather than the marker, so one marker can cover many blocks. With a
                // marker at 256 of 1024 bytes, a binding at 512 and an offset of 128, the read
                // starts at 640 and must end by 1280. The lower bound is tested first to keep the
                // subtraction from wrapping.
                if (rxMarker.name != szMarker || x.uOffset < rxMarker.location ||
                    x.uOffset - rxMarker.location >= rxMarker.length)
                    continue;
                uint64_t const uAt = x.uOffset + uOffset;
                // The read has to end inside both the marked range and the buffer. A range that
                // fails is skipped and the search goes on, so another binding with the same marker
                // can still answer.
                if (uAt + uBytes > rxMarker.location + rxMarker.length || uAt + uBytes > x.pxBuffer->length())
                    continue;
                std::memcpy(pOut, x.pxBuffer->StandIn_Memory() + uAt, uBytes);
                return true;
            }
        }
    return false;
}

// The view-projection matrix of a bound range marked as frame constants.
bool FindViewProjection(DrawState const& xState, float afOut[16])
{
    return ReadMarked(xState, kszFrameConstantsMarker, kuViewProjectionOffset, 64, afOut);
}

// The sky's colour along a direction from the camera, as the sky's pixel
// stage makes it: the Perez distribution of x, y and Y scaled by the zenith
// values, turned into linear RGB. The angle from the zenith is taken from
// the direction's second axis either way up, and never lies on the horizon.
Vec4 SkyColour(float const afConstants[], float const afDirection[3])
{
    // From here on offsets count floats: the Perez rows begin at float 32 and the sun's direction
    // at float 56.
    float const* const pfPerez = afConstants + kuSkyPerezOffset / 4;
    float const* const pfSun = afConstants + kuSkySunOffset / 4;
    // The lower limit keeps B / fCosTheta finite for a direction along the horizon.
    float const fCosTheta = std::max(std::fabs(afDirection[1]), 1e-4f);
    // Rounding can push the product of two unit vectors slightly beyond 1, where acos gives NaN.
    float const fCosGamma =
        std::clamp(afDirection[0] * pfSun[0] + afDirection[1] * pfSun[1] + afDirection[2] * pfSun[2], -1.0f, 1.0f);
    float const fGamma = std::acos(fCosGamma);
    float afValue[3];
    for (int k = 0; k < 3; ++k)
    {
        // Rows hold the coefficients A to E and columns hold x, y and Y, so A for y is float 1 and
        // B for y is float 5. The sixth row, from float 20, holds the zenith values that scale
        // each result.
        float const A = pfPerez[k], B = pfPerez[4 + k], C = pfPerez[8 + k], D = pfPerez[12 + k], E = pfPerez[16 + k];
        afValue[k] = pfPerez[20 + k] * (1.0f + A * std::exp(B / fCosTheta)) *
                     (1.0f + C * std::exp(D * fGamma) + E * fCosGamma * fCosGamma);
    }
    float const fx = afValue[0], fy = afValue[1], fY = afValue[2];
    // From xyY to XYZ: X = x Y / y and Z = (1 - x - y) Y / y. A zero y would divide by zero, so X
    // and Z are then 0.
    float const X = fy != 0.0f ? fx * fY / fy : 0.0f;
    float const Z = fy != 0.0f ? (1.0f - fx - fy) * fY / fy : 0.0f;
    // The standard matrix from XYZ to linear RGB with the sRGB primaries. Results may fall outside
    // 0 to 1; ToByte clips them when Painter::Sky stores the pixel.
    return {3.2404542f * X - 1.5371385f * fY - 0.4985314f * Z, -0.9692660f * X + 1.8760108f * fY + 0.0415560f * Z,
            0.0556434f * X - 0.2040259f * fY + 1.0572252f * Z, 1.0f};
}

// A point through three rows of four (one per axis, translation last).
Vec4 ApplyRows(float const afRows[12], Vec4 const& xPoint)
{
    // Each output axis is one row times (x, y, z, 1), with the translation in the fourth column.
    // The point's own w is not read. The view-projection is laid out the other way, with row
    // vectors and the translation in the last row, so the two must not be mixed up.
    float afOut[3];
    for (int i = 0; i < 3; ++i)
        afOut[i] = afRows[4 * i] * xPoint.x + afRows[4 * i + 1] * xPoint.y + afRows[4 * i + 2] * xPoint.z + afRows[4 * i + 3];
    return {afOut[0], afOut[1], afOut[2], 1.0f};
}

// What a skinned draw needs to place its vertices: the skin's unpack
// constants and the bound instance block's root row and bones.
struct SkinTurn
{
    // When false, the position is used as the attribute gives it; the unpack constants are
    // optional for a skinned draw.
    bool bUnpack = false;
    float afUnpack[8] = {};
    // Stays false for a draw without bone attributes, and Place then ends after the unpacking.
    // PrepareInputs sets it last, once the root rows and both readers are ready.
    bool bBlock = false;
    float afRoot[12] = {};
    AttributeReader xIndices, xWeights;

    // The vertex in the world: unpacked, blended by its bones' rows (weights
    // as given, as the vertex stage does), then through the root rows.
    bool Place(DrawState const& xState, uint64_t uVertex, uint64_t uInstance, Vec4& rxPos) const
    {
        // Scale first, then offset, per axis: a stored 0.5 with scale 2 and offset 1 gives 2. The
        // bones' rows expect the unpacked position, so this must come before the blend.
        if (bUnpack)
            rxPos = {rxPos.x * afUnpack[0] + afUnpack[4], rxPos.y * afUnpack[1] + afUnpack[5],
                     rxPos.z * afUnpack[2] + afUnpack[6], 1.0f};
        if (!bBlock)
            return true;
        // The two attributes go through the same reader as the position, so a vertex outside
        // either buffer refuses the draw. rxPos may already be unpacked by then, which does no
        // harm since the caller gives up on the draw.
        Vec4 xIndex, xWeight;
        if (!xIndices.Read(uVertex, uInstance, xIndex) || !xWeights.Read(uVertex, uInstance, xWeight))
            return false;
        float const afIndex[4] = {xIndex.x, xIndex.y, xIndex.z, xIndex.w};
        float const afWeight[4] = {xWeight.x, xWeight.y, xWeight.z, xWeight.w};
        Vec4 xModel{0.0f, 0.0f, 0.0f, 1.0f};
        for (int k = 0; k < 4; ++k)
        {
            // A bone with no weight is skipped before it is looked up, so an unused index need not
            // name a bone inside the block.
            if (afWeight[k] == 0.0f)
                continue;
            float afBone[12];
            // Bone numbers arrive as floats because Decode gives floats for every format; a UChar4
            // index of 7 comes out as 7.0 and turns back into 7 exactly.
            uint64_t const uBone = static_cast<uint64_t>(afIndex[k]);
            // Each bone is fetched from the bound block at 112 + bone * 48. A bone beyond the
            // marked range ends the whole draw with a reason instead of leaving one vertex astray.
            if (!ReadMarked(xState, kszSkinBlocksMarker, kuSkinBoneOffset + uBone * kuSkinBoneBytes, sizeof afBone,
                            afBone))
                return false;
            Vec4 const xBoned = ApplyRows(afBone, rxPos);
            // The blend sums the placed points, not the matrices. Weights are not brought to a sum
            // of 1, so weights of 0.5 and 0.25 leave the point at three quarters of the blended
            // position.
            xModel.x += afWeight[k] * xBoned.x;
            xModel.y += afWeight[k] * xBoned.y;
            xModel.z += afWeight[k] * xBoned.z;
        }
        // The root comes after the blend: the bones give a place in the model, and the root moves
        // that into the world.
        rxPos = ApplyRows(afRoot, xModel);
        return true;
    }
};

// The new depth stands on the left, as Metal defines it: Less passes a fragment nearer than the
// stored one. A value outside the enumeration passes.
bool Compare(MTL::CompareFunction eFunction, float fNew, float fOld)
{
    switch (eFunction)
    {
    case MTL::CompareFunction::Never: return false;
    case MTL::CompareFunction::Less: return fNew < fOld;
    case MTL::CompareFunction::Equal: return fNew == fOld;
    case MTL::CompareFunction::LessEqual: return fNew <= fOld;
    case MTL::CompareFunction::Greater: return fNew > fOld;
    case MTL::CompareFunction::NotEqual: return fNew != fOld;
    case MTL::CompareFunction::GreaterEqual: return fNew >= fOld;
    case MTL::CompareFunction::Always: return true;
    }
    return true;
}

// Rounds to the nearest byte: 0.5 gives 0.5 * 255 + 0.5 = 128.
uint8_t ToByte(float f)
{
    // Written as a negated comparison so that NaN ends up as 0 together with the negative values;
    // converting NaN to an integer would be undefined.
    if (!(f > 0.0f))
        return 0;
    return f >= 1.0f ? 255 : static_cast<uint8_t>(f * 255.0f + 0.5f);
}

// A vertex after the vertex stage: window position, 1 / w and what the
// fragments read (divided by w for perspective-correct interpolation).
struct Processed
{
    // Window x and y are in pixels with y downwards, and z is already in the viewport's depth
    // range. Colour and texture coordinates are held as the vertex gave them; Triangle multiplies
    // its weights by fInvW when it mixes them.
    float fX, fY, fZ, fInvW;
    Vec4 xColour;
    float fU, fV;
};

// Where a texture's texels lie (a view's in the memory of the texture it
// shows); null bytes when the view cannot read them.
struct Texels
{
    // Borrowed from the texture's memory, so it is valid while that texture is. TexelsOf leaves it
    // null when it refuses, and then the sizes are zero as well.
    unsigned char const* pucBytes = nullptr;
    uint64_t uWidth = 0, uHeight = 0, uRowBytes = 0;
    bool bBGRA = false;
};

// Size and channel order come from the texture that is bound, while memory, row length and level
// offset come from the root it shows. A plain texture goes the same way as a view.
Texels TexelsOf(MTL::Texture const* pxTexture)
{
    Texels xTexels;
    if (!pxTexture || !pxTexture->width() || !pxTexture->height() || !MTL::StandIn_IsRGBA8(pxTexture->pixelFormat()))
        return xTexels;
    uint64_t uSlice = 0, uLevel = 0;
    MTL::Texture const* const pxRoot = pxTexture->StandIn_Root(uSlice, uLevel);
    // The slice and level must exist before the level's offset is asked for, and a row must be
    // long enough for the bound width. Sample relies on these checks and does not repeat them.
    if (!pxRoot->StandIn_Memory() || MTL::BytesPerPixel(pxRoot->pixelFormat()) != 4 ||
        uSlice >= pxRoot->StandIn_SliceCount() || uLevel >= pxRoot->mipmapLevelCount() ||
        pxRoot->StandIn_RowBytes(uLevel) < 4 * pxTexture->width())
        return xTexels;
    xTexels.pucBytes = pxRoot->StandIn_Memory() + pxRoot->StandIn_LevelOffset(uSlice, uLevel);
    xTexels.uWidth = pxTexture->width();
    // Limits a view's height to the rows its level really has: level 2 of a root 256 high has 256
    // >> 2 = 64. The lower limit of 1 serves small levels, where the shift would give 0.
    xTexels.uHeight = std::min<uint64_t>(pxTexture->height(), std::max<uint64_t>(1, pxRoot->height() >> uLevel));
    xTexels.uRowBytes = pxRoot->StandIn_RowBytes(uLevel);
    xTexels.bBGRA = pxTexture->pixelFormat() == MTL::PixelFormat::BGRA8Unorm ||
                    pxTexture->pixelFormat() == MTL::PixelFormat::BGRA8Unorm_sRGB;
    return xTexels;
}

// Nearest texel with clamped edges. Bytes are scaled to 0 to 1 as stored, without decoding sRGB.
// The texels must come from a TexelsOf that succeeded, since a size of 0 would make the last index
// wrap.
Vec4 Sample(Texels const& xTexels, float fU, float fV)
{
    float const fX = std::clamp(fU, 0.0f, 1.0f) * static_cast<float>(xTexels.uWidth);
    float const fY = std::clamp(fV, 0.0f, 1.0f) * static_cast<float>(xTexels.uHeight);
    // A coordinate of exactly 1 lands one past the end: with a width of 4 it gives 4, which is
    // brought back to texel 3.
    uint64_t const uX = std::min<uint64_t>(static_cast<uint64_t>(fX), xTexels.uWidth - 1);
    uint64_t const uY = std::min<uint64_t>(static_cast<uint64_t>(fY), xTexels.uHeight - 1);
    unsigned char const* const puc = xTexels.pucBytes + uY * xTexels.uRowBytes + uX * 4;
    return {puc[xTexels.bBGRA ? 2 : 0] / 255.0f, puc[1] / 255.0f, puc[xTexels.bBGRA ? 0 : 2] / 255.0f,
            puc[3] / 255.0f};
}

// What a draw's vertex stage reads (PrepareInputs).
struct VertexInputs
{
    AttributeReader xPosition, xColour, xTexCoord;
    // May be set while bColour is false: the pipeline then has a COLOR attribute that could not be
    // read. RunVertexStage looks at its format for the byte order.
    MTL::VertexAttributeDescriptor const* pxColour = nullptr;
    bool bColour = false;
    Texels xTexels;
    bool bTextured = false;
    SkinTurn xSkin;
    // Used when bViewProjection is true; without it the vertex's own position goes straight to the
    // division by w.
    float afViewProjection[16] = {};
    bool bViewProjection = false;
    // The colour of a draw that has neither a readable colour nor a texture.
    Vec4 xFlat;
};

// Guards each allocation of a picture or plane. The sides are limited on their own because a
// product of two large sizes could wrap round to a small one; with both at most 2^26 the product
// stays below 2^53. It also means that a picture has at least one texel.
bool Fits(MTL::Texture const* pxTexture)
{
    return pxTexture && pxTexture->width() && pxTexture->height() && pxTexture->width() * pxTexture->height() <= kuMaxPixels &&
           pxTexture->width() <= kuMaxPixels && pxTexture->height() <= kuMaxPixels;
}

// Asked of the tone-mapping target, to decide whether ToneCurve stores its result encoded.
bool IsSRGB(MTL::PixelFormat eFormat)
{
    return eFormat == MTL::PixelFormat::RGBA8Unorm_sRGB || eFormat == MTL::PixelFormat::BGRA8Unorm_sRGB;
}

// The texel of a picture at (u, v) in [0, 1] (nearest, clamped to the edges).
uint8_t const* TexelAt(MTL::FrameView::Picture const& xPicture, double dU, double dV)
{
    // Turns a coordinate into a texel number: 0.5 of 5 texels is floor(2.5) = 2. Below zero gives
    // the first texel, and 1 or more the last.
    auto const Index = [](double d, uint32_t uSize) {
        double const dAt = std::floor(d * uSize);
        return dAt <= 0.0 ? 0u : dAt >= uSize ? uSize - 1 : static_cast<uint32_t>(dAt);
    };
    // The pointer leads into the picture's bytes and is good until they are replaced or resized.
    return &xPicture.aucRGBA[(size_t{Index(dV, xPicture.uHeight)} * xPicture.uWidth + Index(dU, xPicture.uWidth)) * 4];
}

// Weighs red, green and blue by their share in luminance. The weights sum to 1, so white gives 1.
// The bytes are used as stored.
float Luminance(uint8_t const* puc)
{
    return (0.2126f * puc[0] + 0.7152f * puc[1] + 0.0722f * puc[2]) / 255.0f;
}

// The exposure curve of the tone-mapping pass as its constants give it: the
// source's log-average luminance over the metering window (measured on
// every fourth texel each way, as the pass measures a copy a sixteenth the
// size) is brought to the key value, and each texel's luminance L, so
// scaled, becomes L (1 + L / white²) / (1 + L), its colour keeping its hue.
// Into an sRGB target the result is stored encoded, as the device stores it.
struct ToneCurve
{
    float fScale = 1.0f;
    // Filled with the second constant of the curve, float 9, which is already squared.
    float fWhite2 = 0.0f;   // 0: no white point
    bool bEncode = false;
    // One entry more than 4096, so that a full 1.0 has an index of its own.
    uint8_t aucEncoded[4097] = {};   // linear in 1/4096ths to the stored byte

    // False when the constants give no curve (a plain copy then).
    bool Set(float const afConstants[], MTL::FrameView::Picture const& xSource, bool bSRGBTarget)
    {
        // Without a positive, finite key there is no exposure to aim for; false makes
        // CopyFullScreen fall back to copying the texels.
        float const fKey = afConstants[8];
        if (!(fKey > 0.0f) || !std::isfinite(fKey))
            return false;
        // Limits the window to the picture and turns a non-finite edge into 0. If nothing is left
        // between the edges, the whole picture is measured instead.
        auto const Edge = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; };
        float fLeft = Edge(afConstants[0]), fTop = Edge(afConstants[1]);
        float fRight = Edge(afConstants[0] + afConstants[2]), fBottom = Edge(afConstants[1] + afConstants[3]);
        if (!(fLeft < fRight && fTop < fBottom))
            fLeft = fTop = 0.0f, fRight = fBottom = 1.0f;
        // The edges become texel numbers from 0 to size - 1 and the loops include both ends, so
        // even a window narrower than a texel yields one sample.
        auto const uX0 = static_cast<uint32_t>(fLeft * (xSource.uWidth - 1)), uX1 = static_cast<uint32_t>(fRight * (xSource.uWidth - 1));
        auto const uY0 = static_cast<uint32_t>(fTop * (xSource.uHeight - 1)), uY1 = static_cast<uint32_t>(fBottom * (xSource.uHeight - 1));
        // A log average is the exponent of the mean logarithm. The 1e-4 added to each luminance
        // keeps a black texel from giving minus infinity, which would drag the whole average to 0.
        double dLogSum = 0.0;
        uint64_t uSamples = 0;
        for (uint32_t uY = uY0; uY <= uY1; uY += 4)
            for (uint32_t uX = uX0; uX <= uX1; uX += 4, ++uSamples)
                dLogSum += std::log(1e-4 + Luminance(&xSource.aucRGBA[(size_t{uY} * xSource.uWidth + uX) * 4]));
        double const dAverage = std::exp(dLogSum / static_cast<double>(std::max<uint64_t>(uSamples, 1)));
        // A key of 0.18 over an average of 0.09 gives a scale of 2.
        fScale = static_cast<float>(fKey / dAverage);
        fWhite2 = afConstants[9] > 0.0f && std::isfinite(afConstants[9]) ? afConstants[9] : 0.0f;
        bEncode = bSRGBTarget;
        // Works out the stored byte once for each of the 4097 levels, so that Apply needs no power
        // function per pixel. With encoding, level 2048 is d = 0.5, which becomes about 0.735 and
        // is stored as 188; without it the same level is stored as 128.
        for (unsigned i = 0; i <= 4096; ++i)
        {
            double const d = i / 4096.0;
            double const dStored = !bEncode ? d : d <= 0.0031308 ? 12.92 * d : 1.055 * std::pow(d, 1.0 / 2.4) - 0.055;
            aucEncoded[i] = static_cast<uint8_t>(std::clamp(dStored, 0.0, 1.0) * 255.0 + 0.5);
        }
        return true;
    }

    // Maps one texel; Set must have answered true first. With fScale 2 and a luminance of 0.5 the
    // scaled value is 1, which maps to 1 / (1 + 1) = 0.5, a gain of 1. With a squared white point
    // of 4 it maps to 1.25 / 2 = 0.625, a gain of 1.25.
    void Apply(uint8_t const* pucIn, uint8_t* pucOut) const
    {
        float const fL = Luminance(pucIn);
        float const fScaled = fScale * fL;
        float const fMapped = fScaled * (1.0f + (fWhite2 > 0.0f ? fScaled / fWhite2 : 0.0f)) / (1.0f + fScaled);
        // Black has no luminance to divide by and stays black.
        float const fGain = fL > 0.0f ? fMapped / fL : 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            // One gain for all three channels keeps their ratio. A channel that goes beyond 1 is
            // cut off there, which also keeps the table index at 4096 or below.
            float const fOut = std::clamp(fGain * pucIn[i] / 255.0f, 0.0f, 1.0f);
            pucOut[i] = aucEncoded[static_cast<unsigned>(fOut * 4096.0f + 0.5f)];
        }
        pucOut[3] = pucIn[3];
    }
};

// Holds the replay's progress. Textures map to indexes rather than pointers, because the picture
// and plane lists grow and move their elements as new targets turn up.
struct Painter
{
    // The view being built; it belongs to the caller and must outlive the painter.
    MTL::FrameView& rxView;
    std::map<MTL::Texture const*, size_t> xPictureOf;
    std::map<MTL::Texture const*, size_t> xPlaneOf;
    // Textures that were presented, in order. StandIn_ViewFrame matches them with the pictures at
    // the end.
    std::vector<MTL::Texture const*> apxDrawables;
    // The current pass's targets (null: none).
    MTL::FrameView::Picture* pxTarget = nullptr;
    // Like the target above, a pointer into a list of the view. It holds for the current pass,
    // during which nothing is added to that list.
    MTL::FrameView::DepthPlane* pxDepth = nullptr;

    void Line(char const* szFormat, ...) __attribute__((format(printf, 2, 3)));
    void OpenPass(MTL::RenderPassDescriptor const& xPass, size_t uIndex, bool bParallel);
    void DrawCommand(MTL::Command const& xCommand, DrawState const& xState);
    void ExternalWork(MTL::Command const& xCommand);
    void Replay(MTL::Command const& xCommand, DrawState& rxState, std::vector<MTL::RenderPassDescriptor> const& axPasses);
    // The index of a texture's picture, made (opaque black) the first time;
    // the texture must fit.
    size_t PictureOf(MTL::Texture const* pxTexture);
    // The index of the picture a bound texture shows (its own, or for a
    // view that of the texture that shows the same level and slice of the
    // same texture at the same size), or kuNoPicture.
    size_t PictureShownBy(MTL::Texture const* pxTexture) const;
    bool PaintFullScreen(DrawState const& xState, std::string const& szFunction);
    // Paints the viewport as a copy of the source (texture coordinates from
    // the pixel's place in the viewport), through the tone curve of the
    // constants when they are given; answers the number of pixels painted.
    uint64_t CopyFullScreen(DrawState const& xState, MTL::FrameView::Picture const& xSource, float const* pfToneMap);
    // Paints the viewport from the source, each pixel's colour made by
    // rxColour(texture u, v, RGBA out); answers the number of pixels painted.
    template <typename F>
    uint64_t EachFullScreenPixel(DrawState const& xState, F const& rxColour);
    // The colour correction and the radial blur over the source; false
    // when the draw carries neither's constants (or the grade no table).
    bool PaintEffect(DrawState const& xState, MTL::FrameView::Picture const& xSource, std::string const& szFunction);
    void Triangle(Processed const& a, Processed const& b, Processed const& c, DrawState const& xState,
                  Texels const* pxTexels);
    // Paints a triangle list or strip; answers the number of triangles.
    uint64_t Triangles(std::vector<Processed> const& axVertices, MTL::PrimitiveType ePrimitive,
                       DrawState const& xState, Texels const* pxTexels);
    // The rectangle a draw may paint: the target within viewport and scissor.
    void Window(DrawState const& xState, double& rdLeft, double& rdTop, double& rdRight, double& rdBottom) const;
    // Paints the sky's full-screen triangle at the far plane; answers the
    // number of pixels painted.
    uint64_t Sky(DrawState const& xState, float const afConstants[]);
};

// Adds one formatted line to the view's list. The text is cut at 511 characters, so a very long
// label shortens its line but cannot overrun the buffer.
void Painter::Line(char const* szFormat, ...)
{
    char szLine[512];
    va_list xArguments;
    va_start(xArguments, szFormat);
    std::vsnprintf(szLine, sizeof(szLine), szFormat, xArguments);
    va_end(xArguments);
    rxView.aszList.emplace_back(szLine);
}

// Label, size and the format's number as one phrase for the list. The 64 bytes are enough even for
// two sizes of 20 digits and a format of 10.
std::string Describe(MTL::Texture const* pxTexture)
{
    if (!pxTexture)
        return "none";
    char szSize[64];
    std::snprintf(szSize, sizeof(szSize), " %llux%llu format %u", static_cast<ull>(pxTexture->width()),
                  static_cast<ull>(pxTexture->height()), static_cast<unsigned>(pxTexture->pixelFormat()));
    return "\"" + pxTexture->label() + "\"" + szSize;
}

void Painter::OpenPass(MTL::RenderPassDescriptor const& xPass, size_t uIndex, bool bParallel)
{
    // Both are dropped before anything else, so a pass without a usable attachment cannot go on
    // painting into the one before.
    pxTarget = nullptr;
    pxDepth = nullptr;
    MTL::RenderPassAttachmentDescriptor const& xColour = xPass.colorAttachments[0];
    MTL::RenderPassAttachmentDescriptor const& xDepth = xPass.depthAttachment;
    // A load action other than Clear is listed as a load, since the picture then simply keeps what
    // it held.
    Line("  %srender pass %zu: colour %s (%s), depth %s (%s)", bParallel ? "parallel " : "", uIndex,
         Describe(xColour.texture).c_str(), xColour.loadAction == MTL::LoadAction::Clear ? "clear" : "load",
         Describe(xDepth.texture).c_str(), xDepth.loadAction == MTL::LoadAction::Clear ? "clear" : "load");
    if (xColour.texture && !Fits(xColour.texture))
        Line("    colour target too large or empty: not painted");
    else if (xColour.texture)
    {
        // The address is taken after PictureOf has returned, because a newly added picture can
        // move the whole list.
        pxTarget = &rxView.axPictures[PictureOf(xColour.texture)];
        if (xColour.loadAction == MTL::LoadAction::Clear)
        {
            // The clear fills the whole picture, without regard to viewport or scissor; those
            // belong to draws.
            MTL::ClearColor const& c = xColour.clearColor;
            uint8_t const aucClear[4] = {ToByte(static_cast<float>(c.red)), ToByte(static_cast<float>(c.green)),
                                         ToByte(static_cast<float>(c.blue)), ToByte(static_cast<float>(c.alpha))};
            for (size_t i = 0; i < pxTarget->aucRGBA.size(); i += 4)
                std::memcpy(&pxTarget->aucRGBA[i], aucClear, 4);
        }
    }
    // Depth is kept apart from colour, and a depth attachment that does not fit leaves the pass
    // without a depth test.
    if (xDepth.texture && Fits(xDepth.texture))
    {
        // The current size of the list is the index the new plane will have, so the push below
        // must follow when the entry is new. For a known texture the stored index is kept.
        auto [it, bNew] = xPlaneOf.try_emplace(xDepth.texture, rxView.axDepthPlanes.size());
        if (bNew)
        {
            MTL::FrameView::DepthPlane xPlane;
            xPlane.pxTexture = xDepth.texture;
            xPlane.uWidth = static_cast<uint32_t>(xDepth.texture->width());
            xPlane.uHeight = static_cast<uint32_t>(xDepth.texture->height());
            // An uncleared plane starts at 1, the far end of the usual range, so that the first
            // draw with a Less comparison can be seen.
            xPlane.afDepth.assign(size_t{xPlane.uWidth} * xPlane.uHeight, 1.0f);
            rxView.axDepthPlanes.push_back(std::move(xPlane));
        }
        pxDepth = &rxView.axDepthPlanes[it->second];
        // Without a clear, the plane keeps the depths of earlier passes on the same texture,
        // including passes of an earlier command buffer.
        if (xDepth.loadAction == MTL::LoadAction::Clear)
            std::fill(pxDepth->afDepth.begin(), pxDepth->afDepth.end(), static_cast<float>(xDepth.clearDepth));
    }
}

// Adds at most one picture per texture, so its content lasts from pass to pass. Adding one can
// move the list, so references to pictures taken before this call must not be used after it.
size_t Painter::PictureOf(MTL::Texture const* pxTexture)
{
    auto [it, bNew] = xPictureOf.try_emplace(pxTexture, rxView.axPictures.size());
    if (bNew)
    {
        MTL::FrameView::Picture xPicture;
        xPicture.pxTexture = pxTexture;
        xPicture.label = pxTexture->label();
        xPicture.uWidth = static_cast<uint32_t>(pxTexture->width());
        xPicture.uHeight = static_cast<uint32_t>(pxTexture->height());
        xPicture.aucRGBA.resize(size_t{xPicture.uWidth} * xPicture.uHeight * 4);
        for (size_t i = 3; i < xPicture.aucRGBA.size(); i += 4)
            xPicture.aucRGBA[i] = 255;   // opaque black until painted
        rxView.axPictures.push_back(std::move(xPicture));
    }
    return it->second;
}

// Finds what a draw would see in a texture it reads. It adds nothing, so the pass's target pointer
// stays valid while a draw looks up its source.
size_t Painter::PictureShownBy(MTL::Texture const* pxTexture) const
{
    if (!pxTexture)
        return kuNoPicture;
    auto const it = xPictureOf.find(pxTexture);
    // The common case of a texture that was itself a target; the search below is for views and
    // aliases.
    if (it != xPictureOf.end())
        return it->second;
    // Textures placed over the same memory (a heap's aliases) show one image too.
    auto const SameImage = [](MTL::Texture const* pxA, MTL::Texture const* pxB) {
        return pxA == pxB || (pxA->StandIn_Memory() && pxA->StandIn_Memory() == pxB->StandIn_Memory() &&
                              pxA->width() == pxB->width() && pxA->height() == pxB->height());
    };
    // Both sides are traced back to their root, so a view matches its texture, or another view of
    // it, in either direction. The slice, level and size must agree, and the first picture made
    // wins when several match.
    uint64_t uSlice = 0, uLevel = 0;
    MTL::Texture const* const pxRoot = pxTexture->StandIn_Root(uSlice, uLevel);
    for (size_t i = 0; i < rxView.axPictures.size(); ++i)
    {
        MTL::FrameView::Picture const& x = rxView.axPictures[i];
        uint64_t uPictureSlice = 0, uPictureLevel = 0;
        MTL::Texture const* const pxPictureRoot = x.pxTexture->StandIn_Root(uPictureSlice, uPictureLevel);
        if (SameImage(pxPictureRoot, pxRoot) && uPictureSlice == uSlice && uPictureLevel == uLevel &&
            x.uWidth == pxTexture->width() && x.uHeight == pxTexture->height())
            return i;
    }
    return kuNoPicture;
}

// Walks the part of the viewport that Window leaves and asks rxColour for each pixel. Coordinates
// refer to the full viewport even where it is clipped: with a viewport 4 wide at 0, the first
// pixel gets u = 0.5 / 4 = 0.125. The depth plane takes no part.
template <typename F>
uint64_t Painter::EachFullScreenPixel(DrawState const& xState, F const& rxColour)
{
    double dLeft, dTop, dRight, dBottom;
    Window(xState, dLeft, dTop, dRight, dBottom);
    double const dOriginX = xState.bViewport ? xState.xViewport.originX : 0.0;
    double const dOriginY = xState.bViewport ? xState.xViewport.originY : 0.0;
    double const dWidth = xState.bViewport ? xState.xViewport.width : pxTarget->uWidth;
    double const dHeight = xState.bViewport ? xState.xViewport.height : pxTarget->uHeight;
    // Written so that an empty or NaN rectangle paints nothing, and so that the sizes divided by
    // below are positive.
    if (!(dLeft < dRight && dTop < dBottom) || !(dWidth > 0.0 && dHeight > 0.0))
        return 0;
    // Painted into a copy: a pass that reads its own target reads it unpainted.
    std::vector<uint8_t> aucOut(pxTarget->aucRGBA);
    uint64_t uPainted = 0;
    for (auto uY = static_cast<uint32_t>(dTop); uY < static_cast<uint32_t>(dBottom); ++uY)
        for (auto uX = static_cast<uint32_t>(dLeft); uX < static_cast<uint32_t>(dRight); ++uX, ++uPainted)
            rxColour((uX + 0.5 - dOriginX) / dWidth, (uY + 0.5 - dOriginY) / dHeight,
                     &aucOut[(size_t{uY} * pxTarget->uWidth + uX) * 4]);
    // The swap replaces the target's bytes at once. Pixels outside the rectangle were copied and
    // so stay as they were, but pointers into the old bytes must not be kept.
    pxTarget->aucRGBA.swap(aucOut);
    return uPainted;
}

uint64_t Painter::CopyFullScreen(DrawState const& xState, MTL::FrameView::Picture const& xSource, float const* pfToneMap)
{
    // Made once a pass: it measures the source.
    std::unique_ptr<ToneCurve> pxCurve;
    if (pfToneMap)
    {
        pxCurve = std::make_unique<ToneCurve>();
        // The target's format decides the encoding. When the constants give no curve it is dropped
        // again, and the loop below copies the texels.
        if (!pxCurve->Set(pfToneMap, xSource, pxTarget->pxTexture && IsSRGB(pxTarget->pxTexture->pixelFormat())))
            pxCurve.reset();
    }
    return EachFullScreenPixel(xState, [&](double dU, double dV, uint8_t* puc) {
        uint8_t const* const pucTexel = TexelAt(xSource, dU, dV);
        if (pxCurve)
            pxCurve->Apply(pucTexel, puc);
        else
            std::memcpy(puc, pucTexel, 4);
    });
}

// A 3D table's texels: width x height x depth, four bytes each, red along
// the width, green down the rows, blue through the planes.
struct Table
{
    // Describes the table in place without copying it, so it is good while the texture lives. Look
    // must not be called before Set has answered true.
    unsigned char const* pucBytes = nullptr;
    uint64_t auSize[3] = {};
    uint64_t uRowBytes = 0, uPlaneBytes = 0;
    bool bBGRA = false;

    // Accepts four-byte RGBA or BGRA texels of which no side is zero. A row must hold its width
    // and a plane its rows, as Look steps by these strides without further checks.
    bool Set(MTL::Texture const* pxTexture)
    {
        if (!pxTexture || !pxTexture->StandIn_Memory() || MTL::BytesPerPixel(pxTexture->pixelFormat()) != 4 ||
            !MTL::StandIn_IsRGBA8(pxTexture->pixelFormat()) || !pxTexture->width() || !pxTexture->height() ||
            !pxTexture->depth() || pxTexture->StandIn_RowBytes(0) < 4 * pxTexture->width() ||
            pxTexture->StandIn_PlaneBytes(0) < pxTexture->StandIn_RowBytes(0) * pxTexture->height())
            return false;
        pucBytes = pxTexture->StandIn_Memory() + pxTexture->StandIn_LevelOffset(0, 0);
        auSize[0] = pxTexture->width();
        auSize[1] = pxTexture->height();
        auSize[2] = pxTexture->depth();
        uRowBytes = pxTexture->StandIn_RowBytes(0);
        uPlaneBytes = pxTexture->StandIn_PlaneBytes(0);
        bBGRA = pxTexture->pixelFormat() == MTL::PixelFormat::BGRA8Unorm ||
                pxTexture->pixelFormat() == MTL::PixelFormat::BGRA8Unorm_sRGB;
        return true;
    }
    // Red, green and blue (0-255) looked up with the texel centres at the
    // table's ends (0 and 255), blended between the eight nearest texels.
    void Look(uint8_t const* pucIn, float (&afOut)[3]) const
    {
        uint64_t auLow[3], auHigh[3];
        float afT[3];
        for (int i = 0; i < 3; ++i)
        {
            // Spreads 0 to 255 over the texels from first to last. With 16 texels a byte of 128
            // lands at about 7.53, between 7 and 8.
            float const fAt = pucIn[i] / 255.0f * static_cast<float>(auSize[i] - 1);
            auLow[i] = std::min<uint64_t>(static_cast<uint64_t>(fAt), auSize[i] - 1);
            // At the last texel there is no next one, so it serves as its own neighbour: 255 in a
            // table of 16 gives low and high 15 with a share of 0. A table one texel wide works
            // the same way.
            auHigh[i] = std::min<uint64_t>(auLow[i] + 1, auSize[i] - 1);
            afT[i] = fAt - static_cast<float>(auLow[i]);
        }
        afOut[0] = afOut[1] = afOut[2] = 0.0f;
        // The three bits of the corner number choose low or high for red, green and blue. The
        // eight weights sum to 1, so a table of one colour gives back that colour.
        for (unsigned uCorner = 0; uCorner < 8; ++uCorner)
        {
            float fWeight = 1.0f;
            uint64_t auAt[3];
            for (int i = 0; i < 3; ++i)
            {
                bool const bHigh = (uCorner >> i) & 1u;
                auAt[i] = bHigh ? auHigh[i] : auLow[i];
                fWeight *= bHigh ? afT[i] : 1.0f - afT[i];
            }
            // Blue picks the plane, green the row and red the texel. The input is always in RGBA
            // order; the table's byte order matters for the output alone.
            unsigned char const* const puc = pucBytes + auAt[2] * uPlaneBytes + auAt[1] * uRowBytes + auAt[0] * 4;
            afOut[0] += fWeight * puc[bBGRA ? 2 : 0];
            afOut[1] += fWeight * puc[1];
            afOut[2] += fWeight * puc[bBGRA ? 0 : 2];
        }
    }
};

// Tries the colour correction first and the blur second. When it answers false nothing has been
// painted or counted, so PaintFullScreen can go on to the tone mapping or the copy.
bool Painter::PaintEffect(DrawState const& xState, MTL::FrameView::Picture const& xSource, std::string const& szFunction)
{
    float fBlend = 0.0f;
    Table xTable;
    float afWeights[kuBlurTaps];
    float afTaps[16 * kuBlurTaps];
    uint64_t uPixels = 0;
    char const* szWhat = nullptr;
    // Both the constants and a readable table are needed; if either fails, the blur is tried.
    if (ReadMarked(xState, kszGradeConstantsMarker, 0, sizeof fBlend, &fBlend) &&
        xTable.Set(xState.apxTextures[kuGradeTableSlot]))
    {
        // A non-finite blend counts as 0, which leaves the image as it is.
        float const fT = std::isfinite(fBlend) ? std::clamp(fBlend, 0.0f, 1.0f) : 0.0f;
        szWhat = "the colour-corrected image of";
        uPixels = EachFullScreenPixel(xState, [&](double dU, double dV, uint8_t* puc) {
            uint8_t const* const pucIn = TexelAt(xSource, dU, dV);
            float afGraded[3];
            xTable.Look(pucIn, afGraded);
            // Moves each channel from its own value towards the table's: 100 in, 200 in the table
            // and a blend of 0.25 give 125. Alpha is kept.
            for (int i = 0; i < 3; ++i)
                puc[i] = static_cast<uint8_t>(std::clamp(pucIn[i] + (afGraded[i] - pucIn[i]) * fT, 0.0f, 255.0f) + 0.5f);
            puc[3] = pucIn[3];
        });
    }
    else if (ReadMarked(xState, kszBlurWeightsMarker, 0, sizeof afWeights, afWeights) &&
             ReadMarked(xState, kszBlurTapsMarker, 0, sizeof afTaps, afTaps))
    {
        szWhat = "the radially blurred image of";
        uPixels = EachFullScreenPixel(xState, [&](double dU, double dV, uint8_t* puc) {
            // The tap matrices take the pixel's place as x = 2u - 1, y = 2v - 1.
            double const dX = 2.0 * dU - 1.0, dY = 2.0 * dV - 1.0;
            // Alpha is summed with the colours, so all four channels get the same weights.
            float afSum[4] = {};
            for (unsigned k = 0; k < kuBlurTaps; ++k)
            {
                float const* const pf = afTaps + 16 * k;
                // The place is a row vector (x, y, 0, 1), which leaves rows 0, 1 and 3 of the
                // matrix and its first two columns. The result is a texture coordinate at once:
                // with 0.5 on the diagonal and 0.5 as translation, x = 2u - 1 turns back into u.
                // TexelAt holds taps beyond the edge at the edge.
                uint8_t const* const pucTap = TexelAt(xSource, dX * pf[0] + dY * pf[4] + pf[12], dX * pf[1] + dY * pf[5] + pf[13]);
                float const fWeight = std::isfinite(afWeights[k]) ? afWeights[k] : 0.0f;
                for (int i = 0; i < 4; ++i)
                    afSum[i] += fWeight * pucTap[i];
            }
            // The sum is limited before it is cast, because weights adding up to more than 1 would
            // exceed a byte.
            for (int i = 0; i < 4; ++i)
                puc[i] = static_cast<uint8_t>(std::clamp(afSum[i], 0.0f, 255.0f) + 0.5f);
        });
    }
    else
        return false;
    ++rxView.uPaintedDraws;
    Line("    draw of triangles, 3 vertices, vertex function \"%s\": painted %s \"%s\" over %llu pixels", szFunction.c_str(),
         szWhat, xSource.label.c_str(), static_cast<ull>(uPixels));
    return true;
}

// A flat colour for draws that carry none, made from the vertex function.
Vec4 FlatColour(MTL::RenderPipelineState const* pxPipeline)
{
    // An FNV-1a hash of the function's name, so that one function has the same colour in each run
    // and different ones can mostly be told apart. Each channel takes seven bits of the hash and
    // lies between 64 and 191, neither black nor white.
    MTL::Function const* const pxFunction = pxPipeline->StandIn_Descriptor().vertexFunction;
    std::string const szName = pxFunction ? pxFunction->name() : std::string();
    uint32_t uHash = 2166136261u;
    for (char c : szName)
        uHash = (uHash ^ static_cast<unsigned char>(c)) * 16777619u;
    return {static_cast<float>(64 + (uHash & 0x7F)) / 255.0f, static_cast<float>(64 + ((uHash >> 8) & 0x7F)) / 255.0f,
            static_cast<float>(64 + ((uHash >> 16) & 0x7F)) / 255.0f, 1.0f};
}

// Cuts the target with the viewport and then the scissor, where these are set. A target 100 wide,
// a viewport from 10 to 90 and a scissor from 50 to 150 leave 50 to 90. The result can be empty or
// turned round, so callers test left < right and top < bottom before they cast it to pixel
// numbers.
void Painter::Window(DrawState const& xState, double& rdLeft, double& rdTop, double& rdRight, double& rdBottom) const
{
    double dLeft = 0.0, dTop = 0.0, dRight = pxTarget->uWidth, dBottom = pxTarget->uHeight;
    if (xState.bViewport)
    {
        dLeft = std::max(dLeft, xState.xViewport.originX);
        dTop = std::max(dTop, xState.xViewport.originY);
        dRight = std::min(dRight, xState.xViewport.originX + xState.xViewport.width);
        dBottom = std::min(dBottom, xState.xViewport.originY + xState.xViewport.height);
    }
    if (xState.bScissor)
    {
        dLeft = std::max(dLeft, static_cast<double>(xState.xScissor.x));
        dTop = std::max(dTop, static_cast<double>(xState.xScissor.y));
        dRight = std::min(dRight, static_cast<double>(xState.xScissor.x) + static_cast<double>(xState.xScissor.width));
        dBottom = std::min(dBottom, static_cast<double>(xState.xScissor.y) + static_cast<double>(xState.xScissor.height));
    }
    rdLeft = dLeft;
    rdTop = dTop;
    rdRight = dRight;
    rdBottom = dBottom;
}

// Fills one triangle at the pixel centres, with culling, depth test and perspective-correct
// mixing. pxTexels may be null for a draw without texture.
void Painter::Triangle(Processed const& a, Processed const& b, Processed const& c, DrawState const& xState,
                       Texels const* pxTexels)
{
    // Twice the signed area. For (0, 0), (4, 0), (0, 4) it is 4 * 4 - 0 * 0 = 16: right and then
    // down, which is clockwise on the screen. A zero would divide the weights by zero, so flat
    // triangles end here.
    float const fArea = (b.fX - a.fX) * (c.fY - a.fY) - (c.fX - a.fX) * (b.fY - a.fY);
    if (fArea == 0.0f || !std::isfinite(fArea))
        return;
    // Window y runs down: a positive area turns clockwise on the screen.
    bool const bClockwise = fArea > 0.0f;
    // The front side is the one whose turning direction matches the encoder's winding, so
    // reversing either of them swaps what is culled.
    bool const bFront = bClockwise == (xState.eWinding == MTL::Winding::Clockwise);
    if ((xState.eCull == MTL::CullMode::Back && !bFront) || (xState.eCull == MTL::CullMode::Front && bFront))
        return;
    double dLeft, dTop, dRight, dBottom;
    Window(xState, dLeft, dTop, dRight, dBottom);
    // The loop runs over the triangle's bounding box within the window. Rounding outwards makes
    // sure that no covered pixel centre is missed.
    dLeft = std::max(dLeft, static_cast<double>(std::floor(std::min({a.fX, b.fX, c.fX}))));
    dTop = std::max(dTop, static_cast<double>(std::floor(std::min({a.fY, b.fY, c.fY}))));
    dRight = std::min(dRight, static_cast<double>(std::ceil(std::max({a.fX, b.fX, c.fX}))));
    dBottom = std::min(dBottom, static_cast<double>(std::ceil(std::max({a.fY, b.fY, c.fY}))));
    if (!(dLeft < dRight && dTop < dBottom))
        return;
    // Depth is indexed with the colour pixel's number, so the plane must have the target's size
    // exactly; with another size the depth test is left out.
    bool const bDepthTest = pxDepth && pxDepth->uWidth == pxTarget->uWidth && pxDepth->uHeight == pxTarget->uHeight;
    MTL::CompareFunction const eCompare =
        xState.pxDepthStencil ? xState.pxDepthStencil->depthCompareFunction : MTL::CompareFunction::Always;
    // Writing needs a depth-stencil state that enables it, and below also a depth test that
    // passed.
    bool const bWrite = xState.pxDepthStencil && xState.pxDepthStencil->depthWriteEnabled;
    for (auto uY = static_cast<uint32_t>(dTop); uY < static_cast<uint32_t>(dBottom); ++uY)
        for (auto uX = static_cast<uint32_t>(dLeft); uX < static_cast<uint32_t>(dRight); ++uX)
        {
            float const fPX = static_cast<float>(uX) + 0.5f;
            float const fPY = static_cast<float>(uY) + 0.5f;
            // Barycentric weights for the pixel centre. Dividing by the signed area makes them
            // positive inside the triangle whichever way it turns, so one test serves both
            // windings.
            float const fWA = ((b.fX - fPX) * (c.fY - fPY) - (c.fX - fPX) * (b.fY - fPY)) / fArea;
            float const fWB = ((c.fX - fPX) * (a.fY - fPY) - (a.fX - fPX) * (c.fY - fPY)) / fArea;
            float const fWC = 1.0f - fWA - fWB;
            // A weight of exactly 0 counts as inside, so a pixel centre on an edge shared by two
            // triangles is painted by both and the later one stays.
            if (fWA < 0.0f || fWB < 0.0f || fWC < 0.0f)
                continue;
            // Depth is mixed with the plain window weights, because z after the division by w is
            // linear across the screen. Fragments outside 0 to 1 are dropped one by one.
            float const fZ = fWA * a.fZ + fWB * b.fZ + fWC * c.fZ;
            if (fZ < 0.0f || fZ > 1.0f)
                continue;
            size_t const uPixel = size_t{uY} * pxTarget->uWidth + uX;
            if (bDepthTest)
            {
                // The test comes before colour and depth are touched, so a hidden fragment leaves
                // no trace.
                if (!Compare(eCompare, fZ, pxDepth->afDepth[uPixel]))
                    continue;
                if (bWrite)
                    pxDepth->afDepth[uPixel] = fZ;
            }
            // Perspective-correct weights.
            float const fA = fWA * a.fInvW, fB = fWB * b.fInvW, fC = fWC * c.fInvW;
            // Weights of 0.5 and 0.5 with 1 / w of 1 and 0.25 become 0.5 and 0.125, which is 0.8
            // and 0.2 after dividing by this sum: the nearer vertex counts for more.
            float const fSum = fA + fB + fC;
            auto const Mix = [&](float fa, float fb, float fc) { return (fA * fa + fB * fb + fC * fc) / fSum; };
            Vec4 xColour{Mix(a.xColour.x, b.xColour.x, c.xColour.x), Mix(a.xColour.y, b.xColour.y, c.xColour.y),
                         Mix(a.xColour.z, b.xColour.z, c.xColour.z), Mix(a.xColour.w, b.xColour.w, c.xColour.w)};
            // The texel multiplies the vertex colour, so a draw without colour must bring white;
            // RunVertexStage sees to that.
            if (pxTexels)
            {
                Vec4 const xTexel = Sample(*pxTexels, Mix(a.fU, b.fU, c.fU), Mix(a.fV, b.fV, c.fV));
                xColour = {xColour.x * xTexel.x, xColour.y * xTexel.y, xColour.z * xTexel.z, xColour.w * xTexel.w};
            }
            // The result replaces the pixel, alpha included, without mixing in what was there.
            uint8_t* const puc = &pxTarget->aucRGBA[uPixel * 4];
            puc[0] = ToByte(xColour.x);
            puc[1] = ToByte(xColour.y);
            puc[2] = ToByte(xColour.z);
            puc[3] = ToByte(xColour.w);
        }
}

uint64_t Painter::Sky(DrawState const& xState, float const afConstants[])
{
    double dLeft, dTop, dRight, dBottom;
    Window(xState, dLeft, dTop, dRight, dBottom);
    double const dWidth = xState.bViewport ? xState.xViewport.width : pxTarget->uWidth;
    double const dHeight = xState.bViewport ? xState.xViewport.height : pxTarget->uHeight;
    // The sky lies at the viewport's far depth, so with a LessEqual test it fills what still holds
    // the cleared depth and stays behind nearer objects.
    double const dFar = xState.bViewport ? xState.xViewport.zfar : 1.0;
    if (!(dLeft < dRight && dTop < dBottom) || !(dWidth > 0.0 && dHeight > 0.0))
        return 0;
    double const dOriginX = xState.bViewport ? xState.xViewport.originX : 0.0;
    double const dOriginY = xState.bViewport ? xState.xViewport.originY : 0.0;
    // Depth is compared but not written, so the plane is the same after the sky as before.
    bool const bDepthTest = pxDepth && pxDepth->uWidth == pxTarget->uWidth && pxDepth->uHeight == pxTarget->uHeight;
    MTL::CompareFunction const eCompare =
        xState.pxDepthStencil ? xState.pxDepthStencil->depthCompareFunction : MTL::CompareFunction::Always;
    auto const fZ = static_cast<float>(dFar);
    float const* const M = afConstants;   // the inverse view-projection, row vectors
    uint64_t uPainted = 0;
    for (auto uY = static_cast<uint32_t>(dTop); uY < static_cast<uint32_t>(dBottom); ++uY)
        for (auto uX = static_cast<uint32_t>(dLeft); uX < static_cast<uint32_t>(dRight); ++uX)
        {
            size_t const uPixel = size_t{uY} * pxTarget->uWidth + uX;
            if (bDepthTest && !Compare(eCompare, fZ, pxDepth->afDepth[uPixel]))
                continue;
            // The pixel on the far plane, back through the inverse into a
            // direction from the camera.
            auto const fClipX = static_cast<float>((uX + 0.5 - dOriginX) / dWidth * 2.0 - 1.0);
            // Window rows run down while clip y runs up, hence the turn: row 0 of a viewport 100
            // high gives 1 - 0.5 / 100 * 2 = 0.99.
            auto const fClipY = static_cast<float>(1.0 - (uY + 0.5 - dOriginY) / dHeight * 2.0);
            float const afIn[4] = {fClipX, fClipY, 1.0f, 1.0f};
            float afOut[4] = {};
            // Row vector times matrix, with element (i, j) at 4 * i + j. The translation was left
            // out of the matrix, so the result after the division by w is a direction from the
            // camera.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    afOut[j] += afIn[i] * M[4 * i + j];
            if (afOut[3] == 0.0f)
                continue;
            float afDirection[3] = {afOut[0] / afOut[3], afOut[1] / afOut[3], afOut[2] / afOut[3]};
            float const fLength = std::sqrt(afDirection[0] * afDirection[0] + afDirection[1] * afDirection[1] +
                                            afDirection[2] * afDirection[2]);
            // A direction without length, or a broken one from a matrix that cannot be inverted,
            // leaves its pixel as it was and uncounted.
            if (!(fLength > 0.0f) || !std::isfinite(fLength))
                continue;
            for (float& f : afDirection)
                f /= fLength;
            Vec4 const xColour = SkyColour(afConstants, afDirection);
            uint8_t* const puc = &pxTarget->aucRGBA[uPixel * 4];
            puc[0] = ToByte(xColour.x);
            puc[1] = ToByte(xColour.y);
            puc[2] = ToByte(xColour.z);
            puc[3] = 255;
            ++uPainted;
        }
    return uPainted;
}

// The vertex numbers a draw reads, in order; the reason when it cannot be
// listed that way, else null.
char const* VerticesInOrder(MTL::Command const& xCommand, bool bIndexed, uint64_t uCount,
                            std::vector<uint64_t>& rauVertices)
{
    // For an indexed draw p0 is the index buffer, d the byte offset into it and f the base vertex.
    // The indices are read as 16-bit, so DrawCommand must have turned 32-bit ones away before.
    if (bIndexed)
    {
        auto const* const pxIndices = static_cast<MTL::Buffer const*>(xCommand.p0);
        uint64_t const uOffset = xCommand.d;
        // Dividing the remaining bytes by 2 avoids overflow that doubling the count could cause.
        // It also ties the count to a real buffer before memory is reserved for it.
        if (!pxIndices || !pxIndices->StandIn_Memory() || uOffset > pxIndices->length() ||
            (pxIndices->length() - uOffset) / 2 < uCount)
            return "indices past their buffer";
        auto const iBase = static_cast<int64_t>(xCommand.f);
        rauVertices.reserve(uCount);
        for (uint64_t i = 0; i < uCount; ++i)
        {
            uint16_t uIndex;
            std::memcpy(&uIndex, pxIndices->StandIn_Memory() + uOffset + 2 * i, 2);
            // The base may be negative: -2 with index 5 is vertex 3, while with index 1 it falls
            // before the buffer and refuses the draw.
            int64_t const iVertex = iBase + uIndex;
            if (iVertex < 0)
                return "a vertex before its buffer";
            rauVertices.push_back(static_cast<uint64_t>(iVertex));
        }
        return nullptr;
    }
    // No index buffer limits the count here, so it is held to 16,777,216 before the list is
    // filled.
    if (uCount > (uint64_t{1} << 24))
        return "too many vertices for the view";
    for (uint64_t i = 0; i < uCount; ++i)
        rauVertices.push_back(xCommand.b + i);
    return nullptr;
}

// Splits the vertices into triangles and paints them in order. Spare vertices at the end are
// ignored, so 7 vertices of a list make 2 triangles. The count includes triangles that were culled
// or lay outside the window.
uint64_t Painter::Triangles(std::vector<Processed> const& axVertices, MTL::PrimitiveType ePrimitive,
                            DrawState const& xState, Texels const* pxTexels)
{
    uint64_t uTriangles = 0;
    if (ePrimitive == MTL::PrimitiveType::Triangle)
        for (size_t i = 0; i + 2 < axVertices.size(); i += 3, ++uTriangles)
            Triangle(axVertices[i], axVertices[i + 1], axVertices[i + 2], xState, pxTexels);
    else
        for (size_t i = 0; i + 2 < axVertices.size(); ++i, ++uTriangles)
        {
            // Every other triangle of a strip turns the other way round.
            if (i & 1)
                Triangle(axVertices[i + 1], axVertices[i], axVertices[i + 2], xState, pxTexels);
            else
                Triangle(axVertices[i], axVertices[i + 1], axVertices[i + 2], xState, pxTexels);
        }
    // placeholder
    return uTriangles;
}

// Paints a full-screen draw (one triangle from the vertex index): the sky
// from its marked constants, or a copy of the picture bound at fragment
// slot 0, through the tone-mapping curve when the apply pass's marked
// constants are bound. False when it is neither (the draw is listed).
bool Painter::PaintFullScreen(DrawState const& xState, std::string const& szFunction)
{
    // The sky is tried first because it needs no source picture; the later steps all read the one
    // at slot 0.
    float afSky[kuSkyConstantBytes / 4];
    if (ReadMarked(xState, kszSkyConstantsMarker, 0, kuSkyConstantBytes, afSky))
    {
        ++rxView.uPaintedDraws;
        uint64_t const uPixels = Sky(xState, afSky);
        Line("    draw of triangles, 3 vertices, vertex function \"%s\": painted the sky over %llu pixels",
             szFunction.c_str(), static_cast<ull>(uPixels));
        return true;
    }
    size_t const uSource = PictureShownBy(xState.pxTexture0);
    // Without a known source, or with the target as its own source, nothing is counted here and
    // DrawCommand lists the draw.
    if (uSource == kuNoPicture || &rxView.axPictures[uSource] == pxTarget)
        return false;
    MTL::FrameView::Picture const& rxSource = rxView.axPictures[uSource];
    if (PaintEffect(xState, rxSource, szFunction))
        return true;
    float afToneMap[kuToneMapConstantFloats];
    // Read last, since without these constants the draw is still a valid copy.
    bool const bToneMap = ReadMarked(xState, kszToneMapConstantsMarker, 0, sizeof afToneMap, afToneMap);
    ++rxView.uPaintedDraws;
    uint64_t const uPixels = CopyFullScreen(xState, rxSource, bToneMap ? afToneMap : nullptr);
    Line("    draw of triangles, 3 vertices, vertex function \"%s\": painted %s \"%s\" over %llu pixels",
         szFunction.c_str(), bToneMap ? "the tone-mapped image of" : "a copy of", rxSource.label.c_str(),
         static_cast<ull>(uPixels));
    return true;
}

// Sets up what a draw's vertices read; the reason when the draw cannot be
// painted, else null.
char const* PrepareInputs(DrawState const& xState, MTL::VertexAttributeDescriptor const* pxPosition, VertexInputs& rxIn)
{
    MTL::RenderPipelineDescriptor const& xDesc = xState.pxPipeline->StandIn_Descriptor();
    // The position is the one input a draw cannot do without; its reason is passed on as it is.
    if (char const* szWhy = MakeReader(xState, pxPosition, rxIn.xPosition))
        return szWhy;
    rxIn.pxColour = FindAttribute(xDesc, "COLOR");
    // MakeReader answers null on success, hence the negation. An unreadable colour is not yet a
    // refusal, because a texture may still give the draw its look.
    rxIn.bColour = rxIn.pxColour && !MakeReader(xState, rxIn.pxColour, rxIn.xColour);
    MTL::VertexAttributeDescriptor const* const pxTexCoord = FindAttribute(xDesc, "TEXCOORD");
    rxIn.xTexels = TexelsOf(xState.pxTexture0);
    // Needs all three: a coordinate attribute, texels the view can read and a buffer to read the
    // coordinates from.
    rxIn.bTextured = pxTexCoord && rxIn.xTexels.pucBytes && !MakeReader(xState, pxTexCoord, rxIn.xTexCoord);
    // A draw that has a colour which cannot be read, and no texture either, would get a made-up
    // flat colour; it is listed instead.
    if (!rxIn.bColour && !rxIn.bTextured && rxIn.pxColour)
        return "a COLOR attribute the view cannot read";
    // A skinned vertex is unpacked and placed by its instance block; a
    // skinned draw without a block it can read is listed.
    MTL::VertexAttributeDescriptor const* const pxIndices = FindAttribute(xDesc, "BLENDINDICES");
    MTL::VertexAttributeDescriptor const* const pxWeights = FindAttribute(xDesc, "BLENDWEIGHTS");
    // Skinning takes both attributes; with one alone the vertex is treated as an ordinary one.
    if (pxIndices && pxWeights)
    {
        SkinTurn& rxSkin = rxIn.xSkin;
        rxSkin.bUnpack = ReadMarked(xState, kszSkinUnpackMarker, 0, sizeof rxSkin.afUnpack, rxSkin.afUnpack);
        // Without the root rows the model could not be placed in the world, so this block is
        // required while the unpack constants are not.
        if (!ReadMarked(xState, kszSkinBlocksMarker, kuSkinRootOffset, sizeof rxSkin.afRoot, rxSkin.afRoot))
            return "skinned, with no instance block bound";
        if (MakeReader(xState, pxIndices, rxSkin.xIndices) || MakeReader(xState, pxWeights, rxSkin.xWeights))
            return "bone indices or weights the view cannot read";
        rxSkin.bBlock = true;
    }
    rxIn.bViewProjection = FindViewProjection(xState, rxIn.afViewProjection);
    rxIn.xFlat = FlatColour(xState.pxPipeline);
    return nullptr;
}

// The vertex stage over the draw's vertices, in order: each placed (its
// skin, the frame's view-projection) and coloured, then onto the window.
// The reason when a vertex cannot be processed, else null.
char const* RunVertexStage(DrawState const& xState, VertexInputs const& xIn, std::vector<uint64_t> const& auVertices,
                           uint64_t uBaseInstance, MTL::FrameView::Picture const& xTarget,
                           std::vector<Processed>& raxOut)
{
    // The same fallback as in Window: without a viewport the whole target is used, with depth from
    // 0 to 1.
    double const dOriginX = xState.bViewport ? xState.xViewport.originX : 0.0;
    double const dOriginY = xState.bViewport ? xState.xViewport.originY : 0.0;
    double const dWidth = xState.bViewport ? xState.xViewport.width : xTarget.uWidth;
    double const dHeight = xState.bViewport ? xState.xViewport.height : xTarget.uHeight;
    double const dNear = xState.bViewport ? xState.xViewport.znear : 0.0;
    double const dFar = xState.bViewport ? xState.xViewport.zfar : 1.0;
    raxOut.reserve(auVertices.size());
    for (uint64_t uVertex : auVertices)
    {
        // The colour starts as the flat one and is replaced by the vertex's own colour or by white
        // below.
        Vec4 xPos, xCol = xIn.xFlat, xUV;
        // The base instance is used for each vertex, so per-instance attributes give one value for
        // the whole draw.
        if (!xIn.xPosition.Read(uVertex, uBaseInstance, xPos))
            return "a vertex past its buffer";
        // Place changes the position in place and must run before the view-projection, which
        // expects a world position.
        if (!xIn.xSkin.Place(xState, uVertex, uBaseInstance, xPos))
            return "a bone past its instance block";
        if (xIn.bColour && !xIn.xColour.Read(uVertex, uBaseInstance, xCol))
            return "a colour past its buffer";
        // The engine's colour words are 0xAARRGGBB: blue in the first byte.
        if (xIn.bColour && xIn.pxColour->format == MTL::VertexFormat::UChar4Normalized)
            std::swap(xCol.x, xCol.z);
        if (xIn.bTextured && !xIn.xTexCoord.Read(uVertex, uBaseInstance, xUV))
            return "a texture coordinate past its buffer";
        // White leaves the texel unchanged when Triangle multiplies the two.
        if (!xIn.bColour && xIn.bTextured)
            xCol = {1.0f, 1.0f, 1.0f, 1.0f};
        if (xIn.bViewProjection)
        {
            // Row vector times matrix with the translation in the last row. The w of 1 brings it
            // in whatever w the attribute held.
            float const afIn[4] = {xPos.x, xPos.y, xPos.z, 1.0f};
            float afClip[4] = {};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    afClip[j] += afIn[i] * xIn.afViewProjection[4 * i + j];
            xPos = {afClip[0], afClip[1], afClip[2], afClip[3]};
        }
        // There is no clipping against the near plane, so one vertex at or behind the eye refuses
        // the whole draw. The test also catches NaN, and the rasteriser gets finite positions to
        // work with.
        if (!(xPos.w > 0.0f) || !std::isfinite(xPos.x) || !std::isfinite(xPos.y) || !std::isfinite(xPos.z))
            return "a vertex at w <= 0";
        float const fInvW = 1.0f / xPos.w;
        Processed xOut;
        // From -1..1 to the viewport: in one 200 wide at 0, x = 0.5 gives 1.5 * 0.5 * 200 = 150.
        // The next line turns y round, so with a height of 100, y = 0.5 gives 25.
        xOut.fX = static_cast<float>(dOriginX + (xPos.x * fInvW + 1.0) * 0.5 * dWidth);
        xOut.fY = static_cast<float>(dOriginY + (1.0 - xPos.y * fInvW) * 0.5 * dHeight);
        // Clip depth already runs from 0 to 1 in Metal, so it is only stretched to the viewport's
        // near and far.
        xOut.fZ = static_cast<float>(dNear + xPos.z * fInvW * (dFar - dNear));
        xOut.fInvW = fInvW;
        xOut.xColour = xCol;
        xOut.fU = xUV.x;
        xOut.fV = xUV.y;
        raxOut.push_back(xOut);
    }
    return nullptr;
}

// Paints one draw or lists it with a reason, and counts it once either way. Inputs, vertices and
// vertex stage are all worked out before the first pixel, so an ordinary draw that fails leaves
// the target as it was.
void Painter::DrawCommand(MTL::Command const& xCommand, DrawState const& xState)
{
    bool const bIndexed = xCommand.eKind == MTL::CommandKind::DrawIndexed;
    auto const ePrimitive = static_cast<MTL::PrimitiveType>(xCommand.a);
    // The two kinds keep their numbers in different fields: b is the index count of an indexed
    // draw but the first vertex of a plain one, whose count is in c.
    uint64_t const uCount = bIndexed ? xCommand.b : xCommand.c;
    uint64_t const uBaseInstance = bIndexed ? xCommand.g : xCommand.e;
    std::string const szFunction = xState.pxPipeline && xState.pxPipeline->StandIn_Descriptor().vertexFunction
                                       ? xState.pxPipeline->StandIn_Descriptor().vertexFunction->name()
                                       : std::string("none");
    char const* const szShape = ePrimitive == MTL::PrimitiveType::Triangle        ? "triangles"
                                : ePrimitive == MTL::PrimitiveType::TriangleStrip ? "triangle strip"
                                                                                  : "points or lines";
    auto const Listed = [&](char const* szWhy) {
        ++rxView.uListedDraws;
        Line("    %s %s, %llu vertices, vertex function \"%s\": listed, not painted (%s)",
             bIndexed ? "indexed draw of" : "draw of", szShape, static_cast<ull>(uCount), szFunction.c_str(), szWhy);
    };
    // The target is tested first, because the later steps use it without asking, and the pipeline
    // next, because the rest reads its descriptor.
    if (!pxTarget)
        return Listed("no colour target");
    if (!xState.pxPipeline || xState.pxPipeline->StandIn_IsTile())
        return Listed("no render pipeline");
    if (ePrimitive != MTL::PrimitiveType::Triangle && ePrimitive != MTL::PrimitiveType::TriangleStrip)
        return Listed("not triangles");
    // VerticesInOrder steps through two-byte indices, so other index types stop here.
    if (bIndexed && static_cast<MTL::IndexType>(xCommand.c) != MTL::IndexType::UInt16)
        return Listed("32-bit indices");
    MTL::RenderPipelineDescriptor const& xDesc = xState.pxPipeline->StandIn_Descriptor();
    // Light added to what the target holds depends on shading the view does not do.
    MTL::RenderPipelineColorAttachmentDescriptor const& xBlend = xDesc.colorAttachments[0];
    // Other blend modes go on and are painted as if opaque.
    if (xBlend.blendingEnabled && xBlend.destinationRGBBlendFactor == MTL::BlendFactor::One)
        return Listed("adds to the target");
    MTL::VertexAttributeDescriptor const* const pxPosition = FindAttribute(xDesc, "POSITION");
    // One triangle from the vertex index covers the viewport.
    if (!pxPosition && !bIndexed && uCount == 3 && xCommand.b == 0 && PaintFullScreen(xState, szFunction))
        return;
    // Also reached by a three-vertex draw that PaintFullScreen could not paint, so such draws are
    // listed with this reason.
    if (!pxPosition)
        return Listed("no POSITION attribute");
    VertexInputs xInputs;
    if (char const* szWhy = PrepareInputs(xState, pxPosition, xInputs))
        return Listed(szWhy);
    std::vector<uint64_t> auVertices;
    if (char const* szWhy = VerticesInOrder(xCommand, bIndexed, uCount, auVertices))
        return Listed(szWhy);
    std::vector<Processed> axVertices;
    if (char const* szWhy = RunVertexStage(xState, xInputs, auVertices, uBaseInstance, *pxTarget, axVertices))
        return Listed(szWhy);
    // Points into xInputs, which lives until the triangles are painted.
    Texels const* const pxTexels = xInputs.bTextured ? &xInputs.xTexels : nullptr;
    uint64_t const uTriangles = Triangles(axVertices, ePrimitive, xState, pxTexels);
    ++rxView.uPaintedDraws;
    Line("    %s %s, %llu vertices, vertex function \"%s\": painted %llu triangles%s%s", bIndexed ? "indexed draw of" : "draw of",
         szShape, static_cast<ull>(uCount), szFunction.c_str(), static_cast<ull>(uTriangles),
         xInputs.bViewProjection ? " through the frame's view-projection" : "", pxTexels ? ", textured" : "");
}

// Work of another framework that tells what it scales (an upscaler): its
// written texture's picture becomes the read one's, scaled to its size
// (nearest texel). Other work is listed.
void Painter::ExternalWork(MTL::Command const& xCommand)
{
    // This work lies outside any render pass, so the open target is dropped; it must not be used
    // after PictureOf below, which may move the pictures.
    pxTarget = nullptr;
    pxDepth = nullptr;
    auto const* const pxReads = static_cast<MTL::Texture const*>(xCommand.p0);
    auto const* const pxWrites = static_cast<MTL::Texture const*>(xCommand.p1);
    size_t const uSource = PictureShownBy(pxReads);
    // Refuses work without a known source or a fitting destination, and a destination that shows
    // the same picture as the source, which would be overwritten while it is read.
    if (uSource == kuNoPicture || !Fits(pxWrites) || PictureShownBy(pxWrites) == uSource)
    {
        Line("  work of another framework: listed, not painted");
        return;
    }
    // An existing picture is used if the texture shows one, also through a view or an alias. The
    // references below are taken once a new picture can no longer move the list.
    size_t uDest = PictureShownBy(pxWrites);
    if (uDest == kuNoPicture)
        uDest = PictureOf(pxWrites);
    MTL::FrameView::Picture const& rxSource = rxView.axPictures[uSource];
    MTL::FrameView::Picture& rxDest = rxView.axPictures[uDest];
    // A told size of 0 means the whole picture, and a larger one is cut to it, so the loops stay
    // inside both pictures.
    auto const Size = [](uint64_t uTold, uint32_t uWhole) {
        return uTold ? static_cast<uint32_t>(std::min<uint64_t>(uTold, uWhole)) : uWhole;
    };
    uint32_t const uReadW = Size(xCommand.b, rxSource.uWidth), uReadH = Size(xCommand.c, rxSource.uHeight);
    uint32_t const uWrittenW = Size(xCommand.d, rxDest.uWidth), uWrittenH = Size(xCommand.e, rxDest.uHeight);
    for (uint32_t uY = 0; uY < uWrittenH; ++uY)
        for (uint32_t uX = 0; uX < uWrittenW; ++uX)
        {
            // Pixel centres are scaled from the written area to the read area and then to a share
            // of the source's full size. With 8 written, 4 read and a source 8 wide, pixel 7 gives
            // 7.5 / 8 * 4 / 8 = 0.46875, which is texel 3, the last one read.
            uint8_t const* const pucTexel =
                TexelAt(rxSource, (uX + 0.5) / uWrittenW * uReadW / rxSource.uWidth, (uY + 0.5) / uWrittenH * uReadH / rxSource.uHeight);
            std::memcpy(&rxDest.aucRGBA[(size_t{uY} * rxDest.uWidth + uX) * 4], pucTexel, 4);
        }
    Line("  work of another framework: painted \"%s\" %ux%u scaled into \"%s\" %ux%u", rxSource.label.c_str(), uReadW,
         uReadH, rxDest.label.c_str(), uWrittenW, uWrittenH);
}

// The kinds listed with their name only.
char const* NameOf(MTL::CommandKind eKind)
{
    // Null for the remaining kinds, and Replay then adds no line for them.
    switch (eKind)
    {
    case MTL::CommandKind::ComputePass: return "compute pass: listed, not painted";
    case MTL::CommandKind::BlitPass: return "blit pass";
    case MTL::CommandKind::CopyBufferToBuffer: return "copy buffer to buffer";
    case MTL::CommandKind::CopyTextureToTexture: return "copy texture to texture";
    case MTL::CommandKind::DispatchThreads: return "dispatch threads: listed, not painted";
    case MTL::CommandKind::DispatchThreadsPerTile: return "tile dispatch: listed, not painted";
    default: return nullptr;
    }
}
// One recorded command: passes open, state is set, draws and other work
// are painted or listed.
void Painter::Replay(MTL::Command const& x, DrawState& rxState, std::vector<MTL::RenderPassDescriptor> const& axPasses)
{
    using namespace MTL;
    // Each encoder starts from the default state (the render encoders of a
    // parallel pass each end before the next's commands).
    if (x.eKind == CommandKind::EndEncoding)
        rxState = DrawState{};
    switch (x.eKind)
    {
    case CommandKind::RenderPass:
    case CommandKind::ParallelRenderPass:
        // a is the pass's place in the buffer's own pass list and is checked before use.
        if (x.a < axPasses.size())
            OpenPass(axPasses[x.a], x.a, x.eKind == CommandKind::ParallelRenderPass);
        break;
    case CommandKind::ComputePass:
    case CommandKind::BlitPass:
        // Compute and blit passes have no target, so the one of the render pass before is let go.
        pxTarget = nullptr;
        pxDepth = nullptr;
        Line("  %s", NameOf(x.eKind));
        break;
    case CommandKind::SetViewport:
        rxState.bViewport = true;
        rxState.xViewport = x.xViewport;
        break;
    case CommandKind::SetScissor:
        rxState.bScissor = true;
        rxState.xScissor = x.xScissor;
        break;
    case CommandKind::SetPipeline:
        rxState.pxPipeline = static_cast<RenderPipelineState const*>(x.p0);
        break;
    case CommandKind::SetVertexBuffer:
    case CommandKind::SetFragmentBuffer:
        // For a buffer b is the slot and a the byte offset. The whole binding is replaced, so an
        // offset set earlier does not carry over to the new buffer.
        if (x.b < kuBindings)
            (x.eKind == CommandKind::SetVertexBuffer ? rxState.axVertex : rxState.axFragment)[x.b] = {
                static_cast<Buffer const*>(x.p0), x.a};
        break;
    case CommandKind::SetVertexBufferOffset:
    case CommandKind::SetFragmentBufferOffset:
        // Moves the offset and keeps the buffer; this is how one buffer can serve a new block for
        // each draw.
        if (x.b < kuBindings)
            (x.eKind == CommandKind::SetVertexBufferOffset ? rxState.axVertex : rxState.axFragment)[x.b].uOffset =
                x.a;
        break;
    case CommandKind::SetFragmentTexture:
        if (x.b == 0)
            rxState.pxTexture0 = static_cast<Texture const*>(x.p0);
        if (x.b < kuTextureSlots)
            rxState.apxTextures[x.b] = static_cast<Texture const*>(x.p0);
        break;
    case CommandKind::SetCullMode:
        rxState.eCull = static_cast<CullMode>(x.a);
        break;
    case CommandKind::SetFrontFacingWinding:
        rxState.eWinding = static_cast<Winding>(x.a);
        break;
    case CommandKind::SetDepthStencilState:
        // Keeps the address of the descriptor inside the state object, so that object must live as
        // long as the replay. A null state brings back the defaults.
        rxState.pxDepthStencil =
            x.p0 ? &static_cast<DepthStencilState const*>(x.p0)->StandIn_Descriptor() : nullptr;
        break;
    case CommandKind::Draw:
    case CommandKind::DrawIndexed:
        DrawCommand(x, rxState);
        break;
    case CommandKind::CopyBufferToTexture:
        Line("  copy buffer to texture %s", Describe(static_cast<Texture const*>(x.p1)).c_str());
        break;
    case CommandKind::ExternalWork:
        ExternalWork(x);
        break;
    case CommandKind::PresentDrawable:
        if (auto const* pxDrawable = static_cast<CA::MetalDrawable const*>(x.p0))
        {
            // Only noted here; the picture is marked after the last buffer has been replayed.
            apxDrawables.push_back(pxDrawable->texture());
            Line("  present drawable %s", Describe(pxDrawable->texture()).c_str());
        }
        break;
    default:
        if (char const* szName = NameOf(x.eKind))
            Line("  %s", szName);
        break;
    }
}

}  // namespace
}  // namespace MTL_FrameView_Local

// One pixel as 0xAARRGGBB, while the bytes are stored as R, G, B, A: the bytes 1, 2, 3, 255 give
// 0xFF010203. Outside the picture the answer is 0.
uint32_t MTL::FrameView::Picture::Pixel(uint32_t x, uint32_t y) const
{
    if (x >= uWidth || y >= uHeight)
        return 0;
    uint8_t const* const puc = &aucRGBA[(size_t{y} * uWidth + x) * 4];
    return uint32_t{puc[3]} << 24 | uint32_t{puc[0]} << 16 | uint32_t{puc[1]} << 8 | puc[2];
}

// The first presented picture in the order the pictures were made, which is also the one
// StandIn_WriteFrame gives the plain name. Null when none was presented.
MTL::FrameView::Picture const* MTL::FrameView::Drawable() const
{
    for (Picture const& x : axPictures)
        if (x.bDrawable)
            return &x;
    return nullptr;
}

// Compares the texture pointer alone; a view or an alias of a painted texture is not found this
// way.
MTL::FrameView::Picture const* MTL::FrameView::Find(Texture const* pxTexture) const
{
    for (Picture const& x : axPictures)
        if (x.pxTexture == pxTexture)
            return &x;
    return nullptr;
}

// Replays the buffers in the order given, which should be the order of their commits, as each
// reads the pictures left by those before. Null entries are skipped but still count in the
// numbering. The textures must outlive the view, since its pictures keep their pointers.
MTL::FrameView MTL::StandIn_ViewFrame(std::vector<CommandBuffer*> const& apxBuffers)
{
    using namespace MTL_FrameView_Local;
    FrameView xView;
    Painter xPainter{xView, {}, {}, {}};
    for (size_t uBuffer = 0; uBuffer < apxBuffers.size(); ++uBuffer)
    {
        CommandBuffer const* const pxBuffer = apxBuffers[uBuffer];
        if (!pxBuffer)
            continue;
        xPainter.Line("command buffer %zu (commit %u)", uBuffer, pxBuffer->StandIn_CommitIndex());
        // A pass or state cannot reach over the end of a command buffer, so both start afresh for
        // each one; pictures and depth planes carry on.
        xPainter.pxTarget = nullptr;
        xPainter.pxDepth = nullptr;
        DrawState xState;
        for (Command const& x : pxBuffer->StandIn_Commands())
            xPainter.Replay(x, xState, pxBuffer->StandIn_Passes());
    }
    // Done at the end because a drawable is presented after the draws into it. A presented texture
    // that was not painted into has no picture and so is not marked.
    for (FrameView::Picture& rxPicture : xView.axPictures)
        rxPicture.bDrawable = std::find(xPainter.apxDrawables.begin(), xPainter.apxDrawables.end(),
                                        rxPicture.pxTexture) != xPainter.apxDrawables.end();
    return xView;
}

// Writes each picture as a PNG and the list as text. A failure is reported and remembered but does
// not stop the rest, so true means that every file was opened and written.
bool MTL::StandIn_WriteFrame(FrameView const& xView, std::string const& szPath)
{
    bool bWritten = true;
    auto const Write = [&](FrameView::Picture const& x, std::string const& szFile) {
        png_image xImage;
        // libpng's simplified interface needs a cleared structure with the version set before it
        // is used.
        std::memset(&xImage, 0, sizeof(xImage));
        xImage.version = PNG_IMAGE_VERSION;
        xImage.width = x.uWidth;
        xImage.height = x.uHeight;
        xImage.format = PNG_FORMAT_RGBA;
        // The row stride of 0 tells libpng that the rows follow each other without gaps, as they
        // do in aucRGBA.
        if (!png_image_write_to_file(&xImage, szFile.c_str(), 0, x.aucRGBA.data(), 0, nullptr))
        {
            StandIn_ReportError("frame view: could not write %s (%s)", szFile.c_str(), xImage.message);
            bWritten = false;
        }
        png_image_free(&xImage);
    };
    // The first drawable's picture is PATH.png, the others PATH-k.png.
    std::vector<std::string> aszNames;
    bool bDrawableNamed = false;
    for (FrameView::Picture const& x : xView.axPictures)
    {
        bool const bMain = x.bDrawable && !bDrawableNamed;
        bDrawableNamed |= bMain;
        std::string szSuffix;
        // The number counts the pictures so far without the main one. For a target, the drawable
        // and another target the suffixes are -1, none and -2.
        if (!bMain)
            szSuffix.append(1, '-').append(std::to_string(aszNames.size() + 1 - bDrawableNamed));
        // One name per picture, in the same order, so that the list below can use one index for
        // both.
        aszNames.push_back(std::move(szSuffix));
        Write(x, szPath + aszNames.back() + ".png");
    }
    std::string const szList = szPath + ".txt";
    if (FILE* const pxFile = std::fopen(szList.c_str(), "w"))
    {
        std::fprintf(pxFile, "%u draws painted, %u listed only; %zu pictures (%s)\n", xView.uPaintedDraws,
                     xView.uListedDraws, xView.axPictures.size(), xView.Drawable() ? "the drawable in .png" : "no drawable");
        for (size_t i = 0; i < xView.axPictures.size(); ++i)
            std::fprintf(pxFile, "picture %s%s.png: \"%s\" %ux%u\n", szPath.c_str(), aszNames[i].c_str(),
                         xView.axPictures[i].label.c_str(), xView.axPictures[i].uWidth, xView.axPictures[i].uHeight);
        for (std::string const& szLine : xView.aszList)
            std::fprintf(pxFile, "%s\n", szLine.c_str());
        // Buffered text may reach the disk only on closing, so a full disk can show itself here
        // first.
        if (std::fclose(pxFile) != 0)
            bWritten = false;
    }
    else
    {
        StandIn_ReportError("frame view: could not write %s", szList.c_str());
        bWritten = false;
    }
    return bWritten;
}
