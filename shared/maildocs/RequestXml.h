#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A request document read into a small element tree. The reader takes plain elements and text:
// a document type declaration (and with it every entity of its own) is refused, as are documents
// longer or deeper than the limits below. Attributes, comments and processing instructions are skipped.
namespace RequestXml {
inline constexpr int kMaxLength = 1 << 20; // characters
inline constexpr int kMaxDepth = 16;
inline constexpr int kMaxElements = 100000;

struct Element {
    QString name;
    QString text; // the text of the element and everything below it, in document order
    std::vector<Element> children;
    // The first child of that name, or null.
    const Element *child(const QString &name) const;
};

struct ParseError {
    int code = 0;      // the reader's error code (QXmlStreamReader::Error)
    QString reason;
};

// False with `error` set when the text is no acceptable document.
bool parse(const QString &text, Element &root, ParseError &error);

// Every element at an absolute path such as "/alarmevents/alarmevent/alarms/alarm", in document order.
std::vector<const Element *> select(const Element &root, const QString &path);
// The first of them, or null.
const Element *selectFirst(const Element &root, const QString &path);
}
