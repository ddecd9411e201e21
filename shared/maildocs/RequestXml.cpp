/*
 * Turns the text of a request into a tree of elements and finds elements in it by path. parse goes
 * through the reader's tokens once and keeps a stack of the elements still open; new children and
 * text go to the top of that stack. select walks the finished tree name by name and returns
 * pointers into it, so they hold as long as the tree stays alive and unchanged.
 */
#include "RequestXml.h"
#include <QXmlStreamReader>

namespace RequestXml {
const Element *Element::child(const QString &n) const
{
    for (const Element &c : children)
        if (c.name == n)
            return &c;
    return nullptr;
}

namespace {
void fail(ParseError &error, int code, const QString &reason)
{
    error.code = code;
    error.reason = reason;
}

void collect(const Element &e, const QStringList &steps, int at, std::vector<const Element *> &out)
{
    if (e.name != steps.at(at))
        return;
    // For "/a/b" the root is tested against "a" with at 0 and its children against "b" with at 1.
    // Stopping at the last name keeps steps.at() in range.
    if (at + 1 == steps.size()) {
        out.push_back(&e);
        return;
    }
    for (const Element &c : e.children)
        collect(c, steps, at + 1, out);
}
}

bool parse(const QString &text, Element &root, ParseError &error)
{
    // After a failure below, root may hold the part read so far, so the tree counts only when true
    // is returned.
    root = Element();
    if (text.size() > kMaxLength) {
        fail(error, QXmlStreamReader::CustomError,
             QStringLiteral("The document is longer than %1 characters.").arg(kMaxLength));
        return false;
    }
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    std::vector<Element *> open;
    bool haveRoot = false;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            fail(error, QXmlStreamReader::CustomError, QStringLiteral("A document type declaration is not accepted."));
            return false;
        case QXmlStreamReader::EntityReference:
            fail(error, QXmlStreamReader::CustomError,
                 QStringLiteral("The entity reference &%1; is not accepted.").arg(reader.name().toString()));
            return false;
        case QXmlStreamReader::StartElement: {
            // Tested before the element is added: with 16 elements open a 17th level is refused,
            // and so is element 100001 at any depth.
            if (++elements > kMaxElements || int(open.size()) >= kMaxDepth) {
                fail(error, QXmlStreamReader::CustomError, QStringLiteral("The document is nested too deeply or too large."));
                return false;
            }
            Element *e;
            if (open.empty()) {
                haveRoot = true;
                e = &root;
            } else {
                // Growing this vector may move the finished siblings, but the stack holds pointers
                // to ancestors alone, so none of them dangles.
                open.back()->children.emplace_back();
                e = &open.back()->children.back();
            }
            e->name = reader.name().toString();
            open.push_back(e);
            break;
        }
        // If a parent holds x, a child with y, then z, its text is "x" when the child ends, "xy"
        // after this step and "xyz" at its own end.
        case QXmlStreamReader::EndElement: {
            // A finished element adds its text to its parent's.
            const QString done = open.back()->text;
            open.pop_back();
            if (!open.empty())
                open.back()->text += done;
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        fail(error, reader.error(), reader.errorString());
        return false;
    }
    if (!haveRoot) {
        fail(error, QXmlStreamReader::PrematureEndOfDocumentError, QStringLiteral("The document has no element."));
        return false;
    }
    return true;
}

std::vector<const Element *> select(const Element &root, const QString &path)
{
    std::vector<const Element *> out;
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Without a step there is no name to compare, so an empty path or "/" finds nothing.
    if (!steps.isEmpty())
        collect(root, steps, 0, out);
    return out;
}

const Element *selectFirst(const Element &root, const QString &path)
{
    const auto all = select(root, path);
    return all.empty() ? nullptr : all.front();
}
}
