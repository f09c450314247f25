#pragma once
// The start-up's logo movie ("fmv/vantor.mp4" below the content root, which
// the start-up reads as "FMV\vantor.mp4" and plays from memory): a tiny
// movie of one refresh (kdSeconds), so the start-up plays it in as few frames as it can.
#include <string>

namespace Tamber4_LogoMovieSamples
{
constexpr char const* kszPath = "fmv/vantor.mp4";
constexpr double kdSeconds = 1.0 / 30.0;
constexpr unsigned kuWidth = 64;
constexpr unsigned kuHeight = 36;

bool Write(std::string const& rszRoot);
// Reads it back; answers the number of failures.
int Check(std::string const& rszRoot);
} // namespace Tamber4_LogoMovieSamples
