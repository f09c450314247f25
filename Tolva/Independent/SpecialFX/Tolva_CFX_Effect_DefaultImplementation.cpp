/*
 * Fans the calls on one collision effect out to whichever of its four optional parts have been
 * allocated; a null pointer simply means the effect lacks that part. Locally, Start sets the parts
 * off from a contact report, and Update either restarts the whole effect or moves the parts that
 * are still live. The client calls do the same from plain positions, normals and volumes, without
 * the restart rules. Both paths share the started bit, repeat time and last position in the base
 * class.
 */
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect_DefaultImplementation.h"

#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"

#include <cmath>

namespace
{
constexpr float kfCFXDefaultVolumeEpsilon = 1e-6f;
constexpr float kfCFXDefaultTopEpsilonSqd = 1e-6f;
} // namespace

Tolva_CFX_Effect_DefaultImplementation::Tolva_CFX_Effect_DefaultImplementation(uint32_t uFlags) : Tolva_CFX_Effect(uFlags) {}

Tolva_CFX_Effect_DefaultImplementation::~Tolva_CFX_Effect_DefaultImplementation()
{
    delete m_pxPFX;
    delete m_pxSE;
    delete m_pxAutomation;
    delete m_pxDecal;
}

void Tolva_CFX_Effect_DefaultImplementation::AllocatePFX(uint32_t uHash)
{
    // Deleting the old handle frees only the small object and does not stop a particle effect it
    // started, so allocate before Start or after Stop.
    delete m_pxPFX;
    m_pxPFX = new Tolva_CFX_PFX_Handle(uHash, Tolva_CFX_PFX_Handle::kuDefaultCreationFlags);
}

void Tolva_CFX_Effect_DefaultImplementation::AllocateSoundEvent(uint32_t uHash, float fVolume)
{
    delete m_pxSE;
    m_pxSE = new Tolva_CFX_SE_Handle(uHash, fVolume);
}

void Tolva_CFX_Effect_DefaultImplementation::AllocateSoundAutomation(uint32_t uPresetHash)
{
    delete m_pxAutomation;
    m_pxAutomation = new Tolva_CFX_SoundAutomation_Handle(uPresetHash);
}

void Tolva_CFX_Effect_DefaultImplementation::AllocateDecal(Tolva_DecalSet_Properties const* pxProperties)
{
    delete m_pxDecal;
    m_pxDecal = new Tolva_CFX_Decal_Handle(pxProperties);
}

void Tolva_CFX_Effect_DefaultImplementation::Start(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    if (m_pxPFX)
        m_pxPFX->Start(*this, rxReport);
    if (m_pxSE && m_pxSE->GetHash())
        m_pxSE->Start(*this, rxReport);
    if (m_pxDecal && rxReport.uSecondGuid == 0)
        m_pxDecal->Start(*this, rxReport);
    if (m_pxAutomation)
        m_pxAutomation->Play(*this, rxReport);
    // The common part comes last because with kuOnePerReport it calls ReleaseHandles, which must
    // find the sound handle that the start above has just filled in.
    Tolva_CFX_Effect::Start(rxReport);
}

bool Tolva_CFX_Effect_DefaultImplementation::IsPlaying() const
{
    // A decal or sound automation does not count as playing, so an effect with only those parts
    // counts as finished at once.
    bool const bParticles = m_pxPFX && m_pxPFX->GetHandle() && m_pxPFX->IsPlaying();
    return bParticles || (m_pxSE && m_pxSE->IsPlaying());
}

void Tolva_CFX_Effect_DefaultImplementation::Update(Tolva_Physics_CollisionFX_Report const& rxReport)
{
    // A restart has already placed the parts at this contact and stored its position, so there is
    // nothing left to move.
    if (CheckForRestart(rxReport, IsPlaying()))
        return;
    bool bLive = false;
    if (m_pxPFX && m_pxPFX->GetHandle() && m_pxPFX->IsPlaying())
    {
        m_pxPFX->Update(*this, rxReport);
        bLive = true;
    }
    if (m_pxSE && m_pxSE->IsPlaying())
    {
        m_pxSE->Update(*this, rxReport);
        bLive = true;
    }
    if (bLive)
        SetLastPosition(rxReport);
}

void Tolva_CFX_Effect_DefaultImplementation::Stop(bool bImmediate)
{
    if (m_pxPFX)
        m_pxPFX->Stop(bImmediate);
    if (m_pxSE)
        m_pxSE->Stop(bImmediate);
    Tolva_CFX_Effect::Stop(bImmediate);
}

void Tolva_CFX_Effect_DefaultImplementation::StartClient(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal,
                                                         float fParameter)
{
    if (m_pxDecal && m_pxDecal->GetProperties().m_uSetHash)
    {
        // A near-zero top direction means that none was set, and the decal is then created without
        // one.
        Tolva_Vector_3 const xTop = GetTopDirection();
        m_pxDecal->Start(*this, rxPosition, rxNormal, xTop.MagnitudeSqd() >= kfCFXDefaultTopEpsilonSqd ? &xTop : nullptr);
    }
    if (m_pxPFX)
        m_pxPFX->Start(*this, rxPosition, rxNormal, Tolva_CFX_PFX_Handle::kuClientOwnerGuid);
    if (m_pxSE)
        m_pxSE->Start(*this, rxPosition);
    if (m_pxAutomation)
        m_pxAutomation->Play(*this, rxPosition, fParameter);
    // There is no report here, so the base Start cannot be used; its steps are repeated except for
    // the last face and the kuOnePerReport release.
    SetStartedState(true);
    SetNextRepeatTime();
    SetLastPosition(rxPosition);
}

void Tolva_CFX_Effect_DefaultImplementation::UpdateClient(Tolva_Vector_3 const* pxPosition, Tolva_Vector_3 const* pxNormal,
                                                          float const* pfVolume)
{
    if (pxPosition)
    {
        // Stored first, because the particle update at the end takes its position from the effect
        // and not from an argument.
        SetLastPosition(*pxPosition);
        if (m_pxSE)
            m_pxSE->Update(*this, *pxPosition);
    }
    if (pfVolume && m_pxSE && std::isfinite(*pfVolume) &&
        std::fabs(*pfVolume - m_pxSE->GetVolumeScale()) >= kfCFXDefaultVolumeEpsilon)
        m_pxSE->SetVolumeScale(*this, *pfVolume, true);
    if (!m_pxPFX)
        return;
    if (pxNormal)
        m_pxPFX->SetDirection(*pxNormal);
    // Without kuOrient a new normal alone would not turn the particles, so it is only stored for
    // later and no move is made.
    if (pxPosition || (pxNormal && HasFlag(kuOrient)))
        m_pxPFX->Update(*this);
}

void Tolva_CFX_Effect_DefaultImplementation::StopClient()
{
    Stop(false);
}

void Tolva_CFX_Effect_DefaultImplementation::ReleaseHandles()
{
    if (m_pxSE && m_pxSE->GetHandle() != -1)
        m_pxSE->ReleaseHandle();
}
