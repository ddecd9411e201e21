#pragma once
#include <QList>
#include <QString>
#include <memory>

// What a sorted collection holds: an object with a printable value.
class CollectionObject {
public:
    virtual ~CollectionObject() = default;
    virtual QString PrintValue() const { return QString(); }
};
using ObjectRef = std::shared_ptr<CollectionObject>;

// A text held as an object (the file names of modFileOps::GetSortedFileList).
class TextObject : public CollectionObject {
public:
    explicit TextObject(QString value) : Value(std::move(value)) {}
    QString PrintValue() const override { return Value; }
    QString Value;
};

// One element: the stored object and its key. Its print value is that of its item.
class clsKeyedItem : public CollectionObject {
public:
    clsKeyedItem() = default;
    clsKeyedItem(ObjectRef item, QString key) : Item(std::move(item)), Key(std::move(key)) {}
    QString PrintValue() const override { return Item ? Item->PrintValue() : QString(); }
    ObjectRef Item;
    QString Key;
};
using KeyedItemRef = std::shared_ptr<clsKeyedItem>;

// Objects under text keys, in ascending key order (case-sensitive, by character code); keys are
// unique regardless of letter case. Positions count from 1.
class clsSortedCollection {
public:
    enum Error { NoError, DuplicateKey, ObjectRequired, InvalidArgument };

    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    bool Remove(int position);
    // Inserts at the sorted place. False (and nothing changed) for a key already present in any
    // letter case, or a null item; lastError() tells which.
    bool Add(const ObjectRef &item, const QString &key);
    ObjectRef Item(int position) const;
    bool setItem(int position, const ObjectRef &item);
    ObjectRef ItemByKey(const QString &key) const;
    bool setItemByKey(const QString &key, const ObjectRef &item);
    // The elements in order (what enumerating the collection yields).
    const QList<KeyedItemRef> &NewEnum() const { return m_items; }
    QList<KeyedItemRef>::const_iterator begin() const { return m_items.cbegin(); }
    QList<KeyedItemRef>::const_iterator end() const { return m_items.cend(); }
    // The first element whose key or whose item's print value matches the pattern
    // (* any run, ? one character, # one digit, [list], [a-z], [!list]); null when none does.
    KeyedItemRef FindInCollection(const QString &pattern) const;
    bool KeyAlreadyInCollection(const QString &key) const;
    void DebugPrintCollection() const;
    Error lastError() const { return m_error; }

private:
    int indexOfKey(const QString &key) const;
    QList<KeyedItemRef> m_items;
    mutable Error m_error = NoError;
};

// The wildcard match of FindInCollection, case-sensitive, whole text.
bool likeMatch(const QString &text, const QString &pattern);
