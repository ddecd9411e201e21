// The answers of the stand-in's server to requests the suite's callers never make: other folders,
// other methods, unknown servlets, and the simulation paths of the box servlets.
#include "HttpRequest.h"
#include "StandInAnswers.h"
#include <gtest/gtest.h>

TEST(StandInAnswers, OnlyTheServletsOfTheirOwnFoldersAreAnswered)
{
    const struct {
        const char *request;
        int status;
        const char *body;
    } cases[] = {
        {"GET /vornOmbrixWebApp/DelSite?SiteID=4", 200, "SUCCESS"},
        {"GET /vornOmbrixWebApp/PurgeFlowData", 200, "SUCCESS"},
        {"GET /vornOmbrixWebApp/SiteIsActive?SiteID=4", 200, "FALSE"},
        {"GET /vornSimWebApp/connectorOn_s?StoreId=12&OmbrixPort=5", 200, "Site #12 not found in Vorn"},
        {"GET /vornSimWebApp/connectorOff_s?StoreId=12", 200, "CONNECTOROFF SERVLET WAS CALLED."},
        {"GET /vornwebapp/KL_tr_trigger?StoreId=x", 200, "Site #0 not found in Vorn"},
        {"GET /vornOmbrixWebApp/ParseTransactionData?SiteID=9&Command=Abort", 200, "Site #9 not found in Vorn"},
        {"GET /vornwebapp/DelSite?SiteID=4", 404, "Not Found"},
        {"GET /vornSimWebApp/DelSite_s?SiteID=4", 404, "Not Found"},
        {"GET /vornwebapp/connectorOn_s?StoreId=12", 404, "Not Found"},
        {"GET /x/vornOmbrixWebApp/DelSite", 404, "Not Found"},
        {"GET /vornOmbrixWebApp/Nothing", 404, "Not Found"},
        {"GET /", 404, "Not Found"},
        {"POST /vornOmbrixWebApp/DelSite?SiteID=4", 405, "Method Not Allowed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const HttpRequest r = HttpRequest::parse(QByteArray(c.request) + " HTTP/1.1\r\n\r\n");
        ASSERT_EQ(r.state, HttpRequest::Complete);
        const StandInAnswers::Answer a = StandInAnswers::answerFor(r);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.contentType, "text/plain");
    }
}
