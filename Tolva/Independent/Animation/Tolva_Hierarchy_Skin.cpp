/*
 * Builds a skeleton's rest pose and bounds, and answers what drawing and animation ask of it:
 * detail level, mirror partner, sound and marker position. Initialise comes first because it frees
 * and resizes the per-bone arrays; once parents and rest poses are filled in, CalculateRestPose
 * turns them into model-space matrices. SetupBB and the marker look-up read those matrices, so
 * they must run after it. Arrays, collision shapes and detail levels handed to a skin belong to
 * it, and each setter frees what it replaces. The distance queries first pass through
 * GetEffectiveLODDistance, so skin and bone detail respond alike to zoom and options.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tolva_Hierarchy_Skin_Local
{
namespace
{
// Column-vector rigid transform as a 4×4 matrix (rows), from a rotation
// quaternion and a translation.
void RigidMatrix(float const* pfQuat, float const* pfPos, float* pfOut)
{
    // The formula holds only for a unit quaternion. For example z = w = √½, a quarter turn about
    // z, gives the first row 0, -1, 0 and the second 1, 0, 0, so the x axis turns onto y.
    float const x = pfQuat[0], y = pfQuat[1], z = pfQuat[2], w = pfQuat[3];
    float const afRows[16] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),     pfPos[0],
                              2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),     pfPos[1],
                              2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y), pfPos[2],
                              0,                       0,                       0,                       1};
    std::memcpy(pfOut, afRows, sizeof afRows);
}

// The product applies pfB first and pfA second, as column vectors require: parent on the left,
// child on the right. It is built in a local array, so pfOut may be one of the inputs.
void Multiply(float const* pfA, float const* pfB, float* pfOut)
{
    float afResult[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            afResult[r * 4 + c] = pfA[r * 4] * pfB[c] + pfA[r * 4 + 1] * pfB[4 + c] + pfA[r * 4 + 2] * pfB[8 + c] +
                                  pfA[r * 4 + 3] * pfB[12 + c];
    std::memcpy(pfOut, afResult, sizeof afResult);
}

// The inverse of a rigid transform: transposed rotation, rotated negated translation.
void InvertRigid(float const* pfM, float* pfOut)
{
    float afResult[16] = {};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            afResult[r * 4 + c] = pfM[c * 4 + r];
        // Column r of the rotation dotted with the translation, negated. With a quarter turn about
        // z and translation (1, 0, 0) this gives (0, 1, 0), which the forward transform takes back
        // to the origin.
        afResult[r * 4 + 3] = -(pfM[r] * pfM[3] + pfM[4 + r] * pfM[7] + pfM[8 + r] * pfM[11]);
    }
    afResult[15] = 1;
    std::memcpy(pfOut, afResult, sizeof afResult);
}
} // namespace
} // namespace Tolva_Hierarchy_Skin_Local

// The animation system is told first, while the skin's arrays and detail chain are still whole.
// Deleting the next level runs this same destructor on it, so the rest of the chain goes one level
// at a time.
Tolva_Hierarchy_Skin::~Tolva_Hierarchy_Skin()
{
    Tolva_Animation_System::OnSkinDestroyed(*this);
    ReleaseBones();
    delete[] m_pxMarkers;
    delete[] m_pxBoneBoxes;
    delete[] m_pxSounds;
    ReleaseCollision();
    // The root owns its detail levels; a level is deleted by the one before it.
    Tolva_Hierarchy_Skin* pxLevel = m_pxNextLOD;
    m_pxNextLOD = nullptr;
    if (pxLevel)
        pxLevel->m_pxPrevLOD = nullptr;
    delete pxLevel;
}

// The proxy goes first because it was given the address of m_pxCollisionObject as its backup; the
// object it may refer to is still there while it is destroyed.
void Tolva_Hierarchy_Skin::ReleaseCollision()
{
    delete m_pxCompoundProxy;
    m_pxCompoundProxy = nullptr;
    delete m_pxCollisionObject;
    m_pxCollisionObject = nullptr;
    m_eCollisionKind = COLLISION_NONE;
}

// Marking the box as given keeps SetupBB from resizing it to the bone bounds later. If the
// allocation fails the kind falls back to none, so the kind and the pointer always agree; the box
// value itself is kept either way.
void Tolva_Hierarchy_Skin::SetCollisionBB(Tolva_Bounding_Box const& rxBox)
{
    m_xCollisionBB = rxBox;
    m_bHasCollisionBB = true;
    delete m_pxCollisionObject;
    m_pxCollisionObject = new (std::nothrow) Tolva_Collision_Box(rxBox);
    m_eCollisionKind = m_pxCollisionObject ? COLLISION_GIVEN_BOX : COLLISION_NONE;
}

// A null mesh just removes the present object. The kind is then none, so the next SetupBB with
// bone boxes makes an automatic box again.
void Tolva_Hierarchy_Skin::SetCollisionMesh(Tolva_CollisionMesh* pxMesh)
{
    delete m_pxCollisionObject;
    m_pxCollisionObject = pxMesh;
    m_eCollisionKind = pxMesh ? COLLISION_MESH : COLLISION_NONE;
}

// A compound proxy plays no part here: the answer comes from the box or mesh, even while
// GetCollisionObject returns the proxy.
Tolva_Bounding_Box Tolva_Hierarchy_Skin::GetCollisionBB() const
{
    return m_pxCollisionObject ? m_pxCollisionObject->GetBoundingBox() : m_xBB;
}

void Tolva_Hierarchy_Skin::SetCollisionCompoundProxy(Tolva_Collision_CompoundProxy* pxProxy)
{
    delete m_pxCompoundProxy;
    m_pxCompoundProxy = pxProxy;
    // The proxy receives the address of the member and not the object's own pointer, so that
    // address stays valid when SetCollisionBB, SetCollisionMesh or SetupBB puts another object
    // there.
    if (pxProxy)
        pxProxy->SetBackupObject(&m_pxCollisionObject);
}

Tolva_Collision_Object const* Tolva_Hierarchy_Skin::GetCollisionObject() const
{
    if (m_pxCompoundProxy)
        return m_pxCompoundProxy;
    return m_pxCollisionObject;
}

// Takes ownership of pxMesh on every path, so after a false answer the caller must not touch it
// again. A null mesh clears the bone's slot.
bool Tolva_Hierarchy_Skin::SetSectionMesh(int iBone, Tolva_CollisionMesh* pxMesh)
{
    if (iBone < 0 || iBone >= m_iNumBones)
    {
        delete pxMesh;
        return false;
    }
    if (!m_ppxSectionMeshes)
    {
        // The table is made on first use, and the trailing () sets each slot to null, so deleting
        // a slot that was never filled does nothing.
        m_ppxSectionMeshes = new (std::nothrow) Tolva_CollisionMesh*[static_cast<unsigned int>(m_iNumBones)]();
        if (!m_ppxSectionMeshes)
        {
            delete pxMesh;
            return false;
        }
    }
    delete m_ppxSectionMeshes[iBone];
    m_ppxSectionMeshes[iBone] = pxMesh;
    return true;
}

Tolva_CollisionMesh const* Tolva_Hierarchy_Skin::GetSectionMesh(int iBone) const
{
    return m_ppxSectionMeshes && iBone >= 0 && iBone < m_iNumBones ? m_ppxSectionMeshes[iBone] : nullptr;
}

// Uses m_iNumBones to walk the section meshes, so it has to run before that count changes. The
// pointers are reset because Initialise may return early or run out of memory, and the destructor
// calls this again.
void Tolva_Hierarchy_Skin::ReleaseBones()
{
    // Section meshes are per bone: they go with the bone count they were made for.
    if (m_ppxSectionMeshes)
        for (int i = 0; i < m_iNumBones; ++i)
            delete m_ppxSectionMeshes[i];
    delete[] m_ppxSectionMeshes;
    m_ppxSectionMeshes = nullptr;
    delete[] m_piParents;
    delete[] m_pxRestPose;
    delete[] m_pafRestMatrices;
    delete[] m_puMirrorBones;
    delete[] m_piBoneIDs;
    m_piParents = nullptr;
    m_pxRestPose = nullptr;
    m_pafRestMatrices = nullptr;
    m_puMirrorBones = nullptr;
    m_piBoneIDs = nullptr;
}

bool Tolva_Hierarchy_Skin::Initialise(int iNumRecords, int iNumBones)
{
    // Must precede the new bone count, since the old section meshes are freed by the old one.
    // Section meshes set earlier are therefore lost on each call.
    ReleaseBones();
    m_iNumRecords = iNumRecords;
    m_iNumBones = iNumBones;
    // Clamping only lowers a level: with 40 bones the default 0x7FFFFFFF becomes 39, while a level
    // of 20 stays 20. A later call with more bones does not raise it again.
    for (Tolva_Hierarchy_Skin_BoneLODLevel& rxLevel : m_axBoneLODs)
        if (rxLevel.m_iMaxBone > iNumBones - 1)
            rxLevel.m_iMaxBone = iNumBones - 1;
    // A skin without bones is valid: the arrays stay null, and the code that reads them tests for
    // that or for the bone range.
    if (iNumBones < 1)
        return true;
    m_piParents = new (std::nothrow) int[iNumBones]();
    m_pxRestPose = new (std::nothrow) Tolva_Hierarchy_RestPose[iNumBones]();
    m_pafRestMatrices = new (std::nothrow) float[iNumBones][2][16]();
    return m_piParents && m_pxRestPose && m_pafRestMatrices;
}

// One forward pass is enough because a parent stands before its children in the array. For
// example, without rotation, bone 0 at (0, 1, 0) and bone 1 at (0, 2, 0) relative to it put bone 1
// at (0, 3, 0), with an inverse translation of (0, -3, 0).
void Tolva_Hierarchy_Skin::CalculateRestPose()
{
    using namespace Tolva_Hierarchy_Skin_Local;
    if (!m_pafRestMatrices)
        return;
    for (int i = 0; i < m_iNumBones; ++i)
    {
        float afLocal[16];
        RigidMatrix(m_pxRestPose[i].m_afRotation, m_pxRestPose[i].m_afPosition, afLocal);
        int const iParent = m_piParents[i];
        // Only parents already placed count: a parent at or after the bone is data damage.
        if (iParent >= 0 && iParent < i)
            Multiply(m_pafRestMatrices[iParent][0], afLocal, m_pafRestMatrices[i][0]);
        else
            std::memcpy(m_pafRestMatrices[i][0], afLocal, sizeof afLocal);
        InvertRigid(m_pafRestMatrices[i][0], m_pafRestMatrices[i][1]);
    }
}

void Tolva_Hierarchy_Skin::SetupBB()
{
    if (!m_pxBoneBoxes)
        return;
    Tolva_Bounding_Box xBB;
    bool bAny = false;
    // Skinned in model space, bone 0 carries no geometry of its own.
    int const iFirst = m_iNumRecords ? 1 : 0;
    // The box array is sized apart from the bones, so the smaller count limits the walk through
    // both.
    int const iLast = m_iNumBoneBoxes < m_iNumBones ? m_iNumBoneBoxes : m_iNumBones;
    for (int i = iFirst; m_pafRestMatrices && i < iLast; ++i)
    {
        Tolva_Hierarchy_BoneBox const& rxBox = m_pxBoneBoxes[i];
        // An empty box has no corners to turn.
        if (!(rxBox.m_uWord & 1u) || rxBox.m_xBox.IsEmpty())
            continue;
        float const* pfRest = m_pafRestMatrices[i][0];
        Tolva_Matrix_3x3 xRotation;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                xRotation.m[3 * r + c] = pfRest[4 * r + c];
        Tolva_Bounding_Box const xTurned = Tolva_Bounding_Box::FromOBB(rxBox.m_xBox, xRotation, false);
        // FromOBB is given only the rotation, so the bone's model-space position is added to the
        // turned box afterwards.
        float const x = pfRest[3], y = pfRest[7], z = pfRest[11];
        Tolva_Bounding_Box const xPlaced(xTurned.minX + x, xTurned.maxX + x, xTurned.minY + y, xTurned.maxY + y, xTurned.minZ + z,
                                         xTurned.maxZ + z);
        // The first placed box is taken whole; merging it with the starting value of xBB could let
        // that value into the bounds.
        xBB = bAny ? Tolva_Bounding_Box(std::fmin(xBB.minX, xPlaced.minX), std::fmax(xBB.maxX, xPlaced.maxX),
                                        std::fmin(xBB.minY, xPlaced.minY), std::fmax(xBB.maxY, xPlaced.maxY),
                                        std::fmin(xBB.minZ, xPlaced.minZ), std::fmax(xBB.maxZ, xPlaced.maxZ))
                   : xPlaced;
        bAny = true;
    }
    // When no box could be placed, the bounds collapse to a point at the origin and the radius
    // becomes 0.
    m_xBB = bAny ? xBB : Tolva_Bounding_Box(0, 0, 0, 0, 0, 0);
    float const dx = m_xBB.maxX - m_xBB.minX, dy = m_xBB.maxY - m_xBB.minY, dz = m_xBB.maxZ - m_xBB.minZ;
    // Half the box diagonal, so the sphere is meant about the box centre and not the model origin.
    // A 2 × 2 × 1 box has a diagonal of 3 and a radius of 1.5.
    m_fBoundingRadius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    // A mesh or a given box is left alone. The cast in the other branch relies on the automatic
    // kind being set only here, together with a Tolva_Collision_Box.
    if (!m_pxCollisionObject)
    {
        m_pxCollisionObject = new (std::nothrow) Tolva_Collision_Box(m_xBB);
        m_eCollisionKind = m_pxCollisionObject ? COLLISION_AUTOMATIC_BOX : COLLISION_NONE;
    }
    else if (m_eCollisionKind == COLLISION_AUTOMATIC_BOX)
        static_cast<Tolva_Collision_Box*>(m_pxCollisionObject)->ChangeBB(m_xBB);
}

bool Tolva_Hierarchy_Skin::CopyFromRootSkin(Tolva_Hierarchy_Skin const* pxRoot)
{
    if (!pxRoot || !Initialise(pxRoot->m_iNumRecords, pxRoot->m_iNumBones))
        return false;
    int const n = m_iNumBones;
    if (n > 0)
    {
        std::memcpy(m_piParents, pxRoot->m_piParents, sizeof(int) * n);
        std::memcpy(m_pxRestPose, pxRoot->m_pxRestPose, sizeof(Tolva_Hierarchy_RestPose) * n);
        // Each bone has two 4×4 matrices, hence 32 floats. Copying them spares this skin a
        // CalculateRestPose of its own.
        std::memcpy(m_pafRestMatrices, pxRoot->m_pafRestMatrices, sizeof(float) * 32 * n);
        // The mirror and identifier tables are optional. If the root has none, or memory runs out,
        // they stay null and the copy still succeeds; GetMirroredBone then answers each bone with
        // itself.
        if (pxRoot->m_puMirrorBones && (m_puMirrorBones = new (std::nothrow) unsigned int[n]))
            std::memcpy(m_puMirrorBones, pxRoot->m_puMirrorBones, sizeof(unsigned int) * n);
        if (pxRoot->m_piBoneIDs && (m_piBoneIDs = new (std::nothrow) int[n]))
            std::memcpy(m_piBoneIDs, pxRoot->m_piBoneIDs, sizeof(int) * n);
    }
    m_uSkinFlags = pxRoot->m_uSkinFlags;
    m_uSkeletonID = pxRoot->m_uSkeletonID;
    m_fDrawDistance = pxRoot->m_fDrawDistance;
    m_fSkinFloat = pxRoot->m_fSkinFloat;
    std::memcpy(m_axBoneLODs, pxRoot->m_axBoneLODs, sizeof m_axBoneLODs);
    // Only the box value and its flag are copied; no collision object is made from them here.
    m_xCollisionBB = pxRoot->m_xCollisionBB;
    m_bHasCollisionBB = pxRoot->m_bHasCollisionBB;
    return true;
}

int Tolva_Hierarchy_Skin::GetMirroredBone(int iBone) const
{
    if (!m_puMirrorBones || iBone < 0 || iBone >= m_iNumBones)
        return iBone;
    unsigned int const uMirror = m_puMirrorBones[iBone];
    // The unsigned comparison also turns away a stored -1, which reads as 0xFFFFFFFF.
    return uMirror < static_cast<unsigned int>(m_iNumBones) ? static_cast<int>(uMirror) : iBone;
}

// For example, bone 5 with partner 9 reads track 5 from a clip of 8 tracks, and track 9 from a
// clip of 10.
int Tolva_Hierarchy_Skin::GetMirroredTrack(int iBone, unsigned int uNumTracks) const
{
    int const iMirror = GetMirroredBone(iBone);
    return iMirror >= 0 && static_cast<unsigned int>(iMirror) < uNumTracks ? iMirror : iBone;
}

void Tolva_Hierarchy_Skin::ApplyMirroring(int iBone, bool, float* pfRotation, float* pfPosition) const
{
    // Only a bone that is its own partner needs the walk. Bone 0, bones outside the skin and skins
    // without a mirror table are reflected straight away.
    if (m_puMirrorBones && iBone > 0 && iBone < m_iNumBones && GetMirroredBone(iBone) == iBone)
    {
        // Up the chain to the root; at most one step per bone, so a damaged
        // parent table cannot hold the walk.
        int iAncestor = GetParentBoneIndex(iBone);
        // The walk stops before bone 0, so a partner listed for the root does not count.
        for (int iSteps = 0; iAncestor > 0 && iSteps < m_iNumBones; ++iSteps)
        {
            if (GetMirroredBone(iAncestor) != iAncestor)
                return;
            iAncestor = GetParentBoneIndex(iAncestor);
        }
    }
    if (pfRotation)
    {
        // Reflecting in x = 0 keeps x and w of the quaternion and negates y and z. A quarter turn
        // about z, (0, 0, 0.707, 0.707), becomes (0, 0, -0.707, 0.707), the same turn the other
        // way.
        pfRotation[1] = -pfRotation[1];
        pfRotation[2] = -pfRotation[2];
    }
    if (pfPosition)
        pfPosition[0] = -pfPosition[0];
}

float Tolva_Hierarchy_Skin::GetEffectiveLODDistance(float fDistance)
{
    float const fZoom = Tolva_Camera::GetCurrentCamera().m_fZoomFactor;
    float const fMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    float const fScaled = fDistance * fZoom;
    // A distance of 100 with zoom 0.5 and multiplier 2 counts as 25. A multiplier of 0 or less is
    // ignored, which also avoids dividing by zero.
    return fMultiplier > 0.0f ? fScaled / fMultiplier : fScaled;
}

Tolva_Hierarchy_Skin const* Tolva_Hierarchy_Skin::GetDetailSkinFromDistance(float fDistance) const
{
    float const fEffective = GetEffectiveLODDistance(fDistance);
    // Culling uses this skin's own draw distance, not that of the levels below it. At exactly the
    // draw distance the skin is still drawn.
    if (m_fDrawDistance > 0.0f && m_fDrawDistance < fEffective)
        return nullptr;
    Tolva_Hierarchy_Skin const* pxSkin = this;
    // The walk ends at the first level whose switch distance is still ahead, so the chain must be
    // in rising order of m_fLODValue. With levels at 20 and 50, an effective 19 keeps this skin,
    // 20 to 49 gives the first level and 50 the second.
    while (pxSkin->m_pxNextLOD && !(pxSkin->m_pxNextLOD->m_fLODValue > fEffective))
        pxSkin = pxSkin->m_pxNextLOD;
    return pxSkin;
}

Tolva_Hierarchy_Skin* Tolva_Hierarchy_Skin::GetDetailSkinFromDistance(float fDistance)
{
    return const_cast<Tolva_Hierarchy_Skin*>(static_cast<Tolva_Hierarchy_Skin const*>(this)->GetDetailSkinFromDistance(fDistance));
}

Tolva_Hierarchy_Skin const* Tolva_Hierarchy_Skin::GetRelativeDetailSkin(int iSteps) const
{
    Tolva_Hierarchy_Skin const* pxSkin = this;
    for (int i = 0; i < iSteps && pxSkin->m_pxNextLOD; ++i)
        pxSkin = pxSkin->m_pxNextLOD;
    return pxSkin;
}

int Tolva_Hierarchy_Skin::GetMaxLODBoneFromDistance(float fDistance) const
{
    float const fEffective = GetEffectiveLODDistance(fDistance);
    // Nearer than band 0 no limit applies, and the largest int lets every bone through.
    if (fEffective < m_axBoneLODs[0].m_fDistance)
        return 0x7FFFFFFF;
    unsigned int u = 0;
    // Takes the last band reached, assuming rising distances: with bands at 10, 30 and 60, an
    // effective 30 gives band 1. Bands with equal distances resolve to the later one.
    while (u + 1 < kuNumBoneLODLevels && !(m_axBoneLODs[u + 1].m_fDistance > fEffective))
        ++u;
    return m_axBoneLODs[u].m_iMaxBone;
}

Tolva_Hierarchy_Skin_BoneLODLevel const& Tolva_Hierarchy_Skin::GetBoneLODLevel(unsigned int uBand) const
{
    return m_axBoneLODs[uBand < kuNumBoneLODLevels ? uBand : 0u];
}

void Tolva_Hierarchy_Skin::SetBoneLODLevel(unsigned int uBand, Tolva_Hierarchy_Skin_BoneLODLevel const& rxLevel)
{
    if (uBand < kuNumBoneLODLevels)
        m_axBoneLODs[uBand] = rxLevel;
}

int Tolva_Hierarchy_Skin::GetParentBoneIndex(int iBone) const
{
    return iBone > 0 && iBone < m_iNumBones && m_piParents ? m_piParents[iBone] : -1;
}

bool Tolva_Hierarchy_Skin::GetBoneIndex(char const* szName, int& riIndex) const
{
    return m_xBoneNames.FindNodeIndexByName(szName, riIndex);
}

Tolva_Hierarchy_Sound const* Tolva_Hierarchy_Skin::GetSoundPropertiesFromAnimSoundID(int iAnimSoundID) const
{
    return Tolva_Hierarchy_FindSound(m_pxSounds, m_iNumSounds > 0 ? static_cast<unsigned int>(m_iNumSounds) : 0u, iAnimSoundID);
}

// The records must be sorted by m_iAnimSoundID in ascending order, because the search halves the
// range. Several records may share an id; they are then variants, of which one is drawn at random.
Tolva_Hierarchy_Sound const* Tolva_Hierarchy_FindSound(Tolva_Hierarchy_Sound const* pxSounds, unsigned int uCount, int iAnimSoundID)
{
    if (!pxSounds || !uCount)
        return nullptr;
    // Finds the first record not below the id. For ids 3, 7, 7, 7, 9 and a search for 7, lo ends
    // at 1, uEnd at 4, and the pick falls on index 1, 2 or 3.
    unsigned int lo = 0, hi = uCount;
    while (lo < hi)
    {
        unsigned int const mid = lo + (hi - lo) / 2;
        if (pxSounds[mid].m_iAnimSoundID < iAnimSoundID)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == uCount || pxSounds[lo].m_iAnimSoundID != iAnimSoundID)
        return nullptr;
    unsigned int uEnd = lo + 1;
    while (uEnd < uCount && pxSounds[uEnd].m_iAnimSoundID == iAnimSoundID)
        ++uEnd;
    unsigned int const uRun = uEnd - lo;
    // A single match draws no random number, so it does not advance the shared generator.
    return uRun == 1 ? &pxSounds[lo] : &pxSounds[lo + Tolva_Random::s_xSharedGenerator.GetIntBelow(uRun)];
}

// The array is owned from the first lines on, even when the answer is false because the table
// could not be allocated. The table stores indices into this array, so the markers must not be
// reordered afterwards.
bool Tolva_Hierarchy_Skin::SetMarkers(Tolva_Hierarchy_Marker* pxMarkers, int iCount)
{
    delete[] m_pxMarkers;
    m_pxMarkers = pxMarkers;
    m_iNumMarkers = iCount;
    // The bucket count is the smallest power of two not below the marker count: 5 markers give 8
    // buckets, none gives 1.
    unsigned int uBuckets = 1;
    while (uBuckets < static_cast<unsigned int>(iCount))
        uBuckets <<= 1;
    if (!m_xMarkerTable.AllocateBuckets(uBuckets))
        return false;
    for (int i = 0; i < iCount; ++i)
        m_xMarkerTable.Insert(pxMarkers[i].m_uNameHash, i);
    return true;
}

int Tolva_Hierarchy_Skin::FindMarker(unsigned int uNameHash) const
{
    // Before SetMarkers has run the table has no buckets, so the look-up is skipped.
    int const* piIndex = m_xMarkerTable.GetBucketCount() ? m_xMarkerTable.Find(uNameHash) : nullptr;
    return piIndex ? *piIndex : -1;
}

bool Tolva_Hierarchy_Skin::GetMarkerPositionInRestPose(unsigned int uNameHash, float* pfPosition, float* pfOrientation) const
{
    int const iMarker = FindMarker(uNameHash);
    if (iMarker < 0 || iMarker >= m_iNumMarkers)
        return false;
    Tolva_Hierarchy_Marker const& rxMarker = m_pxMarkers[iMarker];
    // Bone 0xFFFFFFFF means the marker is not attached to a bone; this must be tested before the
    // range check below, which would refuse it.
    if (rxMarker.m_uBone == 0xFFFFFFFFu)
    {
        if (pfPosition)
            std::memcpy(pfPosition, rxMarker.m_afPosition, 12);
        if (pfOrientation)
            std::memcpy(pfOrientation, rxMarker.m_afOrientation, 36);
        return true;
    }
    if (rxMarker.m_uBone >= static_cast<unsigned int>(m_iNumBones) || !m_pafRestMatrices)
        return false;
    float const* pfRest = m_pafRestMatrices[rxMarker.m_uBone][0];
    if (pfPosition)
    {
        float const* p = rxMarker.m_afPosition;
        float afOut[3];
        // The rest matrix turns the point and then adds the bone's position: an unrotated bone at
        // (0, 1, 0) with a marker at (1, 0, 0) gives (1, 1, 0). The orientation below uses only
        // the 3×3 part, since a direction does not move.
        for (int r = 0; r < 3; ++r)
            afOut[r] = pfRest[4 * r] * p[0] + pfRest[4 * r + 1] * p[1] + pfRest[4 * r + 2] * p[2] + pfRest[4 * r + 3];
        std::memcpy(pfPosition, afOut, 12);
    }
    if (pfOrientation)
    {
        float const* m = rxMarker.m_afOrientation;
        float afOut[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                afOut[3 * r + c] = pfRest[4 * r] * m[c] + pfRest[4 * r + 1] * m[3 + c] + pfRest[4 * r + 2] * m[6 + c];
        std::memcpy(pfOrientation, afOut, 36);
    }
    return true;
}

// The bounds are not updated here; SetupBB has to run afterwards for the new boxes to count.
void Tolva_Hierarchy_Skin::SetBoneBoxes(Tolva_Hierarchy_BoneBox* pxBoxes, int iCount)
{
    delete[] m_pxBoneBoxes;
    m_pxBoneBoxes = pxBoxes;
    m_iNumBoneBoxes = iCount;
}

// The array must already be sorted by sound id, as Tolva_Hierarchy_FindSound needs; nothing here
// sorts it.
void Tolva_Hierarchy_Skin::SetSounds(Tolva_Hierarchy_Sound* pxSounds, int iCount)
{
    delete[] m_pxSounds;
    m_pxSounds = pxSounds;
    m_iNumSounds = iCount;
}

// pxLevel must not be null. Append levels from near to far, because GetDetailSkinFromDistance
// follows the chain in this order and stops at the first level not yet reached.
void Tolva_Hierarchy_Skin::AppendDetailLevel(Tolva_Hierarchy_Skin* pxLevel)
{
    Tolva_Hierarchy_Skin* pxLast = this;
    while (pxLast->m_pxNextLOD)
        pxLast = pxLast->m_pxNextLOD;
    pxLast->m_pxNextLOD = pxLevel;
    pxLevel->m_pxPrevLOD = pxLast;
}
