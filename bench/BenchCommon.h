#pragma once
// What the benchmarks share: the SHA-256 of a file in hexadecimal (to show
// that speed work changed no byte of an exported file), the median of a set
// of measures, the CPU the process has used and the banner with three
// 60-letter lines shown letter by letter.

#include "../tools/banner-export/BannerMaker.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <algorithm>
#include <ctime>
#include <vector>

inline QByteArray FileSha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(unreadable)");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// The upper median (0 for no measure).
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU seconds of every thread of the process so far.
inline double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// 728 x 90, composition 2, three 60-letter lines each shown letter by
// letter, fade transition.
inline qv::bannermaker::TBannerOptions SixtyLetterBanner()
{
    qv::bannermaker::TBannerOptions o;
    o.Format = 3;
    o.Lines = {QStringLiteral("Soixante lettres pour essayer le lettre a lettre du banner.."),
               QStringLiteral("Une deuxieme ligne de soixante lettres pour la meme mesure.."),
               QStringLiteral("Et une troisieme ligne de soixante lettres pour finir le jeu")};
    o.Alternations = {qv::teLetterByLetter, qv::teLetterByLetter, qv::teLetterByLetter};
    o.Transition = qv::tnFade;
    return o;
}
