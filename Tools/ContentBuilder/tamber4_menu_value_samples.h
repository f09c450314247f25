#pragma once
#include <functional>

// The sample menu page's value widgets, below its image: a slider on
// "Input.VirtualThumbstickDeadzone" (ten steps, a knob image riding a
// straight track) and a numeric widget on "Network.TimeoutMilliseconds"
// (steps of 1000, the value as an integer text in the sample font).
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuValueSamples
{
constexpr unsigned int kuSampleSliderID = 0x5A4B2003u;
constexpr unsigned int kuSampleSliderTrackID = 0x5A4B2103u;
constexpr unsigned int kuSampleNumericID = 0x5A4B2009u;
constexpr unsigned int kuSampleNumericTextID = 0x5A4B2109u;

// Adds both widgets to the page before the page is written.
void AddValueWidgets(Tolva_GUIMenu_Menu_Page& page);
// The loaded page holds both, bound, with their track and text.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuValueSamples
