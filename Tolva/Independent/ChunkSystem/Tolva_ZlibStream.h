#pragma once
// Tolva_ZlibStream: how the engine starts a zlib stream, in one place: the
// stream is cleared, pointed at its input, and started with the window size
// the stored format uses. Every zlib decoder, the block reader threads, the
// compressed save blocks and the archive compressor start theirs here, so
// they agree on the library version they ask for and on the stream layout.
//
//   z_stream xStream;
//   if (!Tolva_ZlibStream::BeginInflate(xStream, pData, uSize, Tolva_Zlib_Decoder::kWindowBits))
//       ... report, nothing to end ...
//   ... inflate(&xStream, ...) ...; inflateEnd(&xStream);
//
// Any thread, one stream per thread. [Limit: 8 <= window bits <= 15; 1 <= memory level <= 9]

struct z_stream_s;

class Tolva_ZlibStream
{
public:
    // The zlib default window (32 KiB), for streams whose format names none.
    static constexpr int kDefaultWindowBits = 15;

    // Clears the stream, sets its input (null and 0 for input given later)
    // and starts inflating. False when zlib refuses; the stream then needs no end.
    static bool BeginInflate(z_stream_s& xStream, void const* pInput, unsigned int uInputSize, int iWindowBits);
    // Clears the stream and starts deflating at the default level and strategy.
    static bool BeginDeflate(z_stream_s& xStream, int iWindowBits, int iMemLevel);
};
