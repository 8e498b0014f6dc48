#pragma once
// Colour-picker button: shows its colour and drops down a grid of 40 colours
// with a button captioned DefaultText ("Autres couleurs..."). Setting
// SelectionColor, by code or by a click in the grid, runs OnChange only when
// the colour differs. The DefaultText button closes the grid and runs
// OnDefaultSelect (the owner usually opens the colour dialog there).

#include "platform/graphics/Colors.h"
#include "ui/Events.h"

#include <QToolButton>

#include <array>

class QFrame;

namespace qv {

class TColorPickerButton : public QToolButton, public TTagged<TColorPickerButton> {
public:
    explicit TColorPickerButton(QWidget* parent = nullptr);
    ~TColorPickerButton() override;

    TColor SelectionColor() const { return FColor; }
    void SetSelectionColor(TColor color);

    QString DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString& text);

    // The colours of the grid, row by row (8 columns, 5 rows).
    static const std::array<TColor, 40>& GridColors();

    // Opens the grid below the button, above it when there is no room below,
    // always within the available area of the button's screen (what a click
    // on the button does).
    void DropDown();
    void CloseUp();
    // The grid while it is built (null before the first drop-down); its
    // colour cells are buttons named "cell0".."cell39", the default button
    // "defaultButton".
    QFrame* Popup() const { return FPopup; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDefaultSelect;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void BuildPopup();
    void CellClicked(int index);
    void DefaultClicked();
    TColor FColor = clBlack;
    QString FDefaultText;
    QFrame* FPopup = nullptr;
};

}  // namespace qv
