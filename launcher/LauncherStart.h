#pragma once
#include <QString>
#include <functional>

// The launcher's start: the language setting kept in step with the shared database, the
// getting-started window while ShowIntro asks for it, then the site manager, started detached.
namespace jqxhdr {
// ShowIntro of section System: "1" true, "0" false, anything else written "1" and true.
bool ShouldShowIntro();
}

namespace LauncherStart {
// The shared database's language into defaultCharset; skipped when its file does not exist.
void RefreshLanguage();
// Starts `folder`/ombrix_s detached, with `folder` as its working folder. False when it cannot start.
bool StartSiteManager(const QString &folder);
// The whole start; `showIntro` shows the getting-started window modally. A site manager that
// cannot be started is reported. Returns whether it was started.
bool Run(const QString &programFolder, const std::function<void()> &showIntro);
}
