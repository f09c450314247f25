#pragma once
// The world samples of the content set: a level archive with texture,
// material, particle-effect and sky chunks, a companion archive it loads by
// reference and the shared archive its shared references point into.
//
// Threads: the builder's main thread.
#include <string>

namespace Tamber4_WorldSamples
{
// Writes samples/level.tlx, samples/level_extra.tlx and Misc/Shared.tlx below root.
bool Write(std::string const& root);
// Loads them back through the engine's handlers (with the file layer over
// root); answers the number of failures.
int Check();
} // namespace Tamber4_WorldSamples
