/*
 * Keeps a table of placed sounds by guid and decides on each update which of them start, go on or
 * stop. The update takes them in guid order, moves those on a spline, tests listener 0 against
 * their range and weighs their pending, rearmed and active flags. Trigger, Restart and Set leave a
 * request in those flags for the update to act on. Sounds are reached through m_iSoundHandle,
 * where -1 means none. A message from the server switches off phonons whose controllers are
 * inactive.
 */
#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

Tolva_Phonon_Handler Tolva_Phonon_System::s_xHandler;

// Defined here so that the header needs none of the containers. The handler's constructor and
// destructor are in this file because they need the full type.
struct Tolva_Phonon_Handler::Table
{
    std::unordered_map<unsigned int, std::unique_ptr<Tolva_Phonon>> m_xPhonons;
    // The update's guid order, kept between frames so that it is not
    // allocated anew each update.
    std::vector<unsigned int> m_xOrder;
};

// Copies the guid and the sound handle too, and makes its own clip volumes and spline. Set uses it
// and then puts back what belongs to the target.
Tolva_Phonon& Tolva_Phonon::operator=(Tolva_Phonon const& xOther)
{
    if (this == &xOther)
        return *this;
    m_uGuid = xOther.m_uGuid;
    m_pxEvent = xOther.m_pxEvent;
    m_xPosition = xOther.m_xPosition;
    m_fInnerRadius = xOther.m_fInnerRadius;
    m_fOuterRadius = xOther.m_fOuterRadius;
    m_fKeepAliveRadius = xOther.m_fKeepAliveRadius;
    m_xInnerHalfExtents = xOther.m_xInnerHalfExtents;
    m_xOuterHalfExtents = xOther.m_xOuterHalfExtents;
    m_fLargestRadius = xOther.m_fLargestRadius;
    m_pxClipVolume.reset();
    if (xOther.m_pxClipVolume)
    {
        // A failed allocation leaves no clip volume, and the loop then copies nothing.
        m_pxClipVolume.reset(new (std::nothrow) Tolva_VolumeGroup);
        for (unsigned int u = 0; m_pxClipVolume && u < xOther.m_pxClipVolume->GetNumVolumes(); ++u)
            if (Tolva_Volume const* pxVolume = xOther.m_pxClipVolume->GetVolume(u))
                m_pxClipVolume->AddVolume(pxVolume->Duplicate());
    }
    m_xOrientation = xOther.m_xOrientation;
    m_fClipFadeRange = xOther.m_fClipFadeRange;
    m_fRetriggerInterval = xOther.m_fRetriggerInterval;
    m_uFlags = xOther.m_uFlags;
    m_fTriggerRadius = xOther.m_fTriggerRadius;
    m_xTriggerBox = xOther.m_xTriggerBox;
    m_iSoundHandle = xOther.m_iSoundHandle;
    m_fLastTriggerTime = xOther.m_fLastTriggerTime;
    m_fVolumeScale = xOther.m_fVolumeScale;
    m_pxSpline.reset(xOther.m_pxSpline ? new (std::nothrow) Tolva_Spline<Tolva_Vector_3>(*xOther.m_pxSpline) : nullptr);
    m_bTriggerPending = xOther.m_bTriggerPending;
    m_bRearmed = xOther.m_bRearmed;
    m_bParametersChanged = xOther.m_bParametersChanged;
    m_bActive = xOther.m_bActive;
    m_bSnapToSpline = xOther.m_bSnapToSpline;
    return *this;
}

void Tolva_Phonon::Initialise()
{
    m_pxClipVolume.reset(new (std::nothrow) Tolva_VolumeGroup);
}

void Tolva_Phonon::Shutdown()
{
    m_pxSpline.reset();
    m_pxClipVolume.reset();
}

void Tolva_Phonon::CalculateLargestRadius()
{
    // For a box this is the distance from centre to corner: half extents of 3, 4 and 12 give 13.
    // IsInRange tests a sphere against this value, so it has to be worked out again when the outer
    // radius changes.
    m_fLargestRadius = (m_uFlags & FLAG_BOX) ? m_xOuterHalfExtents.Magnitude() : m_fOuterRadius;
}

Tolva_Phonon_Handler::Tolva_Phonon_Handler() : m_pxTable(new Table) {}

Tolva_Phonon_Handler::~Tolva_Phonon_Handler() = default;

Tolva_Phonon* Tolva_Phonon_Handler::AllocatePhonon(unsigned int uGuid)
{
    if (uGuid == Tolva_Phonon_System::kuNewGuid)
        return AllocatePhonon(false);
    unsigned int& ruCounter = uGuid >= Tolva_Phonon_System::kuFirstMissionGuid ? Tolva_Phonon_System::s_uNextMissionGuid
                                                                               : Tolva_Phonon_System::s_uNextCommonGuid;
    // Moves the counter past a guid given by the caller: a counter at 10 and a guid of 14 give 15.
    // The highest guid is left out because adding 1 would wrap to 0.
    if (ruCounter <= uGuid && uGuid != 0xFFFFFFFFu)
        ruCounter = uGuid + 1;
    if (m_pxTable->m_xPhonons.count(uGuid))
        return nullptr;
    std::unique_ptr<Tolva_Phonon> pxPhonon(new (std::nothrow) Tolva_Phonon(uGuid));
    if (!pxPhonon)
        return nullptr;
    pxPhonon->Initialise();
    // The table keeps ownership; the pointer returned is good until the phonon is deallocated or
    // the table is reset.
    return m_pxTable->m_xPhonons.emplace(uGuid, std::move(pxPhonon)).first->second.get();
}

unsigned int Tolva_Phonon_Handler::AllocatePhononGuid(bool bMission)
{
    unsigned int& ruCounter = bMission ? Tolva_Phonon_System::s_uNextMissionGuid : Tolva_Phonon_System::s_uNextCommonGuid;
    // Steps over guids already taken. The counter then moves on with the return, so two calls give
    // two guids even before a phonon is made for the first.
    while (m_pxTable->m_xPhonons.count(ruCounter))
        ++ruCounter;
    return ruCounter++;
}

Tolva_Phonon* Tolva_Phonon_Handler::AllocatePhonon(bool bMission)
{
    return AllocatePhonon(AllocatePhononGuid(bMission));
}

void Tolva_Phonon_Handler::DeallocatePhonon(Tolva_Phonon* pxPhonon)
{
    if (!pxPhonon)
        return;
    // The handle is kept in the phonon, so the sound is stopped before the erase destroys it. The
    // caller's pointer is dead afterwards.
    DestroyPhononSound(*pxPhonon);
    m_pxTable->m_xPhonons.erase(pxPhonon->m_uGuid);
}

Tolva_Phonon* Tolva_Phonon_Handler::FindPhonon(unsigned int uGuid) const
{
    auto xIt = m_pxTable->m_xPhonons.find(uGuid);
    return xIt == m_pxTable->m_xPhonons.end() ? nullptr : xIt->second.get();
}

unsigned int Tolva_Phonon_Handler::GetNumPhonons() const
{
    return static_cast<unsigned int>(m_pxTable->m_xPhonons.size());
}

// Pointers handed out earlier are dead after this, and both ranges start again from their first
// guid.
void Tolva_Phonon_Handler::Reset()
{
    m_pxTable->m_xPhonons.clear();
    Tolva_Phonon_System::s_uNextCommonGuid = Tolva_Phonon_System::kuFirstCommonGuid;
    Tolva_Phonon_System::s_uNextMissionGuid = Tolva_Phonon_System::kuFirstMissionGuid;
}

namespace Tolva_Phonon_Local
{
namespace
{
float Now() { return Tolva_Timers::GetLocalUnscaledTime(); }

bool PastInterval(Tolva_Phonon const& rx)
{
    // An interval of 0 means no waiting. With a last trigger at 10 and an interval of 5 this is
    // true once the time is past 15.
    return rx.m_fRetriggerInterval == 0.0f || rx.m_fLastTriggerTime + rx.m_fRetriggerInterval < Now();
}

float DistanceSquared(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.Dot(d);
}
} // namespace
} // namespace Tolva_Phonon_Local

// Makes the phonon active in any case, but asks for a play just when the interval is over.
// UpdatePhonon does the playing.
void Tolva_Phonon::Trigger()
{
    m_bActive = true;
    if (Tolva_Phonon_Local::PastInterval(*this))
        m_bTriggerPending = true;
}

// Ignores the interval, unlike Trigger, and does not make the phonon active, so an inactive one
// stays silent.
void Tolva_Phonon::Restart()
{
    m_bTriggerPending = true;
    Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, false);
}

void Tolva_Phonon::SetPosition(Tolva_Vector_3 const& xPosition)
{
    m_xPosition = xPosition;
    Tolva_Sound_Event_System::SetPosition(m_iSoundHandle, xPosition);
}

void Tolva_Phonon::CreateSound()
{
    m_fLastTriggerTime = Tolva_Phonon_Local::Now();
    m_iSoundHandle = Tolva_Sound_Event_System::CreatePhononInstance(this);
}

void Tolva_Phonon::DestroySound(bool bPlayOutro, bool bImmediate)
{
    Tolva_Sound_Event_System::Stop(m_iSoundHandle, bImmediate ? 0.0f : -1.0f, bPlayOutro);
}

bool Tolva_Phonon::IsPlaying() const { return Tolva_Sound_Event_System::IsPlaying(m_iSoundHandle); }

void Tolva_Phonon::Set(Tolva_Phonon const& xOther)
{
    if (this == &xOther)
        return;
    m_bTriggerPending = true;
    Tolva_Sound_Event_System::Stop(m_iSoundHandle, -1.0f, false);
    // The assignment below overwrites these as well, so they are saved first; otherwise this
    // phonon would take over the other's guid and sound handle.
    unsigned int const uGuid = m_uGuid;
    int const iHandle = m_iSoundHandle;
    float const fLastTrigger = m_fLastTriggerTime;
    bool const bRearmed = m_bRearmed;
    bool const bActive = m_bActive;
    bool const bSnap = m_bSnapToSpline;
    *this = xOther;
    m_uGuid = uGuid;
    m_iSoundHandle = iHandle;
    m_fLastTriggerTime = fLastTrigger;
    m_bRearmed = bRearmed;
    m_bActive = bActive;
    m_bSnapToSpline = bSnap;
    // Set again because the assignment brought in the other phonon's flag.
    m_bTriggerPending = true;
    if (m_pxSpline)
        m_pxSpline->CalculateLengths();
    CalculateLargestRadius();
    m_bParametersChanged = true;
}

bool Tolva_Phonon::IsInRange(Tolva_Vector_3 const& xListener) const
{
    if (!(m_uFlags & FLAG_BOX))
        return Tolva_Phonon_Local::DistanceSquared(xListener, m_xPosition) < m_fLargestRadius * m_fLargestRadius;
    // The sign of the offset does not matter, as absolute values are compared. An oriented box has
    // it turned back into its own axes first. Half extents of 2, 1 and 4 accept an offset of 1.5,
    // -1, 3, since the faces count as inside.
    Tolva_Vector_3 xOffset = m_xPosition - xListener;
    if (m_uFlags & FLAG_ORIENTED)
        xOffset = m_xOrientation.GetInverse().Rotate(xOffset);
    return std::fabs(xOffset.x) <= m_xOuterHalfExtents.x && std::fabs(xOffset.y) <= m_xOuterHalfExtents.y
        && std::fabs(xOffset.z) <= m_xOuterHalfExtents.z;
}

void Tolva_Phonon_Handler::Update()
{
    // Guid order: the same plays in the same order on every run.
    std::vector<unsigned int>& rxGuids = m_pxTable->m_xOrder;
    rxGuids.clear();
    for (auto const& rxEntry : m_pxTable->m_xPhonons)
        rxGuids.push_back(rxEntry.first);
    std::sort(rxGuids.begin(), rxGuids.end());
    // Each guid is looked up again, so a phonon removed during an earlier one's update is skipped
    // instead of being used after it is gone.
    for (unsigned int uGuid : rxGuids)
        if (Tolva_Phonon* pxPhonon = FindPhonon(uGuid))
            UpdatePhonon(uGuid, *pxPhonon);
}

void Tolva_Phonon_Handler::UpdatePhonon(unsigned int uGuid, Tolva_Phonon& rx)
{
    using namespace Tolva_Phonon_Local;
    if (Tolva_Network::IsDedicatedServer())
    {
        Tolva_Sound_Event_System::Stop(rx.m_iSoundHandle, -1.0f, false);
        return;
    }
    // Moved first, because the range tests below use the position.
    if (rx.m_pxSpline)
        MoveToNearestPointOnSpline(uGuid, rx);
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0);
    bool const bListener = pxListener && pxListener->IsActive();
    Tolva_Vector_3 const xListener = pxListener ? pxListener->GetPosition() : Tolva_Vector_3();
    bool const bInRange = bListener && rx.IsInRange(xListener);
    // The second radius keeps a sound from stopping and starting at the edge: with an outer radius
    // of 10 and a keep-alive radius of 15 it starts within 10 and goes on out to 15.
    bool const bKeepPlaying = bInRange
        || ((rx.m_uFlags & Tolva_Phonon::FLAG_KEEP_ALIVE) && bListener
            && DistanceSquared(xListener, rx.m_xPosition) < rx.m_fKeepAliveRadius * rx.m_fKeepAliveRadius);
    // The old value still counts for this update after the flag is cleared. With FLAG_HOLD_PENDING
    // the request waits until the listener is in range; without it, it has just this update.
    bool const bWasPending = rx.m_bTriggerPending;
    if (bInRange || !(rx.m_uFlags & Tolva_Phonon::FLAG_HOLD_PENDING))
        rx.m_bTriggerPending = false;

    if (rx.m_iSoundHandle != -1)
    {
        // A phonon switched off stops with its outro, one that has gone out of range without it.
        if (!rx.m_bActive)
        {
            Tolva_Sound_Event_System::Stop(rx.m_iSoundHandle, -1.0f, true);
            return;
        }
        if (!bKeepPlaying)
            Tolva_Sound_Event_System::Stop(rx.m_iSoundHandle, -1.0f, false);
    }
    else if (!rx.m_bActive)
        return;
    rx.m_bParametersChanged = false;

    if (!rx.IsPlaying())
    {
        // An endless event starts when it is not playing and the listener is in range. Any other
        // needs a request, either pending or raised by the retrigger zone.
        bool bTrigger = false;
        if (!rx.m_pxEvent)
        {
            char acText[64];
            std::snprintf(acText, sizeof(acText), "Phonon with GUID=%d has a missing sound event", static_cast<int>(uGuid));
        }
        else if (rx.m_pxEvent->IsEndlessPlayback())
            bTrigger = bInRange || (bWasPending && !rx.m_bTriggerPending);
        else
        {
            if ((rx.m_uFlags & Tolva_Phonon::FLAG_RETRIGGER) && PastInterval(rx))
            {
                bool bInZone = bInRange;
                if (rx.m_uFlags & Tolva_Phonon::FLAG_TRIGGER_SPHERE)
                    bInZone = bListener && DistanceSquared(xListener, rx.m_xPosition) < rx.m_fTriggerRadius * rx.m_fTriggerRadius;
                else if (rx.m_uFlags & Tolva_Phonon::FLAG_TRIGGER_BOX)
                {
                    Tolva_Bounding_Box const& rxBox = rx.m_xTriggerBox;
                    bInZone = bListener && xListener.x >= rxBox.minX && xListener.x <= rxBox.maxX && xListener.y >= rxBox.minY
                        && xListener.y <= rxBox.maxY && xListener.z >= rxBox.minZ && xListener.z <= rxBox.maxZ;
                }
                // The listener has to be found outside the zone before entering it counts again.
                // As a play clears m_bRearmed, standing in the zone does not give a new play at
                // each interval.
                if (!bInZone)
                    rx.m_bRearmed = true;
                else if (rx.m_bRearmed)
                    rx.m_bTriggerPending = true;
            }
            bTrigger = (rx.m_bTriggerPending || bWasPending) && (bInRange || !(rx.m_uFlags & Tolva_Phonon::FLAG_HOLD_PENDING));
        }
        if (bTrigger)
        {
            // The instance plays the phonon's event with its position,
            // volume scale, range shape and clip volume.
            if (rx.m_iSoundHandle == -1)
                rx.CreateSound();
            Tolva_Sound_Event_System::TriggerPhononInstanceEventPlay(rx.m_iSoundHandle, &rx);
            rx.m_bTriggerPending = false;
            rx.m_bRearmed = false;
        }
    }
    // Finished, refused or never started: the handle goes.
    if (rx.m_iSoundHandle != -1 && !rx.IsPlaying())
        Tolva_Sound_Event_System::Stop(rx.m_iSoundHandle, -1.0f, false);
}

void Tolva_Phonon_Handler::MoveToNearestPointOnSpline(unsigned int, Tolva_Phonon& rx)
{
    using namespace Tolva_Phonon_Local;
    Tolva_Spline<Tolva_Vector_3> const& rxSpline = *rx.m_pxSpline;
    float const fLength = rxSpline.GetNumPoints() < 2 ? 0.0f : rxSpline.GetLength();
    // A length that is no number would never be reached by the halving.
    if (!std::isfinite(fLength))
        return;
    Tolva_Audio_Listener const* pxListener = Tolva_Audio_System::GetListener(0);
    Tolva_Vector_3 const xListener = pxListener ? pxListener->GetPosition() : Tolva_Vector_3();
    // Doublings from 1 to the length, at least 2 and at most 32.
    unsigned int uIterations = 0;
    // Each round halves the stretch: a length of 100 gives 7 rounds, as 64 is the last power of
    // two below it, and leaves about 0.8.
    for (double d = 1.0; d < fLength && uIterations < 32; d *= 2.0)
        ++uIterations;
    uIterations = std::max(uIterations, 2u);
    float afDistance[2] = {0.0f, fLength};
    Tolva_Vector_3 axPoint[2];
    float afSquared[2] = {0.0f, 0.0f};
    bool abMarked[2] = {true, true};
    unsigned int uNear = 0;
    for (unsigned int u = 0; u < uIterations; ++u)
    {
        for (unsigned int e = 0; e < 2; ++e)
            if (abMarked[e])
            {
                rxSpline.GetPositionFromDistance(afDistance[e], axPoint[e]);
                afSquared[e] = DistanceSquared(axPoint[e], xListener);
                abMarked[e] = false;
            }
        // The farther end moves halfway to the nearer one; on a tie that is end 0. The nearer end
        // keeps its sampled point, which is why the target is taken from it after the last round.
        unsigned int const uFar = afSquared[0] >= afSquared[1] ? 0u : 1u;
        uNear = 1u - uFar;
        afDistance[uFar] += (afDistance[uNear] - afDistance[uFar]) * 0.5f;
        abMarked[uFar] = true;
    }
    Tolva_Vector_3 const& xTarget = axPoint[uNear];
    // The snap jumps once. After that the phonon covers a share of the gap each frame, 16 percent
    // at a frame time of 0.02.
    if (rx.m_bSnapToSpline)
    {
        rx.SetPosition(xTarget);
        rx.m_bSnapToSpline = false;
    }
    else
        rx.SetPosition(rx.m_xPosition + (xTarget - rx.m_xPosition) * (Tolva_Timers::GetActualFrameTime() * 8.0f));
}

void Tolva_Phonon_Handler::DestroyPhononSound(Tolva_Phonon& rx) { Tolva_Sound_Event_System::Stop(rx.m_iSoundHandle, 0.0f, false); }

void Tolva_Phonon_Handler::Silence()
{
    // The phonons and their flags stay, so an endless one that is active and in range starts again
    // on the next Update.
    for (auto& rxEntry : m_pxTable->m_xPhonons)
        Tolva_Sound_Event_System::Stop(rxEntry.second->m_iSoundHandle, -1.0f, false);
}

void Tolva_Phonon_System::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgInactivePhonons)
        return;
    // Only the server says which phonons are off (a client numbers it 0).
    if (pxMessage->sFromMachine != Tolva_Message::kiThisMachine)
    {
        Tolva_CommandConsole::Printf("Message 234 (inactive phonons) from machine %d, not the server: ignored", pxMessage->sFromMachine);
        return;
    }
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    unsigned int uCount = 0;
    if (!pucData || pxMessage->uDataSize < 4)
    {
        Tolva_CommandConsole::Printf("Message 234 (inactive phonons): %u bytes, too short for its count; ignored", pxMessage->uDataSize);
        return;
    }
    std::memcpy(&uCount, pucData, 4);
    // Dividing the size avoids multiplying the count, which could wrap. A message of 12 bytes has
    // room for (12 - 4) / 4 = 2 guids; the size test above keeps the subtraction from wrapping.
    if (uCount > (pxMessage->uDataSize - 4) / 4)
    {
        Tolva_CommandConsole::Printf("Message 234 (inactive phonons): %u guids do not fit its %u bytes; ignored", uCount,
                                     pxMessage->uDataSize);
        return;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        std::memcpy(&uGuid, pucData + 4 + 4 * u, 4);
        // A guid this machine does not know is skipped.
        if (Tolva_Phonon* pxPhonon = s_xHandler.FindPhonon(uGuid))
            pxPhonon->Deactivate();
    }
}

void Tolva_Phonon_System::SendInactivePhononsMessage(unsigned int uPlayer)
{
    std::vector<unsigned int> xGuids;
    Tolva_ServerEntity_SoundController::s_xList.ForEach([&](Tolva_ServerEntity_SoundController* pxController) {
        if (!pxController->IsEntityActive())
            xGuids.push_back(pxController->GetPhonon());
    });
    if (xGuids.empty())
        return;
    unsigned int const uCount = static_cast<unsigned int>(xGuids.size());
    // Four bytes of count and then four for each guid, the layout HandleMessage reads: three guids
    // make 16 bytes.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgInactivePhonons, 4 + 4 * uCount, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that came without its data still has to be destroyed.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char* pucData = static_cast<unsigned char*>(pxMessage->pData);
    std::memcpy(pucData, &uCount, 4);
    std::memcpy(pucData + 4, xGuids.data(), 4 * uCount);
    pxMessage->uTargetGuid = 1;
    pxMessage->uEntityGuid = 0;
    pxMessage->bGuaranteed = true;
    Tolva_Network::SendToSpecificMachine(pxMessage, uPlayer, true);
}
