#pragma once
// AVFoundation stand-in: movie assets. An asset names a movie file; its
// tracks load on a thread of the asset's own, which reads the file's boxes
// (big-endian size and type; a size of 1 takes a 64-bit size, 0 runs to the
// end) wherever they lie: the movie box ("moov") and the fragment boxes
// ("moof") are read into memory one at a time (at most 64 MiB each), the
// media between them is skipped, never read. The movie header gives the
// time scale and duration, the first track header with a non-zero size the
// natural size of the video. A fragmented movie lasts as long as its longest
// track: the samples of the movie box (its media header) plus those of every
// fragment ("trun" durations, each sample's own or the fragment's or the
// track's default), or as its "mehd" or movie header says if that is longer.
// A file without a movie header loads with no tracks and a zero duration.
//
// Threads: the completion runs on the asset's loading thread; releasing the
// asset waits for that thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <atomic>
#include <thread>

namespace AV
{
struct Time
{
    int64_t iValue = 0;
    int32_t iTimescale = 0;
    uint32_t uFlags = 0;  // 1: valid
    int64_t iEpoch = 0;
    double Seconds() const { return iTimescale > 0 ? double(iValue) / double(iTimescale) : 0.0; }
    static Time FromSeconds(double dSeconds, int32_t iTimescale);
};

// What a movie file's boxes say.
struct MovieInfo
{
    bool bHasMovieHeader = false;
    bool bHasVideoTrack = false;
    uint32_t uTimescale = 0;
    uint64_t uDuration = 0;   // in uTimescale units
    float fWidth = 0.0f;      // natural size of the first video track
    float fHeight = 0.0f;
};
// Reads the boxes of a movie file held in memory, as a load reads them from
// the file. False (and all zero) when there is no movie header; nesting
// deeper than 8 levels is not followed.
bool ReadMovieBoxes(uint8_t const* pucData, size_t uSize, MovieInfo& rxInfo);

class Asset
{
public:
    typedef void (*TracksLoaded)(void* pContext, Asset* pxAsset);

    // Null for an empty path. The MIME type is kept, not used.
    static Asset* assetWithPath(char const* szPath, char const* szMimeType);
    // Waits for the loading thread, then frees the asset.
    void release();

    // Starts loading the tracks; the completion runs on the loading thread.
    // A second call does nothing.
    void loadTracksAsync(TracksLoaded pfnCompletion, void* pContext);
    // Waits for the loading thread: once back, the tracks have loaded and
    // the completion has run (at once when no load was started).
    void waitUntilTracksLoaded();
    bool tracksLoaded() const { return m_bLoaded; }
    Time duration() const;
    bool hasVideoTrack() const { return m_xInfo.bHasVideoTrack; }
    float naturalWidth() const { return m_xInfo.fWidth; }
    float naturalHeight() const { return m_xInfo.fHeight; }
    std::string const& path() const { return m_szPath; }

private:
    Asset() = default;
    ~Asset();
    void Load(TracksLoaded pfnCompletion, void* pContext);

    std::string m_szPath;
    std::string m_szMimeType;
    MovieInfo m_xInfo;
    std::atomic<bool> m_bLoaded{false};  // written by the loading thread before the completion
    bool m_bLoadStarted = false;
    std::thread m_xLoader;
};
}  // namespace AV

namespace AV
{
// A movie file of boxes only (no samples): file type, movie header (time
// scale 600) and one video track header, for tools and tests.
std::string StandIn_WriteMovieFile(double dSeconds, uint32_t uWidth, uint32_t uHeight);
// A fragmented movie: an empty movie box (duration 0, a video track on a
// 90 kHz clock, default sample durations in "mvex") and uFragments fragments
// of 10 samples lasting dFragmentSeconds each, every other one naming each
// sample's duration.
std::string StandIn_WriteFragmentedMovieFile(uint32_t uFragments, double dFragmentSeconds, uint32_t uWidth,
                                             uint32_t uHeight);
}  // namespace AV
