// The vehicle brain's save record, version 17 (all integers 32-bit):
//   u32 version, the framework brain's record, u32 movement node guid,
//   u32 turret shoot-at guid (v3), u32 machine-gun shoot-at guid (v4),
//   u32 occupied guid (v5), f32 threat-status timer (v6), f32 suspicious
//   timer (v14); below version 7 the record ends here. Then u32 go-to node
//   guid, one skipped byte (v8 and v9 only), i32 alert state (v9), f32
//   aim-lowering timer (v11), bool random-search gate (v12), u32 count and
//   per entry u32 target guid and i32 state of the known states (v13; 999
//   entries dropped), bool truck movement flag (v15; a version-15 record
//   ends here), bool sweep side and f32 turret search timer (v16), f32
//   fire-at-LKP time, bool sweep coin and bool loss values drawn (v17).
// Missing fields keep their initial values. A newer version, a count past
// the bytes left, a state outside 0 to 255 or a record cut short is refused
// with a console line; the brain's own fields are then left as they were.
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Brain_Vehicle_Record_Local
{
namespace
{
constexpr unsigned int kuEntryBytes = 8;
} // namespace
} // namespace ZT_Brain_Vehicle_Record_Local

void ZT_Brain_Vehicle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Brain::WriteToChunkStream(rxStream);
    rxStream << m_uMovementNodeGuid << m_uTurretShootAt << m_uMGShootAt << m_uOccupiedGuid << m_fThreatStatusTimer
             << m_fSuspiciousTimer << m_uGoToNodeGuid << m_iAlertState << m_fAimLoweringTimer
             << static_cast<unsigned char>(m_bRandomSearchGate ? 1 : 0) << static_cast<unsigned int>(m_axKnownLKPStates.size());
    for (auto const& rxEntry : m_axKnownLKPStates)
        rxStream << rxEntry.first << static_cast<int>(rxEntry.second);
    rxStream << static_cast<unsigned char>(m_bTruckMovementFlag ? 1 : 0) << static_cast<unsigned char>(m_bSweepSide ? 1 : 0)
             << m_fTurretSearchTimer << m_fFireAtLKPTime << static_cast<unsigned char>(m_bSweepSearchCoin ? 1 : 0)
             << static_cast<unsigned char>(m_bLossValuesDrawn ? 1 : 0);
}

bool ZT_Brain_Vehicle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Vehicle brain record: version %u is not read (17 at most)", uVersion);
            return false;
        }
    }
    if (!Kovo_Brain::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    return ReadVersionedFields(xIn, uVersion);
}

bool ZT_Brain_Vehicle::ReadVersionedFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Read into a copy first: a refused record changes nothing.
    struct Fields
    {
        unsigned int uMovement = kuNoGuid, uTurret = kuNoGuid, uMG = kuNoGuid, uOccupied = kuNoGuid, uGoTo = kuNoGuid;
        float fThreatStatus = 0.0f, fSuspicious = 0.0f, fAimLowering = 0.0f, fSearch = 0.0f, fFireAtLKP = 3.0f;
        int iAlert = VEHICLE_ALERT_NONE;
        bool bGate = true, bTruck = false, bSweepSide = true, bCoin = true, bDrawn = false;
        std::vector<std::pair<unsigned int, unsigned char>> axStates;
    } x;
    rxIn.Read(x.uMovement);
    if (uVersion >= 3)
        rxIn.Read(x.uTurret);
    if (uVersion >= 4)
        rxIn.Read(x.uMG);
    if (uVersion >= 5)
        rxIn.Read(x.uOccupied);
    if (uVersion >= 6)
        rxIn.Read(x.fThreatStatus);
    if (uVersion >= 14)
        rxIn.Read(x.fSuspicious);
    if (uVersion >= 7)
    {
        rxIn.Read(x.uGoTo);
        if (uVersion == 8 || uVersion == 9)
            rxIn.Skip(1);
        if (uVersion >= 9)
            rxIn.Read(x.iAlert);
        if (uVersion >= 11)
            rxIn.Read(x.fAimLowering);
        if (uVersion >= 12)
            rxIn.ReadBool(x.bGate);
        if (uVersion >= 13)
        {
            unsigned int uCount = 0;
            if (rxIn.Read(uCount) && uCount > rxIn.GetRemaining() / ZT_Brain_Vehicle_Record_Local::kuEntryBytes)
            {
                Tolva_CommandConsole::Printf("Vehicle brain record: %u known states past the bytes left", uCount);
                return false;
            }
            for (unsigned int u = 0; u < uCount && rxIn.IsOk(); ++u)
            {
                unsigned int uTarget = kuNoGuid;
                int iState = 0;
                rxIn.Read(uTarget);
                rxIn.Read(iState);
                if (iState < 0 || iState > 255)
                {
                    Tolva_CommandConsole::Printf("Vehicle brain record: known state %d (0 to 255)", iState);
                    return false;
                }
                if (uTarget != kuNoGuid)
                    x.axStates.emplace_back(uTarget, static_cast<unsigned char>(iState));
            }
        }
        if (uVersion >= 15)
            rxIn.ReadBool(x.bTruck);
        if (uVersion >= 16)
        {
            rxIn.ReadBool(x.bSweepSide);
            rxIn.Read(x.fSearch);
        }
        if (uVersion >= 17)
        {
            rxIn.Read(x.fFireAtLKP);
            rxIn.ReadBool(x.bCoin);
            rxIn.ReadBool(x.bDrawn);
        }
    }
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Vehicle brain record: version %u cut short", uVersion);
        return false;
    }
    m_uMovementNodeGuid = x.uMovement;
    m_uTurretShootAt = x.uTurret;
    m_uMGShootAt = x.uMG;
    m_uOccupiedGuid = x.uOccupied;
    m_fThreatStatusTimer = x.fThreatStatus;
    m_fSuspiciousTimer = x.fSuspicious;
    m_uGoToNodeGuid = x.uGoTo;
    m_iAlertState = x.iAlert;
    m_fAimLoweringTimer = x.fAimLowering;
    m_bRandomSearchGate = x.bGate;
    m_axKnownLKPStates = std::move(x.axStates);
    m_bTruckMovementFlag = x.bTruck;
    m_bSweepSide = x.bSweepSide;
    m_fTurretSearchTimer = x.fSearch;
    m_fFireAtLKPTime = x.fFireAtLKP;
    m_bSweepSearchCoin = x.bCoin;
    m_bLossValuesDrawn = x.bDrawn;
    return true;
}
