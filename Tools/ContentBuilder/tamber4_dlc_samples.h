#pragma once
// Sample downloadable content in "DLCData/": a header archive describing one
// item blueprint and an asset archive with one texture and its
// texture-streaming index, read by the start-up's header pass and the
// front end's asset pass.
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_DLCSamples
{
constexpr char const* kszHeaderArchive = "DLCData/Tamber4_SamplePack_header.tlx";
constexpr char const* kszAssetArchive = "DLCData/Tamber4_SamplePack.tlx";
constexpr char const* kszAssetIndex = "DLCData/Tamber4_SamplePack.tts";
constexpr unsigned int kuItemType = 0x818AD146u; // "ItemTypes"

bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)));
} // namespace Tamber4_DLCSamples
