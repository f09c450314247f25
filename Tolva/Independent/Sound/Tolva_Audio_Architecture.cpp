/*
 * Keeps a level's acoustic volumes and works out which of them apply at a position. A lookup has
 * two steps: the tree over the coarse boxes yields candidates, then the exact geometry test and
 * the priorities pick one. Update stores the listener's main and crossfade volumes, which the
 * occlusion queries read until the next Update, and passes its ambience choice to the two sound
 * slots. The tree's leaves are indices into s_xVolumes, so a tree only fits the list it was built
 * from.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_AA_BackgroundSound.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <numeric>

// Owning pointers, deleted by Reset. The default volume is kept apart from this list, so loops
// over the list do not see it.
std::vector<Tolva_Audio_ArchitectureVolume*> Tolva_Audio_Architecture::s_xVolumes;
Tolva_Audio_ArchitectureVolume Tolva_Audio_Architecture::s_xDefaultVolume;
Tolva_StaticBVH Tolva_Audio_Architecture::s_xVolumeBVH;
std::vector<Tolva_Audio_ArchitectureVolume_Relationship*> Tolva_Audio_Architecture::s_xVolumeRelationships;

// Starts with the identity order 0, 1, 2 and so on, so each shape is listed once before anything
// is loaded.
Tolva_Audio_ArchitectureGeometry::Tolva_Audio_ArchitectureGeometry()
{
    std::iota(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder), 0);
}

// Lists shape indices by rising m_iOrder. The array is refilled first so that ties fall back to
// shape index and not to an earlier arrangement. With shapes 0 to 2 ordered 5, 1, 5 and the rest
// at 9, it begins 1, 0, 2, 3.
void Tolva_Audio_ArchitectureGeometry::RegenerateCalculationOrderArray()
{
    std::iota(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder), 0);
    std::stable_sort(std::begin(m_aiCalculationOrder), std::end(m_aiCalculationOrder),
                     [this](int a, int b) { return m_axDescriptors[a].m_iOrder < m_axDescriptors[b].m_iOrder; });
}

// Most reads go unchecked one by one; IsOk is asked once after them. On false the object may
// already be partly overwritten, so the caller must not use it.
bool Tolva_Audio_ArchitectureGeometry::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    // A version above kuVersion is refused, since its layout is not known here.
    if (!rxIn.Read(uVersion) || uVersion > kuVersion)
        return false;
    if (uVersion >= 3)
    {
        for (unsigned int u = 0; u < kuMaxShapes; ++u)
        {
            Tolva_Audio_ArchitectureGeometry_VolumeDescriptor& rx = m_axDescriptors[u];
            unsigned int uDescriptorVersion = 0;
            rxIn.Read(uDescriptorVersion);
            rxIn.Read(rx.m_iKind);
            rxIn.Read(rx.m_fMinimum);
            rxIn.Read(rx.m_fMaximum);
            rxIn.Read(rx.m_iCombineOperation);
            rxIn.ReadBool(rx.m_bCrossfade);
            rxIn.Read(rx.m_iOrder);
            // The exclude flag is present from descriptor version 1 on; for version 0 the field
            // keeps the value it had.
            if (uDescriptorVersion >= 1)
                rxIn.ReadBool(rx.m_bExclude);
            // Order entries are interleaved with the descriptors, though entry u is a position in
            // the evaluation order and need not concern shape u.
            rxIn.Read(m_aiCalculationOrder[u]);
        }
        float afBox[6] = {};
        for (float& rf : afBox)
            rxIn.Read(rf);
        m_xCoarseBox = Tolva_Bounding_Box(afBox[0], afBox[1], afBox[2], afBox[3], afBox[4], afBox[5]);
    }
    else
        for (Tolva_Audio_ArchitectureGeometry_VolumeDescriptor& rx : m_axDescriptors)
        {
            // Before version 3 a descriptor is just this flag, with one more in version 2. The
            // version test comes first in the condition below, so older data does not lose a byte
            // to a flag it lacks.
            rxIn.ReadBool(rx.m_bExclude);
            bool bLinear = false;
            if (uVersion == 2 && rxIn.ReadBool(bLinear) && bLinear)
                rx.m_iKind = 2;
        }
    if (!rxIn.IsOk() || !Tolva_VolumeGroup::ReadFromChunkStream(rxIn))
        return false;
    // Descriptors and the order only speak for 32 shapes.
    if (GetNumVolumes() > kuMaxShapes)
    {
        Tolva_CommandConsole::Printf("Acoustic volume geometry: %u shapes, at most %u are allowed; the volume is refused", GetNumVolumes(),
                                     kuMaxShapes);
        return false;
    }
    // A shape index outside the shapes would send the evaluation past them:
    // such entries are passed over.
    for (int& ri : m_aiCalculationOrder)
        if (ri < 0 || ri >= static_cast<int>(kuMaxShapes))
            ri = -1;
    // Older data stores no order, so it is derived from the descriptors; from version 3 on the
    // stored order is kept.
    if (uVersion <= 2)
        RegenerateCalculationOrderArray();
    return true;
}

// Must mirror the version 3 branch of ReadFromChunkStream field for field. The 1u is the
// descriptor version, which tells the reader that m_bExclude follows.
void Tolva_Audio_ArchitectureGeometry::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion;
    for (unsigned int u = 0; u < kuMaxShapes; ++u)
    {
        Tolva_Audio_ArchitectureGeometry_VolumeDescriptor const& rx = m_axDescriptors[u];
        rxOut << 1u << rx.m_iKind << rx.m_fMinimum << rx.m_fMaximum << rx.m_iCombineOperation << rx.m_bCrossfade << rx.m_iOrder
              << rx.m_bExclude << m_aiCalculationOrder[u];
    }
    rxOut << m_xCoarseBox.minX << m_xCoarseBox.maxX << m_xCoarseBox.minY << m_xCoarseBox.maxY << m_xCoarseBox.minZ << m_xCoarseBox.maxZ;
    Tolva_VolumeGroup::WriteToChunkStream(rxOut);
}

// Looks both hashes up again in the loaded volumes; the first match wins, and a hash found nowhere
// leaves its pointer null. The pointers are borrowed, so this has to run after the volumes are
// loaded.
void Tolva_Audio_ArchitectureVolume_Relationship::RefreshVolumePointers()
{
    m_pxVolumeA = m_pxVolumeB = nullptr;
    for (Tolva_Audio_ArchitectureVolume* pxVolume : Tolva_Audio_Architecture::s_xVolumes)
    {
        if (!m_pxVolumeA && pxVolume->m_uVolumeHash == m_uVolumeAHash)
            m_pxVolumeA = pxVolume;
        if (!m_pxVolumeB && pxVolume->m_uVolumeHash == m_uVolumeBHash)
            m_pxVolumeB = pxVolume;
    }
}

namespace Tolva_Audio_Architecture_Local
{
namespace
{
Tolva_Audio_Listener const& DefaultListener() { return *Tolva_Audio_System::GetListener(0); }

Tolva_Callback_Wrapper<Tolva_Audio_Listener const&> g_xGetListenerCallback;
} // namespace
} // namespace Tolva_Audio_Architecture_Local

// Decided by address, so a copy of the default volume does not count as one.
bool Tolva_Audio_ArchitectureVolume::IsDefaultVolume() const { return this == &Tolva_Audio_Architecture::s_xDefaultVolume; }

void Tolva_Audio_Architecture::Initialise() { SetGetListenerCallback(nullptr); }

void Tolva_Audio_Architecture::SetGetListenerCallback(ListenerCallback const* pxCallback)
{
    using namespace Tolva_Audio_Architecture_Local;
    if (pxCallback && !pxCallback->IsNull())
        g_xGetListenerCallback.SetCallback(pxCallback);
    else
        g_xGetListenerCallback.SetCallback(Tolva_Callback_Void<Tolva_Audio_Listener const&>(&DefaultListener));
}

Tolva_Audio_Listener const& Tolva_Audio_Architecture::GetListener()
{
    using namespace Tolva_Audio_Architecture_Local;
    // The fallback serves calls made before Initialise has installed a callback.
    return g_xGetListenerCallback.IsNull() ? DefaultListener() : g_xGetListenerCallback.Execute();
}

// A box of zero size: both corners are the listener's position.
Tolva_Bounding_Box Tolva_Audio_Architecture::GetListenerBoundingBox()
{
    Tolva_Vector_3 const& xPosition = GetListener().GetPosition();
    return Tolva_Bounding_Box(xPosition, xPosition);
}

// Shows s_xVolumes to the tree creator as items numbered by list index; those numbers come back in
// QueryVolumes. The creator builds in its constructor, and an empty list leaves the tree reset.
void Tolva_Audio_Architecture::BuildVolumeBVH(Tolva_StaticBVH& rxTree)
{
    struct Items
    {
        unsigned int GetItemCount() const { return static_cast<unsigned int>(s_xVolumes.size()); }
        Tolva_Bounding_Box GetItemBox(unsigned int uItem) const { return s_xVolumes[uItem]->m_xGeometry.m_xCoarseBox; }
    } xItems;
    rxTree.Reset();
    if (!s_xVolumes.empty())
        Tolva_StaticBVH_Creator xBuild(rxTree, xItems, false);
}

// Candidates only: the coarse box may hold a point that the shape does not, so callers still test
// Contains. The result's filter flags must be set before the call; the count is cleared here.
void Tolva_Audio_Architecture::QueryVolumes(Tolva_Vector_3 const& xPosition, Tolva_Audio_Architecture_BVHResults& rxResults)
{
    rxResults.m_uCount = 0;
    unsigned int const uVolumes = static_cast<unsigned int>(s_xVolumes.size());
    s_xVolumeBVH.TestAABB(Tolva_Bounding_Box(xPosition, xPosition), [&](unsigned int uItem) {
        // The index test guards against a tree that no longer matches the list. Hits after the
        // sixteenth are dropped, whatever their priority.
        if (uItem >= uVolumes || rxResults.m_uCount >= Tolva_Audio_Architecture_BVHResults::kuMaxResults)
            return;
        Tolva_Audio_ArchitectureVolume const& rxVolume = *s_xVolumes[uItem];
        // Filtered before being stored, so a volume the caller cannot use does not take up one of
        // the 16 places.
        if (!rxVolume.m_bEnabled || (rxResults.m_bReverbOnly && !rxVolume.m_bHasReverb)
            || (rxResults.m_bBackgroundOnly && !Tolva_AA_BackgroundSound::HasBackgroundSound(rxVolume)))
            return;
        rxResults.m_auIndices[rxResults.m_uCount++] = uItem;
    });
}

// Makes two separate choices in one pass: the volumes the listener is in, and the volumes whose
// ambience plays. They can differ, because a volume without a background sound may win the first
// but not the second.
void Tolva_Audio_Architecture::Update()
{
    Tolva_Vector_3 const xListener = GetListener().GetPosition();
    Tolva_Audio_ArchitectureVolume* pxMain = &s_xDefaultVolume;
    Tolva_Audio_ArchitectureVolume* pxCrossfade = nullptr;
    // The default volume's ambience plays unless a volume of higher priority replaces it; null
    // here means any volume with a sound can take the place.
    Tolva_Audio_ArchitectureVolume* pxBackground = Tolva_AA_BackgroundSound::HasBackgroundSound(s_xDefaultVolume) ? &s_xDefaultVolume : nullptr;
    Tolva_Audio_ArchitectureVolume* pxCrossfadeBackground = nullptr;
    Tolva_Audio_Architecture_BVHResults xResults;
    QueryVolumes(xListener, xResults);
    for (unsigned int u = 0; u < xResults.m_uCount; ++u)
    {
        Tolva_Audio_ArchitectureVolume* pxVolume = s_xVolumes[xResults.m_auIndices[u]];
        bool bCrossfade = false;
        if (!pxVolume->m_xGeometry.Contains(xListener, &bCrossfade))
            continue;
        float const fPriority = pxVolume->m_fPriority;
        if (Tolva_AA_BackgroundSound::HasBackgroundSound(*pxVolume))
        {
            // A volume heard from its crossfade region takes the crossfade place if that is empty
            // or held by a lower priority; otherwise it competes for the main place. Equal
            // priority does not displace the holder.
            if (bCrossfade && (!pxCrossfadeBackground || fPriority > pxCrossfadeBackground->m_fPriority))
                pxCrossfadeBackground = pxVolume;
            else if (!pxBackground || fPriority > pxBackground->m_fPriority)
                pxBackground = pxVolume;
        }
        if (bCrossfade && (!pxCrossfade || fPriority > pxCrossfade->m_fPriority))
            pxCrossfade = pxVolume;
        else if (fPriority > pxMain->m_fPriority)
            pxMain = pxVolume;
    }
    s_pxMainListenerVolume = pxMain;
    s_pxMainListenerCrossfadeVolume = pxCrossfade;
    UpdateBackgroundSounds(pxBackground, pxCrossfadeBackground);
}

// Matches the sounds already playing to the wanted volumes before starting new ones, so an
// ambience continues where it can. The same volume is tried first, then another volume with the
// same wave, and a sound that matches neither is keyed off. The served flags keep both slots from
// claiming the same volume.
void Tolva_Audio_Architecture::UpdateBackgroundSounds(Tolva_Audio_ArchitectureVolume* pxMain, Tolva_Audio_ArchitectureVolume* pxCrossfade)
{
    auto const fnClamp = [](float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); };
    bool bMainServed = false;
    bool bCrossfadeServed = false;
    for (unsigned int uSlot = 0; uSlot < 2; ++uSlot)
    {
        Tolva_AA_BackgroundSound* pxSound = s_apxActiveBGSounds[uSlot];
        if (!pxSound)
            continue;
        pxSound->Update();
        // Deleting here frees the slot for a start at the end of this same call.
        if (pxSound->CanDelete())
        {
            delete pxSound;
            s_apxActiveBGSounds[uSlot] = nullptr;
            continue;
        }
        Tolva_AA_BackgroundSound const* pxOther = s_apxActiveBGSounds[1 - uSlot];
        unsigned int const uWave = Tolva_AA_BackgroundSound::GetWaveHash(*pxSound->GetVolume());
        if (pxMain && !bMainServed && pxSound->GetVolume() == pxMain)
        {
            // Main and crossfade add up to 1: with the other slot at 0.3 this one gets 0.7. Slot 0
            // sees the scale slot 1 got in the last update, while slot 1 sees the one slot 0 has
            // just received.
            pxSound->SetAmplitudeScale(pxOther ? 1.0f - fnClamp(pxOther->GetAmplitudeScale()) : 1.0f);
            bMainServed = true;
            pxSound->CancelKeyOff();
        }
        else if (pxCrossfade && !bCrossfadeServed && pxSound->GetVolume() == pxCrossfade)
        {
            pxSound->SetAmplitudeScale(pxCrossfade->m_xGeometry.GetParametricAtListener());
            bCrossfadeServed = true;
            pxSound->CancelKeyOff();
        }
        else if (pxMain && !bMainServed && uWave == Tolva_AA_BackgroundSound::GetWaveHash(*pxMain))
        {
            // Both volumes use the same wave, so the running stream is handed over and does not
            // restart.
            pxSound->UseNewVolume(pxMain);
            bMainServed = true;
            pxSound->CancelKeyOff();
        }
        else if (pxCrossfade && !bCrossfadeServed && uWave == Tolva_AA_BackgroundSound::GetWaveHash(*pxCrossfade))
        {
            pxSound->UseNewVolume(pxCrossfade);
            pxSound->SetAmplitudeScale(pxCrossfade->m_xGeometry.GetParametricAtListener());
            bCrossfadeServed = true;
            pxSound->CancelKeyOff();
        }
        else if (!pxSound->IsKeyedOff())
            pxSound->KeyOff();
    }
    // With both slots taken nothing starts. The volume stays unserved, so the next update tries
    // again for as long as it is wanted.
    auto const fnStart = [](Tolva_Audio_ArchitectureVolume* pxVolume, float fScale) {
        for (Tolva_AA_BackgroundSound*& rpxSlot : s_apxActiveBGSounds)
            if (!rpxSlot)
            {
                rpxSlot = new Tolva_AA_BackgroundSound(pxVolume);
                rpxSlot->SetAmplitudeScale(fScale);
                rpxSlot->CreateAudioVoice();
                return;
            }
    };
    if (pxMain && !bMainServed)
        fnStart(pxMain, 1.0f);
    if (pxCrossfade && !bCrossfadeServed)
        fnStart(pxCrossfade, pxCrossfade->m_xGeometry.GetParametricAtListener());
}

Tolva_Audio_ArchitectureVolume* Tolva_Audio_Architecture::FindVolumeAt(Tolva_Vector_3 const& xPosition, bool bReverbOnly, bool bBackgroundOnly)
{
    Tolva_Audio_ArchitectureVolume* pxFound = nullptr;
    // The default volume is the starting candidate only if it passes the same filters as the rest.
    // Otherwise pxFound starts null and the first volume that contains the point is taken whatever
    // its priority.
    if ((!bReverbOnly || s_xDefaultVolume.m_bHasReverb)
        && !(bBackgroundOnly && !Tolva_AA_BackgroundSound::HasBackgroundSound(s_xDefaultVolume)))
        pxFound = &s_xDefaultVolume;
    Tolva_Audio_Architecture_BVHResults xResults;
    xResults.m_bReverbOnly = bReverbOnly;
    xResults.m_bBackgroundOnly = bBackgroundOnly;
    QueryVolumes(xPosition, xResults);
    for (unsigned int u = 0; u < xResults.m_uCount; ++u)
    {
        Tolva_Audio_ArchitectureVolume* pxVolume = s_xVolumes[xResults.m_auIndices[u]];
        // The cheap priority test runs first, so the exact shape test is spent only on volumes
        // that could win.
        if ((!pxFound || pxVolume->m_fPriority > pxFound->m_fPriority) && pxVolume->m_xGeometry.Contains(xPosition, nullptr))
            pxFound = pxVolume;
    }
    return pxFound;
}

// Compares with the volumes stored by the last Update, so the answer follows the listener as of
// that update.
bool Tolva_Audio_Architecture::ShouldIgnoreOcclusion(Tolva_Vector_3 const& xPosition)
{
    Tolva_Audio_ArchitectureVolume const* pxVolume = FindVolumeAt(xPosition, false, false);
    return pxVolume && !pxVolume->m_bOverridesOcclusion && pxVolume == s_pxMainListenerVolume && !s_pxMainListenerCrossfadeVolume;
}

// fR is the occlusion as heard from the main volume, fA as heard from the crossfade volume. Both
// start at 1, so a pair of volumes with no relationship counts as closed.
float Tolva_Audio_Architecture::GetOcclusionModifier(Tolva_Vector_3 const& xPosition)
{
    Tolva_Audio_ArchitectureVolume const* pxV = FindVolumeAt(xPosition, false, false);
    Tolva_Audio_ArchitectureVolume const* pxMain = s_pxMainListenerVolume;
    Tolva_Audio_ArchitectureVolume const* pxCrossfade = s_pxMainListenerCrossfadeVolume;
    float fR = 1.0f;
    float fA = 1.0f;
    Tolva_Audio_ArchitectureVolume const* pxBlend = pxCrossfade;
    bool const bInMain = pxV == pxMain;
    if (bInMain)
    {
        // Source and listener share a volume: open, unless the volume sets its own occlusion.
        fR = pxV->m_bOverridesOcclusion ? pxV->m_fOcclusionValue : 0.0f;
        if (!pxCrossfade)
            return fR;
    }
    else if (pxV && pxV == pxCrossfade)
        fA = pxV->m_bOverridesOcclusion ? pxV->m_fOcclusionValue : 0.0f;
    bool bFoundR = false;
    bool bFoundA = false;
    for (Tolva_Audio_ArchitectureVolume_Relationship const* pxRelationship : s_xVolumeRelationships)
    {
        // The first relationship that joins the pair decides, so list order matters when a pair
        // occurs twice. A side whose volume is the source's own is not looked up; its value was
        // set above.
        if (!bInMain && !bFoundR && pxRelationship->Contains(pxMain, pxV))
        {
            fR = pxRelationship->m_fOcclusionValue;
            bFoundR = true;
        }
        else if (pxBlend && pxBlend != pxV && !bFoundA && pxRelationship->Contains(pxBlend, pxV))
        {
            fA = pxRelationship->m_fOcclusionValue;
            bFoundA = true;
        }
        if (bFoundR && (bFoundA || !pxBlend))
            break;
    }
    if (!pxBlend)
        return fR;
    // Parametric 0 gives the main side and 1 the crossfade side. With fR 0.8, fA 0 and parametric
    // 0.25 the result is 0.8 - 0.8 * 0.25 = 0.6.
    return fR + (fA - fR) * pxBlend->m_xGeometry.GetParametricAtListener();
}

void Tolva_Audio_Architecture::DestroyBackgroundSounds()
{
    for (Tolva_AA_BackgroundSound*& rpxSound : s_apxActiveBGSounds)
    {
        delete rpxSound;
        rpxSound = nullptr;
    }
}

// The sounds and relationships hold plain pointers to volumes, so they go before the volumes do.
// The listener callback is left installed.
void Tolva_Audio_Architecture::Reset()
{
    DestroyBackgroundSounds();
    for (Tolva_Audio_ArchitectureVolume_Relationship* px : s_xVolumeRelationships)
        delete px;
    s_xVolumeRelationships.clear();
    for (Tolva_Audio_ArchitectureVolume* px : s_xVolumes)
        delete px;
    s_xVolumes.clear();
    s_xDefaultVolume = Tolva_Audio_ArchitectureVolume();
    s_xDefaultVolume.m_fPriority = 0.0f;
    s_xVolumeBVH.Reset();
    // Both pointers may have referred to volumes just deleted; the occlusion queries read them
    // even if no Update has run since.
    s_pxMainListenerVolume = &s_xDefaultVolume;
    s_pxMainListenerCrossfadeVolume = nullptr;
}

Tolva_Audio_ArchitectureVolume* Tolva_Audio_Architecture::FindVolume(unsigned int uHash)
{
    if (s_xDefaultVolume.m_uVolumeHash == uHash)
        return &s_xDefaultVolume;
    for (Tolva_Audio_ArchitectureVolume* px : s_xVolumes)
        if (px->m_uVolumeHash == uHash)
            return px;
    return nullptr;
}
