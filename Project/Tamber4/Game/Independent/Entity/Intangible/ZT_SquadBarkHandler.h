#pragma once
// ZT_SquadBarkHandler: the shouted lines (barks) of one squad. A bark is
// played by category (0-59) on one member; categories 0-23 can also run as
// a call/response exchange between two members of one nationality, the
// caller's line and then, 3 s later, the responder's. A category just
// played may not be played again by the squad for 3 s.
//
//   xBarks.PlayDialogue(uCategory, uActorGuid, true);   // once per event
//   xBarks.Update(fGameStep);                            // once per squad update
//
// Call/response entries live in the dialogue manager's table (one per
// combination of speaker types and category); an entry names the exchange
// that uses it, so two squads never run the same entry at once. The
// handler frees the entry it holds when the exchange ends, when a speaker
// can no longer speak, and when its squad shuts down mid-exchange (so no
// category stays locked for the rest of the level).
//
// Actors, players, the actor's squad and the dialogue manager are reached
// through ZT_SquadBark_Neighbours (installable; by default the actors,
// players and squads answer from the built entities, and the call/response
// table, the bark lines and the voices are the dialogue manager's).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_ServerEntity_Actor;

// One entry of the call/response table: the exchange using it (999, 999
// when free), the two lines, the voices they are recorded in (14: any) and
// the entry's two timings.
struct ZT_CallResponseScript
{
    unsigned int uCallerGuid = 999;
    unsigned int uResponderGuid = 999;
    unsigned int uCallLine = 0;
    unsigned int uResponseLine = 0;
    int iCallerVoice = 0;
    int iResponderVoice = 0;
    float fFirstTiming = 8.0f;
    float fSecondTiming = 15.0f;

    bool IsInUse() const { return uCallerGuid != 999 || uResponderGuid != 999; }
};

class ZT_SquadBark_Neighbours
{
public:
    struct Actor
    {
        Tolva_Vector_3 xPosition;
        float fHealth = 0.0f;
        bool bPlayerControlled = false;
        int iStance = 0;
        bool bHasBrain = false;
        unsigned int uAITypeHash = 0;
        unsigned int uNationality = 0;
        unsigned int uVoice = 14; // 14: not chosen yet
    };
    struct Member
    {
        unsigned int uActorGuid = 999;
        Tolva_Vector_3 xLastPosition;
    };

    virtual ~ZT_SquadBark_Neighbours() = default;
    // The live actor of the guid; false when there is none.
    virtual bool FindActor(unsigned int uGuid, Actor& rxActor) const;
    // The positions of the players' client actors.
    virtual void GetPlayerPositions(std::vector<Tolva_Vector_3>& raxPositions) const;
    virtual bool IsCutsceneControllingCamera() const;
    // The member records of the actor's squad (the squads'); none without a
    // squad.
    virtual void GetSquadMembers(unsigned int uActorGuid, std::vector<Member>& raxMembers) const;
    // The dialogue manager's call/response entry; null when the table has none.
    virtual ZT_CallResponseScript* FindCallResponseScript(unsigned int uComboHash, unsigned int uCategory) const;
    // The line of a bark (the bark voice table's voice x 60 + category).
    virtual unsigned int GetBarkLine(unsigned int uVoice, unsigned int uCategory) const;
    // The dialogue manager's unforced swap.
    virtual bool SwapVoice(unsigned int uActorGuid, int iVoice);
    // A voice for an actor's type and nationality (14: none).
    virtual unsigned int ChooseRandomVoice(unsigned int uAITypeHash, unsigned int uNationality);
    // The brain's voice.
    virtual void SetVoice(unsigned int uActorGuid, unsigned int uVoice);
    // The actor says the line (forced).
    virtual void PlayLine(unsigned int uActorGuid, unsigned int uLine);

    static void Install(ZT_SquadBark_Neighbours* pxNeighbours);
    static ZT_SquadBark_Neighbours& Get();

protected:
    // The built actor's type, nationality and brain voice.
    void FillSpeakerFacts(unsigned int uActorGuid, Actor& rxActor) const;

private:
    static inline ZT_SquadBark_Neighbours* s_pxCurrent = nullptr;
};

class ZT_SquadBarkHandler
{
public:
    static constexpr unsigned int kuNoCategory = 61;
    static constexpr unsigned int kuNumCategories = 60;
    static constexpr unsigned int kuNumCallResponseCategories = 24;
    static constexpr unsigned int kuNumVoices = 14;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfRepeatTime = 3.0f;
    static constexpr float kfLineGap = 3.0f;
    static constexpr float kfHearingRange = 150.0f;
    static constexpr float kfPartnerRange = 20.0f;

    // The squad's entry point; false when nothing was played.
    bool PlayDialogue(unsigned int uCategory, unsigned int uActorGuid, bool bAllowCallResponse);
    bool PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor, bool bAllowCallResponse);
    bool PlayBark(unsigned int uCategory, unsigned int uActorGuid, bool bForce);
    bool PlayCallResponse(unsigned int uCategory);
    void PlayCallResponseLine(unsigned int uCallerGuid, unsigned int uResponderGuid, unsigned int uLine);
    void RegisterCallResponsePair(unsigned int uCallerGuid, unsigned int uResponderGuid);
    void DeregisterResponsePair();
    unsigned int FindNearestCallResponsePartner(unsigned int uActorGuid) const;
    bool IsActorWithinHearingRange(unsigned int uActorGuid) const;
    bool ValidateActorForBark(unsigned int uActorGuid, unsigned int uCategory) const;
    bool ValidateActorsForCallResponse(unsigned int uCallerGuid, unsigned int uResponderGuid) const;
    unsigned int FindCombinationBP(unsigned int uCallerGuid, unsigned int uResponderGuid) const;
    bool ValidateActorVoices(unsigned int uCallerGuid, unsigned int uResponderGuid, ZT_CallResponseScript const& rxEntry);
    static void OverrideAITypeForSpecials(unsigned int& ruAITypeHash);
    // Once per squad update: with the frame's game-time step, or with the
    // engine's step of this frame.
    void Update(float fGameStep);
    void Update();
    // The squad is going: a running exchange ends and frees its entry.
    void Shutdown();

    void SetBarksEnabled(bool bEnabled) { m_bBarksEnabled = bEnabled; }
    bool AreBarksEnabled() const { return m_bBarksEnabled; }
    bool IsCallResponseRunning() const { return m_bCallResponseRunning; }
    unsigned int GetLastCategory() const { return m_uLastCategory; }
    unsigned int GetRunningCategory() const { return m_uRunningCategory; }
    unsigned int GetLinesPlayed() const { return m_uLinesPlayed; }
    ZT_CallResponseScript const* GetScript() const { return m_pxScript; }

private:
    void UpdateCallResponseBarks(float fGameStep);
    void EndCallResponse();
    void Played(unsigned int uCategory);

    ZT_CallResponseScript* m_pxScript = nullptr;
    float m_fCallResponseTimer = kfLineGap;
    float m_fRepeatTimer = 0.0f;
    unsigned int m_uLinesPlayed = 0;
    unsigned int m_uCallerGuid = kuNoGuid;
    unsigned int m_uResponderGuid = kuNoGuid;
    unsigned int m_uRunningCategory = kuNoCategory;
    unsigned int m_uLastCategory = kuNoCategory;
    bool m_bBarksEnabled = true;
    bool m_bCallResponseRunning = false;
};
