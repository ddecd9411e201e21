#pragma once
#include "TransportTypes.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

// What the packager hands the transport for one message: its recipients, its alarms, the site's
// header lines and the message's two group names.

struct clsRecepientListInfo {
    QString ContactName;
    QString EmailAddress;
};

struct clsAlarmListInfo {
    QString AlarmVerboseDescription;
    QString DeviceIDText;
    QString DeviceTypeText;
    QDateTime AlarmActiveTime;
    QString AlarmTypeText;
    QString DeviceLabelText;
};

// The header lines and the two group names are the transport's own records: one definition.
using MessageHeaderRecord = MailTransport::MessageHeaderRecord;
using MessageGroupRecord = MailTransport::MessageGroupRecord;

// A collection of records in the order added, indexed from 1, optionally keyed.
// Item, Remove with an index or key that is not there and Add with a key already present throw
// std::out_of_range / std::invalid_argument.
template <typename Record>
class RecordCollection {
public:
    Record &AddRecord(const Record &r, const QString &key)
    {
        if (!key.isEmpty() && m_keys.contains(key))
            throw std::invalid_argument("key already present");
        m_items.push_back(std::make_unique<Record>(r));
        m_itemKeys.push_back(key);
        if (!key.isEmpty())
            m_keys.insert(key, m_items.back().get());
        return *m_items.back();
    }
    Record &Item(int index) const { return *m_items.at(position(index)); }
    Record &Item(const QString &key) const
    {
        Record *r = m_keys.value(key);
        if (!r)
            throw std::out_of_range("no such key");
        return *r;
    }
    int Count() const { return int(m_items.size()); }
    void Remove(int index)
    {
        const size_t at = position(index);
        m_keys.remove(m_itemKeys.at(at));
        m_items.erase(m_items.begin() + at);
        m_itemKeys.erase(m_itemKeys.begin() + at);
    }
    void Remove(const QString &key)
    {
        for (size_t i = 0; i < m_itemKeys.size(); ++i)
            if (!key.isEmpty() && m_itemKeys[i] == key)
                return Remove(int(i) + 1);
        throw std::out_of_range("no such key");
    }
    void RemoveAll()
    {
        while (Count() > 0)
            Remove(1);
    }
    // Walking the collection in order (NewEnum).
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    size_t position(int index) const
    {
        if (index < 1 || index > Count())
            throw std::out_of_range("no such index");
        return size_t(index - 1);
    }
    std::vector<std::unique_ptr<Record>> m_items;
    std::vector<QString> m_itemKeys;
    QHash<QString, Record *> m_keys;
};

class collRecepientListInfo : public RecordCollection<clsRecepientListInfo> {
public:
    clsRecepientListInfo &Add(const QString &emailAddress, const QString &contactName, const QString &key = QString())
    {
        return AddRecord({contactName, emailAddress}, key);
    }
};

class collAlarmListInfo : public RecordCollection<clsAlarmListInfo> {
public:
    clsAlarmListInfo &Add(const QString &alarmTypeText, const QDateTime &alarmActiveTime, const QString &deviceTypeText,
                          const QString &deviceIdText, const QString &deviceLabelText,
                          const QString &alarmVerboseDescription, const QString &key = QString())
    {
        return AddRecord({alarmVerboseDescription, deviceIdText, deviceTypeText, alarmActiveTime, alarmTypeText, deviceLabelText}, key);
    }
};
