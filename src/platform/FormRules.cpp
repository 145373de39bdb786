#include "platform/FormRules.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsTabStop(const TControlInfo& Control)
{
    return Control.TabStop && Control.Enabled && Control.Visible;
}

bool IsClickable(const TControlInfo& Control)
{
    return Control.Role == TControlRole::Button && Control.Enabled && Control.Visible;
}

const TControlInfo* FocusedControl(const TFormState& Form)
{
    if (Form.Focused < 0 || Form.Focused >= int(Form.Controls.size()))
        return nullptr;
    return &Form.Controls[size_t(Form.Focused)];
}

bool FocusInEdit(const TFormState& Form)
{
    const TControlInfo* Focused = FocusedControl(Form);
    return Focused && Focused->Role == TControlRole::Edit;
}

int AccessKeyButton(const TFormState& Form, char32_t Letter)
{
    for (size_t I = 0; I < Form.Controls.size(); ++I)
        if (IsClickable(Form.Controls[I]) && Form.Controls[I].AccessKey == Letter)
            return int(I);
    return -1;
}

int DefaultButton(const TFormState& Form)
{
    for (size_t I = 0; I < Form.Controls.size(); ++I)
        if (Form.Controls[I].Default && IsClickable(Form.Controls[I]))
            return int(I);
    return -1;
}

TKeyAction ClickOrSwallow(int Target)
{
    return Target >= 0 ? TKeyAction {TKeyAction::Click, Target} : TKeyAction {TKeyAction::Swallow};
}

} // namespace

TKeyAction DialogKey(const TFormState& Form, const TKeyStroke& Key)
{
    if (Key.Ctrl || Key.Meta)
        return {};
    const char Letter = KeyLetter(Key);
    if (Key.Alt)
        return Letter ? ClickOrSwallow(AccessKeyButton(Form, char32_t(Letter))) : TKeyAction {};
    switch (Key.Code) {
    case TKeyCode::Tab: {
        const int Target = NextTabStop(Form, !Key.Shift);
        return Target >= 0 ? TKeyAction {TKeyAction::Focus, Target}
                           : TKeyAction {TKeyAction::Swallow};
    }
    case TKeyCode::Return: {
        const TControlInfo* Focused = FocusedControl(Form);
        if (Focused && Focused->Role == TControlRole::Button)
            return {TKeyAction::Click, Form.Focused};
        if (!FocusInEdit(Form))
            return {TKeyAction::Swallow};
        // With the default button disabled, the Enter reaches the field as a character.
        const int Default = DefaultButton(Form);
        return Default >= 0 ? TKeyAction {TKeyAction::Click, Default} : TKeyAction {};
    }
    default: {
        if (!Letter || FocusInEdit(Form))
            return {};
        const int Target = AccessKeyButton(Form, char32_t(Letter));
        return Target >= 0 ? TKeyAction {TKeyAction::Click, Target} : TKeyAction {};
    }
    }
}

int NextTabStop(const TFormState& Form, bool Forward)
{
    std::vector<int> Stops;
    for (size_t I = 0; I < Form.Controls.size(); ++I)
        if (IsTabStop(Form.Controls[I]))
            Stops.push_back(int(I));
    if (Stops.empty())
        return -1;
    const auto Current = std::find(Stops.begin(), Stops.end(), Form.Focused);
    if (Current == Stops.end())
        return Forward ? Stops.front() : Stops.back();
    if (Forward)
        return std::next(Current) == Stops.end() ? Stops.front() : *std::next(Current);
    return Current == Stops.begin() ? Stops.back() : *std::prev(Current);
}

int FirstTabStop(const TFormState& Form)
{
    for (size_t I = 0; I < Form.Controls.size(); ++I)
        if (IsTabStop(Form.Controls[I]))
            return int(I);
    return -1;
}

int DefaultFrameButton(const TFormState& Form)
{
    const TControlInfo* Focused = FocusedControl(Form);
    if (Focused && Focused->Role == TControlRole::Button)
        return Form.Focused;
    return FocusInEdit(Form) ? DefaultButton(Form) : -1;
}
