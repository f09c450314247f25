/*
 * Builds byte blocks that stand for sequence commands and fills the installed neighbour table with
 * callbacks that answer from one recorder. Control runs from a sequence manager through that table
 * into the recorder that Current() points at when the call happens, so swapping the recorder
 * redirects the callbacks at once. A test sets the answers it wants as plain fields, calls
 * Install, runs the manager, then reads what was counted or logged. Install keeps only the
 * recorder's address, so the recorder has to outlive the calls made through the table.
 */
#pragma once
// Layer sequence managers for tests and fuzz seeds: command blocks written
// field by field, a recording set of sequence neighbours (clip playback,
// partners, attachment manager), a handler that has an animation, and a
// recording attachment manager.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tolva_TestSequenceManager
{
// A command block: little-endian words and bytes in order.
class Block
{
public:
    Block& U32(unsigned int u)
    {
        // Shifting from the low end fixes the byte order whatever the host uses: 0x1234 is
        // appended as 34 12 00 00.
        for (int i = 0; i < 4; ++i)
            m_auBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    Block& I32(int i) { return U32(static_cast<unsigned int>(i)); }
    Block& F32(float f)
    {
        unsigned int u;
        // Copies the bit pattern rather than converting the number, so 1.0f becomes 0x3F800000 and
        // is stored as 00 00 80 3F.
        std::memcpy(&u, &f, 4);
        return U32(u);
    }
    Block& U8(uint8_t u)
    {
        m_auBytes.push_back(u);
        return *this;
    }
    // The chunk string form: bytes, a NUL, zeros to a multiple of 4.
    Block& Str(char const* pc)
    {
        size_t const n = std::strlen(pc);
        // The total is the next multiple of 4 strictly above n, which leaves room for at least one
        // NUL: "abc" takes 4 bytes, "abcd" takes 8 and an empty string takes 4.
        for (size_t i = 0; i < 4 * (n / 4 + 1); ++i)
            m_auBytes.push_back(i < n ? static_cast<uint8_t>(pc[i]) : 0);
        return *this;
    }
    std::vector<uint8_t> const& Bytes() const { return m_auBytes; }
    Tolva_Animation_Layer_CommandData Data() const
    {
        // The bytes are copied one at a time, so the block can be extended or reused afterwards
        // without changing command data already handed out.
        Tolva_Animation_Layer_CommandData x;
        for (uint8_t u : m_auBytes)
            x.m_xBytes.PushBack(u);
        return x;
    }

private:
    std::vector<uint8_t> m_auBytes;
};

inline Block AttachmentBlock(float fDelay, unsigned int uType, unsigned int uBlueprint, int iOperation, unsigned int uState = 0,
                             unsigned int uMarker = 0)
{
    Block x;
    // The stored order differs from the parameter order: state and marker come before the
    // operation, which is narrowed to one byte. Six words and that byte make 25 bytes, with no
    // padding at the end.
    x.U32(1).F32(fDelay).U32(uType).U32(uBlueprint).U32(uState).U32(uMarker).U8(static_cast<uint8_t>(iOperation));
    return x;
}

// What the neighbours saw and what they answer.
struct Recorder
{
    // Clip playback of every handler.
    bool m_bFinished = false;
    // Handed to the caller even while m_bFinished is false, so a test can describe a clip that is
    // still running.
    float m_fTimeLeft = 0.0f;
    bool m_bLooped = false;
    // Gates the two times below: while it is false the timing query fails and leaves both of its
    // outputs alone.
    bool m_bHasController = false;
    float m_fParametricTime = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bBlendCompound = false;
    std::map<unsigned int, int> m_xProperties;
    // Looked up by guid. The pointers are borrowed, so the managers must live as long as the
    // recorder is queried.
    std::map<unsigned int, Tolva_Animation_Layer_SequenceManager*> m_xManagers;
    Tolva_PhysicalObject_AttachmentManager* m_pxAttachmentManager = nullptr;

    unsigned int m_uClearLoopedCalls = 0;
    std::vector<float> m_afDurations;
    // One entry per pause or resume call, in call order. The handler pointer serves to tell which
    // handler was meant.
    std::vector<std::pair<Tolva_Animation_Layer_Handler const*, bool>> m_axPauses;

    static Recorder*& Current()
    {
        // A local static inside an inline function is one slot for the whole program. Returning it
        // by reference lets Install assign to it; until then it is null and the callbacks must not
        // run.
        static Recorder* ls_pxCurrent = nullptr;
        return ls_pxCurrent;
    }
    static void Install(Recorder& rx)
    {
        // The callbacks capture nothing and find their recorder through this slot, so a second
        // Install with another recorder takes over from the first.
        Current() = &rx;
        Tolva_Animation_Layer_SequenceNeighbours& rxN = Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled;
        rxN.pfnHasAnimFinishedPlaying = [](Tolva_Animation_Layer_Handler const&, float& rf) {
            rf = Current()->m_fTimeLeft;
            return Current()->m_bFinished;
        };
        rxN.pfnHasAnimLoopedThisFrame = [](Tolva_Animation_Layer_Handler const&) { return Current()->m_bLooped; };
        rxN.pfnClearAllLoopedFlags = [](Tolva_Animation_Layer_Handler&) { ++Current()->m_uClearLoopedCalls; };
        rxN.pfnSetDuration = [](Tolva_Animation_Layer_Handler&, float f) { Current()->m_afDurations.push_back(f); };
        rxN.pfnGetProperty = [](Tolva_Animation_Layer_Handler const&, unsigned int uHash, int& ri) {
            auto const it = Current()->m_xProperties.find(uHash);
            // An unknown property answers false with ri untouched, which differs from a property
            // that is present with the value 0.
            if (it == Current()->m_xProperties.end())
                return false;
            ri = it->second;
            return true;
        };
        rxN.pfnIsPlayingBlendPairOrListCompoundAnim = [](Tolva_Animation_Layer_Handler const&) { return Current()->m_bBlendCompound; };
        rxN.pfnGetControllerTiming = [](Tolva_Animation_Layer_Handler const&, float& rfTime, float& rfDuration) {
            if (!Current()->m_bHasController)
                return false;
            rfTime = Current()->m_fParametricTime;
            rfDuration = Current()->m_fDuration;
            return true;
        };
        rxN.pfnSetControllerPaused = [](Tolva_Animation_Layer_Handler& rxH, bool b) { Current()->m_axPauses.push_back({&rxH, b}); };
        // Reports no flags for any handler; there is no recorder field to change this answer.
        rxN.pfnGetControllerFlagsForLastFrame = [](Tolva_Animation_Layer_Handler const&) { return 0ull; };
        rxN.pfnFindSequenceManager = [](unsigned int uGuid) -> Tolva_Animation_Layer_SequenceManager* {
            auto const it = Current()->m_xManagers.find(uGuid);
            return it == Current()->m_xManagers.end() ? nullptr : it->second;
        };
        rxN.pfnGetAttachmentManager = [](Tolva_Animation_Layer_Handler const&) { return Current()->m_pxAttachmentManager; };
    }
};

// A primary handler that reports an animation, so managers update.
class AnimatedHandler : public Tolva_Animation_Layer_Handler
{
public:
    explicit AnimatedHandler(unsigned int uGuid = 999)
    {
        // The owner guid goes into the full body data through the test access class. Handlers made
        // with the default all share 999, so a test that tells owners apart has to pass its own.
        Tolva_Animation_Layer_FullBodyDataTestAccess::SetOwnerGuid(GetFullBodyData(), uGuid);
    }
    bool HasAnimation() const override { return true; }
};

// Records every call of the attachment manager as text, and keeps the ids
// it holds.
class RecordingAttachments : public Tolva_PhysicalObject_AttachmentManager
{
public:
    bool DoesAttachmentExist(unsigned int uID) const override { return m_xIDs.count(uID) != 0; }
    unsigned int AddAttachment(Tolva_Blueprint const*, unsigned int uID, unsigned int uMarker, unsigned int uState) override
    {
        // The requested id is returned as the new id and the blueprint is ignored. Adding an id
        // twice logs two calls but holds it once.
        m_xIDs.insert(uID);
        Log("add " + std::to_string(uID) + " marker " + std::to_string(uMarker) + " state " + std::to_string(uState));
        return uID;
    }
    bool ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int) override
    {
        // No check that the id is held: changing the state of an unknown id, or moving it, is
        // logged and succeeds too.
        Log("state " + std::to_string(uID) + " " + std::to_string(uState));
        return true;
    }
    bool MoveAttachment(unsigned int uID, unsigned int uMarker, unsigned int) override
    {
        Log("move " + std::to_string(uID) + " " + std::to_string(uMarker));
        return true;
    }
    unsigned int DetachAttachment(unsigned int uID, Tolva_Vector_3 const&) override
    {
        m_xIDs.erase(uID);
        Log("detach " + std::to_string(uID));
        // The answer is a fixed 999 whichever id was detached.
        return 999;
    }
    bool DestroyAttachment(unsigned int uID) override
    {
        // Erasing an id that is not held does nothing, and the call is still logged and answers
        // true.
        m_xIDs.erase(uID);
        Log("destroy " + std::to_string(uID));
        return true;
    }
    void Log(std::string const& rx) { m_axCalls.push_back(rx); }

    std::set<unsigned int> m_xIDs;
    std::vector<std::string> m_axCalls;
};
} // namespace Tolva_TestSequenceManager
