#pragma once
// ZT_ServerEntity_Flock (class 0x8041): the authoritative half of a bird
// flock. It keeps the flock's state (ZT_FLOCK_STATE, 6 until populated), its
// centre, the birds' saved poses and dead flags and the landing spots; the
// bird agent switches the state and moves the centre. The questions the AI
// and the damage code ask (all dead or idle, any landed, nearest bird,
// birds a blast reaches) are answered by the client half in the same
// process; without one the answers are false, 0 or the zero vector.
//
//   level data -> Create -> ReadFromChunkStream (record v3) -> 169 create
//   stream -> 168 (state, centre) and 0x8152 (landing spots) each update
//
// A save written while the client half exists carries that half's state
// (record v4, ZT_Flock_ClientState): read, it is held for the client half
// the load makes, which takes it once (TakeSavedClientState), so the birds
// fly on from where the saved ones were, at their speeds, on their timers
// and draws.
//
// Outside bytes: the save record. A version above 4, a bird or landing
// count above 4 or past the bytes left, or a damaged client state is
// refused with a console line and the flock keeps what it had.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the update workers.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <bitset>
#include <memory>
#include <vector>

class ZT_ClientEntity_Flock;
struct ZT_Flock_ClientState;
class ZT_EntityDamage_RequestVictim;

class ZT_ServerEntity_Flock final : public Tolva_Entity_Server
{
public:
    explicit ZT_ServerEntity_Flock(unsigned int uGuid);
    ~ZT_ServerEntity_Flock() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_Flock* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_Flock> const& GetList() { return s_xList; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    // The bird is the request's part (its attachment index); ignored past
    // the birds (false). A dead bird's hit is still counted and sent.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bUnused1, bool bUnused2);
    void KillBird(unsigned int uBird);
    bool AllBirdsDead();
    bool AllBirdsIdle() const;
    bool AnyBirdLanded() const;
    unsigned int GetNumDeadBirds() const;
    Tolva_Vector_3 const& GetClosestBirdToPosition(Tolva_Vector_3 const& rxPosition) const;
    void GetRadialDamageBirds(Tolva_Vector_3 const& rxCentre, float fSquaredRadius, std::vector<unsigned int>& rxIndices,
                              std::vector<float>& rxSquaredDistances) const;
    void SendBirdsLandingLocationsMessage() const;

    int GetFlockState() const { return m_iFlockState; }
    void SetFlockState(int iState) { m_iFlockState = iState; }
    Tolva_Vector_3 const& GetCentre() const { return m_xCentre; }
    void SetCentre(Tolva_Vector_3 const& rxCentre) { m_xCentre = rxCentre; }
    std::vector<Tolva_Vector_3> const& GetBirdPositions() const { return m_axBirdPositions; }
    std::vector<Tolva_Quat> const& GetBirdOrientations() const { return m_axBirdOrientations; }
    bool IsBirdDead(unsigned int uBird) const { return uBird < ZT_FlockData::kuMaxBirds && m_xDeadBirds.test(uBird); }
    std::vector<Tolva_Vector_3> const& GetLandingPositions() const { return m_axLandingPositions; }
    std::vector<Tolva_Quat> const& GetLandingOrientations() const { return m_axLandingOrientations; }
    std::vector<unsigned int> const& GetBirdStates() const { return m_auBirdStates; }
    // The bird agent's population of the flock (at most 4 birds kept).
    void SetBirds(std::vector<Tolva_Vector_3> const& rxPositions, std::vector<Tolva_Quat> const& rxOrientations);
    // The bird agent's landing spots at the nest (at most 4 kept): both
    // landing flags are set.
    void SetLandingSpots(std::vector<Tolva_Vector_3> const& rxPositions, std::vector<Tolva_Quat> const& rxOrientations);
    bool AreLandingSpotsGenerated() const { return m_bLandingSpotsGenerated; }
    void ClearLandingSpotsGenerated() { m_bLandingSpotsGenerated = false; }
    bool HaveLandingSpotsChanged() const { return m_bLandingSpotsChanged; }
    // The client half's state a read record held, handed over once (false
    // when none is held).
    bool TakeSavedClientState(ZT_Flock_ClientState& rxOut);
    bool HoldsSavedClientState() const { return m_pxSavedClient != nullptr; }

private:
    ZT_ClientEntity_Flock* GetClientHalf() const;
    void FillUpdate(Tolva_Message* pxMessage) const;

    int m_iFlockState = ZT_FLOCK_STATE_UNPOPULATED;
    Tolva_Vector_3 m_xCentre;
    std::vector<Tolva_Vector_3> m_axBirdPositions;
    std::vector<Tolva_Quat> m_axBirdOrientations;
    std::bitset<ZT_FlockData::kuMaxBirds> m_xDeadBirds;
    std::vector<Tolva_Vector_3> m_axLandingPositions;
    std::vector<Tolva_Quat> m_axLandingOrientations;
    std::vector<unsigned int> m_auBirdStates;
    bool m_bLandingSpotsGenerated = false;
    bool m_bLandingSpotsChanged = false;
    std::unique_ptr<ZT_Flock_ClientState> m_pxSavedClient;

    static Tolva_EntityHashTable<ZT_ServerEntity_Flock> s_xList;
};
