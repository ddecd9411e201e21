/*
 * Checks a collection that keeps its items sorted by key, and the wildcard match beside it. Each
 * test fills a fresh collection through Add, then reads it back by position, by key, by pattern or
 * by walking it. A refused call answers false or null, and lastError, read straight after it,
 * gives the reason.
 */
#include "clsSortedCollection.h"
#include <gtest/gtest.h>

namespace {
ObjectRef text(const QString &v) { return std::make_shared<TextObject>(v); }
// Walks the collection with its own iterator, so comparing the result checks the order of the
// entries as well as their number.
QStringList keys(const clsSortedCollection &c)
{
    QStringList out;
    for (const KeyedItemRef &e : c)
        out << e->Key;
    return out;
}
}

TEST(SortedCollection, AddsInKeyOrder)
{
    clsSortedCollection c;
    EXPECT_TRUE(c.Add(text("five"), "20050101120000"));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.Add(text("four"), "20040101120000"));
    EXPECT_TRUE(c.Add(text("six"), "20060101120000"));
    EXPECT_EQ(keys(c), QStringList({"20040101120000", "20050101120000", "20060101120000"}));
    // Positions count from 1 and follow the key order, not the order of adding: "four" was added
    // second but has the lowest key.
    EXPECT_EQ(c.Item(1)->PrintValue(), "four");
    EXPECT_EQ(c.Item(3)->PrintValue(), "six");

    clsSortedCollection d;
    d.Add(text("a"), "a");
    d.Add(text("B"), "B");
    d.Add(text("ab"), "ab");
    EXPECT_EQ(keys(d), QStringList({"B", "a", "ab"})); // character codes: upper case first, shorter first
}

TEST(SortedCollection, KeysAreUniqueRegardlessOfCase)
{
    clsSortedCollection c;
    c.Add(text("x"), "key");
    EXPECT_FALSE(c.Add(text("y"), "key"));
    EXPECT_EQ(c.lastError(), clsSortedCollection::DuplicateKey);
    EXPECT_FALSE(c.Add(text("y"), "KEY"));
    EXPECT_EQ(c.Count(), 1);
    // The key "other" is free, so the refusal comes from the null object alone.
    EXPECT_FALSE(c.Add(nullptr, "other"));
    EXPECT_EQ(c.lastError(), clsSortedCollection::ObjectRequired);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.KeyAlreadyInCollection("Key"));
    EXPECT_FALSE(c.KeyAlreadyInCollection("missing"));
    EXPECT_EQ(c.ItemByKey("KEY")->PrintValue(), "x");
    EXPECT_EQ(c.ItemByKey("missing"), nullptr);
    EXPECT_EQ(c.lastError(), clsSortedCollection::InvalidArgument);
}

TEST(SortedCollection, ItemsRemoveAndClear)
{
    clsSortedCollection c;
    c.Add(text("1"), "a");
    c.Add(text("2"), "b");
    c.Add(text("3"), "c");
    EXPECT_TRUE(c.setItem(2, text("two")));
    EXPECT_EQ(c.Item(2)->PrintValue(), "two");
    EXPECT_TRUE(c.setItemByKey("c", text("three")));
    EXPECT_EQ(c.Item(3)->PrintValue(), "three");
    // With three items the valid positions are 1 to 3; 0 and 4 are the nearest ones outside and
    // give null.
    EXPECT_EQ(c.Item(0), nullptr);
    EXPECT_EQ(c.Item(4), nullptr);
    EXPECT_FALSE(c.Remove(4));
    EXPECT_TRUE(c.Remove(1));
    EXPECT_EQ(keys(c), QStringList({"b", "c"}));
    c.DebugPrintCollection();
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(SortedCollection, FindInCollectionByKeyOrPrintValue)
{
    clsSortedCollection c;
    c.Add(text("result_A.OUT"), "20050101120000");
    c.Add(text("2006 report"), "k2");
    c.Add(text("x"), "20070101000000");
    EXPECT_EQ(c.FindInCollection("2005*")->Key, "20050101120000");
    EXPECT_EQ(c.FindInCollection("2006*")->Key, "k2"); // by print value
    // Two keys fit, 20050101120000 and 20070101000000; the earlier in key order is returned.
    EXPECT_EQ(c.FindInCollection("####0101*")->Key, "20050101120000");
    EXPECT_EQ(c.FindInCollection("result_?.OUT")->Key, "20050101120000");
    EXPECT_EQ(c.FindInCollection("nothing*"), nullptr);
    EXPECT_EQ(c.FindInCollection("RESULT*"), nullptr); // case-sensitive
}

TEST(SortedCollection, WildcardMatch)
{
    // A pattern must cover the whole text, so "a?" fails on "abc". A # takes one digit, [!...] one
    // character outside the set, and a * inside brackets stands for itself.
    const QList<std::tuple<QString, QString, bool>> cases = {
        {"abc", "abc", true}, {"abc", "a*", true}, {"abc", "*c", true}, {"abc", "a?c", true},
        {"abc", "a?", false}, {"a1c", "a#c", true}, {"abc", "a#c", false}, {"abc", "a[a-c]c", true},
        {"adc", "a[a-c]c", false}, {"adc", "a[!a-c]c", true}, {"abc", "a[!b]c", false},
        {"", "*", true}, {"", "?", false}, {"ABC", "abc", false}, {"a*c", "a[*]c", true},
    };
    for (const auto &[t, p, want] : cases)
        EXPECT_EQ(likeMatch(t, p), want) << t.toStdString() << " " << p.toStdString();
}
