#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"

#include <new>
#include <unordered_map>

Tolva_Phonon_Handler Tolva_Phonon_System::s_xHandler;

struct Tolva_Phonon_Handler::Table
{
    std::unordered_map<unsigned int, std::unique_ptr<Tolva_Phonon>> m_xPhonons;
};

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
    if (ruCounter <= uGuid && uGuid != 0xFFFFFFFFu)
        ruCounter = uGuid + 1;
    if (m_pxTable->m_xPhonons.count(uGuid))
        return nullptr;
    std::unique_ptr<Tolva_Phonon> pxPhonon(new (std::nothrow) Tolva_Phonon(uGuid));
    if (!pxPhonon)
        return nullptr;
    pxPhonon->Initialise();
    return m_pxTable->m_xPhonons.emplace(uGuid, std::move(pxPhonon)).first->second.get();
}

unsigned int Tolva_Phonon_Handler::AllocatePhononGuid(bool bMission)
{
    unsigned int& ruCounter = bMission ? Tolva_Phonon_System::s_uNextMissionGuid : Tolva_Phonon_System::s_uNextCommonGuid;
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
    if (pxPhonon)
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

void Tolva_Phonon_Handler::Reset()
{
    m_pxTable->m_xPhonons.clear();
    Tolva_Phonon_System::s_uNextCommonGuid = Tolva_Phonon_System::kuFirstCommonGuid;
    Tolva_Phonon_System::s_uNextMissionGuid = Tolva_Phonon_System::kuFirstMissionGuid;
}
