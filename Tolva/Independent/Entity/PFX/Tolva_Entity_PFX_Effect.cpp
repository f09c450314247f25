/*
 * Stores, sends and plays a placed particle effect. The server half keeps position, orientation
 * and effect data, and moves them through a versioned record or a bit-packed create stream. The
 * client half reads that stream, starts the effect through Tolva_PFX_EffectHost and holds the
 * handle it gets back. Readers fill local copies and commit them at the end, so damaged input
 * leaves the effect data as it was. Create data has to be read before PostCreateInitialise, which
 * starts the effect according to the status that was read.
 */
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <cmath>

namespace Tolva_Entity_PFX_Effect_Local
{
namespace
{

// Starts from 0 so that the result is defined even if the unpacker leaves the value untouched.
float EffectUnpackFloat(Tolva_BitUnpacker& rxUnpacker)
{
    float f = 0.0f;
    rxUnpacker.UnpackFloat(f);
    return f;
}

// Reads a packed block behind its u32 length into aucBlock; false for a
// length above uCapacity or the bytes left (the sender's length is not
// trusted) or a block cut short.
bool EffectReadPackedBlock(Tolva_RecordReader& rxIn, unsigned char* pucBlock, uint32_t uCapacity, uint32_t& ruBytes)
{
    if (!rxIn.Read(ruBytes))
        return false;
    // Both limits are checked before any byte is copied: the first protects the caller's buffer,
    // the second the end of the stream.
    if (ruBytes > uCapacity || ruBytes > rxIn.GetRemaining())
    {
        rxIn.Fail();
        return false;
    }
    // Length 0 is a success that leaves pucBlock unwritten, so callers must test ruBytes before
    // unpacking.
    return ruBytes == 0 || rxIn.ReadBytes(pucBlock, ruBytes);
}

void EffectWritePacked(Tolva_Chunk_Stream& rxStream, Tolva_BitPacker const& rxPacker)
{
    unsigned int uBytes = 0;
    unsigned char const* const pucData = rxPacker.GetResult(uBytes);
    // A missing or overflowed block is sent as length 0 instead of as partial data. The receiver
    // then keeps the values it already has.
    if (pucData == nullptr || rxPacker.HasOverflowed())
        uBytes = 0;
    rxStream << uBytes;
    if (uBytes != 0)
        rxStream.Write(uBytes, pucData);
}
} // namespace
} // namespace Tolva_Entity_PFX_Effect_Local

using namespace Tolva_Entity_PFX_Effect_Local;

// ---------------------------------------------------------------------------

bool Tolva_PFX_VolumeRecord::ReadFromChunkStream(Tolva_PFX_Volume& rxVolume, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_PFX_Volume xVolume;
    if (!xIn.Read(xVolume.m_iType) || !xIn.Read(xVolume.m_uFlags))
        return false;
    // The number of shape values is not stored; it follows from the type, which therefore has to
    // be read first.
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(xVolume.m_iType); ++u)
        if (!xIn.Read(xVolume.m_afShape[u]))
            return false;
    // Copied out once complete, so a record cut short leaves the caller's volume untouched.
    rxVolume = xVolume;
    return true;
}

void Tolva_PFX_VolumeRecord::WriteToChunkStream(Tolva_PFX_Volume const& rxVolume, Tolva_Chunk_Stream& rxStream)
{
    rxStream << rxVolume.m_iType << rxVolume.m_uFlags;
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(rxVolume.m_iType); ++u)
        rxStream << rxVolume.m_afShape[u];
}

bool Tolva_PFX_VolumeRecord::ReadFromNetworkChunkStream(Tolva_PFX_Volume& rxVolume, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int32_t iType = 0;
    uint32_t uBytes = 0;
    unsigned char aucBlock[kuPackedBlockSize];
    if (!xIn.Read(iType) || !EffectReadPackedBlock(xIn, aucBlock, kuPackedBlockSize, uBytes))
        return false;
    // The type travels outside the packed block, so it is applied even when the block is empty.
    rxVolume.m_iType = iType;
    // An empty block leaves flags and shape as they were.
    if (uBytes == 0)
        return true;
    Tolva_BitUnpacker xUnpacker(aucBlock, uBytes);
    // The lowest flag bit comes first. Flags of 2 arrive as bits 0 and 1, and 0 | (1 << 1) gives 2
    // again. Any higher bits the volume held are cleared.
    uint32_t uFlags = xUnpacker.Unpack(1);
    uFlags |= xUnpacker.Unpack(1) << 1;
    rxVolume.m_uFlags = uFlags;
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(iType); ++u)
        rxVolume.m_afShape[u] = EffectUnpackFloat(xUnpacker);
    return true;
}

void Tolva_PFX_VolumeRecord::WriteToNetworkChunkStream(Tolva_PFX_Volume const& rxVolume, Tolva_Chunk_Stream& rxStream)
{
    rxStream << rxVolume.m_iType;
    Tolva_BitPacker xPacker(kuPackedBlockSize);
    // Just the two lowest flag bits are sent: flags of 6 pack as 0 and 1 and arrive as 2.
    xPacker.Pack(rxVolume.m_uFlags & 1u, 1);
    xPacker.Pack((rxVolume.m_uFlags >> 1) & 1u, 1);
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(rxVolume.m_iType); ++u)
        xPacker.PackFloat(rxVolume.m_afShape[u]);
    EffectWritePacked(rxStream, xPacker);
}

// ---------------------------------------------------------------------------

Tolva_Entity_PFX_Effect_Data& Tolva_Entity_PFX_Effect_Data::operator=(Tolva_Entity_PFX_Effect_Data const& rxOther)
{
    if (this == &rxOther)
        return *this;
    m_uEffectHash = rxOther.m_uEffectHash;
    m_xPlanePoint = rxOther.m_xPlanePoint;
    m_xPlaneNormal = rxOther.m_xPlaneNormal;
    m_xVolume = rxOther.m_xVolume;
    m_fRespawnDelayMin = rxOther.m_fRespawnDelayMin;
    m_fRespawnDelayMax = rxOther.m_fRespawnDelayMax;
    m_uFlags = rxOther.m_uFlags;
    // Each data object owns its own spline, so the contents are copied, not the pointer. A source
    // without a spline drops ours, an existing spline is overwritten in place, and otherwise a new
    // one is allocated.
    if (!rxOther.m_pxSpline)
        m_pxSpline.reset();
    else if (m_pxSpline)
        *m_pxSpline = *rxOther.m_pxSpline;
    else
        m_pxSpline = std::make_unique<Tolva_Spline<Tolva_Vector_3>>(*rxOther.m_pxSpline);
    return *this;
}

void Tolva_Entity_PFX_Effect_Data::SetDefaultPlane(Tolva_Vector_3 const& rxPosition)
{
    // Places the plane one unit above the effect, facing down. For a position of (3, 5, 2) the
    // point is (3, 6, 2) and the normal (0, -1, 0).
    m_xPlanePoint = rxPosition + Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    m_xPlaneNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
}

bool Tolva_Entity_PFX_Effect_Data::IsFinite() const
{
    if (!Tolva_IsFinite(m_xPlanePoint) || !Tolva_IsFinite(m_xPlaneNormal) || !std::isfinite(m_fRespawnDelayMin) ||
        !std::isfinite(m_fRespawnDelayMax))
        return false;
    // Checks the shape values that the type uses; the remaining entries of the array are not
    // looked at.
    for (unsigned int u = 0; u < Tolva_PFX_Volume::GetNumShapeValues(m_xVolume.m_iType); ++u)
        if (!std::isfinite(m_xVolume.m_afShape[u]))
            return false;
    return true;
}

bool Tolva_Entity_PFX_Effect_Data::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition,
                                                       Tolva_Matrix_3x3& rxOrientation)
{
    // Reads into fresh locals, so fields start from their defaults and a failure at any point
    // leaves this object, rxPosition and rxOrientation unchanged.
    Tolva_Entity_PFX_Effect_Data xData;
    Tolva_Vector_3 xPosition;
    uint32_t uOrientation = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        uint32_t uVersion = 0;
        if (!xIn.Read(uVersion))
            return false;
        // A later version returns true with nothing changed and the rest unread, so success does
        // not mean that the outputs were filled in.
        if (uVersion > kuVersion)
            return true;
        if (!xIn.Read(xData.m_uEffectHash) || !xIn.Read(xPosition) || !xIn.Read(uOrientation) || !xIn.Read(xData.m_xPlanePoint) ||
            !xIn.Read(xData.m_xPlaneNormal))
            return false;
    }
    // The volume record opens its own reader on the same stream, which is why the fields before
    // and after it sit in separate reader blocks.
    if (!Tolva_PFX_VolumeRecord::ReadFromChunkStream(xData.m_xVolume, rxStream))
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(xData.m_fRespawnDelayMin) || !xIn.Read(xData.m_fRespawnDelayMax) || !xIn.Read(xData.m_uFlags))
            return false;
    }
    // The flag is the sole sign that a spline follows. The writer clears it when it has no spline
    // to write.
    if (xData.m_uFlags & kuFlagSpline)
    {
        xData.m_pxSpline = std::make_unique<Tolva_Spline<Tolva_Vector_3>>();
        if (!xData.m_pxSpline->ReadFromChunkStream(rxStream))
            return false;
    }
    // Infinite or NaN values are refused before the commit, so they do not reach the effect even
    // when the record is complete.
    if (!Tolva_IsFinite(xPosition) || !xData.IsFinite())
        return false;
    rxPosition = xPosition;
    // Orientation is stored as one packed 32-bit quaternion and turned back into a matrix here.
    rxOrientation = Tolva_Comp_Quat_Fast(uOrientation).GetQuat().GetMatrix();
    *this = xData;
    return true;
}

void Tolva_Entity_PFX_Effect_Data::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxPosition,
                                                      Tolva_Matrix_3x3 const& rxOrientation) const
{
    // The flag is dropped from the written copy when there is no spline, and m_uFlags itself stays
    // as it is. This also guarantees that m_pxSpline is set wherever it is dereferenced below.
    uint32_t const uFlags = m_pxSpline ? m_uFlags : (m_uFlags & ~kuFlagSpline);
    rxStream << kuVersion << m_uEffectHash << rxPosition << Tolva_Comp_Quat_Fast(Tolva_Quat(rxOrientation)).GetPacked() << m_xPlanePoint
             << m_xPlaneNormal;
    Tolva_PFX_VolumeRecord::WriteToChunkStream(m_xVolume, rxStream);
    rxStream << m_fRespawnDelayMin << m_fRespawnDelayMax << uFlags;
    if (uFlags & kuFlagSpline)
        m_pxSpline->WriteToChunkStream(rxStream);
}

bool Tolva_Entity_PFX_Effect_Data::ReadFromNetworkChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3& rxPosition,
                                                              Tolva_Matrix_3x3& rxOrientation)
{
    // Starts from a copy of the current data, unlike the record reader, because an empty packed
    // block means that its fields keep their present values.
    Tolva_Entity_PFX_Effect_Data xData(*this);
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(xData.m_uEffectHash))
            return false;
    }
    if (!Tolva_PFX_VolumeRecord::ReadFromNetworkChunkStream(xData.m_xVolume, rxStream))
        return false;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(xData.m_uFlags))
            return false;
    }
    // The copy brought the old spline along. It is removed because the flags just received decide
    // whether there is one.
    xData.m_pxSpline.reset();
    if (xData.m_uFlags & kuFlagSpline)
    {
        xData.m_pxSpline = std::make_unique<Tolva_Spline<Tolva_Vector_3>>();
        if (!xData.m_pxSpline->ReadFromChunkStream(rxStream))
            return false;
    }
    // Preloaded with the caller's values, which go back unchanged if the packed block is empty.
    Tolva_Vector_3 xPosition = rxPosition;
    Tolva_Matrix_3x3 xOrientation = rxOrientation;
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned char aucBlock[kuPackedBlockSize];
        uint32_t uBytes = 0;
        if (!EffectReadPackedBlock(xIn, aucBlock, kuPackedBlockSize, uBytes))
            return false;
        if (uBytes != 0)
        {
            Tolva_BitUnpacker xUnpacker(aucBlock, uBytes);
            // Unpacking depends on the exact order used in WriteToNetworkChunkStream, as the bits
            // carry no field marks.
            Tolva_NetMsg_System::UncompressPosition(xPosition, xUnpacker);
            Tolva_Quat xQuat;
            xUnpacker.UnpackQuat(xQuat);
            xOrientation = xQuat.GetMatrix();
            Tolva_NetMsg_System::UncompressPosition(xData.m_xPlanePoint, xUnpacker);
            Tolva_NetMsg_System::UncompressPosition(xData.m_xPlaneNormal, xUnpacker);
            xData.m_fRespawnDelayMin = EffectUnpackFloat(xUnpacker);
            xData.m_fRespawnDelayMax = EffectUnpackFloat(xUnpacker);
        }
    }
    // The values come from the network, so they are checked for NaN and infinity before anything
    // is committed.
    if (!Tolva_IsFinite(xPosition) || !xData.IsFinite())
        return false;
    rxPosition = xPosition;
    rxOrientation = xOrientation;
    *this = xData;
    return true;
}

void Tolva_Entity_PFX_Effect_Data::WriteToNetworkChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxPosition,
                                                             Tolva_Matrix_3x3 const& rxOrientation) const
{
    // As in the record writer, the flag is sent only together with a real spline, so the receiver
    // does not try to read one that is missing.
    uint32_t const uFlags = m_pxSpline ? m_uFlags : (m_uFlags & ~kuFlagSpline);
    rxStream << m_uEffectHash;
    Tolva_PFX_VolumeRecord::WriteToNetworkChunkStream(m_xVolume, rxStream);
    rxStream << uFlags;
    if (uFlags & kuFlagSpline)
        m_pxSpline->WriteToChunkStream(rxStream);
    // Hash, volume, flags and spline go ahead of this block unpacked or in their own form. If the
    // block overflows, those still arrive while position, orientation, plane and delays are left
    // out together.
    Tolva_BitPacker xPacker(kuPackedBlockSize);
    Tolva_NetMsg_System::CompressPosition(rxPosition, xPacker);
    xPacker.PackQuat(Tolva_Quat(rxOrientation));
    Tolva_NetMsg_System::CompressPosition(m_xPlanePoint, xPacker);
    Tolva_NetMsg_System::CompressPosition(m_xPlaneNormal, xPacker);
    xPacker.PackFloat(m_fRespawnDelayMin);
    xPacker.PackFloat(m_fRespawnDelayMax);
    EffectWritePacked(rxStream, xPacker);
}

// ---------------------------------------------------------------------------

Tolva_EntityHashTable<Tolva_ServerEntity_PFX_Effect> Tolva_ServerEntity_PFX_Effect::s_xList(256);
Tolva_EntityHashTable<Tolva_ClientEntity_PFX_Effect> Tolva_ClientEntity_PFX_Effect::s_xList(256);

Tolva_ServerEntity_PFX_Effect::Tolva_ServerEntity_PFX_Effect(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    // The server half has no work per frame; what changes while the effect plays, such as its age,
    // is asked from the client half when needed.
    SetNeverUpdates(true);
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_PFX_Effect::~Tolva_ServerEntity_PFX_Effect() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_PFX_Effect::Create(unsigned int uGuid) { return new Tolva_ServerEntity_PFX_Effect(uGuid); }

Tolva_Entity_Server* Tolva_ServerEntity_PFX_Effect::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    auto* const pxEffect = new Tolva_ServerEntity_PFX_Effect(uGuid);
    // A damaged record still yields an entity, whose position, orientation and effect data keep
    // the values set at construction.
    pxEffect->ReadFromChunkStream(rxStream);
    return pxEffect;
}

void Tolva_ServerEntity_PFX_Effect::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_PFX_Effect::CreateFromCreateMessage, nullptr, true);
}

void Tolva_ServerEntity_PFX_Effect::InitialisePositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xPosition = rxPosition;
    m_xOrientation = rxOrientation;
    // Replaces any plane set earlier, so a custom plane has to be set after this call.
    m_xData.SetDefaultPlane(rxPosition);
}

float Tolva_ServerEntity_PFX_Effect::GetAge() const
{
    // The running effect belongs to the client half, which has the same guid. Without one the age
    // is 0.
    Tolva_ClientEntity_PFX_Effect const* const pxClient = Tolva_ClientEntity_PFX_Effect::s_xList.FindEntity(GetGuid(), true);
    return pxClient ? pxClient->GetAge() : 0.0f;
}

bool Tolva_ServerEntity_PFX_Effect::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPosition)
    {
        rxOut = m_xPosition;
        return true;
    }
    return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_PFX_Effect::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int32_t iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Particle effect %u: record cut short", GetGuid());
            return false;
        }
    }
    // The base class record is present from version 9 on; a version 8 record goes straight on to
    // the effect's fields.
    if (iVersion >= 9 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_Vector_3 xPosition = m_xPosition;
    Tolva_Matrix_3x3 xOrientation = m_xOrientation;
    Tolva_Entity_PFX_Effect_Data xData(m_xData);
    // A version below 8 takes neither branch: bOk stays true, nothing more is read, and the copies
    // of the current values go on to the fix-ups below.
    bool bOk = true;
    if (iVersion >= 10)
    {
        float fAge = 0.0f;
        bOk = xData.ReadFromChunkStream(rxStream, xPosition, xOrientation);
        if (bOk)
        {
            Tolva_RecordReader xIn(rxStream);
            // The age has to be present and finite for the record to count as whole, but it is not
            // kept.
            bOk = xIn.Read(fAge) && std::isfinite(fAge);
        }
    }
    else if (iVersion == 8 || iVersion == 9)
    {
        Tolva_RecordReader xIn(rxStream);
        uint32_t uOrientation = 0;
        uint32_t uUnused = 0;
        // Versions 8 and 9 store the fields loose and in their own order: position first, hash
        // third, volume last. One word between the plane normal and the delays is read just to
        // step over it.
        bOk = xIn.Read(xPosition) && xIn.Read(uOrientation) && xIn.Read(xData.m_uEffectHash) && xIn.Read(xData.m_xPlanePoint) &&
              xIn.Read(xData.m_xPlaneNormal) && xIn.Read(uUnused) && xIn.Read(xData.m_fRespawnDelayMin) &&
              xIn.Read(xData.m_fRespawnDelayMax) && xIn.Read(xData.m_uFlags);
        if (bOk)
        {
            xOrientation = Tolva_Comp_Quat_Fast(uOrientation).GetQuat().GetMatrix();
            // These records carry no spline.
            xData.m_uFlags &= ~Tolva_Entity_PFX_Effect_Data::kuFlagSpline;
            xData.m_pxSpline.reset();
            bOk = Tolva_PFX_VolumeRecord::ReadFromChunkStream(xData.m_xVolume, rxStream);
        }
        // This check is made here because the fields were read one by one; from version 10 on, the
        // data's own reader does it.
        bOk = bOk && Tolva_IsFinite(xPosition) && xData.IsFinite();
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Particle effect %u: damaged record (version %d)", GetGuid(), iVersion);
        return false;
    }
    // Runs after the base class record has been read, so for versions 9 and 10 the status set here
    // is the one that stands.
    if (iVersion <= 10)
    {
        // Old records kept the active status in the data flags; the status
        // callbacks are to run again with it.
        SetOwnStatusByte((xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagStartsActive) ? kStatusActive : 0);
        SetFlag(kFlagStatusInitialised, false);
    }
    if (iVersion <= 11)
    {
        Tolva_Vector_3 const xOffset = xData.m_xPlanePoint - xPosition;
        bool const bZeroNormal = xData.m_xPlaneNormal.x == 0.0f && xData.m_xPlaneNormal.y == 0.0f && xData.m_xPlaneNormal.z == 0.0f;
        // Up to version 11 a plane without a direction, or too far from the effect, is replaced by
        // the default one. Squared lengths are compared to avoid a square root: an offset of (3,
        // 4, 0) gives 25, tested against the square of the limit.
        if (bZeroNormal || xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z > kfMaxPlaneDistance * kfMaxPlaneDistance)
            xData.SetDefaultPlane(xPosition);
    }
    // From here on nothing can fail, so the three values change together.
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    m_xData = xData;
    return true;
}

void Tolva_ServerEntity_PFX_Effect::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xData.WriteToChunkStream(rxStream, m_xPosition, m_xOrientation);
    // An inactive effect is written with age 0 without asking the client half, whose GetAge would
    // answer 1 for an inactive effect.
    rxStream << (IsEntityActive() ? GetAge() : 0.0f);
}

void Tolva_ServerEntity_PFX_Effect::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // The two status bytes lead because the client reads them before the effect data: first the
    // entity's own, then the one from its template instance.
    rxStream << GetStatus() << GetTemplateInstanceStatus();
    m_xData.WriteToNetworkChunkStream(rxStream, m_xPosition, m_xOrientation);
    rxStream << (IsEntityActive() ? GetAge() : 0.0f);
}

// ---------------------------------------------------------------------------

void Tolva_PFX_Effect_PostCreateFunctor_ClientEntity::PostCreate(Tolva_PFX_Effect* pxEffect)
{
    // The host may hand over null, in which case there is nothing to set up.
    if (pxEffect)
        m_rxEntity.SetUpNewEffect(*pxEffect);
}

Tolva_ClientEntity_PFX_Effect::Tolva_ClientEntity_PFX_Effect(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_PFX_Effect::~Tolva_ClientEntity_PFX_Effect()
{
    // Calls the host directly, as the entity's status and timer no longer matter once it is being
    // destroyed.
    if (m_uEffectHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(m_uEffectHandle, true);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity* Tolva_ClientEntity_PFX_Effect::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || (pxMessage->usMsgID != 169 && pxMessage->usMsgID != 170))
        return nullptr;
    auto* const pxEffect = new Tolva_ClientEntity_PFX_Effect(pxMessage->uEntityGuid);
    // Message 169 fills the new entity from its create stream, while 170 falls through to the base
    // class handler. The entity is returned whatever the outcome.
    pxEffect->HandleMessage(pxMessage);
    return pxEffect;
}

bool Tolva_ClientEntity_PFX_Effect::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    // With this flag set, activate and deactivate messages are accepted but have no effect.
    // Destroy is obeyed regardless.
    bool const bIgnoreActivation = (m_xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagIgnoreActivation) != 0;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        StopEffect(true);
        SetAsDestroyed();
        return true;
    case kusMsgActivate:
    case kusMsgDeactivate:
        if (!bIgnoreActivation)
            Activate(pxMessage->usMsgID == kusMsgActivate);
        return true;
    case 169:
    {
        // Without data the stream has length 0, so the read stops at the first status byte and
        // reports it.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    default:
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    }
}

bool Tolva_ClientEntity_PFX_Effect::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Status ucOwn = 0;
    Status ucOutside = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(ucOwn) || !xIn.Read(ucOutside))
        {
            Tolva_CommandConsole::Printf("Particle effect %u: damaged create data", GetGuid());
            return false;
        }
    }
    // Seeded with the current values, which the network reader keeps for any part sent as an empty
    // block.
    Tolva_Entity_PFX_Effect_Data xData(m_xData);
    Tolva_Vector_3 xPosition = m_xPosition;
    Tolva_Matrix_3x3 xOrientation = m_xOrientation;
    float fStartAge = 0.0f;
    bool bOk = xData.ReadFromNetworkChunkStream(rxStream, xPosition, xOrientation);
    if (bOk)
    {
        Tolva_RecordReader xIn(rxStream);
        bOk = xIn.Read(fStartAge) && std::isfinite(fStartAge);
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Particle effect %u: damaged create data", GetGuid());
        return false;
    }
    m_xData = xData;
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    m_fStartAge = fStartAge;
    // The entity's own active bit survives only if the outside status is active too and the effect
    // does not ignore activation. An effect active in itself but inactive outside therefore starts
    // inactive.
    bool const bMayBeActive =
        (ucOutside & kStatusActive) != 0 && (m_xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagIgnoreActivation) == 0;
    Status ucStatus = bMayBeActive ? ucOwn : static_cast<Status>(ucOwn & ~kStatusActive);
    // Frozen works the other way round: it applies if either status has it.
    ucStatus = static_cast<Status>(ucStatus | (ucOutside & kStatusFrozen));
    SetOwnStatusByte(ucStatus);
    SetFlag(kFlagStatusInitialised, false);
    // Updates serve to respawn the effect, so one without a respawn delay stays off the list. The
    // status is compared as a whole, so an effect that is both active and frozen is not added
    // either.
    if (m_xData.m_fRespawnDelayMax != 0.0f && ucStatus == kStatusActive)
        AddToUpdateableList();
    return true;
}

void Tolva_ClientEntity_PFX_Effect::PostCreateInitialise()
{
    // Reading the create data only sets the status; the effect itself is started here.
    if (IsEntityActive())
        StartEffect();
}

void Tolva_ClientEntity_PFX_Effect::StartEffect()
{
    // One handle is held at a time, so the old effect is stopped and forgotten before a new one
    // replaces it. This also clears the active status, which is set again at the end.
    if (m_uEffectHandle != 0)
        StopEffect(true);
    m_fRespawnTimer = 0.0f;
    Tolva_PFX_Effect_Template const* const pxTemplate = Tolva_PFX_EffectHost::Get().GetEffectTemplate(m_xData.m_uEffectHash);
    if (m_fStartAge > 0.0f && m_xData.m_fRespawnDelayMax == 0.0f && pxTemplate)
    {
        // Age counts in whole runs of the effect. A repeating effect keeps the fraction, so 2.75
        // becomes 0.75, while a single run at 1 or more is already over.
        if (pxTemplate->m_uFlags & Tolva_PFX_EffectHost::kuTemplateFlagRepeats)
            m_fStartAge = std::fmod(m_fStartAge, 1.0f);
        else if (m_fStartAge >= 1.0f)
        {
            // It ran its course before this half was made.
            SetEntityActive(false);
            return;
        }
    }
    // Volume type 0 means no volume, which the host is told with null.
    m_uEffectHandle = CreateEffect(m_xPosition, m_xOrientation, m_xData.m_uEffectHash, m_xData.m_xVolume.m_iType != 0 ? &m_xData.m_xVolume : nullptr);
    SetEntityActive(true);
}

unsigned int Tolva_ClientEntity_PFX_Effect::CreateEffect(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                         unsigned int uHash, Tolva_PFX_Volume const* pxVolume)
{
    // The functor lives on this stack frame, so it serves only for the length of the Create call.
    // Through it SetUpNewEffect gets the effect object, where the caller receives just a handle.
    Tolva_PFX_Effect_PostCreateFunctor_ClientEntity xFunctor(*this);
    return Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uHash, pxVolume, kusCreateFlags, GetGuid(), &xFunctor);
}

void Tolva_ClientEntity_PFX_Effect::SetUpNewEffect(Tolva_PFX_Effect& rxEffect)
{
    rxEffect.SetCollisionPlane(m_xData.m_xPlanePoint, m_xData.m_xPlaneNormal);
    // The old render type is masked out first so that two types are never combined. If both flags
    // are set, the first one tested wins; if neither is, the effect keeps its own type.
    uint16_t const usKeep = static_cast<uint16_t>(rxEffect.GetFlags() & ~Tolva_PFX_Effect::kusRenderTypeMask);
    if (m_xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagRenderType2)
        rxEffect.SetFlags(static_cast<uint16_t>(usKeep | 0x2000u));
    else if (m_xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagRenderType4)
        rxEffect.SetFlags(static_cast<uint16_t>(usKeep | 0x4000u));
    // Passes a plain pointer; ownership of the spline stays with m_xData.
    if (m_xData.m_uFlags & Tolva_Entity_PFX_Effect_Data::kuFlagSpline)
        rxEffect.SetSpline(m_xData.m_pxSpline.get(), false);
    if (m_fStartAge > 0.0f)
    {
        // A respawning effect uses the start age merely as a sign to begin part-way, and draws a
        // random age instead. Respawns come through here too, so each draws afresh while the
        // stored age is above 0.
        if (m_xData.m_fRespawnDelayMax != 0.0f)
            m_fStartAge = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
        rxEffect.SetAge(m_fStartAge);
    }
}

void Tolva_ClientEntity_PFX_Effect::Update()
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    if (m_uEffectHandle != 0)
    {
        // The host no longer knowing the handle is how the end of an effect is noticed. The delay
        // is then drawn between the two limits: with 2, 6 and a random 0.25 it is 2 + 0.25 * 4 =
        // 3.
        if (rxHost.GetEffect(m_uEffectHandle) == nullptr)
        {
            m_uEffectHandle = 0;
            float const fU = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
            m_fRespawnTimer = m_xData.m_fRespawnDelayMin + fU * (m_xData.m_fRespawnDelayMax - m_xData.m_fRespawnDelayMin);
        }
        return;
    }
    // Reached only while no effect is held. A delay of 3 with steps of 0.5 starts the next effect
    // on the sixth update.
    m_fRespawnTimer -= Tolva_Timers::GetGameTime();
    if (m_fRespawnTimer <= 0.0f)
        StartEffect();
}

void Tolva_ClientEntity_PFX_Effect::Activate(bool bOn)
{
    Tolva_PFX_EffectHost& rxHost = Tolva_PFX_EffectHost::Get();
    // A handle can outlast its effect, so it counts as live only if the host still knows it. That
    // decides between resuming the same effect and creating a new one.
    bool const bLive = m_uEffectHandle != 0 && rxHost.GetEffect(m_uEffectHandle) != nullptr;
    if (bOn)
    {
        if (bLive)
            rxHost.StartEffect(m_uEffectHandle);
        else
            StartEffect();
        SetEntityActive(true);
        if (m_xData.m_fRespawnDelayMax != 0.0f)
            AddToUpdateableList();
        return;
    }
    // The handle is kept so that the same effect can be restarted.
    if (bLive)
        StopEffect(false);
    // StopEffect already does this for a live effect; the call covers the case where there was
    // none to stop.
    SetEntityActive(false);
}

void Tolva_ClientEntity_PFX_Effect::StopEffect(bool bForget)
{
    m_fRespawnTimer = 0.0f;
    SetEntityActive(false);
    if (m_uEffectHandle != 0)
    {
        // With bForget false the handle survives, which lets Activate restart the same effect.
        // With true the next start has to create a new one.
        Tolva_PFX_EffectHost::Get().StopEffect(m_uEffectHandle, bForget);
        if (bForget)
            m_uEffectHandle = 0;
    }
}

void Tolva_ClientEntity_PFX_Effect::SetPositionAndOrientation(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                              bool bFlag)
{
    // Stored as well as passed to the host, because StartEffect creates later effects from these
    // members.
    m_xPosition = rxPosition;
    m_xOrientation = rxOrientation;
    Tolva_PFX_EffectHost::Get().SetEffectPosition(m_uEffectHandle, rxPosition, rxOrientation, bFlag);
}

float Tolva_ClientEntity_PFX_Effect::GetAge() const
{
    // An inactive effect reports 1, the age of a finished run. An active one with no handle, such
    // as one waiting to respawn, reports 0.
    if (!IsEntityActive())
        return 1.0f;
    return m_uEffectHandle != 0 ? Tolva_PFX_EffectHost::Get().GetEffectAge(m_uEffectHandle) : 0.0f;
}
