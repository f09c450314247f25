/*
 * Moves the movie subtitle store between memory and a chunk stream. Loading runs from the
 * registered handler, through a stream wrapped around the file handle, to ReadStorage, which fills
 * a local store; only a complete one is moved over the shared static store. Create walks that
 * shared store and writes the layout ReadStorage expects, so the two must change together.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FMVSubtitles.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <utility>

namespace Tolva_Chunk_FMVSubtitles_Local
{
namespace
{
// The fixed part of a movie: dropped int, hash and subtitle count, 4 bytes each. A movie without
// subtitles takes no more than this.
constexpr unsigned int kuStoredMovieBytes = 12;
constexpr unsigned int kuStoredSubtitleBytes = 16;

bool ReadStorage(Tolva_RecordReader& rxIn, Tolva_FMVSubtitles::Storage& rxStorage)
{
    unsigned int uMovies = 0;
    // The count is weighed against the remaining data before the loop, so a damaged one is refused
    // early: 3 movies need at least 3 * 12 = 36 bytes.
    if (!rxIn.Read(uMovies) || !rxIn.HasRoomFor(uMovies, kuStoredMovieBytes))
        return false;
    for (unsigned int u = 0; u < uMovies; ++u)
    {
        int iDropped = 0;
        unsigned int uMovieHash = 0, uCount = 0;
        if (!rxIn.Read(iDropped) || !rxIn.Read(uMovieHash) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuStoredSubtitleBytes))
            return false;
        std::vector<Tolva_FMVSubtitles::Subtitle>& rxList = rxStorage[uMovieHash];
        for (unsigned int v = 0; v < uCount; ++v)
        {
            Tolva_FMVSubtitles::Subtitle xSubtitle;
            rxIn.Read(iDropped);
            rxIn.Read(xSubtitle.m_uTextHash);
            rxIn.Read(xSubtitle.m_fStartTime);
            rxIn.Read(xSubtitle.m_fEndTime);
            // One check covers the four reads above, so a half-read subtitle is never appended.
            if (!rxIn.IsOk())
                return false;
            rxList.push_back(xSubtitle);
        }
    }
    return true;
}
} // namespace
} // namespace Tolva_Chunk_FMVSubtitles_Local

void Tolva_Chunk_FMVSubtitles::RegisterHandlers() { Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process); }

bool Tolva_Chunk_FMVSubtitles::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return ProcessStream(rxHeader, xStream);
}

bool Tolva_Chunk_FMVSubtitles::ProcessStream(Tolva_Chunk_Header const&, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_FMVSubtitles::Storage xStorage;
    if (!Tolva_Chunk_FMVSubtitles_Local::ReadStorage(xIn, xStorage))
    {
        Tolva_CommandConsole::Printf("Chunk \"SUBT\": damaged or cut short; the subtitles are unchanged");
        return false;
    }
    // Replaces rather than merges: a chunk with a movie count of 0 empties the store.
    Tolva_FMVSubtitles::s_xSubtitleStorage = std::move(xStorage);
    return true;
}

void Tolva_Chunk_FMVSubtitles::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << static_cast<unsigned int>(Tolva_FMVSubtitles::s_xSubtitleStorage.size());
    for (Tolva_FMVSubtitle_FMV const& rxMovie : Tolva_FMVSubtitles::s_xSubtitleStorage)
    {
        // The literal 0 fills the int that ReadStorage drops. It has to stay a 4-byte int, as its
        // type decides how many bytes go out.
        rxStream << 0 << rxMovie.m_uMovieHash << static_cast<unsigned int>(rxMovie.m_axLines.size());
        for (Tolva_FMVSubtitles::Subtitle const& rxSubtitle : rxMovie.m_axLines)
            rxStream << 0 << rxSubtitle.m_uTextHash << rxSubtitle.m_fStartTime << rxSubtitle.m_fEndTime;
    }
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_FMVSubtitles::RegisterHandlers);
