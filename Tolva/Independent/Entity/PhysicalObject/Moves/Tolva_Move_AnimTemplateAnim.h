#pragma once
// Tolva_Move_AnimTemplateAnim: the move through which a physical object plays
// a gamescene animation template entry. Each start makes a new template
// animation part from the start message; the move embeds its two
// interpolations.
//
// Start message (message 199): the 8-byte Tolva_Msg_Move header, then
//   +8  context word (u32; the animation controller group)
//   +12 template identifier (u32)
//   +16 second context word (u32; the controller priority word)
//   +20 start time (f32)
//   +24 target position (3 floats)
//   +36 target orientation (x, y, z, w)
//   +52 hold byte, +53 has-target byte
// (56 bytes as the template handler sends it). A payload cut short is
// refused with a console line and the move does not start.
//
// By the two bytes: no target: the position is integrated from the
// template's root velocity and not reported; target and hold: the move's
// pose follows the template's root motion and is reported; target without
// hold: both interpolations run in local-space mode 3 over
// (1 - start time) x the template's duration, never less than
// kfMinInterpolationDuration, so that the template's own root displacement
// lands the object on the target.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"

#include <memory>

struct Tolva_Msg_AnimTemplateMove
{
    static constexpr unsigned int kuBytes = 54;
    static constexpr unsigned int kuSentBytes = 56;

    Tolva_Msg_Move m_xHeader;
    unsigned int m_uGroupWord = 0;
    unsigned int m_uTemplateID = 0;
    unsigned int m_uPriorityWord = 0;
    float m_fStartTime = 0.0f;
    Tolva_Vector_3 m_xTargetPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xTargetOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bHold = false;
    bool m_bHasTarget = false;

    // False (rxOut untouched) for a payload shorter than kuBytes.
    static bool Read(void const* pData, unsigned int uSize, Tolva_Msg_AnimTemplateMove& rxOut);
    // Writes kuSentBytes (the last two bytes zero).
    void Write(void* pData) const;
};

class Tolva_Move_AnimTemplateAnim : public Tolva_Move
{
public:
    static constexpr char const* kszName = "Tolva_Move_AnimTemplateAnim";
    static constexpr float kfMinInterpolationDuration = 0.2f;
    // The class hash start and stop messages and saved moves carry; fixed,
    // since peers and gamescene handlers compare against it.
    static constexpr unsigned int kuID = 0x591CE83Du;
    static constexpr unsigned int GetID() { return kuID; }

    explicit Tolva_Move_AnimTemplateAnim(Tolva_Movement_System& rxSystem);
    ~Tolva_Move_AnimTemplateAnim() override;

    char const* GetName() const override { return kszName; }
    bool CanSave() const override { return false; }
    bool OnlySaveIfCurrentMove() const override { return false; }
    bool ShouldStart() const override { return false; }
    bool Start(Tolva_Message const* pxMessage) override;
    // The template's clips play in the gamescene group the start names, over
    // a layer graph: in the layer's own group they would displace the
    // graph's clip, which the graph does not play again until its state
    // changes, so the owner would hold the template's last pose.
    bool KeepsOwnAnimationGroup() const override { return m_pxTemplateData && m_pxTemplateData->GetGroupHash() != 0; }
    void Abort() override;
    void Finish() override;

    Tolva_MoveData_GS2AnimationTemplate* GetTemplateData() const { return m_pxTemplateData.get(); }
    Tolva_MoveData_PositionInterpolation& GetEmbeddedPosition() { return m_xPosition; }
    Tolva_MoveData_OrientationInterpolation& GetEmbeddedOrientation() { return m_xOrientation; }

private:
    void DestroyFidgets(unsigned int uTemplateID, float fTemplateTime);

    std::unique_ptr<Tolva_MoveData_GS2AnimationTemplate> m_pxTemplateData;
    Tolva_MoveData_PositionInterpolation m_xPosition;
    Tolva_MoveData_OrientationInterpolation m_xOrientation;
};
