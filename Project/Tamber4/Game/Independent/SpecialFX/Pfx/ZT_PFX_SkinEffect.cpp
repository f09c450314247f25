/*
 * Spreads a particle effect over the bones of a skinned model, with its sounds and lights.
 * Templates are added first; each source in a template becomes a slot, and a bone's volume decides
 * which template fills that slot. UpdatePosition then builds one set of sources for each bone that
 * qualifies, places them on their bones and starts waiting sounds, while Update advances the
 * sources and queues the visible ones for rendering. SetState links the two: playing marks the
 * sounds as waiting and lets Update run, and stopping lets the sources run out before the effect
 * finishes.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"

#include <algorithm>

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

unsigned int ZT_PFX_SkinEffect::Create()
{
    if (!Tolva_PFX_System::CanCreateEffect())
        return 0;
    auto* const pxEffect = new ZT_PFX_SkinEffect();
    if (pxEffect->GetHandle() == 0)
    {
        delete pxEffect;
        return 0;
    }
    return pxEffect->GetHandle();
}

ZT_PFX_SkinEffect::ZT_PFX_SkinEffect() : Tolva_PFX_Effect(kusCreationFlags)
{
    // Waits dormant until its skin effect plays it; updated on the main
    // thread with the particle system's main-update effects.
    SetStateValue(STATE_DORMANT);
    // Create deletes an effect that has no handle, so such an effect must not be left in the
    // main-update list.
    if (GetHandle() != 0)
        Tolva_PFX_System::AddEffectToMainUpdate(this);
}

ZT_PFX_SkinEffect::~ZT_PFX_SkinEffect()
{
    StopSoundEvents(true);
    DestroySkinSources();
}

void ZT_PFX_SkinEffect::DestroySkinSources()
{
    for (SourceEntry& rxEntry : m_xSources)
        delete rxEntry.m_pxSource;
    // The entries own their sources through plain pointers, so they are dropped together with them
    // and none is left pointing at a deleted source.
    m_xSources.clear();
}

// ---------------------------------------------------------------- templates

void ZT_PFX_SkinEffect::AddPFXEffectTemplate(Tolva_PFX_Effect_Template const* pxTemplate, float fMinimumBoneVolume)
{
    if (!pxTemplate)
    {
        // A null template adds hash 0 to slot 0, which switches particles off for larger bones.
        // With a real template from 0.1 and a null one from 0.5, a bone of volume 0.6 selects hash
        // 0 and gets no set of sources.
        AddSourceTemplate(0, fMinimumBoneVolume, 0);
        return;
    }
    if (pxTemplate->m_uSoundEventHash != 0)
        AddSoundEvent(pxTemplate->m_uSoundEventHash);
    // The index within the template is the slot. Templates added with other minimum volumes
    // therefore offer alternatives for the same slots, not further slots.
    for (uint32_t u = 0; u < pxTemplate->GetSourceCount(); ++u)
        AddSourceTemplate(pxTemplate->m_xSources[u].m_uTemplateHash, fMinimumBoneVolume, u);
    // One template is kept for the lights: the last one added with the flag.
    if (pxTemplate->m_uFlags & Tolva_PFX_Effect_Template::kuFlagLights)
        m_pxPhotonTemplate = pxTemplate;
}

void ZT_PFX_SkinEffect::AddSourceTemplate(uint32_t uHash, float fMinimumBoneVolume, uint32_t uSlot)
{
    // Grows in steps of four: when 4 entries fill a capacity of 4, room for 8 is requested.
    if (m_xSourceTemplates.size() == m_xSourceTemplates.capacity())
        m_xSourceTemplates.reserve(m_xSourceTemplates.size() + 4);
    m_xSourceTemplates.push_back(SourceTemplateEntry{uHash, fMinimumBoneVolume, uSlot});
}

void ZT_PFX_SkinEffect::AddSoundEvent(uint32_t uHash)
{
    if (m_xSoundEvents.size() == m_xSoundEvents.capacity())
        m_xSoundEvents.reserve(m_xSoundEvents.size() + 4);
    m_xSoundEvents.push_back(SoundEventEntry{uHash, -1});
}

uint32_t ZT_PFX_SkinEffect::GetSourceTemplateForVolume(uint32_t uSlot, float fVolume) const
{
    // Picks the entry with the highest minimum that is strictly below the volume; between equal
    // minimums the later one wins. With minimums 0.1 and 0.5, a volume of 0.3 takes the first, 0.5
    // still takes the first, and 0.6 takes the second. The result is 0 when nothing fits or when
    // the winner itself carries hash 0.
    SourceTemplateEntry const* pxBest = nullptr;
    for (SourceTemplateEntry const& rxEntry : m_xSourceTemplates)
        if (rxEntry.m_uSlot == uSlot && rxEntry.m_fMinimumVolume < fVolume &&
            (!pxBest || rxEntry.m_fMinimumVolume >= pxBest->m_fMinimumVolume))
            pxBest = &rxEntry;
    return pxBest ? pxBest->m_uHash : 0u;
}

uint32_t ZT_PFX_SkinEffect::GetSlotCount() const
{
    uint32_t uSlots = 0;
    // The highest slot plus one, not the number of entries: slots 0 and 2 give 3, and no templates
    // give 0.
    for (SourceTemplateEntry const& rxEntry : m_xSourceTemplates)
        uSlots = std::max(uSlots, rxEntry.m_uSlot + 1);
    return uSlots;
}

// ---------------------------------------------------------------- bones

float ZT_PFX_SkinEffect::GetBoneVolume(Tolva_Animation const& rxAnimation, uint32_t uBone) const
{
    Tolva_Bounding_Box const* const pxBox = rxAnimation.GetBoneBB(static_cast<int>(uBone));
    // A missing box gives a volume below that of a flat one, so it fails every minimum of 0 or
    // more.
    if (!pxBox)
        return -1.0f;
    Tolva_Vector_3 const xSize = pxBox->GetSize();
    return xSize.x * xSize.y * xSize.z;
}

uint32_t ZT_PFX_SkinEffect::FindNextBone(Tolva_Animation const& rxAnimation, uint32_t uFrom, float& rfVolume) const
{
    uint32_t const uBones = rxAnimation.GetBoneCount();
    for (uint32_t uBone = uFrom; uBone < uBones; ++uBone)
    {
        float const fVolume = GetBoneVolume(rxAnimation, uBone);
        // Slot 0 alone decides whether a bone qualifies. GetNumberOfSourcesRequired applies the
        // same test, and the two must agree, or the number of sets would not match the bones found
        // here.
        if (GetSourceTemplateForVolume(0, fVolume) != 0)
        {
            rfVolume = fVolume;
            return uBone;
        }
    }
    rfVolume = -1.0f;
    return kuNoBone;
}

uint32_t ZT_PFX_SkinEffect::GetNumberOfSourcesRequired(Tolva_Animation const* pxAnimation) const
{
    // UpdatePosition and CreateSources both return before asking when there is no skin, so this 1
    // does not reach them.
    if (!pxAnimation || !pxAnimation->GetSkin())
        return 1;
    // Actors' skin effects carry no particles.
    if (ZT_ClientEntity_Actor::FindActor(pxAnimation->GetOwnerGuid()))
        return 0;
    uint32_t uCount = 0;
    uint32_t const uBones = pxAnimation->GetBoneCount();
    for (uint32_t uBone = 0; uBone < uBones; ++uBone)
        if (GetSourceTemplateForVolume(0, GetBoneVolume(*pxAnimation, uBone)) != 0)
            ++uCount;
    return uCount;
}

void ZT_PFX_SkinEffect::CreateSources(Tolva_Animation const* pxAnimation)
{
    if (m_xSourceTemplates.empty())
        return;
    // The old sources go before the animation is checked, so a call without a skin leaves the
    // effect with none.
    DestroySkinSources();
    if (!pxAnimation || !pxAnimation->GetSkin())
        return;
    // Remembered so that UpdatePosition can tell when the number of qualifying bones has changed
    // and the sources must be rebuilt.
    m_uSetCount = GetNumberOfSourcesRequired(pxAnimation);
    if (m_uSetCount == 0)
        return;
    Tolva_PFX_Volume xVolume;
    xVolume.m_iType = Tolva_PFX_Volume::TYPE_BOX;
    Tolva_Bounding_Box const& rxBox = GetBoundingBox();
    float const afBox[6] = {rxBox.minX, rxBox.maxX, rxBox.minY, rxBox.maxY, rxBox.minZ, rxBox.maxZ};
    for (int i = 0; i < 6; ++i)
        xVolume.m_afShape[i] = afBox[i];
    uint32_t const uSlots = GetSlotCount();
    // Laid out set by set: with 3 bones and 2 slots there are 6 entries, and set 1, slot 1 is
    // entry 1 * 2 + 1 = 3.
    m_xSources.assign(static_cast<size_t>(m_uSetCount) * uSlots, SourceEntry{});
    Tolva_Matrix_3x3 xOrientation;
    pxAnimation->GetOrientationQuat().ToMatrix(xOrientation);
    uint32_t uNextBone = 0;
    for (uint32_t uSet = 0; uSet < m_uSetCount; ++uSet)
    {
        float fVolume = -1.0f;
        uint32_t const uBone = uNextBone == kuNoBone ? kuNoBone : FindNextBone(*pxAnimation, uNextBone, fVolume);
        // The next search starts one past this bone, so no bone is given two sets. The no-bone
        // mark is carried on unchanged, as adding 1 to it would start a search from a meaningless
        // index.
        uNextBone = uBone == kuNoBone ? kuNoBone : uBone + 1;
        for (uint32_t uSlot = 0; uSlot < uSlots; ++uSlot)
        {
            SourceEntry& rxEntry = m_xSources[static_cast<size_t>(uSet) * uSlots + uSlot];
            rxEntry.m_uBone = uBone;
            uint32_t const uHash = GetSourceTemplateForVolume(uSlot, fVolume);
            // A slot other than 0 may have no template for this volume; its entry then stays
            // without a source, which is why the loops over the entries test for null. The
            // effect's whole box serves only as a first volume, since PlaceSources gives each
            // source its bone's box.
            if (uHash != 0)
                rxEntry.m_pxSource =
                    new Tolva_PFX_Particle_Source(this, pxAnimation->GetPosition(), xOrientation, uHash, xVolume);
        }
    }
}

// ---------------------------------------------------------------- per frame

void ZT_PFX_SkinEffect::StartPendingSounds(Tolva_Animation const& rxAnimation)
{
    Tolva_Vector_3 const xPosition = rxAnimation.GetPosition();
    for (SoundEventEntry& rxSound : m_xSoundEvents)
    {
        if (Tolva_Sound_Event_System::IsPlaying(rxSound.m_iHandle))
            continue;
        // The old handle is given back before PlayEvent receives the same variable to fill.
        if (rxSound.m_iHandle != -1)
            Tolva_Sound_Event_System::FinishedWithHandle(rxSound.m_iHandle);
        if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(rxSound.m_uHash))
            Tolva_Sound_Event_System::PlayEvent(pxEvent, &rxSound.m_iHandle, &xPosition, 1.0f, Tolva_Sound_Event_System::kuNoGuid,
                                                1.0f);
    }
    // Cleared whether or not each event was found, so a missing event is not looked up again until
    // the effect is next set playing.
    m_bSoundsPending = false;
}

void ZT_PFX_SkinEffect::PlaceSources(Tolva_Animation const& rxAnimation)
{
    bool const bPlaying = GetState() == STATE_PLAYING;
    uint32_t const uBones = rxAnimation.GetBoneCount();
    Tolva_Bounding_Box xAll;
    for (SourceEntry& rxEntry : m_xSources)
    {
        if (!rxEntry.m_pxSource)
            continue;
        Tolva_Vector_3 xPosition = rxAnimation.GetPosition();
        Tolva_Matrix_3x3 xOrientation = rxAnimation.GetOrientation();
        // A source without a valid bone or bone box keeps this zero box and so sits at a single
        // point.
        Tolva_Bounding_Box xBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        // A bone index outside the current skeleton falls back to the animation's own position and
        // orientation.
        if (rxEntry.m_uBone < uBones)
        {
            Tolva_Vector_3 xBonePosition;
            Tolva_Matrix_3x3 xBoneOrientation;
            if (rxAnimation.GetBoneLocation(static_cast<int>(rxEntry.m_uBone), &xBonePosition, &xBoneOrientation, true))
            {
                xPosition = xBonePosition;
                xOrientation = xBoneOrientation;
            }
            if (Tolva_Bounding_Box const* const pxBox = rxAnimation.GetBoneBB(static_cast<int>(rxEntry.m_uBone)))
                xBox = *pxBox;
        }
        // Must be read before the source is moved, because Update takes the difference as the
        // movement. A playing source going from x = 2 to x = 5 gets 3; one that is not playing has
        // its new position stored here and gets 0.
        rxEntry.m_xLastPosition = bPlaying ? rxEntry.m_pxSource->GetPosition() : xPosition;
        // Teleported while not playing: nothing is carried along.
        rxEntry.m_pxSource->SetPosAndOri(xPosition, &xOrientation, bPlaying);
        Tolva_PFX_Volume xVolume = rxEntry.m_pxSource->GetVolume();
        xVolume.m_iType = Tolva_PFX_Volume::TYPE_BOX;
        float const afBox[6] = {xBox.minX, xBox.maxX, xBox.minY, xBox.maxY, xBox.minZ, xBox.maxZ};
        for (int i = 0; i < 6; ++i)
            xVolume.m_afShape[i] = afBox[i];
        rxEntry.m_pxSource->SetVolume(xVolume);
        // The turned bone box is enclosed in an upright one and then moved to its place, so that
        // the boxes of all sources can be joined in world space.
        Tolva_Bounding_Box xWorld = Tolva_Bounding_Box::FromOBB(xBox, xOrientation, false);
        xWorld.Translate(xPosition);
        xAll.Expand(xWorld);
    }
    // With no source placed, the previous bounding box stays in force.
    if (!xAll.IsEmpty())
    {
        xAll.Grow(kfBoundsMargin);
        SetBoundingBox(xAll);
    }
}

void ZT_PFX_SkinEffect::UpdatePosition(Tolva_Animation const* pxAnimation)
{
    if (!pxAnimation)
        return;
    Tolva_Vector_3 xPosition = pxAnimation->GetPosition();
    Tolva_Vector_3 xBone;
    // The effect follows bone 0 where it can be located, otherwise the animation's own position.
    if (pxAnimation->GetBoneLocation(0, &xBone, nullptr, true))
        xPosition = xBone;
    // Its sources are its own, placed below: only the effect's place moves.
    SetPositionValue(xPosition);
    if (!pxAnimation->GetSkin())
        return;
    // Comes before the source count is tested, so an actor's effect, which needs no sources, still
    // starts its sounds.
    if (m_bSoundsPending)
        StartPendingSounds(*pxAnimation);
    uint32_t const uRequired = GetNumberOfSourcesRequired(pxAnimation);
    if (uRequired == 0)
        return;
    // Rebuilding comes before placing, since new sources start at the animation's position and not
    // yet on their bones.
    if (uRequired != m_uSetCount)
        CreateSources(pxAnimation);
    PlaceSources(*pxAnimation);
    for (SoundEventEntry const& rxSound : m_xSoundEvents)
        if (Tolva_Sound_Event_System::IsPlaying(rxSound.m_iHandle))
            Tolva_Sound_Event_System::UpdatePosition(rxSound.m_iHandle, pxAnimation->GetPosition());
}

bool ZT_PFX_SkinEffect::AnySkinSourceRunning() const
{
    for (SourceEntry const& rxEntry : m_xSources)
        if (rxEntry.m_pxSource && rxEntry.m_pxSource->IsRunning())
            return true;
    return false;
}

void ZT_PFX_SkinEffect::Update(float fDeltaTime)
{
    uint32_t const uState = GetState();
    if (uState != STATE_PLAYING && uState != STATE_STOPPING)
        return;
    // A negative time scale counts as 1: a step of 0.02 stays 0.02 at -1, becomes 0.01 at 0.5, and
    // 0 at 0.
    SetTimeSlice(fDeltaTime * (GetTimeScale() >= 0.0f ? GetTimeScale() : 1.0f));
    bool const bVisible = GetVisibleCameraMask() != 0 && !IsInvisibleByAttachment();
    // The render type is held in the flags from bit 12 upwards: 0x2000 gives 2.
    uint32_t const uRenderType = static_cast<uint32_t>(GetFlags() >> 12);
    for (uint32_t u = 0; u < m_xSources.size(); ++u)
    {
        SourceEntry& rxEntry = m_xSources[u];
        Tolva_PFX_Particle_Source* const pxSource = rxEntry.m_pxSource;
        if (!pxSource)
            continue;
        // The effect has one movement and one gravity position for all its sources, so both are
        // set to this source's values just before its update.
        SetMovement(pxSource->GetPosition() - rxEntry.m_xLastPosition);
        m_xGravityPosition = pxSource->GetPosition();
        // The update stands first in the condition, so a hidden source still advances and is
        // merely not queued.
        if (pxSource->Update(bVisible, nullptr) && bVisible)
            Tolva_PFX_System::AddSourceToRenderQueue(uRenderType, pxSource, u);
        // A finished source starts again while the effect plays; a stopping
        // effect lets its sources run out, or it would never finish.
        bool const bFinished = pxSource->GetAge() >= 1.0f && !pxSource->IsRunning();
        if (bFinished && !m_bKeepFinishedSources && uState == STATE_PLAYING)
            pxSource->Restart();
    }
    // Clears the last source's movement, so that it does not linger on the effect as a whole.
    SetMovement(Tolva_Vector_3());
    // Checked after the loop, so the effect can finish in the same update in which its last source
    // ends. With no sources at all it finishes at its first stopping update.
    if (uState == STATE_STOPPING && !AnySkinSourceRunning())
    {
        StopSoundEvents(false);
        OnFinish();
    }
}

void ZT_PFX_SkinEffect::Render()
{
    // A stopping effect is still drawn while its sources run out.
    if (GetState() == STATE_DORMANT)
        return;
    for (SourceEntry const& rxEntry : m_xSources)
        if (rxEntry.m_pxSource)
            rxEntry.m_pxSource->Render();
}

void ZT_PFX_SkinEffect::SetState(uint32_t uState)
{
    switch (uState)
    {
    case STATE_STOPPING:
    case STATE_DEAD:
        SetStateValue(uState);
        break;
    case STATE_DORMANT:
        SetStateValue(uState);
        // Follows the state change, so that the lights are refreshed with the effect already
        // dormant.
        UpdatePhotons();
        break;
    case STATE_PLAYING:
        // Playing again: the sound events start anew at the next position
        // update, and the lights (gone while dormant) come back.
        if (GetState() != STATE_PLAYING)
        {
            m_bSoundsPending = true;
            if (m_pxPhotonTemplate)
                Tolva_PFX_System::AddEffectToPhotonUpdate(this);
        }
        // Set after the test above, which needs the old state: asking a playing effect to play
        // again must not restart its sounds.
        SetStateValue(uState);
        break;
    default:
        break;
    }
}

bool ZT_PFX_SkinEffect::UpdatePhotons()
{
    if (!m_pxPhotonTemplate)
        return false;
    m_xPhotonSources.clear();
    // Empty entries are passed on as null pointers, to keep the set-by-slot layout that the slot
    // count given below describes.
    for (SourceEntry const& rxEntry : m_xSources)
        m_xPhotonSources.push_back(rxEntry.m_pxSource);
    return UpdatePhotonsOf(m_pxPhotonTemplate, m_xPhotonSources.data(), static_cast<uint32_t>(m_xPhotonSources.size()),
                           GetSlotCount());
}

void ZT_PFX_SkinEffect::StopSoundEvents(bool bImmediately)
{
    for (SoundEventEntry& rxSound : m_xSoundEvents)
        if (rxSound.m_iHandle != -1)
            Tolva_Sound_Event_System::Stop(rxSound.m_iHandle, bImmediately ? 0.0f : -1.0f, false);
}

bool ZT_PFX_SkinEffect::GetGravityPosition(Tolva_Vector_3* pxOut) const
{
    if (!pxOut)
        return false;
    *pxOut = m_xGravityPosition;
    return true;
}
