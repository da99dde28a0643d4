#pragma once

#include <cstdint>

namespace platform {

/// The keyboard-event function that the record form's date and time handlers call after they
/// have put a value into a picker and focused it: the focused picker receives the key as if it
/// had been pressed. Only the events of this application are touched: a key event is posted to
/// the widget that has the keyboard focus, never injected into the desktop.
///
/// The other native declarations of the desktop system the form was first written for have no
/// callers and are not provided.
class NativeMethods
{
public:
    NativeMethods() = default;

    /// The virtual-key code of Enter, and the flag that marks a key's release.
    static constexpr int EnterKey = 13;
    static constexpr int KeyUpFlag = 2;

    /// Posts one key event to the focused widget: a press of `virtualKey`, or its release when
    /// `flags` holds KeyUpFlag. `scanCode` and `extraInfo` are not used. Reports nothing; a key
    /// without a Qt equivalent, or no focused widget, sends nothing.
    static void SendKeyboardEvent(int virtualKey, int scanCode, int flags, int extraInfo);

    /// A plain 16-byte structure, declared and not used.
    struct NativeStruct
    {
        std::int32_t Field1 = 0;
        std::int32_t Field2 = 0;
        std::int32_t Field3 = 0;
        std::int32_t Field4 = 0;
    };
    static_assert(sizeof(NativeStruct) == 16);
};

} // namespace platform
