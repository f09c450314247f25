#pragma once
// The sample menu's path, group, button and check box, and the page the
// button opens ("SampleMenuMore"). Added to "SampleMenu" by its writer and
// checked after the level loads.
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuWidgetSamples
{
// Adds the children to the page and writes the second page's chunk.
void AddTo(Tolva_GUIMenu_Menu_Page& page, Tolva_Chunk_Stream& out);
// Hands each expectation about the loaded pages to Expect (true: it holds).
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuWidgetSamples
