/*
 * Carries one particle effect from its template to its end, and forwards calls made by handle to
 * the particle system through a replaceable host. InitialiseFromTemplate builds one source per
 * template record and then either starts the effect or leaves it dormant. While it plays or stops,
 * Update advances the age, restarts a looping effect, steps the sources and queues them for
 * drawing. Stop and the end of the duration lead through OnFinish to dormant, from which Start
 * works again, or to dead, which is final.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Lighting.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

namespace Tolva_PFX_Effect_Local
{
namespace
{
Tolva_PFX_EffectHost g_xDefaultHost;
// Null stands for g_xDefaultHost, so Get has a host to return before any Set and after
// Set(nullptr).
Tolva_PFX_EffectHost* g_pxHost = nullptr;
} // namespace
} // namespace Tolva_PFX_Effect_Local

using namespace Tolva_PFX_Effect_Local;

Tolva_PFX_Effect_Template const* Tolva_PFX_EffectHost::GetEffectTemplate(unsigned int uHash)
{
    // The same lookup as in InitialiseFromTemplate, so a caller that inspects a template by hash
    // sees the one a new effect would take.
    return Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(uHash, true);
}

// By default the host is the particle system.
unsigned int Tolva_PFX_EffectHost::Create(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                          Tolva_PFX_Volume const* pxVolume, uint16_t usFlags, unsigned int uOwnerGuid,
                                          Tolva_PFX_Effect_PostCreateFunctor* pxFunctor)
{
    return Tolva_PFX_System::CreateEffect(rxPosition, rxOrientation, uHash, pxVolume, usFlags, uOwnerGuid, pxFunctor);
}

Tolva_PFX_Effect* Tolva_PFX_EffectHost::GetEffect(unsigned int uHandle) { return Tolva_PFX_System::GetEffect(uHandle); }
void Tolva_PFX_EffectHost::StartEffect(unsigned int uHandle) { Tolva_PFX_System::StartEffect(uHandle); }
void Tolva_PFX_EffectHost::StopEffect(unsigned int uHandle, bool bForget) { Tolva_PFX_System::StopEffect(uHandle, bForget); }
void Tolva_PFX_EffectHost::DestroyEffect(unsigned int& ruHandle) { Tolva_PFX_System::DestroyEffect(ruHandle); }
void Tolva_PFX_EffectHost::SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                             bool bFlag)
{
    Tolva_PFX_System::SetEffectPosition(ruHandle, rxPosition, &rxOrientation, bFlag);
}
float Tolva_PFX_EffectHost::GetEffectAge(unsigned int uHandle) { return Tolva_PFX_System::GetEffectAge(uHandle); }
void Tolva_PFX_EffectHost::SetEffectInvisibleByAttachment(unsigned int uHandle, bool bInvisible)
{
    Tolva_PFX_System::SetEffectInvisibleByAttachment(uHandle, bInvisible);
}

// Only the pointer is kept: an installed host must outlive its use, or be replaced with
// Set(nullptr) before it goes.
void Tolva_PFX_EffectHost::Set(Tolva_PFX_EffectHost* pxHost) { g_pxHost = pxHost; }
Tolva_PFX_EffectHost& Tolva_PFX_EffectHost::Get() { return g_pxHost ? *g_pxHost : g_xDefaultHost; }

// ---------------------------------------------------------------------------
// The effect's life cycle: a particle or a trail source per record.

Tolva_PFX_Effect::Tolva_PFX_Effect(uint16_t usCreationFlags) : m_usCreationFlags(usCreationFlags)
{
    // Seeded here, on the creating thread, from the shared generator; only
    // the thread updating the effect steps it afterwards.
    uint32_t const uX = Tolva_Random::s_xSharedGenerator.Step();
    uint32_t const uY = Tolva_Random::s_xSharedGenerator.Step();
    // Two zero draws leave the generator in its default state instead of seeding it with zeros.
    if (uX != 0 || uY != 0)
        m_xRandom.Seed(uX, uY);
    m_uHandle = Tolva_PFX_System::RegisterEffect(this);
    m_bPregenerationPending = true;
}

Tolva_PFX_Effect::~Tolva_PFX_Effect()
{
    delete m_pxLighting;
    m_pxLighting = nullptr;
    DestroySources();
    ShutdownPhotons();
    StopSound(false);
    // A null template means InitialiseFromTemplate never reached AddUse, so there is no use to
    // give back. The use is released last because the group is reached through the template.
    if (!m_pxTemplate)
        return;
    if (m_pxTemplate->m_pxGroup)
        m_pxTemplate->m_pxGroup->Remove(m_uHandle);
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().ReleaseUse(m_pxTemplate);
}

void Tolva_PFX_Effect::InitialiseFromTemplate(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uHash,
                                              Tolva_PFX_Volume const* pxVolume, uint16_t usCreationFlags, unsigned int uOwnerGuid)
{
    m_usCreationFlags = usCreationFlags;
    m_xPosition = rxPosition;
    m_xOrientation = rxOrientation;
    m_uOwnerGuid = uOwnerGuid;
    m_pxVolume = pxVolume;
    m_pxTemplate = Tolva_PFX_EffectTemplateStorage::GetTemplateByHash(uHash, true);
    if (!m_pxTemplate || m_pxTemplate->GetSourceCount() == 0)
    {
        // The pointer is dropped before any use is counted; otherwise the destructor would release
        // a use that was never taken.
        m_pxTemplate = nullptr;
        m_uState = STATE_DEAD;
        return;
    }
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddUse(m_pxTemplate);
    CreateSources();
    // Sources whose templates are missing stay inert; an effect with no
    // resolved source at all is dead (it keeps its template use until the
    // system deletes it).
    if (!AnySourceResolved())
    {
        m_uState = STATE_DEAD;
        return;
    }
    // A dormant effect already has its sources, so a later Start only has to run OnStart and
    // builds nothing.
    if (usCreationFlags & kusCreateDormant)
        m_uState = STATE_DORMANT;
    else
        OnStart();
    CalculateBoundingBox();
    FinishInitialisation();
}

// Serves the first start, a later Start and each loop in Update. It rewinds the age and the update
// counts, restarts the existing sources and puts them back at the effect's present place, so
// nothing is allocated here.
void Tolva_PFX_Effect::OnStart()
{
    SetAge(0.0f);
    m_uState = STATE_PLAYING;
    for (uint32_t& ruCount : m_auSourceUpdates)
        ruCount = 0;
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_apxSources[u])
            m_apxSources[u]->Restart();
    PlaceSources(false);
    if (m_pxTemplate && m_pxTemplate->m_uSoundEventHash != 0)
        m_bSoundPending = true;
    uint32_t const uLoopPregenerate = Tolva_PFX_Effect_Template::kuFlagLooping | kuTemplateFlagPregenerate;
    // Both bits are needed, hence the comparison with the whole mask: a plain non-zero test would
    // also accept a template with just one of them.
    if (m_pxTemplate && (m_pxTemplate->m_uFlags & uLoopPregenerate) == uLoopPregenerate && m_bPregenerationPending)
    {
        // One not seen yet pregenerates when it first comes into view.
        if (m_bVisibleLastUpdate)
            Pregenerate();
        m_bPregenerationPending = false;
    }
}

bool Tolva_PFX_Effect::IsSourceStarted(uint32_t uIndex) const
{
    if (!m_pxTemplate || uIndex >= m_pxTemplate->GetSourceCount())
        return false;
    // The age is a fraction of the duration while the delay is in seconds. An age of 0.25 in a 4
    // second effect is 1 second: a delay of 0.5 has passed, a delay of exactly 1 has not.
    return GetAge() * m_pxTemplate->m_fDuration > m_pxTemplate->m_xSources[uIndex].m_fStartDelay;
}

void Tolva_PFX_Effect::CreateSources()
{
    DestroySources();
    uint32_t const uSources = m_pxTemplate->GetSourceCount();
    // Records past the sixteenth get no source, since the source array has that many slots.
    for (uint32_t u = 0; u < uSources && u < kuMaxRecordedSources; ++u)
    {
        Tolva_PFX_SourceRecord const& rxRecord = m_pxTemplate->m_xSources[u];
        m_apxSources[u] = nullptr;
        if (!rxRecord.m_bTrailSource)
        {
            // The record's place is relative to the effect, so its offset is turned by the
            // effect's orientation before the position is added. A volume given at creation
            // replaces the record's own.
            m_apxSources[u] = CreateParticleSource(this, m_xPosition + m_xOrientation.Transform(rxRecord.m_xPosition),
                                                   m_xOrientation * rxRecord.m_xOrientation, rxRecord.m_uTemplateHash,
                                                   m_pxVolume ? *m_pxVolume : rxRecord.m_xVolume);
            m_uOwnedSources |= 1u << u;
        }
        else
        {
            m_apxSources[u] = new Tolva_PFX_Trail_Source(this, m_xPosition + m_xOrientation.Transform(rxRecord.m_xPosition),
                                                        m_xOrientation * rxRecord.m_xOrientation, rxRecord.m_uTemplateHash);
            m_uOwnedSources |= 1u << u;
            m_uTrailSources |= 1u << u;
        }
        // Raised only once the slot is filled, so GetSource gives null for a source still under
        // construction.
        m_uNumSources = u + 1;
    }
    // Linking waits until the loop is over because a particle record may name a trail that comes
    // later in the list.
    LinkTrailSources();
}

// An override must return an object made with new, as DestroySources deletes it, and
// GetParticleCount relies on it not being null.
Tolva_PFX_Particle_Source* Tolva_PFX_Effect::CreateParticleSource(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                                  Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                                  Tolva_PFX_Volume const& rxVolume)
{
    return new Tolva_PFX_Particle_Source(pxEffect, rxPosition, rxOrientation, uSourceTemplateHash, rxVolume);
}

void Tolva_PFX_Effect::DestroySources()
{
    // Sources added through Test_AddSource have no owned bit and stay with their caller. Old
    // pointers remain in the slots, but a source count of 0 keeps them from being reached.
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_uOwnedSources & (1u << u))
            delete m_apxSources[u];
    m_uOwnedSources = 0;
    m_uTrailSources = 0;
    m_uNumSources = 0;
}

void Tolva_PFX_Effect::PlaceSources(bool bCarry)
{
    if (!m_pxTemplate)
        return;
    for (uint32_t u = 0; u < m_uNumSources && u < m_pxTemplate->GetSourceCount(); ++u)
    {
        if (!m_apxSources[u])
            continue;
        Tolva_PFX_SourceRecord const& rxRecord = m_pxTemplate->m_xSources[u];
        // Sources of an effect made with a spawn volume sit at the effect.
        if (m_pxVolume && !rxRecord.m_bTrailSource)
        {
            // This drops the record offset that CreateSources applied; the volume now spreads the
            // particles around the effect itself.
            m_apxSources[u]->SetPosAndOri(m_xPosition, &m_xOrientation, bCarry);
            continue;
        }
        Tolva_Matrix_3x3 const xOrientation = m_xOrientation * rxRecord.m_xOrientation;
        m_apxSources[u]->SetPosAndOri(m_xPosition + m_xOrientation.Transform(rxRecord.m_xPosition), &xOrientation, bCarry);
    }
}

bool Tolva_PFX_Effect::AnySourceResolved() const
{
    for (uint32_t u = 0; u < m_uNumSources; ++u)
    {
        if (!m_apxSources[u])
            continue;
        // The trail bit decides which cast is valid. A trail needs its one template, while a
        // particle source needs both its source and its particle template to count as resolved.
        if (m_uTrailSources & (1u << u))
        {
            if (static_cast<Tolva_PFX_Trail_Source const*>(m_apxSources[u])->GetTrailTemplate())
                return true;
            continue;
        }
        auto const* pxSource = static_cast<Tolva_PFX_Particle_Source const*>(m_apxSources[u]);
        if (pxSource->GetSourceTemplate() && pxSource->GetParticleTemplate())
            return true;
    }
    return false;
}

bool Tolva_PFX_Effect::AnySourceRunning() const
{
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_apxSources[u] && m_apxSources[u]->IsRunning())
            return true;
    return false;
}

uint32_t Tolva_PFX_Effect::GetParticleCount(Tolva_Vector_3* pxFirstPosition) const
{
    uint32_t uCount = 0;
    if (pxFirstPosition)
        *pxFirstPosition = Tolva_Vector_3();
    for (uint32_t u = 0; u < m_uNumSources; ++u)
    {
        // Sources the effect did not make are skipped as well: without a recorded kind the cast
        // below would be a guess.
        if (!(m_uOwnedSources & (1u << u)) || (m_uTrailSources & (1u << u)))
            continue;
        auto const* pxSource = static_cast<Tolva_PFX_Particle_Source const*>(m_apxSources[u]);
        // The total is still 0 until a source with particles is met, so empty ones are passed
        // over. Counts of 0, 3 and 5 return 8 and the position of the second source's first
        // particle.
        if (pxFirstPosition && uCount == 0 && pxSource->GetCount() > 0)
            *pxFirstPosition = pxSource->GetParticles()[0].m_xPosition;
        uCount += pxSource->GetCount();
    }
    return uCount;
}

void Tolva_PFX_Effect::UpdateSources()
{
    uint32_t const uSources = m_pxTemplate->GetSourceCount();
    bool const bVisible = GetVisibleCameraMask() != 0;
    // The top four of the 16 bits: flags of 0x3000 give 3, the project type. The callback below is
    // asked only when this is 0.
    uint32_t uRenderType = static_cast<uint32_t>(m_usFlags >> 12);
    // A world effect the project claims draws with the project effects this update.
    if (uRenderType == 0 && Tolva_PFX_System::s_pfnProjectRenderCallback && Tolva_PFX_System::s_pfnProjectRenderCallback(this))
        uRenderType = kuRenderTypeProject;
    for (uint32_t u = 0; u < uSources && u < kuMaxRecordedSources; ++u)
    {
        // A source updates once past its start delay; its particles live on after.
        bool const bStarted = IsSourceStarted(u);
        // Counts the record even when it has no source.
        if (bStarted)
            ++m_auSourceUpdates[u];
        Tolva_PFX_Source* pxSource = u < m_uNumSources ? m_apxSources[u] : nullptr;
        // The order of the tests matters: Update runs before the attachment flag is looked at, so
        // a hidden effect keeps simulating and merely isn't queued. A source that is still running
        // is updated even if its delay has not passed, as after a loop.
        if (pxSource && (bStarted || pxSource->IsRunning()) && pxSource->Update(bVisible, m_pxSpline) && !m_bInvisibleByAttachment)
            Tolva_PFX_System::AddSourceToRenderQueue(uRenderType, pxSource, u);
    }
}

void Tolva_PFX_Effect::Stop(bool bImmediately)
{
    if (m_uState == STATE_DEAD)
        return;
    if (bImmediately)
    {
        // The event's own fade-out, without its outro.
        StopSound(true);
        OnFinish();
    }
    else
        m_uState = STATE_STOPPING;
    for (uint32_t u = 0; u < m_uNumSources; ++u)
        if (m_apxSources[u])
            m_apxSources[u]->Stop(bImmediately);
}

void Tolva_PFX_Effect::OnFinish()
{
    m_uState = (m_usCreationFlags & kusCreateDormantOnFinish) ? STATE_DORMANT : STATE_DEAD;
    // Armed again so that a dormant effect can pregenerate on its next start.
    m_bPregenerationPending = true;
}

void Tolva_PFX_Effect::ProcessDeferredCommand(uint32_t uCode, float fValue)
{
    // A dead effect is never revived.
    if (m_uState == STATE_DEAD)
        return;
    switch (uCode)
    {
    case TOLVA_PFX_COMMAND_START:
        Start();
        break;
    case TOLVA_PFX_COMMAND_STOP:
    case TOLVA_PFX_COMMAND_STOP_IMMEDIATELY:
        Stop(uCode == TOLVA_PFX_COMMAND_STOP_IMMEDIATELY);
        break;
    case TOLVA_PFX_COMMAND_DESTROY:
        // Only marks the effect: Update and later commands ignore it from here on, and its sources
        // stay until it is deleted.
        m_uState = STATE_DEAD;
        break;
    case TOLVA_PFX_COMMAND_INVISIBLE_BY_ATTACHMENT:
    case TOLVA_PFX_COMMAND_VISIBLE_BY_ATTACHMENT:
        m_bInvisibleByAttachment = uCode == TOLVA_PFX_COMMAND_INVISIBLE_BY_ATTACHMENT;
        break;
    case TOLVA_PFX_COMMAND_SET_TIME_SCALE:
        m_fTimeScale = fValue;
        break;
    case TOLVA_PFX_COMMAND_CLEAR_TIME_SCALE:
        // Not the initial -1, but Update treats the two alike: a negative scale also counts as 1.
        m_fTimeScale = 1.0f;
        break;
    default:
        break;
    }
}

// Moves the sources first and stores the new place last, because the bounds and the movement are
// worked out from the old position. A null orientation keeps the present one.
void Tolva_PFX_Effect::SetPosAndOri(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation, bool bCarry)
{
    if (!m_pxTemplate)
        return;
    // A rigid effect takes its particles along on every move, whatever bCarry says.
    bool const bRigid = (m_usCreationFlags & kusCreateCarryParticles) || (m_pxTemplate->m_uFlags & kuTemplateFlagCarryParticles);
    if (!(rxPosition == m_xPosition))
        ApplySetPosBounds(rxPosition);
    for (uint32_t u = 0; u < m_uNumSources && u < m_pxTemplate->GetSourceCount(); ++u)
    {
        Tolva_PFX_Source* const pxSource = m_apxSources[u];
        if (!pxSource)
            continue;
        bool const bSourceCarry = bCarry || bRigid;
        Tolva_PFX_SourceRecord const& rxRecord = m_pxTemplate->m_xSources[u];
        if (m_pxVolume && !rxRecord.m_bTrailSource)
            pxSource->SetPosAndOri(rxPosition, pxOrientation, bSourceCarry);
        else if (pxOrientation)
        {
            Tolva_Matrix_3x3 const xOrientation = *pxOrientation * rxRecord.m_xOrientation;
            pxSource->SetPosAndOri(rxPosition + pxOrientation->Transform(rxRecord.m_xPosition), &xOrientation, bSourceCarry);
        }
        else
            pxSource->SetPosAndOri(rxPosition + m_xOrientation.Transform(rxRecord.m_xPosition), nullptr, bSourceCarry);
    }
    // A carried move, or one before any time has passed, must not look like motion to the sources.
    if (bCarry || GetAge() == 0.0f)
        m_xMovement = Tolva_Vector_3();
    else if (!bRigid)
    {
        Tolva_Vector_3 const xMove = rxPosition - m_xPosition;
        // Several moves between two updates add up: 1 and then 2 along an axis give 3, which
        // Update clears after the sources have run. A dormant effect isn't updated, so its
        // movement is replaced; otherwise it would pile up until the start.
        m_xMovement = m_uState == STATE_DORMANT ? xMove : m_xMovement + xMove;
    }
    m_xPosition = rxPosition;
    if (pxOrientation)
        m_xOrientation = *pxOrientation;
}

void Tolva_PFX_Effect::Render()
{
    if (m_uNumSources == 0 || m_bInvisibleByAttachment)
        return;
    // The test comes before the decrement, so the unsigned index stops cleanly at 0: three sources
    // are drawn as 2, 1, 0.
    for (uint32_t u = m_uNumSources; u-- > 0;)
        if (m_apxSources[u])
            m_apxSources[u]->Render();
}

void Tolva_PFX_Effect::Update(float fDeltaTime)
{
    if (!m_pxTemplate || m_uNumSources == 0 || (m_uState != STATE_PLAYING && m_uState != STATE_STOPPING))
        return;
    float const fDuration = m_pxTemplate->m_fDuration;
    // The default scale of -1 means normal speed, while 0 freezes the effect. A frame of 0.02
    // seconds at scale 0.5 gives a slice of 0.01.
    m_fTimeSlice = fDeltaTime * (m_fTimeScale >= 0.0f ? m_fTimeScale : 1.0f);
    UpdateSweptBounds(m_fTimeSlice);
    UpdateVisibility();
    // With a duration of 0 the age stands still, so such an effect never ends by age and plays
    // until it is stopped.
    float const fIncrement = fDuration > 0.0f ? m_fTimeSlice / fDuration : 0.0f;
    SetAge(GetAge() + fIncrement);
    if (GetAge() > 1.0f)
    {
        if (m_uState == STATE_PLAYING && (m_pxTemplate->m_uFlags & Tolva_PFX_Effect_Template::kuFlagLooping))
        {
            OnStart();
            // OnStart set the age to 0, at which no source counts as started, even with a delay of
            // 0. The overshoot is dropped: 0.98 plus 0.05 restarts at 0.05, not 0.03.
            SetAge(fIncrement);
        }
        else
            m_uState = STATE_STOPPING;
    }
    UpdateLighting();
    UpdateSources();
    // Cleared only after the sources have read it, so each move is used for one update.
    m_xMovement = Tolva_Vector_3();
    // A stopping effect finishes once its particles and trails are gone and
    // its sound has ended.
    if (m_uState == STATE_STOPPING && !IsSoundPlaying() && !AnySourceRunning())
        OnFinish();
}
