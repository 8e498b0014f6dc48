/*
 * Turns the banner canvas into an editing surface. SetUpCanvas places hidden dotted frames inside
 * the canvas, a resize outline with four handles beneath it, and an "x" pick button after each of
 * four colour pickers, then wires their mouse events to the handlers below. Hovering shows the
 * frame of the item under the pointer and, near the canvas edge, the outline and handles. Clicking
 * a text frame selects that text, dragging a picture frame moves the picture, and dragging a
 * handle changes the banner size. Drag and pick state lives in file-level globals that
 * ResetCanvasState clears.
 */
#include "editor/EditingCanvas.h"

#include "document/ItemStrings.h"
#include "editor/Mainform.h"
#include "editor/ResizeForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMouseEvent>

#include <algorithm>
#include <functional>

namespace qv {

// A pick button sets its flag to true, and the canvas release that takes the colour sets it back
// to false.
bool PickBackgroundColor = false;
bool PickTransparentColor = false;
bool PickTextColor = false;
bool PickBorderColor = false;
// There is one slot per picture frame, indexed by picture number minus one.
std::array<TPictureDragState, MaxPictureItems> PictureDragState{};
TSizeDragState SizeDragState{};

// SetUpCanvas calls this first, so no pick or drag carries over from before.
void ResetCanvasState()
{
    PickBackgroundColor = PickTransparentColor = PickTextColor = PickBorderColor = false;
    PictureDragState = {};
    SizeDragState = {};
}

bool StrictlyInside(const THitRect& r, int x, int y)
{
    // Edges are excluded: with Left 10 and Width 20, x from 11 to 29 counts as inside. The sums
    // are done in 64 bits so they cannot overflow.
    const int64_t left = r.Left, top = r.Top;
    return x > left && x < left + r.Width && y > top && y < top + r.Height;
}

bool InEdgeBand(int canvasWidth, int canvasHeight, int x, int y)
{
    // The inner area runs from 3 to width - 4. On a 100-pixel-wide canvas, x from 0 to 2 and from
    // 97 to 99 lies in the band, and so does any point off the canvas.
    const bool inner = x >= 3 && int64_t(x) <= int64_t(canvasWidth) - 4 && y >= 3 &&
                       int64_t(y) <= int64_t(canvasHeight) - 4;
    return !inner;
}

int CentredOffset(int containerSide, int side)
{
    // The offset is half the spare room: a 300-pixel side in a 500-pixel container gets 100. In a
    // 200-pixel container the result of -50 becomes 0, so the canvas sits at the top left and the
    // area scrolls.
    const int64_t offset = (int64_t(containerSide) - side) / 2;
    return offset < 0 ? 0 : int(offset);
}

int DraggedSide(int sideAtPress, int64_t delta)
{
    // The new side is the side at the press plus the mouse travel, held to MinSide..MaxSide: 400
    // dragged by -30 gives 370.
    return int(std::clamp<int64_t>(int64_t(sideAtPress) + delta, MinSide, MaxSide));
}

TPickPoint PickPointOf(int canvasWidth, int canvasHeight, int bannerWidth, int bannerHeight, int x, int y)
{
    // The banner is taken as centred in the canvas: with a canvas 500 wide and a banner 468 wide,
    // dx is 16, so a click at x 20 picks banner column 4.
    const int64_t dx = (int64_t(canvasWidth) - bannerWidth) / 2;
    const int64_t dy = (int64_t(canvasHeight) - bannerHeight) / 2;
    const auto clampInt = [](int64_t v) {
        // Points far outside are clamped to the int range instead of wrapping.
        return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {clampInt(x - dx), clampInt(y - dy)};
}

namespace {

const QString kPickHintTwoLines = QString::fromUtf8(
    "Cliquez sur ce bouton pour piquer une couleur sur la bannière.\n"
    "Cliquez ensuite sur la couleur dans la bannière.");
const QString kPickHintOneLine =
    QString::fromUtf8("Cliquez sur ce bouton pour piquer la couleur sur la bannière.");

// Runs functions on the resize and mouse-move events of a plain widget.
class TWidgetEvents : public QObject {
public:
    TWidgetEvents(QObject* owner, std::function<void()> onResize, std::function<void(int, int)> onMouseMove)
        : QObject(owner), FOnResize(std::move(onResize)), FOnMouseMove(std::move(onMouseMove))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Either function may be empty; its event is then ignored.
        if (event->type() == QEvent::Resize && FOnResize) {
            SafeInvoke(FOnResize);
        } else if (event->type() == QEvent::MouseMove && FOnMouseMove) {
            // The position is in the watched widget's coordinates, rounded to whole pixels.
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            SafeInvoke(FOnMouseMove, p.x(), p.y());
        }
        // The base filter returns false, so the watched widget still gets every event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnResize;
    std::function<void(int, int)> FOnMouseMove;
};

TShape* MakeFrame(QWidget* parent, const char* name, TCursor cursor)
{
    auto* frame = new TShape(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->SetPenColor(clRed);
    frame->SetPenStyle(psDot);
    frame->SetBrushColor(clNone);
    // Frames are dotted red outlines with no fill, hidden until hovered.
    frame->setCursor(QCursor(Qt::CursorShape(CursorShape(cursor))));
    frame->SetVisible(false);
    return frame;
}

TShape* MakeHandle(QWidget* parent, const char* name, TCursor cursor)
{
    auto* handle = new TShape(parent);
    handle->setObjectName(QString::fromLatin1(name));
    handle->SetBrushColor(clBlack);
    handle->SetPenColor(clBlack);
    // Handles are 8 by 8; the code that moves them subtracts 4 to centre each one on the outline.
    handle->SetBounds(0, 0, 8, 8);
    handle->setCursor(QCursor(Qt::CursorShape(CursorShape(cursor))));
    handle->SetVisible(false);
    return handle;
}

// An "x" button put just after a colour picker, wherever the picker sits.
TButton* MakePickButton(QWidget* picker, const char* name, const QString& hint)
{
    QWidget* parent = picker->parentWidget();
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The holder takes the picker's place in the parent's layout, and the picker then moves into
    // the holder's row beside the button.
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(picker, holder, Qt::FindChildrenRecursively);  // the layout hands back the picker's old item
    row->addWidget(picker);
    auto* button = new TButton(holder);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(QStringLiteral("x"));
    button->setFixedSize(22, 22);
    button->SetHint(hint);
    button->setToolTip(QString());
    // The button starts enabled as its picker is; whatever enables the picker
    // later enables the button with it.
    button->setEnabled(!picker->testAttribute(Qt::WA_ForceDisabled));
    row->addWidget(button);
    row->addStretch(1);
    // The holder shows only if the picker was not explicitly hidden.
    holder->setVisible(!picker->isHidden());
    return button;
}

}  // namespace

TShape* TMainform::PictureFrame(int p) const
{
    const std::array<TShape*, MaxPictureItems> frames{cadre3, cadre4, cadre5, cadre6, cadre7, cadre8};
    // p runs from 1 to MaxPictureItems; any other number gives null.
    return p >= 1 && p <= MaxPictureItems ? frames[size_t(p - 1)] : nullptr;
}

void TMainform::SetUpCanvas()
{
    ResetCanvasState();

    // The canvas is placed by hand (centred, or at the top left when the
    // banner is larger than the area, which then scrolls).
    delete boxContents->layout();
    // The style applies only to the object named boxContents, so the grey does not cascade to
    // child widgets.
    boxContents->setStyleSheet(QStringLiteral("QWidget#boxContents { background-color: #d8d8d8; }"));
    box->setFrameShape(QFrame::NoFrame);
    img32->SetColor(0x00D0D0D0);
    img32->SetHint(QString());

    // The outline and the handles lie beneath the canvas.
    shap = new TShape(boxContents);
    shap->setObjectName(QStringLiteral("shap"));
    shap->SetPenWidth(2);
    shap->SetBrushColor(clNone);
    // The outline lets clicks through to whatever lies under it.
    shap->setAttribute(Qt::WA_TransparentForMouseEvents);
    shap->SetVisible(false);
    Shape1 = MakeHandle(boxContents, "Shape1", crSizeWE);
    Shape2 = MakeHandle(boxContents, "Shape2", crSizeWE);
    Shape3 = MakeHandle(boxContents, "Shape3", crSizeNS);
    Shape4 = MakeHandle(boxContents, "Shape4", crSizeNS);
    // The canvas is raised after the outline and handles are made, so it covers them; they show
    // only where they reach past its edges.
    img32->raise();

    // The frames inside the canvas, each above the ones made before it.
    cadre = MakeFrame(img32, "cadre", crDefault);
    cadre2 = MakeFrame(img32, "cadre2", crDefault);
    cadre3 = MakeFrame(img32, "cadre3", crSizeAll);
    cadre4 = MakeFrame(img32, "cadre4", crSizeAll);
    cadre5 = MakeFrame(img32, "cadre5", crSizeAll);
    cadre6 = MakeFrame(img32, "cadre6", crSizeAll);
    cadre7 = MakeFrame(img32, "cadre7", crSizeAll);
    cadre8 = MakeFrame(img32, "cadre8", crSizeAll);

    img32->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { img32MouseMove(s, sh, x, y); };
    img32->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        img32MouseUp(s, b, sh, x, y);
    };
    img32->OnResize = [this](QObject* s) { img32Resize(s); };
    cadre->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        cadreMouseUp(s, b, sh, x, y);
    };
    cadre2->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        cadre2MouseUp(s, b, sh, x, y);
    };
    for (int p = 1; p <= MaxPictureItems; ++p) {
        TShape* frame = PictureFrame(p);
        // p is captured by value, so each frame's handlers know which picture they move.
        frame->OnMouseDown = [this, p](QObject*, TMouseButton b, TShiftState sh, int x, int y) {
            PictureFrameMouseDown(p, b, sh, x, y);
        };
        frame->OnMouseMove = [this, p](QObject*, TShiftState sh, int x, int y) { PictureFrameMouseMove(p, sh, x, y); };
        frame->OnMouseUp = [this, p](QObject*, TMouseButton b, TShiftState sh, int x, int y) {
            PictureFrameMouseUp(p, b, sh, x, y);
        };
    }
    // The four handles share one set of handlers, which tell them apart by the sender.
    for (TShape* handle : {Shape1, Shape2, Shape3, Shape4}) {
        handle->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            Shape2MouseDown(s, b, sh, x, y);
        };
        handle->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { Shape2MouseMove(s, sh, x, y); };
        handle->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            Shape2MouseUp(s, b, sh, x, y);
        };
    }

    // Mouse tracking makes the content area report moves with no button pressed, so the outline
    // can hide once the pointer leaves the canvas.
    boxContents->setMouseTracking(true);
    boxContents->installEventFilter(
        new TWidgetEvents(boxContents, nullptr, [this](int x, int y) { boxMouseMove(box, 0, x, y); }));
    // The viewport is resized after the scroll area itself: its size is the
    // one the canvas is centred in.
    box->viewport()->installEventFilter(new TWidgetEvents(box, [this] { boxResize(box); }, nullptr));

    // The background and transparency picks use the two-line hint; the text and border picks use
    // the one-line hint.
    Button16 = MakePickButton(Cl, "Button16", kPickHintTwoLines);
    Button17 = MakePickButton(transclimg, "Button17", kPickHintTwoLines);
    dxButton2 = MakePickButton(ct, "dxButton2", kPickHintOneLine);
    Button2 = MakePickButton(clbord, "Button2", kPickHintOneLine);
    Button16->OnClick = [this](QObject* s) { Button16Click(s); };
    Button17->OnClick = [this](QObject* s) { Button17Click(s); };
    dxButton2->OnClick = [this](QObject* s) { dxButton2Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };

    BindItem(MODIF, [this](QObject* s) { MODIFClick(s); });
}

// ---- Hover frames and the resize outline -------------------------------------

void TMainform::img32MouseMove(QObject*, TShiftState, int X, int Y)
{
    // The canvas has no hint of its own: the quick help is cleared.
    Help->SetCaption(img32->Hint());
    // BeginPick sets the cross cursor; while it shows, hovering changes no frame and no cursor.
    if (img32->cursor().shape() == Qt::CrossCursor)
        return;  // a colour pick is waiting for its click

    // FItemRects slots: 0 is the first text, 1 to 3 are the alternations, TItemRects::FirstPicture
    // is the first picture, and 3 + p is picture p from 2 up.
    const auto showOn = [&](TShape* frame, int slot) {
        const THitRect r = FItemRects.Load(slot);
        if (!StrictlyInside(r, X, Y))
            return;
        img32->setCursor(QCursor(Qt::CursorShape(CursorShape(crHandPoint))));
        frame->SetBounds(r.Left, r.Top, r.Width, r.Height);
        frame->SetVisible(true);
    };
    const int composition = Tag();

    // Each frame is hidden and the cursor reset first; showOn brings back only the frame under the
    // pointer, together with the hand cursor.
    cadre->SetVisible(false);
    img32->setCursor(QCursor(Qt::CursorShape(CursorShape(crDefault))));
    showOn(cadre, 0);

    cadre2->SetVisible(false);
    // The alternation frame applies only to these two compositions, and only for alternation 0, 1
    // or 2.
    if (composition == cnTextsImages || composition == cnTwoTexts) {
        const int k = SelectedAlternation();
        if (k >= 0 && k <= 2)
            showOn(cadre2, 1 + k);
    }

    cadre3->SetVisible(false);
    if (composition == cnTextsImages)
        showOn(cadre3, TItemRects::FirstPicture);

    // Frames from 2 up show only for pictures that exist: with three pictures, cadre4 and cadre5
    // can show but cadre6 to cadre8 cannot.
    for (int p = 2; p <= MaxPictureItems; ++p) {
        TShape* frame = PictureFrame(p);
        frame->SetVisible(false);
        if (composition == cnTextsImages && images->Count() >= p)
            showOn(frame, 3 + p);
    }

    if (!InEdgeBand(img32->width(), img32->height(), X, Y)) {
        for (TShape* s : {shap, Shape1, Shape2, Shape3, Shape4})
            s->SetVisible(false);
        return;
    }
    const int L = img32->x(), T = img32->y(), W = img32->width(), H = img32->height();
    // The outline sits 2 pixels outside the canvas on each side, and each handle is centred on the
    // middle of one side. For a canvas at (10, 10) of 100 by 50, the outline is (8, 8, 104, 54),
    // the left handle goes to (4, 31), the right handle to (108, 31) and the top handle to (56,
    // 4).
    shap->SetBounds(L - 2, T - 2, W + 4, H + 4);
    shap->SetVisible(true);
    const int sideTop = shap->Top() + shap->Height() / 2 - 4;
    const int sideLeft = shap->Left() + shap->Width() / 2 - 4;
    Shape1->move(shap->Left() - 4, sideTop);
    Shape2->move(shap->Left() + shap->Width() - 4, sideTop);
    Shape3->move(sideLeft, shap->Top() - 4);
    Shape4->move(sideLeft, shap->Top() + shap->Height() - 4);
    for (TShape* s : {Shape1, Shape2, Shape3, Shape4})
        s->SetVisible(true);
}

void TMainform::boxMouseMove(QObject*, TShiftState, int X, int Y)
{
    // Moving from the canvas into the content area always hides the two text frames.
    cadre->SetVisible(false);
    cadre2->SetVisible(false);
    const int64_t L = img32->x(), T = img32->y(), W = img32->width(), H = img32->height();
    // Coordinates here are in the content area. Within 8 pixels of the canvas the outline stays,
    // so the pointer can reach a handle; further out it is hidden.
    if (X < L - 8 || X > L + W + 8 || Y < T - 8 || Y > T + H + 8) {
        for (TShape* s : {shap, Shape1, Shape2, Shape3, Shape4})
            s->SetVisible(false);
    }
}

// ---- Selecting texts -----------------------------------------------------------

void TMainform::cadreMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    // cadre marks the first text. If the second text is selected, the first is selected and loaded
    // through TextsClick, and then the edit field takes focus with the caret at the end.
    Pages->setCurrentWidget(TabTexts);
    if (Texts->ItemIndex() == 1) {
        Texts->SetItemIndex(0);
        TextsClick(Texts);
    }
    Txt->setFocus();
    Txt->deselect();
    Txt->setCursorPosition(int(Txt->text().length()));
}

void TMainform::cadre2MouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    // This works like cadreMouseUp, for the second text.
    Pages->setCurrentWidget(TabTexts);
    if (Texts->ItemIndex() == 0) {
        Texts->SetItemIndex(1);
        TextsClick(Texts);
    }
    Txt->setFocus();
    Txt->deselect();
    Txt->setCursorPosition(int(Txt->text().length()));
}

// ---- Dragging pictures ---------------------------------------------------------

void TMainform::PictureFrameMouseDown(int p, TMouseButton, TShiftState, int X, int Y)
{
    // Selecting the picture first loads its settings into the picture page.
    images->SetItemIndex(p - 1);
    imagesClick(images);
    TPictureDragState& d = PictureDragState[size_t(p - 1)];
    d.Active = true;
    d.MouseX = X;
    d.MouseY = Y;
    // The picture's row holds the position the picture page shows.
    if (p - 1 < ilv.Count()) {
        d.PictureX = ItemInt(ilv.SubItem(p - 1, icPosX));
        d.PictureY = ItemInt(ilv.SubItem(p - 1, icPosY));
    } else {
        d.PictureX = imgx->Value();
        d.PictureY = imgy->Value();
    }
}

void TMainform::PictureFrameMouseMove(int p, TShiftState, int X, int Y)
{
    const TPictureDragState& d = PictureDragState[size_t(p - 1)];
    if (!d.Active)
        return;
    // 64-bit sums: a position far out (from a project file) does not wrap;
    // the fields hold the result to their own range.
    imgx->SetValue(double(int64_t(X) - d.MouseX + d.PictureX));
    imgy->SetValue(double(int64_t(Y) - d.MouseY + d.PictureY));
    PictureFrame(p)->SetVisible(false);
}

void TMainform::PictureFrameMouseUp(int p, TMouseButton, TShiftState, int, int)
{
    Pages->setCurrentWidget(TabImages);
    // The drag ends and the picture is selected again, which reloads the picture page.
    PictureDragState[size_t(p - 1)].Active = false;
    images->SetItemIndex(p - 1);
    imagesClick(images);
}

// ---- Resizing with the handles -------------------------------------------------

void TMainform::Shape2MouseDown(QObject*, TMouseButton, TShiftState, int X, int Y)
{
    // The press point and the canvas size at that moment are recorded; every move measures from
    // them, not from the previous move.
    SizeDragState = {true, X, Y, img32->width(), img32->height()};
}

void TMainform::Shape2MouseMove(QObject* Sender, TShiftState, int X, int Y)
{
    const TSizeDragState& d = SizeDragState;
    if (d.Active) {
        const int64_t dx = int64_t(X) - d.MouseX;
        const int64_t dy = int64_t(Y) - d.MouseY;
        // Right and bottom handles grow with positive travel and left and top handles with
        // negative travel, so dragging the left handle 30 pixels left turns a width of 400 into
        // 430.
        if (Sender == Shape2)
            FBannerWidth = DraggedSide(d.Width, dx);
        else if (Sender == Shape1)
            FBannerWidth = DraggedSide(d.Width, -dx);
        else if (Sender == Shape4)
            FBannerHeight = DraggedSide(d.Height, dy);
        else if (Sender == Shape3)
            FBannerHeight = DraggedSide(d.Height, -dy);
    }
    // The banner is redrawn on every move over a handle, whether a drag is active or not.
    RedrawBanner(false);
}

void TMainform::Shape2MouseUp(QObject*, TMouseButton, TShiftState, int, int) { SizeDragState.Active = false; }

// ---- Centring ------------------------------------------------------------------

void TMainform::img32Resize(QObject*)
{
    // The content area is at least as large as the canvas, so a large
    // banner scrolls.
    boxContents->setMinimumSize(img32->size());
    const QSize area = box->viewport()->size();
    // The canvas is centred in the visible viewport, not in the content area, which may be larger.
    img32->move(CentredOffset(area.width(), img32->width()), CentredOffset(area.height(), img32->height()));
}

// A viewport resize re-centres the canvas the same way.
void TMainform::boxResize(QObject* Sender) { img32Resize(Sender); }

// ---- Colour picks --------------------------------------------------------------

namespace {

void BeginPick(TImage32* canvas, bool& flag)
{
    // This only sets the flag and shows the cross cursor; the colour is taken on the next canvas
    // release.
    flag = true;
    canvas->setCursor(QCursor(Qt::CursorShape(CursorShape(crCross))));
}

}  // namespace

void TMainform::Button16Click(QObject*) { BeginPick(img32, PickBackgroundColor); }
void TMainform::Button17Click(QObject*) { BeginPick(img32, PickTransparentColor); }
void TMainform::dxButton2Click(QObject*) { BeginPick(img32, PickTextColor); }
void TMainform::Button2Click(QObject*) { BeginPick(img32, PickBorderColor); }

void TMainform::img32MouseUp(QObject*, TMouseButton, TShiftState, int X, int Y)
{
    const struct {
        bool* Flag;
        TColorPickerButton* Picker;
    } picks[] = {
        {&PickBackgroundColor, Cl},
        {&PickTransparentColor, transclimg},
        {&PickTextColor, ct},
        {&PickBorderColor, clbord},
    };
    // Every flag that is set takes the same pixel; a release with no flag set does nothing.
    for (const auto& pick : picks) {
        if (!*pick.Flag)
            continue;
        const TPickPoint pt = PickPointOf(img32->width(), img32->height(), FBannerWidth, FBannerHeight, X, Y);
        const TBitmap32& banner = img32->Bitmap();
        // Outside the banner (or outside what was drawn of it) nothing is
        // picked and the picks wait for the next release.
        if (pt.X < 0 || pt.X > FBannerWidth - 1 || pt.Y < 0 || pt.Y > FBannerHeight - 1 || pt.X >= banner.Width() ||
            pt.Y >= banner.Height())
            return;
        // The pixel is converted through WinColor into the picker's colour type before it is set.
        const TColor color = WinColor(banner.Pixel(pt.X, pt.Y));
        pick.Picker->SetSelectionColor(color);
        // The pick is done: the default cursor comes back and the flag is cleared, so the next
        // release picks nothing for this picker.
        img32->setCursor(QCursor(Qt::CursorShape(CursorShape(crDefault))));
        *pick.Flag = false;
    }
}

}  // namespace qv
