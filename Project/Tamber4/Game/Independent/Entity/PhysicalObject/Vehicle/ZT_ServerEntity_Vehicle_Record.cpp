// The server vehicle's save record and client create stream.
//
// Save record, version 49: u32 version; the game physical object's record;
// bool destroyed (3), dismount ordered (4); u32 spare word (5), wreck guid
// (6); bool may stop (7); driver killed, all dismounted last frame (8); bool
// state change pending, clean-up pending, f32 destruction timer (9); u32 0
// (10: in versions 10 to 26 that many u32 follow); bool destruction pending
// (11), stop-and-dismount requested (14); 3 bools spare, held by stop, stop
// in progress (15); u32 line-of-fire count, each u32 guid, bool clear, f32
// score (16); bool, u32 999, u32 999, 3 x u32 0, bool (17: obsolete); f32
// horn timer (18); bool moving (19), spare 2 (20); 2 bools damaged, bullet,
// f32 last damage (21); bool awareness indicator disabled (22); 2 f32
// restart timer, start pending (23); bool spawned reinforcement (24); bool
// reinforcement arrived (41); f32 maximum speed (25); bool passenger killed
// (26) (versions 25 to 40 have the speed and passenger killed right after
// spawned reinforcement and no arrival flag); u32 weak-spot count + states
// (27; applied from 30); bool radio (28), passenger dismounting (29); u32
// threat target (31); readers of 32 to 34 skip a u32 count of u32s there;
// bool incapacitated (33); f32 maximum speed percentage (34); u32 count +
// f32 weak-spot health (35); f32 threat timer (36); 10 x s32 dismount
// states (37); u32 satchel trigger (38); bool dismount finished (39); bool
// turret times present (+ 3 f32) (40); bool hold passengers (42); bool
// auto-destruct armed, f32 timer (43); 2 x u32 backfire container, sound
// masker, bool backfiring (44); bool avoiding (45), collision ahead (46);
// vector turret aim (47); bool dynamic while idle (48); f32 destruction
// time (49).
// Every count is checked against the bytes left; weak-spot values past
// GetNumWeakSpots() (or without arrays) are read and dropped.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// Saves and restores the vehicle's state and makes the data a client is created from.
// WriteToChunkStream puts the fields out in one fixed order at the current version, and the read
// helpers walk that order with each field gated by the version, so writer and readers have to
// change together. ReadFromChunkStream checks the version, lets the base class read its part, and
// gathers the rest into a Read; Put copies that onto the vehicle once the whole record has been
// read. The client create stream is built separately, from the live vehicle, through
// MakeClientCreateData.
struct ZT_ServerVehicle_Record
{
    using Saved = ZT_ServerEntity_Vehicle::Saved;
    using LOFNode = ZT_ServerEntity_Vehicle::LOFNode;

    // What a read gathers before anything of the vehicle changes.
    struct Read
    {
        Saved xSaved;
        std::vector<LOFNode> axLOF;
        std::vector<unsigned int> auStates;
        std::vector<float> afHealth;
        // These two tell Put whether the gathered values may be applied. They follow the record's
        // version, not its counts, so an empty list still counts as read.
        bool bStatesRead = false;
        bool bHealthRead = false;
    };

    // HasRoomFor has to pass before the multiplication, because uCount * 4u wraps at 32 bits: a
    // count of 0x40000001 would skip just 4 bytes and leave the reader in the wrong place.
    static bool SkipCountedWords(Tolva_RecordReader& rxIn)
    {
        unsigned int uCount = 0;
        return rxIn.Read(uCount) && rxIn.HasRoomFor(uCount, 4) && rxIn.Skip(uCount * 4u);
    }

    template <class T>
    static bool ReadCounted(Tolva_RecordReader& rxIn, std::vector<T>& raxOut)
    {
        unsigned int uCount = 0;
        // Checking the count before the resize keeps a damaged one from asking for a huge
        // allocation. sizeof(T) stands for the size in the stream, which holds for the unsigned
        // int and float lists read here but not for a padded struct.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, sizeof(T)))
            return false;
        raxOut.resize(uCount);
        for (T& rxValue : raxOut)
            if (!rxIn.Read(rxValue))
                return false;
        return true;
    }

    static bool ReadLOF(Tolva_RecordReader& rxIn, std::vector<LOFNode>& raxOut)
    {
        unsigned int uCount = 0;
        // A node takes 9 bytes in the stream: guid 4, bool 1, score 4. sizeof(LOFNode) would count
        // padding as well and could refuse a full list near the end of a record.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 9))
            return false;
        raxOut.resize(uCount);
        for (LOFNode& rxNode : raxOut)
            if (!rxIn.Read(rxNode.uGuid) || !rxIn.ReadBool(rxNode.bClearLine) || !rxIn.Read(rxNode.fScore))
                return false;
        return true;
    }

    // The order of the tests is the order of the stream, so moving one shifts every field after
    // it. A gate that fails short-circuits and takes no bytes: a version 6 record is read as far
    // as the wreck guid, and all the later tests pass without reading.
    static bool ReadUpTo24(Tolva_RecordReader& rxIn, unsigned int v, Read& r)
    {
        Saved& s = r.xSaved;
        if ((v >= 3 && !rxIn.ReadBool(s.bDestroyed)) || (v >= 4 && !rxIn.ReadBool(s.bDismountOrdered)) ||
            (v >= 5 && !rxIn.Read(s.uSpareWord)) || (v >= 6 && !rxIn.Read(s.uDestroyedContainerGuid)) || (v >= 7 && !rxIn.ReadBool(s.bMayStop)))
            return false;
        if (v >= 8 && (!rxIn.ReadBool(s.bDriverKilled) || !rxIn.ReadBool(s.bAllDismountedLastFrame)))
            return false;
        if (v >= 9 && (!rxIn.ReadBool(s.bDestroyedStateChangePending) || !rxIn.ReadBool(s.bCleanUpPending) || !rxIn.Read(s.fDestructionTimer)))
            return false;
        // The obsolete count: its values follow only up to version 26.
        unsigned int uObsolete = 0;
        // Version 20 reads a count and skips that many words, while version 30 reads the one word
        // and drops it. Skipping words for the newer versions would eat into the fields that
        // follow if that word were not 0.
        if (v >= 10 && (v <= 26 ? !SkipCountedWords(rxIn) : !rxIn.Read(uObsolete)))
            return false;
        if ((v >= 11 && !rxIn.ReadBool(s.bDestructionPending)) || (v >= 14 && !rxIn.ReadBool(s.bStopAndDismountRequested)))
            return false;
        if (v >= 15 && (!rxIn.ReadBool(s.bSpareFlag) || !rxIn.ReadBool(s.bHeldByStopMessage) || !rxIn.ReadBool(s.bStopInProgress)))
            return false;
        if (v >= 16 && !ReadLOF(rxIn, r.axLOF))
            return false;
        // Comes to 22 bytes: a bool, five words and a bool, the same run of constants that
        // WriteToChunkStream puts out after the line-of-fire nodes.
        if (v >= 17 && !rxIn.Skip(1 + 4 * 5 + 1))
            return false;
        if ((v >= 18 && !rxIn.Read(s.fHornTimer)) || (v >= 19 && !rxIn.ReadBool(s.bMoving)) || (v >= 20 && !rxIn.ReadBool(s.bSpareFlag2)))
            return false;
        if (v >= 21 && (!rxIn.ReadBool(s.bDamaged) || !rxIn.ReadBool(s.bLastDamageWasBullet) || !rxIn.Read(s.fLastDamageAmount)))
            return false;
        if (v >= 22 && !rxIn.ReadBool(s.bAwarenessIndicatorDisabled))
            return false;
        if (v >= 23 && (!rxIn.Read(s.fRestartTimer) || !rxIn.Read(s.fStartPending)))
            return false;
        // Below version 24 this is a success without a read. ReadFrom25 is still called for such
        // records, since the defaults for old versions are set further on.
        return v < 24 || rxIn.ReadBool(s.bSpawnedReinforcement);
    }

    static bool ReadFrom25(Tolva_RecordReader& rxIn, unsigned int v, Read& r)
    {
        Saved& s = r.xSaved;
        // This version 41 flag stands in the stream ahead of the version 25 speed, so the gates do
        // not rise in order here. Sorting them by version would misread records from 41 on.
        if (v >= 41 && !rxIn.ReadBool(s.bReinforcementArrived))
            return false;
        if ((v >= 25 && !rxIn.Read(s.fMaxSpeed)) || (v >= 26 && !rxIn.ReadBool(s.bPassengerKilled)))
            return false;
        if (v >= 27 && !ReadCounted(rxIn, r.auStates))
            return false;
        r.bStatesRead = v >= 30;
        if ((v >= 28 && !rxIn.ReadBool(s.bRadioFlag)) || (v >= 29 && !rxIn.ReadBool(s.bPassengerDismounting)) ||
            (v >= 31 && !rxIn.Read(s.uThreatTarget)))
            return false;
        if (v >= 32 && v <= 34 && !SkipCountedWords(rxIn))
            return false;
        if ((v >= 33 && !rxIn.ReadBool(s.bIncapacitated)) || (v >= 34 && !rxIn.Read(s.fMaxSpeedPercentage)))
            return false;
        if (v >= 35 && !ReadCounted(rxIn, r.afHealth))
            return false;
        r.bHealthRead = v >= 35;
        if (v >= 36 && !rxIn.Read(s.fThreatTimer))
            return false;
        // The array's length is part of the format: with another number of slots, every later
        // field of an existing record would be read from the wrong place.
        if (v >= 37 && !rxIn.Read(s.aiDismountStates))
            return false;
        if ((v >= 38 && !rxIn.Read(s.uSatchelTriggerGuid)) || (v >= 39 && !rxIn.ReadBool(s.bDismountFinished)))
            return false;
        if (v >= 40)
        {
            bool bPresent = false;
            if (!rxIn.ReadBool(bPresent) || (bPresent && !rxIn.Read(s.afSavedTurretTimes)))
                return false;
            // A record without turret times leaves both the flag and the times as they were before
            // the read; one with times sets the flag.
            s.bSavedTurretTimesPresent = bPresent || s.bSavedTurretTimesPresent;
        }
        return ReadFrom42(rxIn, v, r);
    }

    static bool ReadFrom42(Tolva_RecordReader& rxIn, unsigned int v, Read& r)
    {
        Saved& s = r.xSaved;
        // Missing fields otherwise keep the vehicle's present values. Holding passengers and the
        // auto-destruct are reset instead, so a countdown armed on the live vehicle does not carry
        // on after an older record is loaded.
        if (v < 42)
            s.bHoldPassengers = false;
        if (v < 43)
        {
            s.bAutoDestructArmed = false;
            s.fAutoDestructTimer = 0.0f;
        }
        if ((v >= 42 && !rxIn.ReadBool(s.bHoldPassengers)) ||
            (v >= 43 && (!rxIn.ReadBool(s.bAutoDestructArmed) || !rxIn.Read(s.fAutoDestructTimer))))
            return false;
        if (v >= 44 && (!rxIn.Read(s.uBackfireContainerGuid) || !rxIn.Read(s.uSoundMaskerGuid) || !rxIn.ReadBool(s.bBackfiring)))
            return false;
        // Each step reads as "too old for this field, or read it", and the first failed read ends
        // the chain. A version 45 record reads bAvoiding and passes the remaining steps without
        // touching the stream.
        return (v < 45 || rxIn.ReadBool(s.bAvoiding)) && (v < 46 || rxIn.ReadBool(s.bVehicleCollisionAhead)) &&
               (v < 47 || rxIn.Read(s.xTurretAimDirection)) && (v < 48 || rxIn.ReadBool(s.bDynamicWhileIdle)) &&
               (v < 49 || rxIn.Read(s.fDestructionTime));
    }

    // Copies the overlap and never resizes the target: five values read for three weak spots fill
    // the three and drop the rest, and two values leave the third spot as it was.
    template <class T>
    static void Apply(std::vector<T> const& raxRead, std::vector<T>& raxInto)
    {
        for (size_t u = 0; u < raxRead.size() && u < raxInto.size(); ++u)
            raxInto[u] = raxRead[u];
    }

    // Runs after every read has succeeded and has no way to fail, so the vehicle does not end up
    // with half of a record's fields.
    static void Put(ZT_ServerEntity_Vehicle& rxVehicle, Read const& r)
    {
        rxVehicle.m_xSaved = r.xSaved;
        rxVehicle.m_axLOFNodes = r.axLOF;
        unsigned int const uCount = rxVehicle.GetNumWeakSpots();
        // Has to come before Apply, which writes into existing elements only; with the arrays
        // still empty, every saved weak-spot value would be lost.
        if (uCount > 0 && rxVehicle.m_auWeakSpotStates.size() != uCount)
            rxVehicle.AllocateWeakSpotArrays();
        if (r.bStatesRead)
            Apply(r.auStates, rxVehicle.m_auWeakSpotStates);
        if (r.bHealthRead)
            Apply(r.afHealth, rxVehicle.m_afWeakSpotHealth);
        // True when the record has the health block, from version 35 on, and the vehicle has weak
        // spots. Loading an older record clears it.
        rxVehicle.m_bWeakSpotHealthFromSave = r.bHealthRead && uCount > 0;
    }
};

// A field that is added, moved or given another type changes the layout, so it needs a higher
// kuRecordVersion and a matching gate in the readers; otherwise records already saved would be
// misread.
void ZT_ServerEntity_Vehicle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Saved const& s = m_xSaved;
    // The version goes ahead of the base class's record because the reader has to accept it before
    // it lets the base class read.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    rxStream << s.bDestroyed << s.bDismountOrdered << s.uSpareWord << s.uDestroyedContainerGuid << s.bMayStop << s.bDriverKilled
             << s.bAllDismountedLastFrame << s.bDestroyedStateChangePending << s.bCleanUpPending << s.fDestructionTimer << 0u
             << s.bDestructionPending << s.bStopAndDismountRequested << s.bSpareFlag << s.bHeldByStopMessage << s.bStopInProgress;
    // The cast fixes the width: size() can be 8 bytes wide, while ReadLOF takes a 32-bit count.
    // The weak-spot counts below are cast for the same reason.
    rxStream << static_cast<unsigned int>(m_axLOFNodes.size());
    for (LOFNode const& rxNode : m_axLOFNodes)
        rxStream << rxNode.uGuid << rxNode.bClearLine << rxNode.fScore;
    rxStream << false << kuNoGuid << kuNoGuid << 0u << 0u << 0u << false;
    rxStream << s.fHornTimer << s.bMoving << s.bSpareFlag2 << s.bDamaged << s.bLastDamageWasBullet << s.fLastDamageAmount
             << s.bAwarenessIndicatorDisabled << s.fRestartTimer << s.fStartPending << s.bSpawnedReinforcement << s.bReinforcementArrived
             << s.fMaxSpeed << s.bPassengerKilled;
    rxStream << static_cast<unsigned int>(m_auWeakSpotStates.size());
    for (unsigned int uState : m_auWeakSpotStates)
        rxStream << uState;
    rxStream << s.bRadioFlag << s.bPassengerDismounting << s.uThreatTarget << s.bIncapacitated << s.fMaxSpeedPercentage;
    rxStream << static_cast<unsigned int>(m_afWeakSpotHealth.size());
    for (float fHealth : m_afWeakSpotHealth)
        rxStream << fHealth;
    rxStream << s.fThreatTimer;
    for (int iState : s.aiDismountStates)
        rxStream << iState;
    rxStream << s.uSatchelTriggerGuid << s.bDismountFinished;
    float afTimes[3] = {0.0f, 0.0f, 0.0f};
    // The times are asked for afresh at each save, not taken from afSavedTurretTimes. The three
    // floats follow only a true flag, so the flag has to be written first.
    bool const bClient = ZT_Vehicle_Neighbours::Get().GetTurretParametricTimes(*this, afTimes);
    rxStream << bClient;
    if (bClient)
        rxStream << afTimes[0] << afTimes[1] << afTimes[2];
    rxStream << s.bHoldPassengers << s.bAutoDestructArmed << s.fAutoDestructTimer << s.uBackfireContainerGuid << s.uSoundMaskerGuid
             << s.bBackfiring << s.bAvoiding << s.bVehicleCollisionAhead << s.xTurretAimDirection << s.bDynamicWhileIdle
             << s.fDestructionTime;
}

bool ZT_ServerEntity_Vehicle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader takes the version alone, and the inner scope ends it before the base class
        // reads from the same stream. A second reader is made for the vehicle's part afterwards.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Vehicle %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // Tested before the base class reads, so a record with a refused version changes nothing at
    // all.
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: record version %u is not one of 1 to %u, not read\n", GetGuid(), uVersion, kuRecordVersion);
        return false;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    ZT_ServerVehicle_Record::Read xRead;
    // Seeds the copy with the present state, so fields that the record's version lacks keep their
    // values. A version 20 record has no maximum speed, for example, and the vehicle's own stays.
    xRead.xSaved = m_xSaved;
    if (!ZT_ServerVehicle_Record::ReadUpTo24(xIn, uVersion, xRead) || !ZT_ServerVehicle_Record::ReadFrom25(xIn, uVersion, xRead))
    {
        Tolva_CommandConsole::Printf("Vehicle %u: version %u record cut short or its counts pass its end; vehicle unchanged\n", GetGuid(),
                                     uVersion);
        return false;
    }
    ZT_ServerVehicle_Record::Put(*this, xRead);
    return true;
}

ZT_Vehicle_ClientCreateData ZT_ServerEntity_Vehicle::MakeClientCreateData() const
{
    Saved const& s = m_xSaved;
    ZT_Vehicle_ClientCreateData xData;
    xData.bDestroyed = s.bDestroyed;
    xData.uSpareWord = s.uSpareWord;
    xData.bDriverKilled = s.bDriverKilled;
    xData.bMainGunnerKilled = IsMainGunnerKilled();
    xData.bStatic = m_bStatic;
    xData.bHatchOpen = IsHatchOpen();
    xData.bViewSlotOpen = IsMainGunnerViewSlotOpen();
    unsigned int const uCount = GetNumWeakSpots();
    // The weak spots are sent only if both arrays have one entry for each spot, which also keeps
    // the indexing below in range. Otherwise the list is not filled, and the wheel loop, which
    // walks that list, marks no wheel from it.
    if (!m_auWeakSpotStates.empty() && m_auWeakSpotStates.size() == uCount && m_afWeakSpotHealth.size() == uCount)
    {
        xData.axWeakSpots.resize(uCount);
        for (unsigned int u = 0; u < uCount; ++u)
            xData.axWeakSpots[u] = {GetWeakSpotHashID(u), m_auWeakSpotStates[u], m_afWeakSpotHealth[u]};
    }
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // Wheels are matched by hash because the flags have a fixed order while the weak spots follow
    // the vehicle's own. A wheel whose hash is not among the weak spots keeps its default flag.
    for (unsigned int w = 0; w < ZT_Vehicle_ClientCreateData::kuNumWheelFlags; ++w)
        for (unsigned int u = 0; u < xData.axWeakSpots.size(); ++u)
            if (xData.axWeakSpots[u].uHash == ZT_Vehicle_ClientCreateData::kauWheelWeakSpots[w] && rxNeighbours.IsWeakSpotDestroyed(*this, u))
                xData.abWheelDestroyed[w] = true;
    xData.bForcedTurret = s.bSavedTurretTimesPresent;
    // The first two times change places on the way to the client: saved times 0.1, 0.5 and 0.9 go
    // out as 0.5, 0.1 and 0.9. The save record is read without this swap.
    xData.afForcedTurretTimes[0] = s.afSavedTurretTimes[1];
    xData.afForcedTurretTimes[1] = s.afSavedTurretTimes[0];
    xData.afForcedTurretTimes[2] = s.afSavedTurretTimes[2];
    xData.bUsingIdleBehaviour = IsUsingIdleBehaviour();
    // All slots are filled in, an empty one with kuNoGuid, so a guid's position tells its slot.
    for (unsigned int u = 0; u < ZT_Vehicle_ClientCreateData::kuNumPassengers; ++u)
        xData.auPassengerGuids[u] = GetPassengerGuid(u);
    return xData;
}

// The base class's part comes first, and whatever reads the stream has to take the two parts in
// that order.
void ZT_ServerEntity_Vehicle::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    MakeClientCreateData().Write(rxStream);
}
