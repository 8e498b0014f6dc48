#pragma once
// The Windows ANSI code page of the project files: Windows-1252.
//
// Every byte decodes to one character. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control
// characters of the same number (U+0081 ...), as Windows itself does, and
// those characters encode back to the same bytes; so every one of the 256
// bytes survives a decode and encode unchanged. A character the code page
// cannot hold (any other code point above U+00FF, the C1 controls that
// 1252 uses for printable characters, a lone surrogate) is not encodable;
// the encoder writes "?" for it, one per character.

#include <cstddef>
#include <string>

#include <QString>

namespace qv {

std::string EncodeCP1252(const QString& text);
QString DecodeCP1252(const std::string& bytes);
QString DecodeCP1252(const char* data, size_t size);

// Whether every character of text has a byte in the code page.
bool CanEncodeCP1252(const QString& text);
// The byte of one code point, or -1 when it has none.
int CP1252ByteOf(char32_t codePoint);
// The code point of one byte.
char32_t CP1252CharOf(unsigned char byte);

}  // namespace qv
