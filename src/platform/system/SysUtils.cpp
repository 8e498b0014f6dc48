/*
 * Numeric helpers and text conversions: rounding and truncation from long double, MulDiv through a
 * 64-bit product, integer parsing in decimal or with two hexadecimal prefixes, zero-padded
 * hexadecimal formatting, and French messages for errno codes. All parsing is done by TryStrToInt;
 * StrToInt and StrToIntDef differ only in how they report text that does not parse.
 */
#include "platform/system/SysUtils.h"

#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qv {

int64_t Round(long double x)
{
    // nearbyintl follows the current rounding mode, which is to-nearest-even
    // unless somebody changed it; std::fesetround is never called here.
    return static_cast<int64_t>(std::nearbyintl(x));
}

// Rounds toward zero: -2.7 gives -2.
int64_t Trunc(long double x) { return static_cast<int64_t>(std::truncl(x)); }

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    // -1 marks both division by zero and a quotient outside int32_t.
    if (c == 0)
        return -1;
    // The product of two int32_t values always fits in 64 bits, so the intermediate cannot
    // overflow.
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    // halves away from zero
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(q);
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

bool TryStrToInt(const std::string& s, int32_t& value)
{
    size_t i = 0;
    bool neg = false;
    // One sign is accepted before any hexadecimal prefix, so "-$10" gives -16.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    // Either "$" or "0x"/"0X" selects hexadecimal. Empty text, a lone "$" or a lone "0x" leaves no
    // digits and fails below.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        const char ch = s[i];
        int d;
        // Any other character, including a space, fails the whole parse; nothing is trimmed.
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return false;
        acc = acc * base + d;
        // The check after each digit keeps acc within 32 bits, so it cannot overflow; "4294967296"
        // fails here.
        if (acc > 0xFFFFFFFFull)
            return false;
    }
    if (base == 16) {
        // Hexadecimal text covers the whole 32-bit pattern ($FF000000 is a
        // system colour, a negative value).
        uint32_t bits = static_cast<uint32_t>(acc);
        // Negation wraps in unsigned arithmetic: "-$1" gives bits 0xFFFFFFFF, which is -1.
        if (neg)
            bits = 0u - bits;
        value = static_cast<int32_t>(bits);
        return true;
    }
    const int64_t v = neg ? -static_cast<int64_t>(acc) : static_cast<int64_t>(acc);
    // Decimal text must fit int32_t: "2147483648" fails, while "-2147483648" passes.
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(const std::string& s)
{
    int32_t v = 0;
    if (!TryStrToInt(s, v))
        throw EConvertError("'" + s + "' n'est pas une valeur entière correcte");
    return v;
}

int32_t StrToIntDef(const std::string& s, int32_t def)
{
    int32_t v = 0;
    return TryStrToInt(s, v) ? v : def;
}

std::string IntToHex(uint64_t v, int digits)
{
    char buf[32];
    // digits is a minimum width with uppercase letters; a wider value prints in full, so
    // IntToHex(0x1234, 2) gives "1234".
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(v));
    return buf;
}

std::string SysErrorMessage(int errorCode)
{
    // Each listed code gets a fixed French text; any other code falls to the default, which shows
    // its number.
    switch (errorCode) {
    case EPERM:
        return "Opération non permise";
    case ENOENT:
        return "Aucun fichier ou dossier de ce nom";
    case EINTR:
        return "Appel système interrompu";
    case EIO:
        return "Erreur d'entrée/sortie";
    case ENXIO:
        return "Aucun périphérique ou adresse de ce nom";
    case EBADF:
        return "Descripteur de fichier incorrect";
    case EAGAIN:
        return "Ressource temporairement indisponible";
    case ENOMEM:
        return "Mémoire insuffisante";
    case EACCES:
        return "Permission refusée";
    case EBUSY:
        return "Périphérique ou ressource occupé";
    case EEXIST:
        return "Le fichier existe déjà";
    case EXDEV:
        return "Lien entre deux périphériques différents impossible";
    case ENODEV:
        return "Aucun périphérique de ce type";
    case ENOTDIR:
        return "Un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "C'est un dossier";
    case EINVAL:
        return "Argument incorrect";
    case ENFILE:
        return "Trop de fichiers ouverts dans le système";
    case EMFILE:
        return "Trop de fichiers ouverts";
    case ETXTBSY:
        return "Fichier occupé";
    case EFBIG:
        return "Fichier trop volumineux";
    case ENOSPC:
        return "Plus d'espace disponible sur le périphérique";
    case ESPIPE:
        return "Déplacement impossible dans ce fichier";
    case EROFS:
        return "Système de fichiers en lecture seule";
    case EMLINK:
        return "Trop de liens";
    case EPIPE:
        return "Tube brisé";
    case ENAMETOOLONG:
        return "Nom de fichier trop long";
    case ENOTEMPTY:
        return "Le dossier n'est pas vide";
    case ELOOP:
        return "Trop de niveaux de liens symboliques";
    case EOVERFLOW:
        return "Valeur trop grande pour le type de données";
    case EOPNOTSUPP:
        return "Opération non prise en charge";
    case ETIMEDOUT:
        return "Délai d'attente dépassé";
    case ESTALE:
        return "Descripteur de fichier réseau périmé";
    case EDQUOT:
        return "Quota d'espace disque dépassé";
    case ECANCELED:
        return "Opération annulée";
    default:
        return "Erreur système " + std::to_string(errorCode);
    }
}

}  // namespace qv
