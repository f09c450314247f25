#pragma once
// Tolva_FMVSubtitles: movie subtitles, by movie hash, each a list of timed
// text hashes (strings of the "Cutscene" text page) in stored order. Filled
// by the "SUBT" chunk (Tolva_Chunk_FMVSubtitles), which replaces the whole
// set. While a movie plays, the line whose span holds the played time (both
// ends excluded; the first in stored order wins) is drawn at the bottom of
// the screen, fading in and out over 0.25 s. A line with a '|' shows the text
// before it, then, from the point of the span as far in as the bar is in the
// text, the text after it; each half is cut to 127 characters. A line that
// starts with '}' is drawn even with subtitles switched off. The store is
// a table of 256 buckets by movie hash (Tolva_FMVSubtitle_Store).
//
//   float fAlpha = 1.0f;
//   if (wchar_t const* wszLine = Tolva_FMVSubtitles::GetSubtitleByTime(uMovie, fSeconds, fAlpha))
//       Tolva_FMVSubtitles::RenderSubtitle(wszLine, fAlpha);
//
// Threads: main thread only (the engine's life cycle, the render steps, and
// the thread that loads archives).
#include "Tolva/Independent/FMV/Tolva_FMVSubtitle_Store.h"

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

    typedef Tolva_FMVSubtitle_Line Subtitle;
    typedef Tolva_FMVSubtitle_Store Storage;

    // The text page subtitle texts live in.
    static constexpr unsigned int kuTextPageHash = 0x25C2AF8Au;

    static void Initialise() { Clear(); }
    static void Shutdown() { Clear(); }
    static void Clear() { s_xSubtitleStorage.clear(); }
    // Null when the movie has none.
    static std::vector<Subtitle> const* Find(unsigned int uMovieHash) { return s_xSubtitleStorage.Find(uMovieHash); }

    // The line of a movie at a played time (null: none), with its fade in
    // ralpha (at most 1). A split line's half lives in a buffer the next
    // split line overwrites.
    static wchar_t const* GetSubtitleByTime(unsigned int uMovieHash, float fSeconds, float& rfAlpha);
    // Draws a movie's subtitle for a played time (the video textures' draw
    // callback).
    static void RenderSubtitleByTime(unsigned int uMovieHash, float fSeconds);
    // Draws one line: its colour's alpha scaled by fAlpha, format alignment
    // | 0x2181.
    static void RenderSubtitle(wchar_t const* wszText, float fAlpha);
    static constexpr unsigned int kuSplitBufferLength = 128;

    static inline Storage s_xSubtitleStorage;

private:
    static inline wchar_t s_wszSubtitleBuffer[kuSplitBufferLength] = {};
};
