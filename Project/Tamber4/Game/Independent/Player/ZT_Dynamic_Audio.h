#pragma once
// ZT_Dynamic_Audio: the AI threat summary of one local player, counted each
// frame from how the enemies targeting the player's actor react to it: the
// aggressive, investigating, hiding, alerted and suspicious ones and those
// that can see the player, the general state (3 aggressive, 2 investigating,
// 1 hiding, 0 none) and the alert state (2 alerted, 1 suspicious, 0 calm).
// The music and HUD read it through the player's AIThreat_ getters.
//
// What each enemy does comes from ZT_Dynamic_Audio_Neighbours (installable):
// by default the client entities' last updates from the server
// (ZT_Dynamic_Audio.cpp).
//
// Threads: main thread only.
#include <vector>

class ZT_Dynamic_Audio_Neighbours
{
public:
    virtual ~ZT_Dynamic_Audio_Neighbours() = default;
    // The local player's actor: found, health above 0, not incapacitated,
    // and its last-known-position triangulation flags.
    struct PlayerFacts
    {
        bool bCounts = false;
        bool bLKPTriangulating = false;
        bool bLKPTriangulated = false;
    };
    // One enemy (an AI actor or a vehicle other than the player's actor)
    // that counts: alive, not ignored, aware and targeting the player's actor.
    struct EnemyFacts
    {
        bool bVehicle = false;
        bool bInCombat = false;
        bool bCanSee = false;
        bool bInvestigating = false;
        bool bHiding = false;
        unsigned int uAlertState = 0;
    };
    // By default the local player's client player info and the actor it
    // controls; the triangulation flags read the actor's last-known-position
    // state as the server's squad bits do: being triangulated while the AI
    // knows anything (state not 0), triangulated at state 3.
    virtual PlayerFacts GetPlayer() const;
    // By default the client AI actors (living, not incapacitated) aware of
    // anyone and whose best threat is the player's actor, as their last
    // client updates tell (in combat: with the threat or propagating it;
    // investigating: the brain's investigation; none is hiding or ignored,
    // no update carries either), then the client vehicles not destroyed
    // whose best threat is the player's actor, in table order.
    virtual void GetEnemies(std::vector<EnemyFacts>& raxOut) const;

    // Null installs the default.
    static void Install(ZT_Dynamic_Audio_Neighbours* pxNeighbours);
    static ZT_Dynamic_Audio_Neighbours& Get();
};

class ZT_Dynamic_Audio
{
public:
    enum State : unsigned char
    {
        STATE_NONE = 0,
        STATE_HIDING = 1,
        STATE_INVESTIGATING = 2,
        STATE_AGGRESSIVE = 3,
    };

    void Initialise() { Reset(); }
    void Reset() { *this = ZT_Dynamic_Audio(); }
    // Counts afresh from the neighbours, then sets both states.
    void Update();

    unsigned char GetCurrentState() const { return m_ucState; }
    unsigned int GetCurrentAlertState() const { return m_uAlertState; }
    float GetTimeInState() const { return m_fTimeInState; }
    unsigned int GetNumAggressiveEnemies() const { return m_uAggressive; }
    unsigned int GetNumInvestigatingEnemies() const { return m_uInvestigating; }
    unsigned int GetNumHidingEnemies() const { return m_uHiding; }
    unsigned int GetNumAlertedEnemies() const { return m_uAlerted; }
    unsigned int GetNumSuspiciousEnemies() const { return m_uSuspicious; }
    unsigned int GetNumCanSeeEnemies() const { return m_uCanSee; }
    bool GetLKPIsTriangulating() const { return m_bLKPTriangulating; }
    bool GetLKPHasTriangulated() const { return m_bLKPTriangulated; }

    void SetCurrentState(unsigned char ucState)
    {
        m_ucState = ucState;
        m_fTimeInState = 0.0f;
    }
    void SetCurrentAlertState(unsigned int uState) { m_uAlertState = uState; }
    void SetNumAggressiveEnemies(unsigned int u) { m_uAggressive = u; }
    void SetNumInvestigatingEnemies(unsigned int u) { m_uInvestigating = u; }
    void SetNumHidingEnemies(unsigned int u) { m_uHiding = u; }
    void SetNumAlertedEnemies(unsigned int u) { m_uAlerted = u; }
    void SetNumSuspiciousEnemies(unsigned int u) { m_uSuspicious = u; }
    void SetNumCanSeeEnemies(unsigned int u) { m_uCanSee = u; }
    void SetLKPIsTriangulating(bool b) { m_bLKPTriangulating = b; }
    void SetLKPHasTriangulated(bool b) { m_bLKPTriangulated = b; }

private:
    void Count(ZT_Dynamic_Audio_Neighbours::EnemyFacts const& rxEnemy);

    unsigned char m_ucState = STATE_NONE;
    unsigned int m_uAlertState = 0;
    float m_fTimeInState = 0.0f;
    unsigned int m_uAggressive = 0;
    unsigned int m_uInvestigating = 0;
    unsigned int m_uHiding = 0;
    unsigned int m_uAlerted = 0;
    unsigned int m_uSuspicious = 0;
    unsigned int m_uCanSee = 0;
    bool m_bLKPTriangulating = false;
    bool m_bLKPTriangulated = false;
    // Kept between updates so the frame's list reuses its storage.
    std::vector<ZT_Dynamic_Audio_Neighbours::EnemyFacts> m_axEnemies;
};
