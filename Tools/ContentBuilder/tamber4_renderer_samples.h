#pragma once
// The sample renderer data file ("Misc/chunkedliradata_ios.tlx" below the
// content root): a vertex, a pixel and a compute shader (libraries of the
// Metal stand-in), a vertex layout, states, a root signature with its table
// and users, a graphics and a compute pipeline.
//
// Threads: the builder's main thread.
#include <string>

namespace Tamber4_RendererSamples
{
bool Write(std::string const& rszRoot);
// Reads it back; answers the number of failures.
int Check(std::string const& rszRoot);
} // namespace Tamber4_RendererSamples
