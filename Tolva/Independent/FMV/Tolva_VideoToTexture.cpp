#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture_System.h"

#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

Tolva_VideoToTexture::Tolva_VideoToTexture()
{
    m_xQuad.m_iTextureIndex = -1;
    m_uMixerChannel = Tolva_Sound_Mixer_System::GetFMVChannel();
    Platform_Initialise();
    Tolva_VideoToTexture** ppxLast = &s_pxFirst;
    while (*ppxLast)
        ppxLast = &(*ppxLast)->m_pxNext;
    *ppxLast = this;
}

Tolva_VideoToTexture::~Tolva_VideoToTexture()
{
    // Only a video that got as far as opening holds the platform's player.
    if (m_bOpened)
        Platform_Shutdown();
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

bool Tolva_VideoToTexture::Open(char const* szName, int iTextureIndex, unsigned int uAudioTrack)
{
    for (Tolva_VideoToTexture const* pxOther = s_pxFirst; pxOther; pxOther = pxOther->m_pxNext)
        if (pxOther != this && pxOther->m_iVideoID == iTextureIndex && pxOther->m_iState >= STATE_OPENING &&
            pxOther->m_iState <= STATE_FINISHED)
        {
            m_iState = STATE_FAILED;
            return false;
        }
    m_iVideoID = iTextureIndex;
    m_uAudioTrack = uAudioTrack;
    m_bOpened = true;
    if (!Platform_Open(szName, nullptr, 0, m_uFlags))
    {
        m_iState = STATE_FAILED;
        return false;
    }
    return true;
}

bool Tolva_VideoToTexture::Play()
{
    switch (m_iState)
    {
    case STATE_READY:
        return Platform_Play();
    case STATE_PAUSED:
        return Platform_Resume();
    case STATE_PLAYING:
        return true;
    default:
        return false;
    }
}

void Tolva_VideoToTexture::Update()
{
    if (m_iState >= STATE_OPENING && m_iState <= STATE_FINISHED)
        Platform_Update();
}

void Tolva_VideoToTexture::Destroy(bool bImmediate)
{
    if (bImmediate)
    {
        delete this;
        return;
    }
    m_iState = STATE_DESTROYING;
}

void Tolva_VideoToTexture::UpdateAll()
{
    Tolva_VideoToTexture* pxVideo = s_pxFirst;
    while (pxVideo)
    {
        Tolva_VideoToTexture* pxNext = pxVideo->m_pxNext;
        if (pxVideo->m_iState == STATE_DESTROYING)
            delete pxVideo;
        else
            pxVideo->Update();
        pxVideo = pxNext;
    }
}

void Tolva_VideoToTexture::DeleteMarked()
{
    Tolva_VideoToTexture* pxVideo = s_pxFirst;
    while (pxVideo)
    {
        Tolva_VideoToTexture* pxNext = pxVideo->m_pxNext;
        if (pxVideo->m_iState == STATE_DESTROYING)
            delete pxVideo;
        pxVideo = pxNext;
    }
}

unsigned int Tolva_VideoToTexture::GetCount()
{
    unsigned int uCount = 0;
    for (Tolva_VideoToTexture const* pxVideo = s_pxFirst; pxVideo; pxVideo = pxVideo->m_pxNext)
        ++uCount;
    return uCount;
}

void Tolva_VideoToTexture_System::Update() { Tolva_VideoToTexture::UpdateAll(); }

void Tolva_VideoToTexture_System::Shutdown() { Tolva_VideoToTexture::DeleteMarked(); }
