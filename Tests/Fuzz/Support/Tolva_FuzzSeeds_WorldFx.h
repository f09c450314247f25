#pragma once
// Seeds of the worldfx_chunks harness (see Fuzz_worldfx_chunks.cpp), written
// through the seed writer's Put.
#include <vector>

namespace Tolva_FuzzSeeds_WorldFx
{
typedef void (*PutFunction)(char const* szHarness, char const* szName, std::vector<unsigned char> const& axBytes);
void Write(PutFunction pfnPut);
} // namespace Tolva_FuzzSeeds_WorldFx
