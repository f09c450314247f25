/*
 * Works out a movie's time scale, duration and picture size from its box structure, without
 * decoding media. Asset::Load runs on the asset's own thread and has ReadFile feed each index box
 * to a Reader, while ReadMovieBoxes feeds the same Reader from memory. Inside it, Boxes and Box
 * call each other down the tree, filling the caller's MovieInfo and a sum per track. Finish has to
 * run last, because it turns those sums into the final duration. The getters read the MovieInfo
 * without a lock, so the load must have finished first. The two writers at the end build small
 * files that this reader understands.
 */
#include "StandIn/AVFoundation/AV_Asset.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

namespace AV
{
namespace AV_Asset_Local
{
namespace
{
constexpr int kiMaxDepth = 8;
// The most of one index box ("moov", "moof") read into memory.
constexpr uint64_t kuMaxIndexBytes = 64u << 20;

// The casts come before the shifts: a byte of 0x80 or more promoted to int would overflow when
// shifted by 24. The bytes 00 00 02 58 give 600. The caller has checked that four bytes are there.
uint32_t Be32(uint8_t const* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint64_t Be64(uint8_t const* p)
{
    return uint64_t(Be32(p)) << 32 | Be32(p + 4);
}

// Packs a four-letter name the way Be32 reads it from a file, so types compare as plain integers:
// "moov" is 0x6D6F6F76. The array of 5 is four letters and the terminator, so a literal of another
// length does not compile.
constexpr uint32_t Type(char const (&acType)[5])
{
    return uint32_t(uint8_t(acType[0])) << 24 | uint32_t(uint8_t(acType[1])) << 16 | uint32_t(uint8_t(acType[2])) << 8 |
           uint8_t(acType[3]);
}

// Durations come from the file and can be any value. A sum that would wrap sticks at the maximum,
// so a huge movie cannot turn into a short one.
uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// The division tests for overflow without causing it, and b is checked first so that it is never
// divided by zero.
uint64_t SaturatingMul(uint64_t a, uint64_t b)
{
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// A box header: its type, where its body starts and how long the body is.
struct BoxHeader
{
    // Filled by ReadHeader and meaningful only when that returned true. uHeader is 8, or 16 with a
    // 64-bit size.
    uint32_t uType = 0;
    size_t uHeader = 0;
    uint64_t uBody = 0;
};

// Reads a box header from the first bytes of uLeft (at least 8 here; 16
// with a 64-bit size); a size of 0 runs to the end of uLeft. False for a
// size that does not fit uLeft.
bool ReadHeader(uint8_t const* p, size_t uAvailable, uint64_t uLeft, BoxHeader& rxBox)
{
    if (uAvailable < 8 || uLeft < 8)
        return false;
    // The stored size counts the header too: 8 is a box with an empty body, while 2 to 7 fail the
    // check below.
    uint64_t uBox = Be32(p);
    rxBox.uType = Be32(p + 4);
    rxBox.uHeader = 8;
    if (uBox == 1)
    {
        if (uAvailable < 16 || uLeft < 16)
            return false;
        uBox = Be64(p + 8);
        rxBox.uHeader = 16;
    }
    else if (uBox == 0)
        uBox = uLeft;
    // Both callers rely on this check. The lower bound keeps the subtraction from wrapping and
    // moves every step on by at least 8 bytes, so their loops end; the upper bound keeps the next
    // position within the data.
    if (uBox < rxBox.uHeader || uBox > uLeft)
        return false;
    rxBox.uBody = uBox - rxBox.uHeader;
    return true;
}

// What the index boxes say, gathered box by box (the movie box before or
// after the media, fragments after it) and settled at the end.
struct Reader
{
    // Results go straight into the caller's MovieInfo, which must outlive the Reader.
    explicit Reader(MovieInfo& rxOut) : rxInfo(rxOut) {}

    MovieInfo& rxInfo;
    uint64_t uFragmentDuration = 0;   // "mehd", in movie time
    struct Track
    {
        uint32_t uID = 0;
        uint32_t uTimescale = 0;         // of its media
        uint64_t uMediaDuration = 0;     // in the movie box, media time
        uint32_t uDefaultDuration = 0;   // of a fragment's samples ("trex")
        uint64_t uFragments = 0;         // its fragments' samples, media time
    };
    std::deque<Track> axTracks;   // a track found stays where it is
    // The track of the "trak" or "traf" being read, and the fragment's
    // default sample duration.
    Track* pxTrack = nullptr;
    uint32_t uFragmentDefault = 0;

    // Finds a track or makes it on first mention, so "trex" defaults and track headers may come in
    // either order. Null once 64 tracks exist and the ID is new; callers then drop that track's
    // data.
    Track* TrackOf(uint32_t uID)
    {
        for (Track& rxTrack : axTracks)
            if (rxTrack.uID == uID)
                return &rxTrack;
        if (axTracks.size() >= 64)
            return nullptr;   // more tracks than any movie of ours
        axTracks.push_back(Track{});
        axTracks.back().uID = uID;
        return &axTracks.back();
    }

    // Version 1 has 64-bit creation and modification times and duration, which moves the time
    // scale from byte 12 to byte 20. Other versions and short bodies are ignored, leaving
    // bHasMovieHeader as it was.
    void MovieHeader(uint8_t const* p, size_t uSize)
    {
        if (uSize < 4)
            return;
        if (p[0] == 1 && uSize >= 32)
        {
            rxInfo.uTimescale = Be32(p + 20);
            rxInfo.uDuration = Be64(p + 24);
            rxInfo.bHasMovieHeader = true;
        }
        else if (p[0] == 0 && uSize >= 20)
        {
            rxInfo.uTimescale = Be32(p + 12);
            rxInfo.uDuration = Be32(p + 16);
            rxInfo.bHasMovieHeader = true;
        }
    }

    void TrackHeader(uint8_t const* p, size_t uSize)
    {
        if (uSize < 4)
            return;
        bool const bLong = p[0] == 1;
        // The ID is read before the early return below, because every track needs its entry for
        // the media header and fragments that follow, not just the one that gives the picture
        // size.
        if (uSize >= (bLong ? 24u : 16u))
            pxTrack = TrackOf(Be32(p + (bLong ? 20 : 12)));
        if (rxInfo.bHasVideoTrack)
            return;
        size_t const uSizeAt = bLong ? 88 : 76;
        if (uSize < uSizeAt + 8)
            return;
        // Sizes are 16.16 fixed point: 0x05000000 / 65536 is 1280. A track with a zero side, as
        // sound tracks usually have, leaves the place free for a later one.
        float const fWidth = float(Be32(p + uSizeAt)) / 65536.0f;
        float const fHeight = float(Be32(p + uSizeAt + 4)) / 65536.0f;
        if (fWidth > 0.0f && fHeight > 0.0f)
        {
            rxInfo.fWidth = fWidth;
            rxInfo.fHeight = fHeight;
            rxInfo.bHasVideoTrack = true;
        }
    }

    // Belongs to the track that the "tkhd" before it selected; without one there is nowhere to
    // store the values and the box is ignored.
    void MediaHeader(uint8_t const* p, size_t uSize)
    {
        if (!pxTrack || uSize < 4)
            return;
        if (p[0] == 1 && uSize >= 32)
        {
            pxTrack->uTimescale = Be32(p + 20);
            pxTrack->uMediaDuration = Be64(p + 24);
        }
        else if (p[0] == 0 && uSize >= 20)
        {
            pxTrack->uTimescale = Be32(p + 12);
            pxTrack->uMediaDuration = Be32(p + 16);
        }
    }

    void MovieExtendsHeader(uint8_t const* p, size_t uSize)
    {
        if (uSize >= 12 && p[0] == 1)
            uFragmentDuration = Be64(p + 4);
        else if (uSize >= 8 && p[0] == 0)
            uFragmentDuration = Be32(p + 4);
    }

    // The body holds version and flags, track ID, sample description index and then the default
    // duration at byte 12.
    void TrackExtends(uint8_t const* p, size_t uSize)
    {
        if (uSize < 16)
            return;
        if (Track* const pxDefaults = TrackOf(Be32(p + 4)))
            pxDefaults->uDefaultDuration = Be32(p + 12);
    }

    // Selects the track for the runs that follow and settles their default duration: the
    // fragment's own if given, else the track's from "trex", else 0.
    void FragmentHeader(uint8_t const* p, size_t uSize)
    {
        pxTrack = nullptr;
        if (uSize < 8)
            return;
        uint32_t const uFlags = Be32(p) & 0xFFFFFF;
        pxTrack = TrackOf(Be32(p + 4));
        uFragmentDefault = pxTrack ? pxTrack->uDefaultDuration : 0;
        // Optional fields lie in flag order, so the duration's place depends on those before it:
        // flags 0x0B mean an 8-byte offset and a 4-byte index come first, putting it at 8 + 8 + 4
        // = 20.
        size_t uAt = 8 + ((uFlags & 0x01) ? 8 : 0) + ((uFlags & 0x02) ? 4 : 0);
        if ((uFlags & 0x08) && uSize >= uAt + 4)
            uFragmentDefault = Be32(p + uAt);
    }

    // A run of samples: each its own duration, or the fragment's default.
    void TrackRun(uint8_t const* p, size_t uSize)
    {
        if (!pxTrack || uSize < 8)
            return;
        uint32_t const uFlags = Be32(p) & 0xFFFFFF;
        uint64_t const uCount = Be32(p + 4);
        size_t uAt = 8 + ((uFlags & 0x01) ? 4 : 0) + ((uFlags & 0x04) ? 4 : 0);
        // Must come before the room is worked out, as uSize - uAt is unsigned and would wrap to a
        // huge count.
        if (uAt > uSize)
            return;
        if (!(uFlags & 0x100))
        {
            pxTrack->uFragments = SaturatingAdd(pxTrack->uFragments, SaturatingMul(uCount, uFragmentDefault));
            return;
        }
        // Each flag adds one 4-byte field per sample, the duration being first. Flags 0x301 give 8
        // bytes a sample starting at byte 12, so a 92-byte body has room for (92 - 12) / 8 = 10
        // samples.
        size_t const uPerSample = 4 * (1 + ((uFlags & 0x200) ? 1 : 0) + ((uFlags & 0x400) ? 1 : 0) +
                                       ((uFlags & 0x800) ? 1 : 0));
        // The count is held to the samples the box has room for.
        uint64_t const uRoom = (uSize - uAt) / uPerSample;
        for (uint64_t u = 0; u < uCount && u < uRoom; ++u, uAt += uPerSample)
            pxTrack->uFragments = SaturatingAdd(pxTrack->uFragments, Be32(p + uAt));
    }

    // Walks sibling boxes until fewer than 8 bytes are left or a header does not fit. What was
    // read before a bad header is kept.
    void Boxes(uint8_t const* p, size_t uSize, int iDepth, uint32_t uParent)
    {
        if (iDepth > kiMaxDepth)
            return;
        BoxHeader xBox;
        while (ReadHeader(p, uSize, uSize, xBox))
        {
            uint8_t const* const pBody = p + xBox.uHeader;
            size_t const uBody = size_t(xBox.uBody);
            Box(xBox.uType, pBody, uBody, iDepth, uParent);
            p += xBox.uHeader + uBody;
            uSize -= xBox.uHeader + uBody;
        }
    }

    // One box inside a movie or fragment box (or the whole in memory, at depth 0).
    void Box(uint32_t uType, uint8_t const* pBody, size_t uBody, int iDepth, uint32_t uParent)
    {
        // A box counts only under its expected parent, so the same four letters elsewhere are
        // ignored, as are unknown types. ReadFile enters here directly with depth 0 and parent 0.
        if ((uType == Type("moov") || uType == Type("moof")) && iDepth == 0)
            Boxes(pBody, uBody, iDepth + 1, uType);
        else if (uType == Type("trak") && uParent == Type("moov"))
        {
            // Cleared so that a track box without a usable header cannot write its media header
            // into the previous track.
            pxTrack = nullptr;
            Boxes(pBody, uBody, iDepth + 1, uType);
        }
        else if ((uType == Type("mdia") && uParent == Type("trak")) || (uType == Type("mvex") && uParent == Type("moov")))
            Boxes(pBody, uBody, iDepth + 1, uType);
        else if (uType == Type("traf") && uParent == Type("moof"))
        {
            pxTrack = nullptr;
            Boxes(pBody, uBody, iDepth + 1, uType);
        }
        else if (uType == Type("mvhd") && uParent == Type("moov"))
            MovieHeader(pBody, uBody);
        else if (uType == Type("tkhd") && uParent == Type("trak"))
            TrackHeader(pBody, uBody);
        else if (uType == Type("mdhd") && uParent == Type("mdia"))
            MediaHeader(pBody, uBody);
        else if (uType == Type("mehd") && uParent == Type("mvex"))
            MovieExtendsHeader(pBody, uBody);
        else if (uType == Type("trex") && uParent == Type("mvex"))
            TrackExtends(pBody, uBody);
        else if (uType == Type("tfhd") && uParent == Type("traf"))
            FragmentHeader(pBody, uBody);
        else if (uType == Type("trun") && uParent == Type("traf"))
            TrackRun(pBody, uBody);
    }

    // The movie lasts as long as its header says, its fragments' extent
    // says, or its longest track (the movie box's part and the fragments)
    // runs, whichever is longest.
    bool Finish()
    {
        if (!rxInfo.bHasMovieHeader)
        {
            // A track header may already have set the picture size, so everything is reset to keep
            // a failed read all zero.
            rxInfo = MovieInfo();
            return false;
        }
        uint64_t uDuration = rxInfo.uDuration > uFragmentDuration ? rxInfo.uDuration : uFragmentDuration;
        for (Track const& rxTrack : axTracks)
        {
            // A zero time scale would divide by zero. A track without fragments adds nothing,
            // since the movie header already covers it.
            if (rxTrack.uTimescale == 0 || rxTrack.uFragments == 0)
                continue;
            uint64_t const uMedia = SaturatingAdd(rxTrack.uMediaDuration, rxTrack.uFragments);
            // media time to movie time, rounded to the nearest unit
            long double const dMovie =
                (static_cast<long double>(uMedia) * rxInfo.uTimescale) / rxTrack.uTimescale + 0.5L;
            // Converting a floating value beyond the integer's range is undefined, so the limit is
            // tested before the cast.
            uint64_t const uMovie = dMovie >= 18446744073709551615.0L ? UINT64_MAX : static_cast<uint64_t>(dMovie);
            if (uMovie > uDuration)
                uDuration = uMovie;
        }
        rxInfo.uDuration = uDuration;
        return true;
    }
};

void Put32(std::string& rszOut, uint32_t uValue)
{
    for (int i = 3; i >= 0; --i)
        rszOut.push_back(char(uint8_t(uValue >> (8 * i))));
}

// Wraps a body in a header with a 32-bit size that includes the header's own 8 bytes, so an empty
// body gives a size of 8. Calls nest to build a tree from the inside out.
std::string Box(char const (&acType)[5], std::string const& szBody)
{
    std::string szBox;
    Put32(szBox, uint32_t(8 + szBody.size()));
    szBox.append(acType, 4);
    return szBox + szBody;
}

// Reads a movie file's top-level boxes from the file: the movie and
// fragment boxes are read into memory one at a time, everything else (the
// media) is skipped, wherever the boxes lie.
void ReadFile(FILE* pxFile, Reader& rxReader)
{
    if (fseeko(pxFile, 0, SEEK_END) != 0)
        return;
    off_t const iEnd = ftello(pxFile);
    if (iEnd < 0 || fseeko(pxFile, 0, SEEK_SET) != 0)
        return;
    uint64_t uAt = 0;
    uint64_t const uEnd = uint64_t(iEnd);
    std::vector<uint8_t> aucBody;
    // uAt never passes uEnd, because ReadHeader rejects a box longer than what is left, so the
    // subtraction cannot wrap.
    while (uEnd - uAt >= 8)
    {
        uint8_t aucHeader[16];
        size_t const uRead = std::fread(aucHeader, 1, uEnd - uAt >= 16 ? 16 : 8, pxFile);
        BoxHeader xBox;
        if (!ReadHeader(aucHeader, uRead, uEnd - uAt, xBox))
            return;
        uint64_t const uBodyAt = uAt + xBox.uHeader;
        bool const bIndex = xBox.uType == Type("moov") || xBox.uType == Type("moof");
        // An index box over the limit is passed over like media, which bounds the memory a size
        // field can ask for.
        if (bIndex && xBox.uBody <= kuMaxIndexBytes)
        {
            aucBody.resize(size_t(xBox.uBody));
            // The header read may have taken 16 bytes although the header is 8 long, so the body's
            // start has to be sought explicitly.
            if (fseeko(pxFile, off_t(uBodyAt), SEEK_SET) != 0 ||
                std::fread(aucBody.data(), 1, aucBody.size(), pxFile) != aucBody.size())
                return;
            rxReader.Box(xBox.uType, aucBody.data(), aucBody.size(), 0, 0);
        }
        uAt = uBodyAt + xBox.uBody;
        if (fseeko(pxFile, off_t(uAt), SEEK_SET) != 0)
            return;
    }
}
}  // namespace
}  // namespace AV_Asset_Local

// Rounds to the nearest unit, halves away from zero: 2.5 s at 600 gives 1500. The result is marked
// valid whatever the input.
Time Time::FromSeconds(double dSeconds, int32_t iTimescale)
{
    Time xTime;
    xTime.iTimescale = iTimescale;
    xTime.iValue = int64_t(std::llround(dSeconds * iTimescale));
    xTime.uFlags = 1;
    return xTime;
}

bool ReadMovieBoxes(uint8_t const* pucData, size_t uSize, MovieInfo& rxInfo)
{
    rxInfo = MovieInfo();
    AV_Asset_Local::Reader xReader(rxInfo);
    if (pucData)
        xReader.Boxes(pucData, uSize, 0, 0);
    return xReader.Finish();
}

// Does not touch the file; one that cannot be opened shows up after loading as an asset without
// tracks. The caller ends the asset with release().
Asset* Asset::assetWithPath(char const* szPath, char const* szMimeType)
{
    if (!szPath || !*szPath)
        return nullptr;
    Asset* pxAsset = new Asset;
    pxAsset->m_szPath = szPath;
    pxAsset->m_szMimeType = szMimeType ? szMimeType : "";
    return pxAsset;
}

// Destroying a std::thread that is still joinable terminates the program, and the thread uses this
// object's members until it ends. So the completion must not release the asset itself.
Asset::~Asset()
{
    if (m_xLoader.joinable())
        m_xLoader.join();
}

void Asset::release()
{
    delete this;
}

void Asset::loadTracksAsync(TracksLoaded pfnCompletion, void* pContext)
{
    // The flag stays set after the load ends, so an asset loads once. It is a plain bool: calls
    // from several threads need their own ordering.
    if (m_bLoadStarted)
        return;
    m_bLoadStarted = true;
    m_xLoader = std::thread(&Asset::Load, this, pfnCompletion, pContext);
}

void Asset::waitUntilTracksLoaded()
{
    // After a join the thread is no longer joinable, so a repeated call or the destructor passes
    // straight through. Not to be called from the completion, which would be joining its own
    // thread.
    if (m_xLoader.joinable())
        m_xLoader.join();
}

void Asset::Load(TracksLoaded pfnCompletion, void* pContext)
{
    m_xInfo = MovieInfo();
    AV_Asset_Local::Reader xReader(m_xInfo);
    if (FILE* pxFile = std::fopen(m_szPath.c_str(), "rb"))
    {
        AV_Asset_Local::ReadFile(pxFile, xReader);
        std::fclose(pxFile);
    }
    // Finish comes before the atomic flag, so whoever sees tracksLoaded() as true also sees the
    // settled values. The flag is set even when the file could not be read: it means finished, not
    // found.
    xReader.Finish();
    m_bLoaded = true;
    if (pfnCompletion)
        pfnCompletion(pContext, this);
}

Time Asset::duration() const
{
    Time xTime;
    // Time is signed, so both values are held to its range; a plain cast could turn them negative.
    // A zero time scale gives a Time not marked valid.
    xTime.iTimescale = int32_t(m_xInfo.uTimescale > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_xInfo.uTimescale);
    xTime.iValue = int64_t(m_xInfo.uDuration > uint64_t(INT64_MAX) ? uint64_t(INT64_MAX) : m_xInfo.uDuration);
    xTime.uFlags = xTime.iTimescale > 0 ? 1u : 0u;
    return xTime;
}

std::string StandIn_WriteMovieFile(double dSeconds, uint32_t uWidth, uint32_t uHeight)
{
    using namespace AV_Asset_Local;
    std::string szFileType = "isom";
    Put32(szFileType, 512);
    szFileType += "isomavc1";
    // Version 0 and flags, then two 4-byte dates, all zero; this puts the time scale at byte 12,
    // where MovieHeader looks for it.
    std::string szMovieHeader(4 + 8, '\0');
    Put32(szMovieHeader, 600);
    Put32(szMovieHeader, uint32_t(std::llround(dSeconds * 600.0)));
    szMovieHeader.append(80, '\0');
    std::string szTrackHeader(4 + 8, '\0');
    Put32(szTrackHeader, 1);
    Put32(szTrackHeader, 0);
    Put32(szTrackHeader, uint32_t(std::llround(dSeconds * 600.0)));
    szTrackHeader.append(8 + 8 + 36, '\0');
    // The 24 bytes written first and the 52 zeros put the width at byte 76, as TrackHeader
    // expects. Shifting by 16 makes it 16.16 fixed point, so sides must stay below 65536.
    Put32(szTrackHeader, uWidth << 16);
    Put32(szTrackHeader, uHeight << 16);
    return Box("ftyp", szFileType) + Box("moov", Box("mvhd", szMovieHeader) + Box("trak", Box("tkhd", szTrackHeader))) +
           Box("mdat", "");
}

std::string StandIn_WriteFragmentedMovieFile(uint32_t uFragments, double dFragmentSeconds, uint32_t uWidth,
                                             uint32_t uHeight)
{
    using namespace AV_Asset_Local;
    constexpr uint32_t kuMediaScale = 90000;   // the track's own clock, not the movie's
    constexpr uint32_t kuSamples = 10;         // per fragment
    std::string szFileType = "iso5";
    Put32(szFileType, 512);
    szFileType += "iso5iso6mp41";
    std::string szMovieHeader(4 + 8, '\0');
    Put32(szMovieHeader, 1000);
    Put32(szMovieHeader, 0);   // the movie box holds no samples
    szMovieHeader.append(80, '\0');
    std::string szTrackHeader(4 + 8, '\0');
    Put32(szTrackHeader, 1);
    Put32(szTrackHeader, 0);
    Put32(szTrackHeader, 0);
    szTrackHeader.append(8 + 8 + 36, '\0');
    Put32(szTrackHeader, uWidth << 16);
    Put32(szTrackHeader, uHeight << 16);
    std::string szMediaHeader(4 + 8, '\0');
    Put32(szMediaHeader, kuMediaScale);
    Put32(szMediaHeader, 0);
    szMediaHeader.append(4, '\0');
    // Rounded per sample: 2 s a fragment gives 180000 / 10 = 18000. Three such fragments add up to
    // 540000 media units, which Finish turns into 6000 movie units, or 6 s.
    uint32_t const uSampleDuration = uint32_t(std::llround(dFragmentSeconds * kuMediaScale / kuSamples));
    std::string szTrackExtends(4, '\0');
    Put32(szTrackExtends, 1);                 // track
    Put32(szTrackExtends, 1);                 // sample description
    Put32(szTrackExtends, uSampleDuration);   // default duration
    Put32(szTrackExtends, 0);
    Put32(szTrackExtends, 0);
    std::string szFile = Box("ftyp", szFileType) +
                         Box("moov", Box("mvhd", szMovieHeader) +
                                         Box("trak", Box("tkhd", szTrackHeader) + Box("mdia", Box("mdhd", szMediaHeader))) +
                                         Box("mvex", Box("trex", szTrackExtends)));
    for (uint32_t uFragment = 0; uFragment < uFragments; ++uFragment)
    {
        std::string szSequence(4, '\0');
        Put32(szSequence, uFragment + 1);
        // Odd fragments name each sample's duration, even ones take the default.
        bool const bPerSample = (uFragment & 1) != 0;
        std::string szFragmentHeader;
        // None of the optional field flags is set, so FragmentHeader falls back on the "trex"
        // duration, which the even fragments depend on.
        Put32(szFragmentHeader, 0x020000);   // the media follows the fragment box
        Put32(szFragmentHeader, 1);
        std::string szRun;
        // Both have a data offset and a size per sample; 0x100 adds the duration, which must come
        // before the size in each entry.
        Put32(szRun, bPerSample ? 0x000301 : 0x000201);
        Put32(szRun, kuSamples);
        Put32(szRun, 0);   // data offset (unused here)
        for (uint32_t u = 0; u < kuSamples; ++u)
        {
            if (bPerSample)
                Put32(szRun, uSampleDuration);
            Put32(szRun, 1);   // size
        }
        szFile += Box("moof", Box("mfhd", szSequence) + Box("traf", Box("tfhd", szFragmentHeader) + Box("trun", szRun)));
        szFile += Box("mdat", std::string(kuSamples, '\0'));
    }
    return szFile;
}
}  // namespace AV
