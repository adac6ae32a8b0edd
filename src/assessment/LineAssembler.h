// Turns the bytes of a console program's output, as they arrive in chunks of
// any size, into deliveries of the current line of text, the way a console
// window would show them.
//
//   "\n" or "\r\n"          ends the line: its text is delivered (without the
//                           break), and the next byte starts a new line
//   chunk ends mid-line     the whole line so far is delivered, if it changed
//                           since its last delivery; later deliveries of the
//                           same line say they continue it
//   "\r"                    the cursor goes back to column 0; later text
//                           overwrites from there, the rest of the line stays
//   "\b"                    the cursor steps back one character (not before
//                           column 0); later text overwrites
//   NUL, BEL                a blank
//
// As "\r" only moves the cursor, "\r\n" comes out as one break even when a
// chunk ends between the two. The start of a UTF-8 character whose other bytes
// are still to come is held back, so a chunk boundary never splits a character;
// for "\b" and for overwriting, a UTF-8 character counts as one character.
//
// Each delivery decodes the line as UTF-8 when its bytes are valid UTF-8,
// otherwise in the system's 8-bit code page, and where that is UTF-8 as well
// (Linux) or refuses the bytes, as Latin-1; the fallbacks decode any bytes.
//
// A line keeps at most `lineLimit` bytes (1 MiB unless told otherwise). A line
// that would grow beyond it is delivered as it stands and the text goes on in a
// new line, so memory stays bounded however long a line the program writes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class LineAssembler {
public:
    struct Delivery {
        QString text;               // the whole current line so far
        bool startsNewLine = true;  // false: replaces the previous delivery's line
    };

    static constexpr qsizetype DefaultLineLimit = 1024 * 1024;

    // The limit is raised to 4 when lower, so that one character always fits.
    explicit LineAssembler(qsizetype lineLimit = DefaultLineLimit);

    // Takes the next chunk of output and returns the deliveries it causes.
    QList<Delivery> Feed(QByteArrayView chunk);

    // Ends the output: delivers what of the last line is not yet shown and
    // makes the assembler ready for new output.
    QList<Delivery> Finish();

private:
    void TakeByte(char byte);
    bool TakePendingSequenceByte(char byte);
    void TakeControlOrCharacter(char byte);
    qsizetype TakePlainRun(QByteArrayView bytes);
    void WriteCharacter(QByteArrayView character);
    void FlushPendingSequence();
    void EndLine();
    void DeliverLine();
    void DeliverChangedLine();
    void ClearLine();

    qsizetype lineLimit_;
    QByteArray line_;               // the current line, character by character
    qsizetype cursor_ = 0;          // byte offset where the next character goes
    QByteArray pendingSequence_;    // start of a UTF-8 character still incomplete
    bool lineDelivered_ = false;    // part of the current line has been delivered
    bool lineChanged_ = false;      // the line changed since its last delivery
    QList<Delivery> deliveries_;    // collected during one Feed or Finish
};
