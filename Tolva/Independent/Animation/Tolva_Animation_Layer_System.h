#pragma once
// Tolva_Animation_Layer_System: the registry of layer graphs and sequence
// graphs that "AALG" chunks load (Tolva_Chunk_AnimationLayer), the frame
// update of every active layer handler (a parallel task), the path planning
// the handlers call, and the queue of move starts requested while the
// handlers run.
//
// Move starts go to the owner's movement system (a client physical object
// without one ignores them).
//
// Threads: the thread that loads archives (the loader's) fills the registry
// during a load and the main thread reads it once it has completed; it is
// read-only while handlers run. Life cycle and frame steps: main thread.
// Path planning: any thread (each has its own search). AddMoveStartMessage:
// any worker during the update (a slot is taken atomically).
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include <atomic>

class Tolva_Animation_Layer_Handler;
class Tolva_AnimLayer_SequenceData_Base;
class Tolva_Chunk_Stream;

struct Tolva_PendingMoveStartMessage
{
    unsigned int m_uOwnerGuid = 999;
    unsigned int m_uMoveID = 0;
    float m_fTweenTime = 0.0f;
    unsigned int m_uFlags = 0;
    uint8_t m_uCurveType = 0;
};

class Tolva_Animation_Layer_System
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    static constexpr unsigned int kuMaxUpdateListEntries = 512;
    static constexpr unsigned int kuMaxPendingMoveStarts = 512;
    static constexpr unsigned int kuNoGuid = 999;
    // Shorter update lists run on the calling thread.
    static constexpr unsigned int kuHandlersSharedFrom = 128;

    // Runs every handler of the update list as one parallel task (from
    // kuHandlersSharedFrom handlers; fewer on the calling thread), then sends
    // the move starts queued meanwhile (by owner guid, each owner's in the
    // order asked) and empties both.
    static void Update();
    static void DebugRender() {}
    static bool IsPerformingMultiThreadedUpdate() { return s_bPerformingMultiThreadedUpdate; }

    // Ignores a null or inactive handler and one without an animation; with
    // the list full the handler is updated at once on the calling thread.
    static void AddToUpdateList(Tolva_Animation_Layer_Handler* pxHandler);
    static void RemoveFromUpdateList(Tolva_Animation_Layer_Handler* pxHandler);
    static unsigned int GetNumUpdateListEntries() { return s_uNumUpdateListEntries; }

    // Outside the update: sends the move at once and answers false. During
    // it: queues it and answers true, or drops it (queue full) and answers
    // false.
    static bool AddMoveStartMessage(unsigned int uOwnerGuid, unsigned int uMoveID, float fTweenTime, unsigned int uFlags, uint8_t uCurveType);
    // Hands a move start (message 199, 20 bytes: move id, the animation-layer
    // flag, tween time, move flags, curve type) straight to the movement
    // system of the live client physical object with the owner guid; nothing
    // happens without either. The message never goes over the network.
    static void SendMoveStartMessage(Tolva_PendingMoveStartMessage const& rxMove);
    static constexpr unsigned int kuMoveStartBytes = 20;

    // Layer messages. Nothing is sent for guid 999, a zero hash, or an
    // entity that is not a live client physical object (for starts and
    // triggers also one without a layer handler; for a start one already
    // waiting for that sequence; for a trigger a weight of 0 or less or a
    // layer that is not triggerable). Local: delivered to the entity only.
    // Otherwise the machine that runs the server sends it to the client
    // entities; any other delivers it first and then sends it with its own
    // client id in the payload, so that it ignores its own copy.
    static void SendStartSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, unsigned int uDataLength, uint8_t const* puData,
                                         bool bLocal, unsigned int uTargetGuid, uint8_t uDataFlag);
    // The data object's type byte and stream form as the data (none without one).
    static void SendStartSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, Tolva_AnimLayer_SequenceData_Base const* pxData,
                                         bool bLocal, unsigned int uTargetGuid);
    static void SendRequestCancelSequenceMessage(unsigned int uGuid, unsigned int uSequenceHash, bool bFlag, bool bLocal);
    // Sends the state and link the lookup table picks now, with the clip
    // the receiver is to play (local: triggers the layer at once).
    static void SendTriggerLayerMessage(unsigned int uGuid, unsigned int uLayerHash, float fWeight, bool bFlag, bool bLocal);

    // Sequence data: the game's hook first, then the engine's kinds (1 the
    // base, 2 position and direction); null for any other type.
    using CreateSequenceDataFunction = Tolva_AnimLayer_SequenceData_Base* (*)(unsigned int uType);
    static CreateSequenceDataFunction s_pfnProjectCreateSequenceData;
    static Tolva_AnimLayer_SequenceData_Base* CreateSequenceData(unsigned int uType);
    // From message bytes (the type byte, then the kind's form); null for
    // null or empty bytes, an unknown type or a form cut short. The caller
    // owns the result.
    static Tolva_AnimLayer_SequenceData_Base* CreateSequenceDataInstance(uint8_t const* puBytes, unsigned int uLength);
    static void WriteSequenceDataToStream(Tolva_AnimLayer_SequenceData_Base const& rxData, Tolva_Chunk_Stream& rxStream);

    // Registry look-ups.
    static Tolva_Animation_Layer_SequenceGraph const* FindSequence(unsigned int uHash);
    static bool FindFullBodyIndex(unsigned int uGraphHash, unsigned int& ruIndex);

    // Path planning on a layer's data, given the layer's property values
    // (one per lookup key; none when the context holds none). The best state
    // is the lookup table's answer for the values, or without values the
    // state in cell 0 (state 0 when the table has none); false when the
    // graph index or the answer lies outside the graph.
    static bool FindBestState(unsigned int uGraphIndex, Tolva_AnimLayer_AStar::Context const& rxContext, uint16_t& ruState);
    static void UpdateAnimationLayerData(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext);
    static void UpdateAnimationLayerDataSynced(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext);
    static void UpdateAnimationLayerDataSynced_NoPath(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext);
    static bool UpdateAnimationLayerDataStartSequence(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext,
                                                      Tolva_AnimLayer_TargetArray const* pxTargets);
    // From the current state to the desired one; on success the path is
    // written into the layer data, on failure it is left unchanged.
    static bool DoAStarSearch(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext, bool& rbStartIsSequence);
    static bool DoAStarSearch_MultipleTarget(Tolva_Animation_Layer_Data& rxData, Tolva_AnimLayer_AStar::Context const& rxContext,
                                             Tolva_AnimLayer_TargetArray const& rxTargets);

    // The handler's owner's property: as an integer (unsigned values as
    // they are), or as a float. False (and 0) without a handler, an owner or
    // an answer.
    static bool GetPropertyValue(Tolva_Animation_Layer_Handler const* pxHandler, unsigned int uHash, int& riValue);
    static bool GetPropertyValue(Tolva_Animation_Layer_Handler const* pxHandler, unsigned int uHash, float& rfValue);

    // Discards every graph and sequence graph and reserves room for exactly
    // uGraphs and uSequences (the lists are then full at those counts).
    static bool InitialiseArrays(unsigned int uFullBody, unsigned int uGraphs, unsigned int uSequences);
    // Builds the full-body graphs' sequence tables and layer hash lists.
    static void PostLoadInitialise();

    // The game time scale of the last update (0 while paused); 1 before any.
    static float GetPrevGameTimeScale() { return s_fPrevGameTimeScale; }

    // Tuning switches read by playback and sequences; all on by default.
    static bool s_bLockPropertiesDuringTweenFromSequence;
    static bool s_bUseCompassSpaceVelocityTween;
    static bool s_bEnableSequenceSync;

    static unsigned int s_uNumFullBodyLayerGraphs;
    static Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> s_xLayerList;
    static Tolva_Collection_Vector<Tolva_Animation_Layer_SequenceGraph> s_xSequenceList;

private:
    // Drops every entry and clears the handlers' queued marks.
    static void EmptyUpdateList();
    friend struct Tolva_Animation_Layer_SystemTestAccess;

    static Tolva_Animation_Layer_Handler* s_apxUpdateList[kuMaxUpdateListEntries];
    static unsigned int s_uNumUpdateListEntries;
    static Tolva_PendingMoveStartMessage s_axPendingMoveStarts[kuMaxPendingMoveStarts];
    static std::atomic<unsigned int> s_uNumPendingMoveStarts;
    static bool s_bPerformingMultiThreadedUpdate;
    static float s_fPrevGameTimeScale;
};
