#pragma once
#include <functional>

// The sample menu page's image: a 256 x 256 picture of the sample rock
// texture ("textures\rock.dds") in the middle of "SampleMenu"'s 1024 x 768,
// under a warm tint, a child record of the page (object id kuSampleImageID).
//
// Threads: the builder's main thread.
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuImageSamples
{
constexpr unsigned int kuSampleImageID = 0x5A4B1001u;

// Adds the image to the page before the page is written.
void AddSampleImage(Tolva_GUIMenu_Menu_Page& page);
// The loaded page holds the image with its texture and place.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuImageSamples
