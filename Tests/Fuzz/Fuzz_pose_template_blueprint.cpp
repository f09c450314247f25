// Pose templates from blueprint records: the input is one blueprint record
// (no names). An accepted blueprint is made into a template, whose chains
// must hold one record per list entry, and the template is applied in angle and marker mode to a six-bone skin whose
// store is smaller than some of the bones the data may name.
// Seeds: blueprints written with their own writer (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(pData, static_cast<unsigned int>(uSize));
    Tolva_Blueprint xBlueprint;
    if (!xBlueprint.ReadFromChunkStream(xIn, false))
        return 0;
    Tolva_Animation_PoseTemplate xTemplate;
    xTemplate.InitialiseFromBlueprint(xBlueprint);
    if (xTemplate.m_axPrimaryChain.size() != xBlueprint.CountEnumeratedParameters(Tolva_Animation_PoseTemplate::kuPrimaryChainHash, 2) ||
        xTemplate.m_axSecondaryChain.size() != xBlueprint.CountEnumeratedParameters(Tolva_Animation_PoseTemplate::kuSecondaryChainHash, 2))
        __builtin_trap();
    Tolva_Hierarchy_Skin xSkin;
    xSkin.Initialise(0, 6);
    for (int i = 0; i < 6; ++i)
    {
        xSkin.m_piParents[i] = i - 1;
        xSkin.m_pxRestPose[i] = {{0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    xSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 5u, 0x1234u}}, 1);
    for (int iMode = 0; iMode < 2; ++iMode)
    {
        Tolva_Hierarchy_Tween xTween;
        xTween.SetNumberOfBones(4);
        for (unsigned int u = 0; u < 4; ++u)
        {
            xTween.GetBoneData()[u] = {{0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
            xTween.SetBoneValid(u, true);
        }
        if (iMode == 1)
            xTemplate.m_uPrimaryMarkerHash = xTemplate.m_uSecondaryMarkerHash = 0x1234u;
        xTemplate.UpdateBoneData(&xSkin, &xTween, {0.3f, -1.2f, 0.0f}, {-0.5f, 2.0f, 0.0f}, 0.75f);
    }
    return 0;
}
