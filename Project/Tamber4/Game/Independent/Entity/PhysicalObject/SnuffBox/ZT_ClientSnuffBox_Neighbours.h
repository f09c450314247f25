#pragma once
// ZT_ClientSnuffBox_Neighbours: what the presenting half of the snuff box
// asks of the world around it. Player infos (team, name, the local player),
// their actors' snuff-box target, the game mode, the texts, the network,
// the statistics events and their experience, the stingers and the
// analytics report answer from the real systems by default, and so do the
// HUD's action indicator and action prompts (the live HUD handler's
// indicator, the action-prompt queue) and the live tagging system, which
// tags the opposition players; the match never runs out of time.
// Installable (tests install recorders).
//
//   ZT_ClientSnuffBox_Neighbours::Install(&xRecorder);   // tests
//   ZT_ClientSnuffBox_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientSnuffBox_Neighbours
{
public:
    virtual ~ZT_ClientSnuffBox_Neighbours() = default;
    static ZT_ClientSnuffBox_Neighbours& Get();
    static void Install(ZT_ClientSnuffBox_Neighbours* pxNeighbours);

    // ---- players (by player-info guid) -----------------------------------------
    virtual bool HasPlayerInfo(unsigned int uPlayer) const;
    // The multiplayer team; 2 when the player info is gone.
    virtual unsigned int GetPlayerTeam(unsigned int uPlayer) const;
    // Null when the player info is gone.
    virtual wchar_t const* GetPlayerName(unsigned int uPlayer) const;
    // The local player's player info (999: none).
    virtual unsigned int GetLocalPlayer() const;
    virtual bool IsLocalPlayer(unsigned int uPlayer) const;
    // The player's actor: whether it exists, and its snuff-box target (999:
    // released). False when there is no actor.
    virtual bool HasActor(unsigned int uPlayer) const;
    virtual bool SetActorSnuffBox(unsigned int uPlayer, unsigned int uBox);

    // ---- rules and texts ------------------------------------------------------------
    virtual unsigned int GetGameMode() const;
    // The match's time left (ZT_ClientSnuffBox_MatchAnswers.cpp); a match
    // without a time limit never runs out (1).
    virtual float GetMatchTimeRemaining() const;
    // A text of the menu page (never null).
    virtual wchar_t const* GetText(unsigned int uHash) const;

    // ---- the network -------------------------------------------------------------------
    // A guaranteed request to the box's server half; false when no message
    // could be made.
    virtual bool Send(unsigned short usMsgID, unsigned int uBox, unsigned char const* pucPayload, unsigned int uBytes);

    // ---- HUD and tagging ---------------------------------------------------------------
    // The indicated action on the local scaled clock, from start to end.
    virtual void StartIndicatingAction(unsigned int uIndicator, float fStart, float fEnd, unsigned int uTextHash);
    virtual void EndIndicatingMove(unsigned int uIndicator);
    // Queued validated.
    virtual void QueueActionPrompt(unsigned int uPrompt, unsigned int uTextPage, unsigned int uTextHash);
    virtual float GetLocalScaledTime() const;
    // By default the live tagging system's.
    virtual void TagAllOppositionPlayers();

    // ---- statistics, sounds, analytics -------------------------------------------------
    // An event of value 1, with no attribute or one float or bool attribute.
    virtual void RaiseStatEvent(unsigned int uEvent);
    virtual void RaiseStatEventWithFloat(unsigned int uEvent, unsigned int uAttribute, float fValue);
    virtual void RaiseStatEventWithBool(unsigned int uEvent, unsigned int uAttribute, bool bValue);
    // Around the events that earn the local player's experience: Begin
    // starts counting, End adds what they earned (reward kind 10).
    virtual void BeginXPAward();
    virtual void EndXPAward();
    // Plays the sound event, when it exists, unplaced.
    virtual void PlayStinger(unsigned int uSoundEvent);
    // The box's analytics report: the owner's actor fields (when the owner
    // has an actor), the position and the state's value.
    virtual void ReportStateChanged(unsigned int uOwnerPlayer, Tolva_Vector_3 const& rxPosition, unsigned int uState);
};
