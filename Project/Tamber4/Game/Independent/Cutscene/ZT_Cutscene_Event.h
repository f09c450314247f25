#pragma once
// The game's cutscene events: kinds 1000 (stop replacing), 1001 (x-ray),
// 1002 (attach to x-ray) and 1003 (detach from x-ray). Their records are
// kept as loaded; what they do when played belongs to the game's cutscene
// layer.
//
// ZT_Cutscene_Event (base of 1001 to 1003): the engine's common event record,
// then from event chunk version 14 one ignored u32.
//
// Playing (the cutscene system initialises, triggers and finishes events):
// stop replacing shows (or hides) the entity its actor stands in for again;
// the x-ray drives the x-ray effect on its actor from its start time for its
// duration; attach and detach put an actor's animation into, and take it out
// of, another actor's x-ray effect.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

class ZT_ClientCutscene_Actor_Hierarchy;

class ZT_Cutscene_Event : public Tolva_Cutscene_Event
{
public:
    enum KIND
    {
        KIND_STOP_REPLACING = 1000,
        KIND_XRAY = 1001,
        KIND_ATTACH_TO_XRAY = 1002,
        KIND_DETACH_FROM_XRAY = 1003,
    };

    using Tolva_Cutscene_Event::Tolva_Cutscene_Event;

    // The game's event of that kind, or null for other kinds.
    static Tolva_Cutscene_Event* Allocate(int iKind);

    // The event's actor (its first actor) when it is the game's hierarchy actor.
    ZT_ClientCutscene_Actor_Hierarchy* GetActor() const;

protected:
    // The common record and, from version 14, the ignored word.
    bool ReadGameBaseRecord(Tolva_Chunk_Stream& rxStream, int iVersion);
};
