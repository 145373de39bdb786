#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <string>

#include "platform/ButtonKinds.h"
#include "platform/Controls.h"
#include "platform/Events.h"

// A push button with a picture left of its caption; its kind gives picture, role and click.
class TBitBtn : public TDesigned<QPushButton> {
    Q_OBJECT

public:
    using enum TBitBtnKind;

    explicit TBitBtn(QWidget* Parent = nullptr);

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Kind);
    std::string Caption() const { return FCaption.toStdString(); }
    void SetCaption(const std::string& Caption);

    bool Default() const { return FKind == bkOK; }
    // The letter after "&" in the caption, in upper case; 0 for none.
    char32_t AccessKey() const;

    // Disabling the focused button leaves the focus resting on its window.
    void SetEnabled(bool Enabled);

    // What a click does: the kind's action or the OnClick handler.
    void Click();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void LoadPictures();
    int InheritedHelpContext() const;

    TBitBtnKind FKind = bkCustom;
    QString FCaption;
    QPixmap FGlyph;
    QPixmap FDisabledGlyph;
};
