/*
 * Builds the about dialog: a sunken panel holds a drawn logo beside the product name, the version
 * and a clickable web-site label, with a centred close button underneath. The logo is painted in
 * code at construction, so no image file is needed. Clicking the site label goes through urlClick,
 * which hands the address to the main window. The close button carries mrOk as its modal result.
 */
#include "editor/AboutBox.h"

#include "editor/Mainform.h"
#include "editor/ShellSettings.h"
#include "ui/Dialogs.h"
#include "ui/TButton.h"
#include "ui/TLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace qv {

// Starts null; nothing in this file assigns it.
TAboutBox* AboutBox = nullptr;

namespace {

// The logo: a green banner strip with the program's initial.
QPixmap MakeLogo()
{
    // The logo is 64 by 64 pixels. The strip at (4, 18), 56 by 28, leaves 4 pixels on the left and
    // right and 18 above and below, so it sits centred.
    QPixmap logo(64, 64);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(116, 164, 2));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 18, 56, 28), 5, 5);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    // The letter is centred in the same rectangle as the strip, so it stays centred on the strip
    // whatever the font's metrics.
    p.drawText(QRectF(4, 18, 56, 28), Qt::AlignCenter, QStringLiteral("Q"));
    return logo;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8("À propos de Quintavore"));
    // A fixed dialog border: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setFrameShape(QFrame::Box);
    ProgramIcon->setPixmap(MakeLogo());
    ProductName = new QLabel(QStringLiteral("Quintavore"), panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    big.setBold(true);
    // The name is four points larger than the label's default font.
    big.setPointSize(big.pointSize() + 4);
    ProductName->setFont(big);
    Version = new QLabel(QStringLiteral("Version ") + ProductVersion(), panel);
    Version->setObjectName(QStringLiteral("Version"));
    SiteLab = new QLabel(QStringLiteral("Site web :"), panel);
    SiteLab->setObjectName(QStringLiteral("SiteLab"));
    url = new TLabel(panel);
    url->setObjectName(QStringLiteral("url"));
    url->setText(ProductWebSite());
    url->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    url->setCursor(Qt::PointingHandCursor);
    // The label's click is routed to urlClick, which ignores the sender.
    url->OnClick = [this](QObject* s) { urlClick(s); };

    auto* names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    auto* site = new QHBoxLayout;
    site->addWidget(SiteLab);
    site->addWidget(url);
    site->addStretch();
    names->addLayout(site);
    names->addStretch();
    auto* inner = new QHBoxLayout(panel);
    inner->addWidget(ProgramIcon, 0, Qt::AlignTop);
    // Stretch factor 1 gives the text column the width left beside the logo; the logo keeps its
    // own size at the top.
    inner->addLayout(names, 1);

    OKButton = new TButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setText(QStringLiteral("&Fermer"));
    OKButton->setDefault(true);
    OKButton->SetModalResult(mrOk);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    outer->addLayout(buttons);
    // SetFixedSize gives the dialog its layout's size hint and keeps it there, which matches the
    // fixed border set above.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::urlClick(QObject*)
{
    // With no main window the click does nothing.
    if (Mainform)
        Mainform->OpenDocument(ProductWebSite());
}

}  // namespace qv
