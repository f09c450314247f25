/*
 * Turns one decal on a skinned model into triangles in the shared rings and draws them. Process
 * moves an instance on by state: one call clips each skin slot into a StateResult, a later one
 * copies those results into the rings and keeps a StateFinal per placed block. Render then draws
 * from the StateFinals, each of which can take the blocks of following instances into its own draw
 * call. Ring space is given back by count from the oldest end, so instances with blocks have to go
 * in list order.
 */
#include "Tolva/Apple/Decals/Tolva_Platform_SkinDecal_Instance.h"

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_DecalVertexCache.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <algorithm>

namespace
{
using System = Tolva_Platform_ObjectDecal_System;

struct DecalConstants
{
    float m_afWords[8];
};
static_assert(sizeof(DecalConstants) == 32);

// One block serves every skin decal draw: StateFinal::Render updates it, fills the words and then
// passes it to BindDecalMaterial, in that order.
mtl::DynamicConstantBuffer<DecalConstants> g_xDecalConstants;

void ToHalves(Tolva_Vector_3 const& rxV, uint16_t auOut[3])
{
    auOut[0] = Tolva_FloatToHalf(rxV.x);
    auOut[1] = Tolva_FloatToHalf(rxV.y);
    auOut[2] = Tolva_FloatToHalf(rxV.z);
}

// A world direction in the space whose rows are rxWorld's axes.
Tolva_Vector_3 ToModelSpace(Tolva_AMatrix4x4 const& rxWorld, Tolva_Vector_3 const& rxDirection)
{
    // Dotting with each row multiplies by the transpose, which undoes a rotation without computing
    // an inverse. Translation plays no part, as this is a direction. With row 0 = (0, 1, 0), the
    // world direction (0, 1, 0) becomes x = 1.
    Tolva_AVector3 const xD(rxDirection);
    return Tolva_Vector_3(rxWorld.row[0].GetXYZ().Dot(xD), rxWorld.row[1].GetXYZ().Dot(xD),
                          rxWorld.row[2].GetXYZ().Dot(xD));
}
}  // namespace

bool Tolva_Platform_SkinDecal_Instance::StateResult::AddDecal(Tolva_DecalClipVertex const* pxPolygon, uint32_t uCount,
                                                              uint16_t const auAxisU[3], uint16_t const auAxisV[3],
                                                              float fCreationTime)
{
    // Too few vertices for a triangle counts as success, because false tells the caller that the
    // slot is full and ends it.
    if (uCount < 3)
        return true;
    // A strip of n vertices holds n - 2 triangles, so 5 vertices need 9 indices. The test above
    // keeps the unsigned subtraction from wrapping.
    uint32_t const uNewIndices = 3 * (uCount - 2);
    // Both limits are tested before the first write, so a refused polygon leaves the counts and
    // arrays as they were.
    if (m_uIndexCount + uNewIndices > kuMaxIndices || m_uVertexCount + uCount > kuMaxVertices)
        return false;
    // Indices count from the start of this result's own array; CalculateDecalFinal shifts them
    // once the place in the vertex ring is known.
    uint32_t const uFirst = m_uVertexCount;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Tolva_DecalClipVertex const& rxIn = pxPolygon[u];
        Tolva_Platform_SkinDecal_Vertex& rxOut = m_axVertices[m_uVertexCount++];
        rxOut.m_afPosition[0] = rxIn.m_xLocal.x;
        rxOut.m_afPosition[1] = rxIn.m_xLocal.y;
        rxOut.m_afPosition[2] = rxIn.m_xLocal.z;
        rxOut.m_fOne = 1.0f;
        std::copy(auAxisU, auAxisU + 3, rxOut.m_auAxisU);
        rxOut.m_auAxisU[3] = 0;
        std::copy(auAxisV, auAxisV + 3, rxOut.m_auAxisV);
        rxOut.m_auAxisV[3] = 0;
        ToHalves(rxIn.m_xNormal, rxOut.m_auNormal);
        rxOut.m_auNormal[3] = 0;
        rxOut.m_auUV[0] = Tolva_FloatToHalf(rxIn.m_fU);
        rxOut.m_auUV[1] = Tolva_FloatToHalf(rxIn.m_fV);
        rxOut.m_auBone[0] = rxIn.m_uBone;
        rxOut.m_auBone[1] = rxOut.m_auBone[2] = rxOut.m_auBone[3] = 0;
        rxOut.m_fCreationTime = fCreationTime;
    }
    for (uint32_t u = 0; u + 2 < uCount; ++u)
    {
        uint16_t const uA = uint16_t(uFirst + u), uB = uint16_t(uFirst + u + 1), uC = uint16_t(uFirst + u + 2);
        // Winding alternates along a strip, so odd triangles swap their first two corners to face
        // the same way as the even ones. Four vertices from 10 on give 10, 11, 12 and 12, 11, 13.
        bool const bTurned = (u & 1u) != 0;
        m_auIndices[m_uIndexCount++] = bTurned ? uB : uA;
        m_auIndices[m_uIndexCount++] = bTurned ? uA : uB;
        m_auIndices[m_uIndexCount++] = uC;
    }
    return true;
}

Tolva_Platform_SkinDecal_Instance::StateFinal::~StateFinal()
{
    // The rings outlive every instance unless the renderer side was shut
    // down (or started again) first; then there is nothing to give back to.
    if (!HasCurrentRings())
        return;
    // FreeOldest is told a count and no position, so these must be the oldest blocks in their
    // rings; otherwise the space of another instance would be given back.
    m_pxVertexRing->FreeOldest(m_uVertexCount);
    m_pxIndexRing->FreeOldest(m_uIndexCount);
}

bool Tolva_Platform_SkinDecal_Instance::StateFinal::HasCurrentRings() const
{
    // The generation is what proves the pointers usable: after a shutdown they are still non-null
    // but point at rings that are gone. Test this before following either of them.
    return m_uGeneration == System::GetGeneration() && m_pxVertexRing && m_pxIndexRing;
}

Tolva_Platform_SkinDecal_Instance::Tolva_Platform_SkinDecal_Instance(
    Tolva_ObjectDecal_CreationParams const& rxParams)
    : Tolva_ObjectDecal_Instance(rxParams), m_pxInit(std::make_unique<StateInit>(rxParams))
{
}

Tolva_Platform_SkinDecal_Instance::~Tolva_Platform_SkinDecal_Instance() = default;

void Tolva_Platform_SkinDecal_Instance::Process()
{
    switch (GetState())
    {
    case keStateInitial:
        CalculateDecalResult();
        break;
    case keStateResultCalculated:
    {
        if (IsCancelled())
        {
            // The final state is set before Release, and nothing of the instance is touched
            // afterwards. The results are dropped without ever reaching the rings.
            SetState(keStateFinal);
            Release();
            return;
        }
        bool bAnyFinal = false;
        for (uint32_t u = 0; u < kuSlots; ++u)
            if (m_apxResults[u])
            {
                // This can leave the slot without a StateFinal, when no ring is available or no
                // room could be made, hence the check that follows.
                CalculateDecalFinal(u);
                bAnyFinal |= m_apxFinals[u] != nullptr;
            }
        SetState(keStateFinal);
        if (!bAnyFinal)
            Release();
        break;
    }
    default:
        break;
    }
}

// Triangles are posed with the bones and world matrix from the creation parameters and clipped in
// world space, but the vertices kept are the local ones, so the decal can follow later poses. It
// runs once, since it gives up m_pxInit at the end.
void Tolva_Platform_SkinDecal_Instance::CalculateDecalResult()
{
    Tolva_ObjectDecal_CreationParams const& rxParams = m_pxInit->m_xParams;
    Tolva_Decal_DecalTriClipper const xClipper(rxParams.m_xBox);
    uint16_t auAxisU[3], auAxisV[3];
    ToHalves(ToModelSpace(rxParams.m_xWorld, rxParams.m_xBox.m_xAxisU), auAxisU);
    ToHalves(ToModelSpace(rxParams.m_xWorld, -rxParams.m_xBox.m_xAxisV), auAxisV);
    bool const bCull = System::ShouldBackFaceCull();
    float const fCreationTime = GetCreationTime();

    Tolva_DecalVertexCache xCache;
    Tolva_DecalClipVertex axPolygon[Tolva_Decal_DecalTriClipper::kuMaxPolyVertices];
    for (uint32_t uSlot = 0; uSlot < kuSlots; ++uSlot)
    {
        Tolva_DecalSkinSource const* const pxSkin = rxParams.m_apxSkins[uSlot];
        if (!pxSkin || !pxSkin->m_pxVertices || !pxSkin->m_uVertexCount || !pxSkin->m_pxStrips)
            continue;
        xCache.LoadSkin(*pxSkin);
        // Matches no usable bone, so the first accepted triangle of each skin sets the cache's
        // matrix afresh.
        uint32_t uBone = 0xFFFFFFFFu;
        bool bSlotFull = false;
        for (uint32_t uStrip = 0; uStrip < pxSkin->m_uStripCount && !bSlotFull; ++uStrip)
        {
            Tolva_DecalSkinStrip const& rxStrip = pxSkin->m_pxStrips[uStrip];
            if (!rxStrip.m_puIndices)
                continue;
            // Indices are read as separate triangles, three at a time, and a remainder is ignored:
            // 100 indices give 33 triangles.
            for (uint32_t uTri = 0; uTri < rxStrip.m_uIndexCount / 3 && !bSlotFull; ++uTri)
            {
                uint16_t const* const puTri = rxStrip.m_puIndices + 3 * uTri;
                if (puTri[0] >= pxSkin->m_uVertexCount || puTri[1] >= pxSkin->m_uVertexCount ||
                    puTri[2] >= pxSkin->m_uVertexCount)
                    continue;   // names a vertex the skin does not have
                // The first bone of the first corner poses the whole triangle, even where the
                // other corners name different bones.
                uint32_t const uTriBone = pxSkin->m_pxVertices[puTri[0]].m_auBones[0];
                if (uTriBone >= rxParams.m_xBones.size())
                    continue;   // no transform for that bone
                if (uTriBone != uBone)
                {
                    // Bone first, then world. The matrix must be set before the fetches below,
                    // which deliver world positions, and is only changed when the bone does.
                    xCache.SetMatrix(rxParams.m_xBones[uTriBone] * rxParams.m_xWorld);
                    uBone = uTriBone;
                }
                Tolva_DecalClipVertex const axTri[3] = {xCache.Fetch(puTri[0]), xCache.Fetch(puTri[1]),
                                                        xCache.Fetch(puTri[2])};
                Tolva_Vector_3 xNormal =
                    (axTri[1].m_xWorld - axTri[0].m_xWorld).Cross(axTri[2].m_xWorld - axTri[0].m_xWorld);
                // A triangle without area has a zero cross product; normalising that would divide
                // by zero.
                if (xNormal.MagnitudeSqd() > 0.0f)
                    xNormal.Normalise();
                if (bCull && !xClipper.Faces(xNormal))
                    continue;
                uint32_t const uCount = xClipper.ClipPoly(axTri, xNormal, axPolygon);
                if (uCount < 3)
                    continue;
                // Made only once a polygon survives clipping, as a result takes about 59 KB (1,024
                // vertices of 52 bytes plus 3,072 indices of 2). A null entry tells Process that
                // the decal missed this slot.
                if (!m_apxResults[uSlot])
                {
                    m_apxResults[uSlot] = std::make_unique<StateResult>();
                    m_apxResults[uSlot]->m_uMaterialID = rxParams.m_uMaterialID;
                }
                // Polygons added before the limit was met stay in the result, so a decal that is
                // too large is cut short and not lost.
                bSlotFull = !m_apxResults[uSlot]->AddDecal(axPolygon, uCount, auAxisU, auAxisV, fCreationTime);
            }
        }
    }
    // rxParams refers into m_pxInit, so this has to follow its last use. The state changes last,
    // when the results are complete, because Process reads them on the strength of it.
    m_pxInit.reset();
    SetState(keStateResultCalculated);
}

void Tolva_Platform_SkinDecal_Instance::CalculateDecalFinal(uint32_t uSlot)
{
    // Taking ownership here frees the result on every way out, including the returns that place
    // nothing.
    std::unique_ptr<StateResult> const pxResult = std::move(m_apxResults[uSlot]);
    System::VertexRing* const pxVertices = System::GetVertexRing();
    System::IndexRing* const pxIndices = System::GetIndexBuffer(GetAnimation(), uSlot);
    if (!pxResult || !pxVertices || !pxIndices)
        return;
    uint32_t const uV = pxResult->m_uVertexCount, uI = pxResult->m_uIndexCount;
    uint32_t uVertexAt = 0, uIndexAt = 0;
    // Asks both rings and notes the positions. Placing waits until both have room, so neither ring
    // ends up with a block whose partner is missing.
    auto HasRoom = [&] { return pxVertices->FindRoom(uV, uVertexAt) && pxIndices->FindRoom(uI, uIndexAt); };
    // A released head may have used another index ring, so one eviction need not be enough. The
    // loop stops at this instance, which must not release itself here, and at a head that is not
    // final yet.
    while (!HasRoom() && s_pxFirst && s_pxFirst != this && s_pxFirst->GetState() == keStateFinal)
        s_pxFirst->Release();
    if (!HasRoom())
        return;
    pxVertices->Place(uV, uVertexAt);
    pxIndices->Place(uI, uIndexAt);
    std::copy(pxResult->m_axVertices, pxResult->m_axVertices + uV, pxVertices->m_axElements + uVertexAt);
    // Indices become absolute positions in the vertex ring: local index 5 of a block placed at
    // 1,000 becomes 1,005. The highest position, 32,767, fits 16 bits.
    for (uint32_t u = 0; u < uI; ++u)
        pxIndices->m_axElements[uIndexAt + u] = uint16_t(pxResult->m_auIndices[u] + uVertexAt);

    auto pxFinal = std::make_unique<StateFinal>();
    pxFinal->m_pxIndexRing = pxIndices;
    pxFinal->m_pxVertexRing = pxVertices;
    pxFinal->m_uIndexStart = uIndexAt;
    pxFinal->m_uVertexStart = uVertexAt;
    pxFinal->m_uIndexCount = uI;
    pxFinal->m_uVertexCount = uV;
    pxFinal->m_uMaterialID = pxResult->m_uMaterialID;
    pxFinal->m_uGeneration = System::GetGeneration();
    m_apxFinals[uSlot] = std::move(pxFinal);
}

bool Tolva_Platform_SkinDecal_Instance::IsSafeToDeleteOutOfOrder() const
{
    // Before the final state the instance may still be about to take ring blocks.
    if (GetState() != keStateFinal)
        return false;
    for (std::unique_ptr<StateFinal> const& rpxFinal : m_apxFinals)
        if (rpxFinal)
            return false;
    return true;
}

uint32_t Tolva_Platform_SkinDecal_Instance::Render()
{
    bool bPrepared = false;
    // Starts at the maximum so that the first slot's answer replaces it; slots answering 3 and 1
    // give 1.
    uint32_t uSkip = 0xFFFFFFFFu;
    for (uint32_t u = 0; u < kuSlots; ++u)
    {
        if (!m_apxFinals[u] || !m_apxFinals[u]->HasCurrentRings())
            continue;
        if (!bPrepared)
        {
            System::SetupRenderStateForAnimation(GetAnimation());
            bPrepared = true;
        }
        // Following instances are skipped only as far as every slot drew them.
        uSkip = std::min(uSkip, m_apxFinals[u]->Render(u, GetNextInAnimation()));
    }
    // With no slot drawn uSkip still holds its starting maximum, which would make the caller pass
    // over everything.
    return bPrepared ? uSkip : 0;
}

uint32_t Tolva_Platform_SkinDecal_Instance::StateFinal::Render(uint32_t uSlot, Tolva_ObjectDecal_Instance* pxNext) const
{
    mtl::ChildCommandBuffer* const pxChild = System::GetCurrentContext();
    // Blocks of rings that are gone have nothing left to draw.
    if (!pxChild || !HasCurrentRings())
        return 0;
    pxChild->CmdBindSampler(0, {9, 0});

    uint32_t uIndexCount = m_uIndexCount;
    uint32_t uPassed = 0;
    if (System::ShouldBatchRenderCalls())
    {
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        // Joins blocks that lie end to end in the index ring. A block at 0 with 30 indices takes
        // in one at 30 with 6, making 36; a block that wrapped to the ring's start ends the run.
        // Vertex blocks need not adjoin, as the indices are absolute.
        for (Tolva_ObjectDecal_Instance* pxOther = pxNext; pxOther; pxOther = pxOther->GetNextInAnimation())
        {
            if (pxOther->GetState() != keStateFinal)
                break;
            // The cast relies on every instance in an animation's list being of this class.
            StateFinal const* const pxFinal = static_cast<Tolva_Platform_SkinDecal_Instance*>(pxOther)->GetFinal(uSlot);
            if (!pxFinal || !pxFinal->HasCurrentRings())
                break;
            // An expired instance is passed without being drawn. Its indices leave a gap, so a
            // live block behind it no longer continues the run and ends it.
            if (!pxOther->HasExpired(fNow))
            {
                if (pxFinal->m_pxIndexRing != m_pxIndexRing || pxFinal->m_pxVertexRing != m_pxVertexRing ||
                    pxFinal->m_uIndexStart != m_uIndexStart + uIndexCount || pxFinal->m_uMaterialID != m_uMaterialID)
                    break;
                uIndexCount += pxFinal->m_uIndexCount;
            }
            ++uPassed;
        }
    }

    Tolva_ObjectDecal_Material const* const pxDecalMaterial = Tolva_ObjectDecal_System::GetMaterial(m_uMaterialID);
    Tolva_MaterialResponse const* const pxMaterial =
        pxDecalMaterial ? Tolva_MaterialResponse_System::GetMaterial(pxDecalMaterial->m_uMaterialHash) : nullptr;
    if (!pxMaterial)
        return uPassed;
    // Blend mode 2 with texture slot 1 empty (-1) picks entry 1 + 2 = 3; any other mode with the
    // slot filled picks 0.
    mtl::Pipeline const* const pxPipeline =
        System::GetPipeline(System::GetPipelineIndex(pxMaterial->GetBlendMode() == 2, pxMaterial->m_aiTextureSlots[1] != -1));
    DecalConstants* const pxConstants = g_xDecalConstants.Update(*pxChild);
    if (!pxConstants)
        return uPassed;   // no uniform memory left: reported by the command buffer
    System::FillDecalConstants(*pxDecalMaterial, Tolva_Timers::GetLocalScaledTime(), pxConstants->m_afWords);
    System::BindDecalMaterial(g_xDecalConstants, pxPipeline, *pxMaterial);
    if (Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback)
        Tolva_MaterialResponse_System::s_pfnMaterialProjectContextCallback(pxMaterial->GetProjectWord(), 0xFFFFFFFFu);
    if (mtl::Buffer* const pxVertexBuffer = System::GetVertexBufferIndex())
        pxChild->CmdSetVertexBuffer(*pxVertexBuffer, 0);
    // The ring's number selects the GPU copy that matches it.
    if (mtl::Buffer* const pxIndexBuffer = System::GetIndexBufferIndex(m_pxIndexRing ? m_pxIndexRing->m_uNumber : 0))
        pxChild->CmdSetIndexBuffer(*pxIndexBuffer);
    pxChild->CmdSetIndexRange(m_uIndexStart, uIndexCount);
    // No vertex offset is needed, since the indices already count from the start of the ring.
    pxChild->CmdSetVertexRange(0, 0);
    pxChild->CmdDraw(1);
    return uPassed;
}
