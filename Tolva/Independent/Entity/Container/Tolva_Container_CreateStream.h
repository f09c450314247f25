#pragma once
// The create stream of a container (the variable part of message 169, after
// its 52-byte header) and the per-part value records that travel in it and
// in the server tree's save records.
//
// Writing (server): a stream of at most kuMaxSize bytes with a record
// counter; every record written with << adds 1, so a fill pass can be
// counted by resetting the counter first. A record that would pass the end
// is refused whole (nothing is written, the counter is unchanged, and
// WasRefused() answers true); the stream never grows past the limit.
// Reading (client): a bounded view over received bytes; Read and >> fail
// (IsOk false) instead of reading past the end.
//
// Record layouts (little-endian; Vector3 three f32, Quat x, y, z, w):
//   physics   u32 id, Vector3 position, Quat orientation        (32)
//   float     u32 id, f32 value                                 (8)
//   shared    u32 id, Quat, Vector3, Vector3                    (44)
//   override  u32 id, u32 flags, 8 x u32 hashes                 (40)
//   forced    u32 id                                            (4)
//
// Threads: one thread at a time per stream.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <type_traits>

struct Tolva_Container_PosOrient
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
};

// A stored rigid-body pose with its velocities and the engine frame it was
// stored on.
struct Tolva_Container_PosOrientVel
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xLinearVelocity;
    Tolva_Vector_3 xAngularVelocity;
    unsigned int uFrameNumber = 0;
};

struct Tolva_Container_PhysicsParam
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    unsigned int uUniqueID = 0xFFFFFFFFu;
};

struct Tolva_Container_FloatParam
{
    unsigned int uUniqueID = 0xFFFFFFFFu;
    float fValue = 0.0f;
};

struct Tolva_Container_ForcedOffInstanceParam
{
    unsigned int uUniqueID = 0xFFFFFFFFu;
};

// A client collection's cached shared-mesh data.
struct Tolva_Container_SharedMeshCachedData
{
    unsigned int uUniqueID = 0xFFFFFFFFu;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xFirst;
    Tolva_Vector_3 xSecond;
};

// Payload of message 212 and the create stream's override records.
struct Tolva_Message_Container_OverrideState
{
    unsigned int uUniqueID = 0;
    unsigned int uOverrideFlags = 0;
    unsigned int auStateHashes[8] = {};
};
static_assert(sizeof(Tolva_Message_Container_OverrideState) == 40);

class Tolva_Container_Create_Stream : public Tolva_Chunk_Memory_Stream
{
public:
    static constexpr unsigned int kuClassHash = Tolva_GetHashID("Tolva_Container_Create_Stream");
    static constexpr unsigned int kuMaxSize = 16384;

    // A stream to write into.
    Tolva_Container_Create_Stream() : Tolva_Chunk_Memory_Stream(kuMaxSize) {}
    // A bounded view over received bytes.
    Tolva_Container_Create_Stream(unsigned char const* pucData, unsigned int uSize)
        : Tolva_Chunk_Memory_Stream(static_cast<void const*>(pucData), uSize)
    {
    }
    unsigned int GetStreamType() const override { return kuClassHash; }

    using Tolva_Chunk_Memory_Stream::Read;
    template <class T>
    bool Read(T& rxValue)
    {
        static_assert(std::is_trivially_copyable_v<T>, "plain values only");
        if (!m_bOk || sizeof(T) > GetBytesLeft() || Tolva_Chunk_Memory_Stream::Read(sizeof(T), &rxValue) != sizeof(T))
        {
            m_bOk = false;
            return false;
        }
        return true;
    }
    bool HasRoomFor(unsigned int uCount, unsigned int uBytesEach) const
    {
        return static_cast<unsigned long long>(uCount) * uBytesEach <= GetBytesLeft();
    }
    bool IsOk() const { return m_bOk; }

    // Writing: whether uBytes more fit below the limit; a record that does
    // not is refused.
    bool HasRoomToWrite(unsigned int uBytes) const { return GetPosition() <= kuMaxSize && uBytes <= kuMaxSize - GetPosition(); }
    bool WasRefused() const { return m_bRefused; }
    void Refuse() { m_bRefused = true; }
    unsigned int GetRecordCount() const { return m_uRecords; }
    void ResetRecordCount() { m_uRecords = 0; }
    void CountRecord() { ++m_uRecords; }
    // Back to an empty stream for the next message (the buffer is kept).
    void RewindForWriting()
    {
        SetPosition(0);
        m_uRecords = 0;
        m_bRefused = false;
    }

private:
    unsigned int m_uRecords = 0;
    bool m_bOk = true;
    bool m_bRefused = false;
};

// Records in and out; each << counts one record.
Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_PhysicsParam const& rxParam);
Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_FloatParam const& rxParam);
Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_SharedMeshCachedData const& rxData);
Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_OverrideState const& rxState);
Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_ForcedOffInstanceParam const& rxParam);
Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_PhysicsParam& rxParam);
Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_FloatParam& rxParam);
Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_SharedMeshCachedData& rxData);
Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_OverrideState& rxState);
Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_ForcedOffInstanceParam& rxParam);
