#pragma once
// The sample level's dialogue, interface and physics chunks: dialogue
// records, file information with a sound-bank companion, a font and its
// kerning, a menu page, sequence and texts, a collision mesh and a ragdoll.
// Written into the level by the world samples and checked after it loads.
//
// Threads: the builder's main thread.
#include <functional>
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_InterfaceSamples
{
void Write(Tolva_Chunk_Stream& out);
// The menu page "SampleMenu" alone (Write writes it; the running sample
// level carries it too, so that the menu step shows its bindings).
void WriteMenuPage(Tolva_Chunk_Stream& out);
// The companion archives the level names (its sound bank, the menu texts).
bool WriteCompanions(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)));
// Hands each expectation about the loaded level to Expect (true: it holds).
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_InterfaceSamples
