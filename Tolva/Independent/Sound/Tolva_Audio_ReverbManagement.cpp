/*
 * Files reverb presets by name hash and shares a few output buses among the reverbs wanted around
 * the listener. Reported places go into a ring; a pass turns them into volumes, the volumes into
 * reverbs ranked by desirability, and gives the highest ranked a bus. Each bus then fades by
 * itself from its old reverb to the new one, and voices read the bus and level back through
 * GetVoiceSendLevel. The bus count has to be set before Initialise, and until that has succeeded
 * the updates and voice queries do nothing.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <cmath>

Tolva_ResourceSet<Tolva_Audio_Reverb, unsigned int, 6u>& Tolva_Audio_ReverbManagement::GetPresets()
{
    static Tolva_ResourceSet<Tolva_Audio_Reverb, unsigned int, 6u> s_xPresets;
    return s_xPresets;
}

Tolva_Audio_Reverb* Tolva_Audio_ReverbManagement::AddReverb(Tolva_String const& rxName, bool& rbExists)
{
    return AddReverb(rxName.c_str(), rbExists);
}

Tolva_Audio_Reverb* Tolva_Audio_ReverbManagement::AddReverb(char const* szName, bool& rbExists)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    Tolva_Audio_Reverb* pxPreset = GetPresets().GetResource(uHash);
    rbExists = pxPreset != nullptr;
    if (!pxPreset)
        pxPreset = new (std::nothrow) Tolva_Audio_Reverb;
    // An existing preset is added again too, so that the current bank also holds it.
    if (!pxPreset || !GetPresets().AddResource(uHash, pxPreset))
    {
        // Only a preset made in this call may be deleted; one that was found belongs to the set.
        // rbExists can therefore be true although the result is null.
        if (!rbExists)
            delete pxPreset;
        return nullptr;
    }
    return pxPreset;
}

// The level moves by the frame time itself, so a full fade takes one unit of that time down and
// another up. Clearing the target at level 0 is what lets the next update start the fade in. A bus
// with neither target nor current reverb stays as it is.
void Tolva_Audio_ReverbBusManager::Update()
{
    float const fStep = Tolva_Timers::GetFrameTime();
    if (m_uTargetReverb)
    {
        m_fCurrentLevel -= fStep;
        if (m_fCurrentLevel <= 0.0f)
        {
            m_fCurrentLevel = 0.0f;
            m_uCurrentReverb = m_uTargetReverb;
            m_uTargetReverb = 0;
        }
    }
    else if (m_uCurrentReverb && m_fCurrentLevel < 1.0f)
    {
        m_fCurrentLevel += fStep;
        if (m_fCurrentLevel >= 1.0f)
        {
            m_fCurrentLevel = 1.0f;
            // The hold starts at full level, so the time spent fading in doesn't use it up.
            Hold();
        }
    }
}

void Tolva_Audio_ReverbBusManager::Hold() { m_fHoldUntil = Tolva_Timers::GetLocalUnscaledTime() + kfHoldTime; }

bool Tolva_Audio_ReverbBusManager::IsIdle() const
{
    // A bus that was never used has level 1, no target and a hold time of 0, so it counts as idle
    // as soon as the clock is past 0.
    return m_fCurrentLevel >= 1.0f && !m_uTargetReverb && Tolva_Timers::GetLocalUnscaledTime() > m_fHoldUntil;
}

// The clamp keeps the count within the bus array. Loops over this count use the bus pointers
// without a null check, and Initialise makes just as many buses as the count says at that moment,
// which is why it must be set first.
void Tolva_Audio_ReverbManagement::SetNumSupportedReverbs(unsigned int uCount) { s_uNumSupportedReverbs = std::min(uCount, kuMaxBuses); }

void Tolva_Audio_ReverbManagement::Initialise()
{
    if (s_bInitialised || s_uNumSupportedReverbs == 0)
        return;
    s_pxReverbContributions = new (std::nothrow) Tolva_Audio_ReverbContribution[kuMaxContributions];
    // Without the ring the management stays inactive, and a later Initialise can try again.
    if (!s_pxReverbContributions)
        return;
    s_uContributionHead = 0;
    s_uNumContributions = 0;
    for (unsigned int u = 0; u < s_uNumSupportedReverbs; ++u)
        s_apxReverbBusManagers[u] = new Tolva_Audio_ReverbBusManager;
    // Set last, since IsActive lets the loops use every supported bus.
    s_bInitialised = true;
}

void Tolva_Audio_ReverbManagement::Update()
{
    if (!IsActive())
        return;
    // The pass comes before the bus updates, so a bus given a new target starts to fade out in the
    // same update.
    ProcessContributions();
    for (unsigned int u = 0; u < s_uNumSupportedReverbs; ++u)
        s_apxReverbBusManagers[u]->Update();
}

void Tolva_Audio_ReverbManagement::Reset()
{
    s_uContributionHead = 0;
    s_uNumContributions = 0;
    // Entries past the supported count are null. Presets, the ring's memory and the bus objects
    // survive a Reset.
    for (Tolva_Audio_ReverbBusManager* pxBus : s_apxReverbBusManagers)
        if (pxBus)
            pxBus->Reset();
}

void Tolva_Audio_ReverbManagement::Shutdown()
{
    GetPresets().DestroyAllResourceBanks();
    delete[] s_pxReverbContributions;
    s_pxReverbContributions = nullptr;
    s_uContributionHead = 0;
    s_uNumContributions = 0;
    for (Tolva_Audio_ReverbBusManager*& rpxBus : s_apxReverbBusManagers)
    {
        delete rpxBus;
        // Nulling the pointers makes GetBusManager return null afterwards and leaves the array
        // ready for another Initialise. The supported count is kept.
        rpxBus = nullptr;
    }
    s_bInitialised = false;
}

void Tolva_Audio_ReverbManagement::AddPerFrameReverbContribution(Tolva_Vector_3 const& xPosition, float fWeight)
{
    if (!s_pxReverbContributions)
        return;
    // The head steps backwards, from 0 to 127, so that head + u is the entry u places older than
    // the newest. In a full ring this slot holds the oldest entry, which is overwritten.
    s_uContributionHead = (s_uContributionHead + kuMaxContributions - 1) % kuMaxContributions;
    s_pxReverbContributions[s_uContributionHead] = {xPosition, fWeight};
    s_uNumContributions = std::min(s_uNumContributions + 1, kuMaxContributions);
}

namespace Tolva_Audio_ReverbManagement_Local
{
namespace
{
struct VolumeRecord
{
    Tolva_Audio_ArchitectureVolume const* pxVolume;
    unsigned int uReverb;
    float fDistance;
    float fWeight;
};
struct ReverbRecord
{
    unsigned int uReverb;
    float fDesirability;
};

// The shortest distance from the point into the box (0 inside).
float DistanceToBox(Tolva_Vector_3 const& xPoint, Tolva_Bounding_Box const& xBox)
{
    // At most one side of an axis is positive. For a box from 0 to 10 on each axis, the point (13,
    // 14, 5) gives 3, 4 and 0, so a distance of 5.
    float const fX = std::max({xBox.minX - xPoint.x, 0.0f, xPoint.x - xBox.maxX});
    float const fY = std::max({xBox.minY - xPoint.y, 0.0f, xPoint.y - xBox.maxY});
    float const fZ = std::max({xBox.minZ - xPoint.z, 0.0f, xPoint.z - xBox.maxZ});
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}
} // namespace
} // namespace Tolva_Audio_ReverbManagement_Local

void Tolva_Audio_ReverbManagement::ProcessContributions()
{
    using namespace Tolva_Audio_ReverbManagement_Local;
    if (!IsActive())
        return;
    bool bAnyIdle = false;
    for (unsigned int u = 0; u < s_uNumSupportedReverbs; ++u)
        bAnyIdle = bAnyIdle || s_apxReverbBusManagers[u]->IsIdle();
    // With every bus fading or held no reverb could be placed, so the weighing is skipped and no
    // hold is extended either.
    if (!bAnyIdle)
        return;
    Tolva_Vector_3 const xListener = Tolva_Audio_System::GetListener(0)->GetPosition();
    // Added last, the listener is the newest entry and is read first, so its volume gets a record
    // before the room can run out.
    AddPerFrameReverbContribution(xListener, kfListenerWeight);

    VolumeRecord axVolumes[kuMaxPassVolumes];
    unsigned int uVolumes = 0;
    // Starting at 1 keeps the division below from dividing by 0 when every volume is at distance
    // 0.
    float fFarthest = 1.0f;
    for (unsigned int u = 0; u < s_uNumContributions; ++u)
    {
        Tolva_Audio_ReverbContribution const& rxContribution = s_pxReverbContributions[(s_uContributionHead + u) % kuMaxContributions];
        Tolva_Audio_ArchitectureVolume const* pxVolume = Tolva_Audio_Architecture::FindVolumeAt(rxContribution.m_xPosition, true, false);
        if (!pxVolume)
            continue;
        // A volume with a send level of 1 counts one and a half times: the listener's 1000 becomes
        // 1500.
        float const fWeight = rxContribution.m_fWeight * (1.0f + 0.5f * pxVolume->m_fReverbSendLevel);
        unsigned int uRecord = 0;
        while (uRecord < uVolumes && axVolumes[uRecord].pxVolume != pxVolume)
            ++uRecord;
        if (uRecord == uVolumes)
        {
            // A pass meeting more volumes than it has room for drops the rest.
            if (uVolumes == kuMaxPassVolumes)
                continue;
            // The distance is measured from the listener, not from the place reported. The default
            // volume counts as near without its box being looked at.
            float const fDistance = pxVolume->IsDefaultVolume() ? 0.0f : DistanceToBox(xListener, pxVolume->m_xGeometry.m_xCoarseBox);
            axVolumes[uVolumes++] = {pxVolume, pxVolume->m_uReverbIdentifier, fDistance, 0.0f};
            fFarthest = std::max(fFarthest, fDistance);
        }
        // uRecord is valid in both cases: a new record was appended at exactly that index.
        axVolumes[uRecord].fWeight += fWeight;
    }

    ReverbRecord axReverbs[kuMaxPassReverbs];
    unsigned int uReverbs = 0;
    // This needs a second loop because fFarthest is known only once all volumes are gathered.
    for (unsigned int u = 0; u < uVolumes; ++u)
    {
        VolumeRecord const& rxVolume = axVolumes[u];
        // Nearness adds up to half again. With the farthest volume at 20, one at 10 is multiplied
        // by 1.25 and the one at 20 by 1.
        float const fDesirability = rxVolume.fWeight * (1.0f + 0.5f * (1.0f - std::max(rxVolume.fDistance, 0.01f) / fFarthest));
        unsigned int uRecord = 0;
        while (uRecord < uReverbs && axReverbs[uRecord].uReverb != rxVolume.uReverb)
            ++uRecord;
        if (uRecord == uReverbs)
        {
            // This cut comes before the sort, so it drops the reverbs met last, not the least
            // wanted ones.
            if (uReverbs == kuMaxPassReverbs)
                continue;
            axReverbs[uReverbs++] = {rxVolume.uReverb, 0.0f};
        }
        axReverbs[uRecord].fDesirability += fDesirability;
    }
    // Being stable, the sort leaves equally wanted reverbs in the order they were met, so ties
    // don't change order at random.
    std::stable_sort(axReverbs, axReverbs + uReverbs,
                     [](ReverbRecord const& a, ReverbRecord const& b) { return a.fDesirability > b.fDesirability; });

    bool abTaken[kuMaxBuses] = {};
    for (unsigned int u = 0; u < uReverbs; ++u)
    {
        unsigned int const uReverb = axReverbs[u].uReverb;
        unsigned int uBus = 0;
        while (uBus < s_uNumSupportedReverbs && s_apxReverbBusManagers[uBus]->GetCurrentReverbID() != uReverb
               && s_apxReverbBusManagers[uBus]->GetTargetReverbID() != uReverb)
            ++uBus;
        // A reverb that a bus already carries or is fading towards keeps that bus and must not get
        // a second one. If A is on bus 0 and B on bus 1, both idle, and the order is B, C, then B
        // holds bus 1 and C takes bus 0.
        if (uBus < s_uNumSupportedReverbs)
        {
            s_apxReverbBusManagers[uBus]->Hold();
            abTaken[uBus] = true;
            continue;
        }
        uBus = 0;
        while (uBus < s_uNumSupportedReverbs && (abTaken[uBus] || !s_apxReverbBusManagers[uBus]->IsIdle()))
            ++uBus;
        // Less wanted reverbs further down get no bus, and no longer hold on one they already
        // have.
        if (uBus == s_uNumSupportedReverbs)
            return;
        s_apxReverbBusManagers[uBus]->SetReverb(uReverb);
        abTaken[uBus] = true;
    }
}

bool Tolva_Audio_ReverbManagement::GetVoiceSendLevel(Tolva_Vector_3 const& xPosition, unsigned short& rusBus, float& rfLevel)
{
    if (!IsActive())
        return false;
    // The same flags as in ProcessContributions, so a place resolves to the volume that the pass
    // would weigh for it. When the result is false, rusBus and rfLevel are left untouched.
    Tolva_Audio_ArchitectureVolume const* pxVolume = Tolva_Audio_Architecture::FindVolumeAt(xPosition, true, false);
    if (!pxVolume)
        return false;
    unsigned int const uReverb = pxVolume->m_uReverbIdentifier;
    float const fSend = pxVolume->m_fReverbSendLevel;
    for (unsigned int u = 0; u < s_uNumSupportedReverbs; ++u)
    {
        Tolva_Audio_ReverbBusManager const& rxBus = *s_apxReverbBusManagers[u];
        if (rxBus.GetCurrentReverbID() == uReverb)
            rfLevel = fSend * rxBus.GetCurrentReverbLevel();
        else if (rxBus.GetTargetReverbID() == uReverb)
            rfLevel = fSend * (1.0f - rxBus.GetCurrentReverbLevel());
        else
            continue;
        rusBus = static_cast<unsigned short>(u);
        return true;
    }
    return false;
}

Tolva_Audio_Reverb const& Tolva_Audio_ReverbManagement::GetReverbBusSettings(unsigned int uBus)
{
    Tolva_Audio_ReverbBusManager const* pxBus = GetBusManager(uBus);
    // GetBusManager is null past the supported count and also before Initialise, so this can be
    // asked at any time and then gives the reference reverb.
    Tolva_Audio_Reverb const* pxPreset = pxBus && pxBus->GetCurrentReverbID() ? FindReverb(pxBus->GetCurrentReverbID()) : nullptr;
    return pxPreset ? *pxPreset : Tolva_Audio_Reverb::GetReferenceReverb();
}

void Tolva_Audio_ReverbManagement::GetCurrentReverb(Tolva_Audio_Reverb& rxReverb, float& rfLevel)
{
    rxReverb = GetReverbBusSettings(0);
    Tolva_Audio_ReverbBusManager const* pxBus = GetBusManager(0);
    // An unused bus rests at level 1, so the reverb ID has to be checked or silence would be
    // reported as full reverb.
    rfLevel = pxBus && pxBus->GetCurrentReverbID() ? pxBus->GetCurrentReverbLevel() : 0.0f;
}

void Tolva_Audio_System::GetCurrentReverb(Tolva_Audio_Reverb& rxReverb, float& rfLevel)
{
    Tolva_Audio_ReverbManagement::GetCurrentReverb(rxReverb, rfLevel);
}
