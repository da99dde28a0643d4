#pragma once

#include <QAbstractButton>
#include <QColor>

namespace platform {

/// An on/off toggle: a rounded track with a round thumb that sits right when on.
/// Clicking it or pressing Space flips it.
class Switch : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Switch)
    Q_PROPERTY(bool toggled READ isToggled WRITE setToggled NOTIFY Toggled USER true)
    Q_PROPERTY(QColor onColor READ OnColor WRITE SetOnColor)
    Q_PROPERTY(QColor onThumbColor READ OnThumbColor WRITE SetOnThumbColor)
    Q_PROPERTY(QColor offThumbColor READ OffThumbColor WRITE SetOffThumbColor)
    Q_PROPERTY(QColor disabledOnColor READ DisabledOnColor WRITE SetDisabledOnColor)
    Q_PROPERTY(QColor disabledThumbColor READ DisabledThumbColor WRITE SetDisabledThumbColor)
    Q_PROPERTY(QColor focusColor READ FocusColor WRITE SetFocusColor)

public:
    explicit Switch(QWidget *parent = nullptr);

    /// Whether the switch is on.
    bool isToggled() const { return isChecked(); }
    /// Turns the switch on or off; emits Toggled when that changes it, never ToggledByUser.
    void setToggled(bool on) { setChecked(on); }

    // Colours, settable by code or by a style sheet (`qproperty-onColor: #...`). An unset colour
    // falls back to the palette; an unset disabled colour is the enabled one, faded.

    /// The track while on (the palette's highlight when unset). Off, the track is the palette's
    /// mid colour.
    QColor OnColor() const { return onColor; }
    void SetOnColor(const QColor &color);
    /// The thumb while on, and while off (the palette's button colour when unset).
    QColor OnThumbColor() const { return onThumbColor; }
    void SetOnThumbColor(const QColor &color);
    QColor OffThumbColor() const { return offThumbColor; }
    void SetOffThumbColor(const QColor &color);
    /// The track while on and disabled, and the thumb while disabled.
    QColor DisabledOnColor() const { return disabledOnColor; }
    void SetDisabledOnColor(const QColor &color);
    QColor DisabledThumbColor() const { return disabledThumbColor; }
    void SetDisabledThumbColor(const QColor &color);
    /// The ring drawn around the track while the switch has the keyboard focus (the style's
    /// focus frame when unset). A screen that knows what the switch lies on sets one that
    /// stands out there.
    QColor FocusColor() const { return focusColor; }
    void SetFocusColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The state changed, by the user or by code.
    void Toggled(bool on);
    /// The user flipped the switch (click or key); follows Toggled.
    void ToggledByUser(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    QRect TrackRect() const;

    void SetColor(QColor &member, const QColor &color);

    QColor onColor;
    QColor onThumbColor;
    QColor offThumbColor;
    QColor disabledOnColor;
    QColor disabledThumbColor;
    QColor focusColor;
};

} // namespace platform
