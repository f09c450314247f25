#include "Tolva/Independent/ChunkSystem/Tolva_ZlibStream.h"

#include <zlib.h>

#include <cstring>

namespace Tolva_ZlibStream_Local
{
namespace
{
// The version the engine was written against; zlib accepts any 1.x.
char const* const kszVersion = "1.2.3";
} // namespace
} // namespace Tolva_ZlibStream_Local

bool Tolva_ZlibStream::BeginInflate(z_stream_s& xStream, void const* pInput, unsigned int uInputSize, int iWindowBits)
{
    std::memset(&xStream, 0, sizeof xStream);
    xStream.next_in = const_cast<Bytef*>(static_cast<Bytef const*>(pInput));
    xStream.avail_in = uInputSize;
    return inflateInit2_(&xStream, iWindowBits, Tolva_ZlibStream_Local::kszVersion, static_cast<int>(sizeof xStream)) == Z_OK;
}

bool Tolva_ZlibStream::BeginDeflate(z_stream_s& xStream, int iWindowBits, int iMemLevel)
{
    std::memset(&xStream, 0, sizeof xStream);
    return deflateInit2_(&xStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, iWindowBits, iMemLevel, Z_DEFAULT_STRATEGY,
                         Tolva_ZlibStream_Local::kszVersion, static_cast<int>(sizeof xStream)) == Z_OK;
}
