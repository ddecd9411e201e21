/*
 * Stands in for the console on both sides of the engine: DemoLink reports an open connection
 * without reaching anything, and DemoRequestAnswerer supplies the reply to each request from the
 * demo replies, loading them on the first one.
 */
#include "DemoSiteWindow.h"
#include "Clock.h"
#include "RequestEngine.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QCoreApplication>
#include <QDir>

DemoRequestAnswerer::DemoRequestAnswerer(RequestEngine &engine, QString folder)
    : m_engine(engine), m_answers(std::move(folder))
{
}

QString DemoRequestAnswerer::defaultFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(LoadResString(3501));
}

QByteArray DemoRequestAnswerer::answer(const QByteArray &request)
{
    const SiteSetupRecord &site = CurrentSite();
    // The stored replies end with the computer-format end string, known once the site is loaded.
    if (!m_loaded) {
        m_answers.LoadDemoData(m_engine.endStrings().computer);
        // Set even when the file could not be opened, so loading is tried once.
        m_loaded = true;
    }
    // The end string is read from the site again for each request.
    return m_answers.ProcessDemoCommand(request, site.SecurityEnabled != 0, site.ExpectedETX.toLatin1(), Clock::now());
}

void DemoLink::open()
{
    m_status = LinkStatus::Opening;
    emit stateChanged(m_status);
    m_status = LinkStatus::Open;
    emit stateChanged(m_status);
}

void DemoLink::close()
{
    // A second close emits no signal.
    if (m_status == LinkStatus::Closed) return;
    m_status = LinkStatus::Closed;
    emit stateChanged(m_status);
}

LinkFactory DemoLink::factory()
{
    return [](const SiteSetupRecord &) -> std::unique_ptr<Link> { return std::make_unique<DemoLink>(); };
}
