/*
 * Checks how SiteTree turns the group and site tables into one flat list of nodes, and how the tag
 * and text helpers read what a node holds. Most tests insert rows, call RebuildTree and then look
 * at nodes by index, counted from 1, where 1 and 2 are the fixed nodes D1 and R2. A rebuild makes
 * the list anew from the tables, so an index taken before it may name another node afterwards. The
 * TreeTags tests at the end use neither a fixture nor a tree.
 */
#include "OmbrixFixture.h"
#include "SiteTree.h"
#include "StringTable.h"
#include "TreeTags.h"

// A tree of groups and sites built from rows, with the texts "tag text" of its nodes.
class SiteTreeTest : public OmbrixTest {
protected:
    // A [Group Data] row with site id 0 links a group to its parent; parent 2 is the root node R2.
    void group(qint32 id, qint32 parent, const QVariant &label)
    {
        exec("INSERT OR REPLACE INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)", {id, label});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)", {id, parent});
    }
    // A site's link row holds the id of its group in both group columns, which sets it apart from
    // a link between two groups.
    void site(qint32 id, qint32 groupId, const QVariant &label, int remove = 0)
    {
        exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove]) VALUES (?, ?, ?)", {id, label, remove});
        exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)", {groupId, groupId, id});
    }
    // "tag<parent tag" for every node in order.
    QStringList shape(const SiteTree &t)
    {
        QStringList out;
        // Parent 0 means that the node has none, so D1 and R2 appear as bare tags, while group
        // 70002 inside 70000 gives G70002<G70000.
        for (const TreeNode &n : t.nodes())
            out << n.tag + (n.parent ? "<" + t.node(n.parent).tag : QString());
        return out;
    }
    SiteTree tree;
};

TEST_F(SiteTreeTest, EmptyDatabaseGivesTheTwoFixedNodes)
{
    tree.RebuildTree(false);
    ASSERT_EQ(tree.nodeCount(), 2);
    EXPECT_EQ(tree.node(1).tag, "D1");
    EXPECT_EQ(tree.node(1).text, StringTable::text(224));
    EXPECT_EQ(tree.node(1).image, 4);
    EXPECT_EQ(tree.node(2).tag, "R2");
    EXPECT_EQ(tree.node(2).text, StringTable::text(225));
    EXPECT_EQ(tree.node(2).image, 1);
    EXPECT_EQ(tree.nTreeSiteCount, 0);
}

TEST_F(SiteTreeTest, TagsAndOrderInBothSortModes)
{
    // Wide ids on purpose: groups and sites above the 16-bit range.
    group(70000, 2, "Zulu region");
    group(70001, 2, "alpha region");
    group(70002, 70000, "Mid");
    site(100005, 2, "beta site");
    site(100003, 2, "Charlie site");
    site(100004, 70002, "deep site");
    site(100006, 2, "Gone", 1); // removed: not shown

    tree.RebuildTree(false);
    // The list goes level by level: first what hangs on the root, then what hangs on its groups.
    // Without the alphabetic sort, groups come before sites and the ids rise within each kind, so
    // S100003 precedes S100005 although it was inserted later.
    EXPECT_EQ(shape(tree), QStringList({"D1", "R2", "G70000<R2", "G70001<R2", "S100003<R2", "S100005<R2",
                                        "G70002<G70000", "S100004<G70002"}));
    EXPECT_EQ(tree.nTreeSiteCount, 3);
    for (const TreeNode &n : tree.nodes())
        EXPECT_TRUE(n.expanded) << n.tag.toStdString();
    EXPECT_EQ(tree.node(tree.FindGroupNodeIndex(70002)).text, "Mid");
    // Group 2 is the root itself. An unknown group gives node 1, which is D1, so a valid index
    // does not prove that the group exists.
    EXPECT_EQ(tree.FindGroupNodeIndex(2), 2);
    EXPECT_EQ(tree.FindGroupNodeIndex(99999), 1);

    // Alphabetic: groups and sites of one parent mixed by label, case ignored.
    tree.RebuildTree(true);
    // Under the root the labels run alpha, beta, Charlie, Zulu. The sort stays within one parent,
    // so Mid and deep site still come after all of the root's children.
    EXPECT_EQ(shape(tree), QStringList({"D1", "R2", "G70001<R2", "S100005<R2", "S100003<R2", "G70000<R2",
                                        "G70002<G70000", "S100004<G70002"}));
    EXPECT_EQ(tree.CountTreeSites(), 3);

    // Added nodes count at once; a window learns which images changed, or that all did after a rebuild.
    const quint64 generation = tree.generation();
    tree.AddNode("S100007", 100007, "new site", 4, 2);
    tree.AddNode("G70003", 70003, "new group", 1, 2);
    EXPECT_EQ(tree.CountTreeSites(), 4);
    EXPECT_NE(tree.generation(), generation);
    bool all = false;
    // Taking the changes also clears them, so this call uses up what the rebuilds and added nodes
    // left, and the next one sees just the three image calls below.
    tree.takeChangedImages(all);
    EXPECT_TRUE(all);
    tree.setNodeImage(3, 1); // unchanged
    tree.setNodeImage(4, 6);
    tree.setNodeImage(2, 3);
    // Node 3 already had image 1 and is not listed; 4 and 2 come in the order in which they were
    // set.
    EXPECT_EQ(tree.takeChangedImages(all), QList<int>({4, 2}));
    EXPECT_FALSE(all);
    EXPECT_TRUE(tree.takeChangedImages(all).isEmpty());
    tree.RebuildTree(false);
    // Site 100007 was added to the tree alone and has no row, so the rebuild drops it and the
    // count falls from 4 back to 3.
    EXPECT_EQ(tree.CountTreeSites(), 3);
    tree.takeChangedImages(all);
    EXPECT_TRUE(all);
}

TEST_F(SiteTreeTest, OrphanAndCycleGroupsAreHiddenWithEverythingBelowThem)
{
    group(10, 999, "Orphan");      // parent does not exist
    group(11, 12, "Cycle A");      // 11 and 12 name each other
    group(12, 11, "Cycle B");
    group(13, 10, "Below orphan");
    site(20, 10, "In orphan");
    site(21, 11, "In cycle");
    site(22, 4242, "In no group");
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove]) VALUES (23, 'No link', 0)");
    group(14, 2, "Shown");
    // A node is shown only if its chain of parents reaches the root, which here holds for group 14
    // alone. The rebuild must also come to an end although groups 11 and 12 point at each other.
    tree.RebuildTree(false);
    EXPECT_EQ(shape(tree), QStringList({"D1", "R2", "G14<R2"}));
}

TEST_F(SiteTreeTest, EmptyLabelsAndMissingIndexEntries)
{
    group(30, 2, "Group 30");
    site(40, 30, "");
    site(41, 30, QVariant());
    tree.RebuildTree(false);
    const QString undefined = StringTable::text(4581);
    // D1, R2 and G30 take the first three places, so nodes 4 and 5 are sites 40 and 41, one with
    // an empty label and one with NULL.
    EXPECT_EQ(tree.node(4).text, undefined);
    EXPECT_EQ(tree.node(5).text, undefined);
    // The database holds the text now.
    EXPECT_EQ(count("[Site Setup]", "[Label] = ?", {undefined}), 2);
    // Unknown ids give a text and not an empty string, with separate texts for sites and groups.
    EXPECT_EQ(tree.FindSiteLabel(9999), StringTable::text(4580));
    EXPECT_EQ(tree.FindGroupLabel(9999), StringTable::text(4582));
    EXPECT_EQ(tree.FindGroupLabel(30), "Group 30");
}

TEST_F(SiteTreeTest, DuplicateLabels)
{
    group(30, 2, "North's Group");
    site(40, 30, "Main Street");
    site(41, 30, "Harbour");
    tree.RebuildTree(false);
    // Case ignored, blanks trimmed, a quote in the label is only a value.
    EXPECT_TRUE(SiteTree::IsDuplicateGroupLabel("  north's group "));
    EXPECT_FALSE(SiteTree::IsDuplicateGroupLabel("x' OR '1'='1"));
    // The whole label has to match; a beginning such as North is no duplicate.
    EXPECT_FALSE(SiteTree::IsDuplicateGroupLabel("North"));

    const int mainStreet = 4;
    ASSERT_EQ(tree.node(mainStreet).tag, "S40");
    // The second argument is the node being edited. It is left out of the comparison, so a site
    // can keep its label or change only its case.
    EXPECT_FALSE(tree.IsDuplicateSiteLabelInTree("main street", mainStreet)); // its own text
    EXPECT_TRUE(tree.IsDuplicateSiteLabelInTree("HARBOUR", mainStreet));
    EXPECT_TRUE(tree.IsDuplicateSiteLabelInTree(" north's group", mainStreet)); // a group's text
    EXPECT_TRUE(tree.IsDuplicateSiteLabelInTree(StringTable::text(225), mainStreet)); // the root's
    EXPECT_TRUE(tree.IsDuplicateSiteLabelInTree(StringTable::text(224), mainStreet)); // the defaults'

    exec("UPDATE [Site Setup] SET [Label] = 'Quay' WHERE [Site ID] = 41");
    // The old label is matched trimmed and without regard to case, so " harbour" finds node 5,
    // Harbour. The result tells whether a site node was renamed.
    EXPECT_TRUE(tree.UpdateTreeSiteLabels(" harbour", "Quay"));
    EXPECT_EQ(tree.node(5).text, "Quay");
    EXPECT_EQ(tree.FindSiteLabel(41), "Quay");
    EXPECT_FALSE(tree.UpdateTreeSiteLabels("North's Group", "Other")); // groups are not renamed here
}

TEST(TreeTags, KindsAndNumbers)
{
    struct Case {
        const char *tag;
        bool site, group, root, defaults;
    } cases[] = {{"S7", true, false, false, false},  {"s7", false, false, false, false},
                 {"G12", false, true, false, false}, {"R2", false, false, true, false},
                 {"D1", false, false, false, true},  {"", false, false, false, false}};
    // The capital first letter decides the kind, so s7 is no site, and an empty tag is of no kind.
    for (const Case &c : cases) {
        EXPECT_EQ(General::IsSiteTag(c.tag), c.site) << c.tag;
        EXPECT_EQ(General::IsGroupTag(c.tag), c.group) << c.tag;
        EXPECT_EQ(General::IsRootTag(c.tag), c.root) << c.tag;
        EXPECT_EQ(General::IsDefaultTag(c.tag), c.defaults) << c.tag;
    }
    EXPECT_EQ(TreeTags::tagNumber("G70000"), 70000);
    // Text may follow the word, as in "Active 3", but its case counts.
    EXPECT_TRUE(General::IsActiveText("Active 3"));
    EXPECT_FALSE(General::IsActiveText("active"));
    EXPECT_TRUE(General::IsPendingText("Pending"));
}

TEST(TreeTags, FirstNumberIn)
{
    // Text before the first number is skipped, and reading stops at the next character that can't
    // belong to it: "0abc5" gives 0, not 5. Blanks and tabs between digits are passed over, so "a
    // 1 2\t3" gives 123, and a minus sign right before the digits counts. Text without digits
    // gives 0, the same as a real zero.
    struct Case {
        const char *text;
        double value;
    } cases[] = {{"Site 12 (3)", 12}, {"", 0}, {"no digits", 0}, {"0abc5", 5}, {"a 1 2\t3", 123}, {"x-4", -4}};
    for (const Case &c : cases)
        EXPECT_EQ(General::FirstNumberIn(c.text), c.value) << c.text;
}
