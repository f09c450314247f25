// Animation archives through the chunk loader with the animation system's
// handlers: skins ("HSKN") with their detail levels ("HSKL"), markers
// ("HMPT"), section boxes ("HSBB"), sounds ("HSND") and end ("HSKE"), and
// compressed clips ("HCAN"). What is accepted must hold what sampling and
// mirroring rely on: parents before their bones, tracks inside the key
// arrays with positions wherever they have rotations, finite durations.
// Every accepted clip is then sampled and every skin mirrored.
// Seeds: archives written with the chunks' own writers, a hand-made older
// clip, and the refused shapes (Tolva_FuzzSeeds_Hierarchy.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace Fuzz_hierarchy_chunks_Local
{
namespace
{
void CheckSkin(Tolva_Hierarchy_Skin const& rxSkin)
{
    for (int i = 1; i < rxSkin.m_iNumBones; ++i)
        if (rxSkin.m_piParents[i] >= i || rxSkin.m_piParents[i] < -1)
            __builtin_trap();
    for (int i = 0; i < rxSkin.m_iNumBones; ++i)
    {
        float afRot[4] = {0, 0, 0, 1}, afPos[3] = {};
        rxSkin.ApplyMirroring(i, false, afRot, afPos);
        if (rxSkin.GetMirroredBone(i) < 0 || rxSkin.GetMirroredBone(i) >= rxSkin.m_iNumBones)
            __builtin_trap();
    }
}

void CheckClip(Tolva_Hierarchy_Anim const& rxAnim)
{
    if (!std::isfinite(rxAnim.m_fDuration))
        __builtin_trap();
    for (unsigned int t = 0; t < rxAnim.m_uNumTracks; ++t)
    {
        Tolva_Hierarchy_Anim_Track const& rxTrack = rxAnim.m_pxTracks[t];
        if (rxTrack.m_usNumRotKeys && !rxTrack.m_usNumPosKeys)
            __builtin_trap();
        if (static_cast<unsigned long long>(rxTrack.m_uFirstRotKey) + rxTrack.m_usNumRotKeys > rxAnim.m_uNumRotKeys ||
            static_cast<unsigned long long>(rxTrack.m_uFirstPosKey) + rxTrack.m_usNumPosKeys > rxAnim.m_uNumPosKeys)
            __builtin_trap();
        Tolva_Hierarchy_Anim_Cache_TimeAndIndex xCache;
        if (!rxAnim.PreFillCache(t, xCache))
            continue;
        for (unsigned int k : {0u, 1u, 20000u, 65535u, 300u})
        {
            float afPos[3], afRot[4];
            float const* pfPos = nullptr;
            float const* pfRot = nullptr;
            rxAnim.GetCompressedBonePosQuat(t, k, afPos, afRot);
            rxAnim.SampleCached(t, k, xCache, pfPos, pfRot);
        }
    }
    Tolva_Vector_3 xVelocity, xAxis;
    float fSpeed = 0.0f;
    rxAnim.GetVelocity(nullptr, 0.5f, rxAnim.m_fDuration, &xVelocity, true, true);
    rxAnim.GetAngularVelocity(0.5f, rxAnim.m_fDuration, &xAxis, &fSpeed, false, true);
}
} // namespace
} // namespace Fuzz_hierarchy_chunks_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_hierarchy_chunks_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::WriteBundleFile("fuzz/hierarchy.tlx", pData, uSize);
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_ChunkLoading_System::LoadTolvaFile("fuzz\\hierarchy.tlx");
    Tolva_Animation_System::s_xSkinResourceSet.ForEach([](Tolva_Hierarchy_Skin const& rxSkin) {
        for (Tolva_Hierarchy_Skin const* pxLevel = &rxSkin; pxLevel; pxLevel = pxLevel->m_pxNextLOD)
            CheckSkin(*pxLevel);
    });
    Tolva_Animation_System::s_xAnimResourceSet.ForEach([](Tolva_Hierarchy_Anim const& rxAnim) { CheckClip(rxAnim); });
    Tolva_Animation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Resource_System::Shutdown();
    return 0;
}
