#include "platform/ScreenReader.h"

#include "platform/Text.h"

std::string AccessKeyShortcut(std::string_view Caption)
{
    const char32_t Key = AccessKey(Caption);
    return Key ? "Alt+" + EncodeUtf8(Key) : std::string();
}

bool AnnouncesChange(bool ReadOnly, bool Focused, const std::string& Old, const std::string& New)
{
    return ReadOnly && !Focused && !New.empty() && New != Old;
}
