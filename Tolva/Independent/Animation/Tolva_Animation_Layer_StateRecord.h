#pragma once
// Tolva_Animation_Layer_StateRecord: where each layer of an entity's layer
// handler chain stands in its graph (the path of its layer data) and how
// far its current state's clip has played, kept with a checkpoint so that a
// rebuilt chain takes up its states where the saved one stood, rather than
// starting again from each graph's entry with every clip at its start.
//
//   Tolva_Animation_Layer_StateRecord xRecord;
//   xRecord.SetData(rxPrimary);           // saving: the chain as it stands
//   xRecord.WriteToChunkStream(rxStream);
//   ...
//   if (xRecord.ReadFromChunkStream(rxStream)) ...keep it...
//   xRecord.Restore(rxPrimary);           // the rebuilt chain, before its first update
//
// Chunk form (version 4): u32 version; u32 layer count (at most
// kuMaxLayers); per layer, in chain order (the primary, then each next
// handler): u32 graph index; 20 u16 states of the layer data (the state
// blending out, the current state, the path, the desired state); u8 timed
// (1: the current state's best controller is a clip); f32 that clip's
// parametric timer (0 to 1); u32 that clip's hash (0 without one); u8 1
// when its play flags follow; u32 its play flags (kuPlayFlags: looping and
// motion extraction); u8 1 when a blend out is under way (the layer's clip
// before the current one, still playing as the current one tweens in); f32
// the clip blending out's parametric timer; u32 its hash; u32 its play
// flags; f32 the time the current clip's tween has run. Version 1 records
// stop before the hash and read with hash 0, version 2 records before the
// play flags and read without them, version 3 records before the blend out
// and read without one. A record cut short, of version 0 or newer than this
// reader, with more layers than the limit, a timed or blend out flag other
// than 0 or 1, a timer outside 0 to 1, play flags other than kuPlayFlags or
// a tween time that is negative, not finite or over kfMaxTweenTime is
// refused with a console line and reads as empty.
//
// Restoring leaves the states of a layer that plays a sequence alone (the
// sequence's own record brings it back), but its clip, when it is the
// recorded clip, takes the recorded time: the sequence's record holds that
// time to a thousandth only. It leaves alone a synced or triggered layer
// (they follow their primary, or play only when asked), a layer of another
// graph than the recorded one and a layer whose recorded states do not all
// lie in its graph. A blend out under way comes back when the state blending
// out still plays the recorded clip: that state plays first at its recorded
// time, then the current state comes in along its link from it, its tween
// as far on as it was. Other blends and tweens under way are not kept: the
// current state plays at once, without its link. A restored clip that is the
// recorded one plays with the recorded play flags (a clip a state kept from
// a sequence plays once, where the state's own would loop).
//
// Threads: main thread (outside the layer system's parallel update).
#include <cstdint>
#include <vector>

class Tolva_Animation_Layer_Handler;
class Tolva_Chunk_Stream;

class Tolva_Animation_Layer_StateRecord
{
public:
    static constexpr unsigned int kuVersion = 4;
    static constexpr unsigned int kuMaxLayers = 64;
    static constexpr unsigned int kuNumStates = 20;
    // The clip's looping and motion extraction flags
    // (Tolva_AnimationController_Animation::kuFlagLoop, kuFlagExtract...).
    static constexpr unsigned int kuPlayFlags = 0x10000u | 0x400000u | 0x800000u | 0x1000000u;
    // Longer than any link's blend.
    static constexpr float kfMaxTweenTime = 60.0f;

    struct Layer
    {
        unsigned int uGraphIndex = 0;
        uint16_t auStates[kuNumStates] = {};
        bool bTimed = false;
        float fTimer = 0.0f;
        unsigned int uClipHash = 0;
        bool bPlayFlags = false;
        unsigned int uPlayFlags = 0;
        bool bBlendOut = false;
        float fBlendOutTimer = 0.0f;
        unsigned int uBlendOutClipHash = 0;
        unsigned int uBlendOutPlayFlags = 0;
        float fTweenElapsed = 0.0f;
    };

    void Reset() { m_axLayers.clear(); }
    bool IsEmpty() const { return m_axLayers.empty(); }
    void SetData(Tolva_Animation_Layer_Handler const& rxPrimary);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (the record empty, one console line) when refused.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The number of layers put back at their recorded states (or, in a
    // sequence, at their recorded clip time).
    unsigned int Restore(Tolva_Animation_Layer_Handler& rxPrimary) const;

    std::vector<Layer> m_axLayers;
};
