#pragma once
#include <QString>
#include <array>

// The per-tank values of the site's [Tank Setup Information] rows, by tank number 0..32
// (1..32 used). One set serves the whole program; the loader writes only the slots it reads.
struct TankSetupArrayTable {
    template <typename T> using PerTank = std::array<T, 33>;
    PerTank<qint32> TankColorFill{};
    PerTank<qint32> TankColorLevel{};
    PerTank<qint32> TankColorEmpty{};
    PerTank<qint32> TankColorOutline{};
    PerTank<qint32> TankColorText{};
    PerTank<qint32> TankColorBackground{};
    PerTank<int> TankActiveFlag{};  // 2 active, 1 not
    PerTank<QString> TankLabel{};
    PerTank<double> TankCapacity{};
    PerTank<double> TankMaxProduct{};
    PerTank<double> TankHighProduct{};
    PerTank<double> TankOverfillLimit{};
    PerTank<double> TankDeliveryLimit{};
    PerTank<double> TankLowProduct{};
    PerTank<double> TankDiameter{};
    PerTank<int> TankGraphicsStyle{}; // 1 text panel, 2 round tank; 10001 no picture
    PerTank<int> TankProfile{};
    PerTank<double> TankThermalCoefficient{};
};

TankSetupArrayTable &TankSetupArrays();
