#pragma once
// Readable failure messages for Qt texts: the text itself, with bytes outside
// printable ASCII shown as \xHH, instead of gtest's one line per character.

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"';
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            *os << c;
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            *os << "\\x" << kHex[u >> 4] << kHex[u & 0xF];
        }
    }
    *os << '"';
}

inline void PrintTo(const QString& s, std::ostream* os)
{
    PrintTo(s.toUtf8(), os);
}
