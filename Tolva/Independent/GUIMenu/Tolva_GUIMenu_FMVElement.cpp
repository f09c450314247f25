// The video element: its record, registration and play rule.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_GUIMenu_FMVElement_Local
{
using MenuVideos = Tolva_GUIMenu_FMV_System;
} // namespace Tolva_GUIMenu_FMVElement_Local

using namespace Tolva_GUIMenu_FMVElement_Local;

Tolva_GUIMenu_Element_FMV::Tolva_GUIMenu_Element_FMV()
{
    m_usType = static_cast<unsigned short>(kuType);
    // The call is qualified because this class hides SetDoNotTile with one that does nothing; an
    // unqualified call would leave the image's setting unchanged.
    Tolva_GUIMenu_Element_Image::SetDoNotTile(true);
}

Tolva_GUIMenu_Element_FMV::~Tolva_GUIMenu_Element_FMV()
{
    // Only a play held by this element is given back, since elements with equal set-ups share one
    // registry entry. It must come before the deregistration, which resets the handle to -1.
    if (m_iHandle != -1 && m_bPlaying)
        MenuVideos::Stop(m_iHandle);
    MenuVideos::DeregisterFMV(m_iHandle);
}

void Tolva_GUIMenu_Element_FMV::Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect)
{
    // The heartbeat comes from drawing, not from Update, so an element that is updated but not
    // drawn for more than four frames loses its video to the registry.
    if (m_bPlaying)
        MenuVideos::HeartBeat(m_iHandle);
    Tolva_GUIMenu_Element_Image::Render(uRenderState, rxRect);
}

void Tolva_GUIMenu_Element_FMV::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Element_Base::Update(fDeltaTime);
    // Hiding gives up the play but leaves m_bPlayRequested set, so the first update after the
    // element is shown again goes back through Play().
    if (m_uFlags & kuFlagHidden)
    {
        if (m_bPlaying && m_iHandle != -1)
        {
            MenuVideos::Stop(m_iHandle);
            m_bPlaying = false;
        }
        return;
    }
    // A refused start is tried again next frame.
    if (!m_bPlaying && m_bPlayRequested)
        Play();
}

void Tolva_GUIMenu_Element_FMV::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Image::Copy(pxSource);
    auto const* pxVideo = dynamic_cast<Tolva_GUIMenu_Element_FMV const*>(pxSource);
    if (pxVideo && pxVideo != this)
    {
        m_xFileName = pxVideo->m_xFileName;
        m_uAudioTrack = pxVideo->m_uAudioTrack;
        m_bSoundOn = pxVideo->m_bSoundOn;
        m_bLooped = pxVideo->m_bLooped;
        m_bFlag4 = pxVideo->m_bFlag4;
        m_uMixerChannel = pxVideo->m_uMixerChannel;
    }
    // The source's handle and play state are not taken over. Registering an equal set-up finds the
    // same registry entry and raises its registration count, so each element can withdraw
    // independently.
    RegisterFMV();
}

bool Tolva_GUIMenu_Element_FMV::OnInit(Tolva_Message_GUIMenu_Notify const*)
{
    m_bPlaying = false;
    // Only the request is recorded here; the next Update while shown makes the actual start.
    m_bPlayRequested = true;
    return true;
}

bool Tolva_GUIMenu_Element_FMV::OnDeInit(Tolva_Message_GUIMenu_Notify const*)
{
    // Without clearing the request, the next Update would start the movie again.
    m_bPlayRequested = false;
    Stop();
    return true;
}

void Tolva_GUIMenu_Element_FMV::RegisterFMV()
{
    // The old registration goes first, so changed fields cannot leave a second one behind. If it
    // was the entry's last, the entry and its video go too, and even an unchanged set-up then gets
    // a new handle. Without a texture or file name the element stays unregistered.
    MenuVideos::DeregisterFMV(m_iHandle);
    if (GetTextureIndex() == -1 || m_xFileName.IsEmpty())
        return;
    m_iHandle = MenuVideos::RegisterFMV(m_xFileName, GetTextureIndex(), m_uAudioTrack, m_bSoundOn, m_bLooped, m_bFlag4, m_uMixerChannel);
}

void Tolva_GUIMenu_Element_FMV::Play()
{
    if (m_bPlaying)
    {
        // m_bPlaying is the element's own note and can outlast the video, which the registry may
        // drop by itself. Only a video in the playing state is accepted as it is; otherwise the
        // registry is asked again.
        MenuVideos::Tolva_GUIMenu_FMV const* pxEntry = MenuVideos::FindFMV(m_iHandle);
        if (pxEntry && pxEntry->pxVideo && pxEntry->pxVideo->m_iState == Tolva_VideoToTexture::STATE_PLAYING)
        {
            MenuVideos::HeartBeat(m_iHandle);
            return;
        }
        m_bPlaying = false;
    }
    // The entry may be gone, for example after the registry's Shutdown. Handles are not reused, so
    // an old one cannot reach another element's movie.
    if (!MenuVideos::FindFMV(m_iHandle))
    {
        m_iHandle = -1;
        return;
    }
    if (m_uFlags & kuFlagHidden)
        return;
    // False leaves the request standing, and Update asks again next frame.
    m_bPlaying = MenuVideos::Play(m_iHandle);
}

void Tolva_GUIMenu_Element_FMV::Stop()
{
    if (m_iHandle == -1 || !m_bPlaying)
        return;
    // Gives back one play. When another element has also played the shared entry, its video goes
    // on.
    MenuVideos::Stop(m_iHandle);
    m_bPlaying = false;
}

bool Tolva_GUIMenu_Element_FMV::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The image record is not read: this one stands in its place.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // The movie fields are gathered in locals and stored only once all of them have been read, so
    // a short record does not leave the movie set-up half changed.
    float afUV[4] = {};
    unsigned int uStoredHash = 0;
    Tolva_String xPath, xName;
    float fRotation = 0.0f;
    unsigned int uTrack = 0;
    bool bSoundOn = true, bLooped = false, bFlag4 = false;
    unsigned int uChannel = 0;
    for (float& rf : afUV)
        rxIn.Read(rf);
    if (!rxIn.Read(uStoredHash) || !rxIn.ReadString(xPath) || !rxIn.Read(fRotation) || !rxIn.ReadString(xName) ||
        !rxIn.Read(uTrack) || !rxIn.ReadBool(bSoundOn) || !rxIn.ReadBool(bLooped))
        return false;
    // Older records keep the defaults: version 1 carries flag 4 but no channel, so the channel
    // stays 0.
    if ((uVersion >= 1 && !rxIn.ReadBool(bFlag4)) || (uVersion >= 2 && !rxIn.Read(uChannel)))
        return false;
    SetUV(0, afUV[0], afUV[1]);
    SetUV(1, afUV[2], afUV[3]);
    SetTexture(xPath, true);
    SetRotation(fRotation);
    m_xFileName = xName;
    m_uAudioTrack = uTrack;
    m_bSoundOn = bSoundOn;
    m_bLooped = bLooped;
    m_bFlag4 = bFlag4;
    m_uMixerChannel = uChannel;
    // Registration waits for the children, so a damaged child leaves this read without a new
    // registration. It also needs the texture set above, whose index is part of the set-up.
    if (!ReadAllChildObjects(rxIn, this))
        return false;
    RegisterFMV();
    return true;
}

void Tolva_GUIMenu_Element_FMV::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    // Calls the element's writer and not the image's, matching the reader; the fields below follow
    // the order of a version 2 record.
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    Tolva_GUIMenu_UV const xUV0 = GetUV(0);
    Tolva_GUIMenu_UV const xUV1 = GetUV(1);
    rxStream << xUV0.u << xUV0.v << xUV1.u << xUV1.v << GetTextureNameHash();
    rxStream.WriteString(GetTextureIndex() >= 0 ? Tolva_Texture_Management::GetTextureName(GetTextureIndex()) : Tolva_String(""));
    rxStream << GetRotation();
    rxStream.WriteString(m_xFileName);
    rxStream << m_uAudioTrack << m_bSoundOn << m_bLooped << m_bFlag4 << m_uMixerChannel;
    WriteAllChildObjects(rxStream);
}
