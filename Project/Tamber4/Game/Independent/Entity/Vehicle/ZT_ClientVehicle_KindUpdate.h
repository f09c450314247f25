#pragma once
// What the client vehicle kinds share in taking their own fields: the kind's
// record copied out of a client update (message 168) that is long enough to
// hold it, the turret pair of their create streams, and the equipment sync
// words handed to an equipment set.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>

namespace ZT_ClientVehicle_KindUpdate
{
// The record of a 168 message; false (nothing copied) for another message
// or a payload too short for the kind's record (the common part is the
// base's to take or refuse).
template <class Record>
bool CopyRecord(Tolva_Message const& rxMessage, Record& rxOut)
{
    if (rxMessage.usMsgID != ZT_Message_Vehicle_ClientUpdate::kusMsgID || !rxMessage.pData || rxMessage.uDataSize < sizeof(Record))
        return false;
    std::memcpy(static_cast<void*>(&rxOut), rxMessage.pData, sizeof(Record));
    return true;
}

// A received direction that is not a number keeps the last one.
inline void TakeDirection(Tolva_Vector_3& rxField, Tolva_Vector_3 const& xReceived)
{
    if (std::isfinite(xReceived.x) && std::isfinite(xReceived.y) && std::isfinite(xReceived.z))
        rxField = xReceived;
}

// A record's steering part: the movement angle when finite, the target turn
// direction and the brain's velocity when finite.
template <class Steering>
void TakeSteering(Steering const& rxIn, float& rfMovementAngle, Tolva_Vector_3& rxTurnDirection, Tolva_Vector_3& rxVelocity)
{
    if (std::isfinite(rxIn.fMovementAngle))
        rfMovementAngle = rxIn.fMovementAngle;
    TakeDirection(rxTurnDirection, rxIn.xTargetTurnDirection);
    TakeDirection(rxVelocity, rxIn.xBrainVelocity);
}

// A record's turret animation part: its end time when finite and its side.
template <class TurretAnim>
void TakeTurretAnim(TurretAnim const& rxIn, float& rfEndTime, bool& rbTurnsLeft)
{
    if (std::isfinite(rxIn.fTime))
        rfEndTime = rxIn.fTime;
    rbTurnsLeft = rxIn.uLeft != 0;
}

inline void TakeSync(ZT_Equipment_Interface& rxEquipment, ZT_Message_Vehicle_SyncWord const& rxWord)
{
    ZT_Equipment_SyncData xData;
    xData.m_uOnHandHash = rxWord.uLow;
    xData.m_uOnHandState = rxWord.uHigh;
    rxEquipment.SetSyncDataIncoming(xData);
}

// The turret pair after the vehicle's create stream (float end time, bool
// turns left); false with a console line when cut short.
inline bool ReadTurretPair(Tolva_Chunk_Stream& rxStream, unsigned int uGuid, float& rfEndTime, bool& rbLeft, bool* pbFlag = nullptr)
{
    Tolva_RecordReader xIn(rxStream);
    float fEndTime = 0.0f;
    bool bLeft = false;
    bool bFlag = false;
    if (!xIn.Read(fEndTime) || !xIn.ReadBool(bLeft) || (pbFlag && !xIn.ReadBool(bFlag)))
    {
        Tolva_CommandConsole::Printf("Vehicle %u: turret create data cut short; turret unchanged\n", uGuid);
        return false;
    }
    rfEndTime = std::isfinite(fEndTime) ? fEndTime : 0.0f;
    rbLeft = bLeft;
    if (pbFlag)
        *pbFlag = bFlag;
    return true;
}

inline bool IsConsumedKindMessage(unsigned short usMsgID) { return usMsgID >= 0x80A1 && usMsgID <= 0x80A4; }
} // namespace ZT_ClientVehicle_KindUpdate
