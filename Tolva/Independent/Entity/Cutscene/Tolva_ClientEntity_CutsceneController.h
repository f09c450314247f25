#pragma once
// Tolva_ClientEntity_CutsceneController: the client half of a cutscene
// controller, made by the first start message (178 or 179) for its guid.
// It binds the cutscene named by the start record, initialises it (skipped,
// or caught up silently to the start time, without sound track or camera
// for a late joiner whose cutscene has already ended), updates and renders
// it while it plays and finishes it on 4. 84 sets the active camera, 181
// the enabled event flags, 180 is accepted.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Cutscene/Tolva_CutsceneController_Messages.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

class Tolva_Cutscene;

class Tolva_ClientEntity_CutsceneController : public Tolva_Entity_Renderable
{
public:
    Tolva_ClientEntity_CutsceneController(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_CutsceneController() override;

    // A client half for the start message's guid, handed the message; null
    // when the message is no start or the guid already has a client half.
    static Tolva_Entity* CreateFromStartMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void Render() override;
    void SetTexturePriority() override;
    // The cutscene's coarse box; a box of no size at the origin without one.
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;

    Tolva_Cutscene* GetCutscene() const { return m_pxCutscene; }
    bool IsPlaying() const { return m_bPlaying; }

private:
    bool HandleStart(Tolva_Message const* pxMessage);
    void Start(Tolva_CutsceneController_Messages::StartRecord const& rxStart, bool bProfiled);
    void StopPlaying();

    Tolva_Cutscene* m_pxCutscene = nullptr;
    bool m_bBound = false;
    bool m_bPlaying = false;
    unsigned int m_uCutsceneHash = 0;
};
