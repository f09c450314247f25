/*
 * Builds a bullet-camera run out of a recorded shot. Prepare copies the path nodes, finds the
 * victim, derives the shot's directions and then tries picks until a set of phases validates.
 * TryPick turns one sequence blueprint into three phase hashes, drawn by weight through the phase
 * selector or looked up by the indices in the sync data, and RebuildPhases creates, links and
 * validates the phases. The steps share the camera's members, so their order matters: nodes before
 * paths, the victim node before the directions and the main blueprint, and the directions before
 * the phases that read them back. A failed rebuild leaves no phases behind, and a failed
 * preparation ends in Shutdown.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_KillPhase.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Bullet_Camera_Local
{
namespace
{
constexpr unsigned int kuStartupPrefix = 0x4E7D0D51u;
constexpr unsigned int kuTravelPrefix = Tolva_GetHashID("Travel.");
constexpr unsigned int kuHitPrefix = Tolva_GetHashID("Hit.");
constexpr unsigned int kuSequencePrefix = Tolva_GetHashID("Sequence.");
constexpr unsigned int kuPhaseType = ZT_BulletCam2_Neighbours::kuPhaseType;
constexpr unsigned int kuBulletCamType = ZT_BulletCam2_Neighbours::kuBulletCamType;

Tolva_Blueprint const* FindPhase(unsigned int uHash)
{
    // A zero hash stands for "no phase" and is answered without a lookup.
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuPhaseType, uHash) : nullptr;
}

// Sequence entries are numbered from 1 with at least two digits, so index 3 looks up the prefix
// followed by "03". A main blueprint without that entry gives 0.
unsigned int SequenceHash(Tolva_Blueprint const& rxMain, unsigned int uIndex)
{
    char acDigits[8];
    std::snprintf(acDigits, sizeof(acDigits), "%02u", uIndex);
    return rxMain.GetParameterAsHash(Tolva_ConcatenateHashID(kuSequencePrefix, acDigits), 0);
}

// Always answers false, so a caller can log and fail in one return statement.
bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("BulletCam: synchronised run refused: %s", szWhy);
    return false;
}

// The entry of a prefix by its 1-based number (sync data).
class EntryFinder final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    explicit EntryFinder(unsigned int uIndex) : m_uIndex(uIndex) {}
    bool Enumerate(unsigned int uCount, unsigned int, Tolva_Value const& xValue) override
    {
        // The enumeration counts from 0 and the sync data from 1: index 3 matches the entry with
        // uCount 2, and index 0 matches nothing.
        if (uCount + 1 != m_uIndex)
            return true;
        // An entry that holds something other than a hash still counts as found, with hash 0. Only
        // a missing entry leaves m_bFound false, which is what makes TryPick refuse the run.
        m_uHash = xValue.GetValueType() == Tolva_Value::VALUE_TYPE_HASH ? xValue.GetHash() : 0;
        m_bFound = true;
        return false;
    }
    unsigned int m_uIndex;
    unsigned int m_uHash = 0;
    bool m_bFound = false;
};
} // namespace
} // namespace ZT_Bullet_Camera_Local

// ---- phase selector ----------------------------------------------------------------

void ZT_Blueprint_ParameterEnumerator_PhaseSelector::BeginEnumeration()
{
    // Clears the previous draw and looks up the sequence again, because Enumerate reads each
    // entry's score window and weight from that blueprint.
    m_uCount = 0;
    m_fTotal = 0.0f;
    m_uChosen = 0;
    m_pxSequence = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Bullet_Camera_Local::kuBulletCamType, m_uSequenceHash);
}

bool ZT_Blueprint_ParameterEnumerator_PhaseSelector::Enumerate(unsigned int uIndex, unsigned int uNameHash,
                                                              Tolva_Value const& xValue)
{
    // Every path answers true, so a rejected entry never cuts the enumeration short.
    if (!m_pxSequence || xValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
        return true;
    float fMin = m_pxSequence->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".MinScore"), 0.0f);
    float fMax = m_pxSequence->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".MaxScore"), 1e30f);
    if (m_fScoreOffset > 0.0f)
    {
        fMin += m_fScoreOffset;
        fMax += m_fScoreOffset;
    }
    // The window includes both ends, and the negated test also rejects a score or bound that is
    // not a number. Entries beyond the candidate array's size are dropped before their weight is
    // added, so the total covers stored candidates only.
    if (!(fMin <= m_fScore && m_fScore <= fMax) || m_uCount >= kuMaxCandidates)
        return true;
    // With body part damage disallowed, a phase that sets the first flag is left out unless it
    // sets the second as well. A hash that finds no phase blueprint stays a candidate.
    if (!m_bAllowBodyPartDamage)
        if (Tolva_Blueprint const* pxPhase = ZT_Bullet_Camera_Local::FindPhase(xValue.GetHash()))
            if (pxPhase->GetParameterAsBool(0x92BD37C1u, false) && !pxPhase->GetParameterAsBool(0xCA8F4683u, false))
                return true;
    float const fWeight = m_pxSequence->GetParameterAsFloat(Tolva_ConcatenateHashID(uNameHash, ".Weight"), 1.0f);
    m_fTotal += fWeight;
    // The stored index is the entry's place among all entries enumerated, not among the
    // candidates, plus 1. That is the numbering EntryFinder uses, and it leaves 0 free to mean
    // "none chosen".
    m_axCandidates[m_uCount++] = Candidate{uIndex + 1, xValue.GetHash(), fWeight};
    return true;
}

unsigned int ZT_Blueprint_ParameterEnumerator_PhaseSelector::SelectPhase()
{
    m_uChosen = 0;
    // Written as a negated comparison so that a total that is not a number is turned away along
    // with zero and negative ones.
    if (!m_uCount || !(m_fTotal > 0.0f))
        return 0;
    // Walks the candidates, taking each weight off the draw until the rest falls inside one. With
    // weights 1 and 3 the total is 4; a unit draw of 0.75 gives 3, the first weight leaves 2, and
    // 2 is below 3, so the second candidate is chosen.
    float fDraw = Tolva_Random::s_xSharedGenerator.GetUnitFloat() * m_fTotal;
    unsigned int u = 0;
    while (u < m_uCount && fDraw >= m_axCandidates[u].fWeight)
        fDraw -= m_axCandidates[u++].fWeight;
    // Rounding in the subtractions can carry the draw past the last candidate. Stopping here keeps
    // the array from being read beyond its filled part; the chosen index stays 0.
    if (u == m_uCount)
        return 0;
    m_uChosen = m_axCandidates[u].uIndex;
    return m_axCandidates[u].uPhaseHash;
}

unsigned int ZT_Blueprint_ParameterEnumerator_PhaseSelector::Choose(unsigned int uPrefixHash)
{
    m_uPrefixHash = uPrefixHash;
    Tolva_Blueprint const* const pxSequence =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Bullet_Camera_Local::kuBulletCamType, m_uSequenceHash);
    if (!pxSequence)
    {
        // No enumeration runs without a sequence, so the old candidates are cleared by hand and
        // the getters do not report an earlier draw.
        BeginEnumeration();
        return 0;
    }
    pxSequence->EnumerateParameters(uPrefixHash, 2, *this);
    return SelectPhase();
}

// Searches only the candidates that passed the filters of the last enumeration, so an entry
// outside the score window answers 0 here although EntryFinder would find it.
unsigned int ZT_Blueprint_ParameterEnumerator_PhaseSelector::GetPhaseByIndex(unsigned int uIndex) const
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axCandidates[u].uIndex == uIndex)
            return m_axCandidates[u].uPhaseHash;
    return 0;
}

// ---- the camera ----------------------------------------------------------------------

ZT_Bullet_Camera::~ZT_Bullet_Camera()
{
    DestroyPhases();
    DestroyBulletModel();
}

// The camera owns its phases. m_pxKillPhase merely points at one of them and has to be cleared
// with them. The array slots keep their old pointers, so m_uNumPhases is what guards every access.
void ZT_Bullet_Camera::DestroyPhases()
{
    for (unsigned int u = 0; u < m_uNumPhases; ++u)
        delete m_apxPhases[u];
    m_uNumPhases = 0;
    m_uCurrentPhase = 0;
    m_pxKillPhase = nullptr;
}

// Adds up the current and later phases and takes off the time already spent in the current one.
// Phases of 1 and 2 seconds, 0.4 into the first, give 2.6; after the last phase the answer is 0.
float ZT_Bullet_Camera::GetTimeRemaining() const
{
    float fRemaining = 0.0f;
    for (unsigned int u = m_uCurrentPhase; u < m_uNumPhases; ++u)
        fRemaining += m_apxPhases[u]->GetDuration();
    return fRemaining - (IsRunning() ? m_fPhaseTime : 0.0f);
}

// Finds the first entry into the current victim, then searches back from the end of the path, so a
// bullet that leaves the same victim twice reports the last exit. When it answers false,
// rxPosition is untouched.
bool ZT_Bullet_Camera::GetVictimExitWoundPosition(Tolva_Vector_3& rxPosition) const
{
    if (m_uCurrentVictim == kuNoGuid)
        return false;
    int iEntry = -1;
    for (unsigned int u = 1; u < m_uNodeCount && iEntry < 0; ++u)
        if (m_axNodes[u].m_uEntityGuid == m_uCurrentVictim && m_axNodes[u].IsEntityEntry())
            iEntry = static_cast<int>(u);
    for (int i = static_cast<int>(m_uNodeCount) - 1; iEntry >= 0 && i > iEntry; --i)
        if (m_axNodes[i].m_usType == 0x44 && m_axNodes[i].m_uEntityGuid == m_uCurrentVictim)
        {
            rxPosition = m_axNodes[i].m_xPosition;
            return true;
        }
    return false;
}

Tolva_Vector_3 ZT_Bullet_Camera::GetOverallBulletDirection() const
{
    Tolva_Vector_3 xDirection(0.0f, 0.0f, 1.0f);
    if (m_uNodeCount >= 2)
    {
        xDirection = m_axNodes[m_uNodeCount - 1].m_xPosition - m_axNodes[0].m_xPosition;
        // Fewer than two nodes, or first and last nodes at the same point, give no direction; +z
        // is used so callers still receive a unit vector.
        if (xDirection.Normalise() <= 0.0f)
            xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    }
    return xDirection;
}

// The pointer refers into m_xPaths, so do not keep it across another Prepare, which initialises
// the paths again.
ZT_Tracking_Camera_Path* ZT_Bullet_Camera::GetCurrentTrackingPath()
{
    return m_uSplineIndex < m_xPaths.GetNumSections() ? &m_xPaths.GetPath(m_uSplineIndex) : nullptr;
}

Tolva_Vector_3 ZT_Bullet_Camera::GetCurrentSplineStartPos() const
{
    if (m_uSplineIndex < m_xPaths.GetNumSections())
        return m_xPaths.GetPath(m_uSplineIndex).GetStartPosition();
    return m_uNodeCount ? m_axNodes[0].m_xPosition : Tolva_Vector_3();
}

Tolva_Vector_3 ZT_Bullet_Camera::GetCurrentSplineEndPos() const
{
    if (m_uSplineIndex < m_xPaths.GetNumSections())
        return m_xPaths.GetPath(m_uSplineIndex).GetEndPosition();
    // Without a current path section the victim's node serves as the end, and the default vector
    // when there is no victim either.
    return m_iVictimNode >= 0 ? m_axNodes[m_iVictimNode].m_xPosition : Tolva_Vector_3();
}

void ZT_Bullet_Camera::RequestNextSpline()
{
    // The index stops at the last section, but the current phase is told of a spline change even
    // when the index did not move.
    if (m_uSplineIndex + 1 < m_xPaths.GetNumSections())
        ++m_uSplineIndex;
    if (ZT_BulletCam_Phase* const pxPhase = GetPhase(m_uCurrentPhase))
        pxPhase->OnSplineChange();
}

bool ZT_Bullet_Camera::FindVictimNode(bool& rbHasEntityVictims)
{
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    rbHasEntityVictims = false;
    m_iVictimNode = -1;
    m_iExitNode = -1;
    // Node 0 is never taken as the victim, which guarantees Prepare a node before it to measure
    // the shot's direction from. The loop goes on after the victim is found, because
    // rbHasEntityVictims covers all the entries that count.
    for (unsigned int u = 1; u < m_uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended const& rxNode = m_axNodes[u];
        if (!rxNode.IsEntityEntry() || (rxNode.m_ucHitDetail & 0x04u))
            continue;
        if (m_iVictimNode < 0 && (rxNode.m_ucHitDetail & 0x10u))
            m_iVictimNode = static_cast<int>(u);
        rbHasEntityVictims = rbHasEntityVictims || rxNeighbours.IsPhysicalObject(rxNode.m_uEntityGuid);
    }
    if (m_iVictimNode < 0)
        return false;
    unsigned int const uVictim = m_axNodes[m_iVictimNode].m_uEntityGuid;
    // There is no early exit, so the last matching node wins: with exits of the victim at nodes 2
    // and 5, m_iExitNode becomes 5. It stays -1 when the bullet does not leave the victim.
    for (unsigned int u = static_cast<unsigned int>(m_iVictimNode) + 1; u < m_uNodeCount; ++u)
        if (m_axNodes[u].m_usType == 0x44 && m_axNodes[u].m_uEntityGuid == uVictim)
            m_iExitNode = static_cast<int>(u);
    return true;
}

unsigned int ZT_Bullet_Camera::ChooseMainBlueprint(unsigned int uGiven, bool bValidate,
                                                   ZT_SynchronisedBulletCam_Data const* pxSync) const
{
    using namespace ZT_Bullet_Camera_Local;
    ZT_Bullet_Camera_Neighbours& rxNeighbours = ZT_Bullet_Camera_Neighbours::Get();
    // The variant named by the given blueprint outranks the victim's own blueprint, but is
    // considered only in multiplayer or co-operative play, without sync data and without
    // validation. FindVictimNode must have succeeded first, since the victim's node is indexed
    // below.
    if (!pxSync && !bValidate && (rxNeighbours.IsMultiplayer() || rxNeighbours.IsCooperativeSinglePlayer()))
        if (Tolva_Blueprint const* pxGiven = Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamType, uGiven))
            if (unsigned int const uVariant = pxGiven->GetParameterAsHash(0x17144888u, 0))
                return uVariant;
    unsigned int const uOwn = rxNeighbours.GetVictimBulletCamBlueprint(m_axNodes[m_iVictimNode].m_uEntityGuid);
    return uOwn ? uOwn : uGiven;
}

void ZT_Bullet_Camera::MirrorShot()
{
    // Reflected through the vertical plane of the shot.
    Tolva_Matrix_3x3 xShot;
    Tolva_Maths::OrientationFromDirection(xShot, -m_xStoredDirection);
    Tolva_Vector_3 const xSide = xShot.GetColumn(0);
    // Takes off twice the sideways part. With side (1, 0, 0), a direction of (0.6, 0, -0.8)
    // becomes (-0.6, 0, -0.8). A second call turns it back, which TryPick relies on.
    m_xPreferredDirection = m_xPreferredDirection - xSide * (2.0f * m_xPreferredDirection.Dot(xSide));
    if (m_pxKillPhase)
        m_pxKillPhase->MirrorBodyPartDirection(xShot);
    m_bMirrored = !m_bMirrored;
}

bool ZT_Bullet_Camera::TryPick(Tolva_Blueprint const& rxMain, unsigned int uSequenceCount, bool bHasEntityVictims,
                               bool bValidate, ZT_SynchronisedBulletCam_Data const* pxSync)
{
    using namespace ZT_Bullet_Camera_Local;
    unsigned int const uSequence = pxSync ? pxSync->auIndices[0] : 1 + Tolva_Random::s_xSharedGenerator.GetIntBelow(uSequenceCount);
    // A local draw is meant to fall within range; the check matters for an index received from a
    // peer.
    if (uSequence < 1 || uSequence > uSequenceCount)
        return Refuse("the sequence index names no sequence");
    unsigned int const uSequenceHash = SequenceHash(rxMain, uSequence);
    Tolva_Blueprint const* const pxSequence = Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamType, uSequenceHash);
    if (!pxSequence)
        return false;
    m_auIndices[0] = uSequence;
    // The order start, travel, hit is shared with m_auIndices[1] to [3], the sync data's indices
    // and the arguments of RebuildPhases. Change them together.
    unsigned int const auPrefixes[3] = {kuStartupPrefix, kuTravelPrefix, kuHitPrefix};
    unsigned int auHashes[3] = {};
    for (unsigned int u = 0; u < 3; ++u)
    {
        if (pxSync)
        {
            // A peer's index past the entries names nothing: the run is refused.
            EntryFinder xFinder(pxSync->auIndices[u + 1]);
            // Index 0 skips the search and passes on hash 0 without a refusal.
            if (pxSync->auIndices[u + 1])
            {
                pxSequence->EnumerateParameters(auPrefixes[u], 2, xFinder);
                if (!xFinder.m_bFound)
                    return Refuse("a phase index past the sequence's entries");
            }
            auHashes[u] = xFinder.m_uHash;
            m_auIndices[u + 1] = pxSync->auIndices[u + 1];
            continue;
        }
        // A new selector for each prefix reads m_fScore as it stands now, so a pick after a failed
        // one is filtered with the halved score.
        ZT_Blueprint_ParameterEnumerator_PhaseSelector xSelector(uSequenceHash, m_fScore);
        auHashes[u] = xSelector.Choose(auPrefixes[u]);
        m_auIndices[u + 1] = xSelector.GetChosenIndex();
    }
    bool const bSkip = pxSync && pxSync->bSkipStart;
    if (RebuildPhases(bSkip, bHasEntityVictims, bValidate, auHashes[0], auHashes[1], auHashes[2]))
        return true;
    // The same three phases get a second chance from the other side of the shot. Success leaves
    // the shot mirrored.
    MirrorShot();
    if (RebuildPhases(bSkip, bHasEntityVictims, bValidate, auHashes[0], auHashes[1], auHashes[2]))
        return true;
    // Undoes the mirroring so that the next pick starts from the original preferred direction and
    // flag.
    MirrorShot();
    return false;
}

bool ZT_Bullet_Camera::Prepare(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                               unsigned int uFirerGuid, unsigned int uShotTicket, unsigned int uMainBlueprint,
                               float fScore, bool bValidate, unsigned int, ZT_SynchronisedBulletCam_Data const* pxSync)
{
    using namespace ZT_Bullet_Camera_Local;
    m_uNodeCount = 0;
    // Nodes past kuMaxNodes are cut off, and a null pointer counts as an empty path, which fails
    // the test below. The nodes are copied, so the caller's array need not outlive the call.
    if (pxNodes)
        for (unsigned int u = 0; u < uNodeCount && u < kuMaxNodes; ++u)
            m_axNodes[m_uNodeCount++] = pxNodes[u];
    m_uFirerGuid = uFirerGuid;
    m_uShotTicket = uShotTicket;
    m_iReleasedIndex = 0;
    m_uPicksMade = 0;
    m_fSpin = m_fWobble = 0.0f;
    m_fScore = fScore;
    bool bHasEntityVictims = false;
    if (m_uNodeCount < 2 || !FindVictimNode(bHasEntityVictims))
    {
        Shutdown(false);
        return false;
    }
    m_xPaths.Initialise(m_axNodes, m_uNodeCount);
    m_uSplineIndex = 0;
    m_xBulletPosition = m_axNodes[0].m_xPosition;
    ZT_Ballistics_PathNodeExtended const& rxVictim = m_axNodes[m_iVictimNode];
    // Points from the victim back towards the node before it. For a shot from (0, 0, 0) to a
    // victim at (0, 0, 10) this is (0, 0, -1), and the bullet's direction is its negative.
    m_xStoredDirection = m_axNodes[m_iVictimNode - 1].m_xPosition - rxVictim.m_xPosition;
    // The two nodes can coincide, leaving nothing to normalise; the direction of the whole path
    // then takes over.
    if (m_xStoredDirection.Normalise() <= 0.0f)
        m_xStoredDirection = -GetOverallBulletDirection();
    m_xPreferredDirection = m_xStoredDirection;
    m_xBulletDirection = -m_xStoredDirection;
    ZT_Bullet_Camera_Neighbours::Get().GetPreferredInitialDirection(rxVictim.m_uEntityGuid, m_xPreferredDirection);
    m_uCurrentVictim = rxVictim.m_uEntityGuid;
    m_uMainBlueprint = ChooseMainBlueprint(uMainBlueprint, bValidate, pxSync);
    Tolva_Vector_3 const xTravel = -m_xStoredDirection;
    // The sign of a horizontal cross product tells the side of the shot the preferred direction
    // lies on; height plays no part. For travel (0, 0, 1) and preferred (0.6, 0, -0.8) it is -0.6,
    // so the shot counts as mirrored. A direction along the shot gives 0 and does not.
    m_bMirrored = xTravel.x * m_xPreferredDirection.z - xTravel.z * m_xPreferredDirection.x < 0.0f;
    Tolva_Blueprint const* const pxMain = Tolva_Blueprint_System::GetBlueprintByHashID(kuBulletCamType, m_uMainBlueprint);
    unsigned int const uSequences = pxMain ? pxMain->CountEnumeratedParameters(kuSequencePrefix, 2) : 0;
    if (!uSequences)
    {
        Shutdown(false);
        return false;
    }
    // Sync data fixes the sequence and the phases, so a further pick would only repeat the first.
    unsigned int const uPicks = pxSync ? 1 : kuMaxPicks;
    bool bBuilt = false;
    // Starting from a score of 800, the picks see 800, 400 and 200. The score is not put back
    // afterwards, so GetScore answers the value of the last pick.
    for (unsigned int u = 0; u < uPicks && !bBuilt; ++u)
    {
        ++m_uPicksMade;
        bBuilt = TryPick(*pxMain, uSequences, bHasEntityVictims, bValidate, pxSync);
        // A worse score opens the sequences' easier phases to the next pick.
        if (!bBuilt && u + 1 < uPicks)
            m_fScore *= 0.5f;
    }
    if (!bBuilt)
    {
        Shutdown(false);
        return false;
    }
    // Waits until a pick has succeeded, because every rebuild destroys the earlier kill phase.
    if (m_pxKillPhase)
        m_pxKillPhase->SetupExternalDamageEffects(m_uCurrentVictim, m_axNodes, m_uNodeCount);
    ReadMainBlueprint(*pxMain);
    return true;
}

// A missing parameter reads as 0. For the bullet skin that means the run has no bullet model, as
// HasBulletModel reports.
void ZT_Bullet_Camera::ReadMainBlueprint(Tolva_Blueprint const& rxMain)
{
    m_uFsfxTemplate = rxMain.GetParameterAsHash(Tolva_GetHashID("FsfxTemplate"), 0);
    m_fFsfxIntensity = rxMain.GetParameterAsFloat(Tolva_GetHashID("FsfxIntensity"), 0.0f);
    m_fFsfxRestore = rxMain.GetParameterAsFloat(0x6F20D560u, 0.0f);
    m_fFsfxFadeTime = rxMain.GetParameterAsFloat(0xE839D6A8u, 0.0f);
    m_uBulletSkin = rxMain.GetParameterAsHash(0xB6827FD3u, 0);
    m_uBulletHitSkin = rxMain.GetParameterAsHash(0xA76292CFu, 0);
    m_uTrailEffect = rxMain.GetParameterAsHash(0x6AB0ED0Au, 0);
    m_uHitEffect = rxMain.GetParameterAsHash(0x35061706u, 0);
}

// Prepare must have filled the nodes first: validation is given m_uNodeCount - 1 as the last node,
// which would wrap on an empty path.
bool ZT_Bullet_Camera::RebuildPhases(bool bSkipStart, bool, bool bValidate, unsigned int uStart, unsigned int uTravel,
                                     unsigned int uHit)
{
    using namespace ZT_Bullet_Camera_Local;
    DestroyPhases();
    m_bSkipStart = bSkipStart;
    // A zero argument keeps the hash stored by the build before.
    m_uStartHash = uStart ? uStart : m_uStartHash;
    m_uTravelHash = uTravel ? uTravel : m_uTravelHash;
    m_uHitHash = uHit ? uHit : m_uHitHash;
    Tolva_Blueprint const* const pxStart = FindPhase(m_uStartHash);
    Tolva_Blueprint const* const pxTravel = FindPhase(m_uTravelHash);
    Tolva_Blueprint const* pxHit = FindPhase(m_uHitHash);
    m_uMuzzleFlash = pxStart ? pxStart->GetParameterAsHash(0x4800EFDFu, 0) : 0;
    m_fOutroTime = 0.0f;
    m_uOutroEvent = 0;
    if (pxTravel)
    {
        m_fOutroTime = pxTravel->GetParameterAsFloat(0x54792F53u, 0.0f);
        m_uOutroEvent = pxTravel->GetParameterAsHash(0x335D906Cu, 0);
        // This flag lets the travel phase end the run on its own. Clearing pxHit here, before the
        // outro and the sounds are read, makes both come from the travel blueprint.
        if (pxTravel->GetParameterAsBool(0x8AEA992Fu, false))
            pxHit = nullptr;
    }
    if (pxHit)
    {
        // The travel phase's values serve as defaults, so a hit blueprint overrides just the outro
        // settings it names.
        m_fOutroTime = pxHit->GetParameterAsFloat(0x54792F53u, m_fOutroTime);
        m_uOutroEvent = pxHit->GetParameterAsHash(0x335D906Cu, m_uOutroEvent);
    }
    // Unlike the outro, the sounds come from one blueprint only: a sound missing from the hit
    // blueprint is not filled in from the travel one.
    Tolva_Blueprint const* const pxSounds = pxHit ? pxHit : pxTravel;
    m_uImpactMain = pxSounds ? pxSounds->GetParameterAsHash(0x4347BF02u, 0) : 0;
    m_bImpactMainKeepsHandle = pxSounds ? pxSounds->GetParameterAsBool(0x528DD77Au, true) : true;
    m_uImpactEntry = pxSounds ? pxSounds->GetParameterAsHash(0x25457849u, 0) : 0;
    m_uImpactExit = pxSounds ? pxSounds->GetParameterAsHash(0x43447267u, 0) : 0;
    bool bHasStart = false;
    Tolva_Blueprint const* const apxBPs[3] = {pxStart, pxTravel, pxHit};
    unsigned int* const apuHashes[3] = {&m_uStartHash, &m_uTravelHash, &m_uHitHash};
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_BulletCam_Phase* pxPhase = nullptr;
        // A blueprint that yields no phase takes no slot, and its stored hash is cleared,
        // including the hit hash after pxHit was dropped above.
        if (!ZT_BulletCam_Phase::CreatePhaseFromBlueprint(apxBPs[u], pxPhase, false))
        {
            *apuHashes[u] = 0;
            continue;
        }
        pxPhase->SetCamera(this);
        pxPhase->InitialiseFromBlueprints(pxStart, pxTravel, pxHit);
        m_apxPhases[m_uNumPhases++] = pxPhase;
        bHasStart = bHasStart || u == 0;
    }
    if (!m_uNumPhases)
        return false;
    // Needs a pass of its own, because a phase can be handed its successor only once all of them
    // exist.
    for (unsigned int u = 0; u < m_uNumPhases; ++u)
        m_apxPhases[u]->InitialiseFromSequence(u ? m_apxPhases[u - 1] : nullptr,
                                               u + 1 < m_uNumPhases ? m_apxPhases[u + 1] : nullptr);
    for (unsigned int u = 0; u < m_uNumPhases; ++u)
    {
        if (m_apxPhases[u]->Validate(m_axNodes, 0, m_uNodeCount - 1, bValidate))
            continue;
        // A failing start phase is marked for removal as long as another phase exists, and the
        // rest are still validated. Any other failure destroys the whole set.
        if (u == 0 && bHasStart && m_uNumPhases >= 2)
        {
            m_bSkipStart = true;
            continue;
        }
        DestroyPhases();
        return false;
    }
    // Covers both a start phase that failed and a caller that asked to skip it. Of start, travel
    // and hit, the last two move to slots 0 and 1 and slot 2 is nulled. A run that had just a
    // start phase ends up empty and fails.
    if (m_bSkipStart && bHasStart)
    {
        delete m_apxPhases[0];
        for (unsigned int u = 1; u < m_uNumPhases; ++u)
            m_apxPhases[u - 1] = m_apxPhases[u];
        m_apxPhases[--m_uNumPhases] = nullptr;
        if (!m_uNumPhases)
            return false;
    }
    // Comes after the removal above so that the pointer cannot refer to a deleted phase. When
    // several are kill phases, the last one is kept.
    for (unsigned int u = 0; u < m_uNumPhases; ++u)
        if (m_apxPhases[u]->IsKillPhase())
            m_pxKillPhase = static_cast<ZT_BulletCam_KillPhase*>(m_apxPhases[u]);
    return true;
}
