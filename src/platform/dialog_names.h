#pragma once

#include <QLatin1StringView>

/// objectNames of the awaited dialogs and their parts, so that tests and tools find them.
namespace platform::dialog_names {

inline constexpr QLatin1StringView kAlert { "AlertDialog" };
inline constexpr QLatin1StringView kPrompt { "PromptDialog" };
inline constexpr QLatin1StringView kActionSheet { "ActionSheetDialog" };
inline constexpr QLatin1StringView kFilePicker { "FilePickerDialog" };

inline constexpr QLatin1StringView kTitleLabel { "DialogTitleLabel" };
inline constexpr QLatin1StringView kMessageLabel { "DialogMessageLabel" };
inline constexpr QLatin1StringView kPromptEntry { "DialogPromptEntry" };

inline constexpr QLatin1StringView kAcceptButton { "DialogAcceptButton" };
inline constexpr QLatin1StringView kCancelButton { "DialogCancelButton" };
inline constexpr QLatin1StringView kDestructionButton { "DialogDestructionButton" };
/// Every choice button of an action sheet carries this name; tell them apart by their text.
inline constexpr QLatin1StringView kActionButton { "DialogActionButton" };

} // namespace platform::dialog_names
