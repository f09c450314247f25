#pragma once
// ZT_ServerEntity_SoundMasker (class 0x8014): a placed marker that stops the
// AI from hearing chosen kinds of sound in a place. It holds either a shape
// (its volume group, with bUseVolume) or a radius round its position, may
// follow another entity (uAttachGuid, each update), and masks the sound
// types its flag word names (DoesMaskSound; bit 0 every type but 0x1000D,
// which no masker masks).
//
// Transient masks are short-lived spheres the AI's sound registration drops
// where loud sounds happen; they mask every sound there except types 4,
// 0x10004, 0x1000D, 0x1001B, 0x1001F and 0x10020. Their radius and life come
// from the current difficulty (ZT_Settings::GetDifficulty()). The list is
// locked (the hearing sense asks from workers), holds at most 64 (a new one
// pushes out the oldest) and is emptied with the AI's level reset
// (ClearTransientMasks); an expired entry goes when a walk meets it.
//
//   if (ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(xAt, uType)) return;   // not heard
//
// Record: the node's record, u32 version 0, the volume group's record, i32
// volume count, bool use-volume, f32 radius, u32 attach guid, i32 flags.
// Another version, a record cut short or a radius that is not finite is
// refused with a console line and leaves the masker as it was.
//
// The masking question walks a packed table of the maskers' centres, radii
// and flags (refreshed by every setter, the record and each update), not
// the entities themselves.
//
// Threads: the maskers are made, changed and updated on the main thread;
// ShouldMaskSoundType, Contains and the transient masks may be asked from
// AI workers.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

#include <memory>

class Tolva_VolumeGroup;

class ZT_ServerEntity_SoundMasker final : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 0x8014;
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaskEverything = 1u << 0;
    static constexpr unsigned int kuNeverMaskedType = 0x1000D;
    static constexpr unsigned int kuMaxTransientMasks = 64;

    struct TransientMask
    {
        Tolva_Vector_3 xCentre;
        float fRadius = 0.0f;
        float fExpiry = 0.0f;  // local scaled time
    };

    ZT_ServerEntity_SoundMasker(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_SoundMasker() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Follows the attached entity while active.
    void Update() override;

    // Whether the flag word masks the sound type.
    bool DoesMaskSound(unsigned int uType) const { return MaskFlagsFor(uType) & m_uMaskFlags; }
    // The volume (with bUseVolume) or the radius holds the position.
    bool Contains(Tolva_Vector_3 const& rxPosition) const override;

    Tolva_VolumeGroup& GetVolumeGroup() { return *m_pxVolumeGroup; }
    void SetUseVolume(bool bUse);
    void SetRadius(float fRadius);
    // The node's position, kept in the maskers' packed table as well.
    void SetPosition(Tolva_Vector_3 const& rxPosition);
    float GetRadius() const { return m_fRadius; }
    void SetAttachGuid(unsigned int uGuid) { m_uAttachGuid = uGuid; }
    unsigned int GetMaskFlags() const { return m_uMaskFlags; }
    void SetMaskFlags(unsigned int uFlags);

    // The flag bits that mask the sound type (bit 0 for every type but
    // 0x1000D, plus the type's own bit when it has one).
    static unsigned int MaskFlagsFor(unsigned int uType);
    // Some active masker masks the type at the position, else a live
    // transient mask holds it (for the types transient masks mask).
    static bool ShouldMaskSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType);
    // The active masker of the guid when it holds the position, else the
    // first active one (in the order they were made) that does; null when none.
    static ZT_ServerEntity_SoundMasker* GetVolumeThatContainsPosition(Tolva_Vector_3 const& rxPosition, unsigned int uGuid);
    static ZT_ServerEntity_SoundMasker* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

    // A mask of the difficulty's radius living the difficulty's duration
    // (nothing for a duration of 0 or less).
    static void AddTransientMask(Tolva_Vector_3 const& rxPosition);
    static void AddTransientMask(Tolva_Vector_3 const& rxPosition, float fRadius, float fDuration);
    static bool IsPositionInTransientMask(Tolva_Vector_3 const& rxPosition);
    // Whether any masker or transient mask is held (an expired one until a
    // question drops it): without one no position is masked.
    static bool AreThereAnyMasks();
    static unsigned int GetNumTransientMasks();
    static void ClearTransientMasks();
    // Whether transient masks can mask the sound type.
    static bool IsTransientMaskable(unsigned int uType);

    void RenderDebugInfo() const {}

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_SoundMasker> s_xList;

    // Copies what the masking question reads (position, radius, flags, the
    // volume switch) into the packed table it walks.
    void RefreshShape();

    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumeGroup;
    int m_iVolumeCount = 0;
    bool m_bUseVolume = false;
    float m_fRadius = 1.0f;
    unsigned int m_uAttachGuid = kuNoGuid;
    unsigned int m_uMaskFlags = 0;
};
