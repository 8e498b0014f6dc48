#pragma once
// The example banners that ship beside the program, described as what a
// user does in the editor: the new-banner choice, then each text line with
// its look and effect, the pictures, the background, the borders and the
// animation settings. MakeExampleBanner plays such a description on the
// editor's own controls and commands.

#include "document/BannerTypes.h"
#include "platform/graphics/Colors.h"

#include <QImage>
#include <QString>

#include <vector>

namespace qv::bannermaker {
class TBannerSession;
}

namespace qv::examples {

// Pictures drawn by the generator (pictures of the editor's shape library
// are named by their number instead).
enum class TDrawing {
    None,
    // Picture items (on a plain ground of their transparent colour).
    Croissant,
    CoffeeCup,
    PaperPlane,
    House,
    GiftBox,
    ShoppingBag,
    Pizza,
    Book,
    Bicycle,
    MusicNote,
    Sun,
    Flower,
    PriceTag,
    Camera,
    Calendar,
    Tooth,
    Wrench,
    Laptop,
    Leaf,
    Heart,
    Dumbbell,
    Paw,
    Snowflake,
    Key,
    // Whole backgrounds (the banner's size).
    SeaSunset,
    Mountains,
    Bokeh,
};

struct TTextLook {
    TColor Color = clBlack;
    const char* Font = "Segoe UI";  // a name of the font list
    int Style = siRegular;
    int Size = 12;                  // points
    bool Shadow = false;
};

struct TAlternation {
    const char* Text;
    TTextLook Look;
    TTextEffect Effect = teNone;
};

struct TPicture {
    int Shape = 0;                    // a shape of the library (1 to 14)...
    TDrawing Drawing = TDrawing::None;  // ...or a picture drawn here
    int Width = 0;                    // drawn at this size; for a shape, the
    int Height = 0;                   // resize dialog's size (0: unchanged)
    int X = 0;
    int Y = 0;
    TColor Ground = clWhite;          // the ground of a drawn picture...
    bool Transparent = true;          // ...and its transparent colour
};

struct TBackground {
    TBackgroundKind Kind = bgColor;
    TColor Color1 = clWhite;   // Cl, cg1 or cc1 (top half)
    TColor Color2 = clWhite;   // cg2 or cc2 (bottom half)
    bool Horizontal = false;   // gradient direction
    int Pattern = 0;           // pattern list position (from 0)
    TColor PatternColor = -1;  // the pattern's back colour; -1 keeps its own
    TDrawing Picture = TDrawing::None;
};

enum TBorderSides { bsNone = 0, bsLeft = 1, bsRight = 2, bsTop = 4, bsBottom = 8, bsAll = 15 };

struct TExampleBanner {
    int Format = 0;        // 0 to 3, the formats of the examples dialog
    int Composition = 1;   // 1 to 3
    int Number = 1;        // from 1
    // Text #1 of compositions 2 and 3 and its entrance.
    const char* Text1 = nullptr;
    TTextLook Text1Look;
    TTextEffect Intro = teNone;
    // Two or three alternations of the alternating text.
    std::vector<TAlternation> Alternations;
    std::vector<TPicture> Pictures;  // composition 2, one to six
    TBackground Background;
    int Borders = bsNone;
    TColor BorderColor = clGray;
    TTransitionKind Transition = tnNone;
    int Speed = 8;   // 1 to 15
    int Loops = 0;   // 0 loops forever
};

// Every example, in a fixed order.
const std::vector<TExampleBanner>& ExampleBanners();

// Draws a picture of the generator at the given size on its ground (an
// opaque picture, the ground of a background drawing is not used).
QImage DrawPicture(TDrawing drawing, int width, int height, TColor ground);

// Makes the banner in the session's editor, saves it as the example's
// project and exports its preview, with the editor's save and export
// commands. Drawn pictures are written into workFolder first and loaded
// from there, as a user loads a file.
void MakeExampleBanner(bannermaker::TBannerSession& session, const TExampleBanner& example, const QString& workFolder);

}  // namespace qv::examples
