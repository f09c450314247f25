/*
 * Tracks how strongly each effect volume acts at a position and turns that into fog, FSFX and PFX
 * changes within one Update call. Records are found first, then given strengths and weights from
 * which effect states are built, and last the states are applied and freed. Only the records carry
 * over to the next call, which lets a volume fade out after the position has left it. Volumes are
 * held by guid and looked up again at each use, so no record keeps a pointer to an entity that may
 * be gone.
 */
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Camera.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// States.

void Tolva_EffectVolume_EffectState_Fog::ApplyToCamera(unsigned int)
{
    Tolva_Fog::OverwriteFogParameters(m_xParams);
}

bool Tolva_EffectVolume_EffectState_Fog::Blend(Tolva_EffectVolume_EffectState& rxOther, float fWeight)
{
    // The cast relies on the other state being fog too; BlendNewEffectStateToCurrentOnes compares
    // the kinds before it calls. Returning true in every case is what keeps fog down to a single
    // state.
    m_xParams.BlendParameters(static_cast<Tolva_EffectVolume_EffectState_Fog&>(rxOther).m_xParams, fWeight);
    return true;
}

void Tolva_EffectVolume_EffectState_FSFX::ApplyToCamera(unsigned int)
{
    // A zero hash, or one that finds no template, adds nothing.
    if (m_xParams.m_uTemplateHash && Tolva_FSFX_System::FindTemplate(m_xParams.m_uTemplateHash))
        Tolva_EffectVolume_System::AddToInterpolatedFSFX(m_xParams.m_uTemplateHash, m_fWeight, m_xParams.m_fTemplateValue);
}

bool Tolva_EffectVolume_EffectState_FSFX::Blend(Tolva_EffectVolume_EffectState& rxOther, float fWeight)
{
    // Only a state without a template takes over another's parameters. Two states with templates
    // stay apart, even for the same template, and each is handed on with its own weight.
    if (m_xParams.m_uTemplateHash)
        return false;
    m_xParams = static_cast<Tolva_EffectVolume_EffectState_FSFX&>(rxOther).m_xParams;
    m_fWeight = fWeight;
    return true;
}

void Tolva_EffectVolume_EffectState_PFX::ActivatePFX(bool bOn) const
{
    if (Tolva_ClientEntity_PFX_Effect* pxEffect = Tolva_ClientEntity_PFX_Effect::s_xList.FindEntity(m_uGuid, true))
        pxEffect->Activate(bOn);
}

// ---------------------------------------------------------------------------
// Records.

void Tolva_EffectVolume_Camera_EntityData::Update(Tolva_Vector_3 const& rxPosition)
{
    Tolva_ClientEntity_EffectVolume const* pxVolume = Tolva_ClientEntity_EffectVolume::s_xList.FindEntity(m_uGuid, true);
    if (!pxVolume)
    {
        // There is no fade-out here, since the fade times belong to the volume.
        m_fStrength = 0.0f;
        m_bAlive = false;
        return;
    }
    Tolva_EffectVolume_EntityParameters const& rxParams = pxVolume->GetParameters();
    // An inactive volume counts as left, so its strength still runs down over the fade-out time.
    bool const bActive = pxVolume->IsEntityActive();
    bool const bInVolume = bActive && rxParams.GetMainVolume().Contains(rxPosition);
    bool const bInTransition = bActive && rxParams.GetTransitionVolume().Contains(rxPosition);
    UpdateCurrentStrength(bInVolume, bInTransition, &rxParams, rxPosition);
    // A record outside both shapes lives on until its strength is exactly 0, a value the ramp does
    // reach because it is clamped to its target.
    m_bAlive = bInVolume || bInTransition || m_fStrength != 0.0f;
}

void Tolva_EffectVolume_Camera_EntityData::UpdateCurrentStrength(bool bInVolume, bool bInTransition,
                                                                 Tolva_EffectVolume_EntityParameters const* pxParams,
                                                                 Tolva_Vector_3 const& rxPosition)
{
    // Where both shapes contain the position the transition volume decides, so the main volume's
    // full strength applies only outside it.
    float const fTarget = bInTransition && pxParams ? pxParams->CalculateStrengthFromTransitionVolume(rxPosition)
                          : bInVolume               ? 1.0f
                                                    : 0.0f;
    float const fStep = Tolva_Timers::GetGameTime();
    // A negative fade time counts as none: the strength jumps.
    float const fFadeIn = pxParams ? pxParams->m_fFadeInTime : 0.0f;
    float const fFadeOut = pxParams ? pxParams->m_fFadeOutTime : 0.0f;
    // With a fade-in time of 2 and a step of 0.1 the strength rises by 0.05 per update, about 20
    // updates from 0 to 1. The min and max stop it from overshooting and swinging around the
    // target.
    if (m_fStrength < fTarget)
        m_fStrength = fFadeIn > 0.0f ? std::min(fTarget, m_fStrength + fStep / fFadeIn) : fTarget;
    else if (m_fStrength > fTarget)
        m_fStrength = fFadeOut > 0.0f ? std::max(fTarget, m_fStrength - fStep / fFadeOut) : fTarget;
}

bool Tolva_EffectVolume_Camera_EntityData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Everything is read into locals and copied over only once the whole record has passed, so a
    // failure leaves the object as it was.
    unsigned int uVersion = 0, uGuid = 0;
    int iPriority = 0;
    float fStrength = 0.0f;
    if (!rxIn.Read(uVersion) || uVersion > kuRecordVersion)
        return false;
    if (!rxIn.Read(uGuid) || !rxIn.Read(iPriority) || !rxIn.Read(fStrength) || !std::isfinite(fStrength))
        return false;
    m_uGuid = uGuid;
    m_iPriority = iPriority;
    // A finite strength out of range is pulled in, not refused. The isfinite test has to come
    // first, as std::clamp would let NaN through.
    m_fStrength = std::clamp(fStrength, 0.0f, 1.0f);
    return true;
}

void Tolva_EffectVolume_Camera_EntityData::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuRecordVersion << m_uGuid << m_iPriority << m_fStrength;
}

// ---------------------------------------------------------------------------
// The camera.

void Tolva_EffectVolume_Camera::Reset()
{
    m_xEntities.clear();
    m_xStates.clear();
}

Tolva_EffectVolume_Camera_EntityData const* Tolva_EffectVolume_Camera::FindEntityData(unsigned int uGuid) const
{
    for (Tolva_EffectVolume_Camera_EntityData const& rxData : m_xEntities)
        if (rxData.m_uGuid == uGuid)
            return &rxData;
    return nullptr;
}

// The reference holds only until a record is next added or erased, since either can move the
// vector's elements.
Tolva_EffectVolume_Camera_EntityData& Tolva_EffectVolume_Camera::CreateOrGetExistingEntityData(unsigned int uGuid)
{
    for (Tolva_EffectVolume_Camera_EntityData& rxData : m_xEntities)
        if (rxData.m_uGuid == uGuid)
            return rxData;
    m_xEntities.emplace_back(uGuid);
    return m_xEntities.back();
}

void Tolva_EffectVolume_Camera::Update(Tolva_Vector_3 const& rxPosition, unsigned int)
{
    // Searching first lets a volume just entered get its strength and weight in this same update.
    CheckForNewEntitiesInCameraRadius(rxPosition);
    UpdateCurrentEntities(rxPosition);
    UpdateAllEffectStates();
}

void Tolva_EffectVolume_Camera::CheckForNewEntitiesInCameraRadius(Tolva_Vector_3 const& rxPosition)
{
    Tolva_ClientEntity_EffectVolume::s_xList.ForEach([&](Tolva_ClientEntity_EffectVolume* pxVolume) {
        if (!pxVolume->IsEntityActive())
            return;
        // The priority is copied again on each update spent inside, so a change takes effect at
        // once; a record that is fading out keeps the last one it had.
        Tolva_EffectVolume_EntityParameters const& rxParams = pxVolume->GetParameters();
        if (rxParams.GetMainVolume().Contains(rxPosition) || rxParams.GetTransitionVolume().Contains(rxPosition))
            CreateOrGetExistingEntityData(pxVolume->GetGuid()).m_iPriority = static_cast<int>(rxParams.m_uPriority);
    });
}

void Tolva_EffectVolume_Camera::UpdateCurrentEntities(Tolva_Vector_3 const& rxPosition)
{
    // Working order: ascending priority; a record goes before the first one
    // of its priority or higher.
    std::vector<unsigned int> xOrder;
    xOrder.reserve(m_xEntities.size());
    for (unsigned int u = 0; u < m_xEntities.size(); ++u)
    {
        m_xEntities[u].Update(rxPosition);
        auto const it = std::find_if(xOrder.begin(), xOrder.end(), [&](unsigned int v) {
            return m_xEntities[v].m_iPriority >= m_xEntities[u].m_iPriority;
        });
        xOrder.insert(it, u);
    }
    float fRemainder = 1.0f;
    // Walks from the highest priority down, and among equals from the earlier record. Strengths of
    // 0.7 and then 0.6 get weights of 0.7 and 0.3, and whatever follows gets 0.
    for (auto it = xOrder.rbegin(); it != xOrder.rend(); ++it)
    {
        Tolva_EffectVolume_Camera_EntityData& rxData = m_xEntities[*it];
        rxData.m_fWeight = std::min(rxData.m_fStrength, fRemainder);
        fRemainder = std::clamp(fRemainder - rxData.m_fWeight, 0.0f, 1.0f);
    }
    // Blending goes the other way, lowest priority first, so the most important volume is mixed in
    // last.
    for (unsigned int const u : xOrder)
        BlendEffectVolume(m_xEntities[u].m_uGuid, m_xEntities[u].m_fWeight);
    // Erasing waits until here because xOrder holds indices into the vector. It also means that a
    // record which has just faded to 0 is blended once more at weight 0, and a PFX state added at
    // that weight switches its effect off.
    m_xEntities.erase(std::remove_if(m_xEntities.begin(), m_xEntities.end(),
                                     [](Tolva_EffectVolume_Camera_EntityData const& rx) { return !rx.m_bAlive; }),
                      m_xEntities.end());
}

void Tolva_EffectVolume_Camera::BlendEffectVolume(unsigned int uGuid, float fWeight)
{
    Tolva_ClientEntity_EffectVolume const* pxVolume = Tolva_ClientEntity_EffectVolume::s_xList.FindEntity(uGuid, true);
    if (!pxVolume)
        return;
    Tolva_EffectVolume_EntityParameters const& rxParams = pxVolume->GetParameters();
    for (unsigned int u = 0; u < rxParams.GetNumOfEffects(); ++u)
        if (Tolva_EffectVolume_EffectState* pxState = rxParams.GetEffect(u)->CreateEffectState())
            BlendNewEffectStateToCurrentOnes(pxState, fWeight);
}

void Tolva_EffectVolume_Camera::BlendNewEffectStateToCurrentOnes(Tolva_EffectVolume_EffectState* pxState, float fWeight)
{
    // Owned from the first line, so a state that is folded into a current one is freed on return;
    // release passes it on only when none took it.
    std::unique_ptr<Tolva_EffectVolume_EffectState> pxNew(pxState);
    for (auto const& rpxCurrent : m_xStates)
        if (rpxCurrent->GetKind() == pxNew->GetKind() && rpxCurrent->Blend(*pxNew, fWeight))
            return;
    AddNewEffectStateToList(pxNew.release(), fWeight);
}

void Tolva_EffectVolume_Camera::AddNewEffectStateToList(Tolva_EffectVolume_EffectState* pxState, float fWeight)
{
    std::unique_ptr<Tolva_EffectVolume_EffectState> pxNew(pxState);
    switch (pxNew->GetKind())
    {
    case Tolva_EffectVolume_EffectState_Fog::kuKind:
    {
        // The first fog state of an update starts from s_xFogParamsGroup and has the volume's fog
        // blended over it; later fog states fold into this one and do not start again. The
        // incoming state is freed on return.
        auto pxFog = std::make_unique<Tolva_EffectVolume_EffectState_Fog>(Tolva_Fog::s_xFogParamsGroup);
        pxFog->Blend(*pxNew, fWeight);
        m_xStates.insert(m_xStates.begin(), std::move(pxFog));
        return;
    }
    case Tolva_EffectVolume_EffectState_PFX::kuKind:
        // Switched as the state is added: any weight above 0 turns the effect on, exactly 0 turns
        // it off.
        static_cast<Tolva_EffectVolume_EffectState_PFX&>(*pxNew).ActivatePFX(fWeight > 0.0f);
        break;
    case Tolva_EffectVolume_EffectState_FSFX::kuKind:
        static_cast<Tolva_EffectVolume_EffectState_FSFX&>(*pxNew).m_fWeight = fWeight;
        break;
    default: break;
    }
    m_xStates.insert(m_xStates.begin(), std::move(pxNew));
}

void Tolva_EffectVolume_Camera::UpdateAllEffectStates()
{
    // New states go in at the front, so this applies them in the reverse of the order they were
    // added. Clearing afterwards keeps the next update from blending onto old results.
    for (auto const& rpxState : m_xStates)
        rpxState->ApplyToCamera(0);
    m_xStates.clear();
}
