/*
 * Builds the shape library dialog: a list of numbered entries on the left and, on the right, a
 * grey ground that shows the chosen shape above OK and Cancel. The shapes are drawn once at
 * construction into hidden holders named by ShapeComponentName. A list click looks up the matching
 * holder by name and copies its bitmap into img32. Each time the program shows the dialog, it is
 * centred on the main window and focus goes to the main window's background radio.
 */
#include "editor/BbForm.h"

#include "editor/Mainform.h"
#include "editor/ShapeLibrary.h"
#include "ui/Windows.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

Tbbform* bbform = nullptr;

Tbbform::Tbbform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bbform"));
    setWindowTitle(QString::fromUtf8("Bibliothèque"));

    list = new TListBox(this);
    list->setObjectName(QStringLiteral("list"));
    list->setFixedWidth(110);
    QStringList items;
    for (int i = 1; i <= ShapeCount; ++i)
        items << QString::fromUtf8("Elément %1").arg(i, 2, 10, QLatin1Char('0'));
    list->SetItems(items);
    // Every entry shows without scrolling.
    list->setMinimumHeight(list->sizeHintForRow(0) * ShapeCount + 2 * list->frameWidth() + 2);

    QWidget* ground = new QWidget(this);
    ground->setMinimumSize(160, 140);
    QPalette pal = ground->palette();
    // The ground uses the same grey as img32's colour below, so the autosized canvas blends into
    // it.
    pal.setColor(QPalette::Window, QColor(0xD0, 0xD0, 0xD0));
    ground->setAutoFillBackground(true);
    ground->setPalette(pal);
    QVBoxLayout* groundLayout = new QVBoxLayout(ground);
    img32 = new TImage32(ground);
    img32->setObjectName(QStringLiteral("img32"));
    img32->SetAutoSize(true);
    img32->SetColor(TColor(0x00D0D0D0));
    groundLayout->addWidget(img32, 0, Qt::AlignCenter);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, "Button1", "Button2");
    Button1 = buttons.Ok;
    Button2 = buttons.Cancel;

    QVBoxLayout* right = new QVBoxLayout;
    right->addWidget(ground, 1);
    right->addLayout(buttons.Row());
    QHBoxLayout* top = new QHBoxLayout(this);
    top->addWidget(list);
    top->addLayout(right, 1);

    for (int n = 1; n <= ShapeCount; ++n) {
        TImage32Holder& shape = Shapes[size_t(n - 1)];
        shape.Name = QString::fromLatin1(ShapeComponentName(n));
        shape.Visible = false;
        shape.AutoSize = true;
        shape.Bitmap() = MakeShapePicture(n);
    }

    list->OnClick = [this](QObject* s) { listClick(s); };
}

TImage32Holder* Tbbform::FindShape(const QString& name)
{
    for (TImage32Holder& shape : Shapes)
        if (shape.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &shape;
    return nullptr;
}

void Tbbform::listClick(QObject*)
{
    const int p = list->ItemIndex();
    if (p < 0)
        return;
    // Position 0 looks up "B1" and position 13 looks up "B14"; the lookup ignores case.
    if (TImage32Holder* shape = FindShape(QStringLiteral("B%1").arg(p + 1))) {
        img32->SetBitmap(shape->Bitmap());
    }
}

void Tbbform::FormShow(QObject*)
{
    if (Mainform != nullptr)
        Mainform->FocusBackgroundRadio();
}

void Tbbform::showEvent(QShowEvent* event)
{
    // Only a show the program asks for is handled. Centring runs before the base show so the
    // dialog appears in its place, and FormShow runs after it.
    const bool byProgram = ShownByProgram(event);
    // Centred on the main window.
    if (byProgram && Mainform)
        CentreOnWindow(this, Mainform);
    QDialog::showEvent(event);
    if (byProgram)
        FormShow(this);
}

}  // namespace qv
