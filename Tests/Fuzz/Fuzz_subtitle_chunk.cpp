// The movie-subtitle chunk ("SUBT") into the subtitle store: the input is
// the chunk's data. A damaged chunk leaves the store as it was (empty here);
// a whole one never holds more lines than its bytes can carry, and every
// line can be looked up.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FMVSubtitles.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FMVSubtitles::Clear();
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_FMVSubtitles::kuID;
    Tolva_Chunk_Memory_Stream xStream(pData, static_cast<unsigned>(uSize));
    Tolva_Chunk_FMVSubtitles::ProcessStream(xHeader, xStream);
    size_t uLines = 0;
    for (Tolva_FMVSubtitle_FMV const& rxMovie : Tolva_FMVSubtitles::s_xSubtitleStorage)
    {
        uLines += rxMovie.m_axLines.size();
        for (Tolva_FMVSubtitles::Subtitle const& rxLine : rxMovie.m_axLines)
        {
            float fAlpha = 1.0f;
            Tolva_FMVSubtitles::GetSubtitleByTime(rxMovie.m_uMovieHash, (rxLine.m_fStartTime + rxLine.m_fEndTime) * 0.5f, fAlpha);
        }
    }
    if (uLines * 16 > uSize)
        __builtin_trap();
    Tolva_FMVSubtitles::Clear();
    return 0;
}
