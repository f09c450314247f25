/*
 * Appends 49 pipeline entries to the caller's list: six lighting roles with eight identical copies
 * each, then a single stencil mark. ProjectorPipeline fills in them all, and only the role's hash
 * differs.
 */
#include "Tools/ContentBuilder/tamber4_projector_light_samples.h"

#include "Tolva/Apple/Rendering/Tolva_RUVO_ProjectorLights.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

namespace Tamber4_ProjectorLightSamples
{
namespace
{
// A permutation goes up to the second texture's shadowed one (7).
constexpr unsigned int kuProjectorPermutationSlots = 8;

// Shaders, layout and states are given as name hashes only, so they have to match the names those
// entries carry in the data file.
Tolva_RUVO_DataFile_Pipeline ProjectorPipeline(unsigned int uRole)
{
    Tolva_RUVO_DataFile_Pipeline xPipeline;
    xPipeline.m_uHash = uRole;
    xPipeline.m_uRasterState = Tolva_GetHashID("Sample.CullNone");
    xPipeline.m_auBlendStates[0] = Tolva_GetHashID("Sample.Add");
    // Bit 0 turns blending on for the first colour target, the one whose blend state is set in
    // slot 0 above.
    xPipeline.m_xPipeline.m_uBlendEnableBits = 1;
    xPipeline.m_xPipeline.m_uRootSignature = Tolva_GetHashID("Sample.RootSignature");
    xPipeline.m_xPipeline.m_uVertexLayout = Tolva_GetHashID("Sample.VolumeLayout");
    xPipeline.m_xPipeline.m_uVertexShader = Tolva_GetHashID("Sample.VolumeVertex");
    xPipeline.m_xPipeline.m_uPixelShader = Tolva_GetHashID("Sample.VolumePixel");
    xPipeline.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(10, 5); // the lighting target, RGBA16 float
    return xPipeline;
}
} // namespace

void AddPipelines(std::vector<Tolva_RUVO_DataFile_Pipeline>& raxPipelines)
{
    using Projectors = Tolva_RUVO_ProjectorLights;
    // The eight copies of a role share one hash, so nothing but their order in the list tells one
    // permutation from another. New entries should not be put between them.
    for (unsigned int uRole : {Projectors::kuOutsidePipeline, Projectors::kuStencilTestedPipeline, Projectors::kuInsidePipeline,
                               Projectors::kuSpotOutsidePipeline, Projectors::kuSpotStencilTestedPipeline,
                               Projectors::kuSpotInsidePipeline})
        for (unsigned int u = 0; u < kuProjectorPermutationSlots; ++u)
            raxPipelines.push_back(ProjectorPipeline(uRole));
    raxPipelines.push_back(ProjectorPipeline(Projectors::kuStencilMarkPipeline));
}
} // namespace Tamber4_ProjectorLightSamples
