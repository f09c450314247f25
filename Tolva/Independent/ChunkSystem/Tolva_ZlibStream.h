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
// A hot reader may check the zlib wrapper itself instead (the block reader
// threads do): CheckHeader on the first two bytes, BeginInflate with the
// negated window bits over the deflate data between them and the 4-byte
// checksum, then Adler32 of the output against ReadTrailer. The checksum then
// runs with vector sums, several times faster than inflate's own.
//
// [Limit: 8 <= |window bits| <= 15, negative for raw deflate data; 1 <= memory level <= 9]
//
// Threads: any thread, one stream per thread.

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

    // The zlib wrapper around deflate data: a 2-byte header and a 4-byte checksum.
    static constexpr unsigned int kHeaderSize = 2;
    static constexpr unsigned int kTrailerSize = 4;
    // True when the two bytes are a header zlib's inflate accepts with this
    // window: deflate method, a window no larger, no preset dictionary and
    // the header's check bits right.
    static bool CheckHeader(unsigned char const* pHeader, int iWindowBits);
    // The stored (big-endian) checksum.
    static unsigned int ReadTrailer(unsigned char const* pTrailer);
    // The zlib checksum of the bytes, continuing from uAdler (1 to begin);
    // the same value as zlib's adler32.
    static unsigned int Adler32(unsigned int uAdler, void const* pData, unsigned int uSize);
};
