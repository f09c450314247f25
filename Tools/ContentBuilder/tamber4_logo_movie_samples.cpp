/*
 * Generates the movie in memory and saves it below the content root; a separate pass parses the
 * saved file and compares it with the constants both passes share. Write has to run before Check
 * on the same root.
 */
#include "Tools/ContentBuilder/tamber4_logo_movie_samples.h"

#include "StandIn/AVFoundation/AV_Asset.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Tamber4_LogoMovieSamples
{
bool Write(std::string const& rszRoot)
{
    std::string const szMovie = AV::StandIn_WriteMovieFile(kdSeconds, kuWidth, kuHeight);
    std::filesystem::path const xPath = std::filesystem::path(rszRoot) / kszPath;
    // With an error code this doesn't throw; a directory that can't be made shows up as a stream
    // that fails to open.
    std::error_code xError;
    std::filesystem::create_directories(xPath.parent_path(), xError);
    std::ofstream xFile(xPath, std::ios::binary);
    xFile.write(szMovie.data(), std::streamsize(szMovie.size()));
    // Closing flushes the buffered bytes, so a late write error is caught by the test below.
    xFile.close();
    if (!xFile)
    {
        Tolva_CommandConsole::Printf("content builder: cannot write %s", xPath.string().c_str());
        return false;
    }
    return true;
}

int Check(std::string const& rszRoot)
{
    std::ifstream xFile(std::filesystem::path(rszRoot) / kszPath, std::ios::binary);
    std::vector<uint8_t> const aucMovie((std::istreambuf_iterator<char>(xFile)), std::istreambuf_iterator<char>());
    AV::MovieInfo xInfo;
    // The duration counts timescale units, rounded to nearest: at 1000 units a second, 33.33 + 0.5
    // truncates to 33.
    bool const bOk = AV::ReadMovieBoxes(aucMovie.data(), aucMovie.size(), xInfo) && xInfo.bHasVideoTrack &&
                     xInfo.fWidth == float(kuWidth) && xInfo.uTimescale > 0 &&
                     xInfo.uDuration == uint64_t(kdSeconds * double(xInfo.uTimescale) + 0.5);
    Tolva_CommandConsole::Printf("content check: %s %s", kszPath, bOk ? "reads back" : "DOES NOT read back");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_LogoMovieSamples
