#pragma once

class QObject;
class QWidget;

// The captions of the tree's popup menus and the tree's font.
namespace TreePopupCaptions {
// Gives every popup menu (QMenu title) and menu item (QAction text) below `owner` whose object name
// is one of the tree's menu names its text from the string table; the calibration-status item and
// the separators keep theirs.
void SetPopupMenuCaptions(QObject *owner);
// The site character set refreshed; the local-language font on the tree while it is in use.
void ApplyTreeFont(QWidget *tree);
}
