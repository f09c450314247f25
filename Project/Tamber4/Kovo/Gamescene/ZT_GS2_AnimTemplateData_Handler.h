#pragma once
// ZT_GS2_AnimTemplateData_Handler: the game's player of gamescene templates,
// made by the client physical objects (and so the client actors) when a
// template record first reaches them. Over the framework's handler it adds:
// - the stow request: when a template whose stow switch is on starts with
//   none playing, an owner that is a client actor asks its server half to
//   stow the weapon (message 0x80DB, no payload, reliable), on a machine
//   that runs the server;
// - the exit: a gamescene left part-way (the template would still change
//   entry, or time is left in the entry) makes the exit pending; the
//   framework then plays the template's exit entry once, in the gamescene
//   group at the group value (kuGroupValue), with controller flags
//   kuExitControllerFlags. While that clip runs the handler counts as
//   playing and cannot be destroyed;
// - props: the animation flags of the gamescene group attach the
//   template's prop (kullFlagAttach; the prop blueprint is the template's
//   extra word, type kuPropBlueprintType) and take it off (kullFlagDetach);
// - on destruction, an owner that is not a client actor or is alive, not
//   climbing, stowed (or stowing) and not swapping asks its server half to
//   unstow (message 0x8014), and the prop goes.
//
// What the handler asks of the client actor and the network goes through
// ZT_GS2_AnimTemplateData_Neighbours (installable; the defaults read the
// client actor of the owner's guid and send through the engine's network).
//
// Threads: the main thread (the client side's animation update).
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"

#include <cstdint>

class Tolva_ClientEntity_PhysicalObject;

class ZT_GS2_AnimTemplateData_Neighbours
{
public:
    struct ActorState
    {
        bool bExists = false; // a client actor has the owner's guid
        bool bGrappleKilled = false;
        bool bDead = false;
        bool bClimbing = false;
        bool bWeaponStowed = false; // its current item stowed or stowing
        bool bSwapping = false;
    };

    virtual ~ZT_GS2_AnimTemplateData_Neighbours() = default;
    // Null restores the defaults.
    static void Set(ZT_GS2_AnimTemplateData_Neighbours* pxNeighbours);
    static ZT_GS2_AnimTemplateData_Neighbours& Get();
    static void Test_Reset() { Set(nullptr); }

    virtual ActorState GetActorState(unsigned int uGuid);
    // A server message handler is installed on this machine.
    virtual bool RunsServer();
    // A payload-free message from and to the guid, sent to the server reliably.
    virtual void SendToServer(unsigned short usMsgID, unsigned int uGuid);

private:
    static ZT_GS2_AnimTemplateData_Neighbours* s_pxNeighbours;
};

class ZT_GS2_AnimTemplateData_Handler final : public Kovo_GS2_AnimTemplateData_Handler
{
public:
    static constexpr unsigned short kusMsgStowWeapon = 0x80DB;
    static constexpr unsigned short kusMsgUnstowWeapon = 0x8014;
    static constexpr unsigned int kuGroupValue = 512;
    static constexpr unsigned int kuExitControllerFlags = 0x1C0000Fu;
    static constexpr unsigned int kuTweenMark = 0x1000u;
    static constexpr std::uint64_t kullFlagAttach = 0x1000000u;
    static constexpr std::uint64_t kullFlagDetach = 0x8000000u;
    static constexpr unsigned int kuPropBlueprintType = 0xD3F3CBB0u;
    static constexpr unsigned int kuParamAttachmentHash = 0x00000D1Bu;
    static constexpr unsigned int kuParamAttachmentState = 0xACA6EACEu;

    explicit ZT_GS2_AnimTemplateData_Handler(Tolva_ClientEntity_PhysicalObject* pxObject);
    ~ZT_GS2_AnimTemplateData_Handler() override;

    void UpdateAnimTemplate(Tolva_MetaTag_Query const& rxQuery) override;
    bool IsPlayingAnimTemplate() const override;
    bool CanBeDestroyed() const override;
    void UpdateFromAnimFlags() override;
    // The gamescene group's flags of a frame: attach, then detach.
    void ApplyAnimFlags(std::uint64_t ullFlags);
    // True once for each time the exit became pending.
    bool CanPlayExitAnim() override;
    void PlayExitAnim(Tolva_MetaTag_Query const& rxQuery, Kovo_Gamescene_AnimTemplate_Entry const& rxEntry) override;
    // The prop made by the animation flags goes (the owner's death, its
    // gamescene attachment let go).
    void DestroyAttachment();
    // The prop stays where it is, no longer the handler's (a body keeps it).
    void ForgetAttachment() { m_uPropAttachment = 0; }

    unsigned int GetPropAttachment() const { return m_uPropAttachment; }
    unsigned int GetExitControllerID() const { return m_uExitController; }
    bool IsExitPending() const { return m_bExitPending; }

private:
    // The exit controller is still in the owner's animation, and whether it
    // has finished.
    bool FindExitController(bool& rbFinished) const;
    void CheckPendingTemplate(Tolva_MetaTag_Query const& rxQuery);
    Tolva_AnimationBlend* BuildExitBlend(Kovo_Gamescene_AnimTemplate_Entry const& rxEntry) const;
    void AttachProp();

    Tolva_ClientEntity_PhysicalObject* m_pxObject = nullptr;
    unsigned int m_uPropAttachment = 0;
    unsigned int m_uExitController = 0;
    bool m_bExitPending = false;
};
