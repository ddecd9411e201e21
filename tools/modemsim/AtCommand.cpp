/*
 * Splits a received modem line into items that the caller can run one after another. commandOf()
 * strips everything up to and including the first "AT", parse() turns the rest into a list, and
 * dialledNumber() reduces the text of a dial item to the characters that identify the number.
 * Nothing is kept between calls.
 */
#include "AtCommand.h"
#include <cctype>
#include <cstring>

namespace AtCommand {

namespace {

int readNumber(const QByteArray &s, qsizetype *i)
{
    int n = -1;
    while (*i < s.size() && std::isdigit(static_cast<unsigned char>(s[*i]))) {
        n = (n < 0 ? 0 : n * 10) + (s[*i] - '0');
        // Capping after each digit keeps the next n * 10 within int however many digits come, and
        // the surplus digits are still consumed.
        if (n > 99999) n = 99999;
        ++*i;
    }
    return n;
}

constexpr const char *kBasicLetters = "ABCEFHILMNOPQTVWXYZ";

}

bool commandOf(const QByteArray &line, QByteArray *body)
{
    // Looking at pairs lets noise before the command pass, so "xxATE0" gives "E0"; a line shorter
    // than two bytes never enters the loop.
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) == 'A'
            && std::toupper(static_cast<unsigned char>(line[i + 1])) == 'T') {
            *body = line.mid(i + 2);
            return true;
        }
    }
    return false;
}

bool parse(const QByteArray &body, QList<Item> *items)
{
    items->clear();
    qsizetype i = 0;
    while (i < body.size()) {
        const char c = char(std::toupper(static_cast<unsigned char>(body[i])));
        if (c == ' ') {
            ++i;
            continue;
        }
        Item item;
        if (c == 'D') {
            item.kind = Item::Dial;
            item.text = body.mid(i + 1).trimmed();
            items->append(item);
            return true; // the dial string runs to the end of the line
        }
        if (c == '+') {
            item.kind = Item::Extended;
            item.text = body.mid(i + 1);
            items->append(item);
            return true;
        }
        ++i;
        if (c == 'S') {
            // Blanks are ignored inside a command line, as by a real modem ("S0 = 1").
            auto skipBlanks = [&] { while (i < body.size() && body[i] == ' ') ++i; };
            item.number = readNumber(body, &i);
            skipBlanks();
            // A '?' or '=' has to follow the number, so "S7" alone fails, while "S7=90" goes on
            // with number 7 and value 90.
            if (item.number < 0 || item.number > 255 || i >= body.size()) return false;
            if (body[i] == '?') {
                item.kind = Item::QueryRegister;
                ++i;
            } else if (body[i] == '=') {
                ++i;
                skipBlanks();
                item.kind = Item::SetRegister;
                item.value = readNumber(body, &i);
                if (item.value < 0 || item.value > 255) return false;
            } else {
                return false;
            }
        } else if (c == '&' || c == '\\' || c == '%') {
            if (i >= body.size() || !std::isalpha(static_cast<unsigned char>(body[i]))) return false;
            item.kind = c == '&' ? Item::Ampersand : c == '\\' ? Item::Backslash : Item::Percent;
            item.letter = char(std::toupper(static_cast<unsigned char>(body[i++])));
            item.number = readNumber(body, &i);
        } else if (c != 0 && std::strchr(kBasicLetters, c)) {
            // The test for 0 above is needed because strchr() also finds the terminating zero of
            // the letter list.
            item.letter = c;
            item.number = readNumber(body, &i);
        } else {
            return false;
        }
        items->append(item);
    }
    return true;
}

QByteArray dialledNumber(const QByteArray &dialString)
{
    QByteArray n;
    // "T0,123" gives "0123".
    for (char c : dialString)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#') n += c;
    return n;
}

}
