// Movie files as the asset stand-in reads them when its tracks load: the
// boxes ("moov", "mvhd", "trak", "tkhd", "mdhd", "mvex", and the fragments'
// "moof", "traf", "tfhd", "trun"; 32- and 64-bit sizes, sizes running to the
// end) give the duration and the video size. Whatever the bytes, the
// answer is either no movie (all zero) or a movie header with a size that is
// a number. Seeds: files written by the stand-in's writer
// (Tolva_FuzzSeeds_Sound.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "StandIn/AVFoundation/AV_Asset.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    AV::MovieInfo xInfo;
    bool const bMovie = AV::ReadMovieBoxes(pData, uSize, xInfo);
    if (bMovie != xInfo.bHasMovieHeader)
        __builtin_trap();
    if (!bMovie && (xInfo.bHasVideoTrack || xInfo.uDuration != 0 || xInfo.fWidth != 0.0f))
        __builtin_trap();
    if (xInfo.bHasVideoTrack && !(xInfo.fWidth > 0.0f && xInfo.fHeight > 0.0f && std::isfinite(xInfo.fWidth)))
        __builtin_trap();
    return 0;
}
