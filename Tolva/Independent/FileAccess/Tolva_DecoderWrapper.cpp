/*
 * Routes one file handle's compressed data to the decoder for its kind, through tables indexed by
 * compression type: factories shared by all wrappers, and decoder objects owned by each wrapper.
 * Begin picks or makes the object and records its type. The other calls reach it through Current,
 * which answers null while the wrapper is idle, so they then give 0 or false. End returns the
 * wrapper to idle but keeps the object for a later Begin of that kind.
 */
#include "Tolva/Independent/FileAccess/Tolva_DecoderWrapper.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Zlib.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZlibBlock.h"

// The engine's own decoders, in place from static initialisation on.
Tolva_DecoderFactory Tolva_DecoderWrapper::s_apfnFactories[TOLVA_COMPRESSION_NUM_TYPES] = {
    nullptr,
    &Tolva_DecoderAdapter<Tolva_Huffman_Decoder>::Create,
    &Tolva_DecoderAdapter<Tolva_Zlib_Decoder>::Create,
    &Tolva_DecoderAdapter<Tolva_ZlibBlock_Decoder>::Create,
    nullptr,
    nullptr,
    &Tolva_DecoderAdapter<Tolva_ZSTD_Decoder>::Create,
};

namespace Tolva_DecoderWrapper_Local
{
namespace
{
// Guards the array indexing: a value such as 4 would select a slot that has no decoder, and 9
// would read past the seven entries.
bool IsKnownType(int iType)
{
    return iType == TOLVA_COMPRESSION_HUFFMAN || iType == TOLVA_COMPRESSION_ZLIB ||
           iType == TOLVA_COMPRESSION_ZLIB_BLOCK || iType == TOLVA_COMPRESSION_ZSTD;
}
} // namespace
} // namespace Tolva_DecoderWrapper_Local

Tolva_DecoderWrapper::~Tolva_DecoderWrapper()
{
    End();
    for (Tolva_Decoder_Interface*& pxDecoder : m_apxDecoders)
    {
        delete pxDecoder;
        pxDecoder = nullptr;
    }
}

void Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_TYPE eType, Tolva_DecoderFactory pfnFactory)
{
    if (Tolva_DecoderWrapper_Local::IsKnownType(eType))
        s_apfnFactories[eType] = pfnFactory;
}

Tolva_DecoderFactory Tolva_DecoderWrapper::GetDecoderFactory(TOLVA_COMPRESSION_TYPE eType)
{
    return Tolva_DecoderWrapper_Local::IsKnownType(eType) ? s_apfnFactories[eType] : nullptr;
}

bool Tolva_DecoderWrapper::HasDecoder(TOLVA_COMPRESSION_TYPE eType)
{
    return Tolva_DecoderWrapper_Local::IsKnownType(eType) && s_apfnFactories[eType];
}

Tolva_Decoder_Interface* Tolva_DecoderWrapper::Current() const
{
    return Tolva_DecoderWrapper_Local::IsKnownType(m_eType) ? m_apxDecoders[m_eType] : nullptr;
}

bool Tolva_DecoderWrapper::Begin(TOLVA_COMPRESSION_TYPE eType, int iHandle)
{
    // Ending first means the decoder deleted below is never one in mid-file, and a refused kind
    // leaves the wrapper idle instead of on its previous file.
    End();
    if (!Tolva_DecoderWrapper_Local::IsKnownType(eType))
        return false;
    if (m_apxDecoders[eType] && m_apfnMadeBy[eType] != s_apfnFactories[eType])
    {
        // When the factory was set to null, the old decoder goes here and the check below then
        // refuses the kind.
        delete m_apxDecoders[eType];
        m_apxDecoders[eType] = nullptr;
    }
    if (!m_apxDecoders[eType])
    {
        if (!s_apfnFactories[eType])
            return false;
        m_apxDecoders[eType] = s_apfnFactories[eType]();
        m_apfnMadeBy[eType] = s_apfnFactories[eType];
        if (!m_apxDecoders[eType])
            return false;
    }
    // Set before the decoder begins, because End finds the decoder through m_eType; the End on
    // failure would otherwise not reach it.
    m_eType = eType;
    m_iFileHandle = iHandle;
    if (m_apxDecoders[eType]->Begin(iHandle))
        return true;
    End();
    return false;
}

unsigned int Tolva_DecoderWrapper::Decompress(void* pDst, unsigned int uSize, Tolva_DecoderCallback pfnCallback)
{
    Tolva_Decoder_Interface* pxDecoder = Current();
    return pxDecoder ? pxDecoder->Decompress(pDst, uSize, pfnCallback) : 0;
}

void Tolva_DecoderWrapper::End()
{
    if (Tolva_Decoder_Interface* pxDecoder = Current())
        pxDecoder->End();
    m_eType = TOLVA_COMPRESSION_NONE;
    m_iFileHandle = -1;
}

unsigned int Tolva_DecoderWrapper::GetUncompressedSize() const
{
    Tolva_Decoder_Interface const* pxDecoder = Current();
    return pxDecoder ? pxDecoder->GetUncompressedSize() : 0;
}

// Ask before End, which clears the type Current reads; afterwards the answer is false even if the
// data was damaged.
bool Tolva_DecoderWrapper::HasFailed() const
{
    Tolva_Decoder_Interface const* pxDecoder = Current();
    return pxDecoder && pxDecoder->HasFailed();
}

bool Tolva_DecoderWrapper::SeekCompressed(unsigned int uPosition, unsigned int uCompressedOffset,
                                          unsigned int uBlockOffset)
{
    Tolva_Decoder_Interface* pxDecoder = Current();
    return pxDecoder && pxDecoder->SeekCompressed(uPosition, uCompressedOffset, uBlockOffset);
}
