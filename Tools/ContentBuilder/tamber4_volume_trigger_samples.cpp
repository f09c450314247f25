/*
 * Builds server-side volume triggers in memory and writes each as an entity chunk in the layout
 * that the game's classes expect. A local trigger type picks the layout from its kind, Place gives
 * it one box and switches it on, and WriteServerHalf wraps the finished record. Flags, volume and
 * events have to be set before that last call, because the record is taken from the object as it
 * stands then.
 */
#include "Tools/ContentBuilder/tamber4_volume_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <cstdint>

namespace Tamber4_VolumeTriggerSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;

// A volume trigger whose record the game's classes read: the engine's
// record framed by each class's own fields (the builder does not link the
// game).
class Trigger : public Tolva_ServerEntity_VolumeTrigger
{
public:
    enum class Kind
    {
        Game,
        Airlock,
        Timelapse,
    };
    Trigger(unsigned short usClassID, unsigned int uGuid, Kind eKind, uint32_t uMask)
        : Tolva_ServerEntity_VolumeTrigger(usClassID, uGuid), m_eKind(eKind), m_uMask(uMask)
    {
    }
    unsigned int GetOccupierGuid() const override { return kuNoGuid; }
    int GetNumOccupiers() const override { return 0; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // An airlock's fields take the place of the game trigger's, so this branch returns early.
        // The mask is not part of its record, and the 0 that Write passes for it goes nowhere.
        if (m_eKind == Kind::Airlock)
        {
            // Version 3: pass direction +z, not disabled, not fired, no
            // exempt player, players tracked.
            rxStream << 3u;
            Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
            rxStream << 0.0f << 0.0f << 1.0f << false << false << false << true;
            return;
        }
        // There is no return here: the word goes in front of a complete game trigger record, so a
        // timelapse is stored as 0, then 4, the engine's record and the game's fields.
        if (m_eKind == Kind::Timelapse)
            rxStream << 0;
        // The game volume trigger, version 4: mask, vehicle, two squads,
        // count dead.
        rxStream << 4u;
        Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
        rxStream << m_uMask << kuNoGuid << kuNoGuid << kuNoGuid << false;
    }

private:
    Kind m_eKind;
    uint32_t m_uMask;
};

void Place(Trigger& rxTrigger, float const (&afBox)[6], unsigned int uFlags)
{
    rxTrigger.SetFlags(uFlags);
    rxTrigger.GetVolumeGroup().AddVolume(
        new Tolva_Volume_Cuboid(Tolva_Bounding_Box(afBox[0], afBox[1], afBox[2], afBox[3], afBox[4], afBox[5]), Tolva_Quat()));
    rxTrigger.SetEntityActive(true);
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    using VT = Tolva_ServerEntity_VolumeTrigger;
    // Twelve units square round the pyramid's z. Up is -y, so the y range of -3 to 0 reaches three
    // units up from y = 0.
    float const afPyramidFoot[6] = {-6.0f, 6.0f, -3.0f, 0.0f, Tamber4_LevelSamples::kfPyramidZ - 6.0f, Tamber4_LevelSamples::kfPyramidZ + 6.0f};
    Trigger xTrigger(VT::kusClassID, kuTriggerGuid, Trigger::Kind::Game, kuTriggerMask);
    Place(xTrigger, afPyramidFoot, 0);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
    Trigger xAirlock(0x8021, kuAirlockGuid, Trigger::Kind::Airlock, 0);
    Place(xAirlock, kafStartBox, VT::kuFlagClientSide);
    Tamber4_WorldSamples::WriteServerHalf(out, xAirlock);
    // The mask has bit 1 alone, the players' bit, so its value is 2, where the first trigger's
    // mask of bits 1 and 2 is 6.
    Trigger xTimelapse(0x8026, kuTimelapseGuid, Trigger::Kind::Timelapse, 1u << 1);
    Place(xTimelapse, kafStartBox, VT::kuFlagDeactivateAfterUnTrigger);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimelapse);
}

void WriteGameTrigger(Tolva_Chunk_Stream& out, unsigned int uGuid, float const (&afBox)[6], unsigned int uMask, unsigned int uTargetGuid,
                      unsigned short usTriggeredBlock)
{
    using VT = Tolva_ServerEntity_VolumeTrigger;
    Trigger xTrigger(VT::kusClassID, uGuid, Trigger::Kind::Game, uMask);
    xTrigger.SetTargetGuid(uTargetGuid);
    Place(xTrigger, afBox, VT::kuFlagDeactivateAfterUnTrigger);
    Tolva_EventAndMessage xTriggered;
    xTriggered.usEventID = static_cast<unsigned short>(VT::kiEventTriggered);
    xTriggered.xBlock.SetIndex(usTriggeredBlock);
    xTrigger.SetEvents(1, &xTriggered);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
}
} // namespace Tamber4_VolumeTriggerSamples
