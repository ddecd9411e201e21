/*
 * Turns one parsed request into a status, a content type and a body, and keeps nothing between
 * calls. The checks run in order: the method, the main frame page, then the servlet table; a
 * request that passes them all unmatched gets 404. The table only picks one of a few fixed
 * answers, two of which quote a site id from the query.
 */
#include "StandInAnswers.h"
#include "HttpRequest.h"

namespace StandInAnswers {
namespace {
// NoBox and NoBoxSite give the same sentence but take the id from different query fields, StoreId
// and SiteID.
enum class Kind { Done, No, Off, NoBox, NoBoxSite };
struct Servlet {
    const char *folder;
    const char *name;
    Kind kind;
};
// The servlets by their folder and name (the simulation folder's names end in "_s").
const Servlet kServlets[] = {
    {"vornOmbrixWebApp", "UpdateSite", Kind::Done},
    {"vornOmbrixWebApp", "DelSite", Kind::Done},
    {"vornOmbrixWebApp", "ParseAlarmData", Kind::Done},
    {"vornOmbrixWebApp", "ParseRegulatoryData", Kind::Done},
    {"vornOmbrixWebApp", "PurgeAlarmData", Kind::Done},
    {"vornOmbrixWebApp", "PurgeRegulatoryData", Kind::Done},
    {"vornOmbrixWebApp", "PurgeFlowData", Kind::Done},
    {"vornOmbrixWebApp", "UnviewedAlarmsExist", Kind::No},
    {"vornOmbrixWebApp", "SiteIsActive", Kind::No},
    {"vornOmbrixWebApp", "ParseTransactionData", Kind::NoBoxSite},
    {"vornwebapp", "connectorOff", Kind::Off},
    {"vornwebapp", "connectorOn", Kind::NoBox},
    {"vornwebapp", "KL_cfg_trigger", Kind::NoBox},
    {"vornwebapp", "KL_ev_trigger", Kind::NoBox},
    {"vornwebapp", "KL_tr_trigger", Kind::NoBox},
};

const QByteArray kPage = "<html><head><title>Vorn</title></head><body><p>No site-box sites: no web application is "
                         "installed.</p></body></html>";

QByteArray notFound(const QString &id)
{
    // The id goes through a number, so no text of the request is echoed: " 12 " gives "Site #12",
    // and a missing or non-numeric id gives "Site #0".
    return "Site #" + QByteArray::number(id.trimmed().toLongLong()) + " not found in Vorn";
}
}

Answer answerFor(const HttpRequest &request)
{
    Answer a;
    if (request.method != "GET") {
        a.status = 405;
        a.body = "Method Not Allowed";
        return a;
    }
    // The path starts with a slash, so part 1 is the folder: "/vornwebapp/connectorOn" has two
    // slashes and the folder "vornwebapp". A deeper path has more slashes and ends as 404.
    const QString folder = request.path.section(QLatin1Char('/'), 1, 1);
    const bool twoParts = request.path.count(QLatin1Char('/')) == 2;
    const QString name = request.servlet();
    if (twoParts && folder == QLatin1String("vornOmbrixWebApp") && name == QLatin1String("main_frame.jsp")) {
        a.contentType = "text/html; charset=utf-8";
        a.body = kPage;
        return a;
    }
    // The simulation folder stands in for "vornwebapp" only, so "UpdateSite" is not answered
    // there.
    const bool simulated = folder == QLatin1String("vornSimWebApp") && request.path.endsWith(QLatin1String("_s"));
    for (const Servlet &s : kServlets) {
        const bool box = qstrcmp(s.folder, "vornwebapp") == 0;
        if (!twoParts || name != QLatin1String(s.name) || !(folder == QLatin1String(s.folder) || (box && simulated)))
            continue;
        switch (s.kind) {
        case Kind::Done: a.body = "SUCCESS"; break;
        case Kind::No: a.body = "FALSE"; break;
        case Kind::Off: a.body = "CONNECTOROFF SERVLET WAS CALLED."; break;
        case Kind::NoBox: a.body = notFound(request.query.value(QStringLiteral("StoreId"))); break;
        case Kind::NoBoxSite: a.body = notFound(request.query.value(QStringLiteral("SiteID"))); break;
        }
        // The status stays 200 even when the body says that a site was not found.
        return a;
    }
    a.status = 404;
    a.body = "Not Found";
    return a;
}
}
