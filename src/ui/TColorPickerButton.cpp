/*
 * Draws its colour as a swatch with a drop-down arrow and, on a click, opens a popup grid of the
 * 40 colours plus a default button. The popup is built once, at the first DropDown, and only
 * hidden afterwards. A grid cell or the default button first closes the popup, then runs OnChange
 * or OnDefaultSelect. The colour is compared before every change, so OnChange runs only when the
 * colour differs, whether it was set by code or by a cell.
 */
#include "ui/TColorPickerButton.h"

#include "ui/PopupPlacement.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

// Built once, on the first call. Cell i sits at row i / 8 and column i % 8, so cell 13 is in row
// 1, column 5.
const std::array<TColor, 40>& TColorPickerButton::GridColors()
{
    // Eight columns, five rows: dark shades first, pale ones last.
    static const std::array<TColor, 40> colors = {
        0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
        0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
        0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x969696,
        0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
        0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
    };
    return colors;
}

TColorPickerButton::TColorPickerButton(QWidget* parent)
    : QToolButton(parent), FDefaultText(QStringLiteral("Autres couleurs..."))
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMinimumSize(48, 22);
    connect(this, &QToolButton::clicked, this, [this] { DropDown(); });
}

TColorPickerButton::~TColorPickerButton()
{
    // The popup is a top-level window with no parent, so it is not deleted with the button and
    // must be deleted here.
    delete FPopup;
}

void TColorPickerButton::SetSelectionColor(TColor color)
{
    // An equal colour skips both the repaint and OnChange.
    if (color == FColor)
        return;
    FColor = color;
    update();
    Fire(OnChange, this);
}

void TColorPickerButton::SetDefaultText(const QString& text)
{
    FDefaultText = text;
    // Before the first drop-down there is no popup; BuildPopup then reads the stored text.
    if (FPopup)
        if (auto* button = FPopup->findChild<QPushButton*>(QStringLiteral("defaultButton")))
            button->setText(text);
}

void TColorPickerButton::BuildPopup()
{
    // A Qt::Popup window closes by itself on a click outside it, so no other close-up path is
    // needed.
    FPopup = new QFrame(nullptr, Qt::Popup);
    FPopup->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(FPopup);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& colors = GridColors();
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        auto* cell = new QToolButton(FPopup);
        // The object names let SetDefaultText and other callers find the children again.
        cell->setObjectName(QStringLiteral("cell%1").arg(i));
        cell->setFixedSize(18, 18);
        cell->setAutoRaise(true);
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(colors[i]));
        cell->setIcon(QIcon(swatch));
        // i is captured by value, so each cell reports its own index.
        connect(cell, &QToolButton::clicked, this, [this, i] { CellClicked(i); });
        grid->addWidget(cell, i / 8, i % 8);
    }
    layout->addLayout(grid);
    auto* more = new QPushButton(FDefaultText, FPopup);
    more->setObjectName(QStringLiteral("defaultButton"));
    more->setFlat(true);
    connect(more, &QPushButton::clicked, this, [this] { DefaultClicked(); });
    layout->addWidget(more);
}

void TColorPickerButton::DropDown()
{
    if (!FPopup)
        BuildPopup();
    // The size is fixed before placing, because PlacePopup uses the popup's current size.
    FPopup->adjustSize();
    PlacePopup(FPopup, this);
    FPopup->show();
}

void TColorPickerButton::CloseUp()
{
    if (FPopup)
        FPopup->hide();
}

void TColorPickerButton::CellClicked(int index)
{
    // The popup closes before the comparison, so a click on the current colour still closes it.
    CloseUp();
    const TColor color = GridColors()[static_cast<size_t>(index)];
    if (color == FColor)
        return;
    FColor = color;
    update();
    SafeInvoke(OnChange, this);
}

void TColorPickerButton::DefaultClicked()
{
    CloseUp();
    SafeInvoke(OnDefaultSelect, this);
}

void TColorPickerButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // The colour swatch on the left, a drop-down arrow on the right.
    const QRect r = rect().adjusted(4, 4, -16, -4);
    painter.fillRect(r, ToQColor(FColor));
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    // At 48 x 22 the arrow's corners are (36, 10), (42, 10) and (39, 13): 6 pixels wide and 3
    // high.
    const int ax = width() - 12;
    const int ay = height() / 2 - 1;
    const QPoint arrow[3] = {QPoint(ax, ay), QPoint(ax + 6, ay), QPoint(ax + 3, ay + 3)};
    // A disabled button draws its arrow in gray.
    painter.setBrush(isEnabled() ? Qt::black : Qt::gray);
    painter.drawPolygon(arrow, 3);
}

void TColorPickerButton::focusInEvent(QFocusEvent* event)
{
    QToolButton::focusInEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TColorPickerButton::focusOutEvent(QFocusEvent* event)
{
    QToolButton::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
