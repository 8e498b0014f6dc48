#pragma once
// Integer spin edit.
//
// - SetValue in code truncates toward zero, clamps to MinValue..MaxValue and
//   writes the text; OnChange runs when the text changes.
// - Typing runs OnChange on every keystroke that changes the text; the text is
//   not clamped while typing. Value() is the integer the text reads as, or
//   the last integer it read as while the text is not an integer.
// - The arrows (buttons, Up/Down keys, wheel) step by Increment from Value()
//   and clamp, then write the text as SetValue does.
// - Leaving the control clamps a typed value that lies outside the bounds
//   (OnChange runs if the text changes), after OnExit.
// - When MinValue equals MaxValue there are no bounds.

#include "ui/Events.h"

#include <QAbstractSpinBox>
#include <QValidator>

namespace qv {

class TRxSpinEdit : public QAbstractSpinBox, public TTagged<TRxSpinEdit> {
public:
    explicit TRxSpinEdit(QWidget* parent = nullptr);

    int Value() const { return FValue; }
    // Value() held to the bounds: the value the field takes once it loses
    // the focus, for whatever reads it while a typed value still stands.
    int ClampedValue() const { return Clamp(FValue); }
    void SetValue(double value);

    int MinValue() const { return FMinValue; }
    int MaxValue() const { return FMaxValue; }
    void SetBounds(int minValue, int maxValue)
    {
        FMinValue = minValue;
        FMaxValue = maxValue;
        updateGeometry();
    }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }

    QString Text() const;

    int Clamp(long long value) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void stepBy(int steps) override;
    // Wide enough for every value within the bounds (or any integer when
    // there are none), so that no digit is ever cut off; a layout does not
    // squeeze the field below that.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    // Typing keeps to an optional sign and digits.
    QValidator::State validate(QString& input, int& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextEdited(const QString& text);
    // Writes the text; OnChange when it differs (through SafeInvoke when
    // the user caused it).
    void WriteText(const QString& text, bool byUser);
    int FValue = 0;
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
};

}  // namespace qv
