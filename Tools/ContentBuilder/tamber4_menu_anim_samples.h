#pragma once
#include <functional>

// The sample menu page's moving pictures: a two-frame flip-book (object id
// kuSampleFlipBookID, (720, 180)-(848, 308) of "SampleMenu") whose two child
// images show the sample floor and crate textures, one frame each, in one
// looping sequence at 2 frames per second; and a video element (object id
// kuSampleVideoID, (720, 330)-(848, 426)) that plays the sample movie
// "intro" into a target texture of its own ("textures\\menu_video.dds", a name
// only) while the page is open.
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuAnimSamples
{
constexpr unsigned int kuSampleFlipBookID = 11020;
constexpr unsigned int kuSampleFlipFloorID = 11021;
constexpr unsigned int kuSampleFlipCrateID = 11022;
constexpr unsigned int kuSampleVideoID = 11023;

// Adds the flip-book and the video element to the page before it is written.
void AddToPage(Tolva_GUIMenu_Menu_Page& page);
// The loaded page holds both with their frames, sequence and movie.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuAnimSamples
