#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"

#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

Tolva_VideoToTexture::Tolva_VideoToTexture()
{
    m_xQuad.m_iTextureIndex = -1;
    Tolva_VideoToTexture** ppxLast = &s_pxFirst;
    while (*ppxLast)
        ppxLast = &(*ppxLast)->m_pxNext;
    *ppxLast = this;
}

Tolva_VideoToTexture::~Tolva_VideoToTexture()
{
    for (Tolva_VideoToTexture** ppxLink = &s_pxFirst; *ppxLink; ppxLink = &(*ppxLink)->m_pxNext)
        if (*ppxLink == this)
        {
            *ppxLink = m_pxNext;
            break;
        }
    Tolva_Audio_System::DestroyVoice(m_xSoundtrackVoice);
}

Tolva_Audio_Voice* GetFMVVoice_CPP()
{
    Tolva_VideoToTexture const* pxFirst = Tolva_VideoToTexture::GetFirst();
    return pxFirst ? Tolva_Audio_System::GetVoice(pxFirst->m_xSoundtrackVoice) : nullptr;
}
