#pragma once
// Tolva_FMVSubtitles: movie subtitles, by movie hash, each a list of timed
// text hashes (strings of the subtitle text page) in stored order. Filled by
// the "SUBT" chunk (Tolva_Chunk_FMVSubtitles); showing them during a movie is
// still to be built here.
//
// Threads: main thread only (the engine's life cycle, and the thread that
// loads archives).
#include <map>
#include <vector>

class Tolva_Bounding_Rectangle;

class Tolva_FMVSubtitles
{
public:
    // The game's answers for drawing a subtitle line (neutral: not shown,
    // colour 0, font 0, scale 1, box and alignment unchanged): whether the
    // player shows movie subtitles, the text colour (ARGB, alpha in the top
    // byte), the font, its scale, and the box (screen fractions) with the
    // alignment flags, either of which, and the text, it may change.
    static bool Project_ShouldDisplaySubtitles(wchar_t const* wszText);
    static unsigned int Project_GetTextARGB();
    static int PlatformProject_GetFontHandleForSubtitles();
    static float PlatformProject_GetFontScale();
    static void PlatformProject_GetBoundingRect(wchar_t const*& rwszText, Tolva_Bounding_Rectangle& rxBox,
                                                unsigned int& ruAlignment);

    struct Subtitle
    {
        unsigned int m_uTextHash = 0;
        float m_fStartTime = 0.0f;
        float m_fEndTime = 0.0f;
    };
    typedef std::map<unsigned int, std::vector<Subtitle>> Storage;

    // The text page subtitle texts live in.
    static constexpr unsigned int kuTextPageHash = 0x25C2AF8Au;

    static void Initialise() { Clear(); }
    static void Shutdown() { Clear(); }
    static void Clear() { s_xSubtitleStorage.clear(); }
    // Null when the movie has none.
    static std::vector<Subtitle> const* Find(unsigned int uMovieHash)
    {
        Storage::const_iterator xIt = s_xSubtitleStorage.find(uMovieHash);
        return xIt == s_xSubtitleStorage.end() ? nullptr : &xIt->second;
    }

    // Draws a movie's subtitle for a played time (the video textures' draw
    // callback); nothing until showing subtitles is built here.
    static void RenderSubtitleByTime(unsigned int uSubtitleID, float fSeconds) { (void)uSubtitleID, (void)fSeconds; }

    static inline Storage s_xSubtitleStorage;
};
