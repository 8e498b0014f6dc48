// The example banners: sixteen per composition in the standard format and
// two per composition in each other format. Each is a banner a small
// business or an event might publish; together they use every entrance and
// alternation effect, every transition, every kind of background, borders,
// pictures of the shape library and drawn ones, two and three alternations.
//
// Placement follows the editor's automatic positions, which a banner made
// from an example keeps: composition 1 centres its text; composition 3
// centres text #1 near the top and the alternating text below the middle;
// composition 2 starts both texts at a third of the width (text #1 near the
// top, the alternating text below the middle) and leaves the left third
// and, at 300 x 250, the middle band to the pictures.

#include "ExampleBanner.h"

namespace qv::examples {

namespace {

// The arguments come in the order color, font, size, style, shadow, but TTextLook stores style
// before size. The brace list reorders them, so Look(White, "Arial", 22, siBold, true) gives Size
// 22, Style siBold and a shadow.
TTextLook Look(TColor color, const char* font, int size, int style = siRegular, bool shadow = false)
{
    return TTextLook{color, font, style, size, shadow};
}

// Alt takes the effect second but TAlternation keeps it last, and the returned braces put it
// there.
TAlternation Alt(const char* text, TTextEffect effect, const TTextLook& look) { return {text, look, effect}; }

// Shape stays 0, so the driver writes and loads a drawn file. Transparent keeps its default true,
// making the ground the transparent colour. Most examples pass the plain background colour as the
// ground, such as Cream for the pizza on Plain(Cream).
TPicture Drawn(TDrawing drawing, int width, int height, int x, int y, TColor ground)
{
    return {.Drawing = drawing, .Width = width, .Height = height, .X = x, .Y = y, .Ground = ground};
}

// A shape of the library (drawn on white), resized when a size is given.
TPicture ShapeAt(int shape, int x, int y, int width = 0, int height = 0)
{
    // With width and height left at 0 the driver skips the resize dialog, which needs both to be
    // above 0.
    return {.Shape = shape, .Width = width, .Height = height, .X = x, .Y = y, .Ground = clWhite};
}

// Both colours are set to c, though the plain-colour path reads only Color1.
TBackground Plain(TColor c) { return TBackground{bgColor, c, c, false, 0, -1, TDrawing::None}; }
TBackground Pattern(int position, TColor back = -1)
{
    // The position counts from 0 in the pattern list. With back left at -1 the pattern keeps its
    // own back colour, and every Pattern call in this list passes only a position.
    return TBackground{bgTexture, clWhite, clWhite, false, position, back, TDrawing::None};
}
TBackground Gradient(TColor from, TColor to, bool horizontal)
{
    // When horizontal is true the driver checks dxH, otherwise dxV.
    return TBackground{bgGradient, from, to, horizontal, 0, -1, TDrawing::None};
}
// The top colour goes to cc1 and the bottom to cc2.
TBackground Halves(TColor top, TColor bottom) { return TBackground{bgComposed, top, bottom, false, 0, -1, TDrawing::None}; }
// A drawn picture; the plain colour is what a banner made from the example
// shows in its place.
TBackground Picture(TDrawing drawing, TColor plain)
{
    // The plain colour fills both slots, and the driver copies Color1 into all five colour pickers
    // before loading the drawing.
    return TBackground{bgImage, plain, plain, false, 0, -1, drawing};
}

// Colours used more than once.
constexpr TColor White = clWhite;
// RGBToColor is constexpr here, so these named colours are compile-time constants shared by many
// entries below.
constexpr TColor Ink = RGBToColor(0x26, 0x32, 0x38);
constexpr TColor Navy = RGBToColor(0x1A, 0x3A, 0x6B);
constexpr TColor Cream = RGBToColor(0xFF, 0xF8, 0xE7);
constexpr TColor Gold = RGBToColor(0xFF, 0xD5, 0x4F);
constexpr TColor Brick = RGBToColor(0xB7, 0x1C, 0x1C);
constexpr TColor Forest = RGBToColor(0x2E, 0x7D, 0x32);
constexpr TColor Plum = RGBToColor(0x6A, 0x1B, 0x9A);
constexpr TColor Teal = RGBToColor(0x00, 0x69, 0x5C);
constexpr TColor Chocolate = RGBToColor(0x5D, 0x40, 0x37);
constexpr TColor Sand = RGBToColor(0xF5, 0xE6, 0xC8);
constexpr TColor Sky = RGBToColor(0xE3, 0xF2, 0xFD);

// Entries are pushed in the order ExampleBanners returns them: each format in turn, compositions 1
// to 3 within it, numbers from 1. Designated initialisers must follow TExampleBanner's member
// order. Members left out keep their defaults: no text #1 and no entrance effect, no pictures, no
// borders with clGray as their colour, Speed 8, and Loops 0, which loops forever.
std::vector<TExampleBanner> MakeList()
{
    std::vector<TExampleBanner> list;

    // ==== Standard (468 x 60), composition 1: one centred alternating text ====
    list.push_back({.Format = 0, .Composition = 1, .Number = 1,
        .Alternations = {Alt("SOLDES D'ÉTÉ", teZoomOut, Look(White, "Arial", 22, siBold, true)),
                         Alt("Jusqu'à -50 % sur tout le magasin", teFadeIn, Look(White, "Arial", 16)),
                         Alt("Du 25 juin au 22 juillet", teSweep, Look(Gold, "Arial", 16, siBold))},
        .Background = Gradient(RGBToColor(0xD3, 0x20, 0x3A), RGBToColor(0x8E, 0x0B, 0x22), false),
        .Transition = tnFade, .Speed = 5});
    // Pattern(1) is the second entry of the pattern list, since positions count from 0. bsAll
    // checks all four border boxes.
    list.push_back({.Format = 0, .Composition = 1, .Number = 2,
        .Alternations = {Alt("Boulangerie du Marché", teLetterByLetter, Look(RGBToColor(0x6D, 0x3B, 0x13), "Georgia", 20, siBold)),
                         Alt("Pain au levain cuit au feu de bois", teScroll, Look(RGBToColor(0x6D, 0x3B, 0x13), "Georgia", 15)),
                         Alt("Ouvert 7 jours sur 7 dès 6 h 30", teFadeIn, Look(RGBToColor(0xA0, 0x4A, 0x12), "Georgia", 15, siItalic))},
        .Background = Pattern(1), .Borders = bsAll, .BorderColor = RGBToColor(0xC8, 0x9B, 0x6E),
        .Transition = tnWipe, .Speed = 5});
    // Bokeh is drawn at the banner's 468 x 60 and loaded as a file. The colour passed with it is
    // what a banner made from this example shows instead of the picture.
    list.push_back({.Format = 0, .Composition = 1, .Number = 3,
        .Alternations = {Alt("Festival Jazz en Vignes", teFadeAndZoom, Look(Gold, "Trebuchet MS", 21, siBold, true)),
                         Alt("12, 13 et 14 juillet à Saint-Aubin", teZoomIn, Look(White, "Trebuchet MS", 16)),
                         Alt("Réservez vos places !", teSweep, Look(RGBToColor(0xFF, 0x8A, 0xB0), "Trebuchet MS", 18, siBold))},
        .Background = Picture(TDrawing::Bokeh, RGBToColor(0x1A, 0x0B, 0x2E)),
        .Transition = tnHorizontalSplit, .Speed = 5});
    // Only two alternations, so the driver leaves the third-alternation box unchecked. bsBottom
    // alone checks just the bottom border.
    list.push_back({.Format = 0, .Composition = 1, .Number = 4,
        .Alternations = {Alt("Envie de soleil ?", teSweep, Look(Navy, "Verdana", 19, siBold)),
                         Alt("Séjours tout compris dès 399 €", teFadeIn, Look(Navy, "Verdana", 15))},
        .Background = Halves(RGBToColor(0x9E, 0xD8, 0xF5), RGBToColor(0xFC, 0xE4, 0xB4)),
        .Borders = bsBottom, .BorderColor = RGBToColor(0xE0, 0x9A, 0x3C), .Transition = tnVerticalSplit, .Speed = 4});
    // Three alternations check the third-alternation box. Each line here sets its own colour, size
    // and style.
    list.push_back({.Format = 0, .Composition = 1, .Number = 5,
        .Alternations = {Alt("Révision et vidange dès 89 €", teZoomIn, Look(RGBToColor(0xFF, 0xC1, 0x07), "Tahoma", 18, siBold)),
                         Alt("Contrôle technique sans rendez-vous", teScroll, Look(White, "Tahoma", 15)),
                         Alt("Garage Central, 12 rue des Lilas", teFadeIn, Look(RGBToColor(0xCF, 0xD8, 0xDC), "Tahoma", 14))},
        .Background = Plain(Ink), .Borders = bsAll, .BorderColor = RGBToColor(0xFF, 0xC1, 0x07),
        .Transition = tnWipe, .Speed = 5});
    // bsTop | bsBottom is 12, so only the top and bottom boxes are checked and the sides stay off.
    list.push_back({.Format = 0, .Composition = 1, .Number = 6,
        .Alternations = {Alt("Librairie des Quais", teFadeIn, Look(Navy, "Palatino Linotype", 21, siItalic)),
                         Alt("Rencontre avec l'auteur samedi à 15 h", teLetterByLetter, Look(Navy, "Palatino Linotype", 15))},
        .Background = Pattern(5), .Borders = bsTop | bsBottom, .BorderColor = Navy,
        .Transition = tnFade, .Speed = 4});
    // The last argument of Gradient is true, so this gradient runs horizontally through dxH.
    list.push_back({.Format = 0, .Composition = 1, .Number = 7,
        .Alternations = {Alt("1 MOIS OFFERT", teZoomOut, Look(White, "Arial", 22, siBold, true)),
                         Alt("Salle ouverte de 6 h à 23 h", teSweep, Look(White, "Arial", 17, siBold)),
                         Alt("Inscrivez-vous en ligne", teFadeAndZoom, Look(RGBToColor(0x3E, 0x27, 0x23), "Arial", 17, siBold))},
        .Background = Gradient(RGBToColor(0xFF, 0x57, 0x22), RGBToColor(0xFF, 0xA0, 0x00), true),
        .Transition = tnVerticalSplit, .Speed = 6});
    // This example uses a plain light colour with a full border.
    list.push_back({.Format = 0, .Composition = 1, .Number = 8,
        .Alternations = {Alt("Fête des plantes", teScroll, Look(Forest, "Georgia", 21, siBold)),
                         Alt("Rosiers et arbustes à -30 %", teZoomIn, Look(RGBToColor(0xC2, 0x18, 0x5B), "Georgia", 17, siBold)),
                         Alt("Ce week-end à la jardinerie", teFadeIn, Look(Forest, "Georgia", 16, siItalic))},
        .Background = Plain(RGBToColor(0xE8, 0xF5, 0xE9)), .Borders = bsAll, .BorderColor = Forest,
        .Transition = tnHorizontalSplit, .Speed = 5});
    // siBoldItalic is passed as the style, and the list's font names must match the editor's font
    // list exactly or EditLine throws.
    list.push_back({.Format = 0, .Composition = 1, .Number = 9,
        .Alternations = {Alt("Chocolats de Pâques", teFadeAndZoom, Look(RGBToColor(0xFF, 0xE0, 0xB2), "Palatino Linotype", 22, siBoldItalic)),
                         Alt("Faits main dans notre atelier", teLetterByLetter, Look(RGBToColor(0xFF, 0xE0, 0xB2), "Palatino Linotype", 16)),
                         Alt("Commandez avant le 28 mars", teSweep, Look(Gold, "Palatino Linotype", 16, siBold))},
        .Background = Gradient(RGBToColor(0x79, 0x55, 0x48), RGBToColor(0x3E, 0x27, 0x23), false),
        .Transition = tnFade, .Speed = 5});
    // Loops 5 checks noforever with a count of 5. With Borders left out, all four border boxes are
    // unchecked.
    list.push_back({.Format = 0, .Composition = 1, .Number = 10,
        .Alternations = {Alt("Assurance auto dès 19 € par mois", teFadeIn, Look(White, "Verdana", 15, siBold)),
                         Alt("Devis gratuit en 3 minutes", teZoomIn, Look(RGBToColor(0xFF, 0xEB, 0x3B), "Verdana", 17, siBold))},
        .Background = Plain(RGBToColor(0x00, 0x52, 0x93)), .Transition = tnWipe, .Speed = 4, .Loops = 5});
    // tnNone still goes through the transition combo and its handler. Two of the three
    // alternations share the same effect.
    list.push_back({.Format = 0, .Composition = 1, .Number = 11,
        .Alternations = {Alt("Ciné-club du jeudi", teZoomOut, Look(Gold, "Arial", 21, siBold)),
                         Alt("Ce soir : « Les Temps modernes »", teFadeIn, Look(White, "Georgia", 16, siItalic)),
                         Alt("Entrée 5 €", teZoomOut, Look(Gold, "Arial", 22, siBold))},
        .Background = Plain(RGBToColor(0x14, 0x14, 0x14)), .Borders = bsTop | bsBottom, .BorderColor = RGBToColor(0xB7, 0x8B, 0x1E),
        .Transition = tnNone, .Speed = 7});
    // Pattern(35) picks the thirty-sixth pattern.
    list.push_back({.Format = 0, .Composition = 1, .Number = 12,
        .Alternations = {Alt("Parlez anglais en 3 mois", teSweep, Look(RGBToColor(0x0D, 0x47, 0xA1), "Trebuchet MS", 19, siBold)),
                         Alt("Cours du soir en petits groupes", teScroll, Look(RGBToColor(0xC6, 0x28, 0x28), "Trebuchet MS", 16)),
                         Alt("Premier cours d'essai gratuit", teZoomIn, Look(RGBToColor(0x0D, 0x47, 0xA1), "Trebuchet MS", 16, siBold))},
        .Background = Pattern(35), .Borders = bsAll, .BorderColor = RGBToColor(0x90, 0xA4, 0xAE),
        .Transition = tnVerticalSplit, .Speed = 5});
    // The third line enters letter by letter.
    list.push_back({.Format = 0, .Composition = 1, .Number = 13,
        .Alternations = {Alt("Dépannage plomberie 7 j/7", teZoomIn, Look(White, "Arial", 19, siBold)),
                         Alt("Intervention en moins d'une heure", teFadeIn, Look(White, "Arial", 16)),
                         Alt("Appelez le 01 99 00 42 17", teLetterByLetter, Look(RGBToColor(0xFF, 0xEB, 0x3B), "Arial", 18, siBold))},
        .Background = Gradient(RGBToColor(0x01, 0x57, 0x9B), RGBToColor(0x02, 0x88, 0xD1), true),
        .Transition = tnWipe, .Speed = 5});
    // The third alternation's effect is teNone, which ChooseEffect still sets, and LineHolds'
    // effect check then expects teNone to be stored.
    list.push_back({.Format = 0, .Composition = 1, .Number = 14,
        .Alternations = {Alt("Maison de ville avec jardin", teFadeAndZoom, Look(Teal, "Segoe UI", 18, siBold)),
                         Alt("4 pièces, 95 m², proche des écoles", teSweep, Look(Ink, "Segoe UI", 15)),
                         Alt("Visite virtuelle sur rendez-vous", teNone, Look(Teal, "Segoe UI", 15, siItalic))},
        .Background = Halves(White, RGBToColor(0xE0, 0xF2, 0xF1)), .Borders = bsAll, .BorderColor = Teal,
        .Transition = tnFade, .Speed = 4});
    // Two alternations and a full border in a colour shared with the first line.
    list.push_back({.Format = 0, .Composition = 1, .Number = 15,
        .Alternations = {Alt("Salon Ciseaux d'Or", teScroll, Look(RGBToColor(0xAD, 0x14, 0x57), "Georgia", 21, siItalic)),
                         Alt("Coupe et brushing 35 €", teZoomOut, Look(Ink, "Georgia", 17, siBold))},
        .Background = Pattern(21), .Borders = bsAll, .BorderColor = RGBToColor(0xAD, 0x14, 0x57),
        .Transition = tnHorizontalSplit, .Speed = 4});
    // Size 24 with a shadow is the largest text among the 468 x 60 examples.
    list.push_back({.Format = 0, .Composition = 1, .Number = 16,
        .Alternations = {Alt("Marché de Noël", teFadeAndZoom, Look(Gold, "Times New Roman", 24, siBold, true)),
                         Alt("Du 1er au 24 décembre", teSweep, Look(White, "Times New Roman", 18, siItalic)),
                         Alt("Place de la Mairie, de 10 h à 20 h", teFadeIn, Look(White, "Times New Roman", 16))},
        .Background = Pattern(4), .Borders = bsAll, .BorderColor = Gold,
        .Transition = tnFade, .Speed = 5});

    // ==== Standard, composition 2: a title, an alternating text, pictures ====
    list.push_back({.Format = 0, .Composition = 2, .Number = 1,
        .Text1 = "Pizzeria Bella Napoli", .Text1Look = Look(Brick, "Georgia", 15, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Pâte fraîche préparée chaque jour", teFadeIn, Look(Forest, "Georgia", 12)),
                         Alt("Livraison offerte dès 20 €", teSweep, Look(Forest, "Georgia", 12, siBold)),
                         Alt("Commandez au 01 99 00 42 17", teScroll, Look(Brick, "Georgia", 12))},
        .Pictures = {Drawn(TDrawing::Pizza, 52, 52, 70, 4, Cream)},
        .Background = Plain(Cream), .Borders = bsAll, .BorderColor = RGBToColor(0x2E, 0x7D, 0x32),
        .Transition = tnFade, .Speed = 5});
    // Composition 2 in 468 x 60 leaves the left third, 156 px, to pictures. The cup, 52 x 52 at
    // (74, 4), ends at x 126 and y 56, inside that third.
    list.push_back({.Format = 0, .Composition = 2, .Number = 2,
        .Text1 = "Café des Arts", .Text1Look = Look(RGBToColor(0xFF, 0xE0, 0xB2), "Palatino Linotype", 16, siBoldItalic),
        .Intro = teFadeIn,
        .Alternations = {Alt("Petit-déjeuner servi jusqu'à 11 h", teLetterByLetter, Look(White, "Palatino Linotype", 12)),
                         Alt("Expositions d'artistes du quartier", teFadeIn, Look(White, "Palatino Linotype", 12, siItalic))},
        .Pictures = {Drawn(TDrawing::CoffeeCup, 52, 52, 74, 4, Chocolate)},
        .Background = Plain(Chocolate), .Transition = tnWipe, .Speed = 4});
    // The plane, 56 x 56 at (64, 2), reaches x 120 and y 58. Its ground differs from both gradient
    // colours and is made transparent.
    list.push_back({.Format = 0, .Composition = 2, .Number = 3,
        .Text1 = "Horizons Voyages", .Text1Look = Look(Navy, "Trebuchet MS", 15, siBold), .Intro = teSweep,
        .Alternations = {Alt("Week-end à Lisbonne dès 249 €", teZoomIn, Look(RGBToColor(0xE6, 0x51, 0x00), "Trebuchet MS", 12, siBold)),
                         Alt("Vols, hôtel et petit-déjeuner", teFadeIn, Look(Navy, "Trebuchet MS", 12)),
                         Alt("Départs tous les vendredis", teSweep, Look(Navy, "Trebuchet MS", 12))},
        .Pictures = {Drawn(TDrawing::PaperPlane, 56, 56, 64, 2, RGBToColor(0xB3, 0xDD, 0xF8))},
        .Background = Gradient(RGBToColor(0x90, 0xCA, 0xF9), RGBToColor(0xE3, 0xF2, 0xFD), true),
        .Transition = tnHorizontalSplit, .Speed = 5});
    // Without Intro, text #1 keeps teNone, which ChooseEffect still sets and the check then
    // expects.
    list.push_back({.Format = 0, .Composition = 2, .Number = 4,
        .Text1 = "Agence Les Tilleuls", .Text1Look = Look(Teal, "Segoe UI", 15, siBold),
        .Alternations = {Alt("Estimation gratuite de votre bien", teFadeIn, Look(Ink, "Segoe UI", 12)),
                         Alt("Plus de 300 maisons à vendre", teZoomIn, Look(Teal, "Segoe UI", 12, siBold))},
        .Pictures = {Drawn(TDrawing::House, 54, 54, 68, 3, White)},
        .Background = Plain(White), .Borders = bsAll, .BorderColor = Teal,
        .Transition = tnVerticalSplit, .Speed = 4});
    // The gift box reuses the existing image item, and the two library shapes each add one. The
    // first shape is resized to 30 x 30 at (40, 4), ending at x 70; the second to 22 x 22 at (16,
    // 28), ending at x 38 and y 50.
    list.push_back({.Format = 0, .Composition = 2, .Number = 5,
        .Text1 = "La Boîte à Cadeaux", .Text1Look = Look(RGBToColor(0xC2, 0x18, 0x5B), "Georgia", 15, siBold),
        .Intro = teFadeAndZoom,
        .Alternations = {Alt("Des idées pour toutes les fêtes", teSweep, Look(Ink, "Georgia", 12, siItalic)),
                         Alt("Paquet cadeau offert", teZoomOut, Look(RGBToColor(0xC2, 0x18, 0x5B), "Georgia", 12, siBold)),
                         Alt("Ouvert le dimanche en décembre", teFadeIn, Look(Ink, "Georgia", 12))},
        .Pictures = {Drawn(TDrawing::GiftBox, 50, 50, 78, 6, White), ShapeAt(1, 40, 4, 30, 30),
                     ShapeAt(1, 16, 28, 22, 22)},
        .Background = Plain(White), .Borders = bsAll, .BorderColor = RGBToColor(0xF4, 0x8F, 0xB1),
        .Transition = tnFade, .Speed = 5});
    // Text #1 enters letter by letter. Borders run only along the top and bottom.
    list.push_back({.Format = 0, .Composition = 2, .Number = 6,
        .Text1 = "Boutique Élégance", .Text1Look = Look(Plum, "Palatino Linotype", 16, siItalic),
        .Intro = teLetterByLetter,
        .Alternations = {Alt("Nouvelle collection printemps", teFadeAndZoom, Look(Ink, "Palatino Linotype", 12)),
                         Alt("-20 % sur les robes cette semaine", teFadeIn, Look(Plum, "Palatino Linotype", 12, siBold))},
        .Pictures = {Drawn(TDrawing::ShoppingBag, 52, 52, 72, 4, RGBToColor(0xF3, 0xE5, 0xF5))},
        .Background = Plain(RGBToColor(0xF3, 0xE5, 0xF5)), .Borders = bsTop | bsBottom, .BorderColor = Plum,
        .Transition = tnWipe, .Speed = 4});
    // Text #1 enters with teDoubleFade, and all three alternations use different effects.
    list.push_back({.Format = 0, .Composition = 2, .Number = 7,
        .Text1 = "Le Coin des Lecteurs", .Text1Look = Look(Navy, "Georgia", 15, siBold), .Intro = teDoubleFade,
        .Alternations = {Alt("Le roman de la rentrée est arrivé", teScroll, Look(Ink, "Georgia", 12)),
                         Alt("Carte fidélité : un livre offert", teFadeIn, Look(Brick, "Georgia", 12)),
                         Alt("Club de lecture chaque mardi", teZoomIn, Look(Navy, "Georgia", 12, siItalic))},
        .Pictures = {Drawn(TDrawing::Book, 58, 58, 66, 1, RGBToColor(0xFD, 0xF6, 0xE3))},
        .Background = Plain(RGBToColor(0xFD, 0xF6, 0xE3)), .Borders = bsAll, .BorderColor = RGBToColor(0xBC, 0xAA, 0xA4),
        .Transition = tnVerticalSplit, .Speed = 5});
    // The bicycle, 62 x 62 at (62, -1), spans x 62 to 124. ShapeAt(8, 8, 14) has no size, so shape
    // 8 keeps its library size.
    list.push_back({.Format = 0, .Composition = 2, .Number = 8,
        .Text1 = "Cycles Dupré", .Text1Look = Look(RGBToColor(0x0E, 0x8A, 0x6E), "Verdana", 15, siBold), .Intro = teZoomOut,
        .Alternations = {Alt("Vélos électriques à l'essai", teSweep, Look(Ink, "Verdana", 11)),
                         Alt("Réparation en 48 heures", teZoomIn, Look(RGBToColor(0x0E, 0x8A, 0x6E), "Verdana", 11, siBold))},
        .Pictures = {Drawn(TDrawing::Bicycle, 62, 62, 62, -1, RGBToColor(0xF1, 0xF8, 0xE9)), ShapeAt(8, 8, 14)},
        .Background = Plain(RGBToColor(0xF1, 0xF8, 0xE9)), .Transition = tnHorizontalSplit, .Speed = 4});
    // The music note's ground is made transparent over Pattern(33), so the pattern shows around
    // the drawing.
    list.push_back({.Format = 0, .Composition = 2, .Number = 9,
        .Text1 = "École de musique Do Ré Mi", .Text1Look = Look(RGBToColor(0x2B, 0x2B, 0x6E), "Trebuchet MS", 14, siBold),
        .Intro = teFadeIn,
        .Alternations = {Alt("Piano, guitare, chant, batterie", teLetterByLetter, Look(Ink, "Trebuchet MS", 12)),
                         Alt("Inscriptions jusqu'au 30 septembre", teFadeAndZoom, Look(Brick, "Trebuchet MS", 12, siBold))},
        .Pictures = {Drawn(TDrawing::MusicNote, 50, 50, 76, 5, RGBToColor(0xFF, 0xFD, 0xE7))},
        .Background = Pattern(33), .Borders = bsAll, .BorderColor = RGBToColor(0x2B, 0x2B, 0x6E),
        .Transition = tnFade, .Speed = 4});
    // Shape 14 is resized to 40 x 40 at (34, 12), ending at x 74. Shape 11 is resized to 28 x 28
    // at (8, 26), ending at x 36 and y 54. The sun, 50 x 50 at (84, 5), ends at x 134.
    list.push_back({.Format = 0, .Composition = 2, .Number = 10,
        .Text1 = "Camping Les Pins", .Text1Look = Look(Forest, "Verdana", 15, siBold), .Intro = teSweep,
        .Alternations = {Alt("Piscine chauffée et animations", teFadeIn, Look(Ink, "Verdana", 11)),
                         Alt("Emplacements dès 18 € la nuit", teScroll, Look(RGBToColor(0xE6, 0x51, 0x00), "Verdana", 11, siBold)),
                         Alt("À 500 m de la plage", teZoomIn, Look(Ink, "Verdana", 11))},
        .Pictures = {Drawn(TDrawing::Sun, 50, 50, 84, 5, RGBToColor(0xFF, 0xF8, 0xE1)), ShapeAt(14, 34, 12, 40, 40),
                     ShapeAt(11, 8, 26, 28, 28)},
        .Background = Plain(RGBToColor(0xFF, 0xF8, 0xE1)), .Borders = bsAll, .BorderColor = Forest,
        .Transition = tnWipe, .Speed = 5});
    // The same drawing appears twice at different sizes. Each Drawn picture is written to its own
    // numbered file, so the second flower does not replace the first.
    list.push_back({.Format = 0, .Composition = 2, .Number = 11,
        .Text1 = "Fleurs de Saison", .Text1Look = Look(RGBToColor(0xAD, 0x14, 0x57), "Georgia", 16, siItalic),
        .Intro = teFadeAndZoom,
        .Alternations = {Alt("Bouquets livrés le jour même", teFadeIn, Look(Forest, "Georgia", 12)),
                         Alt("Fête des mères : pensez-y !", teDoubleFade, Look(RGBToColor(0xAD, 0x14, 0x57), "Georgia", 12, siBold))},
        .Pictures = {Drawn(TDrawing::Flower, 54, 54, 84, 3, RGBToColor(0xFC, 0xE4, 0xEC)),
                     Drawn(TDrawing::Flower, 36, 36, 46, 20, RGBToColor(0xFC, 0xE4, 0xEC)),
                     Drawn(TDrawing::Leaf, 30, 30, 16, 24, RGBToColor(0xFC, 0xE4, 0xEC))},
        .Background = Plain(RGBToColor(0xFC, 0xE4, 0xEC)), .Borders = bsAll, .BorderColor = RGBToColor(0xF4, 0x8F, 0xB1),
        .Transition = tnNone, .Speed = 4});
    // Text #1 has a shadow. The two pictures have different grounds, each made transparent over
    // the horizontal gradient.
    list.push_back({.Format = 0, .Composition = 2, .Number = 12,
        .Text1 = "GRANDE BRADERIE", .Text1Look = Look(White, "Arial", 16, siBold, true), .Intro = teZoomIn,
        .Alternations = {Alt("Tout à moins de 10 €", teZoomOut, Look(Gold, "Arial", 13, siBold)),
                         Alt("Vendredi et samedi seulement", teSweep, Look(White, "Arial", 12))},
        .Pictures = {Drawn(TDrawing::PriceTag, 56, 56, 70, 2, RGBToColor(0xBA, 0x27, 0x43)),
                     Drawn(TDrawing::ShoppingBag, 44, 44, 14, 8, RGBToColor(0xC2, 0x28, 0x32))},
        .Background = Gradient(RGBToColor(0xC6, 0x28, 0x28), RGBToColor(0x8E, 0x24, 0xAA), true), .Transition = tnVerticalSplit,
        .Speed = 6});
    // Text #1's entrance is teFadeOut.
    list.push_back({.Format = 0, .Composition = 2, .Number = 13,
        .Text1 = "Studio Photo Lumière", .Text1Look = Look(White, "Segoe UI", 15, siBold), .Intro = teFadeOut,
        .Alternations = {Alt("Portraits, mariages, baptêmes", teFadeIn, Look(RGBToColor(0xCF, 0xD8, 0xDC), "Segoe UI", 12)),
                         Alt("Photos d'identité en 5 minutes", teSweep, Look(Gold, "Segoe UI", 12, siBold))},
        .Pictures = {Drawn(TDrawing::Camera, 56, 56, 70, 2, RGBToColor(0x37, 0x47, 0x4F))},
        .Background = Plain(RGBToColor(0x37, 0x47, 0x4F)), .Borders = bsAll, .BorderColor = RGBToColor(0x90, 0xA4, 0xAE),
        .Transition = tnFade, .Speed = 4});
    // The tooth's ground is Sky, the bottom colour of Halves(White, Sky). The second alternation
    // has no effect.
    list.push_back({.Format = 0, .Composition = 2, .Number = 14,
        .Text1 = "Cabinet dentaire du Parc", .Text1Look = Look(RGBToColor(0x01, 0x57, 0x9B), "Verdana", 13, siBold),
        .Intro = teFadeIn,
        .Alternations = {Alt("Nouveaux patients bienvenus", teFadeAndZoom, Look(Ink, "Verdana", 11)),
                         Alt("Rendez-vous en ligne 24 h/24", teNone, Look(RGBToColor(0x01, 0x57, 0x9B), "Verdana", 11))},
        .Pictures = {Drawn(TDrawing::Tooth, 50, 50, 76, 5, Sky)},
        .Background = Halves(White, Sky), .Borders = bsAll, .BorderColor = RGBToColor(0x64, 0xB5, 0xF6),
        .Transition = tnWipe, .Speed = 4});
    // teScroll serves both as the entrance of text #1 and as the first alternation's effect.
    list.push_back({.Format = 0, .Composition = 2, .Number = 15,
        .Text1 = "Atelier Auto Services", .Text1Look = Look(RGBToColor(0xFF, 0xC1, 0x07), "Tahoma", 15, siBold),
        .Intro = teScroll,
        .Alternations = {Alt("Pneus montés et équilibrés", teScroll, Look(White, "Tahoma", 12)),
                         Alt("Climatisation rechargée 59 €", teLetterByLetter, Look(White, "Tahoma", 12)),
                         Alt("Devis gratuit sur place", teFadeIn, Look(RGBToColor(0xFF, 0xC1, 0x07), "Tahoma", 12))},
        .Pictures = {Drawn(TDrawing::Wrench, 54, 54, 72, 3, Ink)},
        .Background = Plain(Ink), .Borders = bsTop | bsBottom, .BorderColor = RGBToColor(0xFF, 0xC1, 0x07),
        .Transition = tnHorizontalSplit, .Speed = 5});
    // The laptop, 58 x 58 at (66, 1), ends at x 124 and y 59. Pattern(11) is the background.
    list.push_back({.Format = 0, .Composition = 2, .Number = 16,
        .Text1 = "Info Dépannage", .Text1Look = Look(RGBToColor(0x01, 0x57, 0x9B), "Segoe UI", 16, siBold),
        .Intro = teZoomIn,
        .Alternations = {Alt("Votre ordinateur est trop lent ?", teSweep, Look(Ink, "Segoe UI", 12)),
                         Alt("Intervention à domicile en 24 h", teFadeIn, Look(RGBToColor(0x01, 0x57, 0x9B), "Segoe UI", 12, siBold)),
                         Alt("Diagnostic offert", teZoomOut, Look(Brick, "Segoe UI", 13, siBold))},
        .Pictures = {Drawn(TDrawing::Laptop, 58, 58, 66, 1, White)},
        .Background = Pattern(11), .Borders = bsAll, .BorderColor = RGBToColor(0x90, 0xA4, 0xAE),
        .Transition = tnVerticalSplit, .Speed = 5});

    // ==== Standard, composition 3: a centred title and a centred alternating text ====
    list.push_back({.Format = 0, .Composition = 3, .Number = 1,
        .Text1 = "Banque Coopérative du Val", .Text1Look = Look(Navy, "Georgia", 15, siBold), .Intro = teFadeIn,
        .Alternations = {Alt("Prêt immobilier à taux fixe", teNone, Look(Ink, "Georgia", 12)),
                         Alt("Rencontrez un conseiller près de chez vous", teSweep, Look(RGBToColor(0x00, 0x69, 0x5C), "Georgia", 12))},
        .Background = Halves(White, RGBToColor(0xE8, 0xEA, 0xF6)), .Borders = bsAll, .BorderColor = Navy,
        .Transition = tnFade, .Speed = 4});
    // Composition 3 has no pictures, so Pictures stays empty and the driver does not edit
    // pictures. The gradient runs horizontally.
    list.push_back({.Format = 0, .Composition = 3, .Number = 2,
        .Text1 = "Journées du Numérique", .Text1Look = Look(White, "Segoe UI", 15, siBold), .Intro = teZoomOut,
        .Alternations = {Alt("40 conférences, 2 jours", teZoomIn, Look(RGBToColor(0x80, 0xDE, 0xEA), "Segoe UI", 12, siBold)),
                         Alt("Palais des congrès, 18 et 19 mars", teFadeIn, Look(White, "Segoe UI", 12)),
                         Alt("Entrée libre sur inscription", teSweep, Look(RGBToColor(0x80, 0xDE, 0xEA), "Segoe UI", 12))},
        .Background = Gradient(RGBToColor(0x1A, 0x23, 0x7E), RGBToColor(0x00, 0x83, 0x8F), true),
        .Transition = tnHorizontalSplit, .Speed = 5});
    // Text #1, the border and the second alternation share one colour on a plain white ground.
    list.push_back({.Format = 0, .Composition = 3, .Number = 3,
        .Text1 = "Donnez votre sang", .Text1Look = Look(RGBToColor(0xC6, 0x28, 0x28), "Arial", 16, siBold),
        .Intro = teFadeAndZoom,
        .Alternations = {Alt("Une heure pour sauver trois vies", teLetterByLetter, Look(Ink, "Arial", 12)),
                         Alt("Collecte jeudi à la salle des fêtes", teFadeIn, Look(RGBToColor(0xC6, 0x28, 0x28), "Arial", 12))},
        .Background = Plain(White), .Borders = bsAll, .BorderColor = RGBToColor(0xC6, 0x28, 0x28),
        .Transition = tnWipe, .Speed = 4});
    // Pattern(24) with a full border; three alternations check the third box.
    list.push_back({.Format = 0, .Composition = 3, .Number = 4,
        .Text1 = "Musée des Beaux-Arts", .Text1Look = Look(RGBToColor(0x3E, 0x27, 0x23), "Times New Roman", 16, siBold),
        .Intro = teSweep,
        .Alternations = {Alt("Exposition « Lumières du Nord »", teFadeAndZoom, Look(RGBToColor(0x6D, 0x4C, 0x41), "Times New Roman", 13, siItalic)),
                         Alt("Jusqu'au 31 août", teZoomIn, Look(RGBToColor(0x3E, 0x27, 0x23), "Times New Roman", 13)),
                         Alt("Gratuit le premier dimanche du mois", teFadeIn, Look(RGBToColor(0x6D, 0x4C, 0x41), "Times New Roman", 13))},
        .Background = Pattern(24), .Borders = bsAll, .BorderColor = RGBToColor(0x8D, 0x6E, 0x63),
        .Transition = tnFade, .Speed = 5});
    // Text #1 enters letter by letter, and bsTop | bsBottom gives only top and bottom borders.
    list.push_back({.Format = 0, .Composition = 3, .Number = 5,
        .Text1 = "Théâtre de la Comédie", .Text1Look = Look(Gold, "Georgia", 15, siBoldItalic), .Intro = teLetterByLetter,
        .Alternations = {Alt("« Le Malade imaginaire »", teFadeIn, Look(White, "Georgia", 13, siItalic)),
                         Alt("Du 4 au 27 avril à 20 h 30", teScroll, Look(White, "Georgia", 12))},
        .Background = Plain(RGBToColor(0x6D, 0x0E, 0x1F)), .Borders = bsTop | bsBottom, .BorderColor = Gold,
        .Transition = tnVerticalSplit, .Speed = 4});
    // The middle alternation is a point larger than the other two.
    list.push_back({.Format = 0, .Composition = 3, .Number = 6,
        .Text1 = "Auto-école Priorité", .Text1Look = Look(RGBToColor(0x0D, 0x47, 0xA1), "Verdana", 14, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Code en ligne + 20 heures de conduite", teSweep, Look(Ink, "Verdana", 11)),
                         Alt("Forfait permis à 990 €", teZoomOut, Look(RGBToColor(0xE6, 0x51, 0x00), "Verdana", 12, siBold)),
                         Alt("Paiement en quatre fois sans frais", teFadeIn, Look(Ink, "Verdana", 11))},
        .Background = Pattern(37), .Borders = bsAll, .BorderColor = RGBToColor(0x0D, 0x47, 0xA1),
        .Transition = tnWipe, .Speed = 5});
    // The gradient's last argument is false, so it runs vertically through dxV.
    list.push_back({.Format = 0, .Composition = 3, .Number = 7,
        .Text1 = "Traiteur Saveurs & Fêtes", .Text1Look = Look(RGBToColor(0x4E, 0x34, 0x2E), "Palatino Linotype", 15, siBold),
        .Intro = teFadeIn,
        .Alternations = {Alt("Buffets pour mariages et anniversaires", teFadeIn, Look(RGBToColor(0x79, 0x55, 0x48), "Palatino Linotype", 12, siItalic)),
                         Alt("Devis personnalisé sous 48 heures", teFadeAndZoom, Look(RGBToColor(0x4E, 0x34, 0x2E), "Palatino Linotype", 12))},
        .Background = Gradient(RGBToColor(0xFF, 0xF3, 0xE0), RGBToColor(0xFF, 0xE0, 0xB2), false), .Borders = bsAll,
        .BorderColor = RGBToColor(0xBC, 0xAA, 0xA4), .Transition = tnFade, .Speed = 4});
    // Borders is set to bsNone explicitly, the same as the default. teDoubleFade is used both for
    // the entrance and for an alternation. Speed 6 moves the slider to 6.
    list.push_back({.Format = 0, .Composition = 3, .Number = 8,
        .Text1 = "Yoga au Parc", .Text1Look = Look(Teal, "Trebuchet MS", 16, siBold), .Intro = teDoubleFade,
        .Alternations = {Alt("Séances en plein air tout l'été", teFadeIn, Look(RGBToColor(0x37, 0x47, 0x4F), "Trebuchet MS", 12)),
                         Alt("Samedi et dimanche à 9 h", teDoubleFade, Look(Teal, "Trebuchet MS", 12, siBold))},
        .Background = Plain(RGBToColor(0xE0, 0xF2, 0xF1)), .Borders = bsNone, .Transition = tnNone, .Speed = 6});
    // Every line has a shadow. Text #1 at 17 points is the largest text #1 in this composition's
    // 468 x 60 examples.
    list.push_back({.Format = 0, .Composition = 3, .Number = 9,
        .Text1 = "Hôtel du Lac ***", .Text1Look = Look(White, "Times New Roman", 17, siBold, true), .Intro = teFadeAndZoom,
        .Alternations = {Alt("Chambres avec vue sur le lac", teFadeIn, Look(White, "Times New Roman", 13, siItalic, true)),
                         Alt("Offre week-end : 2 nuits pour 190 €", teSweep, Look(Gold, "Times New Roman", 13, siBold, true))},
        .Background = Gradient(RGBToColor(0x0D, 0x47, 0xA1), RGBToColor(0x4F, 0xC3, 0xF7), false),
        .Transition = tnHorizontalSplit, .Speed = 4});
    // Pattern(12) with teScroll as the entrance.
    list.push_back({.Format = 0, .Composition = 3, .Number = 10,
        .Text1 = "Ateliers de cuisine", .Text1Look = Look(RGBToColor(0xE6, 0x51, 0x00), "Georgia", 16, siBold), .Intro = teScroll,
        .Alternations = {Alt("Apprenez les desserts du chef", teLetterByLetter, Look(Ink, "Georgia", 12)),
                         Alt("Le mercredi de 18 h à 20 h", teFadeIn, Look(RGBToColor(0x79, 0x55, 0x48), "Georgia", 12)),
                         Alt("Bon cadeau disponible", teZoomIn, Look(RGBToColor(0xE6, 0x51, 0x00), "Georgia", 12, siBold))},
        .Background = Pattern(12), .Borders = bsAll, .BorderColor = RGBToColor(0xE6, 0x51, 0x00),
        .Transition = tnWipe, .Speed = 5});
    // Halves with a yellow-green pair of colours and a full border.
    list.push_back({.Format = 0, .Composition = 3, .Number = 11,
        .Text1 = "Grand vide-grenier", .Text1Look = Look(RGBToColor(0x1B, 0x5E, 0x20), "Verdana", 15, siBold), .Intro = teZoomOut,
        .Alternations = {Alt("Dimanche 8 mai, de 7 h à 18 h", teScroll, Look(Ink, "Verdana", 11)),
                         Alt("Plus de 200 exposants", teSweep, Look(RGBToColor(0xBF, 0x36, 0x0C), "Verdana", 12, siBold)),
                         Alt("Buvette et restauration sur place", teFadeIn, Look(Ink, "Verdana", 11))},
        .Background = Halves(RGBToColor(0xFF, 0xF9, 0xC4), RGBToColor(0xDC, 0xED, 0xC8)), .Borders = bsAll,
        .BorderColor = RGBToColor(0x1B, 0x5E, 0x20), .Transition = tnVerticalSplit, .Speed = 5});
    // Loops 10 checks noforever with a count of 10. No borders are drawn.
    list.push_back({.Format = 0, .Composition = 3, .Number = 12,
        .Text1 = "SOLDES D'HIVER", .Text1Look = Look(White, "Arial", 17, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Manteaux et pulls à -40 %", teZoomOut, Look(RGBToColor(0xB3, 0xE5, 0xFC), "Arial", 13, siBold)),
                         Alt("Dans tous nos magasins", teFadeIn, Look(White, "Arial", 12))},
        .Background = Pattern(40), .Borders = bsNone, .Transition = tnFade, .Speed = 4, .Loops = 10});
    // The second alternation uses teFadeOut.
    list.push_back({.Format = 0, .Composition = 3, .Number = 13,
        .Text1 = "Nous recrutons !", .Text1Look = Look(RGBToColor(0x6A, 0x1B, 0x9A), "Segoe UI", 16, siBold), .Intro = teSweep,
        .Alternations = {Alt("Vendeurs et vendeuses en CDI", teFadeIn, Look(Ink, "Segoe UI", 12)),
                         Alt("Envoyez votre CV à l'accueil", teFadeOut, Look(RGBToColor(0x6A, 0x1B, 0x9A), "Segoe UI", 12))},
        .Background = Plain(RGBToColor(0xF3, 0xE5, 0xF5)), .Borders = bsAll, .BorderColor = RGBToColor(0x6A, 0x1B, 0x9A),
        .Transition = tnHorizontalSplit, .Speed = 4});
    // No Intro, so text #1 keeps teNone.
    list.push_back({.Format = 0, .Composition = 3, .Number = 14,
        .Text1 = "Pharmacie de la Gare", .Text1Look = Look(Forest, "Tahoma", 15, siBold),
        .Alternations = {Alt("Ouverte le dimanche matin", teSweep, Look(Ink, "Tahoma", 12)),
                         Alt("Conseils pour le soleil et les voyages", teFadeIn, Look(Forest, "Tahoma", 11))},
        .Background = Plain(White), .Borders = bsAll, .BorderColor = RGBToColor(0x43, 0xA0, 0x47),
        .Transition = tnWipe, .Speed = 4});
    // Text #1 has a shadow over a vertical gradient. Three alternations check the third box.
    list.push_back({.Format = 0, .Composition = 3, .Number = 15,
        .Text1 = "Piscine municipale", .Text1Look = Look(White, "Trebuchet MS", 16, siBold, true), .Intro = teScroll,
        .Alternations = {Alt("Bassin extérieur ouvert dès le 15 juin", teFadeIn, Look(White, "Trebuchet MS", 12)),
                         Alt("Cours de natation pour enfants", teZoomIn, Look(RGBToColor(0xFF, 0xF5, 0x9D), "Trebuchet MS", 12, siBold)),
                         Alt("Nocturne le vendredi jusqu'à 22 h", teSweep, Look(White, "Trebuchet MS", 12))},
        .Background = Gradient(RGBToColor(0x00, 0x97, 0xA7), RGBToColor(0x01, 0x57, 0x9B), false),
        .Transition = tnVerticalSplit, .Speed = 5});
    // Pattern(43) is the highest pattern position used in this list.
    list.push_back({.Format = 0, .Composition = 3, .Number = 16,
        .Text1 = "Fromagerie Alpage", .Text1Look = Look(RGBToColor(0x5D, 0x40, 0x37), "Georgia", 16, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Plus de 150 fromages affinés", teLetterByLetter, Look(RGBToColor(0x5D, 0x40, 0x37), "Georgia", 12)),
                         Alt("Plateaux pour vos fêtes", teFadeIn, Look(RGBToColor(0xBF, 0x36, 0x0C), "Georgia", 12, siItalic))},
        .Background = Pattern(43), .Borders = bsAll, .BorderColor = RGBToColor(0xA1, 0x88, 0x7F),
        .Transition = tnFade, .Speed = 4});

    // ==== Half banner (234 x 60) ====
    list.push_back({.Format = 1, .Composition = 1, .Number = 1,
        .Alternations = {Alt("-20 % ce week-end", teZoomIn, Look(White, "Arial", 16, siBold, true)),
                         Alt("Sur tout le rayon jouets", teFadeIn, Look(White, "Arial", 12))},
        .Background = Gradient(RGBToColor(0xF5, 0x7C, 0x00), RGBToColor(0xE6, 0x4A, 0x19), false),
        .Transition = tnWipe, .Speed = 5});
    // Format 1 is 234 x 60, and Pattern(8) fills it.
    list.push_back({.Format = 1, .Composition = 1, .Number = 2,
        .Alternations = {Alt("Cours de yoga", teScroll, Look(Teal, "Georgia", 17, siItalic)),
                         Alt("Premier cours offert", teSweep, Look(Ink, "Georgia", 13)),
                         Alt("Inscriptions ouvertes", teFadeIn, Look(Teal, "Georgia", 13, siBold))},
        .Background = Pattern(8), .Borders = bsAll, .BorderColor = Teal, .Transition = tnFade, .Speed = 5});
    // Composition 2 at 234 wide leaves a 78 px left third. The croissant, 56 x 56 at (12, 2), ends
    // at x 68 and y 58.
    list.push_back({.Format = 1, .Composition = 2, .Number = 1,
        .Text1 = "Chez Marcel", .Text1Look = Look(RGBToColor(0x6D, 0x3B, 0x13), "Georgia", 13, siBold), .Intro = teFadeIn,
        .Alternations = {Alt("Croissants tout chauds", teFadeIn, Look(Ink, "Georgia", 10)),
                         Alt("Dès 6 h 30", teZoomIn, Look(RGBToColor(0xA0, 0x4A, 0x12), "Georgia", 10, siBold))},
        .Pictures = {Drawn(TDrawing::Croissant, 56, 56, 12, 2, Cream)},
        .Background = Plain(Cream), .Borders = bsAll, .BorderColor = RGBToColor(0xC8, 0x9B, 0x6E),
        .Transition = tnHorizontalSplit, .Speed = 4});
    // The paw, 48 x 48 at (14, 6), ends at x 62. The 9-point alternations are the smallest text in
    // the list.
    list.push_back({.Format = 1, .Composition = 2, .Number = 2,
        .Text1 = "Animalerie", .Text1Look = Look(RGBToColor(0x4E, 0x34, 0x2E), "Verdana", 12, siBold), .Intro = teSweep,
        .Alternations = {Alt("Tout pour vos amis", teScroll, Look(Ink, "Verdana", 9)),
                         Alt("Toilettage canin", teFadeIn, Look(RGBToColor(0xE6, 0x51, 0x00), "Verdana", 9, siBold)),
                         Alt("Conseils gratuits", teSweep, Look(Ink, "Verdana", 9))},
        .Pictures = {Drawn(TDrawing::Paw, 48, 48, 14, 6, RGBToColor(0xFF, 0xF3, 0xE0))},
        .Background = Plain(RGBToColor(0xFF, 0xF3, 0xE0)), .Borders = bsAll, .BorderColor = RGBToColor(0xBC, 0xAA, 0xA4),
        .Transition = tnVerticalSplit, .Speed = 5});
    // The last alternation is 10 points, a point smaller than the first.
    list.push_back({.Format = 1, .Composition = 3, .Number = 1,
        .Text1 = "Location de skis", .Text1Look = Look(Navy, "Trebuchet MS", 13, siBold), .Intro = teZoomOut,
        .Alternations = {Alt("Réservez en ligne", teFadeIn, Look(Ink, "Trebuchet MS", 11)),
                         Alt("-15 % avant le 1er décembre", teLetterByLetter, Look(Brick, "Trebuchet MS", 10, siBold))},
        .Background = Halves(White, RGBToColor(0xBB, 0xDE, 0xFB)), .Borders = bsAll, .BorderColor = Navy,
        .Transition = tnFade, .Speed = 4});
    // Text #1 and two alternations all in Arial on a dark plain background.
    list.push_back({.Format = 1, .Composition = 3, .Number = 2,
        .Text1 = "Salle de sport Forme+", .Text1Look = Look(White, "Arial", 12, siBold), .Intro = teFadeAndZoom,
        .Alternations = {Alt("Ouvert 7 j/7", teZoomIn, Look(Gold, "Arial", 11, siBold)),
                         Alt("Coach offert en janvier", teFadeIn, Look(White, "Arial", 10))},
        .Background = Plain(RGBToColor(0x21, 0x21, 0x21)), .Borders = bsAll, .BorderColor = RGBToColor(0xE6, 0x51, 0x00),
        .Transition = tnWipe, .Speed = 5});

    // ==== Large rectangle (300 x 250) ====
    list.push_back({.Format = 2, .Composition = 1, .Number = 1,
        .Alternations = {Alt("Randonnées guidées", teFadeAndZoom, Look(Navy, "Trebuchet MS", 19, siBold)),
                         Alt("Découvrez nos sommets", teSweep, Look(Navy, "Trebuchet MS", 17)),
                         Alt("Sorties tous les samedis", teFadeIn, Look(RGBToColor(0xBF, 0x36, 0x0C), "Trebuchet MS", 16, siBold))},
        .Background = Picture(TDrawing::Mountains, RGBToColor(0xCF, 0xE8, 0xF8)), .Borders = bsAll,
        .BorderColor = RGBToColor(0x2E, 0x5A, 0x3C), .Transition = tnFade, .Speed = 5});
    // Format 2 is 300 x 250. The first alternation at 30 points with a shadow is the largest text
    // in the list.
    list.push_back({.Format = 2, .Composition = 1, .Number = 2,
        .Alternations = {Alt("NOUVEAU", teZoomOut, Look(White, "Arial", 30, siBold, true)),
                         Alt("Le burger du chef", teScroll, Look(Gold, "Arial", 20, siBold)),
                         Alt("Menu complet 12 €", teZoomIn, Look(White, "Arial", 22, siBold))},
        .Background = Gradient(RGBToColor(0xE5, 0x39, 0x35), RGBToColor(0x88, 0x0E, 0x4F), false),
        .Transition = tnVerticalSplit, .Speed = 5});
    // Six pictures, so one item is reused and five are added. The large flower, 120 x 96 at (90,
    // 48), spans x 90 to 210 and y 48 to 144 in the middle band. The others sit in the left third
    // below it, at the bottom, or to the right, such as the sun ending at (274, 114).
    list.push_back({.Format = 2, .Composition = 2, .Number = 1,
        .Text1 = "Jardinerie", .Text1Look = Look(Forest, "Georgia", 18, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Semis et graines", teFadeIn, Look(Forest, "Georgia", 14)),
                         Alt("Outils à -25 %", teZoomOut, Look(RGBToColor(0xC2, 0x18, 0x5B), "Georgia", 15, siBold))},
        .Pictures = {Drawn(TDrawing::Flower, 120, 96, 90, 48, RGBToColor(0xF1, 0xF8, 0xE9)),
                     Drawn(TDrawing::Leaf, 56, 56, 22, 70, RGBToColor(0xF1, 0xF8, 0xE9)),
                     Drawn(TDrawing::Sun, 60, 60, 214, 54, RGBToColor(0xF1, 0xF8, 0xE9)),
                     Drawn(TDrawing::Flower, 48, 48, 30, 150, RGBToColor(0xF1, 0xF8, 0xE9)),
                     Drawn(TDrawing::Leaf, 40, 40, 150, 196, RGBToColor(0xF1, 0xF8, 0xE9)),
                     Drawn(TDrawing::Flower, 44, 44, 232, 190, RGBToColor(0xF1, 0xF8, 0xE9))},
        .Background = Plain(RGBToColor(0xF1, 0xF8, 0xE9)), .Borders = bsAll, .BorderColor = Forest,
        .Transition = tnWipe, .Speed = 4});
    // The central snowflake, 90 x 90 at (105, 50), spans x 105 to 195 and y 50 to 140. The other
    // five pictures surround it, all with Sky as ground over Plain(Sky).
    list.push_back({.Format = 2, .Composition = 2, .Number = 2,
        .Text1 = "Fête d'hiver", .Text1Look = Look(Navy, "Trebuchet MS", 18, siBold), .Intro = teFadeIn,
        .Alternations = {Alt("Patinoire en plein air", teSweep, Look(Ink, "Trebuchet MS", 13)),
                         Alt("Chocolat chaud offert", teFadeIn, Look(Brick, "Trebuchet MS", 13, siBold)),
                         Alt("Du 15 au 31 décembre", teDoubleFade, Look(Navy, "Trebuchet MS", 13))},
        .Pictures = {Drawn(TDrawing::Snowflake, 90, 90, 105, 50, Sky), Drawn(TDrawing::Snowflake, 40, 40, 30, 70, Sky),
                     Drawn(TDrawing::Snowflake, 30, 30, 230, 60, Sky), Drawn(TDrawing::GiftBox, 54, 54, 22, 160, Sky),
                     Drawn(TDrawing::Snowflake, 26, 26, 220, 110, Sky), Drawn(TDrawing::Heart, 28, 28, 60, 120, Sky)},
        .Background = Plain(Sky), .Borders = bsAll, .BorderColor = RGBToColor(0x64, 0xB5, 0xF6),
        .Transition = tnHorizontalSplit, .Speed = 4});
    // Bokeh is drawn here at 300 x 250, the banner's own size, while the same drawing is made at
    // 468 x 60 for an earlier example.
    list.push_back({.Format = 2, .Composition = 3, .Number = 1,
        .Text1 = "Concert du printemps", .Text1Look = Look(Gold, "Georgia", 16, siBold), .Intro = teZoomIn,
        .Alternations = {Alt("Orchestre des jeunes", teFadeIn, Look(White, "Georgia", 16, siItalic)),
                         Alt("Samedi 12 avril, 20 h", teScroll, Look(White, "Georgia", 16)),
                         Alt("Entrée libre", teZoomIn, Look(Gold, "Georgia", 18, siBold))},
        .Background = Picture(TDrawing::Bokeh, RGBToColor(0x1A, 0x0B, 0x2E)), .Borders = bsAll, .BorderColor = Gold,
        .Transition = tnFade, .Speed = 5});
    // Both alternations are white with a shadow over Pattern(5), and text #1 is set at 22 points.
    list.push_back({.Format = 2, .Composition = 3, .Number = 2,
        .Text1 = "Coiffure Mixte", .Text1Look = Look(RGBToColor(0x88, 0x0E, 0x4F), "Palatino Linotype", 22, siBoldItalic),
        .Intro = teSweep,
        .Alternations = {Alt("Sans rendez-vous", teFadeAndZoom, Look(White, "Palatino Linotype", 18, siBold, true)),
                         Alt("Du mardi au samedi", teFadeIn, Look(White, "Palatino Linotype", 18, siItalic, true))},
        .Background = Pattern(5), .Borders = bsAll, .BorderColor = RGBToColor(0x88, 0x0E, 0x4F), .Transition = tnVerticalSplit, .Speed = 4});

    // ==== Large banner (728 x 90) ====
    list.push_back({.Format = 3, .Composition = 1, .Number = 1,
        .Alternations = {Alt("Bienvenue au Salon de l'Habitat", teFadeAndZoom, Look(Navy, "Segoe UI", 24, siBold)),
                         Alt("300 exposants, du 7 au 10 octobre", teSweep, Look(RGBToColor(0xE6, 0x51, 0x00), "Segoe UI", 20, siBold)),
                         Alt("Parc des expositions, entrée gratuite", teFadeIn, Look(Navy, "Segoe UI", 18))},
        .Background = Pattern(6), .Borders = bsAll, .BorderColor = Navy, .Transition = tnWipe, .Speed = 5});
    // Format 3 is 728 x 90, and the horizontal gradient is drawn across that width.
    list.push_back({.Format = 3, .Composition = 1, .Number = 2,
        .Alternations = {Alt("Livraison gratuite", teZoomIn, Look(White, "Arial", 26, siBold, true)),
                         Alt("Sur toutes les commandes de plus de 30 €", teScroll, Look(White, "Arial", 19)),
                         Alt("Jusqu'à dimanche minuit", teFadeIn, Look(Gold, "Arial", 22, siBold))},
        .Background = Gradient(RGBToColor(0x00, 0x89, 0x7B), RGBToColor(0x1E, 0x88, 0xE5), true),
        .Transition = tnHorizontalSplit, .Speed = 6});
    // In 728 x 90 the left third is about 242 px. The dumbbell, 80 x 80 at (110, 5), ends at x 190
    // and y 85; the heart, 50 x 50 at (36, 20), ends at x 86.
    list.push_back({.Format = 3, .Composition = 2, .Number = 1,
        .Text1 = "Salle de sport Énergie", .Text1Look = Look(White, "Verdana", 19, siBold, true), .Intro = teZoomOut,
        .Alternations = {Alt("Abonnement sans engagement à 25 € par mois", teFadeIn, Look(White, "Verdana", 14)),
                         Alt("Cours collectifs tous les soirs", teSweep, Look(Gold, "Verdana", 14, siBold))},
        .Pictures = {Drawn(TDrawing::Dumbbell, 80, 80, 110, 5, RGBToColor(0x26, 0x26, 0x26)), Drawn(TDrawing::Heart, 50, 50, 36, 20, RGBToColor(0x26, 0x26, 0x26))},
        .Background = Plain(RGBToColor(0x26, 0x26, 0x26)), .Borders = bsAll, .BorderColor = RGBToColor(0xE6, 0x51, 0x00),
        .Transition = tnFade, .Speed = 5});
    // The key, 84 x 84 at (110, 3), ends at x 194 and y 87. Shape 10 has no size, so it keeps its
    // library size.
    list.push_back({.Format = 3, .Composition = 2, .Number = 2,
        .Text1 = "Serrurerie Express", .Text1Look = Look(Navy, "Tahoma", 19, siBold), .Intro = teFadeIn,
        .Alternations = {Alt("Ouverture de porte 24 h/24", teZoomIn, Look(Brick, "Tahoma", 15, siBold)),
                         Alt("Devis gratuit, paiement par carte", teLetterByLetter, Look(Ink, "Tahoma", 14)),
                         Alt("Appelez le 01 99 00 31 58", teFadeIn, Look(Navy, "Tahoma", 15, siBold))},
        .Pictures = {Drawn(TDrawing::Key, 84, 84, 110, 3, RGBToColor(0xFF, 0xF8, 0xE1)), ShapeAt(10, 30, 26)},
        .Background = Plain(RGBToColor(0xFF, 0xF8, 0xE1)), .Borders = bsAll, .BorderColor = RGBToColor(0xFF, 0xA0, 0x00),
        .Transition = tnVerticalSplit, .Speed = 5});
    // siRegular is written out only so that the shadow argument after it can be given. SeaSunset
    // is drawn at 728 x 90.
    list.push_back({.Format = 3, .Composition = 3, .Number = 1,
        .Text1 = "Croisières au coucher du soleil", .Text1Look = Look(White, "Georgia", 19, siBoldItalic, true),
        .Intro = teFadeAndZoom,
        .Alternations = {Alt("Apéritif à bord et musique live", teFadeIn, Look(RGBToColor(0xFF, 0xE0, 0xB2), "Georgia", 15, siItalic, true)),
                         Alt("Départ chaque soir à 19 h du vieux port", teSweep, Look(White, "Georgia", 15, siRegular, true))},
        .Background = Picture(TDrawing::SeaSunset, RGBToColor(0x3A, 0x2A, 0x6E)), .Transition = tnFade, .Speed = 4});
    // Loops 3 gives a three-loop animation. This is the last entry pushed.
    list.push_back({.Format = 3, .Composition = 3, .Number = 2,
        .Text1 = "Forum de l'emploi", .Text1Look = Look(RGBToColor(0x28, 0x35, 0x93), "Segoe UI", 20, siBold), .Intro = teScroll,
        .Alternations = {Alt("Plus de 80 entreprises qui recrutent", teZoomIn, Look(Ink, "Segoe UI", 15)),
                         Alt("Mardi 14 mars, de 9 h à 17 h", teFadeIn, Look(RGBToColor(0x28, 0x35, 0x93), "Segoe UI", 15, siBold)),
                         Alt("Apportez votre CV !", teDoubleFade, Look(Brick, "Segoe UI", 16, siBold))},
        .Background = Halves(White, RGBToColor(0xE8, 0xEA, 0xF6)), .Borders = bsAll, .BorderColor = RGBToColor(0x28, 0x35, 0x93),
        .Transition = tnWipe, .Speed = 5, .Loops = 3});

    return list;
}

}  // namespace

// Only the first call builds the list; every later call returns a reference to the same vector.
const std::vector<TExampleBanner>& ExampleBanners()
{
    static const std::vector<TExampleBanner> list = MakeList();
    return list;
}

}  // namespace qv::examples
