#pragma once
// The projector lights' pipelines of the sample renderer data file: each
// lighting role (outside, stencil tested and inside, the spot lights' three)
// in the eight slots of its permutations (textures, second texture, shadow),
// and the stencil mark in one, over the unit cube's three-float vertex,
// adding onto the lighting target.
//
// Threads: the builder's main thread.
#include <vector>

struct Tolva_RUVO_DataFile_Pipeline;

namespace Tamber4_ProjectorLightSamples
{
void AddPipelines(std::vector<Tolva_RUVO_DataFile_Pipeline>& raxPipelines);
} // namespace Tamber4_ProjectorLightSamples
