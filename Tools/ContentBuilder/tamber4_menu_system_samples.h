#pragma once
// The menu system's own archives: "GUIMenu\GUIAudio.tlx" (the generic menu
// sound table the menu system loads at start-up) and "GUIMenu\messagebox.gui"
// (the message boxes' shared page "messagebox", loaded with the front end).
//
// Threads: the builder's main thread.
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_MenuSystemSamples
{
// The sound table's hashes, types 0 to 2 (the level's sound bank companion
// replaces the table with its own while the level is loaded).
inline constexpr char const* kaszGenericSounds[3] = {"Menu.Move", "Menu.Accept", "Menu.Back"};
bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)));
} // namespace Tamber4_MenuSystemSamples
