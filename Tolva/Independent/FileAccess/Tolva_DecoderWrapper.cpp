#include "Tolva/Independent/FileAccess/Tolva_DecoderWrapper.h"

Tolva_DecoderFactory Tolva_DecoderWrapper::s_apfnFactories[TOLVA_COMPRESSION_NUM_TYPES] = {};

namespace Tolva_DecoderWrapper_Local
{
bool IsKnownType(int iType)
{
    return iType == TOLVA_COMPRESSION_HUFFMAN || iType == TOLVA_COMPRESSION_ZLIB ||
           iType == TOLVA_COMPRESSION_ZLIB_BLOCK || iType == TOLVA_COMPRESSION_ZSTD;
}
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
    End();
    if (!Tolva_DecoderWrapper_Local::IsKnownType(eType))
        return false;
    // A decoder made by a factory that has since been replaced gives way to
    // one from the current factory.
    if (m_apxDecoders[eType] && m_apfnMadeBy[eType] != s_apfnFactories[eType])
    {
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

bool Tolva_DecoderWrapper::SeekCompressed(unsigned int uPosition, unsigned int uCompressedOffset,
                                          unsigned int uBlockOffset)
{
    Tolva_Decoder_Interface* pxDecoder = Current();
    return pxDecoder && pxDecoder->SeekCompressed(uPosition, uCompressedOffset, uBlockOffset);
}
