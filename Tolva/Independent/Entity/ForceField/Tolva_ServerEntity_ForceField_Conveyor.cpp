/*
 * Turns a record of one velocity and a list of oriented boxes into conveyor force fields in the
 * physics world, one field per box, for a server and a client half of the same entity. The server
 * half reads the record, rebuilds its fields and writes the same volume data to the save stream
 * and the client create stream. The client half is built from the create message, and only where
 * no project server message handler exists in the process. Both keep their data in a
 * Tolva_ForceField_ConveyorVolumes, which owns the fields. Fields take their values when they are
 * made, so the data must be read first.
 */
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <new>
#include <vector>

namespace Tolva_ServerEntity_ForceField_Conveyor_Local
{
namespace
{
// Ten four-byte values per volume in the stream: six box bounds and the four quaternion
// components, as Write puts them out.
constexpr unsigned int kuVolumeBytes = 10 * 4;

// The Euler angles of the orientation whose forward direction is the
// velocity; the stored angles stay when the velocity gives no direction.
void OrientationFromVelocity(const Tolva_Vector_3& rxVelocity, Tolva_Euler_3& rxOrientation)
{
    Tolva_Matrix_3x3 xMatrix;
    Tolva_Maths::OrientationFromDirection(xMatrix, rxVelocity);
    const Tolva_Euler_3 xAngles(xMatrix);
    // The finite test catches a velocity without a usable direction: angles that come out as NaN
    // or infinity are dropped before they can reach rxOrientation.
    if (Tolva_IsFinite(xAngles))
        rxOrientation = xAngles;
}
} // namespace
} // namespace Tolva_ServerEntity_ForceField_Conveyor_Local

// Replaces the velocity, angles and volumes from the stream, or returns false after a console
// line. Fields are not built here; that is left to the caller.
bool Tolva_ForceField_ConveyorVolumes::Read(Tolva_RecordReader& rxIn, unsigned int uEntityGuid)
{
    using namespace Tolva_ServerEntity_ForceField_Conveyor_Local;
    float afVelocity[3] = {};
    Tolva_Euler_3 xOrientation;
    unsigned int uCount = 0;
    // The count is checked against the bytes left before it sizes anything: a count of 3 needs 120
    // more bytes, and a corrupt huge count fails here instead of asking for the memory.
    if (!rxIn.Read(afVelocity) || !rxIn.Read(xOrientation.x) || !rxIn.Read(xOrientation.y) ||
        !rxIn.Read(xOrientation.z) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuVolumeBytes))
    {
        Tolva_CommandConsole::Printf("Conveyor %u: record cut short", uEntityGuid);
        return false;
    }
    // The volumes go into a temporary list first, so a record that ends halfway through them
    // leaves the current velocity, angles, volumes and fields as they were.
    std::vector<Volume> xVolumes(uCount);
    for (Volume& rxVolume : xVolumes)
    {
        Tolva_Bounding_Box& rxBox = rxVolume.xBox;
        if (!rxIn.Read(rxBox.minX) || !rxIn.Read(rxBox.maxX) || !rxIn.Read(rxBox.minY) || !rxIn.Read(rxBox.maxY) ||
            !rxIn.Read(rxBox.minZ) || !rxIn.Read(rxBox.maxZ) || !rxIn.Read(rxVolume.xOrientation))
        {
            Tolva_CommandConsole::Printf("Conveyor %u: record cut short", uEntityGuid);
            return false;
        }
    }
    if (uCount != m_uVolumeCount || !m_pxVolumes)
    {
        // The fields point at nothing of the old array, but they were made
        // from it: a new array means new fields.
        DestroyPhysicsFields();
        // The fields had to go before the count changes, because DestroyPhysicsFields walks
        // m_uVolumeCount slots: with the count already lowered from 5 to 2, three fields would
        // never be deleted.
        m_pxVolumes.reset(uCount ? new (std::nothrow) Volume[uCount] : nullptr);
        if (uCount && !m_pxVolumes)
        {
            Tolva_CommandConsole::Printf("Conveyor %u: no memory for %u volumes", uEntityGuid, uCount);
            // A zero count keeps the loops over the volumes away from the null array.
            m_uVolumeCount = 0;
            return false;
        }
        m_uVolumeCount = uCount;
    }
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxVolumes[u] = xVolumes[u];
    m_xVelocity = Tolva_Vector_3(afVelocity[0], afVelocity[1], afVelocity[2]);
    m_xOrientation = xOrientation;
    return true;
}

// The order must match Read, with min and max paired axis by axis. Two volumes take 28 bytes for
// velocity, angles and count, then 80 for the boxes, 108 in all.
void Tolva_ForceField_ConveyorVolumes::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_xVelocity.x << m_xVelocity.y << m_xVelocity.z;
    rxStream << m_xOrientation.x << m_xOrientation.y << m_xOrientation.z << m_uVolumeCount;
    for (unsigned int u = 0; u < m_uVolumeCount; ++u)
    {
        const Volume& rxVolume = m_pxVolumes[u];
        const Tolva_Bounding_Box& rxBox = rxVolume.xBox;
        rxStream << rxBox.minX << rxBox.maxX << rxBox.minY << rxBox.maxY << rxBox.minZ << rxBox.maxZ;
        rxStream << rxVolume.xOrientation.x << rxVolume.xOrientation.y << rxVolume.xOrientation.z
                 << rxVolume.xOrientation.w;
    }
}

// Does nothing while a field array exists, so changed volumes only reach the physics world after
// DestroyPhysicsFields.
void Tolva_ForceField_ConveyorVolumes::CreatePhysicsFields(const Tolva_Vector_3& rxEntityPosition, bool bActive)
{
    if (m_pxFields)
        return;
    // The trailing parentheses start each slot as null, which the delete loop and SetFieldsActive
    // both tolerate.
    m_pxFields.reset(new (std::nothrow) Tolva_Physics_ForceField_Conveyor*[m_uVolumeCount]());
    if (!m_pxFields)
        return;
    const Tolva_AVector3 xVelocity(m_xVelocity);
    for (unsigned int u = 0; u < m_uVolumeCount; ++u)
    {
        const Volume& rxVolume = m_pxVolumes[u];
        Tolva_OBB xBox;
        xBox.halfExtents = Tolva_AVector3(rxVolume.xBox.GetHalfExtents());
        // Boxes are stored relative to the entity. With the entity at x = 10 and a box from -1 to
        // 3, the centre is 1 and the field sits at x = 11 with a half extent of 2. Only the
        // position is added; the turn comes from the volume's own quaternion.
        xBox.centre = Tolva_AVector3(rxEntityPosition + rxVolume.xBox.GetCentre());
        Tolva_AMatrix3x3 xRows;
        rxVolume.xOrientation.ToMatrix(xRows);
        for (int i = 0; i < 3; ++i)
            xBox.axes[i] = xRows.row[i];
        Tolva_Physics_ForceField_Conveyor* const pxField = new Tolva_Physics_ForceField_Conveyor(xVelocity, xBox);
        pxField->SetOwner(this);
        pxField->SetActive(bActive);
        m_pxFields[u] = pxField;
    }
}

// Slots emptied by ReleaseForceField are null, and deleting null is harmless. Afterwards
// CreatePhysicsFields can build again.
void Tolva_ForceField_ConveyorVolumes::DestroyPhysicsFields()
{
    if (!m_pxFields)
        return;
    for (unsigned int u = 0; u < m_uVolumeCount; ++u)
        delete m_pxFields[u];
    m_pxFields.reset();
}

void Tolva_ForceField_ConveyorVolumes::SetFieldsActive(bool bActive)
{
    if (!m_pxFields)
        return;
    for (unsigned int u = 0; u < m_uVolumeCount; ++u)
        if (m_pxFields[u])
            m_pxFields[u]->SetActive(bActive);
}

// Forgets a field without deleting it, so that DestroyPhysicsFields will not delete it again and
// SetFieldsActive skips its slot.
void Tolva_ForceField_ConveyorVolumes::ReleaseForceField(Tolva_Physics_ForceField* pxField)
{
    if (!m_pxFields)
        return;
    for (unsigned int u = 0; u < m_uVolumeCount; ++u)
        if (m_pxFields[u] == pxField)
            m_pxFields[u] = nullptr;
}

Tolva_EntityHashTable<Tolva_ServerEntity_ForceField_Conveyor> Tolva_ServerEntity_ForceField_Conveyor::s_xList(16);
Tolva_EntityHashTable<Tolva_ClientEntity_ForceField_Conveyor> Tolva_ClientEntity_ForceField_Conveyor::s_xList(16);

Tolva_ServerEntity_ForceField_Conveyor::Tolva_ServerEntity_ForceField_Conveyor(unsigned int uGuid)
    : Tolva_ServerEntity_ActivatableWithPosition(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_ForceField_Conveyor::~Tolva_ServerEntity_ForceField_Conveyor()
{
    DestroyPhysicsFields();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_ForceField_Conveyor::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_ForceField_Conveyor(uGuid);
}

void Tolva_ServerEntity_ForceField_Conveyor::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_ForceField_Conveyor::CreateFromCreateMessage,
                                                           nullptr, false);
}

bool Tolva_ServerEntity_ForceField_Conveyor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Conveyor %u: record cut short", GetGuid());
        return false;
    }
    // A newer record counts as success but nothing after the version is read, not even the base
    // class part, and no fields are built.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Conveyor %u: record version %u not known; not read", GetGuid(), uVersion);
        return true;
    }
    if (!Tolva_ServerEntity_ActivatableWithPosition::ReadFromChunkStream(rxStream))
        return false;
    // The base class read from the stream directly, so the reader has to catch up with the new
    // position before the volumes are read through it.
    xIn.Resync();
    if (!m_xVolumes.Read(xIn, GetGuid()))
        return false;
    // Version 0 records have the same layout, but their stored angles are replaced by ones worked
    // out from the velocity.
    if (uVersion == 0)
    {
        Tolva_Euler_3 xOrientation = m_xVolumes.GetOrientation();
        Tolva_ServerEntity_ForceField_Conveyor_Local::OrientationFromVelocity(m_xVolumes.GetVelocity(), xOrientation);
        m_xVolumes.SetOrientation(xOrientation);
    }
    // A second read of a live conveyor must not leave its first fields
    // behind in the physics world.
    DestroyPhysicsFields();
    CreatePhysicsFields();
    return true;
}

void Tolva_ServerEntity_ForceField_Conveyor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_ActivatableWithPosition::WriteToChunkStream(rxStream);
    m_xVolumes.Write(rxStream);
}

// Differs from the save record in its version number and base class part; the volume data is
// identical, so Read serves both.
void Tolva_ServerEntity_ForceField_Conveyor::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    rxStream << kuCreateStreamVersion;
    Tolva_ServerEntity_ActivatableWithPosition::WriteToClientCreateStream(rxStream);
    m_xVolumes.Write(rxStream);
}

Tolva_ClientEntity_ForceField_Conveyor::Tolva_ClientEntity_ForceField_Conveyor(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_ActivatableWithPosition(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_ForceField_Conveyor::~Tolva_ClientEntity_ForceField_Conveyor()
{
    m_xVolumes.DestroyPhysicsFields();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity* Tolva_ClientEntity_ForceField_Conveyor::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    // The server half's fields act on this machine already.
    if (pxMessage == nullptr || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload ||
        Tolva_Network::GetProjectServerMessageHandler() != nullptr)
        return nullptr;
    auto* const pxConveyor =
        new Tolva_ClientEntity_ForceField_Conveyor(Tolva_ServerEntity_ForceField_Conveyor::kusClassID, pxMessage->uEntityGuid);
    // The result is not looked at: a payload that cannot be read still gives an entity, but one
    // without fields.
    pxConveyor->HandleMessage(pxMessage);
    return pxConveyor;
}

bool Tolva_ClientEntity_ForceField_Conveyor::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_ClientEntity_ActivatableWithPosition::HandleMessage(pxMessage);
    // Without a data pointer the stream is given size 0, whatever uDataSize says.
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    if (ReadFromClientCreateStream(xStream) && !m_xVolumes.HasPhysicsFields())
        m_xVolumes.CreatePhysicsFields(GetPosition(), IsEntityActive());
    return true;
}

bool Tolva_ClientEntity_ForceField_Conveyor::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Conveyor %u: create data cut short", GetGuid());
        return false;
    }
    if (!Tolva_ClientEntity_ActivatableWithPosition::ReadFromClientCreateStream(rxStream))
        return false;
    // As on the server, the reader must catch up after the base class has used the stream.
    xIn.Resync();
    return m_xVolumes.Read(xIn, GetGuid());
}
