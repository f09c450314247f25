#pragma once
// ZT_ServerVehicle_Goliath: the Goliath kind's server half, a small tracked
// demolition vehicle without seats, steered by an operator outside it whose
// guid it keeps. Without a living operator it counts as driverless; it tells
// the operator when it is activated (engine message 3) and deactivated (4),
// and mirrors its brain's wish to search for threats while not destroyed.
//
// Save record, version 3 (1 to 3 read; others change nothing more): u32
// version, the vehicle's record, bool stop for threat, bool searching for
// threat, the movement block (3-vector, u32, u32, float, u32, u32, float),
// u32 operator guid. Versions 1 and 2 carry 30 bytes of an older layout
// before the movement block; version 1 has no operator.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"

class ZT_ServerVehicle_Goliath final : public ZT_ServerVehicle_Kind<ZT_ServerVehicle_Goliath>
{
public:
    static constexpr unsigned int kuGoliathRecordVersion = 3;
    static ZT_ServerVehicle_KindAnswers const kxAnswers;

    struct GoliathSaved
    {
        bool bStopForThreat = true;
        bool bSearchingForThreat = false;
        Tolva_Vector_3 xMoveVector{0.0f, 0.0f, 0.0f};
        unsigned int auMoveGuids[2] = {kuNoGuid, kuNoGuid};
        float fMoveValue = 0.0f;
        unsigned int auMoveWords[2] = {0, 0};
        float fMoveValue2 = 0.0f;
        unsigned int uOperator = kuNoGuid;
    };

    explicit ZT_ServerVehicle_Goliath(unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(kusClassGoliath, uGuid), ZT_ServerVehicle_Kind<ZT_ServerVehicle_Goliath>(uGuid)
    {
    }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    unsigned int GetPassengerGuid(unsigned int) const override { return kuNoGuid; }
    void SetPassengerGuid(unsigned int, unsigned int) override {}
    unsigned int CountPassengers(bool) const override { return 0; }
    // No living actor under the operator's guid, or one without health.
    bool IsDriverDead() const override;
    bool GetStopForThreat() const override { return m_xGoliath.bStopForThreat; }
    void SetStopForThreat(bool b) override { m_xGoliath.bStopForThreat = b; }
    bool IsSearchingForThreat() const { return m_xGoliath.bSearchingForThreat; }
    void SetAimDirection(Tolva_Vector_3 const& x) override { m_xAim = x; }
    unsigned int GetOperatorGuid() const { return m_xGoliath.uOperator; }
    void SetOperatorGuid(unsigned int uGuid) { m_xGoliath.uOperator = uGuid; }
    GoliathSaved const& GetGoliathSaved() const { return m_xGoliath; }

private:
    void TellOperator(unsigned short usMsgID) const;

    GoliathSaved m_xGoliath;
    Tolva_Vector_3 m_xAim{0.0f, 0.0f, 0.0f};
};
