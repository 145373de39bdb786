#include "platform/ExtCtrls.h"

#include "platform/Win32.h"

TControl::TCreateParams TPanel::CreateParams() const
{
    return {L"STATIC", SS_OWNERDRAW, 0};
}

bool TPanel::Notify(const TMessage& Message, intptr_t& Result)
{
    if (Message.Msg != WM_DRAWITEM)
        return TControl::Notify(Message, Result);
    const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    HDC DC = Item.hDC;
    RECT Bounds = Item.rcItem;
    FillRect(DC, &Bounds, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(DC, &Bounds, BDR_RAISEDINNER, BF_RECT);
    const std::wstring Text = Utf16(Caption());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, Font().Color.IsSystem() ? GetSysColor(COLOR_WINDOWTEXT) : Font().Color.Value);
    DrawTextW(DC, Text.c_str(), int(Text.size()), &Bounds,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(DC, Previous);
    Result = TRUE;
    return true;
}
