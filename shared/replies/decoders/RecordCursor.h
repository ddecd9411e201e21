#pragma once
#include "utilities.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <initializer_list>
#include <variant>

// The reading position of a decoder in one reply, with the field readers that refuse a field the
// record cannot hold: a field that runs past the data, or a number field holding characters that
// cannot be part of a number, raises utilities::FieldError, which ends the decoding of the reply
// like any other error. So a reply cut short or damaged inside the data gives no record of garbage.
// Blanks are a value: in a decimal field they are skipped anywhere and a field of blanks reads 0;
// in a hexadecimal field a blank is the digit 0.
namespace decoders {

// Raises the decoders' error (ends the decoding of the reply).
[[noreturn]] void fail(const char *what);

class RecordCursor {
public:
    // Records from `start`; `end` is the end position the dispatcher gives (the first "&" of the
    // closing "&&" with one end character, or one further; the "9" of a model-M2 reply).
    RecordCursor(const QByteArray &reply, qint32 start, qint32 end);

    qint32 pos = 1;

    // The record loop's test: the character at the position is "&" or the position is at or past
    // the end position.
    bool atEnd() const;
    // Characters of data left before the end.
    qint32 remaining() const { return m_limit - pos; }

    int dec(int width);         // decimal digits
    int hex(int width);         // hexadecimal digits (16-bit, as the console writes counts)
    int hexStatus(int width);   // hexadecimal status bits; 0 past 16 bits, as the field reader gives
    qint32 hexLong(int width);  // hexadecimal digits, 32-bit
    double single();            // eight hex digits of an IEEE single; 0 when their reading up to the
                                // first other character is 0 ("????????", " 1234567", "0?")
    double real(int width);     // decimal digits, read as a real
    QDateTime date();           // YYMMDDhhmm; an unreadable date is the date 0
    QByteArray dateText();      // the ten characters of a date
    QByteArray text(int width); // any characters
    QString latin1(int width);  // any characters, as Latin-1 text
    int flag();                 // one digit: -1 when not 0, else 0 (also for a blank)
    void skip(int width);

    // Reads `count` singles: the first ones into `targets` in order, the rest skipped.
    template <class R>
    void singles(int count, R &rec, std::initializer_list<double R::*> targets)
    {
        auto it = targets.begin();
        for (int i = 0; i < count; ++i) {
            const double v = single();
            if (it != targets.end()) rec.*(*it++) = v;
        }
    }

private:
    // Raises when the field runs past the data.
    void need(int width) const
    {
        if (pos < 1 || width < 0 || qint64(pos) + width > m_limit) fail("field past the end of the data");
    }
    const char *at() const { return m_reply.constData() + pos - 1; } // after need()
    const QByteArray &m_reply;
    qint32 m_end;
    qint32 m_limit; // first position past the data
};

// One column of a fixed record layout.
template <class R>
struct Field {
    enum Kind { Dec, Hex, HexLong, Single, Date, Text, Flag, Skip };
    Kind kind;
    int width;
    std::variant<std::monostate, int R::*, double R::*, QDateTime R::*, QString R::*> target{};
};

// Reads one record by its layout.
template <class R, std::size_t N>
void readRecord(RecordCursor &c, R &rec, const Field<R> (&layout)[N])
{
    for (const Field<R> &f : layout) {
        switch (f.kind) {
        case Field<R>::Dec: rec.*std::get<int R::*>(f.target) = c.dec(f.width); break;
        case Field<R>::Hex: rec.*std::get<int R::*>(f.target) = c.hex(f.width); break;
        case Field<R>::HexLong: rec.*std::get<int R::*>(f.target) = c.hexLong(f.width); break;
        case Field<R>::Flag: rec.*std::get<int R::*>(f.target) = c.flag(); break;
        case Field<R>::Single: rec.*std::get<double R::*>(f.target) = c.single(); break;
        case Field<R>::Date: rec.*std::get<QDateTime R::*>(f.target) = c.date(); break;
        case Field<R>::Text: rec.*std::get<QString R::*>(f.target) = c.latin1(f.width); break;
        case Field<R>::Skip: c.skip(f.width); break;
        }
    }
}

// A console tank number that indexes the per-tank arrays (0..32), else the decoding ends.
int checkedTank(int tank);

}
