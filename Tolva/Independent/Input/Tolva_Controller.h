#pragma once
// Tolva_Controller: the base of every input device.
//
// A controller owns one float per key (current and previous frame) and sits
// in the Tolva_Input slot of its controller index from construction to
// destruction. Each frame Update keeps the current values as the previous
// ones, then lets the device write new values (Internal_Update, then
// Platform_Update, where a platform device reads its hardware).
//
//   class My_Pad : public Tolva_Standard_Pad { void Platform_Update() override { SetKeyValue(...); } };
//
// Key values beyond the key count read as 0; writes there are ignored.
//
// Threads: main thread only.

class Tolva_Controller
{
public:
    // Allocates both value arrays (zeroed; no keys when memory is exhausted)
    // and registers the controller in slot uControllerIndex.
    Tolva_Controller(unsigned int uControllerIndex, unsigned int uNumKeys, unsigned int uDeviceType);
    // Frees the arrays and empties the slot.
    virtual ~Tolva_Controller();
    Tolva_Controller(Tolva_Controller const&) = delete;
    Tolva_Controller& operator=(Tolva_Controller const&) = delete;

    virtual void Reset() {}
    virtual bool IsStandardPad() const { return false; }
    virtual bool IsActive() const { return true; }
    virtual float GetMaxKeyValue(unsigned int) const { return 1.0f; }
    // For an axis key: the two keys of the perpendicular axis of that stick.
    virtual bool GetRelatedAxisPair(unsigned int, unsigned int&, unsigned int&) const { return false; }
    virtual float GetDeadZoneForKey(unsigned int) const { return 0.0f; }
    // Whether a key (an axis key only with bIncludeAxes) is above its dead
    // zone; false while the device is not active.
    virtual bool HasAnyKeyBeenPressed(bool bIncludeAxes) const;
    // The same, counting only keys that went above their dead zone this frame.
    virtual bool DebouncedHasAnyKeyBeenPressed(bool bIncludeAxes) const;
    virtual bool IsAxis(unsigned int) const { return false; }
    virtual void Internal_Update() {}
    virtual void Platform_Update() {}

    void Update();
    // value(first) - value(second) of the related axis pair; 0 without one.
    float GetRelatedAxisValue(unsigned int uKey) const;
    // Writes keys 4 to 7. While Tolva_Input::GetRemoveDpadDiagonals() is set
    // only one direction is kept: the first non-zero of left, right, up, down.
    void SetDpadValues(float fUp, float fDown, float fLeft, float fRight);

    float GetKeyValue(unsigned int uKey) const { return uKey < m_uNumKeys ? m_pfCurrentValues[uKey] : 0.0f; }
    float GetPreviousKeyValue(unsigned int uKey) const { return uKey < m_uNumKeys ? m_pfPreviousValues[uKey] : 0.0f; }
    void SetKeyValue(unsigned int uKey, float fValue)
    {
        if (uKey < m_uNumKeys)
            m_pfCurrentValues[uKey] = fValue;
    }

    unsigned int GetControllerIndex() const { return m_uControllerIndex; }
    unsigned int GetNumKeys() const { return m_uNumKeys; }
    unsigned int GetDeviceType() const { return m_uDeviceType; }

protected:
    // The shared walk of the two any-key questions.
    bool AnyKeyAboveDeadZone(bool bIncludeAxes, bool bOnlyNew) const;

    unsigned int m_uControllerIndex;
    unsigned int m_uNumKeys;
    unsigned int m_uDeviceType;
    float* m_pfCurrentValues;
    float* m_pfPreviousValues;
};
