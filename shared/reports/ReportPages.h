#pragma once
#include "ReportLayout.h"
#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

class QImage;
class QPagedPaintDevice;
class QTextDocument;

// What every page head shows.
struct ReportHead {
    QString title;
    QDateTime start, end; // the period; an invalid end: open
    QDateTime runTime;
    QString fontFamily; // the face of every text; empty: the default face
};

// The pages of one report, laid out one at a time from a report database: a page head, then per
// site of the report its block (label and header lines) and its rows, grouped by the layout's
// key. Rows are read forward, so a report of any length needs the memory of one page.
class ReportPages {
public:
    ReportPages(ReportLayout layout, QSqlDatabase db, ReportHead head);
    ~ReportPages();
    // Reads the report's sites; false with `error` set when the database cannot be read.
    bool open(QString *error = nullptr);
    // Lays out the next page into `page`; false when the report has no more.
    bool next(QTextDocument &page);
    int pageNumber() const { return m_page; }

    // Every page into a PDF file (A4); false with `error` set when it cannot be written.
    bool writePdf(const QString &path, QString *error = nullptr);
    // Every page onto a printer or PDF writer, each in its paintable area; false when it cannot paint.
    bool paint(QPagedPaintDevice &device);
    // Page `number` (from 1) as an image of an A4 page at 96 dpi times `zoom`; a null image past the end.
    QImage renderPage(int number, double zoom);

    static constexpr int kLinesPerPage = 56;

private:
    bool startSite();
    QString value(int column) const;
    QString rowHtml() const;
    QString groupText() const;
    QString headerHtml() const;

    ReportLayout m_layout;
    QSqlDatabase m_db;
    ReportHead m_head;
    QLocale m_locale;
    QList<qint64> m_sites;
    int m_siteIndex = -1;
    std::unique_ptr<QSqlQuery> m_rows;
    bool m_rowPending = false; // m_rows stands on a row not yet printed
    bool m_siteShown = false;
    QVariant m_group;
    int m_categoryIndex = -1; // the alarm category's place in m_rows, for a device column
    int m_page = 0;
    bool m_done = false;
};
