/*
 * Plays the camera sequence that follows a shot along its path. TryInitialise copies the path
 * nodes, picks a guaranteed section for the hits worth showing, fills gaps between them with
 * stretch sections, matches the camera's side across the cuts and then calls Begin. Update moves
 * m_fSectionTime through the section at m_uCurrentSection, carries spare time into the next one,
 * and shuts down when no section is left. The camera owns its guaranteed sections, and they read
 * its path, so SetPath has to run before any of them is built. Shutdown is the common way out for
 * finished, skipped and failed sequences, and posts the report.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"

#include <cmath>
#include <limits>

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Statistics.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

namespace ZT_BulletCam2_Local
{
namespace
{
constexpr unsigned int kuNumberedDigits = 2;
constexpr unsigned int kuMaxCandidates = 32;

// Hash 0 stands for no blueprint and is answered with null without a lookup, so a parameter read
// with a default of 0 can be passed straight in.
Tolva_Blueprint const* BulletCamBlueprint(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuBulletCamType, uHash)
                 : nullptr;
}
Tolva_Blueprint const* PhaseBlueprint(unsigned int uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_BulletCam2_Neighbours::kuPhaseType, uHash) : nullptr;
}

// Weighted candidates (section hash, weight), at most 32.
struct Candidates
{
    unsigned int uCount = 0;
    unsigned int auHashes[kuMaxCandidates] = {};
    float afWeights[kuMaxCandidates] = {};

    void Add(unsigned int uHash, float fWeight)
    {
        // Entries past the 32nd are dropped without notice.
        if (uCount < kuMaxCandidates)
        {
            auHashes[uCount] = uHash;
            afWeights[uCount] = fWeight;
            ++uCount;
        }
    }
    // One draw from the shared generator (made even with no candidates):
    // the first entry that brings r x sum to 0 or below is removed and
    // answered; 0 when none does.
    unsigned int DrawAndRemove()
    {
        float const fR = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        float fSum = 0.0f;
        for (unsigned int u = 0; u < uCount; ++u)
            fSum += afWeights[u];
        // With weights 1 and 3 and a draw of 0.5 the value starts at 2, falls to 1 and then to -2,
        // so the second entry is taken. If only entries of weight 0 are left the value starts at 0
        // and the first of them is taken, so they serve as a last resort.
        float fF = fR * fSum;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            fF -= afWeights[u];
            if (fF <= 0.0f)
            {
                unsigned int const uHash = auHashes[u];
                // The gap is closed in order and the next draw sums what is left, so the remaining
                // weights share the whole range again. Each successful draw shortens the list,
                // which is what ends the callers' retry loops.
                for (unsigned int v = u + 1; v < uCount; ++v)
                {
                    auHashes[v - 1] = auHashes[v];
                    afWeights[v - 1] = afWeights[v];
                }
                --uCount;
                return uHash;
            }
        }
        return 0;
    }
};

// Numbered candidates (prefix + two digits) naming section blueprints,
// weighted by the name followed by ".Weight", that pass their requirements.
class NumberedCandidates final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    NumberedCandidates(ZT_BulletCam2 const& rxCamera, Tolva_Blueprint const& rxSet, unsigned int uNode, Candidates& rxOut)
        : m_rxCamera(rxCamera), m_rxSet(rxSet), m_uNode(uNode), m_rxOut(rxOut)
    {
    }
    bool Enumerate(unsigned int, unsigned int uNameHash, Tolva_Value const& rxValue) override
    {
        // The type is tested before the hash is used; a value of another type, or a hash that
        // names no phase blueprint, is passed over.
        if (rxValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH || !PhaseBlueprint(rxValue.GetHash()))
            return true;
        if (!ZT_BulletCam2_Statistics::ValidateSectionRequirements(m_rxCamera, *PhaseBlueprint(rxValue.GetHash()), m_uNode))
            return true;
        // The weight sits beside the entry under its own name with a suffix: "Hit.01" is weighted
        // by "Hit.01.Weight". A missing weight counts as 0.
        m_rxOut.Add(rxValue.GetHash(), m_rxSet.GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".Weight"), 0.0f));
        return true;
    }

private:
    ZT_BulletCam2 const& m_rxCamera;
    Tolva_Blueprint const& m_rxSet;
    unsigned int m_uNode;
    Candidates& m_rxOut;
};

// Adds to rxOut without clearing it, so several sets can be pooled into one draw. An empty prefix
// matches names made of the two digits alone.
void CollectNumbered(ZT_BulletCam2 const& rxCamera, Tolva_Blueprint const& rxSet, char const* szPrefix, unsigned int uNode,
                     Candidates& rxOut)
{
    NumberedCandidates xEnumerator(rxCamera, rxSet, uNode, rxOut);
    rxSet.EnumerateParameters(Tolva_GetHashID(szPrefix), kuNumberedDigits, xEnumerator);
}

// Every parameter of a section set that names a "BulletCam" blueprint.
class SetEntries final : public Tolva_BPP_Enumerator
{
public:
    static constexpr unsigned int kuMax = 32;
    void Enumerate(Tolva_Blueprint const&, Tolva_Parameter const& rxEntry) override
    {
        // The count is tested first, so blueprints past the 32nd are left out and the array is not
        // overrun. The pointers are borrowed from the blueprint system.
        if (m_uCount < kuMax && rxEntry.m_xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH &&
            BulletCamBlueprint(rxEntry.m_xValue.GetHash()))
            m_apxSets[m_uCount++] = BulletCamBlueprint(rxEntry.m_xValue.GetHash());
    }
    unsigned int m_uCount = 0;
    Tolva_Blueprint const* m_apxSets[kuMax] = {};
};

bool Cmd_SupportsWideFOV(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints 1 if the current active bullet cam supports wide FOV (eyefinity) display, 0 "
                                     "otherwise and 1 if bullet cam isn't active");
        return true;
    }
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    ZT_BulletCam2 const* const pxCamera = pxPlayer ? pxPlayer->GetBulletCam() : nullptr;
    bool const bWide = pxCamera && pxCamera->IsActive() && pxCamera->GetBulletCamSupportsWideFOV();
    Tolva_CommandConsole::Printf(bWide ? "1" : "0");
    return true;
}
} // namespace
} // namespace ZT_BulletCam2_Local

void ZT_BulletCam2::AddConsoleCmds()
{
    // The test keeps a second call from adding the command twice.
    if (!Tolva_CommandConsole::CmdExists(L"ZT.BulletCam.SupportsWideFOV"))
        Tolva_CommandConsole::AddCmd(L"ZT.BulletCam.SupportsWideFOV", &ZT_BulletCam2_Local::Cmd_SupportsWideFOV);
}

void ZT_BulletCam2::RemoveConsoleCmds() { Tolva_CommandConsole::RemoveCmd(L"ZT.BulletCam.SupportsWideFOV"); }

ZT_BulletCam2::ZT_BulletCam2() : m_pxCameraData(new Tolva_CameraData()) {}

ZT_BulletCam2::~ZT_BulletCam2()
{
    DestroySections();
    delete m_pxSynchronisationData;
    UnbindXRayBullet();
    // Taken off the render list before it is deleted, so the list is not left with a pointer to a
    // dead model.
    if (m_pxBulletModel)
        Tolva_Animation_System::RemoveFromRenderList(m_pxBulletModel);
    delete m_pxBulletModel;
    delete m_pxCameraData;
}

// The data is made in the constructor and deleted in the destructor, so the reference is good for
// the camera's whole life, whether or not a sequence is running.
Tolva_CameraData const& ZT_BulletCam2::GetCameraData() const { return *m_pxCameraData; }

float ZT_BulletCam2::WidenFieldOfView(float fFOV, float fAspect)
{
    constexpr float kfWide = 1.7777778f;
    // Written as a negated test so that an aspect that is not a number also leaves the angle
    // unchanged.
    if (!(fAspect > kfWide))
        return fFOV;
    // The angle grows in proportion to the aspect: at twice the wide ratio 0.7 becomes 1.4, while
    // 0.8 would become 1.6 and is held at 1.5700114.
    return std::fmin(std::fmax(fAspect * fFOV / kfWide, 0.0f), 1.5700114f);
}

// The object's override comes first, then its own blueprint, then what the neighbours answer for
// the guid and attachment. A result of 0 means that the node has no bullet cam, and AddNextPhase
// then passes over it.
unsigned int ZT_BulletCam2::GetBulletCamHashForNode(ZT_Ballistics_PathNodeExtended const& rxNode) const
{
    if (rxNode.m_uEntityGuid == kuNoGuid)
        return 0;
    unsigned int uHash = ZT_BulletCam2_Neighbours::Get().GetOtherEntityBulletCamHash(rxNode.m_uEntityGuid, rxNode.m_iAttachmentIndex);
    if (ZT_ClientEntity_PhysicalObject const* pxObject = ZT_ClientEntity_PhysicalObject::Find(rxNode.m_uEntityGuid))
    {
        if (unsigned int const uOverride = pxObject->GetBulletCamOverride())
            uHash = uOverride;
        else if (unsigned int const uObject = pxObject->GetBulletCamBlueprintHash())
            uHash = uObject;
    }
    return uHash;
}

bool ZT_BulletCam2::TryInitialise(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                  unsigned int uFirerGuid, unsigned int uShotTicket, unsigned int uItemHash,
                                  bool bSynchronise, float fScore)
{
    // A refusal here changes nothing, so a running sequence is not disturbed. Later failures go
    // through Shutdown, which frees the sections built so far and reports the cancelled start.
    if (m_bActive || !pxNodes || uNodeCount == 0)
        return false;
    SetPath(pxNodes, uNodeCount, uFirerGuid);
    m_uStartNodeCount = m_uPathNodeCount;
    // Made ready before any section is picked, because candidates are tested through
    // ZT_BulletCam2_Statistics.
    ZT_BulletCam2_Statistics::GetShotStatistics().Reset();
    ZT_BulletCam2_Statistics::GetShotStatistics().Initialise(this);
    // Stored before the sections are built: AddNextPhase reads it to decide whether the player's
    // quick-cam setting applies.
    m_bSynchronised = bSynchronise;
    // The guaranteed sections come first, as a stretch section is fitted to the gap in front of
    // one.
    bool bOK = InitialiseGuaranteedSections() && InitialiseStretchSections();
    if (bOK)
    {
        InitialisePhaseSidePriority();
        // Flipping the whole sequence is tried only when matching the cuts one by one has failed.
        bOK = MirrorAdjacentSections() || MirrorAllSections();
    }
    if (!bOK)
    {
        Shutdown(false);
        return false;
    }
    // The hash was set while the sections were being built. The effect set chosen here is used by
    // Begin, so this has to come before it.
    if (Tolva_Blueprint const* pxMain = ZT_BulletCam2_Local::BulletCamBlueprint(m_uCameraBlueprintHash))
        InitialiseFromBlueprint(*pxMain);
    m_uShotTicket = uShotTicket;
    m_uItemHash = uItemHash;
    bool bQuiet = false;
    if (ZT_BulletCam2_Neighbours::Get().FindQuietShot(m_uFirerGuid, bQuiet))
        m_bQuietShot = bQuiet;
    // Begin does not set m_bActive itself; its callers store the answer. The synchronisation
    // message goes out only after it, so a failed send has to release control again through
    // Shutdown.
    m_bActive = Begin();
    if (m_bActive && m_bSynchronised && !SendSynchronisation())
    {
        // The other players could not be told: nobody watches.
        Shutdown(false);
        return false;
    }
    if (!m_bActive)
    {
        Shutdown(false);
        return false;
    }
    m_fScore = fScore;
    return true;
}

void ZT_BulletCam2::InitialiseFromBlueprint(Tolva_Blueprint const& rxMain)
{
    // Each read passes the current member as its default, so a parameter the blueprint lacks
    // leaves the earlier value standing.
    m_uBulletSkin = rxMain.GetParameterAsHash(Tolva_GetHashID("Skin.Initial"), m_uBulletSkin);
    m_uBulletHitSkin = rxMain.GetParameterAsHash(0xA76292CFu, m_uBulletHitSkin);
    m_uTrailEffectHash = rxMain.GetParameterAsHash(0x6AB0ED0Au, m_uTrailEffectHash);
    m_uHitEffectHash = rxMain.GetParameterAsHash(0x35061706u, m_uHitEffectHash);
    // One weighted full-screen effect blueprint of the set: pairs of
    // "Weight.NN" and 0x9525797C continued with NN.
    Tolva_Blueprint const* const pxSet = Tolva_Blueprint_System::GetBlueprintByHashID(
        kuFSFXType, rxMain.GetParameterAsHash(Tolva_GetHashID("FSFXSet"), 0));
    if (!pxSet)
        return;
    // Two parameters make one pair, so a set with 6 parameters is searched for the numbers 01 to
    // 03.
    int const iPairs = pxSet->GetNumParameters(false) / 2;
    unsigned int auHashes[ZT_BulletCam2_Local::kuMaxCandidates] = {};
    float afWeights[ZT_BulletCam2_Local::kuMaxCandidates] = {};
    unsigned int uKept = 0;
    float fSum = 0.0f;
    for (int i = 1; i <= iPairs && i < 100 && uKept < ZT_BulletCam2_Local::kuMaxCandidates; ++i)
    {
        // The number is written with two digits, 7 as "07", which is why the loop stops before
        // 100.
        char const szDigits[3] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
        float const fWeight = pxSet->GetParameterAsFloat(Tolva_ConcatenateHashID(Tolva_GetHashID("Weight."), szDigits), 0.0f);
        unsigned int const uHash = pxSet->GetParameterAsHash(Tolva_ConcatenateHashID(0x9525797Cu, szDigits), 0);
        // A pair missing its weight or its hash is left out, so the kept weights are all above 0
        // and the draw below can use a strict test.
        if (fWeight > 0.0f && uHash)
        {
            auHashes[uKept] = uHash;
            afWeights[uKept] = fWeight;
            fSum += fWeight;
            ++uKept;
        }
    }
    // With weights 1 and 3 and a draw of 0.25 the value starts at 1, reaches 0 at the first entry,
    // which is not below 0, and the second is taken. With nothing kept the draw is still made and
    // m_uFSFXSet stays as it was.
    float fF = Tolva_Random::s_xSharedGenerator.GetUnitFloat() * fSum;
    for (unsigned int u = 0; u < uKept; ++u)
    {
        fF -= afWeights[u];
        if (fF < 0.0f)
        {
            m_uFSFXSet = auHashes[u];
            return;
        }
    }
}

void ZT_BulletCam2::InitialiseFSFX()
{
    unsigned int uSet = m_uFSFXSet;
    // The first section in play order that names an override decides the effect set for the whole
    // sequence, ahead of the one drawn from the main blueprint.
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (m_apxSections[u]->GetFSFXSetOverride())
        {
            uSet = m_apxSections[u]->GetFSFXSetOverride();
            break;
        }
    Tolva_Blueprint const* const pxFX =
        uSet ? Tolva_Blueprint_System::GetBlueprintByHashID(kuFSFXType, uSet) : nullptr;
    if (!pxFX)
        return;
    auto Hash = [pxFX](unsigned int uName) { return pxFX->GetParameterAsHash(uName, 0); };
    auto Float = [pxFX](unsigned int uName) { return pxFX->GetParameterAsFloat(uName, 0.0f); };
    for (unsigned int i = 0; i < m_uNumSections; ++i)
    {
        ZT_BulletCam2_Guaranteed_Section& rxSection = *m_apxSections[i];
        ZT_BulletCam2_Stretch_Section* const pxStretch = rxSection.GetStretchSection();
        // The last value belongs to whatever opens the sequence. A stretch section plays before
        // its own section, so if the first section has one, the stretch gets its value further
        // down and the section gets 0.
        bool const bFirstWithoutStretch = i == 0 && !pxStretch;
        ZT_Ballistics_PathNodeExtended const* const pxImpact = rxSection.GetImpactNode();
        // An impact with type bit 0x0001 takes its own effect and value. Other sections, including
        // those without an impact node, take the second group, and of these the last in the
        // sequence also gets a closing value.
        if (pxImpact && (pxImpact->m_usType & 0x0001))
            rxSection.InitialiseFSFX(Hash(0x13DCB3AAu), Float(0x0F5E1703u), 0.0f,
                                     bFirstWithoutStretch ? Float(0xF1322A1Eu) : 0.0f);
        else
            rxSection.InitialiseFSFX(Hash(0x34B1B5ABu), Float(0x09295522u),
                                     i + 1 == m_uNumSections ? Float(0x32638E4Eu) : 0.0f,
                                     bFirstWithoutStretch ? Float(0x30CEAFDFu) : 0.0f);
        if (pxStretch)
            pxStretch->InitialiseFSFX(Hash(0xA890AC22u), Float(0x11292D8Bu), 0.0f, i == 0 ? Float(0x28C9E496u) : 0.0f);
    }
}

bool ZT_BulletCam2::InitialiseGuaranteedSections()
{
    m_uCameraBlueprintHash = 0;
    DestroySections();
    // Each call answers the next node to look at. For a valid index the answer is higher than the
    // one given, which is what ends the loop; an empty path answers 0 and leaves the loop
    // unentered.
    unsigned int uIndex = AddNextPhase(0);
    while (uIndex < m_uPathNodeCount)
        uIndex = AddNextPhase(uIndex);
    return m_uNumSections > 0;
}

// Tries to build a section for node i and answers where to go on. A node that earns no section
// answers i + 1, an attachment hit may jump to i + 2, and the node count ends the search. After a
// section is built the answer lies beyond the nodes its shot has already flown past.
unsigned int ZT_BulletCam2::AddNextPhase(unsigned int i)
{
    using namespace ZT_BulletCam2_Local;
    if (i >= m_uPathNodeCount)
        return i;
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[i];
    // An attachment hit looks ahead to the body behind it.
    if (!rxNeighbours.IsVehicle(rxNode.m_uEntityGuid) && (rxNode.m_usType & 0x0008) && i + 2 < m_uPathNodeCount &&
        rxNode.m_uBulletCamBlueprint == 0)
    {
        // Type 0x0128 has both mask bits and jumps at once. Type 0x0028 has only 0x0020 and jumps
        // only if the node two further on has bit 0x0004. A node with its own blueprint never
        // jumps.
        unsigned int const uM = rxNode.m_usType & 0x0120u;
        if (uM == 0x0120u || (uM == 0x0020u && (m_axPathNodes[i + 2].m_usType & 0x0004)))
            return i + 2;
    }
    // A blueprint named by the node itself beats the one looked up from the entity.
    unsigned int uCameraHash = rxNode.m_uBulletCamBlueprint ? rxNode.m_uBulletCamBlueprint : GetBulletCamHashForNode(rxNode);
    if (!uCameraHash)
        return i + 1;
    // A container already struck earlier on the path, by a node with one of the 0x000C bits, gets
    // no section for this later node.
    if (rxNeighbours.IsContainer(rxNode.m_uEntityGuid))
        for (unsigned int u = 0; u < i; ++u)
            if ((m_axPathNodes[u].m_usType & 0x000C) && m_axPathNodes[u].m_uEntityGuid == rxNode.m_uEntityGuid)
                return i + 1;
    if (ZT_ClientEntity_Actor::FindActor(rxNode.m_uEntityGuid) &&
        rxNeighbours.EndsSectionsAtActor(rxNode.m_uEntityGuid, rxNode.m_cKillZone))
        return m_uPathNodeCount;
    // One section per victim.
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (ZT_Ballistics_PathNodeExtended const* pxImpact = m_apxSections[u]->GetImpactNode())
            if ((pxImpact->m_usType & 0x000C) && pxImpact->m_uEntityGuid == rxNode.m_uEntityGuid)
                return i + 1;
    Tolva_Blueprint const* pxMain = BulletCamBlueprint(uCameraHash);
    if (!pxMain)
        return i + 1;
    // The quick variant replaces the main blueprint only in a sequence that is not synchronised,
    // as the setting belongs to this player alone. A blueprint that names no quick variant keeps
    // its normal one.
    if (!m_bSynchronised && ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowOnlyQuickBulletCam)
        if (unsigned int const uQuick = pxMain->GetParameterAsHash(0x17144888u, 0))
        {
            uCameraHash = uQuick;
            pxMain = BulletCamBlueprint(uQuick);
            if (!pxMain)
                return i + 1;
        }
    // The set named by the main blueprint is the starting choice. If the previous section's phase
    // blueprint names a set to follow it, that one wins; its absence falls back through the
    // default.
    unsigned int uSetHash = pxMain->GetParameterAsHash(0xBC673582u, 0);
    if (ZT_BulletCam2_Guaranteed_Section const* pxLast = GetLastGuaranteedSection())
        if (Tolva_Blueprint const* pxLastBP = PhaseBlueprint(pxLast->GetBlueprintHash()))
            uSetHash = pxLastBP->GetParameterAsHash(0xDB4A4D6Fu, uSetHash);
    unsigned int uPhaseType = 0;
    // The whole type value has to match, not single bits, so 0x0028 gets a section while 0x0128
    // falls to the default and is passed over.
    switch (rxNode.m_usType)
    {
    case 0x0024:
    case 0x0028:
    case 0x0088: uPhaseType = 0; break;
    case 0x0082: uPhaseType = 1; break;
    default: return i + 1;
    }
    Tolva_Blueprint const* const pxSet = BulletCamBlueprint(uSetHash);
    if (!pxSet)
        return i + 1;
    // For the first hit this call may also add a startup section, which then stands ahead of the
    // one returned here.
    ZT_BulletCam2_Guaranteed_Section* const pxSection = PickGuaranteedSection(i, *pxSet, uPhaseType);
    if (!pxSection)
        return i + 1;
    // Once added, the section belongs to the camera. If the table was full it is still ours, and
    // it is deleted only after the last read from it below.
    bool const bKept = AddSection(pxSection);
    if (!m_uCameraBlueprintHash)
        m_uCameraBlueprintHash = uCameraHash;
    unsigned int uK = 0;
    // Finds the path segment in which the section's shot ends, so that nodes inside it do not
    // start another. For i = 2 and an end in segment 4 the search goes on at 5; with an end in
    // segment 1 it goes on at 3. A path of one node has no trajectory to ask.
    if (m_uPathNodeCount >= 2)
        m_xTrajectory.GetSectionFromDistance(pxSection->GetImpactDistance() + pxSection->GetEndOffset(), uK);
    // Read before the section may be deleted. A vehicle hit is the last one shown, so the search
    // ends there.
    bool const bVehicle = rxNeighbours.IsVehicle(pxSection->GetVictimGuid());
    if (!bKept)
        delete pxSection;
    if (bVehicle)
        return m_uPathNodeCount;
    return uK + 1 > i + 1 ? uK + 1 : i + 1;
}

// Pools the numbered candidates of the sets that rxSet names and draws until one can be created
// and initialised. The caller owns the result; null means that the candidates ran out. Drawing
// removes the entry, so a candidate that failed is not tried again for this node.
ZT_BulletCam2_Guaranteed_Section* ZT_BulletCam2::PickGuaranteedSection(unsigned int uIndex, Tolva_Blueprint const& rxSet,
                                                                     unsigned int uPhaseType)
{
    using namespace ZT_BulletCam2_Local;
    SetEntries xSets;
    rxSet.EnumerateParameters(xSets);
    Candidates xCandidates;
    // Phase type 0 looks for names such as "Hit.01" and type 1 for names such as "Ricochet.01".
    char const* const szPrefix = uPhaseType == 0 ? "Hit." : (uPhaseType == 1 ? "Ricochet." : "");
    for (unsigned int u = 0; u < xSets.m_uCount; ++u)
        CollectNumbered(*this, *xSets.m_apxSets[u], szPrefix, uIndex, xCandidates);
    ZT_Ballistics_PathNodeExtended const& rxNode = m_axPathNodes[uIndex];
    ZT_BulletCam2_Neighbours& rxNeighbours = ZT_BulletCam2_Neighbours::Get();
    for (;;)
    {
        unsigned int const uHash = xCandidates.DrawAndRemove();
        if (!uHash)
            return nullptr;
        Tolva_Blueprint const* const pxPhase = PhaseBlueprint(uHash);
        if (!pxPhase)
            continue;
        // A phase with this flag has two further conditions. The player's X-ray setting must be
        // on, which is asked only when there is a local player, and the node must have extended
        // flag bit 0 or belong to a vehicle, container, trap or projectile.
        if (pxPhase->GetParameterAsBool(0x92BD37C1u, false))
        {
            if (ZT_Player_Manager::GetLocalPlayer() &&
                !ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bShowXRayBulletCam)
                continue;
            bool const bSpecial = rxNeighbours.IsVehicle(rxNode.m_uEntityGuid) ||
                                  rxNeighbours.IsContainer(rxNode.m_uEntityGuid) ||
                                  rxNeighbours.IsTrapOrProjectile(rxNode.m_uEntityGuid);
            if (!(rxNode.m_ucExtendedFlags & 1u) && !bSpecial)
                continue;
        }
        ZT_BulletCam2_Guaranteed_Section* const pxSection = ZT_BulletCam2_Guaranteed_Section::Create(*pxPhase);
        if (!pxSection)
            continue;
        pxSection->SetMainBlueprintHash(rxSet.GetHashID());
        // A section that cannot be set up for this node is deleted here and the next candidate is
        // drawn.
        if (!pxSection->Initialise(this, *pxPhase, uIndex, false))
        {
            delete pxSection;
            continue;
        }
        pxSection->InitialiseCameraSidedness();
        // Done while the table is still empty, so the startup section takes slot 0 and the hit
        // section follows it. The section is marked as the first hit whether or not a startup
        // section was found.
        if (m_uNumSections == 0)
        {
            if (m_uPathNodeCount > 1)
                AddStartupSection(*pxPhase);
            pxSection->SetFirstHitSection(true);
        }
        return pxSection;
    }
}

// Adds an opening section at node 0 from the set the first hit's phase names. Finding none is no
// failure: the sequence then opens with the hit section itself.
void ZT_BulletCam2::AddStartupSection(Tolva_Blueprint const& rxPhase)
{
    using namespace ZT_BulletCam2_Local;
    Tolva_Blueprint const* const pxSet = BulletCamBlueprint(rxPhase.GetParameterAsHash(Tolva_GetHashID("StartSet"), 0));
    if (!pxSet)
        return;
    Candidates xCandidates;
    CollectNumbered(*this, *pxSet, "", 0, xCandidates);
    for (;;)
    {
        unsigned int const uHash = xCandidates.DrawAndRemove();
        if (!uHash)
            return;
        Tolva_Blueprint const* const pxPhase = PhaseBlueprint(uHash);
        ZT_BulletCam2_Guaranteed_Section* const pxSection =
            pxPhase ? ZT_BulletCam2_Guaranteed_Section::Create(*pxPhase) : nullptr;
        if (!pxSection)
            continue;
        if (!pxSection->Initialise(this, *pxPhase, 0, false))
        {
            delete pxSection;
            continue;
        }
        pxSection->InitialiseCameraSidedness();
        pxSection->SetMainBlueprintHash(pxSet->GetHashID());
        // The camera takes ownership only on true; with a full table the section is deleted here.
        if (!AddSection(pxSection))
            delete pxSection;
        return;
    }
}

// A gap for which no stretch section fits is no failure, so the answer is false only for an empty
// slot. A path of one node has no stretch to fly along and gets none.
bool ZT_BulletCam2::InitialiseStretchSections()
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = m_apxSections[u];
        if (!pxSection)
            return false;
        if (pxSection->CanHaveStretchSection() && m_uPathNodeCount >= 2)
            AddStretchSection(u ? m_apxSections[u - 1] : nullptr, *pxSection);
    }
    return true;
}

void ZT_BulletCam2::AddStretchSection(ZT_BulletCam2_Guaranteed_Section const* pxPrevious,
                                      ZT_BulletCam2_Guaranteed_Section& rxSection)
{
    using namespace ZT_BulletCam2_Local;
    Tolva_Blueprint const* const pxPhase = PhaseBlueprint(rxSection.GetBlueprintHash());
    Tolva_Blueprint const* const pxSet =
        pxPhase ? BulletCamBlueprint(pxPhase->GetParameterAsHash(Tolva_GetHashID("StretchSet"), 0)) : nullptr;
    if (!pxSet)
        return;
    Candidates xCandidates;
    CollectNumbered(*this, *pxSet, "", rxSection.GetImpactNodeIndex(), xCandidates);
    float const fStart = pxPrevious ? pxPrevious->GetImpactDistance() + pxPrevious->GetEndOffset() : 0.0f;
    // The free path between the two shots. If the previous impact is at 20 with an end offset of
    // 5, and this one is at 60 with a start offset of -10, the gap runs from 25 to 50 and is 25
    // long. Without a previous section it starts at 0.
    float const fGap = rxSection.GetImpactDistance() + rxSection.GetStartOffset() - fStart;
    for (;;)
    {
        unsigned int const uHash = xCandidates.DrawAndRemove();
        if (!uHash)
            return;
        Tolva_Blueprint const* const pxStretchBP = PhaseBlueprint(uHash);
        // Absent limits read as 0 and 1e30, so by default any gap up to 1e30 will do except a
        // negative one, where the two shots overlap.
        if (!pxStretchBP || fGap < pxStretchBP->GetParameterAsFloat(0x5CF31F73u, 0.0f) ||
            fGap > pxStretchBP->GetParameterAsFloat(0x8553EC85u, 1e30f))
            continue;
        ZT_BulletCam2_Stretch_Section* const pxStretch = ZT_BulletCam2_Stretch_Section::Create(*pxStretchBP);
        if (!pxStretch)
            continue;
        // Given both neighbours, so that it can join the end of the one to the start of the other.
        if (!pxStretch->Initialise(this, *pxStretchBP, pxPrevious, &rxSection, false))
        {
            delete pxStretch;
            continue;
        }
        pxStretch->InitialiseCameraSidedness();
        // Hung on the section it leads into rather than put in the table, so it shares that
        // section's index and comes first in its time.
        rxSection.SetStretchSection(pxStretch);
        return;
    }
}

// Picks the first section with a victim as the one whose camera side is kept while the others are
// turned to match. Sections without a victim are passed over; if none has one, the index is not
// changed.
void ZT_BulletCam2::InitialisePhaseSidePriority()
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (m_apxSections[u]->GetVictimGuid() != kuNoGuid)
        {
            m_uSidePriorityIndex = u;
            return;
        }
}

// Makes the camera stay on the same side across each cut by mirroring sections outwards from the
// priority section, which is not itself mirrored. With four sections and priority 2 the pairs are
// handled in the order 2-1, 1-0, then 2-3.
bool ZT_BulletCam2::MirrorAdjacentSections()
{
    bool bOK = true;
    unsigned int const p = m_uSidePriorityIndex < m_uNumSections ? m_uSidePriorityIndex : 0;
    // With priority 0 there is nothing in front and the loop does not run, so the unsigned index
    // does not wrap.
    for (unsigned int j = p; j >= 1; --j)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = m_apxSections[j];
        ZT_BulletCam2_Guaranteed_Section* const pxBefore = m_apxSections[j - 1];
        if (ZT_BulletCam2_Stretch_Section* const pxStretch = pxSection->GetStretchSection())
        {
            // The stretch is settled against the fixed section first, since mirroring it can
            // change its start side, which the section before is then compared with. The toggle
            // stands before bOK in each expression so that it runs even after an earlier failure.
            if (pxStretch->GetIsCameraEndRightSided() != pxSection->GetIsCameraStartRightSided())
                bOK = pxStretch->ToggleMirrorSection(true) && bOK;
            if (pxStretch->GetIsCameraStartRightSided() != pxBefore->GetIsCameraEndRightSided())
                bOK = pxBefore->ToggleMirrorSection(true) && bOK;
        }
        else if (pxSection->GetIsCameraStartRightSided() != pxBefore->GetIsCameraEndRightSided())
            bOK = pxBefore->ToggleMirrorSection(true) && bOK;
    }
    for (unsigned int j = p + 1; j < m_uNumSections; ++j)
    {
        ZT_BulletCam2_Guaranteed_Section* const pxSection = m_apxSections[j];
        ZT_BulletCam2_Guaranteed_Section* const pxPrevious = m_apxSections[j - 1];
        if (ZT_BulletCam2_Stretch_Section* const pxStretch = pxSection->GetStretchSection())
        {
            // Forwards the order is turned round: the stretch is matched to the section already
            // settled, and then this section to the stretch.
            if (pxStretch->GetIsCameraStartRightSided() != pxPrevious->GetIsCameraEndRightSided())
                bOK = pxStretch->ToggleMirrorSection(true) && bOK;
            if (pxSection->GetIsCameraStartRightSided() != pxStretch->GetIsCameraEndRightSided())
                bOK = pxSection->ToggleMirrorSection(true) && bOK;
        }
        else if (pxSection->GetIsCameraStartRightSided() != pxPrevious->GetIsCameraEndRightSided())
            bOK = pxSection->ToggleMirrorSection(true) && bOK;
    }
    return bOK;
}

// Mirrors each section and each stretch once. As all of them change together, sides that agreed
// across a cut should still agree afterwards.
bool ZT_BulletCam2::MirrorAllSections()
{
    bool bOK = true;
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        if (ZT_BulletCam2_Stretch_Section* const pxStretch = m_apxSections[u]->GetStretchSection())
            bOK = pxStretch->ToggleMirrorSection(true) && bOK;
        bOK = m_apxSections[u]->ToggleMirrorSection(true) && bOK;
    }
    return bOK;
}

bool ZT_BulletCam2::Begin()
{
    if (m_bActive)
        return true;
    m_fBulletSpin = 0.0f;
    // Before the first section begins, so that its effect values are in place by then.
    InitialiseFSFX();
    TakeControl();
    if (m_uNumSections)
    {
        m_uCurrentSection = 0;
        m_fSectionTime = 0.0f;
        ZT_BulletCam_Score_System::FinaliseActiveShot();
        m_apxSections[0]->Begin();
    }
    // The flag keeps the preset from being queued again while an earlier request still stands.
    if (!m_bMixerPresetQueued)
    {
        ZT_BulletCam2_Neighbours::Get().QueueMixerPreset(kuMixerPreset, -1.0f, -1.0f);
        m_bMixerPresetQueued = true;
    }
    // A path of one node has no flight to show, so no model is made. A model that already exists
    // is used again.
    if (m_uPathNodeCount >= 2 && !m_pxBulletModel && m_uBulletSkin)
        m_pxBulletModel = new Tolva_Animation(m_uBulletSkin);
    AttemptCreatePFXTrail(GetCurrentGuaranteedSection());
    HideMenuPages();
    return true;
}

// One section that lacks support makes the whole sequence unsupported. With no sections the answer
// is true.
bool ZT_BulletCam2::GetBulletCamSupportsWideFOV() const
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (!m_apxSections[u]->SupportsWideFOV())
            return false;
    return true;
}

// Answers 1 when no section is current, so multiplying by it changes nothing.
float ZT_BulletCam2::GetCurrentPhaseImpulseMultiplier() const
{
    ZT_BulletCam2_Guaranteed_Section const* const pxSection = GetCurrentGuaranteedSection();
    return pxSection ? pxSection->GetRagdollImpulseScale() : 1.0f;
}

void ZT_BulletCam2::Update()
{
    // A synchronised start waits until the frame number differs from the one noted in
    // m_uSynchronisationFrame. It returns after starting, so the first time step is taken on the
    // following update.
    if (m_bSynchronisedStartPending && Tolva_Timers::GetFrameNumber() != m_uSynchronisationFrame)
    {
        m_bSynchronisedStartPending = false;
        m_bActive = PostInitialiseSynchronisationBegin() && Begin();
        if (!m_bActive)
            Shutdown(false);
        return;
    }
    if (!m_bActive)
        return;
    UpdateSkip();
    // Checked after UpdateSkip so that a skip takes effect in the same frame. It counts as a
    // validated end, like running out of sections.
    if (ShouldSkip() || !GetCurrentGuaranteedSection())
    {
        Shutdown(true);
        return;
    }
    if (m_uSkipCounter)
        ZT_Actor_InputHandler::SetBulletCamRequestedSkipPrompt(true);
    // The step is not multiplied by the game time scale, so slow motion does not slow the sequence
    // itself; only a pause or a scale of 0 stops it.
    float fStep = (!Tolva_Timers::IsSystemPaused() && Tolva_Timers::GetGameTimeScale() > 0.0f)
                      ? Tolva_Timers::GetFrameTime()
                      : 0.0f;
    if (!std::isfinite(fStep) || fStep < 0.0f)
        fStep = 0.0f;
    ZT_BulletCam2_Guaranteed_Section* const pxSection = GetCurrentGuaranteedSection();
    // A stretch fills the first part of its section's time. With a duration of 2, the section time
    // runs from 0 to 2 in the stretch and the guaranteed part follows.
    if (ZT_BulletCam2_Stretch_Section* const pxStretch = pxSection->GetStretchSection())
        if (m_fSectionTime < pxStretch->GetDuration())
        {
            pxSection->UpdatePointOfInterestTracking(m_fSectionTime);
            pxStretch->UpdateRicochetTracking(m_fSectionTime, fStep);
            pxStretch->ScaleTimeIncrement(fStep);
        }
    float fRemaining = fStep;
    // UpdatePhase uses up the current section's time and leaves the rest. With a step of 0.05 and
    // 0.02 left in the section, 0.03 goes on to the next one. The loop ends when nothing is left
    // or when UpdatePhase answers false, having shut the camera down.
    while (m_bActive && UpdatePhase(fRemaining) && fRemaining > 0.0f)
        AdvancePhase();
    if (m_bActive)
        m_fSectionTime += fStep;
}

bool ZT_BulletCam2::UpdatePhase(float& rfRemaining)
{
    ZT_BulletCam2_Guaranteed_Section* const pxSection = GetCurrentGuaranteedSection();
    // AdvancePhase moves the index past the last section without a check, so this is where a
    // sequence that has played out comes to its normal end.
    if (!pxSection)
    {
        Shutdown(true);
        return false;
    }
    float const fLeft = pxSection->GetRemainingDuration(m_fSectionTime);
    // The step is cut to what the section has left and is not negative, even if the section time
    // has already passed the end.
    float const fStep = rfRemaining < fLeft ? rfRemaining : (fLeft > 0.0f ? fLeft : 0.0f);
    if (!pxSection->Update(m_fSectionTime + fStep, fStep))
    {
        Shutdown(true);
        return false;
    }
    Tolva_Vector_3 xCamera;
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xLook;
    pxSection->UpdatePositions(m_fSectionTime, m_xBulletPosition, m_xBulletDirection, xCamera, xOrientation, xLook);
    // Applied to the orientation before it is handed to the camera data, so the offset is part of
    // this frame's view.
    pxSection->UpdateRotationOffsetAtTime(xOrientation, m_fSectionTime);
    m_pxCameraData->SetPosition(xCamera);
    m_pxCameraData->SetOrientation(xOrientation);
    float const fFOV = WidenFieldOfView(pxSection->GetFieldOfView(m_fSectionTime + fStep),
                                        Tolva_Camera::GetPhysicalScreenAspectRatio());
    m_pxCameraData->SetHorizontalFieldOfView(fFOV, 1.0f);
    m_pxCameraData->SetNearClip(0.1f);
    m_fBulletSpin += pxSection->GetBulletSpinRate(m_fSectionTime + fStep) * rfRemaining;
    if (m_bBulletTumbling)
        m_fBulletWobble += pxSection->GetBulletSpinRate(m_fSectionTime) * -0.8f * rfRemaining;
    rfRemaining -= fStep;
    // The outro sound starts its lead time before the whole sequence ends.
    float fTotal = 0.0f;
    float fBefore = 0.0f;
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        // A section's time includes its stretch, so both durations count when section time is
        // turned into time in the whole sequence.
        float const fLength = m_apxSections[u]->GetDuration() + m_apxSections[u]->GetStretchDuration();
        if (u < m_uCurrentSection)
            fBefore += fLength;
        fTotal += fLength;
    }
    float const fG = fBefore + m_fSectionTime + fStep;
    ZT_BulletCam2_Guaranteed_Section* const pxLast = GetLastGuaranteedSection();
    float const fCue = fTotal - pxLast->GetOutroLeadTime();
    // True only for the step that crosses the cue, so the sound is not started again on later
    // frames. With a total of 8 and a lead time of 1.5 the cue is 6.5, and a step from 6.48 to
    // 6.52 starts it. A step of 0 does not.
    if (fG >= fCue && fG - fStep < fCue)
        pxLast->PlayOutroSound();
    return true;
}

// The old section is ended before the index moves, as the current section is found through the
// index. Past the last section nothing begins.
void ZT_BulletCam2::AdvancePhase()
{
    if (ZT_BulletCam2_Guaranteed_Section* const pxSection = GetCurrentGuaranteedSection())
        pxSection->End();
    ++m_uCurrentSection;
    m_fSectionTime = 0.0f;
    if (ZT_BulletCam2_Guaranteed_Section* const pxNext = GetCurrentGuaranteedSection())
    {
        pxNext->Begin();
        AttemptCreatePFXTrail(pxNext);
    }
}

void ZT_BulletCam2::Shutdown(bool bValidated)
{
    // The report is filled in first, because the steps below delete the sections and clear the
    // guid, counters and flags it is made from.
    Report xReport;
    xReport.iScore = static_cast<int>(m_fScore);
    xReport.uNumPhases = m_uNumSections;
    // A counter of 1 does not yet count as a skip in the report.
    xReport.bWasSkipped = m_uSkipCounter > 1;
    xReport.bTrap = m_uStartNodeCount == 1;
    xReport.bSynchronised = m_bSynchronised;
    xReport.bValidated = bValidated;
    if (ZT_BulletCam2_Guaranteed_Section const* const pxCurrent = GetCurrentGuaranteedSection())
        if (ZT_ClientEntity_PhysicalObject const* const pxXRayVictim = pxCurrent->GetXRayVictim())
            xReport.uXRayVictimGuid = pxXRayVictim->GetGuid();
    // Both are copied before they are cleared; the release and the report further down still need
    // the old values.
    bool const bWasActive = m_bActive;
    unsigned int const uFirerGuid = m_uFirerGuid;
    m_bActive = false;
    // The effects are stopped while their sections still exist.
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        m_apxSections[u]->StopFSFX(true);
    DestroySections();
    m_xTrajectory.ReleasePoints();
    // What Begin took; a start refused before Begin took nothing.
    if (bWasActive)
        ReleaseControl(bValidated);
    else if (ZT_ClientEntity_Actor* pxFirer = GetFirer())
        pxFirer->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleBulletCamAnimUpdates, false);
    // Cleared only after control has been released, because GetFirer looks the actor up by this
    // guid.
    m_uFirerGuid = kuNoGuid;
    m_uPathNodeCount = 0;
    RestoreTimeScale();
    // A cancelled start reports too; a shut-down with nothing started does not.
    if (bWasActive || m_uStartNodeCount)
    {
        // A start that failed before Begin is still reported, since its start node count is set.
        m_xLastReport = xReport;
        ++m_uReportsPosted;
        m_uValidatedReports += bValidated ? 1u : 0u;
        ZT_BulletCam2_Neighbours::Get().PostKillCamReport(xReport.iScore, xReport.uNumPhases, xReport.bWasSkipped,
                                                          xReport.bTrap, xReport.bSynchronised, xReport.bValidated,
                                                          uFirerGuid, xReport.uXRayVictimGuid);
    }
    m_uSkipCounter = 0;
    // With this at 0 and the camera inactive, a second call posts no further report.
    m_uStartNodeCount = 0;
    m_bSynchronised = false;
    m_bSynchronisedStartPending = false;
    m_fScore = 0.0f;
}

bool ZT_BulletCam2::SetPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, unsigned int uFirerGuid)
{
    if (!pxNodes || uCount == 0)
        return false;
    // Nodes past kuMaxPathNodes are dropped. TryInitialise takes its start count from this
    // shortened number.
    m_uPathNodeCount = uCount < kuMaxPathNodes ? uCount : kuMaxPathNodes;
    Tolva_Vector_3 axPoints[kuMaxPathNodes];
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        m_axPathNodes[u] = pxNodes[u];
        axPoints[u] = pxNodes[u].m_xPosition;
    }
    m_uFirerGuid = uFirerGuid;
    // The old points are released before the new path is set, so nothing of the previous shot
    // remains in the trajectory.
    m_xTrajectory.ReleasePoints();
    m_xTrajectory.SetPointPositions(m_uPathNodeCount, axPoints);
    if (m_uPathNodeCount >= 2)
    {
        // The bullet flies straight from node to node.
        for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
            m_xTrajectory.GetPointForEdit(u).m_uFlags |= Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT;
        // Tells the spline that its points were edited, after the last flag has been set.
        m_xTrajectory.OnChanged();
    }
    return true;
}

// The search includes uIndex itself and compares the whole type, so asking for 0x0008 does not
// find 0x0028. The pointer leads into the camera's own array, and the next SetPath overwrites what
// it points to.
ZT_Ballistics_PathNodeExtended const* ZT_BulletCam2::GetNextNodeOfType(unsigned int uIndex,
                                                                        unsigned short usType) const
{
    for (unsigned int u = uIndex; u < m_uPathNodeCount; ++u)
        if (m_axPathNodes[u].m_usType == usType)
            return &m_axPathNodes[u];
    return nullptr;
}

bool ZT_BulletCam2::GetTrajectoryPoint(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Vector_3* pxDirection) const
{
    // Fewer than two nodes make no line to follow. The outputs are then left untouched, so callers
    // have to test the answer.
    if (m_uPathNodeCount < 2)
        return false;
    m_xTrajectory.GetPositionFromDistance(fDistance, rxPosition);
    if (pxDirection)
    {
        m_xTrajectory.GetCorrectedTangentFromDistance(fDistance, *pxDirection);
        pxDirection->Normalise();
    }
    return true;
}

// Looked up by guid on each call instead of keeping a pointer, so callers must allow for null once
// the actor is gone.
ZT_ClientEntity_Actor* ZT_BulletCam2::GetFirer() const { return ZT_ClientEntity_Actor::FindActor(m_uFirerGuid); }

// On true the camera owns the section and will delete it; on false the caller still does.
bool ZT_BulletCam2::AddSection(ZT_BulletCam2_Guaranteed_Section* pxSection)
{
    if (!pxSection || m_uNumSections >= kuMaxSections)
        return false;
    m_apxSections[m_uNumSections++] = pxSection;
    return true;
}

// Also puts the current index back to 0, but leaves the section time and m_bActive to the caller.
void ZT_BulletCam2::DestroySections()
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        delete m_apxSections[u];
        m_apxSections[u] = nullptr;
    }
    m_uNumSections = 0;
    m_uCurrentSection = 0;
}

bool ZT_BulletCam2::PhaseExistsForNode(unsigned int uIndex) const
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (m_apxSections[u]->GetImpactNodeIndex() == uIndex)
            return true;
    return false;
}

// ---- neighbours -------------------------------------------------------------

Tolva_Vector_3 ZT_BulletCam2_Neighbours::SweepBox(Sweep const& rxSweep)
{
    // The box is a cube with the same half size on each axis, and two bodies can be left out of
    // the test. The answer is the query's movement, not an end position.
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(rxSweep.fHalfSize, rxSweep.fHalfSize, rxSweep.fHalfSize);
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxSweep.xStart), Tolva_AVector3(rxSweep.xMove), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE, 2, true, true, true, true, true, true,
                                       0xFFFFFFFFu, 0xFFFFFFFFu);
    xQuery.SetAllowCollisionsWithRenderMesh(true);
    xQuery.SetHandleToIgnore(rxSweep.aiIgnoredHandles[0]);
    xQuery.SetSecondHandleToIgnore(rxSweep.aiIgnoredHandles[1]);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    return Tolva_Vector_3(xResults.m_xMovement);
}

bool ZT_BulletCam2_Neighbours::CanPlaceBox(Sweep const& rxSweep)
{
    // The sweep's cube, axis-aligned at its start, against the environment
    // (less the faces the sweep looks through) and static and dynamic
    // bodies, the first ignored body (the firer's) left out.
    float const fHalf = rxSweep.fHalfSize;
    // The box is given as a minimum and maximum for each axis around the start point: a half size
    // of 0.2 runs from -0.2 to 0.2.
    Tolva_Collision_Box const xBox(-fHalf, fHalf, -fHalf, fHalf, -fHalf, fHalf);
    return Tolva_Physics_System::CanPlaceObjectAt(rxSweep.xStart, xBox, 2, rxSweep.aiIgnoredHandles[0], 0xFFFF, true, true);
}

ZT_BulletCam2_Neighbours& ZT_BulletCam2_Neighbours::Get()
{
    // The fallback is made on first use and kept from then on, so a reference is returned even
    // when nothing has been installed.
    static ZT_BulletCam2_Neighbours s_xNeutral;
    return s_pxInstalled ? *s_pxInstalled : s_xNeutral;
}
