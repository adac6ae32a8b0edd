// The cipher of the score-sheet template file: each page is ANSI text,
// padded to whole 16-byte blocks, enciphered with AES in CBC mode and
// written as one line of Base64.
#pragma once

#include <QByteArray>
#include <QString>

namespace templatecodec {

// The passphrase and initialisation vector of the template file. They are
// build settings (OMBREL_TEMPLATE_PASSPHRASE, OMBREL_TEMPLATE_IV), shared by
// the program and the tool that writes the file.
QString Passphrase();
QString InitialisationVector();

// The text extended with NUL characters to the next multiple of `block`; a
// non-empty text of a whole number of blocks stays as it is.
QString PadWithNulls(const QString& text, int block);

// The key bytes for a passphrase: the passphrase padded with NULs to 32
// characters, in the ANSI code page, cut to 16, 24 or 32 bytes as the
// passphrase itself holds up to 16, up to 24 or more characters.
QByteArray KeyBytes(const QString& passphrase);

// Decodes one line of the template file into its page text. Base64 errors
// and a failing cipher leave whatever was decoded; characters of code 32 or
// less are trimmed from both ends.
QString DecodeTemplateLine(const QByteArray& line);

// Encodes a page into one line of the template file (the reverse of
// DecodeTemplateLine for any page without leading or trailing blanks).
QByteArray EncodeTemplatePage(const QString& page);

}  // namespace templatecodec
