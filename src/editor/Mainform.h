#pragma once
// The main window: the shell of the editor and the holder of the open banner
// (its composition in Tag, its size, the text and picture rows, the text
// positions and effects, and the controls that hold the background, borders
// and animation settings). The window is read into a banner document in one
// place (CurrentBanner) and filled from one in one place (ApplyBanner). The
// layout lives in resources/ui/Mainform.ui; every component there has its
// name as object name and is a member of the same name, inherited from the
// class that uic generates from the layout.

#include "compositions/CompositionRender.h"
#include "document/Banner.h"
#include "document/BannerTypes.h"
#include "document/ProjectFile.h"
#include "ui/Dialogs.h"
#include "ui/Events.h"
#include "ui/Image32.h"
#include "ui/TBalloonHint.h"
#include "ui/THintTracker.h"
#include "ui/TButton.h"
#include "ui/TCheckBox.h"
#include "ui/TColorPickerButton.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TFontComboBox.h"
#include "ui/TImage.h"
#include "ui/TLabel.h"
#include "ui/TListBox.h"
#include "platform/system/TListView.h"
#include "ui/TPanel.h"
#include "ui/TRadioButton.h"
#include "ui/TRxSpinEdit.h"
#include "ui/TShape.h"
#include "ui/TStatusBar.h"
#include "ui/TTimer.h"
#include "ui/TToolButton.h"
#include "ui/TTrackBar.h"
#include "ui/TTreeView.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QScrollArea>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>

// Qt's "forever" loop macro would swallow the member of that name (the
// radio button "Répéter l'animation indéfiniment"); nothing here uses the
// macro.
#undef forever

#include "ui_Mainform.h"

namespace qv {

class TFormPlacement;
class TFormStorage;
class TBitmap32;
class TLoadedProject;

// A menu item runs its handler with itself as sender, as a user's click;
// an exception from the handler goes to the application's error box.
void BindItem(QAction* item, TNotifyEvent handler);

// What the close handler lets happen to the window.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The layout's controls come from Ui_Mainform rather than Ui::Mainform,
// whose class name would hide the Mainform pointer below inside the class.
// The open banner's own text positions and effects (TextPositions,
// AutoPositions, IntroEffect, AlternationEffects), which no control holds,
// are members the window has as a banner value has them.
class TMainform : public QWidget,
                  public Ui_Mainform,
                  public TTagged<TMainform>,
                  public TPositionsAndEffects {
public:
    explicit TMainform(QWidget* parent = nullptr);
    ~TMainform() override;

    // ---- The banner document -------------------------------------------
    // Tag() is the composition (TCompositionNumber), 0 with no banner open.
    TSizePreset FSizePreset = spStandard;
    int32_t FBannerWidth = 0;
    int32_t FBannerHeight = 0;
    // Where the design canvas last drew each item (zero at creation).
    TItemRects FItemRects;
    // Hidden rows of strings: the text items (row 0 text #1, row 1 text #2;
    // caption = Values, sub-items color, fontname, styleindex, fsize, shadow)
    // and the picture items (sub-items transparent, transcolor, posx, posy,
    // effect).
    TListView tlv;
    TListView ilv;
    // Hidden picture components: the six pictures, the placeholder, the
    // applied pattern and the external background picture.
    TImage32Holder Image1;
    TImage32Holder Extimage1;
    TImage32Holder extimage2;
    TImage32Holder ExtImage3;
    TImage32Holder ExtImage4;
    TImage32Holder ExtImage5;
    TImage32Holder Image2;
    TImage32Holder Tex;
    TImage32Holder extimage;
    std::array<TImage32Holder, ProjectPictureCount> FLayoutPictures;

    // Modified flag: the save button's own enabled state.
    bool Modified() const;
    // Line N (from 0) of a multi-line item string, empty past the last line.
    QString GetTextLine(const QString& S, int N) const;
    // Empties the list boxes images and Texts (not tlv or ilv).
    void ClearItemLists();

    // The open banner as a document, read from the controls and fields
    // above in this one place: what the canvas renderers, the animation
    // builder and the save work from. Its pictures are the window's own
    // components.
    TBanner CurrentBanner() const;
    // The background radios in the order of their kinds (rbColor is
    // bgColor).
    std::array<TRadioButton*, 5> BackgroundRadios() const;
    // The background and the borders as the controls hold them (their part
    // of CurrentBanner), and the controls set from such values: the kind
    // (another value than 1 to 5 leaves the radios), the colours, the
    // gradient direction (another value leaves both boxes) and the borders.
    // The pattern lives in the pattern dialog.
    TBackgroundSettings BackgroundControls() const;
    TBorderSettings BorderControls() const;
    void SetBackgroundControls(const TBackgroundSettings& bg, const TBorderSettings& borders);
    // The animation controls set from settings (the maximum speed is the
    // track bar's own).
    void SetAnimationControls(const TAnimationSettings& a);
    // What the design canvas shows of the editing state (the selected
    // alternation and the text being edited).
    TCanvasSelection CanvasSelection() const;
    // CurrentBanner for drawing animation frames: the picture components
    // first take the transparency the frames draw them with, the state that
    // drawing frames leaves them in.
    TBanner BannerForFrames();

    // ---- Start-up and shut-down ----------------------------------------
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    // Asks about an unsaved banner; true when the caller must cancel. A Yes
    // whose save left the banner modified (dialog cancelled, write failed)
    // also answers true: the banner is never dropped unsaved.
    bool AskSaveChanges();
    // The program's folder with its final separator.
    static QString GetAppDir();
    // Tests only: another folder given as the program's (the pattern, example
    // and help files are looked for there); empty returns to the program's.
    static void SetAppDir(const QString& folder);
    // The program's command-line arguments after the program name; the open
    // command called with the main window as sender opens the first one.
    QStringList CommandLineArgs;
    // The registry key of the stored window state: "Software\" and the
    // program file's name without folder and extension.
    static QString ProgramRegistryKey();

    // ---- Commands (some are not built yet) -----------------------------
    // Open command. The sender chooses the file: MI1..MI4 a recent entry,
    // the main window the command-line argument, anything else the dialog
    // od. The whole file is read and checked before the open banner is
    // replaced; older versions are converted after the user agrees.
    virtual void TbopenClick(QObject* Sender);
    // Save command: asks for the file with svs or before the first save,
    // then writes it through a temporary file; caption, saved-once marker
    // and recent list change only once the file is written. Raises the file
    // error when it cannot be written (the banner stays modified).
    virtual void TbsaveClick(QObject* Sender);
    // Close command; with welcomepanel as sender it closes without asking.
    void CloseMiClick(QObject* Sender);
    void UpdateStatusBar();
    // Refreshes the recent-file menus and copies them to the welcome
    // panel's links.
    void ShowRecentOnWelcome();
    // Main window shell (FormResize and PaintPanelHeaders with the other
    // shell handlers below).
    void FormResize(QObject* Sender);
    void PaintPanelHeaders();
    void Exit1Click(QObject* Sender);
    // First-run tip on the create-from-example link.
    void SampleTimerTimer(QObject* Sender);

    // ---- Main window shell (menus, keys, side panels, quick help, tips) --
    // The commands the window's keys run.
    enum class TShellCommand { Preview, Help, Export, New, Open, Save, Exit };
    // Runs a command of the key handler; the constructor points it at the
    // commands themselves (tests may watch the routing through it).
    std::function<void(TShellCommand)> RunShellCommand;
    // The window's key preview: runs the command of a shortcut; the key goes
    // on to the focused control afterwards.
    void FormKeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    // Hands a file path or a web or mail address to the desktop's "open";
    // when the desktop cannot open it, a box says so and names the file or
    // the address, for the user to open by hand.
    void OpenDocument(const QString& Target);
    // The help pages shipped beside the program.
    static QString HelpFileName();
    void FileMnClick(QObject* Sender);
    void ToolsMnClick(QObject* Sender);
    void ViewMnClick(QObject* Sender);
    void ViewItem1Click(QObject* Sender);
    void Viewitem2Click(QObject* Sender);
    void backpanelClick(QObject* Sender);
    void bordpanelClick(QObject* Sender);
    void helppanelClick(QObject* Sender);
    void HeadbackimageClick(QObject* Sender);
    void HeadbordimageClick(QObject* Sender);
    void HeadHelpimageClick(QObject* Sender);
    void O1Click(QObject* Sender);
    void C1Click(QObject* Sender);
    void O2Click(QObject* Sender);
    void C2Click(QObject* Sender);
    void O3Click(QObject* Sender);
    void CC3Click(QObject* Sender);
    void Helptopics1Click(QObject* Sender);
    void Enterkey1Click(QObject* Sender);
    void pagewebdecontact1Click(QObject* Sender);
    void paremail1Click(QObject* Sender);
    void About1Click(QObject* Sender);
    void Image3Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void Timer2Timer(QObject* Sender);
    void timTimer(QObject* Sender);
    void MainMenu1GetItemParams(QMenu* Menu);
    void NewBannerLabelMouseEnter(QObject* Sender);
    void NewBannerLabelMouseLeave(QObject* Sender);
    void welcomepanelResize(QObject* Sender);
    // Quick help: shows the hint of the control under the mouse.
    void rbColorMouseMove(QObject* Sender, const QString& Hint);
    // Reports the hint under the mouse for the quick help.
    THintTracker* HintTracker = nullptr;
    // The grey frame around the welcome panel's links.
    QFrame* WelShape = nullptr;
    // Binds the handlers above (called once by the constructor).
    void SetUpShell();

    // ---- Drawing the design canvas -------------------------------------
    void RenderBackground(TBitmap32& B);
    void RenderBorders(TBitmap32& B);
    // Draws the banner on the canvas and marks it modified unless
    // KeepUnmodified. While a TRedrawHold stands it puts down no pixel (see
    // there).
    void RedrawBanner(bool KeepUnmodified);
    // The whole draws of the banner on the canvas so far.
    int FBannerDraws = 0;
    void DrawComposition1(TBitmap32& B);
    void DrawComposition2(TBitmap32& B);
    void DrawComposition3(TBitmap32& B);
    void ApplyComposition1Defaults();
    void ApplyComposition2Defaults();
    void ApplyComposition3Defaults();

    // ---- Text editing ----------------------------------------------------
    // The "Textes" page: the selected text (Texts), its alternation (the
    // selected node of Values) and the controls that edit line k of the
    // text's members.
    void FillValuesTree(const QString& values);
    void ShowTextAttributes();
    void ShowTextPosition();
    void ThreeVisibility();
    void EnableTextEffect();
    // False when the alternating text has two lines and one of its members
    // has no room left for a third (the text is then left unchanged).
    bool EnsureThirdAlternation();
    void TextsClick(QObject* Sender);
    void ValuesChanging(QObject* Sender, TTreeNode* Node, bool& AllowChange);
    void ValuesChange(QObject* Sender, TTreeNode* Node);
    void TxtChange(QObject* Sender);
    void ctChange(QObject* Sender);
    void fontbox2Change(QObject* Sender);
    void fontboxEnter(QObject* Sender);
    void boldClick(QObject* Sender);
    void StylecomboChange(QObject* Sender);
    void fsizeChange(QObject* Sender);
    void shadowboxClick(QObject* Sender);
    void threeClick(QObject* Sender);
    void autoClick(QObject* Sender);
    void customClick(QObject* Sender);
    void textposxChange(QObject* Sender);
    void textposyChange(QObject* Sender);
    void TextEffectComboChange(QObject* Sender);
    void TextEffectComboEnter(QObject* Sender);
    // The selected alternation k (0 to 2), -1 with no node selected.
    int SelectedAlternation() const;
    // The TextPositions / AutoPositions slot of the selection, -1 with no
    // banner, no text or no node. Text #1 of compositions 2 and 3 has its
    // slot whatever the node; with nodeRequired it too needs a node (what
    // is stored needs a selected alternation, what is shown does not).
    int SelectionSlot(bool nodeRequired) const;
    // Whether a Txt text would still fit its member's field (Windows-1252,
    // 255 bytes).
    bool TextFitsField(const QString& text) const;
    // Rewrites line k (the selected alternation) of a member of the text row,
    // unless the page is only showing that line.
    void RewriteSelectedLine(int row, int member, const QString& value);
    // Set while the page's controls are filled from the selected line: their
    // change handlers redraw but write nothing back, so that showing a member
    // never changes it (the size box would put a size past its range back
    // within it, and a line would gain its line break).
    bool FShowingText = false;

    // ---- Background, borders and animation settings ---------------------
    void rbColorClick(QObject* Sender);
    void rbTextureClick(QObject* Sender);
    void rbgradClick(QObject* Sender);
    void rbcomposedClick(QObject* Sender);
    void rbImageClick(QObject* Sender);
    void ClChange(QObject* Sender);
    void dxHClick(QObject* Sender);
    void dxVClick(QObject* Sender);
    void Button3Click(QObject* Sender);
    void LoadBgBtnClick(QObject* Sender);
    void BrLeftClick(QObject* Sender);
    void clbordChange(QObject* Sender);
    void foreverClick(QObject* Sender);
    void noforeverClick(QObject* Sender);
    void loopsChange(QObject* Sender);
    void effectcomboChange(QObject* Sender);
    void SliderChange(QObject* Sender);
    void ColorPickerButton1DefaultSelect(QObject* Sender);
    void ApplyBackgroundKind();

    // ---- New banner ------------------------------------------------------
    void TbnewClick(QObject* Sender);
    void AnimationDefaults();

    // ---- New banner from an example ----------------------------------------
    // Opens an example chosen in the examples dialog as a new banner without
    // a file, in the format chosen there.
    void CreatefromClick(QObject* Sender);
    // Applies an example's document to the editor (the composition, size
    // and preset were set by the command before, and the pictures given to
    // the window): what the open applies, but for what a banner made from an
    // example does not take from it.
    void ApplyExampleRecord(TBanner example);
    // Focus on the checked background radio (run by the dialogs' show
    // events).
    void FocusBackgroundRadio();

    // ---- Picture items (the "Images" page) -------------------------------
    // The picture component of picture k (0 to 5: Image1, Extimage1,
    // extimage2, ExtImage3, ExtImage4, ExtImage5), null outside.
    TImage32Holder* ImageComponent(int k);
    // The bitmaps of pictures #1 to #6.
    std::array<TBitmap32*, MaxPictureItems> PictureBitmaps();
    // The picture component of the item selected in images, null with none.
    TImage32Holder* CurrentImageComponent();
    // Writes the controls into the selected row of ilv (only while
    // ImageControlsInSync).
    void StoreImageParams();
    void imagesClick(QObject* Sender);
    void addimagebtnClick(QObject* Sender);
    void supimagebtnClick(QObject* Sender);
    void Button1Click(QObject* Sender);    // load from a file (TLoadform)
    void dxButton1Click(QObject* Sender);  // take a shape (Tbbform)
    void Button6Click(QObject* Sender);    // resize (TResizeImageItemForm)
    void ImgtransClick(QObject* Sender);
    void transclimgChange(QObject* Sender);
    void imgxChange(QObject* Sender);
    void imgyChange(QObject* Sender);
    // Binds the handlers above to their controls (called once by the
    // constructor).
    void SetUpPictureEditing();

    // ---- GIF export ------------------------------------------------------
    // Builds and optimises the animation, asks for a file (spd, proposing
    // the project's name without extension) and writes the GIF there. Does
    // nothing with no banner open.
    void ExportBtnClick(QObject* Sender);

    // ---- Preview panel ---------------------------------------------------
    // Builds and optimises the animation and plays a copy of it on the
    // preview panel in place of the editor. Does nothing with no banner open
    // or while the panel shows. A failed build returns to the editor before
    // the error goes on.
    void PreviewanimbtnClick(QObject* Sender);
    // Back to the editor; the animation stops playing.
    void closeprvbtnClick(QObject* Sender);
    // Centres prv in prvpan (halves rounded to even).
    void prvpanResize(QObject* Sender);

    // ---- Project files: save, recent files, open, older versions --------
    // (TbsaveClick, TbopenClick and ShowRecentOnWelcome above.)
    // Refreshes MI1..MI4 and MIP1..MIP4 from the recent-file list, and the
    // items that show in their place while it is empty.
    void Fichier1Click(QObject* Sender);
    // Open entry k of the recent-file list (the open command with MIk).
    void MI1Click(QObject* Sender);
    void MI2Click(QObject* Sender);
    void MI3Click(QObject* Sender);
    void MI4Click(QObject* Sender);
    // The recent-file list ("F1" to "F4" of the registry), newest first.
    static std::array<QString, 4> RecentFiles();
    // Moves a path to the top of the recent-file list.
    static void PushRecentFile(const QString& fileName);
    // The seven picture components in project-file order (Image1,
    // extimage, Extimage1, extimage2, ExtImage3, ExtImage4, ExtImage5).
    TProjectPictures ProjectPictures();
    // The same seven as the window's layout makes them, before any banner
    // filled them: what every open, new banner and banner made from an
    // example starts each of them from.
    TProjectPictures LayoutPictures();

    // ---- Editing canvas and banner size ----------------------------------
    // Hover frames of text #1, text #2 and pictures #1 to #6 (inside img32,
    // later ones above), the resize outline and its four handles (inside
    // box, beneath img32), and the "x" buttons that start the colour picks.
    TShape* cadre = nullptr;
    TShape* cadre2 = nullptr;
    TShape* cadre3 = nullptr;
    TShape* cadre4 = nullptr;
    TShape* cadre5 = nullptr;
    TShape* cadre6 = nullptr;
    TShape* cadre7 = nullptr;
    TShape* cadre8 = nullptr;
    TShape* shap = nullptr;
    TShape* Shape1 = nullptr;  // left handle
    TShape* Shape2 = nullptr;  // right handle
    TShape* Shape3 = nullptr;  // top handle
    TShape* Shape4 = nullptr;  // bottom handle
    TButton* Button16 = nullptr;   // beside Cl
    TButton* Button17 = nullptr;   // beside transclimg
    TButton* dxButton2 = nullptr;  // beside ct
    TButton* Button2 = nullptr;    // beside clbord
    // The frame of picture p (1 to 6).
    TShape* PictureFrame(int p) const;
    void img32MouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void img32MouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void img32Resize(QObject* Sender);
    void boxMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void boxResize(QObject* Sender);
    void cadreMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void cadre2MouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Picture drags; picture p (1 to 6) has the frame cadre<p + 2>.
    void PictureFrameMouseDown(int p, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PictureFrameMouseMove(int p, TShiftState Shift, int X, int Y);
    void PictureFrameMouseUp(int p, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape2MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Shape2MouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void Shape2MouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button16Click(QObject* Sender);
    void Button17Click(QObject* Sender);
    void dxButton2Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    // The banner size dialog (Tools menu).
    void MODIFClick(QObject* Sender);

    // Heights of the side panels as stored between runs (their fixed
    // heights).
    static int PanelHeight(const QWidget* panel);
    static void SetPanelHeight(QWidget* panel, int height);

    // ---- Non-visual components ------------------------------------------
    TTimer* Timer1 = nullptr;       // 7000 ms: text tip
    TTimer* Timer2 = nullptr;       // 36000 ms: export tip counter
    TTimer* SampleTimer = nullptr;  // 1000 ms: first-run tip on the examples command
    TTimer* tim = nullptr;          // 1500 ms: tip on the new-banner dialog's format list
    TOpenDialog od;                 // project open dialog
    TSaveDialog sd;                 // project save dialog (its FileName is the banner's file)
    TSaveDialog spd;                // GIF export dialog
    TOpenPictureDialog obg;         // background picture dialog
    TBalloonHint* bh = nullptr;
    TFormPlacement* fp = nullptr;
    TFormStorage* fs = nullptr;

    // ---- Menus (MainMenu1 and the recent-files popup) --------------------
    QMenu* FileMn = nullptr;
    QMenu* ViewMn = nullptr;
    QMenu* ToolsMn = nullptr;
    QMenu* HelpMn = nullptr;
    QMenu* Fichier1 = nullptr;  // recent files submenu
    QMenu* Contact1 = nullptr;
    QMenu* RecentsPopMenu = nullptr;
    QAction* Newproject1 = nullptr;
    QAction* Createfrom = nullptr;
    QAction* Openproject1 = nullptr;
    QAction* CloseMi = nullptr;
    QAction* Sv = nullptr;  // its Tag is the saved-once marker
    QAction* svs = nullptr;
    QAction* Exit1 = nullptr;
    QAction* ViewItem1 = nullptr;
    QAction* Viewitem2 = nullptr;
    QAction* backpanel = nullptr;
    QAction* bordpanel = nullptr;
    QAction* helppanel = nullptr;
    QAction* MODIF = nullptr;
    QAction* T2 = nullptr;
    QAction* T3 = nullptr;
    QAction* Helptopics1 = nullptr;
    QAction* Enterkey1 = nullptr;
    QAction* pagewebdecontact1 = nullptr;
    QAction* paremail1 = nullptr;
    QAction* About1 = nullptr;
    std::array<QAction*, 4> MI{};   // MI1 .. MI4
    // Shown, disabled, in the recent-files submenu while the list is empty.
    QAction* NoRecentMi = nullptr;
    std::array<QAction*, 4> MIP{};  // MIP1 .. MIP4
    // The same in the open button's drop-down menu.
    QAction* NoRecentMip = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    // Binds the editing handlers to their controls (text, background,
    // borders, animation, new banner).
    void BindEditingHandlers();
    // Settings of the export dialog spd; binds ExportBtn, SpeedButton1 and
    // T3 to the export command.
    void SetUpExport();
    // Binds the preview commands, the close button and the centring of prv.
    void SetUpPreview();
    // Hides the preview panel (its animation stops) and shows the editor.
    void LeavePreview();
    // Settings of the project dialogs od and sd; binds the recent-file
    // menus and links.
    void SetUpFileCommands();
    // Fills the editor from a document: the one place where the window
    // takes a banner's values, for the open and create-from-example commands
    // alike (the composition, size and preset are set before, the pictures
    // given before). Setting a control runs its own handler as a user's
    // change would, in the order the open command's steps give.
    void ApplyBanner(const TBanner& banner);
    // The window's picture components take a read project's (the holder's
    // are spent) and its document refers to them.
    void TakeProjectPictures(TLoadedProject& project);
    // Loads a read project into the editor (the open command's last steps).
    void ApplyProject(const QString& fileName, TLoadedProject& project);
    // Steps that the new-banner, open and create-from-example commands
    // share: the commands that need a banner enabled (preview, export,
    // close, save as; closing the banner disables them); the design panel
    // shown in place of the welcome panel; the "Images" tab for composition
    // 2 only; the defaults of a composition.
    void SetBannerCommandsEnabled(bool enabled);
    void ShowDesignPanel();
    void ShowImagesTab();
    void ApplyCompositionDefaults(int composition);
    // The beginning that the new-banner and create-from-example commands
    // share: a banner of the composition, of width x height (held to the
    // sides a banner may have), made for the format's preset (a format
    // outside the four presets, "Personnalisé", gives spStandard), with its
    // item lists empty and its pattern list refilled.
    void StartNewBanner(int composition, int width, int height, int format);
    // The first text, picture and alternation selected, and the line's
    // attributes shown.
    void SelectFirstItems();
    // The ending that the new-banner and create-from-example commands share:
    // the design panel, the first page, automatic positions, the default
    // animation, no background picture; drawn (once the commands' hold on
    // the drawing ends), not modified, without a file.
    void FinishNewBanner();
    // Makes the canvas's frames, outline, handles and "x" buttons and binds
    // the canvas handlers and the size command.
    void SetUpCanvas();
    void SetLayoutValues();
    void SetUpStoredState();

    // An error of the stored window state was reported in this round of
    // writes.
    bool FStoreErrorReported = false;

    friend class TRedrawHold;
    // The background, the composition and the borders on the canvas.
    void DrawCanvas();
    // The canvas font as a draw of the banner leaves it, and the places of
    // the items, without a pixel drawn.
    void SetCanvasFontAsDrawn();
    // The TRedrawHold objects standing, and whether a redraw was asked for
    // while they stood.
    int FRedrawHolds = 0;
    bool FRedrawAsked = false;
};

// Holds the drawing of the canvas while a command fills the controls, each
// of which asks for a redraw when it changes. A redraw asked for meanwhile
// does all but draw: it marks the banner modified or not, updates the status
// bar and takes the canvas font through the texts as a draw does (a line of
// no known style keeps the style the font had, so the pixels of the draw at
// the end depend on it). Draw ends the hold; the outermost one then draws the
// banner once, as the last redraw asked for would have, if there was one. A
// hold left by an exception draws nothing.
class TRedrawHold {
public:
    explicit TRedrawHold(TMainform& form);
    ~TRedrawHold();
    TRedrawHold(const TRedrawHold&) = delete;
    TRedrawHold& operator=(const TRedrawHold&) = delete;
    void Draw();

private:
    TMainform& FForm;
    bool FHolding = true;
};

// The components of pictures #1 to #6, in item order.
inline constexpr std::array<TImage32Holder TMainform::*, MaxPictureItems> PictureComponents = {
    &TMainform::Image1,    &TMainform::Extimage1, &TMainform::extimage2,
    &TMainform::ExtImage3, &TMainform::ExtImage4, &TMainform::ExtImage5};

// The one main window.
extern TMainform* Mainform;

// Whether the banner was unmodified just before the selection of Values
// started to change.
extern bool UnmodifiedBeforeSelection;

}  // namespace qv
