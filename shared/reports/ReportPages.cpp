/*
 * Lays out a filled report database as HTML pages in a QTextDocument and draws them to a PDF, a
 * paged device or an image. open comes first and only once, as it appends the site ids; after that
 * next builds one page per call and lets startSite run the row query of each site in turn. The
 * position (site, current row, whether the site's block is printed) stays in the object, so a page
 * can end in the middle of a site. writePdf, paint and renderPage advance that same position and
 * cannot go back.
 */
#include "ReportPages.h"
#include "ombrixdbLookups.h"
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextDocument>

namespace {
QString esc(const QString &s) { return s.toHtmlEscaped(); }
QString bracket(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
}

ReportPages::ReportPages(ReportLayout layout, QSqlDatabase db, ReportHead head)
    : m_layout(std::move(layout))
    , m_db(std::move(db))
    , m_head(std::move(head))
    , m_locale(QLocale::system())
{
}

ReportPages::~ReportPages() = default;

bool ReportPages::open(QString *error)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (m_layout.reportId >= 0) {
        q.prepare(QStringLiteral("SELECT [Site ID] FROM [Site ID Report] WHERE [Report ID] = ? ORDER BY rowid"));
        q.addBindValue(m_layout.reportId);
    } else {
        // A site listed under several report ids is taken once, at the place of its first row.
        q.prepare(QStringLiteral("SELECT [Site ID] FROM [Site ID Report] GROUP BY [Site ID] ORDER BY min(rowid)"));
    }
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next())
        m_sites << q.value(0).toLongLong();
    return true;
}

// Moves to the next site and puts m_rows on its first row; false after the last site. The selected
// columns have a fixed order, which value, groupText and next rely on when they index by number:
// the layout's columns, the key, the key headings, the alarm category. With three columns and two
// headings the key is at 3, the headings at 4 and 5 and the category at 6.
bool ReportPages::startSite()
{
    ++m_siteIndex;
    if (m_siteIndex >= m_sites.size())
        return false;
    QStringList columns;
    for (const ReportLayout::Column &c : m_layout.columns)
        columns << QStringLiteral("r.") + bracket(c.name);
    if (!m_layout.keyColumn.isEmpty()) {
        columns << QStringLiteral("r.") + bracket(m_layout.keyColumn);
        for (const QString &h : m_layout.keyHeading)
            columns << QStringLiteral("k.") + bracket(h);
    }
    m_categoryIndex = -1;
    if (m_layout.hasDevice()) { // the alarm's category comes last
        m_categoryIndex = int(columns.size());
        columns << QStringLiteral("r.[Alarm Category]");
    }
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + bracket(m_layout.table);
    // With a key the site is known only through the set-up copy, so a row whose key has no set-up
    // row is not printed.
    if (!m_layout.keyColumn.isEmpty())
        sql += QStringLiteral(" r JOIN ") + bracket(m_layout.keyTable) + QStringLiteral(" k ON k.") + bracket(m_layout.setupKeyColumn)
             + QStringLiteral(" = r.") + bracket(m_layout.keyColumn) + QStringLiteral(" WHERE k.[Site ID] = ?");
    else
        sql += QStringLiteral(" r WHERE r.") + bracket(m_layout.siteColumn) + QStringLiteral(" = ?");
    if (!m_layout.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_layout.order;
    m_rows = std::make_unique<QSqlQuery>(m_db);
    m_rows->setForwardOnly(true);
    m_rows->prepare(sql);
    m_rows->addBindValue(m_sites[m_siteIndex]);
    m_rows->exec();
    // A forward-only query cannot step back, so m_rowPending tells next that the row fetched here
    // still has to be printed.
    m_rowPending = m_rows->next();
    m_siteShown = false;
    m_group = QVariant();
    return true;
}

// Formats one layout column of the row m_rows stands on; a Null prints as nothing. Numbers get two
// decimals, so 12.5 becomes 12.50 where the locale writes a decimal point.
QString ReportPages::value(int index) const
{
    const ReportLayout::Column &c = m_layout.columns[index];
    const QVariant v = m_rows->value(index); // the layout's columns come first, in order
    if (v.isNull())
        return QString();
    const QLocale &locale = m_locale;
    if (c.kind == QLatin1String("number"))
        return locale.toString(v.toDouble(), 'f', 2);
    if (c.kind == QLatin1String("device")) {
        // Number and label from the set-up rows the alarm fill copied; the stored key when none is set up.
        const QString site = QString::number(m_sites[m_siteIndex]);
        const ombrixdb::AlarmDevice d = ombrixdb::GetAlarmDevice(site, m_rows->value(m_categoryIndex).toString().trimmed(),
                                                                 v.toString(), nullptr, &m_db);
        const QString name = (d.number + QLatin1Char(' ') + d.text).trimmed();
        return name.isEmpty() ? v.toString() : name;
    }
    if (c.kind == QLatin1String("datetime")) {
        // The time may arrive as text; text that does not have this form is printed as stored.
        const QDateTime t = v.typeId() == QMetaType::QDateTime
            ? v.toDateTime() : QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? locale.toString(t, QLocale::ShortFormat) : v.toString();
    }
    return v.toString();
}

QString ReportPages::groupText() const
{
    QStringList parts;
    // One past the layout's columns, because the key itself stands between them and the headings.
    const int first = int(m_layout.columns.size()) + 1;
    for (int i = 0; i < m_layout.keyHeading.size(); ++i)
        parts << m_rows->value(first + i).toString();
    return parts.join(QLatin1Char(' ')).trimmed();
}

QString ReportPages::headerHtml() const
{
    QString h = QStringLiteral("<tr>");
    for (const ReportLayout::Column &c : m_layout.columns)
        h += (c.kind == QLatin1String("number") ? QStringLiteral("<th align=\"right\">") : QStringLiteral("<th align=\"left\">"))
           + esc(c.heading) + QStringLiteral("</th>");
    return h + QStringLiteral("</tr>");
}

QString ReportPages::rowHtml() const
{
    QString h = QStringLiteral("<tr>");
    for (int i = 0; i < m_layout.columns.size(); ++i)
        h += (m_layout.columns[i].kind == QLatin1String("number") ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>"))
           + esc(value(i)) + QStringLiteral("</td>");
    return h + QStringLiteral("</tr>");
}

// Fills the page by counting lines, not by measuring height: 4 for the page head, 2 for a site
// plus one per further line of its block, 3 for a group with its column heads, 1 per row. A site
// with only a label and a single group has used 9 lines before its first row, which leaves 47
// rows.
bool ReportPages::next(QTextDocument &page)
{
    // The first page is made even for a report without sites, which then shows the page head
    // alone. The second condition ends the report when the last row has just filled a page;
    // without it a page with nothing but a head would follow.
    if (m_done || (m_page > 0 && !m_rowPending && m_siteIndex + 1 >= m_sites.size()))
        return false;
    const QLocale locale = QLocale::system();
    ++m_page;
    QString html = QStringLiteral("<h2>") + esc(m_head.title) + QStringLiteral("</h2><p>")
                 + esc(locale.toString(m_head.start, QLocale::ShortFormat)) + QStringLiteral(" &ndash; ")
                 + (m_head.end.isValid() ? esc(locale.toString(m_head.end, QLocale::ShortFormat)) : QString())
                 + QStringLiteral("<br/>") + esc(locale.toString(m_head.runTime, QLocale::ShortFormat))
                 + QStringLiteral(" &middot; %1</p>").arg(m_page);
    int lines = 4;
    bool inTable = false;
    auto closeTable = [&] {
        if (inTable)
            html += QStringLiteral("</table>");
        inTable = false;
    };
    while (lines < kLinesPerPage) {
        if (!m_rows || (!m_rowPending && m_siteShown)) {
            closeTable();
            if (!startSite()) {
                m_done = true;
                break;
            }
        }
        if (!m_siteShown) {
            QSqlQuery s(m_db);
            s.prepare(QStringLiteral("SELECT [Label], [Header1], [Header2], [Header3], [Header4] FROM [Site Setup] WHERE [Site ID] = ?"));
            s.addBindValue(m_sites[m_siteIndex]);
            QStringList block;
            if (s.exec() && s.next())
                for (int i = 0; i < 5; ++i)
                    if (!s.value(i).toString().trimmed().isEmpty())
                        block << esc(s.value(i).toString().trimmed());
            // A site without a set-up row, or with an empty one, is headed by its id.
            html += QStringLiteral("<h3>") + (block.isEmpty() ? QString::number(m_sites[m_siteIndex]) : block.takeFirst())
                  + QStringLiteral("</h3>");
            if (!block.isEmpty())
                html += QStringLiteral("<p>") + block.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
            lines += 2 + int(block.size());
            m_siteShown = true;
            continue;
        }
        const QVariant group = m_layout.keyColumn.isEmpty() ? QVariant() : m_rows->value(int(m_layout.columns.size()));
        // inTable starts false on each page, so a group that runs over the page end gets its
        // heading and column heads again.
        if (!m_layout.form && (!inTable || group != m_group)) {
            closeTable();
            if (!m_layout.keyColumn.isEmpty())
                html += QStringLiteral("<h4>") + esc(groupText()) + QStringLiteral("</h4>");
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">") + headerHtml();
            inTable = true;
            m_group = group;
            lines += 3;
        }
        // Page head and site block take at most 10 lines (4 + 2 + 4), so the first row after them
        // is printed even if it has more columns than the page has lines. Without the test for 10
        // such a row would be put off page after page without end. The break leaves the row
        // pending for the next page.
        if (m_layout.form) {
            // One heading and value line per column; a row that does not fit goes to the next page.
            if (lines + int(m_layout.columns.size()) > kLinesPerPage && lines > 10)
                break;
            closeTable();
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
            for (int i = 0; i < m_layout.columns.size(); ++i)
                html += QStringLiteral("<tr><td><b>") + esc(m_layout.columns[i].heading) + QStringLiteral("</b></td><td>")
                      + esc(value(i)) + QStringLiteral("</td></tr>");
            html += QStringLiteral("</table>");
            lines += int(m_layout.columns.size());
        } else {
            html += rowHtml();
            ++lines;
        }
        m_rowPending = m_rows->next();
    }
    closeTable();
    if (!m_head.fontFamily.isEmpty())
        page.setDefaultFont(QFont(m_head.fontFamily, page.defaultFont().pointSize()));
    page.setHtml(html);
    return true;
}

bool ReportPages::writePdf(const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(m_head.title);
    if (!paint(writer)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool ReportPages::paint(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QTextDocument doc;
    // Makes the layout measure its fonts at the device's resolution, 300 dpi for writePdf;
    // otherwise the text would be sized for the screen and come out far too small.
    doc.documentLayout()->setPaintDevice(&device);
    const QRectF area(0, 0, device.width(), device.height());
    doc.setPageSize(area.size());
    for (bool first = true; next(doc); first = false) {
        // begin has already started the first page.
        if (!first)
            device.newPage();
        doc.drawContents(&painter, area);
    }
    return painter.end();
}

// Lays out the pages before the wanted one and discards them, so `number` counts from 1 only on a
// freshly opened object.
QImage ReportPages::renderPage(int number, double zoom)
{
    QTextDocument doc;
    const QSizeF a4(794, 1123); // 210 by 297 mm at 96 dpi
    const qreal margin = 57;    // 15 mm
    // The text area is 680 by 1009. Zoom is applied by the painter alone, so lines break at the
    // same places at each zoom.
    doc.setPageSize(a4 - QSizeF(2 * margin, 2 * margin));
    for (int n = 0; n < number; ++n)
        if (!next(doc))
            return QImage();
    QImage image((a4 * zoom).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    painter.translate(margin, margin);
    doc.drawContents(&painter, QRectF(QPointF(0, 0), doc.pageSize()));
    return image;
}
