// The menu video registry.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMV_System.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FMV/Tolva_VideoToTexture.h"

void Tolva_GUIMenu_FMV_System::Initialise() { s_uNumMoviesPlaying = 0; }

void Tolva_GUIMenu_FMV_System::Shutdown()
{
    for (std::unique_ptr<Tolva_GUIMenu_FMV>& rxEntry : s_xRegisteredFMV)
        if (rxEntry->pxVideo)
            rxEntry->pxVideo->Destroy(true);
    s_xRegisteredFMV.clear();
    s_uNumMoviesPlaying = 0;
}

Tolva_GUIMenu_FMV_System::Tolva_GUIMenu_FMV* Tolva_GUIMenu_FMV_System::Find(int iHandle)
{
    // Entries get handles from 1 upwards, so -1 matches none. Each entry is allocated on its own,
    // so the pointer stays good when the list grows and ends only when the entry is erased.
    for (std::unique_ptr<Tolva_GUIMenu_FMV>& rxEntry : s_xRegisteredFMV)
        if (rxEntry->iHandle == iHandle)
            return rxEntry.get();
    return nullptr;
}

Tolva_GUIMenu_FMV_System::Tolva_GUIMenu_FMV const* Tolva_GUIMenu_FMV_System::FindFMV(int iHandle) { return Find(iHandle); }

void Tolva_GUIMenu_FMV_System::DropVideo(Tolva_GUIMenu_FMV& rxEntry)
{
    if (!rxEntry.pxVideo)
        return;
    // The guard keeps the unsigned count from wrapping below 0, which would make Play refuse every
    // new video. The play count is left to the callers.
    if (s_uNumMoviesPlaying > 0)
        --s_uNumMoviesPlaying;
    rxEntry.pxVideo->Destroy(false);
    rxEntry.pxVideo = nullptr;
}

void Tolva_GUIMenu_FMV_System::Update()
{
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    for (std::unique_ptr<Tolva_GUIMenu_FMV>& rxEntry : s_xRegisteredFMV)
    {
        if (!rxEntry->pxVideo)
            continue;
        // Play only opens a movie; it starts here, once the video reports that it is ready.
        if (rxEntry->pxVideo->m_iState == Tolva_VideoToTexture::STATE_READY)
            rxEntry->pxVideo->Play();
        // With a last heartbeat at frame 100 the video survives frame 104 (104 < 104 is false) and
        // is dropped at 105. The entry and its registrations stay, so a later Play can create a
        // new video.
        if (rxEntry->uHeartBeatFrame + kuHeartBeatFrames < uFrame)
        {
            rxEntry->iPlayCount = 0;
            DropVideo(*rxEntry);
        }
    }
}

int Tolva_GUIMenu_FMV_System::RegisterFMV(Tolva_String const& rxFileName, int iTextureIndex, unsigned int uAudioTrack, bool bSoundOn,
                                          bool bLooped, bool bFlag4, unsigned int uMixerChannel)
{
    // The sound switch is stored inverted: looped with sound off gives 0x1 | 0x2 = 0x3, while
    // sound on alone gives 0.
    unsigned int const uFlags = (bLooped ? kuFlagLooped : 0u) | (bSoundOn ? 0u : kuFlagSoundOff) | (bFlag4 ? kuFlag4 : 0u);
    unsigned int const uHash = Tolva_GetHashID(rxFileName.c_str());
    // Every part of the set-up must match for an entry to be shared, with the file name compared
    // by its hash. A new entry starts with a registration count of 1, so only a match raises it.
    for (std::unique_ptr<Tolva_GUIMenu_FMV>& rxEntry : s_xRegisteredFMV)
        if (rxEntry->uFileNameHash == uHash && rxEntry->iTextureIndex == iTextureIndex && rxEntry->uVideoFlags == uFlags &&
            rxEntry->uAudioTrack == uAudioTrack && rxEntry->uMixerChannel == uMixerChannel)
        {
            ++rxEntry->iRegistrationCount;
            return rxEntry->iHandle;
        }
    auto pxEntry = std::make_unique<Tolva_GUIMenu_FMV>();
    pxEntry->uVideoFlags = uFlags;
    pxEntry->iTextureIndex = iTextureIndex;
    pxEntry->uFileNameHash = uHash;
    pxEntry->xFileName = rxFileName;
    pxEntry->uAudioTrack = uAudioTrack;
    pxEntry->uMixerChannel = uMixerChannel;
    pxEntry->iHandle = s_iNextHandle++;
    s_xRegisteredFMV.push_back(std::move(pxEntry));
    // pxEntry was moved into the list and is null by now, so the handle is read from the stored
    // entry.
    return s_xRegisteredFMV.back()->iHandle;
}

void Tolva_GUIMenu_FMV_System::DeregisterFMV(int& riHandle)
{
    Tolva_GUIMenu_FMV* pxEntry = Find(riHandle);
    if (!pxEntry)
        return;
    // The test sees the count before the decrement: 2 becomes 1 and the entry stays, while 1
    // deletes it. An unknown handle returns earlier and is left unchanged.
    if (pxEntry->iRegistrationCount-- <= 1)
        DeleteFMV(riHandle);
    riHandle = -1;
}

void Tolva_GUIMenu_FMV_System::DeleteFMV(int iHandle)
{
    for (size_t u = 0; u < s_xRegisteredFMV.size(); ++u)
        if (s_xRegisteredFMV[u]->iHandle == iHandle)
        {
            // The video is dropped before the erase because the entry's destruction would not end
            // it. The erase shifts later entries down, so the loop must not go on.
            DropVideo(*s_xRegisteredFMV[u]);
            s_xRegisteredFMV.erase(s_xRegisteredFMV.begin() + static_cast<std::ptrdiff_t>(u));
            return;
        }
}

bool Tolva_GUIMenu_FMV_System::IsPlaying(int iHandle)
{
    Tolva_GUIMenu_FMV const* pxEntry = Find(iHandle);
    return pxEntry && pxEntry->pxVideo && pxEntry->pxVideo->m_iState == Tolva_VideoToTexture::STATE_PLAYING;
}

bool Tolva_GUIMenu_FMV_System::IsCompletedOrErrored(int iHandle)
{
    Tolva_GUIMenu_FMV const* pxEntry = Find(iHandle);
    // No video also counts as completed, so this answers true before the first successful Play and
    // after a Stop that dropped the video.
    if (!pxEntry || !pxEntry->pxVideo)
        return true;
    int const iState = pxEntry->pxVideo->m_iState;
    return iState == Tolva_VideoToTexture::STATE_FINISHED || iState == Tolva_VideoToTexture::STATE_FAILED;
}

bool Tolva_GUIMenu_FMV_System::Play(int iHandle)
{
    Tolva_GUIMenu_FMV* pxEntry = Find(iHandle);
    if (!pxEntry || pxEntry->bFailed)
        return false;
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    if (!pxEntry->pxVideo)
    {
        // The limit covers all entries, but only when a video must be created. A second element
        // sharing this entry skips the check and adds a play below.
        if (s_uNumMoviesPlaying != 0)
            return false;
        for (std::unique_ptr<Tolva_GUIMenu_FMV> const& rxOther : s_xRegisteredFMV)
            if (rxOther.get() != pxEntry && rxOther->iTextureIndex == pxEntry->iTextureIndex && rxOther->pxVideo)
                return false;
        pxEntry->pxVideo = new Tolva_VideoToTexture();
        // Stamped at creation, because an entry that has never played holds frame 0 and the next
        // Update would take its video for long abandoned.
        pxEntry->uHeartBeatFrame = uFrame;
        pxEntry->uPlayStartFrame = uFrame;
        ++s_uNumMoviesPlaying;
        if (pxEntry->pxVideo->m_iState != Tolva_VideoToTexture::STATE_INITIALISED)
            return false;
    }
    Tolva_VideoToTexture& rxVideo = *pxEntry->pxVideo;
    // The video is past its initial state, so it is not opened again. A second play raises the
    // count to 2, and it then takes two Stops to end it.
    if (rxVideo.m_iState != Tolva_VideoToTexture::STATE_INITIALISED)
    {
        ++pxEntry->iPlayCount;
        pxEntry->uHeartBeatFrame = uFrame;
        return true;
    }
    rxVideo.m_uFlags = pxEntry->uVideoFlags;
    // A menu movie is not slowed or paused with the game.
    rxVideo.m_bFollowGameTime = false;
    // Channel 0 leaves the video with the channel it already has.
    if (pxEntry->uMixerChannel != 0)
        rxVideo.m_uMixerChannel = pxEntry->uMixerChannel;
    if (!rxVideo.Open(pxEntry->xFileName.c_str(), pxEntry->iTextureIndex, pxEntry->uAudioTrack))
    {
        // An element asks again each frame while refused; this mark stops those requests from
        // opening the same file over and over. It lasts as long as the entry does.
        pxEntry->bFailed = true;
        DropVideo(*pxEntry);
        return false;
    }
    pxEntry->uPlayStartFrame = uFrame;
    ++pxEntry->iPlayCount;
    pxEntry->uHeartBeatFrame = uFrame;
    // True means opened, not yet running: IsPlaying stays false until the video reaches its
    // playing state.
    return true;
}

void Tolva_GUIMenu_FMV_System::Stop(int iHandle)
{
    Tolva_GUIMenu_FMV* pxEntry = Find(iHandle);
    if (!pxEntry || !pxEntry->pxVideo)
        return;
    // The count is tested before the decrement: 2 becomes 1 and the video goes on, while 1 or less
    // drops it. The reset to 0 keeps the count from going negative.
    if (pxEntry->iPlayCount-- <= 1)
    {
        pxEntry->iPlayCount = 0;
        DropVideo(*pxEntry);
    }
}

void Tolva_GUIMenu_FMV_System::StopAllForced()
{
    for (std::unique_ptr<Tolva_GUIMenu_FMV>& rxEntry : s_xRegisteredFMV)
        if (rxEntry->pxVideo)
        {
            // All outstanding plays end together, however many there are. The entries remain
            // registered, so their handles stay valid.
            rxEntry->iPlayCount = 0;
            DropVideo(*rxEntry);
        }
}

Tolva_VideoToTexture* Tolva_GUIMenu_FMV_System::GetVideoToTexture(int iHandle)
{
    Tolva_GUIMenu_FMV* pxEntry = Find(iHandle);
    if (!pxEntry)
        return nullptr;
    // Asking for the video keeps it alive even if its element is not drawn. The registry still
    // owns it, so the pointer is good only until the video is dropped.
    pxEntry->uHeartBeatFrame = Tolva_Timers::GetFrameNumber();
    return pxEntry->pxVideo;
}

bool Tolva_GUIMenu_FMV_System::ValidateHandle(int& riHandle)
{
    if (Find(riHandle))
        return true;
    riHandle = -1;
    return false;
}

void Tolva_GUIMenu_FMV_System::HeartBeat(int iHandle)
{
    if (Tolva_GUIMenu_FMV* pxEntry = Find(iHandle))
        pxEntry->uHeartBeatFrame = Tolva_Timers::GetFrameNumber();
}
