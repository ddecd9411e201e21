#pragma once
#include <QByteArray>

struct HttpRequest;

// What a web application with no site-box sites answers each call of the suite: a site added,
// updated or deleted and a parse or purge done ("SUCCESS"); no unviewed alarms and no box known
// ("FALSE"); a connector turned off; a box, its logs and its transactions asked for: "Site #<id>
// not found in Vorn"; its main frame page: a short page saying so; anything else: 404.
namespace StandInAnswers {
struct Answer {
    int status = 200;
    QByteArray contentType = "text/plain";
    QByteArray body;
};
Answer answerFor(const HttpRequest &request);
}
