#pragma once
// Tolva_Hierarchy_Skin: a skeleton as the skin chunks ("HSKN", "HSKL",
// "HMPT", "HSBB", "HSND", "HSKE") load it: bones with their parents and rest
// pose, mirror bones, bone identifiers for matching clips of other skeletons,
// up to three bone detail levels, marker points, per-bone boxes, sounds, and
// a chain of detail-level skins that the root skin owns.
//
// Skins are made by the game (Tolva_Hierarchy_System::Project_AllocateSkin)
// and owned by the animation system (Tolva_Animation_System::GetSkin).
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Animation/Tolva_NameTree.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

struct Tolva_Hierarchy_Sound;
class Tolva_CollisionMesh;
class Tolva_Collision_CompoundProxy;
class Tolva_Collision_Object;

struct Tolva_Hierarchy_Skin_BoneLODLevel
{
    float m_fDistance = 100.0f;
    int m_iMaxBone = 0x7FFFFFFF; // highest bone index animated from this distance on
};

struct Tolva_Hierarchy_RestPose
{
    float m_afPosition[3];
    float m_afRotation[4]; // quaternion x, y, z, w; relative to the parent bone
};

struct Tolva_Hierarchy_Marker
{
    float m_afPosition[3];
    float m_afOrientation[9]; // 3×3, rows
    unsigned int m_uBone;
    unsigned int m_uNameHash;
};

struct Tolva_Hierarchy_BoneBox
{
    Tolva_Bounding_Box m_xBox;
    unsigned int m_uWord;
};

class Tolva_Hierarchy_Skin
{
public:
    static constexpr unsigned int kuNumBoneLODLevels = 3;

    Tolva_Hierarchy_Skin() = default;
    virtual ~Tolva_Hierarchy_Skin();
    Tolva_Hierarchy_Skin(Tolva_Hierarchy_Skin const&) = delete;
    Tolva_Hierarchy_Skin& operator=(Tolva_Hierarchy_Skin const&) = delete;

    // Sizes the per-bone arrays (none below one bone) and clamps the bone
    // detail levels to the last bone. False when memory ran out.
    bool Initialise(int iNumRecords, int iNumBones);
    // Each bone's model-space rest matrix (and its inverse) from its parent's,
    // bone 0 first. Parents out of range count as none.
    void CalculateRestPose();
    // With section boxes: the skin's box from each boxed bone's section box
    // turned and moved by its rest pose (from bone 1 when the skin is skinned
    // in model space), its radius, and the automatic collision box (made
    // when there is no collision object, kept in step while it is the
    // automatic one). Without section boxes nothing changes.
    void SetupBB();
    // How the collision object came about.
    enum CollisionKind : unsigned char
    {
        COLLISION_NONE = 0,
        COLLISION_AUTOMATIC_BOX = 1, // from the bounds, kept in step by SetupBB
        COLLISION_MESH = 2,
        COLLISION_GIVEN_BOX = 5,
    };
    CollisionKind GetCollisionKind() const { return m_eCollisionKind; }
    // The collision object's box, else the skin's own.
    Tolva_Bounding_Box GetCollisionBB() const;
    float GetBoundingRadius() const { return m_fBoundingRadius; }
    // Takes the root's bones (the detail-level chain and its own data stay).
    bool CopyFromRootSkin(Tolva_Hierarchy_Skin const* pxRoot);
    // Collision shapes, owned by the skin. SetCollisionBB keeps the box and
    // makes it the collision object; SetCollisionMesh makes the mesh the
    // collision object (either replaces the one before); a compound proxy
    // takes the collision object of the moment as its backup.
    void SetCollisionBB(Tolva_Bounding_Box const& rxBox);
    void SetCollisionMesh(Tolva_CollisionMesh* pxMesh);
    void SetCollisionCompoundProxy(Tolva_Collision_CompoundProxy* pxProxy);
    // The compound proxy when there is one, else the box or mesh; null
    // without either.
    Tolva_Collision_Object const* GetCollisionObject() const;
    Tolva_Collision_CompoundProxy const* GetCollisionCompoundProxy() const { return m_pxCompoundProxy; }
    // A bone section's collision mesh (owned; null when it has none). False,
    // with the mesh deleted, for a bone out of range or no memory.
    bool SetSectionMesh(int iBone, Tolva_CollisionMesh* pxMesh);
    Tolva_CollisionMesh const* GetSectionMesh(int iBone) const;
    void CalculateMaterialBasedFlags() {}
    // The bone's mirror partner; the bone itself without a table, outside
    // the skin or for a partner past the skin.
    virtual int GetMirroredBone(int iBone) const;
    // The same for reading a clip of uNumTracks tracks: a partner the clip
    // has no track for is the bone itself.
    int GetMirroredTrack(int iBone, unsigned int uNumTracks) const;
    // Reflects a sampled bone value (rotation x, y, z, w; position) in the
    // plane x = 0, except for a centre-line bone under some bone that has a
    // partner: its value already sits in its mirrored parent's frame.
    virtual void ApplyMirroring(int iBone, bool bDeltaClip, float* pfRotation, float* pfPosition) const;

    // Camera distance to the distance the detail rules use: d × zoom / the
    // graphics options' detail multiplier, so that zooming in through a
    // scope draws finer levels.
    static float GetEffectiveLODDistance(float fDistance);
    // The skin of the detail chain to draw at a camera distance; null when
    // culled (a cull distance of 0 or less never culls).
    Tolva_Hierarchy_Skin const* GetDetailSkinFromDistance(float fDistance) const;
    Tolva_Hierarchy_Skin* GetDetailSkinFromDistance(float fDistance);
    // At most iSteps links down the chain.
    Tolva_Hierarchy_Skin const* GetRelativeDetailSkin(int iSteps) const;
    // The highest bone to animate at a camera distance.
    int GetMaxLODBoneFromDistance(float fDistance) const;
    // Band 0 for a band past the last; setting one is then ignored.
    Tolva_Hierarchy_Skin_BoneLODLevel const& GetBoneLODLevel(unsigned int uBand) const;
    void SetBoneLODLevel(unsigned int uBand, Tolva_Hierarchy_Skin_BoneLODLevel const& rxLevel);
    // -1 for bone 0 and outside the skin.
    int GetParentBoneIndex(int iBone) const;
    // Bone names; false when the name is not known.
    bool GetBoneIndex(char const* szName, int& riIndex) const;
    Tolva_NameTree& GetBoneNameTree() { return m_xBoneNames; }
    // A sound property record for the sound id (see Tolva_Hierarchy_FindSound).
    Tolva_Hierarchy_Sound const* GetSoundPropertiesFromAnimSoundID(int iAnimSoundID) const;

    // Markers take ownership of the array; the name table is rebuilt.
    bool SetMarkers(Tolva_Hierarchy_Marker* pxMarkers, int iCount);
    int FindMarker(unsigned int uNameHash) const;
    // The marker in model space in the rest pose: a marker of bone -1 as
    // stored, else moved and turned by its bone's rest matrix (rows: the
    // bone's rotation times the marker's). False for a marker not found or
    // one whose bone is outside the skin. Either output may be null.
    bool GetMarkerPositionInRestPose(unsigned int uNameHash, float* pfPosition, float* pfOrientation) const;
    void SetBoneBoxes(Tolva_Hierarchy_BoneBox* pxBoxes, int iCount);
    void SetSounds(Tolva_Hierarchy_Sound* pxSounds, int iCount);
    // Appends a detail-level skin at the end of the chain (owned from then on).
    void AppendDetailLevel(Tolva_Hierarchy_Skin* pxLevel);

    unsigned int m_uNameHash = 0;
    int m_iNumRecords = 0;
    int m_iNumBones = 0;
    int* m_piParents = nullptr;
    Tolva_Hierarchy_RestPose* m_pxRestPose = nullptr;
    float (*m_pafRestMatrices)[2][16] = nullptr; // per bone: model-space rest matrix, its inverse
    unsigned int* m_puMirrorBones = nullptr;
    unsigned int m_uSkinFlags = 1;
    unsigned int m_uSkeletonID = 0;
    int* m_piBoneIDs = nullptr;
    float m_fDrawDistance = 0.0f;
    float m_fSkinFloat = 0.0f;
    Tolva_Hierarchy_Skin_BoneLODLevel m_axBoneLODs[kuNumBoneLODLevels];
    Tolva_Bounding_Box m_xCollisionBB;
    bool m_bHasCollisionBB = false;
    Tolva_Bounding_Box m_xBB; // of the per-bone boxes (SetupBB)

    Tolva_Hierarchy_Marker* m_pxMarkers = nullptr;
    int m_iNumMarkers = 0;
    Tolva_Collection_HashTable<unsigned int, int> m_xMarkerTable;
    Tolva_Hierarchy_BoneBox* m_pxBoneBoxes = nullptr;
    int m_iNumBoneBoxes = 0;
    Tolva_Hierarchy_Sound* m_pxSounds = nullptr;
    int m_iNumSounds = 0;

    // Detail levels: the next (coarser) skin and the one before it.
    Tolva_Hierarchy_Skin* m_pxNextLOD = nullptr;
    Tolva_Hierarchy_Skin* m_pxPrevLOD = nullptr;
    float m_fLODValue = 0.0f; // switch distance of a detail-level skin
    unsigned int m_uRenderPacketCount = 0;

    // The renderer's answers for this skin (one detail level), from its skin
    // record: strips (0 without a record), its non-zero material hashes
    // (at most uCapacity; answers how many), whether any passes the
    // predicate. Skins carry no texture (-1).
    unsigned int Platform_GetNumberOfRenderPackets() const;
    int Platform_GetTextureIndex() const { return -1; }
    unsigned int Platform_GetMaterials(unsigned int uCapacity, unsigned int* puOut) const;
    bool Platform_AnyMaterialMatchesProperty(bool (*pfnPredicate)(unsigned int)) const;

private:
    void ReleaseBones();
    void ReleaseCollision();

    Tolva_NameTree m_xBoneNames{Tolva_NameTree::COMPARE_IGNORING_EXTENSIONS};
    float m_fBoundingRadius = 0.0f;
    CollisionKind m_eCollisionKind = COLLISION_NONE;

    Tolva_Collision_Object* m_pxCollisionObject = nullptr;
    Tolva_Collision_CompoundProxy* m_pxCompoundProxy = nullptr;
    Tolva_CollisionMesh** m_ppxSectionMeshes = nullptr; // per bone, or null when no section has one
};
