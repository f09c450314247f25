#pragma once
// Tolva_ControlMapping: one binding of device keys to a game action of a
// Tolva_ControlMap. Each frame the map updates every mapping of an action
// (UpdateValue) and combines their values; a mapping counts only while its
// armed bit is set, which it maintains itself (so a key already held when
// its map becomes active does nothing until it has been released).
//
// Mappings of one action form a chain (GetNext); a mapping owns its
// successor. The map that stores a mapping becomes its owner, whose
// controller index the mapping reads keys from.
//
// Stored record (little-endian), the base part of every kind:
//   u32 version 1, float scale, u32 flags
// Kinds with state of their own put their own version word and the base
// part first (see each kind). Reading goes in two steps so that a map can
// check a whole record before it changes anything: ReadRecord parses and
// checks, ApplyRecord takes the values.
//
// Threads: main thread only.

class Tolva_ControlMap;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

enum TOLVA_CONTROL_MAPPING_TYPES : unsigned int
{
    TOLVA_CONTROL_MAPPING_NONE = 0,
    TOLVA_CONTROL_MAPPING_KEY = 1,
    TOLVA_CONTROL_MAPPING_TAPKEY = 2,
    TOLVA_CONTROL_MAPPING_HOLDKEY = 3,
    TOLVA_CONTROL_MAPPING_AXIS = 4,
    TOLVA_CONTROL_MAPPING_COMBINATION = 5,
    TOLVA_CONTROL_MAPPING_CURSOR_POSITION = 6,
    TOLVA_CONTROL_MAPPING_CURSOR_TAP = 7,
    TOLVA_CONTROL_MAPPING_CURSOR_PRESS = 8,
    TOLVA_CONTROL_MAPPING_CURSOR_PINCH = 9,
    TOLVA_CONTROL_MAPPING_CURSOR_PAN = 10,
    TOLVA_CONTROL_MAPPING_CURSOR_SWIPE = 11,
    TOLVA_CONTROL_MAPPING_CURSOR_ROTATION = 12,
    TOLVA_CONTROL_MAPPING_DEVICE_SHAKE = 13,
};

// The stored values of one mapping, parsed but not yet taken.
struct Tolva_ControlMapping_Record
{
    float m_fScale = 1.0f;
    unsigned int m_uFlags = 0;
    int m_iKey = 0;
    unsigned int m_uHoldType = 0;
    unsigned int m_uCount = 0;       // HoldKey: hold mode; TapKey: tap count
    float m_afValues[3] = {};        // the kind's float fields in record order
};

class Tolva_ControlMapping
{
public:
    enum KeyHoldType : unsigned int
    {
        eKEY_HOLD_WHILE_HELD = 0,   // the value follows the input
        eKEY_HOLD_INVERTED = 1,     // 1 while not held, falling as the input rises
        eKEY_HOLD_ON_PRESS = 2,     // 1 on the frame the input goes active
        eKEY_HOLD_ON_RELEASE = 3,   // 1 on the frame the input goes inactive
        eKEY_HOLD_NUM_TYPES = 4,
    };

    // Flag bits (low byte of the flags word).
    static constexpr unsigned int kuFlagArmed = 1;
    static constexpr unsigned int kuFlagKeepValue = 2;        // keep the value while the map is inactive
    static constexpr unsigned int kuFlagIgnoreDeadZone = 4;   // ignore the controller's dead zone

    static constexpr unsigned int kuBaseRecordVersion = 1;

    explicit Tolva_ControlMapping(float fScale = 1.0f) : m_fScale(fScale) {}
    // Deletes the rest of the chain.
    virtual ~Tolva_ControlMapping();
    Tolva_ControlMapping(Tolva_ControlMapping const&) = delete;
    Tolva_ControlMapping& operator=(Tolva_ControlMapping const&) = delete;

    // Advances the mapping one frame (bActive: its map is active) and writes
    // its value.
    virtual void UpdateValue(bool bActive, float& rfValue) = 0;
    virtual unsigned int GetType() const = 0;
    virtual bool IsComboMapping() const { return false; }
    // The key of a single-key kind; -1 for the others.
    virtual int GetControlID() const { return -1; }
    virtual void SetControlID(int) {}
    virtual void SetOwner(Tolva_ControlMap* pxOwner) { m_pxOwner = pxOwner; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Parses this kind's record into rxRecord; false when the record is cut
    // short or cannot be one of this kind. The mapping is not changed.
    virtual bool ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const;
    virtual void ApplyRecord(Tolva_ControlMapping_Record const& rxRecord);
    // Clears the mapping's state (timers, phases, values); the armed bit too
    // when asked.
    virtual void ResetValue_Internal(bool bClearArmed) = 0;

    // Reads this kind's record and takes it; false (mapping unchanged) when
    // it is refused.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    float GetScale() const { return m_fScale; }
    void SetScale(float fScale) { m_fScale = fScale; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    bool IsArmed() const { return (m_uFlags & kuFlagArmed) != 0; }
    Tolva_ControlMapping* GetNext() const { return m_pxNext; }
    void SetNext(Tolva_ControlMapping* pxNext) { m_pxNext = pxNext; }
    Tolva_ControlMap* GetOwner() const { return m_pxOwner; }

protected:
    // The owner's controller index; one no controller has without an owner.
    unsigned int GetControllerIndex() const;
    // The controller's dead zone for the key, 0 when the flags say to ignore it.
    float GetControllerDeadZone(unsigned int uKey) const;
    // Whether the value is frozen: keep-value set and not armed.
    bool IsValueHeld() const { return (m_uFlags & (kuFlagArmed | kuFlagKeepValue)) == kuFlagKeepValue; }
    void SetArmed(bool bArmed)
    {
        if (bArmed)
            m_uFlags |= kuFlagArmed;
        else
            m_uFlags &= ~kuFlagArmed;
    }
    // Disarms while inactive; while active an unarmed mapping arms once
    // bArmNow holds.
    void UpdateArmed(bool bActive, bool bArmNow)
    {
        if (!bActive)
            SetArmed(false);
        else if (!IsArmed() && bArmNow)
            SetArmed(true);
    }
    // (fKey - fDeadZone) / (1 - fDeadZone); 0 when the dead zone leaves no range.
    static float NormaliseOutsideDeadZone(float fKey, float fDeadZone);
    // The key's value of the owner's controller, normalised outside its dead zone.
    float GetNormalisedKeyValue(unsigned int uKey) const;
    // Reads the base part of a record.
    bool ReadBaseRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const;
    void WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const;

    float m_fScale;
    Tolva_ControlMapping* m_pxNext = nullptr;
    Tolva_ControlMap* m_pxOwner = nullptr;
    unsigned int m_uFlags = 0;
};

// The base of the kinds bound to one key (Key, HoldKey, TapKey): the key is
// their control id, which rebinding changes.
class Tolva_ControlMapping_SingleKey : public Tolva_ControlMapping
{
public:
    int GetControlID() const override { return static_cast<int>(m_uKey); }
    void SetControlID(int iKey) override { m_uKey = static_cast<unsigned int>(iKey); }

protected:
    Tolva_ControlMapping_SingleKey(unsigned int uKey, float fScale) : Tolva_ControlMapping(fScale), m_uKey(uKey) {}

    unsigned int m_uKey;
};
