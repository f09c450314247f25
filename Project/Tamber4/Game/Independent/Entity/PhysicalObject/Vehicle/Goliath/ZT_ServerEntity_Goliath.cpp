/*
 * Lets a vehicle without seats answer for an operator who stands outside it and is known by guid
 * alone. The guid sits in m_xGoliath and is looked up again at each use, so an operator who is
 * gone is simply not found. Activation and deactivation pass through TellOperator, and Update
 * refreshes the search flag after the vehicle's own update. Saving writes m_xGoliath behind the
 * vehicle's record, and loading fills a copy that replaces it once every read has succeeded.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

bool ZT_ServerVehicle_Goliath::HandleMessage(Tolva_Message const* pxMessage)
{
    // These two messages end here: true reports them handled, and the vehicle's handler does not
    // see them.
    if (pxMessage && (pxMessage->usMsgID == 0x80A1 || pxMessage->usMsgID == 0x80A2))
        return true;
    return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
}

bool ZT_ServerVehicle_Goliath::IsDriverDead() const
{
    unsigned int const uOperator = m_xGoliath.uOperator;
    ZT_ServerEntity_Actor const* const pxOperator = uOperator == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uOperator);
    return !pxOperator || pxOperator->GetHealth() <= 0.0f;
}

void ZT_ServerVehicle_Goliath::Update()
{
    ZT_ServerEntity_Vehicle::Update();
    if (IsDestroyedVehicle())
        return;
    // Recomputed on each update, so a loaded value lasts until the first one; without a brain it
    // becomes false. A destroyed vehicle returns above and keeps its last value.
    m_xGoliath.bSearchingForThreat = GetBrain() && ZT_Vehicle_Neighbours::Get().BrainShouldSearchForThreat(*this);
}

void ZT_ServerVehicle_Goliath::TellOperator(unsigned short usMsgID) const
{
    unsigned int const uOperator = m_xGoliath.uOperator;
    if (uOperator == kuNoGuid || !ZT_ServerEntity_Actor::FindActor(uOperator))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uOperator;
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ServerVehicle_Goliath::OnEntityActivate()
{
    ZT_ServerEntity_Vehicle::OnEntityActivate();
    TellOperator(kusMsgEngineActivate);
}

void ZT_ServerVehicle_Goliath::OnEntityDeactivate()
{
    // Mirror of activation: the operator is told before the vehicle's own deactivation runs,
    // whereas OnEntityActivate tells him after the vehicle's own activation.
    TellOperator(kusMsgEngineDeactivate);
    ZT_ServerEntity_Vehicle::OnEntityDeactivate();
}

void ZT_ServerVehicle_Goliath::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    GoliathSaved const& s = m_xGoliath;
    rxStream << kuGoliathRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    rxStream << s.bStopForThreat << s.bSearchingForThreat << s.xMoveVector << s.auMoveGuids[0] << s.auMoveGuids[1] << s.fMoveValue
             << s.auMoveWords[0] << s.auMoveWords[1] << s.fMoveValue2 << s.uOperator;
}

bool ZT_ServerVehicle_Goliath::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Goliath %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuGoliathRecordVersion)
    {
        Tolva_CommandConsole::Printf("Goliath %u: record version %u unknown; Goliath unchanged\n", GetGuid(), uVersion);
        return false;
    }
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    GoliathSaved s = m_xGoliath;
    // The chain is the stream order and stops at the first failed read. A test such as uVersion >=
    // 3 passes without touching the stream.
    bool const bOk = xIn.ReadBool(s.bStopForThreat) && xIn.ReadBool(s.bSearchingForThreat) && (uVersion >= 3 || xIn.Skip(30)) &&
                     xIn.Read(s.xMoveVector) && xIn.Read(s.auMoveGuids[0]) && xIn.Read(s.auMoveGuids[1]) && xIn.Read(s.fMoveValue) &&
                     xIn.Read(s.auMoveWords[0]) && xIn.Read(s.auMoveWords[1]) && xIn.Read(s.fMoveValue2) &&
                     (uVersion < 2 || xIn.Read(s.uOperator));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Goliath %u: version %u fields cut short; Goliath's own fields unchanged\n", GetGuid(), uVersion);
        return false;
    }
    // s began as a copy of the present state, so without this a version 1 record would leave the
    // operator from before the load in place.
    if (uVersion < 2)
        s.uOperator = kuNoGuid;
    m_xGoliath = s;
    return true;
}
