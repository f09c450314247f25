#pragma once
// The sample menu's texts: a title text element and a status text on the
// page "SampleMenu", and the English strings of its text page, written into
// "Text\SampleMenu.tlx_en", among them the names of the first rewards
// (keyed by the hash of each reward's identifier).
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuTextSamples
{
// How many rewards, from index 0 on, the text page names.
constexpr unsigned int kuNamedRewards = 12;
// The text page the sample menu's texts are on ("SampleMenuText").
unsigned int TextPageHash();
// Adds the title and the status text to the page (it owns them).
void AddToPage(Tolva_GUIMenu_Menu_Page& page);
// The page's English strings (an "HTXT" chunk).
void WriteTexts(Tolva_Chunk_Stream& out);
// Hands each expectation about the loaded page to Expect (true: it holds).
void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuTextSamples
