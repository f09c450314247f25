// Skin records on the Metal device layer: reading them from resource
// entries into device buffers, and the strip and material queries every
// skin pass shares.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "StandIn/Metal/MTL_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

// Builds skin records from resource streams and answers questions about their strips and
// materials. CreateSkinFromChunkStream reads and checks the stored parts in a fixed order, makes
// the device buffers and only then files the record in s_xSkins under its name hash. The
// renderer's queries and the hierarchy skin's hooks look records up there and treat an absent one
// as having no strips or materials. The code also keeps two viewport states, built in Initialise
// and rebuilt by a callback when the resolution changes.
Tolva_ResourceSet<Tolva_RUVO_Skin, unsigned int, 10u> Tolva_RUVO_Skin::s_xSkins;

namespace Tolva_RUVO_Skin_Renderer_Local
{
namespace
{
// Stored vertices converted per read, so memory grows only with the bytes
// that actually arrive.
constexpr uint32_t kuVerticesPerPiece = 16384;

// Logs the reason and returns false, so a caller can report and fail in one return statement. The
// text is cut after 159 characters.
bool Refuse(uint32_t uHash, char const* szFormat, ...)
{
    char acReason[160];
    va_list xArgs;
    va_start(xArgs, szFormat);
    std::vsnprintf(acReason, sizeof acReason, szFormat, xArgs);
    va_end(xArgs);
    Tolva_CommandConsole::Printf("Skin %08X: record refused: %s\n", uHash, acReason);
    return false;
}

// Whether uBytes more could still be in the record.
bool Fits(Tolva_RecordReader const& rxIn, uint64_t uBytes)
{
    // A remaining count of 0xFFFFFFFF means the length is unknown. Any size passes then, and a
    // short stream only shows up when a read fails.
    return rxIn.GetRemaining() == 0xFFFFFFFFu || uBytes <= rxIn.GetRemaining();
}

// Reads uCount stored vertices and appends their GPU form (bytes 0 to 7 and
// 16 to 39 of each) to rxOut.
bool ReadVertices(Tolva_RecordReader& rxIn, uint32_t uCount, std::vector<unsigned char>& rxOut)
{
    constexpr uint32_t kuStored = Tolva_RUVO_Skin::kuStoredVertexBytes;
    constexpr uint32_t kuGPU = Tolva_RUVO_Skin::kuVertexBytes;
    std::vector<unsigned char> axPiece;
    for (uint32_t uDone = 0; uDone < uCount;)
    {
        // The last step takes what is left: 40000 vertices arrive as 16384, 16384 and 7232.
        uint32_t const uStep = uCount - uDone < kuVerticesPerPiece ? uCount - uDone : kuVerticesPerPiece;
        axPiece.resize(size_t(uStep) * kuStored);
        if (!rxIn.ReadBytes(axPiece.data(), static_cast<unsigned>(axPiece.size())))
            return false;
        // The output grows only after the piece has been read. On a failed read rxOut keeps the
        // earlier pieces, and the caller throws them away.
        size_t const uAt = rxOut.size();
        rxOut.resize(uAt + size_t(uStep) * kuGPU);
        for (uint32_t u = 0; u < uStep; ++u)
        {
            unsigned char const* const pucIn = &axPiece[size_t(u) * kuStored];
            unsigned char* const pucOut = &rxOut[uAt + size_t(u) * kuGPU];
            std::memcpy(pucOut, pucIn, 8);
            // Stored bytes 8 to 15 are left out. A vertex writes 8 + kuStored - 16 bytes, 32 for
            // 40 stored ones, so kuGPU has to stay exactly 8 below kuStored or the vertices would
            // overlap or leave gaps.
            std::memcpy(pucOut + 8, pucIn + 16, kuStored - 16);
        }
        uDone += uStep;
    }
    return true;
}

// Grows in pieces as ReadVertices does, but the stored indices already have their final form, so
// each piece is read straight into place. 150000 indices arrive as 65536, 65536 and 18928.
bool ReadIndices(Tolva_RecordReader& rxIn, uint32_t uCount, std::vector<uint16_t>& rxOut)
{
    constexpr uint32_t kuPiece = 65536;
    for (uint32_t uDone = 0; uDone < uCount;)
    {
        uint32_t const uStep = uCount - uDone < kuPiece ? uCount - uDone : kuPiece;
        size_t const uAt = rxOut.size();
        rxOut.resize(uAt + uStep);
        if (!rxIn.ReadBytes(&rxOut[uAt], uStep * Tolva_RUVO_Skin::kuIndexBytes))
            return false;
        uDone += uStep;
    }
    return true;
}

// A device buffer of the bytes; null for none. False when the device
// cannot make it.
bool MakeBuffer(mtl::ResourceType eType, void const* pData, uint64_t uBytes,
                std::unique_ptr<mtl::Buffer, Tolva_RUVO_SkinBufferDeleter>& rpxOut)
{
    // No bytes counts as success and leaves the pointer null, which is why BindGeometry tests both
    // buffers before it binds them.
    if (uBytes == 0)
        return true;
    rpxOut.reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), eType, Tolva_RUVO_Skin::kuSubResourceType,
                                 static_cast<uint32_t>(uBytes), pData));
    // The wrapper object exists even when the device had no memory; the failure shows only in its
    // missing Metal buffer.
    return rpxOut->GetMTLBuffer() != nullptr;
}

// Calls f(hash) for each non-zero material hash, strip by strip, material
// before second material, until f answers true.
template <class F>
bool ForEachMaterial(std::vector<Tolva_RUVO_Skin_Strip> const& rxStrips, F const& rfnVisit)
{
    // Hashes are not made unique. Strips with the pairs (A, 0) and (A, B) lead to the visits A, A,
    // B.
    for (Tolva_RUVO_Skin_Strip const& rxStrip : rxStrips)
        for (uint32_t const uHash : {rxStrip.m_uMaterialHash, rxStrip.m_uSecondMaterialHash})
            if (uHash && rfnVisit(uHash))
                return true;
    return false;
}
// Replaces the state in ruIndex by one of the size and depth range.
void RebuildViewportState(uint32_t& ruIndex, float fWidth, float fHeight, float fMinDepth, float fMaxDepth)
{
    // The index is overwritten below, so the old state has to be destroyed first or nothing would
    // name it any more.
    Tolva_RUVO_StateBlockManager::DestroyResource(0, ruIndex);
    Tolva_RUVO_ViewportState xState;
    float const afViewport[6] = {0.0f, 0.0f, fWidth, fHeight, fMinDepth, fMaxDepth};
    std::memcpy(xState.m_afViewport, afViewport, sizeof afViewport);
    // The casts drop the fraction: a width of 1279.7 gives a scissor of 1279 while the viewport
    // keeps 1279.7. The scissor's first two values stay as the state's constructor left them.
    xState.m_auScissor[2] = static_cast<uint32_t>(fWidth);
    xState.m_auScissor[3] = static_cast<uint32_t>(fHeight);
    ruIndex = Tolva_RUVO_StateBlockManager::CreateViewportState(xState);
}
} // namespace
}  // namespace Tolva_RUVO_Skin_Renderer_Local

// Goes through the device layer's deferred deletion and not a plain delete, because recorded
// commands may still use the buffer when its skin is destroyed.
void Tolva_RUVO_SkinBufferDeleter::operator()(mtl::Buffer* pxBuffer) const
{
    mtl::DeferredDeleteResource::PtrDeleter()(pxBuffer);
}

void Tolva_RUVO_SkinBufferDeleter::operator()(mtl::ImmutableConstantBuffer_Base* pxBuffer) const
{
    mtl::DeferredDeleteResource::PtrDeleter()(pxBuffer);
}

// ---------------------------------------------------------------------------
// Strips.

bool Tolva_RUVO_Skin_Strip::ShouldRenderStrip(Tolva_Animation const& rxAnimation) const
{
    return m_uIndexCount != 0 && rxAnimation.GetSkinElementVisibility(m_iElement);
}

// A null material is never drawn, and GetDontRender can veto any other. With bCheckPass false
// these two tests are the only ones, whatever pass is running.
bool Tolva_RUVO_Skin_Strip::ShouldRenderStripMaterial(Material pxMaterial, bool bCheckPass)
{
    if (!pxMaterial)
        return false;
    if (bCheckPass)
    {
        bool const bTransparentPass = Tolva_SortedRender::IsTransparentPass();
        // Blend mode 0 draws only outside the transparent pass. For other modes bit 0 of the flags
        // decides: clear means the transparent pass, set means outside it. A blended material with
        // the bit set is refused in the transparent pass (true == true) and goes on to
        // GetDontRender elsewhere (false == true fails).
        if (pxMaterial->GetBlendMode() == 0)
        {
            if (bTransparentPass)
                return false;
        }
        else if (bTransparentPass == ((pxMaterial->m_uFlags & 1u) != 0))
            return false;
    }
    return !pxMaterial->GetDontRender();
}

// ---------------------------------------------------------------------------
// Records.

Tolva_RUVO_Skin::~Tolva_RUVO_Skin() = default;

// Works on a record owned by pxSkin until the very end, so a refusal at any step frees what was
// made so far and leaves s_xSkins as it was. The reads have to follow the stored order: header,
// strips, unpack values, vertices, indices, trailing blocks.
bool Tolva_RUVO_Skin::CreateSkinFromChunkStream(uint32_t uHash, Tolva_Chunk_Stream& rxStream, uint32_t uVersion)
{
    using namespace Tolva_RUVO_Skin_Renderer_Local;
    // These two cases fail without a message, unlike the refusals below. A hash already on file
    // keeps its existing record.
    if (uVersion != kuVersion || s_xSkins.GetResource(uHash))
        return false;
    if (!Tolva_RUVO::GetDevice())
        return Refuse(uHash, "no render device");
    Tolva_RecordReader xIn(rxStream);
    uint32_t uStrips = 0, uVertices = 0, uIndices = 0, uUnused = 0, uTrailing = 0;
    // The fourth header word is read only to keep the stream in step.
    if (!xIn.Read(uStrips) || !xIn.Read(uVertices) || !xIn.Read(uIndices) || !xIn.Read(uUnused) ||
        !xIn.Read(uTrailing))
        return Refuse(uHash, "header cut short");
    // The least the body can take: 24 bytes are the six unpack floats, and a trailing block counts
    // just its 4 byte length, as its size is not known yet. The sums need 64 bits: 120 million
    // vertices of 40 bytes make 4.8 billion, more than 32 bits hold.
    uint64_t const uBodyBytes = uint64_t(uStrips) * kuStoredStripBytes + 24 +
                                uint64_t(uVertices) * kuStoredVertexBytes + uint64_t(uIndices) * kuIndexBytes +
                                uint64_t(uTrailing) * 4;
    if (!Fits(xIn, uBodyBytes))
        return Refuse(uHash, "%u strips, %u vertices, %u indices and %u blocks pass the entry", uStrips, uVertices,
                      uIndices, uTrailing);

    std::unique_ptr<Tolva_RUVO_Skin> pxSkin(new (std::nothrow) Tolva_RUVO_Skin);
    if (!pxSkin)
        return Refuse(uHash, "no memory");
    // Strips grow as they arrive: a count that passes an unbounded stream
    // allocates nothing.
    std::vector<Tolva_RUVO_Skin_Strip>& rxStrips = pxSkin->m_axStrips;
    // A strip stores only its index count, so its first index is the sum of the counts before it:
    // counts of 300, 150 and 60 start at 0, 300 and 450. The sum is kept in 64 bits so that it
    // cannot wrap before it is compared with uIndices.
    uint64_t uFirstIndex = 0;
    for (uint32_t uStrip = 0; uStrip < uStrips && xIn.IsOk(); ++uStrip)
    {
        Tolva_RUVO_Skin_Strip& rxStrip = rxStrips.emplace_back();
        uint32_t uDropped = 0;
        // These reads are not tested one by one; a failed one ends the loop through IsOk.
        xIn.Read(rxStrip.m_uMaterialHash);
        xIn.Read(rxStrip.m_uSecondMaterialHash);
        xIn.Read(rxStrip.m_uIndexCount);
        xIn.Read(rxStrip.m_iElement);
        xIn.Read(rxStrip.m_uReserved);
        // The sixth value is read past and not kept.
        xIn.Read(uDropped);
        // A sum too large for 32 bits would be cut here, but such a record is refused below
        // because uIndices itself has 32 bits.
        rxStrip.m_uFirstIndex = static_cast<uint32_t>(uFirstIndex);
        uFirstIndex += rxStrip.m_uIndexCount;
    }
    float afUnpack[6] = {};
    if (!xIn.ReadBytes(afUnpack, sizeof afUnpack))
        return Refuse(uHash, "strips cut short");
    // Strips may leave indices unused, but drawing more than uIndices would run past the end of
    // the index buffer.
    if (uFirstIndex > uIndices)
        return Refuse(uHash, "strips draw %llu indices of %u", static_cast<unsigned long long>(uFirstIndex), uIndices);

    std::vector<unsigned char> axVertices;
    std::vector<uint16_t> ausIndices;
    if (!ReadVertices(xIn, uVertices, axVertices) || !ReadIndices(xIn, uIndices, ausIndices))
        return Refuse(uHash, "vertices or indices cut short");
    // An index at or beyond uVertices would make the GPU read outside the vertex buffer. With 100
    // vertices, 99 passes and 100 is refused.
    for (uint32_t u = 0; u < uIndices; ++u)
        if (ausIndices[u] >= uVertices)
            return Refuse(uHash, "index %u names vertex %u of %u", u, ausIndices[u], uVertices);
    for (uint32_t uBlock = 0; uBlock < uTrailing; ++uBlock)
    {
        uint32_t uWords = 0;
        // The contents are skipped, not kept. 0x3FFFFFFF words is the largest count whose byte
        // size, 0xFFFFFFFC, still fits the 32 bit product passed to Skip.
        if (!xIn.Read(uWords) || uWords > 0x3FFFFFFFu || !Fits(xIn, uint64_t(uWords) * 4) || !xIn.Skip(uWords * 4))
            return Refuse(uHash, "trailing block %u passes the entry", uBlock);
    }

    pxSkin->m_uVertexCount = uVertices;
    pxSkin->m_uIndexCount = uIndices;
    // One entry per strip, holding a slot for each layer and for each setting of the override
    // flag, as GetStripMaterial indexes it. The number of entries has to match m_axStrips.
    std::unique_ptr<MaterialCacheEntry[]> pxCache(new (std::nothrow) MaterialCacheEntry[uStrips ? uStrips : 1]);
    if (!pxCache)
        return Refuse(uHash, "no memory for %u strips", uStrips);
    // Looked up once and put in each slot under hash 0, so that no slot starts undefined. The
    // strips' own materials come in later, through GetStripMaterial.
    Material const pxDefault = Tolva_MaterialResponse_System::GetMaterialByHashID(0, true);
    for (uint32_t u = 0; u < uStrips; ++u)
        for (auto& raxLayer : pxCache[u].m_axSlots)
            for (Tolva_MaterialCacheSlot& rxSlot : raxLayer)
                rxSlot.Reset(0, pxDefault);
    pxSkin->m_pxMaterialCache = std::move(pxCache);

    Tolva_RUVO_SkinUnpackConsts& rxUnpack = pxSkin->m_xUnpackConsts;
    // Two copies and not one of 24 bytes, since the triples are separate members and the structure
    // may have padding between them.
    std::memcpy(rxUnpack.m_afFirst, afUnpack, 3 * sizeof(float));
    std::memcpy(rxUnpack.m_afSecond, afUnpack + 3, 3 * sizeof(float));
    // The constants have to be complete by now, because the buffer takes its contents when it is
    // constructed.
    pxSkin->m_pxUnpackBuffer.reset(
        new mtl::ImmutableConstantBuffer<Tolva_RUVO_SkinUnpackConsts>(*Tolva_RUVO::GetDevice(), rxUnpack));
    // Marked for tools that look at recorded frames, as the frame constants are.
    if (MTL::Buffer* const pxShared = pxSkin->m_pxUnpackBuffer->GetBuffer())
        pxShared->addDebugMarker("Tolva_RUVO_SkinUnpackConstants", pxSkin->m_pxUnpackBuffer->GetOffset(),
                                 sizeof(Tolva_RUVO_SkinUnpackConsts));

    // CPU copies only for a skin whose hierarchy has no auxiliary records.
    Tolva_Hierarchy_Skin const* const pxHierarchy = Tolva_Animation_System::GetSkin(uHash);
    bool const bCPUCopies = pxHierarchy && pxHierarchy->m_iNumRecords == 0;
    // Without CPU copies both device buffers are made. If a copy cannot be allocated, the record
    // is filed without that copy and without the matching device buffer, so users have to test
    // both for null.
    bool bMakeVertexBuffer = true, bMakeIndexBuffer = true;
    if (bCPUCopies)
    {
        pxSkin->m_pucCPUVertices.reset(new (std::nothrow) unsigned char[axVertices.size() ? axVertices.size() : 1]);
        if (pxSkin->m_pucCPUVertices)
            std::memcpy(pxSkin->m_pucCPUVertices.get(), axVertices.data(), axVertices.size());
        else
            bMakeVertexBuffer = false;
        pxSkin->m_pusCPUIndices.reset(new (std::nothrow) uint16_t[uIndices ? uIndices : 1]);
        if (pxSkin->m_pusCPUIndices)
            std::memcpy(pxSkin->m_pusCPUIndices.get(), ausIndices.data(), size_t(uIndices) * kuIndexBytes);
        else
            bMakeIndexBuffer = false;
    }
    // When the index buffer fails after the vertex buffer was made, pxSkin releases the vertex
    // buffer on the way out.
    if ((bMakeVertexBuffer && !MakeBuffer(mtl::ResourceType::VertexBuffer, axVertices.data(), axVertices.size(),
                                          pxSkin->m_pxVertexBuffer)) ||
        (bMakeIndexBuffer && !MakeBuffer(mtl::ResourceType::IndexBuffer, ausIndices.data(),
                                         uint64_t(uIndices) * kuIndexBytes, pxSkin->m_pxIndexBuffer)))
        return Refuse(uHash, "no memory for its buffers");

    if (!s_xSkins.AddResource(uHash, pxSkin.get()))
        return Refuse(uHash, "no memory to file it");
    // The set owns the record only once AddResource has succeeded. Releasing earlier would leak it
    // on failure, and not releasing would delete a record that the set still holds.
    pxSkin.release();
    return true;
}

// Pointers obtained from Get must not be used after this.
void Tolva_RUVO_Skin::Reset() { s_xSkins.DestroyAllResourceBanks(); }

Tolva_RUVO_Skin* Tolva_RUVO_Skin::Get(uint32_t uHash) { return s_xSkins.GetResource(uHash); }

uint32_t Tolva_RUVO_Skin::GetBankMask(uint32_t uHash) { return s_xSkins.GetBankMask(uHash); }

uint32_t Tolva_RUVO_Skin::GetNumSkins() { return s_xSkins.GetNumEntries(); }

// Copies hashes in strip order, repeats included. A result equal to uCapacity can mean that the
// list was cut short.
uint32_t Tolva_RUVO_Skin::GetMaterials(uint32_t uCapacity, uint32_t* puOut) const
{
    uint32_t uCount = 0;
    // The visitor writes before it compares, so with a capacity of 0 it would store one hash,
    // count to 1, never equal 0 and keep writing.
    if (uCapacity == 0)
        return 0;
    Tolva_RUVO_Skin_Renderer_Local::ForEachMaterial(m_axStrips, [&](uint32_t uHash) {
        puOut[uCount++] = uHash;
        return uCount == uCapacity;
    });
    return uCount;
}

// True means that the functor accepted a hash and ended the walk there. False covers both a skin
// without materials and one where none was accepted.
bool Tolva_RUVO_Skin::TraverseMaterials(Tolva_RUVO_Skin_Material_Functor& rxFunctor) const
{
    return Tolva_RUVO_Skin_Renderer_Local::ForEachMaterial(m_axStrips, [&](uint32_t uHash) { return rxFunctor(uHash); });
}

// Resolves the strip's hash through its cache slot, which gets the hash and a lookup to call.
// Requests with and without overrides use different slots, since the same hash can give a
// different material for each and they would otherwise displace one another.
Tolva_RUVO_Skin::Material Tolva_RUVO_Skin::GetStripMaterial(uint32_t uStrip, uint32_t uLayer, bool bRespectOverrides)
{
    // Null for a strip or layer out of range, which ShouldRenderStripMaterial then turns down.
    if (uStrip >= m_axStrips.size() || uLayer > 1)
        return nullptr;
    Tolva_RUVO_Skin_Strip const& rxStrip = m_axStrips[uStrip];
    uint32_t const uHash = uLayer ? rxStrip.m_uSecondMaterialHash : rxStrip.m_uMaterialHash;
    return m_pxMaterialCache[uStrip].m_axSlots[uLayer][bRespectOverrides ? 1 : 0].Get(uHash, [bRespectOverrides](uint32_t u) {
        return Tolva_MaterialResponse_System::GetMaterialByHashID(u, bRespectOverrides);
    });
}

Tolva_RUVO_Skin::Material Tolva_RUVO_Skin::GetStripMaterial(uint32_t uStrip, uint32_t uLayer,
                                                             Tolva_Animation const& rxAnimation)
{
    return GetStripMaterial(uStrip, uLayer, rxAnimation.GetRespectMaterialOverrides());
}

// ---------------------------------------------------------------------------
// The renderer's queries.

bool Tolva_RUVO_Skin_Renderer::ReadFromChunkStream(char const* szName, Tolva_Chunk_Stream& rxStream,
                                                   uint32_t uVersion, uint32_t)
{
    // The name's hash becomes the record's key. GetSkin finds the record only through a hierarchy
    // skin whose m_uNameHash is the same value.
    return Tolva_RUVO_Skin::CreateSkinFromChunkStream(Tolva_GetHashID(szName ? szName : ""), rxStream, uVersion);
}

Tolva_RUVO_Skin* Tolva_RUVO_Skin_Renderer::GetSkin(Tolva_Hierarchy_Skin const* pxSkin)
{
    return pxSkin ? Tolva_RUVO_Skin::Get(pxSkin->m_uNameHash) : nullptr;
}

uint32_t Tolva_RUVO_Skin_Renderer::GetMaterials(Tolva_Hierarchy_Skin const* pxSkin, uint32_t uCapacity,
                                                uint32_t* puOut)
{
    Tolva_RUVO_Skin const* const pxRecord = GetSkin(pxSkin);
    return pxRecord ? pxRecord->GetMaterials(uCapacity, puOut) : 0;
}

bool Tolva_RUVO_Skin_Renderer::TraverseMaterials(Tolva_Hierarchy_Skin const* pxSkin,
                                                 Tolva_RUVO_Skin_Material_Functor& rxFunctor)
{
    Tolva_RUVO_Skin const* const pxRecord = GetSkin(pxSkin);
    return pxRecord && pxRecord->TraverseMaterials(rxFunctor);
}

bool Tolva_RUVO_Skin_Renderer::AnyMaterialMatchesProperty(Tolva_Hierarchy_Skin const* pxSkin,
                                                          bool (*pfnPredicate)(uint32_t))
{
    // Adapts the plain function pointer to the functor interface, so the search shares the walk in
    // ForEachMaterial and stops at the first match.
    struct Wrap final : Tolva_RUVO_Skin_Material_Functor
    {
        bool (*m_pfn)(uint32_t);
        explicit Wrap(bool (*pfn)(uint32_t)) : m_pfn(pfn) {}
        bool operator()(uint32_t uHash) override { return m_pfn(uHash); }
    } xWrap(pfnPredicate);
    // The predicate is tested first because Wrap calls it without checking for null.
    return pfnPredicate && TraverseMaterials(pxSkin, xWrap);
}

// ---------------------------------------------------------------------------
// The hierarchy skin's hooks.

unsigned int Tolva_Hierarchy_Skin::Platform_GetNumberOfRenderPackets() const
{
    // One packet per strip, including strips that are empty or hidden at the moment.
    Tolva_RUVO_Skin const* const pxRecord = Tolva_RUVO_Skin::Get(m_uNameHash);
    return pxRecord ? pxRecord->GetStripCount() : 0u;
}

unsigned int Tolva_Hierarchy_Skin::Platform_GetMaterials(unsigned int uCapacity, unsigned int* puOut) const
{
    return Tolva_RUVO_Skin_Renderer::GetMaterials(this, uCapacity, puOut);
}

bool Tolva_Hierarchy_Skin::Platform_AnyMaterialMatchesProperty(bool (*pfnPredicate)(unsigned int)) const
{
    return Tolva_RUVO_Skin_Renderer::AnyMaterialMatchesProperty(this, pfnPredicate);
}

// ---------------------------------------------------------------------------
// Viewport states.

void Tolva_RUVO_Skin_Renderer::Initialise()
{
    InitialiseDirectPath();
    // The first build is done by hand; after that the registered callback repeats it for each
    // resolution change.
    UpdateViewportStates();
    Tolva_RUVO_Graphics::AddResChangeCallback(&UpdateViewportStates);
    Tolva_RUVO_InstancedSkinRenderer::Initialise();
}

void Tolva_RUVO_Skin_Renderer::Shutdown()
{
    // The instanced renderer was started last and goes down first.
    Tolva_RUVO_InstancedSkinRenderer::Shutdown();
    ShutdownDirectPath();
    Tolva_RUVO_StateBlockManager::DestroyResource(0, g_uSkyboxObjViewportIndex);
    Tolva_RUVO_StateBlockManager::DestroyResource(0, g_uMRTObjViewportIndex);
    // RebuildViewportState destroys whatever index it is given, so a later Initialise must not
    // find the indices of states that are already gone.
    g_uSkyboxObjViewportIndex = g_uMRTObjViewportIndex = kuNoViewportState;
}

void Tolva_Hierarchy_System::Platform_Initialise() { Tolva_RUVO_Skin_Renderer::Initialise(); }
void Tolva_Hierarchy_System::Platform_Reset() { Tolva_RUVO_Skin_Renderer::Reset(); }
void Tolva_Hierarchy_System::Platform_Shutdown() { Tolva_RUVO_Skin_Renderer::Shutdown(); }

void Tolva_RUVO_Skin_Renderer::UpdateViewportStates()
{
    using namespace Tolva_RUVO_Skin_Renderer_Local;
    uint32_t uScaledWidth = 0, uScaledHeight = 0;
    Tolva_RUVO_Graphics::GetRenderSize(uScaledWidth, uScaledHeight);
    // The states cover the dynamically scaled area: a render width of 1920 at a scale of 0.75
    // gives 1440.
    float const fWidth = Tolva_RUVO_DRS::GetScaleWidth() * static_cast<float>(uScaledWidth);
    float const fHeight = Tolva_RUVO_DRS::GetScaleHeight() * static_cast<float>(uScaledHeight);
    // Both states share one rectangle and differ only in depth range. A depth of 0.5 becomes
    // 0.9995 in the first and stays 0.5 in the second, so sky objects are squeezed into the last
    // thousandth of the range.
    RebuildViewportState(g_uSkyboxObjViewportIndex, fWidth, fHeight, 0.999f, 1.0f);
    RebuildViewportState(g_uMRTObjViewportIndex, fWidth, fHeight, 0.0f, 1.0f);
}
