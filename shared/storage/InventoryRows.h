#pragma once
#include "InventoryRecord.h"
#include <QDateTime>
#include <QList>
#include <array>

namespace dbutil {
// The inventory rows of one reply, handed to the writer together. Inside a running unit (a reply's
// dispatch) they are stored by one statement: a tank named twice in the reply keeps its first
// row, and a tank whose row is stored already gets none, exactly as when each row is written on
// its own. When the database refuses that statement, the rows are written one by one (those it
// stored already are found), so a refused row loses only itself. Outside a unit each row is
// written on its own.
class InventoryRows {
public:
    InventoryRows() = default;
    ~InventoryRows() { store(); }
    InventoryRows(const InventoryRows &) = delete;
    InventoryRows &operator=(const InventoryRows &) = delete;

    // One tank's record, read as SaveTankInventoryData reads it (storage mode, site, reply date,
    // mass and density readings): its capture line is written now, its row kept for store().
    void add(const InventoryRecord &r);
    // Stores the rows kept so far.
    void store();

private:
    struct Row {
        qint64 tankId = 0;
        QDateTime when;
        // Volume, ullage, TC volume, height, water volume, water height, temperature, mass, density.
        std::array<double, 9> values{};
    };
    static bool storeOne(const Row &row);
    static bool storeTogether(const QList<Row> &rows);
    QList<Row> m_rows;
};
}
