#pragma once
#include <functional>

// The sample menu page's progress bar and text box: a bar across the foot of
// "SampleMenu" showing "Load.PrintLoadProgressPercent" (0 to 100) with one
// image filling left to right, and above it a text box of 16 characters
// showing its text element.
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuBarSamples
{
constexpr unsigned int kuSampleBarID = 0x5A4B2008u;
constexpr unsigned int kuSampleBarFillID = 0x5A4B2009u;
constexpr unsigned int kuSampleTextBoxID = 0x5A4B2004u;
constexpr unsigned int kuSampleTextBoxTextID = 0x5A4B2005u;

// Adds the bar and the text box to the page before the page is written.
void AddTo(Tolva_GUIMenu_Menu_Page& page);
// The loaded page holds both, the bar bound to its command.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuBarSamples
