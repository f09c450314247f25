#pragma once
// The client half of an artillery strike: the distant guns heard at the
// battery when a wave fires (0x8125), each shell's whistle above its impact
// point when it is incoming (0x8126), and its explosion (sound and effect
// where a ray from 10 above the point meets something) once its time has
// passed. Pending explosions are kept in time order and dropped with the
// strike.
//
// Outside bytes: the create stream in 169 (blueprint hash, battery position,
// whizz offset, replicated value: 32 bytes) and the 16-byte 0x8126 (seconds
// until impact, impact point); shorter payloads are refused with a console
// line.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Sound_Event;

class ZT_ClientEntity_ArtilleryStrike final : public Tolva_Entity_Client
{
public:
    static constexpr unsigned int kuCreateStreamBytes = 32;
    static constexpr unsigned int kuParamExplosionEffect = 0x2E650D69u;
    static constexpr unsigned int kuParamBarrageSound = 0x56BE75DDu;
    static constexpr unsigned int kuParamWhizzdownSound = 0xD4AB9A57u;
    static constexpr unsigned int kuParamExplosionSound = 0x3FC217D2u;
    static constexpr float kfExplosionProbeHeight = 10.0f;

    struct ZT_ScheduledExplosion
    {
        float fTime = 0.0f;
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    };

    explicit ZT_ClientEntity_ArtilleryStrike(unsigned int uGuid);
    ~ZT_ClientEntity_ArtilleryStrike() override;
    // A 169: the strike, which reads it; anything else: null.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static Tolva_EntityHashTable<ZT_ClientEntity_ArtilleryStrike> const& GetList();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    void Update() override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);

    void PlayBarrageSound();
    void HandleIncomingShellMessage(Tolva_Message const& rxMessage, float fNow);
    void ScheduleExplosion(float fTime, Tolva_Vector_3 const& xPosition);
    void PlayExplosionSoundAndPFX(Tolva_Vector_3 const& xPosition);

    Tolva_Vector_3 const& GetBatteryPosition() const { return m_xBatteryPosition; }
    Tolva_Vector_3 const& GetWhizzOffset() const { return m_xWhizzOffset; }
    std::vector<ZT_ScheduledExplosion> const& GetScheduledExplosions() const { return m_axScheduled; }

private:
    Tolva_Vector_3 m_xBatteryPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xWhizzOffset{0.0f, 0.0f, 0.0f};
    float m_fReplicatedValue = 0.0f;
    unsigned int m_uExplosionPFXHash = 0;
    Tolva_Sound_Event const* m_pxBarrageSound = nullptr;
    Tolva_Sound_Event const* m_pxWhizzdownSound = nullptr;
    Tolva_Sound_Event const* m_pxExplosionSound = nullptr;
    // Ascending in time; the earliest first.
    std::vector<ZT_ScheduledExplosion> m_axScheduled;

    static Tolva_EntityHashTable<ZT_ClientEntity_ArtilleryStrike> s_xList;
};
