#pragma once
#include <QString>

// Where a report run hands its filled report database: the report window's viewers.
class ReportViewerHandoff {
public:
    virtual ~ReportViewerHandoff() = default;
    // Opens a viewer of the template file over the report data source, titled by the preview title.
    virtual void OpenReportViewer(const QString &templateFile, const QString &title, const QString &dataSource) = 0;
    // Shows the viewer opened last: report `index` (1 to count) of the request's `count`.
    virtual void ShowReportViewer(int count, int index) = 0;
};

// What a report run needs of its window.
class ReportRunHost : public ReportViewerHandoff {
public:
    // One step of the progress bar (never past its maximum).
    virtual void BumpProgress() = 0;
    virtual void setProgress(int value) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    // The hourglass while a run works, the default pointer after it.
    virtual void setBusy(bool busy) = 0;
    // A pause that keeps the user interface running.
    virtual void waitSeconds(int seconds) = 0;
};
