#pragma once
// The menu system's own archives: "GUIMenu\GUIAudio.tlx" (the generic menu
// sound table the menu system loads at start-up) and "GUIMenu\messagebox.gui"
// (the message boxes' shared page "messagebox", loaded with the front end).
//
// Threads: the builder's main thread.
#include <functional>
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_MenuSystemSamples
{
// The sound table's hashes, types 0 to 2 (the level's sound bank companion
// replaces the table with its own while the level is loaded).
inline constexpr char const* kaszGenericSounds[3] = {"Menu.Move", "Menu.Accept", "Menu.Back"};
// The message-box page and its four answer buttons ("MessageBox" + name,
// shown by "GUIMenu.Messagebox.VisibleButton" + name, accept running
// "GUIMenu.Messagebox.AcceptXButton" + name).
inline constexpr char const* kszMessageBoxPage = "messagebox";
struct MessageBoxButton
{
    char const* szName;
    wchar_t const* wszLabel;
};
inline constexpr MessageBoxButton kaxMessageBoxButtons[4] = {{"Yes", L"YES"}, {"No", L"NO"}, {"Confirm", L"OK"}, {"Cancel", L"CANCEL"}};
bool Write(std::string const& root, bool (*pfnWriteArchive)(std::string const&, void (*)(Tolva_Chunk_Stream&)));
// Reads "GUIMenu\messagebox.gui" back (the menu chunk handlers registered)
// and checks the page's text and buttons.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuSystemSamples
