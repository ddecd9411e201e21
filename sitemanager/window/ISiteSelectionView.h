#pragma once
#include <QRect>
#include <QString>

// What the site manager's controller needs of its main window.
class ISiteSelectionView {
public:
    virtual ~ISiteSelectionView() = default;
    // The tree and the frames List, Site and Data Collection.
    virtual void DisableMainWindow() = 0;
    virtual void EnableMainWindow() = 0;
    virtual void setTickEnabled(bool on) = 0;
    virtual bool alphabeticOrder() const = 0;
    virtual void setAlphabeticOrder(bool on) = 0;
    // Shows the controller's tree anew; then selects the root node.
    virtual void showTree() = 0;
    // trvSite takes input (off while the tree is rebuilt).
    virtual void setTreeEnabled(bool on) = 0;
    virtual void selectRootNode() = 0;
    // Selects the node with `tag`; false (the selection as it was) when the tree has none.
    virtual bool selectNodeTagged(const QString &) { return false; }
    // The selected node by its 1-based index (0 when none), and its tag.
    virtual int selectedNodeIndex() const = 0;
    virtual QString selectedNodeTag() const = 0;
    // Shows the controller's node texts again (after a rename).
    virtual void showNodeTexts() = 0;
    // Shows the controller's node images again (after a marker pass).
    virtual void showNodeImages() {}
    virtual void setVersionText(const QString &text) = 0;
    // cmdSettings, cmdViewQueue and cmdViewErrors.
    virtual void enableStartupButtons() = 0;
    virtual void setBusy(bool busy) = 0;
    // Neither minimised nor maximised.
    virtual bool isNormalState() const = 0;
    // Left, top, width and height in twips.
    virtual QRect placementTwips() const = 0;
    // Unloads the window without the closing question (the controller's unload then runs).
    virtual void unloadWindow() = 0;
};
