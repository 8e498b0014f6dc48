/*
 * Integer spin box built directly on QAbstractSpinBox. It keeps its value in FValue and its text
 * in the inner line edit as two separate pieces of state. Typing updates FValue only when the text
 * parses, so the two can disagree until focus leaves, when focusOutEvent clamps FValue and
 * rewrites the text. Arrow steps and SetValue both pass through Clamp and WriteText, which raises
 * OnChange with SafeInvoke for user actions and with Fire for code.
 */
#include "ui/TRxSpinEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {

bool ParseInteger(const QString& text, int& value)
{
    bool ok = false;
    // Fails on empty text, on a lone sign and on numbers outside int, and then leaves value as it
    // was.
    const int v = text.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

}  // namespace

TRxSpinEdit::TRxSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
    // textEdited comes from the user's typing only.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { TextEdited(t); });
}

QString TRxSpinEdit::Text() const
{
    return lineEdit()->text();
}

int TRxSpinEdit::Clamp(long long value) const
{
    // Bounds apply only when FMaxValue exceeds FMinValue. Equal bounds, for example both 0, mean
    // unbounded, and the value is then only held within int.
    if (FMaxValue > FMinValue) {
        if (value < FMinValue)
            return FMinValue;
        if (value > FMaxValue)
            return FMaxValue;
    }
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

void TRxSpinEdit::SetValue(double value)
{
    long long v = 0;
    // NaN becomes 0, 3.9 becomes 3 and -3.9 becomes -3. Magnitudes at or past 9.2e18 saturate
    // first, because casting an out-of-range double to long long is undefined.
    if (std::isnan(value))
        v = 0;
    else if (value >= 9.2e18)
        v = std::numeric_limits<long long>::max();
    else if (value <= -9.2e18)
        v = std::numeric_limits<long long>::min();
    else
        v = static_cast<long long>(std::trunc(value));
    const int clamped = Clamp(v);
    FValue = clamped;
    WriteText(QString::number(clamped), false);
}

void TRxSpinEdit::WriteText(const QString& text, bool byUser)
{
    // Unchanged text writes nothing and runs no OnChange.
    if (lineEdit()->text() == text)
        return;
    lineEdit()->setText(text);
    if (byUser)
        SafeInvoke(OnChange, this);
    else
        Fire(OnChange, this);
}

void TRxSpinEdit::TextEdited(const QString& text)
{
    int v = 0;
    if (ParseInteger(text, v))
        FValue = v;
    SafeInvoke(OnChange, this);
}

void TRxSpinEdit::stepBy(int steps)
{
    // Done in long long so the sum cannot overflow int before Clamp. Example: FValue 5, steps -2
    // and FIncrement 10 give -15, which becomes 0 with bounds 0 to 100.
    const long long target = static_cast<long long>(FValue) + static_cast<long long>(steps) * FIncrement;
    FValue = Clamp(target);
    WriteText(QString::number(FValue), true);
    lineEdit()->selectAll();
}

QSize TRxSpinEdit::sizeHint() const
{
    ensurePolished();
    const bool bounded = FMaxValue > FMinValue;
    const QFontMetrics fm(fontMetrics());
    int width = 0;
    // Measures both extremes with a trailing space and keeps the wider. Unbounded, -2147483648
    // sets the width.
    for (long long v : {bounded ? FMinValue : std::numeric_limits<int>::min(),
                        bounded ? FMaxValue : std::numeric_limits<int>::max()})
        width = std::max(width, fm.horizontalAdvance(QString::number(v) + QLatin1Char(' ')));
    // Room for the text cursor after the last digit.
    width += 2;
    const int height = lineEdit()->sizeHint().height();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width, height), this);
}

QSize TRxSpinEdit::minimumSizeHint() const { return sizeHint(); }

QAbstractSpinBox::StepEnabled TRxSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State TRxSpinEdit::validate(QString& input, int&) const
{
    // Accepts only ASCII digits after an optional leading sign. Empty text and a lone sign also
    // pass, and TextEdited leaves FValue unchanged for them.
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (i == 0 && (c == u'-' || c == u'+'))
            continue;
        return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void TRxSpinEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TRxSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    if (!MovesFocus(event))
        return;
    SafeInvoke(OnExit, this);
    // Leaving puts a typed value back within the bounds, and text that is no
    // integer back to the value.
    FValue = Clamp(FValue);
    const QString text = QString::number(FValue);
    if (lineEdit()->text() != text)
        WriteText(text, true);
}

}  // namespace qv
